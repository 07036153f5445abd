/*
 * Gives a wall's design criterion its default values, its property registration, its range limits
 * and its stream record. Both constructors keep one order: register the properties, store the
 * values through the setters, then connect the slots. From then on a changed signal reaches its
 * slot, and a slot that has a limit calls the same setter again with the bound when the value lies
 * outside. Reading goes through the same setters and so relies on the connections made at
 * construction. A new property has to be added to the defaults, the copy and the registration and,
 * if it is stored, to both read and write.
 */
#include "product/model/pVeskCriterionClsBaseGroup.h"

#include "family/model/mPilesCriterionGroup.h"

#include <cstdint>

namespace {

// The soil values the bearing-capacity check uses: mean (0) or minimum (1).
iStringList soilValues() {
    // The count 2 passed below has to match this array, and the last argument makes index 0,
    // "Medi", the current choice. The stream holds only that index, so the order of the labels is
    // part of the record's meaning.
    static const char* const items[] = {"Medi", "Minimi"};
    return iStringList(items, 2, 0);
}

} // namespace

// The defaults are stored before any slot is connected, so no limit is applied to them here. Each
// number has to lie inside its own range already, as 16 does for diamFerri with its lower bound of
// 6.
pVeskCriterionClsBaseGroup::pVeskCriterionClsBaseGroup() {
    registerProperties();
    set_etaCls(1.0);
    set_diamFerri(16);
    set_narms(2);
    set_diamstaffepalo(12);
    set_stepmaxstaffepalo(20.0);
    set_stepminstaffepalo(10.0);
    set_stepinstaffever(1.0);
    set_eta(osg::Vec2d(1.0, 1.0));
    set_calcolacoeffcorr(true);
    set_xi3(1.5);
    set_xi4(1.34);
    // Pairs the family's map with the chosen key; reading a record later replaces the key and
    // keeps this map.
    set_tecnologia(iSimpleMapListPtr(mPilesCriterionGroup::getTechPiles(), mPilesCriterionGroup::Bored));
    set_applykishida(true);
    set_jtsDispLim(3.0);
    set_headDispLim(1.5);
    set_valoriterreno(soilValues());
    set_copriFerroCalcolo_trave(5.0);
    set_stepArmVerifiche_trave(1);
    set_diamFerri_trave(16);
    // This value and the next are percentages, not fractions: 0.2 means 2 parts in 1000 and 4.0
    // means 40 parts in 1000.
    set_percMinArmCls_trave(0.2);
    set_percMaxArmCls_trave(4.0);
    set_diamstaffe_trave(12);
    set_narms_trave(2);
    set_stepminstaffe_trave(10.0);
    set_stepmaxstaffe_trave(30.0);
    set_stepinstaffever_trave(1.0);
    // Runs while the base part of a derived criterion is being built, so these limits are active
    // before the derived constructor stores its own defaults.
    connect_slots();
}

// The initialiser list copies only the mCriterionGroup part. The members declared in this class
// are not in it, so each of the 26 properties has to be carried over by hand below, and one left
// out would silently keep its initial value. The copyop goes to the base alone, so shallow and
// deep copies treat these properties alike.
pVeskCriterionClsBaseGroup::pVeskCriterionClsBaseGroup(const pVeskCriterionClsBaseGroup& source,
                                                       const osg::CopyOp& copyop)
    : mCriterionGroup(source, copyop) {
    registerProperties();
    // False only when an object is constructed from itself, whose members hold no values to copy
    // yet.
    if (&source != this) {
        set_etaCls(source.m_etaCls);
        set_diamFerri(source.m_diamFerri);
        set_narms(source.m_narms);
        set_diamstaffepalo(source.m_diamstaffepalo);
        set_stepmaxstaffepalo(source.m_stepmaxstaffepalo);
        set_stepminstaffepalo(source.m_stepminstaffepalo);
        set_stepinstaffever(source.m_stepinstaffever);
        set_tecnologia(source.m_tecnologia);
        set_applykishida(source.m_applykishida);
        set_jtsDispLim(source.m_jtsDispLim);
        set_headDispLim(source.m_headDispLim);
        set_eta(source.m_eta);
        set_valoriterreno(source.m_valoriterreno);
        set_xi3(source.m_xi3);
        set_xi4(source.m_xi4);
        // Taken over as it stands, unlike in read, which sets it to true: a copy keeps a false
        // flag, while saving and reloading does not.
        set_calcolacoeffcorr(source.m_calcolacoeffcorr);
        set_copriFerroCalcolo_trave(source.m_copriFerroCalcolo_trave);
        set_stepArmVerifiche_trave(source.m_stepArmVerifiche_trave);
        set_diamFerri_trave(source.m_diamFerri_trave);
        set_percMinArmCls_trave(source.m_percMinArmCls_trave);
        set_percMaxArmCls_trave(source.m_percMaxArmCls_trave);
        set_diamstaffe_trave(source.m_diamstaffe_trave);
        set_narms_trave(source.m_narms_trave);
        set_stepminstaffe_trave(source.m_stepminstaffe_trave);
        set_stepmaxstaffe_trave(source.m_stepmaxstaffe_trave);
        set_stepinstaffever_trave(source.m_stepinstaffever_trave);
    }
    // The lines above carry values, not connections, so the copy has to bind its own signals to
    // its own slots. Without this call it would keep out-of-range values.
    connect_slots();
}

// Declared protected in the class, so outside code can neither place a criterion on the stack nor
// delete one directly.
pVeskCriterionClsBaseGroup::~pVeskCriterionClsBaseGroup() = default;

void pVeskCriterionClsBaseGroup::registerProperties() {
    // Both constructors can call this for every object because the registration is made once for
    // the class. The lambda captures nothing for the same reason: it pairs names and categories
    // with member-function pointers, which are not tied to one object.
    staticClass()->registerPropertiesOnce([] {
        using C = pVeskCriterionClsBaseGroup;
        iClass* cls = staticClass();
        // The type name is a plain string beside typed function pointers, so the compiler cannot
        // check that they agree. Changing a property's type in the class means changing its string
        // here as well.
        __register_property__(cls, "double", "etaCls", "Generici", &C::get_etaCls, &C::set_etaCls);
        __register_property__(cls, "int", "diamFerri", "Armatura", &C::get_diamFerri, &C::set_diamFerri);
        __register_property__(cls, "int", "diamstaffepalo", "Staffe", &C::get_diamstaffepalo,
                              &C::set_diamstaffepalo);
        __register_property__(cls, "int", "narms", "Staffe", &C::get_narms, &C::set_narms);
        __register_property__(cls, "double", "stepminstaffepalo", "Staffe", &C::get_stepminstaffepalo,
                              &C::set_stepminstaffepalo);
        __register_property__(cls, "double", "stepmaxstaffepalo", "Staffe", &C::get_stepmaxstaffepalo,
                              &C::set_stepmaxstaffepalo);
        __register_property__(cls, "double", "stepinstaffever", "Staffe", &C::get_stepinstaffever,
                              &C::set_stepinstaffever);
        __register_property__(cls, "iSimpleMapListPtr", "tecnologia", "ParametriVerifica", &C::get_tecnologia,
                              &C::set_tecnologia);
        __register_property__(cls, "osg::Vec2d", "eta", "ParametriVerifica", &C::get_eta, &C::set_eta);
        __register_property__(cls, "iStringList", "valoriterreno", "ParametriVerifica", &C::get_valoriterreno,
                              &C::set_valoriterreno);
        __register_property__(cls, "bool", "applykishida", "ParametriVerifica", &C::get_applykishida,
                              &C::set_applykishida);
        __register_property__(cls, "double", "xi3", "ParametriVerifica", &C::get_xi3, &C::set_xi3);
        __register_property__(cls, "double", "xi4", "ParametriVerifica", &C::get_xi4, &C::set_xi4);
        // The accessors handle a bool, but the type name given is not "bool", so code that goes by
        // the name sees this property as a type of its own.
        __register_property__(cls, "mCalcCoeffCorrelazione", "calcolacoeffcorr", "ParametriVerifica",
                              &C::get_calcolacoeffcorr, &C::set_calcolacoeffcorr);
        __register_property__(cls, "double", "jtsDispLim", "StatoLimiteServizio", &C::get_jtsDispLim,
                              &C::set_jtsDispLim);
        __register_property__(cls, "double", "headDispLim", "StatoLimiteServizio", &C::get_headDispLim,
                              &C::set_headDispLim);
        __register_property__(cls, "double", "copriFerroCalcolo_trave", "ArmaturaTrave",
                              &C::get_copriFerroCalcolo_trave, &C::set_copriFerroCalcolo_trave);
        __register_property__(cls, "int", "stepArmVerifiche_trave", "ArmaturaTrave",
                              &C::get_stepArmVerifiche_trave, &C::set_stepArmVerifiche_trave);
        __register_property__(cls, "int", "diamFerri_trave", "ArmaturaTrave", &C::get_diamFerri_trave,
                              &C::set_diamFerri_trave);
        __register_property__(cls, "double", "percMinArmCls_trave", "ArmaturaTrave",
                              &C::get_percMinArmCls_trave, &C::set_percMinArmCls_trave);
        __register_property__(cls, "double", "percMaxArmCls_trave", "ArmaturaTrave",
                              &C::get_percMaxArmCls_trave, &C::set_percMaxArmCls_trave);
        __register_property__(cls, "int", "diamstaffe_trave", "ArmaturaTrave", &C::get_diamstaffe_trave,
                              &C::set_diamstaffe_trave);
        __register_property__(cls, "int", "narms_trave", "ArmaturaTrave", &C::get_narms_trave,
                              &C::set_narms_trave);
        __register_property__(cls, "double", "stepminstaffe_trave", "ArmaturaTrave",
                              &C::get_stepminstaffe_trave, &C::set_stepminstaffe_trave);
        __register_property__(cls, "double", "stepmaxstaffe_trave", "ArmaturaTrave",
                              &C::get_stepmaxstaffe_trave, &C::set_stepmaxstaffe_trave);
        __register_property__(cls, "double", "stepinstaffever_trave", "ArmaturaTrave",
                              &C::get_stepinstaffever_trave, &C::set_stepinstaffever_trave);
    });
}

// Connects 22 of the 26 properties; etaCls, tecnologia, valoriterreno and calcolacoeffcorr have no
// slot and keep whatever they are given. A derived class has its own function under another name,
// connectSlots, and need not call this one, since the base constructor has already done so.
void pVeskCriterionClsBaseGroup::connect_slots() {
    using C = pVeskCriterionClsBaseGroup;
    diamFerriChanged.connect(this, &C::slotdiamFerriChanged);
    narmsChanged.connect(this, &C::slotnarmsChanged);
    diamstaffepaloChanged.connect(this, &C::slotdiamstaffepaloChanged);
    stepmaxstaffepaloChanged.connect(this, &C::slotstepmaxstaffepaloChanged);
    stepminstaffepaloChanged.connect(this, &C::slotstepminstaffepaloChanged);
    stepinstaffeverChanged.connect(this, &C::slotstepinstaffeverChanged);
    applykishidaChanged.connect(this, &C::slotapplykishidaChanged);
    jtsDispLimChanged.connect(this, &C::slotjtsDispLimChanged);
    headDispLimChanged.connect(this, &C::slotheadDispLimChanged);
    etaChanged.connect(this, &C::slotetaChanged);
    xi3Changed.connect(this, &C::slotxi3Changed);
    xi4Changed.connect(this, &C::slotxi4Changed);
    copriFerroCalcolo_traveChanged.connect(this, &C::slotcopriFerroCalcolo_traveChanged);
    stepArmVerifiche_traveChanged.connect(this, &C::slotstepArmVerifiche_traveChanged);
    diamFerri_traveChanged.connect(this, &C::slotdiamFerri_traveChanged);
    percMinArmCls_traveChanged.connect(this, &C::slotpercMinArmCls_traveChanged);
    percMaxArmCls_traveChanged.connect(this, &C::slotpercMaxArmCls_traveChanged);
    diamstaffe_traveChanged.connect(this, &C::slotdiamstaffe_traveChanged);
    narms_traveChanged.connect(this, &C::slotnarms_traveChanged);
    stepminstaffe_traveChanged.connect(this, &C::slotstepminstaffe_traveChanged);
    stepmaxstaffe_traveChanged.connect(this, &C::slotstepmaxstaffe_traveChanged);
    stepinstaffever_traveChanged.connect(this, &C::slotstepinstaffever_traveChanged);
}

// The limits. Each comparison is strict, so the bound itself passes, and a NaN fails it.

void pVeskCriterionClsBaseGroup::slotdiamFerriChanged(Kestrum*, int value) {
    // For example, setting 4 stores 4 and signals it, then this slot sets 6. If that signals
    // again, the nested call finds 6 < 6 false and stops, so the recursion ends after one
    // correction. The other limits end the same way, because a bound always passes its own test.
    if (value < 6)
        set_diamFerri(6);
}

void pVeskCriterionClsBaseGroup::slotnarmsChanged(Kestrum*, int value) {
    if (value < 2)
        set_narms(2);
}

void pVeskCriterionClsBaseGroup::slotdiamstaffepaloChanged(Kestrum*, int value) {
    // Zero is a valid value here, unlike for the longitudinal bars, whose floor is 6; only a
    // negative diameter is replaced.
    if (value < 0)
        set_diamstaffepalo(0);
}

void pVeskCriterionClsBaseGroup::slotstepmaxstaffepaloChanged(Kestrum*, double value) {
    if (value < 0.0)
        set_stepmaxstaffepalo(0.0);
}

void pVeskCriterionClsBaseGroup::slotstepminstaffepaloChanged(Kestrum*, double value) {
    if (value < 0.0)
        set_stepminstaffepalo(0.0);
}

void pVeskCriterionClsBaseGroup::slotstepinstaffeverChanged(Kestrum*, double value) {
    if (value < 0.0)
        set_stepinstaffever(0.0);
}

// This slot and the two after it set nothing back, so the value just stored stays as it is.
void pVeskCriterionClsBaseGroup::slotapplykishidaChanged(Kestrum*, bool) {}

void pVeskCriterionClsBaseGroup::slotjtsDispLimChanged(Kestrum*, double) {}

void pVeskCriterionClsBaseGroup::slotheadDispLimChanged(Kestrum*, double) {}

void pVeskCriterionClsBaseGroup::slotetaChanged(Kestrum*, osg::Vec2d value) {
    // Both components are corrected in one call, so observers get a single corrected pair and not
    // a half-corrected one in between. For example, (-0.5, 1.2) becomes (0.0, 1.2): the component
    // that is in range is passed on unchanged.
    if (value.x() < 0.0 || value.y() < 0.0)
        set_eta(osg::Vec2d(value.x() < 0.0 ? 0.0 : value.x(), value.y() < 0.0 ? 0.0 : value.y()));
}

void pVeskCriterionClsBaseGroup::slotxi3Changed(Kestrum*, double value) {
    // The defaults 1.5 and 1.34 lie above this floor; 0.8 would become 1.0. The two factors are
    // limited separately and are not compared with each other.
    if (value < 1.0)
        set_xi3(1.0);
}

void pVeskCriterionClsBaseGroup::slotxi4Changed(Kestrum*, double value) {
    if (value < 1.0)
        set_xi4(1.0);
}

void pVeskCriterionClsBaseGroup::slotcopriFerroCalcolo_traveChanged(Kestrum*, double value) {
    if (value < 0.0)
        set_copriFerroCalcolo_trave(0.0);
}

void pVeskCriterionClsBaseGroup::slotstepArmVerifiche_traveChanged(Kestrum*, int value) {
    // Zero is replaced as well as negative numbers, so once the signal has been handled the step
    // is a positive whole number.
    if (value < 1)
        set_stepArmVerifiche_trave(1);
}

void pVeskCriterionClsBaseGroup::slotdiamFerri_traveChanged(Kestrum*, int value) {
    if (value < 6)
        set_diamFerri_trave(6);
}

void pVeskCriterionClsBaseGroup::slotpercMinArmCls_traveChanged(Kestrum*, double value) {
    // The scale is percent, so 120.0 becomes 100.0 and -1.0 becomes 0.0, while 0.2 is left alone.
    // The else keeps it to one correction for each signal.
    if (value < 0.0)
        set_percMinArmCls_trave(0.0);
    else if (value > 100.0)
        set_percMinArmCls_trave(100.0);
}

void pVeskCriterionClsBaseGroup::slotpercMaxArmCls_traveChanged(Kestrum*, double value) {
    if (value < 0.0)
        set_percMaxArmCls_trave(0.0);
    else if (value > 100.0)
        set_percMaxArmCls_trave(100.0);
}

void pVeskCriterionClsBaseGroup::slotdiamstaffe_traveChanged(Kestrum*, int value) {
    if (value < 0)
        set_diamstaffe_trave(0);
}

void pVeskCriterionClsBaseGroup::slotnarms_traveChanged(Kestrum*, int value) {
    if (value < 2)
        set_narms_trave(2);
}

void pVeskCriterionClsBaseGroup::slotstepminstaffe_traveChanged(Kestrum*, double value) {
    if (value < 0.0)
        set_stepminstaffe_trave(0.0);
}

void pVeskCriterionClsBaseGroup::slotstepmaxstaffe_traveChanged(Kestrum*, double value) {
    if (value < 0.0)
        set_stepmaxstaffe_trave(0.0);
}

void pVeskCriterionClsBaseGroup::slotstepinstaffever_traveChanged(Kestrum*, double value) {
    if (value < 0.0)
        set_stepinstaffever_trave(0.0);
}

// Takes the values in exactly the order in which write puts them out; nothing in the record names
// a field, so a changed order would give wrong values. The version decides only whether the
// capping beam's group follows.
void pVeskCriterionClsBaseGroup::read(iInStream& in, int version) {
    // Every value of a group is read before any is stored, so a record cut short inside a group
    // leaves that group's values as they were (the registry then refuses the record).
    const double etaCls = in.readDouble();
    const std::int32_t diamFerri = in.readInt();
    const std::int32_t narms = in.readInt();
    const std::int32_t diamstaffepalo = in.readInt();
    // The maximum comes before the minimum here, while the capping beam's pair further down has
    // the minimum first. Both are doubles, so swapping them would raise no error and would simply
    // exchange the two values.
    const double stepmaxstaffepalo = in.readDouble();
    const double stepminstaffepalo = in.readDouble();
    const double stepinstaffever = in.readDouble();
    const std::int32_t tecnologia = in.readInt();
    const bool applykishida = in.readBool();
    const double jtsDispLim = in.readDouble();
    const double headDispLim = in.readDouble();
    const double eta1 = in.readDouble();
    const double eta2 = in.readDouble();
    const double xi3 = in.readDouble();
    const double xi4 = in.readDouble();
    const std::int32_t valoriterreno = in.readInt();
    // One test stands for the sixteen reads above, which relies on the stream still reporting a
    // failure after the later reads have been tried.
    if (in.fail())
        return;
    // The slots are connected by now, so each stored value meets its limit on the way in: a stored
    // narms of 1 ends as 2.
    set_etaCls(etaCls);
    set_diamFerri(diamFerri);
    set_narms(narms);
    set_diamstaffepalo(diamstaffepalo);
    set_stepmaxstaffepalo(stepmaxstaffepalo);
    set_stepminstaffepalo(stepminstaffepalo);
    set_stepinstaffever(stepinstaffever);
    // The record holds no labels, so the key is joined to the map this object already has.
    set_tecnologia(iSimpleMapListPtr(m_tecnologia.map, tecnologia));
    set_applykishida(applykishida);
    set_jtsDispLim(jtsDispLim);
    set_headDispLim(headDispLim);
    set_eta(osg::Vec2d(eta1, eta2));
    set_xi3(xi3);
    set_xi4(xi4);
    // A copy is changed and then set as a whole, so the new index passes through the setter like
    // the other values instead of altering the member unnoticed.
    iStringList soil = m_valoriterreno;
    soil.current = valoriterreno;
    set_valoriterreno(soil);
    // Not stored: whatever was written, a criterion read back computes its correlation factors.
    set_calcolacoeffcorr(true);
    // A version 1 record ends here. Reading on would consume bytes that belong to whatever follows
    // in the stream, such as the derived class's own values.
    if (version < 2)
        return;
    const double copriFerroCalcolo_trave = in.readDouble();
    const std::int32_t stepArmVerifiche_trave = in.readInt();
    const std::int32_t diamFerri_trave = in.readInt();
    const double percMinArmCls_trave = in.readDouble();
    const double percMaxArmCls_trave = in.readDouble();
    const std::int32_t diamstaffe_trave = in.readInt();
    const std::int32_t narms_trave = in.readInt();
    const double stepminstaffe_trave = in.readDouble();
    const double stepmaxstaffe_trave = in.readDouble();
    const double stepinstaffever_trave = in.readDouble();
    // When this group is cut short, the pile values above have already been stored and stay; only
    // the beam's values keep their former state.
    if (in.fail())
        return;
    set_copriFerroCalcolo_trave(copriFerroCalcolo_trave);
    set_stepArmVerifiche_trave(stepArmVerifiche_trave);
    set_diamFerri_trave(diamFerri_trave);
    set_percMinArmCls_trave(percMinArmCls_trave);
    set_percMaxArmCls_trave(percMaxArmCls_trave);
    set_diamstaffe_trave(diamstaffe_trave);
    set_narms_trave(narms_trave);
    set_stepminstaffe_trave(stepminstaffe_trave);
    set_stepmaxstaffe_trave(stepmaxstaffe_trave);
    set_stepinstaffever_trave(stepinstaffever_trave);
}

// Takes no version and puts out both groups every time, so what it writes has to be read back as
// version 2. With 8-byte doubles, 4-byte integers and a one-byte bool, the first group is 10
// doubles, 5 integers and 1 bool, or 101 bytes, and the second is 6 doubles and 4 integers, or 64
// bytes. A field added to either group would make older records unreadable unless read tells them
// apart by a new version.
void pVeskCriterionClsBaseGroup::write(iOutStream& out) {
    out.writeDouble(m_etaCls);
    out.writeInt(m_diamFerri);
    out.writeInt(m_narms);
    out.writeInt(m_diamstaffepalo);
    out.writeDouble(m_stepmaxstaffepalo);
    out.writeDouble(m_stepminstaffepalo);
    out.writeDouble(m_stepinstaffever);
    out.writeInt(m_tecnologia.current);
    out.writeBool(m_applykishida);
    out.writeDouble(m_jtsDispLim);
    out.writeDouble(m_headDispLim);
    out.writeDouble(m_eta.x());
    out.writeDouble(m_eta.y());
    out.writeDouble(m_xi3);
    out.writeDouble(m_xi4);
    out.writeInt(m_valoriterreno.current);
    // The version 2 group starts here; it has to stay behind all of the first group, because read
    // stops at this point for older records.
    out.writeDouble(m_copriFerroCalcolo_trave);
    out.writeInt(m_stepArmVerifiche_trave);
    out.writeInt(m_diamFerri_trave);
    out.writeDouble(m_percMinArmCls_trave);
    out.writeDouble(m_percMaxArmCls_trave);
    out.writeInt(m_diamstaffe_trave);
    out.writeInt(m_narms_trave);
    out.writeDouble(m_stepminstaffe_trave);
    out.writeDouble(m_stepmaxstaffe_trave);
    out.writeDouble(m_stepinstaffever_trave);
}
