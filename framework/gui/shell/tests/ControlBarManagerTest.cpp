// The control bar: its registries, the panels of tools with their state files, the UI-mode
// check, the panels of the selection and the callbacks that extend a panel class.

#include "framework/gui/shell/iScrollWidget.h"
#include "framework/gui/shell/tests/ControlBarTest.h"
#include "framework/gui/shell/tests/MainWindowTest.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolBar>

namespace {
class BarTest : public ControlBarFixture {
protected:
    // The bar exists before a test body runs, so it hears of each tool the test pushes.
    BarTest() { makeBar(); }

    std::string shownClass() const {
        // An empty string stands for "no panel", so that a check can compare names without looking
        // for null first.
        iControlBarItem* item = bar->getCurrentControlItem();
        return item ? item->getClassName() : std::string();
    }
    void select(std::initializer_list<osg::Node*> nodes) {
        // The layer changes step by step, one signal at a time, so the bar may pass through other
        // panels before the last node is added.
        geometrics->clearObjectSelection();
        for (osg::Node* node : nodes)
            geometrics->addObjectSelection(node);
    }
    // Ends the current tool as the user does and lets the manager remove it.
    void endCurrent() {
        // end() only finishes the tool. It leaves the manager in loop(), so both calls are needed
        // before the count drops.
        manager->getCurrentInteractor()->end();
        manager->loop();
    }
    static void writeState(const QString& name, std::initializer_list<std::pair<const char*, const char*>> keys) {
        // The settings object ends with this function, before the caller pushes the tool whose
        // panel reads the file.
        iSettings file(name, iSettings::iOpenWrite);
        for (const auto& [key, value] : keys)
            file.write(key, value);
    }
    static QString readState(const QString& name, const char* key) {
        iSettings file(name, iSettings::iOpenRead);
        return file.read(key).toString();
    }
    static int countEvents(const std::string& text) {
        return int(std::count(cbar_test::events().begin(), cbar_test::events().end(), text));
    }
};
} // namespace

TEST_F(BarTest, TheWidgetTreeHoldsTheHostInsideTheScrollContainer) {
    EXPECT_EQ(bar->minimumHeight(), 60);
    EXPECT_EQ(bar->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(bar->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    ASSERT_NE(bar->scrollWidget(), nullptr);
    EXPECT_EQ(bar->scrollWidget()->parentWidget(), bar.get());
    // The host layout lies on the widget inside the scroll container and not on the bar itself.
    EXPECT_EQ(bar->hostLayout()->parentWidget(), bar->scrollWidget()->widget());
    EXPECT_EQ(bar->hostLayout()->spacing(), 1);
    // isVisibleTo answers as if the bar were shown, so the test needs no window on screen.
    EXPECT_EQ(bar->scrollWidget()->horizontalScrollBar()->isVisibleTo(bar.get()), false);
    EXPECT_EQ(bar->getCurrentControlItem(), nullptr);
}

TEST_F(BarTest, RegistrationsKeepTheFirstAndCallBacksNeedKnownClasses) {
    const BarRegistrations& first = registerTestPanels();
    EXPECT_TRUE(first.tools);
    EXPECT_TRUE(first.objects);
    EXPECT_TRUE(first.callBacks);

    struct Case {
        const char* name;
        bool result;
        bool expected;
    };
    // The calls run while the table is being built, in the order of the rows, and the loop only
    // compares their results. Registering an unknown tool class is accepted, whereas a callback
    // needs both of its classes to be known. Repeating the same callback pair counts as success.
    const Case cases[] = {
        {"a second panel of a tool class", iControlBarManager::registerInteractorItemClass("tBarTool", "tOCPanel"), false},
        {"a second panel of an object class", iControlBarManager::registerObjectItemClass("tBarShape", "tOCPanel"), false},
        {"a tool class nobody knows", iControlBarManager::registerInteractorItemClass("tUnheardTool", "anything"), true},
        {"a callback of an unknown panel", iControlBarManager::registerItemInitCallBack("tNoSuchPanel", "tFirstCallBack"), false},
        {"an unknown callback class", iControlBarManager::registerItemInitCallBack("tCallBackPanel", "tNoSuchCallBack"), false},
        {"null names", iControlBarManager::registerItemInitCallBack(nullptr, "tFirstCallBack"), false},
        {"the same pair again", iControlBarManager::registerItemInitCallBack("tCallBackPanel", "tFirstCallBack"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected);
    }
    std::string panel;
    EXPECT_TRUE(iControlBarManager::getInteractorItemClass("tBarTool", panel));
    // Still the first registration: the refused "tOCPanel" of the table has not replaced it.
    EXPECT_EQ(panel, "tContPanel");
    EXPECT_TRUE(iControlBarManager::getObjectItemClass("tBarShape", panel));
    EXPECT_EQ(panel, "tObjectPanel");
    // A failed lookup must leave the caller's string alone, so it is given a value that would show
    // an overwrite.
    panel = "kept";
    EXPECT_FALSE(iControlBarManager::getObjectItemClass("tBarFreeShape", panel));
    EXPECT_EQ(panel, "kept");
}

TEST_F(BarTest, CallBacksRunOncePerPanelTheLastRegisteredFirst) {
    // The file must exist before the push, since a panel without a state file gets no load call.
    writeState("tCallBackPanel_tCallBackTool", {{"cb1", "uno"}, {"cb2", "due"}});
    push<tCallBackTool>();
    auto* panel = dynamic_cast<tCallBackPanel*>(bar->getCurrentControlItem());
    ASSERT_NE(panel, nullptr);
    // tFirstCallBack was registered twice, and first.
    const std::vector<std::string> built = {
        "tSecondCallBack init tCallBackPanel", "tFirstCallBack init tCallBackPanel", "load tCallBackPanel",
        "tSecondCallBack load tCallBackPanel", "tFirstCallBack load tCallBackPanel"};
    // All callbacks are initialised before the panel loads, and they load after it, so a callback
    // may add to the panel first and can rely on the panel's loaded state afterwards. The double
    // registration of tFirstCallBack gives it no second turn.
    EXPECT_EQ(cbar_test::events(), built);
    auto* firstCallBack = dynamic_cast<tFirstCallBack*>(panel->findCallBackItem("tFirstCallBack"));
    ASSERT_NE(firstCallBack, nullptr);
    EXPECT_EQ(firstCallBack->loadedKey, "uno");
    EXPECT_EQ(panel->findCallBackItem("tNoSuchCallBack"), nullptr);

    // Dropping the events of the opening leaves only those of the save for the next comparison.
    cbar_test::events().clear();
    endCurrent();
    const std::vector<std::string> saved = {"save tCallBackPanel", "tSecondCallBack save tCallBackPanel",
                                            "tFirstCallBack save tCallBackPanel"};
    EXPECT_EQ(cbar_test::events(), saved);
    // The file held "due" for this key, so "cb" shows that the save wrote it again. The "mine" key
    // below was not in the file at all: panel and callbacks share one state file.
    EXPECT_EQ(readState("tCallBackPanel_tCallBackTool", "cb2"), "cb");
    EXPECT_EQ(readState("tCallBackPanel_tCallBackTool", "mine"), "uno");

    // A panel of the same class made by hand gets callbacks only through the bar.
    tCallBackPanel alone;
    EXPECT_EQ(alone.findCallBackItem("tFirstCallBack"), nullptr);
}

TEST_F(BarTest, AToolWithAPanelReplacesTheShownOneAndReadsItsStateFile) {
    // The file name joins the panel class and the tool class with an underscore, so one panel
    // class keeps a separate state for each tool that uses it.
    writeState("tContPanel_tBarTool", {{"mine", "letto"}, {"ripeti", "true"}});
    ASSERT_TRUE(stateFileExists("tContPanel_tBarTool")); // <settings folder>/tContPanel_tBarTool.xml
    auto* tool = push<tBarTool>();
    auto* panel = dynamic_cast<tContPanel*>(bar->getCurrentControlItem());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ownInteractor(), tool);
    EXPECT_EQ(panel->loaded, "letto");
    // The loaded value goes on to the tool: the file's "ripeti" set the tool's mode and not just
    // the button.
    EXPECT_TRUE(tool->isContinuos());
    EXPECT_TRUE(panel->repeatAction()->isChecked());
    EXPECT_EQ(bar->hostLayout()->count(), 1);

    // A tool without a panel leaves it; the change of tool saved it first.
    QPointer<iControlBarItem> shown = panel;
    // The file said "true" when it was loaded. Switching the mode off now tells a fresh save apart
    // from the old file.
    tool->setContinuos(false);
    push<tNoPanelTool>();
    // The current tool and the tool of the shown panel can differ, so the bar's panel must not be
    // taken as belonging to the current tool.
    EXPECT_EQ(bar->getCurrentControlItem(), shown.data());
    EXPECT_EQ(readState("tContPanel_tBarTool", "ripeti"), "false");
    EXPECT_EQ(countEvents("save tContPanel"), 1);
}

// Without a state file the panel opens with its first state; with one it loads that alone.
TEST_F(BarTest, APanelWithoutAStateFileOpensWithItsFirstState) {
    // A file left over from elsewhere would send the panel down the load path and make the test
    // meaningless.
    ASSERT_FALSE(stateFileExists("tContPanel_tBarTool"));
    push<tBarTool>();
    auto* first = dynamic_cast<tContPanel*>(bar->getCurrentControlItem());
    ASSERT_NE(first, nullptr);
    // The two ways of opening exclude each other: here the first state is set once and load is not
    // called, while below tOCPanel has a file and gets the reverse.
    EXPECT_EQ(first->firstStates, 1);
    EXPECT_EQ(countEvents("load tContPanel"), 0);
    writeState("tOCPanel_tOtherBarTool", {{"mine", "vecchio"}});
    push<tOtherBarTool>();
    auto* second = dynamic_cast<tOCPanel*>(bar->getCurrentControlItem());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->firstStates, 0);
    EXPECT_EQ(countEvents("load tOCPanel"), 1);
}

TEST_F(BarTest, AChangeOfToolSavesTheOldPanelBeforeTheNewOneLoads) {
    writeState("tOCPanel_tOtherBarTool", {{"mine", "vecchio"}});
    auto* tool = push<tBarTool>();
    QPointer<iControlBarItem> first = bar->getCurrentControlItem();
    // A value that differs from the tool's starting mode, so that the saved file proves the state
    // was read from the panel at the change.
    tool->setContinuos(true);
    push<tOtherBarTool>();
    // There is no load of tContPanel in the list because it had no state file when it opened.
    const std::vector<std::string> expected = {"save tContPanel", "load tOCPanel"};
    EXPECT_EQ(cbar_test::events(), expected);
    EXPECT_EQ(readState("tContPanel_tBarTool", "ripeti"), "true");
    EXPECT_EQ(shownClass(), "tOCPanel");
    EXPECT_EQ(bar->hostLayout()->count(), 1);
    // The replaced panel goes once the event loop runs.
    ASSERT_FALSE(first.isNull());
    // The old panel is hidden and taken out of the bar at once but deleted later. A plain pointer
    // to it turns invalid only when the event loop runs, which is why the test holds a QPointer.
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(first->parent(), nullptr);
    flushDeletes();
    EXPECT_TRUE(first.isNull());
}

TEST_F(BarTest, AnEndingToolSavesItsPanelAndTheBarTurnsToTheSelection) {
    bar->setViewModel(geometrics);
    osg::ref_ptr<tBarShape> shape = addShape<tBarShape>();
    // The selection is made before the tool and stays in place underneath it, so the bar has
    // something to go back to.
    select({shape.get()});
    ASSERT_EQ(shownClass(), "tObjectPanel");

    push<tBarTool>();
    ASSERT_EQ(shownClass(), "tContPanel");
    endCurrent();
    EXPECT_EQ(manager->getCount(), 0);
    EXPECT_TRUE(stateFileExists("tContPanel_tBarTool"));
    EXPECT_EQ(readState("tContPanel_tBarTool", "mine"), "uno");
    EXPECT_EQ(readState("tContPanel_tBarTool", "ripeti"), "false");
    // The panel returns without a new selection signal: the end of the tool makes the bar look at
    // the selection again.
    EXPECT_EQ(shownClass(), "tObjectPanel");
}

TEST_F(BarTest, AnImmediateToolRunOverARunningToolLeavesThatToolItsPanel) {
    bar->setViewModel(geometrics);
    osg::ref_ptr<tBarShape> shape = addShape<tBarShape>();
    select({shape.get()});
    auto* running = push<tBarTool>();
    ASSERT_EQ(shownClass(), "tContPanel");
    // The pointer is kept to compare objects and not only class names, as a panel built anew would
    // have the same class.
    iControlBarItem* shown = bar->getCurrentControlItem();

    // A command of the ribbon: run at once, over the running tool, which stays current.
    auto* command = new tNoPanelTool;
    command->setImmediate(true);
    ASSERT_TRUE(manager->pushInteractor(command, false));
    // Runs the pending deletions first, so that a panel wrongly replaced by the command would
    // already be gone in the checks below.
    flushDeletes();
    ASSERT_EQ(manager->getCurrentInteractor(), running);
    EXPECT_EQ(bar->getCurrentControlItem(), shown);
    EXPECT_EQ(shownClass(), "tContPanel");

    // The same command with no tool running: the bar shows the selection's panel.
    endCurrent();
    // The end of the tool puts its panel up for deletion. Clearing that away lets the second half
    // start with only the selection's panel.
    flushDeletes();
    ASSERT_EQ(shownClass(), "tObjectPanel");
    command = new tNoPanelTool;
    command->setImmediate(true);
    ASSERT_TRUE(manager->pushInteractor(command, false));
    EXPECT_EQ(shownClass(), "tObjectPanel");
}

TEST_F(BarTest, AToolEndingWithAnEmptyHostSavesNothingAndShowsTheSelection) {
    bar->setViewModel(geometrics);
    osg::ref_ptr<tBarShape> a = addShape<tBarShape>();
    push<tNoPanelTool>();
    // The layer records the selection although the bar does not react to it, and the bar picks it
    // up once the tool has ended.
    select({a.get()}); // ignored while the tool runs
    ASSERT_EQ(bar->getCurrentControlItem(), nullptr);
    endCurrent();
    EXPECT_EQ(manager->getCount(), 0);
    EXPECT_EQ(shownClass(), "tObjectPanel");
    EXPECT_TRUE(cbar_test::events().empty());
    // Looks at the folder itself as well as at the events, so a state file written by any route
    // would be found.
    EXPECT_TRUE(QDir(iSettingsFolder()).entryList({"*.xml"}, QDir::Files).isEmpty());
}

TEST_F(BarTest, AnObjectPanelIsNeverSavedUnderATool) {
    bar->setViewModel(geometrics);
    osg::ref_ptr<tBarShape> a = addShape<tBarShape>();
    select({a.get()});
    ASSERT_EQ(shownClass(), "tObjectPanel");
    // A tool without a panel leaves the object panel; neither the change of tool nor its end
    // writes a state file for it.
    push<tNoPanelTool>();
    push<tOtherBarTool>(); // the current tool changes while the object panel is still shown
    ASSERT_EQ(shownClass(), "tOCPanel");
    // Two ends are needed because two tools are stacked: the first ends tOtherBarTool and saves
    // its panel, the second ends tNoPanelTool below it, which has nothing to save.
    endCurrent();
    endCurrent();
    EXPECT_EQ(manager->getCount(), 0);
    EXPECT_EQ(shownClass(), "tObjectPanel");
    EXPECT_EQ(countEvents("save tObjectPanel"), 0);
    EXPECT_EQ(countEvents("save tOCPanel"), 1);
    // The list must match exactly, so a file named after tObjectPanel and either tool would fail
    // here.
    EXPECT_EQ(QDir(iSettingsFolder()).entryList({"*.xml"}, QDir::Files), QStringList{"tOCPanel_tOtherBarTool.xml"});
}

TEST_F(BarTest, APanelClassThatMakesNoPanelShowsNothingAndIsDiscarded) {
    push<tBarTool>();
    QPointer<iControlBarItem> shown = bar->getCurrentControlItem();
    push<tNotAPanelTool>();
    EXPECT_EQ(bar->getCurrentControlItem(), shown.data());
    // The object made from the registered class turned out not to be a panel. A count of zero
    // shows that the bar deleted it and did not leak it.
    EXPECT_EQ(tNotAPanel::alive(), 0);
}

TEST_F(BarTest, SelectionsShowThePanelOfTheirOneClass) {
    bar->setViewModel(geometrics);
    osg::ref_ptr<tBarShape> a = addShape<tBarShape>();
    osg::ref_ptr<tBarShape> b = addShape<tBarShape>();
    osg::ref_ptr<tBarOtherShape> other = addShape<tBarOtherShape>();
    osg::ref_ptr<tBarFreeShape> free = addShape<tBarFreeShape>();
    osg::ref_ptr<tBarPlainShape> plain = addShape<tBarPlainShape>();

    select({a.get()});
    iControlBarItem* panel = bar->getCurrentControlItem();
    ASSERT_EQ(shownClass(), "tObjectPanel");
    EXPECT_EQ(dynamic_cast<tObjectPanel*>(panel)->ownInteractor(), nullptr);
    EXPECT_TRUE(cbar_test::events().empty()); // no state file for object panels
    // A second object of the same class keeps the very same panel, so whatever the user has
    // entered in it is not lost when the selection grows or shrinks.
    geometrics->addObjectSelection(b.get());
    EXPECT_EQ(bar->getCurrentControlItem(), panel); // the same object, not rebuilt
    geometrics->removeObjectSelection(a.get());
    EXPECT_EQ(bar->getCurrentControlItem(), panel);

    struct Case {
        const char* name;
        std::vector<osg::Node*> nodes;
        std::string shown;
    };
    // The rows build on one another within one bar. In the first, adding a shows tObjectPanel and
    // adding the other shape takes it away again, because two classes have no panel in common.
    const Case cases[] = {
        {"two classes", {a.get(), other.get()}, ""},
        {"the other class", {other.get()}, "tOCPanel"},
        {"a class without a panel", {free.get()}, ""},
        {"a class whose panel class makes no panel", {plain.get()}, ""},
        {"nothing", {}, ""},
        {"one class again", {b.get(), a.get()}, "tObjectPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        geometrics->clearObjectSelection();
        for (osg::Node* node : c.nodes)
            geometrics->addObjectSelection(node);
        EXPECT_EQ(shownClass(), c.shown);
        // A replaced panel is deleted later but must leave the layout at once, otherwise two would
        // stand side by side for a while.
        EXPECT_LE(bar->hostLayout()->count(), 1);
    }
    EXPECT_EQ(tNotAPanel::alive(), 0);

    // Removing the selected objects empties the bar, and so does unbinding it.
    geometrics->removeSelectedObjects();
    EXPECT_EQ(shownClass(), "");
    select({other.get()});
    ASSERT_EQ(shownClass(), "tOCPanel");
    bar->setViewModel(nullptr);
    EXPECT_EQ(bar->getCurrentControlItem(), nullptr);
    EXPECT_EQ(bar->getViewModel(), nullptr);
    // With no layer bound, a change of selection no longer reaches the bar.
    select({a.get()});
    EXPECT_EQ(bar->getCurrentControlItem(), nullptr);
}

TEST_F(BarTest, BindingALayerShowsItsSelectionAndAnotherLayerIsHeardNoMore) {
    osg::ref_ptr<tBarShape> a = addShape<tBarShape>();
    // Selected before the layer is bound, so no signal is left to come: binding itself has to read
    // the selection.
    select({a.get()});
    bar->setViewModel(geometrics);
    EXPECT_EQ(shownClass(), "tObjectPanel");

    iNodeLayer* other = iLayersManager::registerNodeLayerClass("iNodeLayer", "Altro");
    ASSERT_NE(other, nullptr);
    bar->setViewModel(other);
    EXPECT_EQ(shownClass(), "");
    // These changes happen on the layer that was bound before. A connection left in place would
    // bring tObjectPanel back.
    geometrics->clearObjectSelection();
    select({a.get()});
    EXPECT_EQ(shownClass(), "");

    // A model the bar does not accept changes nothing.
    bar->setModelFilter({"tNoSuchLayerClass"});
    bar->setViewModel(geometrics);
    EXPECT_EQ(bar->getViewModel(), other);
}

TEST_F(BarTest, ARunningToolKeepsTheBarUntilItEndsClosesOrIsCancelled) {
    bar->setViewModel(geometrics);
    osg::ref_ptr<tBarShape> a = addShape<tBarShape>();
    osg::ref_ptr<tBarOtherShape> other = addShape<tBarOtherShape>();
    // Three ways to finish a tool, kept as member function pointers so that each goes through the
    // same steps.
    const std::pair<const char*, void (iInteractor::*)()> endings[] = {
        {"ended", &iInteractor::end}, {"closed", &iInteractor::close}, {"cancelled", &iInteractor::cancel}};
    for (const auto& [name, finish] : endings) {
        SCOPED_TRACE(name);
        select({});
        // A tool without a panel of its own, so whatever appears in the bar can come only from the
        // selection.
        auto* tool = push<tNoPanelTool>();
        select({a.get()});
        // The tool holds the bar from the push on, before start() has been called.
        EXPECT_EQ(shownClass(), "");
        tool->start();
        select({other.get()});
        EXPECT_EQ(shownClass(), "");
        (tool->*finish)();
        // No loop() runs after the finishing call, so the bar must go by the state of the tool and
        // not wait for the manager to remove it.
        select({a.get()});
        EXPECT_EQ(shownClass(), "tObjectPanel");
        popAll();
    }
    // A persistent tool never holds the bar.
    select({});
    auto* tool = push<tNoPanelTool>();
    // Set after the push, so the bar has to check this property when the selection changes and not
    // only when the tool arrives.
    tool->setPersistent(true);
    select({other.get()});
    EXPECT_EQ(shownClass(), "tOCPanel");
}

namespace {
// A main window with the UI modes "a" and "b".
class BarModeTest : public BarTest {
protected:
    BarModeTest() {
        window = std::make_unique<iMainWindow>();
        for (const char* id : {"a", "b"})
            window->addUi(new TestMode(id, nullptr), id, QString(), QIcon());
        window->setCurrentUI(0);
        // Limits the bar to mode "a". In mode "b" it ignores tools and selections alike.
        bar->setMainUIIds({"a"});
        bar->setViewModel(geometrics);
    }
    ~BarModeTest() override {
        // The order matters: with the bar gone first, popping the remaining tools cannot make it
        // build or save panels, and the window goes only when no tool is left.
        bar.reset();
        popAll();
        window.reset();
    }
    std::unique_ptr<iMainWindow> window;
};
} // namespace

TEST_F(BarModeTest, AnotherUIModeShowsNothingAndToolEndsSaveNothing) {
    osg::ref_ptr<tBarShape> a = addShape<tBarShape>();
    window->setCurrentUI(1);
    ASSERT_EQ(window->getCurMainUIID(), "b");
    select({a.get()});
    EXPECT_EQ(bar->getCurrentControlItem(), nullptr);
    // This tool has a registered panel, so only the mode can keep the bar empty.
    push<tBarTool>();
    EXPECT_EQ(bar->getCurrentControlItem(), nullptr);
    endCurrent();
    EXPECT_EQ(manager->getCount(), 0);
    EXPECT_EQ(bar->getCurrentControlItem(), nullptr);
    EXPECT_TRUE(cbar_test::events().empty());
    // The end of the tool passes the bar by as well, so a mode without the bar leaves no trace on
    // disk.
    EXPECT_FALSE(stateFileExists("tContPanel_tBarTool"));

    // Back in mode "a" the bar works again.
    window->setCurrentUI(0);
    push<tBarTool>();
    EXPECT_EQ(shownClass(), "tContPanel");
}

TEST_F(BarModeTest, APanelLeftInTheBarForgetsItsToolOnceTheToolIsGone) {
    auto* tool = push<tBarTool>();
    auto* panel = dynamic_cast<tContPanel*>(bar->getCurrentControlItem());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->ownInteractor(), tool);
    // Leaving the mode cancels the tool; it is removed while the other mode is shown.
    window->setCurrentUI(1);
    // The bar does not react in mode "b", so the tool is removed while its panel stays on show.
    // The panel itself has to drop its pointer, or the calls below would reach a deleted tool.
    manager->loop();
    ASSERT_EQ(manager->getCount(), 0);
    ASSERT_EQ(bar->getCurrentControlItem(), panel);
    EXPECT_EQ(panel->ownInteractor(), nullptr);
    EXPECT_EQ(panel->getInteractor(), nullptr);
    panel->repeatAction()->trigger(); // no tool to act on: nothing happens
    iSettings file("after", iSettings::iOpenWrite);
    panel->saveState(file);
    // The trigger turned the button from off to on with no tool behind it, so the saved value
    // comes from the panel's own button.
    EXPECT_EQ(file.read("ripeti").toString(), "true");
}

TEST_F(BarTest, TheButtonsOfAShownPanelAnswerClicksInsideTheScrollContainer) {
    bar->resize(500, 70);
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    push<tOtherBarTool>();
    auto* panel = dynamic_cast<tOCPanel*>(bar->getCurrentControlItem());
    ASSERT_NE(panel, nullptr);
    // The bar lays out the new panel through the event loop, so the test waits for up to 10
    // seconds instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 10000));
    QWidget* accept = nullptr;
    for (QToolBar* tools : panel->findChildren<QToolBar*>())
        if (QWidget* button = tools->widgetForAction(panel->acceptAction()))
            accept = button;
    ASSERT_NE(accept, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return accept->isVisible(); }, 10000));
    QTest::mouseClick(accept, Qt::LeftButton);
    // The event shows that the click reached the button through the scroll container and acted on
    // the running tool.
    EXPECT_EQ(cbar_test::events(), std::vector<std::string>{"close tOtherBarTool"});
}

// The title of an Ok/Annulla panel in a bar too narrow for the panel and what it holds: the title
// keeps the width it needs; a title bar given less width anyway elides the title and shows the
// whole of it as tool tip.
TEST_F(BarTest, APanelTitleIsNeverCutInACrowdedBar) {
    const QString title = QString::fromUtf8("Crea una paratia di pali");
    // The panel takes its title from the alias while it is being built, so the alias must be set
    // before the push. It is not tied to this bar and is therefore put back at the end.
    Kestrum::setClassAlias("tOtherBarTool", title.toStdString());
    push<tOtherBarTool>();
    auto* panel = dynamic_cast<iOCControlBarItem*>(bar->getCurrentControlItem());
    ASSERT_NE(panel, nullptr);
    // Six labels ask for far more than the 180 pixels set below, which puts pressure on the width
    // of the title.
    for (int i = 0; i < 6; ++i)
        panel->addWidget(new QLabel(QString("Opzione lunga %1").arg(i)), QString());
    bar->resize(180, 70);
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    iOCCWidgetTitleBar* titleBar = panel->titleBar();
    // The width of the text in the title bar's own font plus 4 pixels, so the check does not
    // depend on the font in use.
    const int needed = titleBar->fontMetrics().horizontalAdvance(title) + 4;
    EXPECT_GE(titleBar->width(), needed);
    EXPECT_EQ(titleBar->shownTitle(), title);
    EXPECT_TRUE(titleBar->toolTip().isEmpty());
    EXPECT_TRUE(bar->grab().save(screenshotFolder() + "/user-panel-title.png"));

    // Half the needed width forces the short form: with a need of 154 pixels the title bar gets
    // 77.
    titleBar->setFixedWidth(needed / 2);
    // Gives the title bar the chance to handle its new size before the shortened title is read.
    QApplication::processEvents();
    // The character is the single ellipsis sign, not three dots.
    EXPECT_TRUE(titleBar->shownTitle().endsWith(QChar(0x2026))) << titleBar->shownTitle().toStdString();
    EXPECT_EQ(titleBar->toolTip(), title);
    // setFixedWidth set both the lower and the upper limit, so both have to be released.
    titleBar->setMinimumWidth(0);
    titleBar->setMaximumWidth(QWIDGETSIZE_MAX);
    Kestrum::setClassAlias("tOtherBarTool", "tOtherBarTool");
}
