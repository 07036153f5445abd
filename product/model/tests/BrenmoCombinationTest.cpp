// Load combinations, combination sets and the calculation scenario that holds them.

#include "BrenmoTestSupport.h"

#include "family/model/mLoadConditionGroup.h"
#include "family/model/mSpettroBaseGroup.h"
#include "product/model/pCalcScenarioGroup.h"
#include "product/model/pCombination.h"

#include <cmath>
#include <functional>
#include <limits>

namespace brenmo_combination_test {

using namespace brenmo_test;

namespace {

// The count constructor keeps the zero byte; a string built from the literal "\0" would be empty
// and every later field in the record would shift.
std::string boolByte(bool value) {
    return std::string(1, value ? '\1' : '\0');
}

// The length goes first as an int32 and no terminator follows, so "C1" gives the count 2 and then
// two characters.
std::string stringBytes(const std::string& text) {
    return int32Bytes(std::int32_t(text.size())) + text;
}

// The flag byte comes before the two doubles, in the order of pCheckablePartialFacPair's own
// arguments: active, favourable, unfavourable.
std::string pairBytes(bool active, double favourable, double unfavourable) {
    return boolByte(active) + doubleBytes(favourable) + doubleBytes(unfavourable);
}

// One combination record of the old layouts: version 1 (check bit set, five ULS doubles) or
// version 2 (counted lists), with the given middle parts.
std::string combinationBytes(const std::string& checks, const std::string& uls, const std::string& conditions,
                             const std::string& name = "C1") {
    // Name, type, seismic factor, then the checks. The type 1 reads back as COMB_SEISMIC and the
    // factor as 0.5, both unlike the defaults of a new combination, so a skipped field would show.
    std::string bytes = stringBytes(name) + int32Bytes(1) + doubleBytes(0.5) + checks;
    // Four soil pairs, action before resistance, as eight different values from 1.0 to 1.875. Pair
    // n holds 1.0 + 0.25n and 1.125 + 0.25n, so pair 1 is (1.25, 1.375) and pair 3 is (1.75,
    // 1.875). The fifth pair has no place here; the scenario stores it after its id lists from
    // version 3 on.
    for (int i = 0; i < 8; ++i)
        bytes += doubleBytes(1.0 + 0.125 * i);
    bytes += uls;
    // The three predefined pairs differ from each other, and the middle one is inactive, so a
    // reader that mixes them up or ignores the flag is noticed.
    bytes += pairBytes(true, 1.0, 1.3) + pairBytes(false, 0.9, 1.5) + pairBytes(true, 1.0, 1.0);
    return bytes + conditions;
}

// A count of 0 with nothing after it. It serves for the condition entries, which are counted in
// version 1 as well as in version 2.
std::string emptyCountedList() {
    return int32Bytes(0);
}

// A combination read from `bytes` as record version `version`.
pCombination readCombination(const std::string& bytes, int version) {
    // The bytes are read without any object header, so the caller picks the version freely. Both
    // checks matter: the stream must not run short, and no byte may be left, which catches a
    // reader that takes too little. They are EXPECT and not ASSERT because a fatal assertion can't
    // stand in a function that returns a value.
    std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    pCombination combination;
    combination.read(in, version);
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(in.bytesLeft(), 0);
    return combination;
}

// Reads only; links are not resolved here. The id lists of the result are therefore those of the
// record, and a test that needs live objects has to call resolveLinks() itself.
osg::ref_ptr<pCalcScenarioGroup> readScenario(const std::string& record) {
    osg::ref_ptr<pCalcScenarioGroup> scenario = new pCalcScenarioGroup;
    readRecord(scenario.get(), record);
    return scenario;
}

// Shared by the new and the reloaded combination. The loop over the soil factors takes in the
// fifth pair too. The fatal size check leaves only this helper, not the test that called it.
void expectDefaultFactors(const pCombination& c) {
    for (const pFacTerrenoPair& pair : c.soilFactors)
        EXPECT_EQ(pair, pFacTerrenoPair(1.0, 1.0));
    ASSERT_EQ(c.ulsFactors.size(), 8u);
    for (const auto& [key, factor] : c.ulsFactors)
        EXPECT_EQ(factor, 1.0) << key;
    for (const pCheckablePartialFacPair& pair : c.predefinedFactors)
        EXPECT_EQ(pair, pCheckablePartialFacPair(true, 1.0, 1.0));
}

// --- Combinations and sets ---------------------------------------------------------------------

TEST(Combination, InsertedIntoAnEmptySetHasTheDefaults) {
    // The second argument of insertCombination is the index of the combination to copy; -1 asks
    // for a new one with defaults.
    pCombinationSet set;
    set.insertCombination(0, -1);
    ASSERT_EQ(set.getNumCombinations(), 1);
    const pCombination& c = *set.getCombination(0);
    EXPECT_EQ(c.name, "Combinazione");
    EXPECT_EQ(c.type, COMB_NON_SEISMIC_SLU);
    EXPECT_FALSE(c.spectrum.valid());
    EXPECT_EQ(c.seismicFactor, 1.0);
    // A new combination has no stored entry for a check, as its record with a check count of 0
    // shows further down. isCheckOn must answer false for a missing entry.
    for (int t = 0; t < 10; ++t)
        EXPECT_FALSE(c.isCheckOn(pCheckTypes(t)));
    expectDefaultFactors(c);
    EXPECT_TRUE(c.conditionFactors.empty());
    // An index outside the set gives null instead of failing. With one combination, 1 is the first
    // index past the end.
    EXPECT_EQ(set.getCombination(-1), nullptr);
    EXPECT_EQ(set.getCombination(1), nullptr);
}

// Covers the three uses of insertion: copying a source, placing beyond the end, and giving a new
// combination an entry for the conditions that still exist.
TEST(Combination, InsertCopiesOrGivesEntriesForLiveConditions) {
    osg::ref_ptr<mLoadConditionGroup> a = new mLoadConditionGroup;
    osg::ref_ptr<mLoadConditionGroup> b = new mLoadConditionGroup;
    osg::ref_ptr<mLoadConditionGroup> gone = new mLoadConditionGroup;
    a->setUniqueId(11);
    b->setUniqueId(12);
    gone->setUniqueId(13);

    pCombinationSet set;
    set.insertCombination(0, -1);
    // Position 5 lies past the end of a set of one, so the combination is appended at index 1. The
    // copy made below with the same position lands at index 2 for the same reason.
    set.insertCombination(5, -1);
    set.getCombination(0)->name = "SLU 1";
    set.getCombination(0)->seismicFactor = 0.7;
    // Copies combination 0. The name gets the prefix "Copia di ", the other values are taken over,
    // as the seismic factor 0.7 shows.
    set.insertCombination(5, 0);
    ASSERT_EQ(set.getNumCombinations(), 3);
    EXPECT_EQ(set.getCombination(2)->name, "Copia di SLU 1");
    EXPECT_EQ(set.getCombination(2)->seismicFactor, 0.7);

    pCombinationSet withConditions;
    withConditions.insertCombination(0, -1);
    withConditions.addCondition(a.get());
    withConditions.addCondition(gone.get());
    withConditions.addCondition(b.get());
    // Drops the last reference while the set still lists the condition. The set doesn't keep its
    // conditions alive, so the next insertion has to pass over the dead one.
    gone = nullptr;
    withConditions.insertCombination(1, -1);
    ASSERT_EQ(withConditions.getNumCombinations(), 2);
    const pCombination& second = *withConditions.getCombination(1);
    // Three conditions were added but only 11 and 12 still live, so two entries are made, both
    // active with factors 1.0. Asking for 13 gives the answer for a missing entry, which is
    // inactive with factors 1.0.
    ASSERT_EQ(second.conditionFactors.size(), 2u);
    EXPECT_EQ(second.getConditionPartialFactors(11), pCheckablePartialFacPair(true, 1.0, 1.0));
    EXPECT_EQ(second.getConditionPartialFactors(12), pCheckablePartialFacPair(true, 1.0, 1.0));
    EXPECT_EQ(second.getConditionPartialFactors(13), pCheckablePartialFacPair(false, 1.0, 1.0));
    // Inserted before the one at 0.
    withConditions.getCombination(0)->name = "first";
    // Position 0 pushes the existing combination to index 1; nothing is overwritten.
    withConditions.insertCombination(0, -1);
    EXPECT_EQ(withConditions.getCombination(1)->name, "first");
}

TEST(Combination, ConditionsAndTheirEntries) {
    osg::ref_ptr<mLoadConditionGroup> a = new mLoadConditionGroup;
    osg::ref_ptr<mLoadConditionGroup> absent = new mLoadConditionGroup;
    a->setUniqueId(21);
    absent->setUniqueId(22);
    pCombinationSet set;
    set.insertCombination(0, -1);
    set.insertCombination(1, -1);
    // Adding a condition to the set also gives each combination an entry for it. That entry has to
    // exist before setConditionPartialFactors can change it.
    set.addCondition(a.get());
    set.getCombination(0)->setConditionPartialFactors(21, {false, 0.8, 1.5});
    // A repeated or null condition is ignored. The repeat must not put the default pair back over
    // (false, 0.8, 1.5), which the check below confirms.
    set.addCondition(a.get());
    set.addCondition(nullptr);
    ASSERT_EQ(set.getConditions().size(), 1u);
    for (const pCombination& c : set.getCombinations())
        EXPECT_EQ(c.conditionFactors.size(), 1u);
    EXPECT_EQ(set.getCombination(0)->getConditionPartialFactors(21), pCheckablePartialFacPair(false, 0.8, 1.5));

    // The copy is the yardstick for the next two calls: removing a condition the set doesn't list,
    // or null, must leave both the list and the entries equal to before.
    const pCombinationSet before = set;
    set.removeCondition(absent.get());
    set.removeCondition(nullptr);
    EXPECT_EQ(set, before);
    // Removal works on both sides, the list of the set and the entry in each combination, so no
    // factors stay behind under an id that is no longer listed.
    set.removeCondition(a.get());
    EXPECT_TRUE(set.getConditions().empty());
    for (const pCombination& c : set.getCombinations())
        EXPECT_TRUE(c.conditionFactors.empty());

    // The two calls complement each other: add writes only where the key is missing, set only
    // where it is present. So the add for 5 creates the entry, the set for 6 does nothing, the
    // second add for 5 keeps (true, 2.0, 3.0), and one entry remains.
    pCombination c;
    c.addConditionPartialFactors(5, {true, 2.0, 3.0});
    c.setConditionPartialFactors(6, {true, 9.0, 9.0});
    c.addConditionPartialFactors(5, {false, 7.0, 7.0});
    c.setConditionPartialFactors(-1, {true, 9.0, 9.0});
    ASSERT_EQ(c.conditionFactors.size(), 1u);
    EXPECT_EQ(c.getConditionPartialFactors(5), pCheckablePartialFacPair(true, 2.0, 3.0));
    // The id -1 gets no usable entry even through add; the lookup still returns the inactive pair
    // for a missing condition.
    c.addConditionPartialFactors(-1, {true, 4.0, 4.0});
    EXPECT_EQ(c.getConditionPartialFactors(-1), pCheckablePartialFacPair(false, 1.0, 1.0));
    // With two combinations, -1 and 2 are both out of range and are ignored; only the removal of 0
    // shrinks the set.
    set.removeCombination(-1);
    set.removeCombination(2);
    EXPECT_EQ(set.getNumCombinations(), 2);
    set.removeCombination(0);
    EXPECT_EQ(set.getNumCombinations(), 1);
}

TEST(Combination, EveryFieldTakesPartInTheComparison) {
    osg::ref_ptr<mSpettroBaseGroup> spectrum = new mSpettroBaseGroup;
    pCombination base;
    base.addConditionPartialFactors(3, {true, 1.0, 1.0});
    // Each row changes one thing. "check added" stores false, which isCheckOn can't tell from a
    // missing entry, so the comparison has to look at the stored entries. "condition key" keeps
    // the count and the pair and moves only the key from 3 to 4.
    const std::pair<const char*, std::function<void(pCombination&)>> rows[] = {
        {"name", [](pCombination& c) { c.name += "x"; }},
        {"type", [](pCombination& c) { c.type = COMB_SEISMIC; }},
        {"spectrum", [&](pCombination& c) { c.spectrum = spectrum.get(); }},
        {"seismic factor", [](pCombination& c) { c.seismicFactor = 2.0; }},
        {"check added", [](pCombination& c) { c.setCheckOn(CHECK_PIPING, false); }},
        {"check value", [](pCombination& c) { c.checks.clear(); c.setCheckOn(CHECK_PIPING, true); }},
        {"soil action", [](pCombination& c) { c.soilFactors[2].action = 1.25; }},
        {"soil resistance", [](pCombination& c) { c.soilFactors[4].resistance = 1.25; }},
        {"predefined active", [](pCombination& c) { c.predefinedFactors[1].active = false; }},
        {"predefined unfavourable", [](pCombination& c) { c.predefinedFactors[2].unfavourable = 1.5; }},
        {"condition key", [](pCombination& c) { c.conditionFactors = {{4, {true, 1.0, 1.0}}}; }},
        {"condition favourable", [](pCombination& c) { c.conditionFactors[3].favourable = 0.9; }},
        {"condition count", [](pCombination& c) { c.conditionFactors[8] = {}; }},
        {"uls value", [](pCombination& c) { c.ulsFactors[ULS_ANCHORS] = 1.2; }},
        {"uls count", [](pCombination& c) { c.ulsFactors.erase(ULS_UPLIFT); }},
    };
    // Start value for the "check value" row. It already holds CHECK_PIPING as off, so after the
    // change both sides have one entry and differ only in its value. Starting from base would
    // merely repeat "check added".
    pCombination checked = base;
    checked.setCheckOn(CHECK_PIPING, false);
    for (const auto& [what, change] : rows) {
        SCOPED_TRACE(what);
        pCombination other = std::string(what) == "check value" ? checked : base;
        pCombination left = std::string(what) == "check value" ? checked : base;
        change(other);
        // Compared in both directions, because a comparison that walks the entries of one side
        // only would miss an extra entry on the other.
        EXPECT_TRUE(left != other);
        EXPECT_FALSE(left == other);
        EXPECT_TRUE(other != left);
    }
    pCombination copy = base;
    EXPECT_TRUE(copy == base);
    // Self-assignment must leave the maps and the name intact.
    copy = copy;
    EXPECT_TRUE(copy == base);
    pCombination nan;
    // Doubles are compared by value, and NaN is unequal to itself. A combination holding NaN
    // therefore differs even from its own copy.
    nan.seismicFactor = std::numeric_limits<double>::quiet_NaN();
    const pCombination nanCopy = nan;
    EXPECT_TRUE(nan != nanCopy);
}

// --- The combination's record ------------------------------------------------------------------

TEST(CombinationRecord, OldLayoutsAndRepeatedKeys) {
    struct Case {
        const char* what;
        int version;
        std::string checks;
        std::vector<int> on;
    };
    // Version 1 stores five ULS values without keys; their place in the record alone decides which
    // factor they belong to.
    const std::string uls1 = doubleBytes(1.1) + doubleBytes(1.2) + doubleBytes(1.3) + doubleBytes(1.4) +
                             doubleBytes(1.5);
    // In version 1 the checks are one int with a bit for each type: 0x3FF sets the lowest ten, -1
    // sets all 32, of which those above bit 9 are ignored, and 5 is binary 101, hence checks 0 and
    // 2.
    const Case cases[] = {
        {"all ten bits", 1, int32Bytes(0x3FF), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"higher bits too", 1, int32Bytes(-1), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"bits 0 and 2", 1, int32Bytes(5), {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pCombination combination = readCombination(combinationBytes(c.checks, uls1, emptyCountedList()), 1);
        // Reading leaves an entry for all ten checks, including those that are off, unlike a new
        // combination, which has none.
        ASSERT_EQ(combination.checks.size(), 10u);
        for (int t = 0; t < 10; ++t)
            EXPECT_EQ(combination.isCheckOn(pCheckTypes(t)),
                      std::find(c.on.begin(), c.on.end(), t) != c.on.end())
                << t;
        // The fifth value, 1.5, goes to ULS_ANCHORS and not to the tension factor that stands
        // before it. The three factors version 1 lacks keep 1.0.
        const std::map<checkUlsFactors, double> uls = {
            {ULS_DOWNSTREAM_SOIL, 1.1}, {ULS_GLOBAL_STABILITY, 1.2}, {ULS_PILE_BASE, 1.3},
            {ULS_PILE_SHAFT_COMPRESSION, 1.4}, {ULS_PILE_SHAFT_TENSION, 1.0}, {ULS_ANCHORS, 1.5},
            {ULS_PIPING, 1.0}, {ULS_UPLIFT, 1.0}};
        EXPECT_EQ(combination.ulsFactors, uls);
        EXPECT_EQ(combination.name, "C1");
        EXPECT_EQ(combination.type, COMB_SEISMIC);
        EXPECT_EQ(combination.seismicFactor, 0.5);
        EXPECT_EQ(combination.soilFactors[3], pFacTerrenoPair(1.75, 1.875));
        EXPECT_EQ(combination.predefinedFactors[1], pCheckablePartialFacPair(false, 0.9, 1.5));
    }

    // Counted lists: the last check value wins, the first condition entry stays, counts of 0
    // or less read nothing.
    const std::string checks = int32Bytes(3) + int32Bytes(4) + boolByte(true) + int32Bytes(4) + boolByte(false) +
                               int32Bytes(7) + boolByte(true);
    // One keyed entry out of eight; the factors the list doesn't name stay at 1.0, as ULS_ANCHORS
    // shows below.
    const std::string uls = int32Bytes(1) + int32Bytes(ULS_PIPING) + doubleBytes(1.8);
    // Key 40 twice with different pairs. The first, (true, 1.1, 1.2), has to survive, the opposite
    // of the rule for the checks, where a later entry replaces an earlier one.
    const std::string conditions = int32Bytes(2) + int32Bytes(40) + pairBytes(true, 1.1, 1.2) + int32Bytes(40) +
                                   pairBytes(false, 2.0, 2.0);
    const pCombination counted = readCombination(combinationBytes(checks, uls, conditions), 2);
    EXPECT_FALSE(counted.isCheckOn(CHECK_ANCHOR_STRUCTURAL));
    EXPECT_TRUE(counted.isCheckOn(CHECK_PIPING));
    EXPECT_EQ(counted.checks.size(), 10u);
    EXPECT_EQ(counted.ulsFactors.at(ULS_PIPING), 1.8);
    EXPECT_EQ(counted.ulsFactors.at(ULS_ANCHORS), 1.0);
    ASSERT_EQ(counted.conditionFactors.size(), 1u);
    EXPECT_EQ(counted.getConditionPartialFactors(40), pCheckablePartialFacPair(true, 1.1, 1.2));

    // No items follow the negative counts, and readCombination requires that all bytes are used
    // up, so each count must act as an empty list. The scenario's own counts are stricter: there a
    // negative one throws.
    const pCombination negative =
        readCombination(combinationBytes(int32Bytes(-3), int32Bytes(-1), int32Bytes(-7)), 2);
    EXPECT_EQ(negative.checks.size(), 10u);
    EXPECT_EQ(negative.ulsFactors.size(), 8u);
    EXPECT_TRUE(negative.conditionFactors.empty());
}

// --- The scenario ------------------------------------------------------------------------------

using Scenario = Document;

TEST_F(Scenario, NewScenarioAndItsRoundTrip) {
    osg::ref_ptr<pCalcScenarioGroup> scenario = new pCalcScenarioGroup;
    ASSERT_EQ(scenario->getNumCombinations(), 1);
    EXPECT_EQ(scenario->getCombination(0)->name, "Combinazione");
    EXPECT_TRUE(scenario->getConditions().empty());
    // One spectrum id for each combination, -1 where it has no spectrum, so positions in this list
    // match those of the combinations.
    EXPECT_EQ(scenario->getSpectrumUids(), std::vector<std::int32_t>{-1});
    EXPECT_TRUE(scenario->getConditionUids().empty());

    const std::string record = recordOf(scenario.get());
    const Part part = partOf(record, "pCalcScenarioGroup");
    EXPECT_EQ(part.version, 3);
    pCombination expected;
    // Packed by hand instead of with the writer, so that a change of the layout shows even if
    // reader and writer change together. After the name come type 0, seismic factor 1.0 and a
    // check count of 0.
    std::string bytes = int32Bytes(1) + stringBytes("Combinazione") + int32Bytes(0) + doubleBytes(1.0) +
                        int32Bytes(0);
    // Only the first four soil pairs stand inside the combination.
    for (int i = 0; i < 8; ++i)
        bytes += doubleBytes(1.0);
    // All eight ULS factors are written with their keys, also when they have the default value.
    bytes += int32Bytes(8);
    for (int k = 0; k < 8; ++k)
        bytes += int32Bytes(k) + doubleBytes(1.0);
    bytes += pairBytes(true, 1.0, 1.0) + pairBytes(true, 1.0, 1.0) + pairBytes(true, 1.0, 1.0) + int32Bytes(0);
    // The scenario's tail: no condition ids, one spectrum id of -1, then the fifth soil pair of
    // the single combination. It stands after both lists, where version 2 ends.
    bytes += int32Bytes(0) + int32Bytes(1) + int32Bytes(-1) + doubleBytes(1.0) + doubleBytes(1.0);
    EXPECT_EQ(hex(part.payload), hex(bytes));

    osg::ref_ptr<pCalcScenarioGroup> back = readScenario(record);
    ASSERT_EQ(back->getNumCombinations(), 1);
    const pCombination& c = *back->getCombination(0);
    // The record held no checks, yet ten entries come back, all off. Because the comparison counts
    // entries, the reloaded combination is not equal to a new one, and the test checks the fields
    // instead.
    EXPECT_EQ(c.checks.size(), 10u);
    for (int t = 0; t < 10; ++t)
        EXPECT_FALSE(c.isCheckOn(pCheckTypes(t)));
    expectDefaultFactors(c);
    EXPECT_EQ(back->getSpectrumUids(), std::vector<std::int32_t>{-1});

    // Zero combinations: n = 0, two empty lists, nothing more.
    pCombinationSet empty;
    scenario->set_combinations(empty);
    EXPECT_EQ(hex(partOf(recordOf(scenario.get()), "pCalcScenarioGroup").payload),
              hex(int32Bytes(0) + int32Bytes(0) + int32Bytes(0)));
    // The target starts with one default combination; reading a count of 0 must take it away and
    // not leave it in place.
    EXPECT_EQ(readScenario(recordOf(scenario.get()))->getNumCombinations(), 0);
}

TEST_F(Scenario, IdListsFollowTheSetAndDeadConditionsDropOutAfterLoading) {
    mSpettroBaseGroup* spectrum = add<mSpettroBaseGroup>(spectra, "spectrum");
    mLoadConditionGroup* kept = add<mLoadConditionGroup>(conditions, "kept");
    // Held by a ref_ptr so that the test decides when the object dies; the other objects stay in
    // the document to the end.
    osg::ref_ptr<mLoadConditionGroup> removed = add<mLoadConditionGroup>(conditions, "removed");
    pCalcScenarioGroup* scenario = add<pCalcScenarioGroup>(scenarios, "scenario");

    // A copy is edited and then handed back. The id lists are those of the set last given to
    // set_combinations.
    pCombinationSet set = scenario->get_combinations();
    set.appendNewCombination();
    set.getCombination(1)->spectrum = spectrum;
    set.addCondition(kept);
    set.addCondition(removed.get());
    // Has to follow addCondition(kept), since setting factors under an id without an entry does
    // nothing.
    set.getCombination(1)->setConditionPartialFactors(kept->getUniqueId(), {true, 1.3, 1.5});
    scenario->set_combinations(set);
    EXPECT_EQ(scenario->getSpectrumUids(), (std::vector<std::int32_t>{-1, spectrum->getUniqueId()}));
    EXPECT_EQ(scenario->getConditionUids(),
              (std::vector<std::int32_t>{kept->getUniqueId(), removed->getUniqueId()}));

    // The condition goes away after the last change of the set: its id is still stored.
    const std::int32_t removedUid = removed->getUniqueId();
    // The id is saved first because the object is gone once the group and the ref_ptr have both
    // let go of it.
    conditions->removeObject(removed.get(), true);
    removed = nullptr;
    const std::string record = recordOf(scenario);
    osg::ref_ptr<pCalcScenarioGroup> back = readScenario(record);
    // Before the links are resolved, the loaded scenario reports the ids exactly as stored, the
    // dead one included.
    EXPECT_EQ(back->getConditionUids(), (std::vector<std::int32_t>{kept->getUniqueId(), removedUid}));
    // The scenario joins the document first, then looks up its ids there. An id without an object
    // loses its place in the list and its entry in both combinations.
    scenarios->addObject(back.get(), true);
    back->resolveLinks();
    EXPECT_EQ(back->getConditionUids(), std::vector<std::int32_t>{kept->getUniqueId()});
    ASSERT_EQ(back->getConditions().size(), 1u);
    EXPECT_EQ(back->getConditions()[0].get(), kept);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(back->getCombination(i)->conditionFactors.size(), 1u) << i;
    // Dropping the dead condition must not disturb its neighbour: the factors 1.3 and 1.5 remain
    // under the id of the living one.
    EXPECT_EQ(back->getCombination(1)->getConditionPartialFactors(kept->getUniqueId()),
              pCheckablePartialFacPair(true, 1.3, 1.5));
    EXPECT_EQ(back->getCombination(1)->spectrum.get(), spectrum);
    EXPECT_FALSE(back->getCombination(0)->spectrum.valid());
}

TEST_F(Scenario, OldVersionsAndDamagedCounts) {
    osg::ref_ptr<pCalcScenarioGroup> scenario = new pCalcScenarioGroup;
    // Supplies only the frame of a valid record; withPartVersion then swaps in the payload and
    // version under test.
    const std::string record = recordOf(scenario.get());
    const std::string combination =
        combinationBytes(int32Bytes(0), int32Bytes(0), emptyCountedList(), "A");
    // No condition ids and two spectrum ids of -1, one for each of the two combinations.
    const std::string lists = int32Bytes(0) + int32Bytes(2) + int32Bytes(-1) + int32Bytes(-1);
    const std::string two = int32Bytes(2) + combination + combination + lists;

    // Version 2 ends after the lists, so the fifth soil pair has to come out as (1.0, 1.0) while
    // pair 1 is read from the combination itself.
    osg::ref_ptr<pCalcScenarioGroup> v2 = readScenario(withPartVersion(record, "pCalcScenarioGroup", 2, two));
    ASSERT_EQ(v2->getNumCombinations(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(v2->getCombination(i)->soilFactors[4], pFacTerrenoPair(1.0, 1.0));
    EXPECT_EQ(v2->getCombination(0)->soilFactors[1], pFacTerrenoPair(1.25, 1.375));

    // Version 3 takes the same combinations and lists and adds one pair for each combination at
    // the end, in their order: (1.25, 1.5) for the first, (2.25, 2.5) for the second.
    osg::ref_ptr<pCalcScenarioGroup> v3 = readScenario(withPartVersion(
        record, "pCalcScenarioGroup", 3,
        two + doubleBytes(1.25) + doubleBytes(1.5) + doubleBytes(2.25) + doubleBytes(2.5)));
    EXPECT_EQ(v3->getCombination(0)->soilFactors[4], pFacTerrenoPair(1.25, 1.5));
    EXPECT_EQ(v3->getCombination(1)->soilFactors[4], pFacTerrenoPair(2.25, 2.5));

    struct Bad {
        const char* what;
        std::string payload;
    };
    // 2^30 announces over a billion items in a payload of a few bytes. Such a count must end in
    // KestrumReadError, also when it sits inside a combination, and not in an attempt to allocate
    // that much.
    const Bad bad[] = {
        {"combination count -1", int32Bytes(-1) + lists},
        {"combination count 2^30", int32Bytes(1 << 30) + lists},
        {"condition id count -1", int32Bytes(0) + int32Bytes(-1) + int32Bytes(0)},
        {"spectrum id count 2^30", int32Bytes(0) + int32Bytes(0) + int32Bytes(1 << 30)},
        {"a condition count the record cannot hold",
         int32Bytes(1) + combinationBytes(int32Bytes(0), int32Bytes(0), int32Bytes(1 << 30)) + lists},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        // A new target for each row, so that a read broken off halfway can't influence the next
        // one.
        osg::ref_ptr<pCalcScenarioGroup> target = new pCalcScenarioGroup;
        EXPECT_THROW(readRecord(target.get(), withPartVersion(record, "pCalcScenarioGroup", 3, b.payload)),
                     KestrumReadError);
    }
}

// Ids that change (a scenario and its conditions copied under new ids, as an import or a paste
// makes them) take the conditions' factors with them.
TEST_F(Scenario, NewIdsKeepTheConditionsTheirFactorsAndTheSpectrum) {
    mSpettroBaseGroup* spectrum = add<mSpettroBaseGroup>(spectra, "spectrum");
    mLoadConditionGroup* a = add<mLoadConditionGroup>(conditions, "a");
    mLoadConditionGroup* b = add<mLoadConditionGroup>(conditions, "b");
    pCalcScenarioGroup* scenario = add<pCalcScenarioGroup>(scenarios, "scenario");
    pCombinationSet set = scenario->get_combinations();
    set.addCondition(a);
    set.addCondition(b);
    set.getCombination(0)->spectrum = spectrum;
    // The two conditions get different pairs, so factors that end up under the wrong new id are
    // noticed.
    set.getCombination(0)->setConditionPartialFactors(a->getUniqueId(), {true, 1.3, 1.5});
    set.getCombination(0)->setConditionPartialFactors(b->getUniqueId(), {false, 0.8, 1.1});
    scenario->set_combinations(set);

    // The copies as an import makes them: the stored ids of the source, then new ids.
    osg::ref_ptr<pCalcScenarioGroup> copy = readScenario(recordOf(scenario));
    osg::ref_ptr<mSpettroBaseGroup> spectrumCopy = new mSpettroBaseGroup;
    osg::ref_ptr<mLoadConditionGroup> aCopy = new mLoadConditionGroup;
    osg::ref_ptr<mLoadConditionGroup> bCopy = new mLoadConditionGroup;
    spectra->addObject(spectrumCopy.get(), true);
    conditions->addObject(aCopy.get(), true);
    conditions->addObject(bCopy.get(), true);
    scenarios->addObject(copy.get(), true);
    const std::pair<std::int32_t, std::int32_t> moves[] = {{a->getUniqueId(), aCopy->getUniqueId()},
                                                           {b->getUniqueId(), bCopy->getUniqueId()},
                                                           {spectrum->getUniqueId(), spectrumCopy->getUniqueId()}};
    // Joining the document must have given the copies ids of their own; with equal ids the moves
    // would prove nothing.
    for (const auto& [oldUid, newUid] : moves)
        ASSERT_NE(oldUid, newUid);
    // Connected before the ids move: updateTargetUid must not announce a change of the
    // combinations.
    Recorder recorder;
    copy->combinationsChanged.connect(&recorder, &Recorder::onChanged<pCombinationSet>);
    for (const auto& [oldUid, newUid] : moves)
        copy->updateTargetUid(oldUid, newUid);
    EXPECT_TRUE(recorder.events.empty());
    // Comes after all the moves. Resolved earlier, the links would find the source's conditions
    // and spectrum, which are still there under the old ids.
    copy->resolveLinks();

    ASSERT_EQ(copy->getConditions().size(), 2u);
    EXPECT_EQ(copy->getConditions()[0].get(), aCopy.get());
    EXPECT_EQ(copy->getConditions()[1].get(), bCopy.get());
    const pCombination& c = *copy->getCombination(0);
    EXPECT_EQ(c.getConditionPartialFactors(aCopy->getUniqueId()), pCheckablePartialFacPair(true, 1.3, 1.5));
    EXPECT_EQ(c.getConditionPartialFactors(bCopy->getUniqueId()), pCheckablePartialFacPair(false, 0.8, 1.1));
    // Exactly two entries: the factors moved to the new keys and left none behind under the old
    // ones.
    EXPECT_EQ(c.conditionFactors.size(), 2u);
    EXPECT_EQ(c.spectrum.get(), spectrumCopy.get());
}

} // namespace

} // namespace brenmo_combination_test
