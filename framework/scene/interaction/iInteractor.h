#pragma once
// Interactors: every tool and command of the system. A tool declares its input steps with their
// prompts, counts the releases it received, runs a six-state machine, previews in a group of its
// own (shown in the interactive group of its geometrics layer), is bound to a viewer and its
// working plane, and marks its undo step through the layers manager. The interactor manager owns
// the pushed tools and drives them; the viewer's event handler and the typed input feed them.
//
// Two running modes have their own classes: a stacked tool runs above the current one, which
// resumes when it ends; an immediate tool runs to its end at once when it is pushed.
//
// GUI thread only.

#include "korrin_export.h"

#include "framework/scene/document/iUndoStepKind.h"

#include "platform/kestrum/Kestrum.h"
#include "platform/nodwell/sigslot.h"

#include <osg/Matrixd>
#include <osg/Vec3f>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <QString>

#include <string>
#include <vector>

namespace osg {
class Group;
}
class iGeometricsLayer;
class iInputPlane;
class iInteractorManager;
class iTransformGroup;
class iViewer;

// One input point of a tool: the cursor in normalised viewport coordinates and in window pixels
// (z = 0 for both), the point in the coordinates of the viewer's working plane and in world
// coordinates.
class KORRIN_EXPORT iIAPoint {
public:
    iIAPoint() = default;
    iIAPoint(const osg::Vec3f& viewportPos, const osg::Vec3f& windowPos, const osg::Vec3f& localPos,
             const osg::Vec3f& globalPos)
        : _viewportPos(viewportPos), _windowPos(windowPos), _localPos(localPos), _globalPos(globalPos) {}

    osg::Vec3f getViewportPos() const { return _viewportPos; }
    osg::Vec3f getWindowPos() const { return _windowPos; }
    osg::Vec3f getLocalPos() const { return _localPos; }
    osg::Vec3f getGlobalPos() const { return _globalPos; }
    void setViewportPos(const osg::Vec3f& p) { _viewportPos = p; }
    void setWindowPos(const osg::Vec3f& p) { _windowPos = p; }
    void setLocalPos(const osg::Vec3f& p) { _localPos = p; }
    void setGlobalPos(const osg::Vec3f& p) { _globalPos = p; }

private:
    osg::Vec3f _viewportPos{0, 0, 0};
    osg::Vec3f _windowPos{0, 0, 0};
    osg::Vec3f _localPos{0, 0, 0};
    osg::Vec3f _globalPos{0, 0, 0};
};

class KORRIN_EXPORT iInteractor : public Kestrum {
    KESTRUM_DECLARE(iInteractor, Kestrum, 1)

public:
    // 0 a step prompt; 1 input the tool refuses; 2 a command that failed.
    enum MessageType { MsgNormal = 0, MsgWarning = 1, MsgError = 2 };
    // What typed input of a step expects.
    enum iInteractorTypes { IaNone = 0, IaInteger = 1, IaValue = 2, IaPoint2D = 3, IaPoint3D = 4 };
    enum State {
        StateIdle = 0,
        StateStarted = 1,
        StateWorking = 2,
        StateEnded = 3,
        StateClosed = 4,
        StateCanceled = 5
    };

    // One declared input step; the point is stored with the step and never read here.
    struct Step {
        QString message;
        iInteractorTypes type = IaNone;
        osg::Vec3f value{0, 0, 0};
    };

    iInteractor();
    // Every field and reference (the preview group is shared, not cloned); no connections.
    iInteractor(const iInteractor& other);
    ~iInteractor() override;

    // ---- signals, in this order ------------------------------------------------------------
    sigslot::signal2<QString, iInteractor::MessageType> sigMessageChanged;
    sigslot::signal1<bool> sigContinuosChanged;
    sigslot::signal1<bool> sigLinkedChanged;
    sigslot::signal1<iIAPoint> sigMoved;
    sigslot::signal1<iIAPoint> sigClicked;
    sigslot::signal1<iIAPoint> sigReleased;
    sigslot::signal0<> sigCanceled;
    sigslot::signal0<> sigEnded;
    sigslot::signal0<> sigClosed;
    sigslot::signal0<> sigUpdated;
    sigslot::signal2<iViewer*, iViewer*> sigViewerChanged;

    // ---- the tool's operations ---------------------------------------------------------------
    virtual void reset();
    virtual void goBack();
    virtual void start();
    virtual bool move(const iIAPoint& p);
    virtual bool click(const iIAPoint& p);
    virtual bool release(const iIAPoint& p);
    virtual bool keyPressed(int key);
    virtual bool keyReleased(int key);
    virtual void cancel();
    virtual void end();
    virtual void close();
    // The axes along which the point may move away from the last released point, once `step` is
    // complete; 7 (no constraint) here.
    virtual int getIPlaneConstraint(int step);
    virtual bool canAccept();
    virtual bool canCancel();

    // ---- options -----------------------------------------------------------------------------
    void setNumSteps(int n) { _numSteps = n; }
    int getNumSteps() const { return _numSteps; }
    // Stores, then emits sigContinuosChanged and sigUpdated.
    void setContinuos(bool on);
    bool isContinuos() const { return _continuous; }
    // Stores, then emits sigLinkedChanged and sigUpdated.
    void setLinked(bool on);
    bool isLinked() const { return _linked; }
    void setPersistent(bool on) { _persistent = on; }
    bool isPersistent() const { return _persistent; }
    void setStacked(bool on) { _stacked = on; }
    bool isStacked() const { return _stacked; }
    void setImmediate(bool on) { _immediate = on; }
    bool isImmediate() const { return _immediate; }
    void setAcceptSnap(bool on) { _acceptSnap = on; }
    bool getAcceptSnap() const { return _acceptSnap; }
    void setAllowConstructionLines(bool on) { _allowConstructionLines = on; }
    bool getAllowConstructionLines() const { return _allowConstructionLines; }
    void setRestoreInputPlane(bool on) { _restoreInputPlane = on; }
    bool getRestoreInputPlane() const { return _restoreInputPlane; }
    // Stores and recomputes the preview matrix at once.
    void setILayerFollowIPlane(bool on);
    bool getILayerFollowIPlane() const { return _iLayerFollowIPlane; }
    // An iBaseSnap::iOrthoSnapBevahior value.
    void setSnapBevahior(unsigned int behavior) { _snapBehavior = behavior; }
    unsigned int getSnapBevahior() const { return _snapBehavior; }
    // Bit 1 Ctrl, 2 Shift, 4 Alt, of the last viewer event.
    void setKeyModifiers(unsigned int modifiers) { _keyModifiers = modifiers; }
    unsigned int getKeyModifiers() const { return _keyModifiers; }
    void setStepDefaultType(iInteractorTypes type) { _stepDefaultType = type; }
    iInteractorTypes getStepDefaultType() const { return _stepDefaultType; }
    void setPrevIPlane(iInputPlane* plane);
    iInputPlane* getPrevIPlane() const;
    // Returns the previous lock.
    bool lockGeometricLayer(bool lock);
    bool isGeometryLayerLocked() const { return _geometryLayerLocked; }
    void update() { _needsUpdate = true; }
    bool getNeedsUpdate() const { return _needsUpdate; }

    // ---- read-outs ---------------------------------------------------------------------------
    int getState() const { return _state; }
    int getCurrentStep() const { return _currentStep; }
    bool getClicked() const { return _clicked; }
    bool getDragging() const { return _dragging; }
    iIAPoint getCurrentPos() const { return _currentPos; }
    iIAPoint getLastReleasedPos() const { return _lastReleasedPos; }
    iIAPoint getFirstPos() const { return _firstPos; }
    // The preview group; null when there is none.
    osg::Group* getILayer() const;
    // Null when none is bound or it is gone.
    iViewer* getViewer() const;
    // The stored layer when alive; else the viewer's model when it is a geometrics layer; else
    // the layer registered as "iGeometricsLayer"; each found layer is stored. Null when none.
    iGeometricsLayer* getGeometricsLayer();
    QString getCurrentMessage() const;
    iInteractorTypes getCurrentStepType() const;
    const std::vector<Step>& getSteps() const { return _steps; }

    // The point of the last release of any tool.
    static iIAPoint getLastInputPos();
    // Back to zero (for a new document, and between tests).
    static void resetLastInputPos();

    // ---- binding -----------------------------------------------------------------------------
    void setViewer(iViewer* viewer);
    // Moves the preview group from the old layer's interactive group to the new one's.
    void setGeometricsLayer(iGeometricsLayer* layer);
    // The world matrix of the viewer's working plane and its inverse; identity without a viewer.
    osg::Matrixd getLocalToWorldMatrix();
    osg::Matrixd getWorldToLocalMatrix();
    // A frame at `origin` whose X axis is `direction` and whose Z axis is the working plane's
    // normal ((0, 0, 1) without a viewer) made perpendicular to it. A zero direction, or one
    // parallel to the normal, gives a pure translation.
    osg::Matrixd computeIPlaneMatrix(const osg::Vec3f& origin, const osg::Vec3f& direction);

protected:
    friend class iInteractorManager;

    // Called once by the manager while it pushes the tool; nothing here.
    virtual void init();
    // Called by the manager's loop to rebuild the preview; nothing here.
    virtual void doUpdate();

    // See the source for the limits on the number of steps.
    void addStep(const QString& message, iInteractorTypes type = IaPoint3D,
                 const osg::Vec3f& value = osg::Vec3f(0, 0, 0));
    void clearSteps() { _steps.clear(); }
    // Ends the tool when k equals numSteps, else shows the step's message.
    void setCurrentStep(int k);
    void emitMessage(const QString& message, iInteractor::MessageType type);
    void storeForUndo(const std::string& name, iUndoStepKind kind = iUndoStepKind::Model);
    void cancelUndoStore();
    // The window position of a world point; false without a viewer or a viewport.
    bool project3DTo2D(const osg::Vec3f& world, osg::Vec3f& window);

    // Takes the preview group out of the layer's interactive group (a tool deleted without ever
    // standing on the manager's stack).
    void detachPreview();

    // Ends a press that will get no release (the release went elsewhere): the button counts as
    // up again, so that the next move is no drag.
    void leavePress() {
        _clicked = false;
        _dragging = false;
    }

public:
    // Slots.
    void slotLayerSelectionChanged();
    void slotUpdateIPlaneMatrix();

private:
    void emitCurrentMessage() { emitMessage(getCurrentMessage(), MsgNormal); }
    // What end() and close() leave in the status line: the message declared after the last step
    // (the second one of an unlimited tool, the only one of an immediate tool) once the tool has
    // counted all its steps, else an empty text, so that no prompt outlives the run.
    QString getClosingMessage() const;
    // Sends the closing message, unless the tool's last message was a warning or an error: that
    // one stays on show.
    void emitClosingMessage(const QString& message);

    int _numSteps = 0;
    int _currentStep = 0;
    bool _dragging = false;
    bool _clicked = false;
    int _state = StateIdle;
    bool _persistent = false;
    bool _continuous = false;
    bool _linked = false;
    bool _acceptSnap = true;
    bool _stacked = false;
    bool _immediate = false;
    bool _allowConstructionLines = true;
    bool _restoreInputPlane = false;
    bool _iLayerFollowIPlane = true;
    iIAPoint _lastReleasedPos;
    iIAPoint _firstPos;
    iIAPoint _currentPos;
    iInteractorTypes _stepDefaultType = IaPoint3D;
    std::vector<Step> _steps;
    osg::observer_ptr<iViewer> _viewer;
    osg::ref_ptr<iTransformGroup> _preview;
    unsigned int _keyModifiers = 0;
    osg::ref_ptr<iInputPlane> _prevIPlane;
    unsigned int _snapBehavior = 0;
    osg::observer_ptr<iGeometricsLayer> _layer;
    // The layer whose selection signal start() connected.
    osg::observer_ptr<iGeometricsLayer> _selectionLayer;
    bool _needsUpdate = true;
    bool _geometryLayerLocked = false;
    // The type of the message the tool sent last.
    MessageType _lastMessageType = MsgNormal;
};

// Runs on top of the current tool, which resumes when it ends.
class KORRIN_EXPORT iStackedInteractor : public iInteractor {
    KESTRUM_DECLARE(iStackedInteractor, iInteractor, 1)

public:
    iStackedInteractor();
    ~iStackedInteractor() override;
};

// Runs to its end at once when it is pushed; no construction lines.
class KORRIN_EXPORT iImmediateInteractor : public iInteractor {
    KESTRUM_DECLARE(iImmediateInteractor, iInteractor, 1)

public:
    iImmediateInteractor();
    ~iImmediateInteractor() override;
};
