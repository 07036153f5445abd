/*
 * Runs a tool as a state machine fed by clicks, moves and releases. start() opens a run, each
 * release advances the step counter, and the release that reaches the declared count calls end();
 * cancel() and close() are the other ways out. These transitions set the state and positions first
 * and then emit signals and the prompt, so slots see the new values. The preview group hangs in
 * the geometrics layer's interactive group and takes its matrix from the viewer's input plane.
 * Viewer and layers are held by observer pointers, so they are looked up and tested on use.
 */
#include "framework/scene/interaction/iInteractor.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/viewer/iViewer.h"

#include <osg/Camera>
#include <osg/Viewport>

KESTRUM_REGISTER(iInteractor)
KESTRUM_REGISTER(iStackedInteractor)
KESTRUM_REGISTER(iImmediateInteractor)

namespace {
// One point shared by all tools: release() writes it, so a new tool can read where the previous
// one left off.
iIAPoint& lastInputPos() {
    static iIAPoint point;
    return point;
}
} // namespace

iInteractor::iInteractor() : _preview(new iTransformGroup) {}

// _selectionLayer is left out because the copy has connected to no selection signal; its first
// start() then has nothing to disconnect.
iInteractor::iInteractor(const iInteractor& other)
    : Kestrum(other), _numSteps(other._numSteps), _currentStep(other._currentStep),
      _dragging(other._dragging), _clicked(other._clicked), _state(other._state),
      _persistent(other._persistent), _continuous(other._continuous), _linked(other._linked),
      _acceptSnap(other._acceptSnap), _stacked(other._stacked), _immediate(other._immediate),
      _allowConstructionLines(other._allowConstructionLines), _restoreInputPlane(other._restoreInputPlane),
      _iLayerFollowIPlane(other._iLayerFollowIPlane), _lastReleasedPos(other._lastReleasedPos),
      _firstPos(other._firstPos), _currentPos(other._currentPos), _stepDefaultType(other._stepDefaultType),
      _steps(other._steps), _viewer(other._viewer), _preview(other._preview),
      _keyModifiers(other._keyModifiers), _prevIPlane(other._prevIPlane), _snapBehavior(other._snapBehavior),
      _layer(other._layer), _needsUpdate(other._needsUpdate),
      _geometryLayerLocked(other._geometryLayerLocked), _lastMessageType(other._lastMessageType) {}

iInteractor::~iInteractor() = default;

// ---- steps and messages ------------------------------------------------------------------------

namespace {

// A tool changes the document over several inputs after its undo step was stored: the
// step's after-state follows each of them (written when the event loop next runs).
void afterToolInput() {
    iLayersManager* manager = iLayersManager::getInstance();
    if (manager && manager->dbChanged())
        if (iUndoRedoManager* undo = manager->getUndoRedoManager())
            undo->scheduleAfterState();
}

} // namespace

// The limit is tested on each call, so the step count has to be set before the steps are declared.
// With a count of 2, three messages are taken and a fourth is dropped silently; with the default
// count of 0, only one is taken.
void iInteractor::addStep(const QString& message, iInteractorTypes type, const osg::Vec3f& value) {
    const std::size_t n = _steps.size();
    if (_numSteps == -1) {
        if (n > 2)
            return;
    } else if (n > static_cast<std::size_t>(static_cast<unsigned int>(_numSteps))) {
        // k steps keep k + 1 messages, the last one shown when the tool ends; a negative count
        // other than -1 compares as a large unsigned number and accepts every step.
        return;
    }
    _steps.push_back(Step{message, type, value});
}

QString iInteractor::getCurrentMessage() const {
    const int n = static_cast<int>(_steps.size());
    if (n == 0)
        return QString();
    if (_numSteps == -1 && n >= 2)
        return (_state == StateStarted || _state == StateWorking) ? _steps[0].message : _steps[1].message;
    // The counter can run past the declared messages, so it is clamped: with three messages, step
    // 5 shows the last one, index 2. A negative step yields an empty text.
    const int i = std::min(_currentStep, n - 1);
    return i >= 0 ? _steps[i].message : QString();
}

iInteractor::iInteractorTypes iInteractor::getCurrentStepType() const {
    const int n = static_cast<int>(_steps.size());
    if (n == 0)
        return IaNone;
    if (_numSteps == -1)
        return _stepDefaultType;
    const int i = std::min(_currentStep, n - 1);
    return i >= 0 ? _steps[i].type : IaNone;
}

void iInteractor::emitMessage(const QString& message, iInteractor::MessageType type) {
    // emitClosingMessage() tests this type, so a normal prompt sent after a warning lets the
    // closing message through again.
    _lastMessageType = type;
    sigMessageChanged.emit(message, type);
}

// Reaching the count ends the run just as the last release does. With the default count of 0,
// passing 0 therefore calls end().
void iInteractor::setCurrentStep(int k) {
    _currentStep = k;
    if (k == _numSteps)
        end();
    else
        emitCurrentMessage();
}

iIAPoint iInteractor::getLastInputPos() {
    return lastInputPos();
}

void iInteractor::resetLastInputPos() {
    lastInputPos() = iIAPoint();
}

// ---- options -----------------------------------------------------------------------------------

void iInteractor::setContinuos(bool on) {
    _continuous = on;
    sigContinuosChanged.emit(on);
    sigUpdated.emit();
}

void iInteractor::setLinked(bool on) {
    _linked = on;
    sigLinkedChanged.emit(on);
    sigUpdated.emit();
}

void iInteractor::setILayerFollowIPlane(bool on) {
    _iLayerFollowIPlane = on;
    slotUpdateIPlaneMatrix();
}

void iInteractor::setPrevIPlane(iInputPlane* plane) {
    _prevIPlane = plane;
}

iInputPlane* iInteractor::getPrevIPlane() const {
    return _prevIPlane.get();
}

// Handing back the previous value lets a caller restore it after a nested lock.
bool iInteractor::lockGeometricLayer(bool lock) {
    const bool previous = _geometryLayerLocked;
    _geometryLayerLocked = lock;
    return previous;
}

osg::Group* iInteractor::getILayer() const {
    return _preview.get();
}

// ---- state machine -----------------------------------------------------------------------------

void iInteractor::reset() {
    _currentStep = 0;
    _dragging = false;
    _clicked = false;
    _state = StateIdle;
}

// Going from step 2 to 1 keeps the state, while arriving at step 0 goes through reset(), which
// also makes the tool idle and clears the press and drag flags. At step 0 the counter stays where
// it is.
void iInteractor::goBack() {
    if (_currentStep > 0)
        --_currentStep;
    _currentPos = _firstPos;
    if (_currentStep == 0)
        reset();
    _needsUpdate = true;
    emitCurrentMessage();
}

void iInteractor::start() {
    _state = StateStarted;
    // A continuous tool keeps its counter here; after a completed run end() has already set it to
    // 0.
    if (!_continuous)
        _currentStep = 0;
    _firstPos = _currentPos;
    _clicked = false;
    _dragging = false;
    // One connection per layer: a continuous tool starts again after every end.
    if (iGeometricsLayer* old = _selectionLayer.get())
        old->sigObjectsSelectionChanged.disconnect(this);
    // The connected layer is remembered apart from _layer, which may be replaced during the run;
    // the disconnect above must reach the layer that was really connected.
    _selectionLayer = getGeometricsLayer();
    if (iGeometricsLayer* layer = _selectionLayer.get())
        layer->sigObjectsSelectionChanged.connect(this, &iInteractor::slotLayerSelectionChanged);
    emitCurrentMessage();
    sigUpdated.emit();
}

bool iInteractor::click(const iIAPoint& p) {
    // Only the first click of a run sets the first point: the state turns to working right after,
    // so later clicks leave it alone.
    if (_state == StateStarted)
        _firstPos = p;
    _state = StateWorking;
    _currentPos = p;
    _clicked = true;
    sigClicked.emit(p);
    sigUpdated.emit();
    emitCurrentMessage();
    return false;
}

bool iInteractor::move(const iIAPoint& p) {
    _currentPos = p;
    // A drag is a move with the button down; a press without a move leaves the flag as it was.
    if (_clicked)
        _dragging = true;
    sigMoved.emit(p);
    sigUpdated.emit();
    return false;
}

bool iInteractor::release(const iIAPoint& p) {
    _clicked = false;
    _lastReleasedPos = p;
    ++_currentStep;
    _currentPos = p;
    // The shared point is stored before the signal goes out, so a slot of sigReleased that asks
    // for the last input gets this one.
    lastInputPos() = p;
    sigReleased.emit(p);
    sigUpdated.emit();
    afterToolInput();
    // For a tool of two steps the first release counts to 1 and prompts again, the second counts
    // to 2 and ends it. Counts of 0 and -1 are never met by a counter rising from 0, so such a
    // tool goes on until something else ends it.
    if (_currentStep == _numSteps) {
        // Nothing of the tool is touched after end(): a slot of sigEnded may delete it.
        end();
        return false;
    }
    _needsUpdate = true;
    emitCurrentMessage();
    return false;
}

bool iInteractor::keyPressed(int) {
    return false;
}

bool iInteractor::keyReleased(int) {
    return false;
}

void iInteractor::end() {
    // The state changes first, so that what the tool leaves in the status line is its closing
    // message, not the prompt of a step it no longer waits for.
    const QString done = getClosingMessage();
    _state = StateEnded;
    _currentStep = 0;
    _dragging = false;
    _needsUpdate = true;
    emitClosingMessage(done);
    afterToolInput();
    sigEnded.emit();
}

void iInteractor::cancel() {
    // A persistent tool falls back to idle at step 0 and can be used again; another one stays in
    // the canceled state with its counter unchanged.
    if (_persistent)
        reset();
    else
        _state = StateCanceled;
    _needsUpdate = true;
    // A cancelled run completed nothing: its prompt is withdrawn.
    emitClosingMessage(QString());
    sigCanceled.emit();
}

void iInteractor::close() {
    const QString done = getClosingMessage();
    _state = StateClosed;
    emitClosingMessage(done);
    sigClosed.emit();
}

QString iInteractor::getClosingMessage() const {
    const int n = static_cast<int>(_steps.size());
    // An unlimited tool keeps its closing message second; a tool of k steps keeps it after the
    // k prompts, and has earned it only once it has counted them all. The one message of a tool
    // without counted steps is its prompt, unless the tool is immediate: that one never waits
    // for input, and its message says what it did.
    if (_numSteps == -1)
        return n >= 2 ? _steps[1].message : QString();
    if (_numSteps == 0)
        return _immediate && n >= 1 ? _steps[0].message : QString();
    // With two steps and three messages, a counter of 2 passes both tests and gives index 2. A
    // tool ended early, at counter 1, gets an empty text, as does one that declared no message
    // after its prompts.
    if (_numSteps > 0 && _numSteps < n && _currentStep >= _numSteps)
        return _steps[static_cast<std::size_t>(_numSteps)].message;
    return QString();
}

void iInteractor::emitClosingMessage(const QString& message) {
    // A refusal or a failure that the tool reported last stays on show.
    if (_lastMessageType != MsgNormal)
        return;
    emitMessage(message, MsgNormal);
}

int iInteractor::getIPlaneConstraint(int) {
    return 7;
}

bool iInteractor::canAccept() {
    return true;
}

bool iInteractor::canCancel() {
    return true;
}

void iInteractor::init() {}

void iInteractor::doUpdate() {}

void iInteractor::slotLayerSelectionChanged() {
    sigUpdated.emit();
}

// ---- binding -----------------------------------------------------------------------------------

iViewer* iInteractor::getViewer() const {
    return _viewer.get();
}

void iInteractor::setViewer(iViewer* viewer) {
    iViewer* old = _viewer.get();
    // Only a repeated live viewer returns early. Setting null when none is bound still emits the
    // signal.
    if (old && old == viewer)
        return;
    if (old)
        old->sigViewChanged.disconnect(this);
    _viewer = viewer;
    // The new viewer is already stored here, so slots calling getViewer() get it; the old one is
    // passed along since the tool no longer holds it.
    sigViewerChanged.emit(old, viewer);
    if (viewer)
        viewer->sigViewChanged.connect(this, &iInteractor::slotUpdateIPlaneMatrix);
    slotUpdateIPlaneMatrix();
}

void iInteractor::slotUpdateIPlaneMatrix() {
    iViewer* viewer = _viewer.get();
    // Without a viewer the preview keeps the matrix it had last.
    if (!viewer || !_preview)
        return;
    iInputPlane* plane = viewer->getIPlane();
    if (_iLayerFollowIPlane && plane)
        _preview->setMatrix(plane->getMatrix());
    else
        _preview->setMatrix(osg::Matrixd::identity());
}

void iInteractor::setGeometricsLayer(iGeometricsLayer* layer) {
    iGeometricsLayer* old = _layer.get();
    if (old == layer)
        return;
    // The preview leaves the old layer before the new one takes it, so it is not shown in both.
    if (old && _preview)
        old->getInteractiveLayer()->removeChild(_preview.get());
    _layer = layer;
    if (layer && _preview && !layer->getInteractiveLayer()->containsNode(_preview.get()))
        layer->getInteractiveLayer()->addChild(_preview.get());
}

// A layer found by either fallback is stored, so later calls return it directly until it is
// destroyed or replaced.
iGeometricsLayer* iInteractor::getGeometricsLayer() {
    if (iGeometricsLayer* layer = _layer.get())
        return layer;
    if (iViewer* viewer = _viewer.get())
        if (auto* model = dynamic_cast<iGeometricsLayer*>(viewer->getViewModel())) {
            _layer = model;
            return model;
        }
    if (auto* registered = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"))) {
        _layer = registered;
        return registered;
    }
    return nullptr;
}

void iInteractor::detachPreview() {
    iGeometricsLayer* layer = _layer.get();
    if (layer && _preview) {
        // The group is emptied as well as removed, so no preview geometry stays behind in it.
        _preview->removeChildren(0, _preview->getNumChildren());
        layer->getInteractiveLayer()->removeChild(_preview.get());
    }
}

osg::Matrixd iInteractor::getLocalToWorldMatrix() {
    if (iViewer* viewer = _viewer.get())
        if (iInputPlane* plane = viewer->getIPlane())
            return plane->getWorldMatrix();
    return osg::Matrixd::identity();
}

osg::Matrixd iInteractor::getWorldToLocalMatrix() {
    if (iViewer* viewer = _viewer.get())
        if (iInputPlane* plane = viewer->getIPlane())
            return plane->getInverseWorldMatrix();
    return osg::Matrixd::identity();
}

osg::Matrixd iInteractor::computeIPlaneMatrix(const osg::Vec3f& origin, const osg::Vec3f& direction) {
    osg::Vec3f d = direction;
    if (d.length() > 0.f)
        d.normalize();
    if (d.length() < 1e-5f)
        return osg::Matrixd::translate(osg::Vec3d(origin));
    osg::Vec3f n(0, 0, 1);
    if (iViewer* viewer = _viewer.get())
        if (iInputPlane* plane = viewer->getIPlane())
            n = plane->getNormal();
    // For unit vectors this length is the sine of the angle between them, so the test below
    // catches directions almost parallel to the normal.
    osg::Vec3f a = d ^ n;
    // Along the normal (or without one) the frame's Y and Z axes vanish.
    if (a.length() < 1e-5f)
        return osg::Matrixd::translate(osg::Vec3d(origin));
    a.normalize();
    osg::Vec3f b = a ^ d;
    b.normalize();
    // The rows are the X, Y and Z axes and the origin. For direction (1, 0, 0) and normal (0, 0,
    // 1), a is (0, -1, 0) and b is (0, 0, 1); negating a gives Y = (0, 1, 0) and keeps the frame
    // right-handed.
    return osg::Matrixd(d.x(), d.y(), d.z(), 0.0, -a.x(), -a.y(), -a.z(), 0.0, b.x(), b.y(), b.z(), 0.0, origin.x(),
                        origin.y(), origin.z(), 1.0);
}

bool iInteractor::project3DTo2D(const osg::Vec3f& world, osg::Vec3f& window) {
    iViewer* viewer = _viewer.get();
    if (!viewer)
        return false;
    osg::Camera* camera = viewer->getCamera();
    if (!camera || !camera->getViewport())
        return false;
    // Row vectors apply the matrices from left to right: view, projection, window. Multiplying a
    // Vec3d by the product also divides by w, which perspective needs.
    const osg::Matrixd m =
        camera->getViewMatrix() * camera->getProjectionMatrix() * camera->getViewport()->computeWindowMatrix();
    window = osg::Vec3f(osg::Vec3d(world) * m);
    return true;
}

void iInteractor::storeForUndo(const std::string& name, iUndoStepKind kind) {
    if (iLayersManager* manager = iLayersManager::getInstance())
        manager->storeForUndo(name, kind);
}

void iInteractor::cancelUndoStore() {
    if (iLayersManager* manager = iLayersManager::getInstance())
        manager->cancelUndoStore();
}

// ---- running modes -----------------------------------------------------------------------------

iStackedInteractor::iStackedInteractor() {
    setStacked(true);
}

iStackedInteractor::~iStackedInteractor() = default;

iImmediateInteractor::iImmediateInteractor() {
    setImmediate(true);
    setAllowConstructionLines(false);
}

iImmediateInteractor::~iImmediateInteractor() = default;
