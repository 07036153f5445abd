/*
 * Checks the lookup that finds the spring interval for a coordinate, and the defaults, copies and
 * resets of the constraint objects. The lookup returns a pointer into the caller's vector, or
 * null, and widens the interval ends by a tolerance shared by the whole process. The test that
 * changes this tolerance therefore has to put the saved value back before it ends.
 */
#include "engine/wall/model/xRestriction.h"
#include "engine/wall/model/xTolerances.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineRestriction, SpringIntervalDefaultsAndNames) {
    const xSpringInterval d;
    EXPECT_EQ(d.rule, xSpringInterval::QLIM_MIN_PASSIVE_ULTIMATE);
    EXPECT_EQ(static_cast<int>(d.rule), 2);
    EXPECT_EQ(d.from, 0.0);
    EXPECT_EQ(d.to, 1.0);
    EXPECT_EQ(d.coefficient, 1.0);

    const xSpringInterval i(0.2, 0.7, xSpringInterval::QLIM_PASSIVE, 0.5);
    EXPECT_EQ(i.from, 0.2);
    EXPECT_EQ(i.to, 0.7);
    EXPECT_EQ(i.rule, xSpringInterval::QLIM_PASSIVE);
    EXPECT_EQ(i.coefficient, 0.5);

    const std::map<xSpringInterval::QlimSpring, std::string> expected = {
        {xSpringInterval::QlimSpring(0), "Ultima"},
        {xSpringInterval::QlimSpring(1), "Passiva"},
        {xSpringInterval::QlimSpring(2), "Minimo tra Passiva e Ultima"},
    };
    EXPECT_EQ(*xSpringInterval::QlimSpringypeMap(), expected);
    // Both calls must return the same pointer: the map is shared, not built anew for each caller.
    EXPECT_EQ(xSpringInterval::QlimSpringypeMap(), xSpringInterval::QlimSpringypeMap());
}

TEST(EngineRestriction, FindSpringIntervalAtAndPastABoundary) {
    const std::vector<xSpringInterval> intervals = {
        {0, 5, xSpringInterval::QLIM_ULTIMATE, 1.0},
        {5, 10, xSpringInterval::QLIM_PASSIVE, 2.0},
    };
    struct Case {
        double z;
        int expected; // index, -1 for none
    };
    const Case cases[] = {
        {5.0, 0},        // on the shared bound the earlier interval wins
        {10.0000005, 1}, // past the end, within the tolerance 1e-6
        {10.01, -1},     {-0.0000005, 0}, {-0.01, -1}, {7.5, 1},
    };
    for (const Case& c : cases) {
        // The result is compared by address, because it points at an element of the vector and is
        // not a copy. It is usable only while that vector stays unchanged.
        const xSpringInterval* found = find_SprInterval(intervals, c.z);
        if (c.expected < 0)
            EXPECT_EQ(found, nullptr) << c.z;
        else
            EXPECT_EQ(found, &intervals[c.expected]) << c.z;
    }
    EXPECT_EQ(find_SprInterval({}, 0.0), nullptr);

    // The widening is tolerance 1 of the process-wide tolerances.
    const xTolerances saved = *getTolerances();
    // Starts from the saved set so that only one tolerance differs. With 0.1 the second interval
    // reaches to 10.1 and takes in 10.05.
    xTolerances wide = saved;
    wide.zero = 0.1;
    setTolerances(wide);
    EXPECT_EQ(find_SprInterval(intervals, 10.05), &intervals[1]);
    // Restored before the last lookup, which then misses 10.05 again: the tolerance is read at
    // call time, not kept from an earlier call.
    setTolerances(saved);
    EXPECT_EQ(find_SprInterval(intervals, 10.05), nullptr);
}

TEST(EngineRestriction, ConstraintsAndReset) {
    xConstraint c;
    c.setPosition(1200.0);
    c.horizontal.setActive(true);
    c.horizontal.setValue(3.0);
    // The reset comes between the two groups of setters, so the horizontal values must be gone
    // while the rotation set afterwards stays.
    c.reset();
    c.rotation.setActive(true);
    c.rotation.setValue(0.01);
    EXPECT_EQ(c.getPosition(), 0.0);
    EXPECT_FALSE(c.horizontal.getActive());
    EXPECT_EQ(c.horizontal.getValue(), 0.0);
    EXPECT_FALSE(c.vertical.getActive());
    EXPECT_EQ(c.vertical.getValue(), 0.0);
    EXPECT_TRUE(c.rotation.getActive());
    EXPECT_EQ(c.rotation.getValue(), 0.01);

    xRestriction r;
    EXPECT_TRUE(r.constraints.empty() && r.springs.empty());
    r.constraints = {c, c};
    r.springs = {c};
    // The copy is taken before the reset and must keep its own two constraints.
    const xRestriction copy = r;
    r.reset();
    EXPECT_TRUE(r.constraints.empty());
    EXPECT_TRUE(r.springs.empty());
    ASSERT_EQ(copy.constraints.size(), 2u);
    EXPECT_TRUE(copy.constraints[1].rotation.getActive());
}

} // namespace
