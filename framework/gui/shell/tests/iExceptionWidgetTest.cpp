// The check-result list, driven by the real check manager: check classes registered by name whose
// work each test scripts, run through a layers manager whose display is the widget.

#include "framework/gui/shell/iExceptionWidget.h"
#include "framework/gui/shell/iProgressGadget.h"
#include "framework/gui/shell/tests/WindowTest.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/interaction/iExceptionBlock.h"
#include "framework/scene/interaction/iExceptionManager.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <osg/ref_ptr>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// What a check class does when it runs, set by the test.
struct Script {
    std::string title;
    // May be empty: the check then runs and finds nothing.
    std::function<void(iExceptionBlock&)> run;
};

// The check manager makes its checks from class names, so a test cannot hand them anything
// directly; it leaves the work here under the class name. The table is made at its first use and
// lives as long as the process.
std::map<std::string, Script>& scripts() {
    static std::map<std::string, Script> table;
    return table;
}

} // namespace

// A check whose title and work come from the script of its class name.
class tScriptedCheck : public iExceptionBlock {
    KESTRUM_DECLARE(tScriptedCheck, iExceptionBlock, 1)

public:
    // The class name is that of the actual class, so this one implementation serves the three
    // checks. Looking up a name without a script adds an empty one, which gives an empty title.
    std::string getTitle() override { return scripts()[getClassName()].title; }
    void handleExceptions() override {
        // A copy, so the work goes on undisturbed if the table is changed while it runs.
        const Script script = scripts()[getClassName()];
        // Calling an empty std::function would throw.
        if (script.run)
            script.run(*this);
    }
};
// The three checks differ in name alone, which is enough for each to have its own registration and
// script.
class tCheckA : public tScriptedCheck {
    KESTRUM_DECLARE(tCheckA, tScriptedCheck, 1)
};
class tCheckB : public tScriptedCheck {
    KESTRUM_DECLARE(tCheckB, tScriptedCheck, 1)
};
class tCheckC : public tScriptedCheck {
    KESTRUM_DECLARE(tCheckC, tScriptedCheck, 1)
};
// Tools that a finding may name; the first one runs when the finding is opened.
class tRunningTool : public iInteractor {
    KESTRUM_DECLARE(tRunningTool, iInteractor, 1)
};
class tFindingTool : public iInteractor {
    KESTRUM_DECLARE(tFindingTool, iInteractor, 1)
};
// Registered so that objects can be made from a name: the check table and the findings hold class
// names, not objects.
KESTRUM_REGISTER(tRunningTool)
KESTRUM_REGISTER(tFindingTool)
KESTRUM_REGISTER(tScriptedCheck)
KESTRUM_REGISTER(tCheckA)
KESTRUM_REGISTER(tCheckB)
KESTRUM_REGISTER(tCheckC)

namespace {

// The checks run in key order: A, B, C.
const bool checksRegistered = iExceptionManager::registerExceptionHandler("Prova::1", "tCheckA") &&
                              iExceptionManager::registerExceptionHandler("Prova::2", "tCheckB") &&
                              iExceptionManager::registerExceptionHandler("Prova::3", "tCheckC");

// Icons cannot be compared directly, so both are drawn at 32 by 32 and their pixels compared. The
// null test comes first, because two icons that failed to load would look equal.
bool sameIcon(const QIcon& icon, const char* path) {
    return !icon.isNull() && icon.pixmap(32, 32).toImage() == QIcon(path).pixmap(32, 32).toImage();
}

// A finding of the given type with no object and no tool.
void push(iExceptionBlock& block, iExceptionItem::ItemType type, const std::string& message,
          const std::string& description = "", const char* tool = nullptr, iNodeGroup* object = nullptr) {
    iExceptionItem item("prova", type, object, message, description, tool);
    block.pushItem(item);
}

// The layers manager is told to use the widget as the display for the checks. Each run goes
// through a short-lived check manager built on those layers, and the lines and findings stay after
// it is gone, so the tests read them from the tree and TearDown clears them through another check
// manager.
class CheckList : public testing::Test {
protected:
    void SetUp() override {
        // The registration happens once, while the program's static objects are set up; its result
        // is checked here so that a failure is reported as one.
        ASSERT_TRUE(checksRegistered);
        // The table is shared by the tests, and the scripts in it refer to local variables of the
        // test that set them, which no longer exist.
        scripts().clear();
        layers = std::make_unique<iLayersManager>();
        widget = std::make_unique<iExceptionWidget>();
        layers->setExceptionManagerInterface(widget.get());
        // The widget owns its tree and gadget; these pointers are good until it is destroyed in
        // TearDown.
        tree = widget->findChild<QTreeWidget*>();
        gadget = widget->getProgressGadget();
        ASSERT_TRUE(tree && gadget);
        bar = gadget->findChild<QProgressBar*>();
        // Searched for under the gadget, so that it is the cancel button of the progress and not
        // another button of the dialog.
        cancelButton = buttonWithText<QPushButton>(gadget, "Annulla");
    }
    void TearDown() override {
        // The check manager clears the display before it deletes the blocks.
        iExceptionManager(layers.get()).clear();
        EXPECT_EQ(tree->topLevelItemCount(), 0);
        // Not earlier, since the clearing above still needs the widget as its display.
        widget.reset();
        layers.reset();
    }

    // One run of the named checks (all three when none are named).
    void run(const std::string& title, const std::set<std::string>& names = {}) {
        iExceptionManager manager(layers.get());
        // Returns when the checks are done, so a test can read the tree straight after it.
        manager.start(title, nullptr, iExceptionManager::RunChecks, names);
    }

    // Null when there is no such line, which is why the tests assert the number of lines before
    // they use one.
    QTreeWidgetItem* block(int index) { return tree->topLevelItem(index); }

    std::unique_ptr<iLayersManager> layers;
    std::unique_ptr<iExceptionWidget> widget;
    QTreeWidget* tree = nullptr;
    iProgressGadget* gadget = nullptr;
    QProgressBar* bar = nullptr;
    QPushButton* cancelButton = nullptr;
};

TEST_F(CheckList, EachBlockEndsWithTheAcceptIconOnlyWithoutErrorsAndWarnings) {
    struct Row {
        const char* findings; // one letter per finding: i information, w warning, e error
        const char* icon;
    };
    // Information alone keeps the accept icon; a single warning or error is enough for the cancel
    // icon, wherever it stands among the findings.
    const Row rows[] = {
        {"", ":/images/accept.png"},    {"ii", ":/images/accept.png"}, {"w", ":/images/cancel.png"},
        {"iw", ":/images/cancel.png"}, {"e", ":/images/cancel.png"},   {"we", ":/images/cancel.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.findings);
        // Gets one entry from each check that runs the work below, so two for each row.
        std::vector<bool> refreshWhileRunning;
        const std::string findings = row.findings;
        auto work = [&, findings](iExceptionBlock& b) {
            // A block's line is added when its check starts, so during the check it is the last
            // one in the tree.
            QTreeWidgetItem* line = tree->topLevelItem(tree->topLevelItemCount() - 1);
            refreshWhileRunning.push_back(sameIcon(line->icon(0), ":/images/refresh.png"));
            b.begin();
            b.setValue(1);
            // One finding for each letter: "iw" pushes an information and then a warning, and the
            // line ends with two children.
            for (char c : findings)
                push(b, c == 'i' ? iExceptionItem::Information
                              : c == 'w' ? iExceptionItem::Warning : iExceptionItem::Error,
                     "riscontro");
            b.end();
        };
        // This check stays without findings in each row, which shows that a block's icon depends
        // on its own findings and not on those of the whole run.
        scripts()["tCheckA"] = {"Carichi", [](iExceptionBlock& b) { b.begin(); b.end(); }};
        scripts()["tCheckB"] = {"Paratia", work};
        // The same findings twice in a row: the state of one block must not leak into the icon of
        // the next.
        scripts()["tCheckC"] = {"Stratigrafia", work};
        run("Controllo dati");

        // Still three from the second row on, so a new run replaces the lines of the one before
        // instead of adding to them.
        ASSERT_EQ(tree->topLevelItemCount(), 3);
        EXPECT_EQ(block(0)->text(0), "Carichi");
        EXPECT_EQ(block(1)->text(0), "Paratia");
        EXPECT_EQ(block(2)->text(0), "Stratigrafia");
        EXPECT_TRUE(sameIcon(block(0)->icon(0), ":/images/accept.png"));
        for (int i : {1, 2}) {
            EXPECT_EQ(block(i)->type(), int(iExceptionWidget::BlockItem));
            EXPECT_TRUE(sameIcon(block(i)->icon(0), row.icon)) << i;
            EXPECT_EQ(block(i)->childCount(), int(findings.size()));
            EXPECT_FALSE(block(i)->isExpanded());
        }
        EXPECT_EQ(refreshWhileRunning, (std::vector<bool>{true, true}));
        // The list stays open for the user to read, while the progress row goes away with the end
        // of the run.
        EXPECT_TRUE(widget->isVisible());
        EXPECT_FALSE(gadget->isVisible());
        EXPECT_FALSE(gadget->progressing());
    }
}

TEST_F(CheckList, AFindingShowsTheIconOfItsTypeItsMessageInBoldAndItsDescription) {
    osg::ref_ptr<iNodeGroup> wall = new iNodeGroup;
    // The angle brackets would be taken for a tag if the name reached the label unescaped.
    wall->set_name("Paratia <1>");
    scripts()["tCheckA"] = {"Paratia", [&](iExceptionBlock& b) {
                                push(b, iExceptionItem::Information, "Nota", "Solo <i>informazione</i>");
                                push(b, iExceptionItem::Warning, "Spessore ridotto", "Verificare lo spessore",
                                     "tWallTool");
                                push(b, iExceptionItem::Error, "Quota errata", "La quota supera il piano",
                                     nullptr, wall.get());
                            }};
    run("Controllo dati", {"tCheckA"});
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* line = block(0);
    ASSERT_EQ(line->childCount(), 3);
    struct Row {
        const char* icon;
        // `message` is the plain text of the tree item, `shown` the HTML of the label that is laid
        // over it.
        QString message, shown, description, tool;
    };
    // A finding with an object has " : " and the object's name added to its message. The plain
    // text keeps "<1>", while the label has it escaped inside the bold tags. The description is
    // passed on unescaped, so its <i> works as markup.
    const Row rows[] = {
        {":/images/info.png", "Nota", "<b>Nota</b>", "Solo <i>informazione</i>", ""},
        {":/images/warning.png", "Spessore ridotto", "<b>Spessore ridotto</b>", "Verificare lo spessore",
         "tWallTool"},
        {":/images/critical.png", "Quota errata : Paratia <1>", "<b>Quota errata : Paratia &lt;1&gt;</b>",
         "La quota supera il piano", ""},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QTreeWidgetItem* finding = line->child(i);
        EXPECT_EQ(finding->type(), int(iExceptionWidget::FindingItem));
        EXPECT_EQ(finding->text(0), rows[i].message);
        // The name of the tool is kept in the item's user data; no tool reads back as an empty
        // string.
        EXPECT_EQ(finding->data(0, Qt::UserRole).toString(), rows[i].tool);
        QWidget* row = tree->itemWidget(finding, 0);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->autoFillBackground());
        // In the order in which the row creates them: icon, message, description. The other tests
        // pick a label by the same index.
        const QList<QLabel*> labels = row->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 3);
        // Scaled with the same size and mode as in the widget, because the comparison is pixel by
        // pixel.
        const QPixmap expected =
            QPixmap(rows[i].icon).scaled(22, 22, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        EXPECT_EQ(labels[0]->pixmap(Qt::ReturnByValue).toImage(), expected.toImage());
        EXPECT_EQ(labels[0]->maximumWidth(), 22);
        EXPECT_EQ(labels[1]->text(), rows[i].shown);
        EXPECT_EQ(labels[2]->text(), rows[i].description);
        EXPECT_TRUE(labels[2]->wordWrap());
    }

    // The row widgets get their place only when their block is unfolded; the short wait lets the
    // layout settle before the picture.
    tree->expandAll();
    widget->resize(640, 400);
    QTest::qWait(20);
    saveScreenshot(*widget, "iExceptionWidget");
}

TEST_F(CheckList, TheBlockSignalsDriveTheProgress) {
    // What the gadget shows after each step of the block, read inside the check.
    struct Seen {
        bool progressing, canceled;
        int minimum, maximum, value;
        QString info;
    };
    std::vector<Seen> seen;
    // Called straight after a step of the block, so the gadget must have followed the block's
    // signal before that step returned.
    auto look = [&] {
        seen.push_back({gadget->progressing(), gadget->canceled(), bar->minimum(), bar->maximum(), bar->value(),
                        gadget->findChild<QLabel*>()->text()});
    };
    scripts()["tCheckA"] = {"Calcolo", [&](iExceptionBlock& b) {
                                look();
                                b.setNumSteps(8); // setRange(0, 8)
                                b.setText("Verifica"); // setInfoText
                                b.begin();            // begin()
                                look();
                                b.setValue(3); // setValue(3)
                                look();
                                b.end(); // setValue(0), end()
                                look();
                            }};
    run("Calcolo", {"tCheckA"});
    // The entries are, in order: before begin(), after begin(), after setValue(3) and after end().
    ASSERT_EQ(seen.size(), 4u);
    // The gadget counts as cancelled whenever no progress is under way, so canceled() alone does
    // not mean that the user stopped something.
    EXPECT_TRUE(seen[0].canceled); // nothing has begun yet
    EXPECT_FALSE(seen[0].progressing);
    EXPECT_TRUE(seen[1].progressing);
    EXPECT_FALSE(seen[1].canceled);
    EXPECT_EQ(seen[1].minimum, 0);
    EXPECT_EQ(seen[1].maximum, 8);
    EXPECT_EQ(seen[2].value, 3);
    // The block passes just "Verifica"; the colour and the colon are added on the way to the
    // label.
    EXPECT_EQ(seen[2].info, "<font color = \"#F49C1C\">Verifica: </font>");
    EXPECT_FALSE(seen[3].progressing);
    EXPECT_EQ(seen[3].value, 0);
    EXPECT_EQ(widget->windowTitle(), "Calcolo");

    // A block that cancels itself marks the gadget cancelled through its signal.
    scripts()["tCheckA"] = {"Calcolo", [&](iExceptionBlock& b) {
                                b.begin();
                                b.cancel(true);
                                look();
                            }};
    // Created after the first run, so it counts the signals of the second run alone.
    QSignalSpy canceled(gadget, &iProgressGadget::sigCanceled);
    run("Calcolo", {"tCheckA"});
    // The list still holds the four entries of the first run; the last one is from the cancelled
    // block.
    EXPECT_TRUE(seen.back().canceled);
    EXPECT_FALSE(seen.back().progressing);
    EXPECT_EQ(canceled.count(), 1);
    // Its one "Annullato" finding, not a second one from the display.
    ASSERT_EQ(block(0)->childCount(), 1);
    EXPECT_EQ(block(0)->child(0)->text(0), "Annullato");
    EXPECT_TRUE(sameIcon(block(0)->icon(0), ":/images/cancel.png"));
}

TEST_F(CheckList, AnEmptyTitleKeepsTheWindowTitleOfTheRunBefore) {
    scripts()["tCheckA"] = {"Carichi", nullptr};
    run("Controllo dati", {"tCheckA"});
    EXPECT_EQ(widget->windowTitle(), "Controllo dati");
    // Closed so that the next run has to bring the window back by itself.
    widget->close();
    run("", {"tCheckA"});
    EXPECT_EQ(widget->windowTitle(), "Controllo dati");
    EXPECT_TRUE(widget->isVisible()); // shown again by the run
    run("Calcolo", {"tCheckA"});
    EXPECT_EQ(widget->windowTitle(), "Calcolo");
}

TEST_F(CheckList, DoubleClickingABlockOrAFindingWithoutToolChangesNothing) {
    scripts()["tCheckA"] = {"Paratia", [](iExceptionBlock& b) {
                                push(b, iExceptionItem::Warning, "Spessore ridotto", "Verificare");
                                push(b, iExceptionItem::Error, "Quota errata", "Fuori dal piano");
                            }};
    run("Controllo dati", {"tCheckA"});
    tree->expandAll();
    widget->resize(640, 400);
    QTest::qWait(20);
    // The texts of the blocks and their findings from top to bottom, to compare the whole list
    // before and after.
    auto snapshot = [&] {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            out << block(i)->text(0);
            for (int j = 0; j < block(i)->childCount(); ++j)
                out << block(i)->child(j)->text(0);
        }
        return out;
    };
    const QStringList before = snapshot();
    // Shows that the double-clicks really reached the tree's items; without it, "nothing changed"
    // would also hold for clicks that went nowhere.
    std::vector<int> doubleClicked; // item types
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked,
                     [&](QTreeWidgetItem* item, int) { doubleClicked.push_back(item->type()); });

    // On the block line and on the row widget of a finding, as the user does.
    // A double-click is a click followed by the double-click event.
    auto doubleClick = [](QWidget* target, QPoint at) {
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    };
    QWidget* row = tree->itemWidget(block(0)->child(1), 0);
    ASSERT_NE(row, nullptr);
    // The label lies over the tree, yet a double-click on it must still arrive as one on the
    // finding's item.
    QLabel* message = row->findChildren<QLabel*>().at(1);
    doubleClick(message, message->rect().center());
    // The block line has no widget of its own, so the click goes to the viewport. It comes last
    // because folding the block hides the rows.
    doubleClick(tree->viewport(), tree->visualItemRect(block(0)).center()); // (the tree folds it)
    EXPECT_EQ(doubleClicked, (std::vector<int>{iExceptionWidget::FindingItem, iExceptionWidget::BlockItem}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(sameIcon(block(0)->icon(0), ":/images/cancel.png"));
}

// A finding that names a tool opens it: double-clicked, the tool is made by name and pushed as
// the running tool, the one running before cancelled. A name that is no tool, or no class, opens
// nothing.
TEST_F(CheckList, DoubleClickingAFindingThatNamesAToolRunsThatTool) {
    ASSERT_NE(iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"), nullptr);
    // Not handed to the widget or to the layers: the tool opened from a finding has to turn up in
    // this manager by itself.
    iInteractorManager interactors;
    // Finding 0 names a real tool, finding 1 a registered class that is a check and not a tool,
    // finding 2 a name that was never registered.
    scripts()["tCheckA"] = {"Paratia", [](iExceptionBlock& b) {
                                push(b, iExceptionItem::Error, "Quota errata", "", "tFindingTool");
                                push(b, iExceptionItem::Error, "Non uno strumento", "", "tCheckB");
                                push(b, iExceptionItem::Error, "Nessuna classe", "", "tNessunaClasse");
                            }};
    run("Controllo dati", {"tCheckA"});
    tree->expandAll();
    widget->resize(640, 400);
    QTest::qWait(20);
    // Clicks the message label of the finding with this index, with the same sequence of events as
    // a real double-click.
    auto doubleClick = [&](int finding) {
        QWidget* row = tree->itemWidget(block(0)->child(finding), 0);
        ASSERT_NE(row, nullptr);
        QLabel* message = row->findChildren<QLabel*>().at(1);
        QTest::mouseClick(message, Qt::LeftButton, {}, message->rect().center());
        QTest::mouseDClick(message, Qt::LeftButton, {}, message->rect().center());
        QTest::mouseRelease(message, Qt::LeftButton, {}, message->rect().center());
    };

    ASSERT_TRUE(interactors.pushInteractor(new tRunningTool, true));
    iInteractor* running = interactors.getCurrentInteractor();
    std::vector<int> states;
    // Listens for the cancelling of the running tool. It notes the state inside the slot, because
    // the tool is removed afterwards and could not be asked any more.
    struct Watch : sigslot::has_slots<> {
        std::vector<int>* states = nullptr;
        iInteractor* tool = nullptr;
        void canceled() { states->push_back(tool->getState()); }
    } watch;
    watch.states = &states;
    watch.tool = running;
    running->sigCanceled.connect(&watch, &Watch::canceled);

    // The names that open nothing come first, while the running tool is there to prove that it was
    // neither cancelled nor replaced.
    doubleClick(1); // no tool: nothing changes
    doubleClick(2);
    EXPECT_EQ(interactors.getCurrentInteractor(), running);
    EXPECT_EQ(interactors.getCount(), 1);
    EXPECT_TRUE(states.empty());

    doubleClick(0);
    ASSERT_NE(interactors.getCurrentInteractor(), nullptr);
    EXPECT_STREQ(interactors.getCurrentInteractor()->getClassName(), "tFindingTool");
    EXPECT_EQ(interactors.getCount(), 1); // the running tool was cancelled and removed
    // One signal, sent when the state had already changed. The pointer `running` is not used
    // beyond this point, as its tool has been removed.
    EXPECT_EQ(states, std::vector<int>{iInteractor::StateCanceled});
    EXPECT_TRUE(widget->isVisible());

    // The opened tool is removed here because the interactor manager is local and goes away before
    // TearDown runs.
    interactors.popInteractor();
    layers->freeLayerObjects();
}

TEST_F(CheckList, CancellingDuringABlockShowsThePartialResults) {
    // The user's cancel comes in while the check reports progress: a click on the button or
    // Escape with the focus in the progress row, posted so that it arrives through the gadget's
    // event processing. (Input posted to other widgets is dropped while a progress runs.)
    struct Row {
        const char* how;
        // Puts the user's input in the event queue; it receives the cancel button and a widget of
        // the progress row.
        std::function<void(QPushButton*, QWidget*)> post;
    };
    const Row rows[] = {
        {"button",
         [](QPushButton* button, QWidget*) {
             const QPoint at(3, 3);
             // Qt's queue takes over the posted events and deletes them. Press and release are
             // both posted, since a button reports its click on the release.
             QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, QPointF(at), QPointF(button->mapToGlobal(at)),
                                                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
             QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at),
                                                                 QPointF(button->mapToGlobal(at)), Qt::LeftButton,
                                                                 Qt::NoButton, Qt::NoModifier));
         }},
        {"Escape",
         [](QPushButton*, QWidget* somewhere) {
             QCoreApplication::postEvent(somewhere, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        int stepsDone = 0;
        // A block that finished before the cancel must keep its accept icon.
        scripts()["tCheckA"] = {"Carichi", nullptr};
        scripts()["tCheckB"] = {"Paratia", [&](iExceptionBlock& b) {
                                    // The partial result: pushed before the cancel, it must still
                                    // be listed afterwards.
                                    push(b, iExceptionItem::Information, "Inizio verifica");
                                    b.setNumSteps(10);
                                    b.begin();
                                    // The check has to ask for the cancel itself. At step 4 the
                                    // input is posted, setValue(4) lets it through, stepsDone
                                    // becomes 4, and the condition stops the loop before step 5.
                                    for (int step = 1; step <= 10 && !b.isCanceled(); ++step) {
                                        if (step == 4)
                                            row.post(cancelButton, gadget);
                                        // The posted input is handled inside this call, so the
                                        // post has to come before it.
                                        b.setValue(step);
                                        stepsDone = step;
                                    }
                                    // Reached after a cancel as well, and yet the gadget may
                                    // report the end of the progress just once.
                                    b.end();
                                }};
        // New spies for each row, so that the counts below belong to one run.
        QSignalSpy canceled(gadget, &iProgressGadget::sigCanceled);
        QSignalSpy ended(gadget, &iProgressGadget::endProgress);
        run("Calcolo", {"tCheckA", "tCheckB"});

        EXPECT_EQ(stepsDone, 4);
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        EXPECT_TRUE(sameIcon(block(0)->icon(0), ":/images/accept.png"));
        EXPECT_TRUE(sameIcon(block(1)->icon(0), ":/images/cancel.png"));
        // The finding pushed by the check, then the "Annullato" one that the cancel adds.
        ASSERT_EQ(block(1)->childCount(), 2);
        EXPECT_EQ(block(1)->child(0)->text(0), "Inizio verifica");
        EXPECT_EQ(block(1)->child(1)->text(0), "Annullato");
        QWidget* annullato = tree->itemWidget(block(1)->child(1), 0);
        ASSERT_NE(annullato, nullptr);
        EXPECT_EQ(annullato->findChildren<QLabel*>().at(2)->text(), "Azione annullata");
        EXPECT_FALSE(gadget->isVisible());
        EXPECT_FALSE(gadget->progressing());
        EXPECT_TRUE(widget->isVisible());
        // The block's own cancelled signal did not reach the gadget a second time.
        EXPECT_EQ(canceled.count(), 1);
        EXPECT_EQ(ended.count(), 1);
        // No busy cursor may be left over once the run has been cancelled.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(CheckList, ClearThenEndOnlyHidesTheProgress) {
    scripts()["tCheckA"] = {"Carichi", [](iExceptionBlock& b) { push(b, iExceptionItem::Error, "Errore"); }};
    run("Controllo dati", {"tCheckA"});
    ASSERT_EQ(tree->topLevelItemCount(), 1);

    // The display is called here directly, without a check manager, to clear the list while a
    // progress is open.
    widget->start("Controllo dati");
    EXPECT_TRUE(gadget->isVisible());
    iExceptionManager(layers.get()).clear();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    // No block is left at this point, so ending must cope with an empty list; it hides the
    // progress and leaves window and title alone.
    widget->end();
    EXPECT_FALSE(gadget->isVisible());
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(widget->windowTitle(), "Controllo dati");
}

TEST_F(CheckList, TheDialogIsLaidOutAsAListAProgressAndACloseButton) {
    EXPECT_GE(widget->minimumWidth(), 640);
    EXPECT_GE(widget->minimumHeight(), 400);
    EXPECT_EQ(tree->columnCount(), 1);
    EXPECT_EQ(tree->headerItem()->text(0), "Controlli");
    EXPECT_EQ(tree->selectionMode(), QAbstractItemView::MultiSelection);
    QPushButton* chiudi = buttonWithText<QPushButton>(widget.get(), "Chiudi");
    ASSERT_NE(chiudi, nullptr);
    ASSERT_NE(cancelButton, nullptr);
    EXPECT_FALSE(widget->isVisible()); // made hidden; the first run shows it
    widget->start("Controllo dati");
    EXPECT_TRUE(widget->isVisible());
    // The rest of the program stays usable while the results are open.
    EXPECT_FALSE(widget->isModal());
    QTest::mouseClick(chiudi, Qt::LeftButton);
    EXPECT_FALSE(widget->isVisible());
}

} // namespace
