// Stream forms of the combination results and of the result of a calculation.

#include "engine/wall/analysis/xSheetpilingRes.h"

#include "../StreamTestSupport.h"

#include <gtest/gtest.h>

namespace {

using dastel_test::le32;

// Pins the stored bytes: begin marker, version 1, a combination count of 0 and end marker, four
// little-endian 32-bit words. A change of layout fails here even if writer and reader still agree
// with each other.
TEST(Results, DefaultCalculationResultIsAnEmptyFrame) {
    const xSheetpilingRes res;
    const std::string bytes = dastel_test::writeBytes([&](outstream& os) { res.pub_write(os); });
    EXPECT_EQ(bytes, le32(0x01010101) + le32(1) + le32(0) + le32(0x02020202));
    const xSheetpilingRes back = dastel_test::roundTrip(res);
    EXPECT_TRUE(back.combinations.empty());
}

TEST(Results, CombinationResultsOfVersionOneAreRefused) {
    // The frame has no body, so the refusal must come from the version number, before any field is
    // read.
    dastel_test::Reader r(le32(0x01010101) + le32(1) + le32(0x02020202));
    xCombResults c;
    try {
        c.pub_read(r.is);
        // Reached only if pub_read returns normally. The reader reports the refusal by throwing
        // the version itself as an int; another exception type would escape the handler and fail
        // the test.
        FAIL() << "version 1 must be refused";
    } catch (int version) {
        EXPECT_EQ(version, 1);
    }
}

TEST(Results, CombinationResultsRoundTripInOrder) {
    xCombResults c;
    c.setcombIndex(4);
    c.setCombName("SLU 2");
    for (const char* name : {"Sovraccarico A", "Sovraccarico B"}) {
        xLoadCondPress p;
        // The size before the insertion serves as the id, giving 0 and 1.
        p.setObjectID(static_cast<xlong32>(c.loadCondPress.size()), name);
        p.loadPress.resize(1);
        c.loadCondPress.push_back(p);
    }
    for (const char* name : {"Permanente strutturali", "Permanenti geotecniche", "Sovraccarico A"}) {
        xFemLoadCond f(name);
        f.elementLoads[1] = PressAtEnds(-1.5, -2.5);
        c.femLoadConds.push_back(f);
    }
    c.femResults.moment.points = {diag_Point(0, 0), diag_Point(1000, -3e6)};
    c.femResults.appliedLoads.push_back(xFemNodeData_pos(250, xFemNodeData(1, 2, 3)));
    c.earthPress.layerPress.resize(2);
    c.springs.moduli[3].ks = 0.01;

    xSheetpilingRes res;
    // The default combination comes first, so c is read back correctly only if reading the first
    // one stops exactly where the second begins.
    res.combinations = {xCombResults(), c};
    const xSheetpilingRes back = dastel_test::roundTrip(res);
    ASSERT_EQ(back.combinations.size(), 2u);
    const xCombResults& b = back.combinations[1];
    EXPECT_EQ(b.getcombIndex(), 4);
    EXPECT_EQ(b.getCombName(), "SLU 2");
    ASSERT_EQ(b.loadCondPress.size(), 2u);
    EXPECT_EQ(b.loadCondPress[1].getName(), "Sovraccarico B");
    EXPECT_EQ(b.loadCondPress[1].loadPress.size(), 1u);
    ASSERT_EQ(b.femLoadConds.size(), 3u);
    EXPECT_EQ(b.femLoadConds[2].getCondName(), "Sovraccarico A");
    // The map lookups use at(), which throws on a lost key instead of creating a default entry.
    EXPECT_EQ(b.femLoadConds[0].elementLoads.at(1).transEnd, -2.5);
    ASSERT_EQ(b.femResults.moment.points.size(), 2u);
    EXPECT_EQ(b.femResults.moment.points[1].y, -3e6);
    ASSERT_EQ(b.femResults.appliedLoads.size(), 1u);
    EXPECT_EQ(b.femResults.appliedLoads[0].data[2], 3.0);
    EXPECT_EQ(b.earthPress.layerPress.size(), 2u);
    EXPECT_EQ(b.springs.moduli.at(3).ks, 0.01);

    // The reset works on a copy because b is a const reference. The index and the name must be
    // cleared along with the lists.
    xCombResults r = b;
    r.reset();
    EXPECT_EQ(r.getcombIndex(), 0);
    EXPECT_TRUE(r.getCombName().empty());
    EXPECT_TRUE(r.loadCondPress.empty() && r.femLoadConds.empty() && r.springs.moduli.empty());
    EXPECT_TRUE(r.femResults.moment.points.empty() && r.earthPress.layerPress.empty());
}

} // namespace
