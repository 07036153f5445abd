// The reinforced-concrete design criteria of the wall: the defaults, the limits the slots keep,
// the records (each against bytes packed here) and copies.

#include "BrenmoTestSupport.h"

#include "family/model/mPilesCriterionGroup.h"
#include "product/model/pNTSpectrumGroup.h"
#include "product/model/pVeskCriterionClsBaseGroup.h"
#include "product/model/pVeskCriterionClsCircularGroup.h"
#include "product/model/pVeskCriterionClsRectangularGroup.h"
#include "product/model/pVeskReinforcementSetBaseGroup.h"
#include "translation/Lingwe.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace brenmo_criterion_test {

using namespace brenmo_test;

namespace {

using Base = pVeskCriterionClsBaseGroup;
using Circular = pVeskCriterionClsCircularGroup;
using Rectangular = pVeskCriterionClsRectangularGroup;

// Built with a count so that false yields one zero byte and not an empty string.
std::string boolByte(bool value) {
    return std::string(1, value ? '\1' : '\0');
}

// The 16 items of a version 1 record, as the record orders them.
struct PileItems {
    // Each value differs from the criterion's default, so an item that is not set, written or read
    // shows up. All lie within the limits, so no clamp alters them. The member order matters too,
    // as defaultPile is initialised by position.
    double etaCls = 0.9;
    std::int32_t diamFerri = 20, narms = 3, diamstaffepalo = 10;
    double stepmax = 25.0, stepmin = 8.0, stepin = 2.0;
    std::int32_t tecnologia = 2;
    bool applykishida = false;
    double jts = 4.5, head = 2.5, eta1 = 0.1, eta2 = 0.7, xi3 = 1.7, xi4 = 1.41;
    std::int32_t soil = 1;

    // Spells out the record order, which is not the property order: here the maximum step comes
    // before the minimum. The two lists contribute only their current key, eta two doubles. That
    // makes ten doubles, five ints and one byte, 101 bytes. The correlation switch is not among
    // them.
    std::string bytes() const {
        return doubleBytes(etaCls) + int32Bytes(diamFerri) + int32Bytes(narms) + int32Bytes(diamstaffepalo) +
               doubleBytes(stepmax) + doubleBytes(stepmin) + doubleBytes(stepin) + int32Bytes(tecnologia) +
               boolByte(applykishida) + doubleBytes(jts) + doubleBytes(head) + doubleBytes(eta1) +
               doubleBytes(eta2) + doubleBytes(xi3) + doubleBytes(xi4) + int32Bytes(soil);
    }
};

// The ten capping-beam items of version 2.
struct BeamItems {
    // Again different from the defaults throughout and within the limits. In this group the
    // minimum stirrup step stands before the maximum, the reverse of PileItems.
    double cover = 4.0;
    std::int32_t step = 2, diam = 18;
    double percMin = 0.3, percMax = 3.5;
    std::int32_t stirrup = 10, legs = 4;
    double stepmin = 12.0, stepmax = 28.0, stepin = 1.5;

    // Six doubles and four ints, 64 bytes, which version 2 appends directly to the items of
    // version 1.
    std::string bytes() const {
        return doubleBytes(cover) + int32Bytes(step) + int32Bytes(diam) + doubleBytes(percMin) +
               doubleBytes(percMax) + int32Bytes(stirrup) + int32Bytes(legs) + doubleBytes(stepmin) +
               doubleBytes(stepmax) + doubleBytes(stepin);
    }
};

// Reads the criterion's own record items, as the registry hands them to it.
void readBase(Base* object, const std::string& bytes, int version) {
    // Calls read directly, without an object header, so a test can choose version and bytes on its
    // own. It expects the stream to hold enough; the test of a short record therefore builds its
    // own stream.
    std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    object->read(in, version);
    EXPECT_FALSE(in.fail());
}

// Sets the values that PileItems and BeamItems hold.
void setItems(Base* c, const PileItems& p, const BeamItems& b) {
    c->set_etaCls(p.etaCls);
    c->set_diamFerri(p.diamFerri);
    c->set_narms(p.narms);
    c->set_diamstaffepalo(p.diamstaffepalo);
    c->set_stepmaxstaffepalo(p.stepmax);
    c->set_stepminstaffepalo(p.stepmin);
    c->set_stepinstaffever(p.stepin);
    // Takes the map from the criterion and changes only the key, so the criterion goes on using
    // the map it was built with.
    c->set_tecnologia(iSimpleMapListPtr(c->get_tecnologia().map, p.tecnologia));
    c->set_applykishida(p.applykishida);
    c->set_jtsDispLim(p.jts);
    c->set_headDispLim(p.head);
    c->set_eta(osg::Vec2d(p.eta1, p.eta2));
    c->set_xi3(p.xi3);
    c->set_xi4(p.xi4);
    // The list is fetched, its current index changed and the whole put back, which keeps the two
    // texts.
    iStringList soil = c->get_valoriterreno();
    soil.current = p.soil;
    c->set_valoriterreno(soil);
    c->set_copriFerroCalcolo_trave(b.cover);
    c->set_stepArmVerifiche_trave(b.step);
    c->set_diamFerri_trave(b.diam);
    c->set_percMinArmCls_trave(b.percMin);
    c->set_percMaxArmCls_trave(b.percMax);
    c->set_diamstaffe_trave(b.stirrup);
    c->set_narms_trave(b.legs);
    c->set_stepminstaffe_trave(b.stepmin);
    c->set_stepmaxstaffe_trave(b.stepmax);
    c->set_stepinstaffever_trave(b.stepin);
}

// Takes a base pointer, so the circular and rectangular criteria can be checked with it too. The
// correlation switch is left out, because records and clones treat it differently; tests check it
// separately.
void expectItems(const Base* c, const PileItems& p, const BeamItems& b) {
    EXPECT_EQ(c->get_etaCls(), p.etaCls);
    EXPECT_EQ(c->get_diamFerri(), p.diamFerri);
    EXPECT_EQ(c->get_narms(), p.narms);
    EXPECT_EQ(c->get_diamstaffepalo(), p.diamstaffepalo);
    EXPECT_EQ(c->get_stepmaxstaffepalo(), p.stepmax);
    EXPECT_EQ(c->get_stepminstaffepalo(), p.stepmin);
    EXPECT_EQ(c->get_stepinstaffever(), p.stepin);
    // The expected value is built on the family's own map, so the key is checked together with the
    // map it refers to.
    EXPECT_EQ(c->get_tecnologia(), iSimpleMapListPtr(mPilesCriterionGroup::getTechPiles(), p.tecnologia));
    EXPECT_EQ(c->get_applykishida(), p.applykishida);
    EXPECT_EQ(c->get_jtsDispLim(), p.jts);
    EXPECT_EQ(c->get_headDispLim(), p.head);
    EXPECT_EQ(c->get_eta().x(), p.eta1);
    EXPECT_EQ(c->get_eta().y(), p.eta2);
    EXPECT_EQ(c->get_xi3(), p.xi3);
    EXPECT_EQ(c->get_xi4(), p.xi4);
    EXPECT_EQ(c->get_valoriterreno().current, p.soil);
    // Only the index is in the record; the two texts have to be there still after a read.
    EXPECT_EQ(c->get_valoriterreno().list.size(), 2u);
    EXPECT_EQ(c->get_copriFerroCalcolo_trave(), b.cover);
    EXPECT_EQ(c->get_stepArmVerifiche_trave(), b.step);
    EXPECT_EQ(c->get_diamFerri_trave(), b.diam);
    EXPECT_EQ(c->get_percMinArmCls_trave(), b.percMin);
    EXPECT_EQ(c->get_percMaxArmCls_trave(), b.percMax);
    EXPECT_EQ(c->get_diamstaffe_trave(), b.stirrup);
    EXPECT_EQ(c->get_narms_trave(), b.legs);
    EXPECT_EQ(c->get_stepminstaffe_trave(), b.stepmin);
    EXPECT_EQ(c->get_stepmaxstaffe_trave(), b.stepmax);
    EXPECT_EQ(c->get_stepinstaffever_trave(), b.stepin);
}

// The defaults, in the two item groups of the record.
const PileItems defaultPile{1.0, 16, 2, 12, 20.0, 10.0, 1.0, 1, true, 3.0, 1.5, 1.0, 1.0, 1.5, 1.34, 0};
const BeamItems defaultBeam{5.0, 1, 16, 0.2, 4.0, 12, 2, 10.0, 30.0, 1.0};

// The class parts of an object record, in order.
std::vector<std::string> partNames(const std::string& record) {
    std::stringbuf buffer(record, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    // Three header fields are read and dropped only to reach the number of parts.
    in.readString();
    in.readInt();
    in.readString();
    const int parts = in.readInt();
    std::vector<std::string> names;
    // The failure check ends the loop early when the record is shorter than its part count says.
    for (int i = 0; i < parts && !in.fail(); ++i) {
        names.push_back(in.readString());
        in.readInt();
        // The payload isn't wanted, but it has to be read to reach the next name. The lower bound
        // of 0 keeps a negative length from turning into an enormous size_t.
        std::string payload(std::size_t(std::max(in.readInt(), 0)), '\0');
        in.readRaw(payload.data(), payload.size());
    }
    return names;
}

// Collects the announced values in the order of arrival. The base has_slots ends the connections
// when the object is destroyed.
struct IntChanges : sigslot::has_slots<sigslot::multi_threaded_local> {
    std::vector<int> values;
    void onChanged(Kestrum*, int value) { values.push_back(value); }
};

TEST(ProductCatalogueClasses, PropertiesRegisterInTheirOrderWithTypeAndCategory) {
    struct Property {
        const char* name;
        const char* type;
        const char* category;
    };
    struct Row {
        const char* className;
        std::vector<Property> properties;
    };
    // The order within a row is part of the expectation. Each class lists only what it adds
    // itself: the circular row has its two percentages and not the 26 properties of the base. The
    // base row also holds calcolacoeffcorr, which the record leaves out.
    const Row rows[] = {
        {"pVeskCriterionClsBaseGroup",
         {{"etaCls", "double", "Generici"},
          {"diamFerri", "int", "Armatura"},
          {"diamstaffepalo", "int", "Staffe"},
          {"narms", "int", "Staffe"},
          {"stepminstaffepalo", "double", "Staffe"},
          {"stepmaxstaffepalo", "double", "Staffe"},
          {"stepinstaffever", "double", "Staffe"},
          {"tecnologia", "iSimpleMapListPtr", "ParametriVerifica"},
          {"eta", "osg::Vec2d", "ParametriVerifica"},
          {"valoriterreno", "iStringList", "ParametriVerifica"},
          {"applykishida", "bool", "ParametriVerifica"},
          {"xi3", "double", "ParametriVerifica"},
          {"xi4", "double", "ParametriVerifica"},
          {"calcolacoeffcorr", "mCalcCoeffCorrelazione", "ParametriVerifica"},
          {"jtsDispLim", "double", "StatoLimiteServizio"},
          {"headDispLim", "double", "StatoLimiteServizio"},
          {"copriFerroCalcolo_trave", "double", "ArmaturaTrave"},
          {"stepArmVerifiche_trave", "int", "ArmaturaTrave"},
          {"diamFerri_trave", "int", "ArmaturaTrave"},
          {"percMinArmCls_trave", "double", "ArmaturaTrave"},
          {"percMaxArmCls_trave", "double", "ArmaturaTrave"},
          {"diamstaffe_trave", "int", "ArmaturaTrave"},
          {"narms_trave", "int", "ArmaturaTrave"},
          {"stepminstaffe_trave", "double", "ArmaturaTrave"},
          {"stepmaxstaffe_trave", "double", "ArmaturaTrave"},
          {"stepinstaffever_trave", "double", "ArmaturaTrave"}}},
        {"pVeskCriterionClsCircularGroup",
         {{"percMinArmCls", "double", "Armatura"}, {"percMaxArmCls", "double", "Armatura"}}},
        {"pVeskCriterionClsRectangularGroup",
         {{"diamMethod", "iSimpleMapListPtr", "ParametriVerifica"},
          {"percMinValle", "double", "Armatura"},
          {"percMaxValle", "double", "Armatura"},
          {"percMinMonte", "double", "Armatura"},
          {"percMaxMonte", "double", "Armatura"},
          {"percCompTesa", "double", "Armatura"}}},
        {"pNTSpectrumGroup", {{"alpha", "double", "AzioneSismica"}, {"beta", "double", "AzioneSismica"}}},
        {"pVeskReinforcementSetBaseGroup",
         {{"lmaxbarrepalo", "double", "Ferri"},
          {"ndiamsovpalo", "int", "Ferri"},
          {"spezzaferripalo", "bool", "Ferri"},
          {"lminferro_m", "double", "Ferri"},
          {"gancibasepalo", "bool", "Ferri"},
          {"gancitestapalo", "bool", "Ferri"},
          {"lgancipalo_cm", "double", "Ferri"},
          {"ndiamancpalo", "int", "Ferri"},
          {"copriferro_cm", "double", "Ferri"},
          {"lganciostaffepalo_cm", "double", "Staffe"},
          {"lpreganciostaffepalo_cm", "double", "Staffe"},
          {"htestoferripalo_m", "double", "Testo"},
          {"hquoteparzpalo_m", "double", "Testo"},
          {"hdiststaffepalo", "double", "Testo"},
          {"hnomesez_m", "double", "Testo"},
          {"disferripalo", "bool", "Disegno"},
          {"marcaferripalo", "bool", "Disegno"},
          {"unitaquoteferri", "iSimpleMapListPtr", "Disegno"},
          {"cifreferri", "int", "Disegno"},
          {"distanzaFerri_m", "double", "Disegno"},
          {"scala_sezioni", "double", "Disegno"},
          {"disegnoquote", "bool", "Quote"},
          {"unitaquote", "iSimpleMapListPtr", "Quote"},
          {"cifre", "int", "Quote"},
          {"htestoquotapalo_m", "double", "Quote"},
          {"dtestoquotapalo_m", "double", "Quote"},
          {"dimtrattoquotapalo_m", "double", "Quote"},
          {"distquoteoggetto_m", "double", "Quote"},
          {"copriferroTrave_cm", "double", "Trave"},
          {"lganciostaffeTrave_cm", "double", "Trave"},
          {"lpreganciostaffeTrave_cm", "double", "Trave"},
          {"scala_sezioneTrave", "double", "Trave"}}},
    };
    // One object of each class registers the properties of the class and of its bases.
    osg::ref_ptr<osg::Object> objects[] = {new Circular, new Rectangular, new pNTSpectrumGroup,
                                           new pVeskReinforcementSetBaseGroup};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        iClass* cls = iClass::findClass(row.className);
        // findClass goes by the name alone, so the objects above must exist first; the base class
        // is registered through the two criteria derived from it.
        ASSERT_NE(cls, nullptr);
        const std::vector<iProperty*> properties = cls->getProperties();
        // Fatal on purpose, since the loop below uses the same index for both lists.
        ASSERT_EQ(properties.size(), row.properties.size());
        for (std::size_t i = 0; i < properties.size(); ++i) {
            SCOPED_TRACE(row.properties[i].name);
            EXPECT_EQ(properties[i]->getName(), row.properties[i].name);
            EXPECT_EQ(properties[i]->getType(), row.properties[i].type);
            EXPECT_EQ(properties[i]->getCategory(), row.properties[i].category);
        }
    }
}

TEST(ProductCriterion, NewCriterionHoldsTheDefaults) {
    osg::ref_ptr<Base> criterion = new Base;
    expectItems(criterion.get(), defaultPile, defaultBeam);
    // Checked here because expectItems leaves the switch out.
    EXPECT_TRUE(criterion->get_calcolacoeffcorr());
    // The family's map itself, with the default technology.
    EXPECT_EQ(criterion->get_tecnologia().getMap(), mPilesCriterionGroup::getTechPiles());
    EXPECT_EQ(criterion->get_tecnologia().current, 1);
    const iStringList soil = criterion->get_valoriterreno();
    // The expected texts pass through iTranslate as well, so the comparison doesn't depend on the
    // language in use.
    EXPECT_EQ(soil.list, (std::vector<std::string>{iTranslate("Medi"), iTranslate("Minimi")}));
    EXPECT_EQ(soil.current, 0);
    EXPECT_STREQ(criterion->className(), "pVeskCriterionClsBaseGroup");
    EXPECT_EQ(criterion->getClass()->getProperty("calcolacoeffcorr", true)->getType(),
              "mCalcCoeffCorrelazione");
    EXPECT_EQ(criterion->getClass()->getProperty("eta", true)->getType(), "osg::Vec2d");
}

TEST(ProductCriterion, SlotsKeepTheLimits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A case is a setter with its value already bound, a getter and the value that must be stored.
    // The getter's double result also takes the int properties, which convert without loss.
    struct Case {
        const char* what;
        std::function<void(Base*)> set;
        std::function<double(const Base*)> get;
        double expected;
    };
    // These two turn a slot and a value into a ready call. The value is captured by copy, so the
    // reference the slot receives stays valid during the call.
    auto i = [](void (Base::*s)(const int&), int v) { return [s, v](Base* c) { (c->*s)(v); }; };
    auto d = [](void (Base::*s)(const double&), double v) { return [s, v](Base* c) { (c->*s)(v); }; };
    // Most limits are lower ones: 6 for bar diameters, 2 for legs, 1 for the verification step and
    // the xi factors, 0 for stirrups, spacings and cover. Percentages also have an upper limit of
    // 100. Values exactly on a limit are included to show that they stay as they are.
    const Case cases[] = {
        {"diamFerri 4", i(&Base::set_diamFerri, 4), &Base::get_diamFerri, 6},
        {"diamFerri 6", i(&Base::set_diamFerri, 6), &Base::get_diamFerri, 6},
        {"diamFerri_trave 5", i(&Base::set_diamFerri_trave, 5), &Base::get_diamFerri_trave, 6},
        {"narms 0", i(&Base::set_narms, 0), &Base::get_narms, 2},
        {"narms_trave 1", i(&Base::set_narms_trave, 1), &Base::get_narms_trave, 2},
        {"stepArmVerifiche_trave 0", i(&Base::set_stepArmVerifiche_trave, 0),
         &Base::get_stepArmVerifiche_trave, 1},
        {"diamstaffepalo -1", i(&Base::set_diamstaffepalo, -1), &Base::get_diamstaffepalo, 0},
        {"diamstaffe_trave -4", i(&Base::set_diamstaffe_trave, -4), &Base::get_diamstaffe_trave, 0},
        {"stepminstaffepalo -1", d(&Base::set_stepminstaffepalo, -1.0), &Base::get_stepminstaffepalo, 0.0},
        {"stepmaxstaffe_trave -2", d(&Base::set_stepmaxstaffe_trave, -2.0), &Base::get_stepmaxstaffe_trave,
         0.0},
        {"copriFerroCalcolo_trave -1", d(&Base::set_copriFerroCalcolo_trave, -1.0),
         &Base::get_copriFerroCalcolo_trave, 0.0},
        {"xi4 0.9", d(&Base::set_xi4, 0.9), &Base::get_xi4, 1.0},
        {"xi4 1.0", d(&Base::set_xi4, 1.0), &Base::get_xi4, 1.0},
        {"xi3 0.5", d(&Base::set_xi3, 0.5), &Base::get_xi3, 1.0},
        {"percMaxArmCls_trave 150", d(&Base::set_percMaxArmCls_trave, 150.0), &Base::get_percMaxArmCls_trave,
         100.0},
        {"percMaxArmCls_trave -5", d(&Base::set_percMaxArmCls_trave, -5.0), &Base::get_percMaxArmCls_trave,
         0.0},
        {"percMinArmCls_trave 100", d(&Base::set_percMinArmCls_trave, 100.0), &Base::get_percMinArmCls_trave,
         100.0},
        // No minimum is tied to its maximum, and the unlimited values take anything.
        {"stepminstaffe_trave 40", d(&Base::set_stepminstaffe_trave, 40.0), &Base::get_stepminstaffe_trave,
         40.0},
        {"jtsDispLim -2", d(&Base::set_jtsDispLim, -2.0), &Base::get_jtsDispLim, -2.0},
        {"etaCls 0", d(&Base::set_etaCls, 0.0), &Base::get_etaCls, 0.0},
    };
    // A new criterion for each case, so that no value depends on the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<Base> criterion = new Base;
        c.set(criterion.get());
        EXPECT_EQ(c.get(criterion.get()), c.expected);
    }

    osg::ref_ptr<Base> criterion = new Base;
    // The two components are bounded separately: (-0.5, 0.8) becomes (0.0, 0.8), with the valid
    // half untouched.
    criterion->set_eta(osg::Vec2d(-0.5, 0.8));
    EXPECT_EQ(criterion->get_eta(), osg::Vec2d(0.0, 0.8));
    criterion->set_eta(osg::Vec2d(0.3, -0.0001));
    EXPECT_EQ(criterion->get_eta(), osg::Vec2d(0.3, 0.0));
    // NaN compares false with any bound, so it passes the lower limit of 1.0 and is stored. Code
    // that uses these values can't take the limit as proof of a number.
    criterion->set_xi3(nan);
    EXPECT_TRUE(std::isnan(criterion->get_xi3()));
    criterion->set_calcolacoeffcorr(false);
    EXPECT_FALSE(criterion->get_calcolacoeffcorr());
}

TEST(ProductCriterion, ObserversSeeTheRawValueAndTheBound) {
    osg::ref_ptr<Base> criterion = new Base;
    IntChanges changing;
    IntChanges changed;
    // Connected after construction, hence behind the criterion's own clamp; the order of the
    // announcements below depends on that.
    criterion->diamFerriChanging.connect(&changing, &IntChanges::onChanged);
    criterion->diamFerriChanged.connect(&changed, &IntChanges::onChanged);
    criterion->set_diamFerri(4);
    EXPECT_EQ(criterion->get_diamFerri(), 6);
    // 4 is stored and announced first; the clamp, connected at construction, runs first inside
    // the changed emission of 4 and sets 6, whose changed emission reaches a later observer
    // before the rest of the emission of 4 does.
    EXPECT_EQ(changing.values, (std::vector<int>{4, 6}));
    // The last announcement is 4 although 6 is stored. An observer that needs the valid value has
    // to ask the criterion instead of keeping the argument.
    EXPECT_EQ(changed.values, (std::vector<int>{6, 4}));
    // An equal value announces nothing.
    changing.values.clear();
    // The property already holds 6, so the slot has nothing to change and stays silent.
    criterion->set_diamFerri(6);
    EXPECT_TRUE(changing.values.empty());
}

TEST(ProductCriterion, RecordHoldsTheItemsInItsOwnOrder) {
    osg::ref_ptr<Base> criterion = new Base;
    const PileItems pile;
    const BeamItems beam;
    // Sets values that are all unlike the defaults, so a default written by mistake can't match.
    setItems(criterion.get(), pile, beam);
    const Part part = partOf(recordOf(criterion.get()), "pVeskCriterionClsBaseGroup");
    ASSERT_TRUE(part.found);
    EXPECT_EQ(part.version, 2);
    // The payload must equal both groups exactly, 101 and 64 bytes, with nothing added for the
    // correlation switch.
    EXPECT_EQ(hex(part.payload), hex(pile.bytes() + beam.bytes()));
}

TEST(ProductCriterion, RecordReadsBackEveryValueButTheCorrelationSwitch) {
    osg::ref_ptr<Base> source = new Base;
    const PileItems pile;
    const BeamItems beam;
    setItems(source.get(), pile, beam);
    source->set_calcolacoeffcorr(false);
    const std::string record = recordOf(source.get());

    osg::ref_ptr<Base> copy = new Base;
    // Both objects have the switch off before the read, yet it is on afterwards. So the value
    // comes neither from the source nor from the target's earlier state: reading itself turns it
    // on.
    copy->set_calcolacoeffcorr(false);
    readRecord(copy.get(), record);
    expectItems(copy.get(), pile, beam);
    EXPECT_TRUE(copy->get_calcolacoeffcorr());
    // The texts are not stored; they match because each criterion brings the same list.
    EXPECT_EQ(copy->get_valoriterreno().list, source->get_valoriterreno().list);
}

TEST(ProductCriterion, VersionOneLeavesTheCappingBeamAndStreamValuesAreClamped) {
    osg::ref_ptr<Base> criterion = new Base;
    // Two beam values are moved off their defaults first. A version 1 read has to leave them at
    // 9.0 and 5 and must not put the defaults back.
    criterion->set_copriFerroCalcolo_trave(9.0);
    criterion->set_narms_trave(5);
    const PileItems pile;
    readBase(criterion.get(), pile.bytes(), 1);
    expectItems(criterion.get(), pile, BeamItems{9.0, 1, 16, 0.2, 4.0, 12, 5, 10.0, 30.0, 1.0});

    osg::ref_ptr<Base> fresh = new Base;
    // The same bytes into an unchanged criterion, where the beam group simply keeps its defaults.
    readBase(fresh.get(), pile.bytes(), 1);
    expectItems(fresh.get(), pile, defaultBeam);

    // One value below a lower limit, one negative component and one percentage above 100. Values
    // from a record pass the same limits as those set by a caller: -3 legs become 2, eta1 becomes
    // 0.0 and 250 becomes 100.
    PileItems bad;
    bad.narms = -3;
    bad.eta1 = -1.0;
    BeamItems badBeam;
    badBeam.percMax = 250.0;
    osg::ref_ptr<Base> clamped = new Base;
    readBase(clamped.get(), bad.bytes() + badBeam.bytes(), 2);
    EXPECT_EQ(clamped->get_narms(), 2);
    EXPECT_EQ(clamped->get_eta(), osg::Vec2d(0.0, bad.eta2));
    EXPECT_EQ(clamped->get_percMaxArmCls_trave(), 100.0);
}

TEST(ProductCriterion, ShortRecordChangesNothing) {
    osg::ref_ptr<Base> criterion = new Base;
    const PileItems pile;
    const std::string bytes = pile.bytes();
    // One byte short of the version 1 items, so the last int is incomplete, though the fifteen
    // items before it could be read in full.
    std::stringbuf buffer(bytes.substr(0, bytes.size() - 1), std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    criterion->read(in, 2);
    EXPECT_TRUE(in.fail());
    // Not even the complete items may have arrived. read has to gather the values first and set
    // them only once the stream has proved good.
    expectItems(criterion.get(), defaultPile, defaultBeam);
}

TEST(ProductCriterion, CloneHasTheValuesAndClampsItsOwnChanges) {
    osg::ref_ptr<Base> source = new Base;
    const PileItems pile;
    const BeamItems beam;
    setItems(source.get(), pile, beam);
    source->set_calcolacoeffcorr(false);
    // clone returns a plain osg::Object pointer, so the result is cast back and put straight into
    // a ref_ptr, which becomes its owner.
    osg::ref_ptr<Base> copy = dynamic_cast<Base*>(source->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_NE(copy, nullptr);
    expectItems(copy.get(), pile, beam);
    // The clone takes over the switch, whereas a record doesn't carry it.
    EXPECT_FALSE(copy->get_calcolacoeffcorr());
    // The limits work through connections made at construction, so the clone needs its own.
    // Without them 4 and -1.0 would stay as set. The source must keep its 20.
    copy->set_diamFerri(4);
    copy->set_percMinArmCls_trave(-1.0);
    EXPECT_EQ(copy->get_diamFerri(), 6);
    EXPECT_EQ(copy->get_percMinArmCls_trave(), 0.0);
    EXPECT_EQ(source->get_diamFerri(), pile.diamFerri);
}

TEST(ProductSectionCriteria, NewCriteriaHoldTheirDefaultsAndTheBase) {
    osg::ref_ptr<Circular> circular = new Circular;
    EXPECT_EQ(circular->get_percMinArmCls(), 1.0);
    EXPECT_EQ(circular->get_percMaxArmCls(), 6.0);
    // The derived criteria add their percentages and leave the base's defaults as they are.
    expectItems(circular.get(), defaultPile, defaultBeam);

    osg::ref_ptr<Rectangular> rectangular = new Rectangular;
    EXPECT_EQ(rectangular->get_percMinValle(), 0.5);
    EXPECT_EQ(rectangular->get_percMaxValle(), 3.0);
    EXPECT_EQ(rectangular->get_percMinMonte(), 0.5);
    EXPECT_EQ(rectangular->get_percMaxMonte(), 3.0);
    EXPECT_EQ(rectangular->get_percCompTesa(), 100.0);
    // The default is key 2, the last of the three texts; the keys run from 0.
    EXPECT_EQ(rectangular->get_diamMethod().current, 2);
    EXPECT_EQ(rectangular->get_diamMethod().getStrAt(2), iTranslate("Diametro equivalente"));
    EXPECT_EQ(rectangular->get_diamMethod().getStrAt(0), iTranslate("Inscritto"));
    EXPECT_EQ(rectangular->get_diamMethod().getStrAt(1), iTranslate("Circoscritto"));
    expectItems(rectangular.get(), defaultPile, defaultBeam);
    // Circular and rectangular criteria share a base but do not count as the same kind.
    EXPECT_TRUE(rectangular->isSameKindAs(rectangular.get()));
    EXPECT_FALSE(rectangular->isSameKindAs(circular.get()));
}

TEST(ProductSectionCriteria, PercentagesStayWithinZeroAndHundred) {
    using C = Circular;
    using R = Rectangular;
    // Here setter and getter are bound to one object, so cases of both classes fit into one array.
    struct Case {
        const char* what;
        std::function<void(double)> set;
        std::function<double()> get;
    };
    osg::ref_ptr<C> c = new C;
    osg::ref_ptr<R> r = new R;
    // Wraps a slot and its getter around the circular object. The plain pointer stays valid
    // because the ref_ptr outlives the cases. The getter returns a reference, but the lambda hands
    // back a copy of the value.
    auto ofC = [&](void (C::*s)(const double&), const double& (C::*g)() const, const char* name) {
        return Case{name, [=, p = c.get()](double v) { (p->*s)(v); }, [=, p = c.get()] { return (p->*g)(); }};
    };
    auto ofR = [&](void (R::*s)(const double&), const double& (R::*g)() const, const char* name) {
        return Case{name, [=, p = r.get()](double v) { (p->*s)(v); }, [=, p = r.get()] { return (p->*g)(); }};
    };
    const Case cases[] = {
        ofC(&C::set_percMinArmCls, &C::get_percMinArmCls, "percMinArmCls"),
        ofC(&C::set_percMaxArmCls, &C::get_percMaxArmCls, "percMaxArmCls"),
        ofR(&R::set_percMinValle, &R::get_percMinValle, "percMinValle"),
        ofR(&R::set_percMaxValle, &R::get_percMaxValle, "percMaxValle"),
        ofR(&R::set_percMinMonte, &R::get_percMinMonte, "percMinMonte"),
        ofR(&R::set_percMaxMonte, &R::get_percMaxMonte, "percMaxMonte"),
        ofR(&R::set_percCompTesa, &R::get_percCompTesa, "percCompTesa"),
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The order counts: 120 is cut to 100, then -1 brings the value to 0, and only then does
        // 100 show that the upper limit itself can be stored and isn't merely left over from the
        // first step.
        k.set(120.0);
        EXPECT_EQ(k.get(), 100.0);
        k.set(-1.0);
        EXPECT_EQ(k.get(), 0.0);
        k.set(100.0);
        EXPECT_EQ(k.get(), 100.0);
        k.set(std::numeric_limits<double>::quiet_NaN());
        EXPECT_TRUE(std::isnan(k.get()));
    }
    // No cross-check between a minimum and its maximum.
    r->set_percMaxMonte(3.0);
    // A minimum of 4.0 above the maximum of 3.0 is accepted as it is; whoever reads the pair must
    // be ready for that.
    r->set_percMinMonte(4.0);
    EXPECT_EQ(r->get_percMinMonte(), 4.0);
}

TEST(ProductSectionCriteria, RectangularCriteriaShareOneDiameterMap) {
    osg::ref_ptr<Rectangular> first = new Rectangular;
    osg::ref_ptr<Rectangular> second = new Rectangular;
    // Compares the pointers and not the contents: all rectangular criteria refer to the one map
    // that getDiamMethods returns. A change to it would thus reach each of them.
    EXPECT_EQ(first->get_diamMethod().getMap(), second->get_diamMethod().getMap());
    EXPECT_EQ(first->get_diamMethod().getMap(), Rectangular::getDiamMethods());
    EXPECT_EQ(second->get_diamMethod().getMap()->size(), 3u);
    osg::ref_ptr<Rectangular> copy = dynamic_cast<Rectangular*>(first->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(copy->get_diamMethod(), first->get_diamMethod());
}

TEST(ProductSectionCriteria, RecordsFollowTheBaseRecord) {
    osg::ref_ptr<Rectangular> source = new Rectangular;
    source->set_percMinValle(0.6);
    source->set_percMaxValle(2.5);
    source->set_percMinMonte(0.7);
    source->set_percMaxMonte(2.0);
    source->set_percCompTesa(50.0);
    // Key 0 differs from the default 2, so the read further down can't succeed by accident.
    source->set_diamMethod(iSimpleMapListPtr(source->get_diamMethod().map, 0));
    // xi3 belongs to the base and travels in the base's part; it shows that one record restores
    // both levels.
    source->set_xi3(1.8);
    const std::string record = recordOf(source.get());
    const std::vector<std::string> names = partNames(record);
    const auto base = std::find(names.begin(), names.end(), "pVeskCriterionClsBaseGroup");
    const auto own = std::find(names.begin(), names.end(), "pVeskCriterionClsRectangularGroup");
    // Both names must be present before their positions are compared, as a missing one would yield
    // the end iterator.
    ASSERT_NE(base, names.end());
    ASSERT_NE(own, names.end());
    EXPECT_LT(base, own);
    const Part part = partOf(record, "pVeskCriterionClsRectangularGroup");
    EXPECT_EQ(part.version, 1);
    // The order is downstream before upstream as named in the slots, Valle then Monte, minimum
    // before maximum, then percCompTesa and the key of the method without its text. The five
    // percentages are all different, so a swap is visible.
    EXPECT_EQ(hex(part.payload), hex(doubleBytes(0.6) + doubleBytes(2.5) + doubleBytes(0.7) +
                                     doubleBytes(2.0) + doubleBytes(50.0) + int32Bytes(0)));

    osg::ref_ptr<Rectangular> copy = new Rectangular;
    readRecord(copy.get(), record);
    EXPECT_EQ(copy->get_percMinValle(), 0.6);
    EXPECT_EQ(copy->get_percCompTesa(), 50.0);
    EXPECT_EQ(copy->get_diamMethod(), iSimpleMapListPtr(Rectangular::getDiamMethods(), 0));
    EXPECT_EQ(copy->get_xi3(), 1.8);

    // A percentage beyond 100 in a record reads back as 100; a key the map lacks is kept.
    osg::ref_ptr<Rectangular> clamped = new Rectangular;
    // withPart replaces only the class's own part, and the base part stays valid.
    readRecord(clamped.get(), withPart(record, "pVeskCriterionClsRectangularGroup",
                                       doubleBytes(250.0) + doubleBytes(2.5) + doubleBytes(0.7) +
                                           doubleBytes(-3.0) + doubleBytes(50.0) + int32Bytes(9)));
    EXPECT_EQ(clamped->get_percMinValle(), 100.0);
    EXPECT_EQ(clamped->get_percMaxMonte(), 0.0);
    // Key 9 is not among the map's three but is kept, unlike the percentages, which are bounded.
    // Code that looks up the text has to expect a key without an entry.
    EXPECT_EQ(clamped->get_diamMethod(), iSimpleMapListPtr(Rectangular::getDiamMethods(), 9));

    osg::ref_ptr<Circular> circular = new Circular;
    circular->set_percMaxArmCls(4.5);
    const std::string circularRecord = recordOf(circular.get());
    const std::vector<std::string> circularNames = partNames(circularRecord);
    EXPECT_LT(std::find(circularNames.begin(), circularNames.end(), "pVeskCriterionClsBaseGroup"),
              std::find(circularNames.begin(), circularNames.end(), "pVeskCriterionClsCircularGroup"));
    // Minimum before maximum: 1.0 is the untouched default, 4.5 the value set above.
    EXPECT_EQ(hex(partOf(circularRecord, "pVeskCriterionClsCircularGroup").payload),
              hex(doubleBytes(1.0) + doubleBytes(4.5)));
    osg::ref_ptr<Circular> circularCopy = new Circular;
    // The lower limit holds for the circular record as well: -2.0 reads back as 0.0, while the
    // valid 4.5 beside it is kept.
    readRecord(circularCopy.get(), withPart(circularRecord, "pVeskCriterionClsCircularGroup",
                                            doubleBytes(-2.0) + doubleBytes(4.5)));
    EXPECT_EQ(circularCopy->get_percMinArmCls(), 0.0);
    EXPECT_EQ(circularCopy->get_percMaxArmCls(), 4.5);
}

} // namespace

} // namespace brenmo_criterion_test
