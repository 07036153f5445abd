// The crash recovery in the real program: the start-up routine with the real plug-ins of
// <build>/bin/plugins, on an X server of its own with openbox. The test runs itself twice as a
// child process over one fresh HOME and TMPDIR (TEMP and TMP unset):
//   1. the first child makes a document with the family's test wall, saves it as
//      $HOME/progetti/wall.vsk, renames the wall twice in the property grid with real key
//      events (two undo steps; each snapshot is the document before its step) and kills itself
//      with SIGKILL;
//   2. the second child starts normally: the crash dialog comes before the main window, is shot
//      and answered "Si'" with a real click; the restored document is the newest snapshot (the
//      wall after the first rename), the saved file is kept beside it, no snapshot of the first
//      child is left, and the main window is shot. When the start-up routine has returned, the
//      run marker and its two locks are gone.
// The program lives in <build>/bin beside Vesk.

#include "product/app/veskMain.h"

#include "framework/gui/shell/iAppInitCallBack.h"
#include "framework/gui/shell/iApplication.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "family/model/tests/FerrowFixtures.h"
#include "family/ui/mKarvoMainUI.h"
#include "platform/kestrum/iClass.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <string>

using namespace ferrow_test;

KORRIN_REGISTER(tTestWall)

namespace {

const char* const MainUI = "dEdivoru";

QString binaryDir() {
    return QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR"));
}

QString home() {
    return QDir::homePath();
}

QString wallPath() {
    return home() + "/progetti/wall.vsk";
}

QString markerPath() {
    return home() + "/.Vesk1/Vesk_1.0.4__iappcursession__";
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

iGeometricsLayer* geometrics() {
    return dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
}

// The one test wall of the document, or null.
tTestWall* theWall() {
    iGeometricsLayer* layer = geometrics();
    if (!layer)
        return nullptr;
    iNodeList nodes;
    layer->getObjectsList(layer->getObjects(), nodes);
    tTestWall* wall = nullptr;
    for (const auto& node : nodes)
        if (auto* w = dynamic_cast<tTestWall*>(node.get()))
            wall = wall ? nullptr : w;
    return wall;
}

QStringList snapshotNames() {
    return QDir(QString::fromStdString(iUndoRedoManager::snapshotFolder()))
        .entryList({"iUR*.iur", "iUR*.iurdata"}, QDir::Files);
}

// The wall renamed in the property grid: the name row's field, typed into and confirmed.
void renameInTheGrid(iPropertyEditor* grid, const QString& name) {
    QLineEdit* field = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            field = dynamic_cast<QLineEdit*>(grid->findWidgetByProperty("Kestrum::name"));
            return field && field->isVisible();
        },
        10000));
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, name);
    QTest::keyClick(field, Qt::Key_Return);
    QTest::qWait(200);
}

// ---- the first child: a saved document, two edits, and an abnormal end -------------------------

void crashRun() {
    iLayersManager* manager = iLayersManager::getInstance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(geometrics(), nullptr);
    osg::ref_ptr<tTestWall> wall = new tTestWall;
    wall->set_name("Paratia");
    geometrics()->addObject(wall.get(), true);

    // "Salva con nome..." into $HOME/progetti.
    auto* ui = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(QDir().mkpath(home() + "/progetti"));
    mKarvoMainUI::prompts().saveFileName = [](QWidget*, const QString&, const QString&) {
        return wallPath();
    };
    ui->saveAsAction()->trigger();
    mKarvoMainUI::prompts() = mKarvoPrompts();
    ASSERT_TRUE(QFileInfo::exists(wallPath()));
    ASSERT_EQ(readAll(markerPath()), QFile::encodeName(wallPath()) + "\n");
    ASSERT_TRUE(QFile::copy(wallPath(), home() + "/saved-reference"));

    // Two renames in the property grid of the selected wall.
    geometrics()->addObjectSelection(wall.get());
    iPropertyEditor* grid = ui->getPropertyEditor();
    ASSERT_NE(grid, nullptr);
    renameInTheGrid(grid, "Muro uno");
    ASSERT_EQ(wall->get_name(), "Muro uno");
    renameInTheGrid(grid, "Muro due");
    ASSERT_EQ(wall->get_name(), "Muro due");
    ASSERT_EQ(manager->getUndoRedoManager()->getUndoList().size(), 2u);
    const QStringList snapshots = snapshotNames();
    ASSERT_EQ(snapshots.size(), 4);
    QFile list(home() + "/first-run-snapshots");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(snapshots.join('\n').toUtf8());
    list.close();

    std::raise(SIGKILL);
}

// ---- the second child: the offer, accepted ------------------------------------------------------

struct DialogSeen {
    bool shown = false;
    bool mainWindowHidden = false;
    QString title;
    bool clicked = false;
};
DialogSeen& seen() {
    static DialogSeen s;
    return s;
}

// A start-up callback of the test, registered before the plug-ins load: its appInit (during
// the loading, with the application object there) starts the watch that answers the dialog.
class tCrashDialogAnswer : public iAppInitCallBack {
    KESTRUM_DECLARE(tCrashDialogAnswer, iAppInitCallBack, 1)
public:
    bool appInit() override {
        auto* timer = new QTimer(qApp);
        timer->setInterval(100);
        QObject::connect(timer, &QTimer::timeout, [timer] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(widget);
                if (!dialog || dialog->objectName() != "iCrashRecoveryDialog" || !dialog->isVisible())
                    continue;
                timer->stop();
                // Give the window manager time to place and paint it.
                QTest::qWait(1500);
                DialogSeen& s = seen();
                s.shown = true;
                s.title = dialog->windowTitle();
                s.mainWindowHidden = !Sarnet::getMainWindow() || !Sarnet::getMainWindow()->isVisible();
                const QString shots = binaryDir() + "/screenshots";
                QDir().mkpath(shots);
                dialog->screen()->grabWindow(0).save(shots + "/restiv-crash-dialog.png");
                for (QPushButton* button : dialog->findChildren<QPushButton*>())
                    if (button->text() == "Si'") {
                        QTest::mouseClick(button, Qt::LeftButton);
                        s.clicked = true;
                    }
                return;
            }
        });
        timer->start();
        return true;
    }
};
KESTRUM_REGISTER(tCrashDialogAnswer)

// The snapshot folder of the second child's run, for the checks after its end.
QString& restoreSnapshotFolder() {
    static QString folder;
    return folder;
}

void restoreRun() {
    EXPECT_TRUE(seen().shown);
    EXPECT_TRUE(seen().clicked);
    EXPECT_TRUE(seen().mainWindowHidden);
    EXPECT_EQ(seen().title, "1.0.4 - Crash Recovery");

    iLayersManager* manager = iLayersManager::getInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(QString::fromStdString(manager->getCurrentFileName()), wallPath());
    tTestWall* wall = theWall();
    ASSERT_NE(wall, nullptr);
    // The newest snapshot: the document before the second rename, after the first.
    EXPECT_EQ(wall->get_name(), "Muro uno");

    const QStringList crashed = QDir(home() + "/progetti").entryList({"wall.vsk_Crash_*.vsk"}, QDir::Files);
    ASSERT_EQ(crashed.size(), 1);
    EXPECT_EQ(readAll(home() + "/progetti/" + crashed.first()), readAll(home() + "/saved-reference"));
    EXPECT_NE(readAll(wallPath()), readAll(home() + "/saved-reference"));

    const QStringList first = QString::fromUtf8(readAll(home() + "/first-run-snapshots")).split('\n');
    EXPECT_EQ(first.size(), 4);
    const QString folder = QString::fromStdString(iUndoRedoManager::snapshotFolder());
    for (const QString& name : first)
        EXPECT_FALSE(QFileInfo::exists(folder + "/" + name)) << name.toStdString();

    // A fresh marker for this run, its lock and the session's lock.
    EXPECT_TRUE(QFileInfo::exists(markerPath()));
    EXPECT_TRUE(QFileInfo::exists(markerPath() + ".lock"));
    EXPECT_EQ(QDir(folder).entryList({"iCrashSession_*.lock"}, QDir::Files).size(), 1);
    restoreSnapshotFolder() = folder;

    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    QTest::qWait(1500);
    const QString shots = binaryDir() + "/screenshots";
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/restiv-restored.png"));
}

int runChild(const QString& stage, const QString& root, int* signalNumber) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", root + "/home");
    env.insert("TMPDIR", root + "/tmp");
    env.remove("TEMP");
    env.remove("TMP");
    env.insert("RESTIV_ROAD_STAGE", stage);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QFileInfo("/proc/self/exe").symLinkTarget(),
                {"--gtest_filter=CrashRoad.KilledThenRestoredInPlace"});
    if (!child.waitForStarted(10000) || !child.waitForFinished(180000)) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    *signalNumber = child.exitStatus() == QProcess::CrashExit ? child.exitCode() : 0;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
}

int startProgram(const std::function<void()>& road) {
    VeskStartHooks hooks;
    hooks.afterLayers = [] { iApplication::registerAppInitCallBack("tCrashDialogAnswer"); };
    hooks.beforeEventLoop = [road] {
        QTimer::singleShot(0, [road] {
            road();
            QCoreApplication::exit(::testing::Test::HasFailure() ? 1 : 0);
        });
    };
    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    return veskMain(argc, argv, &hooks);
}

} // namespace

TEST(CrashRoad, KilledThenRestoredInPlace) {
    const QByteArray stage = qgetenv("RESTIV_ROAD_STAGE");
    if (stage == "crash") {
        startProgram(crashRun);
        ADD_FAILURE() << "the first run was not killed";
        return;
    }
    if (stage == "restore") {
        EXPECT_EQ(startProgram(restoreRun), 0);
        // A normal end: the run is over when the start-up routine returns, not at the process's
        // static destruction; the marker and both locks are gone.
        EXPECT_FALSE(QFileInfo::exists(markerPath()));
        EXPECT_FALSE(QFileInfo::exists(markerPath() + ".lock"));
        ASSERT_FALSE(restoreSnapshotFolder().isEmpty());
        EXPECT_TRUE(QDir(restoreSnapshotFolder()).entryList({"iCrashSession_*.lock"}, QDir::Files).isEmpty());
        return;
    }

    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir().mkpath(root.path() + "/home"));
    ASSERT_TRUE(QDir().mkpath(root.path() + "/tmp"));
    int signalNumber = 0;
    runChild("crash", root.path(), &signalNumber);
    EXPECT_EQ(signalNumber, SIGKILL);
    const QString marker = root.path() + "/home/.Vesk1/Vesk_1.0.4__iappcursession__";
    EXPECT_EQ(readAll(marker), QFile::encodeName(root.path() + "/home/progetti/wall.vsk") + "\n");
    EXPECT_EQ(runChild("restore", root.path(), &signalNumber), 0);
}
