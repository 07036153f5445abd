// The tabbed-views gadget of the palettes: groups and views found by id, the refused insertions,
// and the two-way link between the chosen view and the current layer.

#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/shell/tests/MainWindowTest.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/viewer/iBaseView.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

// A view of one layer that shows the layer's name.
class LayerLabel : public QLabel, public iBaseView {
public:
    explicit LayerLabel(iBaseModel* model)
        : QLabel(model ? QString::fromStdString(model->getModelId()) : "vuota") {
        setViewModel(model);
        setMinimumSize(180, 120);
    }
};

// A view that is no widget.
class BareView : public iBaseView {};

// Every current-layer change of the layers manager, in order.
class LayerSpy : public iSlot {
public:
    void hit(iBaseModel* model) { models.push_back(model); }
    std::vector<iBaseModel*> models;
};

class TabbedViews : public MainWindowFixture {
protected:
    TabbedViews() {
        qputenv("TEMP", QFile::encodeName(temp.path()));
        manager = std::make_unique<iLayersManager>();
        walls = iLayersManager::registerNodeLayerClass("iNodeLayer", "Paratie");
        anchors = iLayersManager::registerNodeLayerClass("iNodeLayer", "Tiranti");
        levels = iLayersManager::registerNodeLayerClass("iNodeLayer", "Quote");
        mode = addModes({"Modello"})[0];
        gadget = new iTabbedViewsGadget(window.get(), mode);
        mode->setSlidingDockGadget(gadget);
        manager->currentLayerChanged.connect(&spy, &LayerSpy::hit);
        iSlidingDockGadget::setAnimEnabled(false);
    }
    ~TabbedViews() override {
        // The views go with the window, before the layers they show.
        window.reset();
        manager->freeLayerObjects();
        manager.reset();
        qunsetenv("TEMP");
    }

    // Group 0 "Oggetti": the views of "Paratie" and "Tiranti"; group 1 "Quote": the view of
    // "Quote" and one without model. The window shown, the mode current.
    void fill() {
        ASSERT_EQ(gadget->insertGroup(-1, "Oggetti", "Vesk::palette::oggetti", QIcon(":/images/layers.png"),
                                      "Gli oggetti del modello"),
                  0);
        ASSERT_EQ(gadget->insertGroup(-1, "Quote", "", QIcon(":/images/table_view.png"), "Le quote"), 1);
        wallView = new LayerLabel(walls);
        anchorView = new LayerLabel(anchors);
        levelView = new LayerLabel(levels);
        emptyView = new LayerLabel(nullptr);
        ASSERT_EQ(gadget->insertView(0, -1, wallView, "Paratie", "walls", QIcon(), "Le paratie"), 0);
        ASSERT_EQ(gadget->insertView(0, -1, anchorView, "Tiranti", "anchors", QIcon(), "I tiranti"), 1);
        ASSERT_EQ(gadget->insertView(1, -1, levelView, "Quote", "", QIcon(), ""), 0);
        ASSERT_EQ(gadget->insertView(1, -1, emptyView, "Vuota", "", QIcon(), ""), 1);
        showWindow();
        window->setCurrentUI(0);
        ASSERT_TRUE(gadget->isVisible());
        spy.models.clear();
    }

    // Clicks page `index` of the group's own tab bar.
    static void clickPage(QTabWidget* tabs, int index) {
        auto* bar = tabs->findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    QTemporaryDir temp;
    std::unique_ptr<iLayersManager> manager;
    iNodeLayer* walls = nullptr;
    iNodeLayer* anchors = nullptr;
    iNodeLayer* levels = nullptr;
    TestMode* mode = nullptr;
    iTabbedViewsGadget* gadget = nullptr;
    LayerLabel* wallView = nullptr;
    LayerLabel* anchorView = nullptr;
    LayerLabel* levelView = nullptr;
    LayerLabel* emptyView = nullptr;
    LayerSpy spy;
};

TEST_F(TabbedViews, GroupsAreFoundByIdOrByTitleAndAnExistingIdIsRefused) {
    QSignalSpy added(gadget, &iTabbedViewsGadget::groupAdded);
    EXPECT_EQ(gadget->insertGroup(-1, "Palette", "", QIcon(), "Le palette"), 0);
    EXPECT_EQ(gadget->insertGroup(-1, "Palette", "", QIcon(), "Ancora"), 1);
    EXPECT_EQ(gadget->findGroupById("Palette"), 0);
    EXPECT_EQ(gadget->insertGroup(0, "Livelli", "Vesk::palette::livelli", QIcon(), "I livelli"), 0);
    EXPECT_EQ(gadget->findGroupById("Palette"), 1);
    EXPECT_EQ(gadget->findGroupById("Vesk::palette::livelli"), 0);
    EXPECT_EQ(gadget->findGroupById("Livelli"), -1);
    EXPECT_EQ(added.count(), 3);
    EXPECT_EQ(added.at(2).at(0).toInt(), 0);

    // Each group is a dock of the mode with a tab widget of views, entered at its tab's place.
    ASSERT_EQ(gadget->dockList().size(), 3);
    iDockWidget* dock = gadget->dockAt(0);
    EXPECT_EQ(dock->windowTitle(), "Livelli");
    EXPECT_EQ(gadget->tabBar()->tabText(0), "Livelli");
    EXPECT_EQ(gadget->tabBar()->tabToolTip(0), "I livelli");
    EXPECT_EQ(gadget->tabBar()->tabText(2), "Palette");
    EXPECT_TRUE(dock->isPinned());
    EXPECT_TRUE(dock->pinnable());
    EXPECT_FALSE(dock->allowSelfHide());
    EXPECT_TRUE(dock->isFloating());
    EXPECT_TRUE(dock->isHidden());
    EXPECT_EQ(dock->toolTip(), "I livelli");
    EXPECT_TRUE(mode->dockslist().contains(dock));
    QTabWidget* tabs = gadget->groupTabs(0);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabPosition(), QTabWidget::East);
    EXPECT_TRUE(tabs->hasMouseTracking());
    EXPECT_FALSE(gadget->isHidden());

    const int docks = mode->dockslist().size();
    EXPECT_EQ(gadget->insertGroup(-1, "Altro", "Palette", QIcon(), ""), -1);
    EXPECT_EQ(gadget->tabBar()->count(), 3);
    EXPECT_EQ(gadget->dockList().size(), 3);
    EXPECT_EQ(mode->dockslist().size(), docks);
    EXPECT_EQ(added.count(), 3);
}

TEST_F(TabbedViews, ViewsAreInsertedByIdAndRefusalsChangeNothing) {
    ASSERT_EQ(gadget->insertGroup(-1, "Oggetti", "objects", QIcon(), ""), 0);
    // A dock of the plain gadget interface, whose content is no tab widget.
    auto* plain = new iDockWidget("Nota", new QLabel("nota"));
    mode->addSlidingDockWidget(Qt::LeftDockWidgetArea, plain, "Nota", "", QIcon());
    ASSERT_EQ(gadget->dockAt(1), plain);

    QSignalSpy added(gadget, &iTabbedViewsGadget::viewAdded);
    auto* first = new LayerLabel(walls);
    EXPECT_EQ(gadget->insertView(0, -1, first, "Paratie", "", QIcon(), "Le paratie"), 0);
    auto* second = new LayerLabel(anchors);
    EXPECT_EQ(gadget->insertView(0, 0, second, "Tiranti", "anchors", QIcon(), "I tiranti"), 0);
    EXPECT_EQ(first->property("_itabwidgetid").toString(), "Paratie");
    EXPECT_EQ(second->property("_itabwidgetid").toString(), "anchors");
    EXPECT_EQ(gadget->findViewById(0, "Paratie"), 1);
    EXPECT_EQ(gadget->findViewById(0, "anchors"), 0);
    EXPECT_EQ(gadget->findViewById(0, "Tiranti"), -1);
    EXPECT_EQ(gadget->findViewById(1, "anchors"), -1);
    EXPECT_EQ(gadget->groupTabs(0)->tabToolTip(0), "I tiranti");
    ASSERT_EQ(added.count(), 2);
    EXPECT_EQ(added.at(0), (QList<QVariant>{0, 0}));
    EXPECT_EQ(added.at(1), (QList<QVariant>{0, 0}));
    // Inserting did not make a layer current.
    EXPECT_TRUE(spy.models.empty());

    BareView bare;
    LayerLabel other(levels);
    const struct {
        const char* what;
        int group;
        iBaseView* view;
        const char* id;
    } refused[] = {
        {"a view that is no widget", 0, &bare, "bare"},
        {"an id the group holds", 0, &other, "anchors"},
        {"a group without dock", 5, &other, "other"},
        {"a dock without tab widget", 1, &other, "other"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(gadget->insertView(r.group, -1, r.view, "Altra", r.id, QIcon(), ""), -1);
        EXPECT_EQ(gadget->groupTabs(0)->count(), 2);
        EXPECT_EQ(added.count(), 2);
        EXPECT_FALSE(other.property("_itabwidgetid").isValid());
        EXPECT_EQ(other.parentWidget(), nullptr);
    }
}

TEST_F(TabbedViews, ChoosingAViewMakesItsLayerCurrentAndTitlesTheDock) {
    fill();
    // Already the current group and page: showing them changes no layer.
    gadget->showView(0, 0);
    iDockWidget* objects = gadget->dockAt(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(objects));
    EXPECT_TRUE(spy.models.empty());
    EXPECT_EQ(objects->windowTitle(), "Oggetti");

    clickPage(gadget->groupTabs(0), 1);
    EXPECT_EQ(spy.models, (std::vector<iBaseModel*>{anchors}));
    EXPECT_EQ(iLayersManager::getCurrentLayer(), anchors);
    EXPECT_EQ(objects->windowTitle(), "Tiranti");

    // Another group: the current page of that group makes its layer current.
    spy.models.clear();
    gadget->showView(1, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gadget->dockAt(1)));
    EXPECT_EQ(spy.models, (std::vector<iBaseModel*>{levels}));
    EXPECT_EQ(gadget->dockAt(1)->windowTitle(), "Quote");
    EXPECT_EQ(objects->windowTitle(), "Tiranti");

    // A page without model sets no layer and no title.
    spy.models.clear();
    clickPage(gadget->groupTabs(1), 1);
    EXPECT_TRUE(spy.models.empty());
    EXPECT_EQ(gadget->dockAt(1)->windowTitle(), "Quote");
    EXPECT_EQ(iLayersManager::getCurrentLayer(), levels);

    // A click on the gadget's own tab goes back to the first group and its chosen page.
    QTabBar* groups = gadget->tabBar();
    QTest::mouseClick(groups, Qt::LeftButton, {}, groups->tabRect(0).center());
    EXPECT_EQ(groups->currentIndex(), 0);
    EXPECT_EQ(spy.models, (std::vector<iBaseModel*>{anchors}));
    EXPECT_TRUE(objects->isVisible());

    // A hidden gadget does not follow its group tab.
    spy.models.clear();
    gadget->hide();
    groups->setCurrentIndex(1);
    EXPECT_TRUE(spy.models.empty());
}

TEST_F(TabbedViews, ALayerMadeCurrentElsewhereSelectsItsViewWithoutSettingItAgain) {
    fill();
    QTabBar* groups = gadget->tabBar();
    ASSERT_EQ(groups->currentIndex(), 0);

    // Each dock is titled after the page it shows: the page of the layer made current.
    iLayersManager::setCurrentLayer("Quote");
    EXPECT_EQ(spy.models, (std::vector<iBaseModel*>{levels})); // only the change itself
    EXPECT_EQ(groups->currentIndex(), 1);
    EXPECT_EQ(gadget->groupTabs(1)->currentWidget(), levelView);
    EXPECT_EQ(gadget->dockAt(1)->windowTitle(), "Quote");
    iLayersManager::setCurrentLayer("Tiranti");
    EXPECT_EQ(spy.models, (std::vector<iBaseModel*>{levels, anchors}));
    EXPECT_EQ(groups->currentIndex(), 0);
    EXPECT_EQ(gadget->groupTabs(0)->currentWidget(), anchorView);
    EXPECT_EQ(gadget->dockAt(0)->windowTitle(), "Tiranti");
    EXPECT_EQ(gadget->dockAt(1)->windowTitle(), "Quote");
    iLayersManager::setCurrentLayer("Paratie");
    EXPECT_EQ(gadget->groupTabs(0)->currentWidget(), wallView);
    EXPECT_EQ(gadget->dockAt(0)->windowTitle(), "Paratie");
    iLayersManager::setCurrentLayer("Tiranti");
    spy.models.clear();

    // A null model and a hidden gadget change nothing.
    manager->currentLayerChanged(nullptr);
    EXPECT_EQ(groups->currentIndex(), 0);
    EXPECT_EQ(gadget->groupTabs(0)->currentWidget(), anchorView);
    gadget->hide();
    iLayersManager::setCurrentLayer("Quote");
    EXPECT_EQ(groups->currentIndex(), 0);
    EXPECT_EQ(gadget->groupTabs(0)->currentWidget(), anchorView);
    EXPECT_EQ(gadget->dockAt(0)->windowTitle(), "Tiranti");
    EXPECT_EQ(spy.models.size(), 2u);
}

TEST_F(TabbedViews, ViewsAreFoundByTheirModelsIdInTabOrder) {
    fill();
    // A second view of "Paratie", in the later group, and a group moved in front by position.
    ASSERT_EQ(gadget->insertView(1, 0, new LayerLabel(walls), "Paratie bis", "", QIcon(), ""), 0);
    int group = -1, index = -1;
    EXPECT_TRUE(gadget->findViewByModelId("Paratie", group, index));
    EXPECT_EQ(group, 0);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(gadget->findViewByModelId("Quote", group, index));
    EXPECT_EQ(group, 1);
    EXPECT_EQ(index, 1);
    group = index = 7;
    EXPECT_FALSE(gadget->findViewByModelId("Fondazioni", group, index));
    EXPECT_EQ(group, 7);
    EXPECT_EQ(index, 7);
    // Tab order, not the order of insertion.
    ASSERT_EQ(gadget->insertGroup(0, "Davanti", "front", QIcon(), ""), 0);
    ASSERT_EQ(gadget->insertView(0, -1, new LayerLabel(levels), "Quote", "", QIcon(), ""), 0);
    EXPECT_TRUE(gadget->findViewByModelId("Quote", group, index));
    EXPECT_EQ(group, 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(gadget->dockAt(0)->windowTitle(), "Davanti");
    EXPECT_EQ(gadget->dockAt(1)->windowTitle(), "Oggetti");
}

} // namespace
