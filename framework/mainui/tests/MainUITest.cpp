// The main UI mode inside a real main window: its structure, the facade's ribbon, palette and
// central-view operations on it, the palettes popup, the status messages and their history, the
// central tabs following the current layer, and the undo chain of the property grid.

#include "framework/mainui/tests/ModeTest.h"

#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iDockWidget.h"
#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/shell/iSearchWidget.h"
#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorScalarItems.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iEditingManager.h"
#include "framework/scene/interaction/iInteractor.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <vector>

// Runs a SarnetMainUI in a window supplied by the fixture and reads the outcome from the Qt
// widgets themselves. The small tool and panel classes at the top are registered at file scope
// because the control bar and the alias table are given their names as strings. A test adds the
// mode, in many cases makes it current with setCurrentUI(0), then drives it through the Sarnet
// facade by id, through its own methods, or through the layer and interactor managers. The
// UndoChain template puts two selected beams on top of either fixture, so the same grid edit can
// run with and without a layers manager that records undo steps.
KORRIN_REGISTER(tBeam)

// A tool with an option panel on the control bar, and its panel.
class tPanelTool : public iInteractor {
    KESTRUM_DECLARE(tPanelTool, iInteractor, 1)
};
// The control bar test pairs this tool with tToolPanel by class name and later checks the name of
// the panel that appears, so renaming either class means changing those strings too.
KESTRUM_REGISTER(tPanelTool)
class tToolPanel : public iControlBarItem {
    KESTRUM_DECLARE(tToolPanel, iControlBarItem, 1)
};
KESTRUM_REGISTER(tToolPanel)

// A tool with "Ok" and "Annulla" on the control bar; each case declares its own steps, and the
// tool may report a failure as it closes.
class tLeavingTool : public iInteractor {
    KESTRUM_DECLARE(tLeavingTool, iInteractor, 1)

public:
    // Runs before the tool is pushed and started. In the cases below, steps is -1 for an unlimited
    // tool and 0 for one without counted steps. Messages are prompts in order, and one beyond the
    // prompts is the closing message: with 2 steps and 3 messages the third belongs to the end of
    // the run.
    void declare(int steps, const std::vector<const char*>& messages) {
        setNumSteps(steps);
        for (const char* m : messages)
            addStep(m);
    }
    // The failure goes out before the base class closes the tool, so whatever the base does to the
    // status line comes after it. That order is what lets the test check that the error stays on
    // show even when a closing message was declared.
    void close() override {
        if (!failure.isEmpty())
            emitMessage(failure, MsgError);
        iInteractor::close();
    }
    // Set by the test before the tool is pushed; left empty, the tool closes without reporting
    // anything.
    QString failure;
};
KESTRUM_REGISTER(tLeavingTool)

// A tool whose alias prefixes its messages.
class tMessageTool : public iInteractor {
    KESTRUM_DECLARE(tMessageTool, iInteractor, 1)
};
KESTRUM_REGISTER(tMessageTool)

namespace {

using SarnetMainUITest = ModeFixture;

TEST_F(SarnetMainUITest, TheModeHasItsRibbonControlBarPropertyDockCentralTabsAndStatusBar) {
    auto* ui = addMode<SarnetMainUI>("");
    // The mode is made with an empty id and still answers to "dEdivoru" once it has been added.
    // The facade finds it under that same id, which the next test passes to its Sarnet calls.
    EXPECT_EQ(ui->getMainUIID(), "dEdivoru");
    ASSERT_EQ(Sarnet::getMainUI("dEdivoru"), ui);
    window->setCurrentUI(0);

    QToolBar* ribbon = ui->getRibbonToolBar();
    QToolBar* control = ui->getControlToolBar();
    EXPECT_EQ(ribbon->windowTitle(), "Ribbon bar");
    EXPECT_FALSE(ribbon->isFloatable());
    EXPECT_FALSE(ribbon->isMovable());
    EXPECT_EQ(control->windowTitle(), "Control bar");
    EXPECT_EQ(window->toolBarArea(ribbon), Qt::TopToolBarArea);
    EXPECT_EQ(window->toolBarArea(control), Qt::TopToolBarArea);
    EXPECT_TRUE(window->toolBarBreak(control)); // the control bar starts the row under the ribbon
    EXPECT_EQ(ui->getRibbonBar()->parentWidget(), ribbon);

    iRibbonWidget* search = ui->getSearchGroup();
    EXPECT_EQ(search->getTitle(), "Ricerca");
    EXPECT_EQ(search->parentWidget(), ribbon);
    EXPECT_EQ(search->findChildren<iSearchWidget*>().size(), 1);
    EXPECT_EQ(ui->getSearchWidget()->parentWidget(), search);

    iDockWidget* dock = ui->getPropertyDock();
    EXPECT_EQ(dock->windowTitle(), "Proprieta'");
    EXPECT_EQ(dock->widget(), ui->getPropertyEditor());
    EXPECT_EQ(window->dockWidgetArea(dock), Qt::RightDockWidgetArea);

    EXPECT_EQ(ui->centralWidget(), ui->getCentralTabs());
    EXPECT_EQ(ui->getCentralTabs()->tabPosition(), QTabWidget::South);
    EXPECT_EQ(ui->slidingDockGadget(), ui->getTabbedView());
    EXPECT_EQ(ui->getPalettesPopup()->getTitle(), "Tavolozze");

    QStatusBar* bar = ui->statusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimumWidth(), 2);
    QPushButton* history = ui->getHistoryButton();
    EXPECT_EQ(history->toolTip(), "Visualizza la storia dei messaggi");
    // QIcon has no equality operator, so both icons are rendered at 16 pixels and compared as
    // images.
    EXPECT_EQ(history->icon().pixmap(16).toImage(),
              QApplication::style()->standardIcon(QStyle::SP_ArrowUp).pixmap(16).toImage());
    // Position 0 and 1 of the status bar: the button, then the label, both in the bar.
    ui->slotWriteStatusMessage("Pronto", 0);
    showWindow();
    EXPECT_EQ(history->parentWidget(), bar);
    EXPECT_EQ(ui->getMessageLabel()->parentWidget(), bar);
    // Widget positions mean something only after the layout has run, so the test waits until both
    // widgets are visible before comparing their x. The wait keeps the event loop turning and
    // fails the test after 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return history->isVisible() && ui->getMessageLabel()->isVisible(); }, 10000));
    EXPECT_LT(history->x(), ui->getMessageLabel()->x());
    // A widget inserted at 0 stands before the button, so the button was first.
    QLabel probe("sonda");
    bar->insertWidget(0, &probe);
    probe.show();
    QApplication::processEvents();
    EXPECT_LT(probe.x(), history->x());
    // The probe lives on the stack, so the bar has to let go of it before the test ends.
    // removeWidget hides the widget without deleting it, which leaves its destruction to the
    // scope.
    bar->removeWidget(&probe);
    EXPECT_EQ(ui->getMessageLabel()->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    EXPECT_GE(ui->getHistoryText()->minimumWidth(), 600);
}

TEST_F(SarnetMainUITest, TheFacadesRibbonPaletteAndCentralOperationsLandOnTheMode) {
    auto* ui = addMode<SarnetMainUI>("");
    const QString id = "dEdivoru";
    const int tab = Sarnet::addRibbonTab(id, "&Vista", "Sarnet::SarnetMainUI::iRibbonViewTab", QIcon());
    EXPECT_EQ(tab, 0);
    EXPECT_EQ(Sarnet::findRibbonTab(id, "Sarnet::SarnetMainUI::iRibbonViewTab"), tab);
    // An unknown tab id gives -1, not a default tab.
    EXPECT_EQ(Sarnet::findRibbonTab(id, "nessuna"), -1);

    // Three groups a, b, c; then one group per case, and where it ended.
    struct Case {
        int position;
        int index;        // the result
        const char* next; // the group after it, or none
    };
    // The existing groups sit at 0 to 2. Position 1 gives a, nuovo, b, c: the new group is at 1
    // and "b" follows at 2. Positions -1, 3 and 99 all append, so the result is the real index 3
    // rather than the number asked for, and nothing follows.
    const Case cases[] = {{0, 0, "a"}, {1, 1, "b"}, {-1, 3, nullptr}, {3, 3, nullptr}, {99, 3, nullptr}};
    for (const Case& c : cases) {
        auto* mode = static_cast<SarnetMainUI*>(Sarnet::getMainUI(id));
        // A fresh tab for each case keeps the starting groups at exactly a, b, c. The position
        // goes into the tab id (prova0, prova1, prova-1, prova3, prova99), so the ids stay
        // distinct.
        const int fresh = mode->addRibbonTab("Prova", QString("prova%1").arg(c.position), QIcon());
        for (const char* name : {"a", "b", "c"})
            ASSERT_GE(Sarnet::addRibbon(id, fresh, name, name), 0);
        const int index = Sarnet::insertRibbon(id, fresh, c.position, "nuovo", "nuovo");
        EXPECT_EQ(index, c.index) << c.position;
        EXPECT_EQ(Sarnet::findRibbon(id, fresh, "nuovo"), index) << c.position;
        iRibbonWidget* after = ui->getRibbonBar()->getRibbon(fresh, index + 1);
        // A missing neighbour is turned into an empty string on both sides, so one comparison
        // covers the inserted and the appended cases.
        EXPECT_EQ(after ? after->getId().toStdString() : std::string(), c.next ? c.next : "") << c.position;
    }
    EXPECT_EQ(Sarnet::findRibbon(id, -1, "a"), -1);

    const int group = Sarnet::addRibbon(id, tab, "Visualizza", "pOndrelMainWindow::Visualizza");
    ASSERT_EQ(group, 0);
    QAction action("Mostra tutto");
    // The tab has a single group, at index 0. Asking for group 5 must report failure and not
    // create the group or fall back to another one.
    EXPECT_FALSE(Sarnet::insertRibbonAction(id, tab, 5, &action, "mostra", 0, 0));
    EXPECT_TRUE(Sarnet::insertRibbonAction(id, tab, group, &action, "mostra", 0, 0));
    auto* button = qobject_cast<QToolButton*>(Sarnet::findRibbonWidget(id, tab, group, "mostra"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->defaultAction(), &action);
    auto* field = new QLabel("campo");
    EXPECT_TRUE(Sarnet::insertRibbonWidget(id, tab, group, field, "campo", 1, 0));
    EXPECT_EQ(Sarnet::findRibbonWidget(id, tab, group, "campo"), field);
    EXPECT_EQ(Sarnet::findRibbonWidget(id, tab, 7, "campo"), nullptr);

    const int palette = Sarnet::insertTabbedGroup(id, -1, "Oggetti", "Sarnet::SarnetMainUI::oggetti", QIcon(), "");
    EXPECT_EQ(palette, 0);
    // The title differs but the id is already taken, so the insertion is refused with -1. Groups
    // are identified by id, and the lookup below still finds the first one.
    EXPECT_EQ(Sarnet::insertTabbedGroup(id, -1, "Altro", "Sarnet::SarnetMainUI::oggetti", QIcon(), ""), -1);
    EXPECT_EQ(Sarnet::findTabbedGroupById(id, "Sarnet::SarnetMainUI::oggetti"), palette);
    auto* view = new tLayerView("vista");
    EXPECT_EQ(Sarnet::insertTabbedView(id, palette, -1, view, "Geometria", "geometria", QIcon(), ""), 0);
    EXPECT_EQ(Sarnet::findTabbedViewById(id, palette, "geometria"), 0);
    EXPECT_EQ(Sarnet::findTabbedViewById(id, palette, "altra"), -1);

    auto* central = new tLayerView("centrale");
    Sarnet::addCentralView(id, central, "Modello");
    ASSERT_EQ(ui->getCentralTabs()->count(), 1);
    EXPECT_EQ(ui->getCentralTabs()->widget(0), central);
    EXPECT_EQ(ui->getCentralTabs()->tabText(0), "Modello");
    // A view that is not a QWidget cannot become a tab page. The call must ignore it, which the
    // unchanged count of 1 shows.
    iBaseView notAWidget;
    Sarnet::addCentralView(id, &notAWidget, "Niente");
    EXPECT_EQ(ui->getCentralTabs()->count(), 1);
}

TEST_F(SarnetMainUITest, ThePalettesPopupMirrorsGroupsAndItsButtonsShowTheirViews) {
    auto* ui = addMode<SarnetMainUI>("");
    window->setCurrentUI(0);
    showWindow();
    const int first = ui->insertTabbedGroup(-1, "Oggetti", "oggetti", QIcon(), "");
    const int second = ui->insertTabbedGroup(0, "Materiali", "materiali", QIcon(), "");
    // Inserting at 0 shifts what was there: "Oggetti" was added first and took 0, then "Materiali"
    // takes 0 and "Oggetti" moves to 1. An index kept from an earlier insertion is therefore
    // stale, and the rest of the test looks the group up by id.
    ASSERT_EQ(second, 0);
    ASSERT_EQ(ui->findTabbedGroupById("oggetti"), 1);
    (void)first;

    QList<QGroupBox*> boxes = ui->getPalettesContainer()->findChildren<QGroupBox*>();
    ASSERT_EQ(boxes.size(), 2);
    for (QGroupBox* box : boxes) {
        // The box carries the index of its group in the property "_tvbgroup". Since the second
        // insertion moved the first group, comparing titles through that index shows that the
        // boxes were renumbered along with the docks. The order in which findChildren returns them
        // does not matter.
        const int group = box->property("_tvbgroup").toInt();
        EXPECT_EQ(box->title(), ui->getTabbedView()->dockAt(group)->windowTitle()) << group;
    }

    const int objects = ui->findTabbedGroupById("oggetti");
    ASSERT_EQ(ui->insertTabbedView(objects, -1, new tLayerView("travi"), "Travi", "travi", QIcon(), ""), 0);
    ASSERT_EQ(ui->insertTabbedView(objects, -1, new tLayerView("pilastri"), "Pilastri", "pilastri", QIcon(), ""), 1);
    QGroupBox* box = nullptr;
    for (QGroupBox* b : ui->getPalettesContainer()->findChildren<QGroupBox*>())
        if (b->property("_tvbgroup").toInt() == objects)
            box = b;
    ASSERT_NE(box, nullptr);
    QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), "Travi");
    EXPECT_EQ(buttons[1]->text(), "Pilastri");

    ui->showToolBoxes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return buttons[1]->isVisible(); }, 10000));
    QTabWidget* tabs = ui->getTabbedView()->groupTabs(objects);
    // The click has two effects to check: the view's tab becomes current inside its group
    // (Pilastri is tab 1), and the group itself becomes the current dock. The next click goes back
    // to tab 0, so the buttons work in both directions.
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(ui->getTabbedView()->currentIndex(), objects);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(SarnetMainUITest, MessagesAreColouredByTypeAndNumberedInAHistoryOfAtMost101) {
    auto* ui = addMode<SarnetMainUI>("");
    struct Case {
        int type;
        const char* line;
    };
    // Type 0 is written as it stands, 1 is wrapped in yellow and 2 in red, both in bold. The same
    // lines serve again below as the tails of the history entries.
    const Case cases[] = {
        {0, "Fatto"},
        {1, "<b><font color=#F7F700>Fatto</font></b>"},
        {2, "<b><font color=#FF0000>Fatto</font></b>"},
    };
    for (const Case& c : cases) {
        ui->slotWriteStatusMessage("Fatto", c.type);
        EXPECT_EQ(ui->getMessageLabel()->text(), c.line) << c.type;
    }
    // A history entry is the label's text behind its own index in bold, counted from 0, so the
    // three messages are numbered 0, 1 and 2.
    EXPECT_EQ(ui->getMessageHistory(),
              QStringList({QString("<b>0) </b>") + cases[0].line, QString("<b>1) </b>") + cases[1].line,
                           QString("<b>2) </b>") + cases[2].line}));

    // A tool's message carries the tool's alias.
    ASSERT_TRUE(Kestrum::setClassAlias("tMessageTool", "Linea"));
    ASSERT_TRUE(interactors->pushInteractor(new tMessageTool, true));
    const int held = ui->getMessageHistory().size(); // the tool may have spoken on starting
    interactors->emitMessage("Primo punto", iInteractor::MsgWarning);
    const QString toolLine = "<b><font color=#F49C1C>Linea</font></b>: <b><font color=#F7F700>Primo punto</font></b>";
    EXPECT_EQ(ui->getMessageLabel()->text(), toolLine);
    // The number of an entry equals the size of the history before it was written, which is why
    // the size is read just ahead of the message.
    EXPECT_EQ(ui->getMessageHistory().last(), QString("<b>%1) </b>").arg(held) + toolLine);

    // Each filler names the size it finds, so the text and the number agree: with 100 entries
    // stored it writes "m100", numbered 100, and the history reaches 101. The next message finds
    // it full, and the history starts again with that message as number 0 instead of dropping the
    // oldest entry.
    while (ui->getMessageHistory().size() < 101)
        ui->slotWriteStatusMessage(QString("m%1").arg(ui->getMessageHistory().size()), 0);
    ASSERT_EQ(ui->getMessageHistory().size(), 101);
    EXPECT_EQ(ui->getMessageHistory().last(), "<b>100) </b>m100");
    ui->slotWriteStatusMessage("centodue", 0); // the 102nd
    EXPECT_EQ(ui->getMessageHistory(), QStringList({"<b>0) </b>centodue"}));

    ui->slotWriteStatusMessage("ultimo", 2);
    ui->showIaHistory();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui->getHistoryPopup()->isVisible(); }, 10000));
    // toPlainText drops the bold and colour tags and leaves one line per entry. The cursor has to
    // be at the end so that the popup opens on the newest message.
    EXPECT_EQ(ui->getHistoryText()->toPlainText(), "0) centodue\n1) ultimo");
    EXPECT_TRUE(ui->getHistoryText()->textCursor().atEnd());
}

// What a tool leaves in the status line once "Ok" or "Annulla" of its panel has ended it: its
// closing message or nothing, never the prompt of the run that is over; a failure it reported
// as it closed stays on show.
TEST_F(SarnetMainUITest, AToolEndedFromItsPanelLeavesNoPromptAndItsLastErrorStays) {
    auto* ui = addMode<SarnetMainUI>("dEdivoru");
    window->setCurrentUI(0);
    showWindow();
    ASSERT_TRUE(iLayersManager::setCurrentLayer(std::string("iGeometricsLayer")));
    ASSERT_TRUE(Kestrum::setClassAlias("tLeavingTool", "Tirante"));
    // Gives the tool a panel of the class iOCControlBarItem, whose "Ok" and "Annulla" buttons the
    // cases press.
    ASSERT_TRUE(iControlBarManager::registerInteractorItemClass("tLeavingTool", "iOCControlBarItem"));
    const QString alias = "<b><font color=#F49C1C>Tirante</font></b>: ";

    struct Case {
        const char* name;
        int steps;
        std::vector<const char*> messages;
        int releases;
        const char* button;
        const char* failure;
        QString line; // after the button, "" for the alias alone
    };
    // The closing message is expected only when Ok ends an unlimited tool that declared one. With
    // two steps and one release the run is incomplete, so Ok leaves the alias alone, just as
    // Annulla does. When the tool fails, its error in red takes the place of the closing message.
    const Case cases[] = {
        {"unlimited, Ok",
         -1,
         {"Impostare i dati e cliccare Ok", "Tirante creato"},
         0,
         "Ok",
         "",
         "Tirante creato"},
        {"unlimited without a closing message, Ok", -1, {"Impostare i dati e cliccare Ok"}, 0, "Ok", "", ""},
        {"no counted steps, Ok", 0, {"Impostare i dati e cliccare Ok"}, 0, "Ok", "", ""},
        {"two steps, Ok after one", 2, {"Primo punto", "Secondo punto", "Tirante creato"}, 1, "Ok", "", ""},
        {"two steps, Annulla after one",
         2,
         {"Primo punto", "Secondo punto", "Tirante creato"},
         1,
         "Annulla",
         "",
         ""},
        {"unlimited, Annulla",
         -1,
         {"Impostare i dati e cliccare Ok", "Tirante creato"},
         0,
         "Annulla",
         "",
         ""},
        {"unlimited, Ok fails",
         -1,
         {"Impostare i dati e cliccare Ok", "Tirante creato"},
         0,
         "Ok",
         "Impossibile creare il tirante",
         "<b><font color=#FF0000>Impossibile creare il tirante</font></b>"},
        {"no steps, Ok fails",
         0,
         {},
         0,
         "Ok",
         "Impossibile creare il tirante",
         "<b><font color=#FF0000>Impossibile creare il tirante</font></b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* tool = new tLeavingTool;
        tool->declare(c.steps, c.messages);
        tool->failure = c.failure;
        ASSERT_TRUE(interactors->pushInteractor(tool, true));
        tool->start();
        for (int i = 0; i < c.releases; ++i) {
            tool->click(iIAPoint());
            tool->release(iIAPoint());
        }
        const QString prompt = tool->getCurrentMessage();
        // The last case declares no messages and so has no prompt; the label is then not checked
        // at this point.
        if (!prompt.isEmpty()) {
            ASSERT_EQ(ui->getMessageLabel()->text(), alias + prompt);
        }

        iControlBarItem* panel = ui->getControlBar()->getCurrentControlItem();
        ASSERT_NE(panel, nullptr);
        QToolButton* button = nullptr;
        // The panel's buttons take their text from their default action, so the match is made on
        // the action, and buttons without one are passed over.
        for (QToolButton* b : panel->findChildren<QToolButton*>())
            if (b->defaultAction() && b->defaultAction()->text() == c.button)
                button = b;
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        // The button ends the tool, but it stays on the stack until the manager's loop runs. The
        // label is read after that, so the removal is covered as well, and the count of 0 makes
        // sure the next case starts without a leftover tool.
        interactors->loop(); // removes the tool
        ASSERT_EQ(interactors->getCount(), 0);
        EXPECT_EQ(ui->getMessageLabel()->text(), alias + c.line);
    }
}

TEST_F(SarnetMainUITest, TheCentralTabsFollowTheCurrentLayerWithoutTheirChangeSignal) {
    auto* ui = addMode<SarnetMainUI>("");
    iNodeLayer* walls = iLayersManager::registerNodeLayerClass("iNodeLayer", "Paratie");
    iNodeLayer* loads = iLayersManager::registerNodeLayerClass("iNodeLayer", "Carichi");
    iNodeLayer* other = iLayersManager::registerNodeLayerClass("iNodeLayer", "Altro");
    auto* plain = new tLayerView("nessun layer");
    auto* wallView = new tLayerView("paratie");
    auto* loadView = new tLayerView("carichi");
    // The view model is the link between a tab and a layer. The first view is left without one,
    // and the layer "Altro" has no view at all.
    wallView->setViewModel(walls);
    loadView->setViewModel(loads);
    ui->addCentralView(plain, "Vuota");
    ui->addCentralView(wallView, "Paratie");
    ui->addCentralView(loadView, "Carichi");
    QTabWidget* tabs = ui->getCentralTabs();
    ASSERT_EQ(tabs->currentIndex(), 0);
    // The counter is connected after the tabs have been added, so it sees only the changes caused
    // by switching layers.
    int changes = 0;
    QObject::connect(tabs, &QTabWidget::currentChanged, [&] { ++changes; });

    ASSERT_TRUE(iLayersManager::setCurrentLayer(std::string("Carichi")));
    EXPECT_EQ(tabs->currentIndex(), 2);
    ASSERT_TRUE(iLayersManager::setCurrentLayer(std::string("Paratie")));
    EXPECT_EQ(tabs->currentIndex(), 1);
    // No tab shows this layer, so the current tab stays where it was, at 1.
    ASSERT_TRUE(iLayersManager::setCurrentLayer(std::string("Altro")));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_FALSE(iLayersManager::setCurrentLayer(std::string("Nessuno"))); // null model
    EXPECT_EQ(tabs->currentIndex(), 1);
    // The index went from 0 to 2 and then to 1 without a single currentChanged, so the mode has to
    // hold the signal back while it follows the layer. Code listening to that signal is not told
    // of these switches.
    EXPECT_EQ(changes, 0);
    (void)other;
}

// The grid's number item is the one of the widget library; registered here when the library's
// own table does not have it yet.
void registerNumberItem() {
    if (!iPropertyEditor::getPropertyItemsMap().contains("double")) {
        ASSERT_TRUE(iPropertyEditor::registerPropertyItemClass("double", "iPropertyEditorItemDouble", nullptr));
    }
}

// Two selected beams, 2 and 3 m long, in the geometrics layer, shown in the grid of the mode.
template <class Fixture> class UndoChain : public Fixture {
protected:
    // Call it once the mode exists and before edit(), which needs the editor set on the last line.
    // It is void because the ASSERT macros return without a value.
    void prepare(SarnetMainUI* ui) {
        registerNumberItem();
        // The alias given here reappears in the undo list: "Lunghezza Trave" becomes the step name
        // "Modifica lunghezza trave".
        ASSERT_TRUE(Kestrum::setPropertyInfo("tBeam", "lunghezza", "Lunghezza Trave", "Geometria", "", "", ""));
        // These references last as long as this function; afterwards the layer holds the beams.
        // The tests look them up by name, so no pointer is carried across an edit or an undo.
        osg::ref_ptr<tBeam> beams[2] = {new tBeam, new tBeam};
        beams[0]->set_name("a");
        beams[1]->set_name("b");
        beams[0]->set_lunghezza(2);
        beams[1]->set_lunghezza(3);
        for (auto& beam : beams)
            this->geometrics->addObject(beam.get(), false);
        reselect();
        editor = ui->getPropertyEditor();
    }
    // Types the length into the grid's row, as the user does.
    void edit(const QString& text) {
        auto* box = dynamic_cast<QDoubleSpinBox*>(editor->findWidgetByProperty("tBeam::lunghezza"));
        ASSERT_NE(box, nullptr);
        // Keyboard focus takes effect only in the active window, so the window is activated before
        // setFocus. Selecting the old text makes the typed length replace it instead of being
        // inserted into it, and Return commits the value.
        QApplication::setActiveWindow(this->window.get());
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Selects the beams named "a" and "b" again.
    void reselect() {
        {
            // The guard silences the layer while the selection is cleared and rebuilt, and it ends
            // with the inner braces. The one emit after them then announces the finished selection
            // of two beams; listeners do not see the empty or half-built states. With the emit
            // inside the braces the signal would still be blocked.
            sigslot::block_guard quiet(this->geometrics->sigObjectsSelectionChanged);
            this->geometrics->clearObjectSelection();
            for (const char* name : {"a", "b"})
                this->geometrics->addObjectSelection(this->geometrics->findObjectByName(name));
        }
        this->geometrics->sigObjectsSelectionChanged.emit();
    }
    // Gives -1 for a beam that is missing or of another class, a length no test uses, so the
    // comparison fails with a readable value. The members are reached through "this" because the
    // base class depends on the template parameter.
    double length(const char* name) const {
        auto* beam = dynamic_cast<tBeam*>(this->geometrics->findObjectByName(name));
        return beam ? beam->get_lunghezza() : -1.0;
    }
    std::vector<std::string> undoNames() const {
        std::vector<std::string> names;
        for (const auto& item : this->layers->getUndoRedoManager()->getUndoList())
            names.push_back(item->getName());
        return names;
    }

    // Null until prepare() has run; it points to the mode's own property editor.
    iPropertyEditor* editor = nullptr;
};

using SarnetUndoChainTest = UndoChain<ModeFixture>;

TEST_F(SarnetUndoChainTest, AGridEditOfTwoObjectsIsOneNamedStepOnlyWhileTheModeIsActive) {
    auto* ui = addMode<SarnetMainUI>("");
    window->setCurrentUI(0);
    EXPECT_TRUE(ui->undoChainConnected());
    ui->activated(); // a second activation connects nothing more
    showWindow();
    prepare(ui);
    ASSERT_TRUE(iLayersManager::setCurrentLayer(std::string("iGeometricsLayer")));
    ASSERT_EQ(editor->getViewModel(), geometrics);
    ASSERT_EQ(editor->getTargets().size(), 2u);

    edit("7.5");
    EXPECT_EQ(length("a"), 7.5);
    EXPECT_EQ(length("b"), 7.5);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Modifica lunghezza trave"});

    // One undo returns both beams to their own former lengths, 2 and 3, although the edit had made
    // them equal. The single step therefore keeps a value per object.
    layers->undo(0, true);
    EXPECT_EQ(length("a"), 2.0);
    EXPECT_EQ(length("b"), 3.0);

    // Without the chain the same edit stores nothing, and the grid no longer follows the layer.
    const std::size_t steps = undoNames().size();
    ui->deactivated();
    EXPECT_FALSE(ui->undoChainConnected());
    iLayersManager::registerNodeLayerClass("iNodeLayer", "Altro");
    ASSERT_TRUE(iLayersManager::setCurrentLayer(std::string("Altro")));
    // With the mode deactivated the grid ignores the change of layer and keeps the geometrics. The
    // beams are then selected again so that the next edit has both as targets.
    EXPECT_EQ(editor->getViewModel(), geometrics);
    reselect();
    ASSERT_EQ(editor->getTargets().size(), 2u);
    edit("9");
    EXPECT_EQ(length("a"), 9.0);
    EXPECT_EQ(length("b"), 9.0);
    EXPECT_EQ(undoNames().size(), steps);
}

using PlainManagerFixture = ModeFixtureT<iLayersManager>;
using PlainUndoChainTest = UndoChain<PlainManagerFixture>;

TEST_F(PlainUndoChainTest, WithAPlainLayersManagerTheGridStoresNoStep) {
    auto* ui = addMode<SarnetMainUI>("");
    window->setCurrentUI(0);
    EXPECT_FALSE(ui->undoChainConnected());
    showWindow();
    prepare(ui);
    // The chain is not connected with this manager, so the test gives the grid its layer by hand.
    // The edit still reaches both beams; what is missing is the undo step.
    editor->setViewModel(geometrics);
    edit("4");
    EXPECT_EQ(length("a"), 4.0);
    EXPECT_EQ(length("b"), 4.0);
    EXPECT_TRUE(undoNames().empty());
}

// The selection tool, as the editing manager knows it: by its class name.
class tSelectionTool : public iInteractor {
public:
    const char* getClassName() const override { return "iSelectIA"; }
};

TEST_F(SarnetMainUITest, TheControlBarServesTheModeFollowsLayerAndToolAndLetsGoAtTheEnd) {
    auto* ui = addMode<SarnetMainUI>("dEdivoru");
    iControlBarManager* bar = ui->getControlBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parentWidget(), ui->getControlToolBar());
    EXPECT_EQ(bar->getMainUIIds(), std::vector<std::string>{"dEdivoru"});
    // A mode built with an empty id gives its control bar no mode to serve, unlike the one above,
    // whose id is listed.
    EXPECT_TRUE(SarnetMainUI("").getControlBar()->getMainUIIds().empty());
    window->setCurrentUI(0);
    showWindow();

    ASSERT_TRUE(iLayersManager::setCurrentLayer(std::string("iGeometricsLayer")));
    EXPECT_EQ(bar->getViewModel(), geometrics);
    ASSERT_TRUE(iControlBarManager::registerInteractorItemClass("tPanelTool", "tToolPanel"));
    auto* tool = new tPanelTool;
    ASSERT_TRUE(interactors->pushInteractor(tool, true));
    ASSERT_NE(bar->getCurrentControlItem(), nullptr);
    EXPECT_STREQ(bar->getCurrentControlItem()->getClassName(), "tToolPanel");
    tool->cancel(); // the next loop pops it
    interactors->loop();
    EXPECT_EQ(interactors->getCount(), 0);
    EXPECT_EQ(bar->getCurrentControlItem(), nullptr);

    // From here on the control bar must have let go of both things it follows. The layer is
    // dropped at once, a newly pushed tool brings up no panel although its class is still paired
    // with one, and a change of layer leaves the view model null.
    ui->postDeinitialize();
    EXPECT_EQ(bar->getViewModel(), nullptr);
    ASSERT_TRUE(interactors->pushInteractor(new tPanelTool, true));
    EXPECT_EQ(bar->getCurrentControlItem(), nullptr);
    iLayersManager::registerNodeLayerClass("iNodeLayer", "Altro");
    ASSERT_TRUE(iLayersManager::setCurrentLayer(std::string("Altro")));
    EXPECT_EQ(bar->getViewModel(), nullptr);
    // No loop runs after this push, so the tool is taken off the stack by hand.
    interactors->popInteractor();
}

using SarnetEditingTest = UndoChain<ModeFixture>;

TEST_F(SarnetEditingTest, TheGridShowsTheWorkingLayerWhileEditingAndTheCurrentLayerAfter) {
    iEditingManager* editing = iEditingManager::getInstance();
    ASSERT_NE(editing, nullptr);
    auto* ui = addMode<SarnetMainUI>("");
    window->setCurrentUI(0);
    prepare(ui);
    ASSERT_TRUE(iLayersManager::setCurrentLayer(std::string("iGeometricsLayer")));
    ASSERT_EQ(editor->getViewModel(), geometrics);

    // The tool has its layer and is on the stack before editing is switched on, because the
    // editing manager looks for it by class name.
    auto* tool = new tSelectionTool;
    tool->setGeometricsLayer(geometrics);
    ASSERT_TRUE(interactors->pushInteractor(tool, false));
    editing->setEditing(true, "");
    ASSERT_TRUE(editing->getEditing());
    ASSERT_NE(editing->getWorkingLayer(), nullptr);
    // The working layer has to differ from the geometrics layer, which the grid was already
    // showing. If they were the same, the check after this one would pass without the grid having
    // switched.
    ASSERT_NE(editing->getWorkingLayer(), geometrics);
    EXPECT_EQ(editor->getViewModel(), editing->getWorkingLayer());

    editing->setEditing(false, "");
    EXPECT_EQ(editor->getViewModel(), geometrics);
    interactors->popInteractor();
}

TEST_F(SarnetMainUITest, TheModeClassesAreMadeByName) {
    struct Case {
        const char* name;
        const char* parent;
    };
    for (const Case& c : {Case{"SarnetMainUI", "iMainUI"}, Case{"SarnetGeomMainUI", "SarnetMainUI"}}) {
        // The new object belongs to the caller, so the pointer takes it over at once and frees it
        // at the end of the round. The cast to SarnetMainUI holds for both names, since
        // SarnetGeomMainUI derives from it.
        std::unique_ptr<Kestrum> made(Kestrum::newClass(c.name));
        auto* ui = dynamic_cast<SarnetMainUI*>(made.get());
        ASSERT_NE(ui, nullptr) << c.name;
        EXPECT_STREQ(made->getParentClassName(), c.parent);
        EXPECT_EQ(made->getClassVersion(), 1);
        // A mode made by name has no id yet, in contrast to one that addMode has put into the
        // window.
        EXPECT_TRUE(ui->getMainUIID().isEmpty());
        EXPECT_TRUE(Kestrum::isClassOf(c.name, "iMainUI"));
    }
}

} // namespace
