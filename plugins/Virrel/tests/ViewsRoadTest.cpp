// The views road in the real program: the start-up routine in this process with the real
// plug-ins of <build>/bin/plugins, on an X server of its own with openbox. The engineer opens the
// calculated project of the calculation road and zooms in on the wall's head, so that its toe is
// below the view. "Diagrammi" opens framed on the whole wall and its diagrams
// (diagrams-open-framed.png); "Chiudi" gives the model view its camera back, and "Armatura" and
// its "Chiudi" do the same; the "Analisi" palette is titled after the page it shows. Then a line
// is drawn beside the wall with "Primitive" > "Linea", selected, and its vertices edited with
// "Modifica" > "Vertici"; a handle is clicked, Escape ends the editing, and a click on the wall
// selects the wall (vertex-edit-escape.png); with "Vertici" on again, the calculation chosen in
// the palette "Calcoli" ends the editing and the next click in the view keeps that choice. Last,
// the "new" menu of the palette "Criteri di verifica" opens under its button.

#include "platform/os/tests/TestPaths.h"
#include "plugins/tests/ProgramRun.h"
#include "plugins/tests/RoadSupport.h"
#include "plugins/tests/ShotSupport.h"
#include "product/app/veskMain.h"

#include "family/ui/mKarvoMainUI.h"
#include "framework/cadsupport/tobrek/iLineGroup.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iDockWidget.h"
#include "framework/gui/shell/iGeometricGroupControlBarItem.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iBaseHandle.h"
#include "framework/scene/interaction/iEditingManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pSheetPilingGroup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <string>

namespace {

using plugin_test::AnalysisGroup;
using plugin_test::buttonOf;
using plugin_test::closeButton;
using plugin_test::commandEnded;
using plugin_test::geometrics;
using plugin_test::mainUI;
using plugin_test::settle;
using plugin_test::shownPanel;
using plugin_test::theCalculation;
using plugin_test::theWall;

std::string currentTool() {
    iInteractor* tool = Sarnet::getInteractorManager()->getCurrentInteractor();
    return tool ? tool->getClassName() : "";
}

// The model view's window and the window positions (Qt's, y downwards) of world points.
struct View {
    iViewer* viewer = nullptr;
    QWindow* gl = nullptr;

    QPointF at(const osg::Vec3d& world) const {
        const osg::Vec3d p = viewer_test::windowPosition(*viewer, world);
        const double ratio = gl->devicePixelRatio();
        return QPointF(p.x() / ratio, gl->height() - p.y() / ratio);
    }
    bool inside(const osg::Vec3d& world, int margin = 2) const {
        const QPointF p = at(world);
        return p.x() >= margin && p.y() >= margin && p.x() <= gl->width() - margin &&
               p.y() <= gl->height() - margin;
    }
    void update() const {
        for (int i = 0; i < 3; ++i) {
            QTest::qWait(40);
            viewer->updateGL();
        }
    }
    // A click on several objects at once opens the selection's chooser, which runs its own
    // loop: the entry `choose` is clicked in it, and without one the chooser is closed and the
    // click fails, so that a click that should hit one object fails instead of waiting.
    void clickAt(const osg::Vec3d& world, const QString& choose = QString()) const {
        const QPoint p = at(world).toPoint();
        // The cursor arrives first, as with a hand on the mouse.
        QTest::mouseMove(gl, p + QPoint(3, 3));
        update();
        QTest::mouseMove(gl, p);
        update();
        QStringList entries;
        bool chooser = false, chosen = false;
        QTimer::singleShot(1500, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            chooser = true;
            for (QAction* a : menu->actions()) {
                entries << a->text();
                if (!chosen && !choose.isEmpty() && a->text() == choose) {
                    chosen = true;
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                }
            }
            if (!chosen)
                menu->close();
        });
        QTest::mouseClick(gl, Qt::LeftButton, Qt::NoModifier, p);
        settle(250);
        if (!chooser)
            settle(1400);
        EXPECT_TRUE(!chooser || chosen)
            << "the click at " << p.x() << ", " << p.y() << " hit " << entries.join(", ").toStdString();
        update();
    }
    // The wheel turned `notches` times over the world point: away from the engineer (positive)
    // zooms in.
    void wheel(const osg::Vec3d& world, int notches) const {
        const QPointF p = at(world);
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent event(p, gl->mapToGlobal(p.toPoint()), QPoint(), QPoint(0, notches > 0 ? 120 : -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(gl, &event);
            settle(120);
        }
        update();
    }
    osg::Matrixd viewMatrix() const { return viewer->getCamera()->getViewMatrix(); }
    osg::Matrixd projection() const { return viewer->getCamera()->getProjectionMatrix(); }
};

bool sameMatrix(const osg::Matrixd& a, const osg::Matrixd& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a(r, c) - b(r, c)) > 1e-6 * std::max(1.0, std::fabs(b(r, c))))
                return false;
    return true;
}

// The main window as the screen shows it.
void shot(const QString& name) {
    QTest::qWait(500);
    SarnetMainWindow* window = Sarnet::getMainWindow();
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(window->screen()
                    ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                    .save(plugin_test::screenshotPath(name)));
}

// The calculation chosen in the palette "Calcoli" with the mouse, then the panel's tool button
// of the action; the tool's panel.
iControlBarItem* startFromCalculation(pCalculationGroup* calculation, const char* action,
                                      const char* panelClass) {
    SarnetMainUI* ui = mainUI();
    const int group = ui->findTabbedGroupById(AnalysisGroup);
    const int index = group >= 0 ? ui->findTabbedViewById(group, "Virrel::pCalculationsView") : -1;
    EXPECT_GE(index, 0);
    if (index < 0)
        return nullptr;
    ui->getTabbedView()->showView(group, index);
    settle(200);
    auto* palette = qobject_cast<iLayerCompoundView*>(ui->getTabbedView()->groupTabs(group)->widget(index));
    auto* list = palette ? qobject_cast<iLayerListView*>(palette->getLayerView()) : nullptr;
    QListWidgetItem* entry = list ? list->getObjectItem(calculation) : nullptr;
    EXPECT_NE(entry, nullptr);
    if (!entry)
        return nullptr;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(entry).center());
    settle(200);
    iControlBarItem* calcPanel = shownPanel("pCalcControlBarItem");
    EXPECT_NE(calcPanel, nullptr);
    if (!calcPanel)
        return nullptr;
    QToolButton* button = buttonOf(calcPanel, Sarnet::getAction(action));
    EXPECT_TRUE(button && button->isEnabled()) << action;
    if (!button)
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    return shownPanel(panelClass);
}

void closeTool(iControlBarItem* panel) {
    QToolButton* close = closeButton(panel);
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(commandEnded, 10000)) << currentTool();
    settle(300);
}

// The "Analisi" palette dock is titled after the page it shows.
void expectAnalysisTitle() {
    SarnetMainUI* ui = mainUI();
    const int group = ui->findTabbedGroupById(AnalysisGroup);
    ASSERT_GE(group, 0);
    QTabWidget* tabs = ui->getTabbedView()->groupTabs(group);
    iDockWidget* dock = ui->getTabbedView()->dockAt(group);
    ASSERT_TRUE(tabs && dock);
    EXPECT_EQ(dock->windowTitle(), tabs->tabText(tabs->currentIndex()));
}

// "Primitive" > "Linea" of the ribbon's "Crea" tab, picked with clicks.
void pickLine() {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    auto* ribbon = window->findChild<iRibbonBar*>();
    ASSERT_NE(ribbon, nullptr);
    const int tab = Sarnet::findRibbonTab(plugin_test::MainUI, "Sarnet::SarnetMainUI::iRibbonCreateTab");
    ribbon->tabWidget()->setCurrentIndex(ribbon->findTabById("Sarnet::SarnetMainUI::iRibbonCreateTab"));
    settle(200);
    auto* button = qobject_cast<QToolButton*>(Sarnet::findRibbonWidget(
        plugin_test::MainUI, tab,
        Sarnet::findRibbon(plugin_test::MainUI, tab, "Hestor::QuorrMainUI::iTrellmoRibbonCreateGeometrics"),
        "Tramsk::iPrimitivesToolButton"));
    ASSERT_NE(button, nullptr);
    bool picked = false;
    QTimer::singleShot(400, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            if (a->text() == "Linea") {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                picked = true;
                return;
            }
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    // The instant popup opens at the press and runs its own loop until the entry is chosen.
    QTest::mouseClick(button, Qt::LeftButton);
    settle(300);
    ASSERT_TRUE(picked);
    ASSERT_EQ(currentTool(), "iCreateLineIA");
}

std::vector<iBaseHandle*> handles() {
    std::vector<iBaseHandle*> out;
    iGeometricsLayer* editing = geometrics()->getEditingLayer();
    iNodeList nodes;
    editing->getObjectsList(editing->getObjects(), nodes);
    for (const auto& node : nodes)
        if (auto* handle = dynamic_cast<iBaseHandle*>(node.get()))
            out.push_back(handle);
    return out;
}

void road(const QString& folder) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);

    // The calculated project of the calculation road, opened with "Apri".
    const QString path = QDir(folder).filePath("paratia.vsk");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(vesk_test::sourcePath(VIRREL_ROAD_PROJECT)), path));
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    auto* karvo = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(plugin_test::MainUI));
    ASSERT_NE(karvo, nullptr);
    mKarvoMainUI::prompts().saveChanges = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) { return path; };
    karvo->openAction()->trigger();
    settle();
    pCalculationGroup* calculation = theCalculation();
    ASSERT_NE(calculation, nullptr);
    ASSERT_TRUE(calculation->get_isValid());
    pSheetPilingGroup* wall = theWall();
    ASSERT_NE(wall, nullptr);

    View view;
    view.viewer = Sarnet::getInteractorManager()->getCurrentViewer();
    ASSERT_NE(view.viewer, nullptr);
    view.gl = view.viewer->getGLWindow();
    ASSERT_NE(view.gl, nullptr);
    const osg::Matrixd frame = wall->getWorldMatrix();
    const double length = wall->getPropertyValue<double>("pileslength");
    ASSERT_GT(length, 1.0);
    const osg::Vec3d head = osg::Vec3d(0, 0, 0) * frame;
    const osg::Vec3d toe = osg::Vec3d(0, -length, 0) * frame;
    const osg::Vec3d middle = osg::Vec3d(0, -length / 2, 0) * frame;
    // On the wall's axis 2 m below its head, where the excavated side is empty.
    const osg::Vec3d onWall = osg::Vec3d(0, -2.0, 0) * frame;

    // Zoomed in on the wall's head: the toe is below the view.
    view.wheel(head, 4);
    int guard = 0;
    while (view.inside(toe) && guard++ < 8)
        view.wheel(head, 2);
    ASSERT_FALSE(view.inside(toe)) << "the toe stays in the view";
    const osg::Matrixd modelView = view.viewMatrix();
    const osg::Matrixd modelProjection = view.projection();

    // 1. "Diagrammi" opens framed on the whole wall and its diagrams.
    {
        iControlBarItem* panel = startFromCalculation(calculation, "Virrel::diagrammi", "pDiagrammiIACBItem");
        ASSERT_NE(panel, nullptr);
        settle(500);
        view.update();
        EXPECT_TRUE(view.inside(head, 10)) << "head at " << view.at(head).x() << ", " << view.at(head).y();
        EXPECT_TRUE(view.inside(toe, 10)) << "toe at " << view.at(toe).x() << ", " << view.at(toe).y();
        // The wall fills a good part of the view's height: framed, not merely zoomed out.
        EXPECT_GT(std::fabs(view.at(toe).y() - view.at(head).y()), view.gl->height() * 0.3);
        shot("diagrams-open-framed.png");
        // 2. "Chiudi": the model view's camera as the engineer left it.
        closeTool(panel);
        EXPECT_TRUE(sameMatrix(view.viewMatrix(), modelView));
        EXPECT_TRUE(sameMatrix(view.projection(), modelProjection));
        EXPECT_FALSE(view.inside(toe));
        expectAnalysisTitle();
    }

    // 3. "Armatura" frames its sheet; "Chiudi" gives the model view its camera back.
    {
        iControlBarItem* panel =
            startFromCalculation(calculation, "Virrel::armatura", "pSetReinforcementIACBItem");
        ASSERT_NE(panel, nullptr);
        settle(800);
        EXPECT_FALSE(sameMatrix(view.viewMatrix(), modelView) &&
                     sameMatrix(view.projection(), modelProjection))
            << "the sheet is not framed";
        closeTool(panel);
        EXPECT_TRUE(sameMatrix(view.viewMatrix(), modelView));
        EXPECT_TRUE(sameMatrix(view.projection(), modelProjection));
        expectAnalysisTitle();
    }

    // 4. The whole wall in view again, a line drawn in the empty space above the excavated side.
    view.wheel(middle, -3);
    guard = 0;
    while ((!view.inside(toe, 20) || !view.inside(head, 20)) && guard++ < 8)
        view.wheel(middle, -1);
    ASSERT_TRUE(view.inside(toe, 20) && view.inside(head, 20));
    iGeometricsLayer* layer = geometrics();
    ASSERT_NE(layer, nullptr);
    const osg::Vec3d lineStart = osg::Vec3d(-0.8, 1.5, 0) * frame;
    const osg::Vec3d lineEnd = osg::Vec3d(-3.0, 3.5, 0) * frame;
    ASSERT_TRUE(view.inside(lineEnd, 20));
    ASSERT_NO_FATAL_FAILURE(pickLine());
    view.clickAt(lineStart);
    view.clickAt(lineEnd);
    QTest::keyClick(view.gl, Qt::Key_Escape);
    settle(300);
    ASSERT_TRUE(QTest::qWaitFor(commandEnded, 5000)) << currentTool();
    auto lines = plugin_test::objectsOf<iLineGroup>("iGeometricsLayer", "iLineGroup");
    ASSERT_EQ(lines.size(), 1u);
    iLineGroup* line = lines[0];

    // 5. The line selected with a click, "Modifica" > "Vertici", a handle clicked.
    view.clickAt((lineStart + lineEnd) / 2.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->isObjectSelected(line); }, 3000));
    iGeometricGroupControlBarItem* panel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (panel = dynamic_cast<iGeometricGroupControlBarItem*>(
                        mainUI()->getControlBar()->getCurrentControlItem())) != nullptr;
        },
        3000));
    QAction* vertices = nullptr;
    for (QAction* a : panel->editMenu()->actions())
        if (a->text() == "Vertici")
            vertices = a;
    ASSERT_NE(vertices, nullptr);
    vertices->trigger();
    settle(300);
    iEditingManager* editing = iEditingManager::getInstance();
    ASSERT_TRUE(editing->getEditing());
    ASSERT_EQ(handles().size(), 2u);
    EXPECT_TRUE(panel->editButton()->isChecked());
    view.clickAt(lineEnd);

    // 6. Escape ends the editing: no handle left, the panel back to "Oggetto".
    QTest::keyClick(view.gl, Qt::Key_Escape);
    settle(300);
    EXPECT_FALSE(editing->getEditing());
    EXPECT_TRUE(handles().empty());
    EXPECT_EQ(currentTool(), "iSelectIA");
    if (auto* shown = dynamic_cast<iGeometricGroupControlBarItem*>(
            mainUI()->getControlBar()->getCurrentControlItem())) {
        EXPECT_FALSE(shown->editButton()->isChecked());
    }

    // 7. A click on the wall selects the wall, and only it (the soil behind it is offered too,
    // and the wall is chosen).
    view.clickAt(onWall, QString::fromStdString(wall->getName()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return layer->isObjectSelected(wall); }, 3000))
        << "the wall is not selected";
    EXPECT_FALSE(layer->isObjectSelected(line));
    shot("vertex-edit-escape.png");

    // 8. A click on empty space selects nothing: the line does not come back.
    const osg::Vec3d empty = osg::Vec3d(-2.0, 7.0, 0) * frame;
    ASSERT_TRUE(view.inside(empty, 20));
    view.clickAt(empty);
    EXPECT_FALSE(layer->isObjectSelected(line));
    EXPECT_FALSE(layer->isObjectSelected(wall));

    // 9. "Vertici" again on the line, then the calculation chosen in the palette "Calcoli": the
    // editing ends with the line's panel, and a click on empty space in the view keeps the
    // palette's choice (the line does not come back). The calculation chosen before is let go
    // first, so that the palette's click chooses it anew.
    iLayersManager::getLayer("mCalcoliLayer")->clearObjectSelection();
    view.clickAt((lineStart + lineEnd) / 2.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->isObjectSelected(line); }, 3000));
    panel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (panel = dynamic_cast<iGeometricGroupControlBarItem*>(
                        mainUI()->getControlBar()->getCurrentControlItem())) != nullptr;
        },
        3000));
    for (QAction* a : panel->editMenu()->actions())
        if (a->text() == "Vertici")
            a->trigger();
    settle(300);
    ASSERT_TRUE(editing->getEditing());
    {
        SarnetMainUI* ui = mainUI();
        const int group = ui->findTabbedGroupById(AnalysisGroup);
        const int index = group >= 0 ? ui->findTabbedViewById(group, "Virrel::pCalculationsView") : -1;
        ASSERT_GE(index, 0);
        ui->getTabbedView()->showView(group, index);
        settle(300);
        auto* palette =
            qobject_cast<iLayerCompoundView*>(ui->getTabbedView()->groupTabs(group)->widget(index));
        auto* list = palette ? qobject_cast<iLayerListView*>(palette->getLayerView()) : nullptr;
        QListWidgetItem* entry = list ? list->getObjectItem(calculation) : nullptr;
        ASSERT_NE(entry, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(entry).center());
        settle(300);
        EXPECT_TRUE(iLayersManager::getLayer("mCalcoliLayer")->isObjectSelected(calculation));
        iControlBarItem* shown = shownPanel("pCalcControlBarItem");
        iControlBarItem* current = mainUI()->getControlBar()->getCurrentControlItem();
        EXPECT_NE(shown, nullptr) << "the control bar shows "
                                  << (current ? current->getClassName() : "nothing") << "; editing "
                                  << editing->getEditing();
    }
    EXPECT_FALSE(editing->getEditing());
    EXPECT_TRUE(handles().empty());
    view.clickAt(empty);
    EXPECT_FALSE(layer->isObjectSelected(line));
    EXPECT_TRUE(iLayersManager::getLayer("mCalcoliLayer")->isObjectSelected(calculation));

    // 10. The "new" menu of the palette "Criteri di verifica" opens under its button, each time
    // the palette is brought up again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SarnetMainUI* ui = mainUI();
        const int group = ui->findTabbedGroupById(AnalysisGroup);
        const int criteria = group >= 0 ? ui->findTabbedViewById(group, "Yeltin::mCriterionsView") : -1;
        const int calculations = group >= 0 ? ui->findTabbedViewById(group, "Virrel::pCalculationsView") : -1;
        ASSERT_GE(criteria, 0);
        ui->getTabbedView()->showView(group, calculations);
        settle(300);
        ui->getTabbedView()->showView(group, criteria);
        settle(600);
        auto* palette =
            qobject_cast<iLayerCompoundView*>(ui->getTabbedView()->groupTabs(group)->widget(criteria));
        ASSERT_NE(palette, nullptr);
        QToolButton* button = palette->getNewObjectButton();
        ASSERT_TRUE(button && button->isVisible() && button->menu());
        QRect opened;
        QPoint expected;
        QTimer::singleShot(500, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            opened = menu->geometry();
            expected = button->mapToGlobal(QPoint(0, button->height()));
            menu->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        settle(300);
        ASSERT_TRUE(opened.isValid()) << "no menu";
        // Under the button, or above it when the screen has no room below.
        EXPECT_LE(std::abs(opened.left() - expected.x()), 4) << opened.left() << " vs " << expected.x();
        const int above = button->mapToGlobal(QPoint(0, 0)).y() - opened.height();
        EXPECT_TRUE(std::abs(opened.top() - expected.y()) <= 4 || std::abs(opened.top() - above) <= 4)
            << opened.top() << " vs " << expected.y();
    }

    mKarvoMainUI::prompts() = mKarvoPrompts();
}

using plugin_test::runProgram;

} // namespace

TEST(ViewsRoad, ResultsOpenFramedAndGiveTheCameraBackEscapeEndsTheVertexEdit) {
    runProgram(road);
}
