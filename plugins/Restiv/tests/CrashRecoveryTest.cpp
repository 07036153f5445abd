// The crash recovery plug-in loaded as the application loads it (the library of bin/plugins,
// its entry points, the start-up callback run by the application object), over a real layers
// manager with a small document. Each test has a HOME and a TMPDIR of its own, and TEMP and TMP
// unset, so the snapshots live in the private folder of TMPDIR. The dialog and the error message
// are answered by real clicks from a timer.

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iPluginInterface.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "platform/kestrum/iClass.h"
#include "platform/kestrum/iStream.h"
#include "platform/os/tests/TestPaths.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::string documentBytes(iLayersManager& manager) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    manager.saveToStream(out);
    return buffer.str();
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What the dialog and the message box showed, and how they were answered.
struct Shown {
    int dialogs = 0;
    QString dialogTitle;
    QStringList dialogTexts;   // the labels with text
    QStringList dialogButtons; // in layout order
    bool dialogHasIcon = false;
    bool dialogParentless = false;
    int messages = 0;
    QString messageTitle;
    QString messageText;
};

class CrashRecovery : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        home = root.path() + "/home dir";
        temp = root.path() + "/tmp";
        ASSERT_TRUE(QDir().mkpath(home));
        ASSERT_TRUE(QDir().mkpath(temp));
        qputenv("HOME", QFile::encodeName(home));
        qputenv("TMPDIR", QFile::encodeName(temp));
        qunsetenv("TEMP");
        qunsetenv("TMP");

        static int argc = 1;
        static char name[] = "restiv_tests";
        static char* argv[] = {name, nullptr};
        static iPluginInfoData info{"Vesk", "1.0.4", "Modellazione e calcolo paratie", "Tovask",
                                    "http://www.tovask.example"};
        application = std::make_unique<iApplication>(argc, argv, &info);
        Sarnet::setHandledFileExtension("vsk");

        folder = QString::fromStdString(iUndoRedoManager::snapshotFolder());
        ASSERT_TRUE(folder.startsWith(temp + "/")) << folder.toStdString();
        marker = home + "/.Vesk1/Vesk_1.0.4__iappcursession__";
    }

    void TearDown() override {
        // The sentinel lets go of its marker and locks before the folders go.
        if (plugin.isLoaded())
            plugin.unload();
        manager.reset();
        application.reset();
    }

    void makeManager() {
        manager = std::make_unique<iLayersManager>();
        layer = iLayersManager::registerNodeLayerClass("iNodeLayer", "A");
        ASSERT_NE(layer, nullptr);
    }

    // Loads the plug-in and runs its pre-init and init, as the loader does.
    void loadPlugin() {
        plugin.setFileName(QString::fromStdString(vesk_test::binaryPath(RESTIV_PLUGIN)));
        plugin.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        ASSERT_TRUE(plugin.load()) << plugin.errorString().toStdString();
        auto preInit = reinterpret_cast<iPluginPreInitFunction>(plugin.resolve("iPluginPreInit"));
        auto init = reinterpret_cast<iPluginInitFunction>(plugin.resolve("iPluginInit"));
        ASSERT_TRUE(preInit && init);
        ASSERT_TRUE(preInit());
        // The application keeps the callback's name from the first load; a later load finds it
        // there and is kept all the same.
        ASSERT_TRUE(init(0, nullptr));
    }

    // A document of `objects` named objects, as its project bytes; the document is left so.
    QByteArray document(int objects, const std::string& prefix) {
        manager->emptyAllLayers();
        for (int i = 0; i < objects; ++i) {
            osg::ref_ptr<iNodeGroup> object = new iNodeGroup;
            object->set_name(prefix + std::to_string(i));
            layer->addObject(object.get(), true);
        }
        return QByteArray::fromStdString(documentBytes(*manager));
    }

    // A snapshot pair as the undo manager of a crashed session leaves it, modified `age`
    // seconds ago.
    QString plantSnapshot(const QString& name, const QByteArray& bytes, int age, int number = 1) {
        const QString data = folder + "/" + name + ".iurdata";
        writeAll(data, bytes);
        writeAll(folder + "/" + name + ".iur", QByteArray::number(number) + QFile::encodeName(data));
        setAge(data, age);
        return data;
    }

    static void setAge(const QString& path, int seconds) {
        const QDateTime when = QDateTime::currentDateTime().addSecs(-seconds);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    void plantMarker(const QByteArray& content) {
        ASSERT_TRUE(QDir().mkpath(home + "/.Vesk1"));
        writeAll(marker, content);
    }

    QStringList snapshotEntries() const {
        return QDir(folder).entryList({"*.iur", "*.iurdata"}, QDir::Files, QDir::Name);
    }

    // Runs the start-up callbacks; a dialog is answered with the button `answer` ("Si'" or
    // "No"), a message box with its OK button.
    void runStartUp(const QString& answer = QString()) {
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [this, answer] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (!widget->isVisible())
                    continue;
                if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                    ++shown.messages;
                    shown.messageTitle = box->windowTitle();
                    shown.messageText = box->text();
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                    return;
                }
                if (widget->objectName() == "iCrashRecoveryDialog") {
                    auto* dialog = qobject_cast<QDialog*>(widget);
                    ++shown.dialogs;
                    shown.dialogTitle = dialog->windowTitle();
                    shown.dialogParentless = dialog->parentWidget() == nullptr;
                    for (QLabel* label : dialog->findChildren<QLabel*>()) {
                        if (!label->text().isEmpty())
                            shown.dialogTexts << label->text();
                        if (!label->pixmap(Qt::ReturnByValue).isNull())
                            shown.dialogHasIcon = true;
                    }
                    QPushButton* target = nullptr;
                    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                        shown.dialogButtons << button->text();
                        if (button->text() == answer)
                            target = button;
                    }
                    if (target)
                        QTest::mouseClick(target, Qt::LeftButton);
                    else
                        dialog->reject();
                    return;
                }
            }
        });
        timer->start();
        application->postInitialize();
        // The recovered document opens in the event loop once the start-up is over, and its
        // message follows.
        QTest::qWait(100);
        delete timer;
    }

    QString crashedFileNear(const QString& document) const {
        const QFileInfo info(document);
        const QStringList found =
            QDir(info.absolutePath()).entryList({info.fileName() + "_Crash_*.vsk"}, QDir::Files);
        return found.size() == 1 ? info.absolutePath() + "/" + found.first() : QString();
    }

    QStringList homeRestored() const { return QDir(home).entryList({"Restiv_*.vsk"}, QDir::Files); }

    QTemporaryDir root;
    QString home;
    QString temp;
    QString folder;
    QString marker;
    std::unique_ptr<iApplication> application;
    std::unique_ptr<iLayersManager> manager;
    iNodeLayer* layer = nullptr;
    QLibrary plugin;
    Shown shown;
};

const QRegularExpression DateText(QStringLiteral("^\\d\\d_\\d\\d_\\d{4}_\\d\\d_\\d\\d_\\d\\d$"));

} // namespace

TEST_F(CrashRecovery, MarkerWithoutSnapshotIsEmptiedAndReopened) {
    makeManager();
    loadPlugin();
    plantMarker("/somewhere/wall.vsk\n");
    runStartUp("Si'");
    EXPECT_EQ(shown.dialogs, 0);
    ASSERT_TRUE(QFileInfo::exists(marker));
    EXPECT_EQ(QFileInfo(marker).size(), 0);
    // Reopened: the next current path is recorded.
    manager->fileNameChanged(std::string("/x/new.vsk"));
    EXPECT_EQ(readAll(marker), "/x/new.vsk\n");
}

TEST_F(CrashRecovery, SnapshotsWithoutMarkerAreDeletedAndForeignFilesKept) {
    makeManager();
    loadPlugin();
    const QByteArray bytes = document(1, "a");
    plantSnapshot("iUR1_aaaa", bytes, 10);
    plantSnapshot("iUR2_bbbb", bytes, 5);
    writeAll(folder + "/notes.iur", "another program's");
    writeAll(folder + "/notes.iurdata", "another program's");
    runStartUp("Si'");
    EXPECT_EQ(shown.dialogs, 0);
    EXPECT_EQ(snapshotEntries(), (QStringList{"notes.iur", "notes.iurdata"}));
    EXPECT_TRUE(QFileInfo::exists(marker));
}

TEST_F(CrashRecovery, NewestOfThreeSnapshotsIsRestoredInPlaceOfTheDocument) {
    makeManager();
    loadPlugin();
    ASSERT_TRUE(QDir().mkpath(home + "/progetti"));
    const QString wall = home + "/progetti/wall.vsk";
    const QByteArray saved = document(1, "saved");
    writeAll(wall, saved);
    setAge(wall, 600); // saved before the edits of the crashed session
    const QByteArray oldest = document(2, "old");
    const QByteArray newest = document(3, "new");
    const QByteArray middle = document(4, "mid");
    // Names sort in another order than the times.
    plantSnapshot("iUR1_cccc", oldest, 300);
    plantSnapshot("iUR2_aaaa", newest, 2);
    plantSnapshot("iUR3_bbbb", middle, 60);
    manager->emptyAllLayers();
    plantMarker(QFile::encodeName(wall) + "\n");

    runStartUp("Si'");
    EXPECT_EQ(shown.dialogs, 1);
    EXPECT_EQ(readAll(wall), newest);
    EXPECT_EQ(QString::fromStdString(manager->getCurrentFileName()), wall);
    EXPECT_EQ(QByteArray::fromStdString(documentBytes(*manager)), newest);
    const QString crashed = crashedFileNear(wall);
    ASSERT_FALSE(crashed.isEmpty());
    EXPECT_EQ(readAll(crashed), saved);
    // The user is told, once, which file holds the recovered edits and where the saved one went.
    EXPECT_EQ(shown.messages, 1);
    EXPECT_EQ(shown.messageTitle, "Vesk");
    EXPECT_EQ(shown.messageText, "Il progetto è stato ripristinato in " + wall +
                                     "; la versione salvata in precedenza è stata conservata come " +
                                     QFileInfo(crashed).fileName() + ".");
    const QString date = QFileInfo(crashed).fileName().mid(QString("wall.vsk_Crash_").size()).chopped(4);
    EXPECT_TRUE(DateText.match(date).hasMatch()) << date.toStdString();
    EXPECT_TRUE(crashed.endsWith(".vsk"));
    EXPECT_TRUE(snapshotEntries().isEmpty());
    // A fresh marker holding the restored document's path, as after an ordinary open: a later
    // crash of this session restores in its place again; a save-as moves it on.
    ASSERT_TRUE(QFileInfo::exists(marker));
    EXPECT_EQ(readAll(marker), QFile::encodeName(wall) + "\n");
    ASSERT_TRUE(manager->saveAs(QFile::encodeName(home + "/progetti/other.vsk").toStdString()));
    EXPECT_EQ(readAll(marker), QFile::encodeName(home + "/progetti/other.vsk") + "\n");
}

// The undo manager numbers its snapshots in the order it writes them: the highest number is the
// document after the last edit, whatever the modification times say (a file system's clock may
// give two snapshots of one edit the same time). The file that takes the document's name keeps
// the document's permissions.
TEST_F(CrashRecovery, HighestNumberedSnapshotIsRestoredWithTheDocumentsPermissions) {
    makeManager();
    loadPlugin();
    const QString wall = home + "/wall.vsk";
    writeAll(wall, document(1, "saved"));
    setAge(wall, 600);
    ASSERT_TRUE(QFile::setPermissions(wall, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QFileDevice::Permissions original = QFileInfo(wall).permissions();
    const QByteArray before = document(2, "before");
    const QByteArray after = document(3, "after");
    plantSnapshot("iUR7_aaaa", before, 5, 7);
    plantSnapshot("iUR8_bbbb", after, 5, 8);
    plantSnapshot("iUR6_cccc", document(4, "older"), 1, 6);
    ASSERT_TRUE(QFile::setPermissions(folder + "/iUR8_bbbb.iurdata", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    manager->emptyAllLayers();
    plantMarker(QFile::encodeName(wall) + "\n");

    runStartUp("Si'");
    EXPECT_EQ(shown.dialogs, 1);
    EXPECT_EQ(shown.messages, 1);
    EXPECT_TRUE(shown.messageText.contains(QFileInfo(crashedFileNear(wall)).fileName()))
        << shown.messageText.toStdString();
    EXPECT_EQ(readAll(wall), after);
    EXPECT_EQ(QByteArray::fromStdString(documentBytes(*manager)), after);
    EXPECT_EQ(QFileInfo(wall).permissions(), original) << "0644 as the document was, not the snapshot's 0600";
    EXPECT_EQ(QFileInfo(crashedFileNear(wall)).permissions(), original);
    EXPECT_FALSE(crashedFileNear(wall).isEmpty());
    EXPECT_TRUE(snapshotEntries().isEmpty());
}

// A document saved after the newest snapshot was written, or holding its very bytes, already
// has the last edit: it is opened as it is, under its own name, and the recovery says so.
TEST_F(CrashRecovery, DocumentSavedAfterTheLastEditIsOpenedAsItIs) {
    makeManager();
    loadPlugin();
    const QString wall = home + "/wall.vsk";
    for (bool sameBytes : {false, true}) {
        SCOPED_TRACE(sameBytes);
        const QByteArray snapshot = document(2, "edited");
        const QByteArray saved = sameBytes ? snapshot : document(3, "saved later");
        plantSnapshot("iUR5_aaaa", snapshot, sameBytes ? 1 : 30, 5);
        writeAll(wall, saved);
        setAge(wall, sameBytes ? 600 : 2);
        manager->emptyAllLayers();
        plugin.unload();
        loadPlugin();
        plantMarker(QFile::encodeName(wall) + "\n");
        shown = Shown();
        runStartUp("Si'");
        EXPECT_EQ(shown.dialogs, 1);
        EXPECT_EQ(shown.messages, 1);
        EXPECT_EQ(shown.messageText, "wall.vsk e' stato salvato dopo l'ultima modifica: viene aperto cosi' com'e'.");
        EXPECT_EQ(readAll(wall), saved);
        EXPECT_EQ(QByteArray::fromStdString(documentBytes(*manager)), saved);
        EXPECT_EQ(QString::fromStdString(manager->getCurrentFileName()), wall);
        EXPECT_TRUE(crashedFileNear(wall).isEmpty());
        EXPECT_TRUE(homeRestored().isEmpty());
        EXPECT_TRUE(snapshotEntries().isEmpty());
    }
}

TEST_F(CrashRecovery, PathWithSpacesAndAccentsIsRestoredWhole) {
    makeManager();
    loadPlugin();
    const QString dir = home + "/Progetti é nuovi";
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString wall = dir + "/muro di prova.vsk";
    writeAll(wall, document(1, "saved"));
    setAge(wall, 600); // saved before the edits of the crashed session
    const QByteArray snapshot = document(2, "changed");
    plantSnapshot("iUR1_aaaa", snapshot, 1);
    plantMarker(QFile::encodeName(wall) + "\n");

    runStartUp("Si'");
    EXPECT_EQ(readAll(wall), snapshot);
    EXPECT_EQ(QString::fromStdString(manager->getCurrentFileName()), wall);
    EXPECT_FALSE(crashedFileNear(wall).isEmpty());
}

// An empty marker, a damaged one and foreign ones all send the snapshot into the home folder:
// a path read back from the marker is only restored to when it names a document.
TEST_F(CrashRecovery, MarkersWithoutAUsableDocumentPathRestoreIntoTheHomeFolder) {
    makeManager();
    loadPlugin();
    const QString profile = home + "/.profile";
    writeAll(profile, "export X=1\n");
    ASSERT_TRUE(QDir().mkpath(home + "/dir.vsk"));
    const QByteArray snapshot = document(2, "changed");
    const QByteArray markers[] = {
        "",                                                // no document path yet
        "\n",                                              // empty first line
        QFile::encodeName(profile) + "\n",                 // not a document
        "relative/wall.vsk\n",                             // relative
        QFile::encodeName(home + "/dir.vsk") + "\n",       // a folder
        QFile::encodeName(home + "/none/wall.vsk") + "\n", // no such folder
        QByteArray(5000, 'a') + ".vsk\n",                  // longer than a path
        QByteArray("/x/\0wall.vsk\n", 13),                 // a zero byte
    };
    for (const QByteArray& content : markers) {
        SCOPED_TRACE(content.left(60).toStdString());
        for (const QString& old : homeRestored())
            QFile::remove(home + "/" + old);
        manager->emptyAllLayers();
        plantSnapshot("iUR1_aaaa", snapshot, 1);
        // A new run of the start-up: the sentinel of this process has its marker open by now,
        // and leaves it when it goes without the free entry point (not an orderly end).
        plugin.unload();
        loadPlugin();
        plantMarker(content);
        shown = Shown();
        runStartUp("Si'");
        EXPECT_EQ(shown.dialogs, 1);
        const QStringList restored = homeRestored();
        ASSERT_EQ(restored.size(), 1);
        // Where the recovered edits were put; a marker without a path had a document never saved.
        EXPECT_EQ(shown.messages, 1);
        const QString where = home + "/" + restored.first();
        const bool noPath = content.isEmpty() || content == "\n";
        EXPECT_EQ(shown.messageText,
                  noPath ? "Il progetto non era mai stato salvato: è stato ripristinato in " + where + "."
                         : "Il progetto è stato ripristinato in " + where + ".");
        const QString date = restored.first().mid(QString("Restiv_").size()).chopped(4);
        EXPECT_TRUE(DateText.match(date).hasMatch()) << date.toStdString();
        EXPECT_EQ(readAll(home + "/" + restored.first()), snapshot);
        EXPECT_EQ(QString::fromStdString(manager->getCurrentFileName()), home + "/" + restored.first());
        EXPECT_EQ(readAll(marker), QFile::encodeName(where) + "\n");
        EXPECT_EQ(readAll(profile), "export X=1\n");
        EXPECT_TRUE(snapshotEntries().isEmpty());
    }
}

TEST_F(CrashRecovery, RefusingRestoresNothingAndStillCleansUp) {
    makeManager();
    loadPlugin();
    const QString wall = home + "/wall.vsk";
    const QByteArray saved = document(1, "saved");
    writeAll(wall, saved);
    plantSnapshot("iUR1_aaaa", document(2, "changed"), 1);
    manager->emptyAllLayers();
    plantMarker(QFile::encodeName(wall) + "\n");

    runStartUp("No");
    EXPECT_EQ(shown.dialogs, 1);
    EXPECT_EQ(readAll(wall), saved);
    EXPECT_TRUE(crashedFileNear(wall).isEmpty());
    EXPECT_TRUE(homeRestored().isEmpty());
    EXPECT_EQ(manager->getCurrentFileName(), "");
    EXPECT_TRUE(snapshotEntries().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(marker));
    EXPECT_EQ(QFileInfo(marker).size(), 0);
}

// The crashed document is never replaced: when it cannot be moved aside (a folder that cannot
// be written, a name too long to take the crash suffix), the snapshot goes into the home folder.
TEST_F(CrashRecovery, DocumentThatCannotBeMovedAsideIsLeftAndTheSnapshotGoesHome) {
    makeManager();
    loadPlugin();
    const QByteArray saved = document(1, "saved");
    const QByteArray snapshot = document(2, "changed");
    const QString locked = home + "/locked";
    ASSERT_TRUE(QDir().mkpath(locked));
    struct Case {
        QString document;
        bool readOnlyFolder;
    } cases[] = {
        {locked + "/wall.vsk", true},
        {home + "/" + QString(240, 'w') + ".vsk", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document.toStdString());
        writeAll(c.document, saved);
        setAge(c.document, 600); // saved before the edits of the crashed session
        plantSnapshot("iUR1_aaaa", snapshot, 1);
        plugin.unload();
        loadPlugin();
        plantMarker(QFile::encodeName(c.document) + "\n");
        if (c.readOnlyFolder) {
            ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
            // With the rights to write into read-only folders the folder case shows nothing.
            if (::access(QFile::encodeName(locked).constData(), W_OK) == 0) {
                ::chmod(QFile::encodeName(locked).constData(), 0755);
                continue;
            }
        }
        shown = Shown();
        runStartUp("Si'");
        ::chmod(QFile::encodeName(locked).constData(), 0755);
        EXPECT_EQ(shown.dialogs, 1);
        EXPECT_EQ(readAll(c.document), saved);
        EXPECT_TRUE(crashedFileNear(c.document).isEmpty());
        const QStringList restored = homeRestored();
        ASSERT_EQ(restored.size(), 1);
        EXPECT_EQ(shown.messages, 1);
        EXPECT_EQ(shown.messageText, "Il progetto è stato ripristinato in " + home + "/" + restored.first() +
                                         "; " + c.document + " non è stato modificato.");
        EXPECT_EQ(readAll(home + "/" + restored.first()), snapshot);
        EXPECT_EQ(QString::fromStdString(manager->getCurrentFileName()), home + "/" + restored.first());
        QFile::remove(home + "/" + restored.first());
    }
}

TEST_F(CrashRecovery, FileAlreadyAtTheCrashNameIsNotReplaced) {
    makeManager();
    loadPlugin();
    const QString wall = home + "/wall.vsk";
    const QByteArray saved = document(1, "saved");
    writeAll(wall, saved);
    setAge(wall, 600); // saved before the edits of the crashed session
    const QByteArray snapshot = document(2, "changed");
    plantSnapshot("iUR1_aaaa", snapshot, 1);
    plantMarker(QFile::encodeName(wall) + "\n");
    // Every name the crashed document could take in the next seconds is taken.
    QStringList taken;
    for (int s = 0; s < 30; ++s) {
        const QString name = wall + "_Crash_" +
                             QDateTime::currentDateTime().addSecs(s).toString("dd_MM_yyyy_hh_mm_ss") + ".vsk";
        writeAll(name, "someone else's");
        taken << name;
    }
    runStartUp("Si'");
    EXPECT_EQ(readAll(wall), saved);
    for (const QString& name : taken)
        EXPECT_EQ(readAll(name), "someone else's");
    const QStringList restored = homeRestored();
    ASSERT_EQ(restored.size(), 1);
    EXPECT_EQ(readAll(home + "/" + restored.first()), snapshot);
}

TEST_F(CrashRecovery, SnapshotThatDoesNotLoadIsReported) {
    makeManager();
    loadPlugin();
    const QString wall = home + "/wall.vsk";
    const QByteArray saved = document(1, "saved");
    writeAll(wall, saved);
    const std::string before = documentBytes(*manager);
    for (const QByteArray& bytes :
         {QByteArray("not a project at all"), QByteArray(saved).left(saved.size() / 2)}) {
        SCOPED_TRACE(bytes.size());
        plantSnapshot("iUR1_aaaa", bytes, 1);
        plugin.unload();
        loadPlugin();
        plantMarker("\n");
        shown = Shown();
        runStartUp("Si'");
        EXPECT_EQ(shown.dialogs, 1);
        EXPECT_EQ(shown.messages, 1);
        EXPECT_EQ(shown.messageTitle, "Vesk");
        EXPECT_EQ(documentBytes(*manager), before);
        EXPECT_EQ(readAll(wall), saved);
        // Nothing is lost: the snapshot stays in the home folder, where the message says.
        const QStringList restored = homeRestored();
        ASSERT_EQ(restored.size(), 1);
        EXPECT_EQ(readAll(home + "/" + restored.first()), bytes);
        EXPECT_EQ(shown.messageText, "Impossibile recuperare l'ultima sessione\n\nLa copia di ripristino è "
                                     "danneggiata ed è stata conservata come " +
                                         home + "/" + restored.first() + ".");
        QFile::remove(home + "/" + restored.first());
    }
}

// A snapshot that does not load (cut to half, emptied, not a project) in place of a saved
// document: the saved version keeps its own name and is opened, the damaged snapshot lies aside
// under the name the message gives, and no "_Crash" copy is left.
TEST_F(CrashRecovery, SnapshotThatDoesNotLoadGivesTheNameBackToTheSavedVersion) {
    makeManager();
    loadPlugin();
    ASSERT_TRUE(QDir().mkpath(home + "/progetti"));
    const QString wall = home + "/progetti/wall.vsk";
    const QByteArray saved = document(1, "saved");
    for (const QByteArray& bytes :
         {QByteArray(saved).left(saved.size() / 2), QByteArray(), QByteArray("xyz")}) {
        SCOPED_TRACE(bytes.size());
        for (const QString& old : QDir(home + "/progetti").entryList(QDir::Files))
            QFile::remove(home + "/progetti/" + old);
        writeAll(wall, saved);
        setAge(wall, 600);
        manager->emptyAllLayers();
        plantSnapshot("iUR1_aaaa", bytes, 1);
        plugin.unload();
        loadPlugin();
        plantMarker(QFile::encodeName(wall) + "\n");
        shown = Shown();
        runStartUp("Si'");
        EXPECT_EQ(shown.dialogs, 1);
        EXPECT_EQ(shown.messages, 1);
        EXPECT_EQ(readAll(wall), saved);
        EXPECT_TRUE(crashedFileNear(wall).isEmpty());
        const QStringList damaged =
            QDir(home + "/progetti").entryList({"wall.vsk_Danneggiato_*.vsk"}, QDir::Files);
        ASSERT_EQ(damaged.size(), 1);
        const QString damagedPath = home + "/progetti/" + damaged.first();
        EXPECT_EQ(readAll(damagedPath), bytes);
        const QString date = damaged.first().mid(QString("wall.vsk_Danneggiato_").size()).chopped(4);
        EXPECT_TRUE(DateText.match(date).hasMatch()) << date.toStdString();
        // The saved version is the one open, and the marker names it.
        EXPECT_EQ(QString::fromStdString(manager->getCurrentFileName()), wall);
        EXPECT_EQ(QByteArray::fromStdString(documentBytes(*manager)), saved);
        EXPECT_EQ(readAll(marker), QFile::encodeName(wall) + "\n");
        EXPECT_EQ(shown.messageText, "Impossibile recuperare l'ultima sessione\n\nLa copia di ripristino è "
                                     "danneggiata ed è stata conservata come " +
                                         damagedPath + ". È aperta la versione salvata in precedenza, " +
                                         wall + ".");
        EXPECT_TRUE(snapshotEntries().isEmpty());
    }
}

TEST_F(CrashRecovery, MarkerHeldByAnotherLiveSessionIsLeftAlone) {
    makeManager();
    loadPlugin();
    plantSnapshot("iUR1_aaaa", document(1, "a"), 1);
    plantMarker("/x/wall.vsk\n");
    QLockFile other(marker + ".lock"); // another object: as another process's lock
    ASSERT_TRUE(other.lock());
    // Older than QLockFile's default time limit, and still alive.
    setAge(marker + ".lock", 120);
    runStartUp("Si'");
    EXPECT_EQ(shown.dialogs, 0);
    EXPECT_EQ(readAll(marker), "/x/wall.vsk\n");
    EXPECT_EQ(snapshotEntries().size(), 2);
    // No marker of its own: the sentinel records nothing.
    manager->fileNameChanged(std::string("/y/other.vsk"));
    EXPECT_EQ(readAll(marker), "/x/wall.vsk\n");
    plugin.unload();
    EXPECT_TRUE(QFileInfo::exists(marker));
}

// A lock file as QLockFile writes it, for process `pid`.
void writeLock(const QString& path, qint64 pid, const QString& processName) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::number(pid) + "\n" + processName.toUtf8() + "\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
}

TEST_F(CrashRecovery, AnotherLiveSessionInTheSnapshotFolderStopsRecoveryAndCleanUp) {
    makeManager();
    loadPlugin();
    plantSnapshot("iUR1_aaaa", document(1, "a"), 1);
    // A lock of a live process (this one, under another session's name), and older than any
    // time limit.
    writeLock(folder + "/iCrashSession_99999999.lock", QCoreApplication::applicationPid(),
              QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    setAge(folder + "/iCrashSession_99999999.lock", 120);
    plantMarker("/x/wall.vsk\n");

    runStartUp("Si'");
    EXPECT_EQ(shown.dialogs, 0);
    EXPECT_EQ(snapshotEntries().size(), 2);
    EXPECT_EQ(readAll(marker), "/x/wall.vsk\n");
    EXPECT_TRUE(QFileInfo::exists(folder + "/iCrashSession_99999999.lock"));
    // The marker was left; this session records nothing in it.
    manager->fileNameChanged(std::string("/y/other.vsk"));
    EXPECT_EQ(readAll(marker), "/x/wall.vsk\n");
}

TEST_F(CrashRecovery, AnotherLiveSessionWithoutMarkerStillGetsThisOnesMarker) {
    makeManager();
    loadPlugin();
    plantSnapshot("iUR1_aaaa", document(1, "a"), 1);
    writeLock(folder + "/iCrashSession_99999999.lock", QCoreApplication::applicationPid(),
              QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    runStartUp("Si'");
    EXPECT_EQ(shown.dialogs, 0);
    EXPECT_EQ(snapshotEntries().size(), 2);
    ASSERT_TRUE(QFileInfo::exists(marker));
    manager->fileNameChanged(std::string("/y/other.vsk"));
    EXPECT_EQ(readAll(marker), "/y/other.vsk\n");
}

TEST_F(CrashRecovery, StaleLocksOfEndedProcessesAreRemovedAndRecoveryRuns) {
    makeManager();
    loadPlugin();
    // A process that has ended, and been waited for.
    const pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ASSERT_GT(dead, 0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    ASSERT_NE(::kill(dead, 0), 0);
    const QString stale = folder + "/iCrashSession_" + QString::number(dead) + ".lock";
    writeLock(stale, dead, "Vesk");
    ASSERT_TRUE(QDir().mkpath(home + "/.Vesk1"));
    writeLock(marker + ".lock", dead, "Vesk");
    const QByteArray snapshot = document(1, "a");
    plantSnapshot("iUR1_aaaa", snapshot, 1);
    plantMarker("\n");

    runStartUp("Si'");
    EXPECT_EQ(shown.dialogs, 1);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_EQ(homeRestored().size(), 1);
    EXPECT_TRUE(snapshotEntries().isEmpty());
}

TEST_F(CrashRecovery, ShorterPathLeavesTheTailAfterTheFirstLine) {
    makeManager();
    loadPlugin();
    runStartUp();
    manager->fileNameChanged(std::string("/a/very/long/path/of/a/document.vsk"));
    manager->fileNameChanged(std::string("/b/short.vsk"));
    const QByteArray content = readAll(marker);
    EXPECT_EQ(content.left(content.indexOf('\n') + 1), "/b/short.vsk\n");
    EXPECT_EQ(content, "/b/short.vsk\npath/of/a/document.vsk\n");
    // A real save-as records its path too.
    const QString wall = home + "/saved wall.vsk";
    ASSERT_TRUE(manager->saveAs(QFile::encodeName(wall).toStdString()));
    EXPECT_TRUE(readAll(marker).startsWith(QFile::encodeName(wall) + "\n"));
}

// Only the free entry point is the orderly end of a run: the sentinel's destruction (an unload
// without the free entry point, or the exit handlers of an exit()) leaves the marker for the next
// start's offer, with the path it holds, and lets go of the locks.
TEST_F(CrashRecovery, UnloadingWithoutFreeLeavesTheMarker) {
    makeManager();
    loadPlugin();
    runStartUp();
    ASSERT_TRUE(QFileInfo::exists(marker));
    EXPECT_TRUE(QFileInfo::exists(marker + ".lock"));
    EXPECT_EQ(QDir(folder).entryList({"iCrashSession_*.lock"}, QDir::Files).size(), 1);
    manager->fileNameChanged(std::string("/x/edited.vsk"));
    ASSERT_TRUE(plugin.unload());
    EXPECT_EQ(readAll(marker), "/x/edited.vsk\n");
    EXPECT_FALSE(QFileInfo::exists(marker + ".lock"));
    EXPECT_TRUE(QDir(folder).entryList({"iCrashSession_*.lock"}, QDir::Files).isEmpty());

    // Loaded and unloaded without a start-up: a marker found is not its own.
    plantMarker("/x/wall.vsk\n");
    loadPlugin();
    ASSERT_TRUE(plugin.unload());
    EXPECT_EQ(readAll(marker), "/x/wall.vsk\n");
}

TEST_F(CrashRecovery, LayersManagerGoneBeforeTheSentinel) {
    makeManager();
    loadPlugin();
    runStartUp();
    manager.reset();
    auto freePlugin = reinterpret_cast<iPluginFreeFunction>(plugin.resolve("iPluginFree"));
    ASSERT_NE(freePlugin, nullptr);
    freePlugin();
    EXPECT_FALSE(QFileInfo::exists(marker));
    ASSERT_TRUE(plugin.unload());
    EXPECT_FALSE(QFileInfo::exists(marker));
}

// A process that ends through exit() with its run under way (Qt calls exit(1) when the display
// goes away) runs the exit handlers, the sentinel's destructor among them, but is no orderly end:
// the marker stays with the document's path, and the snapshots with it.
TEST_F(CrashRecovery, ExitDuringTheRunLeavesTheMarker) {
    makeManager();
    loadPlugin();
    runStartUp();
    plantSnapshot("iUR1_aaaa", document(2, "edited"), 0);
    const QString wall = home + "/wall.vsk";
    ASSERT_TRUE(manager->saveAs(QFile::encodeName(wall).toStdString()));
    ASSERT_EQ(readAll(marker), QFile::encodeName(wall) + "\n");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0)
        std::exit(1); // the exit handlers of the whole process run here: the library's statics too
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(readAll(marker), QFile::encodeName(wall) + "\n");
    EXPECT_EQ(snapshotEntries(), (QStringList{"iUR1_aaaa.iur", "iUR1_aaaa.iurdata"}));
}

// The application's end frees the plug-in while the library, the folders and the layers manager
// are all still there: the marker and both locks go then, the manager is left, and a later
// start-up in the same process makes a marker of its own.
TEST_F(CrashRecovery, FreeingThePluginEndsTheRunWhileEverythingLives) {
    makeManager();
    const std::size_t withoutSentinel = manager->fileNameChanged.connection_count();
    loadPlugin();
    runStartUp();
    ASSERT_TRUE(QFileInfo::exists(marker));
    ASSERT_TRUE(QFileInfo::exists(marker + ".lock"));
    ASSERT_EQ(QDir(folder).entryList({"iCrashSession_*.lock"}, QDir::Files).size(), 1);
    EXPECT_EQ(manager->fileNameChanged.connection_count(), withoutSentinel + 1);

    auto freePlugin = reinterpret_cast<iPluginFreeFunction>(plugin.resolve("iPluginFree"));
    ASSERT_NE(freePlugin, nullptr);
    freePlugin();
    EXPECT_TRUE(plugin.isLoaded());
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_FALSE(QFileInfo::exists(marker + ".lock"));
    EXPECT_TRUE(QDir(folder).entryList({"iCrashSession_*.lock"}, QDir::Files).isEmpty());
    EXPECT_EQ(manager->fileNameChanged.connection_count(), withoutSentinel);
    manager->fileNameChanged(std::string("/z/after.vsk"));
    EXPECT_FALSE(QFileInfo::exists(marker));

    // A second run in the process.
    runStartUp();
    ASSERT_TRUE(QFileInfo::exists(marker));
    EXPECT_TRUE(QFileInfo::exists(marker + ".lock"));
    manager->fileNameChanged(std::string("/z/second.vsk"));
    EXPECT_EQ(readAll(marker), "/z/second.vsk\n");
    freePlugin();
    EXPECT_FALSE(QFileInfo::exists(marker));
    // Freed twice, or freed and then unloaded: nothing more happens.
    freePlugin();
    ASSERT_TRUE(plugin.unload());
    EXPECT_FALSE(QFileInfo::exists(marker));
}

// A host that makes the layers manager after loading the plug-in: the start-up connects.
TEST_F(CrashRecovery, ManagerMadeAfterTheLibraryIsFollowedFromStartUp) {
    loadPlugin();
    runStartUp(); // no manager: nothing at all
    EXPECT_FALSE(QFileInfo::exists(marker));
    makeManager();
    runStartUp();
    ASSERT_TRUE(QFileInfo::exists(marker));
    manager->fileNameChanged(std::string("/y/other.vsk"));
    EXPECT_EQ(readAll(marker), "/y/other.vsk\n");
}

TEST_F(CrashRecovery, DialogTexts) {
    makeManager();
    loadPlugin();
    plantSnapshot("iUR1_aaaa", document(1, "a"), 1);
    plantMarker("\n");
    runStartUp("No");
    ASSERT_EQ(shown.dialogs, 1);
    EXPECT_EQ(shown.dialogTitle, "1.0.4 - Crash Recovery");
    EXPECT_EQ(shown.dialogTexts,
              QStringList{"Vesk si e' chiuso inaspettatamente nella precedente sessione.\n\n"
                          "Provare a ripristinare la struttura su cui si stava lavorando?"});
    EXPECT_EQ(shown.dialogButtons, (QStringList{"Si'", "No"}));
    EXPECT_TRUE(shown.dialogHasIcon);
    EXPECT_TRUE(shown.dialogParentless);
}

TEST_F(CrashRecovery, EntryPointsInformationAndClasses) {
    loadPlugin();
    auto informations = reinterpret_cast<iPluginInformationsFunction>(plugin.resolve("iPluginInformations"));
    auto freePlugin = reinterpret_cast<iPluginFreeFunction>(plugin.resolve("iPluginFree"));
    ASSERT_TRUE(informations && freePlugin);
    EXPECT_EQ(plugin.resolve("iPluginPostInit"), nullptr);
    iPluginInfoData info{};
    informations(&info);
    EXPECT_STREQ(info.name, "Gestore crash");
    EXPECT_STREQ(info.version, "1.0.0");
    EXPECT_STREQ(info.description,
                 "Gestisce i crash dell'applicazione e consente, ove possibile, di recuperare "
                 "il file su cui si stava lavorando");
    EXPECT_STREQ(info.company, "Tovask");
    EXPECT_STREQ(info.webAddress, "http://www.tovask.example");
    freePlugin();

    struct {
        const char* name;
        const char* parent;
    } classes[] = {{"iCrashAppInitCallBack", "iAppInitCallBack"}, {"iCrashSentil", "Kestrum"}};
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Kestrum> object(Kestrum::newClass(c.name));
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->getClassName(), c.name);
        EXPECT_STREQ(object->getParentClassName(), c.parent);
        EXPECT_EQ(object->getClassVersion(), 1);
    }
    // Registered once: a second registration of the callback is refused.
    EXPECT_FALSE(iApplication::registerAppInitCallBack("iCrashAppInitCallBack"));
}

// Pipes where a marker or a document would be are neither read nor written: the start-up never
// waits on them.
TEST_F(CrashRecovery, PipesInPlaceOfTheMarkerOrTheDocumentHoldNothingUp) {
    makeManager();
    loadPlugin();
    const QByteArray snapshot = document(1, "a");
    const QString pipeDocument = home + "/pipe.vsk";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipeDocument).constData(), 0600), 0);
    plantSnapshot("iUR1_aaaa", snapshot, 1);
    plantMarker(QFile::encodeName(pipeDocument) + "\n");
    runStartUp("Si'");
    EXPECT_EQ(shown.dialogs, 1);
    ASSERT_EQ(homeRestored().size(), 1);
    EXPECT_EQ(readAll(home + "/" + homeRestored().first()), snapshot);
    EXPECT_TRUE(QFileInfo(pipeDocument).exists() && !QFileInfo(pipeDocument).isFile());

    plantSnapshot("iUR1_aaaa", snapshot, 1);
    plugin.unload();
    loadPlugin();
    QFile::remove(marker);
    ASSERT_EQ(::mkfifo(QFile::encodeName(marker).constData(), 0600), 0);
    shown = Shown();
    runStartUp("Si'");
    EXPECT_EQ(shown.dialogs, 0);
    EXPECT_FALSE(QFileInfo(marker).isFile());
    EXPECT_EQ(snapshotEntries().size(), 2);
}
