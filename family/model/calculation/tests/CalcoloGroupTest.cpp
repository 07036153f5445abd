// The family calculation object over a small document (a layers manager with a calculations
// layer, a scenario layer and a grid layer): its settings through the real property
// machinery, the signals of its setters and their rules, the scenario link and the ids, the
// check queries, copies, clearing, and its registration.

#include "PashetTestRecords.h"

#include "family/model/calculation/mCalcoloGroup.h"
#include "family/model/calculation/spectra/mDatiSpettroBase.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mCalcScenarioBaseGroup.h"
#include "family/model/mCenterGridGroup.h"
#include "translation/Lingwe.h"

#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <functional>
#include <latch>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

using namespace pashet_test;

namespace {

using Setting = std::variant<bool, double, iStringList, mCalcoloScenarioObserver>;

// The value of a setting read through its descriptor by the type its type name stands for.
Setting calcoloSettingOf(const mCalcoloGroup* calc, const iProperty* property) {
    const std::string& type = property->getType();
    // The setting isvalid has the type name _intbool but is read as a plain bool, so both names
    // end in the same alternative of the variant.
    if (type == "bool" || type == "_intbool")
        return property->getValue<bool>(calc);
    if (type == "double")
        return property->getValue<double>(calc);
    if (type == "iStringList")
        return property->getValue<iStringList>(calc);
    // Whatever is left is taken to be the scenario link. A setting of a new type needs its own
    // branch above, or it would be read as the wrong type here.
    return property->getValue<mCalcoloScenarioObserver>(calc);
}

// The sources go through iTranslate, so the expected lists hold the same texts as the object's own
// lists instead of the untranslated keys.
std::vector<std::string> calcoloTexts(std::initializer_list<const char*> sources) {
    std::vector<std::string> texts;
    for (const char* source : sources)
        texts.emplace_back(iTranslate(source));
    return texts;
}

// Every signal of one setting and of the object, in the order they come.
class SignalLog : public sigslot::has_slots<sigslot::multi_threaded_local> {
public:
    // Connects the object's signal and the three signals of the setting's descriptor. The typed
    // Changing and Changed signals differ by setting, so a test connects those itself. A log
    // follows one object, since _calc holds just the last one given. The has_slots base
    // disconnects the log when it is destroyed.
    void follow(mCalcoloGroup* calc, const std::string& property) {
        _calc = calc;
        calc->sigPropertyChanged.connect(this, &SignalLog::propertyChanged);
        iProperty* descriptor = calc->getClass()->getProperty(property, true);
        descriptor->sigValueChanged.connect(this, &SignalLog::descriptorValue);
        descriptor->sigObjectChanged.connect(this, &SignalLog::descriptorObject);
        descriptor->sigChanged.connect(this, &SignalLog::descriptorPlain);
    }
    void changing(Kestrum*, double v) { add("Changing " + number(v)); }
    void changed(Kestrum*, double v) { add("Changed " + number(v)); }
    // Filters by object but not by name, so a change to another setting of the same object shows
    // up in the log too.
    void propertyChanged(Kestrum* object, const char* name) {
        if (object == _calc)
            add(std::string("property ") + name);
    }
    // The descriptor belongs to the class and not to one object, so its signals can come from
    // other calculations; those are dropped.
    void descriptorValue(Kestrum* object, iProperty* p) {
        if (object == _calc)
            add("descriptor value " + p->getName());
    }
    void descriptorObject(Kestrum* object) {
        if (object == _calc)
            add("descriptor object");
    }
    // This signal carries no object and cannot be filtered. The expected lists hold no plain
    // "descriptor" entry, so the tests also establish that setting a value does not raise it.
    void descriptorPlain() { add("descriptor"); }

    std::vector<std::string> entries;

private:
    // Default stream formatting gives six significant digits, so 0.1 is logged as "0.1" and the
    // expected texts can be written by hand.
    static std::string number(double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    }
    void add(const std::string& entry) { entries.push_back(entry); }

    mCalcoloGroup* _calc = nullptr;
};

// Force-set on a descriptor while it lives.
struct ForceSet {
    iProperty* property;
    // The flag sits on the descriptor, which the objects of the class share. Leaving it on would
    // make later setters signal for unchanged values, so the destructor turns it off even when an
    // assertion leaves the test early.
    explicit ForceSet(iProperty* p) : property(p) { property->setForceSet(true); }
    ~ForceSet() { property->setForceSet(false); }
};

// A small document for each test: a layers manager with one layer for calculations, one for
// scenarios and one for grids. Tests add objects with chosen unique ids, so that links by id can
// be set up and compared exactly.
class CalcoloGroup : public testing::Test {
protected:
    // The manager is made in the initialiser list, so it exists before the static registration
    // calls in the body run. The three layer pointers have no value until then.
    CalcoloGroup() : manager(new iLayersManager) {
        calculations = iLayersManager::registerNodeLayerClass("iNodeLayer", "mCalcoliLayer");
        scenarios = iLayersManager::registerNodeLayerClass("iNodeLayer", "mScenariLayer");
        grids = iLayersManager::registerNodeLayerClass("iNodeLayer", "mCenterGridsLayer");
    }

    // The returned ref_ptr is a second owner beside the layer, so a test can still use the
    // calculation after taking it out of the document.
    osg::ref_ptr<mCalcoloGroup> addCalculation() {
        osg::ref_ptr<mCalcoloGroup> calc = new mCalcoloGroup;
        calculations->addObject(calc.get(), true);
        return calc;
    }
    // A scenario with the given unique id (which the document must not hold yet).
    osg::ref_ptr<mCalcScenarioBaseGroup> addScenario(std::int32_t uid) {
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one. A taken id is therefore reported, and the test goes on.
        EXPECT_EQ(manager->findObjectByUniqueId(uid), nullptr)
            << "the fixture needs the id " << uid << " free";
        osg::ref_ptr<mCalcScenarioBaseGroup> scenario = new mCalcScenarioBaseGroup;
        // The id is set before the scenario enters the layer, so the object joins the document
        // already carrying the number the test looks for.
        scenario->setUniqueId(uid);
        scenarios->addObject(scenario.get(), true);
        return scenario;
    }
    osg::ref_ptr<mCenterGridGroup> addGrid(std::int32_t uid) {
        EXPECT_EQ(manager->findObjectByUniqueId(uid), nullptr)
            << "the fixture needs the id " << uid << " free";
        // Same order as for a scenario: number first, then layer. The ids share one document-wide
        // lookup, so a grid must not reuse a scenario's number.
        osg::ref_ptr<mCenterGridGroup> grid = new mCenterGridGroup;
        grid->setUniqueId(uid);
        grids->addObject(grid.get(), true);
        return grid;
    }
    // The base's grid id as a reader stores it: through the base's class part of a record.
    static void storeGridUid(mCalcoloGroup* calc, std::int32_t uid) {
        // Takes the calculation's own record and swaps the payload of a single class part for the
        // four bytes of uid. The other parts are read back with the values they were written with,
        // so the object otherwise keeps its state.
        const ObjectRecord record = RecordReader(writeRecord(calc)).read();
        // A failed ASSERT here returns from this helper only; the calling test carries on and has
        // to notice through its own checks.
        ASSERT_NE(record.part("mCalcBaseGroup"), nullptr);
        readRecord(calc, withPayload(record, "mCalcBaseGroup", int32Bytes(uid)));
        ASSERT_EQ(calc->getCenterGridUid(), uid);
    }

    std::unique_ptr<iLayersManager> manager;
    iNodeLayer* calculations;
    iNodeLayer* scenarios;
    iNodeLayer* grids;
};

// One expected setting: its name, the type name and category of its descriptor, and the value a
// new object must report.
struct DefaultRow {
    const char* name;
    const char* typeName;
    const char* category;
    Setting value;
};

// Built at run time and not as a constant, because the list texts depend on the translation. The
// four section settings share one list of three texts, and formulazione has its own list of two.
std::vector<DefaultRow> calcoloDefaultTable() {
    const iStringList sections(
        calcoloTexts({"Automatica", "Verticale per il tacco", "Inclinata per il tacco e la testa"}), 0);
    const iStringList methods(calcoloTexts({"Fellenius", "Bishop"}), 0);
    return {
        {"aliquotaresistenza", "double", "VerificaScorrimento", 50.0},
        {"amplifypushwater", "bool", "Generic", true},
        {"corrtermcohesion", "bool", "Generic", true},
        {"effettoinclcarico", "bool", "VerificaCaricoLimite", true},
        {"extvolsignificativo", "double", "VerSpostamenti", 2.0},
        {"extvolsignificativodefault", "bool", "VerSpostamenti", true},
        {"fondnastriforme", "bool", "VerificaCaricoLimite", false},
        {"formulazione", "iStringList", "VerStabilitaGlobale", methods},
        {"isvalid", "_intbool", "Internal", false},
        {"kishida", "bool", "VerificaCaricoLimite", true},
        {"percshearstrpile", "double", "VerStabilitaGlobale", 20.0},
        {"profsignificativa", "double", "VerificaCaricoLimite", 1.0},
        {"profsignificativadefault", "bool", "VerificaCaricoLimite", true},
        {"rankine", "bool", "Generic", true},
        {"resistenzapassiva", "bool", "VerificaScorrimento", true},
        {"rigidwall", "bool", "Generic", false},
        {"scenario", "osg::observer_ptr<mCalcScenarioBaseGroup>", "Generic", mCalcoloScenarioObserver()},
        {"sectionpushdisp", "iStringList", "VerSpostamenti", sections},
        {"sectionpushlimload", "iStringList", "VerificaCaricoLimite", sections},
        {"sectionpushover", "iStringList", "VerRibaltamento", sections},
        {"sectionpushslid", "iStringList", "VerificaScorrimento", sections},
        {"shearstrengthpile", "bool", "VerStabilitaGlobale", true},
        {"slim", "double", "VerSpostamenti", 5.0},
        {"sottospintaidraulica", "bool", "VerificaCaricoLimite", true},
        {"stepradius", "double", "VerStabilitaGlobale", 0.5},
        {"widthstripe", "double", "VerStabilitaGlobale", 0.5},
        {"wlim", "double", "VerSpostamenti", 10.0},
    };
}

// All 27 settings by name.
std::map<std::string, Setting> calcoloSettings(const mCalcoloGroup* calc) {
    // Keyed by name, so two snapshots compare setting by setting whatever the order of
    // registration. Taking a calculation also means that one has been constructed, which is when
    // the settings get registered.
    std::map<std::string, Setting> values;
    for (iProperty* property : mCalcoloGroup::staticClass()->getProperties())
        values[property->getName()] = calcoloSettingOf(calc, property);
    return values;
}

} // namespace

// Compares a fresh calculation with the table in both directions: each row must exist in the
// class, and the counts must agree, so a setting missing from the table fails as well.
TEST_F(CalcoloGroup, ANewObjectHasEveryDefaultOfTheSettingsTable) {
    osg::ref_ptr<mCalcoloGroup> calc = addCalculation();
    EXPECT_FALSE(calc->get_isvalid());
    // -1 stands for no object in both ids.
    EXPECT_EQ(calc->getScenarioUid(), -1);
    EXPECT_EQ(calc->getCalculatedWallUid(), -1);

    const std::vector<DefaultRow> table = calcoloDefaultTable();
    // A wrong count stops the test, since with a short table the loop below would pass without
    // looking at the rest.
    ASSERT_EQ(table.size(), 27u);
    EXPECT_EQ(mCalcoloGroup::staticClass()->getProperties().size(), 27u);
    for (const DefaultRow& row : table) {
        SCOPED_TRACE(row.name);
        iProperty* property = calc->getClass()->getProperty(row.name, false); // declared by the class itself
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->getType(), row.typeName);
        EXPECT_EQ(property->getCategory(), row.category);
        // Variant equality needs the same alternative as well as the same value, so a bool read
        // where a double is expected fails even if the numbers would agree.
        EXPECT_TRUE(calcoloSettingOf(calc.get(), property) == row.value);
    }

    for (const iStringList* list : {&calc->get_sectionpushover(), &calc->get_sectionpushslid(),
                                    &calc->get_sectionpushlimload(), &calc->get_sectionpushdisp()}) {
        EXPECT_EQ(list->list.size(), 3u);
        EXPECT_EQ(list->current, 0);
    }
    EXPECT_EQ(calc->get_formulazione().list.size(), 2u);
    EXPECT_EQ(calc->get_formulazione().current, 0);

    // Input, results and the reinforcement-set input at their defaults.
    EXPECT_TRUE(calc->getDatiInput().combinations.empty());
    EXPECT_TRUE(calc->getDatiInput().conditions.empty());
    EXPECT_TRUE(calc->getDatiInput().spectra.empty());
    EXPECT_TRUE(calc->getResults().CombResults.empty());
    // Compares addresses: the accessor gives the member inside the results, not a copy, so
    // replacing the results replaces the reinforcements too.
    EXPECT_EQ(&calc->getReinforcements(), &calc->getResults().Reinforcements);
    EXPECT_FALSE(mDatiCondizione().getInertialEffects());
}

// The lower bound of stepradius is 0.1. The setter first stores and announces the value it was
// given and only then sets the corrected one, so listeners briefly see a value out of range.
TEST_F(CalcoloGroup, ASettingBelowItsRangeSignalsTheGivenValueThenTheCorrectedOne) {
    osg::ref_ptr<mCalcoloGroup> calc = addCalculation();
    SignalLog log;
    log.follow(calc.get(), "stepradius");
    // The typed signals are connected after follow, yet they come first in the log; the order of
    // entries is the order of emission between different signals.
    calc->stepradiusChanging.connect(&log, &SignalLog::changing);
    calc->stepradiusChanged.connect(&log, &SignalLog::changed);

    // 0.05 is below 0.1, so the run of five signals comes twice, once with 0.05 and once with 0.1,
    // giving ten entries.
    calc->set_stepradius(0.05);
    const std::vector<std::string> expected = {"Changing 0.05",
                                               "Changed 0.05",
                                               "property stepradius",
                                               "descriptor value stepradius",
                                               "descriptor object",
                                               "Changing 0.1",
                                               "Changed 0.1",
                                               "property stepradius",
                                               "descriptor value stepradius",
                                               "descriptor object"};
    EXPECT_EQ(log.entries, expected);
    EXPECT_EQ(calc->get_stepradius(), 0.1);
}

// Runs each row on a fresh calculation and checks both the final value and how often the change
// was announced. Two signals mean the given value and then a corrected one; one signal means the
// value was kept as given.
TEST_F(CalcoloGroup, AfterChangeRules) {
    struct Row {
        const char* name;
        std::function<void(mCalcoloGroup&)> set;
        Setting final;
        int changes; // property-changed signals of the setting
    };
    // Only lends its default lists, so the rows change the selected index while the texts stay
    // those the object itself uses.
    const osg::ref_ptr<mCalcoloGroup> probe = new mCalcoloGroup;
    const iStringList methods = probe->get_formulazione();
    iStringList index5 = methods;
    index5.current = 5;
    iStringList indexMinus1 = methods;
    indexMinus1.current = -1;
    // The index 7 lies past the three entries, yet the row expects it to be kept: unlike
    // formulazione, the section lists are not corrected.
    iStringList sections7 = probe->get_sectionpushover();
    sections7.current = 7;

    // Limits the rows pin down: percentages are held to 0 to 100, so 150 becomes 100 and -1
    // becomes 0; depths and volumes have a floor of 0.5, stripe width and radius step one of 0.1.
    // A value exactly on the floor, 0.1, is accepted with one signal. An index of 5 or -1 in the
    // two methods goes back to 0, while wlim takes even -3.
    const Row rows[] = {
        {"aliquotaresistenza", [](mCalcoloGroup& c) { c.set_aliquotaresistenza(150.0); }, 100.0, 2},
        {"aliquotaresistenza", [](mCalcoloGroup& c) { c.set_aliquotaresistenza(-1.0); }, 0.0, 2},
        {"percshearstrpile", [](mCalcoloGroup& c) { c.set_percshearstrpile(-5.0); }, 0.0, 2},
        {"percshearstrpile", [](mCalcoloGroup& c) { c.set_percshearstrpile(101.0); }, 100.0, 2},
        {"extvolsignificativo", [](mCalcoloGroup& c) { c.set_extvolsignificativo(0.2); }, 0.5, 2},
        {"profsignificativa", [](mCalcoloGroup& c) { c.set_profsignificativa(0.3); }, 0.5, 2},
        {"widthstripe", [](mCalcoloGroup& c) { c.set_widthstripe(0.05); }, 0.1, 2},
        {"stepradius", [](mCalcoloGroup& c) { c.set_stepradius(0.1); }, 0.1, 1},
        {"formulazione", [&](mCalcoloGroup& c) { c.set_formulazione(index5); }, methods, 2},
        {"formulazione", [&](mCalcoloGroup& c) { c.set_formulazione(indexMinus1); }, methods, 2},
        {"sectionpushover", [&](mCalcoloGroup& c) { c.set_sectionpushover(sections7); }, sections7, 1},
        {"wlim", [](mCalcoloGroup& c) { c.set_wlim(-3.0); }, -3.0, 1},
        // Through the property machinery, as an editor sets it.
        {"stepradius", [](mCalcoloGroup& c) { c.setPropertyValue("stepradius", 0.0); }, 0.1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        osg::ref_ptr<mCalcoloGroup> calc = addCalculation();
        int changes = 0;
        // Counts by name, so a signal for some other setting does not disturb the number. It is
        // declared after the calculation and so is destroyed, and disconnected, before the local
        // reference goes.
        struct Counter : sigslot::has_slots<sigslot::multi_threaded_local> {
            std::string name;
            int* count;
            void changed(Kestrum*, const char* n) {
                if (name == n)
                    ++*count;
            }
        } counter;
        counter.name = row.name;
        counter.count = &changes;
        calc->sigPropertyChanged.connect(&counter, &Counter::changed);
        // Changes the object only after the counter is connected; otherwise the first of the two
        // signals would be missed.
        row.set(*calc);
        EXPECT_TRUE(calcoloSettingOf(calc.get(), calc->getClass()->getProperty(row.name)) == row.final);
        EXPECT_EQ(changes, row.changes);
        // Takes the row's calculation out again, so the next row does not run in a document that
        // still holds the earlier ones.
        calculations->removeObject(calc.get(), true);
    }
}

// Setters compare with the stored value and stay silent when it is equal, unless the descriptor is
// marked force-set. The first block covers a double with its typed signals, the loop the remaining
// kinds of setting.
TEST_F(CalcoloGroup, AnUnchangedValueSignalsNothingUnlessForceSet) {
    osg::ref_ptr<mCalcoloGroup> calc = addCalculation();
    {
        SignalLog log;
        log.follow(calc.get(), "stepradius");
        calc->stepradiusChanging.connect(&log, &SignalLog::changing);
        calc->stepradiusChanged.connect(&log, &SignalLog::changed);
        // These four calls repeat the defaults: 0.5, true, the current list and an empty scenario
        // link.
        calc->set_stepradius(0.5);
        calc->set_kishida(true);
        calc->set_formulazione(calc->get_formulazione());
        calc->set_scenario(mCalcoloScenarioObserver());
        // Although the log follows stepradius, its property entries are not filtered by name, so
        // an announcement from any of the four calls would appear here.
        EXPECT_TRUE(log.entries.empty());

        ForceSet force(calc->getClass()->getProperty("stepradius"));
        // One run of five signals and no second: 0.5 is in range, so no correction follows the
        // forced set.
        calc->set_stepradius(0.5);
        const std::vector<std::string> once = {"Changing 0.5", "Changed 0.5", "property stepradius",
                                               "descriptor value stepradius", "descriptor object"};
        EXPECT_EQ(log.entries, once);
    }
    // The other types with force-set.
    for (const char* name : {"kishida", "formulazione", "scenario", "isvalid"}) {
        SCOPED_TRACE(name);
        SignalLog log;
        // No typed signal is connected in this loop, so three entries are expected for each
        // setting where stepradius gave five.
        log.follow(calc.get(), name);
        ForceSet force(calc->getClass()->getProperty(name));
        if (std::string(name) == "kishida")
            calc->set_kishida(true);
        else if (std::string(name) == "formulazione")
            calc->set_formulazione(calc->get_formulazione());
        else if (std::string(name) == "scenario")
            calc->set_scenario(mCalcoloScenarioObserver());
        else
            calc->set_isvalid(false);
        const std::vector<std::string> once = {std::string("property ") + name,
                                               std::string("descriptor value ") + name, "descriptor object"};
        EXPECT_EQ(log.entries, once);
    }
}

// Follows the stored scenario id through linking, relinking and the destruction of the scenario.
// The setter keeps the id in step with the link, but the id outlives the link when the target
// dies.
TEST_F(CalcoloGroup, TheScenarioIdFollowsTheLink) {
    osg::ref_ptr<mCalcScenarioBaseGroup> scenario = addScenario(12);
    osg::ref_ptr<mCalcoloGroup> calc = addCalculation();
    // Setting an empty link on an object without one must not turn the id into anything but -1.
    calc->set_scenario(mCalcoloScenarioObserver());
    EXPECT_EQ(calc->getScenarioUid(), -1);

    std::vector<std::int32_t> seenWhileChanging;
    // Reads the id from inside the Changing signal, which shows the state in the middle of the
    // setter and not just before and after it.
    struct Watch : sigslot::has_slots<sigslot::multi_threaded_local> {
        mCalcoloGroup* calc;
        std::vector<std::int32_t>* seen;
        int changed = 0;
        void onChanging(Kestrum*, mCalcoloScenarioObserver) { seen->push_back(calc->getScenarioUid()); }
        void onChanged(Kestrum*, mCalcoloScenarioObserver) { ++changed; }
    } watch;
    watch.calc = calc.get();
    watch.seen = &seenWhileChanging;
    calc->scenarioChanging.connect(&watch, &Watch::onChanging);
    calc->scenarioChanged.connect(&watch, &Watch::onChanged);

    // The id is taken from the scenario itself, so it is 12 here without a call to setScenarioUid.
    calc->set_scenario(mCalcoloScenarioObserver(scenario.get()));
    EXPECT_EQ(calc->get_scenario().get(), scenario.get());
    EXPECT_EQ(calc->getScenarioUid(), 12);
    calc->set_scenario(mCalcoloScenarioObserver(scenario.get())); // the same scenario: nothing
    EXPECT_EQ(watch.changed, 1);
    // Before a change the id is -1 already.
    osg::ref_ptr<mCalcScenarioBaseGroup> other = addScenario(13);
    calc->set_scenario(mCalcoloScenarioObserver(other.get()));
    // The second change started from id 12, yet the listener saw -1: the old id is cleared before
    // Changing is raised, and the new one, 13, is stored afterwards.
    EXPECT_EQ(seenWhileChanging, (std::vector<std::int32_t>{-1, -1}));
    EXPECT_EQ(calc->getScenarioUid(), 13);
    // Third change, back to 12, so that the scenario about to be destroyed is the one linked.
    calc->set_scenario(mCalcoloScenarioObserver(scenario.get()));
    EXPECT_EQ(watch.changed, 3);

    // A scenario destroyed while linked: the link empties without a signal, the id stays.
    scenarios->removeObject(scenario.get(), true);
    // The layer and this pointer were the owners; the calculation merely observes. Dropping the
    // second reference destroys the scenario and empties the link.
    scenario = nullptr;
    EXPECT_FALSE(calc->get_scenario().valid());
    EXPECT_EQ(calc->getScenarioUid(), 12);
    EXPECT_EQ(watch.changed, 3);
    // Nothing has that id now, so resolving leaves the empty link and the id.
    calc->resolveLinks();
    EXPECT_FALSE(calc->get_scenario().valid());
    EXPECT_EQ(calc->getScenarioUid(), 12);
}

// Renumbering acts on the ids that refer to document objects through links. All three ids are set
// to the same number, so that any difference afterwards comes from the rule and not from the
// values.
TEST_F(CalcoloGroup, UpdateTargetUidRenumbersTheScenarioAndTheGridButNotTheWall) {
    osg::ref_ptr<mCalcoloGroup> calc = addCalculation();
    calc->setScenarioUid(12);
    storeGridUid(calc.get(), 12);
    calc->setCalculatedWallUid(12);

    // No id equals 7, so nothing may change; a renumbering that ignored the old id would give 8
    // here.
    calc->updateTargetUid(7, 8);
    EXPECT_EQ(calc->getScenarioUid(), 12);
    EXPECT_EQ(calc->getCenterGridUid(), 12);

    // Scenario and grid move from 12 to 40. The id of the calculated wall also matches 12 but has
    // to stay.
    calc->updateTargetUid(12, 40);
    EXPECT_EQ(calc->getScenarioUid(), 40);
    EXPECT_EQ(calc->getCenterGridUid(), 40);
    EXPECT_EQ(calc->getCalculatedWallUid(), 12);
}

// resolveLinks looks up each stored id in the document and binds the object only if its class
// fits. A miss leaves the link empty and the id as it was, so nothing is lost for a later attempt.
TEST_F(CalcoloGroup, ResolveLinksBindsOnlyObjectsOfTheRightClass) {
    osg::ref_ptr<mCalcScenarioBaseGroup> scenario = addScenario(61);
    osg::ref_ptr<mCenterGridGroup> grid = addGrid(62);
    // Makes sure that the third row really tests an id that nothing carries; otherwise it would
    // only repeat the case of a wrong class.
    ASSERT_EQ(manager->findObjectByUniqueId(63), nullptr);
    // The ids to store, then the links expected after resolving; a null pointer means that the
    // link must stay empty.
    struct Row {
        std::int32_t scenarioUid, gridUid;
        mCalcScenarioBaseGroup* scenarioLink;
        mCenterGridGroup* gridLink;
    };
    const Row rows[] = {
        {61, 62, scenario.get(), grid.get()}, // each id names an object of its class
        {62, 61, nullptr, nullptr},           // each names an object of the other class
        {63, 63, nullptr, nullptr},           // neither names anything
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scenarioUid);
        osg::ref_ptr<mCalcoloGroup> calc = addCalculation();
        calc->setScenarioUid(row.scenarioUid);
        storeGridUid(calc.get(), row.gridUid);
        // Storing an id does not look anything up, so both links are still empty until
        // resolveLinks runs.
        EXPECT_FALSE(calc->get_scenario().valid());
        EXPECT_FALSE(calc->get_centergrid().valid());

        calc->resolveLinks();
        EXPECT_EQ(calc->get_scenario().get(), row.scenarioLink);
        // Checked for the misses too: in the second row the scenario id stays 62, though 62 is a
        // grid.
        EXPECT_EQ(calc->getScenarioUid(), row.scenarioUid);
        EXPECT_EQ(calc->get_centergrid().get(), row.gridLink);
        EXPECT_EQ(calc->getCenterGridUid(), row.gridUid);
        calculations->removeObject(calc.get(), true);
    }

    // An object outside the document finds nothing.
    osg::ref_ptr<mCalcoloGroup> loose = new mCalcoloGroup;
    loose->setScenarioUid(61);
    loose->resolveLinks();
    EXPECT_FALSE(loose->get_scenario().valid());
    EXPECT_EQ(loose->getScenarioUid(), 61);
}

namespace {

// Sets the combination's flag of the check type, as the table of check types assigns it.
void calcoloSetFlag(mCombFramework& c, int type, bool on) {
    // The numbers are those later cast to mTipologieVerifica. A number outside 0 to 7 changes no
    // flag.
    switch (type) {
    case 0:
        c.setStrutturale(on);
        break;
    case 1:
        c.setRibaltamento(on);
        break;
    case 2:
        c.setScorrimento(on);
        break;
    case 3:
        c.setCaricoLimite(on);
        break;
    case 4:
        c.setStabilitaGlobale(on);
        break;
    case 5:
        c.setTensioniesercizio(on);
        break;
    case 6:
        c.setFessurazione(on);
        break;
    case 7:
        c.setSpostamenti(on);
        break;
    default:
        break;
    }
}

mCombFramework calcoloCombinationWith(std::initializer_list<int> types) {
    mCombFramework c;
    // Clears the eight flags first, so the result depends on the given types alone and not on what
    // a new combination starts with. For {0, 3} flags 0 and 3 end up on and the other six off.
    for (int t = 0; t < 8; ++t)
        calcoloSetFlag(c, t, false);
    for (int t : types)
        calcoloSetFlag(c, t, true);
    return c;
}

} // namespace

// Without a combination index the query asks whether any combination has the flag; with an index
// it asks that one alone. A type or index out of range answers false and is not an error.
TEST_F(CalcoloGroup, GetIsExecuteReadsTheCombinationFlags) {
    struct Row {
        std::vector<mCombFramework> combinations;
        int type;
        int combination; // -2: the form without a combination
        bool answer;
    };
    const mCombFramework none = calcoloCombinationWith({});
    const mCombFramework sliding = calcoloCombinationWith({tvScorrimento});
    const mCombFramework all = calcoloCombinationWith({0, 1, 2, 3, 4, 5, 6, 7});
    // Combinations with every flag on make the range rows meaningful: index 3 of three, index -1,
    // and types 8 and -1 must give false although each flag that exists is set. In the sliding
    // rows only the third combination has the flag, so index 2 gives true and index 1 false.
    const std::vector<Row> rows = {
        {{}, tvScorrimento, -2, false},
        {{none, none, sliding}, tvScorrimento, -2, true},
        {{none, none, none}, tvScorrimento, -2, false},
        {{all, all, all}, tvScorrimento, 3, false},
        {{all, all, all}, tvScorrimento, -1, false},
        {{none, none, sliding}, tvScorrimento, 2, true},
        {{none, none, sliding}, tvScorrimento, 1, false},
        {{all, all, all}, 8, -2, false},
        {{all, all, all}, 8, 0, false},
        {{all, all, all}, -1, -2, false},
    };
    osg::ref_ptr<mCalcoloGroup> calc = addCalculation();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Replaces the whole list, so no combination of an earlier row is left to influence the
        // answer.
        calc->getDatiInput().combinations = rows[i].combinations;
        const auto type = mTipologieVerifica(rows[i].type);
        // -2 marks the form without an index because -1 is itself an index under test.
        const bool answer = rows[i].combination == -2 ? calc->getIsExecute(type)
                                                      : calc->getIsExecute(type, rows[i].combination);
        EXPECT_EQ(answer, rows[i].answer);
    }

    // One combination with a single flag answers for its own type only.
    for (int flag = 0; flag < 8; ++flag) {
        SCOPED_TRACE(flag);
        calc->getDatiInput().combinations = {calcoloCombinationWith({flag})};
        for (int type = 0; type < 8; ++type) {
            EXPECT_EQ(calc->getIsExecute(mTipologieVerifica(type)), type == flag) << type;
            EXPECT_EQ(calc->getIsExecute(mTipologieVerifica(type), 0), type == flag) << type;
        }
    }
}

namespace {

// A calculated object: settings away from their defaults, a scenario, input and results.
void calcoloMakeCalculated(mCalcoloGroup& calc, mCalcScenarioBaseGroup* scenario) {
    calc.set_scenario(mCalcoloScenarioObserver(scenario));
    calc.set_corrtermcohesion(false);
    calc.set_rigidwall(true);
    calc.set_rankine(false);
    calc.set_amplifypushwater(false);
    // A list is set as a whole: copy it, move the index, set it back. One copy serves the four
    // section settings, as they share the same three texts.
    iStringList s = calc.get_sectionpushover();
    s.current = 1;
    calc.set_sectionpushover(s);
    s.current = 2;
    calc.set_sectionpushslid(s);
    calc.set_sectionpushlimload(s);
    s.current = 1;
    calc.set_sectionpushdisp(s);
    calc.set_wlim(12.0);
    calc.set_slim(6.0);
    calc.set_extvolsignificativodefault(false);
    calc.set_extvolsignificativo(3.0);
    iStringList f = calc.get_formulazione();
    f.current = 1;
    calc.set_formulazione(f);
    calc.set_widthstripe(0.7);
    calc.set_stepradius(0.3);
    calc.set_resistenzapassiva(false);
    calc.set_aliquotaresistenza(70.0);
    calc.set_sottospintaidraulica(false);
    calc.set_effettoinclcarico(false);
    calc.set_fondnastriforme(true);
    calc.set_kishida(false);
    calc.set_profsignificativadefault(false);
    calc.set_profsignificativa(1.5);
    calc.set_shearstrengthpile(false);
    calc.set_percshearstrpile(35.0);
    calc.set_isvalid(true);
    // No object in the document needs to have this id; it only has to differ from the -1 that
    // copying and clearing give.
    calc.setCalculatedWallUid(77);

    mCalcoloGroup::mDatiInput& input = calc.getDatiInput();
    input.solverData.setZFalda(4.0);
    input.solverData.setHasFalda(true);
    input.combinations.resize(2);
    input.conditions.resize(1);
    input.conditions[0].Name = "Neve";
    // The list becomes the only owner of the new set, which lets the clearing test detect that the
    // set is released.
    input.spectra.push_back(new mDatiSpettroNTC2018);
    calc.getResults().CombResults.resize(2);
    calc.getReinforcements().setIsCdExecute(true);
    calc.getReinforcementSetData().Name = "Armature";
}

} // namespace

// Cloning keeps the settings and the scenario link but leaves out input, results, wall id,
// reinforcement data and validity, since those belong to a calculation already carried out.
TEST_F(CalcoloGroup, ACopyIsAnUncalculatedCalculationWithTheSameSettings) {
    osg::ref_ptr<mCalcScenarioBaseGroup> scenario = addScenario(71);
    osg::ref_ptr<mCalcoloGroup> calc = addCalculation();
    calcoloMakeCalculated(*calc, scenario.get());

    // The raw pointer from clone goes straight into a ref_ptr, so the copy is released even if the
    // cast below fails.
    osg::ref_ptr<osg::Object> made = calc->clone(osg::CopyOp::SHALLOW_COPY);
    osg::ref_ptr<mCalcoloGroup> copy = dynamic_cast<mCalcoloGroup*>(made.get());
    ASSERT_TRUE(copy.valid());
    ASSERT_NE(copy.get(), calc.get());

    std::map<std::string, Setting> expected = calcoloSettings(calc.get());
    // The source is valid and the copy must not be, so this is the one setting whose expected
    // value differs; the other 26 are compared with the source.
    expected["isvalid"] = false;
    const std::map<std::string, Setting> copied = calcoloSettings(copy.get());
    ASSERT_EQ(copied.size(), 27u);
    for (const auto& [name, value] : expected)
        EXPECT_TRUE(copied.at(name) == value) << name;
    EXPECT_EQ(copy->get_scenario().get(), scenario.get());
    EXPECT_EQ(copy->getScenarioUid(), 71);

    EXPECT_FALSE(copy->get_isvalid());
    EXPECT_EQ(copy->getCalculatedWallUid(), -1);
    EXPECT_TRUE(copy->getDatiInput().combinations.empty());
    EXPECT_TRUE(copy->getDatiInput().conditions.empty());
    EXPECT_TRUE(copy->getDatiInput().spectra.empty());
    EXPECT_FALSE(copy->getDatiInput().solverData.getHasFalda());
    EXPECT_TRUE(copy->getResults().CombResults.empty());
    EXPECT_FALSE(copy->getReinforcements().getIsCdExecute());
    EXPECT_TRUE(copy->getReinforcementSetData().Name.empty());

    // The copy is an object of its own, with its own rules.
    copy->set_wlim(1.0);
    // 0.01 becomes 0.1, so the range rule works on the copy itself, while the source keeps its
    // 0.3.
    copy->set_stepradius(0.01);
    EXPECT_EQ(copy->get_stepradius(), 0.1);
    EXPECT_EQ(calc->get_wlim(), 12.0);
    EXPECT_EQ(calc->get_stepradius(), 0.3);
    EXPECT_TRUE(calc->get_isvalid());

    // A copy of an object whose scenario link was never resolved keeps the id.
    osg::ref_ptr<mCalcoloGroup> unresolved = new mCalcoloGroup;
    unresolved->setScenarioUid(71);
    // Uses the copy constructor directly. The link is empty here, so a copy that derived the id
    // from the link would end with -1 instead of 71.
    osg::ref_ptr<mCalcoloGroup> copy2 = new mCalcoloGroup(*unresolved);
    EXPECT_FALSE(copy2->get_scenario().valid());
    EXPECT_EQ(copy2->getScenarioUid(), 71);
}

// Clearing returns the object to the state before a calculation but keeps what the user chose: the
// settings and the scenario.
TEST_F(CalcoloGroup, ClearDatiCalcoloDropsInputOutputAndValidityOnly) {
    osg::ref_ptr<mCalcScenarioBaseGroup> scenario = addScenario(81);
    osg::ref_ptr<mCalcoloGroup> calc = addCalculation();
    calcoloMakeCalculated(*calc, scenario.get());
    // An observer does not add a reference, so it shows whether the list in the input was the last
    // owner of the set.
    osg::observer_ptr<mDatiSpettroBase> held(calc->getDatiInput().spectra.front().get());
    ASSERT_TRUE(held.valid());
    // Taken before clearing and compared by name afterwards, so a setting that clearing touches by
    // mistake is reported by its name.
    const std::map<std::string, Setting> before = calcoloSettings(calc.get());

    struct Watch : sigslot::has_slots<sigslot::multi_threaded_local> {
        std::vector<bool> values;
        void changed(Kestrum*, bool v) { values.push_back(v); }
    } watch;
    calc->isvalidChanged.connect(&watch, &Watch::changed);

    calc->clearDatiCalcolo();
    EXPECT_FALSE(calc->get_isvalid());
    // Exactly one signal, carrying false: validity goes through its setter and listeners hear of
    // it.
    EXPECT_EQ(watch.values, std::vector<bool>{false});

    // Compared with a newly made object and not with literal numbers, so the check holds if the
    // defaults change.
    const FennicData freshInput;
    EXPECT_EQ(calc->getDatiInput().solverData.getZFalda(), freshInput.getZFalda());
    EXPECT_EQ(calc->getDatiInput().solverData.getHasFalda(), freshInput.getHasFalda());
    EXPECT_TRUE(calc->getDatiInput().combinations.empty());
    EXPECT_TRUE(calc->getDatiInput().conditions.empty());
    EXPECT_TRUE(calc->getDatiInput().spectra.empty());
    EXPECT_FALSE(held.valid()); // the set held only by the list is released
    EXPECT_TRUE(calc->getResults().CombResults.empty());
    EXPECT_FALSE(calc->getReinforcements().getIsCdExecute());
    EXPECT_EQ(calc->getCalculatedWallUid(), -1);
    EXPECT_EQ(calc->getReinforcementSetData().Name, mReinforcementSetData().Name);
    EXPECT_EQ(calc->getReinforcementSetData().Param15, mReinforcementSetData().Param15);

    // Scenario and settings stay (isvalid aside).
    EXPECT_EQ(calc->get_scenario().get(), scenario.get());
    EXPECT_EQ(calc->getScenarioUid(), 81);
    std::map<std::string, Setting> after = calcoloSettings(calc.get());
    // The snapshot before has isvalid true and clearing made it false. Putting true back lets the
    // loop compare the other 26 settings without a special case.
    after["isvalid"] = true;
    for (const auto& [name, value] : before)
        EXPECT_TRUE(after.at(name) == value) << name;

    // Clearing an invalid object signals nothing.
    calc->clearDatiCalcolo();
    EXPECT_EQ(watch.values.size(), 1u);
}

// Needs no document, hence a plain TEST: it checks the class entry, creation by name, and that the
// object made reports the same name, parent and version as the registry.
TEST(CalcoloGroupRegistration, TheRegistryMakesOneByName) {
    ASSERT_TRUE(Kestrum::findClass("mCalcoloGroup"));
    std::string parent;
    ASSERT_TRUE(Kestrum::getParentClassName("mCalcoloGroup", parent));
    EXPECT_EQ(parent, "mCalcBaseGroup");
    EXPECT_EQ(iClass::findClass("mCalcoloGroup")->getVersion(), 5);
    EXPECT_TRUE(Kestrum::isClassOf("mCalcoloGroup", "mCalcBaseGroup"));

    osg::ref_ptr<mCalcoloGroup> calc = Kestrum::create<mCalcoloGroup>("mCalcoloGroup");
    ASSERT_TRUE(calc.valid());
    EXPECT_STREQ(calc->getClassName(), "mCalcoloGroup");
    EXPECT_STREQ(calc->getParentClassName(), "mCalcBaseGroup");
    EXPECT_EQ(calc->getClassVersion(), 5);
    EXPECT_STREQ(calc->className(), "mCalcoloGroup");
    EXPECT_STREQ(calc->libraryName(), "Ferrow");
    // The blank object is held in a ref_ptr so that it is freed at the end. The dynamic_cast
    // checks its type independently of isSameKindAs.
    osg::ref_ptr<osg::Object> blank = calc->cloneType();
    EXPECT_TRUE(calc->isSameKindAs(blank.get()));
    EXPECT_NE(dynamic_cast<mCalcoloGroup*>(blank.get()), nullptr);
}

// CTest runs every test in a process of its own, so here the two objects are the first of the
// process and their constructions race for the registration.
TEST(CalcoloGroupRegistration, TwoFirstObjectsMadeAtOnceSeeTheSettingsRegisteredOnce) {
    // An empty list means that no calculation has been constructed in this process yet, so the
    // race below is a real one. It must be read before the threads start.
    const bool first = mCalcoloGroup::staticClass()->getProperties().empty();
    // Holds both threads until the second has arrived, so neither construction can finish before
    // the other thread is running.
    std::latch start(2);
    std::size_t seen[2] = {0, 0};
    osg::ref_ptr<mCalcoloGroup> made[2];
    std::thread threads[2];
    for (int i = 0; i < 2; ++i)
        threads[i] = std::thread([&, i] {
            // Each thread has its own value of i and writes only its own slots of made and seen;
            // the joins below make those writes visible to the checks.
            start.arrive_and_wait();
            made[i] = new mCalcoloGroup;
            // Counted right after the thread's own construction: even the one that did not do the
            // registering must find the complete set, not a partly filled one.
            seen[i] = mCalcoloGroup::staticClass()->getProperties().size();
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(seen[0], 27u);
    EXPECT_EQ(seen[1], 27u);
    const std::vector<iProperty*> properties = mCalcoloGroup::staticClass()->getProperties();
    // A set drops repeated names. 27 descriptors with 27 different names show that no setting was
    // registered twice.
    std::set<std::string> names;
    for (iProperty* p : properties)
        names.insert(p->getName());
    EXPECT_EQ(properties.size(), 27u);
    EXPECT_EQ(names.size(), 27u);
    for (const osg::ref_ptr<mCalcoloGroup>& calc : made) {
        // Both objects must also hold proper defaults, so that neither was built from settings
        // still being registered.
        ASSERT_TRUE(calc.valid());
        EXPECT_EQ(calc->get_stepradius(), 0.5);
        EXPECT_EQ(calc->get_formulazione().list.size(), 2u);
    }
    // The checks above hold either way, but in a shared process they no longer exercise the first
    // registration, so the log says so.
    if (!first)
        GTEST_LOG_(INFO) << "the properties were registered before: run alone for the race";
}
