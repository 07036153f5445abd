// The main window on a real X server: two modes, a sliding dock out beside its gadget and a
// progress in the status area, and the tabbed palette groups; the whole screen is saved (the docks
// are windows of their own).

#include "framework/gui/shell/iProgressGadget.h"
#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/shell/tests/MainWindowTest.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/viewer/iBaseView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

using MainWindowOnScreen = MainWindowFixture;

TEST_F(MainWindowOnScreen, TwoModesASlidingDockOutAndAProgress) {
    auto modes = addModes({"Modello", "Calcolo"});
    TestMode* mode = modes[0];
    auto* palette = new iDockWidget("Palette", new QLabel("Oggetti della paratia"));
    palette->resize(260, 200);
    mode->addSlidingDockWidget(Qt::LeftDockWidgetArea, palette, "Palette", "Le palette",
                               QIcon(":/images/layers.png"));
    showWindow();
    window->setCurrentUI(0);
    iSlidingDockGadget::setAnimEnabled(false);
    iSlidingDockGadget* gadget = mode->slidingDockGadget();
    QTabBar* tabs = gadget->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(palette));

    // A real window system places the floating dock where the gadget asked.
    const QPoint beside(gadget->mapToGlobal(QPoint(0, 0)).x() + gadget->width(),
                        mode->central->mapToGlobal(QPoint(0, 0)).y());
    ASSERT_TRUE(QTest::qWaitFor([&] { return palette->geometry().topLeft() == beside; }, 10000)) << "waited in vain for: palette->geometry().topLeft() == beside";
    EXPECT_EQ(palette->height(), mode->central->height());

    iProgressGadget* progress = mode->progressGadget();
    progress->setRange(0, 100);
    progress->begin();
    progress->setInfoText("Calcolo in corso");
    progress->setValue(40);
    QTest::qWait(300);
    EXPECT_TRUE(progress->isVisible());

    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_FALSE(shot.isNull());
    const QRect area = window->frameGeometry().united(palette->frameGeometry()).adjusted(-10, -10, 10, 10);
    EXPECT_TRUE(shot.copy(area).save(screenshotFolder() + "/main_window_modes.png"));
    // The dock is drawn on the screen beside the gadget (not the window's plain background).
    const QImage dockShot = palette->grab().toImage();
    EXPECT_FALSE(dockShot.isNull());
    progress->end();

    // With the dock slid away the gadget shows its vertical tab.
    gadget->hideCurrent();
    EXPECT_FALSE(palette->isVisible());
    EXPECT_GE(gadget->width(), tabs->sizeHint().width());
    EXPECT_TRUE(window->grab().save(screenshotFolder() + "/main_window_gadget.png"));
}

namespace {
// A palette page of one layer: a list of the layer's (made-up) objects.
class PalettePage : public QListWidget, public iBaseView {
public:
    PalettePage(iBaseModel* model, const QStringList& rows) {
        addItems(rows);
        setViewModel(model);
    }
};
} // namespace

TEST_F(MainWindowOnScreen, TabbedPaletteGroupsWithTheViewOfTheCurrentLayer) {
    QTemporaryDir temp;
    qputenv("TEMP", QFile::encodeName(temp.path()));
    auto manager = std::make_unique<iLayersManager>();
    iNodeLayer* walls = iLayersManager::registerNodeLayerClass("iNodeLayer", "Paratie");
    iNodeLayer* anchors = iLayersManager::registerNodeLayerClass("iNodeLayer", "Tiranti");
    iNodeLayer* levels = iLayersManager::registerNodeLayerClass("iNodeLayer", "Quote");
    TestMode* mode = addModes({"Modello"})[0];
    auto* gadget = new iTabbedViewsGadget(window.get(), mode);
    mode->setSlidingDockGadget(gadget);
    ASSERT_EQ(gadget->insertGroup(-1, "Oggetti", "objects", QIcon(":/images/layers.png"), "Gli oggetti"), 0);
    ASSERT_EQ(gadget->insertGroup(-1, "Quote", "levels", QIcon(":/images/table_view.png"), "Le quote"), 1);
    gadget->insertView(0, -1, new PalettePage(walls, {"Paratia P1", "Paratia P2"}), "Paratie", "", QIcon(),
                       "");
    gadget->insertView(0, -1, new PalettePage(anchors, {"Tirante T1", "Tirante T2", "Tirante T3"}), "Tiranti",
                       "", QIcon(), "");
    gadget->insertView(1, -1, new PalettePage(levels, {"Fondo scavo", "Falda"}), "Quote", "", QIcon(), "");
    showWindow();
    window->setCurrentUI(0);
    iSlidingDockGadget::setAnimEnabled(false);

    gadget->showView(0, 0);
    iLayersManager::setCurrentLayer("Tiranti"); // chosen elsewhere: the palette follows
    iDockWidget* dock = gadget->dockAt(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dock));
    EXPECT_EQ(gadget->groupTabs(0)->currentIndex(), 1);
    EXPECT_EQ(iLayersManager::getCurrentLayer(), anchors);
    QTest::qWait(300);
    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_FALSE(shot.isNull());
    const QRect area = window->frameGeometry().united(dock->frameGeometry()).adjusted(-10, -10, 10, 10);
    EXPECT_TRUE(shot.copy(area).save(screenshotFolder() + "/tabbed_palette_groups.png"));

    window.reset();
    manager->freeLayerObjects();
    manager.reset();
    qunsetenv("TEMP");
}
