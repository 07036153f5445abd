/*
 * Holds the constants of an isotropic material and moves them between its fields, the property
 * registry and the record. The base class adds no data of its own; the derived one registers its
 * properties from whichever constructor runs first. read() and write() tie values to fields by
 * position alone.
 */
#include "family/model/mMaterialGroup.h"

mMaterialGroup::mMaterialGroup() = default;

mMaterialGroup::mMaterialGroup(const mMaterialGroup& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop) {}

mMaterialGroup::~mMaterialGroup() = default;

mIsotropicMaterialGroup::mIsotropicMaterialGroup() {
    registerProperties();
    m_specweight = 2500.0;
    m_youngmod = 3e9;
    m_poissonratio = 0.2;
}

mIsotropicMaterialGroup::mIsotropicMaterialGroup(const mIsotropicMaterialGroup& source, const osg::CopyOp& copyop)
    : mMaterialGroup(source, copyop) {
    registerProperties();
    m_specweight = source.m_specweight;
    m_youngmod = source.m_youngmod;
    m_poissonratio = source.m_poissonratio;
}

mIsotropicMaterialGroup::~mIsotropicMaterialGroup() = default;

void mIsotropicMaterialGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "double", "specweight", "Generici", &mIsotropicMaterialGroup::get_specweight,
                              &mIsotropicMaterialGroup::set_specweight);
        __register_property__(cls, "double", "youngmod", "Generici", &mIsotropicMaterialGroup::get_youngmod,
                              &mIsotropicMaterialGroup::set_youngmod);
        __register_property__(cls, "double", "poissonratio", "Generici", &mIsotropicMaterialGroup::get_poissonratio,
                              &mIsotropicMaterialGroup::set_poissonratio);
    });
}

void mIsotropicMaterialGroup::read(iInStream& in, int) {
    // The values wait here until the whole record has been read, so a short one changes none of
    // the three constants.
    double values[3];
    for (double& value : values)
        value = in.readDouble();
    if (in.fail())
        return;
    // The index decides the field, so this order and the one in write() must change together.
    set_specweight(values[0]);
    set_youngmod(values[1]);
    set_poissonratio(values[2]);
}

void mIsotropicMaterialGroup::write(iOutStream& out) {
    out.writeDouble(m_specweight);
    out.writeDouble(m_youngmod);
    out.writeDouble(m_poissonratio);
}
