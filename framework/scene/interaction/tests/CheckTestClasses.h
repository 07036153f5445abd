#pragma once
// Small check classes and a recording display for the check-manager tests.
//
// Every test check derives from tCheckBase: when it runs it records "run(<class>,<data name>)"
// in the shared event log and pushes the items that the test planned for its class. The
// recording display and the manager's signals write to the same log, so one list shows the
// whole order of a run.
//
// Registrations last for the process, so every test works with one set, made once by
// registerTestChecks():
//   checks      "Vorlak::StratigraphyCheck": tStratigraphyCheck
//               "Vorlak::PileSPCheck":       tWallCheck, tAnchorCheck, tNotABlock, iNodeGroup,
//                                            tNoSuchCheck (no such class)
//               "Vorlak::CarichiCheck":      tLoadsCheck
//               "Vorlak::ÈCheck":            tLoadsCheck again (a key that sorts last by bytes)
//   post checks "Vorlak::PileSPCalcExec":    tCalcExec, tReportPost
// (registered in this order: keys out of their byte order, names of one key out of
// alphabetical order).

#include "framework/scene/document/iExceptionManagerInterface.h"
#include "framework/scene/interaction/iExceptionBlock.h"
#include "framework/scene/interaction/iExceptionManager.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace checks_test {

// The shared event log.
std::vector<std::string>& events();

// What a test check class does when it runs: pushes items of these types in order, then
// cancels; or, with `nest`, starts a data check of tWallCheck and then pushes one information.
struct Plan {
    std::vector<int> types;
    bool cancel = false;
    bool nest = false;
};
std::map<std::string, Plan>& plans();

// Live and created test blocks; live tNotABlock objects.
int& liveBlocks();
int& createdBlocks();
int& liveOthers();
int& createdOthers();
// The blocks in the order their checks ran.
std::vector<iExceptionBlock*>& ranBlocks();

// Registers the set above once; gives the results of the calls of that first time, in order:
// the registrations listed, then a repeated name under one key (check and post check), a null
// and an empty name.
const std::vector<bool>& registerTestChecks();

// A test resets the log, the plans and the list of blocks that ran.
void resetLog();

// The name of the data object, "null" for none.
std::string dataName(const Kestrum* data);

} // namespace checks_test

class tCheckBase : public iExceptionBlock {
    KESTRUM_DECLARE(tCheckBase, iExceptionBlock, 1)

public:
    tCheckBase();
    ~tCheckBase() override;
    void handleExceptions() override;
    std::string getTitle() override;
};

#define T_CHECK_CLASS(Name)                                                                                  \
    class Name : public tCheckBase {                                                                         \
        KESTRUM_DECLARE(Name, tCheckBase, 1)                                                                 \
    };

T_CHECK_CLASS(tStratigraphyCheck)
T_CHECK_CLASS(tWallCheck)
T_CHECK_CLASS(tAnchorCheck)
T_CHECK_CLASS(tLoadsCheck)
T_CHECK_CLASS(tCalcExec)
T_CHECK_CLASS(tReportPost)

// A registry class that is no check block.
class tNotABlock : public Kestrum {
    KESTRUM_DECLARE(tNotABlock, Kestrum, 1)

public:
    tNotABlock();
    ~tNotABlock() override;
};

// Records clear, start(title), handleBlock(class,data name) and end in the event log, and keeps
// the blocks it was given.
class tRecordingDisplay : public iExceptionManagerInterface {
public:
    void start(const std::string& title) override;
    void end() override;
    void clear() override;
    void handleBlock(iExceptionBlock* block) override;

    std::vector<iExceptionBlock*> blocks;
    // Live test blocks at each clear().
    std::vector<int> liveAtClear;
};

// Records the manager's signals in the event log.
class tManagerSpy : public sigslot::has_slots<> {
public:
    void watch(iExceptionManager& manager);
    void started();
    void ended();
};
