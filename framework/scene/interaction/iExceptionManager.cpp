#include "framework/scene/interaction/iExceptionManager.h"
#include "platform/kestrum/KestrumExpected.h"

#include "framework/scene/document/iExceptionManagerInterface.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iExceptionBlock.h"

#include <osg/Referenced>
#include <osg/ref_ptr>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

KESTRUM_REGISTER(iExceptionManager)

namespace {

// Key -> class names in registration order. std::string compares its bytes as unsigned
// characters, so the keys run in byte order.
using Registry = std::map<std::string, std::vector<std::string>>;
using BlockList = std::vector<std::unique_ptr<iExceptionBlock>>;

// The state shared by every manager.
struct SharedState {
    Registry checks;
    Registry postChecks;
    BlockList checkBlocks;
    BlockList postBlocks;
};

SharedState& sharedManager() {
    static SharedState state;
    return state;
}

bool registerName(Registry& registry, const std::string& key, const char* className) {
    if (!className || !*className)
        return false;
    std::vector<std::string>& names = registry[key];
    if (std::find(names.begin(), names.end(), className) != names.end())
        return false;
    names.emplace_back(className);
    return true;
}

// A new block of the class, or null when the class cannot be created or is no check block
// (such an object is deleted at once; a reference-counted one through its count).
std::unique_ptr<iExceptionBlock> createBlock(const std::string& className) {
    std::unique_ptr<Kestrum> object(Kestrum::newClass(className));
    if (auto* block = dynamic_cast<iExceptionBlock*>(object.get())) {
        object.release();
        return std::unique_ptr<iExceptionBlock>(block);
    }
    if (auto* counted = dynamic_cast<osg::Referenced*>(object.get())) {
        object.release();
        osg::ref_ptr<osg::Referenced> drop(counted);
    }
    return nullptr;
}

// Hands the block of a running check to its list when the check returns or throws, so that
// the display's pointer to it stays good until the next clear(). While the check runs the
// block is in no list: a run that the check starts itself cannot delete it.
class BlockKeeper {
public:
    BlockKeeper(BlockList& blocks, std::unique_ptr<iExceptionBlock> block)
        : _blocks(blocks), _block(std::move(block)) {}
    ~BlockKeeper() { _blocks.push_back(std::move(_block)); }
    BlockKeeper(const BlockKeeper&) = delete;
    BlockKeeper& operator=(const BlockKeeper&) = delete;

private:
    BlockList& _blocks;
    std::unique_ptr<iExceptionBlock> _block;
};

} // namespace

iExceptionManager::iExceptionManager(iLayersManager* layersManager)
    : _layersManager(layersManager ? layersManager : iLayersManager::getInstance()) {
    if (_layersManager)
        _layersManager->sigDestroyed.connect(this, &iExceptionManager::slotLayersManagerDestroyed);
}

bool iExceptionManager::registerExceptionHandler(const std::string& key, const char* className) {
    if (className)
        kestrum::expectClass(className, "check handler");
    return registerName(sharedManager().checks, key, className);
}

bool iExceptionManager::registerPostExceptionHandler(const std::string& key, const char* className) {
    if (className)
        kestrum::expectClass(className, "post-check handler");
    return registerName(sharedManager().postChecks, key, className);
}

void iExceptionManager::start(const std::string& title, Kestrum* data, unsigned int flags,
                              const std::set<std::string>& filter) {
    clear();
    if (flags == 0)
        return;
    display()->start(title);
    sigStarted();
    const int errors = runBlocks(false, filter, data);
    // The errors of post checks are not counted: every post check runs.
    if ((flags & RunPostChecks) && errors == 0)
        runBlocks(true, filter, data);
    end();
}

void iExceptionManager::clear() {
    display()->clear();
    SharedState& s = sharedManager();
    // Taken out of the lists first: a block's destructor may start or clear a run itself.
    BlockList checks;
    BlockList posts;
    checks.swap(s.checkBlocks);
    posts.swap(s.postBlocks);
}

void iExceptionManager::end() {
    sigEnded();
    display()->end();
}

int iExceptionManager::runBlocks(bool post, const std::set<std::string>& filter, Kestrum* data) {
    SharedState& s = sharedManager();
    BlockList& blocks = post ? s.postBlocks : s.checkBlocks;
    int errors = 0;
    // A copy, so that a check registering classes while it runs does not disturb the walk.
    const Registry classes = post ? s.postChecks : s.checks;
    for (const auto& [key, names] : classes) {
        for (const std::string& name : names) {
            if (!filter.empty() && filter.find(name) == filter.end())
                continue;
            std::unique_ptr<iExceptionBlock> block = createBlock(name);
            if (!block)
                continue;
            iExceptionBlock* running = block.get();
            // The display gets the block with its data object already set.
            running->setDataObject(data);
            BlockKeeper keeper(blocks, std::move(block));
            display()->handleBlock(running);
            running->handleExceptions();
            errors += running->getNumErrors();
        }
    }
    return errors;
}

iExceptionManagerInterface* iExceptionManager::display() const {
    if (_layersManager)
        return _layersManager->getExceptionManagerInterface();
    // No layers manager: a display that shows nothing.
    static iExceptionManagerInterface silent;
    return &silent;
}

void iExceptionManager::slotLayersManagerDestroyed(Kestrum*) {
    _layersManager = nullptr;
}
