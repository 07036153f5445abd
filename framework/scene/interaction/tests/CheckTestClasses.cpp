/*
 * Gives the check tests one event log, one table of plans and a few counters, all held in
 * function-local statics. A test registers the classes, resets the log, fills plans() by class
 * name and then runs the manager. The single handleExceptions() serves each check class, because
 * it looks up its plan under the runtime class name. The display and the signal spy append to the
 * same log, so the relative order of their calls can be compared as plain strings.
 */
#include "CheckTestClasses.h"

KESTRUM_REGISTER(tCheckBase)
KESTRUM_REGISTER(tStratigraphyCheck)
KESTRUM_REGISTER(tWallCheck)
KESTRUM_REGISTER(tAnchorCheck)
KESTRUM_REGISTER(tLoadsCheck)
KESTRUM_REGISTER(tCalcExec)
KESTRUM_REGISTER(tReportPost)
KESTRUM_REGISTER(tNotABlock)

namespace checks_test {

std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}

std::map<std::string, Plan>& plans() {
    static std::map<std::string, Plan> p;
    return p;
}

int& liveBlocks() {
    static int n = 0;
    return n;
}

int& createdBlocks() {
    static int n = 0;
    return n;
}

int& liveOthers() {
    static int n = 0;
    return n;
}

int& createdOthers() {
    static int n = 0;
    return n;
}

// Plain pointers: the list keeps no block alive, so an entry may outlast its block.
std::vector<iExceptionBlock*>& ranBlocks() {
    static std::vector<iExceptionBlock*> blocks;
    return blocks;
}

const std::vector<bool>& registerTestChecks() {
    // The lambda runs on the first call only; later calls return the stored results, since
    // repeating the registrations would hit the duplicate case. A braced list is evaluated left to
    // right, so indices 0 to 9 are the listed registrations and 10 to 13 the refused ones. The
    // accented key is split into two literals because the C of "Check" would otherwise be read as
    // another hex digit of the escape.
    static const std::vector<bool> results = [] {
        using M = iExceptionManager;
        return std::vector<bool>{
            M::registerExceptionHandler("Vorlak::StratigraphyCheck", "tStratigraphyCheck"),
            M::registerExceptionHandler("Vorlak::PileSPCheck", "tWallCheck"),
            M::registerExceptionHandler("Vorlak::PileSPCheck", "tAnchorCheck"),
            M::registerExceptionHandler("Vorlak::PileSPCheck", "tNotABlock"),
            M::registerExceptionHandler("Vorlak::PileSPCheck", "iNodeGroup"),
            M::registerExceptionHandler("Vorlak::PileSPCheck", "tNoSuchCheck"),
            M::registerExceptionHandler("Vorlak::CarichiCheck", "tLoadsCheck"),
            M::registerExceptionHandler("Vorlak::\xC3\x88"
                                        "Check",
                                        "tLoadsCheck"),
            M::registerPostExceptionHandler("Vorlak::PileSPCalcExec", "tCalcExec"),
            M::registerPostExceptionHandler("Vorlak::PileSPCalcExec", "tReportPost"),
            // Refused: the same name again under one key, no name.
            M::registerExceptionHandler("Vorlak::PileSPCheck", "tWallCheck"),
            M::registerPostExceptionHandler("Vorlak::PileSPCalcExec", "tCalcExec"),
            M::registerExceptionHandler("Vorlak::PileSPCheck", nullptr),
            M::registerPostExceptionHandler("Vorlak::PileSPCalcExec", ""),
        };
    }();
    return results;
}

// The live and created counters are not reset, so a test that counts blocks has to compare with a
// value taken beforehand.
void resetLog() {
    events().clear();
    plans().clear();
    ranBlocks().clear();
}

std::string dataName(const Kestrum* data) {
    return data ? data->get_name() : std::string("null");
}

} // namespace checks_test

using namespace checks_test;

tCheckBase::tCheckBase() {
    ++liveBlocks();
    ++createdBlocks();
}

tCheckBase::~tCheckBase() {
    --liveBlocks();
}

void tCheckBase::handleExceptions() {
    events().push_back(std::string("run(") + getClassName() + "," + dataName(getDataObject()) + ")");
    ranBlocks().push_back(this);
    // The run is logged before this lookup, so a check without a plan still shows up. find() adds
    // no empty entry to the map.
    const auto plan = plans().find(getClassName());
    if (plan == plans().end())
        return;
    // The id joins class and number: type 1 planned for tWallCheck gives "tWallCheck::1".
    for (int type : plan->second.types) {
        iExceptionItem item(std::string(getClassName()) + "::" + std::to_string(type),
                            iExceptionItem::ItemType(type), nullptr, "finding", "", nullptr);
        pushItem(item);
    }
    if (plan->second.cancel)
        cancel(true);
    // Runs a second manager from inside a running check. The item pushed after it returns shows
    // whether the outer block can still report. A plan for tWallCheck itself must not set nest, or
    // it would start itself again without end.
    if (plan->second.nest) {
        iExceptionManager().start("Controllo dati", nullptr, 1, {"tWallCheck"});
        iExceptionItem item("after", iExceptionItem::Information, nullptr, "still here", "", nullptr);
        pushItem(item);
    }
}

std::string tCheckBase::getTitle() {
    return std::string("Check ") + getClassName();
}

tNotABlock::tNotABlock() {
    ++liveOthers();
    ++createdOthers();
}

tNotABlock::~tNotABlock() {
    --liveOthers();
}

void tRecordingDisplay::start(const std::string& title) {
    events().push_back("start(" + title + ")");
}

void tRecordingDisplay::end() {
    events().push_back("end");
}

void tRecordingDisplay::clear() {
    events().push_back("clear");
    // Taken at the moment of the call, so a test can tell whether blocks still existed when the
    // display was cleared.
    liveAtClear.push_back(liveBlocks());
}

void tRecordingDisplay::handleBlock(iExceptionBlock* block) {
    events().push_back(std::string("handleBlock(") + block->getClassName() + "," +
                       dataName(block->getDataObject()) + ")");
    blocks.push_back(block);
}

void tManagerSpy::watch(iExceptionManager& manager) {
    manager.sigStarted.connect(this, &tManagerSpy::started);
    manager.sigEnded.connect(this, &tManagerSpy::ended);
}

void tManagerSpy::started() {
    events().push_back("sigStarted");
}

void tManagerSpy::ended() {
    events().push_back("sigEnded");
}
