/*
 * Runs the manipulators that appear on selected transform groups, and the manager that creates
 * them. A selection signal from the layer makes GantorManager drop the old target list, pick a
 * manipulator class from the registry or the default, insert the new object into the interactive
 * layer and hand it the targets. Starting a manipulator hides the current one, excludes the
 * targets from snapping and runs a tool, whose end signals lead to stop, which undoes this and
 * asks the manager for an update. Manipulators only borrow the manager's target list, so they must
 * be detached before that list is changed.
 */
#include "framework/scene/interaction/iBaseManipulator.h"

#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/interaction/iBaseSnap.h"
#include "framework/scene/interaction/iInteractor.h"

#include <osg/Quat>

#include <set>

KORRIN_REGISTER(iBaseManipulator)
KESTRUM_REGISTER(GantorManager)

// ---- iBaseManipulator ---------------------------------------------------------------------------

iBaseManipulator::iBaseManipulator() = default;

// Only the transform part and _active are taken over; targets, exclusions and the list of child
// manipulators are not.
iBaseManipulator::iBaseManipulator(const iBaseManipulator& source, const osg::CopyOp& copyop)
    : iTransformGroup(source, copyop), _active(source._active) {
    // The children the transform copy may have brought are no manipulators of this one.
    removeChildren(0, getNumChildren());
}

iBaseManipulator::~iBaseManipulator() {
    _layer = nullptr;
    _children.clear();
}

// Draws nothing here. The manager calls it after slotSetTargets, so the targets and the matrix are
// already in place.
void iBaseManipulator::buildGeometry() {}

// Null means that no tool was started; start then rolls back its preparations and returns false.
iInteractor* iBaseManipulator::execute(const iIAPoint&, unsigned int) {
    return nullptr;
}

void iBaseManipulator::setGeometricsLayer(iGeometricsLayer* layer) {
    _layer = layer;
}

void iBaseManipulator::addManipulator(iBaseManipulator* child) {
    if (!child)
        return;
    // The child is both listed here and added to the scene graph, so removing the drawn children
    // during a drag does not take it off this list.
    _children.emplace_back(child);
    addChild(child);
    child->sigExecuted.connect(this, &iBaseManipulator::slotChildExecuted);
    child->sigStopped.connect(this, &iBaseManipulator::slotChildStopped);
    child->sigInteractorStateChanged.connect(this, &iBaseManipulator::slotChildInteractorStateChanged);
}

// A child's drag counts as this manipulator's own, until slotChildStopped ends it.
void iBaseManipulator::slotChildExecuted(iBaseManipulator*) {
    _inProgress = true;
}

void iBaseManipulator::slotChildStopped(iBaseManipulator*) {
    _inProgress = false;
}

void iBaseManipulator::slotChildInteractorStateChanged(iBaseManipulator*) {
    // The drawn parts go; the rebuild at the end of the drag makes a new manipulator anyway.
    removeChildren(0, getNumChildren());
}

// Connected to the tool's sigUpdated in start; through the signal a parent manipulator learns that
// the drag has moved on.
void iBaseManipulator::interactorStateChanged() {
    sigInteractorStateChanged.emit(this);
}

// A manipulator's own list wins; otherwise the search climbs through first parents and takes the
// nearest list. A part added to a composite thus finds the list that only the composite was given.
// The climb ends at the first parent that is no manipulator, so a plain group in between cuts it
// off. The result is borrowed and may be null.
iBaseManipulator::TargetList* iBaseManipulator::findTargets() {
    if (_targets)
        return _targets;
    osg::Node* node = this;
    while (node->getNumParents() > 0) {
        auto* parent = dynamic_cast<iBaseManipulator*>(node->getParent(0));
        if (!parent)
            break;
        if (parent->_targets)
            return parent->_targets;
        node = parent;
    }
    return nullptr;
}

bool iBaseManipulator::start(const iIAPoint& point, unsigned int keyMask) {
    if (!_active)
        return false;
    // The manager's rebuild at the end of the drag may release this manipulator.
    osg::ref_ptr<iBaseManipulator> keep(this);
    GantorManager* manager = GantorManager::getInstance();
    // The manager's current manipulator is hidden, not necessarily this one: when a part of a
    // composite is started, the whole composite disappears.
    if (manager && manager->getCurrentManipulator())
        manager->getCurrentManipulator()->setFlag(iNodeFlag::Visible, false);
    // The objects excluded here are the ones stop takes off the list, even when the selection
    // (the manager's list) changes during the drag.
    if (TargetList* targets = findTargets())
        _excluded = *targets;
    else
        _excluded.clear();
    // Must come before execute, so that the tool already runs with the targets excluded from
    // snapping.
    iBaseSnap::addExclusionList(_excluded);
    setGeometricsLayer(manager ? manager->getGeometricsLayer() : nullptr);

    iInteractor* tool = execute(point, keyMask);
    if (!tool) {
        // Nothing runs: the manipulator comes back and the targets can be snapped to again.
        iBaseSnap::removeExclusionList(_excluded);
        _excluded.clear();
        if (manager && manager->getCurrentManipulator())
            manager->getCurrentManipulator()->setFlag(iNodeFlag::Visible, true);
        return false;
    }
    // Emitted only once a tool exists, so a parent is never marked in progress by a failed start.
    sigExecuted.emit(this);
    _inProgress = true;
    // Cancelling, ending and closing share one cleanup. If a tool emits two of these signals, the
    // second stop finds _excluded already empty.
    tool->sigCanceled.connect(this, &iBaseManipulator::stop);
    tool->sigEnded.connect(this, &iBaseManipulator::stop);
    tool->sigClosed.connect(this, &iBaseManipulator::stop);
    tool->sigUpdated.connect(this, &iBaseManipulator::interactorStateChanged);
    return true;
}

void iBaseManipulator::stop() {
    osg::ref_ptr<iBaseManipulator> keep(this);
    iBaseSnap::removeExclusionList(_excluded);
    _excluded.clear();
    // Cleared before sigStopped, so that listeners already see the drag as finished.
    _inProgress = false;
    sigStopped.emit(this);
    if (GantorManager* manager = GantorManager::getInstance()) {
        // Shown again before the update, since the update may put another manipulator in its
        // place.
        if (manager->getCurrentManipulator())
            manager->getCurrentManipulator()->setFlag(iNodeFlag::Visible, true);
        manager->updateCurrentManipulator();
    }
}

// Takes a borrowed list, or null to detach. The old connection is found through the front of the
// old list, so the owner must call this with null before clearing that list; otherwise the former
// target would stay connected. Only the first target places the manipulator and is followed.
void iBaseManipulator::slotSetTargets(TargetList* targets) {
    if (_targets && !_targets->empty())
        if (auto* old = dynamic_cast<iTransformGroup*>(_targets->front().get()))
            old->sigMatrixChanged.disconnect(this);
    _targets = targets;
    if (!targets || targets->empty())
        return;
    auto* first = dynamic_cast<iTransformGroup*>(targets->front().get());
    if (!first)
        return;
    // The first placement keeps the target's scale; the ones that follow drop it.
    setMatrix(first->getWorldMatrix());
    first->sigMatrixChanged.connect(this, &iBaseManipulator::slotTargetMatrixChanged);
}

void iBaseManipulator::slotTargetMatrixChanged(iTransformGroup*) {
    // The list belongs to the manager, so it is checked again at each signal.
    if (!_targets || _targets->empty())
        return;
    auto* first = dynamic_cast<iTransformGroup*>(_targets->front().get());
    if (!first)
        return;
    osg::Vec3d translation, scale;
    osg::Quat rotation, scaleOrientation;
    first->getWorldMatrix().decompose(translation, rotation, scale, scaleOrientation);
    // Rotation comes first, then translation. For a target scaled by 2, turned 90 degrees about z
    // and placed at (10, 0, 0), the point (1, 0, 0) goes to (0, 1, 0) and then to (10, 1, 0), not
    // to (10, 2, 0).
    setMatrix(osg::Matrixd::rotate(rotation) * osg::Matrixd::translate(translation));
}

// ---- GantorManager ------------------------------------------------------------------------------

namespace {

// Returns a reference to the pointer so that the constructor and the destructor can write it.
GantorManager*& manipulatorManagerSlot() {
    static GantorManager* manager = nullptr;
    return manager;
}

using ManipulatorKey = std::pair<std::string, std::string>;

// Maps object class and key to a manipulator class name. Being local to the function, the map is
// constructed on first use, even when a static initializer registers a class.
std::map<ManipulatorKey, std::string>& registry() {
    static std::map<ManipulatorKey, std::string> map;
    return map;
}

// Empty means no default, because newManipulator returns null for an empty name.
std::string& defaultManipulatorClass() {
    static std::string name;
    return name;
}

// A new object of the class as a manipulator; an object of another kind is released again.
iBaseManipulator* newManipulator(const std::string& className) {
    if (className.empty())
        return nullptr;
    Kestrum* object = Kestrum::newClass(className);
    if (!object)
        return nullptr;
    if (auto* manipulator = dynamic_cast<iBaseManipulator*>(object))
        return manipulator;
    if (auto* referenced = dynamic_cast<osg::Referenced*>(object)) {
        // The count goes from 0 to 1 and back to 0, which deletes the object; a referenced object
        // cannot be deleted directly.
        osg::ref_ptr<osg::Referenced> release(referenced);
    } else {
        delete object;
    }
    return nullptr;
}

} // namespace

GantorManager::GantorManager() {
    // The first manager becomes the instance; one constructed while it exists leaves it in place.
    if (!manipulatorManagerSlot())
        manipulatorManagerSlot() = this;
}

GantorManager::GantorManager(const GantorManager& other)
    : Kestrum(other), _layer(other._layer), _current(other._current), _targets(other._targets) {}

GantorManager::GantorManager(GantorManager&& other) noexcept
    : Kestrum(other), _layer(std::move(other._layer)), _current(std::move(other._current)),
      _targets(std::move(other._targets)) {}

GantorManager& GantorManager::operator=(const GantorManager& other) {
    if (this != &other) {
        Kestrum::operator=(other);
        _layer = other._layer;
        _current = other._current;
        _targets = other._targets;
    }
    return *this;
}

GantorManager& GantorManager::operator=(GantorManager&& other) noexcept {
    if (this != &other) {
        Kestrum::operator=(other);
        _layer = std::move(other._layer);
        _current = std::move(other._current);
        _targets = std::move(other._targets);
    }
    return *this;
}

GantorManager::~GantorManager() {
    if (iGeometricsLayer* layer = _layer.get()) {
        layer->sigObjectsGroupChanged.disconnect(this);
        layer->sigObjectsSelectionChanged.disconnect(this);
    }
    // Detach first: slotSetTargets still needs the front of _targets to disconnect from it.
    if (_current)
        _current->slotSetTargets(nullptr);
    _targets.clear();
    _current = nullptr;
    _layer = nullptr;
    if (manipulatorManagerSlot() == this)
        manipulatorManagerSlot() = nullptr;
}

GantorManager* GantorManager::getInstance() {
    return manipulatorManagerSlot();
}

void GantorManager::setGeometricsLayer(iGeometricsLayer* layer) {
    // Disconnecting before connecting keeps a repeated call with the same layer from doubling the
    // signals. The manipulator leaves the scene only when the layer really changes. No new one is
    // made here; that waits for the next selection signal.
    if (iGeometricsLayer* old = _layer.get()) {
        old->sigObjectsGroupChanged.disconnect(this);
        old->sigObjectsSelectionChanged.disconnect(this);
        if (_current && layer != old)
            old->getInteractiveLayer()->removeChild(_current.get());
    }
    _layer = layer;
    if (layer) {
        layer->sigObjectsGroupChanged.connect(this, &GantorManager::slotLayerSelectionChanged);
        layer->sigObjectsSelectionChanged.connect(this, &GantorManager::slotLayerSelectionChanged);
    }
}

// True only when the pair is new. Registering M1 and then M2 for the same class and key returns
// true and then false, yet M2 is used from then on. False also means refusal: a null or unknown
// class, or one that is not a manipulator. A null key counts as the empty key.
bool GantorManager::registerObjectManipulator(const char* objectClass, const char* manipulatorClass,
                                              const char* key) {
    if (!objectClass || !manipulatorClass || !Kestrum::findClass(objectClass) ||
        !Kestrum::findClass(manipulatorClass) ||
        !Kestrum::isClassOf(manipulatorClass, iBaseManipulator::staticClassName()))
        return false;
    const ManipulatorKey pair(objectClass, key ? key : "");
    auto [entry, added] = registry().emplace(pair, manipulatorClass);
    if (!added)
        entry->second = manipulatorClass;
    return added;
}

void GantorManager::setDefaultObjectManipulator(const char* manipulatorClass) {
    defaultManipulatorClass() = manipulatorClass ? manipulatorClass : "";
}

// Looks up the exact class name, without trying base classes. The new object carries no reference
// yet, so the caller has to hold it.
iBaseManipulator* GantorManager::getManipulator(const char* objectClass, const char* key) {
    const auto entry = registry().find(ManipulatorKey(objectClass ? objectClass : "", key ? key : ""));
    if (entry == registry().end())
        return nullptr;
    return newManipulator(entry->second);
}

void GantorManager::slotLayerSelectionChanged() {
    // The order matters: the manipulator disconnects from the first target while the list still
    // contains it.
    if (_current)
        _current->slotSetTargets(nullptr);
    _targets.clear();
    iGeometricsLayer* layer = _layer.get();
    if (!layer)
        return;
    // Keep the old manipulator referenced while it leaves the scene.
    if (_current)
        layer->getInteractiveLayer()->removeChild(_current.get());

    // Only transform groups are asked for, because slotSetTargets can place and follow nothing
    // else.
    iClassNameSet transformClasses = korrin::classFamily(iTransformGroup::staticClassName());
    iNodeList selection;
    layer->getSelectionList(selection, &transformClasses);
    if (selection.empty())
        return;

    auto* lead = dynamic_cast<Kestrum*>(selection.front().get());
    if (!lead)
        return;
    // The first selected object decides the class; the others are compared with it below.
    const std::string leadClass = lead->getClassName();
    osg::ref_ptr<iBaseManipulator> manipulator = getManipulator(leadClass.c_str(), "");
    if (!manipulator)
        manipulator = newManipulator(defaultManipulatorClass());
    if (!manipulator)
        return;

    for (const osg::ref_ptr<osg::Node>& node : selection) {
        auto* object = dynamic_cast<Kestrum*>(node.get());
        if (!object || leadClass != object->getClassName())
            return; // objects of two classes: no manipulator
        _targets.push_back(node);
    }

    _current = manipulator;
    osg::Group* interactive = layer->getInteractiveLayer();
    const unsigned int count = interactive->getNumChildren();
    // Goes in just before the last child, which therefore stays last: with 3 children the index is
    // 2, with 1 or none it is 0.
    interactive->insertChild(count == 0 ? 0 : count - 1, manipulator.get());
    // Passes the address of the member, not a copy, which is why the list may change only after a
    // detach.
    manipulator->slotSetTargets(&_targets);
    manipulator->buildGeometry();
}
