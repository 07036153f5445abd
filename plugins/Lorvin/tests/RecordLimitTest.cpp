// Uphill stratigraphy records whose counts claim more than they hold. This executable runs under
// AddressSanitizer with a cap on single allocations (see CMakeLists.txt): a reader that sized a
// list from such a count before checking it would abort the run.

#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"

#include "family/model/tests/FerrowTestSupport.h"

#include <limits>

using namespace ferrow_test;

TEST(StratigraphyRecordLimits, HugeCountsFailTheReadAndAllocateNothing) {
    osg::ref_ptr<mStratigrafiaMonteGroup> strat = new mStratigrafiaMonteGroup;
    strat->set_layersdataarray({mLayerData{}});
    const std::string good = recordOf(strat.get());
    const std::string head = doubleBytes(5.0) + doubleBytes(5.0);
    const std::string quotaAndAngle = doubleBytes(0.0) + doubleBytes(0.0);
    for (std::int32_t count : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(count);
        for (const std::string& payload : {head + int32Bytes(count), head + int32Bytes(1) + quotaAndAngle + int32Bytes(count),
                                           head + int32Bytes(0) + int32Bytes(count)}) {
            osg::ref_ptr<mStratigrafiaMonteGroup> target = new mStratigrafiaMonteGroup;
            EXPECT_THROW(readRecord(target.get(), withPart(good, "mStratigrafiaMonteGroup", payload)),
                         KestrumReadError);
            EXPECT_TRUE(target->get_layersdataarray().empty());
        }
    }
}
