// The report tool and its panel under the real interactor manager and control bar: the panel's
// widgets and their exchange with the tool, the state file, and what "Ok" and "Annulla" leave
// behind (files, viewer windows, the last message of the status line).

#include "plugins/Tolvar/myTextViewer.h"
#include "plugins/Tolvar/pRelazioneCalcoloIA.h"
#include "plugins/Tolvar/pRelazioneCalcoloIACBItem.h"
#include "product/model/pCalculationChoice.h"
#include "plugins/tests/integration/report/TolvarReportCalculation.h"
#include "plugins/tests/integration/report/TolvarReportSupport.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>

#include <iterator>
#include <memory>

using namespace tolvar_test;

namespace {

// Keeps the last message and how many arrived. Assigning a fresh MessageSpy puts the fields back
// to 0, empty and -1, so a test can drop what came before the step it checks.
struct MessageSpy : public sigslot::has_slots<sigslot::multi_threaded_local> {
    int count = 0;
    QString text;
    // -1 until a message arrives; the tests below compare it with 2, the kind that comes with the
    // tool's error texts.
    int type = -1;
    void slot(QString message, iInteractor::MessageType kind) {
        ++count;
        text = message;
        type = kind;
    }
};

// Counts the text viewers that are on screen. A closed viewer can stay in topLevelWidgets() until
// its deferred delete runs, so the hidden attribute is tested as well as the class.
int viewerWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<myTextViewer*>(w) && !w->testAttribute(Qt::WA_WState_Hidden))
            ++n;
    return n;
}

void closeViewers() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<myTextViewer*>(w))
            w->close();
    // No event loop runs between the steps of a test, so deletions queued with deleteLater() would
    // stay pending. The null receiver delivers them for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Fixture that joins an interactor manager to a control bar by signals. A test calls push() to
// start a tool and get its panel, works on `tool` and `item`, and may end the run with press(); a
// second run needs another push().
class ReportTool : public CalculatedReportDocument {
public:
    ReportTool() {
        // The fixture is built anew for each test, but these registrations are global to the
        // process; the static initialiser runs them once.
        static const bool registered = [] {
            iControlBarManager::registerInteractorItemClass("pRelazioneCalcoloIA",
                                                            "pRelazioneCalcoloIACBItem");
            // As the calculations plug-in names the tool.
            Kestrum::setClassAlias("pRelazioneCalcoloIA", "Stampa relazione di calcolo");
            return true;
        }();
        (void)registered;
        copyShippedTemplates();
        // The report prints this name and version: the file name test below looks for "Vesk - v.
        // 1.0.4" in the text.
        Sarnet::setAppName("Vesk");
        Sarnet::setAppVersion("1.0.4");
        previousHome = qgetenv("HOME");
        // On Unix QDir::homePath() follows HOME, so the tool's default path becomes this test's
        // own temporary directory instead of the user's home.
        qputenv("HOME", QFile::encodeName(home.path()));
        tools = std::make_unique<iInteractorManager>();
        tools->setLayersManager(manager.get());
        tools->sigMessageChanged.connect(&messages, &MessageSpy::slot);
        bar = std::make_unique<iControlBarManager>();
        // Both connections must stand before the first push(), which reads the panel from the bar
        // straight after the tool has started.
        tools->sigInteractorStarted.connect(bar.get(), &iControlBarManager::interactorStarted);
        tools->sigInteractorFinished.connect(bar.get(), &iControlBarManager::interactorFinished);
        bar->resize(1400, 90);
    }
    ~ReportTool() override {
        closeViewers();
        // The bar goes before the tools are popped, which ends its connections: interactorFinished
        // no longer reaches it during the loop below.
        bar.reset();
        // Several tests end without press() and leave their tool on the manager; the loop takes
        // off whatever remains before the manager is destroyed.
        while (tools->getCount() > 0)
            tools->popInteractor();
        tools.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Put back last, so that the whole teardown still runs with the temporary home.
        qputenv("HOME", previousHome);
    }

    // Starts a new tool and fetches the panel the bar shows for it. The checks are EXPECT and not
    // ASSERT because the function returns a value, and a fatal assertion needs a void one.
    pRelazioneCalcoloIA* push() {
        tool = new pRelazioneCalcoloIA;
        EXPECT_TRUE(tools->pushInteractor(tool, false));
        item = dynamic_cast<pRelazioneCalcoloIACBItem*>(bar->getCurrentControlItem());
        EXPECT_NE(item, nullptr);
        return tool;
    }
    // Ends the run through the panel's own actions. Any text other than "Ok" triggers the cancel
    // action, so a misspelt name cancels.
    void press(const char* button) {
        QAction* action = std::string(button) == "Ok" ? item->acceptAction() : item->cancelAction();
        action->trigger();
        tools->loop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Both pointers belong to the finished run. Clearing them keeps a test from going on with
        // the old tool or panel; values needed later must be read before press().
        tool = nullptr;
        item = nullptr;
    }
    // Looks only in `out` itself, not in its subfolders; a test that sends the report elsewhere
    // has to list that folder itself.
    QStringList reports() const { return QDir(out.path()).entryList({"*.rtf"}, QDir::Files); }

    QTemporaryDir home;
    QTemporaryDir out;
    QByteArray previousHome;
    MessageSpy messages;
    std::unique_ptr<iInteractorManager> tools;
    std::unique_ptr<iControlBarManager> bar;
    // Set by push() and null again after press(); the fixture never deletes it.
    pRelazioneCalcoloIA* tool = nullptr;
    pRelazioneCalcoloIACBItem* item = nullptr;
};

} // namespace

TEST_F(ReportTool, ThePanelHoldsThePathTheFolderButtonAndTheTwoOptions) {
    push();
    EXPECT_EQ(tool->get_destpath(), QDir::homePath().toStdString());
    EXPECT_TRUE(tool->get_stampateoriagenerale());
    EXPECT_TRUE(tool->get_stampaparteteorintrver());
    QStringList labels;
    for (QLabel* l : item->findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains("Percorso"));
    EXPECT_GE(item->pathField()->minimumWidth(), 300);
    EXPECT_EQ(item->pathField()->text(), QDir::homePath());
    EXPECT_TRUE(item->folderButton()->text().isEmpty());
    EXPECT_FALSE(item->folderButton()->icon().isNull());
    EXPECT_EQ(item->generalTheoryBox()->text(), "Stampa teoria generale");
    EXPECT_EQ(item->checkTheoryBox()->text(), "Stampa sezione teorico-introduttiva verifiche");
    EXPECT_TRUE(item->generalTheoryBox()->isChecked());
    EXPECT_TRUE(item->checkTheoryBox()->isChecked());

    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    // VESK_BINARY_DIR has to be set: with an empty value the path becomes "/screenshots" at the
    // root of the file system.
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(bar->grab().save(folder + "/report-tool-panel.png"));

    // The boxes and the tool follow each other.
    QTest::mouseClick(item->generalTheoryBox(), Qt::LeftButton);
    // The box started checked, so one click clears it and the tool must follow. The opposite
    // direction, from tool to box, is tried on the other option.
    EXPECT_FALSE(tool->get_stampateoriagenerale());
    tool->set_stampaparteteorintrver(false);
    EXPECT_FALSE(item->checkTheoryBox()->isChecked());
}

TEST_F(ReportTool, TypingInTheMiddleOfThePathKeepsTheCursor) {
    push();
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    QLineEdit* path = item->pathField();
    path->setText("/tmp/relazioni");
    EXPECT_EQ(tool->get_destpath(), "/tmp/relazioni");
    path->setFocus();
    path->setCursorPosition(5); // after "/tmp/"
    // Each key changes the tool's path, which in turn notifies the panel. If the panel answered
    // with setText(), the cursor would jump to the end after the "m" and the result would be
    // "/tmp/mrelazioniie_". Kept in place, it moves from 5 to 9 over the four characters.
    QTest::keyClicks(path, "mie_");
    EXPECT_EQ(path->text(), "/tmp/mie_relazioni");
    EXPECT_EQ(path->cursorPosition(), 9);
    EXPECT_EQ(tool->get_destpath(), "/tmp/mie_relazioni");
    // A value set on the tool reaches the line edit.
    tool->set_destpath("/srv/altro");
    EXPECT_EQ(path->text(), "/srv/altro");
}

TEST_F(ReportTool, AFolderChosenInTheDialogIsInTheLineEditAndTheToolAtOnce) {
    push();
    QTemporaryDir chosen;
    bool answered = false;
    // selectDestPath() does not return while its dialog is open, so the answer is scheduled
    // beforehand and runs inside the dialog's event loop.
    QTimer::singleShot(300, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
                EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
                EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
                dialog->setDirectory(chosen.path());
                // QFileDialog::accept() is protected; calling it by name through the meta-object
                // gets round that.
                QMetaObject::invokeMethod(dialog, "accept");
                answered = true;
            }
    });
    item->selectDestPath();
    ASSERT_TRUE(answered);
    // Compared as QDir, so that two spellings of the same directory, such as one with a trailing
    // slash, count as equal.
    EXPECT_EQ(QDir(item->pathField()->text()), QDir(chosen.path()));
    EXPECT_EQ(QDir(QString::fromStdString(tool->get_destpath())), QDir(chosen.path()));
}

TEST_F(ReportTool, TheStateFileKeepsThePathAndTheOptions) {
    push();
    tool->set_destpath(out.path().toStdString());
    tool->set_stampateoriagenerale(false);
    {
        // The block ends the life of the writing object before the same settings are opened for
        // reading.
        iSettings settings("relazione", iSettings::iOpenWrite);
        item->saveState(settings);
    }
    {
        iSettings settings("relazione", iSettings::iOpenRead);
        EXPECT_EQ(settings.read("path").toString(), out.path());
        EXPECT_FALSE(settings.read("teoriagenerale").toBool());
        EXPECT_TRUE(settings.read("teoriaintrver").toBool());
    }
    // The control bar keeps the panel's state between two runs of the tool.
    press("Annulla");
    push();
    // A tool without stored state starts with the home path and both options on, as the first test
    // shows. The `out` path and the cleared option can therefore only come from the previous run,
    // although that run was cancelled.
    EXPECT_EQ(tool->get_destpath(), out.path().toStdString());
    EXPECT_EQ(item->pathField()->text(), out.path());
    EXPECT_FALSE(tool->get_stampateoriagenerale());
    EXPECT_FALSE(item->generalTheoryBox()->isChecked());

    // All three values are moved away from the stored ones, so each check after loadState() fails
    // if its value is not restored.
    tool->set_destpath("/altrove");
    tool->set_stampateoriagenerale(true);
    tool->set_stampaparteteorintrver(false);
    {
        iSettings settings("relazione", iSettings::iOpenRead);
        item->loadState(settings);
    }
    EXPECT_EQ(tool->get_destpath(), out.path().toStdString());
    EXPECT_EQ(item->pathField()->text(), out.path());
    EXPECT_FALSE(tool->get_stampateoriagenerale());
    EXPECT_TRUE(tool->get_stampaparteteorintrver());
    EXPECT_TRUE(item->checkTheoryBox()->isChecked());
}

TEST_F(ReportTool, OkAndCancelLeaveTheFilesTheViewersAndTheMessagesOfEachCase) {
    struct Case {
        const char* name;
        // Runs after push() and after a valid path has been set, so a case changes only the one
        // condition it is about; "valid" and "cancelled" change nothing.
        std::function<void(ReportTool&)> prepare;
        const char* button;
        int files, viewers;
        const char* message; // null: no error message
    };
    const QString missing = out.filePath("manca");
    const Case cases[] = {
        {"empty folder", [](ReportTool& t) { t.tool->set_destpath(""); }, "Ok", 0, 0, "Percorso non valido"},
        {"missing folder", [&](ReportTool& t) { t.tool->set_destpath(missing.toStdString()); }, "Ok", 0, 0,
         "Percorso non valido"},
        {"no selection", [](ReportTool& t) { t.calculations->removeObjectSelection(t.calculation); }, "Ok", 0,
         0, brenmo::NoCalculationText},
        {"not valid", [](ReportTool& t) { t.calculation->set_isValid(false); }, "Ok", 0, 0,
         brenmo::CalculationOutOfDateText},
        {"valid", [](ReportTool&) {}, "Ok", 1, 1, nullptr},
        {"cancelled", [](ReportTool&) {}, "Annulla", 0, 0, nullptr},
    };
    run();
    ASSERT_TRUE(calculation->get_isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what earlier cases did to the shared calculation: "not valid" clears the flag and
        // "no selection" removes the selection.
        calculation->set_isValid(true);
        calculations->addObjectSelection(calculation);
        // The "valid" case leaves a report behind; without this the "cancelled" case after it
        // would count 1 file instead of 0.
        for (const QString& f : reports())
            QFile::remove(out.filePath(f));
        push();
        tool->set_destpath(out.path().toStdString());
        c.prepare(*this);
        // Reset after the preparation, so only messages caused by the button are judged.
        messages = MessageSpy();
        press(c.button);
        EXPECT_EQ(reports().size(), c.files);
        EXPECT_EQ(viewerWindows(), c.viewers);
        if (c.message) {
            EXPECT_EQ(messages.text, c.message);
            EXPECT_EQ(messages.type, 2);
        } else {
            // Other kinds of message are allowed here, and so is none at all, which leaves -1.
            EXPECT_NE(messages.type, 2) << messages.text.toStdString();
        }
        closeViewers();
    }
}

TEST_F(ReportTool, AMissingMasterGivesTheBuildErrorAndNoFile) {
    run();
    const QByteArray old = qgetenv("LANG");
    qputenv("LANG", "en_GB.UTF-8");
    const QString english = QCoreApplication::applicationDirPath() + "/docs/en";
    ASSERT_TRUE(QDir().mkpath(english));
    push();
    tool->set_destpath(out.path().toStdString());
    press("Ok");
    // This folder lies beside the test executable, not in a temporary directory, so it would
    // outlast the test. It is removed whole, so nothing else may be kept in it. Folder and LANG
    // are restored before the checks, whatever their outcome.
    QDir(english).removeRecursively();
    qputenv("LANG", old);
    EXPECT_TRUE(reports().isEmpty());
    EXPECT_EQ(viewerWindows(), 0);
    EXPECT_EQ(messages.text, "Errore nella generazione della relazione");
    EXPECT_EQ(messages.type, 2);
}

// The file is named after the project and the minute; the report is of the first selected
// calculation.
TEST_F(ReportTool, TheFileIsNamedAfterTheProjectAndTheMinuteAndIsOfTheFirstSelection) {
    run();
    pCalculationGroup* second = addCalculation("secondo calcolo");
    // This calculation is not run here; the flag is set by hand because a calculation that is not
    // valid gets the out-of-date message and no report.
    second->set_isValid(true);
    // Taking the first calculation out and adding it again after the second makes the selection
    // order the reverse of the order of creation, so the test can tell which of the two the tool
    // follows.
    calculations->removeObjectSelection(calculation);
    calculations->addObjectSelection(second);
    calculations->addObjectSelection(calculation);
    const QString project = QString::fromUtf8("Muro \xc3\xa0.vsk");
    manager->setCurrentFileName(QFile::encodeName(out.filePath(project)).toStdString());
    const QString folder = out.filePath(QString::fromUtf8("Relazioni \xc3\xa8"));
    ASSERT_TRUE(QDir().mkpath(folder));

    push();
    tool->set_destpath(folder.toStdString());
    // The minute may change while the report is written, so the stamp may match the time on either
    // side: a run from 10:59 to 11:00 may give 10.59 or 11.00.
    const QDateTime before = QDateTime::currentDateTime();
    press("Ok");
    const QDateTime after = QDateTime::currentDateTime();
    const QStringList files = QDir(folder).entryList({"*.rtf"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QRegularExpression pattern(
        QString::fromUtf8("^Muro \xc3\xa0_(\\d\\d\\.\\d\\d\\.\\d{4}\\.\\d\\d\\.\\d\\d)\\.rtf$"));
    const auto match = pattern.match(files[0]);
    ASSERT_TRUE(match.hasMatch()) << files[0].toStdString();
    const QString stamp = match.captured(1);
    // MM is the month and mm the minute; hh counts 24 hours because the format has no AM/PM part,
    // so 14:07 ends in "14.07".
    const QString format = "dd.MM.yyyy.hh.mm";
    EXPECT_TRUE(stamp == before.toString(format) || stamp == after.toString(format)) << stamp.toStdString();
    const QString text = rtftools::unrtfText(folder + "/" + files[0]);
    EXPECT_TRUE(text.contains("Calcolo secondo calcolo")) << text.toStdString();
    EXPECT_TRUE(text.contains("Vesk - v. 1.0.4"));

    // A project never saved: "_" and the date.
    manager->setCurrentFileName("");
    EXPECT_TRUE(
        pRelazioneCalcoloIA::reportFileName("/r", before).endsWith("/_" + before.toString(format) + ".rtf"));
}

// The plug-in's eleven class records, the report tool and its panel the last two.
TEST(TolvarClassRecords, ElevenClassesUnderTheirParentsTheReportToolAndItsPanelLast) {
    const struct {
        const char* name;
        const char* parent;
    } records[] = {
        {"pCreatePileSheetPilingIA", "iInteractor"},
        {"pCreatePileSheetPilingIACBItem", "iOCControlBarItem"},
        {"pPileSPBaseExceptionBlock", "iExceptionBlock"},
        {"pPileSPCalcExceptionBlock", "pPileSPBaseExceptionBlock"},
        {"pPileSPExceptionBlock", "pPileSPBaseExceptionBlock"},
        {"pPileSheetPilingGroup", "pSheetPilingGroup"},
        {"pPileSheetPilingGroup2DRenderer", "m2DBaseRenderer"},
        {"pPileSheetPilingGroup3DRenderer", "m3DBaseRenderer"},
        {"pPropertyEditorItempSpringIntervalDataArray", "iPropertyEditorItem"},
        {"pRelazioneCalcoloIA", "iInteractor"},
        {"pRelazioneCalcoloIACBItem", "iOCControlBarItem"},
    };
    EXPECT_EQ(std::size(records), 11u);
    // Each class is looked up by its name, so the order of the rows has no effect on the result.
    for (const auto& r : records) {
        SCOPED_TRACE(r.name);
        std::string parent;
        ASSERT_TRUE(Kestrum::getParentClassName(r.name, parent));
        EXPECT_EQ(parent, r.parent);
    }
    std::unique_ptr<Kestrum> tool(Kestrum::newClass("pRelazioneCalcoloIA"));
    ASSERT_NE(dynamic_cast<pRelazioneCalcoloIA*>(tool.get()), nullptr);
    EXPECT_EQ(tool->getClassVersion(), 1);
    std::unique_ptr<Kestrum> panel(Kestrum::newClass("pRelazioneCalcoloIACBItem"));
    ASSERT_NE(dynamic_cast<pRelazioneCalcoloIACBItem*>(panel.get()), nullptr);
    EXPECT_EQ(panel->getClassVersion(), 1);
}

// A copy has the values and no connections; an assignment sets the values through the
// setters, so that the assigned tool's panel follows.
TEST(ReportToolCopy, ValuesCopiedSignalsNotConnected) {
    // The slot takes the arguments of destpathChanged and counts the calls only. The same spy
    // listens to the source and later to the target.
    struct Spy : public sigslot::has_slots<sigslot::multi_threaded_local> {
        int count = 0;
        void slot(Kestrum*, std::string) { ++count; }
    } spy;
    pRelazioneCalcoloIA source;
    source.set_destpath("/r");
    source.set_stampateoriagenerale(false);
    source.destpathChanged.connect(&spy, &Spy::slot);
    pRelazioneCalcoloIA copy(source);
    EXPECT_EQ(copy.get_destpath(), "/r");
    EXPECT_FALSE(copy.get_stampateoriagenerale());
    EXPECT_TRUE(copy.get_stampaparteteorintrver());
    // "/s" differs from the copied "/r", so this is a real change; had the copy taken over the
    // source's connections, the count would become 1.
    copy.set_destpath("/s");
    EXPECT_EQ(spy.count, 0);

    pRelazioneCalcoloIA target;
    target.destpathChanged.connect(&spy, &Spy::slot);
    target = source;
    EXPECT_EQ(target.get_destpath(), "/r");
    EXPECT_FALSE(target.get_stampateoriagenerale());
    // The target went from its default path to "/r" with one signal. The spy still listens to the
    // source too, so the count also shows that the assignment kept the target's own connection and
    // made the source emit nothing.
    EXPECT_EQ(spy.count, 1);
}
