/*
 * Keeps the object id and the combination index and name of a check result, and streams them.
 */
#include "engine/wall/model/xCheckCombID.h"

DASTEL_IO_DEFINE(xCheckCombID)

void xCheckCombID::reset() {
    m_idObj = -1;
    m_combIndex = 0;
    m_combName.clear();
}

void xCheckCombID::setCheckID(xint64 idObj, int combIndex, const std::string& combName) {
    m_idObj = idObj;
    m_combIndex = combIndex;
    m_combName = combName;
}

void xCheckCombID::setCheckID(const xCheckCombID& other) {
    setCheckID(other.m_idObj, other.m_combIndex, other.m_combName);
}

// The id is written last, as 8 raw bytes.
void xCheckCombID::Write(outstream& os) const {
    os << m_combIndex << m_combName << m_idObj;
}

// The order is that of Write, not of the declarations, where the id comes first.
void xCheckCombID::Read(instream& is, int) {
    is >> m_combIndex >> m_combName >> m_idObj;
}
