#pragma once
// Manipulators: small drawn widgets placed on the selected objects of a view (the translation
// manipulators draw arrows). Clicking one of their parts starts a drag tool that changes the
// selected objects.
//
// - iBaseManipulator: the base. A subclass draws its parts and adds its child manipulators in
//   buildGeometry (which runs once the manipulator sits in the interactive group and knows its
//   targets), and makes the drag tool in execute: it binds the tool to the manipulator's
//   geometrics layer, pushes it onto the interactor manager and returns it. The viewer's event
//   handler picks the manipulator under the cursor and calls start.
// - GantorManager: the process-wide manager. It watches the selection of one geometrics layer,
//   makes the manipulator registered for the class of the selected objects, puts it into the
//   layer's interactive group and attaches it to them; it follows the first of them.
//
// Manipulators are never stored (no stream record of their own): they live only in the
// interactive group. GUI thread only.

#include "korrin_export.h"

#include "framework/scene/document/iTransformGroup.h"

#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <map>
#include <string>
#include <utility>
#include <vector>

class iGeometricsLayer;
class iIAPoint;
class iInteractor;
class iViewerEventHandler;

class KORRIN_EXPORT iBaseManipulator : public iTransformGroup {
    KORRIN_CLASS(iBaseManipulator, iTransformGroup, 1)

public:
    using TargetList = std::vector<osg::ref_ptr<osg::Node>>;

    iBaseManipulator();
    // The transform only: fresh signals, no children, no targets, no layer.
    iBaseManipulator(const iBaseManipulator& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Emitted by start once the drag tool exists, by stop, and for each update of the running
    // drag tool; the argument is this manipulator.
    sigslot::signal1<iBaseManipulator*> sigExecuted;
    sigslot::signal1<iBaseManipulator*> sigStopped;
    sigslot::signal1<iBaseManipulator*> sigInteractorStateChanged;

    // Draws the parts and adds the child manipulators; nothing here.
    virtual void buildGeometry();
    // Makes, binds and pushes the drag tool for a press at `point` (the manipulator's origin in
    // world coordinates) with the event's key-modifier code; null here.
    virtual iInteractor* execute(const iIAPoint& point, unsigned int keyMask);
    // While inactive, start does nothing.
    virtual bool isActive() const { return _active; }
    virtual void setActive(bool active) { _active = active; }
    // Follows the first target: its rotation and translation, without its scale.
    virtual void slotTargetMatrixChanged(iTransformGroup* changed);

    // Appends a child manipulator and hangs it under this node; the parent mirrors the child's
    // drags (in progress while one runs).
    void addManipulator(iBaseManipulator* child);
    const std::vector<osg::ref_ptr<iBaseManipulator>>& getChildManipulators() const { return _children; }
    bool inProgress() const { return _inProgress; }
    // The list handed out by the manager; null before.
    const TargetList* getTargets() const { return _targets; }
    // Null when none is bound or it is gone.
    iGeometricsLayer* getGeometricsLayer() const { return _layer.get(); }

protected:
    friend class GantorManager;
    friend class iViewerEventHandler;

    ~iBaseManipulator() override;

    // Begins a drag; false when inactive or when execute gives no tool (then the manipulator is
    // shown again and the targets are snapped to again).
    bool start(const iIAPoint& point, unsigned int keyMask);
    void setGeometricsLayer(iGeometricsLayer* layer);
    // Emits sigInteractorStateChanged with this manipulator.
    void interactorStateChanged();

    // Slots.
    // Ends a drag: the targets are snapped to again, the current manipulator shown and rebuilt.
    void stop();
    void slotSetTargets(TargetList* targets);
    void slotChildExecuted(iBaseManipulator* child);
    void slotChildStopped(iBaseManipulator* child);
    void slotChildInteractorStateChanged(iBaseManipulator* child);

private:
    // This manipulator's list, else that of the nearest manipulator above it that has one.
    TargetList* findTargets();

    bool _inProgress = false;
    bool _active = true;
    std::vector<osg::ref_ptr<iBaseManipulator>> _children;
    TargetList* _targets = nullptr;
    // What start excluded from snapping.
    TargetList _excluded;
    osg::observer_ptr<iGeometricsLayer> _layer;
};

class KORRIN_EXPORT GantorManager : public Kestrum {
    KESTRUM_DECLARE(GantorManager, Kestrum, 1)

public:
    // Unbound, no manipulator; the first manager constructed is the instance.
    GantorManager();
    GantorManager(const GantorManager& other);
    GantorManager(GantorManager&& other) noexcept;
    GantorManager& operator=(const GantorManager& other);
    GantorManager& operator=(GantorManager&& other) noexcept;
    ~GantorManager() override;

    static GantorManager* getInstance();

    // Watches the layer's selection (null unbinds); the manipulator leaves the old layer's
    // interactive group. Nothing is rebuilt until the next change of the selection.
    void setGeometricsLayer(iGeometricsLayer* layer);
    iGeometricsLayer* getGeometricsLayer() const { return _layer.get(); }
    // The manipulator last made; it may have left the scene since (empty selection).
    iBaseManipulator* getCurrentManipulator() const { return _current.get(); }
    const iBaseManipulator::TargetList& getTargets() const { return _targets; }
    // Rebuilds at once.
    void updateCurrentManipulator() { slotLayerSelectionChanged(); }

    // False when either class is not registered or the manipulator class does not derive from
    // "iBaseManipulator" (nothing changes then), and when the pair (object class, key) had an
    // entry already (its manipulator class is replaced).
    static bool registerObjectManipulator(const char* objectClass, const char* manipulatorClass,
                                          const char* key);
    // The class made when none is registered for the selected class.
    static void setDefaultObjectManipulator(const char* manipulatorClass);

protected:
    // A new manipulator of the class registered for the pair; null when there is none or the
    // object made is no manipulator.
    iBaseManipulator* getManipulator(const char* objectClass, const char* key);

    // Slot: rebuilds the manipulator for the selection.
    void slotLayerSelectionChanged();

private:
    osg::observer_ptr<iGeometricsLayer> _layer;
    osg::ref_ptr<iBaseManipulator> _current;
    iBaseManipulator::TargetList _targets;
};
