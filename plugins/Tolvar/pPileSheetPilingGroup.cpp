/*
 * Keeps the pile wall's band outline and width in step with its values through change signals. A
 * change of a geometric value runs a slot that corrects or derives what depends on it and has the
 * geometry updated. Changes of section or length go through rebuildBoundary(), which takes the
 * extent across the wall from getDim2D(); changes of spacing or count go through setWidth(). The
 * constructors set their values before connect_slots(), so they compute width and boundary
 * themselves. On loading, read() only stores the ids of the linked objects, and resolveLinks()
 * must follow to bind them.
 */
#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "family/model/mFerrowStream.h"
#include "product/model/pVeskReinforcementSetBaseGroup.h"
#include "translation/Lingwe.h"

#include <osg/ref_ptr>

#include <cmath>

pPileSheetPilingGroup::pPileSheetPilingGroup() {
    registerProperties();
    setColor(osg::Vec4f(0.505f, 0.505f, 0.505f, 1.0f));
    _sectionUid.set(-1);
    set_pilesdistance(1.0);
    set_pileslength(5.0);
    set_numpiles(3);
    set_baseTrave(0.6);
    set_altezzaTrave(0.8);
    // No slot is connected yet, so width and boundary are computed once here from the values
    // above: 3 piles × 1.0 m give a width of 3.0.
    setWidth(m_numpiles * m_pilesdistance);
    rebuildBoundary();
    set_intervals(pSpringIntervalDataArray{pSpringInterval(0, 1.0, 1.0)});
    _paramDisUid.set(-1);
    connect_slots();
}

pPileSheetPilingGroup::pPileSheetPilingGroup(const pPileSheetPilingGroup& source, const osg::CopyOp& copyop)
    : pSheetPilingGroup(source, copyop) {
    registerProperties();
    if (&source != this) {
        // The link and its stored id are handed over together, so a source whose link is not bound
        // yet still passes on the id.
        _sectionUid.copyFrom(this, &pPileSheetPilingGroup::set_pilesection, source.m_pilesection,
                             source._sectionUid);
        set_pilesdistance(source.m_pilesdistance);
        set_pileslength(source.m_pileslength);
        set_numpiles(source.m_numpiles);
        set_intervals(source.m_intervals);
        _paramDisUid.copyFrom(this, &pPileSheetPilingGroup::set_paramDis, source.m_paramDis, source._paramDisUid);
        set_baseTrave(source.m_baseTrave);
        set_altezzaTrave(source.m_altezzaTrave);
    }
    setWidth(m_numpiles * m_pilesdistance);
    rebuildBoundary();
    connect_slots();
    // The copy follows its section's geometry like the source.
    osg::ref_ptr<mSectionGroup> section;
    // slotpilesectionChanged() normally makes this connection, but it was not connected while the
    // section was being copied, so it is made by hand.
    if (m_pilesection.lock(section))
        section->sigGeometryUpdated.connect(this, &pPileSheetPilingGroup::slotSectionGeometryUpdated);
}

pPileSheetPilingGroup::~pPileSheetPilingGroup() {
    osg::ref_ptr<mSectionGroup> section;
    // The wall only observes the section, which may be gone already, hence the lock. A section
    // that lives on must drop the connection, or its next geometry signal would call a destroyed
    // wall.
    if (m_pilesection.lock(section))
        section->sigGeometryUpdated.disconnect(this);
}

void pPileSheetPilingGroup::registerProperties() {
    // Both constructors call this, so the properties are registered whichever of them makes the
    // first wall.
    staticClass()->registerPropertiesOnce([] {
        using W = pPileSheetPilingGroup;
        __register_property__(staticClass(), "mSectionObserver", "pilesection", "Geometria", &W::get_pilesection,
                              &W::set_pilesection);
        __register_property__(staticClass(), "double", "pilesdistance", "Geometria", &W::get_pilesdistance,
                              &W::set_pilesdistance);
        __register_property__(staticClass(), "double", "pileslength", "Geometria", &W::get_pileslength,
                              &W::set_pileslength);
        __register_property__(staticClass(), "int", "numpiles", "Geometria", &W::get_numpiles, &W::set_numpiles);
        __register_property__(staticClass(), "pSpringIntervalDataArray", "intervals", "Fem", &W::get_intervals,
                              &W::set_intervals);
        __register_property__(staticClass(), "osg::observer_ptr<mReinforcementSetBaseGroup>", "paramDis",
                              "Generici", &W::get_paramDis, &W::set_paramDis);
        __register_property__(staticClass(), "double", "baseTrave", "TraveCoronamento", &W::get_baseTrave,
                              &W::set_baseTrave);
        __register_property__(staticClass(), "double", "altezzaTrave", "TraveCoronamento", &W::get_altezzaTrave,
                              &W::set_altezzaTrave);
    });
}

// Called last in both constructors, so that initial values do not trigger corrections or redraws
// halfway through construction. The intervals get no slot here, because neither the boundary nor
// the width depends on them.
void pPileSheetPilingGroup::connect_slots() {
    using W = pPileSheetPilingGroup;
    pilesectionChanging.connect(this, &W::slotpilesectionChanging);
    pilesectionChanged.connect(this, &W::slotpilesectionChanged);
    pilesdistanceChanged.connect(this, &W::slotpilesdistanceChanged);
    pileslengthChanged.connect(this, &W::slotpileslengthChanged);
    numpilesChanged.connect(this, &W::slotnumpilesChanged);
    paramDisChanging.connect(this, &W::slotparamDisChanging);
    paramDisChanged.connect(this, &W::slotparamDisChanged);
    baseTraveChanged.connect(this, &W::slotbaseTraveChanged);
    altezzaTraveChanged.connect(this, &W::slotaltezzaTraveChanged);
}

void pPileSheetPilingGroup::getDim2D(double& left, double& right) const {
    // These defaults stand on both early returns, so a wall without a usable section still has a
    // band 0.02 wide.
    left = -0.01;
    right = 0.01;
    osg::ref_ptr<mSectionGroup> section;
    if (!m_pilesection.lock(section))
        return;
    osg::Vec2d first, second;
    if (!section->computeBounds(first, second))
        return;
    // The section's x axis is mirrored into the wall's frame, which also swaps the corners: a
    // section from x = -0.3 to 0.5 gives left = -0.5 and right = 0.3.
    left = -second.x();
    right = -first.x();
}

osg::observer_ptr<pVeskReinforcementSetBaseGroup> pPileSheetPilingGroup::getParamDis() const {
    osg::ref_ptr<mReinforcementSetBaseGroup> target;
    if (!m_paramDis.lock(target))
        return {};
    // A target of another class makes the cast null, and the result is then an empty observer,
    // just as for a dead link.
    return osg::observer_ptr<pVeskReinforcementSetBaseGroup>(
        dynamic_cast<pVeskReinforcementSetBaseGroup*>(target.get()));
}

void pPileSheetPilingGroup::rebuildBoundary() {
    double left = 0, right = 0;
    getDim2D(left, right);
    const double length = m_pileslength;
    // The order of the points is relied on elsewhere: getKeyPointIndex() names the toe as vertex 3
    // and getTopPointIndex() the closing head as vertex 6. Adding or moving a point means changing
    // both.
    setBoundary({osg::Vec3d(0, 0, 0), osg::Vec3d(left, 0, 0), osg::Vec3d(left, -length, 0),
                 osg::Vec3d(0, -length, 0), osg::Vec3d(right, -length, 0), osg::Vec3d(right, 0, 0),
                 osg::Vec3d(0, 0, 0)});
    updateGeometry(false);
}

// Raising the beam goes through the setter, so slotbaseTraveChanged() calls this method again with
// the new width. The comparison is strict, so that second pass takes the other branch and updates
// the geometry. For a section 0.8 wide and a base of 0.6, the first pass sets 0.8 and the second
// finds 0.8 > 0.8 false. Without a section the width compared is 0.02.
void pPileSheetPilingGroup::applyBeamRule(double base) {
    double left = 0, right = 0;
    getDim2D(left, right);
    const double width = std::abs(left - right);
    if (width > base)
        set_baseTrave(width);
    else
        updateGeometry(false);
}

bool pPileSheetPilingGroup::getFemElements(std::vector<mFemElement>& elements) {
    mFemElement element;
    element.name = iTranslate("Paratia");
    element.points = {osg::Vec3f(0.0f, 0.0f, 0.0f), osg::Vec3f(0.0f, static_cast<float>(-m_pileslength), 0.0f)};
    // The beam is appended, so elements already in the caller's list stay there.
    elements.push_back(element);
    return true;
}

double pPileSheetPilingGroup::getLength() const {
    return double(get_numpiles()) * get_pilesdistance();
}

int pPileSheetPilingGroup::getTopPointIndex() const {
    // Vertices 0 and 6 are both the head; this is the closing one in the order set by
    // rebuildBoundary().
    return 6;
}

int pPileSheetPilingGroup::getKeyPointIndex() const {
    return 3;
}

// Runs while m_pilesection still holds the old section, the last chance to disconnect from it.
// Otherwise a section no longer in use would go on rebuilding this wall.
void pPileSheetPilingGroup::slotpilesectionChanging(Kestrum*, mSectionObserver) {
    _sectionUid.linkChanging();
    osg::ref_ptr<mSectionGroup> old;
    if (m_pilesection.lock(old))
        old->sigGeometryUpdated.disconnect(this);
}

void pPileSheetPilingGroup::slotpilesectionChanged(Kestrum*, mSectionObserver value) {
    _sectionUid.linkChanged(value);
    osg::ref_ptr<mSectionGroup> section;
    // An empty link connects nothing, and the rebuild below then falls back to the 0.02 band.
    if (value.lock(section))
        section->sigGeometryUpdated.connect(this, &pPileSheetPilingGroup::slotSectionGeometryUpdated);
    rebuildBoundary();
}

void pPileSheetPilingGroup::slotSectionGeometryUpdated(iGeometricGroup*) {
    // The boundary comes first, since applyBeamRule() ends in a geometry update that should
    // already see the new outline.
    rebuildBoundary();
    applyBeamRule(m_baseTrave);
}

void pPileSheetPilingGroup::slotpilesdistanceChanged(Kestrum*, double) {
    // The boundary lies across the wall and the spacing runs along it, so only the width is
    // recomputed.
    setWidth(m_numpiles * m_pilesdistance);
    updateGeometry(false);
}

void pPileSheetPilingGroup::slotpileslengthChanged(Kestrum*, double) {
    // The length stays as it was given, also when it does not reach the excavation bottom (typed,
    // or read from a file): raising it to the depth silently made a wall without embedment look
    // like a valid one. The model check reports a wall shorter than its excavation
    // ("Paratia senza infissione"), and the grid refuses a length that is not positive.
    rebuildBoundary();
}

void pPileSheetPilingGroup::slotnumpilesChanged(Kestrum*, std::int32_t value) {
    // The setter runs this slot again with 1 before returning. The lines below read the member and
    // not `value`, so after a typed 0 the outer pass also works with 1 pile.
    if (value < 1)
        set_numpiles(1);
    setWidth(m_numpiles * m_pilesdistance);
    updateGeometry(false);
}

void pPileSheetPilingGroup::slotparamDisChanging(Kestrum*, pParamDisObserver) {
    _paramDisUid.linkChanging();
}

void pPileSheetPilingGroup::slotparamDisChanged(Kestrum*, pParamDisObserver value) {
    _paramDisUid.linkChanged(value);
}

// Also reached from applyBeamRule() itself when it widens the beam.
void pPileSheetPilingGroup::slotbaseTraveChanged(Kestrum*, double value) {
    applyBeamRule(value);
}

void pPileSheetPilingGroup::slotaltezzaTraveChanged(Kestrum*, double) {
    updateGeometry(false);
}

void pPileSheetPilingGroup::resolveLinks() {
    pSheetPilingGroup::resolveLinks();
    _sectionUid.resolve(this, &pPileSheetPilingGroup::set_pilesection);
    // The lookup is done by hand because the link type admits any reinforcement set, while only
    // the product's class is accepted here. An unset id, an object not found or one of another
    // class leaves the link empty.
    osg::ref_ptr<iNodeGroup> found = _paramDisUid.isSet() ? findObjectByUniqueId(_paramDisUid.get()) : nullptr;
    auto* params = dynamic_cast<pVeskReinforcementSetBaseGroup*>(found.get());
    set_paramDis(pParamDisObserver(params));
}

void pPileSheetPilingGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    pSheetPilingGroup::updateTargetUid(oldUid, newUid);
    _sectionUid.updateTargetUid(oldUid, newUid);
    _paramDisUid.updateTargetUid(oldUid, newUid);
}

// Each block is read whole and checked before its values are set, so a truncated block changes
// nothing, though blocks before it stay applied. The values go through the setters, so the slots
// correct them: a stored count of 0 piles becomes 1.
void pPileSheetPilingGroup::read(iInStream& in, int version) {
    const std::int32_t sectionUid = in.readLong();
    const double distance = in.readDouble();
    const double length = in.readDouble();
    const std::int32_t piles = in.readInt();
    if (in.fail())
        return;
    _sectionUid.set(sectionUid);
    set_pilesdistance(distance);
    set_pileslength(length);
    set_numpiles(piles);
    if (version < 2)
        return;

    const bool withFactor = version >= 3;
    // The second argument is the size in bytes of one stored interval: 4 for the rule and 8 for
    // the length, plus 8 for the factor, so 20 or 12. It lets an impossible count be refused
    // before the array is allocated.
    const std::int32_t count = ferrow::readCount(in, withFactor ? 20 : 12);
    if (count < 0)
        return;
    pSpringIntervalDataArray intervals(static_cast<std::size_t>(count));
    for (pSpringInterval& interval : intervals) {
        interval.rule = in.readInt();
        interval.length = in.readDouble();
        if (withFactor)
            interval.factor = in.readDouble();
    }
    if (in.fail())
        return;
    set_intervals(intervals);
    if (version < 4)
        return;

    const std::int32_t paramDisUid = in.readLong();
    // The value is dropped, but it must be read, or the two beam doubles would start at the wrong
    // place.
    if (version == 4)
        in.readLong();
    const double base = in.readDouble();
    const double height = in.readDouble();
    if (in.fail())
        return;
    _paramDisUid.set(paramDisUid);
    set_baseTrave(base);
    set_altezzaTrave(height);
}

// The order must match what read() expects for the current class version. Any change of layout
// needs a new version and a branch there, or existing records would be misread.
void pPileSheetPilingGroup::write(iOutStream& out) {
    out.writeLong(_sectionUid.get());
    out.writeDouble(m_pilesdistance);
    out.writeDouble(m_pileslength);
    out.writeInt(m_numpiles);
    out.writeInt(static_cast<std::int32_t>(m_intervals.size()));
    for (const pSpringInterval& interval : m_intervals) {
        out.writeInt(interval.rule);
        out.writeDouble(interval.length);
        out.writeDouble(interval.factor);
    }
    out.writeLong(_paramDisUid.get());
    out.writeDouble(m_baseTrave);
    out.writeDouble(m_altezzaTrave);
}
