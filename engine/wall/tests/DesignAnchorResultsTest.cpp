// The bulb pieces, the anchor check results, their minimum safety factors and messages, and
// their streams.

#include "DesignTestSupport.h"

#include "engine/wall/model/xAnchorResults.h"

#include <cmath>
#include <numbers>

using namespace dastel_test;

namespace {


// K0 = (1 - sin φ) √OCR, Ka = tan²(45° - φ/2) (Rankine), both from the soil's friction angle
// φ; the interface friction δ must not change either coefficient.
TEST(DesignBulb, SoilCoefficients) {
    // The soil setters take radians, while the table below gives its angles in degrees.
    constexpr double deg = std::numbers::pi / 180.0;
    struct Case {
        double phi, delta, ocr;
        int type;
        double K;
        const char* why;
    };
    const Case cases[] = {
        {30, 20, 1, 0, 0.5, "K0 = 1 - sin 30° = 1/2"},
        {30, 20, 1, 1, 1.0 / 3.0, "Ka = tan² 30° = 1/3"},
        {30, 20, 1, 2, 5.0 / 12.0, "(1/2 + 1/3) / 2 = 5/12"},
        {30, 20, 1, 7, 5.0 / 12.0, "any other type: the mean"},
        {30, 0, 1, 1, 1.0 / 3.0, "δ 0 leaves Ka as it is"},
        {35, 23.3, 2, 0, 0.6030540, "K0 = (1 - 0.5735764) · 1.4142136"},
        {35, 23.3, 2, 1, 0.2709901, "Ka = tan² 27.5° = 0.5205671²"},
        {35, 23.3, 2, 2, 0.4370220, "(0.6030540 + 0.2709901) / 2"},
    };
    for (const Case& c : cases) {
        xBulbAnchor b;
        b.soil.set_InternalFriction(c.phi * deg);
        b.soil.setInterfaceFriction(c.delta * deg);
        b.soil.setOCR(c.ocr);
        b.calcSoilCoeff(c.type);
        // The 35° expectations are rounded to seven decimals, an error of up to 5e-8, so the bound
        // cannot be much tighter than 1e-7.
        EXPECT_NEAR(b.getSoilCoeff(), c.K, 1e-7) << c.why;
    }
    xBulbAnchor b;
    b.soil.set_InternalFriction(30 * deg);
    b.soil.setOCR(4.0);
    b.calcSoilCoeff(0);
    EXPECT_NEAR(b.getSoilCoeff(), 1.0, 1e-12) << "K0 = (1 - sin 30°) √4";
}

TEST(DesignBulb, AnchorageStrength) {
    xBulbAnchor b;
    EXPECT_EQ(b.getAlphaD(), 1.0);
    b.soil.setAdhesion(0.05);
    // Lateral surface π · d · L = π · 150 · 2000, about 942478 mm².
    b.set_Area(std::numbers::pi * 150 * 2000); // a piece 2 m long of a 150 mm bulb
    b.setAlphaD(1.2);
    // Coefficient and stress are set before the first expectation although they must not count
    // there: their product 0.05 is multiplied by the tangent of a zero friction angle.
    b.setSoilCoeff(0.5);
    b.setDepthStress(0.1);
    // No interface friction: adhesion · area · alphaD.
    EXPECT_NEAR(b.anchorageStrength(), 0.05 * std::numbers::pi * 3e5 * 1.2, 1e-6);
    // The expected strength is about 77131. Its factor is rounded to seven decimals, which can
    // shift the result by 5e-8 · 1.13e6, about 0.06, hence the wide tolerance of 0.1.
    b.soil.setInterfaceFriction(20 * (std::numbers::pi / 180.0));
    // (tan 20° · 0.5 · 0.1 + 0.05) · area · 1.2 = (0.0181985 + 0.05) · 942477.8 · 1.2.
    EXPECT_NEAR(b.anchorageStrength(), 0.0681985 * 942477.796 * 1.2, 1e-1);

    // alphaD has to return to 1, the neutral multiplier, while area and adhesion return to 0. The
    // adhesion check shows that the reset reaches the soil member too.
    b.reset();
    EXPECT_EQ(b.getAlphaD(), 1.0);
    EXPECT_EQ(b.getArea(), 0.0);
    EXPECT_EQ(b.soil.getAdhesion(), 0.0);
}

// Derives object id, combination name and head depth from index, so that a message can be traced
// to its result: index 1 gives 901, "C1" and 2000.
template <class CombRes> CombRes combRes(int index, double sf) {
    CombRes r;
    r.setCheckID(900 + index, index, "C" + std::to_string(index));
    r.setSf(sf);
    r.headDepth = 1000.0 * (index + 1);
    return r;
}

TEST(DesignAnchorResults, MinimumAndMessagesOfOneAnchor) {
    // A message is expected only where a factor is below 1 and also lowers the minimum found so
    // far. In 0.8, 0.5, 0.9 the last one is below 1 too but adds no message.
    struct Case {
        std::vector<double> sfs;
        double sfMin;
        double index;
        std::vector<double> messages;
    };
    const Case cases[] = {
        {{0.8, 0.5, 0.9}, 0.5, 1, {0.8, 0.5}},
        {{0.5, 0.8}, 0.5, 0, {0.5}},
        {{1.5, 1.2, 2.0}, 1.2, 1, {}},
        {{0.7, 0.7}, 0.7, 0, {0.7}}, // equal values keep the first
        {{}, 1e10, 0, {}},
    };
    for (const Case& c : cases) {
        xGeoAnchorResults geo;
        xStrAnchorResults str;
        for (std::size_t i = 0; i < c.sfs.size(); ++i) {
            geo.combList.push_back(combRes<xGeoAnchorCombRes>(int(i), c.sfs[i]));
            str.combList.push_back(combRes<xStrAnchorCombRes>(int(i), c.sfs[i]));
        }
        // Both calls append to this one list, geotechnical messages first. The loop below relies
        // on that order.
        xCheckInfoList out;
        EXPECT_EQ(geo.getSfMin(&out), c.sfMin);
        // getSf and getIndex return what getSfMin has just stored, so they are checked after it.
        EXPECT_EQ(geo.getSf(), c.sfMin);
        EXPECT_EQ(geo.getIndex(), c.index);
        EXPECT_EQ(str.getSfMin(&out), c.sfMin);
        EXPECT_EQ(str.getIndex(), c.index);
        ASSERT_EQ(out.size(), 2 * c.messages.size());
        for (std::size_t k = 0; k < out.size(); ++k) {
            // The second half of the list is structural, and the modulo maps both halves to the
            // same expected factors. With two messages per kind, k = 2 is the first structural one
            // and is compared with messages[0].
            const bool structural = k >= c.messages.size();
            const auto* m = dynamic_cast<const anchorCheckInfo*>(out[k].get());
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->sf, c.messages[k % c.messages.size()]);
            EXPECT_EQ(m->isStructural, structural);
            // The message carries the identification of the result it comes from.
            const int index = m->combIndex;
            EXPECT_EQ(m->idObj, 900 + index);
            EXPECT_EQ(m->combName, "C" + std::to_string(index));
            EXPECT_EQ(m->headDepth, 1000.0 * (index + 1));
        }
        // The variant without a message list must find the same minimum.
        xStrAnchorResults quiet = str;
        EXPECT_EQ(quiet.computeSfMin(), c.sfMin);
    }
}

// Between anchors a tie goes to the last one, whereas between the combinations of one anchor it
// goes to the first. Two anchors at 0.7 must therefore give index 1.
TEST(DesignAnchorResults, DesignLevelKeepsTheLaterAnchorOnTies) {
    xGeotechnicalAnchorDesign design;
    // An empty design gives the upper limit 1e10 and index 0, and a null list is accepted.
    EXPECT_EQ(design.getSfMin(nullptr), 1e10);
    EXPECT_EQ(design.getIndex(), 0.0);
    for (double sf : {0.7, 0.7}) {
        xGeoAnchorResults anchor;
        // The passing 1.3 comes first, so each anchor's own minimum lies at index 1 and can be
        // told from the initial 0.
        anchor.combList.push_back(combRes<xGeoAnchorCombRes>(0, 1.3));
        anchor.combList.push_back(combRes<xGeoAnchorCombRes>(1, sf));
        design.anchorList.push_back(anchor);
    }
    xCheckInfoList out;
    EXPECT_EQ(design.getSfMin(&out), 0.7);
    EXPECT_EQ(design.getIndex(), 1.0);
    EXPECT_EQ(out.size(), 2u) << "one message per failing anchor, in anchor order";
    EXPECT_EQ(design.anchorList[0].getIndex(), 1.0) << "every anchor records its own minimum";

    xStructuralAnchorDesign tendons;
    // The smaller factor is now in the first anchor, so code that simply took the last anchor
    // would fail here.
    for (double sf : {0.6, 0.9}) {
        xStrAnchorResults anchor;
        anchor.combList.push_back(combRes<xStrAnchorCombRes>(0, sf));
        tendons.anchorList.push_back(anchor);
    }
    EXPECT_EQ(tendons.getSfMin(nullptr), 0.6);
    EXPECT_EQ(tendons.getIndex(), 0.0);
    tendons.reset();
    EXPECT_TRUE(tendons.anchorList.empty());
    // After a reset the design's factor is 1e10, as for an empty design, and not 0 as in a single
    // combination result.
    EXPECT_EQ(tendons.getSf(), 1e10);
}

TEST(DesignAnchorResultsStream, PayloadsAndRoundTrip) {
    xStrAnchorCombRes r = combRes<xStrAnchorCombRes>(2, 0.75);
    r.setRd(1.5e5);
    r.setFd(2e5);
    const std::string bytes = writeBytes([&](outstream& os) { r.pub_write(os); });
    // Naming the class in the call bypasses any override, so id holds the frame of the
    // identification part alone and not the whole result.
    const std::string id =
        writeBytes([&](outstream& os) { static_cast<const xCheckCombID&>(r).xCheckCombID::pub_write(os); });
    // xStrAnchorCombRes v2 { xAnchorResults v1 { xCheckCombID frame, Rd, Fd, sf, headDepth } }.
    const std::string expected = le32(dastel::kBeginMarker) + le32(2) + le32(dastel::kBeginMarker) + le32(1) +
                                 id + leDouble(1.5e5) + leDouble(2e5) + leDouble(0.75) + leDouble(3000.0) +
                                 le32(dastel::kEndMarker) + le32(dastel::kEndMarker);
    // The head depth 3000 comes from combRes as 1000 · (2 + 1). The two end markers close the
    // inner frame first, then the outer one.
    EXPECT_EQ(bytes, expected);

    // A tendon result of version 1 cannot be read.
    std::string old = bytes;
    // Bytes 0 to 3 hold the outer begin marker and bytes 4 to 7 the outer version, so only that
    // version changes from 2 to 1; the nested frame keeps its own.
    old.replace(4, 4, le32(1));
    xStrAnchorCombRes back;
    EXPECT_EQ(refusedVersion(old, back), 1);

    xGeotechnicalAnchorDesign design;
    xGeoAnchorResults anchor;
    xGeoAnchorCombRes comb = combRes<xGeoAnchorCombRes>(1, 0.9);
    xBulbAnchor bulb;
    bulb.soil.setAdhesion(0.07);
    bulb.setDepthStress(0.2);
    bulb.set_Area(5e5);
    bulb.setSoilCoeff(0.45);
    bulb.setAlphaD(1.3);
    // The second bulb keeps its defaults, so its alphaD must come back as 1 and not as the 1.3 of
    // its neighbour.
    comb.bulbs = {bulb, xBulbAnchor()};
    anchor.combList = {comb};
    // The second anchor has no combinations. Its minimum is 1e10, which leaves the design at 0.9
    // with index 0.
    design.anchorList = {anchor, xGeoAnchorResults()};
    // The minimum is computed before writing, because the factor and index checked after the round
    // trip are the stored ones.
    design.getSfMin(nullptr);

    const xGeotechnicalAnchorDesign read = roundTrip(design);
    EXPECT_EQ(read.getSf(), 0.9);
    EXPECT_EQ(read.getIndex(), 0.0);
    ASSERT_EQ(read.anchorList.size(), 2u);
    ASSERT_EQ(read.anchorList[0].combList.size(), 1u);
    const xGeoAnchorCombRes& c = read.anchorList[0].combList[0];
    EXPECT_EQ(c.getIdObj(), 901);
    EXPECT_EQ(c.getCombName(), "C1");
    EXPECT_EQ(c.headDepth, 2000.0);
    ASSERT_EQ(c.bulbs.size(), 2u);
    EXPECT_EQ(c.bulbs[0].soil.getAdhesion(), 0.07);
    EXPECT_EQ(c.bulbs[0].getDepthStress(), 0.2);
    EXPECT_EQ(c.bulbs[0].getArea(), 5e5);
    EXPECT_EQ(c.bulbs[0].getSoilCoeff(), 0.45);
    EXPECT_EQ(c.bulbs[0].getAlphaD(), 1.3);
    EXPECT_EQ(c.bulbs[1].getAlphaD(), 1.0);
    EXPECT_TRUE(read.anchorList[1].combList.empty());

    // A copy is reset because c refers to an element of the const object read. The cleared id is
    // -1, while factor and depth go to 0.
    xGeoAnchorCombRes cleared = c;
    cleared.reset();
    EXPECT_EQ(cleared.getIdObj(), -1);
    EXPECT_TRUE(cleared.bulbs.empty());
    EXPECT_EQ(cleared.getSf(), 0.0);
    EXPECT_EQ(cleared.headDepth, 0.0);
}

TEST(DesignAnchorResults, PartialFactorsReset) {
    xAnchorPartialFactors f;
    EXPECT_TRUE(f.geoFactors.empty());
    EXPECT_EQ(f.gammaPullOut, 0.0);
    // Values other than the defaults are set first, since on a fresh object the checks would pass
    // even if reset did nothing.
    f.geoFactors.assign(6, GeoCombFactor(1.25, 1.0));
    f.gammaPullOut = 1.2;
    f.reset();
    EXPECT_TRUE(f.geoFactors.empty());
    EXPECT_EQ(f.gammaPullOut, 0.0);
}

} // namespace
