/*
 * Pins the byte layout, the defaults and the reset behaviour of the engine's finite-element data:
 * results, raw output, load conditions, spring records and the model itself. Expected frames are
 * put together by hand as begin marker, version, payload and end marker, then compared with the
 * bytes that pub_write produces. Other tests send a filled object through roundTrip and look at
 * single values of what comes back. Doubles are compared with plain equality, because the stream
 * carries all their eight bytes. The tests share only constants and helpers, so they can run in
 * any order.
 */
#include "StreamTestSupport.h"

#include "engine/wall/model/xBaseResults.h"
#include "engine/wall/model/xFemResults.h"

#include <algorithm>
#include <functional>

using namespace dastel_test;

namespace {

// Each marker is four equal bytes and so looks the same in either byte order; it is the version
// and the counts that show the stream to be little-endian.
const std::string kBegin = le32(0x01010101);
const std::string kEnd = le32(0x02020202);

// A point takes 28 bytes: two markers and the version at 4 each, and two doubles at 8 each.
std::string pointFrame(double x, double y) {
    return kBegin + le32(1) + leDouble(x) + leDouble(y) + kEnd;
}

// Both base points lie at x = 0, so a caller gives only their heights and then the (x, value)
// pairs.
xDiagram diagram(double y0, double y1, std::initializer_list<std::pair<double, double>> points) {
    xDiagram d;
    d.start.set(0, y0);
    d.end.set(0, y1);
    for (const auto& [x, v] : points)
        d.points.emplace_back(x, v);
    return d;
}

// The size check is an ASSERT because the loop indexes both lists by the length of the first. It
// leaves only this helper, so the calling test goes on after a mismatch.
void expectSameDiagram(const xDiagram& a, const xDiagram& b) {
    EXPECT_EQ(a.start.x, b.start.x);
    EXPECT_EQ(a.start.y, b.start.y);
    EXPECT_EQ(a.end.x, b.end.x);
    EXPECT_EQ(a.end.y, b.end.y);
    ASSERT_EQ(a.points.size(), b.points.size());
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        EXPECT_EQ(a.points[i].x, b.points[i].x);
        EXPECT_EQ(a.points[i].y, b.points[i].y);
    }
}

TEST(EngineFem, DefaultResultsRoundTrip) {
    const xFemResults results;
    // Seven empty diagrams (two base points and the count 0), two empty maps, two empty lists.
    std::string expected = kBegin + le32(6);
    // Every inner object repeats the full frame with its own version. An empty diagram comes to 4
    // + 4 + 28 + 28 + 4 + 4 = 72 bytes, which makes 504 for the seven.
    for (int i = 0; i < 7; ++i)
        expected += kBegin + le32(1) + pointFrame(0, 0) + pointFrame(0, 0) + le32(0) + kEnd;
    // The four zeros are the entry counts of the two maps and the two lists. An empty container
    // still writes its count, so the whole frame is 4 + 4 + 504 + 16 + 4 = 532 bytes.
    expected += le32(0) + le32(0) + le32(0) + le32(0) + kEnd;
    EXPECT_EQ(writeBytes([&](outstream& os) { results.pub_write(os); }), expected);

    const xFemResults back = roundTrip(results);
    for (const xDiagram* d : {&back.axialDisp, &back.transDisp, &back.rotation, &back.soilReaction,
                              &back.axialForce, &back.shear, &back.moment})
        expectSameDiagram(*d, xDiagram());
    EXPECT_TRUE(back.reactions.empty() && back.springForces.empty() && back.appliedLoads.empty() &&
                back.anchors.empty());
}

// Gives the seven diagrams different contents, so that two of them swapped between writing and
// reading would show up as a difference.
TEST(EngineFem, FilledResultsRoundTripAndReset) {
    xFemResults r;
    r.axialDisp = diagram(0, -6000, {{0, 0.1}, {6000, 0.2}});
    r.transDisp = diagram(0, -6000, {{0, 12.5}, {3000, 4}, {6000, -0.5}});
    r.rotation = diagram(0, -6000, {{0, -0.002}});
    r.soilReaction = diagram(-3000, -6000, {{0, 0.0}, {3000, 0.05}});
    r.axialForce = diagram(0, -6000, {{0, 0}, {250, -100}});
    r.shear = diagram(0, -6000, {{0, 1e4}, {250, 1.1e4}});
    r.moment = diagram(0, -6000, {{0, 0}, {250, 2.5e6}});
    // The keys 0 and 24 leave a gap, which shows that the key itself is streamed and not just the
    // position in the map.
    r.reactions[0] = xFemNodeData(0, -1500, 0);
    r.reactions[24] = xFemNodeData(2e5, 0, 0);
    r.springForces[13] = Fsoil(-3250, 120, 0, 0);
    r.appliedLoads = {xFemNodeData_pos(0, xFemNodeData(0, 500, 0)),
                      xFemNodeData_pos(1000, xFemNodeData(1, 2, 3))};
    AnchorSoll anchor;
    // The id is larger than 32 bits can hold, so a field cut to four bytes on the way would not
    // come back equal.
    anchor.anchorId = 1234567890123LL;
    anchor.N = diagram(-1000, -2000, {{0, 1.5e5}, {8000, 1.5e5}});
    r.anchors.push_back(anchor);

    const xFemResults back = roundTrip(r);
    expectSameDiagram(back.axialDisp, r.axialDisp);
    expectSameDiagram(back.transDisp, r.transDisp);
    expectSameDiagram(back.rotation, r.rotation);
    expectSameDiagram(back.soilReaction, r.soilReaction);
    expectSameDiagram(back.axialForce, r.axialForce);
    expectSameDiagram(back.shear, r.shear);
    expectSameDiagram(back.moment, r.moment);
    // The sizes are asserted before the entries are read, because indexing a list that came back
    // too short would be undefined.
    ASSERT_EQ(back.reactions.size(), 2u);
    EXPECT_EQ(back.reactions.at(0)[1], -1500.0);
    EXPECT_EQ(back.reactions.at(24)[0], 2e5);
    EXPECT_EQ(back.springForces.at(13)[0], -3250.0);
    EXPECT_EQ(back.springForces.at(13)[1], 120.0);
    ASSERT_EQ(back.appliedLoads.size(), 2u);
    EXPECT_EQ(back.appliedLoads[1].position, 1000.0);
    EXPECT_EQ(back.appliedLoads[1].data[2], 3.0);
    ASSERT_EQ(back.anchors.size(), 1u);
    EXPECT_EQ(back.anchors[0].anchorId, 1234567890123LL);
    expectSameDiagram(back.anchors[0].N, anchor.N);
    // T was never set on the anchor, so it has to come back as an empty diagram and not as a copy
    // of N.
    expectSameDiagram(back.anchors[0].T, xDiagram());

    // The reset comes after the comparisons because r is their reference.
    r.reset();
    expectSameDiagram(r.transDisp, xDiagram());
    EXPECT_TRUE(r.reactions.empty() && r.springForces.empty() && r.appliedLoads.empty() && r.anchors.empty());

    anchor.reset();
    EXPECT_EQ(anchor.anchorId, -1);
    expectSameDiagram(anchor.N, xDiagram());
    EXPECT_EQ(AnchorSoll().anchorId, -1);
}

// A reader that meets an outdated version throws that version number as a plain int, straight
// after reading it. The cases keep references to the four objects declared above them, so the
// objects can be examined afterwards for traces of the refused read.
TEST(EngineFem, OldVersionsAreRefused) {
    struct Case {
        const char* name;
        int version;
        std::function<void(instream&)> read;
    };
    xFemResults results;
    xCombRes comb;
    Fsoil fsoil;
    PressAtEnds press;
    const Case cases[] = {
        {"xFemResults", 5, [&](instream& is) { results.pub_read(is); }},
        {"xCombRes", 1, [&](instream& is) { comb.pub_read(is); }},
        {"Fsoil", 1, [&](instream& is) { fsoil.pub_read(is); }},
        {"PressAtEnds", 1, [&](instream& is) { press.pub_read(is); }},
    };
    for (const Case& c : cases) {
        // The four doubles stand in for a payload. Their value 9.0 differs from the defaults, so a
        // reader that went on past the version would leave visible traces. The frame has 4 + 4 +
        // 32 + 4 = 44 bytes.
        const std::string bytes =
            kBegin + le32(c.version) + leDouble(9.0) + leDouble(9.0) + leDouble(9.0) + leDouble(9.0) + kEnd;
        Reader r(bytes);
        try {
            c.read(r.is);
            ADD_FAILURE() << c.name << " accepted version " << c.version;
        } catch (int version) {
            // Only an int is caught here; an exception of another type would escape and fail the
            // test.
            EXPECT_EQ(version, c.version) << c.name;
        }
        // Nothing after the version was read.
        EXPECT_EQ(r.left(), std::streamoff(bytes.size() - 8)) << c.name;
    }
    // The targets still hold their zeros, not the 9.0 of the payload.
    EXPECT_EQ(fsoil[0], 0.0);
    EXPECT_EQ(press.transStart, 0.0);

    // The versions written.
    EXPECT_EQ(writeBytes([&](outstream& os) { fsoil.pub_write(os); }).substr(4, 4), le32(2));
    EXPECT_EQ(writeBytes([&](outstream& os) { press.pub_write(os); }).substr(4, 4), le32(2));
    EXPECT_EQ(writeBytes([&](outstream& os) { comb.pub_write(os); }).substr(4, 4), le32(2));
}

// Fills each container of the raw output, and then of a load condition, with at least one entry
// before the round trip. The entries that are checked differ in sign or size, so exchanged fields
// would not pass.
TEST(EngineFem, RawOutputAndLoadsRoundTrip) {
    xCombRes raw;
    raw.displacements = {xFemNodeData(0.1, 12.0, -0.003), xFemNodeData(0.1, 11.0, -0.002)};
    raw.reactions[1] = xFemNodeData(0, 300, 0);
    raw.soilReactions[1] = reacTerr(-0.5, -0.4);
    xBeamStress beam;
    beam.setStartNode(0);
    beam.setEndNode(1);
    beam.points = {xPointStress(1, 2, 3), xPointStress(-1, -2, -3)};
    raw.beamStress.push_back(beam);
    raw.springForces[1] = Fsoil(-250, 5, 0, 0);
    raw.appliedLoads[0] = xFemNodeData(0, 1000, 0);

    const xCombRes back = roundTrip(raw);
    EXPECT_EQ(back.name, "");
    ASSERT_EQ(back.displacements.size(), 2u);
    EXPECT_EQ(back.displacements[1][1], 11.0);
    EXPECT_EQ(back.reactions.at(1)[1], 300.0);
    EXPECT_EQ(back.soilReactions.at(1).first, -0.5);
    EXPECT_EQ(back.soilReactions.at(1).second, -0.4);
    ASSERT_EQ(back.beamStress.size(), 1u);
    EXPECT_EQ(back.beamStress[0].getEndNode(), 1);
    ASSERT_EQ(back.beamStress[0].points.size(), 2u);
    EXPECT_EQ(back.beamStress[0].points[1].M, -3.0);
    EXPECT_EQ(back.springForces.at(1)[1], 5.0);
    EXPECT_EQ(back.appliedLoads.at(0)[1], 1000.0);
    // The reset acts on raw after the checks; back is an independent object.
    raw.reset();
    EXPECT_TRUE(raw.displacements.empty() && raw.beamStress.empty() && raw.soilReactions.empty());

    xFemLoadCond loads("Terreno");
    EXPECT_EQ(loads.getCondName(), "Terreno");
    loads.nodalLoads[3] = xFemNodeData(0, -20, 0);
    // The constructor with two arguments takes the transverse pressures and leaves the axial ones
    // at zero.
    PressAtEnds p(-0.1, -0.2);
    EXPECT_EQ(p.axialStart, 0.0);
    EXPECT_EQ(p.axialEnd, 0.0);
    // A value on the axial end alone makes the four doubles of the payload distinct, so their
    // order can be told from the bytes.
    p.axialEnd = 0.05;
    loads.elementLoads[2] = p;
    // Payload of PressAtEnds: transverse start, transverse end, axial start, axial end.
    EXPECT_EQ(writeBytes([&](outstream& os) { p.pub_write(os); }),
              kBegin + le32(2) + leDouble(-0.1) + leDouble(-0.2) + leDouble(0) + leDouble(0.05) + kEnd);
    const xFemLoadCond backLoads = roundTrip(loads);
    EXPECT_EQ(backLoads.getCondName(), "Terreno");
    EXPECT_EQ(backLoads.nodalLoads.at(3)[1], -20.0);
    EXPECT_EQ(backLoads.elementLoads.at(2).transEnd, -0.2);
    EXPECT_EQ(backLoads.elementLoads.at(2).axialEnd, 0.05);
    loads.reset();
    EXPECT_TRUE(loads.nodalLoads.empty() && loads.elementLoads.empty());
    EXPECT_EQ(loads.getCondName(), "");
}

// The passive limit dyPass is missing from the record by design of the format, and this test holds
// both sides to that. Writing leaves the value out, and reading puts it back to 0, so code that
// needs it after loading has to supply it again.
TEST(EngineFem, SpringRecordDoesNotCarryThePassiveLimit) {
    NodeModulus fresh;
    EXPECT_EQ(fresh.rule, xSpringInterval::QLIM_MIN_PASSIVE_ULTIMATE);
    // A node of -1 means that none is assigned, since 0 is a usable index.
    EXPECT_EQ(fresh.node, -1);
    EXPECT_EQ(fresh.position, 0.0);
    EXPECT_EQ(fresh.dyUlt, 25.4);
    EXPECT_EQ(fresh.dyPass, 0.0);
    EXPECT_EQ(fresh.ks, 0.0);

    NodeModulus m;
    m.rule = xSpringInterval::QLIM_PASSIVE;
    m.node = 17;
    m.position = 4250;
    m.dyUlt = 30;
    m.dyPass = 12;
    m.ks = 0.004;
    // rule, node, position, ks, dyUlt.
    const std::string bytes = writeBytes([&](outstream& os) { m.pub_write(os); });
    // The rule is written as a 4-byte integer, 1 for QLIM_PASSIVE. The frame has 4 + 4 + 4 + 4 +
    // 24 + 4 = 44 bytes, and the 12 stored in dyPass occurs nowhere in it.
    EXPECT_EQ(bytes,
              kBegin + le32(1) + le32(1) + le32(17) + leDouble(4250) + leDouble(0.004) + leDouble(30) + kEnd);

    Reader r(bytes);
    NodeModulus back;
    // The 9 is put there to be lost: if reading merely skipped the field, it would survive, but 0
    // is expected below.
    back.dyPass = 9;
    back.pub_read(r.is);
    EXPECT_EQ(back.rule, xSpringInterval::QLIM_PASSIVE);
    EXPECT_EQ(back.node, 17);
    EXPECT_EQ(back.position, 4250.0);
    EXPECT_EQ(back.ks, 0.004);
    EXPECT_EQ(back.dyUlt, 30.0);
    EXPECT_EQ(back.dyPass, 0.0);
}

TEST(EngineFem, NodeValuesAndTheirOrder) {
    // 3 and 4 give exactly 5, so no tolerance is needed.
    EXPECT_EQ(xFemNodeData(3, 4, 0).len(), 5.0);
    EXPECT_EQ(xFemNodeData(0, 0, 0).len(), 0.0);
    xFemNodeData sum(1, 2, 3);
    sum += xFemNodeData(10, -20, 0.5);
    EXPECT_EQ(sum[0], 11.0);
    EXPECT_EQ(sum[1], -18.0);
    EXPECT_EQ(sum[2], 3.5);
    sum.zeros();
    EXPECT_EQ(sum.len(), 0.0);

    // The triple of a positioned value is not framed on its own.
    const xFemNodeData_pos p(1500, xFemNodeData(1, 2, 3));
    EXPECT_EQ(writeBytes([&](outstream& os) { p.pub_write(os); }),
              kBegin + le32(1) + leDouble(1500) + leDouble(1) + leDouble(2) + leDouble(3) + kEnd);
    std::vector<xFemNodeData_pos> loads = {xFemNodeData_pos(3000, {}), xFemNodeData_pos(-1, {}),
                                           xFemNodeData_pos(250, xFemNodeData(0, 1, 0))};
    // The sort uses the operator< of the positioned value, which has to give -1, 250, 3000 here.
    std::sort(loads.begin(), loads.end());
    EXPECT_EQ(loads[0].position, -1.0);
    EXPECT_EQ(loads[1].position, 250.0);
    EXPECT_EQ(loads[2].position, 3000.0);
    // Equal positions must not count as less, whatever the data, because std::sort needs a strict
    // ordering.
    EXPECT_FALSE(xFemNodeData_pos(5, xFemNodeData(9, 9, 9)) < xFemNodeData_pos(5, {}));

    const diag_Point dp(2.5, -7);
    EXPECT_EQ(dp.getArmaVec()(0), 2.5);
    EXPECT_EQ(dp.getArmaVec()(1), -7.0);
}

TEST(EngineFem, ModelDefaultsAndReset) {
    xFemData fem;
    EXPECT_EQ(fem.getRedfac(), 0.9);
    EXPECT_EQ(fem.getDembin(), 0.0);
    EXPECT_EQ(fem.getDembinc(), 0.0);
    EXPECT_EQ(fem.getJtsoil(), 0);
    fem.nodes = {xPoint2d(0, 0), xPoint2d(0, 250)};
    xElemData e;
    EXPECT_EQ(e.getL(), 0.0);
    EXPECT_EQ(e.getJ(), 0.0);
    e.setStartNode(0);
    e.setEndNode(1);
    e.setL(250);
    e.setE(31000);
    e.setArea(1e5);
    e.setJ(2e9);
    fem.elements.push_back(e);
    // A prescribed 0.0 is an entry like any other and differs from having no entry, so reset has
    // to remove the key and not merely zero the value.
    fem.prescribedDisp[1][0] = 0.0;
    fem.addedSprings[2][1] = 1e9;
    fem.setDembin(3000);
    fem.setDembinc(10);
    fem.setJtsoil(12);
    fem.setRedfac(0.5);
    // The copy is checked while fem is still filled, before the reset below.
    const xFemData copy = fem;
    EXPECT_EQ(copy.elements[0].getE(), 31000.0);
    EXPECT_EQ(copy.addedSprings[2].at(1), 1e9);
    fem.reset();
    EXPECT_TRUE(fem.nodes.empty() && fem.elements.empty());
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(fem.prescribedDisp[c].empty() && fem.addedSprings[c].empty()) << c;
    EXPECT_EQ(fem.getDembin(), 0.0);
    EXPECT_EQ(fem.getDembinc(), 0.0);
    EXPECT_EQ(fem.getJtsoil(), 0);
    // The reduction factor goes back to its default 0.9 and not to zero like the other values.
    EXPECT_EQ(fem.getRedfac(), 0.9);
    e.clear();
    EXPECT_EQ(e.getEndNode(), 0);
    EXPECT_EQ(e.getArea(), 0.0);
}

TEST(EngineFem, BaseResults) {
    xBaseResults b;
    EXPECT_EQ(b.getSf(), 1e10);
    EXPECT_EQ(b.getIndex(), 0.0);
    b.setSf(1.35);
    b.setIndex(4);
    // The index is streamed as a 4-byte integer, so the frame has 4 + 4 + 8 + 4 + 4 = 24 bytes.
    EXPECT_EQ(writeBytes([&](outstream& os) { b.pub_write(os); }),
              kBegin + le32(1) + leDouble(1.35) + le32(4) + kEnd);
    const xBaseResults back = roundTrip(b);
    EXPECT_EQ(back.getSf(), 1.35);
    EXPECT_EQ(back.getIndex(), 4.0);
    b.reset();
    EXPECT_EQ(b.getSf(), 1e10);
    EXPECT_EQ(b.getIndex(), 0.0);
}

} // namespace
