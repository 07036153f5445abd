// The loads plug-in's init in a host with the layer "iGeometricsLayer": ribbon, aliases, icons,
// property texts and the check, against copies of the plug-in's tables. Rows whose classes are
// not part of the process yet are refused by the registry they go to.

#include "plugins/tests/PluginHost.h"

#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/interaction/iExceptionManager.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "family/model/mCaricoLineareBaseGroup.h"
#include "family/model/tests/FerrowFixtures.h"

#include <gtest/gtest.h>

#include <QAction>

#include <set>
#include <string>
#include <vector>

using ferrow_test::tTestWall;
// Registers the wall fixture's class in this test program; two tests below use a wall as an object
// of the class system, one as the target and parent of a load, the other through getClass().
KORRIN_REGISTER(tTestWall)

namespace {

// The load classes are held as names because the tests create them through the registry, without
// the plug-in's own headers. Only the editor-callback test walks this list; the other tests carry
// their own tables, so a new load class has to be added to those as well.
const char* const loadClasses[] = {"mCaricoNastriformeGroup", "mCaricoUniformeGroup",    "mCaricoLineareGroup",
                                   "mCaricoPuntiformeGroup",  "mCoppiaDistribuitaGroup", "mCoppiaConcentrataGroup"};

// Creates an object by class name and hands it back as T, which may be a base: the point load is
// requested as mCaricoLineareBaseGroup below. A failure is recorded without ending the test, since
// a fatal gtest assertion needs a function returning void. The result can therefore be null, and
// callers assert valid() before they use it.
template <class T> osg::ref_ptr<T> made(const char* className) {
    osg::ref_ptr<T> object = Kestrum::create<T>(className);
    EXPECT_TRUE(object.valid()) << className;
    return object;
}

} // namespace

// The log is compared as a whole, so a further plug-in loaded by this host, or a second load of
// this one, fails the test as surely as an init that returns false.
TEST(QuendoInit, SucceedsInTheLoader) {
    EXPECT_EQ(pluginHost().log, (std::vector<std::string>{"begin libQuendo.so", "end libQuendo.so true"}));
    iPluginInfo info;
    // The lookup goes by the library's file name, while info.name is the title shown to users; the
    // two are different strings.
    ASSERT_TRUE(iApplication::getPluginInfoByName("libQuendo.so", info));
    EXPECT_EQ(info.name, "Gestore carichi");
    EXPECT_EQ(info.version, "3.0.0");
    EXPECT_EQ(info.description, "Gestisce i carichi sul terrapieno e sul muro");
}

// One table drives three checks: the class icon, the action found by its id, and the order of the
// ribbon buttons. The order of the rows is therefore part of the expectation, and Puntiforme has
// to stay before Uniforme.
TEST(QuendoInit, MakesTheGroupCarichiWithItsSixActionsInOrder) {
    const struct {
        const char* id;
        const char* text;
        const char* statusTip;
        const char* toolTip;
        const char* iconClass;
        const char* icon;
    } actions[] = {
        {"mCreaCaricoNastriformeIA", "Nastriforme", "Crea carico nastriforme", "Crea un carico nastriforme",
         "mCaricoNastriformeGroup", ":/images/cariconastriforme.png"},
        {"mCreaCaricoPuntiformeIA", "Puntiforme", "Crea carico puntiforme", "Crea un carico puntiforme",
         "mCaricoPuntiformeGroup", ":/images/caricopuntiforme.png"},
        {"mCreaCaricoUniformeIA", "Uniforme", "Crea carico uniforme", "Crea un carico uniforme",
         "mCaricoUniformeGroup", ":/images/caricouniforme.png"},
        {"mCreaCaricoLineareIA", "Lineare", "Crea carico lineare", "Crea un carico lineare", "mCaricoLineareGroup",
         ":/images/caricolineare.png"},
        {"mCreaCoppiaDistribuitaIA", "Coppia distribuita", "Crea coppia distribuita", "Crea una coppia distribuita",
         "mCoppiaDistribuitaGroup", ":/images/coppiadistribuita.png"},
        {"mCreaCoppiaConcentrataIA", "Coppia concentrata", "Crea coppia concentrata", "Crea una coppia concentrata",
         "mCoppiaConcentrataGroup", ":/images/coppiaconcentrata.png"},
    };
    // Collects the action pointers in table order. The final comparison with the ribbon then
    // covers identity, order and number at once: a missing, extra or swapped button makes the
    // vectors differ.
    std::vector<QAction*> expected;
    for (const auto& row : actions) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(iGetClassIcon(row.iconClass), row.icon);
        QAction* action = Sarnet::getAction(row.id);
        // Fatal, because the following lines dereference the action.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text().toStdString(), row.text);
        EXPECT_EQ(action->statusTip().toStdString(), row.statusTip);
        // Only a part of the tool tip is compared, as the full text may hold more than the
        // sentence in the table; the status tip above has to match exactly.
        EXPECT_NE(action->toolTip().toStdString().find(row.toolTip), std::string::npos)
            << action->toolTip().toStdString();
        // The action carries its interactor's class name as a dynamic property, and that name is
        // the same string as the action's id, so renaming one without the other fails here.
        EXPECT_EQ(action->property("interactorClass").toString().toStdString(), row.id);
        EXPECT_FALSE(action->icon().isNull());
        EXPECT_TRUE(action->shortcut().isEmpty());
        expected.push_back(action);
    }
    const PluginRibbon ribbon = pluginRibbon();
    EXPECT_EQ(ribbon.tabs, 1);
    EXPECT_EQ(ribbon.groups, 1);
    EXPECT_EQ(ribbon.tabTitle, "Crea");
    EXPECT_EQ(ribbon.groupTitle, "Carichi");
    EXPECT_EQ(ribbon.buttons, expected);
}

TEST(QuendoInit, GivesTheLoadClassesTheirAliasesAndPropertyTexts) {
    for (const auto& [name, alias] : {std::pair{"mCaricoNastriformeGroup", "Carico nastriforme"},
                                      std::pair{"mCaricoLineareGroup", "Carico lineare"},
                                      std::pair{"mCaricoPuntiformeGroup", "Carico puntiforme"},
                                      std::pair{"mCaricoUniformeGroup", "Carico uniforme"},
                                      std::pair{"mCoppiaDistribuitaGroup", "Coppia distribuita"},
                                      std::pair{"mCoppiaConcentrataGroup", "Coppia concentrata"}})
        EXPECT_EQ(Kestrum::getClassAlias(std::string(name)), alias) << name;
    // The lookup needs the class as well as the property, because one property name can have
    // several labels: "forza" is in Kg/m on the linear load but in Kg on the point load, and
    // "coppia" is in Kg*m/m or Kg*m in the same way.
    const struct {
        const char* cls;
        const char* property;
        const char* label;
        const char* description;
    } labels[] = {
        {"mCaricoNastriformeGroup", "qiniziale", "Forza iniziale [Kg/m^2]", "Valore iniziale della forza"},
        {"mCaricoNastriformeGroup", "qfinale", "Forza finale [Kg/m^2]", "Valore finale della forza"},
        {"mCaricoNastriformeGroup", "x", "Posizione [m]", "Punto di inizio"},
        {"mCaricoNastriformeGroup", "b", "Estensione [m]", "Estensione"},
        {"mCaricoUniformeGroup", "q", "Forza [Kg/m^2]", "Valore della forza"},
        {"mCaricoLineareGroup", "forza", "Forza (Fx, Fy) [Kg/m]", "Valore della forza"},
        {"mCoppiaDistribuitaGroup", "coppia", "Coppia [Kg*m/m]", "Coppia applicata"},
        {"mCaricoPuntiformeGroup", "forza", "Forza (Fx, Fy) [Kg]", "Valore della forza"},
        {"mCoppiaConcentrataGroup", "coppia", "Coppia [Kg*m]", "Coppia applicata"},
    };
    for (const auto& row : labels) {
        SCOPED_TRACE(std::string(row.cls) + "." + row.property);
        // Declared inside the loop so that each row starts with empty strings and cannot pass on
        // texts left by the row before.
        std::string label, category, description, further, converter;
        ASSERT_TRUE(Kestrum::getPropertyInfo(row.cls, row.property, label, category, description, further, converter));
        EXPECT_EQ(label, row.label);
        EXPECT_EQ(category, "Geometria");
        EXPECT_EQ(description, row.description);
        EXPECT_EQ(further, "");
        EXPECT_EQ(converter, "");
    }
}

TEST(QuendoInit, BindsTheCheckUnderItsKey) {
    // A second registration of the same class under the key is refused.
    EXPECT_FALSE(iExceptionManager::registerExceptionHandler("Vorlak::CarichiCheck", "mCarichiExceptionBlock"));
    // The reference-axis item comes with its class.
    if (!Kestrum::findClass("mPropertyEditorItemAsseSelector")) {
        // Checked only while the item's class is absent. With the class in the process the key may
        // be present, and the test then makes no statement about it.
        EXPECT_FALSE(iPropertyEditor::getPropertyItemsMap().contains("mAsseRiferimento"));
    }
}

// The load is made a child of the wall and an object of the layer before its axis, distance and
// target are set; finalizeAll then triggers the placement. With axis AsseY and distance 4 the load
// ends at y = -4, so the distance is measured downwards.
TEST(QuendoInit, BindsThePlacementCallbackToTheLinearAndPointLoads) {
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    ASSERT_NE(layer, nullptr);
    osg::ref_ptr<tTestWall> wall = new tTestWall;
    layer->addObject(wall.get(), true);
    for (const char* className : {"mCaricoLineareGroup", "mCaricoPuntiformeGroup"}) {
        SCOPED_TRACE(className);
        osg::ref_ptr<mCaricoLineareBaseGroup> load = made<mCaricoLineareBaseGroup>(className);
        ASSERT_TRUE(load.valid());
        wall->addChild(load.get());
        layer->addObject(load.get(), false);
        load->set_asseriferimento(mLoadConstraintBaseGroup::AsseY);
        load->set_pos(4);
        load->set_target(wall.get());
        // Without this check the later one could pass on a position that the setters had already
        // produced, and would say nothing about the callback.
        EXPECT_NE(load->getPosition().y(), -4.0) << "placed by the callback only";
        layer->finalizeAll();
        EXPECT_NEAR(load->getPosition().y(), -4.0, 1e-6);
        // The layer belongs to the host and outlives this test, so the load is taken out of both
        // the layer and the wall before the next class is tried, and the wall follows after the
        // loop.
        layer->removeObject(load.get(), false);
        wall->removeChild(load.get());
    }
    layer->removeObject(wall.get(), true);
}

TEST(QuendoInit, BindsTheEditorCallbackToEveryLoadClass) {
    // A load without a target has no FEM elements to choose: the callback hides "femtarget".
    for (const char* className : loadClasses) {
        SCOPED_TRACE(className);
        osg::ref_ptr<mLoadConstraintBaseGroup> load = made<mLoadConstraintBaseGroup>(className);
        ASSERT_TRUE(load.valid());
        const iProperty* femtarget = load->getClass()->getProperty("femtarget", true);
        ASSERT_NE(femtarget, nullptr);
        // The state 1 is the hidden one here. The loads are fresh and have no target, which is the
        // condition that makes the callback answer.
        EXPECT_EQ(iPropertyEditor::processPropertyState(load->getClass(), femtarget, {load.get()}), 1u);
    }
    // Not bound to the classes of other families.
    osg::ref_ptr<tTestWall> wall = new tTestWall;
    // The wall gives 0 where the loads give 1, which shows that the binding goes by class and does
    // not reach objects outside the load family.
    EXPECT_EQ(iPropertyEditor::processPropertyState(wall->getClass(), nullptr, {wall.get()}), 0u);
}

TEST(QuendoInit, GivesEveryLoadItsRenderersAndTheInfoRenderer) {
    // Strip and uniform loads share the family pair; each other load has its own. Renderer
    // classes the process does not have are refused by the registry.
    const struct {
        const char* load;
        const char* renderer3D;
        const char* renderer2D;
    } rows[] = {
        {"mCaricoNastriformeGroup", "mCaricoNastriformeBaseGroup3DRenderer", "mCaricoNastriformeBaseGroup2DRenderer"},
        {"mCaricoUniformeGroup", "mCaricoNastriformeBaseGroup3DRenderer", "mCaricoNastriformeBaseGroup2DRenderer"},
        {"mCaricoLineareGroup", "mCaricoLineareGroup3DRenderer", "mCaricoLineareGroup2DRenderer"},
        {"mCaricoPuntiformeGroup", "mCaricoPuntiformeGroup3DRenderer", "mCaricoPuntiformeGroup2DRenderer"},
        {"mCoppiaConcentrataGroup", "mCoppiaConcentrataGroup3DRenderer", "mCoppiaConcentrataGroup2DRenderer"},
        {"mCoppiaDistribuitaGroup", "mCoppiaDistribuitaGroup3DRenderer", "mCoppiaDistribuitaGroup2DRenderer"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.load);
        // A set, since neither the order of the renderers nor the container they come from
        // matters. The info renderer is required unconditionally; the other two are expected only
        // if their classes are registered, which keeps the test valid in a process that has just
        // some of them.
        std::set<std::string> expected{"mInfoRenderer"};
        for (const char* renderer : {row.renderer2D, row.renderer3D})
            if (Kestrum::findClass(renderer))
                expected.insert(renderer);
        // The renderers a load makes at its first forced update, in its renderer container.
        osg::ref_ptr<iGeometricGroup> load = made<iGeometricGroup>(row.load);
        ASSERT_TRUE(load.valid());
        load->forceGeometryUpdate();
        // Walks two levels: the children of the load that are groups, then their children, keeping
        // those that are renderers. The container is thus found without relying on its index or
        // name.
        std::set<std::string> renderers;
        for (unsigned int i = 0; i < load->getNumChildren(); ++i)
            if (osg::Group* container = load->getChild(i)->asGroup())
                for (unsigned int j = 0; j < container->getNumChildren(); ++j)
                    if (auto* renderer = dynamic_cast<iGeometryRenderer*>(container->getChild(j)))
                        renderers.insert(renderer->getClassName());
        EXPECT_EQ(renderers, expected);
    }
}
