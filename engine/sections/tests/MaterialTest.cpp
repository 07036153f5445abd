// Steel and generic plastic models: closed-form regions, limits, and the tangent against
// central finite differences of the resultants.
#include "engine/sections/BaseDomain.h"
#include "engine/sections/GenericPlasticModel.h"
#include "engine/sections/SteelSLUModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

using namespace marvish;

namespace {

// The 10×20 rectangle centred on the origin (b along x, h along y).
void setRect(BaseDomain& d, double b = 10, double h = 20) {
    const double x[4] = {-b / 2, b / 2, b / 2, -b / 2}, y[4] = {-h / 2, -h / 2, h / 2, h / 2};
    d.setExternBoundary(4, x, y);
}

struct Result {
    double N = 0, Mx = 0, My = 0, K[9] = {};
};

Result integrate(const BaseMaterialModel& m, BaseDomain& c, const Deform& d) {
    Result r;
    m.caratteristiche(d, &c, r.N, r.Mx, r.My, r.K);
    return r;
}

TEST(SteelSLUModel, NamesDefaultsAndCopies) {
    SteelSLUModel s;
    EXPECT_STREQ(s.getModelName(), "Acciaio");
    EXPECT_STREQ(s.getModelUserName(), "Acciaio");
    EXPECT_EQ(s.getType(), mmSteelSLU);
    EXPECT_TRUE(s.getYeldActive());
    EXPECT_DOUBLE_EQ(s.getModel().Fyd(), 2750 / 1.05);
    EXPECT_DOUBLE_EQ(s.getModel().Epsfy(), 2750 / 1.05 / 2.1e6);
    EXPECT_EQ(s.getERef(), 2.1e6);
    s.setModelUserName("Acciaio tubo");
    s.setYeldActive(false);
    s.getModel().kHard = 0.02;
    std::unique_ptr<BaseMaterialModel> c(s.getCopy());
    EXPECT_STREQ(c->getModelUserName(), "Acciaio tubo");
    EXPECT_FALSE(c->getYeldActive());
    EXPECT_EQ(static_cast<SteelSLUModel&>(*c).getModel().kHard, 0.02);
    s.setModelUserName(nullptr);
    EXPECT_STREQ(s.getModelUserName(), "");

    SteelData d;
    d.gammaM = 0.5; // below 1 counts as 1
    EXPECT_EQ(d.Fyd(), 2750);
    d.Es = 0;
    EXPECT_EQ(d.Epsfy(), 1000);
    d.fyk = 0;
    EXPECT_EQ(d.Epsfy(), 0);
}

TEST(SteelSLUModel, ZeroStrengthGivesNothing) {
    SteelSLUModel s;
    s.getModel().fyk = 0;
    BaseDomain c;
    setRect(c);
    for (const Deform& d : {Deform(1e-3, 0, 0), Deform(-2e-3, 1e-4, -3e-4)}) {
        const Result r = integrate(s, c, d);
        EXPECT_EQ(r.N, 0.0);
        EXPECT_EQ(r.Mx, 0.0);
        EXPECT_EQ(r.My, 0.0);
        for (double k : r.K)
            EXPECT_EQ(k, 0.0);
    }
}

TEST(SteelSLUModel, FullHardeningIsTheElasticIntegral) {
    SteelSLUModel s;
    s.getModel().kHard = 1;
    BaseDomain c;
    setRect(c);
    const Deform d(1e-3, 2e-3, -1e-3); // far beyond yield everywhere but near the axis
    const Result r = integrate(s, c, d);
    const double E = 2.1e6, A = 200, Ix = 10 * 8000 / 12.0, Iy = 20 * 1000 / 12.0;
    EXPECT_NEAR(r.N, E * d.e0 * A, 1e-6);
    EXPECT_NEAR(r.Mx, E * d.kx * Ix, 1e-6);
    EXPECT_NEAR(r.My, E * d.ky * Iy, 1e-6); // My = −∫σx, σ = −E·ky·x
    EXPECT_NEAR(r.K[0], E * A, 1e-3);
    EXPECT_NEAR(r.K[4], E * Ix, 1e-3);
    EXPECT_NEAR(r.K[8], E * Iy, 1e-3);
}

TEST(SteelSLUModel, UniformStrainBeyondYield) {
    SteelSLUModel s;
    BaseDomain c;
    setRect(c);
    const double fyd = 2750 / 1.05, ey = fyd / 2.1e6;
    const Result r = integrate(s, c, Deform(2 * ey, 0, 0));
    EXPECT_NEAR(r.N, fyd * 200, 1e-6); // 523,809.5
    EXPECT_NEAR(r.Mx, 0, 1e-6);
    for (double k : r.K)
        EXPECT_EQ(k, 0.0);
    const Result t = integrate(s, c, Deform(-2 * ey, 0, 0));
    EXPECT_NEAR(t.N, -fyd * 200, 1e-6);

    EXPECT_EQ(s.IsBroken(Deform(0.0099, 0, 0), &c), 0);
    EXPECT_EQ(s.IsBroken(Deform(0.0101, 0, 0), &c), 1);
    EXPECT_EQ(s.IsBroken(Deform(0, 1.1e-3, 0), &c), 1); // ±0.011 at y = ±10
    s.getModel().plastic = 1;
    EXPECT_EQ(s.IsBroken(Deform(0.5, 0, 0), &c), 0);
}

TEST(SteelSLUModel, RegionStraddlingBothYieldLinesWithNegativeHardening) {
    SteelSLUModel s;
    s.getModel().kHard = -0.01;
    BaseDomain c;
    setRect(c);
    const double E = 2.1e6, Eh = -0.01 * E, ey = 2750 / 1.05 / E;
    const double k = ey / 2.5; // yield lines at y = ±2.5: three regions
    const Result r = integrate(s, c, Deform(0, k, 0));
    // Over 10·dy: elastic |y| < 2.5, tension-yielded 2.5 < y < 10, compression-yielded below −2.5.
    const double aEl = 50, aT = 75, sT = 10 * (100 - 6.25) / 2, iEl = 10 * 2 * 15.625 / 3,
                 iT = 10 * (1000 - 15.625) / 3;
    EXPECT_NEAR(r.N, 0, 1e-6);
    EXPECT_NEAR(r.Mx, 2 * ((E * ey - Eh * ey) * sT + Eh * k * iT) + E * k * iEl, 1e-6);
    // The tension-yielded region adds Eh·M; the compression-yielded one adds nothing (Eh < 0).
    EXPECT_NEAR(r.K[0], E * aEl + Eh * aT, 1e-3);
    EXPECT_NEAR(r.K[1], Eh * sT, 1e-3);
    EXPECT_NEAR(r.K[4], E * iEl + Eh * iT, 1e-3);
    EXPECT_NEAR(r.K[8], E * 5 * 1000 / 12.0 + Eh * 7.5 * 1000 / 12.0, 1e-3);
}

TEST(SteelSLUModel, LimitLinesAndWeightedMoment) {
    SteelSLUModel s;
    BaseDomain c;
    setRect(c); // y from −10 to 10
    const double ey = s.getModel().Epsfy();
    EpsilonRetta l;
    s.get_CondizioneRottura(&c, l, -15);
    EXPECT_EQ(l.y1, -15);
    EXPECT_EQ(l.e1, 0);
    EXPECT_EQ(l.y2, 10);
    EXPECT_EQ(l.e2, 0.01);
    s.get_CondizioneRottura(&c, l, 12);
    EXPECT_EQ(l.y2, -10);
    EXPECT_EQ(l.e2, -0.01);
    s.get_CondizioneRottura(&c, l, 0); // +0.01 at the top does not exceed the limit
    EXPECT_EQ(l.y2, -10);
    s.getModel().epsUT = 0.005;
    s.get_CondizioneRottura(&c, l, 0);
    EXPECT_EQ(l.y2, 10);
    EXPECT_EQ(l.e2, 0.005);
    s.get_CondizioneSnerv(&c, l, 5);
    EXPECT_EQ(l.y2, -10);
    EXPECT_EQ(l.e2, -ey);
    s.get_CondizioneSnerv(&c, l, -5);
    EXPECT_EQ(l.y2, 10);
    EXPECT_EQ(l.e2, ey);
    EXPECT_TRUE(s.get_EpsilonRettaLimite(&c, l, 1));
    EXPECT_EQ(l.y1, -10);
    EXPECT_EQ(l.e1, ey);
    EXPECT_EQ(l.e2, 0.005);
    double lo, hi;
    s.getConstantDeforms(lo, hi, &c);
    EXPECT_EQ(lo, -0.01);
    EXPECT_EQ(hi, 0.005);
    s.getModel().plastic = 1;
    s.get_CondizioneRottura(&c, l, 0);
    EXPECT_EQ(l.y2, -10);
    EXPECT_EQ(l.e2, -1000);
    s.getConstantDeforms(lo, hi, &c);
    EXPECT_EQ(lo, -ey);
    EXPECT_EQ(hi, ey);

    // Neutral axis y = 0: each half about it has b·(h/2)³/3 = 3333.3.
    const Retta axis(Vec3d(0, 0), Vec3d(1, 0));
    EXPECT_NEAR(s.getJnn(&c, Deform(0, 1e-4, 0), axis, 2, 1, 0), 3 * 10000 / 3.0, 1e-9);
    EXPECT_NEAR(s.getJnn(&c, Deform(1e-3, 0, 0), axis, 2, 1, 0), 10 * 8000 / 12.0, 1e-9); // tension: wT
}

TEST(GenericPlasticModel, DefaultsReferenceModulusAndLimitLines) {
    GenericPlasticModel g;
    EXPECT_STREQ(g.getModelName(), "Mat.Plastico Lineare");
    EXPECT_EQ(g.getType(), mmGenericPlastic);
    EXPECT_EQ(g.getERef(), 2.3e6);
    EXPECT_EQ(g.ModuloE(0), 2.3e6 / 2);
    g.getModel().Et = 0;
    g.getModel().Ec = 5;
    EXPECT_EQ(g.getERef(), 5);
    g.getModel().Et = 4;
    g.getModel().Ec = 6;
    EXPECT_EQ(g.getERef(), 5);

    BaseDomain c;
    setRect(c);
    GenericPlasticModelData& d = g.getModel();
    d = GenericPlasticModelData();
    d.Et = 1000;
    d.fyt = 10;
    d.epsUT = 0.01; // yield strain fyt/Et equals the ultimate strain: the line is tilted
    EpsilonRetta l;
    ASSERT_TRUE(g.get_EpsilonRettaLimite(&c, l, 1));
    EXPECT_DOUBLE_EQ(l.e1, 0.009);
    EXPECT_DOUBLE_EQ(l.e2, 0.01);
    EXPECT_EQ(l.y1, -10);
    d.Et = 0;
    d.epsUT = 0;
    EXPECT_FALSE(g.get_EpsilonRettaLimite(&c, l, 1)); // both strains zero
    EXPECT_FALSE(g.get_EpsilonRettaLimite(&c, l, 0)); // fyc = 0
    d.Ec = 1000;
    d.fyc = 5;
    d.epsUC = 0.005;
    ASSERT_TRUE(g.get_EpsilonRettaLimite(&c, l, 0));
    EXPECT_DOUBLE_EQ(l.e1, -0.005);
    EXPECT_DOUBLE_EQ(l.e2, -0.0045);

    double lo, hi;
    d = GenericPlasticModelData();
    g.getConstantDeforms(lo, hi, &c);
    EXPECT_EQ(hi, 1.3); // not plastic in tension: the ultimate strain
    EXPECT_EQ(lo, 0.0); // fyc = 0 counts as plastic: εyc = 0
    EXPECT_EQ(g.IsBroken(Deform(1.31, 0, 0), &c), 1);
    EXPECT_EQ(g.IsBroken(Deform(-5, 0, 0), &c), 0); // no compressive strength: never fails there
}

TEST(GenericPlasticModel, NoCompressiveStrengthLeavesTheCompressedPartOut) {
    GenericPlasticModel g; // Ec = 0, fyc = 0; tension elastic up to 25000/2.3e6
    BaseDomain c;
    setRect(c);
    const double Et = 2.3e6, k = 1e-4; // neutral axis y = 0, top strain 1e-3 (elastic)
    const Result r = integrate(g, c, Deform(0, k, 0));
    EXPECT_NEAR(r.N, Et * k * 10 * 100 / 2, 1e-6);
    EXPECT_NEAR(r.Mx, Et * k * 10 * 1000 / 3, 1e-6);
    EXPECT_NEAR(r.My, 0, 1e-6);
    EXPECT_NEAR(r.K[0], Et * 100, 1e-3);
    EXPECT_NEAR(r.K[4], Et * 10 * 1000 / 3, 1e-3);
    // Uniform compression: the point law gives 0.
    const Result u = integrate(g, c, Deform(-1e-3, 0, 0));
    EXPECT_EQ(u.N, 0.0);
}

// ---------------------------------------------------------------- tangent against finite differences

struct TangentCase {
    const char* name;
    std::unique_ptr<BaseMaterialModel> model;
    double kinks[3];    // strains at which the law has a kink
    double strainScale; // range of the random strains
};

void resultantsOf(const BaseMaterialModel& m, BaseDomain& c, const Deform& d, double R[3], double* K) {
    m.caratteristiche(d, &c, R[0], R[1], R[2], K);
}

TEST(MaterialTangent, EqualsCentralFiniteDifferencesAwayFromKinks) {
    // A pentagon with a triangular hole, off the origin, so that every entry of K is non-trivial.
    BaseDomain c;
    const Vec3d outer[5] = {{-5, -10}, {5, -10}, {7, 4}, {0, 12}, {-6, 3}};
    const Vec3d hole[3] = {{-1, -2}, {2, -2}, {0, 3}};
    c.setExternBoundary(5, outer);
    c.addHole(3, hole);

    std::vector<TangentCase> cases;
    auto steel = [](double kHard, int plastic) {
        auto s = std::make_unique<SteelSLUModel>();
        s->getModel().kHard = kHard;
        s->getModel().plastic = plastic;
        return s;
    };
    const double ey = SteelData().Epsfy();
    cases.push_back({"steel with hardening", steel(0.05, 0), {ey, -ey, ey}, 3 * ey});
    cases.push_back({"steel without hardening", steel(0.0, 0), {ey, -ey, ey}, 3 * ey});
    cases.push_back({"perfectly plastic steel", steel(0.3, 1), {ey, -ey, ey}, 3 * ey});
    auto generic = std::make_unique<GenericPlasticModel>();
    GenericPlasticModelData& g = generic->getModel();
    g.Et = 300000;
    g.Ec = 280000;
    g.fyt = 30;
    g.fyc = 250;
    g.kt = -0.1; // descending branch in tension
    g.kc = 0.02;
    g.epsUC = 0.01;
    cases.push_back({"generic plastic", std::move(generic), {1e-4, -250 / 280000.0, 0.0}, 2e-3});

    std::mt19937 rng(20240611);
    for (TangentCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::uniform_real_distribution<double> eDist(-tc.strainScale, tc.strainScale);
        std::uniform_real_distribution<double> kDist(-tc.strainScale / 10, tc.strainScale / 10);
        int tested = 0;
        while (tested < 50) {
            const Deform d(eDist(rng), kDist(rng), kDist(rng));
            // Away from the kinks: no vertex within 5% of the strain range of a kink strain (near one,
            // a yield line cuts off a sliver whose integrals vary too fast for a difference quotient).
            bool nearKink = false;
            auto check = [&](const Dominio& poly) {
                for (int i = 0; i < poly.getCount(); ++i)
                    for (double k : tc.kinks)
                        nearKink |= std::abs(d.eps(poly.points()[i]) - k) < 0.05 * tc.strainScale;
            };
            check(*c.getExternBoundary());
            check((*c.getHoles())[0]);
            if (nearKink)
                continue;
            ++tested;
            double R[3], K[9];
            resultantsOf(*tc.model, c, d, R, K);
            // Steps of 1e-5 of the strain ranges: rounding of the resultants stays far below the tolerance.
            const double steps[3] = {1e-5 * tc.strainScale, 1e-6 * tc.strainScale, 1e-6 * tc.strainScale};
            for (int j = 0; j < 3; ++j) {
                Deform dp = d, dm = d;
                double* p[3] = {&dp.e0, &dp.kx, &dp.ky};
                double* m[3] = {&dm.e0, &dm.kx, &dm.ky};
                *p[j] += steps[j];
                *m[j] -= steps[j];
                double Rp[3], Rm[3];
                resultantsOf(*tc.model, c, dp, Rp, nullptr);
                resultantsOf(*tc.model, c, dm, Rm, nullptr);
                for (int i = 0; i < 3; ++i) {
                    const double fd = (Rp[i] - Rm[i]) / (2 * steps[j]);
                    // Scale of the entry: |K_ij| ≤ sqrt(K_ii·K_jj) for a positive semi-definite K.
                    const double scale = std::sqrt(std::abs(K[4 * i] * K[4 * j])) + std::abs(K[3 * i + j]);
                    EXPECT_NEAR(K[3 * i + j], fd, 1e-6 * scale + 1e-9)
                        << "entry " << i << j << " at (" << d.e0 << ", " << d.kx << ", " << d.ky << ")";
                }
            }
        }
    }
}

} // namespace
