// The stratigraphy road in the real program: the start-up routine in this process with the real
// plug-ins of <build>/bin/plugins, on an X server of its own with openbox. A wall, then the
// uphill stratigraphy with three layers of one soil and the groundwater through the ribbon
// actions and their panels, the data check, saving and reloading the project file, undo, and a
// screenshot of the main window. The program lives in <build>/bin beside Vesk.
//
// Until their own plug-ins exist, the wall is the family's test wall and the soils catalogue a
// layer "mTerreniLayer" with one soil, made in the start-up's first hook.
//
// The plug-in's classes live in the loaded library only: the test reaches them through the
// framework's and the family's bases (tools, panels, stratigraphies, layers) and the widgets.

#include "plugins/Lorvin/tests/LorvinDocument.h"
#include "product/app/veskMain.h"

#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iExceptionWidget.h"
#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/interaction/iExceptionManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "family/model/mGroundwaterBaseGroup.h"
#include "family/model/mRetainingStructureGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "family/ui/mKarvoMainUI.h"
#include "family/ui/mTerreniSelectorWidget.h"
#include "family/model/tests/FerrowFixtures.h"
#include "translation/Lingwe.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <osg/Camera>
#include <osg/Viewport>

#include <string>
#include <vector>

using namespace ferrow_test;

KORRIN_REGISTER(tTestWall)

namespace {

const char* const MainUI = "dEdivoru";

QString binaryDir() {
    return QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR"));
}

iGeometricsLayer* geometrics() {
    return dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
}

template <class T> std::vector<T*> objectsOf(const char* className) {
    std::vector<T*> found;
    iGeometricsLayer* layer = geometrics();
    iClassNameSet classes;
    if (!layer || !Kestrum::getChildrenClassesList(className, classes, true))
        return found;
    iNodeList nodes;
    layer->getObjectsList(layer->getObjects(), nodes, &classes);
    for (const auto& node : nodes)
        if (auto* object = dynamic_cast<T*>(node.get()))
            found.push_back(object);
    return found;
}

// The panel the control bar shows, once it is of class `panelClass`.
iOCControlBarItem* shownPanel(const char* panelClass) {
    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI(MainUI));
    if (!ui || !ui->getControlBar())
        return nullptr;
    iOCControlBarItem* panel = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            iControlBarItem* item = ui->getControlBar()->getCurrentControlItem();
            panel = item && std::string(item->getClassName()) == panelClass ? dynamic_cast<iOCControlBarItem*>(item)
                                                                          : nullptr;
            return panel != nullptr;
        },
        5000);
    return shown ? panel : nullptr;
}

// The running tool, when it is of class `toolClass`.
iInteractor* runningTool(const char* toolClass) {
    iInteractor* tool = Sarnet::getInteractorManager()->getCurrentInteractor();
    return tool && std::string(tool->getClassName()) == toolClass ? tool : nullptr;
}

// The panel's own widgets of class W (those of its popup excluded).
template <class W> W* panelWidget(QWidget* panel) {
    for (W* widget : panel->findChildren<W*>())
        if (widget->window() == panel->window())
            return widget;
    return nullptr;
}

QToolButton* buttonOf(const QWidget* panel, const QAction* action) {
    for (QToolButton* button : panel->findChildren<QToolButton*>())
        if (button->defaultAction() == action)
            return button;
    return nullptr;
}

void type(QAbstractSpinBox* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// "Ok" of a tool panel, and the tool gone from the manager.
void accept(iOCControlBarItem* panel) {
    QToolButton* ok = buttonOf(panel, panel->acceptAction());
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            // The command has ended: only the program's selection tool is left.
            iInteractorManager* tools = Sarnet::getInteractorManager();
            return tools->getCount() == 1 &&
                   std::string(tools->getCurrentInteractor()->getClassName()) == "iSelectIA";
        },
        5000));
}

// Lets the program's loop run the layers' frames (rebuilds and geometry callbacks).
void settle() {
    QTest::qWait(300);
}

struct Snapshot {
    std::vector<double> quotas;
    std::vector<double> areas;
    std::vector<const mTerrenoGroup*> soils;
    std::size_t waters = 0;
    double waterQuota = -1.0;
    double waterArea = -1.0;
};

Snapshot snapshot() {
    Snapshot s;
    const auto stratigraphies = objectsOf<mStratigrafiaGroup>("mStratigrafiaMonteGroup");
    if (stratigraphies.size() == 1)
        for (const mStratoObserver& entry : stratigraphies[0]->getListaStrati())
            if (auto* layer = dynamic_cast<mStratoTerrenoGroup*>(entry.get())) {
                s.quotas.push_back(layer->get_quota());
                s.areas.push_back(lorvin_test::clippedArea(layer));
                s.soils.push_back(layer->get_terreno().get());
            }
    const auto waters = objectsOf<mGroundwaterBaseGroup>("mGroundwaterBaseGroup");
    s.waters = waters.size();
    if (waters.size() == 1) {
        s.waterQuota = waters[0]->get_quota();
        s.waterArea = lorvin_test::clippedArea(waters[0]);
    }
    return s;
}

// Closed forms for the test wall (L = 10, head at the origin, excavation 0 ... -4 left of it):
// the model spans x = -e ... 15 and y = 0 ... -60, e = 50.0001; layers at 0, 2 and 4; the
// excavation is cut out of the two upper layers. The water table at 2 spans x = -50 ... 15.
void expectRoadGeometry(const Snapshot& s, const mTerrenoGroup* soil) {
    const double e = 50.0001, w = 15.0 + e;
    const std::vector<double> quotas = {0.0, 2.0, 4.0};
    const std::vector<double> areas = {w * 2.0 - e * 2.0, w * 2.0 - e * 2.0, w * 56.0};
    ASSERT_EQ(s.quotas.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(s.quotas[i], quotas[i], 1e-12);
        EXPECT_NEAR(s.areas[i], areas[i], 1e-4);
        EXPECT_EQ(s.soils[i], soil);
    }
    ASSERT_EQ(s.waters, 1u);
    EXPECT_EQ(s.waterQuota, 2.0);
    EXPECT_NEAR(s.waterArea, 65.0 * 58.0 - 50.0 * 2.0, 1e-4);
}

mTerrenoGroup* theSoil() {
    iNodeLayer* soils = iLayersManager::getLayer("mTerreniLayer");
    if (!soils)
        return nullptr;
    iNodeList nodes;
    soils->getObjectsList(soils->getObjects(), nodes);
    return nodes.size() == 1 ? dynamic_cast<mTerrenoGroup*>(nodes[0].get()) : nullptr;
}

// Every layer gets the soil in the panel's layer table, opened by "Valori strati": all entries
// selected, the soil chosen with the keyboard in the table's soil selector.
void giveEveryLayerTheSoil(iOCControlBarItem* panel) {
    QPushButton* values = panelWidget<QPushButton>(panel);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->text(), "Valori strati");
    QTest::mouseClick(values, Qt::LeftButton);
    auto* popup = panel->findChild<iPopupWidget*>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 5000));
    auto* entries = popup->findChild<QListWidget*>();
    auto* selector = popup->findChild<mTerreniSelectorWidget*>();
    ASSERT_NE(entries, nullptr);
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(entries->count(), 3);
    entries->setFocus();
    entries->selectAll();
    QComboBox* combo = selector->getComboBox();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down); // from the empty choice to the one soil
    EXPECT_NE(selector->getValue(), nullptr);
    popup->closeWidget();
}

// A data check run, as "Controllo dati" starts it: the stratigraphy's block is listed and has
// no finding.
void expectNoStratigraphyFinding(SarnetMainWindow* window) {
    iExceptionManager checks;
    checks.start(iTranslate("Controllo dati"), nullptr, iExceptionManager::RunChecks);
    auto* tree = window->checkDialog()->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    int blocks = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* block = tree->topLevelItem(i);
        if (block->text(0) != "Controllo stratigrafia")
            continue;
        ++blocks;
        QStringList findings;
        for (int j = 0; j < block->childCount(); ++j)
            findings << block->child(j)->text(0);
        EXPECT_TRUE(findings.isEmpty()) << findings.join("; ").toStdString();
    }
    EXPECT_EQ(blocks, 1);
    window->checkDialog()->hide();
}

// The view zoomed on the wall's surroundings, x = -12 ... 17 and y = 2 ... -14, where the three
// bands, the excavation and the water table meet.
void showAroundTheWall(iViewer* viewer) {
    ASSERT_NE(viewer, nullptr);
    osg::Camera* camera = viewer->getCamera();
    ASSERT_NE(camera->getViewport(), nullptr);
    const osg::Matrixd toWindow =
        camera->getViewMatrix() * camera->getProjectionMatrix() * camera->getViewport()->computeWindowMatrix();
    const osg::Vec3d a = osg::Vec3d(-12, 2, 0) * toWindow;
    const osg::Vec3d b = osg::Vec3d(17, -14, 0) * toWindow;
    viewer->zoomWindow(int(a.x()), int(a.y()), int(b.x()), int(b.y()));
}

void road(const QString& folder) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    iGeometricsLayer* layer = geometrics();
    ASSERT_NE(layer, nullptr);
    iLayersManager* manager = iLayersManager::getInstance();
    iInteractorManager* tools = Sarnet::getInteractorManager();
    mTerrenoGroup* soil = theSoil();
    ASSERT_NE(soil, nullptr);

    // 1. The wall.
    osg::ref_ptr<tTestWall> wall = new tTestWall;
    wall->set_name("Paratia");
    layer->addObject(wall.get(), true);

    // 2. The uphill stratigraphy: three layers, each of the soil.
    QAction* uphill = Sarnet::getAction("mCreateStratMonteIA");
    ASSERT_NE(uphill, nullptr);
    uphill->trigger();
    iOCControlBarItem* monte = shownPanel("mCreateStratMonteIACBItem");
    ASSERT_NE(monte, nullptr);
    iInteractor* monteTool = runningTool("mCreateStratMonteIA");
    ASSERT_NE(monteTool, nullptr);
    ASSERT_EQ(objectsOf<mStratigrafiaGroup>("mStratigrafiaMonteGroup").size(), 1u);
    auto* count = panelWidget<QSpinBox>(monte);
    ASSERT_NE(count, nullptr);
    type(count, "3");
    settle();
    ASSERT_EQ(objectsOf<mStratigrafiaGroup>("mStratigrafiaMonteGroup")[0]->getListaStrati().size(), 3u);
    giveEveryLayerTheSoil(monte);
    accept(monte);
    settle();

    // 3. The groundwater, made at the first move over the view, at 2 m.
    QAction* water = Sarnet::getAction("mCreateGroundwaterIA");
    ASSERT_NE(water, nullptr);
    water->trigger();
    iOCControlBarItem* falda = shownPanel("mCreateGroundwaterIACBItem");
    ASSERT_NE(falda, nullptr);
    ASSERT_NE(runningTool("mCreateGroundwaterIA"), nullptr);
    EXPECT_FALSE(falda->acceptAction()->isEnabled());
    iViewer* viewer = tools->getCurrentViewer();
    ASSERT_NE(viewer, nullptr);
    QWindow* view = viewer->getGLWindow();
    ASSERT_NE(view, nullptr);
    const QPointF centre(view->width() / 2.0, view->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    ASSERT_TRUE(QTest::qWaitFor([] { return !objectsOf<mGroundwaterBaseGroup>("mGroundwaterBaseGroup").empty(); },
                                5000));
    EXPECT_TRUE(falda->acceptAction()->isEnabled());
    auto* quota = panelWidget<iDoubleSpinBox>(falda);
    ASSERT_NE(quota, nullptr);
    type(quota, "2");
    accept(falda);
    settle();

    {
        SCOPED_TRACE("as made");
        expectRoadGeometry(snapshot(), soil);
    }

    // 4. The data check.
    expectNoStratigraphyFinding(window);

    // 5. Saved as a project file through "Salva con nome...".
    auto* ui = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(ui, nullptr);
    const QString path = QDir(folder).filePath("strada.vsk");
    mKarvoMainUI::prompts().saveFileName = [&](QWidget*, const QString&, const QString&) { return path; };
    ui->saveAsAction()->trigger();
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(manager->dbChanged());

    // 6. "Annulla" twice: the groundwater goes, then the stratigraphy. (Opening a file starts a
    //    new history, so this runs on the document as it was saved.)
    ASSERT_TRUE(ui->undoAction()->isEnabled());
    ui->undoAction()->trigger();
    settle();
    EXPECT_TRUE(objectsOf<mGroundwaterBaseGroup>("mGroundwaterBaseGroup").empty());
    EXPECT_EQ(objectsOf<mStratigrafiaGroup>("mStratigrafiaMonteGroup").size(), 1u);
    ui->undoAction()->trigger();
    settle();
    EXPECT_TRUE(objectsOf<mStratigrafiaGroup>("mStratigrafiaMonteGroup").empty());
    EXPECT_EQ(objectsOf<mRetainingStructureGroup>("mRetainingStructureGroup").size(), 1u);

    // "Nuovo" (the changes discarded), then "Apri..." with the file.
    mKarvoMainUI::prompts().saveChanges = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    ui->newAction()->trigger();
    settle();
    EXPECT_TRUE(objectsOf<mRetainingStructureGroup>("mRetainingStructureGroup").empty());
    mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) { return path; };
    ui->openAction()->trigger();
    mKarvoMainUI::prompts() = mKarvoPrompts();
    settle();
    EXPECT_EQ(QString::fromStdString(manager->getCurrentFileName()), path);
    const mTerrenoGroup* loadedSoil = theSoil();
    ASSERT_NE(loadedSoil, nullptr);
    {
        SCOPED_TRACE("reloaded");
        expectRoadGeometry(snapshot(), loadedSoil);
    }

    // 7. The main window: the tab "Crea", the soil bands, the water and the property grid of
    //    the selected stratigraphy. A selected object is drawn in the selection colour, which
    //    hides the band boundary under the water: the bands are shot before the selection too.
    const QString shots = binaryDir() + "/screenshots";
    QDir().mkpath(shots);
    auto* ribbon = window->findChild<iRibbonBar*>();
    ASSERT_NE(ribbon, nullptr);
    const int tab = ribbon->findTabById("Sarnet::SarnetMainUI::iRibbonCreateTab");
    ASSERT_GE(tab, 0);
    ribbon->tabWidget()->setCurrentIndex(tab);
    showAroundTheWall(tools->getCurrentViewer());
    QTest::qWait(1000);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/stratigraphy-road-bands.png"));

    const auto stratigraphies = objectsOf<mStratigrafiaGroup>("mStratigrafiaMonteGroup");
    ASSERT_EQ(stratigraphies.size(), 1u);
    geometrics()->addObjectSelection(stratigraphies[0]);
    iPropertyEditor* grid = ui->getPropertyEditor();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return grid->findWidgetByProperty("mStratigrafiaMonteGroup::layersdataarray") != nullptr; }, 10000));
    QTest::qWait(1000);
    const QPixmap shot = window->screen()->grabWindow(0);
    EXPECT_TRUE(shot.save(shots + "/stratigraphy-road.png"));
}

} // namespace

TEST(StratigraphyRoad, WallStratigraphyGroundwaterCheckSaveReloadAndUndo) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));

    VeskStartHooks hooks;
    hooks.afterLayers = [] {
        iNodeLayer* soils = iLayersManager::registerNodeLayerClass("iNodeLayer", "mTerreniLayer");
        ASSERT_NE(soils, nullptr);
        osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
        soil->set_name("Sabbia");
        soil->set_specweight(1800.0);
        soil->set_satspecweight(2000.0);
        soil->set_Kperm(1e-4);
        soil->set_phi(32.0);
        soil->set_phisoilwall(20.0);
        soils->addObject(soil.get(), true);
    };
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
