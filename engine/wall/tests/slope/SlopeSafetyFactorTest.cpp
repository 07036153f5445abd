// Safety factor of a failure circle by Fellenius and Bishop, against an outside textbook
// reference (numpy), closed forms and hand calculations.

#include "SlopeTestSupport.h"
#include "engine/wall/checks/xSlopeSafetyFactor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

using namespace slope_test;

namespace {

constexpr double kGammaW = 1e-5; // N/mm³

// Fellenius and Bishop factors of the numpy reference script.
bool referenceFactors(const std::string& args, double& fellenius, double& bishop) {
    const char* python = std::getenv("VESK_PYTHON");
    const char* source = std::getenv("VESK_SOURCE_DIR");
    if (!python || !*python || !source || !*source) {
        ADD_FAILURE()
            << "VESK_PYTHON and VESK_SOURCE_DIR must name Debian's python3 (with python3-numpy) and the "
               "source root";
        return false;
    }
    const std::string cmd =
        std::string(python) + " " + source + "/engine/wall/tests/slope/slope_reference.py " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << cmd;
        return false;
    }
    std::string out;
    std::array<char, 256> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe.get()))
        out += buf.data();
    const int status = pclose(pipe.release());
    std::istringstream in(out);
    if (status != 0 || !(in >> fellenius >> bishop)) {
        ADD_FAILURE() << "the numpy reference failed (is python3-numpy installed?): " << cmd << "\n" << out;
        return false;
    }
    return true;
}

// Level ground y = 0, soil for 0 ≤ x ≤ 30 m down to −20 m (a free vertical face at x = 0),
// strips of exactly 100 mm.
struct Model {
    Model(double cohesion, double phi, bool wet, double level) {
        water.setIsDefined(wet);
        water.setLivelloMonte(level);
        water.setLivelloValle(level);
        const std::vector<xBoundSoilLayer> layers{
            layer(rect(0, -20000, 30000, 0), 2e-5, 2.1e-5, cohesion, phi)};
        EXPECT_EQ(buildSlopeStripes(water, settings(100), layers, xBoundSoilLayer(), strips), DASTEL_OK);
    }
    xSliceStrips cut(const Point& O, double R) {
        xSliceStrips slices;
        EXPECT_TRUE(cutStripesWithCircle(O, R, strips, slices));
        return slices;
    }
    xWaterTable water;
    xSliceStrips strips;
};

struct ReferenceCase {
    const char* name;
    double xc, yc, R, c, phi;
    bool wet;
    double level;
};

void PrintTo(const ReferenceCase& c, std::ostream* os) {
    *os << c.name;
}

class AgainstTextbook : public ::testing::TestWithParam<ReferenceCase> {};

// Every slice lies right of the centre (α ≥ 0), so the textbook m_α = cosα (1 + tanα tanφ/F)
// holds as it is. The slices differ from the reference's continuous integral by the chords
// (relative error of order (w/R)²) and by taking each weight at its centroid: 2e-4 is ample
// (the differences are about 5e-5) and far below what a wrong term would give.
TEST_P(AgainstTextbook, FelleniusAndBishop) {
    const ReferenceCase& rc = GetParam();
    const double s = 1200.0;
    Model m(rc.c, rc.phi, rc.wet, rc.level);
    const Point O{rc.xc, rc.yc};
    xSliceStrips slices = m.cut(O, rc.R);
    ASSERT_FALSE(slices.empty());
    const xLoadComb comb;
    double Ms = 0, Md = 0;
    const double fel = fellenius_new(O, rc.R, s, kGammaW, {}, comb, m.water, slices, Ms, Md);
    const double bis = bishop_new(O, rc.R, s, kGammaW, {}, comb, m.water, slices, Ms, Md);

    std::ostringstream args;
    args.precision(17);
    args << rc.xc << ' ' << rc.yc << ' ' << rc.R << ' ' << rc.c << ' ' << rc.phi << " 2e-5 2.1e-5 ";
    if (rc.wet)
        args << rc.level;
    else
        args << "none";
    args << ' ' << kGammaW << ' ' << s;
    double refFel = 0, refBis = 0;
    ASSERT_TRUE(referenceFactors(args.str(), refFel, refBis));
    EXPECT_NEAR(fel, refFel, 2e-4 * refFel);
    EXPECT_NEAR(bis, refBis, 2e-4 * refBis);
    EXPECT_GT(bis, fel); // Bishop is above the ordinary method for frictional soil
}

INSTANTIATE_TEST_SUITE_P(Circles, AgainstTextbook,
                         ::testing::Values(ReferenceCase{"dry", 0, 5000, 12000, 0.01, 0.5236, false, 0},
                                           ReferenceCase{"dry_left_centre", -1500, 6000, 14000, 0.004, 0.6,
                                                         false, 0},
                                           // The circle meets the level −7 m at x = 5 m, a strip side.
                                           ReferenceCase{"water", 0, 5000, 13000, 0.005, 0.5, true, -7000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Below the water level the base carries pore pressure γw·(level − y).
TEST(SlopeSafetyFactor, PorePressureBelowTheLevel) {
    Model m(0.005, 0.5, true, -7000);
    const Point O{0, 5000};
    xSliceStrips slices = m.cut(O, 13000);
    double Ms = 0, Md = 0;
    fellenius_new(O, 13000, 1000, kGammaW, {}, xLoadComb(), m.water, slices, Ms, Md);
    int wet = 0;
    for (const auto& slice : slices) {
        const xClipData& b = slice[0]->clip;
        if (b.basePoint(1) < -7000 - 1e-6) {
            ++wet;
            EXPECT_TRUE(b.submerged);
            EXPECT_NEAR(b.porePressure, kGammaW * (-7000 - b.basePoint(1)), 1e-12);
        } else {
            EXPECT_EQ(b.porePressure, 0.0);
        }
    }
    EXPECT_EQ(wet, 50); // the strips left of x = 5 m
}

// φ = 0: both methods give c·L·R / (W·x̄) with L the arc length and W·x̄ the moment of the
// weight about the centre. Centre (0, yc) over the free face, e = √(R² − yc²):
// L = R·asin(e/R), W·x̄ = γ s (R³/3 − yc³/3 − yc e²/2).
TEST(SlopeSafetyFactor, PurelyCohesiveSoilClosedForm) {
    const double c = 0.02, gamma = 2e-5, s = 1000, R = 12000, yc = 5000;
    const double e = std::sqrt(R * R - yc * yc);
    const double expected =
        c * R * std::asin(e / R) * R / (gamma * (R * R * R / 3 - yc * yc * yc / 3 - yc * e * e / 2));
    Model m(c, 0.0, false, 0);
    const Point O{0, yc};
    xSliceStrips slices = m.cut(O, R);
    double Ms = 0, Md = 0;
    const double fel = fellenius_new(O, R, s, kGammaW, {}, xLoadComb(), m.water, slices, Ms, Md);
    const double bis = bishop_new(O, R, s, kGammaW, {}, xLoadComb(), m.water, slices, Ms, Md);
    EXPECT_NEAR(fel, expected, 2e-4 * expected);
    EXPECT_NEAR(bis, fel, 1e-12 * fel);
}

// A soil without strength has factor 0 by either method (Bishop must not go on with F = 0).
TEST(SlopeSafetyFactor, NoStrengthGivesZero) {
    Model m(0.0, 0.0, false, 0);
    const Point O{0, 5000};
    xSliceStrips slices = m.cut(O, 12000);
    double Ms = 1, Md = 0;
    EXPECT_EQ(fellenius_new(O, 12000, 1000, kGammaW, {}, xLoadComb(), m.water, slices, Ms, Md), 0.0);
    EXPECT_EQ(bishop_new(O, 12000, 1000, kGammaW, {}, xLoadComb(), m.water, slices, Ms, Md), 0.0);
    EXPECT_EQ(Ms, 0.0);
    EXPECT_LT(Md, 0.0);
}

// One slice 100 wide and 1000 deep straight below the centre: α = 0, so both methods resist
// with R (l c s + tanφ N), and the seismic force drives with its lever arm.
TEST(SlopeSafetyFactor, HorizontalBaseByHand) {
    xSliceStrips strips;
    ASSERT_EQ(buildSlopeStripes(xWaterTable(), settings(1000),
                                {layer(rect(0, -1000, 100, 0), 2e-5, 2.1e-5, 0.01, 0.5)}, xBoundSoilLayer(),
                                strips),
              DASTEL_OK);
    ASSERT_EQ(strips.size(), 1u);
    xClipData& b = strips[0][0]->clip;
    b.basePoint = Point{50, -1000};
    b.baseLength = 100;
    const Point O{50, 4000};
    const double R = 5000, s = 1000;
    const double W = 100 * 1000 * s * 2e-5;
    const double T = 100 * 0.01 * s + std::tan(0.5) * W;
    xLoadComb comb;
    double Ms = 0, Md = 0;
    fellenius_new(O, R, s, kGammaW, {}, comb, xWaterTable(), strips, Ms, Md);
    EXPECT_NEAR(Ms, R * T, 1e-9 * R * T);
    bishop_new(O, R, s, kGammaW, {}, comb, xWaterTable(), strips, Ms, Md);
    EXPECT_NEAR(Ms, R * T, 1e-9 * R * T);
    EXPECT_EQ(b.alpha, 0.0);

    // kh = St·k0·f = 0.1, kv = 0.05: H = 0.1 W at the centroid 4500 below the centre.
    comb.seismicAction.setSt(1.0);
    comb.seismicAction.k = {0.2, 0.1};
    comb.setSeismFact(0.5);
    fellenius_new(O, R, s, kGammaW, {}, comb, xWaterTable(), strips, Ms, Md);
    EXPECT_NEAR(b.seismicForce, 0.1 * W, 1e-9 * W);
    EXPECT_NEAR(b.reducedWeight, 0.95 * W, 1e-9 * W);
    EXPECT_NEAR(b.leverArmY, 4500.0, 1e-6);
    EXPECT_NEAR(Md, -0.1 * W * 4500, 1e-6 * W);
    EXPECT_NEAR(Ms, R * (100 * 0.01 * s + std::tan(0.5) * 0.95 * W), 1e-6 * W);

    // A submerged base right of the wall (P.x = 0) takes the retained side's level.
    comb.seismicAction.reset();
    xWaterTable water;
    water.setIsDefined(true);
    water.setLivelloMonte(-500);
    water.setLivelloValle(-800);
    b.submerged = true;
    b.basePoint = Point{0, -1000};
    fellenius_new(O, R, s, kGammaW, {}, comb, water, strips, Ms, Md);
    EXPECT_NEAR(b.porePressure, 500 * kGammaW, 1e-15);
    EXPECT_NEAR(b.weight, 100 * 1000 * s * 2.1e-5, 1e-9);
}

TEST(SlopeSafetyFactor, NoSlicesAndFormulations) {
    xSliceStrips none;
    double Ms = 1, Md = 1;
    DastelErrorType err = DASTEL_ERR_UNDEFINED;
    EXPECT_EQ(calcSafetyFactor_new(0, Point{0, 0}, 1000, 1000, kGammaW, {}, xLoadComb(), xWaterTable(), none,
                                   err, Ms, Md),
              1e10);
    EXPECT_EQ(err, DASTEL_OK);
    EXPECT_EQ(Ms, 0.0);
    EXPECT_EQ(Md, 0.0);
    EXPECT_EQ(calcSafetyFactor_new(1, Point{0, 0}, 1000, 1000, kGammaW, {}, xLoadComb(), xWaterTable(), none,
                                   err, Ms, Md),
              1e10);
    EXPECT_EQ(calcSafetyFactor_new(2, Point{0, 0}, 1000, 1000, kGammaW, {}, xLoadComb(), xWaterTable(), none,
                                   err, Ms, Md),
              0.0);
    EXPECT_EQ(err, DASTEL_ERR_STABILITY_FORMULATION);
}

// A combination whose fourth action (load condition 0) is active, favourable 0.9,
// unfavourable 1.3.
xLoadComb combWithCondition() {
    xLoadComb comb;
    comb.actions.resize(4);
    comb.actions[3].set("c0", true, 0.9, 1.3);
    return comb;
}

template <class T> osg::ref_ptr<T> make() {
    return osg::ref_ptr<T>(new T);
}

TEST(SlopeSafetyFactor, SurfaceLoadsOnASlice) {
    const double s = 1000;
    std::vector<xLoadCond> conds(1);
    auto q = make<xUniformLoad>();
    q->setValue(0.01);
    auto strip = make<xNastriformLoad>();
    strip->setStartValue(0.01);
    strip->setEndValue(0.03);
    strip->setPosition(200);
    strip->setExtension(400);
    auto atLeft = make<xLinearLoad>();
    atLeft->setPosition(-100);
    atLeft->setValue(5);
    auto atRight = make<xLinearLoad>();
    atRight->setPosition(900);
    atRight->setValue(7);
    auto point = make<xPuntiformLoad>();
    point->setPosition(300);
    point->setValue(1000);
    conds[0].soilLoads = {q, strip, atLeft, atRight, point};
    const xLoadComb comb = combWithCondition();

    xSliceStrips strips;
    ASSERT_EQ(buildSlopeStripes(xWaterTable(), settings(2000), {layer(rect(-100, -1000, 900, 0))},
                                xBoundSoilLayer(), strips),
              DASTEL_OK);
    sliceSeg& b = *strips[0][0];
    b.clip.width = 1000;
    b.clip.basePoint = Point{400, -1000}; // the slice spans −100 … 900
    const double total = soil_LoadEffect_new(s, conds, comb, b, ACT_UNFAVOURABLE);
    EXPECT_NEAR(b.clip.loads[0][1], 1.3 * 0.01 * 900 * s, 1e-9); // loaded right of the wall only
    EXPECT_NEAR(b.clip.loads[1][1], 1.3 * 0.02 * 400 * s, 1e-9); // mean of 0.01 … 0.03 over 400
    EXPECT_NEAR(b.clip.loads[2][1], 1.3 * 5 * s, 1e-9);          // the line load at xl, not the one at xr
    EXPECT_NEAR(b.clip.loads[3][1], 1.3 * 1000, 1e-9);           // point loads are not per width
    EXPECT_NEAR(total, b.clip.loads[0][1] + b.clip.loads[1][1] + b.clip.loads[2][1] + b.clip.loads[3][1],
                1e-9);
    EXPECT_TRUE(b.clip.hasLoad[1]);
    EXPECT_FALSE(b.clip.hasLoad[0]);
    EXPECT_NEAR(soil_LoadEffect_new(s, conds, comb, b, ACT_FAVOURABLE), total / 1.3 * 0.9, 1e-9);

    // A slice left of the wall gets nothing and keeps what it had.
    b.clip.basePoint = Point{-500, -1000};
    b.clip.loads[0][1] = 42;
    EXPECT_EQ(soil_LoadEffect_new(s, conds, comb, b, ACT_UNFAVOURABLE), 0.0);
    EXPECT_EQ(b.clip.loads[0][1], 42.0);
    EXPECT_TRUE(b.clip.hasLoad[1]);
    // An inactive condition loads nothing.
    xLoadComb off = comb;
    off.actions[3].setIsActive(false);
    b.clip.basePoint = Point{400, -1000};
    EXPECT_EQ(soil_LoadEffect_new(s, conds, off, b, ACT_UNFAVOURABLE), 0.0);
    EXPECT_FALSE(b.clip.hasLoad[1]);
}

// Centre (3000, 4000); a transverse force of 1000 N at 2000 below the head acts at
// A = (−3000, −6000) from the centre with F = (1000, 0): M = −A.y·F.x = 6e6 (resisting, × 1.3);
// a moment of −5e5 per unit width over s = 1000 drives (× 0.9).
TEST(SlopeSafetyFactor, WallLoadMoments) {
    std::vector<xLoadCond> conds(1);
    auto force = make<xConcenterdLoad>();
    force->setPosition(2000);
    force->force = {0, 1000};
    auto torque = make<xDistribuitedTorque>();
    torque->setValue(-500);
    conds[0].wallLoads = {force, torque};
    const xLoadComb comb = combWithCondition();
    const Point O{3000, 4000};
    double X = 0, Y = 0;
    shpileLoadLoadEffect(O, 1000, conds, comb, X, Y);
    EXPECT_NEAR(X, 6e6 * 1.3, 1e-6);
    EXPECT_NEAR(Y, 5e5 * 0.9, 1e-6);
    // Without slices the circle's moments are those of the wall alone.
    xSliceStrips none;
    double Ms = 0, Md = 0;
    const double sf = fellenius_new(O, 5000, 1000, kGammaW, conds, comb, xWaterTable(), none, Ms, Md);
    EXPECT_NEAR(Ms, X, 1e-6);
    EXPECT_NEAR(Md, -Y, 1e-6);
    EXPECT_NEAR(sf, X / Y, 1e-12);
    // Fewer than four actions: no wall loads.
    X = Y = 0;
    shpileLoadLoadEffect(O, 1000, conds, xLoadComb(), X, Y);
    EXPECT_EQ(X, 0.0);
    EXPECT_EQ(Y, 0.0);
}

} // namespace

namespace two_soils {

// A circle crossing the interface of two soils inside one strip, by hand. One strip 1000 mm
// wide (x 0 … 1000), soil A (γ 18, γsat 20 kN/m³, c 5 kPa, φ 30°) down to y = −1000 over soil B
// (γ 19, γsat 21 kN/m³, c 20 kPa, φ 20°), the water at −500, spacing s = 1000; centre (0, 4000),
// R = 5050.
//  - The arc enters the strip at (0, −1050) and leaves it at (1000, −4000 + 50·99 = −950); the
//    base is that chord, L = √(1000² + 100²), rising 1 in 10: α = atan 0.1.
//  - The arc crosses y = −1000 at x_i = √(5050² − 5000²) = √502500 = 708.87: the base lies in B
//    over x 0 … x_i and in A beyond, l_B = L x_i / 1000, l_A = L − l_B.
//  - Pore pressure at the middle of each share on the chord y = −1050 + 0.1 x:
//    u = γw (−500 − y), both shares below the water.
//  - Above the chord: A dry (above −500) 500 × 1000 = 500000 mm², barycentre x 500; A wet
//    (−1000 … −500; the chord meets −1000 at x = 500) 500·500 + ∫₅₀₀¹⁰⁰⁰ (550 − 0.1x) dx = 487500,
//    first moment 500·500²/2 + ∫₅₀₀¹⁰⁰⁰ x (550 − 0.1x) dx; B the triangle between the chord and
//    −1000 over 0 … 500, 12500, barycentre x 500/3. Weights γ × area × s (total unit weight
//    below the water).
//  - The normal force of the slice, W cos α, is shared by length; each share resists with its
//    own c l s + tan φ (N l_i / L − u l_i s), Bishop's each with its own m.
struct Hand {
    double L, lA, lB, uA, uB, W, Md, cl, ul;
    double fellenius, bishop;
};

Hand byHand() {
    const double gw = kGammaW, s = 1000.0, R = 5050.0;
    const double cA = 0.005, cB = 0.02, tA = std::tan(30.0 * M_PI / 180.0), tB = std::tan(20.0 * M_PI / 180.0);
    Hand h{};
    h.L = std::sqrt(1000.0 * 1000.0 + 100.0 * 100.0);
    const double xi = std::sqrt(502500.0);
    h.lB = h.L * xi / 1000.0;
    h.lA = h.L - h.lB;
    h.uB = gw * (-500.0 - (-1050.0 + 0.1 * (xi / 2.0)));
    h.uA = gw * (-500.0 - (-1050.0 + 0.1 * ((xi + 1000.0) / 2.0)));
    const double areaDry = 500000.0, xDry = 500.0;
    const double areaWet = 500.0 * 500.0 + (550.0 * 500.0 - 0.05 * (1e6 - 250000.0));
    const double momentWet =
        500.0 * 500.0 * 500.0 / 2.0 + (550.0 * (1e6 - 250000.0) / 2.0 - 0.1 * (1e9 - 1.25e8) / 3.0);
    const double areaB = 12500.0, xB = 500.0 / 3.0;
    const double WDry = areaDry * 1.8e-5 * s, WWet = areaWet * 2.0e-5 * s, WB = areaB * 2.1e-5 * s;
    h.W = WDry + WWet + WB;
    h.Md = -(WDry * xDry + WWet * (momentWet / areaWet) + WB * xB); // about x = 0
    h.cl = cA * h.lA + cB * h.lB;
    h.ul = h.uA * h.lA + h.uB * h.lB;
    const double alpha = std::atan(0.1), ca = std::cos(alpha);
    const double NA = h.W * ca * h.lA / h.L - h.lA * h.uA * s, NB = h.W * ca * h.lB / h.L - h.lB * h.uB * s;
    h.fellenius = R * (h.cl * s + tA * NA + tB * NB) / -h.Md;
    double F = 1.0;
    for (int pass = 0; pass <= 100; ++pass) {
        auto share = [&](double l, double u, double c, double t) {
            const double m = ca * (1.0 + std::tan(alpha) * t / F);
            const double b = l * ca;
            return (c * b * s + t * (h.W * l / h.L - u * b * s)) / m;
        };
        const double sf = R * (share(h.lA, h.uA, cA, tA) + share(h.lB, h.uB, cB, tB)) / -h.Md;
        if (std::fabs(F - sf) <= 0.005) {
            F = sf;
            break;
        }
        F = sf;
    }
    h.bishop = F;
    return h;
}

TEST(SlopeSafetyFactor, BaseAcrossTwoSoilsInOneStripByHand) {
    xWaterTable water;
    water.setIsDefined(true);
    water.setLivelloMonte(-500);
    water.setLivelloValle(-500);
    const std::vector<xBoundSoilLayer> layers{
        layer(rect(0, -1000, 1000, 0), 1.8e-5, 2.0e-5, 0.005, 30.0 * M_PI / 180.0),
        layer(rect(0, -3000, 1000, -1000), 1.9e-5, 2.1e-5, 0.02, 20.0 * M_PI / 180.0)};
    xSliceStrips strips;
    ASSERT_EQ(buildSlopeStripes(water, settings(2000), layers, xBoundSoilLayer(), strips), DASTEL_OK);
    ASSERT_EQ(strips.size(), 1u);
    const Point O{0, 4000};
    const double R = 5050, s = 1000;
    const Hand h = byHand();
    xSliceStrips slices;
    ASSERT_TRUE(cutStripesWithCircle(O, R, strips, slices));
    ASSERT_EQ(slices.size(), 1u); // one slice, not the lowest piece's
    double Ms = 0, Md = 0;
    const double fel = fellenius_new(O, R, s, kGammaW, {}, xLoadComb(), water, slices, Ms, Md);
    double cl = 0, ul = 0, W = 0, L = 0;
    for (const auto& piece : slices[0]) {
        cl += piece->clip.cohesion * piece->clip.baseLength;
        ul += piece->clip.porePressure * piece->clip.baseLength;
        W += piece->clip.weight;
        L += piece->clip.baseLength;
        if (piece->clip.baseLength > 0.0) {
            EXPECT_NEAR(piece->clip.alpha, std::atan(0.1), 1e-12);
        }
    }
    EXPECT_NEAR(L, h.L, 1e-3 * h.L);
    EXPECT_NEAR(cl, h.cl, 1e-3 * h.cl);
    EXPECT_NEAR(ul, h.ul, 1e-3 * h.ul);
    EXPECT_NEAR(W, h.W, 1e-3 * h.W);
    EXPECT_NEAR(Md, h.Md, 1e-3 * -h.Md);
    EXPECT_NEAR(fel, h.fellenius, 1e-3 * h.fellenius);
    const double bis = bishop_new(O, R, s, kGammaW, {}, xLoadComb(), water, slices, Ms, Md);
    EXPECT_NEAR(bis, h.bishop, 1e-3 * h.bishop);
    // The search's factor from its own cut of the strips.
    int index = 0;
    for (auto& strip : strips)
        for (auto& piece : strip)
            piece->stripPiece = index++;
    const std::vector<xLoadCond> none;
    const xLoadComb comb;
    const dastel::SlopeCombinationFactors factors(strips, s, none, comb);
    dastel::SlopeCircleSlices circle;
    ASSERT_TRUE(circle.cut(O, R, s, kGammaW, water, strips));
    dastel::SlopeCombinationFactors::Scratch scratch;
    EXPECT_NEAR(factors.safetyFactor(circle, false, scratch, Ms, Md), h.fellenius, 1e-3 * h.fellenius);
    EXPECT_NEAR(factors.safetyFactor(circle, true, scratch, Ms, Md), h.bishop, 1e-3 * h.bishop);
    std::printf("two soils in one strip: c l %.4f (hand %.4f) N/mm, u l %.6f (hand %.6f) N/mm, W %.3f (hand %.3f) N, "
                "Fellenius %.5f (hand %.5f), Bishop %.5f (hand %.5f)\n",
                cl, h.cl, ul, h.ul, W, h.W, fel, h.fellenius, bis, h.bishop);
}

} // namespace two_soils
