#include "plugins/Restiv/iCrashSentil.h"

#include "framework/scene/document/iLayersManager.h"

#include <QFile>
#include <QLockFile>

iCrashSentil::iCrashSentil() {
    follow(iLayersManager::getInstance());
}

iCrashSentil::~iCrashSentil() {
    // Reached by every end of the process that runs the exit handlers (exit() included, which
    // Qt calls when its display goes away), and by an unload without the free entry point: none
    // of them is the orderly end the user asked for, so the marker stays for the next start's
    // offer. Only the handle is closed; the locks go with their objects.
    disconnect_all();
    if (_marker) {
        std::fclose(_marker);
        _marker = nullptr;
    }
}

void iCrashSentil::release() {
    // No path change may reach the marker while it goes.
    disconnect_all();
    if (_marker) {
        std::fclose(_marker);
        _marker = nullptr;
        std::remove(_markerPath.constData());
    }
    // The marker goes before its lock.
    _markerLock.reset();
    _sessionLock.reset();
}

void iCrashSentil::follow(iLayersManager* manager) {
    disconnect_all();
    if (manager)
        manager->fileNameChanged.connect(this, &iCrashSentil::currentPathChanged);
}

bool iCrashSentil::openMarker(const QString& path) {
    if (_marker) {
        std::fclose(_marker);
        _marker = nullptr;
    }
    _markerPath = QFile::encodeName(path);
    _marker = std::fopen(_markerPath.constData(), "w");
    return _marker != nullptr;
}

void iCrashSentil::keepSessionLock(std::unique_ptr<QLockFile> lock) {
    _sessionLock = std::move(lock);
}

void iCrashSentil::keepMarkerLock(std::unique_ptr<QLockFile> lock) {
    _markerLock = std::move(lock);
}

void iCrashSentil::currentPathChanged(const std::string& path) {
    if (!_marker)
        return;
    // A path that would not fit on one line is not recorded: an empty first line sends a
    // recovery to the home folder rather than to a path cut short.
    const bool oneLine = path.find('\n') == std::string::npos && path.find('\r') == std::string::npos;
    std::fseek(_marker, 0, SEEK_SET);
    std::fprintf(_marker, "%s\n", oneLine ? path.c_str() : "");
    std::fflush(_marker);
}
