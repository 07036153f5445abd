/*
 * Drives tools from push to deletion. pushInteractor binds a tool to a layer and viewer, then
 * either runs it on the spot or stacks it and makes it current; loop later looks at the current
 * tool's state and updates, restarts, resets or pops it. Each change of current tool is announced
 * before _current is altered. Messages pass through interactorMessageChanged, where the holding
 * flag keeps a finished tool's last message from being replaced by the prompt of the tool below,
 * so the flag has to be set before that tool becomes current.
 */
#include "framework/scene/interaction/iInteractorManager.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iBaseSnap.h"
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/interaction/iInteractorInputHandler.h"
#include "framework/scene/viewer/iViewer.h"

#include <osg/Group>

#include <cstring>

namespace {
// Returns a reference to the pointer, so that the constructor and destructor can assign the
// instance through it.
iInteractorManager*& interactorManagerSlot() {
    static iInteractorManager* manager = nullptr;
    return manager;
}
} // namespace

iInteractorManager::iInteractorManager() {
    interactorManagerSlot() = this;
}

iInteractorManager::~iInteractorManager() {
    // The tools still on the stack are left alone (the process is ending).
    if (interactorManagerSlot() == this)
        interactorManagerSlot() = nullptr;
}

iInteractorManager* iInteractorManager::getInteractorManager() {
    return interactorManagerSlot();
}

void iInteractorManager::setCurrentViewer(iViewer* viewer) {
    // Returning early for the same viewer keeps its signal from being connected a second time.
    if (viewer == _currentViewer)
        return;
    if (_currentViewer)
        _currentViewer->sigDestroyed.disconnect(this);
    _currentViewer = viewer;
    if (_currentViewer)
        _currentViewer->sigDestroyed.connect(this, &iInteractorManager::slotCurrentViewerDestroyed);
}

void iInteractorManager::slotCurrentViewerDestroyed(Kestrum* viewer) {
    // The comparison is made on base pointers, so the viewer being destroyed is never cast down to
    // iViewer.
    if (viewer && static_cast<Kestrum*>(_currentViewer) == viewer)
        _currentViewer = nullptr;
}

void iInteractorManager::setLayersManager(iLayersManager* manager) {
    _layersManager = manager;
    if (manager)
        manager->aboutToEmptyLayers.connect(this, &iInteractorManager::slotCancelAllInteractors);
}

void iInteractorManager::setCurrentInteractor(iInteractor* tool) {
    // Emitted while _current is still the outgoing tool, so listeners can still reach it through
    // getCurrentInteractor.
    sigCurrentInteractorChanging.emit();
    _current = tool;
    if (tool) {
        iBaseSnap::setOrthoSnapBevahior(static_cast<iBaseSnap::iOrthoSnapBevahior>(tool->getSnapBevahior()));
        interactorMessageChanged(tool->getCurrentMessage(), iInteractor::MsgNormal);
    }
}

void iInteractorManager::holdFinalMessage(const iInteractor* finished) {
    const int state = finished->getState();
    // A cancelled tool holds nothing back, while an immediate one counts as done whatever its
    // state.
    const bool done = state == iInteractor::StateEnded || state == iInteractor::StateClosed ||
                      finished->isImmediate();
    if (done && !_lastMessage.isEmpty())
        _holdingMessage = true;
}

void iInteractorManager::userActed() {
    if (!_holdingMessage)
        return;
    // The flag must be cleared first, or interactorMessageChanged would drop the prompt sent
    // below.
    _holdingMessage = false;
    if (_current)
        interactorMessageChanged(_current->getCurrentMessage(), iInteractor::MsgNormal);
}

bool iInteractorManager::pushInteractor(iInteractor* tool, bool cancelCurrent) {
    if (!tool)
        return false;
    // 1. The layer: the viewer's model unless a fixed layer is set, else the tool's own.
    iGeometricsLayer* layer = nullptr;
    if (_currentViewer && !_fixedLayer)
        layer = dynamic_cast<iGeometricsLayer*>(_currentViewer->getViewModel());
    if (!layer)
        layer = tool->getGeometricsLayer();
    // This exit comes before any call that changes the tool, which the caller still owns.
    if (!layer)
        return false;

    // 2.-4. Binding.
    tool->setGeometricsLayer(layer);
    tool->setViewer(_currentViewer);
    tool->init();
    // The viewer's plane is saved before the tool works with it; popInteractor puts it back.
    if (_currentViewer && tool->getRestoreInputPlane())
        tool->setPrevIPlane(_currentViewer->getIPlane());
    iBaseSnap::setOrthoSnapBevahior(static_cast<iBaseSnap::iOrthoSnapBevahior>(tool->getSnapBevahior()));

    // 5. The same stacked tool is running already.
    if (_current && tool->isStacked() && std::strcmp(_current->getClassName(), tool->getClassName()) == 0) {
        // The tool is already bound and initialised here, so its preview is detached before it is
        // deleted.
        tool->detachPreview();
        delete tool;
        return false;
    }

    // 6. Immediate: run at once, never on the stack.
    if (tool->isImmediate()) {
        // Connected before start, so that messages sent during start and end reach the user; the
        // hold is lifted for the same reason.
        tool->sigMessageChanged.connect(this, &iInteractorManager::interactorMessageChanged);
        _holdingMessage = false;
        setCurrentInteractor(tool);
        tool->start();
        tool->end();
        sigInteractorFinished.emit();
        // The hold must precede setCurrentInteractor, whose prompt for the tool below would
        // otherwise replace the result just shown.
        holdFinalMessage(tool);
        if (!_stack.isEmpty()) {
            setCurrentInteractor(_stack.last());
        } else {
            sigCurrentInteractorChanging.emit();
            _current = nullptr;
        }
        tool->detachPreview();
        delete tool;
        return true;
    }

    // 7. Any other tool goes on the stack, idle until its first viewer event.
    if (cancelCurrent && !tool->isStacked()) {
        // The pop removes the cancelled tool at once instead of waiting for loop. A persistent
        // tool is cancelled too but stays on the stack, under the new one.
        cancelCurrentInteractor();
        popInteractor();
    }
    _holdingMessage = false;
    _stack.append(tool);
    osg::Group* interactive = layer->getInteractiveLayer();
    if (osg::Group* preview = tool->getILayer(); preview && !interactive->containsNode(preview))
        interactive->addChild(preview);
    tool->sigMessageChanged.connect(this, &iInteractorManager::interactorMessageChanged);
    tool->sigMoved.connect(this, &iInteractorManager::slotInteractorMoved);
    tool->sigClicked.connect(this, &iInteractorManager::slotInteractorClicked);
    tool->sigReleased.connect(this, &iInteractorManager::slotInteractorReleased);
    setCurrentInteractor(tool);
    sigInteractorStarted.emit();
    return true;
}

void iInteractorManager::popInteractor() {
    if (_stack.isEmpty()) {
        sigCurrentInteractorChanging.emit();
        _current = nullptr;
        return;
    }
    iInteractor* tool = _stack.last();
    // A slot of a signal emitted below may call back into this method; the second test stops it
    // from removing and deleting the same tool again.
    if (tool->isPersistent() || tool == _popping)
        return;
    _popping = tool;
    iGeometricsLayer* layer = tool->getGeometricsLayer();
    // Listeners are told while the tool is still alive, current and on the stack.
    sigInteractorFinished.emit();
    _stack.removeOne(tool);
    if (layer) {
        if (osg::Group* preview = tool->getILayer()) {
            preview->removeChildren(0, preview->getNumChildren());
            layer->getInteractiveLayer()->removeChild(preview);
        }
    }
    if (iViewer* viewer = tool->getViewer(); viewer && tool->getRestoreInputPlane())
        viewer->setIPlane(tool->getPrevIPlane());
    // Reads the finished tool's state, so it runs before the delete, and before the tool below can
    // send its prompt.
    holdFinalMessage(tool);
    if (!_stack.isEmpty()) {
        setCurrentInteractor(_stack.last());
        sigInteractorStarted.emit();
    } else {
        sigCurrentInteractorChanging.emit();
        _current = nullptr;
    }
    _popping = nullptr;
    // Deleted last, once neither the stack nor _current refers to it and the listeners have run.
    delete tool;
}

void iInteractorManager::loop() {
    // Takes at most one of the actions below per call, so a tool that ends during doUpdate is
    // dealt with on a later call.
    iInteractor* tool = _current;
    if (!tool)
        return;
    const int state = tool->getState();
    if ((state == iInteractor::StateStarted || state == iInteractor::StateWorking) && tool->getNeedsUpdate()) {
        tool->doUpdate();
        tool->_needsUpdate = false;
    } else if (state == iInteractor::StateEnded) {
        if (tool->isContinuos()) {
            // The position is copied before start, then fed back so that the restarted tool begins
            // where the last run ended, without waiting for the mouse.
            const iIAPoint at = tool->getCurrentPos();
            tool->start();
            tool->move(at);
        } else if (tool->isPersistent()) {
            tool->reset();
        } else {
            popInteractor();
        }
    } else if (state == iInteractor::StateClosed || state == iInteractor::StateCanceled) {
        // Closing or cancelling ends even a continuous tool; a persistent one is left in place by
        // popInteractor.
        popInteractor();
    }
}

void iInteractorManager::clearTypedInput() {
    if (_inputHandler)
        _inputHandler->setDefaultData(std::string());
}

void iInteractorManager::cancelCurrentInteractor() {
    if (!_current)
        return;
    clearTypedInput();
    _current->cancel();
}

void iInteractorManager::closeCurrentInteractor() {
    if (!_current)
        return;
    clearTypedInput();
    _current->close();
}

void iInteractorManager::slotCancelAllInteractors() {
    cancelCurrentInteractor();
}

void iInteractorManager::emitMessage(const QString& message, iInteractor::MessageType type) {
    // Sent directly: the hold does not stop it and _lastMessage does not record it, so a warning
    // about typed text never becomes a held final message.
    sigMessageChanged.emit(message, type);
}

void iInteractorManager::interactorMessageChanged(QString message, iInteractor::MessageType type) {
    // Only plain messages are dropped, and before _lastMessage is updated, so the held text stays
    // recorded; other types still get through.
    if (_holdingMessage && type == iInteractor::MsgNormal)
        return;
    _lastMessage = message;
    sigMessageChanged.emit(message, type);
}

void iInteractorManager::slotInteractorMoved(iIAPoint p) {
    sigInteractorMoved.emit(p);
}

void iInteractorManager::slotInteractorClicked(iIAPoint p) {
    sigInteractorClicked.emit(p);
}

void iInteractorManager::slotInteractorReleased(iIAPoint p) {
    // Relayed first, so listeners run before the typed text is cleared.
    sigInteractorReleased.emit(p);
    clearTypedInput();
}
