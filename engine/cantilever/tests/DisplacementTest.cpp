// The displacement check: the corner stress of a loaded rectangle against the Newmark/Holl
// influence factor and a direct integration of Boussinesq's point-load solution, the single-pile
// settlement against the textbook form of Randolph and Wroth, the footing rotation against the
// rigid-rectangle formula and the pile-row rotation against Hetényi's free-head pile, each
// worked out beside the value.

#include "engine/cantilever/geotechnics/Displacement.h"
#include "engine/cantilever/tests/fixtures/SmallWall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using fennic::fixtures::oneCombination;
using fennic::fixtures::smallWallData;

const double pi = std::acos(-1.0);

FennicPoint pt(double x, double y) {
    return FennicPoint{x, y};
}

TEST(Steinbrenner, CornerInfluenceFactors) {
    // m = a/z = 1, n = b/z = 1: I = 0.17522 (Newmark's chart, Holl's closed form).
    for (const double z : {0.5, 1.0, 3.0}) {
        EXPECT_NEAR(fennic::Steinbrenner(1000.0, z, z, z), 175.22, 0.01) << z;
    }
    // At the surface a corner takes a quarter of q, so the four corners of the centre take q.
    EXPECT_NEAR(fennic::Steinbrenner(1000.0, 1.0, 2.0, 1e-9), 250.0, 1e-4);
    EXPECT_NEAR(4.0 * fennic::Steinbrenner(1000.0, 1.25, 0.5, 1e-9), 1000.0, 1e-4);
    // m = 2, n = 1: I = 0.19994 (the same tables).
    EXPECT_NEAR(fennic::Steinbrenner(1.0, 2.0, 1.0, 1.0), 0.19994, 1e-5);
}

// Boussinesq's vertical stress of a point load P at depth z and horizontal distance r:
// 3 P z³ / (2π (r² + z²)^(5/2)), summed over the rectangle in 400 × 400 cells.
double boussinesqCorner(double q, double a, double b, double z) {
    const int n = 400;
    const double dx = a / n, dy = b / n;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double x = (i + 0.5) * dx, y = (j + 0.5) * dy;
            const double r2 = x * x + y * y + z * z;
            sum += 3.0 * q * dx * dy * z * z * z / (2.0 * pi * std::pow(r2, 2.5));
        }
    }
    return sum;
}

TEST(Steinbrenner, AgreesWithAnIntegrationOfTheBoussinesqStress) {
    // The sublayer midpoints of a 1.0 m layer (six sublayers) under the fixture base's corners.
    for (int k = 0; k < 6; ++k) {
        const double z = (k + 0.5) / 6.0;
        const double closed = fennic::Steinbrenner(4000.0, 1.25, 0.5, z);
        EXPECT_NEAR(closed, boussinesqCorner(4000.0, 1.25, 0.5, z), 0.005 * closed) << z;
    }
}

// The textbook form (Fleming et al., Piling Engineering): Pt / (wt r0 GL) =
// [4η/((1−ν)ξ) + (2π/ζ)ρ (tanh μL / μL)(L/r0)] / [1 + (4η/(π λ (1−ν) ξ)) (tanh μL / μL)(L/r0)],
// ζ = ln(rm/r0), rm = {0.25 + ξ[2.5ρ(1 − ν) − 0.25]} L, μL = √(2/(ζλ)) L/r0, ν = 0.35.
double randolphWrothTextbook(double P, double r0, double rb, double L, double Ep, double Gavg, double GL,
                             double Gb) {
    const double nu = 0.35, rho = Gavg / GL, xi = GL / Gb, lambda = Ep / GL, eta = rb / r0;
    const double rm = (0.25 + xi * (2.5 * rho * (1.0 - nu) - 0.25)) * L;
    const double zeta = std::log(rm / r0);
    const double muL = std::sqrt(2.0 / (zeta * lambda)) * L / r0;
    const double shaft = std::tanh(muL) / muL * L / r0;
    const double stiffness = (4.0 * eta / ((1.0 - nu) * xi) + 2.0 * pi / zeta * rho * shaft) /
                             (1.0 + 4.0 * eta / (pi * lambda * (1.0 - nu) * xi) * shaft);
    return P / (stiffness * r0 * GL);
}

TEST(RandolphAndWroth, TextbookFormAndLinearity) {
    // A 600 mm pile 12 m long, Ep 30000 MPa, G 10 MPa along the shaft and 20 MPa below the tip.
    const double r0 = 300.0, L = 12000.0, Ep = 30000.0, Gavg = 8.0, GL = 10.0, Gb = 20.0;
    const double w = fennic::RandolphAndWroth(1e6, r0, r0, L, Ep, Gavg, GL, Gb);
    EXPECT_NEAR(w, randolphWrothTextbook(1e6, r0, r0, L, Ep, Gavg, GL, Gb), 1e-9 * w);
    EXPECT_GT(w, 0.0);
    EXPECT_NEAR(fennic::RandolphAndWroth(2e6, r0, r0, L, Ep, Gavg, GL, Gb), 2.0 * w, 1e-9 * w);
}

// A short pile, below the closed form's domain: rm = (0.25 + ξ (2.5 ρ (1 − ν) − 0.25)) L falls
// below r0 for L < r0/1.625 with ρ = ξ = 1 (ν 0.35), and ln(rm/r0) turns negative: the formula
// gave no number. The settlement stays a finite positive number, no larger than that of the
// base alone as a rigid punch on the half space below the tip, P (1 − ν)/(4 rb Gb), and no smaller
// than a longer pile's (a shorter pile is not stiffer). A 600 mm pile, G 10 MPa throughout.
TEST(RandolphAndWroth, ShortPilesSettleFinitely) {
    const double r0 = 300.0, Ep = 30000.0, G = 10.0, P = 1e6;
    const double punch = P * 0.65 / (4.0 * r0 * G); // 54.17 mm
    double previous = 0.0;
    for (const double L : {2000.0, 1000.0, 300.0, 184.0, 100.0, 10.0, 1.0}) {
        const double w = fennic::RandolphAndWroth(P, r0, r0, L, Ep, G, G, G);
        EXPECT_TRUE(std::isfinite(w)) << L;
        EXPECT_GT(w, 0.0) << L;
        EXPECT_LE(w, punch * (1.0 + 1e-12)) << L;
        EXPECT_GE(w, previous) << L;
        previous = w;
    }
    // Long enough for the closed form (rm/r0 = 1.625 · 2000/300 = 10.8): the textbook value.
    EXPECT_NEAR(fennic::RandolphAndWroth(P, r0, r0, 2000.0, Ep, G, G, G),
                randolphWrothTextbook(P, r0, r0, 2000.0, Ep, G, G, G), 1e-9 * punch);
}

// The fixture wall on its gravel alone (E 800, Eed 1000, ν 0.3 daN/cm²), 30 m deep so that the
// piles stay inside it, with the actions already reduced to the base midpoint.
struct Disp {
    FennicData data = smallWallData();
    mDispVerify record;
    Disp(double T, double N, double M) {
        data.Layers[1].Boundary = {pt(-15.0, 0.0), pt(15.9, 0.0), pt(15.9, -30.0), pt(-15.0, -30.0),
                                   pt(-15.0, 0.0)};
        data.Layers[1].Polygons = {data.Layers[1].Boundary};
        record.Actions.Resultant = pt(T, N);
        record.Actions.setM(M);
    }
    FennicCode run() { return fennic::dispVerExec(data, oneCombination(), record); }
};

// The settlement of the Part's column: Σ over n = trunc(H/0.2 + 1) sublayers of each layer of
// −4 Δσ(mid) dz / Eed, × 0.1 (mm).
double footingSettlement(double q, double a, double b, double H, double eed) {
    const int n = static_cast<int>(H / 0.2 + 1.0);
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        s -= 4.0 * fennic::Steinbrenner(q, a, b, (i + 0.5) * H / n) * (H / n) / eed;
    }
    return 0.1 * s;
}

TEST(DispVerExec, FootingSettlementOverTheSublayers) {
    // N = −10000 centred on B = 2.5, L = 1: q = 4000. One layer 1.0 thick is cut into six.
    struct Case {
        double depth;
        int sublayers;
    };
    for (const Case c : {Case{1.0, 6}, Case{0.1, 1}, Case{3.0, 16}}) {
        Disp d(0.0, -10000.0, 0.0);
        d.data.Options.setSignificantvolume(c.depth);
        ASSERT_EQ(d.run(), FENNIC_DONE) << c.depth;
        EXPECT_EQ(static_cast<int>(c.depth / 0.2 + 1.0), c.sublayers);
        EXPECT_NEAR(d.record.DispW[1], footingSettlement(4000.0, 1.25, 0.5, c.depth, 1000.0), 1e-12)
            << c.depth;
        EXPECT_NEAR(d.record.DispW[0], 0.0, 1e-12);
        // No moment: no rotation, and the point moves with the foundation.
        EXPECT_EQ(d.record.getTheta(), 0.0);
        EXPECT_NEAR(d.record.DispS[0], d.record.DispW[0], 0.0);
        EXPECT_NEAR(d.record.DispS[1], d.record.DispW[1], 0.0);
        EXPECT_TRUE(d.record.getIsExecute());
        // Only the settlement limits: |0.8 / w|.
        EXPECT_NEAR(d.record.getSF(), 0.8 / std::fabs(d.record.DispW[1]), 1e-9);
    }
    // A single sublayer of 1.0 would give another value: the count matters.
    EXPECT_GT(std::fabs(footingSettlement(4000.0, 1.25, 0.5, 1.0, 1000.0) -
                        0.1 * -4.0 * fennic::Steinbrenner(4000.0, 1.25, 0.5, 0.5) / 1000.0),
              1e-4);
}

// tan θ of a rigid rectangle (Bowles): (1 − ν²)/E · M/(B² L) · 16/(π (1 + 0.22 B/L)), E from
// daN/cm² to daN/m² (× 10000).
double footingTanTheta(double nu, double E, double M, double B, double L) {
    return (1.0 - nu * nu) / (E * 1e4) * M / (B * B * L) * 16.0 / (pi * (1.0 + 0.22 * B / L));
}

TEST(DispVerExec, FootingRotationAndTheStripFoundation) {
    // e = M/N = −0.1: full contact. Gravel E 800, ν 0.3.
    Disp d(0.0, -10000.0, 1000.0);
    ASSERT_EQ(d.run(), FENNIC_DONE);
    const double tanTheta = footingTanTheta(0.3, 800.0, 1000.0, 2.5, 1.0);
    const double theta = std::atan(tanTheta);
    EXPECT_NEAR(d.record.getTheta(), theta * 180.0 / pi, 1e-12);
    // The profile origin (0.9, 3.4) turns about the base midpoint (1.25, 0): 1000 θ × the arm.
    EXPECT_NEAR(d.record.DispS[0], d.record.DispW[0] - 1000.0 * theta * 3.4, 1e-9);
    EXPECT_NEAR(d.record.DispS[1], d.record.DispW[1] + 1000.0 * theta * (0.9 - 1.25), 1e-9);
    EXPECT_NEAR(d.record.getSF(),
                std::min(0.8 / std::fabs(d.record.DispW[1]), 0.4 / std::fabs(d.record.DispS[0])), 1e-9);
    // Pmean a quarter of the width from the toe: (3 p1 + p2)/4, p1,2 = 4000 (1 ± 0.24).
    const double q = (3.0 * 4000.0 * 1.24 + 4000.0 * 0.76) / 4.0;

    // A strip foundation: b = 500 in the stresses, the rotation still with L.
    Disp strip(0.0, -10000.0, 1000.0);
    strip.data.Options.setIndefinitefond(true);
    ASSERT_EQ(strip.run(), FENNIC_DONE);
    EXPECT_NEAR(strip.record.getTheta(), d.record.getTheta(), 1e-15);
    EXPECT_NEAR(strip.record.DispW[1], footingSettlement(q, 1.25, 500.0, 3.0, 1000.0), 1e-12);
    EXPECT_NEAR(d.record.DispW[1], footingSettlement(q, 1.25, 0.5, 3.0, 1000.0), 1e-12);
}

TEST(DispVerExec, AnInclinedBaseTurnsTheForceInPlace) {
    // α = 0.1: the force (0, −10000) becomes (10000 sin α, −10000 cos α) and stays so.
    Disp d(0.0, -10000.0, 0.0);
    d.data.Wall.setGamma(0.1);
    ASSERT_EQ(d.run(), FENNIC_DONE);
    EXPECT_NEAR(d.record.Actions.Resultant[0], 10000.0 * std::sin(0.1), 1e-9);
    EXPECT_NEAR(d.record.Actions.Resultant[1], -10000.0 * std::cos(0.1), 1e-9);
    // The settlement back in the global frame: (w sin α, w cos α) of the base-frame w.
    EXPECT_NEAR(d.record.DispW[0] / d.record.DispW[1], std::tan(0.1), 1e-12);

    Disp far(0.0, -10000.0, -10000.0 * 1.25); // e = +B/2: the resultant on the heel's edge
    far.data.Wall.setGamma(0.1);
    EXPECT_EQ(far.run(), FENNIC_ERR_FOUNDATION_ECCENTRICITY);
    EXPECT_NEAR(far.record.Actions.Resultant[0], 10000.0 * std::sin(0.1), 1e-9);
    EXPECT_FALSE(far.record.getIsExecute());
    EXPECT_EQ(far.record.getSF(), 1000000.0);
}

// The fixture's piles: rows of 0.6 m piles, 10 m long, Rck 300 daN/cm², four per row.
void addPiles(FennicData& d, const std::vector<double>& positions) {
    mPile& p = d.Wall.Pile;
    p.setHASpile(true);
    p.setNpileFile(4);
    p.setDistpile(1.5);
    p.Criterion.setRck(300.0);
    p.Rows.clear();
    for (const double pos : positions) {
        mFilePile row;
        row.setPos(pos);
        row.setLength(10.0);
        row.setDiam(0.6);
        p.Rows.push_back(row);
    }
}

TEST(DispVerExec, PileGroupFactor) {
    // Two rows 3 apart, Distpile 1.5, 4 per row, 10 long: s = (3 + 1.5)/2 = 2.25, n = 8,
    // R = √(8 · 2.25 / 10) = 1.342, factor 0.3 · 8 · R^−1.2 = 1.687. Both rows in the same soil
    // have the same stiffness k: one row settles 10 N/(4 k), two rows 10 N/(4 · 2k) · 1.687.
    Disp one(0.0, -40000.0, 0.0);
    addPiles(one.data, {1.25});
    ASSERT_EQ(one.run(), FENNIC_DONE);
    Disp two(0.0, -40000.0, 0.0);
    addPiles(two.data, {-0.25, 2.75});
    ASSERT_EQ(two.run(), FENNIC_DONE);
    const double factor = 0.3 * 8.0 * std::pow(std::sqrt(8.0 * 2.25 / 10.0), -1.2);
    EXPECT_NEAR(factor, 1.69, 0.005);
    EXPECT_NEAR(two.record.DispW[1], one.record.DispW[1] / 2.0 * factor,
                1e-9 * std::fabs(one.record.DispW[1]));
    EXPECT_LT(one.record.DispW[1], 0.0);
    EXPECT_EQ(two.record.DispW[0], 0.0);
    // The single pile: 10 N / (4 k) with k from the textbook Randolph and Wroth of the gravel
    // (G 300 daN/cm² = 30 MPa everywhere) and Ec = 22000 ((0.83 · 30 + 8)/10)^0.3 MPa.
    const double Ec = 22000.0 * std::pow((0.83 * 30.0 + 8.0) / 10.0, 0.3);
    const double w1 = randolphWrothTextbook(1.0, 300.0, 300.0, 10000.0, Ec, 30.0, 30.0, 30.0);
    EXPECT_NEAR(one.record.DispW[1], 10.0 * -40000.0 * w1 / 4.0, 1e-9 * std::fabs(one.record.DispW[1]));
}

TEST(DispVerExec, PileGroupRotation) {
    // Rows at ±1.5 from the midpoint: Kθ = 2 k (1500)², tan θ = 10000 M / (4 Kθ).
    Disp two(0.0, -40000.0, 2000.0);
    addPiles(two.data, {-0.25, 2.75});
    ASSERT_EQ(two.run(), FENNIC_DONE);
    const double Ec = 22000.0 * std::pow((0.83 * 30.0 + 8.0) / 10.0, 0.3);
    const double k = 1.0 / randolphWrothTextbook(1.0, 300.0, 300.0, 10000.0, Ec, 30.0, 30.0, 30.0);
    const double tanTheta = 10000.0 * 2000.0 / (4.0 * 2.0 * k * 1500.0 * 1500.0);
    EXPECT_NEAR(std::tan(two.record.getTheta() * pi / 180.0), tanTheta, 1e-9 * tanTheta);
}

TEST(DispVerExec, AnOffCentreGroupTurnsAboutItsCentroid) {
    // Rows at 0.25 and 1.75 (equal stiffness k, the same soil and piles): centroid 1.0, 0.25 on
    // the toe side of the base midpoint 1.25 about which M = 2000 is given. About the centroid
    // Mg = M + N·(1.25 − 1.0) = 2000 − 40000·0.25 = −8000 (the load's arm about the rows turns
    // them towards the heel), arms ±0.75: Kθ = 2k(750)², tan θ = 10000·Mg/(4 Kθ). Arms from the
    // midpoint (1.0 and −0.5) gave tan θ = 10000·2000/(4k(1000² + 500²)): the wrong sign and
    // under a quarter of the size.
    Disp two(0.0, -40000.0, 2000.0);
    addPiles(two.data, {0.25, 1.75});
    ASSERT_EQ(two.run(), FENNIC_DONE);
    const double Ec = 22000.0 * std::pow((0.83 * 30.0 + 8.0) / 10.0, 0.3);
    const double k = 1.0 / randolphWrothTextbook(1.0, 300.0, 300.0, 10000.0, Ec, 30.0, 30.0, 30.0);
    const double tanTheta = 10000.0 * -8000.0 / (4.0 * 2.0 * k * 750.0 * 750.0);
    EXPECT_NEAR(std::tan(two.record.getTheta() * pi / 180.0), tanTheta, 1e-9 * std::fabs(tanTheta));

    // The same group under M = −N·(1.25 − 1.0) = 10000 (the downward 40000 acting 0.25 on the
    // toe side of the midpoint): the resultant passes through the centroid, the rows settle
    // without turning.
    Disp through(0.0, -40000.0, 10000.0);
    addPiles(through.data, {0.25, 1.75});
    ASSERT_EQ(through.run(), FENNIC_DONE);
    EXPECT_NEAR(through.record.getTheta(), 0.0, 1e-12);

    // One row at 0.75, 0.5 from the midpoint, under N alone: the head takes the moment
    // N·(1.25 − 0.75) = −20000 about its axis, θ0 = 4Mλ³/k as in the free-head case below.
    const double Es = 100.0, r0 = 300.0;
    const double lambda = std::pow(Es / (4.0 * Ec * pi * std::pow(r0, 4.0) / 4.0), 0.25);
    Disp one(0.0, -40000.0, 0.0);
    addPiles(one.data, {0.75});
    ASSERT_EQ(one.run(), FENNIC_DONE);
    const double single = 4.0 * 1e4 * -20000.0 * std::pow(lambda, 3.0) / (4.0 * Es);
    EXPECT_NEAR(std::tan(one.record.getTheta() * pi / 180.0), single, 1e-9 * std::fabs(single));
}

TEST(DispVerExec, RowsOnTheBaseMidpointTakeNoMoment) {
    // Two rows both at the midpoint (1.25): Kθ = 0. No moment: no rotation, a finite factor;
    // a moment: the rows turn freely (90°) and the check fails, never a factor that is not a
    // number.
    Disp none(0.0, -40000.0, 0.0);
    addPiles(none.data, {1.25, 1.25});
    ASSERT_EQ(none.run(), FENNIC_DONE);
    EXPECT_EQ(none.record.getTheta(), 0.0);
    EXPECT_TRUE(std::isfinite(none.record.getSF()));
    Disp some(0.0, -40000.0, 500.0);
    addPiles(some.data, {1.25, 1.25});
    ASSERT_EQ(some.run(), FENNIC_DONE);
    EXPECT_NEAR(some.record.getTheta(), 90.0, 1e-12);
    EXPECT_FALSE(std::isnan(some.record.getSF()));
    EXPECT_LT(some.record.getSF(), 1.0);
    // Three rows at 0.7 (their mean is 0.7 − 1.1e-16) under the resultant through them,
    // M = −N·(1.25 − 0.7) = 22000: nothing turns them, no rounding residue either.
    Disp under(0.0, -40000.0, 22000.0);
    addPiles(under.data, {0.7, 0.7, 0.7});
    ASSERT_EQ(under.run(), FENNIC_DONE);
    EXPECT_NEAR(under.record.getTheta(), 0.0, 1e-9);
}

TEST(DispVerExec, SinglePileRowAsAFreeHeadPile) {
    // Hetényi, free head, k = Es: θ0 = (4Mλ³ − 2Hλ²)/k and y0 = (2Hλ − 2Mλ²)/k (M counted with the
    // sign of the rotation; here H and M push the head the same way, so the terms add);
    // λ = (k / (4 Ec I))^(1/4), I = π r0⁴ / 4; Es = 0.1 · Eed = 100 MPa, r0 = 300 mm; per pile
    // of the row (÷ 4); forces × 10 (N), moments × 10000 (N·mm).
    const double Ec = 22000.0 * std::pow((0.83 * 30.0 + 8.0) / 10.0, 0.3);
    const double Es = 100.0, r0 = 300.0;
    const double lambda = std::pow(Es / (4.0 * Ec * pi * std::pow(r0, 4.0) / 4.0), 0.25);
    {
        // T = 0: tan θ proportional to M.
        Disp a(0.0, -40000.0, 1000.0);
        addPiles(a.data, {1.25});
        ASSERT_EQ(a.run(), FENNIC_DONE);
        const double expected = 4.0 * 1e4 * 1000.0 * std::pow(lambda, 3.0) / (4.0 * Es);
        EXPECT_NEAR(std::tan(a.record.getTheta() * pi / 180.0), expected, 1e-9 * expected);
        Disp b(0.0, -40000.0, 2000.0);
        addPiles(b.data, {1.25});
        ASSERT_EQ(b.run(), FENNIC_DONE);
        EXPECT_NEAR(std::tan(b.record.getTheta() * pi / 180.0), 2.0 * expected, 2e-9 * expected);
    }
    {
        // The vertical force plays no part in the rotation.
        Disp a(-500.0, -40000.0, 1000.0);
        addPiles(a.data, {1.25});
        ASSERT_EQ(a.run(), FENNIC_DONE);
        Disp b(-500.0, -80000.0, 1000.0);
        addPiles(b.data, {1.25});
        ASSERT_EQ(b.run(), FENNIC_DONE);
        EXPECT_EQ(a.record.getTheta(), b.record.getTheta());
        const double tanTheta =
            (4.0 * 1e4 * 1000.0 * std::pow(lambda, 3.0) - 2.0 * 10.0 * -500.0 * lambda * lambda) / (4.0 * Es);
        EXPECT_NEAR(std::tan(a.record.getTheta() * pi / 180.0), tanTheta, 1e-9 * std::fabs(tanTheta));
        const double y = (2.0 * 10.0 * -500.0 - 2.0 * 1e4 * 1000.0 * lambda) * lambda / Es / 4.0;
        EXPECT_NEAR(a.record.DispW[0], y, 1e-9 * std::fabs(y));
    }
}

TEST(DispVerExec, Codes) {
    {
        Disp d(0.0, -40000.0, 0.0);
        addPiles(d.data, {});
        EXPECT_EQ(d.run(), FENNIC_ERR_NO_PILES);
    }
    {
        Disp d(0.0, -40000.0, 0.0);
        addPiles(d.data, {1.25});
        d.data.Wall.Pile.setNpileFile(0);
        EXPECT_EQ(d.run(), FENNIC_ERR_NO_PILES);
        EXPECT_FALSE(d.record.getIsExecute());
    }
    {
        Disp d(0.0, -10000.0, 0.0);
        d.data.Layers[1].Soil.setEed(0.0);
        EXPECT_EQ(d.run(), FENNIC_ERR_INVALID_SOIL);
        EXPECT_FALSE(d.record.getIsExecute());
    }
    {
        Disp d(0.0, -40000.0, 0.0);
        addPiles(d.data, {1.25});
        d.data.Layers[1].Soil.setG(0.0);
        EXPECT_EQ(d.run(), FENNIC_ERR_INVALID_SOIL);
    }
    {
        // No soil under the base: the column crosses no layer.
        Disp d(0.0, -10000.0, 0.0);
        d.data.Layers.resize(1);
        EXPECT_EQ(d.run(), FENNIC_ERR_STRATIGRAPHY);
    }
    {
        Disp d(0.0, 0.0, 0.0); // no normal force
        EXPECT_EQ(d.run(), FENNIC_ERR_FOUNDATION_ECCENTRICITY);
    }
}

} // namespace
