// Shear resistance of vertical stirrups by the variable strut inclination method (EN 1992-1-1
// 6.2.3, NTC 2018 4.1.2.3.5.2) with αcw = 1, ν1 = 0.5, z = 0.9 d and 1 ≤ cotθ ≤ 2.5:
//   VRd,s   = Asw/s · z · fywd · cotθ
//   VRd,max = bw · z · ν1 · fcd / (cotθ + tanθ)
// with θ the angle at which both are equal, sin²θ = 2 ω / fcd, ω = fywd Asw / (s bw), before
// the limits. The expected values below are worked out by hand from these formulas.

#include "../DesignTestSupport.h"
#include "RcDesignSupport.h"

#include "engine/wall/model/xBendShearResults.h"
#include "engine/wall/model/xShear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace rcdesign_test;

namespace {


struct ShearCase {
    const char* what;
    int legs;
    double diameter;
    double step;
    double VRds;
    double VRdmax;
    double VRd;
};

// bw 300, h 500, c 40: d = 460, z = 414; fcd 14.11, fywd 391.304.
const ShearCase kShearCases[] = {
    // 2Ø8 (Asw 100.531) at 200: ω = 0.65562, sinθ = √(2·0.65562/14.11) = 0.30485, cotθ = 3.124
    // → 2.5; VRd,s = 100.531/200·414·391.304·2.5 = 203 575.2; VRd,max = 300·414·0.5·14.11 /
    // (2.5 + 0.4) = 302 148.6; the stirrups govern.
    {"2 legs Ø8 at 200, cotθ limited to 2.5", 2, 8.0, 200.0, 203575.2, 302148.6, 203575.2},
    // At 100: ω = 1.31124, sinθ = 0.43112, cotθ = 2.09291 within the limits, so both are
    // equal: VRd,s = 100.531/100·414·391.304·2.09291 = 340 851.4.
    {"2 legs Ø8 at 100, cotθ inside the limits", 2, 8.0, 100.0, 340851.4, 340851.4, 340851.4},
    // 4Ø12 (Asw 452.389) at 50: ω = 11.80 gives sinθ = 1, cotθ = 0 → 1; VRd,s = 452.389/50·414
    // ·391.304·1 = 1 465 741.5; VRd,max = 300·414·0.5·14.11/2 = 438 115.5 governs.
    {"4 legs Ø12 at 50, cotθ limited to 1", 4, 12.0, 50.0, 1465741.5, 438115.5, 438115.5},
    // Without stirrups (no legs' area) the struts are at cotθ = 2.5 and nothing else resists:
    // the section relies on its stirrups alone, so VRd = 0.
    {"no stirrups", 2, 0.0, 200.0, 0.0, 302148.6, 0.0},
    // A reset stirrup set (diameter 0, spacing 0) is no stirrups either, not the struts alone.
    {"reset stirrups", 2, 0.0, 0.0, 0.0, 302148.6, 0.0},
};

} // namespace

TEST(RcShear, ResistanceOfStirrupsAndStruts) {
    for (const ShearCase& c : kShearCases) {
        SCOPED_TRACE(c.what);
        xShear shear;
        shear.setVd(123.0);
        shear.calcShearStrength(300.0, 500.0, 40.0, materials(), xBracket(c.diameter, c.legs, c.step));
        EXPECT_NEAR(shear.getVRds(), c.VRds, 0.5);
        EXPECT_NEAR(shear.getVRdmax(), c.VRdmax, 0.5);
        EXPECT_NEAR(shear.getVRd(), c.VRd, 0.5);
        EXPECT_EQ(shear.getVd(), 123.0) << "the acting shear is not touched";
    }
}

TEST(RcShear, CheckSetsActingShearAndSafetyFactor) {
    xRectShear shear;
    shear.check(101787.6, 300.0, 500.0, 40.0, materials(), xBracket(8.0, 2, 200.0));
    EXPECT_NEAR(shear.getSf(), 203575.2 / 101787.6, 1e-5);
    shear.setVd(0.0);
    EXPECT_EQ(shear.getSf(), 1e10);
}

// A circle of radius r with bars c from its edge becomes a rectangle of effective depth
// r + 2(r - c)/π whose area over the overall depth equals the circle's area above the level
// x·r below the centre, x = 2(r - c)/(π r): A = r²(π - acos x) + x r² √(1 - x²).
TEST(RcShear, CircleAsEquivalentRectangle) {
    const double r = 300.0, c = 50.0;
    const double x = 2.0 * (r - c) / (std::numbers::pi * r); // 0.530516
    double bw = 0.0, h = 0.0;
    xCircShear::equivalentRectangle(r, c, bw, h);
    EXPECT_NEAR(h, 509.155, 1e-3);
    EXPECT_NEAR(h - c, 459.155, 1e-3);
    EXPECT_NEAR(bw, 456.00, 5e-3);
    const double segment = r * r * (std::numbers::pi - std::acos(x)) + x * r * r * std::sqrt(1.0 - x * x);
    EXPECT_NEAR(bw * h, segment, 1e-6 * segment);

    xCircShear circle;
    circle.check(1000.0, 600.0, c, materials(), xBracket(8.0, 2, 200.0));
    xShear rect;
    rect.calcShearStrength(bw, h, c, materials(), xBracket(8.0, 2, 200.0));
    EXPECT_DOUBLE_EQ(circle.getVRd(), rect.getVRd());
    EXPECT_EQ(circle.getVd(), 1000.0);
}

TEST(RcShear, StirrupDesignLowersTheSpacingUntilTheCheckPasses) {
    osg::ref_ptr<xRectReinfSettings> settings = rectSettings();
    settings->bracketSettings = stirrupRules(8.0, 2, 100.0, 300.0, 50.0);

    // 2Ø8 resist 226 194.7 at 180 (Asw/s·z·fywd·2.5), 203 575.2 at 200 and 271 433.6 at 150:
    // a shear of 226 000 fails at 300, 250 and 200 and passes at 150.
    xRectShear shear;
    const xBracket designed = shear.reinforcementDesign(300.0, 500.0, 226000.0, settings.get());
    EXPECT_EQ(designed.getStep(), 150.0);
    EXPECT_EQ(designed.getNArms(), 2);
    EXPECT_EQ(designed.getDiameter(), 8.0);
    EXPECT_NEAR(shear.getVRd(), 271433.6, 0.5) << "the record keeps the last stirrups tried";
    EXPECT_EQ(shear.getVd(), 226000.0);

    // A shear no spacing can carry ends at the smallest spacing, 100.
    xRectShear tooMuch;
    EXPECT_EQ(tooMuch.reinforcementDesign(300.0, 500.0, 1e7, settings.get()).getStep(), 100.0);
    EXPECT_LT(tooMuch.getSf(), 1.0);

    // No shear: the largest spacing, nothing computed.
    xRectShear none;
    EXPECT_EQ(none.reinforcementDesign(300.0, 500.0, 0.0, settings.get()).getStep(), 300.0);
    EXPECT_EQ(none.getVRd(), 0.0);

    // A spacing range that is empty gives the largest spacing.
    settings->bracketSettings = stirrupRules(8.0, 2, 250.0, 200.0, 50.0);
    xRectShear empty;
    EXPECT_EQ(empty.reinforcementDesign(300.0, 500.0, 226000.0, settings.get()).getStep(), 200.0);

    // A decrement of 0 cannot reach the smallest spacing: only the largest one is tried.
    settings->bracketSettings = stirrupRules(8.0, 2, 100.0, 300.0, 0.0);
    xRectShear stuck;
    EXPECT_EQ(stuck.reinforcementDesign(300.0, 500.0, 226000.0, settings.get()).getStep(), 300.0);
    EXPECT_NEAR(stuck.getVRd(), 135716.8, 0.5);
}

TEST(RcShear, CircularStirrupsHaveTwoLegs) {
    osg::ref_ptr<xCircularReinfSettings> settings = circSettings(); // 4 legs in the rules
    xCircShear shear;
    const xBracket designed = shear.reinforcementDesign(600.0, 150000.0, settings.get());
    EXPECT_EQ(designed.getNArms(), 2);
    EXPECT_GE(shear.getSf(), 1.0);
    // The next spacing up fails.
    xCircShear wider;
    wider.check(150000.0, 600.0, 50.0, materials(), xBracket(8.0, 2, designed.getStep() + 50.0));
    EXPECT_LT(wider.getSf(), 1.0);
}

namespace {

xShear record(double Vd, double VRd, double abscissa) {
    xShear s;
    s.setVd(Vd);
    s.setVRd(VRd);
    s.abscissa = abscissa;
    return s;
}

} // namespace

TEST(RcShear, CombinationMinimumAndMessages) {
    xShearCombResults comb;
    comb.setCheckID(7, 2, "SLU1");
    comb.shears = {record(10, 12, -1), record(10, 8, -2), record(10, 9, -3), record(10, 7, -4)};
    xCheckInfoList messages;
    EXPECT_DOUBLE_EQ(comb.getSfMin(&messages), 0.7);
    EXPECT_EQ(comb.getIndex(), 3.0);
    ASSERT_EQ(messages.size(), 2u);
    const auto* first = dynamic_cast<const concreteCheckInfo*>(messages[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->sf, 0.8);
    EXPECT_TRUE(first->isShear);
    EXPECT_EQ(first->z, -2.0);
    EXPECT_EQ(first->idObj, 7);
    EXPECT_EQ(first->combIndex, 2);
    EXPECT_EQ(first->combName, "SLU1");
    EXPECT_DOUBLE_EQ(messages[1]->sf, 0.7);

    EXPECT_DOUBLE_EQ(comb.computeSfMin(), 0.7);
    EXPECT_EQ(messages.size(), 2u);

    xShearResults all;
    EXPECT_EQ(all.getSfMin(&messages), 1e10);
    xShearCombResults other;
    other.shears = {record(10, 5, 0)};
    all.combResults = {comb, other};
    EXPECT_DOUBLE_EQ(all.getSfMin(nullptr), 0.5);
    EXPECT_DOUBLE_EQ(all.getSf(), 0.5);
    EXPECT_EQ(all.getIndex(), 0.0);
}

TEST(RcShear, StreamRoundTrips) {
    xRectShear shear;
    shear.abscissa = -3.5;
    shear.setVRds(1.0);
    shear.setVRdmax(2.0);
    shear.setVRd(3.0);
    shear.setVd(4.0);
    const xRectShear back = dastel_test::roundTrip(shear);
    EXPECT_EQ(back.abscissa, -3.5);
    EXPECT_EQ(back.getVRds(), 1.0);
    EXPECT_EQ(back.getVRdmax(), 2.0);
    EXPECT_EQ(back.getVRd(), 3.0);
    EXPECT_EQ(back.getVd(), 4.0);

    // xRectShear: its xShear part is a complete frame inside its own frame.
    const std::string bytes = dastel_test::writeBytes([&](outstream& os) { shear.pub_write(os); });
    const std::string inner =
        dastel_test::framed(1, [&](outstream& os) { os << -3.5 << 1.0 << 2.0 << 3.0 << 4.0; });
    EXPECT_EQ(bytes, dastel_test::le32(dastel::kBeginMarker) + dastel_test::le32(1) + inner +
                         dastel_test::le32(dastel::kEndMarker));

    xShearResults all;
    xShearCombResults comb;
    comb.setCheckID(11, 3, "C3");
    comb.shears = {record(1, 2, 3), record(4, 5, 6)};
    comb.computeSfMin();
    all.combResults = {comb, comb};
    all.computeSfMin();
    const xShearResults allBack = dastel_test::roundTrip(all);
    ASSERT_EQ(allBack.combResults.size(), 2u);
    EXPECT_EQ(allBack.getSf(), all.getSf());
    const xShearCombResults& c = allBack.combResults[1];
    EXPECT_EQ(c.getIdObj(), 11);
    EXPECT_EQ(c.getCombIndex(), 3);
    EXPECT_EQ(c.getCombName(), "C3");
    EXPECT_EQ(c.getSf(), 1.25);
    ASSERT_EQ(c.shears.size(), 2u);
    EXPECT_EQ(c.shears[1].getVd(), 4.0);
    EXPECT_EQ(c.shears[1].abscissa, 6.0);
}
