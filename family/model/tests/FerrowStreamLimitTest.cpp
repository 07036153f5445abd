// Records whose counts claim more elements than they hold. This executable runs under
// AddressSanitizer with a cap on single allocations (see CMakeLists.txt): a reader that sized a
// list from such a count before checking it would abort the run.

#include "FerrowTestSupport.h"

#include "family/model/mCombinazioniCarico.h"
#include "family/model/mPileRowsGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoBaseGroup.h"

#include <limits>

using namespace ferrow_test;

TEST(RecordLimits, AProfileCountOfTwoToTheThirtyFirstFailsTheReadAndAllocatesNothing) {
    osg::ref_ptr<mStratoBaseGroup> layer = new mStratoBaseGroup;
    layer->setProfile({{0, 0}, {4, 1}});
    const std::string record = recordOf(layer.get());
    // 2^31 as the record's int32 holds it (0x80000000), and the largest count it can hold.
    for (std::int32_t count :
         {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(count);
        const std::string damaged =
            withPart(record, "mStratoBaseGroup", doubleBytes(1) + doubleBytes(0) + int32Bytes(count));
        osg::ref_ptr<mStratoBaseGroup> target = new mStratoBaseGroup;
        target->setProfile({{0, 0}, {4, 1}});
        EXPECT_THROW(readRecord(target.get(), damaged), KestrumReadError);
        EXPECT_EQ(target->getProfile().size(), 2u);
    }
}

TEST(RecordLimits, LayerListAndPileRowCountsBeyondTheRecordFailTheirReads) {
    const std::int32_t huge = std::numeric_limits<std::int32_t>::max();
    osg::ref_ptr<mStratigrafiaGroup> stratigraphy = new mStratigrafiaGroup;
    EXPECT_THROW(readRecord(stratigraphy.get(),
                            withPart(recordOf(stratigraphy.get()), "mStratigrafiaGroup", int32Bytes(huge))),
                 KestrumReadError);
    osg::ref_ptr<mPileRowsGroup> rows = new mPileRowsGroup;
    EXPECT_THROW(readRecord(rows.get(), withPart(recordOf(rows.get()), "mPileRowsGroup", int32Bytes(huge))),
                 KestrumReadError);
}

TEST(RecordLimits, CombinationSetCountsBeyondTheRecordFailTheReadAndAllocateNothing) {
    const std::string huge = int32Bytes(std::numeric_limits<std::int32_t>::max());
    // Version 1, no conditions, one combination with an empty description and a record count.
    const std::string head = int32Bytes(1) + int32Bytes(0) + int32Bytes(1) + int32Bytes(0) + int32Bytes(0) +
                             int32Bytes(0) + int32Bytes(-1) + doubleBytes(1.0) + std::string(15 * 8, '\0');
    for (const std::string& bytes : {int32Bytes(1) + huge, int32Bytes(1) + int32Bytes(0) + huge,
                                     head + huge + std::string(12 * 8, '\0')}) {
        std::stringbuf buffer(bytes, std::ios::in | std::ios::binary);
        iInStream in(&buffer);
        mCombinazioniCarico value;
        EXPECT_FALSE(value.read(in));
        EXPECT_TRUE(in.fail());
        EXPECT_TRUE(value.getSetCombinazioni().empty());
    }
}
