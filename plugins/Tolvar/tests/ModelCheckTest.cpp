// The model check of the pile wall: a sound document gives no item; each spoilt part gives its
// items, with their ids, types, linked objects and texts as the user reads them, in order.

#include "TolvarCheckDocument.h"

#include "plugins/Tolvar/pPileSPExceptionBlock.h"

#include "platform/kestrum/iClass.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tolvar_test;

namespace {

// A flat copy of what the user sees of an iExceptionItem, so that whole lists can be compared at
// once, order included. The object pointer belongs to the document and is compared by address.
struct Item {
    std::string id;
    int type;
    const iNodeGroup* object;
    std::string message;
    std::string description;

    // Compares member by member, so a field added later takes part in the comparison without
    // further work.
    bool operator==(const Item&) const = default;
};

// gtest finds this through argument-dependent lookup, which is why it sits in the namespace of
// Item. Without it a failed comparison would show the bytes of the struct in place of its texts.
void PrintTo(const Item& item, std::ostream* out) {
    *out << "{" << item.id << ", " << item.type << ", " << item.object << ", \"" << item.message << "\", \""
         << item.description << "\"}";
}

// Runs the check on a new block and copies its items out before the block goes. No document is
// passed in, because the block finds the current one by itself. Call this while the fixture or Doc
// is alive, and use the object pointers no longer than that.
std::vector<Item> run() {
    auto block = std::make_unique<pPileSPExceptionBlock>();
    block->handleExceptions();
    std::vector<Item> items;
    for (const iExceptionItem& item : block->getItems()) {
        // No finding of the model check is expected to carry an interactor class. The id is
        // printed to tell which one does.
        EXPECT_TRUE(item.getIAClass().empty()) << item.getId();
        items.push_back({item.getId(), int(item.getType()), item.getObject(), item.getMessage(),
                         item.getDescription()});
    }
    return items;
}

// These three numbers must agree with the values of iExceptionItem::ItemType, since run() casts
// the type to int before the comparison.
constexpr int information = 0;
constexpr int warning = 1;
constexpr int error = 2;

// Reads the label the class holds for a property, so the expected texts follow the label tables
// and do not repeat them. The property must exist, as the result of the lookup is dereferenced
// unchecked.
std::string alias(Kestrum* object, const char* property) {
    return object->getClass()->getProperty(property, true)->getAlias();
}

// The finding of a value outside its domain: "<class alias> '<name>': Il valore di
// '<label>'=<value>, e' fuori dal dominio: deve essere <bounds> (<reason>)".
Item domainItem(iNodeGroup* object, const char* property, int type, const std::string& value,
                const std::string& bounds, const std::string& reason) {
    // The value and the bounds come in as text, because the way numbers are written is part of
    // what is tested. For "base" with "0", "maggiore di 0" and "una lunghezza è positiva", the
    // text ends in "'=0, e' fuori dal dominio: deve essere maggiore di 0 (una lunghezza è
    // positiva)".
    return {std::string("Vesk::") + property, type, object, "Valore fuori range",
            object->getClassAlias() + " '" + object->get_name() + "': Il valore di '" +
                alias(object, property) + "'=" + value + ", e' fuori dal dominio: deve essere " + bounds +
                " (" + reason + ")"};
}

class ModelCheck : public CheckDocument {};

// A document outside a test fixture, for tables of cases that each need one of their own.
struct Doc : CheckDocument {
    // TestBody() is pure virtual in gtest's Test, so this empty body is what lets a Doc be created
    // by hand. gtest calls neither SetUp() nor TearDown() on such an object, so its content must
    // come from the constructors.
    void TestBody() override {}
};

} // namespace

TEST_F(ModelCheck, ASoundModelGivesNoItemAndTheBlockIsNamed) {
    // The tables below rest on this: as the untouched document gives nothing, whatever a row
    // reports comes from its own change.
    EXPECT_EQ(run(), std::vector<Item>{});
    auto block = std::make_unique<pPileSPExceptionBlock>();
    EXPECT_EQ(block->getTitle(), "Controllo paratia");
    EXPECT_STREQ(block->getClassName(), "pPileSPExceptionBlock");
    EXPECT_STREQ(block->getParentClassName(), "pPileSPBaseExceptionBlock");
}

TEST_F(ModelCheck, WithoutWallOnlyTheWallIsReported) {
    geometrics->removeObject(wall, true);
    calculations->clearObjectSelection(); // not even the calculation is looked at
    // The extra parentheses keep the commas inside the braces from being read as separators
    // between macro arguments.
    EXPECT_EQ(run(), (std::vector<Item>{{"Vesk::nopile", error, nullptr, "Paratia non definita",
                                         "Paratia non definita. Per risolvere il problema inserire una paratia"}}));
}

// One spoilt part per row, and every item it must give, in order.
TEST(ModelCheckFindings, EachFindingHasItsIdTypeObjectAndTexts) {
    // The two wordings are named after the shape of the section, not of the criterion. A circular
    // criterion on a rectangular section is thus answered with rectWording, which asks for a
    // rectangular one.
    const std::string rectWording =
        "Alla paratia non e' stato assegnato un criterio valido per la sezione rettangolare. Per risolvere il "
        "problema selezionare un criterio per sezione rettangolare";
    const std::string circWording =
        "Alla paratia non e' stato assegnato un criterio valido per la sezione circolare. Per risolvere il "
        "problema selezionare un criterio per sezione circolare";
    const std::string seismicWarning = "Nessuna combinazione sismica. Normalmente deve essere previsto il calcolo sismico";
    const std::string serviceWarning = "Nessuna combinazione di esercizio. Normalmente devono essere previste "
                                       "combinazioni per lo stato limite di esercizio";
    struct Case {
        const char* what;
        // Changes one part of a sound document. What it creates is given a name, so that
        // expected() can find it again.
        std::function<void(Doc&)> spoil;
        // A function and not a ready list, because the items hold pointers and labels of a
        // document that does not exist yet when the table is built.
        std::function<std::vector<Item>(Doc&)> expected;
    };
    const Case cases[] = {
        {"no calculation selected", [&]([[maybe_unused]] Doc& d) { d.calculations->clearObjectSelection(); },
         [&]([[maybe_unused]] Doc& d) {
             // With no calculation there is no object to link, and nothing about the grid or the
             // scenario follows.
             return std::vector<Item>{{"Vesk::nocalculus", error, nullptr, "Calcolo non definito",
                                       "Calcolo non definito. Per risolvere il problema selezionare un solo calcolo"}};
         }},
        {"no material", [&]([[maybe_unused]] Doc& d) { d.wall->set_material(osg::observer_ptr<mMaterialGroup>()); },
         [&]([[maybe_unused]] Doc& d) {
             return std::vector<Item>{{"Vesk::pSheetNoMaterial", error, d.wall, "Materiale non assegnato",
                                       "Alla paratia non e' stato assegnato alcun materiale. Per risolvere il "
                                       "problema selezionare un materiale valido"}};
         }},
        {"material not isotropic",
         [&]([[maybe_unused]] Doc& d) { d.wall->set_material(osg::observer_ptr<mMaterialGroup>(d.add<mMaterialGroup>(d.materials, "generic"))); },
         [&]([[maybe_unused]] Doc& d) {
             // A plain mMaterialGroup does count as a material, so the id and the text differ from
             // those of a missing one.
             return std::vector<Item>{{"Vesk::pSheetNoIsoMaterial", error, d.wall, "Materiale non valido",
                                       "Alla paratia e' stato assegnato materiale non valido. Per risolvere il "
                                       "problema selezionare il materiale deve essere di tipo isotropo"}};
         }},
        {"material deleted", [&]([[maybe_unused]] Doc& d) { d.materials->removeObject(d.material, true); },
         [&]([[maybe_unused]] Doc& d) {
             // The same item as in the row where the material was unassigned: once the material is
             // deleted, the wall's link leads nowhere.
             return std::vector<Item>{{"Vesk::pSheetNoMaterial", error, d.wall, "Materiale non assegnato",
                                       "Alla paratia non e' stato assegnato alcun materiale. Per risolvere il "
                                       "problema selezionare un materiale valido"}};
         }},
        {"no criterion", [&]([[maybe_unused]] Doc& d) { d.wall->set_criterion(osg::observer_ptr<mCriterionGroup>()); },
         [&]([[maybe_unused]] Doc& d) {
             return std::vector<Item>{{"Vesk::NopVeskCriterionClsBaseGroup", error, d.wall, "Criterio non assegnato",
                                       "Alla paratia non e' stato assegnato un criterio valido. Per risolvere il "
                                       "problema selezionare un criterio valido"}};
         }},
        {"circular criterion on a rectangular section, its values still checked",
         [&]([[maybe_unused]] Doc& d) {
             auto* circular = d.add<pVeskCriterionClsCircularGroup>(d.criteria, "circ");
             // Equal limits keep the warning about the head limit out of this row, since that one
             // is given for a head limit below the other.
             circular->set_headDispLim(circular->get_jtsDispLim());
             // Puts the value exactly on its minimum. Both are 0.002, and the minimum is
             // exclusive, hence the "minore o uguale" in the expected text.
             circular->set_ecu(circular->get_ec0());
             d.wall->set_criterion(osg::observer_ptr<mCriterionGroup>(circular));
         },
         [&]([[maybe_unused]] Doc& d) {
             // The pointer used in spoil() was local to it, so the criterion is looked up by its
             // name.
             auto* circular = d.find<pVeskCriterionClsCircularGroup>(d.criteria, "circ");
             // The criterion's own values are checked before its match with the section, and a
             // mismatch does not hold those checks back.
             return std::vector<Item>{
                 {"Vesk::ecu", error, circular, "Valore fuori range",
                  "Il valore di '" + alias(circular, "ecu") + "'=0.002, e' minore o uguale del valore minimo 0.002"},
                 {"Vesk::WrongVeskCriterion", error, d.wall, "Criterio non assegnato", rectWording}};
         }},
        {"rectangular criterion on a circular section",
         [&]([[maybe_unused]] Doc& d) { d.wall->set_pilesection(mSectionObserver(d.add<mCircularSectionGroup>(d.sections, "circle"))); },
         [&]([[maybe_unused]] Doc& d) { return std::vector<Item>{{"Vesk::WrongVeskCriterion", error, d.wall, "Criterio non assegnato", circWording}}; }},
        {"no section: reported once", [&]([[maybe_unused]] Doc& d) { d.wall->set_pilesection(mSectionObserver()); },
         [&]([[maybe_unused]] Doc& d) {
             // The criterion has no section to be matched against here, and it adds no second
             // item.
             return std::vector<Item>{{"Vesk::noVesksection", error, d.wall, "Sezione non assegnata",
                                       "Alla paratia non e' stata assegnata una sezione valida. Per risolvere il "
                                       "problema selezionare una sezione valida"}};
         }},
        {"a section of no supported kind",
         [&]([[maybe_unused]] Doc& d) { d.wall->set_pilesection(mSectionObserver(d.add<mSectionGroup>(d.sections, "plain"))); },
         [&]([[maybe_unused]] Doc& d) {
             // The id is shared with the missing section, so the message and the description are
             // what tell the two cases apart.
             return std::vector<Item>{{"Vesk::noVesksection", error, d.wall, "Sezione non corretta",
                                       "Alla paratia non e' stata assegnata una sezione di tipologia errata. Per "
                                       "risolvere il problema selezionare una sezione di tipo circolare o rettangolare"}};
         }},
        {"rectangle without width", [&]([[maybe_unused]] Doc& d) { d.section->set_base(0.0); },
         [&]([[maybe_unused]] Doc& d) {
             // Two findings from one zero: the check of the shape, linked to the section and not
             // to the wall, and then the domain of the base. The first carries the id
             // wrongVesksection and not the property's, and the domain item still follows.
             return std::vector<Item>{{"Vesk::wrongVesksection", error, d.section, "Sezione rettangolare non corretta",
                                       "La sezione rettangolare sembra avere dimensioni errate"},
                                      domainItem(d.section, "base", error, "0", "maggiore di 0",
                                                 "una lunghezza è positiva")};
         }},
        {"circle without radius",
         [&]([[maybe_unused]] Doc& d) {
             auto* circle = d.add<mCircularSectionGroup>(d.sections, "circle");
             circle->set_radius(0.0);
             d.wall->set_pilesection(mSectionObserver(circle));
             // A circular section under the document's rectangular criterion would add a mismatch
             // item, so the criterion is changed as well. The equal limits set on it keep the head
             // limit warning away.
             auto* circular = d.add<pVeskCriterionClsCircularGroup>(d.criteria, "circ");
             circular->set_headDispLim(circular->get_jtsDispLim());
             d.wall->set_criterion(osg::observer_ptr<mCriterionGroup>(circular));
         },
         [&]([[maybe_unused]] Doc& d) {
             auto* circle = d.find<mCircularSectionGroup>(d.sections, "circle");
             return std::vector<Item>{{"Vesk::wrongVesksection", error, circle, "Sezione circolare non corretta",
                                       "La sezione circolare sembra avere dimensioni errate"},
                                      domainItem(circle, "radius", error, "0", "maggiore di 0", "un raggio è positivo")};
         }},
        {"no drawing parameters", [&]([[maybe_unused]] Doc& d) { d.wall->set_paramDis(osg::observer_ptr<mReinforcementSetBaseGroup>()); },
         [&]([[maybe_unused]] Doc& d) {
             return std::vector<Item>{{"Vesk::nopardis", error, d.wall, "Parametri di disegno non assegnati",
                                       "Parametri di disegno non assegnati. Assegnare un set di parametri di "
                                       "disegno adatta alla paratia corrente"}};
         }},
        {"stiffness factor falling down the wall",
         [&]([[maybe_unused]] Doc& d) { d.wall->set_intervals({{0, 0.5, 1.0}, {0, 0.5, 0.8}}); },
         [&]([[maybe_unused]] Doc& d) {
             // The last number falls from 1.0 to 0.8 between the two intervals, and the text
             // counts intervals from 1, so the second one is named. This item has no linked
             // object, whereas the next row, under the same id, links the wall.
             return std::vector<Item>{{"Vesk::badintervals", error, nullptr, "Intervalli molle paratia errati",
                                       "Il fattore di riduzione della rigidezza della molla nell'intervallo: 2 e' "
                                       "minore del valore dell'intervallo precedente"}};
         }},
        {"intervals short of the toe", [&]([[maybe_unused]] Doc& d) { d.wall->set_intervals({{0, 0.5, 1.0}, {0, 0.4, 1.0}}); },
         [&]([[maybe_unused]] Doc& d) {
             // The middle numbers add up to 0.9 here, against 1.0 in the row above. The last
             // numbers are equal, so the falling factor is not reported as well.
             return std::vector<Item>{{"Vesk::badintervals", error, d.wall, "Intervalli molle paratia errati",
                                       "Gli intervalli del terreno non coprono l'intera lunghezza di infissione"}};
         }},
        {"no grid", [&]([[maybe_unused]] Doc& d) { d.calculation->set_centergrid(mCenterGridObserver()); },
         [&]([[maybe_unused]] Doc& d) {
             // A missing grid is a warning, while a grid in the wrong place is an error in the
             // next row. The two share their id.
             return std::vector<Item>{{"Vesk::nocentergrid", warning, d.calculation, "Griglia dei centri non assegnata",
                                       "La griglia dei centri per la verifica a stabilita' globale non assegnata"}};
         }},
        {"grid below the wall head", [&]([[maybe_unused]] Doc& d) { d.grid->set_orig(osg::Vec2d(-3.0, -0.01)); },
         [&]([[maybe_unused]] Doc& d) {
             // An origin 0.01 below the level of the wall head is enough for the error. The row
             // after this one puts it exactly at 0 and expects nothing, so the bound itself is
             // allowed.
             return std::vector<Item>{{"Vesk::nocentergrid", error, d.calculation, "Griglia dei centri errata",
                                       "La griglia dei centri non puo' avere la quota minima dei centri inferiore "
                                       "alla quota massima della paratia. Assegnare un centro superiore alla "
                                       "massima quota della paratia e del profilo"}};
         }},
        {"grid at the wall head", [&]([[maybe_unused]] Doc& d) { d.grid->set_orig(osg::Vec2d(-3.0, 0.0)); },
         [&](Doc&) { return std::vector<Item>{}; }},
        {"no scenario", [&]([[maybe_unused]] Doc& d) { d.calculation->set_scenario(pScenarioObserver()); },
         [&]([[maybe_unused]] Doc& d) {
             // Without a scenario there are no combinations to look at, so none of the findings of
             // the next two rows appears.
             return std::vector<Item>{{"Vesk::noscenario", error, d.calculation, "Scenario non assegnato",
                                       "Scenario di calcolo non assegnato o non valido. Assegnare uno scenario di "
                                       "calcolo valido"}};
         }},
        {"no combination", [&]([[maybe_unused]] Doc& d) { d.scenario->set_combinations(pCombinationSet()); },
         [&]([[maybe_unused]] Doc& d) {
             // An empty set gives the error and both warnings. The warning about service
             // combinations carries the same id as the seismic one, so tell them apart by their
             // message.
             return std::vector<Item>{
                 {"Vesk::nocombs", error, d.scenario, "Scenario errato",
                  "Scenario di calcolo errato: nessuna combinazione presente"},
                 {"Vesk::nocombsisma", warning, d.scenario, "Nessuna combinazione sismica", seismicWarning},
                 {"Vesk::nocombsisma", warning, d.scenario, "Nessuna combinazione in esercizio", serviceWarning}};
         }},
        {"only a seismic combination, without spectrum or checks",
         [&]([[maybe_unused]] Doc& d) {
             pCombinationSet set;
             // The combination is a copy, so the spectrum has to be cleared before it goes into
             // the set, and the set has to be filled before the scenario receives it.
             pCombination seismic = d.combination("SLV", COMB_SEISMIC, false);
             seismic.spectrum = osg::observer_ptr<mSpettroBaseGroup>();
             set.setCombinations({seismic});
             d.scenario->set_combinations(set);
         },
         [&]([[maybe_unused]] Doc& d) {
             // Combinations are counted from 1 in the texts and quoted by name. The seismic
             // warning is gone because a seismic combination exists, even an incomplete one. The
             // warning about service combinations stays.
             return std::vector<Item>{
                 {"Vesk::nospectrum", error, d.scenario, "Spettro no definito",
                  "Nella combinazione sismica nr. 1 'SLV' non e' stato definito lo spettro"},
                 {"Vesk::nocheckincomb", warning, d.scenario, "Combinazione inefficace",
                  "Nella combinazione nr. 1 'SLV' non e' stata attivata nessuna verifica"},
                 {"Vesk::nocombsisma", warning, d.scenario, "Nessuna combinazione in esercizio", serviceWarning}};
         }},
        {"two calculations selected: the first is checked",
         [&]([[maybe_unused]] Doc& d) {
             // The calculation without a grid is created after the document's own but selected
             // before it. Its warning shows that the order of selection decides, and that a second
             // selected calculation is no finding in itself.
             d.calculations->clearObjectSelection();
             pCalculationGroup* first = d.addCalculation("first");
             first->set_centergrid(mCenterGridObserver());
             d.calculations->addObjectSelection(first);
             d.calculations->addObjectSelection(d.calculation);
         },
         [&]([[maybe_unused]] Doc& d) {
             return std::vector<Item>{{"Vesk::nocentergrid", warning, d.find<pCalculationGroup>(d.calculations, "first"),
                                       "Griglia dei centri non assegnata",
                                       "La griglia dei centri per la verifica a stabilita' globale non assegnata"}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = std::make_unique<Doc>(); // each row on a document of its own
        c.spoil(*d);
        // The change has to be made before this line. The order in which the two arguments are
        // evaluated is open in C++, which does no harm because expected() just reads the document.
        EXPECT_EQ(run(), c.expected(*d));
    }
}

// Range checks at and beyond their bounds, and the checks of the anchors.
TEST(ModelCheckRanges, BoundsTheirTextsAndTheAnchors) {
    const char* outOfRange = "Valore fuori range";
    struct Case {
        const char* what;
        std::function<void(Doc&)> spoil;
        std::function<std::vector<Item>(Doc&)> expected;
    };
    // Shared by the rows whose value lies on an allowed bound or whose check does not apply.
    auto none = [](Doc&) { return std::vector<Item>{}; };
    const Case cases[] = {
        {"excavation at the wall head", [](Doc& d) { d.wall->set_depth(0.0); }, none},
        {"no unit weight", [](Doc& d) { d.material->set_specweight(0.0); },
         [&](Doc& d) {
             // The minimum is exclusive, so 0 itself is reported, as a warning. The excavation
             // depth in the row above has an inclusive minimum and passes at 0.
             return std::vector<Item>{{"Vesk::specweight", warning, d.material, outOfRange,
                                       "Il valore di '" + alias(d.material, "specweight") +
                                           "'=0, e' minore o uguale del valore minimo 0"}};
         }},
        {"Poisson's ratio of the wall at its open bound", [](Doc& d) { d.material->set_poissonratio(0.5); },
         [&](Doc& d) {
             // The outward brackets mark an open interval, so 0.5 lies outside it. The steel of an
             // anchor has a closed interval and passes with the same 0.5 further down.
             return std::vector<Item>{{"Vesk::poissonratio", error, d.material, outOfRange,
                                       "Il valore di '" + alias(d.material, "poissonratio") +
                                           "'=0.5, e'esterno all'intervallo: ]0,0.5["}};
         }},
        {"head limit below the excavation limit, no anchor",
         [](Doc& d) {
             // The two limits are compared with each other and not with a fixed number: 1.5
             // against 3 gives the warning, and the text names the other property together with
             // its value.
             d.criterion->set_jtsDispLim(3.0);
             d.criterion->set_headDispLim(1.5);
         },
         [&](Doc& d) {
             // The limit it compares with is named, as the field it is.
             return std::vector<Item>{{"Vesk::headDispLim", warning, d.criterion, outOfRange,
                                       "Il valore di '" + alias(d.criterion, "headDispLim") +
                                           "'=1.5, e' minore di '" + alias(d.criterion, "jtsDispLim") +
                                           "' = 3"}};
         }},
        {"head limit below the excavation limit, anchored wall",
         [](Doc& d) {
             // The same limits as in the row above. The anchor is the one difference, and it
             // switches the comparison off.
             d.criterion->set_jtsDispLim(3.0);
             d.criterion->set_headDispLim(1.5);
             d.addAnchor(d.add<pAnchorMaterialGroup>(d.materials, "steel"),
                         d.add<pAnchorCriterionGroup>(d.criteria, "anchors"));
         },
         none},
        {"Poisson's ratio of an anchor at its closed bound",
         [](Doc& d) {
             auto* steel = d.add<pAnchorMaterialGroup>(d.materials, "steel");
             // Exactly on the closed upper bound, which passes both the interval check and the
             // domain of the property.
             steel->set_poisson(0.5);
             d.addAnchor(steel, d.add<pAnchorCriterionGroup>(d.criteria, "anchors"));
         },
         none},
        {"Poisson's ratio of an anchor beyond it",
         [](Doc& d) {
             auto* steel = d.add<pAnchorMaterialGroup>(d.materials, "steel");
             steel->set_poisson(0.6);
             d.addAnchor(steel, d.add<pAnchorCriterionGroup>(d.criteria, "anchors"));
         },
         [&](Doc& d) {
             // Two items for one value, unlike the pile spacing further down, where the range
             // check's finding replaces the domain's. The interval check gives a warning and the
             // domain an error, and their lower bounds differ: 0 for the first, -1 for the second.
             auto* steel = d.find<pAnchorMaterialGroup>(d.materials, "steel");
             // The check's warning outside [0, 0.5], and the domain's error: 0.6 is no Poisson
             // ratio of a steel at all (the grid refuses it typed).
             return std::vector<Item>{{"Vesk::poisson", warning, steel, outOfRange,
                                       "Il valore di '" + alias(steel, "poisson") +
                                           "'=0.6, e'esterno all'intervallo: [0,0.5]"},
                                      domainItem(steel, "poisson", error, "0.6",
                                                 "maggiore di -1 e minore o uguale a 0.5",
                                                 "il coefficiente di Poisson è tra -1 e 0.5")};
         }},
        {"an anchor without criterion: one item, no range check",
         [](Doc& d) {
             // Built by hand and not with addAnchor(), so its lengths keep their starting value.
             // They would show up in the expected list if an anchor without a criterion went on to
             // the range checks.
             osg::ref_ptr<pAnchorGroup> anchor = new pAnchorGroup; // every length 0
             anchor->set_name("bare");
             anchor->set_amat(pAnchorMaterialObserver(d.add<pAnchorMaterialGroup>(d.materials, "steel")));
             d.layer->addChildObject(d.wall, anchor.get(), true);
         },
         [](Doc& d) {
             // This is the error that collectAnchors() gives in LookupsTest.cpp, turned into an
             // item as solver messages are: hence the message "Solutore" and the error number -1
             // after the prefix.
             return std::vector<Item>{{"Vesk::xCheck::-1", error, d.layer->findObjectByName("bare"), "Solutore",
                                       "Criterio di verifica dell'ancoraggio non assegnato"}};
         }},
        {"no soil values for a bond of its own",
         [](Doc& d) {
             pAnchorGroup* anchor = d.addAnchor(d.add<pAnchorMaterialGroup>(d.materials, "steel"),
                                                d.add<pAnchorCriterionGroup>(d.criteria, "anchors"));
             // The anchor's own adhesion and friction count once the soil's are switched off. The
             // adhesion is above 0 and the friction is 0, so one value without strength is enough
             // for the warning.
             anchor->set_use_soil(false);
             anchor->set_adesion(0.0005);
             anchor->set_friction(0.0);
             anchor->set_name("own bond");
         },
         [&](Doc& d) {
             iNodeGroup* anchor = d.layer->findObjectByName("own bond");
             return std::vector<Item>{
                 {"Vesk::badanchordata", warning, anchor, "Parametri adesione errati",
                  "Sembra che i parametri di resistenza (adesione e attrito) definiti nei dati dell'ancoraggio non "
                  "abbiano valori corretti"}};
         }},
        {"a criterion shared by two anchors is checked for each",
         [](Doc& d) {
             auto* steel = d.add<pAnchorMaterialGroup>(d.materials, "steel");
             auto* shared = d.add<pAnchorCriterionGroup>(d.criteria, "anchors");
             // 1.5 lies below the lower bound of 1.6. The value belongs to the criterion, so that
             // is the object linked in the item, not the anchor that uses it.
             shared->set_csi3(1.5);
             d.addAnchor(steel, shared);
             d.addAnchor(steel, shared);
         },
         [&](Doc& d) {
             auto* shared = d.find<pAnchorCriterionGroup>(d.criteria, "anchors");
             // One item listed twice: the criterion is checked once per anchor that uses it, and
             // equal findings are not merged.
             const Item item{"Vesk::csi3", warning, shared, outOfRange,
                             "Il valore di '" + alias(shared, "csi3") + "'=1.5, e'esterno all'intervallo: [1.6,1.8]"};
             return std::vector<Item>{item, item};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = std::make_unique<Doc>();
        c.spoil(*d);
        EXPECT_EQ(run(), c.expected(*d));
    }
}

// The range checks themselves, for values that the objects' own corrections never let through
// a setter (a negative excavation depth, no tendon) and at their bounds.
TEST_F(ModelCheck, RangeChecksPassAtTheirBoundsOnlyWhenInclusive) {
    // This block has handled no document, so it holds nothing but what the eight calls below add
    // to it.
    auto block = std::make_unique<pPileSPBaseExceptionBlock>();
    using B = pPileSPExceptionBlock;
    const auto E = iExceptionItem::Error;
    // The value is passed in and not read from the wall; the property name just supplies the id
    // and the label. With the flag true the bound itself is allowed, so 0 against a minimum of 0
    // adds nothing, while -0.1 in the next call does.
    B::checkMinimum(block.get(), E, wall, "depth", 0.0, 0.0, true);
    B::checkMinimum(block.get(), E, wall, "depth", -0.1, 0.0, true);
    // The same numbers as in the first call but with an exclusive bound, so 0 is now reported. It
    // is also the one call that asks for a warning.
    B::checkMinimum(block.get(), iExceptionItem::Warning, wall, "pileslength", 0.0, 0.0, false);
    B::checkMinimumInt(block.get(), E, wall, "numpiles", 1, 1, true);
    B::checkMinimumInt(block.get(), E, wall, "numpiles", 0, 1, true);
    // 0.5 on the upper bound passes with the closed interval and fails with the open one in the
    // next call.
    B::checkInterval(block.get(), E, wall, "pilesdistance", 0.5, 0.0, 0.5, true);
    B::checkInterval(block.get(), E, wall, "pilesdistance", 0.5, 0.0, 0.5, false);
    B::checkInterval(block.get(), E, wall, "pilesdistance", 1234567.0, 0.0, 100.0, true);
    const auto& items = block->getItems();
    // Three of the eight calls pass. The count is fatal because the loop below indexes two arrays
    // of five by it.
    ASSERT_EQ(items.size(), 5u);
    // The flag shows in the wording: "minore" for an inclusive minimum, "minore o uguale" for an
    // exclusive one, and inward or outward brackets for an interval. 1234567 comes out as
    // 1.23457e+06, so numbers are written with six significant digits.
    const std::string expected[] = {
        "'=-0.1, e' minore del valore minimo 0",
        "'=0, e' minore o uguale del valore minimo 0",
        "'=0, e' minore del valore minimo 1",
        "'=0.5, e'esterno all'intervallo: ]0,0.5[",
        "'=1.23457e+06, e'esterno all'intervallo: [0,100]",
    };
    // Runs parallel to expected[], in the order of the calls that fail, so a new failing call
    // needs an entry in both.
    const char* properties[] = {"depth", "pileslength", "numpiles", "pilesdistance", "pilesdistance"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].getId(), std::string("Vesk::") + properties[i]);
        EXPECT_EQ(items[i].getObject(), wall);
        EXPECT_EQ(items[i].getMessage(), "Valore fuori range");
        EXPECT_EQ(items[i].getDescription(), "Il valore di '" + alias(wall, properties[i]) + expected[i]);
    }
    EXPECT_EQ(items[1].getType(), iExceptionItem::Warning);
}

// Values stored outside the domains the property grid holds for them (as a file or a setter can
// leave them): each reported with its object, bounds and reason, as an error, or as a warning
// where the domain only warns; a value already reported by a range check of the block is not
// reported twice. Every row on a document with a soil layer of its own.
TEST(ModelCheckDomains, EveryValueOutsideItsDomainIsReportedWithItsObjectAndReason) {
    // The soil is built in the constructor, since gtest runs no SetUp() for documents created by
    // hand.
    struct SoilDoc : Doc {
        SoilDoc() {
            // The qualified name is needed because CheckDocument has a field called layer, which
            // hides the function of the same name in Document.
            soil = add<mTerrenoGroup>(ferrow_test::Document::layer("mTerreniLayer"), "Sabbia");
            osg::ref_ptr<mStratoTerrenoGroup> stratum = new mStratoTerrenoGroup;
            // The link is an observer: the soil is held by its own layer and the stratum by the
            // geometrics, which keeps it after the local reference ends.
            stratum->set_terreno(mTerrenoObserver(soil));
            geometrics->addObject(stratum.get(), true);
        }
        mTerrenoGroup* soil = nullptr;
    };
    struct Case {
        const char* what;
        std::function<void(SoilDoc&)> spoil;
        std::function<std::vector<Item>(SoilDoc&)> expected;
    };
    const Case cases[] = {
        {"as built: nothing", [](SoilDoc&) {}, [](SoilDoc&) { return std::vector<Item>{}; }},
        {"overconsolidation ratio 0.5", [](SoilDoc& d) { d.soil->set_ocr(0.5); },
         [](SoilDoc& d) {
             // The domain starts at 1 with the bound included, so 0.5 is outside.
             return std::vector<Item>{domainItem(d.soil, "ocr", error, "0.5", "maggiore o uguale a 1",
                                                 "il grado di sovraconsolidazione non è minore di 1")};
         }},
        {"Poisson's ratio of the soil 0.6", [](SoilDoc& d) { d.soil->set_poisson(0.6); },
         [](SoilDoc& d) {
             // The range of a soil's ratio is not that of an anchor's steel: 0 is included and 0.5
             // is not, whereas the steel's runs from above -1 up to and including 0.5.
             return std::vector<Item>{domainItem(d.soil, "poisson", error, "0.6",
                                                 "maggiore o uguale a 0 e minore di 0.5",
                                                 "il coefficiente di Poisson di un terreno è tra 0 e 0.5")};
         }},
        {"negative Young's modulus of the soil", [](SoilDoc& d) { d.soil->set_youngmod(-200.0); },
         [](SoilDoc& d) {
             return std::vector<Item>{domainItem(d.soil, "youngmod", error, "-200", "maggiore di 0",
                                                 "un modulo elastico è positivo")};
         }},
        {"wall friction 35 above the soil's 30", [](SoilDoc& d) { d.soil->set_phisoilwall(35.0); },
         [](SoilDoc& d) {
             // The upper bound is not a constant but the soil's own friction angle, 30 in this
             // document. That is why 35 is refused here and why the next row accepts exactly 30.
             Item item = domainItem(
                 d.soil, "phisoilwall", error, "35", "maggiore o uguale a 0 e minore o uguale a 30",
                 "l'angolo di attrito tra terreno e paratia è tra 0 e l'angolo di attrito del terreno");
             const std::string bounds = "minore o uguale a 30";
             // A bound taken from another property is followed by that property's label. The label
             // goes in right after "minore o uguale a 30" and before the bracket that opens the
             // reason. find() has a match because the description was built from the same words
             // just above.
             item.description.insert(item.description.find(bounds) + bounds.size(),
                                     ", il valore di '" + alias(d.soil, "phi") + "'");
             return std::vector<Item>{item};
         }},
        {"wall friction equal to the soil's: accepted", [](SoilDoc& d) { d.soil->set_phisoilwall(30.0); },
         [](SoilDoc&) { return std::vector<Item>{}; }},
        {"cohesion not a number", [](SoilDoc& d) { d.soil->set_cohesion(std::nan("")); },
         [](SoilDoc& d) {
             // Comparisons with NaN are false, so a test of the form "value below minimum" would
             // let it through. The domain has to refuse it all the same, and the value is written
             // as "nan".
             return std::vector<Item>{domainItem(d.soil, "cohesion", error, "nan", "maggiore o uguale a 0",
                                                 "non può essere negativo")};
         }},
        {"negative free length of an anchor",
         [](SoilDoc& d) {
             pAnchorGroup* anchor = d.addAnchor(d.add<pAnchorMaterialGroup>(d.materials, "steel"),
                                                d.add<pAnchorCriterionGroup>(d.criteria, "anchors"));
             anchor->set_name("T1");
             // The setter keeps a negative length as it is, which is how such a value gets as far
             // as the check.
             anchor->set_freelength(-4.0);
         },
         [](SoilDoc& d) {
             // The anchor hangs under the wall as its first child, so it can be reached without a
             // search by name.
             auto* anchor = dynamic_cast<pAnchorGroup*>(d.wall->getChild(0));
             return std::vector<Item>{domainItem(anchor, "freelength", error, "-4", "maggiore o uguale a 0",
                                                 "non può essere negativo")};
         }},
        {"pile spacing 0: the block's own range check only",
         [](SoilDoc& d) { d.wall->set_pilesdistance(0.0); },
         [](SoilDoc& d) {
             // One item, in the wording of the range check. The domain of the spacing does not add
             // a second one for the same property.
             return std::vector<Item>{{"Vesk::pilesdistance", error, d.wall, "Valore fuori range",
                                       "Il valore di '" + alias(d.wall, "pilesdistance") +
                                           "'=0, e' minore o uguale del valore minimo 0"}};
         }},
        {"spring spacing 0 in the calculation's settings",
         [](SoilDoc& d) { d.calculation->set_stepMolle(0.0); },
         [](SoilDoc& d) {
             // No range check of the block has spoken for this property, so the finding comes from
             // the domain and links the calculation.
             return std::vector<Item>{domainItem(d.calculation, "stepMolle", error, "0", "maggiore di 0",
                                                 "una lunghezza è positiva")};
         }},
        {"a domain that only warns",
         [](SoilDoc& d) {
             // Replaces the domain of maxiter with 1 to 200, both included. This must happen after
             // the document is built, because building it registers the program's own domains.
             kestrum::DomainRow row{"pCalculationGroup", "maxiter", 1,   true, 200, true,
                                    "di solito bastano", nullptr,   true};
             // The domain belongs to the class and not to this document, so it outlives the row. A
             // row added after this one gets the program's domains back when its SoilDoc is built.
             kestrum::setPropertyDomain(row.className, row.property, row.domain(row.reason));
             // Above the 200 just set. The wording is that of the other domain findings, and the
             // type alone drops from error to warning.
             d.calculation->set_maxiter(500);
         },
         [](SoilDoc& d) {
             return std::vector<Item>{domainItem(d.calculation, "maxiter", warning, "500",
                                                 "maggiore o uguale a 1 e minore o uguale a 200",
                                                 "di solito bastano")};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = std::make_unique<SoilDoc>(); // registers the program's domains again
        // Runs after the constructor has put the program's domains in place, so a row may replace
        // one of them as well as spoil a value.
        c.spoil(*d);
        EXPECT_EQ(run(), c.expected(*d));
    }
}
