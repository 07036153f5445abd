#pragma once
// The check manager: runs the model checks and the calculation.
//
// Plug-ins register check classes and post-check classes by class name under string keys
// ("Vorlak::PileSPCheck", ...). A command makes a manager on the stack and calls start(): every
// registered check class is created by name as an iExceptionBlock, handed to the check-result
// display that the layers manager holds, and run; when the flags ask for post checks and no
// check reported an error, the post-check classes (the calculation) run the same way.
//
// The registries and the blocks of the last run are shared by every manager. The blocks stay
// alive, owned by the manager class, until the next clear(), which every run begins with, so the
// display may keep pointers to them until then.

#include "platform/kestrum/Kestrum.h"
#include "platform/nodwell/sigslot.h"

#include "korrin_export.h"

#include <set>
#include <string>

class iExceptionManagerInterface;
class iLayersManager;

class KORRIN_EXPORT iExceptionManager : public Kestrum {
    KESTRUM_DECLARE(iExceptionManager, Kestrum, 1)

public:
    // Flags of start(): 0 only clears the previous results; any other value runs the checks;
    // the bit RunPostChecks also runs the post checks after a pass without errors.
    static constexpr unsigned int RunChecks = 1;
    static constexpr unsigned int RunPostChecks = 2;

    // Reports to the display of `layersManager`, or of the process-wide layers manager when it
    // is null.
    explicit iExceptionManager(iLayersManager* layersManager = nullptr);
    iExceptionManager(const iExceptionManager&) = delete;
    iExceptionManager& operator=(const iExceptionManager&) = delete;

    // Appends className to the list of `key` (keys run in byte order, the names of one key in
    // registration order). False, changing nothing, when that list already holds the name or
    // the name is null or empty. One class under two keys runs twice.
    static bool registerExceptionHandler(const std::string& key, const char* className);
    static bool registerPostExceptionHandler(const std::string& key, const char* className);

    // One run. Clears the previous results; for flags 0 that is all. Otherwise starts the
    // display with `title`, emits sigStarted, runs every registered check class (only the names
    // in `filter` when it is not empty), then, when flags has RunPostChecks and the checks
    // reported no error, every post-check class (filtered the same way); then ends.
    // A name that cannot be created, or whose object is not an iExceptionBlock, is skipped.
    void start(const std::string& title, Kestrum* data, unsigned int flags,
               const std::set<std::string>& filter = std::set<std::string>());

    // Tells the display to clear, then deletes the blocks of the last run.
    void clear();

    sigslot::signal0<sigslot::multi_threaded_local> sigStarted;
    sigslot::signal0<sigslot::multi_threaded_local> sigEnded;

protected:
    // Emits sigEnded, then tells the display that the run has ended.
    void end();

private:
    // Creates, shows and runs every check class (post-check class when `post`) that passes the
    // filter; returns the number of errors the blocks reported.
    int runBlocks(bool post, const std::set<std::string>& filter, Kestrum* data);
    // The display of the layers manager (never null).
    iExceptionManagerInterface* display() const;
    void slotLayersManagerDestroyed(Kestrum* manager);

    iLayersManager* _layersManager;
};
