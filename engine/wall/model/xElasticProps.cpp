/*
 * Resets and streams the wall material; the derived class handles its base's fields before its
 * own.
 */
#include "engine/wall/model/xElasticProps.h"

DASTEL_IO_DEFINE(xElasticProps)

void xElasticProps::reset() {
    m_name.clear();
    m_E = 0.0;
    m_G = 0.0;
    m_nu = 0.0;
}

void xElasticProps::computeShearModulus() {
    // E = 30000 and nu = 0.2 give 30000 / 2.4 = 12500. The setters leave m_G alone, so this must
    // run again after E or nu changes.
    m_G = m_E / (2.0 * (1.0 + m_nu));
}

void xElasticProps::Write(outstream& os) const {
    os << m_name << m_E << m_G << m_nu;
}

void xElasticProps::Read(instream& is, int) {
    is >> m_name >> m_E >> m_G >> m_nu;
}

DASTEL_IO_DEFINE(xSheetpilingMaterial)

void xSheetpilingMaterial::reset() {
    xElasticProps::reset();
    m_unitWeight = 0.0;
}

void xSheetpilingMaterial::Write(outstream& os) const {
    xElasticProps::pub_write(os);
    os << m_unitWeight;
}

void xSheetpilingMaterial::Read(instream& is, int) {
    xElasticProps::pub_read(is);
    is >> m_unitWeight;
}
