/*
 * Keeps an anchor's values, its two links and its geometry consistent as they change. A setter
 * stores the value and emits signals, and the slots joined in connectSlots() do the rest: they
 * maintain the link ids, raise values that are too low and ask for a geometry update. The
 * constructors therefore fill the object first and connect last. Loading takes two steps: read()
 * stores values and ids, then resolveLinks() binds the objects that the ids name. The wall is left
 * to the base class, whose link methods run first.
 */
#include "product/model/pAnchorGroup.h"

namespace {
using AG = pAnchorGroup;
} // namespace

pAnchorGroup::pAnchorGroup() {
    // Both constructors register the properties, since the first object of the class may be a
    // copy. The defaults come before connectSlots(), so no slot of this class runs while the
    // object is being filled.
    registerProperties();
    setDefaults();
    connectSlots();
}

pAnchorGroup::pAnchorGroup(const pAnchorGroup& source, const osg::CopyOp& copyop)
    : pAppliedConstraintGroup(source, copyop) {
    registerProperties();
    // Before the slots are connected; the ids as they stand (a link that was never resolved
    // keeps its id).
    _materialUid.copyFrom(this, &AG::set_amat, source.m_amat, source._materialUid);
    _criterionUid.copyFrom(this, &AG::set_acrit, source.m_acrit, source._criterionUid);
    // The values go through the setters, but this class's slots are not connected yet, so copying
    // causes no correction and no geometry update for them.
    set_cableDiam(source.m_cableDiam);
    set_bulbDiam(source.m_bulbDiam);
    set_angleDeg(source.m_angleDeg);
    set_freelength(source.m_freelength);
    set_bulblength(source.m_bulblength);
    set_number(source.m_number);
    set_prestress(source.m_prestress);
    set_adesion(source.m_adesion);
    set_friction(source.m_friction);
    set_use_soil(source.m_use_soil);
    set_alphaD(source.m_alphaD);
    connectSlots();
}

pAnchorGroup::~pAnchorGroup() = default;

void pAnchorGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "osg::observer_ptr<pAnchorMaterialGroup>", "amat", "Fem", &AG::get_amat,
                              &AG::set_amat);
        __register_property__(cls, "osg::observer_ptr<pAnchorCriterionGroup>", "acrit", "Verifica",
                              &AG::get_acrit, &AG::set_acrit);
        __register_property__(cls, "double", "prestress", "Verifica", &AG::get_prestress, &AG::set_prestress);
        __register_property__(cls, "bool", "use_soil", "Aderenza", &AG::get_use_soil, &AG::set_use_soil);
        __register_property__(cls, "double", "adesion", "Aderenza", &AG::get_adesion, &AG::set_adesion);
        __register_property__(cls, "double", "friction", "Aderenza", &AG::get_friction, &AG::set_friction);
        __register_property__(cls, "double", "cableDiam", "Geometry", &AG::get_cableDiam, &AG::set_cableDiam);
        __register_property__(cls, "double", "bulbDiam", "Geometry", &AG::get_bulbDiam, &AG::set_bulbDiam);
        __register_property__(cls, "double", "alphaD", "Geometry", &AG::get_alphaD, &AG::set_alphaD);
        __register_property__(cls, "double", "angleDeg", "Geometry", &AG::get_angleDeg, &AG::set_angleDeg);
        __register_property__(cls, "double", "freelength", "Geometry", &AG::get_freelength,
                              &AG::set_freelength);
        __register_property__(cls, "double", "bulblength", "Geometry", &AG::get_bulblength,
                              &AG::set_bulblength);
        __register_property__(cls, "int", "number", "Geometry", &AG::get_number, &AG::set_number);
    });
}

void pAnchorGroup::setDefaults() {
    setColor(osg::Vec4f(0.5f, 0.5f, 0.5f, 1.0f));
    _materialUid.set(-1);
    _criterionUid.set(-1);
    set_cableDiam(0.0);
    set_bulbDiam(0.0);
    set_angleDeg(0.0);
    set_freelength(0.0);
    set_bulblength(0.0);
    // One, not zero: initialize() runs these defaults with the slots connected, and
    // slotnumberChanged() would have to correct a zero.
    set_number(1);
    set_prestress(0.0);
    set_adesion(0.0);
    set_friction(0.0);
    set_use_soil(true);
    set_alphaD(1.0);
}

void pAnchorGroup::connectSlots() {
    amatChanging.connect(this, &AG::slotamatChanging);
    amatChanged.connect(this, &AG::slotamatChanged);
    acritChanging.connect(this, &AG::slotacritChanging);
    acritChanged.connect(this, &AG::slotacritChanged);
    prestressChanged.connect(this, &AG::slotprestressChanged);
    numberChanged.connect(this, &AG::slotnumberChanged);
    cableDiamChanged.connect(this, &AG::slotcableDiamChanged);
    bulbDiamChanged.connect(this, &AG::slotbulbDiamChanged);
    alphaDChanged.connect(this, &AG::slotalphaDChanged);
    angleDegChanged.connect(this, &AG::slotangleDegChanged);
    freelengthChanged.connect(this, &AG::slotfreelengthChanged);
    bulblengthChanged.connect(this, &AG::slotbulblengthChanged);
}

void pAnchorGroup::initialize() {
    pAppliedConstraintGroup::initialize();
    setDefaults();
}

// Runs before the link is replaced, so the id of the old material is dropped before
// slotamatChanged() records the new one. The criterion's pair of slots works the same way.
void pAnchorGroup::slotamatChanging(Kestrum*, pAnchorMaterialObserver) {
    _materialUid.linkChanging();
}

void pAnchorGroup::slotamatChanged(Kestrum*, pAnchorMaterialObserver value) {
    _materialUid.linkChanged(value);
}

void pAnchorGroup::slotacritChanging(Kestrum*, pAnchorCriterionObserver) {
    _criterionUid.linkChanging();
}

void pAnchorGroup::slotacritChanged(Kestrum*, pAnchorCriterionObserver value) {
    _criterionUid.linkChanged(value);
}

// For -5.0 the call to set_prestress(0.0) enters this slot again with 0.0; the test is then false
// and the recursion ends there.
void pAnchorGroup::slotprestressChanged(Kestrum*, double value) {
    // A NaN passes.
    if (value < 0.0)
        set_prestress(0.0);
}

void pAnchorGroup::slotnumberChanged(Kestrum*, int value) {
    // For 0, set_number(1) enters this slot again with 1 and updates the geometry; the outer call
    // then goes on and updates it a second time, with the number already at 1.
    if (value < 1)
        set_number(1);
    updateGeometry(false);
}

void pAnchorGroup::slotcableDiamChanged(Kestrum*, double) {
    updateGeometry(false);
}

void pAnchorGroup::slotbulbDiamChanged(Kestrum*, double) {
    updateGeometry(false);
}

void pAnchorGroup::slotalphaDChanged(Kestrum*, double) {
    updateGeometry(false);
}

void pAnchorGroup::slotangleDegChanged(Kestrum*, double) {
    updateGeometry(false);
}

void pAnchorGroup::slotfreelengthChanged(Kestrum*, double) {
    updateGeometry(false);
}

void pAnchorGroup::slotbulblengthChanged(Kestrum*, double) {
    updateGeometry(false);
}

void pAnchorGroup::resolveLinks() {
    pAppliedConstraintGroup::resolveLinks();
    _materialUid.resolve(this, &AG::set_amat);
    _criterionUid.resolve(this, &AG::set_acrit);
}

// Any of the three ids may be the one that changed, so the pair is passed to all of them. A link
// added to this class needs a call here and also in resolveLinks(), the copy constructor, read()
// and write().
void pAnchorGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    pAppliedConstraintGroup::updateTargetUid(oldUid, newUid);
    _materialUid.updateTargetUid(oldUid, newUid);
    _criterionUid.updateTargetUid(oldUid, newUid);
}

void pAnchorGroup::read(iInStream& in, int version) {
    const std::int32_t materialUid = in.readLong();
    const std::int32_t criterionUid = in.readLong();
    const double cableDiam = in.readDouble();
    const double bulbDiam = in.readDouble();
    const double angleDeg = in.readDouble();
    const double freelength = in.readDouble();
    const double bulblength = in.readDouble();
    const std::int32_t number = in.readInt();
    const double prestress = in.readDouble();
    // Starting from the current values lets a version 1 record, which ends after the prestress,
    // set these three to what they already are.
    double adesion = m_adesion;
    double friction = m_friction;
    bool useSoil = m_use_soil;
    if (version > 1) {
        adesion = in.readDouble();
        friction = in.readDouble();
        useSoil = in.readBool();
    }
    const double alphaD = version >= 3 ? in.readDouble() : m_alphaD;
    // Everything is still in locals here, so a failed read leaves the object unchanged.
    if (in.fail())
        return;
    // Only the ids are set; the linked objects may not be loaded yet, and resolveLinks() binds
    // them later.
    _materialUid.set(materialUid);
    _criterionUid.set(criterionUid);
    set_cableDiam(cableDiam);
    set_bulbDiam(bulbDiam);
    set_angleDeg(angleDeg);
    set_freelength(freelength);
    set_bulblength(bulblength);
    set_number(number);
    set_prestress(prestress);
    set_adesion(adesion);
    set_friction(friction);
    set_use_soil(useSoil);
    set_alphaD(alphaD);
}

// The order must match read(). The newest layout is written whatever version was read. A new field
// belongs at the end, under a higher class version, as alphaD does; placed earlier, it would shift
// the fields of older records.
void pAnchorGroup::write(iOutStream& out) {
    out.writeLong(_materialUid.get());
    out.writeLong(_criterionUid.get());
    out.writeDouble(m_cableDiam);
    out.writeDouble(m_bulbDiam);
    out.writeDouble(m_angleDeg);
    out.writeDouble(m_freelength);
    out.writeDouble(m_bulblength);
    out.writeInt(m_number);
    out.writeDouble(m_prestress);
    out.writeDouble(m_adesion);
    out.writeDouble(m_friction);
    out.writeBool(m_use_soil);
    out.writeDouble(m_alphaD);
}
