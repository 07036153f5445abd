/*
 * Gives a soil its six starting values, publishes them as properties and stores them. Both
 * constructors register the properties first and then fill the fields directly, while read goes
 * through the setters. The values are not checked here, neither for range nor against each other.
 */
#include "platform/ferrow/mTerrenoGroup.h"

mTerrenoGroup::mTerrenoGroup() {
    registerProperties();
    m_specweight = 1800.0;
    m_satspecweight = 2000.0;
    m_Kperm = 1e-5;
    m_cohesion = 0.0;
    m_phi = 30.0;
    m_phisoilwall = 20.0;
}

mTerrenoGroup::mTerrenoGroup(const mTerrenoGroup& source, const osg::CopyOp& copyop) : iNodeGroup(source, copyop) {
    registerProperties();
    m_specweight = source.m_specweight;
    m_satspecweight = source.m_satspecweight;
    m_Kperm = source.m_Kperm;
    m_cohesion = source.m_cohesion;
    m_phi = source.m_phi;
    m_phisoilwall = source.m_phisoilwall;
}

mTerrenoGroup::~mTerrenoGroup() = default;

void mTerrenoGroup::registerProperties() {
    // Runs for the class and not for each soil, although every constructor calls it; the accessors
    // are member pointers, so one registration serves all objects.
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "double", "specweight", "Generici", &mTerrenoGroup::get_specweight,
                              &mTerrenoGroup::set_specweight);
        __register_property__(cls, "double", "satspecweight", "Generici", &mTerrenoGroup::get_satspecweight,
                              &mTerrenoGroup::set_satspecweight);
        __register_property__(cls, "double", "Kperm", "Generici", &mTerrenoGroup::get_Kperm,
                              &mTerrenoGroup::set_Kperm);
        __register_property__(cls, "double", "cohesion", "Generici", &mTerrenoGroup::get_cohesion,
                              &mTerrenoGroup::set_cohesion);
        __register_property__(cls, "double", "phi", "Generici", &mTerrenoGroup::get_phi, &mTerrenoGroup::set_phi);
        __register_property__(cls, "double", "phisoilwall", "Generici", &mTerrenoGroup::get_phisoilwall,
                              &mTerrenoGroup::set_phisoilwall);
    });
}

void mTerrenoGroup::read(iInStream& in, int) {
    // All six values are collected before any is applied: a record that ends after four leaves the
    // soil entirely as it was, not half old and half new.
    double values[6];
    for (double& value : values)
        value = in.readDouble();
    if (in.fail())
        return;
    set_specweight(values[0]);
    set_satspecweight(values[1]);
    set_Kperm(values[2]);
    set_cohesion(values[3]);
    set_phi(values[4]);
    set_phisoilwall(values[5]);
}

void mTerrenoGroup::write(iOutStream& out) {
    // The position is the only thing that identifies a value in the record; changing the order
    // here means changing the indices in read.
    out.writeDouble(m_specweight);
    out.writeDouble(m_satspecweight);
    out.writeDouble(m_Kperm);
    out.writeDouble(m_cohesion);
    out.writeDouble(m_phi);
    out.writeDouble(m_phisoilwall);
}
