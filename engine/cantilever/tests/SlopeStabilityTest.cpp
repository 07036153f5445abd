// The slip-circle slicing and the two slice methods, on the small fixture wall and on plain soil
// blocks, against closed forms worked out beside each case. The slice weights against shapely
// and the Bishop method against a textbook script are in check_slope_stability.py.

#include "engine/cantilever/stability/SlopeStability.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using fennic::FennicSlice;
using fennic::FennicSliceList;

FennicPoint pt(double x, double y) {
    return FennicPoint{x, y};
}

FennicPolyline rect(double x0, double y0, double x1, double y1) {
    return {pt(x0, y0), pt(x1, y0), pt(x1, y1), pt(x0, y1), pt(x0, y0)};
}

// The fixture's combination with every factor 1 and no load condition.
mCombFramework unitCombination() {
    mCombFramework c = fennic::fixtures::oneCombination();
    c.Conditions.clear();
    for (mLoadConditionCoeff* f : {&c.CoeffStructural, &c.CoeffGeotechnical}) {
        f->setFav(1.0);
        f->setUnFav(1.0);
    }
    c.setR3(1.0);
    return c;
}

// The fixture wall with one trial centre.
FennicData wallWithCentre(FennicPoint centre, double width) {
    FennicData d = fennic::fixtures::smallWallData();
    d.Options.CentersGrid.Centres = {centre};
    d.Options.CentersGrid.MinRadii = {1.0};
    d.Options.CentersGrid.MaxRadii = {1.0};
    d.Options.setWidthstripe(width);
    return d;
}

mLoadCondition condition(double fav, double unfav, bool inertial) {
    mLoadCondition c;
    c.Name = "carichi";
    c.Coefficients.setFav(fav);
    c.Coefficients.setUnFav(unfav);
    c.setInertialeffects(inertial);
    return c;
}

double totalWeight(const FennicSliceList& slices) {
    double w = 0.0;
    for (const FennicSlice& s : slices) {
        for (const mClipData& p : s) {
            w += p.PieceWeight;
        }
    }
    return w;
}

TEST(SlipCircleRadii, FollowTheRadiusRule) {
    struct Case {
        double rmin, rmax, step;
        std::vector<double> radii;
    };
    const Case cases[] = {
        // trunc(5 / 2) + 1 = 3 radii spaced 5/3; 10 is not examined.
        {5.0, 10.0, 2.0, {5.0, 6.666667, 8.333333}},
        {5.0, 5.0, 0.5, {5.0}},
        // trunc(2 / 0.5) + 1 = 5 radii spaced 0.4.
        {5.0, 7.0, 0.5, {5.0, 5.4, 5.8, 6.2, 6.6}},
        {5.0, 7.0, 0.0, {}},
        {5.0, 7.0, -1.0, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> radii = fennic::slipCircleRadii(c.rmin, c.rmax, c.step);
        ASSERT_EQ(radii.size(), c.radii.size()) << c.rmin << " " << c.rmax << " " << c.step;
        for (std::size_t i = 0; i < radii.size(); ++i) {
            EXPECT_NEAR(radii[i], c.radii[i], 1e-6);
        }
    }
}

TEST(SlopeSlices, CountAndWidthFromTheCutPoints) {
    // Centre 3 above the level backfill (y = 3.4) at x = 9: the circle of radius √(9 + h²)
    // crosses the ground at 9 ± h and nothing else (its bottom stays above the base level).
    struct Case {
        double halfChord;
        std::size_t slices;
        double width;
    };
    const Case cases[] = {{1.0, 5, 0.4}, {1.05, 5, 0.42}};
    for (const Case& c : cases) {
        const FennicData data = wallWithCentre(pt(9.0, 6.4), 0.5);
        const double R = std::sqrt(9.0 + c.halfChord * c.halfChord);
        FennicSliceList slices;
        FennicPolyline cut;
        ASSERT_EQ(fennic::getStripes(0, R, data, unitCombination(), slices, cut), FENNIC_DONE);
        ASSERT_EQ(cut.size(), 2u);
        EXPECT_NEAR(cut[0][0], 9.0 - c.halfChord, 1e-9);
        EXPECT_NEAR(cut[1][0], 9.0 + c.halfChord, 1e-9);
        ASSERT_EQ(slices.size(), c.slices);
        for (std::size_t i = 0; i < slices.size(); ++i) {
            ASSERT_FALSE(slices[i].empty());
            EXPECT_NEAR(slices[i].front().Width, c.width, 1e-9);
            // Left to right, each slice's base in the middle of its strip.
            EXPECT_NEAR(slices[i].front().BasePoint[0], 9.0 - c.halfChord + (i + 0.5) * c.width, 1e-6);
        }
    }
}

TEST(SlopeSlices, CrossingsAtOneAbscissaCountOnce) {
    // A block 0 ≤ x ≤ 4, 0 ≤ y ≤ 2 and a circle that crosses only its left side, twice, at
    // y = 1 ± 0.663: one cut point, so no pair of cut points and no slice.
    FennicData data;
    mBoundLayProperty block;
    block.Boundary = rect(0.0, 0.0, 4.0, 2.0);
    block.Polygons = {block.Boundary};
    block.Soil = fennic::fixtures::backfillSoil();
    data.Layers = {block};
    data.Options.CentersGrid.Centres = {pt(-1.0, 1.0)};
    FennicSliceList slices;
    FennicPolyline cut;
    ASSERT_EQ(fennic::getStripes(0, 1.2, data, unitCombination(), slices, cut), FENNIC_DONE);
    EXPECT_EQ(cut.size(), 1u);
    EXPECT_TRUE(slices.empty());
}

TEST(SlopeSlices, WaterSplitsSoilPiecesButNotTheWall) {
    // Water 2 m above the toe; the unit weights of the soil divided by 1.25, the wall's not.
    struct Case {
        FennicPoint centre;
        double R;
    };
    const Case cases[] = {{pt(9.0, 6.4), 5.0}, {pt(-1.0, 5.0), 6.0}};
    bool sawSplit = false, sawWallBelowWater = false;
    for (const Case& c : cases) {
        FennicData data = wallWithCentre(c.centre, 0.5);
        data.setHasFalda(true);
        data.setZFalda(1.4);
        const double yw = 2.0;
        mCombFramework comb = unitCombination();
        comb.FactorGamma.setCoeffActionGEO(1.25);
        FennicSliceList slices;
        FennicPolyline cut;
        ASSERT_EQ(fennic::getStripes(0, c.R, data, comb, slices, cut), FENNIC_DONE);
        ASSERT_FALSE(slices.empty());
        for (const FennicSlice& s : slices) {
            bool aboveSeen = false, belowSeen = false;
            for (const mClipData& p : s) {
                double ylo = 1e9, yhi = -1e9;
                for (const FennicPoint& v : p.Polygon) {
                    ylo = std::min(ylo, v[1]);
                    yhi = std::max(yhi, v[1]);
                }
                if (p.IsWall) {
                    EXPECT_FALSE(p.IsUnderWater);
                    EXPECT_NEAR(p.PieceWeight, data.Wall.getL() * p.Area * 2500.0, 1e-9);
                    sawWallBelowWater = sawWallBelowWater || ylo < yw;
                    continue;
                }
                const mSoilProperty& soil = p.getLayer()->Soil;
                if (p.IsUnderWater) {
                    EXPECT_FALSE(aboveSeen) << "a part below the water after one above it";
                    EXPECT_LE(yhi, yw + 1e-6);
                    EXPECT_NEAR(p.PieceWeight, p.Area * soil.getGammaSat() / 1.25, 1e-6);
                    belowSeen = true;
                } else {
                    EXPECT_GE(ylo, yw - 1e-6);
                    EXPECT_NEAR(p.PieceWeight, p.Area * soil.getGamma() / 1.25, 1e-6);
                    aboveSeen = true;
                }
                EXPECT_NEAR(p.LeverArm, c.centre[1] - p.Centroid[1], 1e-12);
            }
            sawSplit = sawSplit || (aboveSeen && belowSeen);
        }
    }
    EXPECT_TRUE(sawSplit);
    EXPECT_TRUE(sawWallBelowWater);
}

TEST(SlopeSlices, NoWaterTableNoPorePressure) {
    const FennicData data = fennic::fixtures::smallWallData(); // ZFalda 1000000
    const mCombFramework comb = unitCombination();
    FennicSliceList slices;
    FennicPolyline cut;
    ASSERT_EQ(fennic::getStripes(0, 6.0, data, comb, slices, cut), FENNIC_DONE);
    ASSERT_FALSE(slices.empty());
    double res = 0.0, drv = 0.0;
    fennic::gsFellenius(0, 6.0, 0, data, 0.0, comb, slices, res, drv);
    for (const FennicSlice& s : slices) {
        EXPECT_EQ(s.front().PorePressure, 0.0);
        for (const mClipData& p : s) {
            EXPECT_FALSE(p.IsUnderWater);
        }
    }
}

TEST(SlopeSlices, WeightOfTheMassAboveTheArc) {
    // A circle of centre (0, 8) and radius 6 on a block whose surface is at y = 7: the mass below
    // the ground is the circular segment below the chord at 1 under the centre,
    // R²·acos(1/6) − 1·√(36 − 1) = 36·1.402 707 − 5.916 080 = 44.581 362 m², up to the chords of the
    // slice bases (about 0.03 % at slices of 0.1). Sand γ 1800.
    FennicData data;
    mBoundLayProperty block;
    block.Boundary = rect(-20.0, -10.0, 20.0, 7.0);
    block.Polygons = {block.Boundary};
    block.Soil = fennic::fixtures::backfillSoil();
    data.Layers = {block};
    data.Options.setWidthstripe(0.1);
    data.Options.CentersGrid.Centres = {pt(0.0, 8.0)};
    FennicSliceList slices;
    FennicPolyline cut;
    ASSERT_EQ(fennic::getStripes(0, 6.0, data, unitCombination(), slices, cut), FENNIC_DONE);
    const double area = 36.0 * std::acos(1.0 / 6.0) - std::sqrt(35.0);
    EXPECT_NEAR(totalWeight(slices), 1800.0 * area, 1800.0 * area * 1e-3);
}

TEST(SlopeSurcharge, NothingLeftOfTheProfileOrigin) {
    mCombFramework comb = unitCombination();
    mLoadCondition c = condition(1.0, 1.0, true);
    uLoadProperty u;
    u.setQ(1000.0);
    nLoadProperty n;
    n.setPosizione(-1.0);
    n.setExt(2.0);
    n.setQ0(1000.0);
    n.setQ1(1000.0);
    linLoadProperty line;
    line.setPosizione(-0.3);
    line.setQy(500.0);
    pLoadProperty point;
    point.setPosizione(-0.3);
    point.setFy(700.0);
    c.UniformLoads = {u};
    c.StripLoads = {n};
    c.LineLoads = {line};
    c.PointLoads = {point};
    comb.Conditions = {c};
    const FennicPoint origin = pt(0.9, 3.4);
    struct Case {
        double mid, width, expected;
    };
    const Case cases[] = {
        // The slice 0.3 … 0.7 ends left of 0.9: nothing, although the strip (−0.1 … 1.9 in the
        // frame), the line and the point load (both at 0.6) lie over it.
        {0.5, 0.4, 0.0},
        // 0.3 … 0.9 ends at the origin: nothing either.
        {0.6, 0.6, 0.0},
        // 0.8 … 1.2: uniform 1000 · 0.3, strip 1000 · 0.4; line and point at 0.6 are outside.
        {1.0, 0.4, 300.0 + 400.0},
    };
    for (const Case& k : cases) {
        mClipData first;
        first.BasePoint = pt(k.mid, 2.0);
        first.Width = k.width;
        EXPECT_NEAR(fennic::stripeSurchargeGet(+1, 0.0, 1.0, origin, first, comb), k.expected, 1e-9) << k.mid;
        EXPECT_EQ(first.IsLoaded, k.expected != 0.0);
    }
}

TEST(SlopeSurcharge, InertiaConditionByCondition) {
    // Two conditions with one line load of 1000 each inside the slice, kv 0.1: the one without
    // inertial effects gives 1000, the one with them 900, in either order. Driving side (−1):
    // the unfavourable factors 1.5 and 1.3.
    struct Case {
        bool firstInertial;
        double expected;
    };
    const Case cases[] = {{false, 1000.0 * 1.5 + 900.0 * 1.3}, {true, 900.0 * 1.5 + 1000.0 * 1.3}};
    for (const Case& k : cases) {
        mCombFramework comb = unitCombination();
        mLoadCondition a = condition(1.0, 1.5, k.firstInertial);
        mLoadCondition b = condition(1.0, 1.3, !k.firstInertial);
        linLoadProperty line;
        line.setPosizione(1.0);
        line.setQy(1000.0);
        a.LineLoads = {line};
        b.LineLoads = {line};
        comb.Conditions = {a, b};
        mClipData first;
        first.BasePoint = pt(2.0, 1.0);
        first.Width = 0.5; // 1.75 … 2.25 holds the loads at 0.9 + 1.0
        EXPECT_NEAR(fennic::stripeSurchargeGet(-1, 0.1, 1.0, pt(0.9, 3.4), first, comb), k.expected, 1e-9);
        EXPECT_NEAR(first.LineLoad, k.expected, 1e-9);
    }
}

TEST(SlopeSurcharge, FootingShares) {
    // A point load Fy = 1000 on the axis of a 2.5 m footing (e = 0): the pressure is uniform and
    // a slice over 0.5 of the footing gets 1000 · 0.5 / 2.5 = 200; with Fx = 100 at a height of
    // 2.5 the eccentricity is −(100/1000)·2.5 = −0.25 and the pressure 1 ± 6e/B = 1.6 at the toe,
    // 0.4 at the heel, 1.6 − 1.2 · 0.5/2.5 = 1.36 at x = 0.5: over 0 … 0.5 the mean shape is
    // (1.6 + 1.36)/2 = 1.48, 200 · 1.48 = 296.
    // The horizontal share of Fx is 100 · 0.5 / 2.5 = 20 (×Fav for α·S > 0).
    struct Case {
        double fx;
        double vertical, horizontal;
    };
    const Case cases[] = {{0.0, 200.0, 0.0}, {100.0, 296.0, 20.0}};
    for (const Case& k : cases) {
        mCombFramework comb = unitCombination();
        mLoadCondition c = condition(1.0, 1.0, true);
        pLoadProperty p;
        p.setX(1.25);
        p.setY(2.5);
        p.setFx(k.fx);
        p.setFy(1000.0);
        c.WallPointLoads = {p};
        comb.Conditions = {c};
        mClipData first;
        first.BasePoint = pt(0.25, -0.5);
        first.Width = 0.5;
        EXPECT_NEAR(fennic::footingVertShareGet(pt(2.5, 0.0), 0.0, 0.0, 1.0, first, comb), k.vertical, 1e-9);
        EXPECT_NEAR(fennic::footingHorizShareGet(pt(2.5, 0.0), first, 0.0, 1.0, 0.3, comb), k.horizontal,
                    1e-9);
    }
    // A load with no vertical component adds nothing to the vertical share.
    mCombFramework comb = unitCombination();
    mLoadCondition c = condition(1.0, 1.0, true);
    pLoadProperty p;
    p.setX(1.25);
    p.setY(2.5);
    p.setFx(100.0);
    c.WallPointLoads = {p};
    comb.Conditions = {c};
    mClipData first;
    first.BasePoint = pt(0.25, -0.5);
    first.Width = 0.5;
    EXPECT_EQ(fennic::footingVertShareGet(pt(2.5, 0.0), 0.0, 0.0, 1.0, first, comb), 0.0);
}

// φ = 0 clay of cu 2000 behind the wall, level at y = 3.4, circle of centre (9, 6.4) and R 4
// clear of the wall, a strip load q = 5000 over 10 … 11 (its centre d = 1.5 right of the centre).
// Rigid-block moment equilibrium of a φ = 0 circle: FS = cu·L_arc·R / (q·w·d), the soil's own
// weight giving no net moment by symmetry; L_arc = 2R·acos(3/4) = 5.781 6.
struct ClayCircle {
    FennicData data;
    mCombFramework comb;
    double R = 4.0;
    double resistingMoment() const { return 2000.0 * 2.0 * R * std::acos(0.75) * R; }
    double drivingMoment() const { return 5000.0 * 1.0 * 1.5; }
};

ClayCircle clayCircle() {
    ClayCircle c;
    c.data = wallWithCentre(pt(9.0, 6.4), 0.05);
    mSoilProperty clay = c.data.Layers[0].Soil;
    clay.setFi(0.0);
    clay.setC(2000.0);
    c.data.Layers[0].Soil = clay;
    c.comb = unitCombination();
    mLoadCondition cond = condition(1.0, 1.0, true);
    nLoadProperty strip;
    strip.setPosizione(9.1); // x = 0.9 + 9.1 = 10
    strip.setExt(1.0);
    strip.setQ0(5000.0);
    strip.setQ1(5000.0);
    cond.StripLoads = {strip};
    c.comb.Conditions = {cond};
    return c;
}

TEST(SlopeMethods, ClayCircleAgainstRigidBlockEquilibrium) {
    struct Case {
        const char* name;
        double wallFy;    // a downward point load on the stem top (0.75, 3.4)
        double pileShear; // shear of the piles across the circle
        double expected;  // by hand, moments about the centre
    };
    ClayCircle ref = clayCircle();
    const double Mr = ref.resistingMoment();
    const double Md = ref.drivingMoment();
    const Case cases[] = {
        {"strip load", 0.0, 0.0, Mr / Md},
        // 3000 at 8.25 left of the centre turns against the slide: + 3000 · 8.25.
        {"and a wall load", 3000.0, 0.0, (Mr + 3000.0 * 8.25) / Md},
        // The piles' shear 1000 with the arm R.
        {"and piles", 0.0, 1000.0, (Mr + 1000.0 * 4.0) / Md},
    };
    for (const Case& k : cases) {
        ClayCircle c = clayCircle();
        if (k.wallFy != 0.0) {
            pLoadProperty p;
            p.setX(0.75);
            p.setY(3.4);
            p.setFy(k.wallFy);
            c.comb.Conditions[0].WallPointLoads = {p};
        }
        FennicSliceList slices;
        FennicPolyline cut;
        ASSERT_EQ(fennic::getStripes(0, c.R, c.data, c.comb, slices, cut), FENNIC_DONE);
        ASSERT_EQ(cut.size(), 2u);
        for (int key : {0, 1}) {
            double res = 0.0, drv = 0.0;
            const double F =
                fennic::GlobalStabilityExec(key, 0, c.R, 0, c.data, k.pileShear, c.comb, slices, res, drv);
            EXPECT_NEAR(F, k.expected, 0.01 * k.expected) << k.name << ", method " << key;
            EXPECT_NEAR(res / drv, F, 1e-12);
        }
    }
}

TEST(SlopeMethods, LengthOfTheStripDoesNotChangeTheFactor) {
    // Water inside the circle, sand with a little cohesion, the uniform surcharge: every force
    // of the slices scales with L.
    for (int key : {0, 1}) {
        double factors[2];
        for (int i = 0; i < 2; ++i) {
            FennicData data = wallWithCentre(pt(9.0, 6.4), 0.5);
            data.Layers[0].Soil.setC(500.0);
            data.setHasFalda(true);
            data.setZFalda(1.4);
            data.Wall.setL(i == 0 ? 1.0 : 2.0);
            mCombFramework comb = unitCombination();
            comb.Conditions = {fennic::fixtures::surchargeCondition()};
            FennicSliceList slices;
            FennicPolyline cut;
            ASSERT_EQ(fennic::getStripes(0, 5.0, data, comb, slices, cut), FENNIC_DONE);
            bool wet = false;
            for (const FennicSlice& s : slices) {
                wet = wet || s.front().IsUnderWater;
            }
            ASSERT_TRUE(wet);
            double res = 0.0, drv = 0.0;
            factors[i] = fennic::GlobalStabilityExec(key, 0, 5.0, 0, data, 0.0, comb, slices, res, drv);
        }
        EXPECT_NEAR(factors[1], factors[0], 1e-9 * factors[0]) << "method " << key;
    }
}

TEST(SlopeMethods, SeismicMomentOfEachPieceOwnWeight) {
    // One slice of two pieces, 1000 with the arm 4 and 3000 with the arm 2, and the same slice
    // as one piece of 4000 at the arm (4000 + 6000)/4000 = 2.5: kh 0.1 drives with
    // 0.1 · (1000·4 + 3000·2) = 1000 in both.
    FennicData data = wallWithCentre(pt(9.0, 6.4), 0.5);
    mCombFramework comb = unitCombination();
    comb.Spettro.setKh(0.1);
    auto piece = [&](double weight, double arm) {
        mClipData p;
        p.Element = &data.Layers[0];
        p.Width = 0.5;
        p.BaseLength = 0.5;
        p.BasePoint = pt(9.0, 2.4);
        p.PieceWeight = weight;
        p.LeverArm = arm;
        return p;
    };
    FennicSliceList two = {{piece(1000.0, 4.0), piece(3000.0, 2.0)}};
    FennicSliceList one = {{piece(4000.0, 2.5)}};
    double res2 = 0.0, drv2 = 0.0, res1 = 0.0, drv1 = 0.0;
    fennic::gsFellenius(0, 4.0, 0, data, 0.0, comb, two, res2, drv2);
    fennic::gsFellenius(0, 4.0, 0, data, 0.0, comb, one, res1, drv1);
    // The base lies under the centre: α = 0, so the driving moment is the seismic one alone.
    EXPECT_NEAR(drv2, 1000.0, 1e-9);
    EXPECT_NEAR(drv1, 1000.0, 1e-9);
    EXPECT_NEAR(res2, res1, 1e-9);
}

TEST(SlopeMethods, MirroredSlopeSameFactor) {
    // A 45° slope of 5 m with c 1500 and φ 30°, and the same slope mirrored about x = 0 with its
    // circle: the mass slides the other way, its driving sum is negative, and the factor is the
    // same for both methods.
    auto slope = [](double sx) {
        FennicData data;
        mBoundLayProperty region;
        for (const FennicPoint& p : FennicPolyline{pt(-20, -10), pt(20, -10), pt(20, 5), pt(5, 5), pt(0, 0),
                                                   pt(-20, 0), pt(-20, -10)}) {
            region.Boundary.push_back(pt(sx * p[0], p[1]));
        }
        region.Polygons = {region.Boundary};
        region.Soil = fennic::fixtures::backfillSoil();
        region.Soil.setC(1500.0);
        data.Layers = {region};
        data.Options.CentersGrid.Centres = {pt(sx * 1.0, 8.0)};
        return data;
    };
    const mCombFramework comb = unitCombination();
    for (int key : {0, 1}) {
        double factors[2], drivings[2];
        for (int i = 0; i < 2; ++i) {
            const FennicData data = slope(i == 0 ? 1.0 : -1.0);
            FennicSliceList slices;
            FennicPolyline cut;
            ASSERT_EQ(fennic::getStripes(0, 7.0, data, comb, slices, cut), FENNIC_DONE);
            ASSERT_FALSE(slices.empty());
            double res = 0.0, drv = 0.0;
            factors[i] = fennic::GlobalStabilityExec(key, 0, 7.0, 0, data, 0.0, comb, slices, res, drv);
            drivings[i] = drv;
        }
        EXPECT_GT(drivings[0], 0.0);
        EXPECT_LT(drivings[1], 0.0);
        EXPECT_GT(factors[0], 0.0);
        EXPECT_NEAR(factors[1], factors[0], 1e-6 * factors[0]) << "method " << key;
    }
}

TEST(SlopeMethods, NothingDrivesNothingToCheck) {
    const FennicData data = wallWithCentre(pt(9.0, 20.0), 0.5);
    const mCombFramework comb = unitCombination();
    FennicSliceList slices;
    FennicPolyline cut;
    ASSERT_EQ(fennic::getStripes(0, 2.0, data, comb, slices, cut), FENNIC_DONE);
    EXPECT_TRUE(cut.empty());
    EXPECT_TRUE(slices.empty());
    for (int key : {0, 1}) {
        double res = 0.0, drv = 0.0;
        EXPECT_EQ(fennic::GlobalStabilityExec(key, 0, 2.0, 0, data, 0.0, comb, slices, res, drv), 1000.0);
    }
}

TEST(SlopeMethods, UnknownKey) {
    const FennicData data = wallWithCentre(pt(9.0, 6.4), 0.5);
    const mCombFramework comb = unitCombination();
    FennicSliceList slices(1);
    double res = 7.0, drv = 8.0;
    EXPECT_EQ(fennic::GlobalStabilityExec(2, 0, 4.0, 0, data, 0.0, comb, slices, res, drv), -1.0);
    EXPECT_EQ(res, 7.0);
    EXPECT_EQ(drv, 8.0);
    EXPECT_EQ(slices.size(), 1u);
    EXPECT_EQ(fennic::GlobalStabilityExec(-1, 0, 4.0, 0, data, 0.0, comb, slices, res, drv), -1.0);
}

TEST(SlopeMethods, BishopIterationRule) {
    struct Case {
        const char* name;
        double (*pass)(double);
        int passes;
        double result;
    };
    const Case cases[] = {
        // F/2 + 1 from 1: 1.5, 1.75, …, 1.9921875, 1.99609375 (the eighth pass differs by 0.0039).
        {"converging", [](double F) { return F / 2.0 + 1.0; }, 8, 1.99609375},
        // Doubling never settles: the 101st pass ends it with 2^101.
        {"diverging", [](double F) { return 2.0 * F; }, 101, std::pow(2.0, 101)},
        // A pass that returns its argument stops at once.
        {"fixed", [](double F) { return F; }, 1, 1.0},
    };
    for (const Case& k : cases) {
        std::vector<double> seen;
        int passes = 0;
        const double F = fennic::bishopIteration(
            [&](double previous) {
                seen.push_back(previous);
                return k.pass(previous);
            },
            passes);
        EXPECT_EQ(passes, k.passes) << k.name;
        EXPECT_DOUBLE_EQ(F, k.result) << k.name;
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), 1.0) << k.name;
    }
}

TEST(SlopeSlices, BadInputIsRefused) {
    const mCombFramework comb = unitCombination();
    FennicSliceList slices(3);
    FennicPolyline cut(2);
    FennicData data = wallWithCentre(pt(9.0, 6.4), 0.5);
    EXPECT_EQ(fennic::getStripes(1, 4.0, data, comb, slices, cut), FENNIC_ERR_CENTRES_GRID);
    EXPECT_TRUE(slices.empty());
    EXPECT_TRUE(cut.empty());
    data.Options.setWidthstripe(0.0);
    EXPECT_EQ(fennic::getStripes(0, 4.0, data, comb, slices, cut), FENNIC_ERR_GLOBAL_STABILITY);
    data.Options.setWidthstripe(1e-9);
    EXPECT_EQ(fennic::getStripes(0, 4.0, data, comb, slices, cut), FENNIC_ERR_GLOBAL_STABILITY);
    data.Options.setWidthstripe(0.5);
    mCombFramework zero = comb;
    zero.FactorGamma.setCoeffActionGEO(0.0);
    EXPECT_EQ(fennic::getStripes(0, 4.0, data, zero, slices, cut), FENNIC_ERR_FACTOR_GAMMA_ZERO);
    zero = comb;
    zero.FactorPhi.setCoeffResistanceGEO(0.0);
    EXPECT_EQ(fennic::getStripes(0, 4.0, data, zero, slices, cut), FENNIC_ERR_FACTOR_FI_ZERO);
}

} // namespace
