#pragma once
// The run sentinel of the crash recovery: one object per process, made when the plug-in library
// is loaded and destroyed when it is unloaded or the process ends. It holds the run marker, a
// small file in the user's settings folder whose first line is the path of the current document
// ("%s\n", written at the start of the file without truncating it, so readers take the first
// line only). Only the orderly end of a run deletes the marker: the application frees its
// plug-ins (the plug-in's free entry point) once its event loop has returned, while the
// application object, the settings folder and the layers manager still exist; the marker is
// deleted, the locks let go and the manager left. Every other end (a crash, a kill, an exit()
// from anywhere: Qt's own when the display goes, a fatal error) leaves the marker, so a marker
// found at start-up means the previous run did not end in order. The destructor, which every
// exit() reaches through the exit handlers, therefore only closes the marker and lets go of the
// locks.
//
// It also holds the two locks of its session: the marker's lock (marker path + ".lock"), held
// while this session owns the marker, and the session lock "iCrashSession_<pid>.lock" in the
// undo snapshot folder, which tells other sessions that this one's snapshots are in use.

#include "platform/kestrum/Kestrum.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <memory>
#include <string>

class QLockFile;
class iLayersManager;

class iCrashSentil : public Kestrum {
    KESTRUM_DECLARE(iCrashSentil, Kestrum, 1)

public:
    // Connects to the current-path signal of the layers manager when one exists.
    iCrashSentil();
    // Closes the marker without deleting it and lets go of the locks: not an orderly end.
    ~iCrashSentil() override;
    iCrashSentil(const iCrashSentil&) = delete;
    iCrashSentil& operator=(const iCrashSentil&) = delete;

    // The process's sentinel.
    static iCrashSentil& instance();

    // Follows the current-path signal of `manager` (null: of none), leaving any earlier one.
    void follow(iLayersManager* manager);

    // Opens the marker at `path` for writing (created, or emptied when it exists); false when it
    // cannot be opened, which leaves the handle empty.
    bool openMarker(const QString& path);
    bool isMarkerOpen() const { return _marker != nullptr; }

    // The end of the run: leaves the layers manager, closes and deletes the marker when it is
    // open, then lets go of the marker's lock and of the session lock. Afterwards the sentinel
    // holds nothing, and a later start-up in the same process opens a marker of its own.
    void release();

    // The locks of this session; the sentinel keeps them until it is released.
    void keepSessionLock(std::unique_ptr<QLockFile> lock);
    void keepMarkerLock(std::unique_ptr<QLockFile> lock);
    bool hasSessionLock() const { return _sessionLock != nullptr; }

    // Slot of the current-path signal: the path becomes the marker's first line.
    void currentPathChanged(const std::string& path);

private:
    std::FILE* _marker = nullptr;
    // The marker's path as the file functions take it, kept for the deletion at the end of the
    // run, when the application object may be gone.
    QByteArray _markerPath;
    std::unique_ptr<QLockFile> _sessionLock;
    std::unique_ptr<QLockFile> _markerLock;
};
