/*
 * Switching editing on redirects the selection tool, the interactor manager and the manipulators
 * manager to an editing layer, then fills that layer with handles built from the points of the
 * selected objects. Each edited object gets a record that listens to its handles: a move or
 * removal is translated into the object's own frame or point index and passed to the geometry
 * handler, after which the geometry is updated. Switching off announces the end, empties the
 * editing layer and puts the saved layers and lock back. The saved state is only meaningful
 * between these two switches, so both go through setEditing().
 */
#include "framework/scene/interaction/iEditingManager.h"

#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/entities/iGeometryHandler.h"
#include "framework/scene/interaction/iBaseHandle.h"
#include "framework/scene/interaction/iBaseManipulator.h"
#include "framework/scene/interaction/iBaseSnap.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <osg/Array>

#include <algorithm>
#include <cstring>
#include <set>

KESTRUM_REGISTER(iEditingData)
KESTRUM_REGISTER(iEditingManager)

namespace {

// A function-local static is ready whenever it is first asked for, including during the
// construction of the global manager below. Returning a reference lets the constructor and
// destructor write the slot.
iEditingManager*& editingManagerSlot() {
    static iEditingManager* first = nullptr;
    return first;
}

// The process-wide instance, made when the library is loaded.
iEditingManager g_editingManager;

} // namespace

// ---- one edited object -----------------------------------------------------------------------

iEditingData::iEditingData() = default;

// The record holds references to both, so handler and object live at least as long as it does. A
// default-made record has neither, and its slots then do nothing.
iEditingData::iEditingData(iGeometryHandler* handler, iGeometricGroup* object) : _handler(handler), _object(object) {}

iEditingData::~iEditingData() = default;

iGeometryHandler* iEditingData::getHandler() const {
    return _handler.get();
}

iGeometricGroup* iEditingData::getObject() const {
    return _object.get();
}

void iEditingData::slotHandleMoved(iTransformGroup* moved) {
    auto* handle = dynamic_cast<iBaseHandle*>(moved);
    if (!_handler || !_object || !handle)
        return;
    // Handles are positioned in world coordinates, while the handler expects the object's frame.
    // For an object shifted by (10, 0, 0), a handle at (12, 1, 0) sets the point (2, 1, 0). The
    // product is done in double precision and rounded to float at the end.
    const osg::Vec3f local = osg::Vec3f(osg::Vec3d(handle->getPosition()) * _object->getInverseWorldMatrix());
    _handler->setHandle(_object.get(), handle->getIndex(), local);
    _object->updateGeometry(false);
}

void iEditingData::slotHandleRemoved(Kestrum* removed) {
    if (!_handler || !_object || !removed)
        return;
    // The pointer is compared before it is used: the signal is also emitted by a handle's own
    // destructor, when only its address may be looked at. A handle still in the list is held by
    // it, so it is whole.
    auto found = std::find_if(_handles.begin(), _handles.end(), [removed](const osg::ref_ptr<osg::Node>& node) {
        auto* handle = dynamic_cast<iBaseHandle*>(node.get());
        return handle && static_cast<Kestrum*>(handle) == removed;
    });
    // A handle already taken out ends here, so its destructor's later signal does not delete a
    // second point.
    if (found == _handles.end())
        return;
    // Keeps the handle alive past the erase below, in case the list held the last reference.
    osg::ref_ptr<osg::Node> hold = *found;
    auto* handle = dynamic_cast<iBaseHandle*>(hold.get());
    const int index = handle->getIndex();
    _handles.erase(found);
    _handler->deleteHandle(_object.get(), index);
    // Indices must keep matching the object's points after the deletion. Removing handle 1 of 0,
    // 1, 2, 3 leaves 0, 2, 3, which become 0, 1, 2.
    for (std::size_t i = 0; i < _handles.size(); ++i)
        if (auto* rest = dynamic_cast<iBaseHandle*>(_handles[i].get()))
            rest->setIndex(static_cast<int>(i));
    _object->updateGeometry(false);
}

// ---- the manager -------------------------------------------------------------------------------

iEditingManager::iEditingManager() {
    // Only the first manager claims the slot; later ones leave it alone.
    if (!editingManagerSlot())
        editingManagerSlot() = this;
}

// A copy does not claim the instance slot, even when that is empty.
iEditingManager::iEditingManager(const iEditingManager& other) : Kestrum(other) {
    *this = other;
}

iEditingManager& iEditingManager::operator=(const iEditingManager& other) {
    if (this == &other)
        return *this;
    _editing = other._editing;
    // Goes through watchTool() instead of copying the pointer, so that this manager gets its own
    // notice when the tool is destroyed.
    watchTool(other._tool);
    _editedLayer = other._editedLayer;
    _editingLayer = other._editingLayer;
    _savedFixedLayer = other._savedFixedLayer;
    _savedManipulatorsLayer = other._savedManipulatorsLayer;
    _data = other._data;
    _selection = other._selection;
    _savedLock = other._savedLock;
    return *this;
}

iEditingManager::~iEditingManager() {
    // The comparison keeps the end of a copy or a later manager from clearing the real instance.
    if (editingManagerSlot() == this)
        editingManagerSlot() = nullptr;
}

iEditingManager* iEditingManager::getInstance() {
    return editingManagerSlot();
}

// The tool is held by a plain pointer, so its destruction signal is what keeps _tool from
// dangling. Asking for the tool already watched changes nothing and adds no second connection.
void iEditingManager::watchTool(iInteractor* tool) {
    if (_tool == tool)
        return;
    if (_tool) {
        _tool->sigDestroyed.disconnect(this);
        _tool->sigCanceled.disconnect(this);
    }
    _tool = tool;
    if (_tool)
        _tool->sigDestroyed.connect(this, &iEditingManager::slotToolDestroyed);
}

void iEditingManager::slotToolCanceled() {
    setEditing(false, "");
}

void iEditingManager::slotToolDestroyed(Kestrum* tool) {
    // Only the address is compared: the tool may be in its destructor.
    if (tool && static_cast<Kestrum*>(_tool) == tool)
        _tool = nullptr;
}

iGeometricsLayer* iEditingManager::getWorkingLayer() const {
    return _tool ? _tool->getGeometricsLayer() : nullptr;
}

iGeometricsLayer* iEditingManager::handlesLayer() const {
    return _editingLayer.get();
}

void iEditingManager::setEditing(bool on, const std::string& handlerClass) {
    // Besides skipping useless work, this stops nested calls: the flag is changed before any
    // signal goes out, so a listener asking for the same state returns here.
    if (on == _editing)
        return;

    if (on) {
        // Every condition is checked before anything changes; a refused request leaves editing
        // off.
        iInteractorManager* interactors = iInteractorManager::getInteractorManager();
        if (!interactors || interactors->getCount() != 1)
            return;
        iInteractor* tool = interactors->getCurrentInteractor();
        if (!tool || std::strcmp(tool->getClassName(), "iSelectIA") != 0)
            return;
        iGeometricsLayer* layer = tool->getGeometricsLayer();
        if (!layer)
            return;

        // From here on nothing is refused. The flag is set before the signals, so listeners
        // already see editing as on.
        _editing = true;
        watchTool(tool);
        // watchTool() returns early for a tool it already watches, so an earlier connection is
        // dropped here to keep exactly one.
        tool->sigCanceled.disconnect(this);
        tool->sigCanceled.connect(this, &iEditingManager::slotToolCanceled);
        _editedLayer = layer;
        // Read before the manager is redirected below, or the editing layer itself would be saved
        // as the one to restore. The layers are kept in observer pointers, which turn null if a
        // layer is deleted in the meantime.
        _savedFixedLayer = interactors->getGeometricsLayer();
        iGeometricsLayer* editingLayer = layer->getEditingLayer();
        _editingLayer = editingLayer;
        if (GantorManager* manipulators = GantorManager::getInstance()) {
            _savedManipulatorsLayer = manipulators->getGeometricsLayer();
            manipulators->setGeometricsLayer(editingLayer);
        }
        tool->setGeometricsLayer(editingLayer);
        interactors->setGeometricsLayer(editingLayer);
        editingLayer->sigObjectRemoved.disconnect(this);
        editingLayer->sigObjectRemoved.connect(this, &iEditingManager::slotObjectRemoved);
        // The tool is locked once it has the editing layer; the returned value is kept and given
        // back when editing ends.
        _savedLock = tool->lockGeometricLayer(true);
        // Must come last: building the handles needs both the edited and the editing layer set.
        beginEditingState(handlerClass);
        return;
    }

    _editing = false;
    if (iLayersManager* layers = iLayersManager::getInstance()) {
        layers->loadFinished.disconnect(this);
        layers->aboutToEmptyLayers.disconnect(this);
    }
    // Emitted before cleanup(), so listeners can still read the records of the edited objects.
    sigEditingEnded.emit();
    cleanup();
    if (iGeometricsLayer* editingLayer = _editingLayer.get())
        editingLayer->sigObjectRemoved.disconnect(this);
    // The tool is null here if it was destroyed during editing; the managers below are restored
    // all the same.
    if (_tool) {
        _tool->sigCanceled.disconnect(this);
        // The lock is given back before the tool receives its former layer, the reverse of the
        // order used when switching on.
        _tool->lockGeometricLayer(_savedLock);
        if (iGeometricsLayer* current = _tool->getGeometricsLayer())
            current->sigObjectRemoved.disconnect(this);
        _tool->setGeometricsLayer(_editedLayer.get());
    }
    if (iInteractorManager* interactors = iInteractorManager::getInteractorManager())
        interactors->setGeometricsLayer(_savedFixedLayer.get());
    if (GantorManager* manipulators = GantorManager::getInstance()) {
        iGeometricsLayer* restored = _savedManipulatorsLayer.get();
        manipulators->setGeometricsLayer(restored);
        // The manipulators are rebuilt for the restored selection.
        if (restored)
            restored->sigObjectsSelectionChanged.emit();
    }
    // The saved state is dropped only after its last use. _tool is kept, so getWorkingLayer() goes
    // on answering with the layer the tool now works in.
    _editedLayer = nullptr;
    _editingLayer = nullptr;
    _savedFixedLayer = nullptr;
    _savedManipulatorsLayer = nullptr;
    _savedLock = false;
}

void iEditingManager::beginEditingState(const std::string& handlerClass) {
    if (iLayersManager* layers = iLayersManager::getInstance()) {
        // One connection, however often editing starts. A new document ends editing as a load
        // does: the handles stand for objects that are going.
        layers->loadFinished.disconnect(this);
        layers->loadFinished.connect(this, &iEditingManager::slotLayerStateChanged);
        layers->aboutToEmptyLayers.disconnect(this);
        layers->aboutToEmptyLayers.connect(this, &iEditingManager::slotLayerStateChanged);
    }
    // Listeners are called with the editing layer in place but before its handles exist.
    sigEditingStarted.emit();
    // Has to precede buildHandles(): it empties the layer, the records and the selection that the
    // next call fills.
    cleanup();
    buildHandles(handlerClass);
}

void iEditingManager::endEditingState() {
    sigEditingEnded.emit();
    cleanup();
}

// Harmless when editing is already off, since setEditing() then returns at once.
void iEditingManager::slotLayerStateChanged() {
    setEditing(false, "");
}

// sigDestroyed here reports a removal while the handle is still whole, which lets the record read
// its index. Nodes that are not handles are ignored.
void iEditingManager::slotObjectRemoved(osg::Node* node) {
    if (auto* handle = dynamic_cast<iBaseHandle*>(node))
        handle->sigDestroyed.emit(handle);
}

void iEditingManager::buildHandles(const std::string& handlerClass) {
    iGeometricsLayer* edited = _editedLayer.get();
    iGeometricsLayer* target = handlesLayer();
    if (!edited || !target)
        return;

    // Restricts the selection to the classes listed for iGeometricGroup. Without such an object,
    // editing stays on with no handles.
    iClassNameSet classes = korrin::classFamily(iGeometricGroup::staticClassName());
    _selection.clear();
    edited->getSelectionList(_selection, &classes);
    if (_selection.empty())
        return;

    // Handles snap to the other objects only.
    iBaseSnap::addExclusionList(_selection);

    for (const osg::ref_ptr<osg::Node>& node : _selection) {
        auto* object = dynamic_cast<iGeometricGroup*>(node.get());
        if (!object)
            continue;
        // The requested class must be registered for this object's class; in a mixed selection,
        // objects it does not serve get no record.
        std::vector<std::string> handlerClasses;
        iGeometryHandlerManager::getHandlerClasses(object->getClassName(), handlerClasses);
        for (const std::string& name : handlerClasses) {
            if (name != handlerClass)
                continue;
            // Each object gets a handler instance of its own, held by its record.
            osg::ref_ptr<iGeometryHandler> handler = Kestrum::create<iGeometryHandler>(name);
            if (!handler)
                continue;
            osg::ref_ptr<osg::Vec3Array> points = new osg::Vec3Array;
            // A handler that reports no handles leaves the object without a record.
            if (!handler->getHandles(object, *points))
                continue;
            osg::ref_ptr<iEditingData> data = new iEditingData(handler.get(), object);
            const osg::Matrixd world = object->getWorldMatrix();
            const std::string handleClass = handler->getEditingHandlerClass();
            for (unsigned int i = 0; i < points->size(); ++i) {
                // When the class named by the handler cannot be created, a plain point handle
                // stands in. No point is skipped, so indices stay in step with the points.
                osg::ref_ptr<iBaseHandle> handle = Kestrum::create<iBaseHandle>(handleClass);
                if (!handle)
                    handle = new iPointHandle;
                const int index = static_cast<int>(i);
                handle->setFlag(iNodeFlag::Deletable, handler->canDeleteHandle(object, index));
                handle->setIndex(index);
                // The point goes from the object's frame to world coordinates, the inverse of the
                // conversion in slotHandleMoved(): for an object shifted by (10, 0, 0), the point
                // (2, 1, 0) puts its handle at (12, 1, 0).
                handle->setPosition(osg::Vec3f(osg::Vec3d((*points)[i]) * world));
                target->addObject(handle.get(), true);
                // Connected after the handle has been positioned and added, so this first
                // placement is not taken for a user's move and written back to the object.
                handle->sigMatrixChanged.connect(data.get(), &iEditingData::slotHandleMoved);
                handle->sigDestroyed.connect(data.get(), &iEditingData::slotHandleRemoved);
                // Appended in index order, which makes the list position equal the handle's index.
                data->addHandle(handle.get());
                handler->initHandle(object, handle.get());
            }
            _data.push_back(data);
        }
    }
}

// The exclusion list is withdrawn first, while _selection still holds the nodes that were excluded
// from snapping.
void iEditingManager::cleanup() {
    iBaseSnap::removeExclusionList(_selection);
    // The records go before the handles. If they were still listening, a handle removal announced
    // by the layer would be treated as a deletion by the user and would remove points from the
    // edited object.
    _data.clear();
    if (iGeometricsLayer* layer = handlesLayer())
        layer->removeAllObjects();
    _selection.clear();
}
