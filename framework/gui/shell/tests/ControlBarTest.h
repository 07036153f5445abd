/*
 * Gives the control-bar tests tools, panels and callbacks that count or log the calls made on
 * them, and a fixture that joins a bar to an interactor manager. A test pushes a tool or selects a
 * shape, then reads the log, the counters or the bar's current panel. The log and the class
 * registrations last for the whole process: the fixture's constructor empties the log for each
 * test, but the registrations are made once and stay. makeBar() has to come before push() when a
 * test expects the bar to react, because the bar hears of tools through the signals connected
 * there.
 */
#pragma once
// Small tools, panels, callbacks and document objects of the control-bar tests, and their
// fixture: a layers manager with a geometrics layer, an interactor manager, and a shared event
// log.

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLayoutItem>

#include <memory>
#include <string>
#include <vector>

namespace cbar_test {
// What the test callbacks, panels and tools were asked, in order.
inline std::vector<std::string>& events() {
    // A static inside an inline function is one object for all the source files that include this
    // header, so callbacks, tools and tests share the same log.
    static std::vector<std::string> log;
    return log;
}
} // namespace cbar_test

// ---- tools --------------------------------------------------------------------------------------

// Counts the continuous-mode and link-mode notifications it sends.
class tBarTool : public iInteractor {
    KESTRUM_DECLARE(tBarTool, iInteractor, 1)

public:
    // The tool listens to its own signals, so the counters show how often a mode change was
    // announced, not how often a setter was called.
    tBarTool() {
        sigContinuosChanged.connect(this, &tBarTool::countContinuos);
        sigLinkedChanged.connect(this, &tBarTool::countLinked);
    }
    int continuosCalls = 0;
    int linkedCalls = 0;
    bool accept = true;
    bool cancelAllowed = true;
    bool canAccept() override { return accept; }
    bool canCancel() override { return cancelAllowed; }
    // The entry is written before the base call, so it precedes anything the base call logs. The
    // name comes from the virtual getClassName(): a tool that answers "iSelectIA" there logs
    // "cancel iSelectIA".
    void cancel() override {
        cbar_test::events().push_back(std::string("cancel ") + getClassName());
        iInteractor::cancel();
    }
    void close() override {
        cbar_test::events().push_back(std::string("close ") + getClassName());
        iInteractor::close();
    }

private:
    void countContinuos(bool) { ++continuosCalls; }
    void countLinked(bool) { ++linkedCalls; }
};

// Tools of other classes (registered with panels or without in the tests).
class tOtherBarTool : public tBarTool {
    KESTRUM_DECLARE(tOtherBarTool, tBarTool, 1)
};
class tLinkBarTool : public tBarTool {
    KESTRUM_DECLARE(tLinkBarTool, tBarTool, 1)
};
// registerTestPanels() names no panel class for this tool.
class tNoPanelTool : public tBarTool {
    KESTRUM_DECLARE(tNoPanelTool, tBarTool, 1)
};
// Paired with tNotAPanel, a class that does not derive from iControlBarItem, for the case of a
// registered name that yields no panel.
class tNotAPanelTool : public tBarTool {
    KESTRUM_DECLARE(tNotAPanelTool, tBarTool, 1)
};
class tCallBackTool : public tBarTool {
    KESTRUM_DECLARE(tCallBackTool, tBarTool, 1)
};

// ---- panels -------------------------------------------------------------------------------------

// Open the protected parts of the panel classes, and log the state calls.
template <class Base> class tOpenPanel : public Base {
public:
    using Base::getInteractor;
    using Base::ownInteractor;
    using Base::findCallBackItem;
    // Puts the stored value in loaded and leaves mine alone, so a test can tell a value that was
    // read back from the one the panel started with.
    void loadState(iSettings& settings) override {
        cbar_test::events().push_back(std::string("load ") + this->getClassName());
        Base::loadState(settings);
        loaded = settings.read("mine").toString();
    }
    void loadFirstState() override {
        ++firstStates;
        Base::loadFirstState();
    }
    // The base class writes first and the panel's own key follows. A test that changes mine before
    // the save can look for the new value in loaded of a panel that reads the same settings.
    void saveState(iSettings& settings) override {
        cbar_test::events().push_back(std::string("save ") + this->getClassName());
        Base::saveState(settings);
        settings.write("mine", mine);
    }
    QString loaded;
    QString mine = "uno";
    int firstStates = 0;
};

// The macro names iOCControlBarItem as the parent and passes over tOpenPanel, a template with no
// class declaration of its own. The using lines make the inherited members public, so tests can
// call them directly.
class tOCPanel : public tOpenPanel<iOCControlBarItem> {
    KESTRUM_DECLARE(tOCPanel, iOCControlBarItem, 1)

public:
    using iOCControlBarItem::setType;
    using iOCControlBarItem::sigIAStateChanged;
};
class tContPanel : public tOpenPanel<iContControlBarItem> {
    KESTRUM_DECLARE(tContPanel, iContControlBarItem, 1)
};
class tLinkPanel : public tOpenPanel<iContLinkControlBarItem> {
    KESTRUM_DECLARE(tLinkPanel, iContLinkControlBarItem, 1)
};
// The panel of selected test objects.
class tObjectPanel : public tOpenPanel<iControlBarItem> {
    KESTRUM_DECLARE(tObjectPanel, iControlBarItem, 1)
};
// The panel extended by the test callbacks.
class tCallBackPanel : public tOpenPanel<iOCControlBarItem> {
    KESTRUM_DECLARE(tCallBackPanel, iOCControlBarItem, 1)
};
// A registered class that is no panel.
class tNotAPanel : public Kestrum {
    KESTRUM_DECLARE(tNotAPanel, Kestrum, 1)

public:
    // Constructor and destructor keep a count of living instances. An object that was created but
    // not deleted leaves the count higher than it was before.
    tNotAPanel() { ++alive(); }
    ~tNotAPanel() override { --alive(); }
    static int& alive() {
        static int count = 0;
        return count;
    }
};

// ---- callbacks ----------------------------------------------------------------------------------

template <int N> class tLoggingCallBack : public iControlBarItemCallBack {
public:
    void init(iControlBarItem* item) override { log("init", item); }
    // The key carries N, so two callbacks on one panel keep separate entries in the same settings:
    // tFirstCallBack uses "cb1" and tSecondCallBack uses "cb2".
    void loadState(iControlBarItem* item, iSettings& settings) override {
        log("load", item);
        loadedKey = settings.read("cb" + QString::number(N)).toString();
    }
    void saveState(iControlBarItem* item, iSettings& settings) override {
        log("save", item);
        settings.write("cb" + QString::number(N), "cb");
    }
    QString loadedKey;

private:
    // An entry holds callback, call and panel, for example "tFirstCallBack init tCallBackPanel",
    // so the log shows the order of callbacks as well as their calls.
    void log(const char* what, iControlBarItem* item) {
        cbar_test::events().push_back(std::string(getClassName()) + " " + what + " " + item->getClassName());
    }
};
class tFirstCallBack : public tLoggingCallBack<1> {
    KESTRUM_DECLARE(tFirstCallBack, iControlBarItemCallBack, 1)
};
class tSecondCallBack : public tLoggingCallBack<2> {
    KESTRUM_DECLARE(tSecondCallBack, iControlBarItemCallBack, 1)
};

// ---- document objects ---------------------------------------------------------------------------

#define CBAR_SHAPE(Name, Parent)                                                                             \
    class Name : public Parent {                                                                             \
        KORRIN_CLASS(Name, Parent, 1)                                                                        \
                                                                                                             \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        Name(const Name& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)                      \
            : Parent(source, copyop) {}                                                                      \
                                                                                                             \
    protected:                                                                                               \
        ~Name() override = default;                                                                          \
    };

// The macro makes the destructor protected, as is usual for reference-counted OSG objects: hold
// the shapes in osg::ref_ptr and do not put them on the stack.
CBAR_SHAPE(tBarShape, iGeometricGroup)
CBAR_SHAPE(tBarOtherShape, iGeometricGroup)
CBAR_SHAPE(tBarPlainShape, iGeometricGroup)
CBAR_SHAPE(tBarFreeShape, iGeometricGroup)

// The registrations of the tests, made once for the process (the registries keep them). Answers
// what the first registration calls returned.
struct BarRegistrations {
    // Each flag is true only when all registration calls of its group returned true.
    bool tools = false;
    bool objects = false;
    bool callBacks = false;
};
const BarRegistrations& registerTestPanels();

// ---- fixture ------------------------------------------------------------------------------------

class ControlBarFixture : public testing::Test {
protected:
    // The log is cleared after the registrations, so a test starts with an empty one. The
    // interactor manager receives a bare pointer to the layers manager, which therefore has to
    // outlive it.
    ControlBarFixture() {
        registerTestPanels();
        cbar_test::events().clear();
        layers = std::make_unique<iLayersManager>();
        geometrics = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        manager = std::make_unique<iInteractorManager>();
        manager->setLayersManager(layers.get());
    }
    // The order matters. The bar goes first, so popAll() runs without one; the tools are popped
    // while their manager still exists; the manager goes before the layers it points to. Deferred
    // deletions run next, and the settings folder is removed last, so that state files written
    // during the teardown disappear too.
    ~ControlBarFixture() override {
        bar.reset();
        popAll();
        manager.reset();
        layers->freeLayerObjects();
        layers.reset();
        flushDeletes();
        // Every test starts without state files.
        QDir(iSettingsFolder()).removeRecursively();
    }

    // The bar, followed by the interactor manager as the main-UI framework connects it.
    iControlBarManager* makeBar() {
        // The fixture owns the bar, so callers must not delete the pointer they get. Tools pushed
        // before this call were not announced to the new bar.
        bar = std::make_unique<iControlBarManager>();
        manager->sigInteractorStarted.connect(bar.get(), &iControlBarManager::interactorStarted);
        manager->sigInteractorFinished.connect(bar.get(), &iControlBarManager::interactorFinished);
        return bar.get();
    }

    // Uses EXPECT_TRUE because the fatal ASSERT macros need a function that returns void. After a
    // refused push the test still gets the pointer and carries on.
    template <class Tool> Tool* push() {
        auto* tool = new Tool;
        EXPECT_TRUE(manager->pushInteractor(tool, false));
        return tool;
    }
    // Persistence is cleared before each pop: a tool that stayed on the stack would keep
    // getCount() above zero and the loop would not end. The check of manager allows a call after
    // it was reset.
    void popAll() {
        while (manager && manager->getCount() > 0) {
            manager->getCurrentInteractor()->setPersistent(false);
            manager->popInteractor();
        }
    }
    // Runs the deletions the bar scheduled.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The caller's reference keeps the shape alive even after the layer lets go of it.
    template <class Shape> osg::ref_ptr<Shape> addShape() {
        osg::ref_ptr<Shape> shape = new Shape;
        geometrics->addObject(shape.get(), false);
        return shape;
    }

    static QString iSettingsFolder() { return iApplication::getSettingsDirPath(); }
    static bool stateFileExists(const QString& name) {
        return QFile::exists(iSettingsFolder() + "/" + name + ".xml");
    }

    // Reverse destruction order gives bar, manager, layers, the same order the destructor follows
    // by hand.
    std::unique_ptr<iLayersManager> layers;
    iGeometricsLayer* geometrics = nullptr;
    std::unique_ptr<iInteractorManager> manager;
    std::unique_ptr<iControlBarManager> bar;
};

// The widgets of a panel's strip, front first.
inline std::vector<QWidget*> stripWidgets(const iControlBarItem* item) {
    // An entry is null where the strip holds a spacer or a nested layout instead of a widget, so
    // the positions still match those of the layout.
    std::vector<QWidget*> widgets;
    for (int i = 0; i < item->stripLayout()->count(); ++i)
        widgets.push_back(item->stripLayout()->itemAt(i)->widget());
    return widgets;
}
