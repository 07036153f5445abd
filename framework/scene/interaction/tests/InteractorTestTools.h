/*
 * Wraps interactor classes in a template whose operations log first and then call the base.
 * Whatever the base triggers in turn, such as another virtual operation or a manager signal,
 * therefore appears after the entry that caused it. The input handler and the manager spy append
 * to the same list. Tool entries are lower case and most spy entries are capitalized, which tells
 * "move 1,2,0" from "Moved 1,2,0".
 */
#pragma once
// Tools, a typed-input handler and signal spies shared by the interactor tests. Every tool
// writes what it was asked into one event log and counts its live instances.

#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorInputHandler.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <string>
#include <vector>

namespace ia_test {

std::vector<std::string>& events();
int& liveTools();

// The casts cut towards zero: 1.9 is written as 1 and -0.5 as 0. Points that a test wants to tell
// apart must differ in their whole parts.
inline std::string pointText(const iIAPoint& p) {
    const osg::Vec3f l = p.getLocalPos();
    return std::to_string(int(l.x())) + "," + std::to_string(int(l.y())) + "," + std::to_string(int(l.z()));
}

// Opens the protected operations and logs start, move, click, release, end, cancel, close.
template <class Base> class tLoggingTool : public Base {
public:
    tLoggingTool() { ++liveTools(); }
    // Written out because an implicit copy would not count itself, while the destructor would
    // still subtract one.
    tLoggingTool(const tLoggingTool& other) : Base(other) { ++liveTools(); }
    ~tLoggingTool() override {
        // Runs before the base destructor, so anything logged during the base's teardown follows
        // "delete".
        --liveTools();
        events().push_back("delete");
    }
    using Base::addStep;
    using Base::cancelUndoStore;
    using Base::clearSteps;
    using Base::emitMessage;
    using Base::project3DTo2D;
    using Base::setCurrentStep;
    using Base::storeForUndo;

    void start() override {
        events().push_back("start");
        Base::start();
    }
    bool move(const iIAPoint& p) override {
        events().push_back("move " + pointText(p));
        return Base::move(p);
    }
    bool click(const iIAPoint& p) override {
        events().push_back("click " + pointText(p));
        return Base::click(p);
    }
    bool release(const iIAPoint& p) override {
        events().push_back("release " + pointText(p));
        return Base::release(p);
    }
    void end() override {
        // The entry must come first: a slot of the end signal may delete the tool, so nothing here
        // touches the object after Base::end().
        events().push_back("end");
        Base::end();
    }
    void cancel() override {
        events().push_back("cancel");
        Base::cancel();
    }
    void close() override {
        events().push_back("close");
        Base::close();
    }
    int updates = 0;

protected:
    // Logs without calling the base's init().
    void init() override { events().push_back("init"); }
    // Counted but not logged, so updates do not disturb the expected order of events.
    void doUpdate() override { ++updates; }
};

// The template itself is not registered; the declaration names the interactor class as parent.
// This tool and tOtherTool differ only in their class, for tests that need two distinct ones.
class tTool : public tLoggingTool<iInteractor> {
    KESTRUM_DECLARE(tTool, iInteractor, 1)
};
class tOtherTool : public tLoggingTool<iInteractor> {
    KESTRUM_DECLARE(tOtherTool, iInteractor, 1)
};
class tStackedTool : public tLoggingTool<iStackedInteractor> {
    KESTRUM_DECLARE(tStackedTool, iStackedInteractor, 1)
};
class tImmediateTool : public tLoggingTool<iImmediateInteractor> {
    KESTRUM_DECLARE(tImmediateTool, iImmediateInteractor, 1)
};

// The typed-input widget's side: it logs what the manager shows in it.
class tInputHandler : public iInteractorInputHandler {
public:
    using iInteractorInputHandler::dataAccepted;
    std::vector<std::string> shown;

protected:
    void setDefaultData(const std::string& text) override {
        shown.push_back(text);
        events().push_back("input \"" + text + "\"");
    }
};

// Records the manager's signals in the event log.
struct ManagerSpy : public sigslot::has_slots<> {
    // Signals sent before the spy is built are missed. The has_slots base disconnects the slots
    // when the spy is destroyed, so it may go before the manager.
    explicit ManagerSpy(iInteractorManager& m) {
        m.sigMessageChanged.connect(this, &ManagerSpy::message);
        m.sigInteractorMoved.connect(this, &ManagerSpy::moved);
        m.sigInteractorClicked.connect(this, &ManagerSpy::clicked);
        m.sigInteractorReleased.connect(this, &ManagerSpy::released);
        m.sigInteractorStarted.connect(this, &ManagerSpy::started);
        m.sigInteractorFinished.connect(this, &ManagerSpy::finished);
        m.sigCurrentInteractorChanging.connect(this, &ManagerSpy::changing);
    }
    void message(QString text, iInteractor::MessageType type) {
        // The type is kept only here; the log entry holds just the text.
        messages.push_back({text.toStdString(), int(type)});
        events().push_back("message " + text.toStdString());
    }
    void moved(iIAPoint p) { events().push_back("Moved " + pointText(p)); }
    void clicked(iIAPoint p) { events().push_back("Clicked " + pointText(p)); }
    void released(iIAPoint p) { events().push_back("Released " + pointText(p)); }
    void started() { events().push_back("Started"); }
    void finished() { events().push_back("Finished"); }
    void changing() { events().push_back("Changing"); }

    std::vector<std::pair<std::string, int>> messages;
};

// Resets the class-wide state that the tools and snaps share.
void resetStatics();

} // namespace ia_test
