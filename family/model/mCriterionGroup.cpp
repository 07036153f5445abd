/*
 * Holds thirteen design values, gives a new object its defaults, publishes each value as a
 * registry property and stores them all in a fixed-order record. Both constructors register the
 * properties first and then fill the members directly. Reading gathers the whole record into
 * locals before a setter runs, so read and write have to agree on order and types.
 */
#include "family/model/mCriterionGroup.h"

mCriterionGroup::mCriterionGroup() {
    registerProperties();
    // An object read from a record below version 2 keeps these numbers, so changing a default also
    // changes what such records load as.
    m_rck = 300.0;
    m_ec0 = 0.002;
    m_ecu = 0.0035;
    m_alphacc = 0.85;
    m_gammaCls = 1.5;
    m_fyk = 4500.0;
    m_Eacc = 2100000.0;
    m_incrudimento = false;
    m_kincrudimento = 1.15;
    m_euk = 0.075;
    m_gammaAcciaio = 1.15;
    m_copriFerroCalcolo = 5.0;
    m_stepArmVerifiche = 1;
}

mCriterionGroup::mCriterionGroup(const mCriterionGroup& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop) {
    registerProperties();
    copyValues(source);
}

mCriterionGroup::~mCriterionGroup() = default;

// A property added to the class needs a line here too, or copies will not take its value from the
// source.
void mCriterionGroup::copyValues(const mCriterionGroup& source) {
    m_rck = source.m_rck;
    m_ec0 = source.m_ec0;
    m_ecu = source.m_ecu;
    m_alphacc = source.m_alphacc;
    m_gammaCls = source.m_gammaCls;
    m_fyk = source.m_fyk;
    m_Eacc = source.m_Eacc;
    m_incrudimento = source.m_incrudimento;
    m_kincrudimento = source.m_kincrudimento;
    m_euk = source.m_euk;
    m_gammaAcciaio = source.m_gammaAcciaio;
    m_copriFerroCalcolo = source.m_copriFerroCalcolo;
    m_stepArmVerifiche = source.m_stepArmVerifiche;
}

void mCriterionGroup::registerProperties() {
    // The lambda captures nothing: the list belongs to the class, not to one object, although each
    // constructor passes through here.
    staticClass()->registerPropertiesOnce([] {
        using C = mCriterionGroup;
        iClass* cls = staticClass();
        __register_property__(cls, "double", "rck", "Materiali", &C::get_rck, &C::set_rck);
        __register_property__(cls, "double", "ec0", "Materiali", &C::get_ec0, &C::set_ec0);
        __register_property__(cls, "double", "ecu", "Materiali", &C::get_ecu, &C::set_ecu);
        __register_property__(cls, "double", "alphacc", "Materiali", &C::get_alphacc, &C::set_alphacc);
        __register_property__(cls, "double", "gammaCls", "Materiali", &C::get_gammaCls, &C::set_gammaCls);
        __register_property__(cls, "double", "fyk", "Materiali", &C::get_fyk, &C::set_fyk);
        __register_property__(cls, "double", "Eacc", "Materiali", &C::get_Eacc, &C::set_Eacc);
        __register_property__(cls, "bool", "incrudimento", "Materiali", &C::get_incrudimento,
                              &C::set_incrudimento);
        __register_property__(cls, "double", "kincrudimento", "Materiali", &C::get_kincrudimento,
                              &C::set_kincrudimento);
        __register_property__(cls, "double", "euk", "Materiali", &C::get_euk, &C::set_euk);
        __register_property__(cls, "double", "gammaAcciaio", "Materiali", &C::get_gammaAcciaio,
                              &C::set_gammaAcciaio);
        __register_property__(cls, "double", "copriFerroCalcolo", "Materiali", &C::get_copriFerroCalcolo,
                              &C::set_copriFerroCalcolo);
        __register_property__(cls, "int", "stepArmVerifiche", "Materiali", &C::get_stepArmVerifiche,
                              &C::set_stepArmVerifiche);
    });
}

void mCriterionGroup::read(iInStream& in, int version) {
    if (version < 2)
        return;
    // Seven doubles come before the flag, rck to Eacc, and four after it, kincrudimento to
    // copriFerroCalcolo; the array sizes and the indices below follow that layout.
    double d[7];
    for (double& value : d)
        value = in.readDouble();
    const bool hardening = in.readBool();
    double e[4];
    for (double& value : e)
        value = in.readDouble();
    const std::int32_t step = in.readInt();
    // One check covers the whole record and comes before the first setter, so a record that ends
    // early leaves the object unchanged instead of half filled.
    if (in.fail())
        return;
    set_rck(d[0]);
    set_ec0(d[1]);
    set_ecu(d[2]);
    set_alphacc(d[3]);
    set_gammaCls(d[4]);
    set_fyk(d[5]);
    set_Eacc(d[6]);
    set_incrudimento(hardening);
    set_kincrudimento(e[0]);
    set_euk(e[1]);
    set_gammaAcciaio(e[2]);
    set_copriFerroCalcolo(e[3]);
    set_stepArmVerifiche(step);
}

void mCriterionGroup::write(iOutStream& out) {
    // Swapping two doubles here without doing the same in read would cause no read failure; the
    // values would simply land in each other's members.
    out.writeDouble(m_rck);
    out.writeDouble(m_ec0);
    out.writeDouble(m_ecu);
    out.writeDouble(m_alphacc);
    out.writeDouble(m_gammaCls);
    out.writeDouble(m_fyk);
    out.writeDouble(m_Eacc);
    out.writeBool(m_incrudimento);
    out.writeDouble(m_kincrudimento);
    out.writeDouble(m_euk);
    out.writeDouble(m_gammaAcciaio);
    out.writeDouble(m_copriFerroCalcolo);
    out.writeInt(m_stepArmVerifiche);
}
