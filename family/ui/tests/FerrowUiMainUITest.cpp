// The family main UI: what it is, its "&File" tab and project commands, canQuit, the help
// windows and the about command, and the undo step of a property-grid edit.

#include "FerrowUiMainUITest.h"

#include "framework/gui/shell/iMozilla.h"
#include "framework/gui/shell/iViewerContainer.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorScalarItems.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iUndoRedoManager.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <functional>

// Each test drives a live main window and its mode object through ribbon actions, direct calls or
// simulated mouse clicks, then checks the document, the files on disk and what the prompts
// recorded. The fixture's `answers` works both ways: a test sets the reply there before a command
// and reads the counts and texts there afterwards. Those counts add up over a test unless it
// resets them, so later expectations include earlier steps. Adding or changing an object does not
// by itself mark the document modified here; storeForUndo does, which is why it comes before the
// checks that need a modified document.
KORRIN_REGISTER(tKarvoBar)

namespace {

using KarvoMainUI = KarvoMainUIFixture;

TEST_F(KarvoMainUI, IsAGeometricMainUIOverTheGeometricsLayer) {
    iClass* cls = iClass::findClass("mKarvoMainUI");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->getParentName(), "SarnetGeomMainUI");
    EXPECT_EQ(cls->getVersion(), 1);
    EXPECT_NE(dynamic_cast<SarnetGeomMainUI*>(ui), nullptr);
    EXPECT_EQ(ui->getLayerName(), "iGeometricsLayer");
    EXPECT_EQ(ui->getMainUIID(), QString("dEdivoru"));
    // The window finds the mode by the id that SetUp gave to addUi, so this also checks that the
    // mode reports the same id it was added under.
    EXPECT_EQ(window->getMainUI("dEdivoru"), ui);
    // The five snap toggles, each bound to a snap object of the layer.
    ASSERT_NE(ui->snapActionGroup(), nullptr);
    const QList<QAction*> snaps = ui->snapActionGroup()->actions();
    EXPECT_EQ(snaps.size(), 5);
    for (QAction* snap : snaps) {
        // The action carries the class name of its snap object as a dynamic property. An unset
        // property would give an empty string, so that is ruled out before the lookup.
        const std::string snapClass = snap->property("_osnapclass").toString().toStdString();
        EXPECT_FALSE(snapClass.empty());
        EXPECT_NE(ui->getSnapObject(snapClass), nullptr) << snapClass;
    }
    // The model view shows the layer with the family's 2D renderers on and the 3D ones off.
    ASSERT_NE(ui->modelView(), nullptr);
    iViewer* viewer = ui->modelView()->getViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isRendererMaskEnabled(32));
    EXPECT_FALSE(viewer->isRendererMaskEnabled(8));
    // The renderer must be known to the viewer as well as off. Without this check, a mask the
    // viewer does not have at all could also satisfy the line above.
    EXPECT_GE(viewer->isValidRendererMask(8), 0);
    EXPECT_EQ(ui->modelView()->getViewModel(), geometrics);
    EXPECT_EQ(ui->getCentralTabs()->indexOf(ui->modelView()), 0);
}

// The tab "&File" comes first, with its groups, texts, shortcuts and enabled states.
TEST_F(KarvoMainUI, TheFileTabComesFirstWithTheProjectCommands) {
    iRibbonBar* bar = ui->getRibbonBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTabId(0), QString(mKarvoMainUI::FileTabId));
    EXPECT_EQ(bar->tabWidget()->tabText(0), QString("&File"));
    EXPECT_EQ(ui->findRibbonTab(mKarvoMainUI::FileTabId), 0);

    struct Command {
        // Null marks the one entry that is not the mode's own: it is then compared by identity
        // with the shared action, not by its text.
        const char* text;
        QKeySequence shortcut;
        bool enabled;
    };
    struct Group {
        const char* id;
        const char* title;
        std::vector<Command> commands;
    };
    // The help command comes from the map of main actions, so its expected shortcut is read from
    // the action itself and not fixed in the table.
    QAction* dynamicHelp = Sarnet::getMainActionsMap().value("dynamicHelp");
    ASSERT_NE(dynamicHelp, nullptr);
    // The states are those of a document nobody has touched: there is nothing to save and no step
    // to undo or redo, so these three commands start disabled while the others are ready.
    const Group groups[] = {
        {mKarvoMainUI::ProjectGroupId,
         "Progetto",
         {{"Nuovo", QKeySequence::New, true},
          {"Apri...", QKeySequence::Open, true},
          {"Salva", QKeySequence::Save, false},
          {"Salva con nome...", QKeySequence::SaveAs, true}}},
        {mKarvoMainUI::EditGroupId,
         "Modifica",
         {{"Annulla", QKeySequence::Undo, false}, {"Ripeti", QKeySequence::Redo, false}}},
        {mKarvoMainUI::HelpGroupId,
         "Aiuto",
         {{nullptr, dynamicHelp->shortcut(), true},
          {"Manuale", QKeySequence(), true},
          {"Tutorial", QKeySequence(), true},
          {"Novita'", QKeySequence(), true},
          {"Informazioni...", QKeySequence(), true}}},
    };
    int position = 0;
    for (const Group& group : groups) {
        SCOPED_TRACE(group.title);
        const int index = ui->findRibbon(0, group.id);
        // The position rises by one per group, so the three groups must stand at 0, 1 and 2 in the
        // order of the table; a missing or moved group stops the test here.
        ASSERT_EQ(index, position++);
        iRibbonWidget* widget = bar->getRibbon(0, index);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->getTitle(), QString(group.title));
        const std::vector<QAction*> actions = groupActions(widget);
        // A fatal check, because the loop below uses one index for both lists.
        ASSERT_EQ(actions.size(), group.commands.size());
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const Command& command = group.commands[i];
            SCOPED_TRACE(i);
            if (command.text)
                EXPECT_EQ(actions[i]->text(), QString(command.text));
            else
                EXPECT_EQ(actions[i], dynamicHelp);
            // A standard key in the table becomes the platform's primary key sequence for it, so
            // the comparison does not depend on one fixed key combination.
            EXPECT_EQ(actions[i]->shortcut(), command.shortcut);
            EXPECT_EQ(actions[i]->isEnabled(), command.enabled);
        }
    }

    // "Salva" follows the modified state, "Annulla" and "Ripeti" the steps.
    addBar("bar", 12);
    // One stored step takes the state from nothing to undo to exactly one. Undoing it therefore
    // empties the undo side, which disables "Annulla", and fills the redo side, which enables
    // "Ripeti".
    layers->storeForUndo("Modifica diametro");
    EXPECT_TRUE(ui->saveAction()->isEnabled());
    EXPECT_TRUE(ui->undoAction()->isEnabled());
    EXPECT_FALSE(ui->redoAction()->isEnabled());
    ui->undoAction()->trigger();
    EXPECT_FALSE(ui->undoAction()->isEnabled());
    EXPECT_TRUE(ui->redoAction()->isEnabled());
}

// Runs Debian's Python on the document tests' project-file reader; its output, or "" when it
// failed.
std::string readProjectFile(const QString& path) {
    // The quotes keep paths with spaces in one piece for the shell. The interpreter has a default,
    // but the source folder must come from the environment. Error text is merged into the pipe,
    // yet it reaches the caller only if the script still ends with status 0.
    const std::string command = "\"" + qEnvironmentVariable("VESK_PYTHON", "/usr/bin/python3").toStdString() +
                                "\" \"" + qEnvironmentVariable("VESK_SOURCE_DIR").toStdString() +
                                "/framework/scene/document/tests/project_file_reader.py\" \"" +
                                path.toStdString() + "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string output;
    char chunk[512];
    // A line longer than 511 characters arrives in several pieces, which the appending joins
    // again. Reading to the end before pclose lets the script write its whole output without a
    // broken pipe.
    while (std::fgets(chunk, sizeof chunk, pipe))
        output += chunk;
    // pclose gives the wait status, which is 0 only for a normal exit with code 0. A failing
    // script thus yields an empty string, and the searches in the test fail.
    return pclose(pipe) == 0 ? output : std::string();
}

// One document goes through the whole cycle, and each step starts from the state the one before it
// left: the open step needs the file of the save step and the empty document of the new-project
// step.
TEST_F(KarvoMainUI, ProjectCommandsSaveOpenAndStartAfresh) {
    QTemporaryDir folder;
    addBar("bar", 12);
    layers->storeForUndo("Modifica diametro");
    ASSERT_TRUE(layers->dbChanged());

    // "Salva con nome..." to "a" writes "a.vsk".
    answers.saveName = folder.filePath("a");
    EXPECT_TRUE(ui->saveProjectAs());
    const QString saved = folder.filePath("a.vsk");
    ASSERT_TRUE(QFile::exists(saved));
    // value(0) gives an empty string when no file prompt was made, so a missing prompt fails this
    // check instead of reading past the end of the list.
    EXPECT_EQ(answers.filters.value(0), QString("Progetti Vesk (*.vsk)"));
    EXPECT_EQ(QString::fromStdString(layers->getCurrentFileName()), saved);
    EXPECT_FALSE(layers->dbChanged());
    EXPECT_FALSE(ui->saveAction()->isEnabled());
    const std::string listing = readProjectFile(saved);
    EXPECT_NE(listing.find("layer iGeometricsLayer class iGeometricsLayer"), std::string::npos) << listing;
    EXPECT_NE(listing.find("object tKarvoBar id"), std::string::npos) << listing;
    EXPECT_NE(listing.find("name bar"), std::string::npos) << listing;

    // "Nuovo" on the modified document asks; "discard" leaves an empty unnamed document.
    findBar("bar")->set_diametro(20);
    layers->storeForUndo("Modifica diametro");
    answers.saveChanges = QMessageBox::Discard;
    EXPECT_TRUE(ui->newProject());
    EXPECT_EQ(answers.questions, 1);
    EXPECT_EQ(findBar("bar"), nullptr);
    EXPECT_TRUE(layers->getCurrentFileName().empty());
    EXPECT_FALSE(layers->dbChanged());
    EXPECT_FALSE(ui->undoAction()->isEnabled());

    // "Apri..." of "a.vsk" brings the saved document back (unmodified: no question).
    answers.openName = saved;
    EXPECT_TRUE(ui->openProject());
    // The count is still 1, from the new-project step: the document was empty and unmodified, so
    // opening did not ask again.
    EXPECT_EQ(answers.questions, 1);
    ASSERT_NE(findBar("bar"), nullptr);
    EXPECT_EQ(findBar("bar")->get_diametro(), 12);
    EXPECT_EQ(QString::fromStdString(layers->getCurrentFileName()), saved);

    // "Apri..." of a damaged copy warns with the reader's reason and keeps the document.
    QFile source(saved);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const QString damaged = folder.filePath("damaged.vsk");
    QFile copy(damaged);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    // Dropping the last 9 bytes leaves a file that begins like a real project but ends too early,
    // so the reader gets past the start before it fails.
    copy.write(bytes.left(bytes.size() - 9));
    // Closing writes out what QFile still buffers; the open command below must see the complete
    // damaged copy on disk.
    copy.close();
    answers.openName = damaged;
    EXPECT_FALSE(ui->openProject());
    ASSERT_EQ(answers.warnings.size(), 1);
    EXPECT_FALSE(layers->getLastError().empty());
    EXPECT_FALSE(layers->getLastErrorMessage().empty());
    EXPECT_TRUE(answers.warnings[0].contains(QString::fromStdString(layers->getLastErrorMessage())));
    // The old bar, its value and the file name must all survive, so a load that fails part of the
    // way may not leave a half-replaced document behind.
    ASSERT_NE(findBar("bar"), nullptr);
    EXPECT_EQ(findBar("bar")->get_diametro(), 12);
    EXPECT_EQ(QString::fromStdString(layers->getCurrentFileName()), saved);

    // A file that is no project file at all warns the same way.
    const QString foreign = folder.filePath("foreign.vsk");
    QFile text(foreign);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a project\n");
    text.close();
    answers.openName = foreign;
    EXPECT_FALSE(ui->openProject());
    // This is the second warning of the test, the first being the one for the damaged copy.
    EXPECT_EQ(answers.warnings.size(), 2);
    EXPECT_NE(findBar("bar"), nullptr);

    // "Salva" without a file name acts as "Salva con nome...".
    answers.saveChanges = QMessageBox::Discard;
    ASSERT_TRUE(ui->newProject());
    addBar("other", 3);
    layers->storeForUndo("Modifica diametro");
    answers.saveName = folder.filePath("b.progetto");
    EXPECT_TRUE(ui->saveProject());
    EXPECT_TRUE(QFile::exists(folder.filePath("b.progetto"))); // an extension is kept as given
    EXPECT_FALSE(layers->dbChanged());
}

// Runs `trigger`, which opens a message box; returns the box's text after pressing `button` in
// it with the mouse, and saves what it showed under `shot` in the screenshots folder.
QString answerMessageBox(const std::function<void()>& trigger, QMessageBox::StandardButton button,
                         const QString& shot) {
    // This text is returned if the trigger ends without showing a box, so the failed comparison in
    // the test says what went wrong.
    QString text = "<no message box>";
    QTimer poll;
    poll.setInterval(20);
    // A modal box runs its own event loop inside `trigger`, so code after the trigger cannot reach
    // it. The timer fires within that loop every 20 ms and presses the button from there. The
    // captured locals stay valid because the timer is a local of the same function.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Until the box is up and visible, the tick does nothing and the next one tries again. The
        // button must be one that the box offers, since otherwise the polling goes on and the
        // trigger does not return.
        if (!box || !box->isVisible() || !box->button(button))
            return;
        // Stopped before the grab and the click, so that no further tick can handle the same box
        // twice.
        poll.stop();
        text = box->text();
        const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
        QDir().mkpath(folder);
        box->grab().save(folder + "/" + shot);
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
    // The timer has to run before the trigger, which blocks as long as the box is open.
    poll.start();
    trigger();
    poll.stop();
    return text;
}

// The messages of "Apri..." and of the question about a modified document are Italian, from the
// catalogue: a project that cannot be opened is named by its file name, with the reason in the
// user's words; the question writes "è".
TEST_F(KarvoMainUI, TheOpenAndCloseMessagesAreItalianAndNameTheFileOnly) {
    // With these two callbacks cleared, the mode shows its own boxes. The file choices still come
    // from `answers`, and TearDown puts the defaults back for the next test.
    mKarvoMainUI::prompts().warning = nullptr; // the real message box
    mKarvoMainUI::prompts().saveChanges = nullptr;
    window->setCurrentUI(0);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QToolButton* open = nullptr;
    // The same action may sit on several buttons, so the search takes one that is visible in the
    // shown window and can receive a real click.
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->defaultAction() == ui->openAction() && b->isVisible())
            open = b;
    ASSERT_NE(open, nullptr);

    QTemporaryDir folder;
    addBar("bar", 12);
    answers.saveName = folder.filePath("progetto");
    ASSERT_TRUE(ui->saveProjectAs());
    QFile saved(folder.filePath("progetto.vsk"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // Returns the full path of the new file. The local QFile closes when the lambda returns, so
    // the content is on disk before any case opens it.
    auto write = [&](const char* name, const QByteArray& content) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };

    struct Case {
        const char* file;
        QString path;
        QString text;
    };
    // The three reasons come from three kinds of input: a real project cut short by 9 bytes, a
    // text that was never one, and a path at which no file is written. Building the table writes
    // the first two files.
    const Case cases[] = {
        {"troncato.vsk", write("troncato.vsk", bytes.left(bytes.size() - 9)),
         "Impossibile aprire il progetto troncato.vsk:\nIl file di progetto è danneggiato o incompleto."},
        {"testo.vsk", write("testo.vsk", "not a project\n"),
         "Impossibile aprire il progetto testo.vsk:\nIl file non è un progetto."},
        {"mancante.vsk", folder.filePath("mancante.vsk"),
         "Impossibile aprire il progetto mancante.vsk:\nIl file non può essere aperto."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        answers.openName = c.path;
        // The click returns only after the box is closed, so the text is complete here. The three
        // cases share one picture name, and the last one's picture remains.
        const QString text = answerMessageBox([&] { QTest::mouseClick(open, Qt::LeftButton); },
                                              QMessageBox::Ok, "project-open-refused.png");
        EXPECT_EQ(text, c.text);
        // The message may name the file but not its folder.
        EXPECT_FALSE(text.contains(folder.path()));
        ASSERT_NE(findBar("bar"), nullptr); // the document stays
    }

    layers->storeForUndo("Modifica diametro");
    ASSERT_TRUE(layers->dbChanged());
    // Cancelling the question must make canQuit return false; the check sits inside the trigger
    // because the result is known only once the box has closed.
    const QString question = answerMessageBox([&] { EXPECT_FALSE(ui->canQuit()); }, QMessageBox::Cancel,
                                              "project-close-question.png");
    EXPECT_EQ(question, QString::fromUtf8("Il documento è stato modificato.\nVuoi salvare le modifiche?"));
}

// The step is stored while the value is still 12, and the change to 20 comes after it. Undo goes
// back to 12 and must keep the 20 for redo, although no step was stored for it. The bar is looked
// up by name after each command, so the test does not rely on the old pointer staying valid.
TEST_F(KarvoMainUI, UndoRestoresTheValueAndRedoReappliesIt) {
    tKarvoBar* bar = addBar("bar", 12);
    layers->storeForUndo("Modifica diametro");
    bar->set_diametro(20);
    ui->undoAction()->trigger();
    ASSERT_NE(findBar("bar"), nullptr);
    EXPECT_EQ(findBar("bar")->get_diametro(), 12);
    ASSERT_TRUE(ui->redoAction()->isEnabled());
    ui->redoAction()->trigger();
    ASSERT_NE(findBar("bar"), nullptr);
    EXPECT_EQ(findBar("bar")->get_diametro(), 20);
    EXPECT_TRUE(ui->undoAction()->isEnabled());
    EXPECT_FALSE(ui->redoAction()->isEnabled());
}

TEST_F(KarvoMainUI, CanQuitAsksAboutAModifiedDocument) {
    QTemporaryDir folder;
    struct Row {
        const char* name;
        bool modified;
        QMessageBox::StandardButton answer;
        QString saveName;
        bool result;
        int questions;
        bool written;
    };
    // A row passes only if the return value, the number of questions and the file on disk agree.
    // For "save refused", the question is asked once and answered with save, writing into the
    // absent folder fails, one warning appears and quitting is refused. The first row answers with
    // cancel on purpose: had the question been asked, the result would be false.
    const Row rows[] = {
        {"unmodified", false, QMessageBox::Cancel, QString(), true, 0, false},
        {"cancel", true, QMessageBox::Cancel, folder.filePath("cancel"), false, 1, false},
        {"discard", true, QMessageBox::Discard, folder.filePath("discard"), true, 1, false},
        {"save", true, QMessageBox::Save, folder.filePath("save"), true, 1, true},
        // A folder that does not exist cannot take the file (a read-only one would not stop root).
        {"save refused", true, QMessageBox::Save, folder.filePath("missing/save"), false, 1, false},
        {"save cancelled", true, QMessageBox::Save, QString(), false, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one fixture, so the objects and the recorded answers are cleared first.
        // The counts below are then those of one row and not a running total.
        layers->emptyAllLayers();
        answers = Answers();
        addBar("bar", 1);
        if (row.modified)
            layers->storeForUndo("Modifica diametro");
        answers.saveChanges = row.answer;
        answers.saveName = row.saveName;
        EXPECT_EQ(ui->canQuit(), row.result);
        EXPECT_EQ(answers.questions, row.questions);
        if (!row.saveName.isEmpty()) {
            // The mode adds the extension to a name given without one, so "save" is looked for as
            // "save.vsk".
            EXPECT_EQ(QFile::exists(row.saveName + ".vsk"), row.written);
        }
        // Comparing with a std::string compares the characters; two plain literals would compare
        // addresses. A cancelled file choice is no error and gives no warning.
        EXPECT_EQ(answers.warnings.size(), row.name == std::string("save refused") ? 1 : 0);
    }
}

TEST_F(KarvoMainUI, OpenUrlKeepsOneHelpWindowPerKey) {
    // The blank page needs no network, and the fragment after it makes the addresses different, so
    // the test can tell which call a window shows.
    ui->openUrl("uno", "Primo", "about:blank#1");
    iMozilla* first = ui->helpWindow("uno");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isWindow());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QString("Primo"));
    EXPECT_EQ(first->currentAddress(), QString("about:blank#1"));

    ui->openUrl("uno", "Primo di nuovo", "about:blank#2");
    // The same key must reuse the same window, with its title and address replaced.
    EXPECT_EQ(ui->helpWindow("uno"), first);
    EXPECT_EQ(first->currentAddress(), QString("about:blank#2"));
    EXPECT_EQ(first->windowTitle(), QString("Primo di nuovo"));

    ui->openUrl("due", "Secondo", "about:blank#3");
    iMozilla* second = ui->helpWindow("due");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->currentAddress(), QString("about:blank#2"));
    // Asking for an unknown key gives null and does not create a window.
    EXPECT_EQ(ui->helpWindow("tre"), nullptr);
}

TEST_F(KarvoMainUI, TheAboutCommandShowsTheGivenDialog) {
    ui->aboutAction()->trigger(); // none given: nothing happens
    auto* box = new QDialog(window.get());
    box->resize(200, 100);
    // Handing over the dialog must not show it; that is left to the command.
    ui->setAboutBox(box);
    EXPECT_EQ(ui->aboutBox(), box);
    EXPECT_FALSE(box->isVisible());
    ui->aboutAction()->trigger();
    EXPECT_TRUE(box->isVisible());
    box->close();
    delete box; // the mode only refers to it
    // Deleting the dialog clears the mode's reference without a call to setAboutBox, so the
    // trigger after it has nothing to show, as at the start of the test.
    EXPECT_EQ(ui->aboutBox(), nullptr);
    ui->aboutAction()->trigger();
}

// The undo chain: with the family layers manager as the process-wide manager, an edit in the
// property grid of the activated mode stores one named step.
TEST_F(KarvoMainUI, APropertyGridEditStoresOneUndoStep) {
    // Tells the grid which item class to build for a "double" property; the cast to
    // iPropertyEditorItemDouble below depends on it.
    iPropertyEditor::registerPropertyItemClass("double", "iPropertyEditorItemDouble", nullptr);
    window->setCurrentUI(0);
    ASSERT_TRUE(ui->undoChainConnected());
    // addBar stores no undo step, so the single step expected at the end can come only from the
    // edit in the grid.
    tKarvoBar* bar = addBar("bar", 12);
    iLayersManager::setCurrentLayer(std::string("iGeometricsLayer"));
    // The grid shows the selection of its view model, so the bar is selected before the grid is
    // built.
    geometrics->addObjectSelection(bar);
    iPropertyEditor* grid = ui->getPropertyEditor();
    ASSERT_NE(grid, nullptr);
    grid->setViewModel(geometrics);
    grid->buildOrUpdate(true);
    auto* item = dynamic_cast<iPropertyEditorItemDouble*>(grid->findWidgetByProperty("tKarvoBar::diametro"));
    ASSERT_NE(item, nullptr);
    // Goes through the grid item and not through the bar's setter, since it is the edit in the
    // grid that stores the step. 16.5 has an exact binary form, so the plain comparison below
    // holds.
    item->setAll(16.5);
    EXPECT_EQ(bar->get_diametro(), 16.5);
    const auto& steps = layers->getUndoRedoManager()->getUndoList();
    ASSERT_EQ(steps.size(), 1u);
    // This test passes no step name anywhere, so the text must have been made by the edit itself,
    // from the property's name.
    EXPECT_EQ(steps.front()->getName(), "Modifica diametro");
    EXPECT_TRUE(ui->saveAction()->isEnabled());
}

} // namespace
