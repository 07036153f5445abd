// Damaged records of the solver input: counts that cannot fit and records cut short fail the
// read, with no crash and no allocation beyond what the stream holds (the test runs under
// AddressSanitizer, which aborts on any single allocation above 64 MiB).

#include "PashetTestRecords.h"

#include "engine/cantilever/tests/FieldsOf.h"
#include "family/core/calculation/mCalcoloGroup.h"

#include <osg/ref_ptr>

#include <functional>
#include <sstream>
#include <string>

using namespace pashet_test;
using namespace fennic::testing;

namespace {

// The record operations of the calculation object, opened for the tests.
class tDamagedInputRecords : public mCalcoloGroup {
public:
    using mCalcoloGroup::iReadCalcoloProperty;
    using mCalcoloGroup::iReadCombFramework;
    using mCalcoloGroup::iReadCriterionPile;
    using mCalcoloGroup::iReadLoadCondition;
    using mCalcoloGroup::iReadQLHpiledata;
    using mCalcoloGroup::iReadQlsurfdata;
    using mCalcoloGroup::iReadQLVpiledata;
    using mCalcoloGroup::iReadReinforcementSetData;
    using mCalcoloGroup::iReadSolverData;
    using mCalcoloGroup::iWriteCalcoloProperty;
    using mCalcoloGroup::iWriteCombFramework;
    using mCalcoloGroup::iWriteCriterionPile;
    using mCalcoloGroup::iWriteLoadCondition;
    using mCalcoloGroup::iWriteQLHpiledata;
    using mCalcoloGroup::iWriteQlsurfdata;
    using mCalcoloGroup::iWriteQLVpiledata;
    using mCalcoloGroup::iWriteReinforcementSetData;
    using mCalcoloGroup::iWriteSolverData;

protected:
    ~tDamagedInputRecords() override = default;
};

// Bytes written by `write`.
std::string limitBytes(const std::function<void(iOutStream&)>& write) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    write(out);
    return buffer.str();
}

struct LimitOutcome {
    bool failed;
    std::streamoff left;
};

LimitOutcome limitRead(const std::string& bytes, const std::function<void(iInStream&)>& read) {
    std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    read(in);
    const bool failed = in.fail();
    in.clear();
    return {failed, in.bytesLeft()};
}

// A filled combination whose seismic flag agrees with its kind (the record stores the flag as
// "TypeComb is 1").
mCombFramework limitSeismicCombination() {
    mCombFramework c = filled<mCombFramework>();
    c.setTypeComb(1);
    c.setSismica(true);
    return c;
}

} // namespace

class DamagedInputRecords : public testing::Test {
protected:
    osg::ref_ptr<tDamagedInputRecords> records = new tDamagedInputRecords;
};

TEST_F(DamagedInputRecords, ImpossibleCountsFailTheRead) {
    // FennicData: B B D, the origin, then the profile's count.
    const std::string head = std::string(2, '\1') + doubleBytes(3.0) + doubleBytes(0.0) + doubleBytes(0.0);
    for (std::int32_t count : {-1, 2147483647, 1000}) {
        SCOPED_TRACE(count);
        FennicData back;
        const LimitOutcome read = limitRead(head + int32Bytes(count) + std::string(64, '\0'),
                                            [&](iInStream& in) { records->iReadSolverData(in, back, 5); });
        EXPECT_TRUE(read.failed);
        EXPECT_TRUE(back.Profile.empty());
    }
    // A count deep inside: the conditions of a combination.
    const mCombFramework source = limitSeismicCombination();
    std::string bytes = limitBytes([&](iOutStream& out) { records->iWriteCombFramework(out, source); });
    const std::string marker =
        int32Bytes(std::int32_t(source.Conditions.size())) + stringBytes(source.Conditions[0].Name);
    const std::size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 4, int32Bytes(2147483647));
    mCombFramework back;
    EXPECT_TRUE(limitRead(bytes, [&](iInStream& in) { records->iReadCombFramework(in, back, 5); }).failed);
    EXPECT_TRUE(back.Conditions.empty());
}

TEST_F(DamagedInputRecords, ATruncatedRecordFailsAndLeavesASafeObject) {
    const FennicData source = filled<FennicData>();
    const std::string bytes = limitBytes([&](iOutStream& out) { records->iWriteSolverData(out, source); });
    ASSERT_GT(bytes.size(), 1000u);
    for (std::size_t cut = 0; cut < bytes.size(); cut += 53) {
        SCOPED_TRACE(cut);
        FennicData back;
        const LimitOutcome read =
            limitRead(bytes.substr(0, cut), [&](iInStream& in) { records->iReadSolverData(in, back, 5); });
        EXPECT_TRUE(read.failed);
        // Still a whole object: it can be written and copied.
        EXPECT_FALSE(limitBytes([&](iOutStream& out) { records->iWriteSolverData(out, back); }).empty());
        FennicData copy = back;
        (void)copy;
    }
}
