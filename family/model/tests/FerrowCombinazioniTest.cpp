// The load-combination set of the family scenarios: its operations, its comparison and its
// record.

#include "FerrowTestSupport.h"

#include "family/model/mCombinazioniCarico.h"
#include "platform/kestrum/iStream.h"

#include <limits>

using namespace ferrow_test;

namespace {

// Gives each test a fresh set of three combinations, K1 to K3, over three load conditions that
// live in the document. The set is a plain value, so tests copy it freely, while conditions and
// spectra are shared objects it only refers to. Each combination keeps one coefficient record per
// condition, in the order of the conditions, and most tests check that this pairing survives an
// operation.
class Combinazioni : public Document {
protected:
    void SetUp() override {
        for (const char* name : {"Neve", "Vento", "Sisma"})
            loads.push_back(add<mLoadConditionGroup>(conditions, name));
        spectrum = add<mSpettroBaseGroup>(spectra, "SLV");
        // Inserting at i equals appending here, so back() is the combination just made.
        for (int i = 0; i < 3; ++i) {
            set.insertCombinazione(i);
            set.getSetCombinazioni().back().description = "K" + std::to_string(i + 1);
        }
        // The conditions come after the combinations, so every addCondizione has to extend the
        // combinations already there. The loop below depends on that, as it writes to records 0 to
        // 2 of each one.
        for (mLoadConditionGroup* load : loads)
            set.addCondizione(load);
        // Distinct records, so that a record in the wrong place shows.
        for (std::size_t c = 0; c < 3; ++c)
            for (std::size_t k = 0; k < 3; ++k)
                set.getSetCombinazioni()[c].conditionCoefficients[k] = {double(10 * c + k), -double(k),
                                                                        k != 1};
    }

    // Gives the bytes that write puts out for a bare set, with no object record around them, so
    // the tests can address fields by offset.
    std::string recordOf(const mCombinazioniCarico& value) {
        std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
        iOutStream out(&buffer);
        value.write(out);
        return buffer.str();
    }
    // Besides returning the outcome, this checks on every call that the result of read agrees with
    // the state of the stream. A refused record must therefore also leave the stream failed.
    bool readBack(const std::string& bytes, mCombinazioniCarico& value) {
        std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
        iInStream in(&buffer);
        const bool ok = value.read(in);
        EXPECT_EQ(ok, !in.fail());
        return ok;
    }

    // Borrowed pointers in the order of the set's conditions, so loads[k] belongs to record k of
    // every combination.
    std::vector<mLoadConditionGroup*> loads;
    mSpettroBaseGroup* spectrum = nullptr;
    mCombinazioniCarico set;
};

} // namespace

TEST_F(Combinazioni, NewCombinationHasTheDefaultsAndOneRecordPerCondition) {
    // Position 1 lies before K2, so the order becomes K1, the new one, K2, K3.
    set.insertCombinazione(1);
    const auto& all = set.getSetCombinazioni();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].description, "K1");
    EXPECT_EQ(all[2].description, "K2");
    // Refers to an element of the vector, so it must not be used after the next insertion, which
    // may move the elements. The reference to the vector itself stays good and shows the new size.
    const mCombinazione& made = all[1];
    EXPECT_EQ(made.description, "");
    EXPECT_EQ(made.kind, 0);
    EXPECT_EQ(made.checks, 0);
    // A new combination has no spectrum, and its id is then -1.
    EXPECT_EQ(made.spectrumId, -1);
    EXPECT_EQ(made.seismicFactor, 1.0);
    for (double v : made.geotechnicalCoefficients)
        EXPECT_EQ(v, 1.0);
    for (double v : made.checkCoefficients)
        EXPECT_EQ(v, 1.0);
    for (const auto& pair : made.geotechnicalPairs)
        EXPECT_EQ(pair, (mCoeffAzioneResistenza{1.0, 1.0}));
    for (const auto& pair :
         {made.permanentActions, made.structuralPermanentActions, made.geotechnicalPermanentActions})
        EXPECT_EQ(pair, (mCoeffFavSfav{1.0, 1.0}));
    // The conditions were there before this combination, so the insertion itself must supply their
    // three records.
    ASSERT_EQ(made.conditionCoefficients.size(), 3u);
    for (const auto& record : made.conditionCoefficients)
        EXPECT_EQ(record, (mCoeffCondizione{1.0, 1.0, true}));

    set.insertCombinazione(4); // the number of combinations: appended
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[3].description, "K3");
    EXPECT_EQ(all[4].description, "");
}

TEST_F(Combinazioni, ConditionsAreAddedOnceAndRemovedWithTheirRecords) {
    // The set is compared through != alone, so "unchanged" is stated as a false result. Adding a
    // condition already held, or null, must change nothing.
    const mCombinazioniCarico before = set;
    set.addCondizione(loads[1]);
    set.addCondizione(nullptr);
    EXPECT_FALSE(set != before);

    set.removeCondizione(loads[1]);
    ASSERT_EQ(set.getCondizioni().size(), 2u);
    EXPECT_EQ(set.getCondizioni()[0].get(), loads[0]);
    EXPECT_EQ(set.getCondizioni()[1].get(), loads[2]);
    // Combination 1 held the factors 10, 11 and 12. With the middle condition gone, 10 and 12 must
    // remain, in that order; removing the wrong record would leave 11 behind.
    for (std::size_t c = 0; c < 3; ++c) {
        const auto& records = set.getSetCombinazioni()[c].conditionCoefficients;
        ASSERT_EQ(records.size(), 2u);
        // SetUp stored -0.0 as the second value of record 0, which compares equal to 0.0.
        EXPECT_EQ(records[0], (mCoeffCondizione{double(10 * c), 0.0, true}));
        EXPECT_EQ(records[1], (mCoeffCondizione{double(10 * c + 2), -2.0, true}));
    }
    set.removeCondizione(loads[1]); // no longer there
    EXPECT_EQ(set.getCondizioni().size(), 2u);

    osg::ref_ptr<mLoadConditionGroup> extra = new mLoadConditionGroup;
    // The condition goes to the end and gets a default record, not the values of the one removed
    // before.
    set.addCondizione(extra.get());
    ASSERT_EQ(set.getSetCombinazioni()[0].conditionCoefficients.size(), 3u);
    EXPECT_EQ(set.getSetCombinazioni()[0].conditionCoefficients[2], (mCoeffCondizione{1.0, 1.0, true}));
}

TEST_F(Combinazioni, ComparisonSeesEveryFieldAndTheConditionsByIdentity) {
    const mCombinazioniCarico copy = set;
    EXPECT_FALSE(copy != set);
    using Edit = void (*)(mCombinazione&);
    // Each edit changes one field to a value it does not have yet, so a comparison that overlooks
    // a field fails for that edit alone.
    const Edit edits[] = {
        [](mCombinazione& c) { c.description = "x"; },
        [](mCombinazione& c) { c.checks = 4; },
        [](mCombinazione& c) { c.kind = 1; },
        [](mCombinazione& c) { c.spectrumId = 99; },
        [](mCombinazione& c) { c.seismicFactor = 0.5; },
        [](mCombinazione& c) { c.geotechnicalCoefficients[3] = 1.25; },
        [](mCombinazione& c) { c.checkCoefficients[8] = 1.1; },
        [](mCombinazione& c) { c.permanentActions.unfavourable = 1.3; },
        [](mCombinazione& c) { c.conditionCoefficients[2].enabled = false; },
        [](mCombinazione& c) { c.geotechnicalPairs[0].resistance = 1.25; },
        [](mCombinazione& c) { c.structuralPermanentActions.favourable = 0.9; },
        [](mCombinazione& c) { c.geotechnicalPermanentActions.unfavourable = 1.35; },
    };
    int i = 0;
    for (Edit edit : edits) {
        mCombinazioniCarico changed = set;
        // The last combination is edited, so the comparison has to go through all of them.
        edit(changed.getSetCombinazioni()[2]);
        EXPECT_TRUE(changed != set) << "edit " << i++;
    }
    mCombinazioniCarico linked = set;
    // Only the pointer is set and the id stays as it was, so the link must count in the comparison
    // by itself.
    linked.getSetCombinazioni()[0].spectrum = spectrum;
    EXPECT_TRUE(linked != set);

    // Another condition of the same name is another condition.
    mCombinazioniCarico other = set;
    // The last condition is taken out, so its replacement lands at the same index and the order
    // plays no part.
    other.removeCondizione(loads[2]);
    other.addCondizione(add<mLoadConditionGroup>(conditions, "Sisma"));
    // The new condition came with default records. Copying the old ones back leaves the identity
    // of the condition as the only difference.
    for (std::size_t c = 0; c < 3; ++c)
        other.getSetCombinazioni()[c].conditionCoefficients =
            set.getSetCombinazioni()[c].conditionCoefficients;
    EXPECT_TRUE(other != set);
}

TEST_F(Combinazioni, RecordRoundTripResolvesConditionsAndSpectraFromTheOwner) {
    mCombinazione& second = set.getSetCombinazioni()[1];
    second.description = "Combinazione è ç €";
    second.kind = 1;
    second.checks = 0b10100101;
    // Id and pointer are set together. After the reading, the id comes from the record and the
    // pointer from resolveLinks, and the final comparison needs both to match.
    second.spectrumId = spectrum->getUniqueId();
    second.spectrum = spectrum;
    second.seismicFactor = 0.75;
    second.geotechnicalCoefficients = {1.25, 1.25, 1.4, 1.0};
    second.checkCoefficients = {1.4, 1.1, 1.15, 1.4, 1.1, 1.35, 1.15, 1.25, 1.3};
    second.permanentActions = {1.0, 1.3};
    second.geotechnicalPairs[2] = {1.4, 1.0};
    second.structuralPermanentActions = {1.0, 1.35};
    second.geotechnicalPermanentActions = {1.0, 1.5};

    const std::string bytes = recordOf(set);
    // Version, three condition ids, then the combination count.
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_EQ(bytes.substr(0, 8), int32Bytes(1) + int32Bytes(3));
    EXPECT_EQ(bytes.substr(8, 12), int32Bytes(loads[0]->getUniqueId()) + int32Bytes(loads[1]->getUniqueId()) +
                                       int32Bytes(loads[2]->getUniqueId()));
    // Two leading integers and three ids of four bytes each put the combination count at 8 + 3 x 4
    // = 20.
    EXPECT_EQ(bytes.substr(20, 4), int32Bytes(3));

    mCombinazioniCarico read;
    ASSERT_TRUE(readBack(bytes, read));
    ASSERT_EQ(read.getCondizioni().size(), 3u);
    EXPECT_EQ(read.getCondizioni()[0].get(), nullptr); // until the owner resolves the links
    EXPECT_EQ(recordOf(read), bytes);                  // an unresolved set writes the ids it read
    EXPECT_TRUE(read != set);

    // Any object of the document can be passed, as the ids are looked up from its surroundings.
    // The set then points to the same objects as the source, which the comparison by identity
    // confirms.
    read.resolveLinks(*loads[0]);
    EXPECT_FALSE(read != set);
    EXPECT_EQ(read.getSetCombinazioni()[1].description, "Combinazione è ç €");
    EXPECT_EQ(read.getSetCombinazioni()[1].spectrum.get(), spectrum);
}

TEST_F(Combinazioni, DamagedRecordsFailTheReadAndLeaveTheValue) {
    const std::string good = recordOf(set);
    mCombinazioniCarico target;
    target.insertCombinazione(0);
    target.getSetCombinazioni()[0].description = "kept";
    const mCombinazioniCarico before = target;

    const std::string huge = int32Bytes(std::numeric_limits<std::int32_t>::max());
    // A well-formed start with no conditions and one combination, ending just before the count of
    // condition records. One case appends a huge count, the other a single 17-byte record, two
    // doubles and a flag, which contradicts the condition count of 0.
    const std::string records = int32Bytes(1) + int32Bytes(0) + int32Bytes(1) + int32Bytes(0) +
                                int32Bytes(0) + int32Bytes(0) + int32Bytes(-1) + doubleBytes(1.0) +
                                std::string(15 * 8, '\0');
    // Most cases start from the good record and replace one four-byte field: the version at offset
    // 0, the condition count at 4, the combination count at 20. The huge counts announce far more
    // data than follows.
    const std::pair<const char*, std::string> cases[] = {
        {"refused version", int32Bytes(2) + good.substr(4)},
        {"condition count 2147483647", int32Bytes(1) + huge + good.substr(8)},
        {"combination count 2147483647", good.substr(0, 20) + huge + good.substr(24)},
        {"negative condition count", int32Bytes(1) + int32Bytes(-1)},
        {"record count 2147483647", records + huge + std::string(12 * 8, '\0')},
        {"record count not the condition count", records + int32Bytes(1) + std::string(17 + 12 * 8, '\0')},
        {"cut short", good.substr(0, good.size() - 1)},
        {"empty", ""},
    };
    // The same target serves all cases, so a read may replace the value only once the whole record
    // has proved good.
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(readBack(bytes, target)) << what;
        EXPECT_FALSE(target != before) << what;
    }
}

TEST_F(Combinazioni, UpdateTargetUidRetargetsStoredIds) {
    set.getSetCombinazioni()[0].spectrumId = 41;
    // A set just read holds ids and no pointers yet, which is the state in which ids can be
    // exchanged.
    mCombinazioniCarico read;
    ASSERT_TRUE(readBack(recordOf(set), read));
    const std::int32_t old = loads[1]->getUniqueId();
    read.updateTargetUid(old, 4000);
    read.updateTargetUid(41, 42);
    EXPECT_EQ(read.getSetCombinazioni()[0].spectrumId, 42);
    const std::string bytes = recordOf(read);
    // The second condition id follows version, count and first id, hence offset 12.
    EXPECT_EQ(bytes.substr(12, 4), int32Bytes(4000));
}
