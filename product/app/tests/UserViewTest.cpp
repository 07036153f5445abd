// The program in a user's hands: the start-up routine in this process with every plug-in of
// <build>/bin/plugins, on an X server of its own with openbox, and a whole model (two soil
// layers, groundwater, a wall of piles with an anchor, a strip load). Then only real X events,
// sent with xdotool where a user's hand would be: a click on the wall selects it and its grid
// shows it, a click on a soil layer selects the layer, a click on empty ground clears the
// selection, a window dragged around the anchor selects the anchor alone; Delete removes it in
// one step "Elimina" that Ctrl+Z takes back, and Delete with nothing selected stores nothing;
// the wheel zooms by the view's factor, the middle button pans; 2D after an orbit in 3D shows the
// plan again; "Zoom tutto" works right after a project is opened. Screenshot
// user-select-wall.png. The program lives in <build>/bin beside Vesk.

#include "product/app/tests/UserModel.h"
#include "product/app/veskMain.h"

#include "framework/scene/viewer/iView.h"
#include "framework/scene/viewer/iViewerButtons.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

using namespace user_model;

namespace {

// The renderer masks of the model view's 2D and 3D drawings ("Opzioni vista").
constexpr unsigned int Mask2D = 32;
constexpr unsigned int Mask3D = 8;

QString shotsFolder() {
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);
    return shots;
}

std::size_t undoCount() {
    return iLayersManager::getInstance()->getUndoRedoManager()->getUndoList().size();
}

std::string undoTop() {
    const auto& list = iLayersManager::getInstance()->getUndoRedoManager()->getUndoList();
    return list.empty() ? std::string() : list.front()->getName();
}

std::vector<osg::Node*> selection() {
    iNodeList nodes;
    geometrics()->getSelectionList(nodes);
    std::vector<osg::Node*> out;
    for (const auto& node : nodes)
        out.push_back(node.get());
    return out;
}

// A press where several objects overlap opens the popup "Selezione" while the button is held,
// and the popup runs while the press is being handled. The user releases the button, then
// clicks the entry named `name`. A press where one object lies opens none: the button is just
// released.
void pressAndChoose(const QPoint& at, const std::string& name) {
    moveTo(at);
    auto* timer = new QTimer;
    auto* elapsed = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, name] {
        *elapsed += 100;
        QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup && *elapsed < 1500)
            return;
        timer->stop();
        timer->deleteLater();
        delete elapsed;
        if (!popup) {
            QProcess::execute("xdotool", {"mouseup", "1"});
            return;
        }
        QAction* entry = nullptr;
        for (QAction* action : popup->actions())
            if (action->text().toStdString() == name)
                entry = action;
        if (!entry) {
            ADD_FAILURE() << "no entry " << name << " in the popup";
            QProcess::execute("xdotool", {"mouseup", "1"});
            popup->close();
            return;
        }
        const QPoint item = popup->mapToGlobal(popup->actionGeometry(entry).center());
        QProcess::execute("xdotool", {"mouseup", "1", "sleep", "0.3", "mousemove", QString::number(item.x()),
                                      QString::number(item.y()), "sleep", "0.3", "click", "1"});
    });
    timer->start(100);
    xdo({"mousedown", "1"}, 2500);
}

// What a click, a drag or a key starts is done when the program has handled its events: the
// state is awaited, then compared exactly, so that a loaded machine only makes the road slower.
template <typename Condition>
bool settles(Condition condition) {
    return QTest::qWaitFor(condition, 5000);
}

double viewWidth(iViewer* viewer) {
    const iView::iViewState& s = viewer->getCurrentView()->state;
    return s.right - s.left;
}

double viewHeight(iViewer* viewer) {
    const iView::iViewState& s = viewer->getCurrentView()->state;
    return s.top - s.bottom;
}

// The direction the camera looks along, in the model.
osg::Vec3d lookDirection(iViewer* viewer) {
    osg::Vec3d eye, centre, up;
    viewer->getCamera()->getViewMatrixAsLookAt(eye, centre, up);
    osg::Vec3d d = centre - eye;
    d.normalize();
    return d;
}

// The view shows the wall's surroundings, x = -12 ... 17 and y = 3 ... -16, through its own
// zoom window, so that the objects have a size a hand can point at.
void showAroundTheWall(iViewer* viewer) {
    const osg::Vec3d a = toWindow(viewer, osg::Vec3d(-12, 3, 0));
    const osg::Vec3d b = toWindow(viewer, osg::Vec3d(17, -16, 0));
    viewer->zoomWindow(int(a.x()), int(a.y()), int(b.x()), int(b.y()));
    QTest::qWait(300);
}

iViewerBaseButton* onScreenButton(iViewer* viewer, const char* toolClass) {
    iViewerButtonsLayout* layout = viewer->getButtonsLayout();
    for (int position = 0; position < 4; ++position)
        for (const osg::ref_ptr<osg::Node>& node : layout->getButtons(position))
            if (auto* button = dynamic_cast<iViewerBaseButton*>(node.get()))
                if (button->getToolClass() == toolClass)
                    return button;
    return nullptr;
}

QPoint centreOf(iViewer* viewer, iViewerBaseButton* button) {
    return toScreen(viewer, osg::Vec3d(button->getX() + button->getWidth() / 2.0,
                                       button->getY() + button->getHeight() / 2.0, 0));
}

void road(const QString& folder) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    // The program waits for the user with its selection tool.
    ASSERT_TRUE(onlySelectionTool());
    Model model;
    build(model);
    if (::testing::Test::HasFatalFailure())
        return;
    iViewer* viewer = modelViewer();
    ASSERT_NE(viewer, nullptr);
    iPropertyEditor* grid = mainUI()->getPropertyEditor();
    ASSERT_NE(grid, nullptr);
    showAroundTheWall(viewer);
    ASSERT_TRUE(onlySelectionTool());

    // 1. A left click on the wall's face in the excavation, 1 m under its head and 15 cm left of
    //    its axis (the piles are 60 cm wide): the wall is selected and the grid shows
    //    "Paratie di pali" (the class alias).
    pressAndChoose(screenOf(viewer, osg::Vec3d(-0.15, -1, 0)), "Paratia");
    settles([&] { return selection() == std::vector<osg::Node*>{model.wall.get()}; });
    EXPECT_EQ(selection(), std::vector<osg::Node*>{model.wall.get()});
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->isInTargets(model.wall.get()); }, 5000));
    EXPECT_EQ(grid->getHeaderLabel()->text().contains("Paratie di pali"), true)
        << grid->getHeaderLabel()->text().toStdString();
    EXPECT_NE(grid->findWidgetByProperty("pPileSheetPilingGroup::pileslength"), nullptr);
    QTest::qWait(800);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shotsFolder() + "/user-select-wall.png"));

    // 2. A click on the upper soil layer, 10 m right of the wall and 1 m down: that layer.
    pressAndChoose(screenOf(viewer, osg::Vec3d(10, -1, 0)), soilLayer(model, 0)->getName());
    settles([&] { return selection() == std::vector<osg::Node*>{soilLayer(model, 0)}; });
    EXPECT_EQ(selection(), std::vector<osg::Node*>{soilLayer(model, 0)});

    // 3. A click on empty ground, above the excavation: nothing is selected.
    clickAt(screenOf(viewer, osg::Vec3d(-8, 2, 0)));
    settles([] { return selection().empty(); });
    EXPECT_TRUE(selection().empty());

    // 4. A window dragged from empty space above the ground, left to right, around the anchor:
    //    the anchor alone.
    dragFromTo(screenOf(viewer, osg::Vec3d(-0.8, 1.5, 0)), screenOf(viewer, osg::Vec3d(7.0, -6.5, 0)));
    settles([&] { return selection() == std::vector<osg::Node*>{model.anchor}; });
    EXPECT_EQ(selection(), std::vector<osg::Node*>{model.anchor});
    ASSERT_TRUE(QTest::qWaitFor(onlySelectionTool, 3000));

    // 5. Delete over the view removes the anchor in one step "Elimina"; Ctrl+Z brings it back,
    //    on its wall and with its links.
    const std::size_t steps = undoCount();
    osg::ref_ptr<pAnchorGroup> anchor = model.anchor;
    pAnchorMaterialGroup* steel = anchor->get_amat().get();
    ASSERT_NE(steel, nullptr);
    moveTo(screenOf(viewer, osg::Vec3d(-8, 2, 0)));
    xdo({"key", "Delete"}, 500);
    settles([] { return objectsOf<pAnchorGroup>("pAnchorGroup").empty(); });
    EXPECT_EQ(objectsOf<pAnchorGroup>("pAnchorGroup").size(), 0u);
    EXPECT_EQ(undoCount(), steps + 1);
    EXPECT_EQ(undoTop(), "Elimina");
    xdo({"key", "ctrl+z"}, 800);
    settles([] { return objectsOf<pAnchorGroup>("pAnchorGroup").size() == 1; });
    const auto back = objectsOf<pAnchorGroup>("pAnchorGroup");
    ASSERT_EQ(back.size(), 1u);
    model.anchor = back[0];
    EXPECT_EQ(model.anchor->get_amat()->getName(), "Trefoli");
    EXPECT_NE(model.anchor->get_acrit().get(), nullptr);
    EXPECT_EQ(model.anchor->get_target()->getName(), "Paratia");
    EXPECT_EQ(undoCount(), steps);

    // 6. Delete with nothing selected stores no step and removes nothing.
    clickAt(screenOf(viewer, osg::Vec3d(-8, 2, 0)));
    settles([] { return selection().empty(); });
    ASSERT_TRUE(selection().empty());
    const std::size_t before = undoCount();
    xdo({"key", "Delete"}, 500);
    EXPECT_EQ(undoCount(), before);
    EXPECT_EQ(objectsOf<pAnchorGroup>("pAnchorGroup").size(), 1u);

    // 7. The wheel over the view: turned away from the user, each notch zooms in, both extents
    //    becoming (1 - 0.1)^2 = 0.81 of what they were; towards the user, each notch zooms out
    //    by (1 + 0.1)^2 = 1.21.
    moveTo(screenOf(viewer, osg::Vec3d(2, -5, 0)));
    double width = viewWidth(viewer), height = viewHeight(viewer);
    for (int notch = 0; notch < 3; ++notch) {
        xdo({"click", "4"}, 300);
        settles([&] { return std::fabs(viewWidth(viewer) - width * 0.81) <= width * 1e-6; });
        EXPECT_NEAR(viewWidth(viewer), width * 0.81, width * 1e-6) << "notch " << notch;
        EXPECT_NEAR(viewHeight(viewer), height * 0.81, height * 1e-6) << "notch " << notch;
        width = viewWidth(viewer);
        height = viewHeight(viewer);
    }
    for (int notch = 0; notch < 3; ++notch) {
        xdo({"click", "5"}, 300);
        settles([&] { return std::fabs(viewWidth(viewer) - width * 1.21) <= width * 1e-6; });
        EXPECT_NEAR(viewWidth(viewer), width * 1.21, width * 1e-6) << "notch " << notch;
        width = viewWidth(viewer);
    }

    // 8. The middle button dragged 100 pixels to the right: the model follows the hand, the
    //    wall's head moves 100 pixels right on the screen; no tool is left behind.
    const QPoint head = screenOf(viewer, osg::Vec3d(0, 0, 0));
    dragFromTo(head, head + QPoint(100, 0), 2);
    settles([&] { return std::abs(screenOf(viewer, osg::Vec3d(0, 0, 0)).x() - head.x() - 100) <= 3; });
    const QPoint moved = screenOf(viewer, osg::Vec3d(0, 0, 0));
    EXPECT_NEAR(moved.x() - head.x(), 100, 3);
    EXPECT_NEAR(moved.y() - head.y(), 0, 3);
    EXPECT_TRUE(QTest::qWaitFor(onlySelectionTool, 3000));
    showAroundTheWall(viewer);

    // 9. The on-screen buttons say what they do.
    moveTo(screenOf(viewer, osg::Vec3d(2, -5, 0)));
    iViewerBaseButton* orbit = onScreenButton(viewer, "iRotateViewIA");
    ASSERT_NE(orbit, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return orbit->getVisible(); }, 3000));
    EXPECT_EQ(Kestrum::getClassAlias(orbit->getToolClass()), "Rotazione vista");

    // 10. The 3D renderers, an orbit with the on-screen orbit button, the 2D renderers again:
    //     the plan is shown, looking down the model's z axis.
    const osg::Vec3d plan = lookDirection(viewer);
    EXPECT_NEAR(plan.z(), -1.0, 1e-9);
    viewer->setRendererMaskEnabled(Mask3D, true); // "3D" of "Opzioni vista"
    viewer->setRendererMaskEnabled(Mask2D, false);
    QTest::qWait(300);
    const QPoint knob = centreOf(viewer, orbit);
    dragFromTo(knob, knob + QPoint(60, 40));
    EXPECT_TRUE(QTest::qWaitFor(onlySelectionTool, 3000));
    EXPECT_GT(lookDirection(viewer).z(), -1.0 + 1e-3); // turned away from the plan
    viewer->setRendererMaskEnabled(Mask2D, true);      // "2D"
    viewer->setRendererMaskEnabled(Mask3D, false);
    QTest::qWait(500);
    EXPECT_NEAR(lookDirection(viewer).z(), -1.0, 1e-9);

    // 11. Saved, a new document, the file opened again: "Zoom tutto" of the view's buttons,
    //     before the pointer has been over the view, fits the model into the view.
    iLayersManager* manager = iLayersManager::getInstance();
    const std::string path = QDir(folder).filePath("utente.vsk").toStdString();
    ASSERT_TRUE(manager->saveAs(path)) << manager->getLastError();
    ASSERT_TRUE(manager->load(path)) << manager->getLastError();
    QTest::qWait(500);
    viewer->zoomFactor(4.0); // far out: the model is a dot
    const double far = viewWidth(viewer);
    EXPECT_TRUE(onlySelectionTool());
    moveTo(screenOf(viewer, osg::Vec3d(0, 0, 0)));
    iViewerBaseButton* zoomAll = onScreenButton(viewer, "iZoomAllIA");
    ASSERT_NE(zoomAll, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return zoomAll->getVisible(); }, 3000));
    clickAt(centreOf(viewer, zoomAll));
    // The whole stratigraphy (x = -50 ... 15, y = 0 ... -60 around the wall) is in the view, and
    // fills it: the view is less than three times as wide as the model.
    EXPECT_LT(viewWidth(viewer), far / 2);
    const osg::Viewport* port = viewer->getCamera()->getViewport();
    for (const osg::Vec3d& corner : {osg::Vec3d(-50, 0, 0), osg::Vec3d(15, -60, 0)}) {
        const osg::Vec3d at = toWindow(viewer, corner);
        EXPECT_TRUE(at.x() >= 0 && at.x() <= port->width() && at.y() >= 0 && at.y() <= port->height())
            << corner.x() << ", " << corner.y() << " out of the view";
    }
    EXPECT_LT(std::max(viewWidth(viewer), viewHeight(viewer)), 3 * 65.0);
}

} // namespace

TEST(UserView, SelectDeleteAndNavigateWithMouseAndKeys) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));

    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        QTimer::singleShot(0, [&] {
            road(home.path());
            QCoreApplication::exit(0);
        });
    };
    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
}
