/*
 * Keeps a scene graph of document objects under one root group, together with the selection, the
 * proxy selectors and the signals that views follow. Objects enter through addChildObject, which
 * attaches, names, connects and counts them, and leave through removeObject, which undoes those
 * steps child by child, or through removeAllObjects, which detaches them in bulk and leaves their
 * registration as it was. The selection is held twice, as an ordered list of observers and as a
 * map from node to caller data, and both must change together. keepContents has to run before the
 * model is emptied if restoreContents is to bring the same objects back later.
 */
#include "framework/scene/document/iBaseModel.h"

#include "framework/scene/document/iModelSearchOptimizer.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/document/iRendererContainer.h"

#include <osg/CopyOp>
#include <osg/Geode>

#include <algorithm>
#include <optional>
#include <set>

KORRIN_REGISTER(iBaseModel)

const char* const iBaseModel::RendererContainerName = "__#iGeometricRendererNodes#__";

namespace {

// Process-wide counters of the generated names.
std::int32_t g_autoNameCounter = 0;
std::int32_t g_instantiationCounter = 0;

// A null or an empty filter accepts every node. Otherwise the exact class name must be in the set,
// so a class derived from a listed one does not pass.
bool passesFilter(const osg::Node* node, const iClassNameSet* filter) {
    return !filter || filter->empty() || filter->count(node->className()) != 0;
}

// Depth first, each node once (an object below several parents is listed at its first path):
// a walk per path would cost 2^n on a chain of n objects that share their parents.
void visitObjects(osg::Node* node, iNodeList& out, const iClassNameSet* filter, std::set<osg::Node*>& seen) {
    if (node->asGeode() || !seen.insert(node).second)
        return;
    // A renderer container is neither listed nor entered. A node that merely fails the filter is
    // still entered, so matching objects below it are found.
    const bool container = isRendererContainer(node);
    if (!container && Kestrum::isClassOf(node->className(), "iNodeGroup") && passesFilter(node, filter))
        out.push_back(node);
    if (container)
        return;
    if (osg::Group* group = node->asGroup())
        for (unsigned int i = 0; i < group->getNumChildren(); ++i)
            visitObjects(group->getChild(i), out, filter, seen);
}

} // namespace

iBaseModel::iBaseModel() : _root(new osg::Group), _index(new iModelSearchOptimizer(this)) {
    setCurrentRootObject(_root.get());
}

// Only the base parts are taken from the source. The copy starts with its own empty root and its
// own index, without the objects or the selection of the source.
iBaseModel::iBaseModel(const iBaseModel& source, const osg::CopyOp& copyop)
    : Kestrum(source), osg::Object(source, copyop), _root(new osg::Group),
      _index(new iModelSearchOptimizer(this)) {
    setCurrentRootObject(_root.get());
}

iBaseModel::~iBaseModel() {
    // The index listens to this model's signals: it goes first.
    _index.reset();
}

// ---- objects ----------------------------------------------------------------------------------

osg::Group* iBaseModel::getRoot() {
    return _root.get();
}

// The new group is stored before the signal, so a listener that calls addObject from it already
// adds below the new group. The signal is sent even when the group stays the same.
void iBaseModel::setCurrentRootObject(osg::Group* group) {
    osg::Group* previous = _currentRoot;
    _currentRoot = group;
    sigCurrentRootObjectChanged(previous, group);
}

void iBaseModel::addObject(osg::Node* node, bool recurse) {
    addChildObject(_currentRoot, node, recurse);
}

// Nested addChildObject calls share one set of visited nodes. The outermost batch finds
// _registering null and points it at its own set; the calls made during the recursion find it set
// and leave it alone.
iBaseModel::iRegistrationBatch::iRegistrationBatch(iBaseModel& model)
    : _model(model), _outermost(model._registering == nullptr) {
    if (_outermost)
        _model._registering = &_registered;
}

// The set dies with the outermost batch, so only that batch resets the pointer. If a nested one
// did, the loop over the children in addChildObject would go on with a null _registering.
iBaseModel::iRegistrationBatch::~iRegistrationBatch() {
    if (_outermost)
        _model._registering = nullptr;
}

// Attaches the node first and registers it afterwards, so a listener of sigObjectAdded finds it
// already below its parent. A null parent means registering only, as the recursion does for
// children that already hang in the tree.
void iBaseModel::addChildObject(osg::Group* parent, osg::Node* node, bool recurse) {
    if (!node)
        return;
    if (parent)
        parent->addChild(node);
    // An object below two parents of the added tree is registered once, not once per path:
    // a chain of shared parents has as many paths as 2 to the power of its length.
    iRegistrationBatch batch(*this);
    if (!_registering->insert(node).second)
        return;

    if (iNodeGroup* object = dynamic_cast<iNodeGroup*>(node)) {
        // The counter moves only when a name is made, and it is shared by all classes: at 7, an
        // unnamed object with alias "Beam" becomes "Beam_7" and the next unnamed one gets 8. An
        // object that has a name keeps it.
        if (_autoNaming && object->get_name().empty()) {
            object->set_name(Kestrum::getClassAlias(object->getClassName()) + "_" +
                             std::to_string(g_autoNameCounter));
            ++g_autoNameCounter;
        }
        // Changes made directly on the object reach the model's listeners through these two slots.
        // unregisterObject has to cut the same two connections.
        object->sigFlagChanged.connect(this, &iBaseModel::slotCallNodeFlagChanged);
        object->sigFlagsChanged.connect(this, &iBaseModel::slotCallNodeFlagsChanged);
    }
    // A layer id that is already set is kept, so an object marked by another model does not count
    // as owned here: isOwned compares this id with _modelId.
    if (iNodeGroup::getNodeLayerId(node).empty())
        iNodeGroup::setNodeLayerId(node, _modelId);

    // Each registered node counts, also one that is no iNodeGroup. The group signal is sent per
    // node, so adding a parent with two children sends it three times.
    ++_objectsCount;
    sigObjectAdded(node);
    sigObjectsGroupChanged();

    if (!recurse)
        return;
    if (osg::Group* group = node->asGroup()) {
        for (unsigned int i = 0; i < group->getNumChildren(); ++i) {
            osg::Node* child = group->getChild(i);
            // Geodes and renderer containers belong to the drawing of an object and are not
            // registered. The child already hangs below the group, so it is passed without a
            // parent; attaching it again would list it twice.
            if (!child->asGeode() && !isRendererContainer(child) && _registering->count(child) == 0)
                addChildObject(nullptr, child, true);
        }
    }
}

// Moves a node within the model without unregistering it: its count, layer id, connections and
// selection stay as they are. Both parents must lie under the model root, and a renderer container
// cannot be moved.
bool iBaseModel::changeParent(osg::Node* node, osg::Group* oldParent, osg::Group* newParent) {
    if (!node || !oldParent || !newParent || oldParent == newParent || isRendererContainer(node))
        return false;
    if (!isRelative(oldParent) || !isRelative(newParent))
        return false;

    // The old parent may hold the last reference, in which case removeChild would destroy the node
    // before it reaches the new one.
    osg::ref_ptr<osg::Node> hold(node);
    iTransformGroup* transform = dynamic_cast<iTransformGroup*>(node);
    // The node's own matrix survives the move, not its place in the world: with a shift of 5 below
    // a parent shifted by 10 it stands at 15, and below a parent shifted by 30 it then stands at
    // 35.
    const osg::Matrixd local = transform ? transform->getMatrix() : osg::Matrixd::identity();

    // Sent while the node still hangs below the old parent. The end signal follows when both the
    // attachment and the matrix are final.
    sigBeginParentChanging(node, oldParent, newParent);
    oldParent->removeChild(node);
    newParent->addChild(node);
    if (transform)
        transform->setMatrix(local);
    sigEndParentChanging(node, oldParent, newParent);
    sigParentChanged(node, oldParent, newParent);
    sigObjectsGroupChanged();
    return true;
}

// Flag 2 has to be set for a node to be removable, and the node must hang under the root. The root
// itself has no parent in the model and so is refused.
bool iBaseModel::canRemove(osg::Node* node) {
    return node && node->getNumParents() > 0 && isRelative(node) && iNodeGroup::isNodeFlagSet(node, 2);
}

void iBaseModel::deselectForRemoval(osg::Node* node) {
    // A removed node must leave the selection even while the selection is locked: the
    // selection keeps plain pointers, and the node may be destroyed by the removal.
    const bool wasLocked = lockSelection(false);
    removeObjectSelection(node);
    // Puts back the state found before, so a selection that was unlocked does not end up locked.
    lockSelection(wasLocked);
}

// Reverses what addChildObject did for one node, without detaching it or looking at its children.
// The layer id is cleared only if it is this model's, so a mark set by another model survives.
void iBaseModel::unregisterObject(osg::Node* node) {
    if (iNodeGroup::getNodeLayerId(node) == _modelId)
        iNodeGroup::setNodeLayerId(node, "");
    iNodeGroup* object = dynamic_cast<iNodeGroup*>(node);
    if (object) {
        object->sigFlagChanged.disconnect(this);
        object->sigFlagsChanged.disconnect(this);
    }
    --_objectsCount;
    sigObjectRemoved(node);
    if (object)
        object->sigRemoved(object);
    // Without this, later addObject calls would go on filling a group that is leaving the model.
    if (node == _currentRoot && _currentRoot != _root.get())
        setCurrentRootObject(_root.get());
}

void iBaseModel::forgetSelectionOf(osg::Node* removed) {
    // Selected nodes inside a removed subtree that no longer hang under the model root go with
    // it (children that were not removable, or a removal without recursion); left in the
    // selection they would point at freed nodes.
    auto gone = [&](osg::Node* n) { return containObject(removed, n) && !isRelative(n); };
    // The nodes are collected first and erased afterwards, because erasing from the map inside the
    // loop over it would invalidate the iterator.
    std::vector<osg::Node*> drop;
    for (osg::Node* n : selectedNodes())
        if (gone(n))
            drop.push_back(n);
    // The map keys are plain pointers. The containObject test in gone must come first: it only
    // compares addresses, while isRelative follows the parents of the node and needs it alive.
    for (const auto& entry : _selectionData)
        if (std::find(drop.begin(), drop.end(), entry.first) == drop.end() && gone(entry.first))
            drop.push_back(entry.first);
    for (osg::Node* n : drop) {
        _selectionOrder.erase(std::remove(_selectionOrder.begin(), _selectionOrder.end(), n),
                              _selectionOrder.end());
        _selectionData.erase(n);
    }
}

void iBaseModel::removeObject(osg::Node* node, bool recurse) {
    if (!canRemove(node))
        return;

    // Children go before their parent, so each one is unregistered and announced by itself. A
    // child that canRemove refuses stays attached and leaves the model along with the parent.
    if (recurse) {
        if (osg::Group* group = node->asGroup()) {
            const unsigned int n = group->getNumChildren();
            for (unsigned int i = 0; i < n; ++i) {
                // n is read once while the removals shorten the list, so the index below is
                // clamped to the last child. On an emptied group the unsigned count minus 1 would
                // wrap to a huge index, hence the break.
                if (group->getNumChildren() == 0)
                    break;
                osg::Node* child = group->getChild(std::min(i, group->getNumChildren() - 1));
                if (!child->asGeode() && !isRendererContainer(child))
                    removeObject(child, true);
            }
        }
    }

    // Listeners learn of the removal from sigObjectRemoved; the selection signals stay silent
    // until the end of the method.
    sigslot::block_guard blockRemoved(sigObjectSelectionRemoved);
    sigslot::block_guard blockChanged(sigObjectsSelectionChanged);
    // Detaching may drop the last reference, but the node is still needed afterwards by
    // forgetSelectionOf.
    osg::ref_ptr<osg::Node> hold(node);

    // The proxy record goes before the deselection. removeObjectSelection replaces a proxy by its
    // target, so with the record still in place, removing the proxy would deselect the target
    // instead of the node itself.
    if (iNodeGroup* object = dynamic_cast<iNodeGroup*>(node))
        _proxySelectors.erase(object->getUniqueId());
    deselectForRemoval(node);
    unregisterObject(node);

    const osg::Node::ParentList parents = node->getParents(); // a copy: removeChild changes it
    // Parents outside the model keep the node; only the links that lead to this root are cut.
    for (osg::Group* parent : parents)
        if (isRelative(parent))
            parent->removeChild(node);
    // Has to follow the detaching: until then the nodes of the subtree still reach the root and
    // would not be seen as gone.
    forgetSelectionOf(node);

    sigObjectsGroupChanged();
}

// Unregisters the node and, with recurse, its removable children, but leaves them attached and
// appends them to removed, children before parents. As nothing is detached here, the plain index
// loop holds.
void iBaseModel::removeObjectImplementation(osg::Node* node, bool recurse, iNodeList& removed) {
    if (!canRemove(node))
        return;
    osg::ref_ptr<osg::Node> hold(node);
    if (recurse) {
        if (osg::Group* group = node->asGroup()) {
            for (unsigned int i = 0; i < group->getNumChildren(); ++i) {
                osg::Node* child = group->getChild(i);
                if (!child->asGeode() && !isRendererContainer(child))
                    removeObjectImplementation(child, true, removed);
            }
        }
    }
    sigslot::block_guard blockRemoved(sigObjectSelectionRemoved);
    sigslot::block_guard blockChanged(sigObjectsSelectionChanged);
    deselectForRemoval(node);
    unregisterObject(node);
    removed.push_back(node);
}

// Empties the model in one step, without asking canRemove and without sigObjectRemoved for single
// objects. Listeners get sigAllObjectsRemoved instead.
void iBaseModel::removeAllObjects() {
    sigBeginRemovingAllObjects();
    setCurrentRootObject(_root.get());
    // The objects are held until the views and the selection have let go of them: a view keeps
    // their addresses until it hears of the removal, and nothing may be freed before that.
    std::vector<osg::ref_ptr<osg::Node>> held;
    held.reserve(_root->getNumChildren());
    for (unsigned int i = 0; i < _root->getNumChildren(); ++i)
        held.emplace_back(_root->getChild(i));
    _root->removeChildren(0, _root->getNumChildren());

    sigslot::block_guard blockCleared(sigObjectsSelectionCleared);
    sigslot::block_guard blockChanged(sigObjectsSelectionChanged);
    // Only the records go. Flag 8 stays on the proxies, unlike in clearProxySelectors, so it still
    // fits when restoreContents puts the records back.
    _proxySelectors.clear();
    clearObjectSelection();
    // A locked selection refuses to clear; its nodes may be gone, so drop it all the same.
    _selectionOrder.clear();
    _selectionData.clear();
    // Set directly, because unregisterObject, which counts down, is not called on this path.
    _objectsCount = 0;
    sigAllObjectsRemoved();
    sigObjectsGroupChanged();
}

namespace {

// Clones are renamed "Copia di <name>" and, when asked, take fresh unique ids; renderer
// containers are left alone.
void prepareClone(osg::Node* node, bool newIds) {
    osg::Group* group = node->asGroup();
    if (group && isRendererContainer(node))
        return;
    if (iNodeGroup* object = dynamic_cast<iNodeGroup*>(node)) {
        if (newIds)
            object->setUniqueId(Kestrum::generateUniqueId());
        // The prefix is added at each level of the cloned tree, and it piles up: a clone of "Copia
        // di Beam" is named "Copia di Copia di Beam".
        object->set_name("Copia di " + object->get_name());
    }
    if (group)
        for (unsigned int i = 0; i < group->getNumChildren(); ++i)
            if (group->getChild(i)->asGroup())
                prepareClone(group->getChild(i), newIds);
}

} // namespace

// Clones the roots of the list, so a child listed along with its direct parent is copied only
// within that parent. Clones are appended, and the result is true if the list ends up non-empty,
// also through entries it held before; cloneSelectedObjects therefore clears it first.
bool iBaseModel::cloneObjects(const iNodeList& objects, iNodeList& clones, bool addAndSelect, bool newIds) {
    iNodeList roots;
    getRoots(objects, roots, nullptr);
    // Cleared before the first clone is added, so that the clones alone form the new selection. A
    // locked selection stays as it was, since both clearing and adding are refused then.
    if (addAndSelect)
        clearObjectSelection();
    for (const osg::ref_ptr<osg::Node>& root : roots) {
        // Flag 9 marks the objects that may be cloned; the others are passed over without an
        // error.
        if (!iNodeGroup::isNodeFlagSet(root.get(), 9))
            continue;
        osg::ref_ptr<osg::Node> clone = dynamic_cast<osg::Node*>(root->clone(osg::CopyOp::DEEP_COPY_ALL));
        if (!clone)
            continue;
        // A clone that is no iNodeGroup is still handed back, but it is neither renamed nor added
        // to the model.
        if (dynamic_cast<iNodeGroup*>(clone.get())) {
            prepareClone(clone.get(), newIds);
            if (addAndSelect) {
                // The clone lands below the current root, not beside its original.
                addObject(clone.get(), true);
                addObjectSelection(clone.get());
            }
        }
        clones.push_back(clone);
    }
    return !clones.empty();
}

void iBaseModel::getRoots(const iNodeList& objects, iNodeList& out, const iClassNameSet* filter) {
    std::set<osg::Node*> inFilter;
    for (const osg::ref_ptr<osg::Node>& node : objects)
        if (node && passesFilter(node.get(), filter))
            inFilter.insert(node.get());
    // Only the first parent is looked at, not the whole chain above. For a over b over c, the list
    // a, b, c yields a alone, while a, c yields both, because b is not listed. Nodes without a
    // parent are left out.
    for (const osg::ref_ptr<osg::Node>& node : objects)
        if (node && node->getNumParents() > 0 && inFilter.count(node->getParent(0)) == 0)
            out.push_back(node);
}

// ---- empty hooks --------------------------------------------------------------------------------

void iBaseModel::slotBeginObjectsPropertyChanged(iProperty*) {}
void iBaseModel::slotEndObjectsPropertyChanged(iProperty*) {}
void iBaseModel::beginFrame() {}
void iBaseModel::resolveLinks() {}
void iBaseModel::processPendingCallBacks() {}

// ---- identity, naming, creatable classes -----------------------------------------------------

void iBaseModel::setModelId(const std::string& id) {
    if (!id.empty())
        _modelId = id;
}

// Returns the earlier setting, so a caller can switch naming off for a while and then put it back.
bool iBaseModel::setAutoNaming(bool on) {
    const bool previous = _autoNaming;
    _autoNaming = on;
    return previous;
}

bool iBaseModel::registerInstantiableClass(const std::string& className) {
    if (!Kestrum::findClass(className))
        return false;
    // Registering a class twice counts as success, but the list is unchanged and no signal is
    // sent.
    if (std::find(_instantiableClasses.begin(), _instantiableClasses.end(), className) !=
        _instantiableClasses.end())
        return true;
    _instantiableClasses.push_back(className);
    sigInstantiableClassesChanged();
    return true;
}

// Creates an object of a registered class without adding it to the model. The result is a plain
// pointer that nothing references yet, so the caller has to attach it or hold it; null means an
// unlisted class or one that is no iNodeGroup.
iNodeGroup* iBaseModel::newInstantiableObject(const std::string& className) {
    if (std::find(_instantiableClasses.begin(), _instantiableClasses.end(), className) ==
        _instantiableClasses.end())
        return nullptr;
    Kestrum* created = Kestrum::newClass(className);
    iNodeGroup* object = dynamic_cast<iNodeGroup*>(created);
    if (!object) {
        delete created; // a registered class that is no document object
        return nullptr;
    }
    // The name is given here, so automatic naming in addChildObject leaves the object alone. The
    // number is shared by all classes: "Beam 0" may be followed by "Plate 1".
    object->set_name(Kestrum::getClassAlias(className) + " " + std::to_string(g_instantiationCounter));
    ++g_instantiationCounter;
    return object;
}

// Adds below the model root even when another group is the current root, in contrast to addObject.
iNodeGroup* iBaseModel::addNewInstantiableObject(const std::string& className) {
    iNodeGroup* object = newInstantiableObject(className);
    if (object)
        addChildObject(_root.get(), object, true);
    return object;
}

// ---- queries ----------------------------------------------------------------------------------

void iBaseModel::getObjectsList(osg::Node* node, iNodeList& out, const iClassNameSet* filter) {
    if (!node || node->asGeode())
        return;
    // The start node is marked as seen, so it is never listed itself. Results are appended to
    // whatever out already holds.
    std::set<osg::Node*> seen{node};
    if (osg::Group* group = node->asGroup())
        for (unsigned int i = 0; i < group->getNumChildren(); ++i)
            visitObjects(group->getChild(i), out, filter, seen);
}

// Walks the whole tree on each call. When several objects share a name, the first one in depth
// first order is returned.
iNodeGroup* iBaseModel::findObjectByName(const std::string& name) {
    iNodeList objects;
    getObjectsList(_root.get(), objects);
    for (const osg::ref_ptr<osg::Node>& node : objects) {
        iNodeGroup* object = dynamic_cast<iNodeGroup*>(node.get());
        if (object && object->get_name() == name)
            return object;
    }
    return nullptr;
}

iNodeGroup* iBaseModel::findObjectByUniqueId(std::int32_t uid) {
    return _index->findObjectByUniqueId(uid);
}

// Climbs from the node through its parents until it meets the model root. The root counts as
// relative to itself, and a null node does not.
bool iBaseModel::isRelative(osg::Node* node) {
    if (!node)
        return false;
    // Each node above `node` is visited once, however many paths lead to it.
    std::vector<osg::Node*> pending{node};
    std::set<osg::Node*> seen{node};
    while (!pending.empty()) {
        osg::Node* n = pending.back();
        pending.pop_back();
        if (n == _root.get())
            return true;
        for (osg::Group* parent : n->getParents())
            if (seen.insert(parent).second)
                pending.push_back(parent);
    }
    return false;
}

// Judges by the layer id without climbing to the root, so a node can be owned while it hangs below
// a group outside the model. A detached node is not owned, whatever its id says.
bool iBaseModel::isOwned(osg::Node* node) {
    if (!node)
        return false;
    if (node == _root.get())
        return true;
    if (node->getNumParents() == 0)
        return false;
    return iNodeGroup::getNodeLayerId(node) == _modelId;
}

// A node may also have parents outside this model; the first one that leads to the root is
// returned, and null for the root itself.
osg::Group* iBaseModel::getFirstNearParent(osg::Node* node) {
    if (!node || node->getNumParents() == 0 || !isRelative(node))
        return nullptr;
    for (osg::Group* parent : node->getParents())
        if (isRelative(parent))
            return parent;
    return nullptr;
}

// Searches downwards, the counterpart of isRelative. A container contains itself, and renderer
// containers are entered too, unlike in getObjectsList.
bool iBaseModel::containObject(osg::Node* container, osg::Node* node) {
    if (!container)
        return false;
    std::vector<osg::Node*> pending{container};
    std::set<osg::Node*> seen{container};
    while (!pending.empty()) {
        osg::Node* n = pending.back();
        pending.pop_back();
        if (n == node)
            return true;
        if (osg::Group* group = n->asGroup())
            for (unsigned int i = 0; i < group->getNumChildren(); ++i)
                if (seen.insert(group->getChild(i)).second)
                    pending.push_back(group->getChild(i));
    }
    return false;
}

void iBaseModel::keepContents(iKeptContents& kept) const {
    // The list holds references, so the objects outlive a removeAllObjects. The current root is
    // only observed, and restoreContents checks whether it still exists.
    kept.roots.clear();
    for (unsigned int i = 0; i < _root->getNumChildren(); ++i)
        kept.roots.push_back(_root->getChild(i));
    kept.selectionOrder = selectedNodes();
    kept.selectionData = _selectionData;
    kept.proxySelectors = _proxySelectors;
    kept.objectsCount = _objectsCount;
    kept.currentRoot = _currentRoot;
}

void iBaseModel::restoreContents(const iKeptContents& kept) {
    removeAllObjects();
    // The kept objects were never unregistered (emptying a model only detaches them): they keep
    // their ids, layer, flags and connections, and only hang back under the root.
    for (const osg::ref_ptr<osg::Node>& node : kept.roots)
        _root->addChild(node.get());
    // Taken from the copy rather than from the list below, which leaves out registered nodes that
    // are no iNodeGroup.
    _objectsCount = kept.objectsCount;
    _proxySelectors = kept.proxySelectors;
    iNodeList objects;
    getObjectsList(_root.get(), objects);
    // The objects are announced directly, not through addChildObject, which would count them and
    // connect their signals a second time.
    for (const osg::ref_ptr<osg::Node>& node : objects)
        sigObjectAdded(node.get());
    sigObjectsGroupChanged();
    osg::ref_ptr<osg::Group> currentRoot;
    // The lock keeps the group alive during the test. If it is gone or no longer under the root,
    // the model root set by removeAllObjects stays current.
    if (kept.currentRoot.lock(currentRoot) && currentRoot != _root && isRelative(currentRoot.get()))
        setCurrentRootObject(currentRoot.get());
    // The selection comes back as it went, each object announced as selected again in its order:
    // whoever follows the selection (the centre-grid drawing, the calculation panel, the
    // renderers of selected objects) heard it cleared when the model was emptied.
    {
        sigslot::block_guard blockChanged(sigObjectsSelectionChanged);
        for (osg::Node* node : kept.selectionOrder) {
            // A listener of sigObjectAdded may already have selected the object; a second entry in
            // the order list would break its match with the map.
            if (!node || _selectionData.count(node))
                continue;
            auto data = kept.selectionData.find(node);
            // Written directly rather than through addObjectSelection, which would refuse while
            // the selection is locked, swap proxies for their targets and lose the caller data.
            _selectionData[node] = data == kept.selectionData.end() ? nullptr : data->second;
            _selectionOrder.emplace_back(node);
            sigObjectSelectionAdded(node);
        }
    }
    sigObjectsSelectionChanged();
}

// The list is made first and holds references, so links that change the tree while being resolved
// do not disturb the loop.
void iBaseModel::resolveObjectsLinks() {
    iNodeList objects;
    getObjectsList(_root.get(), objects);
    for (const osg::ref_ptr<osg::Node>& node : objects)
        if (iNodeGroup* object = dynamic_cast<iNodeGroup*>(node.get()))
            object->resolveLinks();
}

// ---- node flags ---------------------------------------------------------------------------------

void iBaseModel::setNodeFlag(osg::Node* node, unsigned int flag, bool value) {
    if (!node)
        return;
    // The old value is read before the change, so that setting a flag to the value it already has
    // sends no signal from here.
    const bool old = iNodeGroup::isNodeFlagSet(node, flag);
    iNodeGroup::setNodeFlag(node, flag, value);
    if (old != value) {
        sigNodeFlagChanged(node, flag, value);
        sigNodesFlagsChanged();
    }
}

void iBaseModel::setNodeFlags(osg::Node* node, std::bitset<32> flags) {
    if (!node)
        return;
    const std::bitset<32> old = iNodeGroup::getNodeFlags(node);
    iNodeGroup::setNodeFlags(node, flags);
    if (old != flags) {
        sigNodeFlagsChanged(node, old, flags);
        sigNodesFlagsChanged();
    }
}

// Hands the work to iNodeGroup and, unlike setNodeFlag, sends no model signal itself.
void iBaseModel::setNodeFlagToAllChildren(osg::Node* node, unsigned int flag, bool value) {
    iNodeGroup::setNodeFlagToAllChildren(node, flag, value);
}

bool iBaseModel::isNodeFlagSet(osg::Node* node, unsigned int flag) {
    return iNodeGroup::isNodeFlagSet(node, flag);
}

std::bitset<32> iBaseModel::getNodeFlags(osg::Node* node) {
    return iNodeGroup::getNodeFlags(node);
}

// Passes on a flag change made on the object itself; addChildObject makes the connection.
void iBaseModel::slotCallNodeFlagChanged(iNodeGroup* object, unsigned int flag, bool value) {
    sigNodeFlagChanged(object, flag, value);
}

void iBaseModel::slotCallNodeFlagsChanged(iNodeGroup* object, std::bitset<32> oldFlags,
                                          std::bitset<32> newFlags) {
    sigNodeFlagsChanged(object, oldFlags, newFlags);
}

// ---- loop ---------------------------------------------------------------------------------------

void iBaseModel::loopImplementation() {
    sigBeginLoop();
    if (_deferredUpdatePending) {
        // Reset before the signal, so an update requested by a listener is kept for the next pass
        // instead of being wiped.
        _deferredUpdatePending = false;
        sigModelChanged();
    }
    // The callbacks run locked; a lock held before the loop (a running calculation, say) is
    // still held after it.
    const bool lockedBefore = _locked;
    beginLock();
    processPendingCallBacks();
    if (!lockedBefore)
        endLock();
    beginFrame();
    sigEndLoop();
}

// ---- selection ----------------------------------------------------------------------------------

namespace {

// The node that selecting `node` really selects: the target of a live proxy selector.
osg::Node* substituteProxy(const iBaseModel& model, osg::Node* node) {
    // Follows one step only: if the target is itself a proxy, that second record is not looked up.
    // A node without a target stands for itself.
    if (iNodeGroup* object = dynamic_cast<iNodeGroup*>(node))
        if (iNodeGroup* target = model.getProxySelector(object))
            return target;
    return node;
}

} // namespace

// Returns the living nodes in the order they were selected, skipping those destroyed meanwhile.
// The result is a copy, so callers may change the selection while looping over it.
std::vector<osg::Node*> iBaseModel::selectedNodes() const {
    std::vector<osg::Node*> out;
    out.reserve(_selectionOrder.size());
    for (const osg::observer_ptr<osg::Node>& node : _selectionOrder)
        if (node.valid())
            out.push_back(node.get());
    return out;
}

void iBaseModel::addObjectSelection(osg::Node* node) {
    if (_selectionLocked || !node)
        return;
    node = substituteProxy(*this, node);
    if (_selectionData.count(node))
        return;
    // The key alone makes the node selected; null just means that no data is attached yet.
    _selectionData[node] = nullptr;
    _selectionOrder.emplace_back(node);
    sigObjectSelectionAdded(node);
    sigObjectsSelectionChanged();
}

void iBaseModel::removeObjectSelection(osg::Node* node) {
    if (_selectionLocked || !node)
        return;
    node = substituteProxy(*this, node);
    if (!_selectionData.count(node))
        return;
    auto it = std::find(_selectionOrder.begin(), _selectionOrder.end(), node);
    if (it != _selectionOrder.end())
        _selectionOrder.erase(it);
    sigObjectSelectionRemoved(node);
    sigObjectsSelectionChanged();
    // Erased after the signals, so a listener can still fetch the data with getSelectionData.
    // During them selectedNodes no longer lists the node, while isObjectSelected still says true.
    // clearObjectSelection keeps the same order.
    _selectionData.erase(node);
}

void iBaseModel::clearObjectSelection() {
    if (_selectionLocked)
        return;
    _selectionOrder.clear();
    sigObjectsSelectionCleared();
    sigObjectsSelectionChanged();
    _selectionData.clear();
}

void iBaseModel::selectAll() {
    {
        // Each object still sends sigObjectSelectionAdded, but the change signal is held back and
        // sent once at the end. The inner scope must close first, or that last signal would be
        // blocked as well.
        sigslot::block_guard block(sigObjectsSelectionChanged);
        iNodeList objects;
        getObjectsList(_root.get(), objects);
        for (const osg::ref_ptr<osg::Node>& node : objects)
            addObjectSelection(node.get());
    }
    sigObjectsSelectionChanged();
}

void iBaseModel::invertObjectSelection() {
    // With nothing selected the inversion does nothing; it does not select everything.
    if (_selectionData.empty() || _root->getNumChildren() == 0)
        return;
    // Clearing empties the map, so the earlier selection is copied first. With a, b and c in the
    // model and b selected, a and c end up selected; the current root is never picked.
    std::set<osg::Node*> previous;
    for (const auto& entry : _selectionData)
        previous.insert(entry.first);
    clearObjectSelection();
    {
        sigslot::block_guard block(sigObjectsSelectionChanged);
        iNodeList objects;
        getObjectsList(_root.get(), objects);
        for (const osg::ref_ptr<osg::Node>& node : objects)
            if (!previous.count(node.get()) && node.get() != _currentRoot)
                addObjectSelection(node.get());
    }
    sigObjectsSelectionChanged();
}

// Selects objects whose name contains the text, with case respected: "eam" finds "Beam_7", "beam"
// does not.
void iBaseModel::selectByName(const std::string& text) {
    if (text.empty())
        return;
    iNodeList objects;
    getObjectsList(_root.get(), objects);
    bool first = true;
    for (const osg::ref_ptr<osg::Node>& node : objects) {
        const std::string& name = node->getName();
        if (name.empty() || name.find(text) == std::string::npos)
            continue;
        // Cleared only at the first hit, so a text that matches nothing leaves the selection as it
        // was.
        if (first) {
            clearObjectSelection();
            first = false;
        }
        addObjectSelection(node.get());
    }
}

// Asks about exactly this node. After a proxy has been selected, the answer is true for its
// target, not for the proxy.
bool iBaseModel::isObjectSelected(osg::Node* node) const {
    return _selectionData.count(node) != 0;
}

void iBaseModel::getSelectionList(iNodeList& out, const iClassNameSet* filter) const {
    for (osg::Node* node : selectedNodes())
        if (passesFilter(node, filter))
            out.push_back(node);
}

// Applies the rule of getRoots to the selection: a node whose first parent is selected too is
// covered by that parent and left out.
void iBaseModel::getSelectionRoots(iNodeList& out, const iClassNameSet* filter) const {
    std::set<osg::Node*> inFilter;
    for (osg::Node* node : selectedNodes())
        if (passesFilter(node, filter))
            inFilter.insert(node);
    for (osg::Node* node : selectedNodes())
        if (node->getNumParents() > 0 && inFilter.count(node->getParent(0)) == 0)
            out.push_back(node);
}

void* iBaseModel::getSelectionData(osg::Node* node) const {
    auto it = _selectionData.find(node);
    return it == _selectionData.end() ? nullptr : it->second;
}

// The model stores the pointer but never frees it, so the data stays with the caller. Null comes
// back both when no data was attached and when the node is not selected; in the latter case
// nothing is stored.
void* iBaseModel::setSelectionData(osg::Node* node, void* data) {
    auto it = _selectionData.find(node);
    if (it == _selectionData.end())
        return nullptr;
    void* previous = it->second;
    it->second = data;
    return previous;
}

bool iBaseModel::lockSelection(bool locked) {
    const bool previous = _selectionLocked;
    _selectionLocked = locked;
    return previous;
}

void iBaseModel::setSelectionFilter(const iClassNameSet& classes) {
    _selectionFilter = classes;
    sigSelectionFilterChanged();
}

void iBaseModel::setSelectionFilterActive(bool active) {
    _selectionFilterActive = active;
    sigSelectionFilterChanged();
}

// Selecting the proxy will from now on select the target. The record is found by the proxy's
// unique id, so changing that id afterwards would lose it. Both objects are only observed, not
// kept alive.
void iBaseModel::addProxySelector(iNodeGroup* proxy, iNodeGroup* target) {
    if (!proxy || !target)
        return;
    auto it = _proxySelectors.find(proxy->getUniqueId());
    if (it != _proxySelectors.end() && it->second.target.valid() && it->second.target.get() == target)
        return;
    iNodeGroup::setNodeFlag(proxy, 8, true);
    // A new target replaces an earlier record of the same proxy, also one whose target is gone.
    iProxySelectorRecord record;
    record.proxy = proxy;
    record.target = target;
    record.proxyUid = proxy->getUniqueId();
    record.targetUid = target->getUniqueId();
    _proxySelectors[proxy->getUniqueId()] = record;
}

void iBaseModel::removeProxySelector(iNodeGroup* proxy) {
    if (!proxy)
        return;
    auto it = _proxySelectors.find(proxy->getUniqueId());
    if (it == _proxySelectors.end())
        return;
    // The record may outlive the proxy it observes, so the flag is reset only on an object that
    // still exists.
    osg::ref_ptr<iNodeGroup> live;
    if (it->second.proxy.lock(live))
        iNodeGroup::setNodeFlag(live.get(), 8, false);
    _proxySelectors.erase(it);
}

void iBaseModel::clearProxySelectors() {
    for (auto& entry : _proxySelectors) {
        osg::ref_ptr<iNodeGroup> live;
        if (entry.second.proxy.lock(live))
            iNodeGroup::setNodeFlag(live.get(), 8, false);
    }
    _proxySelectors.clear();
}

iNodeGroup* iBaseModel::getProxySelector(iNodeGroup* proxy) const {
    if (!proxy)
        return nullptr;
    auto it = _proxySelectors.find(proxy->getUniqueId());
    if (it == _proxySelectors.end())
        return nullptr;
    return it->second.target.get();
}

void iBaseModel::setFlagOnSelected(unsigned int flag, bool value) {
    // Works on a copy, because a listener may change the selection while the flags are being set.
    const std::vector<osg::Node*> selected = selectedNodes();
    for (osg::Node* node : selected) {
        const bool old = iNodeGroup::isNodeFlagSet(node, flag);
        iNodeGroup::setNodeFlag(node, flag, value);
        if (old != value) {
            sigNodeFlagChanged(node, flag, value);
            sigNodesFlagsChanged();
        }
    }
}

void iBaseModel::removeSelectedObjects() {
    iNodeList selected;
    getSelectionList(selected);
    if (selected.empty())
        return;

    // removeObject sends the group signal for each object; it is held back here and sent once at
    // the end. The optional allows the block to be lifted before the method returns.
    std::optional<sigslot::block_guard> blockGroup(std::in_place, sigObjectsGroupChanged);
    sigBeginRemovingSelectedObjects();
    sigslot::block_guard blockCleared(sigObjectsSelectionCleared);
    sigslot::block_guard blockChanged(sigObjectsSelectionChanged);
    clearObjectSelection();
    // A selected child may already have gone with its selected parent and then has no parent left.
    // The list holds references, so it can still be asked.
    for (const osg::ref_ptr<osg::Node>& node : selected)
        if (node->getNumParents() > 0)
            removeObject(node.get(), true);
    blockGroup.reset();
    sigSelectedObjectsRemoved();
    sigObjectsGroupChanged();
}

bool iBaseModel::cloneSelectedObjects(iNodeList& clones, bool addAndSelect, const iClassNameSet* filter,
                                      bool newIds) {
    clones.clear();
    // cloneObjects may clear the selection before it clones, so it gets a list of its own.
    iNodeList selected;
    getSelectionList(selected, filter);
    return cloneObjects(selected, clones, addAndSelect, newIds);
}

