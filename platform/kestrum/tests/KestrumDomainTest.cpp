// The physical domains of numeric properties: bounds, their words, and the table per class.
#include "platform/kestrum/KestrumDomain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrum_domain_test {

using kestrum::ValueDomain;

TEST(KestrumDomain, BoundsIncludeOrExcludeTheirEnds) {
    struct Case {
        ValueDomain domain;
        double value;
        bool inside;
    };
    // NaN compares false with every number, so two plain "outside the bound" tests would let it
    // through; even the unbounded ValueDomain() has to refuse it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {ValueDomain::above(0.0), 0.0, false},
        {ValueDomain::above(0.0), 1e-12, true},
        {ValueDomain::above(0.0), -1800.0, false},
        {ValueDomain::atLeast(0.0), 0.0, true},
        {ValueDomain::atLeast(1.0), 0.999, false},
        {ValueDomain::between(0.0, true, 90.0, false), 0.0, true},
        {ValueDomain::between(0.0, true, 90.0, false), 89.999, true},
        {ValueDomain::between(0.0, true, 90.0, false), 90.0, false},
        {ValueDomain::between(0.0, true, 90.0, false), 95.0, false},
        {ValueDomain::between(0.0, false, 0.5, false), 0.5, false},
        {ValueDomain::between(-90.0, true, 90.0, true), 90.0, true},
        {ValueDomain::above(0.0), nan, false},
        {ValueDomain(), nan, false},
        {ValueDomain(), -1e300, true},
    };
    // The failure text carries the value and the bounds in words, since the line number of the
    // check is the same for every row.
    for (const Case& c : cases)
        EXPECT_EQ(c.domain.contains(c.value), c.inside) << c.value << " in " << c.domain.boundsText();
}

TEST(KestrumDomain, BoundsInWords) {
    EXPECT_EQ(ValueDomain::above(0.0).boundsText(), "maggiore di 0");
    EXPECT_EQ(ValueDomain::atLeast(1.0).boundsText(), "maggiore o uguale a 1");
    EXPECT_EQ(ValueDomain::between(0.0, true, 90.0, false).boundsText(),
              "maggiore o uguale a 0 e minore di 90");
    // The flags follow their bounds: false after -0.5 gives "maggiore di", true after 0.5 gives
    // "minore o uguale a".
    EXPECT_EQ(ValueDomain::between(-0.5, false, 0.5, true).boundsText(),
              "maggiore di -0.5 e minore o uguale a 0.5");
}

TEST(KestrumDomain, KeptPerDeclaringClassAndProperty) {
    // One output variable serves the whole test, so each check of its fields has to follow a
    // lookup that returned true.
    ValueDomain found;
    EXPECT_FALSE(kestrum::getPropertyDomain("DomainTestSoil", "phi", found));
    // An empty class name or an empty property name is refused.
    EXPECT_FALSE(kestrum::setPropertyDomain("", "phi", ValueDomain::above(0.0)));
    EXPECT_FALSE(kestrum::setPropertyDomain("DomainTestSoil", "", ValueDomain::above(0.0)));
    ASSERT_TRUE(kestrum::setPropertyDomain("DomainTestSoil", "phi",
                                           ValueDomain::between(0.0, true, 90.0, false, "attrito")));
    ASSERT_TRUE(kestrum::getPropertyDomain("DomainTestSoil", "phi", found));
    EXPECT_EQ(found.upper, 90.0);
    EXPECT_FALSE(found.upperIncluded);
    EXPECT_EQ(found.reason, "attrito");
    // Another class with a property of the same name has none.
    EXPECT_FALSE(kestrum::getPropertyDomain("DomainTestWall", "phi", found));
    // A later domain replaces the earlier.
    kestrum::setPropertyDomain("DomainTestSoil", "phi", ValueDomain::atLeast(1.0));
    ASSERT_TRUE(kestrum::getPropertyDomain("DomainTestSoil", "phi", found));
    EXPECT_EQ(found.lower, 1.0);
    // The replacement is complete: atLeast(1.0) has no upper end, so the 90 of the earlier domain
    // is gone and the bound reads as infinite.
    EXPECT_TRUE(std::isinf(found.upper));
    kestrum::removePropertyDomain("DomainTestSoil", "phi");
    EXPECT_FALSE(kestrum::getPropertyDomain("DomainTestSoil", "phi", found));
}

// A row of a table gives its bounds, its related bound and its weight; the related bound
// tightens the upper bound only where it is lower, and then includes it.
TEST(KestrumDomain, RowsAndTheBoundByAnotherValue) {
    // The row leaves out its last two fields, which then give no related property and no
    // warning-only mark.
    const kestrum::DomainRow plain{"C", "phi", 0, true, 90, false, "attrito"};
    const ValueDomain a = plain.domain("tradotto");
    // The reason comes from the argument, here a translated text, and not from the "attrito" held
    // in the row.
    EXPECT_EQ(a.reason, "tradotto");
    EXPECT_TRUE(a.upperProperty.empty());
    EXPECT_FALSE(a.warningOnly);
    const kestrum::DomainRow related{"C", "delta", 0, true, 90, false, "r", "phi", true};
    const ValueDomain d = related.domain("r");
    EXPECT_EQ(d.upperProperty, "phi");
    EXPECT_TRUE(d.warningOnly);
    // 30 is lower than the row's own 90, so it becomes the upper bound and is included: 30.0 is
    // inside, 30.5 is not.
    EXPECT_FALSE(d.withUpperBound(30.0).contains(30.5));
    EXPECT_TRUE(d.withUpperBound(30.0).contains(30.0));
    EXPECT_EQ(d.withUpperBound(30.0).boundsText(), "maggiore o uguale a 0 e minore o uguale a 30");
    // A related value above the own bound leaves the own bound (90 stays excluded).
    EXPECT_FALSE(d.withUpperBound(95.0).contains(90.0));
    // An equal bound is not a lower one. Were 90 taken over as an included bound, the excluded end
    // of the row would become valid.
    EXPECT_FALSE(d.withUpperBound(90.0).contains(90.0));
}

TEST(KestrumDomain, NumbersInTheClassicFormat) {
    EXPECT_EQ(kestrum::domainNumber(0.5), "0.5");
    EXPECT_EQ(kestrum::domainNumber(90.0), "90");
    // The exponent has at least two digits, as in the default stream format, so 1e-5 is shown as
    // 1e-05.
    EXPECT_EQ(kestrum::domainNumber(1e-5), "1e-05");
}

} // namespace kestrum_domain_test
