// The loads plug-in's init in a host with the layer "iGeometricsLayer": ribbon, aliases, icons,
// property texts and the check, against copies of the plug-in's tables. Rows whose classes are
// not part of the process yet are refused by the registry they go to.

#include "plugins/Lorvin/tests/LorvinHost.h"

#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/interaction/iExceptionManager.h"
#include "framework/gui/widgets/iPropertyEditor.h"

#include <gtest/gtest.h>

#include <QAction>

#include <string>
#include <vector>

TEST(QuendoInit, SucceedsInTheLoader) {
    EXPECT_EQ(lorvinHost().log, (std::vector<std::string>{"begin libQuendo.so", "end libQuendo.so true"}));
    iPluginInfo info;
    ASSERT_TRUE(iApplication::getPluginInfoByName("libQuendo.so", info));
    EXPECT_EQ(info.name, "Gestore carichi");
    EXPECT_EQ(info.version, "3.0.0");
    EXPECT_EQ(info.description, "Gestisce i carichi sul terrapieno e sul muro");
}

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
    std::vector<QAction*> expected;
    for (const auto& row : actions) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(iGetClassIcon(row.iconClass), row.icon);
        QAction* action = Sarnet::getAction(row.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text().toStdString(), row.text);
        EXPECT_EQ(action->statusTip().toStdString(), row.statusTip);
        EXPECT_NE(action->toolTip().toStdString().find(row.toolTip), std::string::npos)
            << action->toolTip().toStdString();
        EXPECT_EQ(action->property("interactorClass").toString().toStdString(), row.id);
        EXPECT_FALSE(action->icon().isNull());
        EXPECT_TRUE(action->shortcut().isEmpty());
        expected.push_back(action);
    }
    const LorvinRibbon ribbon = lorvinRibbon();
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
        EXPECT_FALSE(iPropertyEditor::getPropertyItemsMap().contains("mAsseRiferimento"));
    }
}
