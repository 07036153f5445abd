// Damaged records of the solver input: counts that cannot fit and records cut short fail the
// read, with no crash and no allocation beyond what the stream holds (the test runs under
// AddressSanitizer, which aborts on any single allocation above 64 MiB).

#include "PashetRecordAccess.h"
#include "PashetTestRecords.h"

#include "engine/cantilever/tests/FieldsOf.h"
#include "family/model/calculation/mCalcoloGroup.h"
#include "family/model/calculation/spectra/mDatiSpettroBase.h"

#include <osg/ref_ptr>

#include <functional>
#include <sstream>
#include <string>

using namespace pashet_test;
using namespace fennic::testing;

class DamagedInputRecords : public testing::Test {
protected:
    osg::ref_ptr<pashet_test::tCalcoloRecords> records = new pashet_test::tCalcoloRecords;
};

TEST_F(DamagedInputRecords, ImpossibleCountsFailTheRead) {
    // FennicData: B B D, the origin, then the profile's count.
    const std::string head = std::string(2, '\1') + doubleBytes(3.0) + doubleBytes(0.0) + doubleBytes(0.0);
    for (std::int32_t count : {-1, 2147483647, 1000}) {
        SCOPED_TRACE(count);
        FennicData back;
        const RecordReadOutcome read =
            readRecordBytes(head + int32Bytes(count) + std::string(64, '\0'),
                            [&](iInStream& in) { records->iReadSolverData(in, back, 5); });
        EXPECT_TRUE(read.failed);
        EXPECT_TRUE(back.Profile.empty());
    }
    // A count deep inside: the conditions of a combination.
    const mCombFramework source = seismicCombination();
    std::string bytes = recordBytes([&](iOutStream& out) { records->iWriteCombFramework(out, source); });
    const std::string marker =
        int32Bytes(std::int32_t(source.Conditions.size())) + stringBytes(source.Conditions[0].Name);
    const std::size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 4, int32Bytes(2147483647));
    mCombFramework back;
    EXPECT_TRUE(
        readRecordBytes(bytes, [&](iInStream& in) { records->iReadCombFramework(in, back, 5); }).failed);
    EXPECT_TRUE(back.Conditions.empty());
}

TEST_F(DamagedInputRecords, ATruncatedRecordFailsAndLeavesASafeObject) {
    const FennicData source = filled<FennicData>();
    const std::string bytes = recordBytes([&](iOutStream& out) { records->iWriteSolverData(out, source); });
    ASSERT_GT(bytes.size(), 1000u);
    for (std::size_t cut = 0; cut < bytes.size(); cut += 53) {
        SCOPED_TRACE(cut);
        FennicData back;
        const RecordReadOutcome read = readRecordBytes(
            bytes.substr(0, cut), [&](iInStream& in) { records->iReadSolverData(in, back, 5); });
        EXPECT_TRUE(read.failed);
        // Still a whole object: it can be written and copied.
        EXPECT_FALSE(recordBytes([&](iOutStream& out) { records->iWriteSolverData(out, back); }).empty());
        FennicData copy = back;
        (void)copy;
    }
}

namespace {

// A calculation with a filled input root, one combination, two spectra and one filled run.
osg::ref_ptr<mCalcoloGroup> limitCalculation() {
    osg::ref_ptr<mCalcoloGroup> calc = new mCalcoloGroup;
    calc->getDatiInput().solverData = filled<FennicData>();
    calc->getDatiInput().combinations = {seismicCombination()};
    calc->getDatiInput().conditions.resize(2);
    calc->getDatiInput().spectra = {new mDatiSpettroNTC2018, new mDatiSpettroEC};
    calc->getResults().CombResults = {{filled<mCombResults>()}};
    calc->getReinforcementSetData() = filled<mReinforcementSetData>();
    return calc;
}

std::string limitPayload(mCalcoloGroup* calc) {
    const ObjectRecord record = RecordReader(writeRecord(calc)).read();
    const RecordPart* part = record.part("mCalcoloGroup");
    return part ? part->payload : std::string();
}

bool limitReadFails(const std::string& payload) {
    osg::ref_ptr<mCalcoloGroup> calc = new mCalcoloGroup;
    std::stringbuf buffer(payload, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    calc->read(in, 5);
    const bool failed = in.fail();
    // Still a whole object: it can be written and destroyed.
    EXPECT_FALSE(limitPayload(calc.get()).empty());
    return failed;
}

} // namespace

TEST_F(DamagedInputRecords, ImpossibleCountsInThePayloadFailTheRead) {
    osg::ref_ptr<mCalcoloGroup> calc = new mCalcoloGroup;
    const std::string payload = limitPayload(calc.get());
    // After the 66 bytes of settings and the default input root: the combination count.
    osg::ref_ptr<pashet_test::tCalcoloRecords> probe = new pashet_test::tCalcoloRecords;
    const std::size_t at =
        66 + recordBytes([&](iOutStream& out) { probe->iWriteSolverData(out, FennicData()); }).size();
    ASSERT_EQ(hex(payload.substr(at, 4)), hex(int32Bytes(0)));
    for (std::size_t list = 0; list < 4; ++list) { // combinations, conditions, spectra, results
        for (std::int32_t count : {-1, 2147483647}) {
            SCOPED_TRACE(std::to_string(list) + " " + std::to_string(count));
            std::string damaged = payload;
            damaged.replace(at + 4 * list, 4, int32Bytes(count));
            EXPECT_TRUE(limitReadFails(damaged));
        }
    }
}

TEST_F(DamagedInputRecords, AnImpossibleMatrixFailsWithoutAllocating) {
    // A point-load result: two points, four empty value lists, the name, two empty lists, then
    // the matrix's rows and columns.
    const std::string head = std::string(32, '\0') + int32Bytes(0) + int32Bytes(0) + int32Bytes(0) +
                             int32Bytes(0) + stringBytes("P") + int32Bytes(0) + int32Bytes(0);
    for (const auto& [rows, cols] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {100000, 100000}, {-1, 3}, {3, -1}, {2147483647, 2147483647}, {2, 3}}) {
        SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols));
        pLoadResults back;
        const RecordReadOutcome read =
            readRecordBytes(head + int32Bytes(rows) + int32Bytes(cols) + std::string(40, '\0'),
                            [&](iInStream& in) { records->iReadPLoadResults(in, back); });
        EXPECT_TRUE(read.failed); // 2 x 3 needs 48 bytes and the list count after them
        EXPECT_LE(back.SubLoadMatrix.n_elem, 6u);
    }
}

TEST_F(DamagedInputRecords, APayloadCutAnywhereFailsAndLeavesASafeObject) {
    osg::ref_ptr<mCalcoloGroup> calc = limitCalculation();
    const std::string payload = limitPayload(calc.get());
    ASSERT_GT(payload.size(), 10000u);
    EXPECT_FALSE(limitReadFails(payload));
    for (std::size_t cut = 0; cut < payload.size(); cut += 53) {
        SCOPED_TRACE(cut);
        EXPECT_TRUE(limitReadFails(payload.substr(0, cut)));
    }
}
