// Resisting moments, axial limits, root finding and the interaction curves of a section.
#include "engine/sections/SectionResistance.h"
#include "engine/sections/tests/UlsFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

using namespace marvish;
using namespace marvish::testing;

namespace {

class Fn : public root_function {
public:
    explicit Fn(std::function<double(double)> f) : m_f(std::move(f)) {}
    double evaluate(double& x) override {
        ++calls;
        return m_f(x);
    }
    int calls = 0;

private:
    std::function<double(double)> m_f;
};

TEST(Brent, ClassicRoots) {
    struct Case {
        const char* name;
        std::function<double(double)> f;
        double a, b, root;
    } cases[] = {
        // Brent (1973) and Numerical Recipes' zbrent test functions.
        {"x^3-2x-5", [](double x) { return x * x * x - 2 * x - 5; }, 2, 3, 2.0945514815423265},
        {"cos x - x", [](double x) { return std::cos(x) - x; }, 0, 1, 0.7390851332151607},
        {"x - 1", [](double x) { return x - 1; }, 0, 3, 1.0},
    };
    for (const Case& c : cases) {
        Fn f(c.f);
        double fx;
        int iters, code;
        const double tol = 1e-10;
        const double x = brentRoot(f, c.a, c.b, tol, 100, &fx, &iters, &code);
        EXPECT_EQ(code, 0) << c.name;
        EXPECT_NEAR(x, c.root, 2e-11 * std::abs(c.root) + tol / 2) << c.name;
        EXPECT_LT(iters, 20) << c.name;
        EXPECT_EQ(fx, c.f(x)) << c.name; // the last evaluation is at the root
    }
}

TEST(Brent, BracketWithoutRoot) {
    Fn f([](double x) { return x - 1; });
    double fx;
    int iters, code;
    brentRoot(f, 2, 3, 1e-10, 100, &fx, &iters, &code);
    EXPECT_EQ(code, 1);
    int status = 0;
    findRoot(f, 2, 3, 1e-10, status);
    EXPECT_EQ(status, 1);
}

TEST(Brent, SlowFunctionRestartsOnTheNarrowedBracket) {
    // 1e300·(x − 0.3)^11 is so flat about its root that 100 evaluations do not reach the
    // tolerance 2e-11·|x|: Brent reports code 2 and findRoot goes on from the narrowed bracket.
    auto g = [](double x) { return 1e300 * std::pow(x - 0.3, 11); };
    Fn f(g);
    double fx;
    int iters, code;
    brentRoot(f, 0, 1, 0, 100, &fx, &iters, &code);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(iters, 100);
    Fn h(g);
    int status = 1, sum = 0;
    const double x = findRoot(h, 0, 1, 0, status, &sum);
    EXPECT_EQ(status, 0);
    EXPECT_GT(sum, 100);
    EXPECT_NEAR(x, 0.3, 1e-10);
}

// The reference beam: b 30, h 50 centred on the origin, 3Ø20 (As = 3π = 9.4248) at y = +20, so
// d = 45 from the compressed face y = −25; fcd = 141.1, fyd = 4500/1.15 = 3913.04, εcu = 3.5‰,
// εc2 = 2‰, bars perfectly plastic.
// At θ = 0 the tension is on the +y side. Hand calculation at N = 0:
//   stress block (parabola–rectangle, εcu 3.5‰, εc2 2‰): α = 17/21 = 0.80952, β = 99/238 = 0.41597;
//   equilibrium α·b·x·fcd = As·fyd: x = 36 879.6/(0.80952·30·141.1) = 10.762 cm;
//   bar strain 3.5‰·(45 − 10.762)/10.762 = 11.1‰ > εyd: the bars yield;
//   lever arm z = d − β·x = 45 − 4.4768 = 40.523 cm; MRd = As·fyd·z = 1 494 479 kg·cm.
TEST(ResistingMoment, ReferenceBeamByHand) {
    auto s = referenceBeam();
    const std::vector<Vec3d> before = allPoints(*s);
    double M1 = 0, M2 = 0;
    Deform d;
    ASSERT_TRUE(s->get_MResistente(0.0, 0.0, M1, M2, 1e-7, &d, 20, false));
    EXPECT_NEAR(M1, 1494479.0, 0.001 * 1494479.0);
    EXPECT_NEAR(M1, 1494479.0, 10.0); // in fact much closer than 0.1 %
    EXPECT_NEAR(M2, 0.0, 1e-6);
    // The ultimate plane: −εcu at the compressed face, neutral axis x = 10.762 from it.
    EXPECT_NEAR(d.eps(0, -25), -0.0035, 1e-9);
    EXPECT_NEAR(-d.e0 / d.kx, -25 + 10.762, 1e-3);
    double N, mx, my;
    s->caratteristiche(d, N, mx, my, nullptr);
    EXPECT_NEAR(N, 0.0, 1e-2);
    EXPECT_LT(maxShift(before, allPoints(*s)), 1e-9);
}

TEST(ResistingMoment, AxialLimits) {
    auto s = referenceBeam();
    // Uniform −εcu: −(fcd·Ac + fyd·As) = −(141.1·1500 + 3913.04·9.4248) = −248 530 (the bars are not
    // deducted from the concrete); uniform εyd: fyd·As = 36 880.
    const double Ac = 1500, As = 3 * PI, fcd = 141.1, fyd = 4500 / 1.15;
    Deform dC, dT;
    EXPECT_NEAR(s->GetNLimite(0, &dC), -(fcd * Ac + fyd * As), 1e-6);
    EXPECT_NEAR(s->GetNLimite(1, &dT), fyd * As, 1e-6);
    EXPECT_NEAR(s->GetNLimite(0, nullptr), -248530, 1);
    EXPECT_NEAR(s->GetNLimite(1, nullptr), 36880, 1);
    EXPECT_DOUBLE_EQ(dC.e0, -0.0035);
    EXPECT_DOUBLE_EQ(dT.e0, fyd / 2.1e6);
    double nMin, nMax;
    s->get_MinMaxN(nMin, nMax);
    EXPECT_NEAR(nMin, -(fcd * Ac + fyd * As), 1e-6);
    EXPECT_NEAR(nMax, fyd * As, 1e-6);
}

TEST(ResistingMoment, AtAndBeyondTheAxialLimits) {
    auto s = referenceBeam();
    const std::vector<Vec3d> before = allPoints(*s);
    const double nMin = s->GetNLimite(0, nullptr), nMax = s->GetNLimite(1, nullptr);
    double M1, M2;
    Deform d(1, 1, 1);
    // Just outside: false, and the plane is cleared.
    EXPECT_FALSE(s->get_MResistente(nMin * (1 + 1e-6), 0.0, M1, M2, 1e-7, &d, 20, false));
    EXPECT_FALSE(s->get_MResistente(nMax * (1 + 1e-6), 0.0, M1, M2, 1e-7, &d, 20, false));
    EXPECT_LT(maxShift(before, allPoints(*s)), 1e-9);
    // Within the tolerance of a limit: its uniform plane, without a search.
    ASSERT_TRUE(s->get_MResistente(nMin * (1 - 1e-8), 0.0, M1, M2, 1e-7, &d, 20, false));
    EXPECT_DOUBLE_EQ(d.e0, -0.0035);
    EXPECT_EQ(d.kx, 0.0);
    EXPECT_NEAR(M1, -4500 / 1.15 * 3 * PI * 20, 1e-6); // the bars' eccentric force
    ASSERT_TRUE(s->get_MResistente(nMax * (1 - 1e-8), 0.0, M1, M2, 1e-7, &d, 20, false));
    EXPECT_DOUBLE_EQ(d.e0, 4500 / 1.15 / 2.1e6);
    EXPECT_LT(maxShift(before, allPoints(*s)), 1e-9);
}

TEST(ResistingMoment, SymmetricBarsGiveEqualMomentsBothWays) {
    auto s = rcRectangle(
        30, 50,
        {Vec3d(-10, 20), Vec3d(0, 20), Vec3d(10, 20), Vec3d(-10, -20), Vec3d(0, -20), Vec3d(10, -20)});
    const std::vector<Vec3d> before = allPoints(*s);
    for (const double N : {0.0, -80000.0, 30000.0}) {
        double a1, a2, b1, b2;
        Deform da, db;
        ASSERT_TRUE(s->get_MResistente(N, 0.0, a1, a2, 1e-7, &da, 20, false)) << N;
        ASSERT_TRUE(s->get_MResistente(N, PI, b1, b2, 1e-7, &db, 20, false)) << N;
        EXPECT_NEAR(std::abs(a1), std::abs(b1), 1e-6 * std::abs(a1)) << N;
        // In the unturned axes the other sense of bending is the opposite moment, and the plane
        // compresses the top face instead of the bottom one.
        double g1, g2;
        Deform dg;
        ASSERT_TRUE(s->get_MResistente(N, PI, g1, g2, 1e-7, &dg, 20, true)) << N;
        EXPECT_NEAR(g1, -b1, 1e-6 * std::abs(b1)) << N;
        EXPECT_NEAR(dg.eps(0, 25), da.eps(0, -25), 1e-9) << N;
        EXPECT_LT(maxShift(before, allPoints(*s)), 1e-9) << N;
    }
}

TEST(ResistingMoment, UnreinforcedSideInTension) {
    // At θ = π the reference beam has plain concrete on its tensioned side: the bars, now near the
    // compressed face, balance a tiny compression zone and the moment is far smaller.
    auto s = referenceBeam();
    double M0, Mpi, q;
    ASSERT_TRUE(s->get_MResistente(0.0, 0.0, M0, q, 1e-7, nullptr, 20, false));
    ASSERT_TRUE(s->get_MResistente(0.0, PI, Mpi, q, 1e-7, nullptr, 20, false));
    EXPECT_GT(Mpi, 0.0);
    EXPECT_LT(Mpi, 0.1 * M0);
}

TEST(ResistingMoment, PivotAboutTheCompressedEdge) {
    // With εc2 = 3‰ the shortened limit line (neutral axis 3·H above the section, −εcu at the far
    // edge) is not all on the plateau, so its N lies above Nmin: between the two the planes turn
    // about the limit strain at the compressed edge.
    ClsAData data;
    data.epsC2 = 0.003;
    auto s = rcRectangle(30, 50, {Vec3d(0, 20), Vec3d(0, -20)}, data);
    EpsilonRetta L0;
    ASSERT_TRUE(s->get_EpsilonRettaLimite(L0, 0));
    double n0, mx, my;
    s->caratteristiche(planeOf(L0), n0, mx, my, nullptr);
    const double nMin = s->GetNLimite(0, nullptr);
    ASSERT_GT(n0, nMin + 100);
    const double N = (nMin + n0) / 2;
    double M1, M2;
    Deform d;
    ASSERT_TRUE(s->get_MResistente(N, 0.0, M1, M2, 1e-9, &d, 20, false));
    EXPECT_NEAR(d.eps(0, -25), -0.0035, 1e-12);
    double n;
    s->caratteristiche(d, n, mx, my, nullptr);
    EXPECT_NEAR(n, N, 1e-6 * std::abs(N));
    // The moment joins the neutral-axis search continuously at N0.
    double Ma, Mb;
    ASSERT_TRUE(s->get_MResistente(n0 * (1 + 1e-9), 0.0, Ma, M2, 1e-9, nullptr, 20, false));
    ASSERT_TRUE(s->get_MResistente(n0 * (1 - 1e-9), 0.0, Mb, M2, 1e-9, nullptr, 20, false));
    EXPECT_NEAR(Ma, Mb, 1e-4 * std::abs(Ma) + 1.0);
}

TEST(ResistingMoment, PivotPlanesStopAtTheGoverningBarLimit) {
    // Hardening bars with strain limits and confined concrete (εcu 11.5‰ beyond the bars' 10‰):
    // next to either axial limit the governing limit is a bar inside the section, and the planes
    // searched turn about that bar's limit strain, so none of them exceeds it.
    ClsAData data;
    data.confK = 1.2;
    data.kHard = 0.05;
    data.accPlastic = 0;
    auto s = rcRectangle(30, 60, {Vec3d(-10, 25), Vec3d(10, 25), Vec3d(-10, -25), Vec3d(10, -25)}, data);
    const double nMin = s->GetNLimite(0, nullptr), nMax = s->GetNLimite(1, nullptr);
    for (const double N : {nMax - 1e-4 * (nMax - nMin), nMin + 1e-4 * (nMax - nMin)}) {
        double M1, M2;
        Deform d;
        ASSERT_TRUE(s->get_MResistente(N, 0.0, M1, M2, 1e-9, &d, 20, false)) << N;
        EXPECT_EQ(s->getComponent(0)->IsBroken(d), 0) << N;
        const double barStrain = N > 0 ? d.eps(0, 25) : -d.eps(0, -25);
        EXPECT_NEAR(barStrain, 0.01, 1e-12) << N;
    }
}

// A section whose resisting-moment search throws: the turned components must come back.
class ThrowingSection : public Section {
public:
    bool getMxResistente(double, double&, double&, double, Deform*, int, sectionRettaCallBack&) override {
        throw std::runtime_error("search failed");
    }
};

TEST(ResistingMoment, ComponentsComeBackOnEveryPath) {
    ThrowingSection s;
    auto ref = referenceBeam();
    s.Add_Domain(ref->getComponent(0)->getCopy());
    const std::vector<Vec3d> before = allPoints(s);
    double M1, M2;
    EXPECT_THROW(s.get_MResistente(0.0, 0.7, M1, M2, 1e-7, nullptr, 20, false), std::runtime_error);
    EXPECT_LT(maxShift(before, allPoints(s)), 1e-9);
}

// The failure callback with no governing line anywhere: the root function throws inside the
// neutral-axis search, which ends in false.
class NoLineCallBack : public sectionRettaUltimaCallBack {
public:
    using sectionRettaUltimaCallBack::sectionRettaUltimaCallBack;
    bool get_CondizioneUltima(EpsilonRetta&, double) override { return false; }
};

TEST(ResistingMoment, MissingLineInsideTheSearchIsFalse) {
    auto s = referenceBeam();
    NoLineCallBack cb(s.get());
    double mx, my;
    Deform d;
    EXPECT_FALSE(s->getMxResistente(0.0, mx, my, 1e-7, &d, 20, cb));
    Deform plane;
    func_rootN f(0.0, cb, plane);
    double x = 0;
    EXPECT_THROW(f.evaluate(x), std::exception);
    try {
        f.evaluate(x);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "func_rootN error");
    }
}

TEST(ResistingMoment, YieldAndUltimateLimitStates) {
    // First yield of the reference beam at N = 0, by hand: the bars at εyd = 3913.04/2.1e6 =
    // 1.8634‰; the concrete top strain εc = εyd·x/(45 − x) stays below εc2, so the block force is
    // b·x·fcd·(εc/εc2 − εc²/(3εc2²)). Equilibrium with As·fyd = 36 879.6 gives x = 17.860,
    // εc = 1.2262‰, mean stress 0.48781·fcd. The block centroid lies at
    // (2εc/(3εc2) − εc²/(4εc2²))/(εc/εc2 − εc²/(3εc2²))·x = 0.64526·x from the neutral axis, so the
    // lever arm is z = 45 − 0.35474·17.860 = 38.664 and My = 36 879.6·38.664 = 1 425 923 kg·cm.
    auto s = referenceBeam();
    const std::vector<Vec3d> before = allPoints(*s);
    Deform dy, du;
    Vec3d py, pu;
    ASSERT_TRUE(s->get_DeformLimiti(0.0, 0.0, dy, du, py, pu, false, 20, 1e-7));
    EXPECT_NEAR(pu.y, 1494479.0, 10.0);
    EXPECT_NEAR(dy.eps(0, 20), 4500 / 1.15 / 2.1e6, 1e-9); // the bars at first yield
    EXPECT_NEAR(py.y, 1425923.0, 0.001 * 1425923.0);
    EXPECT_NEAR(-dy.e0 / dy.kx, -25 + 17.860, 1e-3);
    EXPECT_LT(maxShift(before, allPoints(*s)), 1e-9);
    // No yield anywhere: no limit states.
    auto t = referenceBeam();
    t->getComponent(0)->getMatModel()->setYeldActive(false);
    EXPECT_FALSE(t->get_DeformLimiti(0.0, 0.0, dy, du, py, pu, false, 20, 1e-7));
    EXPECT_EQ(py.x, 0.0);
    EXPECT_EQ(du.kx, 0.0);
}

TEST(InteractionCurve, Layout) {
    auto s = referenceBeam();
    const std::vector<Vec3d> before = allPoints(*s);
    Vec3d out[10];
    EXPECT_FALSE(s->calcola_CurvaUltima(0.0, 1, out, 0));
    ASSERT_TRUE(s->calcola_CurvaUltima(0.0, 10, out, 1));
    const double nMin = s->GetNLimite(0, nullptr), nMax = s->GetNLimite(1, nullptr);
    // Five points at θ from the stretched to the shortened limit, then five at θ + π reversed, so
    // that the curve closes: shortened back to stretched.
    EXPECT_NEAR(out[0].x, nMax, 1e-6);
    EXPECT_NEAR(out[4].x, nMin, 1e-6);
    EXPECT_NEAR(out[5].x, nMin, 1e-6);
    EXPECT_NEAR(out[9].x, nMax, 1e-6);
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(out[i].x, out[i + 1].x);
    for (int i = 5; i < 9; ++i)
        EXPECT_LE(out[i].x, out[i + 1].x);
    // At the middle neutral-axis position of θ the plane's moment is positive, at θ + π negative.
    EXPECT_GT(out[2].y, 0.0);
    EXPECT_LT(out[7].y, 0.0);
    EXPECT_LT(maxShift(before, allPoints(*s)), 1e-9);
    // One point per half: the middle of the neutral-axis range.
    Vec3d two[2];
    EXPECT_TRUE(s->calcola_CurvaUltima(0.0, 2, two, 1));
    EXPECT_GT(two[0].y, 0.0);
    EXPECT_LT(two[1].y, 0.0);
}

TEST(InteractionCurve, MomentsAboutTheCentroidInGlobalAxes) {
    // The same rectangle moved by (7, −3): the curve of each direction is unchanged, since the
    // moments are taken about the centroid in the global orientation.
    auto s = referenceBeam();
    auto t = referenceBeam();
    t->getComponent(0)->Translate(Vec3d(7, -3));
    for (const double th : {0.0, 0.6}) {
        Vec3d a[8], b[8];
        ASSERT_TRUE(s->calcola_CurvaUltima(th, 8, a, 1));
        ASSERT_TRUE(t->calcola_CurvaUltima(th, 8, b, 1));
        for (int i = 0; i < 8; ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, 1e-6 * 248530) << th << " " << i;
            EXPECT_NEAR(a[i].y, b[i].y, 1e-6 * 2e6) << th << " " << i;
            EXPECT_NEAR(a[i].z, b[i].z, 1e-6 * 2e6) << th << " " << i;
        }
    }
    // Turned by 90°, a section symmetric about both axes has its moment in My only.
    auto sym = rcRectangle(30, 50, {Vec3d(-10, 20), Vec3d(10, 20), Vec3d(-10, -20), Vec3d(10, -20)});
    Vec3d c[4];
    ASSERT_TRUE(sym->calcola_CurvaUltima(PI / 2, 4, c, 0));
    EXPECT_GT(std::abs(c[1].z), 1e5);
    EXPECT_NEAR(c[1].y, 0.0, 1e-6 * std::abs(c[1].z));
}

TEST(InteractionCurve, SurfaceMeridians) {
    auto s = referenceBeam();
    const int step = 6;
    Vec3d out[5 * step];
    ASSERT_TRUE(s->DominioRottura_3D(out, 5, step));
    // Meridians at 0, π/2, π, 3π/2 and 2π: the first and the last coincide.
    for (int k = 0; k < step; ++k) {
        EXPECT_NEAR(out[k].x, out[4 * step + k].x, 1e-6);
        EXPECT_NEAR(out[k].y, out[4 * step + k].y, 1e-4);
    }
    for (int i = 0; i < 5; ++i) {
        Vec3d m[step];
        ASSERT_TRUE(s->calcola_CurvaUltima(2 * PI * i / 4, step, m, 0));
        for (int k = 0; k < step; ++k) {
            EXPECT_NEAR(out[i * step + k].y, m[k].y, 1e-6) << i;
            EXPECT_NEAR(out[i * step + k].z, m[k].z, 1e-6) << i;
        }
    }
    Section empty;
    EXPECT_FALSE(empty.DominioRottura_3D(out, 5, step));
}

TEST(MomentCurvature, FromZeroThroughYieldToUltimate) {
    auto s = referenceBeam();
    const std::vector<Vec3d> before = allPoints(*s);
    MyArrayNoCopy<Vec3d> out;
    Deform dy, du;
    double my = 0, mu = 0;
    s->MomentoCurvatura(out, 12, 0.0, 0.0, &dy, &du, &my, &mu);
    ASSERT_EQ(out.getCount(), 12);
    EXPECT_EQ(out[0].x, 0.0);
    EXPECT_EQ(out[0].y, 0.0);
    EXPECT_NEAR(mu, 1494479.0, 10.0);
    EXPECT_DOUBLE_EQ(out[11].x, du.kx);
    EXPECT_NEAR(out[11].y, mu, 1e-6 * mu);
    bool yieldPoint = false;
    for (int i = 1; i < out.getCount(); ++i) {
        EXPECT_GT(out[i].y, out[i - 1].y) << i;
        EXPECT_GT(out[i].x, out[i - 1].x) << i;
        yieldPoint = yieldPoint || (out[i].x == dy.kx && out[i].y == my);
    }
    EXPECT_TRUE(yieldPoint);
    EXPECT_LT(maxShift(before, allPoints(*s)), 1e-9);
}

TEST(SectionExtremes, StressesStrainsAndPreferredScale) {
    auto s = referenceBeam();
    EXPECT_EQ(s->calcPreferredSigmaScale(Deform()), 1.0);
    const Deform d(0.0, 1e-4, 0.0); // −0.0025 at the bottom, +0.0025 at the top
    double lo, hi;
    s->MinMaxEps(lo, hi, d, Deform(), nullptr, false);
    EXPECT_NEAR(lo, -0.0025, 1e-15);
    EXPECT_NEAR(hi, 0.0025, 1e-15);
    BaseMaterialModel* m = s->getComponent(0)->getMatModel();
    s->MinMaxEpsBarre(lo, hi, d, Deform(), m, false);
    EXPECT_NEAR(lo, 0.002, 1e-15);
    EXPECT_NEAR(hi, 0.002, 1e-15);
    s->MinMaxSigmaBarre(lo, hi, d, Deform(), m, false);
    EXPECT_NEAR(hi, 4500 / 1.15, 1e-9); // 0.002 > εyd
    s->MinMaxSigma(lo, hi, d, Deform(), nullptr, 0, false);
    EXPECT_NEAR(lo, -141.1, 1e-9);
    EXPECT_EQ(hi, 0.0);
    s->getComponent(0)->setSigmaDrawFactor(2.0);
    s->MinMaxSigma(lo, hi, d, Deform(), nullptr, 1, false);
    EXPECT_NEAR(lo, -282.2, 1e-9);
    // The greatest stress drawn a fifth of the section's size long.
    EXPECT_NEAR(s->calcPreferredSigmaScale(d), std::hypot(30.0, 50.0) / (5 * 141.1), 1e-12);
    s->MinMaxEpsBarre(lo, hi, d, Deform(), nullptr, false);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 0.0);
}

} // namespace
