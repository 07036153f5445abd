/*
 * Finds the running program, provides a per-user temporary folder, creates new files and decides
 * whether a path lies inside a folder. Paths arrive as QString and are turned into native bytes
 * with QFile::encodeName before each system call that takes them. privateTempDir hands its
 * fallback folder to makePrivateDir, while isInsideDir compares two paths that resolvedPath has
 * made canonical. Failure is reported by an empty string or false, and the functions share no
 * state.
 */
#include "platform/os/VeskOs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtGlobal>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk::os {

namespace {

// realpath(3): every "..", "." and symbolic link resolved; nothing when a part is missing.
std::optional<std::string> resolvedPath(const QByteArray& path) {
    // With a null buffer realpath allocates the result itself, so it is copied and then released
    // with free, not delete.
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved) {
        return std::nullopt;
    }
    std::string result(resolved);
    std::free(resolved);
    return result;
}

// The fallback temporary folder must be a real directory of ours that nobody else may enter.
bool makePrivateDir(const QString& dir) {
    const QByteArray native = QFile::encodeName(dir);
    // EEXIST is not a failure here: whatever already bears the name is examined by the checks
    // below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        qWarning("Cannot create the temporary folder %s: %s", native.constData(), std::strerror(errno));
        return false;
    }
    // O_NOFOLLOW: a symbolic link planted under our name is refused, not followed.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        qWarning("The temporary folder %s is not a directory: %s", native.constData(), std::strerror(errno));
        return false;
    }
    struct stat info {};
    // The owner check and the fchmod go through the descriptor, so both concern the directory that
    // was opened, even if the name is replaced meanwhile.
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && info.st_uid != ::geteuid()) {
        qWarning("The temporary folder %s belongs to another user", native.constData());
        ok = false;
    }
    // Narrow loose permissions (and undo what a restrictive umask took away from us).
    if (ok && (info.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
        qWarning("Cannot make the temporary folder %s private: %s", native.constData(), std::strerror(errno));
        ok = false;
    }
    ::close(fd);
    return ok;
}

} // namespace

QString executablePath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

QString executableDir() {
    const QString path = executablePath();
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

QString privateTempDir(const QString& appName) {
    for (const char* variable : {"TEMP", "TMP"}) {
        if (!qEnvironmentVariableIsEmpty(variable)) {
            // Only the spelling is tidied, so "/data/t2/" becomes "/data/t2"; makePrivateDir is
            // applied to the fallback alone.
            return QDir::cleanPath(QFile::decodeName(qgetenv(variable)));
        }
    }
    if (appName.isEmpty() || appName.contains(QLatin1Char('/')) || appName == QLatin1String(".") ||
        appName == QLatin1String("..")) {
        qWarning("Invalid application name for the temporary folder: \"%s\"", qPrintable(appName));
        return {};
    }
    // The user id keeps users who share one temporary folder apart: "Vesk" run by user 1000 gives
    // "Vesk-1000". It is the same effective id that makePrivateDir compares with the owner.
    const QString dir =
        QDir(QDir::tempPath()).filePath(appName + QLatin1Char('-') + QString::number(::geteuid()));
    return makePrivateDir(dir) ? dir : QString();
}

QString createExclusiveFile(const QString& dir, const QString& prefix, const QString& suffix) {
    if (dir.isEmpty() || prefix.contains(QLatin1Char('/')) || suffix.contains(QLatin1Char('/'))) {
        return {};
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The 32-bit random number is written as eight hexadecimal digits padded with zeros, so
        // 0x1a2b becomes "00001a2b".
        const QString unique =
            QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const QString path = QDir(dir).filePath(prefix + unique + suffix);
        const QByteArray native = QFile::encodeName(path);
        // O_EXCL also refuses an existing symbolic link of that name.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const bool ok = ::fchmod(fd, 0600) == 0; // whatever the umask took away
            ::close(fd);
            // The file exists by now, so it is removed again to leave nothing behind on failure.
            if (!ok) {
                ::unlink(native.constData());
                return {};
            }
            return path;
        }
        // Only a name already taken is worth another number; a missing folder, for example, would
        // fail the same way each time.
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

bool isInsideDir(const QString& path, const QString& dir) {
    if (path.isEmpty() || dir.isEmpty()) {
        return false;
    }
    const std::optional<std::string> base = resolvedPath(QFile::encodeName(dir));
    if (!base) {
        return false;
    }
    const QByteArray native = QFile::encodeName(path);
    std::optional<std::string> target;
    struct stat info {};
    // lstat sees a dangling link as existing, so it goes to resolvedPath and fails there. With
    // stat it would look like a file not created yet.
    if (::lstat(native.constData(), &info) == 0) {
        target = resolvedPath(native); // fails for a dangling link
    } else if (errno == ENOENT) {
        // Not there yet: resolve its folder and keep its own name.
        const int slash = native.lastIndexOf('/');
        // "new" has the parent ".", "/new" has "/", and "/a/new" has "/a".
        const QByteArray parent = slash < 0    ? QByteArray(".")
                                  : slash == 0 ? QByteArray("/")
                                               : native.left(slash);
        const QByteArray name = native.mid(slash + 1);
        // Such a last part names no new entry; a missing path with a trailing slash ends up here
        // with an empty name.
        if (name.isEmpty() || name == "." || name == "..") {
            return false;
        }
        if (const std::optional<std::string> folder = resolvedPath(parent)) {
            // The root already is a slash, so it is dropped first: "/" and "new" give "/new", not
            // "//new".
            target = (*folder == "/" ? std::string() : *folder) + '/' + name.toStdString();
        }
    }
    if (!target) {
        return false;
    }
    // The closing slash keeps siblings out: "/t/private/" is no prefix of "/t/private-sibling/x".
    // The size test below rejects the folder itself, also when it is "/".
    const std::string prefix = *base == "/" ? *base : *base + '/';
    return target->size() > prefix.size() && target->compare(0, prefix.size(), prefix) == 0;
}

} // namespace vesk::os
