// The action diagrams of single loads on a beam element, against the statics of a cantilever
// worked out beside each value: stations from the free end, N positive in tension, V the
// transverse resultant from the free end, M its moment about the station.

#include "engine/cantilever/structure/BeamDiagrams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

mLineElement element(double x1, double y1, double x2, double y2) {
    mLineElement e;
    e.Start = FennicPoint{x1, y1};
    e.End = FennicPoint{x2, y2};
    return e;
}

std::vector<double> evenStations(int count, double h) {
    std::vector<double> x;
    for (int i = 0; i < count; ++i) {
        x.push_back(i * h);
    }
    return x;
}

TEST(CantSollConcLoad, AForceAtAStationActsThereWithNoMomentAndNothingBefore) {
    // Stations 0, 0.5, 1, 1.5, 2; force (fx, fy) = (3, −2) at a = 1, factor 2.
    mSollDiagrams set;
    set.N = {99.0}; // emptied first
    ASSERT_EQ(fennic::cantSollConcLoad({0.0, 0.5, 1.0, 1.5, 2.0}, 1.0, FennicPoint{3.0, -2.0}, set, 2.0),
              FENNIC_DONE);
    ASSERT_EQ(set.N.size(), 5u);
    const double n[] = {0.0, 0.0, -6.0, -6.0, -6.0}; // −fx · factor from the force on
    const double v[] = {0.0, 0.0, -4.0, -4.0, -4.0}; // fy · factor
    const double m[] = {0.0, 0.0, 0.0, -2.0, -4.0};  // (x − a) · fy · factor: 0.5 · −4, 1 · −4
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(set.N[i], n[i]) << i;
        EXPECT_DOUBLE_EQ(set.V[i], v[i]) << i;
        EXPECT_DOUBLE_EQ(set.M[i], m[i]) << i;
    }
}

TEST(GetSollTorque, OneStationGivesOneZeroAndACoupleActsOnlyBeyondItsPoint) {
    mSollDiagrams set;
    fennic::getSollTorque({0.0}, 0.0, 5.0, set, 1.0);
    EXPECT_EQ(set.N, std::vector<double>{0.0});
    EXPECT_EQ(set.V, std::vector<double>{0.0});
    EXPECT_EQ(set.M, std::vector<double>{0.0});

    // At the free end: every station after the first −Mc · factor = −5 · 1.5.
    fennic::getSollTorque({0.0, 1.0, 2.0}, 0.0, 5.0, set, 1.5);
    EXPECT_EQ(set.M, (std::vector<double>{0.0, -7.5, -7.5}));
    EXPECT_EQ(set.N, (std::vector<double>{0.0, 0.0, 0.0}));
    // At a station: not yet on that station.
    fennic::getSollTorque({0.0, 1.0, 2.0}, 1.0, 5.0, set, 1.0);
    EXPECT_EQ(set.M, (std::vector<double>{0.0, 0.0, -5.0}));
    // No station: an empty set.
    fennic::getSollTorque({}, 0.0, 5.0, set, 1.0);
    EXPECT_TRUE(set.N.empty() && set.V.empty() && set.M.empty());
}

TEST(GetSollDistribLoad, UniformLoadOnACantilever) {
    // A uniform load (p along, q across) on stations of step h: the resultant of the length i·h
    // acts at its middle, so N(i) = −p·i·h, V(i) = q·i·h and M(i) = q·(i·h)²/2, times the factor.
    const double p = 40.0, q = 250.0, h = 0.03, factor = 1.3;
    const std::vector<double> x = evenStations(101, h);
    const std::vector<FennicPoint> loads(101, FennicPoint{p, q});
    mSollDiagrams set;
    ASSERT_EQ(fennic::getSollDistribLoad(x, loads, set, factor), FENNIC_DONE);
    ASSERT_EQ(set.N.size(), 101u);
    for (int i = 0; i < 101; i += 10) {
        const double s = i * h;
        EXPECT_NEAR(set.N[i], -p * s * factor, 1e-9) << i;
        EXPECT_NEAR(set.V[i], q * s * factor, 1e-9) << i;
        EXPECT_NEAR(set.M[i], q * s * s / 2.0 * factor, 1e-9) << i;
    }
}

TEST(GetSollDistribLoad, ShortListsNeverReadBeyondTheirEnd) {
    const std::vector<double> x = evenStations(5, 1.0);
    mSollDiagrams set;
    // No load value: nothing appended.
    fennic::getSollDistribLoad(x, {}, set, 1.0);
    EXPECT_TRUE(set.N.empty() && set.V.empty() && set.M.empty());
    // A single value: only the zero row.
    fennic::getSollDistribLoad(x, {FennicPoint{0.0, 1.0}}, set, 1.0);
    EXPECT_EQ(set.V, std::vector<double>{0.0});
    // Three values on five stations: three values each (q = 2: V = 0, 2, 4).
    set.reset();
    fennic::getSollDistribLoad(x, std::vector<FennicPoint>(3, FennicPoint{0.0, 2.0}), set, 1.0);
    EXPECT_EQ(set.V, (std::vector<double>{0.0, 2.0, 4.0}));
    EXPECT_EQ(set.M.size(), 3u);
    // Seven values on five stations: the two beyond the last station are not read.
    set.reset();
    fennic::getSollDistribLoad(x, std::vector<FennicPoint>(7, FennicPoint{0.0, 2.0}), set, 1.0);
    EXPECT_EQ(set.V.size(), 5u);
    EXPECT_DOUBLE_EQ(set.V.back(), 8.0);
}

TEST(CantSollUnifLoad, UniformSamplesWithTheOppositeSigns) {
    // q = 3 over stations of step 0.5: shear −q·x, moment −q·x²/2, times the factor 2.
    std::vector<double> moment, shear;
    fennic::cantSollUnifLoad(evenStations(5, 0.5), std::vector<double>(5, 3.0), moment, shear, 2.0);
    ASSERT_EQ(shear.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const double x = 0.5 * i;
        EXPECT_NEAR(shear[i], -3.0 * x * 2.0, 1e-12);
        EXPECT_NEAR(moment[i], -3.0 * x * x / 2.0 * 2.0, 1e-12);
    }
    moment.clear();
    shear.clear();
    fennic::cantSollUnifLoad(evenStations(5, 0.5), {}, moment, shear, 1.0);
    EXPECT_TRUE(moment.empty() && shear.empty());
}

TEST(GetLocalPosConcLoad, AcceptsUpToOneCentimetreBeyondTheEnds) {
    struct Case {
        double x, y;
        FennicCode code;
    };
    // Element from (0, 0) to (2, 0): its local frame is the global one.
    const Case cases[] = {
        {2.01, 0.0, FENNIC_DONE},                      // 0.01 beyond the root
        {2.011, 0.0, FENNIC_ERR_LOAD_OUTSIDE_ELEMENT}, // 0.011 beyond
        {-0.01, 0.0, FENNIC_DONE},                     // 0.01 before the free end
        {-0.011, 0.0, FENNIC_ERR_LOAD_OUTSIDE_ELEMENT},
        {1.0, 5.0, FENNIC_DONE}, // beside the element, its projection inside
    };
    for (const Case& c : cases) {
        FennicPoint p{c.x, c.y};
        EXPECT_EQ(fennic::getLocalPosConcLoad(element(0.0, 0.0, 2.0, 0.0), p), c.code) << c.x << " " << c.y;
        if (c.code == FENNIC_DONE) {
            EXPECT_NEAR(p[0], c.x, 1e-12);
            EXPECT_NEAR(p[1], c.y, 1e-12);
        }
    }
    // A stem pointing down from (1, 3): the point (1.2, 1) lies 2 along it and 0.2 towards +x,
    // which is the local y (x turned by +90°).
    FennicPoint p{1.2, 1.0};
    ASSERT_EQ(fennic::getLocalPosConcLoad(element(1.0, 3.0, 1.0, 0.0), p), FENNIC_DONE);
    EXPECT_NEAR(p[0], 2.0, 1e-12);
    EXPECT_NEAR(p[1], 0.2, 1e-12);
    FennicPoint q{0.0, 0.0};
    EXPECT_EQ(fennic::getLocalPosConcLoad(element(1.0, 1.0, 1.0, 1.0), q), FENNIC_ERR_DIRECTION_ANGLE);
}

TEST(GetSollPushLoad, AnEmptyThrustListLeavesTheSetAsItWas) {
    mSollDiagrams set;
    set.StartPoint = FennicPoint{1.0, 2.0};
    set.N = {1.0, 2.0};
    set.V = {3.0};
    std::vector<FennicPoint> none;
    EXPECT_EQ(fennic::getSollPushLoad(element(0.0, 3.0, 0.0, 0.0), none, 1.0, {0.0, 1.0}, set), FENNIC_DONE);
    EXPECT_EQ(set.N, (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(set.V, std::vector<double>{3.0});
    EXPECT_DOUBLE_EQ(set.StartPoint[0], 1.0);
}

TEST(GetSollPushLoad, AThrustTowardsTheToeOnADownwardStem) {
    // Stem from (0, 3) down to (0, 0); a uniform thrust of 100 daN/m towards −x. Local y points
    // to +x, so the load is −100 across: V(x) = −100·x, M(x) = −100·x²/2; the vectors are
    // turned local in place.
    std::vector<FennicPoint> vectors(4, FennicPoint{-100.0, 0.0});
    mSollDiagrams set;
    set.N = {7.0}; // reset first
    ASSERT_EQ(fennic::getSollPushLoad(element(0.0, 3.0, 0.0, 0.0), vectors, 1.0, {0.0, 1.0, 2.0, 3.0}, set),
              FENNIC_DONE);
    EXPECT_NEAR(vectors[0][1], -100.0, 1e-9);
    ASSERT_EQ(set.V.size(), 4u);
    EXPECT_NEAR(set.V[3], -300.0, 1e-9);
    EXPECT_NEAR(set.M[3], -450.0, 1e-9);
    EXPECT_NEAR(set.N[3], 0.0, 1e-9);
}

// The loads of one condition on a stem from (0, 3) down to (0, 0), with three stations.
struct WallLoadRun {
    FennicCode code;
    mSollDiagrams set;
};

WallLoadRun wallLoads(const mLoadCondition& condition, double kv, double kh, double L = 1.0) {
    WallLoadRun r;
    r.code = fennic::getSollWallLoad(beamStem, element(0.0, 3.0, 0.0, 0.0), L, kv, kh, {condition},
                                     {0.0, 1.0, 3.0}, r.set);
    return r;
}

mLoadCondition conditionWith(double unFav) {
    mLoadCondition c;
    c.Name = "Carichi sul muro";
    c.Coefficients.setFav(1.0);
    c.Coefficients.setUnFav(unFav);
    return c;
}

pLoadProperty pointForce(int id, double x, double y, double Fx, double Fy) {
    pLoadProperty f;
    f.setId(id);
    f.setX(x);
    f.setY(y);
    f.setFx(Fx);
    f.setFy(Fy);
    return f;
}

cLoadProperty couple(int id, double x, double y, double M) {
    cLoadProperty c;
    c.setId(id);
    c.setX(x);
    c.setY(y);
    c.setM(M);
    return c;
}

TEST(GetSollWallLoad, ADownwardForceOnTheStemWithItsSeismicEffects) {
    // Stored (Fx, Fy) = (0, 1000) acts as (0, −1000), at the head. With kv 0.1 and kh 0.2 the
    // downward force becomes (−1000·0.2, −1000·0.9) = (−200, −900); locally (down the stem,
    // across to +x) that is (900, −200): N = −900·γ, V = −200·γ, M = x·V, γ = 1.5.
    mLoadCondition c = conditionWith(1.5);
    c.WallPointLoads = {pointForce(beamStem, 0.0, 3.0, 0.0, 1000.0)};
    const WallLoadRun r = wallLoads(c, 0.1, 0.2);
    ASSERT_EQ(r.code, FENNIC_DONE);
    ASSERT_EQ(r.set.N.size(), 3u);
    EXPECT_NEAR(r.set.N[2], -900.0 * 1.5, 1e-9);
    EXPECT_NEAR(r.set.V[2], -200.0 * 1.5, 1e-9);
    EXPECT_NEAR(r.set.M[1], 1.0 * -200.0 * 1.5, 1e-9);
    EXPECT_NEAR(r.set.M[2], 3.0 * -200.0 * 1.5, 1e-9);
    // Without inertia effects the force is the static one.
    c.setInertialeffects(false);
    EXPECT_NEAR(wallLoads(c, 0.1, 0.2).set.N[2], -1000.0 * 1.5, 1e-9);
}

TEST(GetSollWallLoad, WhatIsLeftAloneAndWhatGivesZeros) {
    struct Case {
        const char* what;
        mLoadCondition condition;
        double kv, kh;
        double N2, V2, M2; // expected at the root station (x = 3)
    };
    std::vector<Case> cases;
    {
        // Another element's Id: ignored.
        mLoadCondition c = conditionWith(1.0);
        c.WallPointLoads = {pointForce(beamToe, 0.0, 3.0, 0.0, 1000.0)};
        c.WallPointCouples = {couple(beamHeel, 0.0, 3.0, 500.0)};
        cases.push_back({"other element", c, 0.1, 0.2, 0.0, 0.0, 0.0});
    }
    {
        // An upward force (stored Fy −1000, acting (0, +1000)) is not changed by the seismic
        // adjustment: locally (−1000, 0), N = +1000 (tension).
        mLoadCondition c = conditionWith(1.0);
        c.WallPointLoads = {pointForce(beamStem, 0.0, 3.0, 0.0, -1000.0)};
        cases.push_back({"upward force", c, 0.3, 0.2, 1000.0, 0.0, 0.0});
    }
    {
        // A couple of 500 with kh: no seismic effect, M = −500·γ beyond its point.
        mLoadCondition c = conditionWith(1.2);
        c.WallPointCouples = {couple(beamStem, 0.0, 3.0, 500.0)};
        cases.push_back({"couple with kh", c, 0.1, 0.4, 0.0, 0.0, -600.0});
    }
    {
        // A couple per metre is multiplied by L = 2 (see wallLoads' L below): −2·300.
        mLoadCondition c = conditionWith(1.0);
        c.WallLineCouples = {couple(beamStem, 0.0, 2.0, 300.0)};
        cases.push_back({"line couple", c, 0.0, 0.0, 0.0, 0.0, -600.0});
    }
    {
        // A horizontal line force per metre (stored Qx −50: acting +50·L towards +x) at y = 2,
        // one metre down the stem: locally across +100 with L = 2, M(3) = 2·100.
        mLoadCondition c = conditionWith(1.0);
        linLoadProperty q;
        q.setId(beamStem);
        q.setX(0.0);
        q.setY(2.0);
        q.setQx(-50.0);
        q.setQy(0.0);
        c.WallLineLoads = {q};
        cases.push_back({"line force", c, 0.0, 0.0, 0.0, 100.0, 200.0});
    }
    {
        // UnFav 0: zeros.
        mLoadCondition c = conditionWith(0.0);
        c.WallPointLoads = {pointForce(beamStem, 0.0, 3.0, 200.0, 1000.0)};
        c.WallPointCouples = {couple(beamStem, 0.0, 3.0, 500.0)};
        cases.push_back({"UnFav 0", c, 0.1, 0.2, 0.0, 0.0, 0.0});
    }
    for (const Case& c : cases) {
        const double L =
            std::string(c.what) == "line couple" || std::string(c.what) == "line force" ? 2.0 : 1.0;
        const WallLoadRun r = wallLoads(c.condition, c.kv, c.kh, L);
        ASSERT_EQ(r.code, FENNIC_DONE) << c.what;
        ASSERT_EQ(r.set.N.size(), 3u) << c.what;
        EXPECT_NEAR(r.set.N[2], c.N2, 1e-9) << c.what;
        EXPECT_NEAR(r.set.V[2], c.V2, 1e-9) << c.what;
        EXPECT_NEAR(r.set.M[2], c.M2, 1e-9) << c.what;
        EXPECT_NEAR(r.set.M[0], 0.0, 1e-12) << c.what; // no arm at the head
    }
}

TEST(GetSollWallLoad, ALoadOffTheElementIs48AndAnElementWithoutDirection47) {
    mLoadCondition c = conditionWith(1.0);
    c.WallPointLoads = {pointForce(beamStem, 0.0, 3.5, 0.0, 1000.0)}; // 0.5 above the head
    EXPECT_EQ(wallLoads(c, 0.0, 0.0).code, FENNIC_ERR_LOAD_OUTSIDE_ELEMENT);
    mSollDiagrams set;
    EXPECT_EQ(fennic::getSollWallLoad(beamStem, element(0.0, 1.0, 0.0, 1.0), 1.0, 0.0, 0.0, {c}, {0.0}, set),
              FENNIC_ERR_DIRECTION_ANGLE);
}

} // namespace
