/*
 * Keeps a wall's excavation depth and the family's excavation level as negatives of each other,
 * and its material and criterion links in step with their stored ids. Depth changes pass through
 * slotdepthChanged, which lets the base correct the level. Link changes pass through paired
 * changing and changed slots to the id holders. After a read the links stay unbound until
 * resolveLinks() runs, and the depth is rebuilt from the level the base has already read.
 */
#include "product/model/pSheetPilingGroup.h"

pSheetPilingGroup::pSheetPilingGroup() {
    registerProperties();
    set_depth(3.0);
    // The depth slot is not connected yet, so the level has to be set by hand to match.
    setExcavationLevel(levelOf(m_depth));
    _materialUid.set(-1);
    _criterionUid.set(-1);
    connectSlots();
}

pSheetPilingGroup::pSheetPilingGroup(const pSheetPilingGroup& source, const osg::CopyOp& copyop)
    : mRetainingStructureGroup(source, copyop) {
    registerProperties();
    if (&source != this)
        set_depth(source.m_depth);
    // Does by hand what slotdepthChanged would do, without the geometry update, because the slots
    // are not connected yet. If the base corrects the level, the depth follows it, so the copy can
    // end with a depth other than the source's.
    setExcavationLevel(levelOf(m_depth));
    if (!checkDepth())
        set_depth(depthOf(getExcavationLevel()));
    // The links before the slots are connected, then the ids as they stand (a link that was
    // never resolved keeps its id).
    if (&source != this) {
        _materialUid.copyFrom(this, &pSheetPilingGroup::set_material, source.m_material, source._materialUid);
        _criterionUid.copyFrom(this, &pSheetPilingGroup::set_criterion, source.m_criterion,
                               source._criterionUid);
    }
    connectSlots();
}

pSheetPilingGroup::~pSheetPilingGroup() = default;

void pSheetPilingGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "double", "depth", "Scavo", &pSheetPilingGroup::get_depth,
                              &pSheetPilingGroup::set_depth);
        __register_property__(staticClass(), "osg::observer_ptr<mMaterialGroup>", "material", "Generici",
                              &pSheetPilingGroup::get_material, &pSheetPilingGroup::set_material);
        __register_property__(staticClass(), "osg::observer_ptr<mCriterionGroup>", "criterion", "Generici",
                              &pSheetPilingGroup::get_criterion, &pSheetPilingGroup::set_criterion);
    });
}

void pSheetPilingGroup::connectSlots() {
    depthChanged.connect(this, &pSheetPilingGroup::slotdepthChanged);
    materialChanging.connect(this, &pSheetPilingGroup::slotmaterialChanging);
    materialChanged.connect(this, &pSheetPilingGroup::slotmaterialChanged);
    criterionChanging.connect(this, &pSheetPilingGroup::slotcriterionChanging);
    criterionChanged.connect(this, &pSheetPilingGroup::slotcriterionChanged);
}

void pSheetPilingGroup::slotdepthChanged(Kestrum*, double) {
    setExcavationLevel(levelOf(m_depth));
    // The family base accepts a level at once after correcting it, so this sets the depth at
    // most once more.
    if (!checkDepth())
        set_depth(depthOf(getExcavationLevel()));
    updateGeometry(false);
}

// The changing and changed slots hand both stages of a link change to the id holder, which keeps
// getMaterialUid() in step with the link. The criterion has its own pair.
void pSheetPilingGroup::slotmaterialChanging(Kestrum*, pMaterialObserver) {
    _materialUid.linkChanging();
}

void pSheetPilingGroup::slotmaterialChanged(Kestrum*, pMaterialObserver value) {
    _materialUid.linkChanged(value);
}

void pSheetPilingGroup::slotcriterionChanging(Kestrum*, pCriterionObserver) {
    _criterionUid.linkChanging();
}

void pSheetPilingGroup::slotcriterionChanged(Kestrum*, pCriterionObserver value) {
    _criterionUid.linkChanged(value);
}

// The base resolves its own links first. The holders receive the property setters, so a link bound
// here passes through the same signals and slots as one set by hand.
void pSheetPilingGroup::resolveLinks() {
    mRetainingStructureGroup::resolveLinks();
    _materialUid.resolve(this, &pSheetPilingGroup::set_material);
    _criterionUid.resolve(this, &pSheetPilingGroup::set_criterion);
}

// Passes the renumbering to the base as well as to both holders; a link left out here would go on
// storing the old id.
void pSheetPilingGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    mRetainingStructureGroup::updateTargetUid(oldUid, newUid);
    _materialUid.updateTargetUid(oldUid, newUid);
    _criterionUid.updateTargetUid(oldUid, newUid);
}

// Both ids are read before either is kept, so a short record changes neither. The depth is set
// even then, from whatever level the base holds: a level of -4.0 gives depth 4.0, and the
// connected slot writes -4.0 back and updates the geometry.
void pSheetPilingGroup::read(iInStream& in, int) {
    const std::int32_t materialUid = in.readLong();
    const std::int32_t criterionUid = in.readLong();
    if (!in.fail()) {
        _materialUid.set(materialUid);
        _criterionUid.set(criterionUid);
    }
    // The family base's record came first, so the level is the stored one.
    set_depth(depthOf(getExcavationLevel()));
}

// Writes the kept ids rather than asking the linked objects, so an id that was never resolved is
// saved again unchanged. The order must match read().
void pSheetPilingGroup::write(iOutStream& out) {
    out.writeLong(_materialUid.get());
    out.writeLong(_criterionUid.get());
}
