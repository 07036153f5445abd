// The calculation object: its settings, its record and the results block it stores, with the
// results of a small wall computed by the engine (a cantilever in dry sand).

#include "BrenmoTestSupport.h"

#include "engine/wall/tests/WallTestFixtures.h"
#include "product/model/pCalcScenarioGroup.h"
#include "product/model/pCalculationGroup.h"

namespace brenmo_calculation_test {

using namespace brenmo_test;

namespace {

// Offset of the results block in the class part: long, three ints, four doubles, bool.
constexpr std::size_t kBlockAt = 4 + 3 * 4 + 4 * 8 + 1;

std::int32_t int32At(const std::string& bytes, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return std::int32_t(u);
}

struct BlockPart {
    std::size_t at; // of its byte count
    std::int32_t length;
};

// The four parts of the block that starts at `at`.
std::vector<BlockPart> partsOf(const std::string& payload, std::size_t at) {
    std::vector<BlockPart> parts;
    at += 4;
    for (int i = 0; i < 4; ++i) {
        const std::int32_t length = int32At(payload, at);
        parts.push_back({at, length});
        at += 4 + std::size_t(length);
    }
    return parts;
}

osg::ref_ptr<pCalculationGroup> calculated() {
    osg::ref_ptr<pCalculationGroup> calc = new pCalculationGroup;
    xSolver solver = walltest::sandWall(9000, 2);
    std::vector<xParaError> messages;
    solver.solve(calc->getCalcResults(), calc->getUlsCheckRes(), calc->getSlsCheckRes(), messages);
    EXPECT_EQ(calc->getCalcResults().combinations.size(), 2u);
    calc->getDispData()->wall = &walltest::wallOf(solver);
    calc->set_isValid(true);
    return calc;
}

std::string payloadOf(pCalculationGroup* calc) {
    return partOf(recordOf(calc), "pCalculationGroup").payload;
}

osg::ref_ptr<pCalculationGroup> readAs(const std::string& record) {
    osg::ref_ptr<pCalculationGroup> calc = new pCalculationGroup;
    readRecord(calc.get(), record);
    return calc;
}

// The frame of one part as written again (empty results write an empty frame).
template <class T> std::string frameOf(const T& object) {
    std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
    iOutStream out(&buffer);
    outstream os(&out);
    object.pub_write(os);
    return buffer.str();
}

std::string framesOf(pCalculationGroup* calc) {
    return frameOf(calc->getCalcResults()) + "|" + frameOf(calc->getUlsCheckRes()) + "|" +
           frameOf(calc->getSlsCheckRes()) + "|" + (calc->getDispData() ? frameOf(*calc->getDispData()) : "none");
}

TEST(Calculation, NewObjectAndItsLimits) {
    osg::ref_ptr<pCalculationGroup> calc = new pCalculationGroup;
    EXPECT_FALSE(calc->get_scenario().valid());
    EXPECT_EQ(calc->getScenarioUid(), -1);
    EXPECT_EQ(calc->get_nonseismcond().current, FORMUL_COULOMB);
    EXPECT_EQ(calc->get_nonseismcond().map, pCalculationGroup::nonSeismicFormulations());
    EXPECT_EQ(calc->get_seismcond().current, FORMUL_MONONOBE_OKABE);
    EXPECT_EQ(calc->get_seismcond().map, pCalculationGroup::seismicFormulations());
    EXPECT_EQ(pCalculationGroup::nonSeismicFormulations()->size(), 3u);
    EXPECT_EQ(pCalculationGroup::seismicFormulations()->size(), 2u);
    EXPECT_EQ(calc->get_formulation().current, 0);
    EXPECT_EQ(calc->get_formulation().list, (std::vector<std::string>{"Fellenius", "Bishop"}));
    EXPECT_EQ(calc->get_widthstripe(), 0.5);
    EXPECT_EQ(calc->get_stepradius(), 0.5);
    EXPECT_EQ(calc->get_stepMolle(), 0.25);
    EXPECT_EQ(calc->get_dispLimBowles(), 2.54);
    EXPECT_FALSE(calc->get_lineare());
    EXPECT_EQ(calc->get_toll_mm(), 0.001);
    EXPECT_EQ(calc->get_maxiter(), 100);
    EXPECT_FALSE(calc->get_isValid());
    EXPECT_TRUE(calc->getCalcResults().combinations.empty());
    EXPECT_TRUE(calc->getDispData().valid());

    const std::pair<double, double> limits[] = {{0.05, 0.1}, {-1.0, 0.1}, {0.1, 0.1}, {0.3, 0.3}};
    for (const auto& [set, result] : limits) {
        SCOPED_TRACE(set);
        calc->set_widthstripe(set);
        calc->set_stepradius(set);
        EXPECT_EQ(calc->get_widthstripe(), result);
        EXPECT_EQ(calc->get_stepradius(), result);
    }
    calc->set_stepMolle(-2.0);
    EXPECT_EQ(calc->get_stepMolle(), -2.0);

    osg::ref_ptr<pCalcScenarioGroup> scenario = new pCalcScenarioGroup;
    scenario->setUniqueId(77);
    calc->set_scenario(pScenarioObserver(scenario.get()));
    EXPECT_EQ(calc->getScenarioUid(), 77);
    calc->set_scenario(pScenarioObserver());
    EXPECT_EQ(calc->getScenarioUid(), -1);
}

TEST(Calculation, ACalculatedObjectComesBackWithAllFourParts) {
    osg::ref_ptr<pCalculationGroup> calc = calculated();
    calc->set_lineare(true);
    calc->set_maxiter(7);
    const std::string payload = payloadOf(calc.get());
    EXPECT_EQ(partOf(recordOf(calc.get()), "pCalculationGroup").version, 5);
    EXPECT_EQ(int32At(payload, kBlockAt), 2);
    const std::vector<BlockPart> parts = partsOf(payload, kBlockAt);
    const std::string begin = int32Bytes(0x01010101), end = int32Bytes(0x02020202);
    for (const BlockPart& p : parts) {
        ASSERT_GT(p.length, 8);
        EXPECT_EQ(payload.substr(p.at + 4, 4), begin);
        EXPECT_EQ(payload.substr(p.at + 4 + std::size_t(p.length) - 4, 4), end);
    }
    // The solver settings follow the last part.
    const std::size_t after = parts[3].at + 4 + std::size_t(parts[3].length);
    EXPECT_EQ(hex(payload.substr(after)), hex("\1" + doubleBytes(0.001) + int32Bytes(7)));
    EXPECT_GT(parts[0].length, 1000) << "the results of two combinations";

    osg::ref_ptr<pCalculationGroup> back = readAs(recordOf(calc.get()));
    EXPECT_TRUE(back->get_isValid());
    EXPECT_EQ(back->getCalcResults().combinations.size(), 2u);
    ASSERT_TRUE(back->getDispData().valid());
    EXPECT_TRUE(back->getDispData()->wall.valid());
    EXPECT_EQ(framesOf(back.get()), framesOf(calc.get()));
    EXPECT_TRUE(back->get_lineare());
    EXPECT_EQ(back->get_maxiter(), 7);

    // A copy: settings and scenario, no results, no displacement data, not valid.
    osg::ref_ptr<pCalcScenarioGroup> scenario = new pCalcScenarioGroup;
    calc->set_scenario(pScenarioObserver(scenario.get()));
    calc->set_stepMolle(0.5);
    osg::ref_ptr<pCalculationGroup> copy = dynamic_cast<pCalculationGroup*>(calc->clone(osg::CopyOp()));
    EXPECT_EQ(copy->get_scenario().get(), scenario.get());
    EXPECT_EQ(copy->get_stepMolle(), 0.5);
    EXPECT_TRUE(copy->get_lineare());
    EXPECT_FALSE(copy->get_isValid());
    EXPECT_TRUE(copy->getCalcResults().combinations.empty());
    EXPECT_FALSE(copy->getDispData().valid());

    // clearResults keeps the displacement data.
    DispData* data = calc->getDispData().get();
    calc->clearResults();
    EXPECT_FALSE(calc->get_isValid());
    EXPECT_TRUE(calc->getCalcResults().combinations.empty());
    EXPECT_EQ(calc->getDispData().get(), data);
    EXPECT_EQ(frameOf(calc->getUlsCheckRes()), frameOf(xUltimateLimitStates()));
}

TEST(Calculation, DamagedPartsAndOldVersions) {
    osg::ref_ptr<pCalculationGroup> calc = calculated();
    const std::string record = recordOf(calc.get());
    const std::string payload = payloadOf(calc.get());
    const std::vector<BlockPart> parts = partsOf(payload, kBlockAt);
    const std::size_t blockEnd = parts[3].at + 4 + std::size_t(parts[3].length);

    // Version 4 (no solver settings) with a bad begin marker in the ULS part.
    std::string v4 = payload.substr(0, blockEnd);
    v4.replace(parts[1].at + 4, 4, int32Bytes(0x01010100));
    osg::ref_ptr<pCalculationGroup> damaged = readAs(withPartVersion(record, "pCalculationGroup", 4, v4));
    EXPECT_FALSE(damaged->get_isValid());
    EXPECT_EQ(damaged->getCalcResults().combinations.size(), 2u);
    EXPECT_EQ(frameOf(damaged->getSlsCheckRes()), frameOf(calc->getSlsCheckRes()));
    EXPECT_EQ(frameOf(damaged->getUlsCheckRes()), frameOf(xUltimateLimitStates()));
    ASSERT_TRUE(damaged->getDispData().valid());
    EXPECT_TRUE(damaged->getDispData()->wall.valid());
    EXPECT_FALSE(damaged->get_lineare());
    EXPECT_EQ(damaged->get_toll_mm(), 0.001);
    EXPECT_EQ(damaged->get_maxiter(), 100);

    // An L larger than the bytes left ends the block: no crash, not valid, settings kept.
    std::string tooLong = payload;
    tooLong.replace(parts[2].at, 4, int32Bytes(1 << 30));
    osg::ref_ptr<pCalculationGroup> cut = readAs(withPartVersion(record, "pCalculationGroup", 5, tooLong));
    EXPECT_FALSE(cut->get_isValid());
    EXPECT_EQ(cut->getCalcResults().combinations.size(), 2u);
    EXPECT_EQ(cut->get_maxiter(), 100);

    // A part whose L is longer than its frame: reading goes on at its start plus L.
    std::string padded = payload;
    padded.insert(parts[1].at + 4 + std::size_t(parts[1].length), "junk");
    padded.replace(parts[1].at, 4, int32Bytes(parts[1].length + 4));
    osg::ref_ptr<pCalculationGroup> resynced = readAs(withPartVersion(record, "pCalculationGroup", 5, padded));
    EXPECT_TRUE(resynced->get_isValid());
    EXPECT_EQ(framesOf(resynced.get()), framesOf(calc.get()));

    // A part whose L is shorter than its frame: its reader goes past L, so it counts as failed
    // (emptied) and reading goes on at its start plus L, here its end marker, which is no byte
    // count the stream can hold: the block ends there.
    std::string shortened = payload;
    shortened.replace(parts[2].at, 4, int32Bytes(parts[2].length - 4));
    osg::ref_ptr<pCalculationGroup> over = readAs(withPartVersion(record, "pCalculationGroup", 5, shortened));
    EXPECT_FALSE(over->get_isValid());
    EXPECT_EQ(frameOf(over->getSlsCheckRes()), frameOf(xServiceabilityLimitStates()));
    EXPECT_EQ(frameOf(over->getUlsCheckRes()), frameOf(calc->getUlsCheckRes()));
    EXPECT_EQ(over->get_maxiter(), 100);

    // Version 1: the seismic choice counted from 0; no spring settings, no block.
    const std::string v1 = int32Bytes(-1) + int32Bytes(1) + int32Bytes(1) + int32Bytes(1) + doubleBytes(0.05) +
                           doubleBytes(0.75);
    osg::ref_ptr<pCalculationGroup> old = readAs(withPartVersion(record, "pCalculationGroup", 1, v1));
    EXPECT_EQ(old->get_seismcond().current, FORMUL_WOOD);
    EXPECT_EQ(old->get_nonseismcond().current, FORMUL_RANKINE);
    EXPECT_EQ(old->get_formulation().current, 1);
    EXPECT_EQ(old->get_widthstripe(), 0.1);
    EXPECT_EQ(old->get_stepradius(), 0.75);
    EXPECT_EQ(old->get_stepMolle(), 0.25);
    EXPECT_FALSE(old->get_isValid());
}

} // namespace

} // namespace brenmo_calculation_test
