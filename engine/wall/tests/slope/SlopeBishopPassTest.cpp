// Bishop's pass two slices at a time in the vector unit against the pass one slice after the
// other: the same resisting moment to the bit, for every number of slices (odd and even, the
// last slice left to the scalar tail), bases that bear and bases that do not, and assumed
// factors from small to large. And the factor of the search (SlopeCombinationFactors, one
// cut for every combination, its lists the caller's) against the iteration on the slices
// themselves (bishop_new, fellenius_new).

#include "SlopeTestSupport.h"

#include "engine/wall/checks/xSlopeSafetyFactor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace slope_test;

namespace {

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

dastel::BishopTerms randomTerms(std::size_t n, unsigned seed) {
    std::uint64_t state = 0xD1B54A32D192ED03ULL * (seed + 1);
    auto next = [&]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    dastel::BishopTerms t;
    for (std::size_t i = 0; i < n; ++i) {
        const double alpha = (next() - 0.5) * 2.4; // within ±69°
        const double tanPhi = std::tan(next() * 0.7);
        const double N = (next() - 0.2) * 1e6;
        t.cosAlpha.push_back(std::cos(alpha));
        t.tanProduct.push_back(std::fabs(std::tan(alpha)) * tanPhi);
        t.cohesion.push_back(next() * 3e4);
        t.friction.push_back(tanPhi * N);
        t.bearing.push_back(N > 0.0 ? ~std::uint64_t{0} : std::uint64_t{0});
    }
    return t;
}

TEST(SlopeBishopPass, VectorPassIsTheScalarPassBitForBit) {
    int bearing = 0, notBearing = 0;
    for (std::size_t n = 0; n <= 41; ++n)
        for (unsigned seed = 0; seed < 6; ++seed) {
            const dastel::BishopTerms t = randomTerms(n, seed + 100 * static_cast<unsigned>(n));
            for (std::uint64_t b : t.bearing)
                (b ? bearing : notBearing)++;
            for (double F : {0.3, 1.0, 1.0 + 1e-9, 1.7342, 12.5})
                for (double R : {1000.0, 12345.678}) {
                    const double vector = dastel::bishopResistingMoment(t, R, F);
                    const double scalar = dastel::bishopResistingMomentScalar(t, R, F);
                    ASSERT_TRUE(sameBits(vector, scalar)) << "n " << n << ", seed " << seed << ", F " << F
                                                          << ": " << vector << " against " << scalar;
                }
        }
    EXPECT_GT(bearing, 500);
    EXPECT_GT(notBearing, 100);
}

// The scalar pass by its formula, summed in the order of the slices.
TEST(SlopeBishopPass, ScalarPassByItsFormula) {
    const dastel::BishopTerms t = randomTerms(9, 7);
    const double R = 5000, F = 1.3;
    double sum = 0.0;
    for (std::size_t i = 0; i < 9; ++i) {
        const double m = t.cosAlpha[i] * (1.0 + t.tanProduct[i] / F);
        sum += R * ((t.bearing[i] ? t.cohesion[i] / m + t.friction[i] / m : t.cohesion[i] / m));
    }
    EXPECT_NEAR(dastel::bishopResistingMomentScalar(t, R, F), sum, 1e-12 * std::fabs(sum));
    EXPECT_EQ(dastel::bishopResistingMomentScalar(dastel::BishopTerms{}, R, F), 0.0);
    EXPECT_EQ(dastel::bishopResistingMoment(dastel::BishopTerms{}, R, F), 0.0);
}

// Over a grid of circles on a sloping two-layer ground with water, the factor from one cut
// agrees with the iteration on the built slices (their base angles come from the trigonometric
// functions, the search's from their algebraic forms: the last bits may differ), for both
// methods, with one scratch kept from circle to circle as the search keeps it and with a
// fresh one, which give the same bits.
TEST(SlopeBishopPass, CombinationFactorsAgreeWithTheIterationOnTheSlices) {
    const Polygon upper{{0, -3000}, {20000, -3000}, {20000, 0}, {8000, 0}, {0, -2000}, {0, -3000}};
    const Polygon lower = rect(0, -12000, 20000, -3000);
    xWaterTable water;
    water.setIsDefined(true);
    water.setLivelloMonte(-2500);
    water.setLivelloValle(-2500);
    xSliceStrips strips;
    ASSERT_EQ(
        buildSlopeStripes(water, settings(700),
                          {layer(upper, 1.9e-5, 2e-5, 0.01, 0.5), layer(lower, 2e-5, 2.1e-5, 0.02, 0.35)},
                          xBoundSoilLayer(), strips),
        DASTEL_OK);
    const double s = 1000, gammaW = 1e-5;
    xLoadComb comb;
    const std::vector<xLoadCond> noConditions;
    const dastel::SlopeCombinationFactors factors(strips, s, noConditions, comb);
    dastel::SlopeCombinationFactors::Scratch kept;
    dastel::SlopeCircleSlices circle;
    xSliceStrips slices;
    int compared = 0;
    for (double xc = 0; xc <= 12000; xc += 1500)
        for (double yc = 0; yc <= 6000; yc += 1500)
            for (double R = yc + 3000; R <= yc + 11500; R += 1750) {
                const Point O{xc, yc};
                if (!circle.cut(O, R, s, gammaW, water, strips))
                    continue;
                ASSERT_TRUE(cutStripesWithCircle(O, R, strips, slices));
                for (bool bishop : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << xc << ", " << yc << ", R " << R << (bishop ? " Bishop" : ""));
                    double Ms = 0, Md = 0, MsFresh = 0, MdFresh = 0, MsSlices = 0, MdSlices = 0;
                    const double sf = factors.safetyFactor(circle, bishop, kept, Ms, Md);
                    dastel::SlopeCombinationFactors::Scratch fresh;
                    const double sfFresh = factors.safetyFactor(circle, bishop, fresh, MsFresh, MdFresh);
                    EXPECT_TRUE(sameBits(sf, sfFresh));
                    EXPECT_TRUE(sameBits(Ms, MsFresh));
                    EXPECT_TRUE(sameBits(Md, MdFresh));
                    const double sfSlices =
                        bishop ? bishop_new(O, R, s, gammaW, {}, comb, water, slices, MsSlices, MdSlices)
                               : fellenius_new(O, R, s, gammaW, {}, comb, water, slices, MsSlices, MdSlices);
                    EXPECT_NEAR(sf, sfSlices, 1e-12 * std::fabs(sfSlices));
                    EXPECT_NEAR(Ms, MsSlices, 1e-12 * std::fabs(MsSlices));
                    EXPECT_NEAR(Md, MdSlices, 1e-12 * std::fabs(MdSlices));
                    ++compared;
                }
            }
    EXPECT_GT(compared, 100);
}

} // namespace
