/*
 * Carries the parameters of one soil: it gives a new soil its starting values, publishes them as
 * registry properties and stores them in a versioned record. The values fall into two groups, six
 * general ones and seven for the wall calculation, and the same split shows in the property
 * categories, in the copying and in the record. Whoever adds a value has to extend the
 * constructor, the copy, the registration, read() and write() together.
 */
#include "family/model/mTerrenoGroup.h"

#include "platform/kestrum/iStream.h"

mTerrenoGroup::mTerrenoGroup() {
    registerProperties();
    // The starting values go straight into the members, so no change signal is raised from a
    // half-built object.
    m_specweight = 1800.0;
    m_satspecweight = 2000.0;
    m_Kperm = 1e-5;
    m_cohesion = 0.0;
    m_phi = 30.0;
    m_phisoilwall = 20.0;
    m_youngmod = 200.0;
    m_shearmod = 80.0;
    m_poisson = 0.25;
    m_adhesionsoilwall = 0.0;
    m_dense = false;
    m_ocr = 1.0;
    m_edometricmod = 300.0;
}

mTerrenoGroup::mTerrenoGroup(const mTerrenoGroup& source, const osg::CopyOp& copyop) : iNodeGroup(source, copyop) {
    registerProperties();
    m_specweight = source.m_specweight;
    m_satspecweight = source.m_satspecweight;
    m_Kperm = source.m_Kperm;
    m_cohesion = source.m_cohesion;
    m_phi = source.m_phi;
    m_phisoilwall = source.m_phisoilwall;
    // The seven calculation values follow in a helper. calcolaG is left out of the copy, as it is
    // no value of the soil.
    copyCalculationValues(source);
}

void mTerrenoGroup::copyCalculationValues(const mTerrenoGroup& source) {
    m_youngmod = source.m_youngmod;
    m_shearmod = source.m_shearmod;
    m_poisson = source.m_poisson;
    m_adhesionsoilwall = source.m_adhesionsoilwall;
    m_dense = source.m_dense;
    m_ocr = source.m_ocr;
    m_edometricmod = source.m_edometricmod;
}

mTerrenoGroup::~mTerrenoGroup() = default;

void mTerrenoGroup::registerProperties() {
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
        __register_property__(cls, "double", "youngmod", "Calcolo", &mTerrenoGroup::get_youngmod,
                              &mTerrenoGroup::set_youngmod);
        __register_property__(cls, "double", "shearmod", "Calcolo", &mTerrenoGroup::get_shearmod,
                              &mTerrenoGroup::set_shearmod);
        __register_property__(cls, "double", "poisson", "Calcolo", &mTerrenoGroup::get_poisson,
                              &mTerrenoGroup::set_poisson);
        __register_property__(cls, "double", "adhesionsoilwall", "Calcolo", &mTerrenoGroup::get_adhesionsoilwall,
                              &mTerrenoGroup::set_adhesionsoilwall);
        __register_property__(cls, "bool", "dense", "Calcolo", &mTerrenoGroup::get_dense, &mTerrenoGroup::set_dense);
        __register_property__(cls, "double", "ocr", "Calcolo", &mTerrenoGroup::get_ocr, &mTerrenoGroup::set_ocr);
        __register_property__(cls, "double", "edometricmod", "Calcolo", &mTerrenoGroup::get_edometricmod,
                              &mTerrenoGroup::set_edometricmod);
        // The getter and setter deal in a bool, but the registered type name is what gives the
        // grid its calculator row; registering it as "bool" would lose that row.
        __register_property__(cls, "mCalcElasticProperties", "calcolaG", "Calcolo", &mTerrenoGroup::get_calcolaG,
                              &mTerrenoGroup::set_calcolaG);
    });
}

void mTerrenoGroup::read(iInStream& in, int version) {
    double values[6];
    for (double& value : values)
        value = in.readDouble();
    // Starts from the values the object holds now, so for a version 1 record the setters below
    // write them back unchanged. On a new soil these are the constructor's defaults, for example
    // 200 for youngmod.
    double calculation[6] = {m_youngmod, m_shearmod, m_poisson, m_adhesionsoilwall, m_ocr, m_edometricmod};
    bool dense = m_dense;
    if (version >= 2) {
        // dense sits between the fourth and fifth double of this group, hence the split into
        // indices 0 to 3 and then 4 and 5. A version 2 part is thus 48 + 32 + 1 + 16 = 97 bytes
        // long, a version 1 part 48.
        for (int i = 0; i < 4; ++i)
            calculation[i] = in.readDouble();
        dense = in.readBool();
        calculation[4] = in.readDouble();
        calculation[5] = in.readDouble();
    }
    // One check covers the whole part: no member has been set yet, so a short record leaves the
    // soil as it was.
    if (in.fail())
        return;
    // Setters rather than members, so that a layer following this soil's property signal learns of
    // the loaded values.
    set_youngmod(calculation[0]);
    set_shearmod(calculation[1]);
    set_poisson(calculation[2]);
    set_adhesionsoilwall(calculation[3]);
    set_dense(dense);
    set_ocr(calculation[4]);
    set_edometricmod(calculation[5]);
    set_specweight(values[0]);
    set_satspecweight(values[1]);
    set_Kperm(values[2]);
    set_cohesion(values[3]);
    set_phi(values[4]);
    set_phisoilwall(values[5]);
}

// Writes the version 2 layout whatever version the soil was read from. The order must match read()
// exactly, since the record holds no names to tell the values apart.
void mTerrenoGroup::write(iOutStream& out) {
    out.writeDouble(m_specweight);
    out.writeDouble(m_satspecweight);
    out.writeDouble(m_Kperm);
    out.writeDouble(m_cohesion);
    out.writeDouble(m_phi);
    out.writeDouble(m_phisoilwall);
    out.writeDouble(m_youngmod);
    out.writeDouble(m_shearmod);
    out.writeDouble(m_poisson);
    out.writeDouble(m_adhesionsoilwall);
    out.writeBool(m_dense);
    out.writeDouble(m_ocr);
    out.writeDouble(m_edometricmod);
}
