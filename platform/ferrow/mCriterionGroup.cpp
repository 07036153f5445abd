/*
 * Holds the concrete, steel and reinforcement parameters of a criterion as named properties. Both
 * constructors register the properties and then set the fields directly, from defaults or from the
 * source. write() stores the values in a fixed order without names, and read() relies on that same
 * order before handing them to the setters.
 */
#include "platform/ferrow/mCriterionGroup.h"
#include "platform/kestrum/iStream.h"


mCriterionGroup::mCriterionGroup() {
    registerProperties();
    m_rck = 300.0;
    m_fyk = 4500.0;
    m_ec0 = 0.002;
    m_ecu = 0.0035;
    m_Eacc = 2100000.0;
    m_gammaCls = 1.5;
    m_gammaAcciaio = 1.15;
    m_copriFerroCalcolo = 5.0;
    m_stepArmVerifiche = 1;
    m_alfacc = 0.85;
    m_incrudimento = false;
    m_kincrudimento = 1.15;
    m_euk = 0.075;
}

// The fields are copied one by one, so a new field needs a line here as well as a default, a
// registration and a place in the record.
mCriterionGroup::mCriterionGroup(const mCriterionGroup& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop) {
    registerProperties();
    m_rck = source.m_rck;
    m_fyk = source.m_fyk;
    m_ec0 = source.m_ec0;
    m_ecu = source.m_ecu;
    m_Eacc = source.m_Eacc;
    m_gammaCls = source.m_gammaCls;
    m_gammaAcciaio = source.m_gammaAcciaio;
    m_copriFerroCalcolo = source.m_copriFerroCalcolo;
    m_stepArmVerifiche = source.m_stepArmVerifiche;
    m_alfacc = source.m_alfacc;
    m_incrudimento = source.m_incrudimento;
    m_kincrudimento = source.m_kincrudimento;
    m_euk = source.m_euk;
}

mCriterionGroup::~mCriterionGroup() = default;

void mCriterionGroup::registerProperties() {
    // Both constructors come through here, and the registration belongs to the class and not to
    // the object, so it must happen once only. The lambda captures nothing and fetches the class
    // itself.
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        // The texts are the type name, the property name and the group it is listed under; the
        // type has to match what the getter and setter handle.
        __register_property__(cls, "double", "rck", "Calcestruzzo", &mCriterionGroup::get_rck, &mCriterionGroup::set_rck);
        __register_property__(cls, "double", "ec0", "Calcestruzzo", &mCriterionGroup::get_ec0, &mCriterionGroup::set_ec0);
        __register_property__(cls, "double", "ecu", "Calcestruzzo", &mCriterionGroup::get_ecu, &mCriterionGroup::set_ecu);
        __register_property__(cls, "double", "alfacc", "Calcestruzzo", &mCriterionGroup::get_alfacc,
                              &mCriterionGroup::set_alfacc);
        __register_property__(cls, "double", "gammaCls", "Calcestruzzo", &mCriterionGroup::get_gammaCls,
                              &mCriterionGroup::set_gammaCls);
        __register_property__(cls, "double", "fyk", "Acciaio", &mCriterionGroup::get_fyk, &mCriterionGroup::set_fyk);
        __register_property__(cls, "double", "Eacc", "Acciaio", &mCriterionGroup::get_Eacc, &mCriterionGroup::set_Eacc);
        __register_property__(cls, "double", "gammaAcciaio", "Acciaio", &mCriterionGroup::get_gammaAcciaio,
                              &mCriterionGroup::set_gammaAcciaio);
        __register_property__(cls, "bool", "incrudimento", "Acciaio", &mCriterionGroup::get_incrudimento,
                              &mCriterionGroup::set_incrudimento);
        __register_property__(cls, "double", "kincrudimento", "Acciaio", &mCriterionGroup::get_kincrudimento,
                              &mCriterionGroup::set_kincrudimento);
        __register_property__(cls, "double", "euk", "Acciaio", &mCriterionGroup::get_euk, &mCriterionGroup::set_euk);
        __register_property__(cls, "double", "copriFerroCalcolo", "Armature", &mCriterionGroup::get_copriFerroCalcolo,
                              &mCriterionGroup::set_copriFerroCalcolo);
        __register_property__(cls, "int", "stepArmVerifiche", "Armature", &mCriterionGroup::get_stepArmVerifiche,
                              &mCriterionGroup::set_stepArmVerifiche);
    });
}

void mCriterionGroup::read(iInStream& in, int version) {
    // Nothing is taken from the stream for an older record, and the object keeps the values it
    // has.
    if (version < 2)
        return;
    // All values are read into locals first, so a record that ends early leaves the object
    // untouched instead of half changed.
    double values[11];
    for (double& value : values)
        value = in.readDouble();
    const int step = in.readInt();
    const bool hardening = in.readBool();
    if (in.fail())
        return;
    set_rck(values[0]);
    set_fyk(values[1]);
    set_ec0(values[2]);
    set_ecu(values[3]);
    set_Eacc(values[4]);
    set_gammaCls(values[5]);
    set_gammaAcciaio(values[6]);
    set_copriFerroCalcolo(values[7]);
    // Index 8 follows the record and not the order of the fields: stepArmVerifiche comes before
    // alfacc in the constructors, but as an integer it is stored after the eleven doubles.
    set_alfacc(values[8]);
    set_kincrudimento(values[9]);
    set_euk(values[10]);
    set_stepArmVerifiche(step);
    set_incrudimento(hardening);
}

void mCriterionGroup::write(iOutStream& out) {
    // The order of this list is the file format: the position of each value is its index in
    // read(). Moving an entry, or adding one without a new class version, would make existing
    // records read into the wrong fields.
    for (double value : {m_rck, m_fyk, m_ec0, m_ecu, m_Eacc, m_gammaCls, m_gammaAcciaio, m_copriFerroCalcolo, m_alfacc,
                         m_kincrudimento, m_euk})
        out.writeDouble(value);
    // The integer and then the flag close the record, in the order in which read() takes them.
    out.writeInt(m_stepArmVerifiche);
    out.writeBool(m_incrudimento);
}
