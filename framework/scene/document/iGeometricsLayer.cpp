/*
 * Holds the drawable objects of a document model under one scene root, rebuilds their geometry
 * once per frame and keeps their look in step with selection, filter and material. Objects that
 * report a change wait in a queue, which beginFrame empties. Finalize steps go the same way: an
 * announcement adds callback instances to a pending list, and processPendingCallBacks later runs
 * them in three phases. An update callback on the nodes picks the state set at each update
 * traversal. The callback and snap registries are shared by the whole process, while the two
 * queues belong to each layer.
 */
#include "framework/scene/document/iGeometricsLayer.h"
#include "platform/kestrum/KestrumExpected.h"

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iMaterialGroup.h"
#include "framework/scene/interaction/iBaseSnap.h"
#include "framework/scene/document/iRendererContainer.h"

#include <osg/LightModel>
#include <osg/Material>
#include <osg/MatrixTransform>
#include <osg/StateSet>

#include <functional>

KORRIN_REGISTER(iGeometricsLayer)
KESTRUM_REGISTER(iGeometricGroupCallback)

sigslot::signal0<> iGeometricsLayer::sigSnapFilterChanged;

namespace {

// ---- process-wide registries ----------------------------------------------------------------

std::multimap<std::string, std::string>& gcallbackmap() {
    // Key is an object class, value is "callbackClass::callbackId". A multimap lets one class have
    // several callbacks, and registering the same pair twice keeps both entries.
    static std::multimap<std::string, std::string> map;
    return map;
}

// The snap classes and their objects. The objects are shared by every snap user for the whole
// process, so the registry is never destroyed (its objects would otherwise be deleted at exit
// after the class registry they belong to).
struct SnapRegistry {
    // The names outlive the objects: freeSnapObjects empties the second member only, so the
    // objects can be made again from the names.
    std::set<std::string> names;
    // Owned by the registry as plain pointers and deleted in freeSnapObjects.
    std::vector<iBaseSnap*> objects;
};

SnapRegistry& snapRegistry() {
    static SnapRegistry* registry = new SnapRegistry;
    return *registry;
}

std::set<std::string>& snapFilter() {
    static std::set<std::string> filter;
    return filter;
}

bool g_snapFilterActive = false;

// The parts of `text` between the separators "::", empty parts kept.
std::vector<std::string> splitParts(const std::string& text) {
    // The result has at least one part, so a caller may read parts[0] unchecked. "A::b" gives "A"
    // and "b", "A::" gives "A" and an empty part, and an empty text gives one empty part.
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type at = text.find("::", start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        // Steps over the two characters of the separator.
        start = at + 2;
    }
}

// ---- update callback state ------------------------------------------------------------------

osg::Material* makeMaterial(const osg::Vec4f& colour) {
    // Returned without a reference, so the caller must put it into a ref_ptr at once.
    osg::Material* material = new osg::Material;
    material->setColorMode(osg::Material::AMBIENT_AND_DIFFUSE);
    material->setAmbient(osg::Material::FRONT_AND_BACK, colour);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, colour);
    material->setSpecular(osg::Material::FRONT_AND_BACK, colour);
    return material;
}

osg::Material* selectionMaterial() {
    // Made on the first call and held by the static ref_ptr until the process ends, which is why a
    // plain pointer can be returned. All highlighted objects share it, so a change to it shows on
    // every one of them.
    static const osg::ref_ptr<osg::Material> material = [] {
        osg::ref_ptr<osg::Material> m = makeMaterial(osg::Vec4f(0.f, 0.f, 0.f, 0.65f));
        m->setEmission(osg::Material::FRONT_AND_BACK, osg::Vec4f(0.95f, 0.61f, 0.11f, 1.f));
        return m;
    }();
    return material.get();
}

osg::Material* filteredMaterial() {
    static const osg::ref_ptr<osg::Material> material = makeMaterial(osg::Vec4f(0.2f, 0.2f, 0.2f, 0.2f));
    return material.get();
}

// A new state set made of the node's current one with the material, lighting and blending
// forced on; the state set the node had (perhaps a material's shared one) is not changed.
void applyMaterial(iGeometricGroup* object, osg::Material* material) {
    // Runs at every update traversal for a highlighted or filtered-out object. The set in place
    // from the previous frame is merged into a fresh one each time, and the material set after the
    // merge takes the place of the one merged in.
    osg::ref_ptr<osg::StateSet> state = new osg::StateSet;
    if (const osg::StateSet* current = object->getStateSet())
        state->merge(*current);
    // OVERRIDE makes these settings win over the state of the nodes and drawables below, unless
    // that state is marked PROTECTED.
    const osg::StateAttribute::GLModeValue forced = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
    state->setAttributeAndModes(material, forced);
    state->setMode(GL_LIGHTING, forced);
    state->setMode(GL_BLEND, forced);
    object->setStateSet(state.get());
}

// True when the state set is the one of a material object (shared with the objects using it).
bool isMaterialState(const osg::StateSet* state) {
    // The parents of a state set are the nodes that use it. One material among them is enough,
    // however many objects share the set.
    for (const osg::Node* parent : state->getParents())
        if (dynamic_cast<const iMaterialGroup*>(parent))
            return true;
    return false;
}

// The blend value is the only difference between the two groups set up with this. With OVERRIDE
// the group forces blending on everything below it; with PROTECTED it keeps its own setting
// against an override from above.
void setLayerState(osg::Group* group, osg::StateAttribute::GLModeValue blend) {
    osg::StateSet* state = group->getOrCreateStateSet();
    state->setMode(GL_BLEND, blend);
    osg::ref_ptr<osg::LightModel> lightModel = new osg::LightModel;
    lightModel->setTwoSided(true);
    state->setAttributeAndModes(lightModel.get(), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    // The transparent bin is drawn after the opaque one and sorted from back to front, which
    // blending needs.
    state->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
}

// Sets a signal's blocked state under the signal's lock and returns the previous one.
template <class Signal> bool blockUnderLock(Signal& signal, bool value) {
    signal.lock();
    const bool previous = signal.block(value);
    signal.unlock();
    return previous;
}

} // namespace

// ---- iGeometricGroupCallback ------------------------------------------------------------------

iGeometricGroupCallback::iGeometricGroupCallback() = default;
iGeometricGroupCallback::~iGeometricGroupCallback() = default;

void iGeometricGroupCallback::beginFinalizing(iGeometricsLayer* layer, iGeometricGroup* object) {
    beginFinalizeImplementation(layer, object);
}

void iGeometricGroupCallback::endFinalizing(iGeometricsLayer* layer, iGeometricGroup* object) {
    endFinalizeImplementation(layer, object);
}

// Runs the callback with the object's sigFinalize set to the given blocked state, then puts the
// earlier state back, so nested calls leave the outer one as it was. With block false, steps the
// callback announces on the object reach the layer and join the pending list. Without an object
// there is no signal to set and the implementation is called directly.
void iGeometricGroupCallback::finalize(iGeometricsLayer* layer, iGeometricGroup* object, bool block) {
    if (!object) {
        finalizeImplementation(layer, object);
        return;
    }
    osg::ref_ptr<iGeometricGroup> hold(object); // the callback may take the object out of its layer
    const bool previous = blockUnderLock(object->sigFinalize, block);
    finalizeImplementation(layer, object);
    blockUnderLock(object->sigFinalize, previous);
}

void iGeometricGroupCallback::finalizeImplementation(iGeometricsLayer*, iGeometricGroup*) {}
void iGeometricGroupCallback::beginFinalizeImplementation(iGeometricsLayer*, iGeometricGroup*) {}
void iGeometricGroupCallback::endFinalizeImplementation(iGeometricsLayer*, iGeometricGroup*) {}

// ---- iGeometricsLayer: construction -----------------------------------------------------------

iGeometricsLayer::iGeometricsLayer() {
    buildRoots();
    connectModelSignals();
}

// The copy takes over the update lock but builds its own root groups and makes its own signal
// connections. The queue, the pending callbacks and the editing layer of the source are not passed
// on.
iGeometricsLayer::iGeometricsLayer(const iGeometricsLayer& source, const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop), _updateLock(source._updateLock) {
    buildRoots();
    connectModelSignals();
}

iGeometricsLayer::~iGeometricsLayer() = default;

void iGeometricsLayer::buildRoots() {
    // DYNAMIC tells OSG that the node may change while the viewer runs, so a threaded viewer
    // finishes drawing it before the next update.
    _root = new osg::MatrixTransform;
    _root->setDataVariance(osg::Object::DYNAMIC);
    _iplanes = new osg::Group;
    _interactive = new osg::Group;
    _root->addChild(_iplanes.get());
    _root->addChild(getObjects());
    _root->addChild(_interactive.get());
    setLayerState(getObjects(), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    // PROTECTED keeps the interactive group's blend setting even when a node above forces another
    // one.
    setLayerState(_interactive.get(), osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
}

void iGeometricsLayer::connectModelSignals() {
    sigObjectSelectionAdded.connect(this, &iGeometricsLayer::slotObjectSelectionAdded);
    sigObjectSelectionRemoved.connect(this, &iGeometricsLayer::slotObjectSelectionRemoved);
    sigObjectsSelectionCleared.connect(this, &iGeometricsLayer::slotObjectSelectionCleared);
    sigNodeFlagChanged.connect(this, &iGeometricsLayer::slotNodeFlagChanged);
    sigNodeFlagsChanged.connect(this, &iGeometricsLayer::slotNodeFlagsChanged);
    sigSelectionFilterChanged.connect(this, &iGeometricsLayer::slotSelectionFilterChanged);
}

void iGeometricsLayer::slotObjectSelectionAdded(osg::Node*) {}
void iGeometricsLayer::slotObjectSelectionRemoved(osg::Node*) {}
void iGeometricsLayer::slotObjectSelectionCleared() {}
void iGeometricsLayer::slotNodeFlagChanged(osg::Node*, unsigned int, bool) {}
void iGeometricsLayer::slotNodeFlagsChanged(osg::Node*, std::bitset<32>, std::bitset<32>) {}
void iGeometricsLayer::slotSelectionFilterChanged() {}

osg::Group* iGeometricsLayer::getRoot() {
    return _root.get();
}

// ---- objects ----------------------------------------------------------------------------------

void iGeometricsLayer::addChildObject(osg::Group* parent, osg::Node* node, bool recurse) {
    if (node) {
        // A node that already has an update callback keeps it, and then gets none of the highlight
        // and material handling of iGeometricsLayerUpdateCallback.
        if (!node->getUpdateCallback())
            node->setUpdateCallback(new iGeometricsLayerUpdateCallback(this));
        // The signals are connected before the base class inserts the node, so changes reported
        // during the insertion already reach the layer. Queuing the object here gives it a first
        // rebuild at the next pass, unless updates are locked.
        if (iGeometricGroup* object = dynamic_cast<iGeometricGroup*>(node)) {
            object->sigGeometryUpdated.connect(this, &iGeometricsLayer::slotGeometryGroupChanged);
            object->sigFinalize.connect(this, &iGeometricsLayer::slotGeometryGroupFinalized);
            object->materialChanged.connect(this, &iGeometricsLayer::slotGeometryMaterialChanged);
            object->usecolorChanged.connect(this, &iGeometricsLayer::slotGeometryUseColorChanged);
            object->usematerialChanged.connect(this, &iGeometricsLayer::slotGeometryUseMaterialChanged);
            addToGeometricCacheUpdate(object);
        }
    }
    iNodeLayer::addChildObject(parent, node, recurse);
}

void iGeometricsLayer::removeObject(osg::Node* node, bool recurse) {
    iGeometricGroup* object = dynamic_cast<iGeometricGroup*>(node);
    // These tests need the object still in place, with a parent in this model, so they come before
    // the base call. An object that is not Deletable keeps its connections and its place in the
    // queue.
    if (object && object->getNumParents() > 0 && isRelative(object) &&
        iNodeGroup::isNodeFlagSet(object, iNodeFlag::Deletable)) {
        removeFromGeometricCacheUpdate(object);
        object->sigGeometryUpdated.disconnect(this);
        object->sigFinalize.disconnect(this);
    }
    iNodeLayer::removeObject(node, recurse);
}

void iGeometricsLayer::removeAllObjects() {
    clearGeometricUpdateCache();
    iNodeLayer::removeAllObjects();
}

// ---- deferred rebuilds ------------------------------------------------------------------------

void iGeometricsLayer::slotGeometryGroupChanged(iGeometricGroup* object) {
    addToGeometricCacheUpdate(object);
}

void iGeometricsLayer::addToGeometricCacheUpdate(iGeometricGroup* object) {
    if (!object)
        return;
    // The queue is keyed by address and each entry also observes its object. The address alone
    // does not prove that the entry belongs to this object, so the observer is checked too.
    auto it = _cache.find(object);
    if (it != _cache.end()) {
        if (it->second.valid())
            return;
        _cache.erase(it); // a destroyed object whose address a new one now has
    }
    // While locked, nothing new is queued and the async flag of the object stays as it is. Entries
    // queued before the lock are still rebuilt by the next pass.
    if (_updateLock)
        return;
    // With the flag off, an unforced updateGeometry only emits its signal and leaves the work to
    // the pass. Five such calls within a frame therefore lead to one rebuild.
    object->setAsyncUpdate(false);
    _cache.emplace(object, osg::observer_ptr<iGeometricGroup>(object));
}

void iGeometricsLayer::removeFromGeometricCacheUpdate(iGeometricGroup* object) {
    auto it = _cache.find(object);
    if (it == _cache.end())
        return;
    _cache.erase(it);
    object->setAsyncUpdate(true);
}

void iGeometricsLayer::clearGeometricUpdateCache() {
    _cache.clear();
}

void iGeometricsLayer::beginFrame() {
    processPendingGeometricUpdates();
}

void iGeometricsLayer::processPendingGeometricUpdates() {
    // The pass works on the queue as it stands; what is queued while it runs (an object updated
    // by another's rebuild) waits for the next pass.
    UpdateCache pass;
    // Taking the whole queue first also means that adding or removing entries during a rebuild
    // cannot disturb the loop.
    pass.swap(_cache);
    for (auto& entry : pass) {
        // The reference keeps the object alive through its own rebuild. forceGeometryUpdate does
        // not emit sigGeometryUpdated, so a rebuilt object does not queue itself again for every
        // frame.
        osg::ref_ptr<iGeometricGroup> object;
        if (entry.second.lock(object)) // an object destroyed while queued is skipped
            object->forceGeometryUpdate();
    }
}

// Despite the name nothing is rebuilt here: the objects are queued and the next pass does the
// work. While updates are locked, no further object is queued.
void iGeometricsLayer::forceGeometricUpdate() {
    forceGeometricUpdateImplementation(getObjects());
}

void iGeometricsLayer::forceGeometricUpdateImplementation(osg::Node* node) {
    // Geodes and renderer containers hold the drawn output, not document objects, so the walk does
    // not go below them.
    if (!node || node->asGeode() || isRendererContainer(node))
        return;
    if (node != getObjects() && Kestrum::isClassOf(node->className(), "iGeometricGroup"))
        addToGeometricCacheUpdate(dynamic_cast<iGeometricGroup*>(node));
    if (osg::Group* group = node->asGroup())
        for (unsigned int i = 0; i < group->getNumChildren(); ++i)
            forceGeometricUpdateImplementation(group->getChild(i));
}

// Returns the earlier state so that locks can be nested: a caller keeps the result of locking and
// passes it back at the end, which leaves an outer lock in force.
bool iGeometricsLayer::lockUnLockGeometricUpdate(bool lock) {
    const bool previous = _updateLock;
    _updateLock = lock;
    return previous;
}

// ---- geometry callbacks -----------------------------------------------------------------------

void iGeometricsLayer::registerGeometryCallback(const char* objectClass, const char* callbackClass,
                                                const char* callbackId) {
    if (!objectClass || !callbackClass || !callbackId)
        return;
    kestrum::expectClass(objectClass, "geometry callback (object class)");
    kestrum::expectClass(callbackClass, "geometry callback");
    // For object class "A", callback class "B" and id "c" the entry is A with "B::c". Neither the
    // callback class nor the id may contain "::", since the text is split there again and only the
    // first two parts are read.
    gcallbackmap().emplace(objectClass, std::string(callbackClass) + "::" + callbackId);
}

void iGeometricsLayer::slotGeometryGroupFinalized(iGeometricGroup* object, const std::string& step) {
    if (!object || !isRelative(object))
        return;
    // Looks up the exact class name, so callbacks registered for a base class are not found for a
    // derived one.
    auto range = gcallbackmap().equal_range(object->getClassName());
    for (auto it = range.first; it != range.second; ++it) {
        const std::vector<std::string> parts = splitParts(it->second);
        const std::string& callbackClass = parts[0];
        const std::string callbackId = parts.size() > 1 ? parts[1] : std::string();
        // Entries stay in the list until a run has ended, so a callback that announces its own
        // step again during the run adds nothing and cannot keep the run going for ever.
        for (const PendingCallback& pending : _pendingCallbacks)
            if (pending.callback->getClassName() == callbackClass && pending.object.get() == object &&
                pending.step == step)
                return; // announced already: the rest of this announcement is dropped
        // With "B::c" and "D::e" registered, announcing "c" creates a B and passes over D.
        if (step != callbackId)
            continue;
        Kestrum* created = Kestrum::newClass(callbackClass);
        iGeometricGroupCallback* callback = dynamic_cast<iGeometricGroupCallback*>(created);
        if (!callback) {
            delete created; // unknown, or a registered class that is no callback
            continue;
        }
        // The list owns the callback but only observes the object, so a pending step does not keep
        // a deleted object alive.
        _pendingCallbacks.push_back({std::unique_ptr<iGeometricGroupCallback>(callback),
                                     osg::observer_ptr<iGeometricGroup>(object), step});
    }
}

void iGeometricsLayer::processPendingCallBacks() {
    // A run started from inside a callback would delete the entries the outer run is using.
    if (_runningCallbacks)
        return;
    _runningCallbacks = true;
    // Emitted even when the list is empty, as is sigFinalizeFinished.
    sigFinalizeStarted();

    // Entries appended while a pass runs are reached by the rest of it (the list is walked by
    // index). Objects destroyed, or no longer in this model, get no phase.
    auto target = [this](std::size_t i, osg::ref_ptr<iGeometricGroup>& object) {
        // Checked anew in each phase: an object that one callback removes from the model gets none
        // of the later phases. The caller's ref_ptr holds the object while its phase runs.
        return _pendingCallbacks[i].object.lock(object) && isRelative(object.get());
    };
    // Every entry here has had its begin phase before the first finalize. An entry added later
    // gets only the phases still to come: if finalizing entry 1 appends entry 2, entry 2 is
    // finalized in the same loop and then ended, without a begin.
    for (std::size_t i = 0; i < _pendingCallbacks.size(); ++i) {
        osg::ref_ptr<iGeometricGroup> object;
        if (!target(i, object))
            continue;
        _pendingCallbacks[i].callback->beginFinalizing(this, object.get());
        sigObjectFinalizeStarted(object.get());
    }
    // The list may grow and move in memory during a call, so no reference or iterator to an entry
    // may be held across it. The callback itself stays where it is, owned through its unique_ptr.
    for (std::size_t i = 0; i < _pendingCallbacks.size(); ++i) {
        osg::ref_ptr<iGeometricGroup> object;
        if (target(i, object))
            _pendingCallbacks[i].callback->finalize(this, object.get(), false);
    }
    for (std::size_t i = 0; i < _pendingCallbacks.size(); ++i) {
        osg::ref_ptr<iGeometricGroup> object;
        if (!target(i, object))
            continue;
        _pendingCallbacks[i].callback->endFinalizing(this, object.get());
        sigObjectFinalizeFinished(object.get());
    }

    // The member list is emptied before the callbacks are deleted, so their destructors already
    // see an empty list.
    std::vector<PendingCallback> done;
    done.swap(_pendingCallbacks);
    done.clear(); // every callback instance goes, whatever its object
    // Cleared before the signal, so that a slot of sigFinalizeFinished may start a new run.
    _runningCallbacks = false;
    sigFinalizeFinished();
}

// ---- snap registry ----------------------------------------------------------------------------

bool iGeometricsLayer::registerSnapClass(const char* name) {
    if (!name)
        return false;
    SnapRegistry& snaps = snapRegistry();
    // A name that is already registered returns false and leaves the existing objects alone.
    if (!snaps.names.insert(name).second)
        return false;
    // Replaces all snap objects, not just the new one. Pointers obtained from getSnapObject or the
    // list are valid only until the next registration or rebuild.
    rebuildSnapObjects();
    return true;
}

iBaseSnap* iGeometricsLayer::getSnapObject(const char* name) {
    if (!name)
        return nullptr;
    for (iBaseSnap* snap : snapRegistry().objects)
        if (std::string(snap->getClassName()) == name)
            return snap;
    return nullptr;
}

const std::vector<iBaseSnap*>& iGeometricsLayer::getSnapObjectsList() {
    // This is the live list, whose contents change with every rebuild.
    return snapRegistry().objects;
}

void iGeometricsLayer::freeSnapObjects() {
    std::vector<iBaseSnap*> objects;
    // Detached first, so that no lookup made while the objects are being deleted can find a dead
    // one.
    objects.swap(snapRegistry().objects);
    for (iBaseSnap* snap : objects)
        delete snap;
}

void iGeometricsLayer::rebuildSnapObjects() {
    freeSnapObjects();
    SnapRegistry& snaps = snapRegistry();
    // The objects come out in alphabetical order of their class names. A name whose class cannot
    // be created yet gives no object but stays in the set, and is tried again at the next rebuild.
    for (const std::string& name : snaps.names) {
        Kestrum* created = Kestrum::newClass(name);
        if (iBaseSnap* snap = dynamic_cast<iBaseSnap*>(created))
            snaps.objects.push_back(snap);
        else
            delete created; // unknown, or a registered class that is no snap
    }
}

void iGeometricsLayer::setSnapFilter(const std::set<std::string>& classes) {
    snapFilter() = classes;
    // Emitted on every call, even for an equal set. Changes made through the reference from
    // getSnapFilter, or by setSnapFilterActive, emit nothing.
    sigSnapFilterChanged();
}

std::set<std::string>& iGeometricsLayer::getSnapFilter() {
    return snapFilter();
}

void iGeometricsLayer::setSnapFilterActive(bool active) {
    g_snapFilterActive = active;
}

bool iGeometricsLayer::getSnapFilterActive() {
    return g_snapFilterActive;
}

// ---- filters, show and hide -------------------------------------------------------------------

bool iGeometricsLayer::isObjectFiltered(osg::Node* node) {
    if (!node)
        return false;
    // Compared by exact class name: a class derived from a listed one does not pass unless it is
    // listed itself.
    const std::string className = node->className();
    if (className == "iObStrutturaGroup")
        return true;
    if (!getSelectionFilterActive() || getSelectionFilter().empty())
        return true;
    return getSelectionFilter().count(className) != 0;
}

void iGeometricsLayer::showAll() {
    setNodeFlagToAllChildren(getObjects(), iNodeFlag::Visible, true);
}

void iGeometricsLayer::hideAll() {
    setNodeFlagToAllChildren(getObjects(), iNodeFlag::Visible, false);
}

void iGeometricsLayer::showSelected() {
    setFlagOnSelected(iNodeFlag::Visible, true);
}

void iGeometricsLayer::hideSelected() {
    setFlagOnSelected(iNodeFlag::Visible, false);
}

// Works in two steps, because the parent of a selected object is itself hidden when it is not
// selected. For a group G with A selected and B not, the loop hides G and B, and the second step
// shows G again. The flag of a selected object itself is not touched here.
void iGeometricsLayer::hideUnSelected(osg::Node* except) {
    iNodeList objects;
    getObjectsList(getObjects(), objects);
    iNodeList selected;
    for (const osg::ref_ptr<osg::Node>& node : objects) {
        if (!node->asGroup() || node.get() == except)
            continue;
        if (isObjectSelected(node.get()))
            selected.push_back(node);
        else
            setNodeFlag(node.get(), iNodeFlag::Visible, false);
    }
    // The parents of a selected object are shown again, from the top down.
    std::function<void(osg::Node*)> showParents = [&](osg::Node* node) {
        // Worked on as a copy, so the loop does not depend on the node's own list staying
        // unchanged while flags are set. Parents outside this model are passed over and end the
        // climb.
        const osg::Node::ParentList parents = node->getParents();
        for (osg::Group* parent : parents) {
            if (!isRelative(parent))
                continue;
            // The recursion comes before the flag is set, which gives the order from the top down.
            showParents(parent);
            iNodeGroup::setNodeFlag(parent, iNodeFlag::Visible, true);
        }
    };
    for (const osg::ref_ptr<osg::Node>& node : selected)
        showParents(node.get());
}

// ---- editing layer ----------------------------------------------------------------------------

iGeometricsLayer* iGeometricsLayer::getEditingLayer() {
    // Made on the first call and kept from then on.
    if (!_editingLayer) {
        _editingLayer = new iGeometricsLayer;
        // Only the object and interactive groups of the editing layer are hung into this one, each
        // under its counterpart's level; its own root is not attached.
        _root->addChild(_editingLayer->getObjects());
        _interactive->addChild(_editingLayer->getInteractiveLayer());
        _editingLayer->getObjects()->getOrCreateStateSet()->setMode(
            GL_BLEND, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
        // Runs the editing layer's loop whenever this layer's loop ends, so it needs no driver of
        // its own.
        sigEndLoop.connect(_editingLayer.get(), &iBaseModel::loop);
    }
    return _editingLayer.get();
}

// ---- materials --------------------------------------------------------------------------------

void iGeometricsLayer::slotGeometryMaterialChanged(Kestrum* sender, osg::observer_ptr<iMaterialGroup> link) {
    iGeometricGroup* object = dynamic_cast<iGeometricGroup*>(sender);
    if (!object)
        return;
    // Without a living material the object gets a fresh, empty state set. The old one may be
    // shared with a material and so must not be cleared in place.
    osg::ref_ptr<iMaterialGroup> material;
    if (link.lock(material))
        object->setStateSet(material->getOrCreateStateSet()); // shared with the material
    else
        object->setStateSet(new osg::StateSet);
}

void iGeometricsLayer::slotGeometryUseColorChanged(Kestrum* sender, bool on) {
    iGeometricGroup* object = dynamic_cast<iGeometricGroup*>(sender);
    // Switching the colour on drops the shared material set. Nothing is done for switching it off:
    // the update callback puts the linked material's set back at its next visit, provided the
    // object is selectable and passes the filter.
    if (object && on)
        object->setStateSet(new osg::StateSet);
}

void iGeometricsLayer::slotGeometryUseMaterialChanged(Kestrum* sender, bool on) {
    iGeometricGroup* object = dynamic_cast<iGeometricGroup*>(sender);
    if (object && on)
        slotGeometryMaterialChanged(sender, object->get_material());
}

// ---- update callback --------------------------------------------------------------------------

iGeometricsLayerUpdateCallback::iGeometricsLayerUpdateCallback(iGeometricsLayer* layer) : _layer(layer) {
    // Both override materials exist once, shared by every callback.
    selectionMaterial();
    filteredMaterial();
}

iGeometricsLayerUpdateCallback::~iGeometricsLayerUpdateCallback() = default;

void iGeometricsLayerUpdateCallback::operator()(osg::Node* node, osg::NodeVisitor* nv) {
    osg::ref_ptr<iGeometricsLayer> layer;
    // The callback only observes its layer. Once the layer is gone, the node keeps its last state
    // set and is merely traversed.
    if (node && _layer.lock(layer)) {
        const bool passes = layer->isObjectFiltered(node);
        const bool highlight = iNodeGroup::isNodeFlagSet(node, iNodeFlag::SelectionHighlight);
        const bool selectable = iNodeGroup::isNodeFlagSet(node, iNodeFlag::Selectable);
        iGeometricGroup* object = dynamic_cast<iGeometricGroup*>(node);
        // Three cases: a selected, selectable object with the highlight flag gets the selection
        // material; any other selectable object that passes the filter gets its normal look; the
        // rest get the filtered material. So an object that is not selectable looks filtered out
        // even when its class passes.
        if (layer->isObjectSelected(node) && selectable && highlight) {
            if (object)
                applyMaterial(object, selectionMaterial());
        } else if (selectable && passes) {
            if (object) {
                osg::ref_ptr<iMaterialGroup> material;
                // The colour switch wins over a linked material. Setting the shared set at each
                // visit also removes an earlier highlight.
                if (object->get_material().lock(material) && !object->get_usecolor()) {
                    object->setStateSet(material->getOrCreateStateSet());
                } else {
                    // A set of the object's own loses just its material here and keeps its other
                    // state.
                    osg::StateSet* state = object->getStateSet();
                    if (state && isMaterialState(state))
                        object->setStateSet(new osg::StateSet); // never change a material's own state
                    else
                        object->getOrCreateStateSet()->removeAttribute(osg::StateAttribute::MATERIAL);
                }
            }
        } else if (object) {
            applyMaterial(object, filteredMaterial());
        }
    }
    // Must run in every case: a node with an update callback has its children visited only through
    // this call.
    traverse(node, nv);
}
