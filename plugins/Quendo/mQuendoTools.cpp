/*
 * These tools create loads on a wall or a terrain profile, showing a live preview while they run.
 * A selection change runs rebuildPreview, which clears the old preview, looks for exactly one
 * suitable target and has the concrete tool's makePreview build, fill and connect a load under it.
 * From then on a property change on the tool goes by signal to the load, and for the position of
 * applied loads and for x and b of the strip also back from load to tool. Closing the tool moves
 * that same load object, not a copy, under its target in the document. What makePreview connects,
 * the unbindPreview chain must disconnect, or a committed load would keep following the tool.
 */
#include "plugins/Quendo/mQuendoTools.h"

#include "family/model/mGeometricVolumeGroup.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iTransformGroup.h"
#include "plugins/Quendo/mQuendoLoads.h"
#include "translation/Lingwe.h"

#include <osg/Group>
#include "translation/LingweText.h"

namespace {

// Linear and point loads accept both classes, couples the wall alone, strip and uniform loads the
// profile alone; the constructors pass the choice to setUpSteps.
const char* const WallClass = "mRetainingStructureGroup";
const char* const ProfileClass = "mStratoPerPuntiGroup";

// The texts of the input steps: the prompts and the completion messages.
const char* const WallOrProfilePrompt =
    "Selezionare il muro o il profilo del terrapieno, impostare i valori e cliccare Ok";
const char* const ProfilePrompt = "Selezionare il profilo del terrapieno, impostare i valori e cliccare Ok";
const char* const CouplePrompt = "Impostare i dati relativi alla coppia e cliccare Ok";
const char* const LoadDone = "Carico creato";
const char* const CoupleDone = "Coppia creata";

using SetCondition = void (mCaricoGroup::*)(Kestrum*, mLoadConditionObserver);
using SetAxis = void (mCaricoApplicatoGroup::*)(Kestrum*, mCaricoApplicatoGroup::mAsseRiferimento);
using SetInt = void (mLoadConstraintBaseGroup::*)(Kestrum*, int);

using lingwe::tr8;

// Empties the preview group. Answers whether the tool has target classes at all; `target` is the
// one selected object of those classes, or null when there is none or more than one.
bool findSingleTarget(mCreaCaricoIA& tool, osg::ref_ptr<mGeometricVolumeGroup>& target) {
    // Cleared first so that each early return leaves null. With two walls selected the list has
    // two entries, the target stays null and the answer is still true: the search was made, but
    // nothing can be previewed.
    target = nullptr;
    // Done before the checks, so the old preview leaves the scene even when no target is found.
    // The load's connections are still in place here; rebuildPreview calls releasePreview right
    // afterwards.
    if (osg::Group* preview = tool.getILayer())
        preview->removeChildren(0, preview->getNumChildren());
    if (tool.getTargetClasses().empty())
        return false;
    iGeometricsLayer* layer = tool.getGeometricsLayer();
    if (!layer)
        return true;
    iNodeList selected;
    layer->getSelectionList(selected, &tool.getTargetClasses());
    // A selected object that is not a mGeometricVolumeGroup makes the cast yield null, which
    // callers treat like no selection.
    if (selected.size() == 1)
        target = dynamic_cast<mGeometricVolumeGroup*>(selected.front().get());
    return true;
}

// Unlike findSingleTarget this leaves the preview group alone, so asking whether the tool can
// accept does not disturb the preview on screen. Without a layer or target classes the answer is
// false.
bool singleTargetSelected(mCreaCaricoIA& tool) {
    iGeometricsLayer* layer = tool.getGeometricsLayer();
    if (!layer || tool.getTargetClasses().empty())
        return false;
    iNodeList selected;
    layer->getSelectionList(selected, &tool.getTargetClasses());
    return selected.size() == 1;
}

// The preview is placed on its target as an update of the target's geometry places a load
// there (position, start and extension corrected to the target), then drawn.
void placePreview(mCaricoGroup* load, mGeometricVolumeGroup* target) {
    load->slottargetGeometryChanged(target);
    load->updateGeometry(false);
}

// The committed load's target, when the load exists and its target still does.
osg::ref_ptr<mGeometricVolumeGroup> liveTarget(mCaricoGroup* load) {
    osg::ref_ptr<mGeometricVolumeGroup> target;
    // The load only observes its target. Locking turns that into a counted reference, which keeps
    // the target alive while the caller works with it, or leaves null if the target has been
    // deleted.
    if (load)
        load->get_target().lock(target);
    return target;
}

// Adds the load under its target as a document object, with its sub-objects, and takes it out
// of its preview holder, so that the target is its only parent from now on.
void addUnderTarget(mCreaCaricoIA& tool, mGeometricVolumeGroup* target, mCaricoGroup* load) {
    // Holds a reference for the whole function, so that the load cannot be deleted when its holder
    // lets go of it.
    osg::ref_ptr<mCaricoGroup> keep = load;
    // Read before the load is added, while its first parent is still the preview holder.
    osg::ref_ptr<osg::Group> holder = load->getNumParents() > 0 ? load->getParent(0) : nullptr;
    if (iGeometricsLayer* layer = tool.getGeometricsLayer())
        layer->addChildObject(target, load, true);
    // If the load already hangs directly under the target, removing it from that parent would undo
    // the insertion, hence the comparison.
    if (holder && holder.get() != target)
        holder->removeChild(load);
}

// The target classes: each named class and every registered class derived from it.
void addTargetClasses(std::set<std::string>& classes, std::initializer_list<const char*> names) {
    // A class that belongs to two of the families is kept once, since the result is a set.
    for (const char* name : names)
        classes.merge(korrin::classFamily(name));
}

} // namespace

// --- Preview body ------------------------------------------------------------------------------

mCreaCaricoPreviewIA::mCreaCaricoPreviewIA() {
    setILayerFollowIPlane(false);
}

mCreaCaricoPreviewIA::~mCreaCaricoPreviewIA() = default;

// Called from the constructors of the concrete tool families. The classes gathered here are the
// filter that both the preview search and canAccept apply to the selection.
void mCreaCaricoPreviewIA::setUpSteps(const QString& prompt, const QString& done,
                                      std::initializer_list<const char*> targets) {
    setNumSteps(-1);
    clearSteps(); // the pick tool's own step: the tool's prompt comes first
    addStep(prompt, IaPoint3D);
    addStep(done, IaPoint3D);
    addTargetClasses(_targetClasses, targets);
}

void mCreaCaricoPreviewIA::init() {
    mCreaCaricoIA::init();
    if (iGeometricsLayer* layer = getGeometricsLayer())
        layer->sigObjectsSelectionChanged.connect(this, &mCreaCaricoPreviewIA::rebuildPreview);
}

// An object selected before the tool started sends no selection signal now, so the first preview
// is built explicitly.
void mCreaCaricoPreviewIA::start() {
    mCreaCaricoIA::start();
    rebuildPreview();
}

// Counts the current selection afresh and does not look at whether a preview was built.
bool mCreaCaricoPreviewIA::canAccept() {
    return singleTargetSelected(*this);
}

// Commits the preview if it and its target still exist; otherwise just the release and the base's
// close run. The undo state is stored before the document changes, and the local reference keeps
// the target alive throughout.
void mCreaCaricoPreviewIA::close() {
    if (osg::ref_ptr<mGeometricVolumeGroup> target = liveTarget(m_carico.get())) {
        storeForUndo(getClassAlias());
        addUnderTarget(*this, target.get(), m_carico.get());
    }
    // The committed load hears the tool no more.
    releasePreview();
    mCreaCaricoIA::close();
}

// Hangs the load in a new transform node of the preview group that carries the target's world
// matrix, so that the load sits in its target's frame.
void mCreaCaricoPreviewIA::hangPreview(mGeometricVolumeGroup* target, mCaricoGroup* load) {
    osg::ref_ptr<iTransformGroup> holder = new iTransformGroup;
    if (osg::Group* preview = getILayer())
        preview->addChild(holder.get());
    // A world matrix depends on the node's parents, so the holder is put in the preview group
    // before it receives the target's.
    holder->setWorldMatrix(target->getWorldMatrix());
    holder->addChild(load);
}

// Does nothing without a preview, so close and rebuildPreview can both call it unconditionally.
// The load is dropped last because unbinding still needs it.
void mCreaCaricoPreviewIA::releasePreview() {
    if (!m_carico)
        return;
    // A discarded preview hears the tool no more, and the tool no longer hears it.
    unbindPreview(m_carico.get());
    m_carico = nullptr;
}

// End of the unbinding chain: each override removes the connections of its own level and calls its
// base. A signal newly connected in a makePreview needs its disconnect in the matching override.
void mCreaCaricoPreviewIA::unbindPreview(mCaricoGroup* load) {
    conditionChanged.disconnect(load);
}

void mCreaCaricoPreviewIA::rebuildPreview() {
    osg::ref_ptr<mGeometricVolumeGroup> target;
    // The search empties the preview group before the old load is released. A tool without target
    // classes stops after the release and emits nothing.
    const bool searched = findSingleTarget(*this, target);
    releasePreview();
    if (!searched)
        return;
    if (target) {
        // The load is stored before it is placed, because placing may correct its position and the
        // tool's slots read the new value from the stored preview. If placing moves an applied
        // load from 12 to 10, the tool's position becomes 10 too.
        m_carico = makePreview(target.get());
        if (m_carico)
            placePreview(m_carico.get(), target.get());
    }
    // Emitted after placing, so listeners see the corrected values, and also when no target was
    // found, so they can show that the preview is gone.
    sigUpdated.emit();
    previewChanged.emit();
}

// A tool that does not override this has no preview; rebuildPreview accepts the null.
osg::ref_ptr<mCaricoGroup> mCreaCaricoPreviewIA::makePreview(mGeometricVolumeGroup*) {
    return nullptr;
}

void mCreaCaricoPreviewIA::read(iInStream&, int) {}
void mCreaCaricoPreviewIA::write(iOutStream&) {}

// --- Applied base ------------------------------------------------------------------------------

mCreaCaricoApplicatoIA::mCreaCaricoApplicatoIA() {
    staticClass()->registerPropertiesOnce([] {
        using C = mCreaCaricoApplicatoIA;
        __register_property__(staticClass(), "double", "pos", "Geometry", &C::get_pos, &C::set_pos);
        __register_property__(staticClass(), "mCaricoApplicatoGroup::mAsseRiferimento", "asseriferimento", "Geometry",
                              &C::get_asseriferimento, &C::set_asseriferimento);
        __register_property__(staticClass(), "mFemTarget", "femtarget", "Geometry", &C::get_femtarget,
                              &C::set_femtarget);
    });
    set_asseriferimento(mLoadConstraintBaseGroup::AsseX);
    set_pos(0.0);
    set_femtarget(0);
    // The position reaches the load through this permanent slot, which looks up the current
    // preview at each change. That is why bindApplied makes no direct connection for it and
    // unbindPreview has none to remove.
    posChanged.connect(this, &mCreaCaricoApplicatoIA::slotposChanged);
}

mCreaCaricoApplicatoIA::~mCreaCaricoApplicatoIA() = default;

void mCreaCaricoApplicatoIA::slotposChanged(Kestrum*, double pos) {
    // The cast relies on the tools derived from this class building nothing but applied loads; a
    // new one must keep to that.
    if (auto* load = static_cast<mCaricoApplicatoGroup*>(previewLoad()))
        load->set_pos(pos);
}

void mCreaCaricoApplicatoIA::slotloadposChanged(Kestrum*, double) {
    // Takes the value from the load and not from the signal, so the tool ends up with what the
    // load now holds.
    if (auto* load = static_cast<mCaricoApplicatoGroup*>(previewLoad()))
        set_pos(load->get_pos());
}

void mCreaCaricoApplicatoIA::unbindPreview(mCaricoGroup* load) {
    // Cuts the direction from load to tool; without this, later edits of a committed load would
    // still call the tool. The disconnects below cut the other direction.
    static_cast<mCaricoApplicatoGroup*>(load)->posChanged.disconnect(this);
    mCreaCaricoPreviewIA::unbindPreview(load);
    asseriferimentoChanged.disconnect(load);
    femtargetChanged.disconnect(load);
}

void mCreaCaricoApplicatoIA::bindApplied(mCaricoApplicatoGroup* load) {
    load->posChanged.connect(this, &mCreaCaricoApplicatoIA::slotloadposChanged);
    // The setters are overloaded, and the casts pick the form that takes the sender, as the
    // signals deliver it.
    conditionChanged.connect(load, static_cast<SetCondition>(&mCaricoGroup::set_loadcondition));
    asseriferimentoChanged.connect(load, static_cast<SetAxis>(&mCaricoApplicatoGroup::set_asseriferimento));
    femtargetChanged.connect(load, static_cast<SetInt>(&mLoadConstraintBaseGroup::set_femtarget));
}

// --- Force and couple tools --------------------------------------------------------------------

namespace {

template <class Tool> void registerForzaTool() {
    Tool::staticClass()->registerPropertiesOnce([] {
        __register_property__(Tool::staticClass(), "osg::Vec2d", "forza", "Geometry", &Tool::get_forza,
                              &Tool::set_forza);
    });
}

template <class Tool> void registerCoppiaTool() {
    Tool::staticClass()->registerPropertiesOnce([] {
        __register_property__(Tool::staticClass(), "double", "coppia", "Geometry", &Tool::get_coppia,
                              &Tool::set_coppia);
    });
}

} // namespace


// The steps and the new tool's force ("forza" is registered on each leaf class, as the class
// records have it).
mCreaForzaIA::mCreaForzaIA(void (*registerForza)()) {
    // A virtual call in a base constructor cannot reach the leaf class, so the leaf hands over its
    // registration as a function pointer.
    registerForza();
    setUpSteps(tr8(WallOrProfilePrompt), tr8(LoadDone), {WallClass, ProfileClass});
    // Fx 0 and Fy 1000, which the panels label as Kg/m for the linear load and as Kg for the point
    // load.
    set_forza(osg::Vec2d(0.0, 1000.0));
}

mCreaForzaIA::~mCreaForzaIA() = default;

// A linear or point load for the tool: "forza", position, axis, target, then "femtarget" and the
// load condition; afterwards "forza" follows the tool's.
template <class Load> osg::ref_ptr<mCaricoGroup> mCreaForzaIA::makeForceLoad(mGeometricVolumeGroup* target) {
    osg::ref_ptr<Load> load = new Load;
    hangPreview(target, load.get());
    bindApplied(load.get());
    load->set_forza(get_forza());
    // The qualified names call the applied base's own setters, whatever the load class declares
    // under the same names. The raw tool values go in here; placePreview corrects them to the
    // target later.
    load->mCaricoApplicatoGroup::set_pos(get_pos());
    load->mCaricoApplicatoGroup::set_asseriferimento(get_asseriferimento());
    load->set_target(mGeometricVolumeObserver(target));
    load->set_femtarget(get_femtarget());
    load->set_loadcondition(get_condition());
    // Connected after the current force has been set directly, so the signal carries later changes
    // alone.
    forzaChanged.connect(load.get(), static_cast<void (Load::*)(Kestrum*, osg::Vec2d)>(&Load::set_forza));
    return load;
}

void mCreaForzaIA::unbindPreview(mCaricoGroup* load) {
    mCreaCaricoApplicatoIA::unbindPreview(load);
    forzaChanged.disconnect(load);
}

mCreaCoppiaIA::mCreaCoppiaIA(void (*registerCoppia)()) {
    registerCoppia();
    setUpSteps(tr8(CouplePrompt), tr8(CoupleDone), {WallClass});
    // Replaces the X axis that the applied base's constructor has just set. The couple panels hide
    // the axis choice, so this default matters.
    set_asseriferimento(mLoadConstraintBaseGroup::AsseY);
    set_coppia(1000.0);
}

mCreaCoppiaIA::~mCreaCoppiaIA() = default;

// A couple for the tool: target, "coppia", axis, position, then "femtarget" and the load
// condition; afterwards "coppia" follows the tool's.
template <class Couple> osg::ref_ptr<mCaricoGroup> mCreaCoppiaIA::makeCouple(mGeometricVolumeGroup* target) {
    osg::ref_ptr<Couple> couple = new Couple;
    hangPreview(target, couple.get());
    bindApplied(couple.get());
    couple->set_target(mGeometricVolumeObserver(target));
    couple->set_coppia(get_coppia());
    couple->mCaricoApplicatoGroup::set_asseriferimento(get_asseriferimento());
    couple->mCaricoApplicatoGroup::set_pos(get_pos());
    couple->set_femtarget(get_femtarget());
    couple->set_loadcondition(get_condition());
    // Made here and not in bindApplied, because the couple value exists in this family alone;
    // unbindPreview below removes it.
    coppiaChanged.connect(couple.get(), static_cast<void (Couple::*)(Kestrum*, double)>(&Couple::set_coppia));
    return couple;
}

void mCreaCoppiaIA::unbindPreview(mCaricoGroup* load) {
    mCreaCaricoApplicatoIA::unbindPreview(load);
    coppiaChanged.disconnect(load);
}


mCreaCaricoLineareIA::mCreaCaricoLineareIA() : mCreaForzaIA(&registerForzaTool<mCreaCaricoLineareIA>) {}

mCreaCaricoLineareIA::~mCreaCaricoLineareIA() = default;

osg::ref_ptr<mCaricoGroup> mCreaCaricoLineareIA::makePreview(mGeometricVolumeGroup* target) {
    // The template's body is in this source file, so the overrides that instantiate it belong here
    // as well.
    return makeForceLoad<mCaricoLineareGroup>(target);
}

mCreaCaricoPuntiformeIA::mCreaCaricoPuntiformeIA() : mCreaForzaIA(&registerForzaTool<mCreaCaricoPuntiformeIA>) {}

mCreaCaricoPuntiformeIA::~mCreaCaricoPuntiformeIA() = default;

osg::ref_ptr<mCaricoGroup> mCreaCaricoPuntiformeIA::makePreview(mGeometricVolumeGroup* target) {
    return makeForceLoad<mCaricoPuntiformeGroup>(target);
}

mCreaCoppiaConcentrataIA::mCreaCoppiaConcentrataIA() : mCreaCoppiaIA(&registerCoppiaTool<mCreaCoppiaConcentrataIA>) {}

mCreaCoppiaConcentrataIA::~mCreaCoppiaConcentrataIA() = default;

// Differs from the distributed tool in the load class alone; values, connections and placing are
// shared.
osg::ref_ptr<mCaricoGroup> mCreaCoppiaConcentrataIA::makePreview(mGeometricVolumeGroup* target) {
    return makeCouple<mCoppiaConcentrataGroup>(target);
}

mCreaCoppiaDistribuitaIA::mCreaCoppiaDistribuitaIA() : mCreaCoppiaIA(&registerCoppiaTool<mCreaCoppiaDistribuitaIA>) {}

mCreaCoppiaDistribuitaIA::~mCreaCoppiaDistribuitaIA() = default;

osg::ref_ptr<mCaricoGroup> mCreaCoppiaDistribuitaIA::makePreview(mGeometricVolumeGroup* target) {
    return makeCouple<mCoppiaDistribuitaGroup>(target);
}

// --- Strip tool --------------------------------------------------------------------------------

mCreaCaricoNastriformeIA::mCreaCaricoNastriformeIA() {
    staticClass()->registerPropertiesOnce([] {
        using C = mCreaCaricoNastriformeIA;
        __register_property__(staticClass(), "double", "qiniziale", "Geometry", &C::get_qiniziale, &C::set_qiniziale);
        __register_property__(staticClass(), "double", "qfinale", "Geometry", &C::get_qfinale, &C::set_qfinale);
        __register_property__(staticClass(), "double", "x", "Geometry", &C::get_x, &C::set_x);
        __register_property__(staticClass(), "double", "b", "Geometry", &C::get_b, &C::set_b);
    });
    setAllowConstructionLines(false);
    setUpSteps(tr8(ProfilePrompt), tr8(LoadDone), {ProfileClass});
    // Starting values of the tool. Each new preview receives the tool's current values, so changes
    // made by the user survive a change of target.
    set_qiniziale(1000.0);
    set_qfinale(1000.0);
    set_x(0.0);
    set_b(5.0);
}

mCreaCaricoNastriformeIA::~mCreaCaricoNastriformeIA() = default;

mCaricoNastriformeGroup* mCreaCaricoNastriformeIA::getCarico() const {
    // Valid because this tool's makePreview creates no other load class.
    return static_cast<mCaricoNastriformeGroup*>(previewLoad());
}

void mCreaCaricoNastriformeIA::slotloadxChanged(Kestrum*, double) {
    if (mCaricoNastriformeGroup* load = getCarico())
        set_x(load->get_x());
}

void mCreaCaricoNastriformeIA::slotloadbChanged(Kestrum*, double) {
    if (mCaricoNastriformeGroup* load = getCarico())
        set_b(load->get_b());
}

void mCreaCaricoNastriformeIA::unbindPreview(mCaricoGroup* preview) {
    auto* load = static_cast<mCaricoNastriformeGroup*>(preview);
    // x and b are connected in both directions, so they are disconnected on the load here and on
    // the tool below.
    load->xChanged.disconnect(this);
    load->bChanged.disconnect(this);
    mCreaCaricoPreviewIA::unbindPreview(load);
    qinizialeChanged.disconnect(load);
    qfinaleChanged.disconnect(load);
    xChanged.disconnect(load);
    bChanged.disconnect(load);
}

osg::ref_ptr<mCaricoGroup> mCreaCaricoNastriformeIA::makePreview(mGeometricVolumeGroup* target) {
    using C = mCaricoNastriformeGroup;
    using SetDouble = void (C::*)(Kestrum*, double);
    osg::ref_ptr<C> load = new C;
    hangPreview(target, load.get());
    // Connected before the values are set, yet the setters below do not write back: rebuildPreview
    // stores the load after this function returns, so until then the slots find no preview and
    // leave the tool's values alone.
    load->xChanged.connect(this, &mCreaCaricoNastriformeIA::slotloadxChanged);
    load->bChanged.connect(this, &mCreaCaricoNastriformeIA::slotloadbChanged);
    load->set_target(mGeometricVolumeObserver(target));
    load->set_qiniziale(get_qiniziale());
    load->set_qfinale(get_qfinale());
    load->set_x(get_x());
    load->set_b(get_b());
    load->set_loadcondition(get_condition());
    qinizialeChanged.connect(load.get(), static_cast<SetDouble>(&C::set_qiniziale));
    qfinaleChanged.connect(load.get(), static_cast<SetDouble>(&C::set_qfinale));
    // Unlike the position of applied loads, x and b go straight to the load's setters, so
    // unbindPreview has to name this load for both.
    xChanged.connect(load.get(), static_cast<SetDouble>(&C::set_x));
    bChanged.connect(load.get(), static_cast<SetDouble>(&C::set_b));
    conditionChanged.connect(load.get(), static_cast<SetCondition>(&mCaricoGroup::set_loadcondition));
    return load;
}

// --- Uniform tool ------------------------------------------------------------------------------

mCreaCaricoUniformeIA::mCreaCaricoUniformeIA() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "double", "q", "Geometry", &mCreaCaricoUniformeIA::get_q,
                              &mCreaCaricoUniformeIA::set_q);
    });
    setAllowConstructionLines(false);
    setUpSteps(tr8(ProfilePrompt), tr8(LoadDone), {ProfileClass});
    set_q(1000.0);
}

mCreaCaricoUniformeIA::~mCreaCaricoUniformeIA() = default;

mCaricoUniformeGroup* mCreaCaricoUniformeIA::getCarico() const {
    return static_cast<mCaricoUniformeGroup*>(previewLoad());
}

void mCreaCaricoUniformeIA::unbindPreview(mCaricoGroup* load) {
    mCreaCaricoPreviewIA::unbindPreview(load);
    // The one connection this class adds itself; the base has already removed the load condition.
    qChanged.disconnect(load);
}

osg::ref_ptr<mCaricoGroup> mCreaCaricoUniformeIA::makePreview(mGeometricVolumeGroup* target) {
    using C = mCaricoUniformeGroup;
    osg::ref_ptr<C> load = new C;
    hangPreview(target, load.get());
    load->set_target(mGeometricVolumeObserver(target));
    load->set_q(get_q());
    load->set_loadcondition(get_condition());
    // The connections here run from tool to load alone, so nothing the load changes in itself
    // comes back to the tool.
    qChanged.connect(load.get(), static_cast<void (C::*)(Kestrum*, double)>(&C::set_q));
    conditionChanged.connect(load.get(), static_cast<SetCondition>(&mCaricoGroup::set_loadcondition));
    return load;
}
