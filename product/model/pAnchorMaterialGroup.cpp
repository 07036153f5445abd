/*
 * Stores the two elastic constants of an anchor's material, with the same setters serving the
 * defaults, the copy and the record.
 */
#include "product/model/pAnchorMaterialGroup.h"

pAnchorMaterialGroup::pAnchorMaterialGroup() {
    registerProperties();
    set_young(2.1e10);
    set_poisson(0.3);
}

pAnchorMaterialGroup::pAnchorMaterialGroup(const pAnchorMaterialGroup& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop) {
    registerProperties();
    set_young(source.m_young);
    set_poisson(source.m_poisson);
}

pAnchorMaterialGroup::~pAnchorMaterialGroup() = default;

void pAnchorMaterialGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        using C = pAnchorMaterialGroup;
        __register_property__(staticClass(), "double", "young", "General", &C::get_young, &C::set_young);
        __register_property__(staticClass(), "double", "poisson", "General", &C::get_poisson,
                              &C::set_poisson);
    });
}

// The version is ignored because the record has one layout. Both values are read before either is
// set, so a failed read cannot leave a new modulus beside an old Poisson's ratio.
void pAnchorMaterialGroup::read(iInStream& in, int) {
    const double young = in.readDouble();
    const double poisson = in.readDouble();
    if (in.fail())
        return;
    set_young(young);
    set_poisson(poisson);
}

void pAnchorMaterialGroup::write(iOutStream& out) {
    out.writeDouble(m_young);
    out.writeDouble(m_poisson);
}
