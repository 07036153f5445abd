#include "CheckTestClasses.h"

#include "framework/scene/document/iLayersManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace checks_test;

namespace {

using Events = std::vector<std::string>;

// The blocks of one full run, in run order: the check keys in byte order ("Vorlak::CarichiCheck",
// "Vorlak::PileSPCheck", "Vorlak::StratigraphyCheck", "Vorlak::ÈCheck"), the names of a key in
// registration order, the names that give no block left out; then the post checks.
const std::vector<std::string> allChecks = {"tLoadsCheck", "tWallCheck", "tAnchorCheck", "tStratigraphyCheck",
                                            "tLoadsCheck"};
const std::vector<std::string> allPostChecks = {"tCalcExec", "tReportPost"};

// What the log holds for one block with the data object "Calcolo 1".
void addBlock(Events& events, const std::string& name) {
    events.push_back("handleBlock(" + name + ",Calcolo 1)");
    events.push_back("run(" + name + ",Calcolo 1)");
}

// The log of a run with the title "Calcolo" in which these blocks run.
Events runEvents(const std::vector<std::string>& blocks) {
    Events events = {"clear", "start(Calcolo)", "sigStarted"};
    for (const std::string& name : blocks)
        addBlock(events, name);
    events.push_back("sigEnded");
    events.push_back("end");
    return events;
}

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CheckRun : public testing::Test {
protected:
    void SetUp() override {
        registerTestChecks();
        // Blocks of an earlier test go before anything is counted.
        iExceptionManager(nullptr).clear();
        ASSERT_EQ(liveBlocks(), 0);
        resetLog();
        layers = std::make_unique<iLayersManager>();
        layers->setExceptionManagerInterface(&display);
        data.set_name("Calcolo 1");
    }
    void TearDown() override {
        iExceptionManager(nullptr).clear();
        EXPECT_EQ(liveBlocks(), 0);
        EXPECT_EQ(liveOthers(), 0);
    }

    // One run by a manager of the process-wide layers manager, watched by the spy.
    void run(unsigned int flags, const std::set<std::string>& filter = {}) {
        iExceptionManager manager;
        tManagerSpy spy;
        spy.watch(manager);
        manager.start("Calcolo", &data, flags, filter);
    }

    tRecordingDisplay display;
    std::unique_ptr<iLayersManager> layers;
    Kestrum data;
};

TEST_F(CheckRun, RegistrationRefusesANameTwiceUnderOneKey) {
    const std::vector<bool> expected = {true, true, true, true,  true,  true,  true,
                                        true, true, true, false, false, false, false};
    EXPECT_EQ(registerTestChecks(), expected);
    // A refused registration changed nothing: every class still runs as often as before.
    run(3);
    EXPECT_EQ(events(), runEvents(join(allChecks, allPostChecks)));
}

TEST_F(CheckRun, KeysRunInByteOrderAndNamesInRegistrationOrder) {
    run(1);
    EXPECT_EQ(events(), runEvents(allChecks));
    // One class under two keys runs twice in every run, as two blocks.
    run(1);
    ASSERT_EQ(ranBlocks().size(), 10u);
    EXPECT_NE(ranBlocks()[5], ranBlocks()[9]);
}

struct FlagsCase {
    const char* what;
    unsigned int flags;
    std::map<std::string, Plan> plan;
    bool checks;
    bool postChecks;
};

TEST_F(CheckRun, FlagsDecideWhatRuns) {
    const FlagsCase cases[] = {
        {"0 only clears", 0, {}, false, false},
        {"0 only clears, with an error", 0, {{"tWallCheck", {{2}}}}, false, false},
        {"1 checks", 1, {}, true, false},
        {"1 checks, with an error", 1, {{"tWallCheck", {{2}}}}, true, false},
        {"2 post checks too", 2, {}, true, true},
        {"2 with an error in a check", 2, {{"tWallCheck", {{2}}}}, true, false},
        {"3 post checks too", 3, {}, true, true},
        {"3 with an error in a check", 3, {{"tWallCheck", {{2}}}}, true, false},
        {"3 with an error in a later key's check", 3, {{"tStratigraphyCheck", {{0, 2}}}}, true, false},
        {"3 with warnings and information only",
         3,
         {{"tWallCheck", {{1, 0, 1}}}, {"tLoadsCheck", {{0}}}},
         true,
         true},
        {"3 with an item of type 3 only", 3, {{"tAnchorCheck", {{3}}}}, true, true},
        {"3 with a cancelled check", 3, {{"tAnchorCheck", {{}, true}}}, true, false},
        {"3 with errors in the first post check", 3, {{"tCalcExec", {{2, 2}}}}, true, true},
        {"4 checks only", 4, {}, true, false},
        {"6 post checks too", 6, {}, true, true},
    };
    for (const FlagsCase& c : cases) {
        SCOPED_TRACE(c.what);
        resetLog();
        plans() = c.plan;
        run(c.flags);
        Events expected = {"clear"};
        if (c.flags != 0)
            expected = runEvents(join(c.checks ? allChecks : std::vector<std::string>{},
                                      c.postChecks ? allPostChecks : std::vector<std::string>{}));
        EXPECT_EQ(events(), expected);
    }
}

struct FilterCase {
    std::set<std::string> filter;
    unsigned int flags;
    std::map<std::string, Plan> plan;
    std::vector<std::string> blocks;
};

TEST_F(CheckRun, FilterChoosesTheClassesOfTheRun) {
    const FilterCase cases[] = {
        // The display starts and ends; nothing is created, not even the names that give no block.
        {{"tNobody"}, 3, {}, {}},
        {{"tWallCheck", "tCalcExec"}, 3, {}, {"tWallCheck", "tCalcExec"}},
        // A check left out by the filter does not stop the post checks with its error.
        {{"tWallCheck", "tCalcExec"}, 3, {{"tStratigraphyCheck", {{2}}}}, {"tWallCheck", "tCalcExec"}},
        {{"tWallCheck", "tCalcExec"}, 1, {}, {"tWallCheck"}},
        {{"tLoadsCheck"}, 3, {}, {"tLoadsCheck", "tLoadsCheck"}},
        {{"tReportPost"}, 3, {}, {"tReportPost"}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.filter) + " flags " + std::to_string(c.flags));
        resetLog();
        plans() = c.plan;
        const int created = createdBlocks();
        const int others = createdOthers();
        run(c.flags, c.filter);
        EXPECT_EQ(events(), runEvents(c.blocks));
        EXPECT_EQ(createdBlocks() - created, int(c.blocks.size()));
        EXPECT_EQ(createdOthers(), others);
    }
}

TEST_F(CheckRun, DisplayGetsEachBlockBeforeItRuns) {
    run(3);
    EXPECT_EQ(events(), runEvents(join(allChecks, allPostChecks)));
    // handleBlock got the very blocks that ran.
    EXPECT_EQ(display.blocks, ranBlocks());
    // The data object is set before the display sees the block.
    for (iExceptionBlock* block : display.blocks)
        EXPECT_EQ(block->getDataObject(), &data);
}

TEST_F(CheckRun, WithoutDisplayTheSilentOneIsUsed) {
    layers->setExceptionManagerInterface(nullptr);
    ASSERT_NE(layers->getExceptionManagerInterface(), nullptr);
    run(3);
    Events expected = {"sigStarted"};
    for (const std::string& name : join(allChecks, allPostChecks))
        expected.push_back("run(" + name + ",Calcolo 1)");
    expected.push_back("sigEnded");
    EXPECT_EQ(events(), expected);
    EXPECT_TRUE(display.blocks.empty());
}

TEST_F(CheckRun, ManagerUsesTheDisplayOfItsLayersManager) {
    // The layers manager made last is the process-wide one.
    tRecordingDisplay other;
    iLayersManager* first = layers.get();
    auto second = std::make_unique<iLayersManager>();
    second->setExceptionManagerInterface(&other);
    ASSERT_EQ(iLayersManager::getInstance(), second.get());

    iExceptionManager(first).start("Controllo dati", &data, 1, {"tWallCheck"});
    EXPECT_EQ(display.blocks.size(), 1u);
    EXPECT_TRUE(other.blocks.empty());
    iExceptionManager().start("Controllo dati", &data, 1, {"tWallCheck"});
    EXPECT_EQ(display.blocks.size(), 1u);
    EXPECT_EQ(other.blocks.size(), 1u);

    // A manager whose layers manager is gone, and one made when there is none, report to no
    // display and still run.
    iExceptionManager orphan(second.get());
    second.reset();
    layers.reset();
    ASSERT_EQ(iLayersManager::getInstance(), nullptr);
    resetLog();
    orphan.start("Calcolo", &data, 1, {"tWallCheck"});
    iExceptionManager(nullptr).start("Calcolo", nullptr, 1, {"tAnchorCheck"});
    EXPECT_EQ(events(), (Events{"run(tWallCheck,Calcolo 1)", "run(tAnchorCheck,null)"}));
    EXPECT_EQ(display.blocks.size(), 1u);
    EXPECT_EQ(other.blocks.size(), 1u);
}

TEST_F(CheckRun, BlocksOutliveTheManagerUntilTheNextRun) {
    plans()["tWallCheck"] = {{2, 1}};
    const int created = createdBlocks();
    run(3 /* errors: no post checks */);
    const int blocks = int(allChecks.size());
    EXPECT_EQ(createdBlocks() - created, blocks);
    // The manager is gone; the display can still read every block it was given.
    ASSERT_EQ(liveBlocks(), blocks);
    ASSERT_EQ(display.blocks.size(), std::size_t(blocks));
    EXPECT_EQ(display.blocks[1]->getClassName(), std::string("tWallCheck"));
    EXPECT_EQ(display.blocks[1]->getNumItems(), 2);
    EXPECT_EQ(display.blocks[1]->getItems()[0].getId(), "tWallCheck::2");
    EXPECT_EQ(display.blocks[1]->getTitle(), "Check tWallCheck");
    // Objects of registered names that are no check blocks were created and deleted at once.
    EXPECT_EQ(liveOthers(), 0);

    // The next run of another manager first clears the display, while the blocks still live,
    // then deletes them, once each (the counter would go below zero, and AddressSanitizer would
    // report a second delete).
    display.liveAtClear.clear();
    iExceptionManager().start("Calcolo", &data, 0, {});
    EXPECT_EQ(display.liveAtClear, std::vector<int>{blocks});
    EXPECT_EQ(liveBlocks(), 0);
    iExceptionManager().clear();
    EXPECT_EQ(liveBlocks(), 0);

    // A post check's block is kept the same way.
    resetLog();
    run(3, {"tCalcExec"});
    EXPECT_EQ(liveBlocks(), 1);
    iExceptionManager().clear();
    EXPECT_EQ(liveBlocks(), 0);
}

TEST_F(CheckRun, NameThatGivesNoCheckBlockIsSkipped) {
    const int others = createdOthers();
    run(1);
    // "tNotABlock" was created in each run and deleted at once; "iNodeGroup" (a document object)
    // and "tNoSuchCheck" gave nothing to run either.
    EXPECT_EQ(createdOthers() - others, 1);
    EXPECT_EQ(liveOthers(), 0);
    for (iExceptionBlock* block : display.blocks)
        EXPECT_TRUE(Kestrum::isClassOf(block->getClassName(), "tCheckBase")) << block->getClassName();
    EXPECT_EQ(display.blocks.size(), allChecks.size());
}

TEST_F(CheckRun, CheckThatStartsARunKeepsItsOwnBlock) {
    // The report post check starts a data check while it runs, as a calculation may: the inner
    // run clears the blocks that came before, but not the one still running.
    plans()["tReportPost"].nest = true;
    run(3, {"tAnchorCheck", "tReportPost"});
    EXPECT_EQ(events(),
              (Events{"clear", "start(Calcolo)", "sigStarted", "handleBlock(tAnchorCheck,Calcolo 1)",
                      "run(tAnchorCheck,Calcolo 1)", "handleBlock(tReportPost,Calcolo 1)",
                      "run(tReportPost,Calcolo 1)", "clear", "start(Controllo dati)",
                      "handleBlock(tWallCheck,null)", "run(tWallCheck,null)", "end", "sigEnded", "end"}));
    // The anchor check's block went with the inner clear; the wall check's and the report's
    // remain, and the report went on pushing after the inner run.
    EXPECT_EQ(liveBlocks(), 2);
    ASSERT_EQ(display.blocks.size(), 3u);
    EXPECT_EQ(display.blocks[1]->getClassName(), std::string("tReportPost"));
    EXPECT_EQ(display.blocks[1]->getNumInformations(), 1);
}

} // namespace
