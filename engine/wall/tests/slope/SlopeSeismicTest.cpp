// The seismic force on the slices of a failure circle: a seismic combination's factor for one
// circle against the method of slices worked out as an integral over the circle, with kh·W and
// kv·W on every slice, and different from the static factor.

#include "SlopeTestSupport.h"
#include "engine/wall/checks/xSlopeSafetyFactor.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace slope_test;

namespace {

constexpr double kGammaW = 1e-5;

// Level ground y = 0 over soil from x = 0 to 30 m down to -20 m, circle centred at (0, yc) of
// radius R: it leaves the ground at x = e = sqrt(R² - yc²). A slice of width dx at x has height
// h = sqrt(R² - x²) - yc, weight dW = gamma s h dx at its mid-height -h/2, base inclination
// sin a = x / R and base length dx / cos a. With kh and kv:
//  - Fellenius: T = c s dx / cos a + tan phi · max(0, (1 - kv) dW cos a - kh dW sin a);
//  - Bishop: T = [c s dx + tan phi (1 - kv) dW] / (cos a (1 + tan a tan phi / F)), iterated on F;
//  - driving moment: dW x + kh dW (yc + h/2), the seismic force (towards the free face) on its
//    lever arm from the centre to the slice's mid-height.
// F = R ΣT / Σ driving moment, by the midpoint rule on 200000 slices.
double integralFactor(double yc, double R, double gamma, double c, double phi, double s, double kh, double kv,
                      bool bishop) {
    const double e = std::sqrt(R * R - yc * yc);
    const int n = 200000;
    const double dx = e / n;
    auto pass = [&](double F, double& drive) {
        double resist = 0.0;
        drive = 0.0;
        for (int i = 0; i < n; ++i) {
            const double x = (i + 0.5) * dx;
            const double h = std::sqrt(R * R - x * x) - yc;
            const double dW = gamma * s * h * dx;
            const double sinA = x / R, cosA = std::sqrt(R * R - x * x) / R;
            if (bishop) {
                const double m = cosA * (1.0 + sinA / cosA * std::tan(phi) / F);
                resist += (c * s * dx + std::tan(phi) * (1.0 - kv) * dW) / m;
            } else {
                resist += c * s * dx / cosA +
                          std::tan(phi) * std::max(0.0, (1.0 - kv) * dW * cosA - kh * dW * sinA);
            }
            drive += dW * x + kh * dW * (yc + h / 2);
        }
        return R * resist / drive;
    };
    double drive = 0.0;
    double F = pass(1.0, drive);
    if (bishop)
        for (int i = 0; i < 50; ++i)
            F = pass(F, drive);
    return F;
}

// The circle of the textbook reference (centre (0, 5 m), R 12 m, c 10 kPa, phi 30°), the soil at
// 20 kN/m³, strips of 100 mm, s 1.2 m. The combinations as the engine input gives them (St 1,
// the spectrum's k and the combination's seismic factor f, kh = St·k0·f and kv = St·k1·f;
// kv with the sign the run gives it before the checks). The slices against the integral within
// 2e-4 (the chords and the centroids of 100 mm slices); the seismic factors well below the
// static one (kh 0.09: Fellenius 1.787 static against 1.435 to 1.546, Bishop 1.885 against
// 1.511 to 1.652, 12 to 20 % less).
TEST(SlopeSeismic, OneCircleByHandWithTheSeismicForceOnEverySlice) {
    const double yc = 5000, R = 12000, gamma = 2e-5, c = 0.01, phi = 0.5236, s = 1200;
    xSliceStrips strips;
    ASSERT_EQ(buildSlopeStripes(xWaterTable(), settings(100.2),
                                {layer(rect(0, -20000, 30000, 0), gamma, 2.1e-5, c, phi)}, xBoundSoilLayer(),
                                strips),
              DASTEL_OK);
    const Point O{0, yc};
    xSliceStrips slices;
    ASSERT_TRUE(cutStripesWithCircle(O, R, strips, slices));
    ASSERT_GT(slices.size(), 100u);

    struct Case {
        double k0, k1, f;
    };
    const Case cases[] = {{0.0, 0.0, 1.0}, {0.18, -0.09, 0.5}, {0.18, 0.09, 0.5}, {0.3, 0.0, 0.3}};
    double statics[2] = {0.0, 0.0};
    for (const Case& cs : cases) {
        xLoadComb comb;
        comb.seismicAction.setSt(1.0);
        comb.seismicAction.k = {cs.k0, cs.k1};
        comb.setSeismFact(cs.f);
        const double kh = cs.k0 * cs.f, kv = cs.k1 * cs.f;
        for (bool bishop : {false, true}) {
            double Ms = 0, Md = 0;
            const double F = bishop
                                 ? bishop_new(O, R, s, kGammaW, {}, comb, xWaterTable(), slices, Ms, Md)
                                 : fellenius_new(O, R, s, kGammaW, {}, comb, xWaterTable(), slices, Ms, Md);
            const double hand = integralFactor(yc, R, gamma, c, phi, s, kh, kv, bishop);
            EXPECT_NEAR(F, hand, 2e-4 * hand)
                << "kh " << kh << " kv " << kv << (bishop ? " Bishop" : " Fellenius");
            if (kh == 0.0) {
                statics[bishop] = F;
            } else {
                EXPECT_LT(F, 0.9 * statics[bishop]) << "kh " << kh;
                // Every slice carries its share: H = kh W, the reduced weight (1 - kv) W.
                for (const xSliceStrip& slice : slices)
                    for (const auto& piece : slice) {
                        EXPECT_NEAR(piece->clip.seismicForce, kh * piece->clip.weight,
                                    1e-9 * piece->clip.weight);
                        EXPECT_NEAR(piece->clip.reducedWeight, (1 - kv) * piece->clip.weight,
                                    1e-9 * piece->clip.weight);
                    }
            }
        }
    }
    // Bishop above Fellenius for the frictional soil.
    EXPECT_GT(statics[0], 1.0);
    EXPECT_GT(statics[1], statics[0]);
}

} // namespace
