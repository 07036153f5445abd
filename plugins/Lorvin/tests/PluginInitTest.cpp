// The plug-in's init in a host with the layer "iGeometricsLayer", checked against copies of the
// plug-in's registration tables. Rows whose classes are not part of the process yet are refused
// by the registry they go to, and their checks switch on when the classes come.

#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"
#include "plugins/tests/PluginHost.h"

#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/interaction/iExceptionManager.h"
#include "family/model/mGroundwaterBaseGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mWallGroup.h"
#include "family/ui/mInfoRenderer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QString>
#include <QImage>
#include <QLibrary>

#include <list>
#include <string>
#include <vector>

namespace {

// Layer classes of another library, registered before the plug-in's init.
class tOtherLayer : public mStratoTerrenoGroup {
    // The base named here is what makes the class a soil layer to the registry, so the plug-in's
    // init is expected to put the soil renderers on it although it knows nothing of the class
    // itself.
    KORRIN_CLASS(tOtherLayer, mStratoTerrenoGroup, 1)

public:
    tOtherLayer() = default;
    tOtherLayer(const tOtherLayer& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : mStratoTerrenoGroup(source, copyop) {}

protected:
    // Protected because OSG objects are reference counted: they live in an osg::ref_ptr and go
    // with the last reference, so neither a stack object nor a plain delete compiles.
    ~tOtherLayer() override = default;
};

// The groundwater counterpart of tOtherLayer. Its base differs, so the renderer test expects the
// water list on it and not the soil one.
class tOtherWater : public mGroundwaterBaseGroup {
    KORRIN_CLASS(tOtherWater, mGroundwaterBaseGroup, 1)

public:
    tOtherWater() = default;
    tOtherWater(const tOtherWater& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : mGroundwaterBaseGroup(source, copyop) {}

protected:
    ~tOtherWater() override = default;
};

// A stratigraphy that counts its wall hook.
class tCountingStratigraphy : public mStratigrafiaGroup {
    KORRIN_CLASS(tCountingStratigraphy, mStratigrafiaGroup, 1)

public:
    tCountingStratigraphy() = default;
    tCountingStratigraphy(const tCountingStratigraphy& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : mStratigrafiaGroup(source, copyop) {}
    // Replaces the inherited reaction instead of extending it, so a call leaves no trace but the
    // count.
    void updateFromWall() override { ++wallHooks; }
    // Not reset between uses; a test compares the value before and after the step it watches.
    int wallHooks = 0;

protected:
    ~tCountingStratigraphy() override = default;
};

// The renderer classes registered for an object class, most recent first.
class tRenderers : public iGeometryRendererManager {
public:
    // The list comes back through the out parameter and is copied into a vector in the same order,
    // so that a plain comparison with soilRenderers or waterRenderers checks the order as well as
    // the names. A class without renderers gives an empty vector.
    static std::vector<std::string> of(const char* objectClass) {
        std::list<std::string> classes;
        getRenderClasses(objectClass, classes);
        return {classes.begin(), classes.end()};
    }
};

} // namespace

// Registered at file scope, so these classes are in the registry before the plug-in's init runs.
// The renderer test needs that order and contrasts it with tLateLayer, which it registers
// afterwards.
KORRIN_REGISTER(tOtherLayer)
KORRIN_REGISTER(tOtherWater)
KORRIN_REGISTER(tCountingStratigraphy)

namespace {

// Shared by two tables: text is the alias in the first and the resource path of the icon in the
// second.
struct Text {
    const char* className;
    const char* text;
};

// Copies of the plug-in's tables.
const Text aliases[] = {
    {"mStratigrafiaMonteGroup", "Stratigrafia di monte"},
    {"mStratigrafiaValleGroup", "Stratigrafia di valle"},
    {"mStratoPerPuntiGroup", "Profilo"},
    {"mStratoRettilineoGroup", "Strato"},
    {"mGroundwaterGroup", "Falda"},
    {"mCreateStratMonteIA", "Crea stratigrafia monte"},
    {"mCreateStratValleIA", "Crea stratigrafia valle"},
    {"mCreateGroundwaterIA", "Crea falda"},
    {"mTerrenoInfoRendererCB", "Terreno"},
    {"mStratoGroup2DRenderer", "2D"},
    {"mStratoGroup3DRenderer", "3D"},
    {"mGroundwaterGroup2DRenderer", "2D"},
    {"mGroundwaterGroup3DRenderer", "3D"},
};

// Just the five object classes have a row here. The tools among the aliases carry their icons on
// their ribbon actions, which are checked in a test of their own.
const Text icons[] = {
    {"mStratigrafiaMonteGroup", ":/images/strat_monte.png"},
    {"mStratigrafiaValleGroup", ":/images/strat_valle.png"},
    {"mStratoPerPuntiGroup", ":/images/strato_punti.png"},
    {"mStratoRettilineoGroup", ":/images/strato_rettilineo.png"},
    {"mGroundwaterGroup", ":/images/groundwater.png"},
};

// The class and property names together form the key, since a class may have several rows:
// mStratigrafiaMonteGroup has three. The other three strings are compared exactly, so units,
// brackets and apostrophes count.
const struct Label {
    const char* className;
    const char* property;
    const char* label;
    const char* category;
    const char* description;
} labels[] = {
    {"mStratoPerPuntiGroup", "profile", "Profilo", "Geometria", "Profilo dello strato"},
    {"mStratoRettilineoGroup", "angle", "Angolo [gradi]", "Geometria", "Angolo di inclinazione dello strato"},
    {"mStratigrafiaMonteGroup", "lungvalle", "kl (Lunghezza lato valle = kl*B)", "Geometria",
     "Coefficiente moltiplicativo della base del muro per il calcolo della lunghezza della stratigrafia lato valle"},
    {"mStratigrafiaMonteGroup", "profondita", "k (Profondita' stratigrafia = k*B)", "Geometria",
     "Coefficiente moltiplicativo della base del muro per il calcolo della profondita' massima della stratigrafia"},
    {"mStratigrafiaMonteGroup", "layersdataarray", "Strati", "Stratigrafia", "Dati degli strati del terreno"},
    {"mStratigrafiaValleGroup", "quota", "Quota [m]", "Geometria", "Quota"},
    {"mStratigrafiaValleGroup", "angolo", "Angolo", "Geometria", "Angolo"},
    {"mStratigrafiaValleGroup", "terreno", "Terreno", "Generici", "Tipo di terreno"},
};

// Most recent first, so this order means that the 2D renderer was registered first, then the 3D
// one, and mInfoRenderer last. Changing the order of registration in the init breaks the
// comparison.
const std::vector<std::string> soilRenderers = {"mInfoRenderer", "mStratoGroup3DRenderer", "mStratoGroup2DRenderer"};
const std::vector<std::string> waterRenderers = {"mInfoRenderer", "mGroundwaterGroup3DRenderer",
                                                 "mGroundwaterGroup2DRenderer"};

} // namespace

TEST(LorvinInit, SucceedsInTheLoader) {
    // The whole log is compared, so the host must have loaded this one plug-in and nothing else;
    // the "true" at the end is the result of its init.
    EXPECT_EQ(pluginHost().log, (std::vector<std::string>{"begin libLorvin.so", "end libLorvin.so true"}));
    iPluginInfo info;
    ASSERT_TRUE(iApplication::getPluginInfoByName("libLorvin.so", info));
    EXPECT_EQ(info.name, "Gestore stratigrafia");
    EXPECT_EQ(info.version, "3.0.0");
}

TEST(LorvinInit, GivesTheClassesTheirAliasesAndIcons) {
    // A class without an alias answers with its own name, as the test of the refused init shows,
    // so a missing registration appears here as the class name in place of the text.
    for (const Text& row : aliases)
        EXPECT_EQ(Kestrum::getClassAlias(std::string(row.className)), row.text) << row.className;
    for (const Text& row : icons)
        EXPECT_EQ(iGetClassIcon(row.className), row.text) << row.className;
    // Every image of the plug-in loads, 32 x 32.
    for (const char* path : {":/images/strato_rettilineo.png", ":/images/strat_valle.png", ":/images/strat_monte.png",
                             ":/images/strato_punti.png", ":/images/groundwater.png", ":/images/add_strato.png"}) {
        // The leading colon makes this a Qt resource path, so the image has to be compiled into a
        // loaded library. A failed load gives a null image of size 0 x 0, which fails both checks
        // below.
        const QImage image(path);
        EXPECT_FALSE(image.isNull()) << path;
        EXPECT_EQ(image.size(), QSize(32, 32)) << path;
    }
    // The application shell's images that the plug-in's tools and panels show.
    for (const char* path : {":/images/general/new.png", ":/images/general/delete.png", ":/images/accept.png",
                             ":/images/cancel.png"})
        EXPECT_FALSE(QImage(path).isNull()) << path;
}

TEST(LorvinInit, MakesTheToolActionsOfTheRibbon) {
    const struct {
        const char* id;
        const char* text;
        const char* statusTip;
        const char* icon;
    } actions[] = {
        {"mCreateStratMonteIA", "Stratigrafia di monte", "Crea la stratigrafia di monte", ":/images/strat_monte.png"},
        {"mCreateGroundwaterIA", "Falda", "Crea la falda", ":/images/groundwater.png"},
    };
    for (const auto& row : actions) {
        SCOPED_TRACE(row.id);
        // Asserted before use because the checks that follow dereference it; a missing action ends
        // the test here instead of crashing it.
        QAction* action = Sarnet::getAction(row.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text().toStdString(), row.text);
        EXPECT_EQ(action->statusTip().toStdString(), row.statusTip);
        // The property holds the class name of the tool, the same string as the action's id, and
        // so ties the button to the interactor.
        EXPECT_EQ(action->property("interactorClass").toString().toStdString(), row.id);
        EXPECT_FALSE(action->icon().isNull());
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
    // QMap::value gives a null pointer for an absent key and inserts nothing. The downhill tool
    // has no action, although it does have an alias and a panel.
    EXPECT_EQ(Sarnet::getMainActionsMap().value("mCreateStratValleIA"), nullptr);

    // Made in the tab "Crea" and the group "Stratigrafie", in this order.
    const PluginRibbon ribbon = pluginRibbon();
    EXPECT_EQ(ribbon.tabs, 1);
    EXPECT_EQ(ribbon.groups, 1);
    EXPECT_EQ(ribbon.tabTitle, "Crea");
    EXPECT_EQ(ribbon.groupTitle, "Stratigrafie");
    // Compares pointers in order, so a swapped, missing or doubled button fails, as does a second
    // action object made for the same tool.
    EXPECT_EQ(ribbon.buttons,
              (std::vector<QAction*>{Sarnet::getAction("mCreateStratMonteIA"), Sarnet::getAction("mCreateGroundwaterIA")}));
}

TEST(LorvinInit, ShowsTheGroupInTheTabCrea) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    window->setCurrentUI(0);
    window->resize(1000, 640);
    window->show();
    // A widget counts as visible only when its ancestors are shown too, so the window has to be on
    // screen and the tab selected before the buttons are examined.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru"));
    ASSERT_NE(ui, nullptr);
    iRibbonBar* bar = ui->getRibbonBar();
    const int tab = bar->findTabById("Sarnet::SarnetMainUI::iRibbonCreateTab");
    // A negative index means that the tab was not found; going on with it would select nothing and
    // blame the buttons.
    ASSERT_GE(tab, 0);
    bar->tabWidget()->setCurrentIndex(tab);
    const PluginRibbon ribbon = pluginRibbon();
    // Without this an empty list would skip the loop below and let the visibility check pass
    // unnoticed.
    ASSERT_EQ(ribbon.buttons.size(), 2u);
    for (QAction* action : ribbon.buttons) {
        for (QWidget* button : action->associatedWidgets()) {
            // An action's associated widgets need not be buttons, so the others are passed over.
            if (qobject_cast<QToolButton*>(button)) {
                // Polls while processing events, for at most ten seconds, because the ribbon may
                // lay out its page after the tab change has returned.
                EXPECT_TRUE(QTest::qWaitFor([button] { return button->isVisible(); }, 10000))
                    << action->text().toStdString();
            }
        }
    }
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    // Saving an image does not create folders, so the path is made first; mkpath also succeeds
    // when it exists already.
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(folder + "/lorvin-ribbon-host.png"));
    // Hidden rather than deleted, since the window was obtained from Sarnet and is not the test's
    // own.
    window->hide();
}

TEST(LorvinInit, BindsTheToolPanels) {
    for (const auto& [tool, panel] : {std::pair{"mCreateStratMonteIA", "mCreateStratMonteIACBItem"},
                                      std::pair{"mCreateStratValleIA", "mCreateStratValleIACBItem"},
                                      std::pair{"mCreateGroundwaterIA", "mCreateGroundwaterIACBItem"}}) {
        // The panel's class name is written here. mCreateStratValleIA is in the table as well: a
        // tool gets its panel whether or not it has a ribbon button.
        std::string bound;
        EXPECT_TRUE(iControlBarManager::getInteractorItemClass(tool, bound)) << tool;
        EXPECT_EQ(bound, panel);
    }
    std::string none;
    EXPECT_FALSE(iControlBarManager::getInteractorItemClass("mCreateStratoIA", none));
}

TEST(LorvinInit, PutsTheRenderersOnEveryLayerClassRegisteredBeforeIt) {
    // Takes in the soil base, two of its derived classes from the plug-in and one from this file,
    // which shows that the renderers follow the class hierarchy and not a fixed list of names.
    for (const char* name : {"mStratoTerrenoGroup", "mStratoPerPuntiGroup", "mStratoRettilineoGroup", "tOtherLayer"})
        EXPECT_EQ(tRenderers::of(name), soilRenderers) << name;
    for (const char* name : {"mGroundwaterBaseGroup", "mGroundwaterGroup", "tOtherWater"})
        EXPECT_EQ(tRenderers::of(name), waterRenderers) << name;
    // The fill layer is no soil layer, and the stratigraphy base no layer.
    EXPECT_TRUE(tRenderers::of("mFillLayerGroup").empty());
    EXPECT_TRUE(tRenderers::of("mStratoBaseGroup").empty());

    // A class registered after the init gets none.
    const KestrumMapItem late("tLateLayer", "mStratoTerrenoGroup", 1, nullptr, {}, {});
    // Makes sure that the late class really counts as a soil layer; otherwise its empty renderer
    // list would prove nothing about the time of registration.
    ASSERT_TRUE(Kestrum::isClassOf("tLateLayer", "mStratoTerrenoGroup"));
    EXPECT_TRUE(tRenderers::of("tLateLayer").empty());

    EXPECT_EQ(mInfoRenderer::findInfoHandlerCallBack("mStratoTerrenoGroup"), "mTerrenoInfoRendererCB");
    EXPECT_EQ(mInfoRenderer::findInfoHandlerCallBack("tOtherLayer"), "mTerrenoInfoRendererCB");

    // Dimensions and leaders get their renderers when the dimension renderers are registered.
    for (const auto& [quote, renderer] : {std::pair{"iLinearQuote", "iLinearQuoteRenderer"},
                                          std::pair{"iLeader", "iLeaderRenderer"}}) {
        const std::vector<std::string> classes = tRenderers::of(quote);
        const bool bound = std::find(classes.begin(), classes.end(), renderer) != classes.end();
        // Compares two truths: with the renderer class in the process the binding must exist, and
        // without it the binding must be absent. The test therefore holds in both states and needs
        // no change when the class arrives.
        EXPECT_EQ(bound, Kestrum::findClass(renderer)) << quote;
    }
}

TEST(LorvinInit, SetsThePropertyLabelsByteForByte) {
    for (const Label& row : labels) {
        SCOPED_TRACE(std::string(row.className) + "::" + row.property);
        // The last two start as "x" so that the empty values expected below show that the call
        // overwrote them, not that they were left alone.
        std::string label, category, description, further = "x", converter = "x";
        ASSERT_TRUE(Kestrum::getPropertyInfo(row.className, row.property, label, category, description, further,
                                             converter));
        EXPECT_EQ(label, row.label);
        EXPECT_EQ(category, row.category);
        EXPECT_EQ(description, row.description);
        EXPECT_EQ(further, "");
        EXPECT_EQ(converter, "");
    }
}

TEST(LorvinInit, BindsTheCheckAndThePropertyItemsOfItsClasses) {
    // The check class is listed under its key (a second registration is refused).
    EXPECT_FALSE(iExceptionManager::registerExceptionHandler("Vorlak::StratigraphyCheck", "mStratigrafiaExceptionBlock"));
    const QMap<QString, QStringList>& items = iPropertyEditor::getPropertyItemsMap();
    for (const auto& [type, item] : {std::pair{"mStratigraphy", "mPropEditItemLayersDataArray"},
                                     std::pair{"mPointsArray", "mPropertyEditorProfiloItem"}}) {
        SCOPED_TRACE(type);
        // An item class that is not in the process is refused, and then the type must have no
        // entry at all, not even an empty list.
        if (Kestrum::findClass(item)) {
            ASSERT_TRUE(items.contains(type));
            // QStringList::value gives an empty string when the index is out of range, so an empty
            // list fails the comparison instead of crashing.
            EXPECT_EQ(items.value(type).value(0).toStdString(), item);
        } else {
            EXPECT_FALSE(items.contains(type));
        }
    }
    EXPECT_FALSE(items.contains("mLinearLayersVector"));
}

TEST(LorvinInit, HidesTheQuotaOfLayersThroughItsCallbacks) {
    // The registry hands out a Kestrum pointer, while the reference count belongs to the OSG side,
    // hence the cast. An unknown class would give null, which the assertion below catches.
    osg::ref_ptr<osg::Node> one = dynamic_cast<osg::Node*>(Kestrum::newClass("mStratoRettilineoGroup"));
    osg::ref_ptr<osg::Node> two = dynamic_cast<osg::Node*>(Kestrum::newClass("mStratoRettilineoGroup"));
    ASSERT_TRUE(one && two);
    // Raw pointers that do not own their objects; they stay valid because one and two hold the
    // references until the test ends.
    const std::vector<Kestrum*> single{dynamic_cast<Kestrum*>(one.get())};
    const std::vector<Kestrum*> pair{dynamic_cast<Kestrum*>(one.get()), dynamic_cast<Kestrum*>(two.get())};
    // State 1 hides the property and 0 leaves it shown. The class passed in decides, not the class
    // of the targets: with the same single object, mStratoRettilineoGroup gives 0 and
    // mStratoPerPuntiGroup gives 1. The number of targets matters too, as mStratoRettilineoGroup
    // goes from 0 to 1 when a second object is selected.
    const struct {
        const char* className;
        const std::vector<Kestrum*>* targets;
        unsigned state;
    } cases[] = {
        {"mStratoRettilineoGroup", &single, 0},
        {"mStratoRettilineoGroup", &pair, 1},
        {"mStratoPerPuntiGroup", &single, 1},
        {"mFillLayerGroup", &pair, 1},
        {"mStratoBaseGroup", &pair, 1}, // a family class registered before the plug-in
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " with " + std::to_string(c.targets->size()));
        const iClass* cls = iClass::findClass(c.className);
        ASSERT_NE(cls, nullptr);
        const iProperty* quota = cls->getProperty("quota", true);
        const iProperty* name = cls->getProperty("name", true);
        ASSERT_NE(quota, nullptr);
        EXPECT_EQ(iPropertyEditor::processPropertyState(cls, quota, *c.targets), c.state);
        // The counter-check: the name property keeps state 0 in all five cases, so the callbacks
        // act on the quota and not on the whole class.
        EXPECT_EQ(iPropertyEditor::processPropertyState(cls, name, *c.targets), 0u);
    }
}

// Last: the free entry point, called by the loader and once more.
TEST(LorvinInit, ZFreeDeletesTheObjectsManagerOnce) {
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    ASSERT_NE(layer, nullptr);
    // Reports whether taking a wall out of the layer reaches the stratigraphy bound to it. New
    // objects are made on each call and removed again, so the three calls below do not influence
    // one another.
    const auto removingTheWallRunsTheHook = [layer] {
        osg::ref_ptr<mWallGroup> wall = new mWallGroup;
        osg::ref_ptr<tCountingStratigraphy> stratigraphy = new tCountingStratigraphy;
        layer->addObject(wall.get(), true);
        layer->addObject(stratigraphy.get(), true);
        stratigraphy->set_wall(mRetainingStructureObserver(wall.get()));
        // Read after adding and binding, so hook calls caused by those steps are not mistaken for
        // the effect of the removal.
        const int before = stratigraphy->wallHooks;
        layer->removeObject(wall.get(), true);
        const bool ran = stratigraphy->wallHooks > before;
        layer->removeObject(stratigraphy.get(), true);
        return ran;
    };
    // While the plug-in is initialised its objects manager answers a wall leaving the layer.
    EXPECT_TRUE(removingTheWallRunsTheHook());
    // The library is already in the process, so loading the same path again yields that instance,
    // and the entry point acts on the objects manager which the init made.
    QLibrary library(pluginHost().pluginPath);
    ASSERT_TRUE(library.load());
    // Looked up by its plain name, so the function must be exported with C linkage; resolve gives
    // null otherwise. The cast has to match its signature, as nothing checks it.
    auto freePlugin = reinterpret_cast<void (*)()>(library.resolve("iPluginFree"));
    ASSERT_NE(freePlugin, nullptr);
    freePlugin();
    EXPECT_FALSE(removingTheWallRunsTheHook());
    freePlugin(); // nothing left to delete
    EXPECT_FALSE(removingTheWallRunsTheHook());
}

TEST(LorvinInit, BindsTheUphillStratigraphyToItsGeometryCallback) {
    // Made by name, and its callback, bound by the init, builds its top layer at the next run.
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(Kestrum::findClass("mStratigrafiaGroupCallback"));
    // Created through the registry by name and held by its base type, so this works with the class
    // as the registry knows it and needs no constructor of the plug-in.
    osg::ref_ptr<mStratigrafiaGroup> strat = Kestrum::create<mStratigrafiaGroup>("mStratigrafiaMonteGroup");
    ASSERT_TRUE(strat.valid());
    layer->addObject(strat.get(), true);
    strat->set_name("uphill");
    // A new stratigraphy holds no record (the creation tool gives it its first); one record
    // through the registry's typed write, as the plug-in's own objects are out of reach here.
    strat->setPropertyValue<mStratigraphy>("layersdataarray", mStratigraphy(1));
    // This alone is not enough: the frame below must be begun and finalized before the list of
    // layers is read.
    strat->updateGeometry(false);
    layer->beginFrame();
    layer->finalizeAll();
    // One record gives one layer. The size is asserted first because the lines below index the
    // list.
    ASSERT_EQ(strat->getListaStrati().size(), 1u);
    ASSERT_TRUE(strat->getListaStrati()[0].valid());
    EXPECT_STREQ(strat->getListaStrati()[0]->getClassName(), "mStratoPerPuntiGroup");
    // The layer hangs directly under the stratigraphy in the scene graph, with no node in between.
    EXPECT_EQ(strat->getListaStrati()[0]->getParent(0), strat.get());
    // The layer belongs to the host and outlives the test, so the object added above is taken out
    // again.
    layer->removeObject(strat.get(), true);
}
