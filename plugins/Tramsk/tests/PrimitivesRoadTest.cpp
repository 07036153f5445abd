// The primitives road in the real program: the start-up routine in this process with the real
// plug-ins of <build>/bin/plugins, on an X server of its own with openbox. Real mouse and key
// events go to the main window and to the model view's window, at window positions computed from
// the view's camera: lines and a point drawn from the drop-down "Primitive" with snaps, a point
// moved in the property grid, a line end dragged by its handle, undo, and a project saved and
// opened again. Then a polyline started on a line's end by the point snap, a curve whose
// "Interpolante" is switched off in the property grid, an arc by chord and tangent, a polyline
// vertex moved and one deleted with the handles, and the three saved and opened again. Last, a
// circle centred by the point snap on a line's end, an ellipse, a rectangle with its corners on
// the grid and a hexagon from the panel's spin box; their sizes edited in the property grid
// with the arc's end angle, the object panel of each of the nine kinds, undo and redo, and all
// nine saved and opened again. Screenshots of the drawing with the drop-down open, of the line
// being edited, of the polyline, curve and arc, of all nine primitives and of a property grid.

#include "product/app/veskMain.h"

#include "framework/cadsupport/tobrek/iArcGroup.h"
#include "framework/cadsupport/tobrek/iCircleGroup.h"
#include "framework/cadsupport/tobrek/iCreateArcIA.h"
#include "framework/cadsupport/tobrek/iCreateNGonsIA.h"
#include "framework/cadsupport/tobrek/iCurveGroup.h"
#include "framework/cadsupport/tobrek/iEllipseGroup.h"
#include "framework/cadsupport/tobrek/iLineGroup.h"
#include "framework/cadsupport/tobrek/iNGonsGroup.h"
#include "framework/cadsupport/tobrek/iPointGroup.h"
#include "framework/cadsupport/tobrek/iPolygonGroup.h"
#include "framework/cadsupport/tobrek/iRectangleGroup.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iGeometricGroupControlBarItem.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/shell/iViewerContainer.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorScalarItems.h"
#include "framework/gui/widgets/iPropertyEditorVectorItems.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iBaseSnap.h"
#include "framework/scene/interaction/iGridGroup.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "family/ui/mKarvoMainUI.h"
#include "plugins/tests/ShotSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <osg/Camera>

#include <set>
#include <string>
#include <vector>

namespace {

const char* const MainUI = "dEdivoru";

iGeometricsLayer* geometrics() {
    return dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
}

// The objects of the class in the document, in order.
template <class T> std::vector<T*> objectsOf() {
    std::vector<T*> out;
    iGeometricsLayer* layer = geometrics();
    osg::Group* root = layer ? layer->getCurrentRootObject() : nullptr;
    for (unsigned int i = 0; root && i < root->getNumChildren(); ++i)
        if (T* t = dynamic_cast<T*>(root->getChild(i)))
            out.push_back(t);
    return out;
}

osg::Vec3d worldOf(iTransformGroup* object, const osg::Vec3f& local) {
    return osg::Vec3d(local) * object->getWorldMatrix();
}

struct Road {
    SarnetMainWindow* window = nullptr;
    mKarvoMainUI* ui = nullptr;
    iViewer* viewer = nullptr;
    QWindow* view = nullptr;

    void settle(int ms = 150) {
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(ms / 4);
            if (viewer)
                viewer->updateGL();
        }
    }
    // The window position (Qt's, y downwards) of a world point.
    QPoint at(double x, double y) const {
        const osg::Vec3d p = viewer_test::windowPosition(*viewer, osg::Vec3d(x, y, 0));
        return QPoint(int(std::lround(p.x())), int(std::lround(view->height() - p.y())));
    }
    // The size of a window pixel on the plan, from the camera.
    double metresPerPixel() const {
        const osg::Vec3d a = viewer_test::windowPosition(*viewer, osg::Vec3d(0, 0, 0));
        const osg::Vec3d b = viewer_test::windowPosition(*viewer, osg::Vec3d(10, 0, 0));
        return 10.0 / (b - a).length();
    }
    void moveTo(double x, double y) {
        QTest::mouseMove(view, at(x, y));
        settle(60);
    }
    void clickAt(double x, double y) {
        // The cursor arrives first, as with a hand on the mouse.
        QTest::mouseMove(view, at(x, y) + QPoint(3, 3));
        settle(40);
        moveTo(x, y);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(x, y));
        settle();
    }
    std::string currentTool() const {
        iInteractor* tool = Sarnet::getInteractorManager()->getCurrentInteractor();
        return tool ? tool->getClassName() : "";
    }
    QToolButton* primitives() const {
        return qobject_cast<QToolButton*>(Sarnet::findRibbonWidget(
            MainUI, Sarnet::findRibbonTab(MainUI, "Sarnet::SarnetMainUI::iRibbonCreateTab"),
            Sarnet::findRibbon(MainUI,
                               Sarnet::findRibbonTab(MainUI, "Sarnet::SarnetMainUI::iRibbonCreateTab"),
                               "Hestor::QuorrMainUI::iTrellmoRibbonCreateGeometrics"),
            "Tramsk::iPrimitivesToolButton"));
    }
    // Opens the drop-down with a click and picks the entry with a click; `shot` is saved while
    // the menu is open.
    void pick(const QString& text, const QString& shot = QString()) {
        QToolButton* button = primitives();
        ASSERT_NE(button, nullptr);
        auto* ribbon = window->findChild<iRibbonBar*>();
        ASSERT_NE(ribbon, nullptr);
        ribbon->tabWidget()->setCurrentIndex(ribbon->findTabById("Sarnet::SarnetMainUI::iRibbonCreateTab"));
        settle();
        QMenu* menu = nullptr;
        QTimer::singleShot(300, [&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction* entry = nullptr;
            for (QAction* a : menu->actions())
                if (a->text() == text)
                    entry = a;
            if (!shot.isEmpty()) {
                QTest::qWait(300);
                window->screen()->grabWindow(0).save(plugin_test::screenshotPath(shot));
            }
            if (entry)
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
            else
                QTest::keyClick(menu, Qt::Key_Escape);
        });
        // The instant popup opens at the press and runs its own loop until the entry is chosen.
        QTest::mouseClick(button, Qt::LeftButton);
        settle(300);
        ASSERT_NE(menu, nullptr);
    }
    QToolButton* snapButton(const QString& text) const {
        // The snap buttons of the status line, bound to the snap actions.
        for (QToolButton* b : window->findChildren<QToolButton*>())
            if (b->defaultAction() && b->defaultAction()->text() == text && b->defaultAction()->isCheckable())
                return b;
        return nullptr;
    }
    // Clicks the snap buttons of the status line so that only the snap `text` is on (none for
    // an empty text).
    void snapOnly(const QString& text) {
        for (const char* name : {"G", "P", "V", "I", "C"}) {
            QToolButton* b = snapButton(name);
            ASSERT_NE(b, nullptr) << name;
            if (b->defaultAction()->isChecked() != (text == name)) {
                QTest::mouseClick(b, Qt::LeftButton);
                settle(60);
            }
            ASSERT_EQ(b->defaultAction()->isChecked(), text == name) << name;
        }
    }
    // The grid of the view, with the status line's "Griglia".
    void showGrid(bool on) {
        // The status line's switch: the grids palette has a "Griglia" button too (its new grid),
        // which is no switch.
        QToolButton* grid = nullptr;
        for (QToolButton* b : window->findChildren<QToolButton*>())
            if (b->defaultAction() && b->defaultAction()->text() == "Griglia" && b->defaultAction()->isCheckable())
                grid = b;
        ASSERT_NE(grid, nullptr);
        if (grid->defaultAction()->isChecked() != on)
            QTest::mouseClick(grid, Qt::LeftButton);
        settle();
        EXPECT_EQ(grid->defaultAction()->isChecked(), on);
    }
    // Types the three components into the fields of a vector row, each ended by Return.
    void typeVector(iPropertyEditorVectorTableItem* row, const std::vector<const char*>& values) {
        for (int i = 0; i < 3; ++i) {
            QLineEdit* field = row->lineEditAt(i);
            ASSERT_NE(field, nullptr);
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, values[std::size_t(i)]);
            QTest::keyClick(field, Qt::Key_Return);
            settle(60);
        }
    }
    // Types a number into a spin box of the property grid or of a panel, ended by Return.
    void typeNumber(QAbstractSpinBox* box, double value) {
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, box->locale().toString(value));
        QTest::keyClick(box, Qt::Key_Return);
        settle(200);
    }
    // "Ok" of the current tool's panel, clicked.
    void accept() {
        auto* bar = dynamic_cast<SarnetMainUI*>(ui)->getControlBar();
        ASSERT_NE(bar, nullptr);
        auto* panel = dynamic_cast<iOCControlBarItem*>(bar->getCurrentControlItem());
        ASSERT_NE(panel, nullptr);
        QToolButton* ok = nullptr;
        for (QToolButton* b : panel->findChildren<QToolButton*>())
            if (b->defaultAction() == panel->acceptAction())
                ok = b;
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        settle(300);
    }
    // Selects the object with a click at (x, y) and switches its "Vertici"-like handles on.
    iGeometricGroupControlBarItem* editWith(iGeometricGroup* object, double x, double y,
                                            const QString& handler) {
        iGeometricsLayer* layer = geometrics();
        clickAt(x, y);
        EXPECT_TRUE(QTest::qWaitFor([&] { return layer->isObjectSelected(object); }, 3000));
        auto* bar = dynamic_cast<SarnetMainUI*>(ui)->getControlBar();
        iGeometricGroupControlBarItem* panel = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return (panel = dynamic_cast<iGeometricGroupControlBarItem*>(bar->getCurrentControlItem()));
            },
            3000));
        if (!panel)
            return nullptr;
        for (QAction* a : panel->editMenu()->actions())
            if (a->text() == handler)
                a->trigger();
        settle(300);
        return panel;
    }
    void finishTool() {
        QTest::keyClick(view, Qt::Key_Escape);
        settle();
        ASSERT_TRUE(QTest::qWaitFor([this] { return currentTool() == "iSelectIA"; }, 5000)) << currentTool();
    }
};

void road() {
    Road r;
    r.window = Sarnet::getMainWindow();
    ASSERT_NE(r.window, nullptr);
    r.ui = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(r.ui, nullptr);
    ASSERT_NE(r.ui->modelView(), nullptr);
    r.viewer = r.ui->modelView()->getViewer();
    ASSERT_NE(r.viewer, nullptr);
    r.view = r.viewer->getGLWindow();
    ASSERT_NE(r.view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(r.view));
    iGeometricsLayer* layer = geometrics();
    ASSERT_NE(layer, nullptr);
    auto undoSteps = [] { return iLayersManager::getInstance()->getUndoRedoManager()->getUndoList().size(); };
    r.settle(500);

    // 1. "Primitive" > "Linea": two clicks draw a line from (0, 0) to (4, 0), no snap on.
    r.snapOnly("");
    r.pick("Linea");
    ASSERT_EQ(r.currentTool(), "iCreateLineIA");
    r.clickAt(0, 0);
    r.clickAt(4, 0);
    auto lines = objectsOf<iLineGroup>();
    ASSERT_EQ(lines.size(), 1u);
    // A click lands on a whole pixel (and the view reads it at the pixel's corner): within two
    // pixels of the point aimed at.
    const double pixel = r.metresPerPixel();
    ASSERT_GT(pixel, 0.0);
    ASSERT_LT(pixel, 0.2);
    EXPECT_LT((worldOf(lines[0], lines[0]->get_p1()) - osg::Vec3d(0, 0, 0)).length(), 2 * pixel);
    EXPECT_LT((worldOf(lines[0], lines[0]->get_p2()) - osg::Vec3d(4, 0, 0)).length(), 2 * pixel);

    // 2. With the point snap on, a line started 0.05 m from (4, 0) starts exactly there.
    const osg::Vec3d end1 = worldOf(lines[0], lines[0]->get_p2());
    r.snapOnly("P");
    ASSERT_TRUE(iGeometricsLayer::getSnapObject("iPointSnap") &&
                iGeometricsLayer::getSnapObject("iPointSnap")->getActive());
    r.clickAt(end1.x() + 0.05, end1.y());
    r.clickAt(4, 3);
    lines = objectsOf<iLineGroup>();
    ASSERT_EQ(lines.size(), 2u);
    const osg::Vec3d start2 = worldOf(lines[1], lines[1]->get_p1());
    EXPECT_NEAR(start2.x(), end1.x(), 1e-5);
    EXPECT_NEAR(start2.y(), end1.y(), 1e-5);
    EXPECT_NEAR(start2.z(), 0.0, 1e-6);
    r.finishTool();
    EXPECT_EQ(undoSteps(), 2u);

    // 3. "Punto" with the grid snap on: a click at (2.04, 2.97) places a point at (2, 3).
    r.pick("Punto");
    ASSERT_EQ(r.currentTool(), "iCreatePointIA");
    r.showGrid(true);
    // The program's view has no grid of its own until a grids palette gives it one: a grid of
    // 1 m, as such a palette would.
    if (!r.viewer->getGrid()) {
        osg::ref_ptr<iGridGroup> metre = new iGridGroup;
        metre->set_hstep(1.0);
        metre->set_vstep(1.0);
        r.viewer->setGrid(metre.get());
    }
    r.snapOnly("G");
    ASSERT_TRUE(iGeometricsLayer::getSnapObject("iGridSnap") &&
                iGeometricsLayer::getSnapObject("iGridSnap")->getActive());
    r.clickAt(2.04, 2.97);
    r.snapOnly("");
    r.showGrid(false);
    auto points = objectsOf<iPointGroup>();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0]->getPosition().x(), 2.0, 1e-5);
    EXPECT_NEAR(points[0]->getPosition().y(), 3.0, 1e-5);
    r.finishTool();
    EXPECT_EQ(undoSteps(), 3u);

    // The drawing, with the drop-down open.
    r.pick("", "primitives-lines-points.png");
    r.settle();

    // 4. The point selected; "position" set to (1, 1, 0) in the property grid.
    r.clickAt(2, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->isObjectSelected(points[0]); }, 3000));
    auto* grid = r.window->findChild<iPropertyEditor*>();
    ASSERT_NE(grid, nullptr);
    r.settle();
    auto* position = dynamic_cast<iPropertyEditorVectorTableItem*>(
        grid->findWidgetByProperty("iTransformGroup::position"));
    ASSERT_NE(position, nullptr);
    r.typeVector(position, {"1", "1", "0"});
    r.settle();
    EXPECT_EQ(points[0]->getPosition(), osg::Vec3f(1, 1, 0));
    // The view shows it moved: the square's white at (1, 1), not at (2, 3).
    {
        const QImage image = plugin_test::shot(*r.viewer);
        auto whiteNear = [&](double x, double y) {
            const QPoint p = r.at(x, y);
            int n = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (image.pixel(p.x() + dx, p.y() + dy) == qRgb(255, 255, 255))
                        ++n;
            return n;
        };
        EXPECT_GT(whiteNear(1, 1), 0);
        EXPECT_EQ(whiteNear(2, 3), 0);
    }

    // 5. The first line selected: the object panel offers "Vertici"; its end handle moved.
    r.clickAt(2, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->isObjectSelected(lines[0]); }, 3000));
    auto* bar = dynamic_cast<SarnetMainUI*>(r.ui)->getControlBar();
    ASSERT_NE(bar, nullptr);
    iGeometricGroupControlBarItem* panel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (panel = dynamic_cast<iGeometricGroupControlBarItem*>(bar->getCurrentControlItem())); },
        3000));
    QAction* vertici = nullptr;
    for (QAction* a : panel->editMenu()->actions())
        if (a->text() == "Vertici")
            vertici = a;
    ASSERT_NE(vertici, nullptr);
    vertici->trigger();
    r.settle(300);
    const osg::Vec3f p1Before = lines[0]->get_p1();
    const osg::Matrixd placement = lines[0]->getMatrix();
    const osg::Vec3d end = worldOf(lines[0], lines[0]->get_p2());
    // The end handle picked in the view, then moved to (5, -2) through its "position" in the
    // property grid (the program has no drag manipulator for edit handles).
    r.clickAt(end.x(), end.y());
    r.settle(300);
    auto* handlePosition = dynamic_cast<iPropertyEditorVectorTableItem*>(
        grid->findWidgetByProperty("iTransformGroup::position"));
    ASSERT_NE(handlePosition, nullptr);
    r.typeVector(handlePosition, {"5", "-2", "0"});
    r.settle(300);
    // The line being edited, its handles on show.
    EXPECT_TRUE(
        r.window->screen()->grabWindow(0).save(plugin_test::screenshotPath("primitives-line-edit.png")));
    EXPECT_EQ(lines[0]->get_p1(), p1Before);
    EXPECT_EQ(lines[0]->getMatrix(), placement);
    const osg::Vec3d moved = worldOf(lines[0], lines[0]->get_p2());
    EXPECT_NEAR(moved.x(), 5.0, 0.05);
    EXPECT_NEAR(moved.y(), -2.0, 0.05);
    panel->editMenu()->actions().first()->trigger(); // "Oggetto": editing off
    r.settle();

    // 6. Saved through "Salva con nome...", then "Nuovo" and "Apri...": the same primitives.
    struct Kept {
        osg::Vec3f p1, p2;
        osg::Matrixd matrix;
        osg::Vec4f colour;
    };
    std::vector<Kept> keptLines;
    for (iLineGroup* line : objectsOf<iLineGroup>())
        keptLines.push_back({line->get_p1(), line->get_p2(), line->getMatrix(), line->getColor()});
    std::vector<Kept> keptPoints;
    for (iPointGroup* point : objectsOf<iPointGroup>())
        keptPoints.push_back({{}, {}, point->getMatrix(), point->getColor()});
    ASSERT_EQ(keptLines.size(), 2u);
    ASSERT_EQ(keptPoints.size(), 1u);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath("primitive.vsk");
    mKarvoMainUI::prompts().saveFileName = [&](QWidget*, const QString&, const QString&) { return path; };
    mKarvoMainUI::prompts().saveChanges = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) { return path; };
    r.ui->saveAsAction()->trigger();
    r.settle();
    ASSERT_TRUE(QFileInfo::exists(path));
    r.ui->newAction()->trigger();
    r.settle();
    EXPECT_TRUE(objectsOf<iLineGroup>().empty());
    EXPECT_TRUE(objectsOf<iPointGroup>().empty());
    r.ui->openAction()->trigger();
    r.settle(300);
    mKarvoMainUI::prompts() = mKarvoPrompts();
    const auto backLines = objectsOf<iLineGroup>();
    const auto backPoints = objectsOf<iPointGroup>();
    ASSERT_EQ(backLines.size(), keptLines.size());
    ASSERT_EQ(backPoints.size(), keptPoints.size());
    for (std::size_t i = 0; i < backLines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(backLines[i]->get_p1(), keptLines[i].p1);
        EXPECT_EQ(backLines[i]->get_p2(), keptLines[i].p2);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_NEAR(backLines[i]->getMatrix()(row, column), keptLines[i].matrix(row, column), 1e-6);
        EXPECT_EQ(backLines[i]->getColor(), keptLines[i].colour);
    }
    EXPECT_EQ(backPoints[0]->getPosition(), osg::Vec3f(1, 1, 0));
    EXPECT_EQ(backPoints[0]->getColor(), keptPoints[0].colour);

    // 7. A third line, and Ctrl+Z in the main window removes it again.
    r.pick("Linea");
    r.clickAt(-3, -3);
    r.clickAt(-3, 2);
    r.finishTool();
    ASSERT_EQ(objectsOf<iLineGroup>().size(), 3u);
    // The shortcut of "Annulla" acts while its ribbon tab is on show.
    auto* ribbon = r.window->findChild<iRibbonBar*>();
    ASSERT_NE(ribbon, nullptr);
    ribbon->tabWidget()->setCurrentIndex(ribbon->findTabById(mKarvoMainUI::FileTabId));
    r.settle();
    QTest::keyClick(r.window, Qt::Key_Z, Qt::ControlModifier);
    r.settle(300);
    EXPECT_EQ(objectsOf<iLineGroup>().size(), 2u);
    EXPECT_EQ(objectsOf<iPointGroup>().size(), 1u);
}

// The world positions of a polyline's vertices.
std::vector<osg::Vec3d> worldVertices(iPolygonGroup* polygon) {
    std::vector<osg::Vec3d> out;
    for (const osg::Vec3f& v : *polygon->getVerts())
        out.push_back(worldOf(polygon, v));
    return out;
}

// Pixels that differ between two shots within the box of two world corners.
int changedPixels(const Road& r, const QImage& a, const QImage& b, double x0, double y0, double x1,
                  double y1) {
    const QRect box = QRect(r.at(x0, y0), r.at(x1, y1)).normalized();
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (a.valid(x, y) && b.valid(x, y) && a.pixel(x, y) != b.pixel(x, y))
                ++n;
    return n;
}

void curvesRoad() {
    Road r;
    r.window = Sarnet::getMainWindow();
    r.ui = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(r.ui, nullptr);
    r.viewer = r.ui->modelView()->getViewer();
    r.view = r.viewer->getGLWindow();
    iGeometricsLayer* layer = geometrics();
    ASSERT_NE(layer, nullptr);
    layer->clearObjectSelection();
    r.settle();
    const auto lines = objectsOf<iLineGroup>();
    ASSERT_FALSE(lines.empty());
    // The end of the second line of the first part: (4, 3), up to a click's pixel.
    const osg::Vec3d lineEnd = worldOf(lines.back(), lines.back()->get_p2());

    // 8. "Polilinea": the first click 0.05 m off a line's end snaps onto it; three more, "Ok".
    r.snapOnly("P");
    r.pick("Polilinea");
    ASSERT_EQ(r.currentTool(), "iCreatePolygonIA");
    r.clickAt(lineEnd.x() + 0.05, lineEnd.y() - 0.05);
    r.snapOnly("");
    r.clickAt(7, 3);
    r.clickAt(7, 6);
    r.clickAt(4, 6);
    r.accept();
    auto polygons = objectsOf<iPolygonGroup>();
    std::vector<iPolygonGroup*> polylines;
    for (iPolygonGroup* p : polygons)
        if (!dynamic_cast<iCurveGroup*>(p))
            polylines.push_back(p);
    ASSERT_EQ(polylines.size(), 1u);
    iPolygonGroup* polyline = polylines[0];
    EXPECT_TRUE(polyline->get_closed());
    auto corners = worldVertices(polyline);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_NEAR(corners[0].x(), lineEnd.x(), 1e-5);
    EXPECT_NEAR(corners[0].y(), lineEnd.y(), 1e-5);
    const double pixel = r.metresPerPixel();
    EXPECT_LT((corners[2] - osg::Vec3d(7, 6, 0)).length(), 2 * pixel);
    EXPECT_EQ(r.currentTool(), "iSelectIA");

    // 9. "Curva" through five clicks, then "Interpolante" off in the property grid.
    r.pick("Curva");
    ASSERT_EQ(r.currentTool(), "iCreateCurveIA");
    const double curvePoints[][2] = {{-8, 4}, {-7, 6}, {-5, 4}, {-4, 6}, {-2, 4}};
    for (const auto& p : curvePoints)
        r.clickAt(p[0], p[1]);
    r.accept();
    std::vector<iCurveGroup*> curves = objectsOf<iCurveGroup>();
    ASSERT_EQ(curves.size(), 1u);
    iCurveGroup* curve = curves[0];
    ASSERT_EQ(curve->getVerts()->size(), 5u);
    EXPECT_TRUE(curve->get_interpolated());
    r.settle(300);
    const QImage interpolated = plugin_test::shot(*r.viewer);
    // Selected by a click on a control point, which the interpolating curve passes through.
    r.clickAt(-5, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->isObjectSelected(curve); }, 3000));
    auto* grid = r.window->findChild<iPropertyEditor*>();
    ASSERT_NE(grid, nullptr);
    r.settle(300);
    auto* box = qobject_cast<QCheckBox*>(grid->findWidgetByProperty("iCurveGroup::interpolated"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->height() / 2, box->height() / 2));
    r.settle(300);
    EXPECT_FALSE(curve->get_interpolated());
    layer->clearObjectSelection();
    r.settle(300);
    const QImage approximated = plugin_test::shot(*r.viewer);
    EXPECT_GT(changedPixels(r, interpolated, approximated, -9, 3, -1, 7), 20);

    // 10. "Arco" by chord and tangent: A (3, -5), B (7, -5), the tangent at B towards (8, -4):
    // theta = 45 degrees, R = 4 / (2 sin 45) = 2 sqrt(2), the centre B + R (-1, 1) / sqrt(2)
    // = (5, -3).
    r.pick("Arco");
    ASSERT_EQ(r.currentTool(), "iCreateArcIA");
    {
        auto* bar = dynamic_cast<SarnetMainUI*>(r.ui)->getControlBar();
        auto* panel = dynamic_cast<iCreateArcIAControlBarItem*>(bar->getCurrentControlItem());
        ASSERT_NE(panel, nullptr);
        QComboBox* mode = panel->modeComboBox();
        mode->setFocus();
        QTest::keyClick(mode, Qt::Key_Down);
        r.settle();
        ASSERT_EQ(mode->currentIndex(), 1);
    }
    r.clickAt(3, -5);
    r.clickAt(7, -5);
    r.clickAt(8, -4);
    auto arcs = objectsOf<iArcGroup>();
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->get_radius(), 2 * std::sqrt(2.0), 0.1);
    const osg::Vec3d centre = arcs[0]->getWorldMatrix().getTrans();
    EXPECT_NEAR(centre.x(), 5, 0.1);
    EXPECT_NEAR(centre.y(), -3, 0.1);
    EXPECT_NEAR(arcs[0]->get_endangle() - arcs[0]->get_startangle() +
                    (arcs[0]->get_startangle() > arcs[0]->get_endangle() ? 360 : 0),
                270, 2);
    r.finishTool();

    // 11. A polyline vertex moved with its handle, then one deleted.
    iGeometricGroupControlBarItem* panel = r.editWith(polyline, 7, 4.5, "Vertici");
    ASSERT_NE(panel, nullptr);
    r.clickAt(7, 6);
    r.settle(300);
    auto* handlePosition = dynamic_cast<iPropertyEditorVectorTableItem*>(
        grid->findWidgetByProperty("iTransformGroup::position"));
    ASSERT_NE(handlePosition, nullptr);
    r.typeVector(handlePosition, {"8", "7", "0"});
    r.settle(300);
    corners = worldVertices(polyline);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_NEAR(corners[2].x(), 8, 0.05);
    EXPECT_NEAR(corners[2].y(), 7, 0.05);
    // The handle of (4, 6) picked, and the Delete key in the view.
    r.clickAt(4, 6);
    r.settle(300);
    QTest::keyClick(r.view, Qt::Key_Delete);
    r.settle(300);
    corners = worldVertices(polyline);
    EXPECT_EQ(corners.size(), 3u);
    EXPECT_TRUE(
        r.window->screen()->grabWindow(0).save(plugin_test::screenshotPath("primitives-curves-arcs.png")));
    panel->editMenu()->actions().first()->trigger(); // "Oggetto": editing off
    r.settle();

    // 12. Saved, "Nuovo", opened again: the three come back equal.
    struct Kept {
        std::vector<osg::Vec3f> vertices;
        bool closed = false;
        bool interpolated = false;
        osg::Matrixd matrix;
    };
    const Kept keptPolyline{
        std::vector<osg::Vec3f>(polyline->getVerts()->begin(), polyline->getVerts()->end()),
        polyline->get_closed(), false, polyline->getMatrix()};
    const Kept keptCurve{std::vector<osg::Vec3f>(curve->getVerts()->begin(), curve->getVerts()->end()),
                         curve->get_closed(), curve->get_interpolated(), curve->getMatrix()};
    const double arcValues[] = {arcs[0]->get_radius(), arcs[0]->get_startangle(), arcs[0]->get_endangle()};
    const osg::Matrixd arcMatrix = arcs[0]->getMatrix();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath("curves.vsk");
    mKarvoMainUI::prompts().saveFileName = [&](QWidget*, const QString&, const QString&) { return path; };
    mKarvoMainUI::prompts().saveChanges = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) { return path; };
    r.ui->saveAsAction()->trigger();
    r.settle();
    ASSERT_TRUE(QFileInfo::exists(path));
    r.ui->newAction()->trigger();
    r.settle();
    EXPECT_TRUE(objectsOf<iPolygonGroup>().empty());
    EXPECT_TRUE(objectsOf<iArcGroup>().empty());
    r.ui->openAction()->trigger();
    r.settle(300);
    mKarvoMainUI::prompts() = mKarvoPrompts();
    auto sameMatrix = [](const osg::Matrixd& a, const osg::Matrixd& b) {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_NEAR(a(row, column), b(row, column), 1e-6);
    };
    const auto backCurves = objectsOf<iCurveGroup>();
    std::vector<iPolygonGroup*> backPolylines;
    for (iPolygonGroup* p : objectsOf<iPolygonGroup>())
        if (!dynamic_cast<iCurveGroup*>(p))
            backPolylines.push_back(p);
    ASSERT_EQ(backPolylines.size(), 1u);
    ASSERT_EQ(backCurves.size(), 1u);
    EXPECT_EQ(
        std::vector<osg::Vec3f>(backPolylines[0]->getVerts()->begin(), backPolylines[0]->getVerts()->end()),
        keptPolyline.vertices);
    EXPECT_EQ(backPolylines[0]->get_closed(), keptPolyline.closed);
    sameMatrix(backPolylines[0]->getMatrix(), keptPolyline.matrix);
    EXPECT_EQ(std::vector<osg::Vec3f>(backCurves[0]->getVerts()->begin(), backCurves[0]->getVerts()->end()),
              keptCurve.vertices);
    EXPECT_EQ(backCurves[0]->get_closed(), keptCurve.closed);
    EXPECT_FALSE(backCurves[0]->get_interpolated());
    sameMatrix(backCurves[0]->getMatrix(), keptCurve.matrix);
    const auto backArcs = objectsOf<iArcGroup>();
    ASSERT_EQ(backArcs.size(), 1u);
    EXPECT_EQ(backArcs[0]->get_radius(), arcValues[0]);
    EXPECT_EQ(backArcs[0]->get_startangle(), arcValues[1]);
    EXPECT_EQ(backArcs[0]->get_endangle(), arcValues[2]);
    sameMatrix(backArcs[0]->getMatrix(), arcMatrix);
    r.settle(300);
}

// The texts of the object panel's edit menu for the object, selected with a click at (x, y).
std::vector<std::string> handlerEntries(Road& r, iGeometricGroup* object, double x, double y) {
    iGeometricsLayer* layer = geometrics();
    layer->clearObjectSelection();
    r.settle();
    r.clickAt(x, y);
    EXPECT_TRUE(QTest::qWaitFor([&] { return layer->isObjectSelected(object); }, 3000))
        << object->getClassName();
    auto* bar = dynamic_cast<SarnetMainUI*>(r.ui)->getControlBar();
    iGeometricGroupControlBarItem* panel = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (panel = dynamic_cast<iGeometricGroupControlBarItem*>(bar->getCurrentControlItem())); },
        3000))
        << object->getClassName();
    std::vector<std::string> out;
    if (panel)
        for (QAction* a : panel->editMenu()->actions())
            out.push_back(a->text().toStdString());
    return out;
}

template <class T> T* onlyOne() {
    const auto all = objectsOf<T>();
    EXPECT_EQ(all.size(), 1u) << T::staticClassName();
    return all.empty() ? nullptr : all.front();
}

// The regular polygons, not the circles they derive from, and the circles that are not polygons.
std::vector<iCircleGroup*> plainCircles() {
    std::vector<iCircleGroup*> out;
    for (iCircleGroup* c : objectsOf<iCircleGroup>())
        if (!dynamic_cast<iNGonsGroup*>(c))
            out.push_back(c);
    return out;
}

void shapesRoad() {
    Road r;
    r.window = Sarnet::getMainWindow();
    r.ui = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(r.ui, nullptr);
    r.viewer = r.ui->modelView()->getViewer();
    r.view = r.viewer->getGLWindow();
    iGeometricsLayer* layer = geometrics();
    ASSERT_NE(layer, nullptr);
    layer->clearObjectSelection();
    r.settle();
    auto undoSteps = [] { return iLayersManager::getInstance()->getUndoRedoManager()->getUndoList().size(); };
    const auto lines = objectsOf<iLineGroup>();
    ASSERT_FALSE(lines.empty());
    // The start of the first line: (0, 0), up to a click's pixel.
    const osg::Vec3d lineStart = worldOf(lines.front(), lines.front()->get_p1());
    const double pixel = r.metresPerPixel();
    auto near2px = [&](const osg::Vec3d& a, const osg::Vec3d& b) { return (a - b).length() < 2 * pixel; };

    // 13. "Cerchio": the centre 0.05 m off the line's start snaps onto it; the radius 1 m.
    r.snapOnly("P");
    r.pick("Cerchio");
    ASSERT_EQ(r.currentTool(), "iCreateCircleIA");
    r.clickAt(lineStart.x() - 0.05, lineStart.y() + 0.05);
    r.snapOnly("");
    r.clickAt(lineStart.x() - 1, lineStart.y());
    // Repeat is off: the tool has gone after its circle.
    EXPECT_TRUE(QTest::qWaitFor([&] { return r.currentTool() == "iSelectIA"; }, 5000)) << r.currentTool();
    ASSERT_EQ(plainCircles().size(), 1u);
    iCircleGroup* circle = plainCircles()[0];
    const osg::Vec3d centre = circle->getWorldMatrix().getTrans();
    EXPECT_NEAR(centre.x(), lineStart.x(), 1e-5);
    EXPECT_NEAR(centre.y(), lineStart.y(), 1e-5);
    EXPECT_NEAR(circle->get_radius(), 1.0, 2 * pixel);

    // 14. "Ellisse": centre (-5, 1), first semi-axis 2 m, second 1 m.
    r.pick("Ellisse");
    ASSERT_EQ(r.currentTool(), "iCreateEllipseIA");
    r.clickAt(-5, 1);
    r.clickAt(-3, 1);
    r.clickAt(-5, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return r.currentTool() == "iSelectIA"; }, 5000)) << r.currentTool();
    iEllipseGroup* ellipse = onlyOne<iEllipseGroup>();
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->get_semiaxis1(), 2.0, 2 * pixel);
    EXPECT_NEAR(ellipse->get_semiaxis2(), 1.0, 2 * pixel);
    EXPECT_TRUE(near2px(ellipse->getWorldMatrix().getTrans(), {-5, 1, 0}));

    // 15. "Rettangolo" with the grid snap: clicks near (-5, -2) and (-8, -4) snap onto the grid;
    // the rectangle spans them from (-8, -4), 3 m by 2 m.
    r.showGrid(true);
    r.snapOnly("G");
    r.pick("Rettangolo");
    ASSERT_EQ(r.currentTool(), "iCreateRectangleIA");
    r.clickAt(-5.06, -1.96);
    r.clickAt(-7.95, -4.04);
    r.snapOnly("");
    r.showGrid(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return r.currentTool() == "iSelectIA"; }, 5000)) << r.currentTool();
    iRectangleGroup* rectangle = onlyOne<iRectangleGroup>();
    ASSERT_NE(rectangle, nullptr);
    EXPECT_NEAR(rectangle->get_base(), 3.0, 1e-5);
    EXPECT_NEAR(rectangle->get_height(), 2.0, 1e-5);
    const osg::Vec3d corner = rectangle->getWorldMatrix().getTrans();
    EXPECT_NEAR(corner.x(), -8.0, 1e-5);
    EXPECT_NEAR(corner.y(), -4.0, 1e-5);
    EXPECT_NEAR(corner.z(), 0.0, 1e-6);

    // 16. "Poligono" with 6 sides typed into its panel's spin box: centre (-1.5, -3.5), radius 1.
    r.pick("Poligono");
    ASSERT_EQ(r.currentTool(), "iCreateNGonsIA");
    {
        auto* bar = dynamic_cast<SarnetMainUI*>(r.ui)->getControlBar();
        auto* panel = dynamic_cast<iCreateNGonsIAControlBarItem*>(bar->getCurrentControlItem());
        ASSERT_NE(panel, nullptr);
        r.typeNumber(panel->sidesSpinBox(), 6);
        ASSERT_EQ(panel->sidesSpinBox()->value(), 6);
    }
    r.clickAt(-1.5, -3.5);
    r.clickAt(-0.5, -3.5);
    const std::size_t stepsWithPolygon = undoSteps();
    r.finishTool();
    iNGonsGroup* ngon = onlyOne<iNGonsGroup>();
    ASSERT_NE(ngon, nullptr);
    EXPECT_EQ(ngon->get_nsegs(), 6);
    EXPECT_NEAR(ngon->get_radius(), 1.0, 2 * pixel);
    EXPECT_TRUE(near2px(ngon->getWorldMatrix().getTrans(), {-1.5, -3.5, 0}));

    // 17. Undo removes the hexagon, redo brings it back.
    auto* ribbon = r.window->findChild<iRibbonBar*>();
    ASSERT_NE(ribbon, nullptr);
    ribbon->tabWidget()->setCurrentIndex(ribbon->findTabById(mKarvoMainUI::FileTabId));
    r.settle();
    QTest::keyClick(r.window, Qt::Key_Z, Qt::ControlModifier);
    r.settle(300);
    EXPECT_TRUE(objectsOf<iNGonsGroup>().empty());
    EXPECT_EQ(undoSteps(), stepsWithPolygon - 1);
    EXPECT_EQ(objectsOf<iRectangleGroup>().size(), 1u);
    ASSERT_TRUE(r.ui->redoAction()->isEnabled());
    r.ui->redoAction()->trigger();
    r.settle(300);
    ASSERT_EQ(objectsOf<iNGonsGroup>().size(), 1u);
    EXPECT_EQ(undoSteps(), stepsWithPolygon);
    // The document was taken back and forth: every object is looked up again.
    ngon = onlyOne<iNGonsGroup>();
    ASSERT_NE(ngon, nullptr);
    EXPECT_EQ(ngon->get_nsegs(), 6);
    ASSERT_EQ(plainCircles().size(), 1u);
    circle = plainCircles()[0];
    ellipse = onlyOne<iEllipseGroup>();
    rectangle = onlyOne<iRectangleGroup>();
    ASSERT_TRUE(ellipse && rectangle);

    // All nine, with the drop-down open.
    r.pick("", "primitives-road.png");
    r.settle();

    // 18. The object panel of every kind, with its handlers by name; the hexagon has none.
    {
        const auto polylines = objectsOf<iPolygonGroup>();
        iPolygonGroup* polyline = nullptr;
        for (iPolygonGroup* p : polylines)
            if (!dynamic_cast<iCurveGroup*>(p))
                polyline = p;
        ASSERT_NE(polyline, nullptr);
        const osg::Vec3d v0 = worldOf(polyline, (*polyline->getVerts())[0]);
        const osg::Vec3d v1 = worldOf(polyline, (*polyline->getVerts())[1]);
        iArcGroup* arc = onlyOne<iArcGroup>();
        iCurveGroup* curve = onlyOne<iCurveGroup>();
        iPointGroup* point = onlyOne<iPointGroup>();
        ASSERT_TRUE(arc && curve && point);
        const osg::Vec3d curveStart = worldOf(curve, (*curve->getVerts())[0]);
        const struct {
            iGeometricGroup* object;
            double x, y;
            std::vector<std::string> entries;
        } rows[] = {
            {objectsOf<iLineGroup>().front(), 2.5, -1.0, {"Oggetto", "Vertici"}},
            {polyline, (v0.x() + v1.x()) / 2, (v0.y() + v1.y()) / 2, {"Oggetto", "Vertici"}},
            {curve, curveStart.x(), curveStart.y(), {"Oggetto", "Vertici"}},
            {point, 1, 1, {"Oggetto"}},
            {circle, -1, 0, {"Oggetto", "Raggio"}},
            {ellipse, -3, 1, {"Oggetto", "Semiassi"}},
            {rectangle, -6.5, -2, {"Oggetto", "Dimensioni"}},
            {arc, 3, -5, {"Oggetto", "Estremi"}},
            {ngon, -0.5, -3.5, {"Oggetto"}},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.object->getClassName());
            EXPECT_EQ(handlerEntries(r, row.object, row.x, row.y), row.entries);
        }
    }

    // 19. Sizes typed into the property grid; each redraws in the view.
    auto* grid = r.window->findChild<iPropertyEditor*>();
    ASSERT_NE(grid, nullptr);
    auto edit = [&](iGeometricGroup* object, double x, double y, const char* key, double value, double x0,
                    double y0, double x1, double y1) {
        layer->clearObjectSelection();
        r.settle();
        r.clickAt(x, y);
        ASSERT_TRUE(QTest::qWaitFor([&] { return layer->isObjectSelected(object); }, 3000)) << key;
        r.settle(300);
        const QImage before = plugin_test::shot(*r.viewer);
        auto* box = dynamic_cast<QAbstractSpinBox*>(grid->findWidgetByProperty(key));
        ASSERT_NE(box, nullptr) << key;
        r.typeNumber(box, value);
        r.settle(300);
        const QImage after = plugin_test::shot(*r.viewer);
        EXPECT_GT(changedPixels(r, before, after, x0, y0, x1, y1), 20) << key;
    };
    edit(circle, -1, 0, "iCircleGroup::radius", 2.5, -2.7, -2.7, 2.7, 2.7);
    EXPECT_EQ(circle->get_radius(), 2.5);
    edit(rectangle, -6.5, -2, "iRectangleGroup::base", 1.5, -8.2, -4.2, -4.8, -1.8);
    EXPECT_EQ(rectangle->get_base(), 1.5);
    edit(ngon, -0.5, -3.5, "iNGonsGroup::nsegs", 7, -2.6, -4.6, -0.4, -2.4);
    EXPECT_EQ(ngon->get_nsegs(), 7);
    // The hexagon's grid, now a heptagon, with its labelled rows.
    EXPECT_TRUE(
        r.window->screen()->grabWindow(0).save(plugin_test::screenshotPath("primitives-road-grid.png")));
    iArcGroup* arc = onlyOne<iArcGroup>();
    ASSERT_NE(arc, nullptr);
    edit(arc, 3, -5, "iArcGroup::endangle", 180, 2, -6, 8, 0);
    EXPECT_EQ(arc->get_endangle(), 180.0);
    layer->clearObjectSelection();
    r.settle();

    // 20. Saved, "Nuovo", opened again: every primitive comes back with its values and placement.
    struct Kept {
        std::string cls;
        std::vector<double> values;
        osg::Matrixd matrix;
    };
    auto valuesOf = [](iGeometricGroup* object) {
        std::vector<double> v;
        if (auto* n = dynamic_cast<iNGonsGroup*>(object))
            v.push_back(n->get_nsegs());
        if (auto* c = dynamic_cast<iCircleGroup*>(object))
            v.push_back(c->get_radius());
        if (auto* e = dynamic_cast<iEllipseGroup*>(object)) {
            v.push_back(e->get_semiaxis1());
            v.push_back(e->get_semiaxis2());
        }
        if (auto* q = dynamic_cast<iRectangleGroup*>(object)) {
            v.push_back(q->get_base());
            v.push_back(q->get_height());
        }
        if (auto* a = dynamic_cast<iArcGroup*>(object)) {
            v.push_back(a->get_radius());
            v.push_back(a->get_startangle());
            v.push_back(a->get_endangle());
        }
        if (auto* l = dynamic_cast<iLineGroup*>(object))
            for (const osg::Vec3f& p : {l->get_p1(), l->get_p2()})
                for (int k = 0; k < 3; ++k)
                    v.push_back(p[k]);
        if (auto* p = dynamic_cast<iPolygonGroup*>(object)) {
            v.push_back(p->get_closed());
            for (const osg::Vec3f& q : *p->getVerts())
                for (int k = 0; k < 3; ++k)
                    v.push_back(q[k]);
        }
        if (auto* c = dynamic_cast<iCurveGroup*>(object))
            v.push_back(c->get_interpolated());
        return v;
    };
    auto keep = [&] {
        std::vector<Kept> out;
        for (iGeometricGroup* object : objectsOf<iPrimitiveGroup>())
            out.push_back({object->getClassName(), valuesOf(object), object->getMatrix()});
        return out;
    };
    const std::vector<Kept> kept = keep();
    std::set<std::string> kinds;
    for (const Kept& k : kept)
        kinds.insert(k.cls);
    EXPECT_EQ(kinds.size(), 9u);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = QDir(folder.path()).filePath("nine.vsk");
    mKarvoMainUI::prompts().saveFileName = [&](QWidget*, const QString&, const QString&) { return path; };
    mKarvoMainUI::prompts().saveChanges = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) { return path; };
    r.ui->saveAsAction()->trigger();
    r.settle();
    ASSERT_TRUE(QFileInfo::exists(path));
    r.ui->newAction()->trigger();
    r.settle();
    EXPECT_TRUE(objectsOf<iPrimitiveGroup>().empty());
    r.ui->openAction()->trigger();
    r.settle(300);
    mKarvoMainUI::prompts() = mKarvoPrompts();
    const std::vector<Kept> back = keep();
    ASSERT_EQ(back.size(), kept.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(kept[i].cls);
        EXPECT_EQ(back[i].cls, kept[i].cls);
        EXPECT_EQ(back[i].values, kept[i].values);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_NEAR(back[i].matrix(row, column), kept[i].matrix(row, column), 1e-6);
    }
    r.settle(300);
}

} // namespace

TEST(PrimitivesRoad, LinesAndPointsDrawnEditedSavedAndOpened) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));

    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        QTimer::singleShot(0, [&] {
            road();
            if (!::testing::Test::HasFatalFailure())
                curvesRoad();
            if (!::testing::Test::HasFatalFailure())
                shapesRoad();
            QCoreApplication::exit(0);
        });
    };
    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
}
