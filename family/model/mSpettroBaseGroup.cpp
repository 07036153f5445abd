/*
 * Keeps, copies and streams the coefficients and the site that the spectra derived from this class
 * build on. Reading fills locals first and assigns only a complete record; writing has to keep the
 * same order.
 */
#include "family/model/mSpettroBaseGroup.h"

mSpettroBaseGroup::mSpettroBaseGroup() {
    registerProperties();
}

mSpettroBaseGroup::mSpettroBaseGroup(const mSpettroBaseGroup& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop), _kh(source._kh), _kv(source._kv) {
    registerProperties();
    m_sito = source.m_sito;
}

mSpettroBaseGroup::~mSpettroBaseGroup() = default;

void mSpettroBaseGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "iGoogleSerch", "sito", "AzioneSismica",
                              &mSpettroBaseGroup::get_sito, &mSpettroBaseGroup::set_sito);
    });
}

void mSpettroBaseGroup::read(iInStream& in, int version) {
    const double kh = in.readDouble();
    const double kv = in.readDouble();
    iGoogleSerch site;
    // A version 1 record ends after kv, so reading a site from it would run past its end. The
    // empty local is then still assigned below.
    if (version >= 2)
        ferrow::readSite(in, site);
    if (in.fail())
        return; // cut short: the registry reports it, and the values stay as they were
    _kh = kh;
    _kv = kv;
    set_sito(site);
}

void mSpettroBaseGroup::write(iOutStream& out) {
    out.writeDouble(_kh);
    out.writeDouble(_kv);
    ferrow::writeSite(out, m_sito);
}
