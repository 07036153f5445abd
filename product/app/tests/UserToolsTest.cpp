// Tools in a user's hands: the start-up routine in this process with every plug-in of
// <build>/bin/plugins, on an X server of its own with openbox, the whole model of UserModel.h,
// then only real X events sent with xdotool. A normal click where the anchor crosses a soil
// layer opens the chooser "Selezione"; a click on the anchor's entry selects the anchor, and the
// selection tool is ready for the next click. "Misura distanza" with two clicks in the view: the
// measured distance is in the status bar when the tool has ended and still a second later, the
// pointer moved over the view meanwhile; the next click shows the selection tool's prompt again.
// Ctrl+Z over the view takes back the last edit and Ctrl+Shift+Z does it again, the view's tool
// staying the selection tool alone (no "Zoom interattivo"), also when the key matches no enabled
// command. Screenshot user-measure-status.png. The program lives in <build>/bin beside Vesk.

#include "product/app/tests/UserModel.h"
#include "product/app/veskMain.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <osg/ComputeBoundsVisitor>

using namespace user_model;

namespace {

QString shotsFolder() {
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);
    return shots;
}

std::vector<osg::Node*> selection() {
    iNodeList nodes;
    geometrics()->getSelectionList(nodes);
    std::vector<osg::Node*> out;
    for (const auto& node : nodes)
        out.push_back(node.get());
    return out;
}

std::size_t undoCount() {
    return iLayersManager::getInstance()->getUndoRedoManager()->getUndoList().size();
}

// The status bar's text as the user reads it.
QString statusLine() {
    QTextDocument document;
    document.setHtml(mainUI()->getMessageLabel()->text());
    return document.toPlainText();
}

// The entries of the chooser that a normal click opened, once it is open; empty when none opened
// within 3 s. A click on the entry named `name` is sent (press and release, as a hand clicks).
QStringList clickAndChoose(const QPoint& at, const std::string& name) {
    moveTo(at);
    auto* entries = new QStringList;
    auto* timer = new QTimer;
    auto* elapsed = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, entries, name] {
        *elapsed += 100;
        QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup && *elapsed < 3000)
            return;
        timer->stop();
        timer->deleteLater();
        delete elapsed;
        if (!popup)
            return;
        QAction* entry = nullptr;
        for (QAction* action : popup->actions()) {
            entries->append(action->text());
            if (action->text().toStdString() == name)
                entry = action;
        }
        if (!entry) {
            popup->close();
            return;
        }
        const QPoint item = popup->mapToGlobal(popup->actionGeometry(entry).center());
        QProcess::execute("xdotool", {"mousemove", QString::number(item.x()), QString::number(item.y()), "sleep",
                                      "0.3", "click", "1"});
    });
    timer->start(100);
    xdo({"click", "1"}, 2500);
    QTest::qWait(3500 - 2500); // the timer has given up by now when no chooser opened
    const QStringList found = *entries;
    delete entries;
    return found;
}

// The anchor's middle, in the model: the centre of its drawing's bounds.
osg::Vec3d anchorMiddle(pAnchorGroup* anchor) {
    osg::ComputeBoundsVisitor bounds;
    anchor->accept(bounds);
    const osg::MatrixList worlds = anchor->getParent(0)->getWorldMatrices();
    const osg::Matrixd world = worlds.empty() ? osg::Matrixd::identity() : worlds.front();
    return osg::Vec3d(bounds.getBoundingBox().center()) * world;
}

// The view shows x = -6 ... 12 and y = 2 ... -10: the anchor has a size a hand can point at.
void showAroundTheAnchor(iViewer* viewer) {
    const osg::Vec3d a = toWindow(viewer, osg::Vec3d(-6, 2, 0));
    const osg::Vec3d b = toWindow(viewer, osg::Vec3d(12, -10, 0));
    viewer->zoomWindow(int(a.x()), int(a.y()), int(b.x()), int(b.y()));
    QTest::qWait(300);
}

void road() {
    ASSERT_NE(Sarnet::getMainWindow(), nullptr);
    ASSERT_TRUE(onlySelectionTool());
    Model model;
    build(model);
    if (::testing::Test::HasFatalFailure())
        return;
    iViewer* viewer = modelViewer();
    ASSERT_NE(viewer, nullptr);
    showAroundTheAnchor(viewer);

    // 1. A normal click on the anchor's middle, where it lies over the upper soil layer: the
    //    chooser lists both; the anchor's entry clicked selects the anchor alone, and the
    //    selection tool, alone on the stack, takes the next click as a new pick.
    const osg::Vec3d middle = anchorMiddle(model.anchor);
    const QStringList entries = clickAndChoose(screenOf(viewer, middle), model.anchor->getName());
    EXPECT_TRUE(entries.contains(QString::fromStdString(model.anchor->getName()))) << entries.join(", ").toStdString();
    const bool overLayer = entries.contains(QString::fromStdString(soilLayer(model, 0)->getName())) ||
                           entries.contains(QString::fromStdString(soilLayer(model, 1)->getName()));
    EXPECT_TRUE(overLayer) << entries.join(", ").toStdString();
    (void)QTest::qWaitFor([&] { return selection() == std::vector<osg::Node*>{model.anchor}; }, 5000);
    EXPECT_EQ(selection(), std::vector<osg::Node*>{model.anchor});
    EXPECT_TRUE(QTest::qWaitFor(onlySelectionTool, 3000));
    clickAt(screenOf(viewer, osg::Vec3d(-4, 1.5, 0))); // empty ground above the excavation
    (void)QTest::qWaitFor([] { return selection().empty(); }, 5000);
    EXPECT_TRUE(selection().empty());

    // 2. "Misura distanza" from (-4, 1) to (8, 1): 12 m. The result stays in the status bar
    //    once the tool has ended, and a second later, the pointer having moved over the view.
    QAction* measure = Sarnet::getAction("iMeasureDistanceIA");
    ASSERT_NE(measure, nullptr);
    measure->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            iInteractor* tool = Sarnet::getInteractorManager()->getCurrentInteractor();
            return tool && std::string(tool->getClassName()) == "iMeasureDistanceIA";
        },
        3000));
    clickAt(screenOf(viewer, osg::Vec3d(-4, 1, 0)));
    moveTo(screenOf(viewer, osg::Vec3d(2, 1, 0)));
    clickAt(screenOf(viewer, osg::Vec3d(8, 1, 0)));
    ASSERT_TRUE(QTest::qWaitFor(onlySelectionTool, 3000));
    EXPECT_TRUE(statusLine().contains("Distanza misurata: ")) << statusLine().toStdString();
    for (const double x : {6.0, 3.0, 0.5})
        moveTo(screenOf(viewer, osg::Vec3d(x, 1.5, 0)));
    QTest::qWait(1000);
    const QString kept = statusLine();
    EXPECT_TRUE(kept.contains("Distanza misurata: ")) << kept.toStdString();
    EXPECT_TRUE(Sarnet::getMainWindow()->screen()->grabWindow(0).save(shotsFolder() + "/user-measure-status.png"));
    // The distance itself, within a pixel of the view's scale either way.
    const int at = kept.indexOf("Distanza misurata: ");
    const double distance = kept.mid(at + 19).section(' ', 0, 0).toDouble();
    const double pixel = 18.0 / viewer->getGLWindow()->width();
    EXPECT_NEAR(distance, 12.0, 3 * pixel) << kept.toStdString();
    // The next click is the user's next action: the selection tool's prompt again.
    clickAt(screenOf(viewer, osg::Vec3d(-4, 1.5, 0)));
    EXPECT_TRUE(QTest::qWaitFor([] { return !statusLine().contains("Distanza misurata"); }, 3000))
        << statusLine().toStdString();
    EXPECT_TRUE(statusLine().contains("Cliccare col pulsante sinistro del mouse per selezionare")) << statusLine().toStdString();

    // 3. An edit (the anchor deleted), then Ctrl+Z over the view: the anchor is back, the
    //    selection tool alone on the stack; Ctrl+Shift+Z deletes it again.
    selectOnly(model.anchor);
    iPropertyEditor* grid = mainUI()->getPropertyEditor();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->isInTargets(model.anchor); }, 5000));
    QTest::qWait(500);
    // The pointer comes into the view, which takes the keyboard.
    moveTo(screenOf(viewer, osg::Vec3d(-3, 1.8, 0)));
    moveTo(screenOf(viewer, osg::Vec3d(-2.5, 1.5, 0)));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return viewer->hasFocus() || QGuiApplication::focusWindow() == viewer->getGLWindow(); }, 3000));
    const std::size_t steps = undoCount();
    xdo({"key", "Delete"}, 500);
    ASSERT_TRUE(QTest::qWaitFor([] { return objectsOf<pAnchorGroup>("pAnchorGroup").empty(); }, 5000));
    EXPECT_EQ(undoCount(), steps + 1);
    xdo({"key", "ctrl+z"}, 800);
    EXPECT_TRUE(QTest::qWaitFor([] { return objectsOf<pAnchorGroup>("pAnchorGroup").size() == 1; }, 5000));
    EXPECT_EQ(undoCount(), steps);
    QTest::qWait(300);
    EXPECT_TRUE(onlySelectionTool());
    xdo({"key", "ctrl+shift+z"}, 800);
    EXPECT_TRUE(QTest::qWaitFor([] { return objectsOf<pAnchorGroup>("pAnchorGroup").empty(); }, 5000));
    EXPECT_EQ(undoCount(), steps + 1);
    QTest::qWait(300);
    EXPECT_TRUE(onlySelectionTool());
    // Ctrl+Shift+Z with nothing left to redo, and Ctrl+W, match no enabled command and reach the
    // view: they are no view keys either, and nothing changes.
    ASSERT_FALSE(mainUI()->redoAction()->isEnabled());
    xdo({"key", "ctrl+shift+z"}, 500);
    xdo({"key", "ctrl+w"}, 500);
    QTest::qWait(300);
    EXPECT_TRUE(onlySelectionTool());
    EXPECT_EQ(undoCount(), steps + 1);
    // A plain z is still the view's key: "Zoom interattivo" starts, Escape ends it.
    xdo({"key", "z"}, 500);
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            iInteractor* tool = Sarnet::getInteractorManager()->getCurrentInteractor();
            return tool && std::string(tool->getClassName()) == "iZoomInteractiveIA";
        },
        3000));
    xdo({"key", "Escape"}, 500);
    EXPECT_TRUE(QTest::qWaitFor(onlySelectionTool, 3000));
}

} // namespace

TEST(UserTools, ChooserMeasureAndUndoKeys) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));

    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        QTimer::singleShot(0, [&] {
            road();
            QCoreApplication::exit(0);
        });
    };
    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
}
