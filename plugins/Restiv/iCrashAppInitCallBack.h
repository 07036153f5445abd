#pragma once
// The start-up callback of the crash recovery. At the end of the application's start-up it
// looks for the run marker that an abnormal end of the previous run left behind and for the
// undo snapshots of that run; when both are there it asks the user whether to restore the
// newest snapshot (the document after the last edit) in place of the document that was being
// edited. A document saved after that snapshot is not replaced but opened as it is. The file
// that takes the document's name keeps the document's permissions. In every case it then deletes the old snapshots and opens a fresh
// marker for this run (iCrashSentil).
//
// Several sessions may share the snapshot folder and the settings folder. A session whose
// marker is held by another live session does nothing at all; a session that finds another
// live session's lock in the snapshot folder neither asks nor deletes anything.

#include "framework/gui/shell/iAppInitCallBack.h"

class iCrashAppInitCallBack : public iAppInitCallBack {
    KESTRUM_DECLARE(iCrashAppInitCallBack, iAppInitCallBack, 1)

public:
    iCrashAppInitCallBack() = default;
    ~iCrashAppInitCallBack() override = default;

    void appPostInit() override;
};
