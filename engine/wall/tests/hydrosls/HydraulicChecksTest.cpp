// Piping and uplift at the bottom of the excavation: the seepage path along the wall, the
// heads of a flow in series, the two safety factors, their messages and their stream form.

#include "engine/wall/checks/xHydraulicChecks.h"
#include "engine/wall/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dastel_test::le32;
using dastel_test::leDouble;
using dastel_test::Reader;
using dastel_test::roundTrip;
using dastel_test::writeBytes;

constexpr double gw = 1e-5; // unit weight of water, N/mm³

// A soil region: the rectangle x0..x1, yTop..yBottom, closed.
xBoundSoilLayer region(double x0, double x1, double yTop, double yBottom, double k, double gammaSat) {
    xBoundSoilLayer l;
    l.polygons.push_back({{x0, yTop}, {x1, yTop}, {x1, yBottom}, {x0, yBottom}, {x0, yTop}});
    l.soil.setKPerm(k);
    l.soil.setSaturatedUnitWeight(gammaSat);
    return l;
}

xWaterTable water(double up, double down) {
    xWaterTable wt;
    wt.setIsDefined(true);
    wt.setLivelloMonte(up);
    wt.setLivelloValle(down);
    return wt;
}

xLoadComb combination(const std::string& name, int index, bool piping, bool uplift) {
    xLoadComb c;
    c.setCombName(name);
    c.setcombIndex(index);
    xLoadComb::initChecks(c.checks);
    c.checks[CHECK_PIPING] = piping;
    c.checks[CHECK_UPLIFT] = uplift;
    c.geoFactors.resize(6);
    c.actions.resize(3);
    return c;
}

TEST(HydraulicCheck, UniformSoilHandExample) {
    // One soil over both sides from the wall top to -20 m; retained water at -1 m, excavation
    // water at -6 m, excavation at -5 m, toe at -10 m. By hand: path down 9000 on the retained
    // side, up 4000 on the excavation side; one permeability, so the head falls linearly with
    // the path: hToe = -1000 - 5000 * 9000 / 13000, the excess head at the toe
    // dh = 5000 * 4000 / 13000 = 1538.46, iE = dh / 4000 = 5 / 13. gamma' = 1e-5 gives
    // iCrit = gamma' / gw = 1, so the piping factor is 13 / 5 = 2.6. Uplift (Terzaghi prism of
    // width D / 2): U = iE gw D² / 2, W' = gamma' D D / 2, factor W' / U = iCrit / iE = 2.6.
    const std::vector<xBoundSoilLayer> soil = {region(-50000, 50000, 0, -20000, 3e-3, 2e-5)};
    const std::vector<xLoadComb> combs = {combination("SLU", 4, true, true)};
    verificheIdrauliche out;
    ASSERT_EQ(hyDroCheck(77, water(-1000, -6000), soil, combs, -10000, -5000, out), DASTEL_OK);
    ASSERT_EQ(out.pipingChecks.size(), 1u);
    ASSERT_EQ(out.upliftChecks.size(), 1u);

    const double dh = 5000.0 * 4000 / 13000, iE = 5.0 / 13;
    const verificaSifonamento& p = out.pipingChecks[0];
    EXPECT_EQ(p.getIdObj(), 77);
    EXPECT_EQ(p.getCombIndex(), 4);
    EXPECT_EQ(p.getCombName(), "SLU");
    EXPECT_NEAR(p.headLoss, dh, 1e-9);
    EXPECT_DOUBLE_EQ(p.pathLength, 4000);
    EXPECT_NEAR(p.iCrit, 1.0, 1e-12);
    EXPECT_EQ(p.gammaR, 1.0);
    EXPECT_NEAR(p.iE(), iE, 1e-12);
    EXPECT_NEAR(p.getSf(), 2.6, 1e-12);

    const verificaSollevamento& u = out.upliftChecks[0];
    EXPECT_NEAR(u.gradient, iE, 1e-12);
    EXPECT_NEAR(u.upliftForce, iE * gw * 4000 * 4000 / 2, 1e-9);
    EXPECT_NEAR(u.prismWeight, 1e-5 * 4000 * 2000, 1e-9);
    EXPECT_NEAR(u.iCrit, 1.0, 1e-12);
    EXPECT_EQ(u.gammaStb, 1.0);
    EXPECT_EQ(u.gammaDst, 1.0);
    EXPECT_EQ(u.reserved, 0.0);
    EXPECT_NEAR(u.getSf(), 2.6, 1e-12);
    EXPECT_EQ(out.getSfMin(nullptr), std::min(p.getSf(), u.getSf()));
}

TEST(HydraulicCheck, LayeredSoilWithPartialFactorsHandExample) {
    // Soil A from 0 to -8 m (k 1e-3, gamma_sat 1.9e-5) over soil B (k 4e-3, gamma_sat
    // 2.1e-5); water at -2 m behind, -7 m in front, toe at -12 m, excavation at -6 m. The
    // permeabilities are divided by 2 (action side of the sixth soil factor), the unit weights
    // by 1.25 (resistance side of the fifth).
    // Path: A 6000 + B 4000 down, B 4000 + A 1000 up. Resistances L / k with k = 5e-4 (A) and
    // 2e-3 (B): 1.2e7, 2e6 | 2e6, 2e6, R = 1.8e7, so the head at the toe has lost 14 / 18 of
    // the 5000 of head: dh = 5000 * 4 / 18 = 1111.11 over D = 5000, iE = 2 / 9.
    // gamma' = 1.9e-5 / 1.25 - gw = 0.52e-5 (A), 2.1e-5 / 1.25 - gw = 0.68e-5 (B):
    // W'(D) = 0.68e-5 * 4000 + 0.52e-5 * 1000 = 3.24e-2, iCrit = 3.24e-2 / gw / 5000 = 0.648.
    // Piping with gamma_R 1.3: sf = (0.648 / 1.3) / (2 / 9). Uplift: U = iE gw D² / 2 =
    // 27.78, W' = 3.24e-2 * D / 2 = 81, factors 0.9 (stabilising) and 1.1 (destabilising).
    std::vector<xBoundSoilLayer> soil = {region(-50000, 50000, 0, -8000, 1e-3, 1.9e-5),
                                         region(-50000, 50000, -8000, -20000, 4e-3, 2.1e-5)};
    xLoadComb c = combination("A1", 2, true, true);
    c.geoFactors[4] = GeoCombFactor(1.3, 1.25);
    c.geoFactors[5] = GeoCombFactor(2.0, 7.0);
    c.ulsFactors[ULS_PIPING] = 1.3;
    c.ulsFactors[ULS_UPLIFT] = 1.4;
    c.actions[1].set("Permanenti geotecniche", true, 0.9, 1.1);

    dastel::SeepagePath path;
    ASSERT_EQ(dastel::buildSeepagePath(water(-2000, -7000), soil, c, -12000, path), DASTEL_OK);
    EXPECT_EQ(path.hUp, -2000);
    EXPECT_EQ(path.hDown, -7000);
    EXPECT_EQ(path.Lup, 10000);
    const double ends[][3] = {
        {0, 6000, 5e-4}, {6000, 10000, 2e-3}, {10000, 14000, 2e-3}, {14000, 15000, 5e-4}};
    ASSERT_EQ(path.segments.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(path.segments[i].s0, ends[i][0], 1e-9) << i;
        EXPECT_NEAR(path.segments[i].s1, ends[i][1], 1e-9) << i;
        EXPECT_DOUBLE_EQ(path.segments[i].k, ends[i][2]) << i;
    }
    const std::vector<dastel::SeepageHead> heads = dastel::seepageHeads(path);
    const double h1[] = {-2000 - 5000 * 12.0 / 18, -2000 - 5000 * 14.0 / 18, -2000 - 5000 * 16.0 / 18, -7000};
    ASSERT_EQ(heads.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(heads[i].h1, h1[i], 1e-9) << i;
    EXPECT_EQ(heads[3].h1, -7000.0); // the path ends exactly on the downstream level

    verificheIdrauliche out;
    ASSERT_EQ(hyDroCheck(5, water(-2000, -7000), soil, {c}, -12000, -6000, out), DASTEL_OK);
    ASSERT_EQ(out.pipingChecks.size(), 1u);
    ASSERT_EQ(out.upliftChecks.size(), 1u);
    const double iE = 2.0 / 9, iCrit = 0.648;
    const verificaSifonamento& p = out.pipingChecks[0];
    EXPECT_NEAR(p.headLoss, 5000.0 * 4 / 18, 1e-9);
    EXPECT_NEAR(p.pathLength, 5000, 1e-9);
    EXPECT_NEAR(p.iCrit, iCrit, 1e-12);
    EXPECT_EQ(p.gammaR, 1.3);
    EXPECT_NEAR(p.getSf(), iCrit / 1.3 / iE, 1e-12);
    const verificaSollevamento& u = out.upliftChecks[0];
    EXPECT_NEAR(u.gradient, iE, 1e-12);
    EXPECT_NEAR(u.upliftForce, iE * gw * 5000 * 5000 / 2, 1e-9);
    EXPECT_NEAR(u.prismWeight, 81, 1e-9);
    EXPECT_EQ(u.gammaStb, 0.9);
    EXPECT_EQ(u.gammaDst, 1.1);
    EXPECT_EQ(u.gammaR, 1.4); // stored, not part of the factor
    EXPECT_NEAR(u.getSf(), 0.9 * 81 / (1.1 * iE * gw * 5000 * 5000 / 2), 1e-12);
}

TEST(HydraulicCheck, RegionsOnEachSideOfThePath) {
    // Retained side: R1 (x > 0) down to -12 m. Excavation side (water at -7 m): R2 lies above
    // the water and is dry; R3 lies wholly below the toe (-12 m) and ends the visit, so R4,
    // listed after it, is never reached and the excavation side has no soil: code 4.
    const xBoundSoilLayer R1 = region(0, 50000, 0, -12000, 1e-3, 2e-5);
    const xBoundSoilLayer R2 = region(-50000, 0, -5000, -6000, 1e-3, 2e-5);
    const xBoundSoilLayer R3 = region(-50000, 50000, -15000, -20000, 1e-3, 2e-5);
    const xBoundSoilLayer R4 = region(-50000, 0, -6000, -12000, 1e-3, 2e-5);
    const xLoadComb c = combination("C", 1, true, false);
    verificheIdrauliche out;
    EXPECT_EQ(hyDroCheck(1, water(-2000, -7000), {R1, R2, R3, R4}, {c}, -12000, -6000, out),
              DASTEL_ERR_NO_LAYER_INTERSECTION);
    EXPECT_TRUE(out.pipingChecks.empty());

    // With R4 before R3 the excavation side is R4 from the water level (-7 m) to the toe.
    dastel::SeepagePath path;
    ASSERT_EQ(dastel::buildSeepagePath(water(-2000, -7000), {R1, R2, R4, R3}, c, -12000, path), DASTEL_OK);
    ASSERT_EQ(path.segments.size(), 2u);
    EXPECT_NEAR(path.Lup, 10000, 1e-9);
    EXPECT_NEAR(path.segments[1].s1 - path.segments[1].s0, 5000, 1e-9);
    ASSERT_EQ(hyDroCheck(1, water(-2000, -7000), {R1, R2, R4, R3}, {c}, -12000, -6000, out), DASTEL_OK);
    ASSERT_EQ(out.pipingChecks.size(), 1u);
    EXPECT_NEAR(out.pipingChecks[0].headLoss, 5000.0 * 5000 / 15000, 1e-9);
}

TEST(HydraulicCheck, CasesWithoutRecords) {
    const std::vector<xBoundSoilLayer> soil = {region(-50000, 50000, 0, -20000, 1e-3, 2e-5)};
    const std::vector<xBoundSoilLayer> retainedOnly = {region(0, 50000, 0, -20000, 1e-3, 2e-5)};
    xWaterTable undefined = water(-1000, -6000);
    undefined.setIsDefined(false);
    const struct {
        const char* what;
        xWaterTable wt;
        std::vector<xBoundSoilLayer> soil;
        std::vector<xLoadComb> combs;
        double zToe, zExc;
        DastelErrorType code;
    } cases[] = {
        {"no water table", undefined, soil, {combination("c", 0, true, true)}, -10000, -5000, DASTEL_OK},
        {"toe above the lower level",
         water(-1000, -6000),
         soil,
         {combination("c", 0, true, true)},
         -5500,
         -5000,
         DASTEL_OK},
        {"both levels below the excavation",
         water(-5500, -6000),
         soil,
         {combination("c", 0, true, true)},
         -10000,
         -5000,
         DASTEL_OK},
        {"no combinations", water(-1000, -6000), retainedOnly, {}, -10000, -5000, DASTEL_OK},
        {"equal levels",
         water(-3000, -3000),
         soil,
         {combination("c", 0, true, true)},
         -10000,
         -4000,
         DASTEL_OK},
        {"equal levels, no soil in front",
         water(-3000, -3000),
         retainedOnly,
         {combination("c", 0, true, true)},
         -10000,
         -4000,
         DASTEL_ERR_NO_LAYER_INTERSECTION},
        {"water rising towards the wall",
         water(-6000, -1000),
         soil,
         {combination("c", 0, true, true)},
         -10000,
         -5000,
         DASTEL_OK},
        {"no check enabled",
         water(-1000, -6000),
         soil,
         {combination("c", 0, false, false)},
         -10000,
         -5000,
         DASTEL_OK},
        {"no check enabled, no soil in front",
         water(-1000, -6000),
         retainedOnly,
         {combination("c", 0, false, false)},
         -10000,
         -5000,
         DASTEL_ERR_NO_LAYER_INTERSECTION},
    };
    for (const auto& c : cases) {
        verificheIdrauliche out;
        out.pipingChecks.resize(2); // emptied first
        out.upliftChecks.resize(1);
        EXPECT_EQ(hyDroCheck(1, c.wt, c.soil, c.combs, c.zToe, c.zExc, out), c.code) << c.what;
        EXPECT_TRUE(out.pipingChecks.empty()) << c.what;
        EXPECT_TRUE(out.upliftChecks.empty()) << c.what;
    }

    // One check of two: only its list gets a record.
    xLoadComb pipingOnly = combination("p", 0, true, false);
    verificheIdrauliche out;
    ASSERT_EQ(hyDroCheck(1, water(-1000, -6000), soil, {pipingOnly}, -10000, -5000, out), DASTEL_OK);
    EXPECT_EQ(out.pipingChecks.size(), 1u);
    EXPECT_TRUE(out.upliftChecks.empty());
    EXPECT_EQ(hyDroCheck(1, water(-1000, -6000), retainedOnly, {pipingOnly}, -10000, -5000, out),
              DASTEL_ERR_NO_LAYER_INTERSECTION);
}

TEST(HydraulicCheck, ImpermeableSoilDoesNotGiveNaN) {
    // The default permeability 0 on both sides: one common permeability, whatever its value,
    // gives the linear head of the uniform example (sf 2.6), never a factor that is not a number.
    const std::vector<xBoundSoilLayer> soil = {region(-50000, 50000, 0, -20000, 0.0, 2e-5)};
    verificheIdrauliche out;
    ASSERT_EQ(hyDroCheck(1, water(-1000, -6000), soil, {combination("c", 0, true, true)}, -10000, -5000, out),
              DASTEL_OK);
    ASSERT_EQ(out.pipingChecks.size(), 1u);
    EXPECT_NEAR(out.pipingChecks[0].getSf(), 2.6, 1e-12);
    EXPECT_NEAR(out.upliftChecks[0].getSf(), 2.6, 1e-12);

    // An impermeable upper soil over a permeable one (the layered geometry above): the head
    // is lost in the impermeable pieces only, by length, 6000 behind and 1000 in front of the
    // wall, so 1000 / 7000 of the 5000 of head remain at the toe over the downstream level.
    const std::vector<xBoundSoilLayer> layered = {region(-50000, 50000, 0, -8000, 0.0, 2e-5),
                                                  region(-50000, 50000, -8000, -20000, 1e-3, 2e-5)};
    ASSERT_EQ(
        hyDroCheck(1, water(-2000, -7000), layered, {combination("c", 0, true, false)}, -12000, -6000, out),
        DASTEL_OK);
    ASSERT_EQ(out.pipingChecks.size(), 1u);
    EXPECT_NEAR(out.pipingChecks[0].headLoss, 5000.0 / 7, 1e-9);
}

verificaSifonamento piping(double sf, const std::string& name) {
    verificaSifonamento r;
    r.setCheckID(9, 3, name);
    r.headLoss = 1;
    r.pathLength = 1;
    r.iCrit = sf;
    r.gammaR = 1;
    return r;
}

verificaSollevamento uplift(double sf, const std::string& name) {
    verificaSollevamento r;
    r.setCheckID(9, 2, name);
    r.upliftForce = 1;
    r.prismWeight = sf;
    r.gammaStb = 1;
    r.gammaDst = 1;
    return r;
}

TEST(HydraulicCheck, MinimumAndMessages) {
    verificheIdrauliche v;
    EXPECT_EQ(v.getSfMin(nullptr), 1e10);
    v.upliftChecks = {uplift(0.9, "U1"), uplift(0.7, "U2")};
    v.pipingChecks = {piping(0.8, "P1"), piping(0.5, "P2")};
    xCheckInfoList messages;
    EXPECT_DOUBLE_EQ(v.getSfMin(&messages), 0.5);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0]->getString(), "Verifica a sollevamento non soddisfatta comb=U1, sf=0.9");
    EXPECT_EQ(messages[1]->getString(), "Verifica a sollevamento non soddisfatta comb=U2, sf=0.7");
    EXPECT_EQ(messages[2]->getString(), "Verifica a sifonamento non soddisfatta comb=P2, sf=0.5");
    EXPECT_EQ(messages[2]->getCombIndex(), 3);
    EXPECT_EQ(messages[2]->getIdObj(), 9);
    const auto* info = dynamic_cast<const HydroCheckInfo*>(messages[0].get());
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isUplift);
    osg::ref_ptr<xCheckInfo> copy = messages[2]->clone();
    EXPECT_EQ(copy->getString(), messages[2]->getString());
    EXPECT_FALSE(dynamic_cast<const HydroCheckInfo*>(copy.get())->isUplift);

    // No head loss: 1e10. A factor of exactly 1 fails nothing.
    verificheIdrauliche w;
    w.pipingChecks = {piping(1.0, "P"), piping(0.0, "Q")};
    w.pipingChecks[1].headLoss = 0;
    EXPECT_EQ(w.pipingChecks[1].getSf(), 1e10);
    messages.clear();
    EXPECT_EQ(w.getSfMin(&messages), 1.0);
    EXPECT_TRUE(messages.empty());
    // A record never filled by the check has no path and passes.
    EXPECT_EQ(verificaSifonamento().getSf(), 1e10);
}

TEST(HydraulicCheck, StreamForms) {
    // Piping: four doubles, then the identification as its own frame, then the end marker.
    verificaSifonamento p = piping(0.8, "S");
    p.headLoss = 1.5;
    p.pathLength = 4000;
    p.gammaR = 1.3;
    const std::string bytes = writeBytes([&](outstream& os) { p.pub_write(os); });
    const std::string expected = le32(0x01010101) + le32(1) + leDouble(1.5) + leDouble(4000) + leDouble(0.8) +
                                 leDouble(1.3) + le32(0x01010101) + le32(1) + le32(3) + le32(1) + "S" +
                                 std::string("\x09\0\0\0\0\0\0\0", 8) + le32(0x02020202) + le32(0x02020202);
    EXPECT_EQ(bytes, expected);

    // Uplift: reserved is the last of the eight doubles.
    verificaSollevamento u = uplift(0.7, "U");
    u.reserved = 5; // not produced by the check; shows the stream position
    u.gammaR = 1.4;
    u.gradient = 0.25;
    u.iCrit = 0.9;
    const std::string ub = writeBytes([&](outstream& os) { u.pub_write(os); });
    EXPECT_EQ(ub.substr(8, 64), leDouble(1) + leDouble(0.7) + leDouble(1) + leDouble(1) + leDouble(1.4) +
                                    leDouble(0.25) + leDouble(0.9) + leDouble(5));

    verificheIdrauliche v;
    v.upliftChecks = {u};
    v.pipingChecks = {p, piping(0.4, "T")};
    const verificheIdrauliche back = roundTrip(v);
    ASSERT_EQ(back.upliftChecks.size(), 1u);
    ASSERT_EQ(back.pipingChecks.size(), 2u);
    EXPECT_EQ(back.upliftChecks[0].reserved, 5);
    EXPECT_EQ(back.upliftChecks[0].gammaR, 1.4);
    EXPECT_EQ(back.upliftChecks[0].getCombName(), "U");
    EXPECT_EQ(back.pipingChecks[0].headLoss, 1.5);
    EXPECT_EQ(back.pipingChecks[1].getCombName(), "T");
    EXPECT_EQ(back.pipingChecks[1].getIdObj(), 9);
    EXPECT_EQ(back.getSfMin(nullptr), v.getSfMin(nullptr));

    // Reading replaces what the container held.
    verificheIdrauliche filled;
    filled.upliftChecks.resize(3);
    Reader r(writeBytes([&](outstream& os) { verificheIdrauliche().pub_write(os); }));
    filled.pub_read(r.is);
    EXPECT_TRUE(filled.upliftChecks.empty());
}

TEST(HydraulicCheck, StoredVersionsAndDamagedStreams) {
    // Version 1 is written and every stored version is read.
    const std::string bytes = writeBytes([&](outstream& os) { piping(0.8, "S").pub_write(os); });
    EXPECT_EQ(bytes.substr(4, 4), le32(1));
    for (int version : {0, 2, 7}) {
        std::string other = bytes;
        other.replace(4, 4, le32(version));
        Reader r(other);
        verificaSifonamento back;
        EXPECT_NO_THROW(back.pub_read(r.is)) << version;
        EXPECT_EQ(back.iCrit, 0.8);
    }
    // A wrong end marker names the class; a count larger than the stream allocates nothing.
    std::string broken = bytes;
    broken.replace(broken.size() - 4, 4, le32(7));
    Reader r1(broken);
    verificaSifonamento s;
    try {
        s.pub_read(r1.is);
        ADD_FAILURE() << "no exception";
    } catch (const dastel::StreamError& e) {
        EXPECT_STREQ(e.what(), "bad end marker in verificaSifonamento");
    }
    Reader r2(le32(0x01010101) + le32(1) + le32(1000000000) + le32(0) + le32(0x02020202));
    verificheIdrauliche v;
    EXPECT_THROW(v.pub_read(r2.is), dastel::StreamError);
    Reader r3(le32(0x01010101) + le32(1) + le32(-1));
    EXPECT_THROW(v.pub_read(r3.is), std::length_error);
}

} // namespace
