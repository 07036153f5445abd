#pragma once
// The process-wide owner of the running tools. It keeps them on a stack whose top is the current
// tool, binds each pushed tool to a geometrics layer and to the viewer the user works in, runs
// immediate tools at once, removes tools that ended or were cancelled, restarts continuous ones,
// and relays the current tool's messages and input points to the user interface.
//
// The launcher makes one manager (the last one constructed is the instance) and gives it the
// layers manager; the main window's timer calls loop(). GUI thread only.

#include "korrin_export.h"

#include "framework/scene/interaction/iInteractor.h"

#include <QVector>

class iGeometricsLayer;
class iInteractorInputHandler;
class iLayersManager;
class iViewer;

class KORRIN_EXPORT iInteractorManager : public Kestrum {
public:
    iInteractorManager();
    // Leaves the tools still on the stack alone; clears the instance when it is this manager.
    ~iInteractorManager() override;

    iInteractorManager(const iInteractorManager&) = delete;
    iInteractorManager& operator=(const iInteractorManager&) = delete;

    static iInteractorManager* getInteractorManager();

    // ---- signals, in this order ------------------------------------------------------------
    sigslot::signal2<QString, iInteractor::MessageType> sigMessageChanged;
    sigslot::signal1<iIAPoint> sigInteractorMoved;
    sigslot::signal1<iIAPoint> sigInteractorClicked;
    sigslot::signal1<iIAPoint> sigInteractorReleased;
    // A pushed tool became current, or a tool became current again after a pop.
    sigslot::signal0<> sigInteractorStarted;
    // A tool is about to be removed, or an immediate tool has run.
    sigslot::signal0<> sigInteractorFinished;
    // Before the current tool changes.
    sigslot::signal0<> sigCurrentInteractorChanging;

    // Takes the tool: true when it was pushed or run. False, the tool untouched and still the
    // caller's, when no geometrics layer is found; false, the tool deleted, when a stacked tool of
    // the running tool's class is pushed again.
    bool pushInteractor(iInteractor* tool, bool cancelCurrent = false);
    // Removes and deletes the top tool unless it is persistent.
    void popInteractor();
    // The periodic driver, on the current tool only.
    void loop();
    // Clears the typed input, then cancels (or closes, which accepts) the current tool.
    void cancelCurrentInteractor();
    void closeCurrentInteractor();

    iInteractor* getCurrentInteractor() const { return _current; }
    int getCount() const { return _stack.size(); }

    // The view of the last mouse input. Followed as the views follow their model: the manager
    // lets go of it when the view goes (null from then on), never keeping a freed view.
    void setCurrentViewer(iViewer* viewer);
    iViewer* getCurrentViewer() const { return _currentViewer; }
    void setInputHandler(iInteractorInputHandler* handler) { _inputHandler = handler; }
    iInteractorInputHandler* getInputHandler() const { return _inputHandler; }
    // While set (during editing), pushed tools are not bound to the viewer's model: they take
    // their own layer (iInteractor::getGeometricsLayer).
    void setGeometricsLayer(iGeometricsLayer* layer) { _fixedLayer = layer; }
    iGeometricsLayer* getGeometricsLayer() const { return _fixedLayer; }
    iLayersManager* getLayersManager() const { return _layersManager; }
    // Connects the layers manager's "about to empty the layers" signal to
    // slotCancelAllInteractors.
    void setLayersManager(iLayersManager* manager);

    // Relays a message of the typed input (a refused text) as the tools' messages are relayed.
    void emitMessage(const QString& message, iInteractor::MessageType type);

    // The last message of a tool that ended, closed or ran at once stays on show until the
    // user's next action in the view (a press or a key) or the next tool: until then the tool
    // that becomes current sends no plain message (its prompt). The viewer's event handler calls
    // userActed on a press and on a key; it shows the current tool's prompt when one was held.
    void userActed();
    bool isHoldingMessage() const { return _holdingMessage; }

    // Slots.
    // Cancels the current tool (only that one).
    void slotCancelAllInteractors();

protected:
    void setCurrentInteractor(iInteractor* tool);

public:
    // Relays of the current tool's signals.
    void interactorMessageChanged(QString message, iInteractor::MessageType type);
    void slotInteractorMoved(iIAPoint p);
    void slotInteractorClicked(iIAPoint p);
    // Relays, then clears the typed input.
    void slotInteractorReleased(iIAPoint p);

private:
    void clearTypedInput();
    void slotCurrentViewerDestroyed(Kestrum* viewer);
    // Holds the last message back from the tool below when `finished` completed with one.
    void holdFinalMessage(const iInteractor* finished);

    iInteractor* _current = nullptr;
    QVector<iInteractor*> _stack;
    iLayersManager* _layersManager = nullptr;
    iViewer* _currentViewer = nullptr;
    iInteractorInputHandler* _inputHandler = nullptr;
    iGeometricsLayer* _fixedLayer = nullptr;
    // The tool popInteractor is removing, so that a pop from one of its signals does not take
    // the same tool twice.
    iInteractor* _popping = nullptr;
    // The last message relayed, and whether the current tool's plain messages are held back.
    QString _lastMessage;
    bool _holdingMessage = false;
};
