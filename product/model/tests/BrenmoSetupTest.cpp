// The library's start-up: its classes register when it is loaded, and Brenmo_Init sets the
// aliases, icons and property texts once.
//
// Brenmo_Init is re-entered from a call that its run makes: this executable defines the class
// icon function itself, so the dynamic linker binds the library's calls of it here (the
// executable comes first in the lookup); the definition re-enters Brenmo_Init once, then hands
// the call on to the document model's own function.

#include "BrenmoTestSupport.h"

#include "framework/scene/document/iClassIcons.h"
#include "product/model/Brenmo.h"
#include "product/model/pAppliedConstraintGroup.h"

#include <dlfcn.h>

#include <memory>
#include <optional>
#include <utility>

namespace {
// Empty until the inner call has returned, so it also tells the icon function whether re-entry is
// still to be done. Icon calls can arrive while libraries load, before the dynamic initialisation
// of this executable; this variable and the counter below are constant-initialised, so they are
// already usable then.
std::optional<bool> reenteredResult; // what Brenmo_Init answered from inside its run
// Runs over the whole process and is not reset between tests, because Brenmo_Init does its work
// once per process: the tests compare the total, 0 before the run and 3 after it.
int iconCalls = 0;
} // namespace

namespace korrin {
// Namespace, name and parameter types must stay equal to the library's declaration. The dynamic
// linker matches the mangled symbol, so another signature would be another symbol: library calls
// would pass this definition by and the counter would stay at 0.
void iAddClassIcon(const QString& className, const QString& iconPath) {
    // Other libraries set icons too (the document model when it loads): only the product's
    // anchor icons are Brenmo_Init's.
    if (className.startsWith("pAnchor")) {
        // Counted before the re-entry, so icons set by a nested run would push the total above the
        // three the tests expect.
        ++iconCalls;
        // The first anchor icon re-enters and stores the answer; the later ones find a value and
        // skip this. The answer is stored only after the call returns, so the nested Brenmo_Init
        // has to refuse before it sets an icon, or this line would recurse.
        if (!reenteredResult)
            reenteredResult = Brenmo_Init();
    }
    using Function = void (*)(const QString&, const QString&);
    // RTLD_NEXT searches the objects after this executable in the lookup order; calling the
    // function by its name would come back here without end. The string is the mangled form of
    // this signature and has to change with it. Being static, the pointer is looked up on the
    // first call only.
    static const Function real =
        reinterpret_cast<Function>(dlsym(RTLD_NEXT, "_ZN6korrin13iAddClassIconERK7QStringS2_"));
    // A fatal assertion returns from the function, which works here because it returns void, and
    // so keeps the null pointer from being called.
    ASSERT_NE(real, nullptr) << "the document model's iAddClassIcon was not found";
    real(className, iconPath);
}
} // namespace korrin

namespace brenmo_setup_test {

using namespace brenmo_test;

namespace {

// Creates an object by class name, writes its record and looks up the part stored under that
// class. A class without fields still has a part, with an empty payload, so a missing part is a
// test failure while an empty one answers false.
bool hasOwnRecord(const std::string& className) {
    Kestrum* made = Kestrum::newClass(className);
    // A document object is reference counted; the property items are plain objects.
    osg::ref_ptr<osg::Object> object = dynamic_cast<osg::Object*>(made);
    // Exactly one of the two pointers owns the object: the cast gives null for a property item,
    // which then goes to the unique_ptr. If both held it, it would be deleted twice.
    std::unique_ptr<Kestrum> item(object ? nullptr : made);
    Part part = partOf(recordOf(made), className);
    EXPECT_TRUE(part.found) << className;
    return !part.payload.empty();
}

// The registration table: the classes of the library with their parents and versions, and
// whether their record holds fields of their own.
TEST(ProductSetup, EveryClassIsCreatedByNameRightAfterLoading) {
    // The parent is kept as a name, because that is how the registry gives it. The last field is
    // false where the class adds no data to what its parents write, as for pSpringGroup.
    struct Row {
        const char* name;
        const char* parent;
        int version;
        bool ownRecord;
    };
    const Row rows[] = {
        {"pAppliedConstraintGroup", "iGeometricGroup", 1, true},
        {"pCalcScenarioECGroup", "pCalcScenarioGroup", 1, false},
        {"pCalcScenarioGroup", "mCalcScenarioBaseGroup", 3, true},
        {"pCalcScenarioNTGroup", "pCalcScenarioGroup", 1, false},
        {"pCalculationGroup", "mCalcBaseGroup", 5, true},
        {"pConstraintBaseGroup", "pAppliedConstraintGroup", 1, true},
        {"pConstraintGroup", "pConstraintBaseGroup", 1, false},
        {"pNTSpectrumGroup", "mSpettroNTC2018Group", 1, true},
        {"pSheetPilingGroup", "mRetainingStructureGroup", 1, true},
        {"pSpringGroup", "pConstraintBaseGroup", 1, false},
        {"pVeskCriterionClsBaseGroup", "mCriterionGroup", 2, true},
        {"pVeskCriterionClsCircularGroup", "pVeskCriterionClsBaseGroup", 1, true},
        {"pVeskCriterionClsRectangularGroup", "pVeskCriterionClsBaseGroup", 1, true},
        {"pVeskReinforcementSetBaseGroup", "mReinforcementSetBaseGroup", 3, true},
        {"pAnchorGroup", "pAppliedConstraintGroup", 3, true},
        {"pAnchorMaterialGroup", "iNodeGroup", 1, true},
        {"pAnchorCriterionGroup", "iNodeGroup", 2, true},
        {"pPropertyEditorItempAnchorCriterionsSelector", "iPropertyEditorItem", 1, false},
        {"pPropertyEditorItempAnchorMaterialsSelector", "iPropertyEditorItem", 1, false},
        {"pPropertyEditorItemCombinationSet", "iPropertyEditorItem", 1, false},
    };
    // This test must come before any call of Brenmo_Init in the process, since the checks at its
    // end expect names without aliases. It is therefore defined first; a shuffled or repeated run
    // stops here.
    ASSERT_EQ(iconCalls, 0) << "Brenmo_Init ran before this test";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Kestrum* created = Kestrum::newClass(row.name);
        ASSERT_NE(created, nullptr);
        // Takes the reference that frees a document object at the end of each round; the raw
        // pointer is used for the checks until then.
        osg::ref_ptr<osg::Object> keep = dynamic_cast<osg::Object*>(created);
        std::unique_ptr<Kestrum> item(keep ? nullptr : created);
        EXPECT_STREQ(created->getClassName(), row.name);
        // className() belongs to osg::Object, so property items have no such check. For document
        // objects both naming schemes must give the registered name.
        if (keep) {
            EXPECT_STREQ(keep->className(), row.name);
        }
        iClass* cls = iClass::findClass(row.name);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->getParentName(), row.parent);
        EXPECT_EQ(cls->getVersion(), row.version);
        // The version is asked twice, from the registered class and from the object, as the two
        // answers must not drift apart.
        EXPECT_EQ(created->getClassVersion(), row.version);
        EXPECT_EQ(hasOwnRecord(row.name), row.ownRecord);
    }
    // Nothing of Brenmo_Init yet.
    EXPECT_EQ(Kestrum::getClassAlias("pAnchorGroup"), "pAnchorGroup");
    osg::ref_ptr<pAppliedConstraintGroup> element = new pAppliedConstraintGroup;
    EXPECT_EQ(element->getClass()->getProperty("dist_wall_top")->getAlias(), "dist_wall_top");
}

// The nested answer was stored by the icon function during the first run, whichever test started
// it, so these checks also hold when this test runs alone or after another one.
TEST(ProductSetup, InitRunsOnceAndRefusesReentry) {
    EXPECT_TRUE(Brenmo_Init());
    ASSERT_TRUE(reenteredResult.has_value()) << "the run made no call of the class icon function";
    // While the run is under way the answer is false, so a nested caller cannot take the set-up
    // for finished.
    EXPECT_FALSE(*reenteredResult);
    // One call each for pAnchorGroup, pAnchorCriterionGroup and pAnchorMaterialGroup; a nested run
    // that set icons would have added to it.
    EXPECT_EQ(iconCalls, 3);
    EXPECT_TRUE(Brenmo_Init());
    EXPECT_EQ(iconCalls, 3); // the second call sets nothing
}

// Calls Brenmo_Init itself, so it does not depend on the test before it; a finished set-up just
// answers true.
TEST(ProductSetup, AliasesIconsAndTextsAreInPlace) {
    ASSERT_TRUE(Brenmo_Init());
    const std::pair<const char*, const char*> aliases[] = {
        {"pAnchorGroup", "Tirante"},
        {"pAnchorCriterionGroup", "Criterio verifica tirante"},
        {"pAnchorMaterialGroup", "Materiale tirante"},
        {"pVeskCriterionClsCircularGroup", "Criterio verifica paratia sezione circolare"},
        {"pVeskCriterionClsRectangularGroup", "Criterio verifica paratia sezione rettangolare"},
        {"pVeskReinforcementSetBaseGroup", "Parametri disegno dei ferri paratia"},
    };
    for (const auto& [cls, alias] : aliases)
        EXPECT_EQ(Kestrum::getClassAlias(cls), alias) << cls;
    // Reading the icons back also shows that the replaced function handed its calls on: without
    // that the counter would be right and these paths missing.
    EXPECT_EQ(iGetClassIcon("pAnchorGroup"), ":/images/Objects/tirante.png");
    EXPECT_EQ(iGetClassIcon("pAnchorCriterionGroup"), ":/images/general/project_criterion.png");
    EXPECT_EQ(iGetClassIcon("pAnchorMaterialGroup"), ":/images/general/mat_tirante.png");
    // The wall and the constraints get no texts here.
    EXPECT_EQ(Kestrum::getClassAlias("pSheetPilingGroup"), "pSheetPilingGroup");

    osg::ref_ptr<pAppliedConstraintGroup> element = new pAppliedConstraintGroup;
    iProperty* distance = element->getClass()->getProperty("dist_wall_top");
    EXPECT_EQ(distance->getAlias(), "Distanza dalla testa [m]");
    EXPECT_EQ(distance->getCategoryAlias(), "Geometria");
    EXPECT_EQ(distance->getShortDescription(), "Distanza dalla testa della paratia");
    // The category itself keeps its untranslated key; only its alias carries the Italian text.
    EXPECT_EQ(distance->getCategory(), "Geometry");
}

TEST(ProductSetup, TheTextRecordsComeInTheirGroupOrder) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> groups = {
        {"pAppliedConstraintGroup", {"dist_wall_top"}},
        {"pAnchorGroup",
         {"amat", "acrit", "use_soil", "adesion", "friction", "cableDiam", "bulbDiam", "angleDeg",
          "freelength", "bulblength", "number", "prestress", "alphaD"}},
        {"pAnchorCriterionGroup",
         {"fyk", "gammas", "numeroProfili", "csi3", "csi4", "csiType", "soilcoefftype"}},
        {"pVeskCriterionClsBaseGroup",
         {"etaCls",
          "diamFerri",
          "tecnologia",
          "applykishida",
          "jtsDispLim",
          "headDispLim",
          "eta",
          "calcolacoeffcorr",
          "xi3",
          "xi4",
          "valoriterreno",
          "diamstaffepalo",
          "narms",
          "stepminstaffepalo",
          "stepmaxstaffepalo",
          "stepinstaffever",
          "copriFerroCalcolo_trave",
          "stepArmVerifiche_trave",
          "diamFerri_trave",
          "percMinArmCls_trave",
          "percMaxArmCls_trave",
          "diamstaffe_trave",
          "narms_trave",
          "stepminstaffe_trave",
          "stepmaxstaffe_trave",
          "stepinstaffever_trave"}},
        {"pVeskCriterionClsCircularGroup", {"percMinArmCls", "percMaxArmCls"}},
        {"pVeskCriterionClsRectangularGroup",
         {"percMinValle", "percMaxValle", "percMinMonte", "percMaxMonte", "percCompTesa", "diamMethod"}},
        {"pVeskReinforcementSetBaseGroup",
         {"lmaxbarrepalo",
          "ndiamsovpalo",
          "spezzaferripalo",
          "lminferro_m",
          "gancibasepalo",
          "gancitestapalo",
          "lgancipalo_cm",
          "ndiamancpalo",
          "copriferro_cm",
          "lganciostaffepalo_cm",
          "lpreganciostaffepalo_cm",
          "htestoferripalo_m",
          "hquoteparzpalo_m",
          "hdiststaffepalo",
          "hnomesez_m",
          "disferripalo",
          "marcaferripalo",
          "unitaquoteferri",
          "cifreferri",
          "distanzaFerri_m",
          "scala_sezioni",
          "disegnoquote",
          "unitaquote",
          "cifre",
          "htestoquotapalo_m",
          "dtestoquotapalo_m",
          "dimtrattoquotapalo_m",
          "distquoteoggetto_m",
          "copriferroTrave_cm",
          "lganciostaffeTrave_cm",
          "lpreganciostaffeTrave_cm",
          "scala_sezioneTrave"}},
    };
    // Both levels are flattened to "class.property", so one comparison catches a missing, extra,
    // doubled or moved record.
    std::vector<std::string> expected;
    for (const auto& [cls, properties] : groups)
        for (const std::string& property : properties)
            expected.push_back(cls + "." + property);
    // Checks the list above, not the library: 1 + 13 + 7 + 26 + 2 + 6 + 32 = 87. A new text record
    // needs its place in the list and a new total here.
    ASSERT_EQ(expected.size(), 87u);
    std::vector<std::string> actual;
    const brenmo::pPropertyTextRecord* records = brenmo::propertyTextRecords();
    for (std::size_t i = 0; i < brenmo::propertyTextRecordCount(); ++i)
        actual.push_back(std::string(records[i].className) + "." + records[i].property);
    EXPECT_EQ(actual, expected);

    // Only the two labels shown as they stand escape translation; the degree signs are UTF-8.
    std::vector<std::string> untranslated;
    // The brackets make a label that is a single blank visible in the comparison.
    for (std::size_t i = 0; i < brenmo::propertyTextRecordCount(); ++i)
        if (!records[i].translateLabel)
            untranslated.push_back(std::string(records[i].property) + "=[" + records[i].label + "]");
    EXPECT_EQ(untranslated, (std::vector<std::string>{"etaCls=[&eta]", "calcolacoeffcorr=[ ]"}));
    // Positions count from 0 over the flat list: 0 is dist_wall_top and 1 is amat, so 5 is
    // friction and 8 is angleDeg. A record inserted before them shifts both numbers.
    EXPECT_STREQ(records[5].label, "Attrito [\xc2\xb0]");
    EXPECT_STREQ(records[8].label, "Inclinazione [\xc2\xb0]");
}

} // namespace

} // namespace brenmo_setup_test
