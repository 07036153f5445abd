// Deep copies and moves of the input root, and the shared fixtures.
#include "engine/cantilever/tests/FieldsOf.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fennic::testing;

namespace {

// The copy tests index second entries such as Layers[1] and Conditions[1], and an empty list would
// copy correctly even with a broken copy. This test keeps both assumptions about filled() true.
TEST(CopyTest, FilledObjectsHoldSeveralEntriesInEveryList) {
    const FennicData data = filled<FennicData>();
    EXPECT_EQ(data.Layers.size(), 2u);
    EXPECT_EQ(data.Wall.LineElements.size(), 2u);
    const mCombFramework combination = filled<mCombFramework>();
    ASSERT_EQ(combination.Conditions.size(), 2u);
    for (const mLoadCondition& c : combination.Conditions) {
        EXPECT_FALSE(c.UniformLoads.empty());
        EXPECT_FALSE(c.StripLoads.empty());
        EXPECT_FALSE(c.LineLoads.empty());
        EXPECT_FALSE(c.PointLoads.empty());
        EXPECT_FALSE(c.WallPointLoads.empty());
        EXPECT_FALSE(c.WallLineLoads.empty());
        EXPECT_FALSE(c.WallPointCouples.empty());
        EXPECT_FALSE(c.WallLineCouples.empty());
    }
}

TEST(CopyTest, ChangingACopyLeavesTheOriginal) {
    const FennicData original = filled<FennicData>();
    // The listing is a snapshot of values taken before the edits, so it can serve as the reference
    // for the original and for the copy.
    const FieldList before = fieldsOf(original);

    FennicData copy = original;
    // The edits reach different depths: a value inside a nested object, a coordinate of a point in
    // a list, an element inside a keyed list, and a whole container. Storage shared at one of
    // these levels would show up in the original.
    copy.Layers[1].Soil.setFi(0.1);
    copy.Layers[0].Boundary[0](0) = -7.0;
    copy.Wall.LineElements.begin()->second[0].End(1) = 42.0;
    copy.Wall.FoundationCriterion.CrackLimits.clear();

    EXPECT_EQ(fieldDifferences(before, fieldsOf(original)), "");
    // Guards the check above against passing for nothing: if the listing left out the edited
    // fields, the original would look unchanged even with shared storage.
    EXPECT_NE(fieldDifferences(before, fieldsOf(copy)), "");

    // Assignment to an existing object is a separate operation from copy construction and can fail
    // on its own, so it gets its own edit.
    FennicData assigned;
    assigned = original;
    assigned.Layers[0].Soil.setGamma(1.0);
    EXPECT_EQ(fieldDifferences(before, fieldsOf(original)), "");
}

TEST(CopyTest, CombinationCopiesOwnTheirConditions) {
    const mCombFramework original = filled<mCombFramework>();
    const FieldList before = fieldsOf(original);
    mCombFramework copy = original;
    copy.Conditions[1].WallLineCouples[0].setM(-3.0);
    copy.Conditions[0].StripLoads.clear();
    EXPECT_EQ(fieldDifferences(before, fieldsOf(original)), "");
}

// The expected listing comes from another filled object, which works only because filled() gives
// the same values at each call. A moved-from object is not read again, since its content is not
// specified.
TEST(CopyTest, MoveKeepsEveryValueInTheTarget) {
    const FieldList expected = fieldsOf(filled<FennicData>());
    FennicData source = filled<FennicData>();
    FennicData constructed(std::move(source));
    EXPECT_EQ(fieldDifferences(expected, fieldsOf(constructed)), "");

    FennicData assigned;
    assigned = std::move(constructed);
    EXPECT_EQ(fieldDifferences(expected, fieldsOf(assigned)), "");
}

// The outer list has one entry for each combination and the inner one has one for each run, so two
// runs plus one make the three counted below.
TEST(CopyTest, ResultsCopyEveryRunDeeply) {
    const mResults original = filled<mResults>();
    ASSERT_EQ(original.CombResults.size(), 2u);
    ASSERT_EQ(original.CombResults[0].size(), 2u); // the seismic combination: +kv and -kv
    ASSERT_EQ(original.CombResults[1].size(), 1u);
    const FieldList before = fieldsOf(original);

    mResults copy = original;
    EXPECT_EQ(copy.CombResults[0].size() + copy.CombResults[1].size(), 3u);
    EXPECT_EQ(fieldDifferences(before, fieldsOf(copy)), "");
    copy.CombResults[0][1].SlopeVerify.Slices[1][0].PieceWeight = -1.0;
    // Empties only the first inner list. The outer list keeps its two entries, which the checks
    // after the moves rely on.
    copy.CombResults[0][1].SlopeVerify.Slices[0].clear();
    copy.CombResults[1][0].CrackVerify.Fond.TipSections[1].Control.CrackState.Domain[0](1) = 9.0;
    EXPECT_EQ(fieldDifferences(before, fieldsOf(original)), "");

    mResults moved(std::move(copy));
    mResults target;
    target = std::move(moved);
    // The edits made on the copy must survive a move construction followed by a move assignment.
    EXPECT_EQ(target.CombResults[0][1].SlopeVerify.Slices.size(), 2u);
    EXPECT_TRUE(target.CombResults[0][1].SlopeVerify.Slices[0].empty());
    EXPECT_EQ(target.CombResults[0][1].SlopeVerify.Slices[1][0].PieceWeight, -1.0);
}

// Area and centroid of a closed outline by the shoelace formula.
struct AreaCentroid {
    double area = 0.0;
    arma::vec2 centroid{0.0, 0.0};
};
// The last point must repeat the first, because the loop does not wrap round. The area is positive
// for a counter-clockwise outline and negative for a clockwise one, while the centroid is the same
// for both. The unit square from (0, 0) gives cross products 0, 1, 1, 0, so the area is 1, and cx
// = 2 + 1 = 3 gives x = 3 / 6 = 0.5. An outline of zero area has no centroid here, as the division
// is by zero.
AreaCentroid shoelace(const FennicPolyline& closed) {
    AreaCentroid r;
    double cx = 0.0, cy = 0.0;
    // Written as i + 1 < size, because size() - 1 would wrap to a huge number for an empty
    // outline.
    for (std::size_t i = 0; i + 1 < closed.size(); ++i) {
        const double cross = closed[i](0) * closed[i + 1](1) - closed[i + 1](0) * closed[i](1);
        r.area += cross / 2.0;
        cx += (closed[i](0) + closed[i + 1](0)) * cross;
        cy += (closed[i](1) + closed[i + 1](1)) * cross;
    }
    r.centroid = arma::vec2{cx / (6.0 * r.area), cy / (6.0 * r.area)};
    return r;
}

TEST(FixtureTest, SmallWallIsValidAndConsistent) {
    const FennicData data = fennic::fixtures::smallWallData();
    const mWallProperty& wall = data.Wall;
    EXPECT_TRUE(wall.Material.getIsvalid());
    EXPECT_TRUE(wall.StemCriterion.getIsvalid());
    EXPECT_TRUE(wall.FoundationCriterion.getIsvalid());
    ASSERT_EQ(data.Layers.size(), 2u);
    for (const mBoundLayProperty& region : data.Layers) {
        EXPECT_TRUE(region.Soil.getIsvalid());
        // Four points are the least for a closed region: a triangle and its repeated first point.
        ASSERT_GE(region.Boundary.size(), 4u);
        // The tolerance is zero, so the closing point must equal the first one exactly and not
        // just lie near it.
        EXPECT_TRUE(arma::approx_equal(region.Boundary.front(), region.Boundary.back(), "absdiff", 0.0));
    }
    EXPECT_FALSE(data.getHasFalda());
    EXPECT_EQ(data.getZFalda(), 1000000.0);
    EXPECT_FALSE(data.getHasFillValley());
    EXPECT_EQ(fieldDifferences(fieldsOf(mBoundLayProperty()), fieldsOf(data.FillValley)), "");

    // The outline is closed, the stem has four corners, and the stored area and centroid are
    // those of the outline: 2.05 m² at (0.98049, 1.03415).
    ASSERT_EQ(wall.StemOutline.size(), 4u);
    EXPECT_TRUE(arma::approx_equal(wall.WallOutline.front(), wall.WallOutline.back(), "absdiff", 0.0));
    const AreaCentroid body = shoelace(wall.WallOutline);
    // The sign counts too: a clockwise outline would give the negative of its area and fail
    // against a positive stored one.
    EXPECT_NEAR(body.area, wall.getArea(), 1e-12);
    EXPECT_NEAR(body.centroid(0), wall.WeightPoint(0), 1e-12);
    EXPECT_NEAR(body.centroid(1), wall.WeightPoint(1), 1e-12);
    // Toe plus stem base plus heel make the base width, the x of the heel point.
    EXPECT_NEAR(wall.getLtip() + 0.4 + wall.getLheel(), wall.Heel(0), 1e-12);
    EXPECT_EQ(wall.LineElements.size(), 3u);
}

TEST(FixtureTest, OneCombinationWithOneConditionIsValid) {
    const mCombFramework combination = fennic::fixtures::oneCombination();
    EXPECT_TRUE(combination.getIsvalid());
    EXPECT_FALSE(combination.getSismica());
    ASSERT_EQ(combination.Conditions.size(), 1u);
    const mLoadCondition& condition = combination.Conditions[0];
    EXPECT_EQ(condition.UniformLoads.size(), 1u);
    EXPECT_TRUE(condition.Coefficients.getIsvalid());
    // A fill load lies at ProfileOrigin.x + Posizione.
    const FennicData data = fennic::fixtures::smallWallData();
    EXPECT_EQ(condition.UniformLoads[0].getX(),
              data.ProfileOrigin(0) + condition.UniformLoads[0].getPosizione());
}

} // namespace
