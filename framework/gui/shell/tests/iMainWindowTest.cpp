// The main window and its UI modes: menus, tool bars, the mode switch, the progress status bar,
// status tips, the translation catalogues and the quit sequence.

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iExceptionWidget.h"
#include "framework/gui/shell/iProgressGadget.h"
#include "framework/gui/shell/tests/MainWindowTest.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

// A plain tool for the switch to cancel.
class tSwitchTool : public iInteractor {
    // The tool adds no reaction of its own, so a change of its state comes from the base class and
    // the manager.
    KESTRUM_DECLARE(tSwitchTool, iInteractor, 1)
};
KESTRUM_REGISTER(tSwitchTool)

namespace {
class MainWindowTest : public MainWindowFixture {
protected:
    // The manager is created before the static registration calls. One class registered under two
    // names gives two layers, which the tests tell apart by "Paratie" and "Terreni".
    MainWindowTest() {
        manager = std::make_unique<iLayersManager>();
        iLayersManager::registerNodeLayerClass("iNodeLayer", "Paratie");
        iLayersManager::registerNodeLayerClass("iNodeLayer", "Terreni");
    }
    ~MainWindowTest() override {
        // The window goes first because it may hold a pointer to the manager. The layer objects
        // are freed while the manager still exists, and the manager goes last.
        window.reset();
        if (iLayersManager::getInstance())
            iLayersManager::getInstance()->freeLayerObjects();
        manager.reset();
    }

    // Gives an empty string when no layer is current, so a test then fails on a comparison instead
    // of dereferencing null.
    static std::string currentLayer() {
        iNodeLayer* layer = iLayersManager::getCurrentLayer();
        return layer ? layer->getModelId() : std::string();
    }
    // Goes through the tab bar as a user would, where setCurrentUI enters from the program side;
    // the switching test uses both ways.
    void clickTab(int index) {
        QTabBar* tabs = window->modesTabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    // A member of this class is destroyed before the members of its base, so without the explicit
    // resets in the destructor the manager would go before the window.
    std::unique_ptr<iLayersManager> manager;
};

// Collects the titles in list order, so that one comparison covers both content and order.
QStringList menuTitles(const QList<QMenu*>& menus) {
    QStringList titles;
    for (const QMenu* menu : menus)
        titles << menu->title();
    return titles;
}
} // namespace

TEST_F(MainWindowTest, MenusKeepTheFirstAddedLastAndInsertWhereAsked) {
    auto modes = addModes({"a"});
    TestMode* mode = modes[0];
    // The test owns the menus; the mode and the window receive plain pointers to them.
    std::vector<std::unique_ptr<QMenu>> menus;
    for (const char* title : {"M1", "M2", "M3", "M4", "M5"})
        menus.push_back(std::make_unique<QMenu>(title));
    // A menu added later goes just before the last one: M1, then M2 M1, then M2 M3 M1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mode->addMenu(menus[i].get()), menus[i]->menuAction());
    EXPECT_EQ(menuTitles(mode->menuslist()), QStringList({"M2", "M3", "M1"}));
    // Position -1 appends after the last menu, giving M2 M3 M1 M4; position 0 then puts M5 in
    // front.
    EXPECT_EQ(mode->insertMenu(-1, menus[3].get()), menus[3]->menuAction());
    mode->insertMenu(0, menus[4].get());
    EXPECT_EQ(menuTitles(mode->menuslist()), QStringList({"M5", "M2", "M3", "M1", "M4"}));

    // The menus reach the menu bar, in this order, only when the mode is shown.
    EXPECT_TRUE(window->menuBar()->actions().isEmpty());
    window->setCurrentUI(0);
    QStringList inBar;
    for (QAction* action : window->menuBar()->actions())
        inBar << action->text();
    EXPECT_EQ(inBar, QStringList({"M5", "M2", "M3", "M1", "M4"}));
    // The window belongs to the fixture and would outlive the local menus, leaving their actions
    // in its menu bar while they are deleted.
    window.reset(); // before the menus
}

TEST_F(MainWindowTest, SwitchingModesRestoresWhatWasVisibleAndTheRememberedLayer) {
    auto modes = addModes({"a", "b"});
    TestMode* a = modes[0];
    TestMode* b = modes[1];
    // Hidden before registration: the first activation shows it all the same.
    a->dock->hide();
    // The tool bar is hidden before any activation too, so nothing has been remembered for this
    // mode when it is first shown.
    a->toolBar->hide();
    window->setLayersManager(manager.get());
    showWindow();

    // An action and the whole state expected after it: four widgets of mode a, the same four of
    // mode b, and the current layer.
    struct Step {
        const char* what;
        std::function<void()> action;
        bool aDock, aTools, aStatus, aCentral, bDock, bTools, bStatus, bCentral;
        std::string layer;
    };
    // The steps build on each other: each starts from the state the previous one left, so they
    // cannot be reordered or run alone.
    const std::vector<Step> steps = {
        {"first activation of a", [&] { window->setCurrentUI(0); }, true, true, true, true, false, false,
         false, false, "Paratie"},
        {"a's tool bar closed, layer Terreni, then b by its tab",
         [&] {
             // Closed while a is current, so leaving a records the tool bar as hidden and Terreni
             // as its layer. Mode b has no remembered layer yet and keeps Terreni.
             a->toolBar->hide();
             iLayersManager::setCurrentLayer("Terreni");
             clickTab(1);
         },
         false, false, false, false, true, true, true, true, "Terreni"},
        {"b's dock closed, layer Paratie, back to a",
         [&] {
             // Leaving b records its closed dock and Paratie. Mode a comes back with its tool bar
             // still closed and with Terreni, not with the layer b had.
             b->dock->hide();
             iLayersManager::setCurrentLayer("Paratie");
             clickTab(0);
         },
         true, false, true, true, false, false, false, false, "Terreni"},
        {"back to b", [&] { clickTab(1); }, false, false, false, false, false, true, true, true, "Paratie"},
        {"the current tab again changes nothing", [&] { window->setCurrentUI(1); }, false, false, false,
         false, false, true, true, true, "Paratie"},
    };
    for (const Step& step : steps) {
        // Names the step in a failure message, as the checks below are the same lines for all
        // steps.
        SCOPED_TRACE(step.what);
        step.action();
        // The widgets of both modes are checked after each step, so one left visible by the mode
        // just quitted is noticed.
        EXPECT_EQ(shown(a->dock), step.aDock);
        EXPECT_EQ(shown(a->toolBar), step.aTools);
        EXPECT_EQ(shown(a->status), step.aStatus);
        EXPECT_EQ(shown(a->central), step.aCentral);
        EXPECT_EQ(shown(b->dock), step.bDock);
        EXPECT_EQ(shown(b->toolBar), step.bTools);
        EXPECT_EQ(shown(b->status), step.bStatus);
        EXPECT_EQ(shown(b->central), step.bCentral);
        EXPECT_EQ(currentLayer(), step.layer);
    }
    // The mode being left is told before the one arriving. The last step adds no entry, because
    // asking for the current mode again is not a switch.
    EXPECT_EQ(log, std::vector<std::string>({"a activated", "a deactivated", "b activated", "b deactivated",
                                             "a activated", "a deactivated", "b activated"}));
    // The arriving mode's gadget and the window's check dialog are the layers manager's.
    EXPECT_EQ(manager->getProgressInterface(), b->progressGadget());
    // Both interfaces hang on the layers manager, which is why setLayersManager has to come before
    // the first activation.
    EXPECT_EQ(manager->getExceptionManagerInterface(), window->checkDialog());
    EXPECT_EQ(window->getCurMainUI(), b);
    // Only the current mode's status bar is in the bottom area, above the tab bar.
    EXPECT_EQ(window->bottomLayout()->indexOf(b->status), 0);
    EXPECT_EQ(window->bottomLayout()->indexOf(a->status), -1);
    EXPECT_EQ(window->bottomLayout()->indexOf(window->modesTabBar()), 1);
}

// A pinned dock sits behind the sliding gadget, so its mode being shown must not open it; the
// gadget is shown in its place.
TEST_F(MainWindowTest, SlidingGadgetsShowOnlyWithDocksAndPinnedDocksStayHidden) {
    auto modes = addModes({"a", "b"});
    auto* pinned = new iDockWidget("Palette", new QLabel("palette"));
    modes[0]->addSlidingDockWidget(Qt::LeftDockWidgetArea, pinned, "Palette", "Le palette", QIcon());
    // Any other area makes it a normal dock of that area.
    auto* right = new iDockWidget("Destra", new QLabel("right"));
    modes[0]->addSlidingDockWidget(Qt::RightDockWidgetArea, right, "Destra", "", QIcon());
    // The mode's list holds normal and pinned docks alike, in the order they were added; the
    // gadget's list below holds just the pinned one.
    EXPECT_EQ(modes[0]->dockslist(), QList<iDockWidget*>({modes[0]->dock, pinned, right}));
    EXPECT_EQ(window->dockWidgetArea(right), Qt::RightDockWidgetArea);
    EXPECT_EQ(modes[0]->slidingDockGadget()->dockList(), QList<iDockWidget*>({pinned}));
    showWindow();

    window->setCurrentUI(0);
    EXPECT_TRUE(shown(modes[0]->slidingDockGadget()));
    // On activation the normal docks are shown, but the pinned one waits for its button in the
    // gadget.
    EXPECT_FALSE(shown(pinned));
    EXPECT_TRUE(shown(right));
    window->setCurrentUI(1);
    EXPECT_FALSE(shown(modes[0]->slidingDockGadget()));
    EXPECT_FALSE(shown(modes[1]->slidingDockGadget())); // no docks
    window->setCurrentUI(0);
    // Coming back restores the gadget without opening the pinned dock, just as at the first
    // activation.
    EXPECT_FALSE(shown(pinned));
    EXPECT_TRUE(shown(modes[0]->slidingDockGadget()));

    // The view menu lists the docks that are not pinned and the tool bars but the gadget.
    std::unique_ptr<QMenu> menu(window->createPopupMenu());
    // Actions are compared by pointer, so the menu has to offer the docks' own toggle actions and
    // not copies of them.
    QList<QAction*> expected = {modes[0]->dock->toggleViewAction(), right->toggleViewAction()};
    QList<QAction*> actions;
    // Separators are left out, so the comparison does not depend on how the menu is grouped.
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            actions << action;
    // Tool bars follow the docks. The gadget is a tool bar as well, but hiding it would cut off
    // access to the pinned docks.
    expected << modes[0]->toolBar->toggleViewAction();
    EXPECT_EQ(actions, expected);
}

TEST_F(MainWindowTest, AToolBarAddedOnlyToTheWindowStaysWhenTheModeIsLeft) {
    auto modes = addModes({"a", "b"});
    auto* shared = new QToolBar("Comune");
    // This call hands the bar to the window without entering it in the mode's list. A switch hides
    // what is in that list, so the shared bar stays on screen.
    modes[0]->addToolBar(shared);
    EXPECT_FALSE(modes[0]->toolbarslist().contains(shared));
    showWindow();
    window->setCurrentUI(0);
    window->setCurrentUI(1);
    EXPECT_TRUE(shown(shared));
    EXPECT_FALSE(shown(modes[0]->toolBar));
}

TEST_F(MainWindowTest, ModesAreFoundByIdAndSetCurrentUIMovesTheTab) {
    // Two modes share an id and the third has none, to check both the lookup of duplicates and the
    // fallback id.
    auto* first = new TestMode("same", &log);
    auto* second = new TestMode("same", &log);
    auto* third = new TestMode("", &log);
    window->addUi(first, "Uno", "ignored", QIcon());
    window->addUi(second, "Due", "ignored", QIcon());
    window->addUi(third, "Tre", "terzo", QIcon());
    // With a duplicate id the mode registered first is found.
    EXPECT_EQ(window->getMainUI("same"), first);
    EXPECT_EQ(window->getMainUI("terzo"), third); // a mode without id takes the one given
    // The id given to addUi is dropped when the mode has its own, so it finds nothing.
    EXPECT_EQ(window->getMainUI("ignored"), nullptr);
    // QTabBar makes the first tab added current by itself; that change must not be taken for a
    // choice of the user.
    EXPECT_TRUE(log.empty()); // the first tab activated nothing

    // Setting the mode also moves the tab, and the tab's change signal could activate the mode a
    // second time; the log below holds a single entry.
    window->setCurrentUI(2);
    EXPECT_EQ(window->modesTabBar()->currentIndex(), 2);
    EXPECT_EQ(window->getCurMainUI(), third);
    EXPECT_EQ(window->getCurMainUIID(), "terzo");
    EXPECT_EQ(log, std::vector<std::string>({"terzo activated"})); // once
    window->setCurrentUI(7);                                       // names no mode
    // An index past the three modes is ignored and the current mode is kept.
    EXPECT_EQ(window->getCurMainUI(), third);
}

TEST_F(MainWindowTest, StatusTipsAppearOnTheCurrentModesStatusBar) {
    auto modes = addModes({"a", "b"});
    showWindow();
    // The second mode is chosen so that a tip sent to the first mode's bar would be noticed.
    window->setCurrentUI(1);
    QStatusTipEvent tip("Disegna una paratia");
    // Sending the event straight to the window avoids the need for a real pointer over a menu
    // entry.
    QApplication::sendEvent(window.get(), &tip);
    EXPECT_EQ(modes[1]->status->currentMessage(), "Disegna una paratia");
}

TEST_F(MainWindowTest, AProgressStandsInForTheStatusBarAndGivesItBack) {
    auto modes = addModes({"a"});
    TestMode* mode = modes[0];
    showWindow();
    window->setCurrentUI(0);
    QVBoxLayout* bottom = window->bottomLayout();
    // The starting position, against which the swap and the return below are measured.
    ASSERT_EQ(bottom->indexOf(mode->status), 0);

    iProgressGadget* gadget = mode->progressGadget();
    gadget->begin();
    gadget->begin(); // a second begin keeps the mode's own bar to come back
    // Read from the layout, since the widget put there during a progress is reached through its
    // place.
    QWidget* inPlace = bottom->itemAt(0)->widget();
    ASSERT_NE(inPlace, nullptr);
    EXPECT_NE(inPlace, mode->status);
    // While the progress runs, statusBar() gives the replacement, so code asking for the bar gets
    // the one on screen.
    EXPECT_EQ(mode->statusBar(), inPlace);
    EXPECT_TRUE(inPlace->isAncestorOf(gadget));
    EXPECT_TRUE(gadget->isVisible());
    // The mode's bar is taken out of the layout as well as hidden, so two bars do not compete for
    // the bottom area.
    EXPECT_EQ(bottom->indexOf(mode->status), -1);
    EXPECT_FALSE(shown(mode->status));

    gadget->end();
    // Had the second begin stored the replacement as the bar to bring back, the progress bar would
    // be found here.
    EXPECT_EQ(bottom->itemAt(0)->widget(), mode->status);
    EXPECT_EQ(mode->statusBar(), mode->status);
    EXPECT_TRUE(shown(mode->status));
    EXPECT_FALSE(shown(inPlace));
    EXPECT_EQ(bottom->indexOf(inPlace), -1);
    // The tab bar is again at index 1, so the swap left no extra entry in the layout.
    EXPECT_EQ(bottom->indexOf(window->modesTabBar()), 1);
}

TEST_F(MainWindowTest, ChangeLanguageInstallsOnlyTheCataloguesThatExist) {
    const QString folder = QCoreApplication::applicationDirPath() + "/locale/ambrel";
    // Removes what an earlier, interrupted run may have left, so that the first change of language
    // finds no catalogue.
    QDir(folder).removeRecursively();
    window->changeLanguage("en");
    EXPECT_EQ(window->translatorCount(), 0);
    // A file that does not exist gives false and is not counted as installed.
    EXPECT_FALSE(window->installTranslator(folder + "/missing"));
    // The path is built as folder, name, underscore and language, without the .qm ending, which
    // QTranslator tries by itself when loading.
    EXPECT_EQ(window->getTranslationPath("ambrel", "en"), folder + "/ambrel_en");

    // A catalogue made now with Qt's own tool.
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile source(folder + "/ambrel_en.ts");
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"en\">\n"
        "<context><name>iMainWindow</name><message><source>Viste</source>"
        "<translation>Views</translation></message></context>\n</TS>\n");
    // lrelease runs as a separate process, so the text must be flushed to disk before it starts.
    source.close();
    // execute() waits for the tool and gives its exit code. The later checks make no sense without
    // the catalogue, hence the ASSERT.
    ASSERT_EQ(QProcess::execute(LRELEASE, {"-silent", source.fileName(), "-qm", folder + "/ambrel_en.qm"}),
              0);

    window->changeLanguage("en");
    EXPECT_EQ(window->translatorCount(), 1); // no Qt catalogue for "en" here
    EXPECT_EQ(QCoreApplication::translate("iMainWindow", "Viste"), "Views");
    window->changeLanguage("en"); // the old one goes first
    // The count would be 2 if the catalogue of the previous call had stayed installed.
    EXPECT_EQ(window->translatorCount(), 1);
    window->removeAllTranslators();
    EXPECT_EQ(window->translatorCount(), 0);
    // With no translator left, translate() gives back the source text.
    EXPECT_EQ(QCoreApplication::translate("iMainWindow", "Viste"), "Viste");
    // The folder lies beside the test program, so a catalogue left there could be picked up by
    // later tests.
    QDir(folder).removeRecursively();
}

TEST_F(MainWindowTest, QuittingWritesTheSettingsThenDeinitialisesTheModesThenFreesTheLayers) {
    auto modes = addModes({"a", "b", "c"});
    const QString settings = iApplication::getSettingsFilePath();
    // With the old file gone, finding one later proves that it was written during this quit.
    QFile::remove(settings);
    std::vector<std::string> seen;
    for (TestMode* mode : modes)
        mode->onDeinitialize = [&] {
            // The state is sampled inside the callback, which is the one moment that can show the
            // order: settings already on disk, layers not yet freed.
            seen.push_back(std::string(QFile::exists(settings) ? "settings written" : "no settings") +
                           (iLayersManager::getLayer("Paratie") ? ", layers there" : ", layers gone"));
        };
    // The application ends its event loop: aboutToQuit runs the application's slot, then ours.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    // The zero timer fires once the loop is running; a quit() called before exec() would have no
    // effect.
    qApp->exec();
    // The modes are told in the order they were added, and none was activated, so the log has
    // nothing else.
    EXPECT_EQ(log,
              std::vector<std::string>({"a postDeinitialize", "b postDeinitialize", "c postDeinitialize"}));
    EXPECT_EQ(seen, std::vector<std::string>(3, "settings written, layers there"));
    // After the loop the layer can no longer be found, which closes the sequence: settings, modes,
    // layers.
    EXPECT_EQ(iLayersManager::getLayer("Paratie"), nullptr);
}

TEST_F(MainWindowTest, ReplacingTheGadgetAndCentralWidgetAndRemovingEverything) {
    auto modes = addModes({"a"});
    TestMode* mode = modes[0];
    // A QPointer turns null when its object is deleted, so the test can tell a deleted gadget from
    // a detached one.
    QPointer<iSlidingDockGadget> old = mode->slidingDockGadget();
    auto* gadget = new iSlidingDockGadget(window.get(), mode);
    mode->setSlidingDockGadget(gadget, Qt::RightToolBarArea);
    EXPECT_TRUE(old.isNull());
    // The new gadget is found in the left area although the right one was passed.
    EXPECT_EQ(window->toolBarArea(gadget), Qt::LeftToolBarArea);
    EXPECT_EQ(mode->toolbarslist(), QList<QToolBar*>({mode->toolBar, gadget}));

    // Kept because the replaced central widget is hidden and taken out of the layout but not
    // deleted.
    QPointer<QLabel> previous = mode->central;
    auto* next = new QLabel("nuovo");
    mode->setCentralWidget(next);
    EXPECT_TRUE(previous->isHidden());
    EXPECT_EQ(iMainUI::mainLayout()->indexOf(previous), -1);
    EXPECT_EQ(iMainUI::mainLayout()->indexOf(next), 0);

    auto* label = new QLabel("stato");
    mode->addStatusWidget(label, 1);
    // These pointers are taken before removeAll(), which clears the lists through which the
    // widgets could be reached.
    QPointer<QWidget> watched[] = {mode->dock, mode->toolBar, gadget, label};
    auto menu = std::make_unique<QMenu>("M");
    mode->addMenu(menu.get());
    // The mode has to be shown first, as its menus enter the menu bar on activation; removeAll()
    // must then take them out again.
    window->setCurrentUI(0);
    mode->removeAll();
    for (const QPointer<QWidget>& widget : watched)
        EXPECT_TRUE(widget.isNull());
    EXPECT_TRUE(mode->dockslist().isEmpty());
    EXPECT_TRUE(mode->toolbarslist().isEmpty());
    EXPECT_TRUE(mode->statuswidgetslist().isEmpty());
    // The list is emptied, but the menu object still belongs to the test and is freed by its
    // unique_ptr.
    EXPECT_TRUE(mode->menuslist().isEmpty());
    EXPECT_EQ(mode->slidingDockGadget(), nullptr);
    EXPECT_TRUE(window->menuBar()->actions().isEmpty());
    EXPECT_EQ(iMainUI::mainLayout()->indexOf(next), -1);
    // A mode without gadget still takes a sliding dock, as a normal one.
    auto* dock = new iDockWidget("Pannello", nullptr);
    mode->addSlidingDockWidget(Qt::LeftDockWidgetArea, dock, "Pannello", "", QIcon());
    EXPECT_EQ(mode->dockslist(), QList<iDockWidget*>({dock}));
    EXPECT_EQ(window->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    // The window goes before the local menu and before the old central widget is deleted by hand.
    window.reset();
    // If the window has already deleted the label as its child, the QPointer is null and this
    // delete does nothing.
    delete previous.data();
}

TEST_F(MainWindowTest, LeavingAModeCancelsTheRunningTool) {
    ASSERT_NE(iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"), nullptr);
    iInteractorManager interactors;
    interactors.setLayersManager(manager.get());
    addModes({"a", "b"});
    window->setCurrentUI(0);
    auto* tool = new tSwitchTool;
    ASSERT_TRUE(interactors.pushInteractor(tool));
    tool->start();
    ASSERT_EQ(interactors.getCurrentInteractor(), tool);
    // Shows that the tool was not cancelled before the switch, so the state found after it is the
    // switch's doing.
    EXPECT_NE(tool->getState(), iInteractor::StateCanceled);
    window->setCurrentUI(1);
    // Cancelling marks the tool but leaves it in the manager, so it can still be read here. After
    // loop() the test does not touch it again.
    EXPECT_EQ(tool->getState(), iInteractor::StateCanceled);
    interactors.loop(); // removes the cancelled tool
    EXPECT_EQ(interactors.getCount(), 0);
}
