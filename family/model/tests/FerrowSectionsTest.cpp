// The two section kinds: defaults, outlines, the closed-form properties, the dimension slot and
// the records. Every expected property value is the closed form written beside it.

#include "family/model/mSectionGroup.h"
#include "family/model/tests/FerrowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ferrow_test;

namespace {

const double pi = 3.14159265358979323846;

// Counts the recalculations and their force flags.
class tCountingCircle : public mCircularSectionGroup {
public:
    // Notes the flag and then lets the base do the calculation. A call made from a base class
    // constructor does not reach this override, so the list starts empty for each new object.
    void recalcProperties(bool force) override {
        forces.push_back(force);
        mCircularSectionGroup::recalcProperties(force);
    }
    std::vector<bool> forces;

protected:
    ~tCountingCircle() override = default;
};

class tCountingRectangle : public mRectangularSectionGroup {
public:
    void recalcProperties(bool force) override {
        forces.push_back(force);
        mRectangularSectionGroup::recalcProperties(force);
    }
    std::vector<bool> forces;

protected:
    ~tCountingRectangle() override = default;
};

// circle() fills this by position, so the order of the fields must stay in step with its return
// statement.
struct Values {
    double area, ix, iy, rx, ry, wx, wy;
};

// The allowed error scales with the expected value, so one bound suits areas and much smaller
// moments alike. An expected 0 would leave no tolerance at all, and a negative one would always
// fail.
void expectValues(const mSectionGroup& s, const Values& v, double relative) {
    EXPECT_NEAR(s.get_area(), v.area, relative * v.area);
    EXPECT_NEAR(s.get_ix(), v.ix, relative * v.ix);
    EXPECT_NEAR(s.get_iy(), v.iy, relative * v.iy);
    EXPECT_NEAR(s.get_rx(), v.rx, relative * v.rx);
    EXPECT_NEAR(s.get_ry(), v.ry, relative * v.ry);
    EXPECT_NEAR(s.get_wx(), v.wx, relative * v.wx);
    EXPECT_NEAR(s.get_wy(), v.wy, relative * v.wy);
}

// Closed forms of the solid circle of radius r.
Values circle(double r) {
    // The rest follows from this moment of inertia: the radius of gyration is the root of i over
    // the area, r/2, and the section modulus is i/r = πr³/4. For r = 0.3 the radius of gyration is
    // 0.15.
    const double i = pi * std::pow(r, 4) / 4;
    return {pi * r * r, i, i, r / 2, r / 2, pi * std::pow(r, 3) / 4, pi * std::pow(r, 3) / 4};
}

} // namespace

TEST(RectangularSection, DefaultIsThirtyByThirtyWithItsCornersAndClosedForms) {
    osg::ref_ptr<mRectangularSectionGroup> s = new mRectangularSectionGroup;
    EXPECT_EQ(s->get_base(), 0.3);
    EXPECT_EQ(s->get_height(), 0.3);
    osg::ref_ptr<osg::Vec2dArray> outline = new osg::Vec2dArray;
    EXPECT_TRUE(s->rebuildDomain(*outline));
    // Counter-clockwise from the lower left corner, with the first corner repeated at the end to
    // close the outline. The four corners therefore make five points.
    const std::vector<osg::Vec2d> corners{
        {-0.15, -0.15}, {0.15, -0.15}, {0.15, 0.15}, {-0.15, 0.15}, {-0.15, -0.15}};
    ASSERT_EQ(outline->size(), corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i)
        EXPECT_EQ((*outline)[i], corners[i]) << i;
    EXPECT_NEAR(s->get_area(), 0.09, 1e-12);   // 0.3 · 0.3
    EXPECT_NEAR(s->get_ix(), 6.75e-4, 1e-12);  // b·h³/12 = 0.3 · 0.027 / 12
    EXPECT_NEAR(s->get_wx(), 4.5e-3, 1e-12);   // b·h²/6 = 0.3 · 0.09 / 6
    EXPECT_NEAR(s->get_rx(), 0.0866025, 1e-7); // h/√12
}

TEST(RectangularSection, WidthAndDepthAreNotSwapped) {
    // The sides must differ here. With the default square, exchanging base and height would give
    // the same numbers.
    osg::ref_ptr<mRectangularSectionGroup> s = new mRectangularSectionGroup;
    s->set_base(0.5);
    s->set_height(1.2);
    EXPECT_NEAR(s->get_area(), 0.6, 1e-12);
    EXPECT_NEAR(s->get_ix(), 0.072, 1e-12);  // 0.5 · 1.2³ / 12
    EXPECT_NEAR(s->get_iy(), 0.0125, 1e-12); // 1.2 · 0.5³ / 12
    EXPECT_NEAR(s->get_wx(), 0.12, 1e-12);   // 0.5 · 1.2² / 6
    EXPECT_NEAR(s->get_wy(), 0.05, 1e-12);   // 1.2 · 0.5² / 6
}

TEST(CircularSection, OutlineIsTheArcBuildersSixteenSegmentsAroundTheOrigin) {
    osg::ref_ptr<mCircularSectionGroup> s = new mCircularSectionGroup;
    EXPECT_EQ(s->get_radius(), 0.3);
    osg::ref_ptr<osg::Vec2dArray> outline = new osg::Vec2dArray;
    ASSERT_TRUE(s->rebuildDomain(*outline));
    // Sixteen segments have seventeen end points, and the array holds one more. The first and last
    // points must be exactly equal, so the outline is closed without a gap from rounding.
    ASSERT_EQ(outline->size(), 18u);
    EXPECT_NEAR(outline->front().x(), 0.3, 1e-6);
    EXPECT_NEAR(outline->front().y(), 0.0, 1e-6);
    EXPECT_EQ(outline->front(), outline->back());
    for (const osg::Vec2d& p : *outline)
        EXPECT_NEAR(p.length(), 0.3, 1e-6);
}

TEST(CircularSection, PropertiesAreTheClosedFormsOfTheCircleNotOfAPolygon) {
    osg::ref_ptr<mCircularSectionGroup> s = new mCircularSectionGroup;
    // πr² = 0.2827433, πr⁴/4 = 6.36173e-3, πr³/4 = 0.0212058 for r = 0.3; a 36-gon gives
    // 0.281310 and 6.2974e-3, 0.5 % and 1.0 % off, far outside these bounds.
    EXPECT_NEAR(s->get_area(), 0.2827433, 1e-7);
    EXPECT_NEAR(s->get_ix(), 6.36173e-3, 1e-8);
    EXPECT_NEAR(s->get_iy(), 6.36173e-3, 1e-8);
    EXPECT_NEAR(s->get_wx(), 0.0212058, 1e-7);
    expectValues(*s, circle(0.3), 1e-12);
    // A second radius shows that the setter recalculates and that the first values were not fixed
    // constants.
    s->set_radius(0.45);
    expectValues(*s, circle(0.45), 1e-12);
}

TEST(SectionOutline, ZeroRadiusKeepsTheOutlineAndAZeroSideGivesFiveDegeneratePoints) {
    osg::ref_ptr<mCircularSectionGroup> c = new mCircularSectionGroup;
    c->set_radius(0.0);
    osg::ref_ptr<osg::Vec2dArray> outline = new osg::Vec2dArray;
    // A marker point. A rebuild that returns false must leave the caller's array as it found it,
    // neither cleared nor extended.
    outline->push_back(osg::Vec2d(7, 8));
    EXPECT_FALSE(c->rebuildDomain(*outline));
    ASSERT_EQ(outline->size(), 1u);
    EXPECT_EQ(outline->front(), osg::Vec2d(7, 8));
    EXPECT_EQ(c->get_area(), 0.0);

    osg::ref_ptr<mRectangularSectionGroup> r = new mRectangularSectionGroup;
    r->set_base(0.0);
    // The array still holds the marker point, so a size of 5 shows that a successful rebuild
    // replaces the content and does not append to it.
    EXPECT_TRUE(r->rebuildDomain(*outline));
    ASSERT_EQ(outline->size(), 5u);
    // With base 0 both sides fall on x = 0, while y still runs from -0.15 to 0.15. Unlike the zero
    // radius, this counts as a successful rebuild.
    EXPECT_EQ((*outline)[0], osg::Vec2d(0, -0.15));
    EXPECT_EQ((*outline)[2], osg::Vec2d(0, 0.15));
    EXPECT_EQ(r->get_area(), 0.0);
}

TEST(SectionSlot, ANegativeDimensionIsStoredAsZeroAndRecalculatedWithIt) {
    osg::ref_ptr<tCountingRectangle> s = new tCountingRectangle;
    s->set_base(-2.0);
    EXPECT_EQ(s->get_base(), 0.0);
    // A setter that stored -2 first and corrected it afterwards would leave two entries here.
    EXPECT_EQ(s->forces, (std::vector<bool>{false})); // once, with 0
    EXPECT_EQ(s->get_area(), 0.0);
}

TEST(SectionSlot, AnEqualValueEmitsAndRecalculatesNothingUnlessForceSet) {
    osg::ref_ptr<tCountingCircle> s = new tCountingCircle;
    int changed = 0;
    struct Counter : sigslot::has_slots<> {
        int* count;
        void slot(Kestrum*, double) { ++*count; }
    } counter;
    counter.count = &changed;
    s->radiusChanged.connect(&counter, &Counter::slot);
    // 0.3 is the default radius, so this sets an equal value.
    s->set_radius(0.3);
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(s->forces.empty());

    iProperty* radius = s->getClass()->getProperty("radius");
    ASSERT_NE(radius, nullptr);
    // The flag belongs to the class's property and not to this one object, so it is switched off
    // again right after the call; otherwise later tests would run with it.
    radius->setForceSet(true);
    s->set_radius(0.3);
    radius->setForceSet(false);
    EXPECT_EQ(changed, 1);
    // Forcing the set makes the change go through, but the recalculation still receives false: the
    // two kinds of force are separate.
    EXPECT_EQ(s->forces, (std::vector<bool>{false}));
}

TEST(SectionSlot, WithAutorecalcOffADimensionChangeKeepsTheValuesAndRecalculateRefreshesThem) {
    osg::ref_ptr<mCircularSectionGroup> s = new mCircularSectionGroup;
    s->set_autorecalc(false);
    s->set_radius(0.4);
    // The radius is already 0.4 here, while the values are still those of 0.3.
    expectValues(*s, circle(0.3), 1e-12);
    // Works like a push button: setting it to true recalculates even with autorecalc off, and the
    // property then reads false again.
    s->set_recalculate(true);
    EXPECT_FALSE(s->get_recalculate());
    expectValues(*s, circle(0.4), 1e-12);
}

TEST(SectionSlot, ACopyTakesTheDimensionsAndValuesAndRecalculatesNothing) {
    osg::ref_ptr<tCountingCircle> source = new tCountingCircle;
    source->set_radius(0.5);
    osg::ref_ptr<mCircularSectionGroup> copy = new mCircularSectionGroup(*source);
    EXPECT_EQ(copy->get_radius(), 0.5);
    expectValues(*copy, circle(0.5), 1e-12);
    // The one entry comes from set_radius above, so copying did not make the source recalculate.
    EXPECT_EQ(source->forces.size(), 1u);

    osg::ref_ptr<tCountingRectangle> rectangle = new tCountingRectangle;
    // With autorecalc off the dimensions and the values drift apart: 0.5 by 1.2 would give an area
    // of 0.6, but the default 0.09 stays. A copy that recalculated could not hide it.
    rectangle->set_autorecalc(false);
    rectangle->set_base(0.5);
    rectangle->set_height(1.2);
    osg::ref_ptr<mRectangularSectionGroup> rectangleCopy = new mRectangularSectionGroup(*rectangle);
    EXPECT_EQ(rectangleCopy->get_base(), 0.5);
    EXPECT_EQ(rectangleCopy->get_height(), 1.2);
    EXPECT_NEAR(rectangleCopy->get_area(), 0.09, 1e-12); // the source's stored values, not recomputed
}

TEST(SectionRecords, EachKindStoresOnlyItsDimensionsAndReadsThemThroughTheSetters) {
    osg::ref_ptr<mRectangularSectionGroup> r = new mRectangularSectionGroup;
    r->set_base(0.5);
    r->set_height(1.2);
    const std::string record = recordOf(r.get());
    EXPECT_EQ(hex(partOf(record, "mRectangularSectionGroup").payload),
              hex(doubleBytes(0.5) + doubleBytes(1.2)));
    osg::ref_ptr<mRectangularSectionGroup> back = new mRectangularSectionGroup;
    readRecord(back.get(), record);
    EXPECT_EQ(back->get_base(), 0.5);
    EXPECT_EQ(back->get_height(), 1.2);
    EXPECT_NEAR(back->get_ix(), 0.072, 1e-12);

    osg::ref_ptr<mCircularSectionGroup> c = new mCircularSectionGroup;
    const std::string circleRecord = recordOf(c.get());
    EXPECT_EQ(hex(partOf(circleRecord, "mCircularSectionGroup").payload), hex(doubleBytes(0.3)));
    osg::ref_ptr<mCircularSectionGroup> negative = new mCircularSectionGroup;
    // The stored -1 goes through the setter and becomes 0, the same rule as for a value set by
    // hand.
    readRecord(negative.get(), withPart(circleRecord, "mCircularSectionGroup", doubleBytes(-1.0)));
    EXPECT_EQ(negative->get_radius(), 0.0);
    EXPECT_EQ(negative->get_area(), 0.0);
}

TEST(SectionRecords, OldPolygonValuesStayAtTheDefaultRadiusAndAreReplacedAtAnotherOne) {
    // The base record of an older file: a 36-gon's values and "autorecalc" on.
    auto oldBase = [](double r) {
        // The area of a regular polygon with n corners on a circle of radius r. For r = 0.3 it is
        // 18 · 0.09 · sin 10° = 0.281310, against 0.282743 for the circle.
        const double n = 36, a = n / 2 * r * r * std::sin(2 * pi / n);
        const double i = n / 48 * std::pow(r, 4) * std::sin(2 * pi / n) * (2 + std::cos(2 * pi / n));
        std::string bytes = doubleBytes(a) + doubleBytes(i) + doubleBytes(i) + doubleBytes(std::sqrt(i / a)) +
                            doubleBytes(std::sqrt(i / a)) + doubleBytes(i / r) + doubleBytes(i / r);
        return bytes + char(1);
    };
    osg::ref_ptr<mCircularSectionGroup> model = new mCircularSectionGroup;
    const std::string record = recordOf(model.get());
    // Seven doubles and one byte make 7 · 8 + 1 = 57, the size that oldBase builds. If the base
    // part ever changes its layout, the test stops here.
    ASSERT_EQ(partOf(record, "mSectionGroup").payload.size(), 57u);

    osg::ref_ptr<mCircularSectionGroup> kept = new mCircularSectionGroup;
    // The radius part still holds 0.3, which equals the default of the new object. The setter sees
    // no change, so nothing recalculates and the stored values remain.
    readRecord(kept.get(), withPart(record, "mSectionGroup", oldBase(0.3)));
    EXPECT_NEAR(kept->get_area(), 0.281310, 1e-6); // stored, until the first change
    kept->set_radius(0.31);
    expectValues(*kept, circle(0.31), 1e-12);

    osg::ref_ptr<mCircularSectionGroup> replaced = new mCircularSectionGroup;
    // Here the stored radius of 0.4 differs from the default 0.3, so its setter recalculates. This
    // has to happen after the base part is read, or the old values would overwrite the new ones.
    readRecord(replaced.get(), withPart(withPart(record, "mSectionGroup", oldBase(0.4)),
                                        "mCircularSectionGroup", doubleBytes(0.4)));
    EXPECT_EQ(replaced->get_radius(), 0.4);
    expectValues(*replaced, circle(0.4), 1e-12);
}
