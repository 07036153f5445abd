// The pile-wall plug-in's init and post-init in a host with the layer "iGeometricsLayer" and
// the materials and criteria layers of other plug-ins: ribbon, aliases, icons, property texts,
// the registrations of its classes, and the catalogue classes made creatable. The expected
// texts are this test's own copy.

#include "plugins/tests/PluginHost.h"

#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "platform/kestrum/iClass.h"

#include <gtest/gtest.h>

#include <QAction>

#include <osg/Object>
#include <osg/ref_ptr>

#include <string>
#include <vector>

namespace {

// One expected result of Kestrum::getPropertyInfo. The first two fields are the lookup key and the
// other three are the answer, compared one by one in GivesEveryPropertyItsTexts. The fields are
// filled by position from string literals, so their order here must match the rows of the table
// below.
struct TextRow {
    // The class the texts are looked up under, which may be a base of the object's own class: a
    // pPileSheetPilingGroup wall is also a pSheetPilingGroup, and "depth" stands under the latter
    // while "numpiles" stands under the former.
    const char* cls;
    const char* property;
    // Holds the raw registered text. Entities such as "&nu;" are compared as written, not as the
    // character they would be rendered to.
    const char* label;
    const char* category;
    const char* description;
};

// The comparison is exact, so spelling, units, spaces and the apostrophes used for accents all
// count: a wording changed in the plug-in has to be changed here too. The label of "combinations"
// is one space, which is not equal to an empty text. A property without a row here is simply not
// checked, so a new one needs its own row.
const TextRow texts[] = {
    {"pSheetPilingGroup", "depth", "Quota di fondo scavo [m]", "Scavo",
     "Quota di fondo scavo misurata dalla testa della paratia"},
    {"pSheetPilingGroup", "material", "Materiale", "Generici", "Materiale"},
    {"pSheetPilingGroup", "criterion", "Criterio di verifica", "Generici", "Criterio di verifica della paratia"},
    {"pPileSheetPilingGroup", "pilesection", "Sezione pali", "Geometria", "sezione dei pali"},
    {"pPileSheetPilingGroup", "pilesdistance", "Interasse pali [m]", "Geometria", "Interasse tra i pali"},
    {"pPileSheetPilingGroup", "pileslength", "Lunghezza pali [m]", "Geometria", "Lunghezza dei pali"},
    {"pPileSheetPilingGroup", "numpiles", "Numero pali", "Geometria",
     "Numero di pali da considerare nel modello di calcolo"},
    {"pPileSheetPilingGroup", "intervals", "Intervalli", "Fem",
     "Parametri per la determinazione della pressione ultima delle molle"},
    {"pPileSheetPilingGroup", "paramDis", "Parametri di disegno", "Generici", "Parametri di disegno della paratia"},
    {"pPileSheetPilingGroup", "baseTrave", "Base [m]", "Trave coronamento", "Base della trave di coronamento"},
    {"pPileSheetPilingGroup", "altezzaTrave", "Altezza [m]", "Trave coronamento",
     "Altezza della trave di coronamento"},
    {"mIsotropicMaterialGroup", "youngmod", "E [kg/mq]", "Generici", "Modulo di Young"},
    {"mIsotropicMaterialGroup", "poissonratio", "&nu;", "Generici", "Coefficiente di Poisson"},
    {"pNTSpectrumGroup", "alpha", "&alpha;", "Stato limite", "Coefficiente di deformabilita'"},
    {"pNTSpectrumGroup", "beta", "&beta;", "Stato limite", "Coefficiente di spostamento"},
    {"pCalcScenarioGroup", "combinations", " ", "Combinazioni di carico", "Combinazioni di carico"},
    {"pCalculationGroup", "scenario", "Scenario di calcolo", "Generici", "Scenario di calcolo"},
    {"pCalculationGroup", "nonseismcond", "Condizioni non sismiche", "Spinta del terreno",
     "Formulazione usata per il calcolo della spinta del terreno in condizioni non sismiche"},
    {"pCalculationGroup", "seismcond", "Condizioni sismiche", "Spinta del terreno",
     "Formulazione usata per il calcolo della spinta del terreno in condizioni sismiche"},
    {"mCalcBaseGroup", "centergrid", "Griglia dei centri", "Verifica di Stabilita' Globale", "Griglia dei centri"},
    {"pCalculationGroup", "formulation", "Formulazione", "Verifica di Stabilita' Globale",
     "Formulazione usata nella verifica di stabilita' globale"},
    {"pCalculationGroup", "widthstripe", "Ampiezza strisce [m]", "Verifica di Stabilita' Globale",
     "Ampiezza delle strisce"},
    {"pCalculationGroup", "stepradius", "Step incremento raggio [m]", "Verifica di Stabilita' Globale",
     "Incremento raggio"},
    {"pCalculationGroup", "stepMolle", "Step discretizzazione strati [m]", "Fem",
     "Lunghezza di discretizzazione strati"},
    {"pCalculationGroup", "dispLimBowles", "Deformazione snervamento [cm]", "Fem",
     "Derformazione a cui corrisponde il carico ultimo delle molle"},
    {"pCalculationGroup", "lineare", "Molle lineari", "Solutore",
     "Terreno discretizzato con molle lineari o non lineari"},
    {"pCalculationGroup", "toll_mm", "Tolleranza [mm]", "Solutore",
     "Criterio di convergenza per il solutore non lineare"},
    {"pCalculationGroup", "maxiter", "Iterazioni max", "Fem",
     "Numero massimo di iterazioni del solutore non lineare"},
    {"pAnchorMaterialGroup", "young", "Modulo di Young [kg/mq]", "Generali", "Modulo di Young"},
    {"pAnchorMaterialGroup", "poisson", "Coefficiente di Poisson", "Generali", "Coefficiente di Poisson"},
    {"mSectionGroup", "autorecalc", "Ricalcolo automatico", "Geometria",
     "Ricalcola automaticamente le proprieta' della sezione"},
    {"mSectionGroup", "recalculate", "Calcolo", "Geometria", "Ricalcola le proprieta' della sezione"},
    {"mSectionGroup", "area", "Area [mq]", "Proprieta'", "Area della sezione"},
    {"mSectionGroup", "ix", "Ix [m^4]", "Proprieta'", "Momento di inerzia rispetto a x"},
    {"mSectionGroup", "iy", "Iy [m^4]", "Proprieta'", "Momento di inerzia rispetto a y"},
    {"mSectionGroup", "rx", "Rx [m]", "Proprieta'", "Raggio di inerzia rispetto a x"},
    {"mSectionGroup", "ry", "Ry [m]", "Proprieta'", "Raggio di inerzia rispetto a y"},
    {"mSectionGroup", "wx", "Wx [m^3]", "Proprieta'", "Modulo di resitenza rispetto a x"},
    {"mSectionGroup", "wy", "Wy [m^3]", "Proprieta'", "Modulo di resitenza rispetto a y"},
    {"mRectangularSectionGroup", "base", "Base [m]", "Geometria", "Base della sezione"},
    {"mRectangularSectionGroup", "height", "Altezza [m]", "Geometria", "Altezza della sezione"},
    {"mCircularSectionGroup", "radius", "Raggio [m]", "Geometria", "Raggio della sezione"},
};

} // namespace

// Uses the log the host kept while loading, so a failure here usually explains failures in the
// tests that follow.
TEST(TolvarInit, SucceedsInTheLoader) {
    // The whole vector is compared: the two entries must come in this order, the second must end
    // in "true", and any further entry in the log fails the test too.
    EXPECT_EQ(pluginHost().log, (std::vector<std::string>{"begin libTolvar.so", "end libTolvar.so true"}));
    iPluginInfo info;
    // Fills info through the argument. The assertion ends the test when the plug-in is not found,
    // so the four texts below are never read from an unfilled record.
    ASSERT_TRUE(iApplication::getPluginInfoByName("libTolvar.so", info));
    EXPECT_EQ(info.name, "Gestore paratie di pali");
    EXPECT_EQ(info.version, "1.0.0");
    EXPECT_EQ(info.description, "Crea e gestisce paratie di pali");
    EXPECT_EQ(info.company, "Tovask");
}

TEST(TolvarInit, PutsTheWallActionIntoTheGroupParatie) {
    EXPECT_EQ(iGetClassIcon("pPileSheetPilingGroup"), ":/images/pilesheetpiling.png");
    QAction* action = Sarnet::getAction("pCreatePileSheetPilingIA");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Paratia di pali");
    EXPECT_EQ(action->statusTip(), "Crea paratia di pali");
    // Only a part of the tooltip is required, so text or markup around the phrase may change
    // freely, unlike the status tip above, which must match in full.
    EXPECT_TRUE(action->toolTip().contains("Crea una paratia di pali")) << action->toolTip().toStdString();
    // A dynamic property that was never set gives an invalid QVariant, whose string is empty, so a
    // missing "interactorClass" fails here as an ordinary mismatch.
    EXPECT_EQ(action->property("interactorClass").toString(), "pCreatePileSheetPilingIA");
    EXPECT_FALSE(action->icon().isNull());
    EXPECT_TRUE(action->shortcut().isEmpty());
    const PluginRibbon ribbon = pluginRibbon();
    EXPECT_EQ(ribbon.tabs, 1);
    EXPECT_EQ(ribbon.groups, 1);
    EXPECT_EQ(ribbon.tabTitle, "Crea");
    EXPECT_EQ(ribbon.groupTitle, "Paratie");
    // Compares pointers, not captions: the group must hold exactly one button action, and it must
    // be the same QAction object that Sarnet::getAction returned above.
    EXPECT_EQ(ribbon.buttons, std::vector<QAction*>{action});
}

TEST(TolvarInit, SetsAliasesAndHidesBetam) {
    for (const auto& [name, alias] : {std::pair{"pPileSheetPilingGroup", "Paratie di pali"},
                                      std::pair{"pNTSpectrumGroup", "Spettro NTC 2018"},
                                      std::pair{"pCalcScenarioNTGroup", "Scenario di calcolo NTC 2018"},
                                      std::pair{"pCalcScenarioECGroup", "Scenario di calcolo EC"},
                                      std::pair{"pCalculationGroup", "Calcolo"}})
        EXPECT_EQ(Kestrum::getClassAlias(std::string(name)), alias) << name;
    // The pair of checks belongs together: "alpha" of the same class must stay visible, which
    // shows that "betam" is hidden by itself and not along with its whole class.
    EXPECT_FALSE(iIsPropertyVisible("pNTSpectrumGroup", "betam"));
    EXPECT_TRUE(iIsPropertyVisible("pNTSpectrumGroup", "alpha"));
}

// Walks the table, then follows one text further, from the registry to the property of a real wall
// object.
TEST(TolvarInit, GivesEveryPropertyItsTexts) {
    for (const TextRow& row : texts) {
        // Adds the key to each failure message, for example "pSheetPilingGroup.depth" for the
        // first row; without it a mismatch would not tell which row it came from.
        SCOPED_TRACE(std::string(row.cls) + "." + row.property);
        // Declared inside the loop so that every row starts with empty strings and no text can
        // carry over from the row before.
        std::string label, category, description, further, converter;
        // An unknown class or property ends the whole test at that row, while a wrong text below
        // is only recorded and the loop goes on to the next row.
        ASSERT_TRUE(Kestrum::getPropertyInfo(row.cls, row.property, label, category, description, further, converter));
        EXPECT_EQ(label, row.label);
        EXPECT_EQ(category, row.category);
        EXPECT_EQ(description, row.description);
        EXPECT_EQ(further, "");
        EXPECT_EQ(converter, "");
    }
    // The wall's own properties (registered with its first object) show the texts.
    osg::ref_ptr<osg::Object> wall = dynamic_cast<osg::Object*>(Kestrum::newClass("pPileSheetPilingGroup"));
    // The dynamic_cast gives null both when no object was made and when it is not an osg::Object,
    // so this one check covers both cases. The ref_ptr keeps the wall alive until the test ends.
    ASSERT_TRUE(wall.valid());
    const iProperty* intervals = iClass::findClass("pPileSheetPilingGroup")->getProperty("intervals", true);
    ASSERT_NE(intervals, nullptr);
    // The same text as the label in the "intervals" row of the table, now read from the property
    // itself.
    EXPECT_EQ(intervals->getAlias(), "Intervalli");
}

TEST(TolvarInit, RegistersTheIntervalEditorAndTheWallRenderers) {
    // A missing key gives a default value at each value() call, so an absent registration shows up
    // as a failed comparison and not as a crash.
    EXPECT_EQ(iPropertyEditor::getPropertyItemsMap().value("pSpringIntervalDataArray").value(0),
              "pPropertyEditorItempSpringIntervalDataArray");
    // Probes by registering the same pair again: the refusal is the evidence that the plug-in has
    // already done it.
    EXPECT_FALSE(iPropertyEditor::registerPropertyItemClass("pSpringIntervalDataArray",
                                                            "pPropertyEditorItempSpringIntervalDataArray", ""));
    EXPECT_EQ(iPropertyEditor::getPropertyItemsMap().value("pCombinationSet").value(0),
              "pPropertyEditorItemCombinationSet");
    // A renderer pair is recorded once: a second registration of a built renderer is refused.
    for (const char* renderer : {"pPileSheetPilingGroup2DRenderer", "pPileSheetPilingGroup3DRenderer"}) {
        // A renderer whose class is not registered is passed over, so the refusal is only expected
        // of renderers this build really has.
        if (Kestrum::findClass(renderer)) {
            EXPECT_FALSE(iGeometryRendererManager::registerGeometricRenderer("pPileSheetPilingGroup", renderer, 1))
                << renderer;
        }
    }
}

// Covers both sides of post-init: the materials and criteria layers are present in the host and
// must gain classes, while "mCalcoliLayer" is absent and must stay so.
TEST(TolvarPostInit, MakesCatalogueClassesCreatableInTheLayersThatExist) {
    iNodeLayer* materials = iLayersManager::getLayer("mMaterialsLayer");
    iNodeLayer* criteria = iLayersManager::getLayer("mCriterionsLayer");
    ASSERT_NE(materials, nullptr);
    ASSERT_NE(criteria, nullptr);
    // Looks for an exact class name in the layer's list and ignores its position, so other
    // plug-ins may add classes in any order.
    auto has = [](iNodeLayer* layer, const std::string& name) {
        const auto& list = layer->getInstantiableClasses();
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    EXPECT_TRUE(has(materials, "pAnchorMaterialGroup"));
    for (const char* name : {"pVeskCriterionClsRectangularGroup", "pVeskCriterionClsCircularGroup", "pAnchorCriterionGroup"})
        EXPECT_TRUE(has(criteria, name)) << name;
    // The material keeps its own icon; the criteria take the icon of the family's criterion.
    EXPECT_EQ(iGetClassIcon("pAnchorMaterialGroup"), ":/images/material.png");
    // Compared with the family's icon as it is now, not with a fixed path, so a new picture for
    // mCriterionGroup needs no change here.
    EXPECT_EQ(iGetClassIcon("pAnchorCriterionGroup"), iGetClassIcon("mCriterionGroup"));
    EXPECT_EQ(iGetClassIcon("pVeskCriterionClsCircularGroup"), iGetClassIcon("mCriterionGroup"));
    // The key is the full type name of the property's value, template included, so it must match
    // this spelling to the character.
    EXPECT_EQ(iPropertyEditor::getPropertyItemsMap().value("osg::observer_ptr<pAnchorMaterialGroup>").value(0),
              "pPropertyEditorItempAnchorMaterialsSelector");
    EXPECT_EQ(iPropertyEditor::getPropertyItemsMap().value("osg::observer_ptr<pAnchorCriterionGroup>").value(0),
              "pPropertyEditorItempAnchorCriterionsSelector");
    // The layer must still be missing after post-init: the plug-in may skip a layer it does not
    // find but must not create it.
    EXPECT_EQ(iLayersManager::getLayer("mCalcoliLayer"), nullptr);
}
