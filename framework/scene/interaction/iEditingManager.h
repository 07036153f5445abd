#pragma once
// Object editing: the mode in which the points of the selected geometric objects become edit
// handles that the user drags or deletes. The option panel of geometric objects switches it on
// with the class of one of the geometry handlers registered for the selection's class, and off
// again when the selection changes; loading a document, undo and redo switch it off too.
//
// While editing is on, the selection tool, the interactor manager and the manipulators manager
// work in the editing layer of the selection tool's geometrics layer, which holds one handle per
// point. A moved handle moves its point through the handler, a deleted handle deletes it. The
// main window follows sigEditingStarted and sigEditingEnded to show the editing layer.
//
// Editing is switched on only while exactly one tool is on the interactor stack and that tool is
// the selection tool "iSelectIA" with a geometrics layer; a refused request changes nothing, so
// getEditing() stays false and a later request may succeed. Cancelling the selection tool
// (Escape in the view, or another tool pushed over it) ends editing, as Escape ends every other
// tool: the selection tool then works in the document's layer again. The selection tool is watched: once
// it is deleted, getWorkingLayer() answers null and switching off restores the managers' layers
// without touching it.
//
// GUI thread only.

#include "korrin_export.h"

#include "platform/kestrum/Kestrum.h"
#include "platform/nodwell/sigslot.h"

#include <osg/Node>
#include <osg/Referenced>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <string>
#include <vector>

class iGeometricGroup;
class iGeometricsLayer;
class iGeometryHandler;
class iInteractor;
class iTransformGroup;

// One edited object: the handler that reported its points, the object, and its handles in point
// order (the position in the list is each handle's index).
class KORRIN_EXPORT iEditingData : public Kestrum, public osg::Referenced {
    KESTRUM_DECLARE(iEditingData, Kestrum, 1)

public:
    iEditingData();
    iEditingData(iGeometryHandler* handler, iGeometricGroup* object);

    iGeometryHandler* getHandler() const;
    iGeometricGroup* getObject() const;
    const std::vector<osg::ref_ptr<osg::Node>>& getHandles() const { return _handles; }
    void addHandle(osg::Node* handle) { _handles.emplace_back(handle); }

    // Slots. A moved handle: the handler's setHandle with the handle's index and its position in
    // the object's own frame, then the object's geometry update.
    void slotHandleMoved(iTransformGroup* handle);
    // A removed handle of this record: out of the list, the handler's deleteHandle with its
    // index, the rest renumbered 0, 1, ..., then the object's geometry update. Anything else
    // (another record's handle, a handle being destroyed) is ignored.
    void slotHandleRemoved(Kestrum* removed);

protected:
    ~iEditingData() override;

private:
    osg::ref_ptr<iGeometryHandler> _handler;
    osg::ref_ptr<iGeometricGroup> _object;
    std::vector<osg::ref_ptr<osg::Node>> _handles;
};

class KORRIN_EXPORT iEditingManager : public Kestrum {
    KESTRUM_DECLARE(iEditingManager, Kestrum, 1)

public:
    // The first manager constructed is the instance; the library makes one when it is loaded.
    iEditingManager();
    iEditingManager(const iEditingManager& other);
    iEditingManager& operator=(const iEditingManager& other);
    ~iEditingManager() override;

    static iEditingManager* getInstance();

    sigslot::signal0<> sigEditingStarted;
    sigslot::signal0<> sigEditingEnded;

    // Switches editing on for the selection, with the geometry handler class `handlerClass`, or
    // off (the name is then ignored). Nothing when `on` is the current state.
    void setEditing(bool on, const std::string& handlerClass);
    bool getEditing() const { return _editing; }
    // The editing tool's geometrics layer (the editing layer while editing is on); null when no
    // editing tool was ever set or it has been deleted.
    iGeometricsLayer* getWorkingLayer() const;

    // The records of the objects being edited (for the views that show them).
    const std::vector<osg::ref_ptr<iEditingData>>& getEditingData() const { return _data; }

protected:
    void beginEditingState(const std::string& handlerClass);
    void endEditingState();
    void buildHandles(const std::string& handlerClass);
    void cleanup();

public:
    // Slots.
    // A document load, undo or redo: editing ends.
    void slotLayerStateChanged();
    // A handle removed from the editing layer tells its record.
    void slotObjectRemoved(osg::Node* node);
    // The editing tool is being destroyed.
    void slotToolDestroyed(Kestrum* tool);
    // The editing tool was cancelled: editing ends.
    void slotToolCanceled();

private:
    void watchTool(iInteractor* tool);
    // The layer the handles live in: the editing layer of the edited layer, and never another
    // one (cleaning up empties it).
    iGeometricsLayer* handlesLayer() const;

    bool _editing = false;
    iInteractor* _tool = nullptr;
    osg::observer_ptr<iGeometricsLayer> _editedLayer;
    osg::observer_ptr<iGeometricsLayer> _editingLayer;
    osg::observer_ptr<iGeometricsLayer> _savedFixedLayer;
    osg::observer_ptr<iGeometricsLayer> _savedManipulatorsLayer;
    std::vector<osg::ref_ptr<iEditingData>> _data;
    std::vector<osg::ref_ptr<osg::Node>> _selection;
    bool _savedLock = false;
};
