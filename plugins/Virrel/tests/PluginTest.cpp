// The entry points of the plug-in called in this process: the layer, the actions with their
// texts and icons, the class aliases that name the undo steps and the refusal when the layer
// name is taken by another class (no main window: the palette is skipped).

#include "plugins/Virrel/pCalculationsLayer.h"

#include "framework/gui/shell/iPluginInterface.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iLayersManager.h"
#include "platform/kestrum/iClass.h"

#include <gtest/gtest.h>

#include <QAction>

#include <memory>


namespace {

// One call of iPluginInit, then its effects are read back through three lookups: the layer from
// iLayersManager, the actions from Sarnet, the classes and their aliases from Kestrum.
TEST(VirrelPlugin, InitRegistersTheLayerTheActionsAndTheAliases) {
    // Made before iPluginInit and kept to the end of the test, though the variable is not used
    // again: the static iLayersManager calls run while it lives.
    auto manager = std::make_unique<iLayersManager>();
    ASSERT_TRUE(iPluginInit(0, nullptr));
    // The cast gives null both for a missing layer and for one of another class, so one check
    // covers both.
    EXPECT_NE(dynamic_cast<pCalculationsLayer*>(iLayersManager::getLayer("mCalcoliLayer")), nullptr);

    struct Row {
        const char* id;
        const char* text;
        const char* statusTip;
        const char* alias; // of the interactor class
    } rows[] = {
        {"Virrel::exceptionCheck", "Controllo dati...", "Controllo dati...", nullptr},
        {"Virrel::calculate", "Calcolo", "Esegui calcolo", "Calcolo"},
        {"Virrel::removecalcresults", "Elimina risultati", "Elimina i risultati per i calcoli selezionati",
         "Elimina risultati"},
        {"Virrel::diagrammi", "Diagrammi", "Visualizza diagrammi", "Diagrammi"},
        {"Virrel::relazionecalcolo", "Stampa relazione", "Stampa relazione di calcolo", "Stampa relazione di calcolo"},
        {"Virrel::armatura", "Armatura", "Armatura", "Armatura"},
    };
    for (const Row& row : rows) {
        QAction* action = Sarnet::getAction(row.id);
        // Stops the test at a missing action, since the lines below dereference it.
        ASSERT_NE(action, nullptr) << row.id;
        EXPECT_EQ(action->text(), row.text) << row.id;
        EXPECT_EQ(action->statusTip(), row.statusTip) << row.id;
        EXPECT_FALSE(action->icon().isNull()) << row.id;
        // The alias is reached through the action: "Virrel::calculate" holds "pCalculateIA" in its
        // interactorClass property, and that class must have the alias "Calcolo". A row with
        // nullptr skips this.
        if (row.alias) {
            EXPECT_EQ(Kestrum::getClassAlias(action->property("interactorClass").toString().toStdString()), row.alias)
                << row.id;
        }
    }
    // The loop compares aliases only; this pins the class name itself.
    EXPECT_EQ(Sarnet::getAction("Virrel::calculate")->property("interactorClass").toString(), "pCalculateIA");
    EXPECT_EQ(Sarnet::getAction("Virrel::risultativerifiche"), nullptr);
    EXPECT_EQ(Kestrum::getClassAlias("pCalculationsLayer"), "Calcoli");

    for (const char* name : {"pCalcControlBarItem", "pCalculateIA", "pCalculationsLayer", "pCalculationsView",
                             "pRemoveCalcResultsIA"})
        EXPECT_TRUE(Kestrum::findClass(name)) << name;

    // The braces initialise the fields, so one the call left unset would fail its comparison
    // instead of being read uninitialised.
    iPluginInfoData info{};
    iPluginInformations(&info);
    EXPECT_STREQ(info.name, "Gestore calcoli");
    EXPECT_STREQ(info.version, "1.0.0");
    EXPECT_STREQ(info.description, "Gestisce i calcoli");
}

TEST(VirrelPlugin, InitRefusesALayerNameTakenByAnotherClass) {
    auto manager = std::make_unique<iLayersManager>();
    // The name must really be taken first, or the refusal below would prove nothing.
    ASSERT_NE(iLayersManager::registerNodeLayerClass("iNodeLayer", "mCalcoliLayer"), nullptr);
    EXPECT_FALSE(iPluginInit(0, nullptr));
}

} // namespace
