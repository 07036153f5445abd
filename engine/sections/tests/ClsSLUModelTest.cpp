// The ultimate-limit-state reinforced-concrete model: defaults, confinement, the parabola–rectangle
// integration with its tangent, failure and the limit lines.
#include "engine/sections/ClsSLUModel.h"
#include "engine/sections/tests/UlsFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace marvish;
using namespace marvish::testing;

namespace {

ClsDomain rect(double b, double h, const std::vector<Vec3d>& bars = {}) {
    ClsDomain c;
    const double x[4] = {-b / 2, b / 2, b / 2, -b / 2};
    const double y[4] = {-h / 2, -h / 2, h / 2, h / 2};
    c.setExternBoundary(4, x, y);
    std::vector<SteelBar> sb(bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i)
        sb[i].setPosR(bars[i].x, bars[i].y, 1.0);
    c.setBars(static_cast<int>(sb.size()), sb.data());
    return c;
}

TEST(ClsAData, Defaults) {
    const ClsAData d;
    // fcd = αcc·0.83·Rck/γc = 0.85·0.83·300/1.5; εc2, εcu of EN 1992-1-1 Table 3.1 (C ≤ 50).
    EXPECT_NEAR(d.Fcd(), 141.1, 1e-12);
    EXPECT_DOUBLE_EQ(d.Eps0(), 0.002);
    EXPECT_DOUBLE_EQ(d.EpsCu(), 0.0035);
    EXPECT_NEAR(ClsSLUModel().getERef(), 141100.0, 1e-6); // 2·fcd/εc2
    EXPECT_NEAR(d.Fyd(), 4500.0 / 1.15, 1e-9);
    EXPECT_NEAR(d.Epsfy(), 4500.0 / 1.15 / 2.1e6, 1e-15);
    EXPECT_EQ(d.isAccPlastic(), 1);
    // Flexural tensile strength 1.2·0.7·0.3·24.9^(2/3) MPa = 1.2·0.7·0.3·8.52706 = 2.14882 MPa
    // = 21.4882 kg/cm², well below fcd; its design strain over Ecm = 22000·3.29^0.3 = 31447.2 MPa:
    // 21.4882/314472/1.5 = 4.55541e-5.
    EXPECT_NEAR(d.fts, 21.4882, 1e-4);
    EXPECT_LT(d.fts, d.Fcd());
    EXPECT_NEAR(d.epsCT, 4.55541e-5, 1e-10);
    EXPECT_NEAR(d.Ftds(), d.fts / 1.5, 1e-12);
}

TEST(ClsAData, ConfinementRatios) {
    // confK = fck,c/fck: εc2,c = εc2·k², εcu,c = εcu + 0.2·σ2/fck with σ2/fck = (k − 1)/5 up to
    // k = 1.25 and (k − 1.125)/2.5 beyond (EN 1992-1-1 §3.1.9, eqs. 3.24–3.27).
    struct Row {
        double k, fcd, eps0, epsCu;
    } rows[] = {
        {1.0, 141.1, 0.002, 0.0035},
        {1.2, 169.32, 0.00288, 0.0115},
        {1.25, 176.375, 0.003125, 0.0135},
        {1.5, 211.65, 0.0045, 0.0335},
    };
    for (const Row& r : rows) {
        ClsAData d;
        d.confK = r.k;
        EXPECT_NEAR(d.Fcd(), r.fcd, 1e-9) << r.k;
        EXPECT_NEAR(d.Eps0(), r.eps0, 1e-15) << r.k;
        EXPECT_NEAR(d.EpsCu(), r.epsCu, 1e-15) << r.k;
    }
}

TEST(ClsAData, ConfinementOfAStirrupCage) {
    // No stirrup strength: no lateral pressure, ratio exactly 1.
    EXPECT_EQ(ClsAData::calcolaConfinamento(249, 40, 40, 3, 0, 1, 10, 2, 2), 1.0);
    // Square core 40 × 40, cover 3, Ø1 stirrups at 10 with fyw 4500, two legs each way:
    // b0 = h0 = 40 − 2·3.5 = 33, Aw = π/4; σl = 2·(π/4)·4500/(33·10) = 21.4199;
    // αs = (1 − 10/66)² = 0.719927, αn = 1 − 2·(33² + 33²)/(6·33²) = 1/3; σ2 = αn·αs·σl = 5.14027.
    // With fck = σ2/0.05 both branches give 1 + 5·0.05 = 1.125 + 2.5·0.05 = 1.25.
    conf_result out;
    EXPECT_NEAR(ClsAData::calcolaConfinamento(5.14027 / 0.05, 40, 40, 3, 4500, 1, 10, 2, 2, &out), 1.25,
                1e-5);
    EXPECT_NEAR(out.sigmaL, 21.4199, 1e-4);
    EXPECT_NEAR(out.alphaS, 0.719927, 1e-6);
    EXPECT_NEAR(out.alphaN, 1.0 / 3.0, 1e-12);
    // Fewer than two legs count as two.
    EXPECT_EQ(ClsAData::calcolaConfinamento(60, 40, 40, 3, 4500, 1, 10, 0, 1),
              ClsAData::calcolaConfinamento(60, 40, 40, 3, 4500, 1, 10, 2, 2));
}

TEST(ClsSLUModel, PointLaws) {
    ClsSLUModel m;
    const double fcd = 141.1;
    EXPECT_NEAR(m.concrete(-0.001), -fcd * 0.5 * 1.5, 1e-9); // η = 0.5: −fcd·η(2 − η)
    EXPECT_DOUBLE_EQ(m.concrete(-0.003), -fcd);              // plateau, not cut off at εcu
    EXPECT_DOUBLE_EQ(m.concrete(-0.01), -fcd);
    EXPECT_EQ(m.concrete(0.001), 0.0);
    const double eyd = 4500.0 / 1.15 / 2.1e6;
    EXPECT_NEAR(m.bar(0.001), 2100.0, 1e-9);
    EXPECT_NEAR(m.bar(-0.02), -4500.0 / 1.15, 1e-9);
    EXPECT_EQ(m.ModuloEAcc(0.02), 0.0);
    m.getModel().kHard = 0.01;
    EXPECT_NEAR(m.bar(0.02), 2.1e6 * (eyd + 0.01 * (0.02 - eyd)), 1e-9);
    EXPECT_NEAR(m.ModuloEAcc(-0.02), 21000.0, 1e-9);
    // Concrete in tension: linear to (εct, ftd), then the straight line to (εtu, ftu/γct), then 0.
    m.getModel().resistenteATrazione = 1;
    const ClsAData& d = m.getModel();
    EXPECT_NEAR(m.concrete(d.epsCT / 2), d.Ftds() / 2, 1e-12);
    const double mid = (d.epsCT + d.epsTU) / 2;
    EXPECT_NEAR(m.concrete(mid), (d.Ftds() + d.Ftdu()) / 2, 1e-9);
    EXPECT_EQ(m.concrete(0.011), 0.0);
    EXPECT_TRUE(m.trazioneAttiva());
}

TEST(ClsSLUModel, UniformStrains) {
    ClsSLUModel m;
    ClsDomain c = rect(30, 50, {Vec3d(0, 20)});
    double N, Mx, My, K[9];
    // Plateau: N = −fcd·A plus the yielded bar, and no concrete stiffness (the bar is plastic too).
    m.caratteristiche(Deform(-0.003, 0, 0), &c, N, Mx, My, K);
    EXPECT_NEAR(N, -141.1 * 1500 - 4500.0 / 1.15 * PI, 1e-6);
    EXPECT_NEAR(Mx, -4500.0 / 1.15 * PI * 20, 1e-6);
    for (double k : K)
        EXPECT_NEAR(k, 0.0, 1e-9);
    // Uniform tension without concrete tension: only the bar, elastic at 0.001.
    m.caratteristiche(Deform(0.001, 0, 0), &c, N, Mx, My, K);
    EXPECT_NEAR(N, PI * 2100.0, 1e-9);
    EXPECT_NEAR(K[0], PI * 2.1e6, 1e-6);
    EXPECT_NEAR(K[4], PI * 2.1e6 * 400, 1e-3);
    // On the parabola the tangent is 2·fcd·(ε + εc2)/εc2² over the polygon.
    ClsDomain plain = rect(30, 50);
    m.caratteristiche(Deform(-0.001, 0, 0), &plain, N, Mx, My, K);
    EXPECT_NEAR(N, -141.1 * 0.75 * 1500, 1e-6);
    EXPECT_NEAR(K[0], 2 * 141.1 * 0.001 / 4e-6 * 1500, 1e-3);
}

TEST(ClsSLUModel, CompressedZoneBeyondTheParabola) {
    // Strains from −0.00225 (top) to −0.00275 (bottom): all of it on the plateau, no split and
    // no concrete stiffness, N = −fcd·A and no moment about the centroid.
    ClsSLUModel m;
    ClsDomain c = rect(30, 50);
    double N, Mx, My, K[9];
    m.caratteristiche(Deform(-0.0025, 1e-5, 0), &c, N, Mx, My, K);
    EXPECT_NEAR(N, -141.1 * 1500, 1e-6);
    EXPECT_NEAR(Mx, 0.0, 1e-6);
    for (double k : K)
        EXPECT_EQ(k, 0.0);
}

TEST(ClsSLUModel, StressBlockOfARectangle) {
    // 30 × 50 centred, no bars; compressed face y = −25 at −εcu, neutral axis 20 below it (y = −5).
    // With εcu = 3.5‰ and εc2 = 2‰ the parabola–rectangle block has (per unit fcd, strain s in ‰)
    // force ∫σ ds = (2 − 8/12) + 1.5 = 17/6 over 3.5, α = 17/21, and moment about the axis
    // (8/3 − 1) + (12.25 − 4)/2 = 5.7917, centroid 5.7917/(17/6)/3.5 = 0.58403·x from the axis,
    // β = 1 − 0.58403 = 99/238 from the face.
    ClsSLUModel m;
    ClsDomain c = rect(30, 50);
    const double x = 20, kx = 0.0035 / x;
    const Deform d(-0.0035 + 25 * kx, kx, 0);
    double N, Mx, My;
    m.caratteristiche(d, &c, N, Mx, My, nullptr);
    const double C = 17.0 / 21.0 * 30 * x * 141.1;
    EXPECT_NEAR(N, -C, 1e-9 * C);
    EXPECT_NEAR(Mx, -C * (-25 + 99.0 / 238.0 * x), 1e-8 * C * 25);
    EXPECT_NEAR(My, 0.0, 1e-6);
}

TEST(ClsSLUModel, TangentMatchesFiniteDifferences) {
    // A skew plane over a rectangle with bars: parabola, plateau, yielded and elastic bars, and
    // concrete in tension; the closed-form tangent equals central differences of the resultants.
    ClsSLUModel m;
    m.getModel().kHard = 0.02;
    m.getModel().resistenteATrazione = 1;
    ClsDomain c = rect(30, 50, {Vec3d(-10, 20), Vec3d(10, 20), Vec3d(-10, -20), Vec3d(10, -20)});
    const Deform d(-0.0004, 1.1e-4, 3e-5);
    double N, Mx, My, K[9];
    m.caratteristiche(d, &c, N, Mx, My, K);
    const double h[3] = {1e-9, 1e-11, 1e-11};
    for (int j = 0; j < 3; ++j) {
        Deform a = d, b = d;
        (&a.e0)[j] += h[j];
        (&b.e0)[j] -= h[j];
        double Na, Ma, Qa, Nb, Mb, Qb;
        m.caratteristiche(a, &c, Na, Ma, Qa, nullptr);
        m.caratteristiche(b, &c, Nb, Mb, Qb, nullptr);
        const double fd[3] = {(Na - Nb) / (2 * h[j]), (Ma - Mb) / (2 * h[j]), (Qa - Qb) / (2 * h[j])};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(K[i * 3 + j], fd[i], 1e-5 * std::abs(K[i * 3 + i]) + 1e-3) << i << "," << j;
    }
}

TEST(ClsSLUModel, Failure) {
    ClsSLUModel m;
    ClsDomain c = rect(30, 50, {Vec3d(0, 20)});
    // Concrete edge y = −25 at −0.003, bar (y = 20) at 0.05.
    const double k = 0.053 / 45;
    const Deform stretched(-0.003 + 25 * k, k, 0);
    // Bars perfectly plastic without a limit: only the concrete counts.
    EXPECT_EQ(m.IsBroken(stretched, &c), 0);
    EXPECT_EQ(m.IsBroken(Deform(-0.0036, 0, 0), &c), 1); // beyond 1.001·εcu
    EXPECT_EQ(m.IsBroken(Deform(-0.0035 * 1.0005, 0, 0), &c), 0);
    m.getModel().accPlastic = 0; // now the bar limit εsu = 0.01 counts
    EXPECT_EQ(m.IsBroken(stretched, &c), 1);
    EXPECT_EQ(m.IsBroken(Deform(0.005, 0, 0), &c), 0);
}

TEST(ClsSLUModel, LimitLines) {
    ClsSLUModel m;
    ClsDomain c = rect(30, 50, {Vec3d(-10, 20), Vec3d(10, 20)});
    EpsilonRetta l;
    // Pivot below the component, bars perfectly plastic: the strain 1000 at the top bar.
    m.get_CondizioneRottura(&c, l, -100);
    EXPECT_DOUBLE_EQ(l.y2, 20);
    EXPECT_DOUBLE_EQ(l.e2, 1000);
    // Pivot inside: the concrete's ultimate strain at the compressed edge.
    m.get_CondizioneRottura(&c, l, 0);
    EXPECT_DOUBLE_EQ(l.y2, -25);
    EXPECT_DOUBLE_EQ(l.e2, -0.0035);
    // With bar limits the tensioned bar governs a small compression zone.
    m.getModel().accPlastic = 0;
    m.get_CondizioneRottura(&c, l, -20);
    EXPECT_DOUBLE_EQ(l.y2, 20);
    EXPECT_DOUBLE_EQ(l.e2, 0.01);
    // First yield: the bar at εyd.
    m.get_CondizioneSnerv(&c, l, -20);
    EXPECT_DOUBLE_EQ(l.e2, 4500.0 / 1.15 / 2.1e6);
    // Compression side always exists; the tension side needs bars or concrete in tension.
    EXPECT_TRUE(m.get_EpsilonRettaLimite(&c, l, 0));
    EXPECT_DOUBLE_EQ(l.e1, -0.0035);
    EXPECT_DOUBLE_EQ(l.e2, -0.002);
    ClsDomain plain = rect(30, 50);
    EXPECT_FALSE(m.get_EpsilonRettaLimite(&plain, l, 1));
    m.getModel().resistenteATrazione = 1;
    EXPECT_TRUE(m.get_EpsilonRettaLimite(&plain, l, 1));
    EXPECT_DOUBLE_EQ(l.e2, 0.01);
    // Uniform limits: bars perfectly plastic stop at εyd, otherwise at εsu.
    double lo, hi;
    ClsSLUModel plastic;
    plastic.getConstantDeforms(lo, hi, &c);
    EXPECT_DOUBLE_EQ(lo, -0.0035);
    EXPECT_DOUBLE_EQ(hi, 4500.0 / 1.15 / 2.1e6);
    plastic.getConstantSnervDeforms(lo, hi, &c);
    EXPECT_DOUBLE_EQ(lo, -0.002);
}

} // namespace
