// The anchors plug-in's init in a host with the layer "iGeometricsLayer": the ribbon group
// "Vincoli" with "Tirante", the anchor renderers and the anchor panel's binding. The classes of
// the anchor tool and panel may not be part of the process yet: what names them is then refused
// by the registry it goes to.

#include "plugins/tests/PluginHost.h"

#include "framework/gui/shell/iControlBarManager.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pConstraintGroup.h"
#include "product/model/pSpringGroup.h"

#include <gtest/gtest.h>

#include <QAction>

#include <set>
#include <string>
#include <vector>

namespace {

std::set<std::string> renderersOf(iGeometricGroup* object) {
    object->forceGeometryUpdate();
    std::set<std::string> out;
    for (unsigned int i = 0; i < object->getNumChildren(); ++i)
        if (osg::Group* container = object->getChild(i)->asGroup())
            for (unsigned int j = 0; j < container->getNumChildren(); ++j)
                if (auto* renderer = dynamic_cast<iGeometryRenderer*>(container->getChild(j)))
                    out.insert(renderer->getClassName());
    return out;
}

} // namespace

TEST(BevrinInit, SucceedsInTheLoader) {
    EXPECT_EQ(pluginHost().log, (std::vector<std::string>{"begin libBevrin.so", "end libBevrin.so true"}));
    iPluginInfo info;
    ASSERT_TRUE(iApplication::getPluginInfoByName("libBevrin.so", info));
    EXPECT_EQ(info.name, "Gestore vincoli");
    EXPECT_EQ(info.version, "1.0.0");
    EXPECT_EQ(info.description, "Crea e gestisce vincoli");
}

TEST(BevrinInit, PutsTiranteIntoTheGroupVincoliOfTheCreateTab) {
    QAction* action = Sarnet::getAction("pCreateAnchorGroupIA");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Tirante");
    EXPECT_EQ(action->statusTip(), "Crea un tirante");
    EXPECT_TRUE(action->toolTip().contains("Crea un tirante")) << action->toolTip().toStdString();
    EXPECT_EQ(action->property("interactorClass").toString(), "pCreateAnchorGroupIA");
    EXPECT_TRUE(action->shortcut().isEmpty());
    // The anchor class's icon, which the plug-in's resources hold.
    EXPECT_EQ(iGetClassIcon("pAnchorGroup"), ":/images/Objects/tirante.png");
    EXPECT_FALSE(action->icon().isNull());
    EXPECT_FALSE(action->icon().pixmap(32, 32).isNull());
    const PluginRibbon ribbon = pluginRibbon();
    EXPECT_EQ(ribbon.tabs, 1);
    EXPECT_EQ(ribbon.groups, 1);
    EXPECT_EQ(ribbon.tabTitle, "Crea");
    EXPECT_EQ(ribbon.groupTitle, "Vincoli");
    EXPECT_EQ(ribbon.buttons, std::vector<QAction*>{action});
}

TEST(BevrinInit, BindsTheAnchorPanelAndNamesTheUndoStep) {
    // The tool class has its panel already: a second binding is refused.
    EXPECT_FALSE(iControlBarManager::registerInteractorItemClass("pCreateAnchorGroupIA", "iOCControlBarItem"));
    EXPECT_EQ(Kestrum::getClassAlias(std::string("pCreateAnchorGroupIA")), "Crea Tirante");
}

TEST(BevrinInit, GivesAnchorsTheirRenderersAndConstraintsNone) {
    osg::ref_ptr<pAnchorGroup> anchor = new pAnchorGroup;
    EXPECT_EQ(renderersOf(anchor.get()), (std::set<std::string>{"pAnchorGroup2DRenderer", "pAnchorGroup3DRenderer"}));
    osg::ref_ptr<pConstraintGroup> constraint = new pConstraintGroup;
    osg::ref_ptr<pSpringGroup> spring = new pSpringGroup;
    EXPECT_TRUE(renderersOf(constraint.get()).empty());
    EXPECT_TRUE(renderersOf(spring.get()).empty());
    // The constraint and spring classes are made by name; no action offers them.
    for (const char* name : {"pCreateConstraintGroupIA", "pCreateSpringGroupIA", "pSpringGroup2DRenderer"}) {
        EXPECT_TRUE(Kestrum::findClass(name)) << name;
        EXPECT_FALSE(Sarnet::getMainActionsMap().value(name)) << name;
    }
}
