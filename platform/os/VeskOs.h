#pragma once
// The few operating-system services the rest of the code needs: the running executable's
// path and the private per-user folder for temporary files (undo snapshots, crash-recovery
// markers), with the checks that keep files in that folder ours.

#include "veskos_export.h"

#include <QString>

namespace vesk::os {

// Absolute path of the running executable (from /proc/self/exe); empty when it cannot be read.
VESKOS_EXPORT QString executablePath();

// Folder of the running executable; empty when its path cannot be read.
VESKOS_EXPORT QString executableDir();

// The folder for this user's temporary files: $TEMP, else $TMP, else "<app>-<uid>" inside
// QDir::tempPath(), created with mode 0700. An existing folder of that name is used only when
// it is a real directory (not a symbolic link) owned by this user; one that group or others
// may enter is narrowed to 0700. Returns an empty string (and warns) when no safe folder can
// be had, or when appName is empty or not a plain file name.
VESKOS_EXPORT QString privateTempDir(const QString& appName);

// Creates a new, empty file "<dir>/<prefix><unique part><suffix>" exclusively (it never opens
// a file or link that already exists) with mode 0600, and returns its path; empty on failure,
// or when prefix or suffix contain '/'.
VESKOS_EXPORT QString createExclusiveFile(const QString& dir, const QString& prefix, const QString& suffix);

// True when path, after resolving ".." and every symbolic link, lies strictly inside dir
// (the folder itself does not count). A path that does not exist yet counts when its parent
// folder does and resolves inside dir; a dangling symbolic link never counts. Callers use it
// before deleting, or opening for writing, a path read back from a file.
VESKOS_EXPORT bool isInsideDir(const QString& path, const QString& dir);

} // namespace vesk::os
