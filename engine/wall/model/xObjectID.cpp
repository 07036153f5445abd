/*
 * Resets, copies, sets and streams an id with its name, and streams a separate description; each
 * Read takes its fields in the order Write puts them, so the two must change together.
 */
#include "engine/wall/model/xObjectID.h"

DASTEL_IO_DEFINE(xObjectID)

void xObjectID::reset() {
    m_id = -1;
    m_name.clear();
}

void xObjectID::copy(const xObjectID& other) {
    m_id = other.m_id;
    m_name = other.m_name;
}

void xObjectID::setObjectID(xlong32 id, const std::string& name) {
    m_id = id;
    m_name = name;
}

void xObjectID::Write(outstream& os) const {
    os << m_id << m_name;
}

void xObjectID::Read(instream& is, int) {
    is >> m_id >> m_name;
}

DASTEL_IO_DEFINE(xDescription)

void xDescription::Write(outstream& os) const {
    os << m_description;
}

void xDescription::Read(instream& is, int) {
    is >> m_description;
}
