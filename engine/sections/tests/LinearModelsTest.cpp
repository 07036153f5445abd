// Linear, permissible-stress reinforced-concrete and polyline material models.
#include "engine/sections/LinearModels.h"
#include "engine/sections/MultiLinearModel.h"
#include "engine/sections/Section.h"
#include "engine/sections/SteelSLUModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace marvish;

namespace {

template <typename C = BaseDomain> C rect(double b, double h) {
    C c;
    const double x[4] = {-b / 2, b / 2, b / 2, -b / 2};
    const double y[4] = {-h / 2, -h / 2, h / 2, h / 2};
    c.setExternBoundary(4, x, y);
    return c;
}

TEST(ClsALinearData, Defaults) {
    const ClsALinearData d;
    // fct = 0.4872·300^(2/3) = 21.834…, truncated to 21.83; σc = 60 + (Rck − 150)/4 = 97.5 and
    // σs = 2600 kg/cm² of the permissible-stress method, n = 15.
    EXPECT_DOUBLE_EQ(d.fct, 21.83);
    EXPECT_EQ(d.fcc, 97.5);
    EXPECT_EQ(d.Es, 2100000.0);
    EXPECT_EQ(d.sigmaS, 2600.0);
    EXPECT_EQ(d.nHom, 15.0);
    EXPECT_EQ(d.kTraz, 0.0);
    EXPECT_DOUBLE_EQ(d.Ecc(), 140000.0);
    EXPECT_EQ(d.Ect(), 0.0);
    const ClsALinearModel m;
    EXPECT_FALSE(m.trazioneAttiva());
    EXPECT_STREQ(m.getModelName(), "ClsArmato lineare");
    EXPECT_EQ(m.getType(), mmClsALinear);
}

// Cracked rectangle b 30, h 50 centred on the origin, 3Ø20 (As = 9.4248) at d = 45 from the
// compressed face, n = 15, concrete without tension. By hand: b·x²/2 = n·As·(d − x) gives
// 15x² + 141.372x − 6361.7 = 0, x = 16.414 cm; I = b·x³/3 + n·As·(d − x)² = 44 221 + 115 525 =
// 159 746 cm⁴. At |M| = 900 000: |κ| = M/(Ecc·I) = 900 000/(140 000·159 746) = 4.0243e-5 1/cm,
// σc = M·x/I = 92.48, σs = n·M·(d − x)/I = 2415.8 (below 2600). At 1e6 σs = 2684 > 2600.
TEST(ClsALinearModel, CrackedRectangle) {
    for (const double M : {900000.0, -900000.0}) {
        Section s;
        auto* c = new ClsDomain(rect<ClsDomain>(30, 50));
        const double yb = M > 0 ? 20 : -20; // the bars on the tensioned side
        SteelBar bars[3];
        for (int i = 0; i < 3; ++i)
            bars[i].setPosR(-10 + 10 * i, yb, 1.0);
        c->setBars(3, bars);
        const ClsALinearModel m;
        c->setMatModel(&m);
        s.Add_Domain(c);
        Deform d;
        ASSERT_EQ(s.solve(0, M, 0, d, 1e-4, 20), 1) << M;
        EXPECT_NEAR(std::abs(d.kx), 4.0243e-5, 4.0243e-5 * 1e-3) << M;
        EXPECT_NEAR(d.ky, 0.0, 1e-12);
        const double yn = -d.e0 / d.kx;
        EXPECT_NEAR(M > 0 ? yn + 25 : 25 - yn, 16.414, 0.005) << M;
        double lo, hi;
        s.MinMaxSigma(lo, hi, d, Deform(), nullptr, 0, false);
        EXPECT_NEAR(lo, -92.48, 0.05) << M;
        s.MinMaxSigmaBarre(lo, hi, d, Deform(), s.getComponent(0)->getMatModel(), false);
        EXPECT_NEAR(hi, 2415.8, 0.5) << M;
        EXPECT_EQ(s.solve(0, M / 0.9, 0, d, 1e-4, 20), 0) << M; // the bars beyond 2600
    }
}

TEST(ClsALinearModel, LimitLinesWithoutConcreteTension) {
    // Without a tensile modulus the concrete sets no tensile limit: the stretched limit line
    // reaches the bars' permissible strain instead of collapsing to zero strain.
    ClsDomain c = rect<ClsDomain>(30, 50);
    SteelBar bars[2];
    bars[0].setPosR(-10, 20, 1);
    bars[1].setPosR(10, -20, 1);
    c.setBars(2, bars);
    const ClsALinearModel m;
    const double es = 2600.0 / 2.1e6;
    EpsilonRetta l;
    ASSERT_TRUE(m.get_EpsilonRettaLimite(&c, l, 1));
    EXPECT_NEAR(l.eps(20), es, 1e-15);
    EXPECT_NEAR(l.eps(-20), 0.9 * es, 1e-15);
    m.get_CondizioneRottura(&c, l, -100);
    EXPECT_DOUBLE_EQ(l.y2, 20);
    EXPECT_DOUBLE_EQ(l.e2, es);
    // Compressed: the concrete's permissible strain at the edge.
    m.get_CondizioneRottura(&c, l, 100);
    EXPECT_DOUBLE_EQ(l.e2, -97.5 / 140000.0);
    double lo, hi;
    m.getConstantDeforms(lo, hi, &c);
    EXPECT_DOUBLE_EQ(hi, es);
    EXPECT_DOUBLE_EQ(lo, -es);
}

TEST(LinearMaterialModel, TwoModuliAcrossTheNeutralAxis) {
    // b 10, h 20, Et 1000, Ec 2000, ε = k·(y − yn) with k = 1e-4, yn = 3:
    // N = b·k·(Et·(h/2 − yn)² − Ec·(yn + h/2)²)/2, Mx = b·k·∫σ·y over both parts.
    LinearMaterialModel m;
    m.setModel(1000, 2000, 1, 2);
    BaseDomain c = rect(10, 20);
    const double k = 1e-4, yn = 3, b = 10;
    const Deform d(-k * yn, k, 0);
    double N, Mx, My, K[9];
    m.caratteristiche(d, &c, N, Mx, My, K);
    EXPECT_NEAR(N, b * k * (1000 * 49 - 2000 * 169) / 2, 1e-9);
    // ∫(y − yn)·y dy = [y³/3 − yn·y²/2]
    auto I = [&](double a, double z) { return (z * z * z - a * a * a) / 3 - yn * (z * z - a * a) / 2; };
    EXPECT_NEAR(Mx, b * k * (1000 * I(3, 10) + 2000 * I(-10, 3)), 1e-9);
    EXPECT_NEAR(K[0], b * (1000 * 7 + 2000 * 13), 1e-9);
    EXPECT_NEAR(m.getJnn(&c, d, Retta(), 2, 1, 0), 0.0 + 10 * 343 / 3.0 * 1 + 10 * 2197 / 3.0 * 2, 1e-9);
    EXPECT_EQ(m.IsBroken(d, &c), 1);                    // −0.0013·2000 = −2.6 < −2
    EXPECT_EQ(m.IsBroken(Deform(0.0005, 0, 0), &c), 0); // 0.5 < 1
    // Equal moduli: one region, weighted second moment about the given axis.
    m.setModel(1500, 1500, 10, 20);
    m.caratteristiche(d, &c, N, Mx, My, K);
    EXPECT_NEAR(N, 1500 * (d.e0 * 200), 1e-9);
    EXPECT_NEAR(m.getJnn(&c, d, Retta(), 2, 1, 0), 10 * 8000 / 12.0 * 2, 1e-6);
    // At exactly zero strain neither branch's tangent applies: the mean.
    m.setModel(0, 2000, 10, 20);
    m.caratteristiche(Deform(), &c, N, Mx, My, K);
    EXPECT_DOUBLE_EQ(K[0], 1000 * 200);
    EXPECT_DOUBLE_EQ(m.getERef(), 2000);
}

TEST(MultiLinearModel, DefaultLawIsTheDefaultSteel) {
    const MultiLinearModel m;
    const SteelSLUModel steel;
    const double ey = steel.getModel().Epsfy(), fyd = steel.getModel().Fyd();
    const MyArrayNoCopy<LinPoint>& p = m.getModel().getPoints();
    ASSERT_EQ(p.getCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(p[i].eps, -p[4 - i].eps);
        EXPECT_DOUBLE_EQ(p[i].sigma, -p[4 - i].sigma);
    }
    EXPECT_NEAR(m.sigma(2 * ey, 0, false), fyd, 1e-9); // 2750/1.05 = 2619.05
    EXPECT_EQ(m.ModuloE(2 * ey), 0.0);
    EXPECT_DOUBLE_EQ(m.ModuloE(ey / 2), 2.1e6);
    EXPECT_DOUBLE_EQ(m.E0Comp(), 2.1e6);
    EXPECT_DOUBLE_EQ(m.E0Traz(), 2.1e6);
    EXPECT_TRUE(m.HasCompressione());
    EXPECT_TRUE(m.HasTrazione());
    EXPECT_DOUBLE_EQ(m.getERef(), 2.1e6);
    // Integrated over strips it gives what the steel model gives in closed form.
    BaseDomain c = rect(10, 20);
    for (const Deform& d : {Deform(0.0005, 2e-4, 0), Deform(-0.001, 3e-4, -1e-4), Deform(0.02, 0, 0)}) {
        double N, Mx, My, K[9], Ns, Mxs, Mys, Ks[9];
        m.caratteristiche(d, &c, N, Mx, My, K);
        steel.caratteristiche(d, &c, Ns, Mxs, Mys, Ks);
        EXPECT_NEAR(N, Ns, 1e-6 * std::abs(Ns) + 1e-6);
        EXPECT_NEAR(Mx, Mxs, 1e-6 * std::abs(Mxs) + 1e-6);
        EXPECT_NEAR(My, Mys, 1e-6 * std::abs(Mys) + 1e-6);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(K[i], Ks[i], 1e-6 * std::abs(Ks[0]) * 100 + 1e-6) << i;
    }
}

TEST(MultiLinearModel, ZeroStressBoundariesMergeWithoutSpreadingTheRise) {
    // Zero stress up to 0.001, linear to 100 at 0.002, then constant; no compressive stress.
    MultiLinearModel m;
    const LinPoint law[] = {LinPoint(-0.01, 0), LinPoint(0, 0),       LinPoint(0, 0),
                            LinPoint(0.001, 0), LinPoint(0.002, 100), LinPoint(0.01, 100)};
    ASSERT_TRUE(m.getModel().setPoints(6, law));
    EXPECT_EQ(m.getModel().getPoints().getCount(), 5); // the repeated point went
    m.getModel().setLimits(0.01, -0.01);
    // b 10, h 20, ε from −0.003 (bottom) to 0.004 (top): ε = 0.001 at 11.43 above the bottom and
    // 0.002 at 14.29, so N = b·(50·2.857 + 100·5.714) = 7142.86.
    BaseDomain c = rect(10, 20);
    const double k = 0.007 / 20;
    const Deform d(-0.003 + 10 * k, k, 0);
    double N, Mx, My;
    m.caratteristiche(d, &c, N, Mx, My, nullptr);
    EXPECT_NEAR(N, 10 * (50 * (0.001 / k) + 100 * (0.002 / k)), 1e-6);
    EXPECT_NEAR(N, 7142.857, 1e-3);
    EXPECT_FALSE(m.HasCompressione());
    EpsilonRetta l;
    EXPECT_FALSE(m.get_EpsilonRettaLimite(&c, l, 0));
    EXPECT_TRUE(m.get_EpsilonRettaLimite(&c, l, 1));
    double lo, hi;
    m.getConstantDeforms(lo, hi, &c);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 0.01);
    EXPECT_EQ(m.IsBroken(d, &c), 0);
    EXPECT_EQ(m.IsBroken(Deform(0.011, 0, 0), &c), 1);
}

TEST(MultiLinearModel, FewPointsAndFlatSegments) {
    MultiLinearModel m;
    const LinPoint one[] = {LinPoint(0.001, 5)};
    m.getModel().setPoints(1, one);
    EXPECT_EQ(m.sigma(0.001, 0, false), 0.0);
    EXPECT_EQ(m.ModuloE(0.001), 0.0);
    const LinPoint vertical[] = {LinPoint(0.001, 0), LinPoint(0.001, 50)};
    m.getModel().setPoints(2, vertical);
    EXPECT_EQ(m.sigma(0.001, 0, false), 0.0);
    EXPECT_EQ(m.ModuloE(0.002), 0.0);
}

} // namespace
