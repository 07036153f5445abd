/*
 * Exercises the path and temporary-folder functions on real files, links and permissions in
 * scratch folders. ScopedEnv and ScopedUmask change settings of the whole process and put them
 * back when they go out of scope, so tests do not affect each other as long as they run one after
 * another in a process. FallbackTemp combines such guards to steer privateTempDir past TEMP and
 * TMP into its fallback. Results are checked by return value and, where permissions matter, by the
 * mode found on disk.
 */
#include "platform/os/VeskOs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace vesk::os;

// Sets (or unsets, with nullopt) an environment variable for the life of the object.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; string literals
    // do.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            // The old value is copied before the change, because setenv and unsetenv may
            // invalidate what getenv returned.
            old_ = old;
        }
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    // Unset and empty stay distinct: a variable that was absent is removed again, while one that
    // was empty is set back to "".
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class ScopedUmask {
public:
    // umask returns the previous mask while setting the new one, so a single call does both.
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

// lstat reports on a link itself rather than its target. If it fails, the test is marked failed
// and the zeroed structure gives mode 0.
mode_t modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

// Environment with neither TEMP nor TMP, and QDir::tempPath() in a scratch folder.
struct FallbackTemp {
    // Must stay the first member: tmpdir and expected are initialised from its path. Destruction
    // runs in reverse, so the variables are restored before the folder is removed.
    QTemporaryDir scratch;
    ScopedEnv temp{"TEMP", std::nullopt};
    ScopedEnv tmp{"TMP", std::nullopt};
    // QDir::tempPath() takes its folder from TMPDIR on Unix.
    ScopedEnv tmpdir{"TMPDIR", scratch.path().toStdString()};
    QString expected = scratch.path() + "/Vesk-" + QString::number(::geteuid());
};

TEST(VeskOs, ExecutablePathIsThisTestBinary) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(executablePath().toStdString(), self.string());
    // Ties the test to the name of its program; renaming that needs a change here.
    EXPECT_EQ(QFileInfo(executablePath()).fileName(), "vesk_os_tests");
    EXPECT_EQ(executableDir().toStdString(), self.parent_path().string());
}

TEST(VeskOs, TempDirPrefersTempThenTmp) {
    struct Case {
        std::optional<std::string> temp, tmp;
        QString expected;
    };
    // These folders need not exist, since a path taken from a variable is returned without
    // touching the disk. The second row also shows the trailing slash being removed.
    const Case cases[] = {
        {"/data/t1", "/data/t2", "/data/t1"},
        {std::nullopt, "/data/t2/", "/data/t2"},
        {"", "/data/t2", "/data/t2"}, // an empty TEMP counts as unset
    };
    for (const Case& c : cases) {
        ScopedEnv temp("TEMP", c.temp);
        ScopedEnv tmp("TMP", c.tmp);
        EXPECT_EQ(privateTempDir("Vesk"), c.expected);
    }
}

TEST(VeskOs, FallbackTempDirIsCreatedPrivateEvenUnderRestrictiveUmask) {
    FallbackTemp env;
    // Set after the scratch folder exists, which therefore stays writable. Under this mask mkdir
    // turns 0700 into 0500, and only the later fchmod brings back the write permission.
    ScopedUmask mask(0277); // would leave the folder read-only for its owner
    EXPECT_EQ(privateTempDir("Vesk"), env.expected);
    EXPECT_TRUE(QFileInfo(env.expected).isDir());
    EXPECT_EQ(modeOf(env.expected), 0700u);
    // This time mkdir fails with EEXIST, and the folder passes the checks as it stands.
    EXPECT_EQ(privateTempDir("Vesk"), env.expected); // second call reuses it
}

TEST(VeskOs, FallbackTempDirOpenToOthersIsNarrowed) {
    FallbackTemp env;
    ASSERT_TRUE(QDir().mkdir(env.expected));
    // Set explicitly, because the mode given by mkdir depends on the umask of whoever runs the
    // tests.
    ASSERT_EQ(::chmod(QFile::encodeName(env.expected).constData(), 0777), 0);
    EXPECT_EQ(privateTempDir("Vesk"), env.expected);
    EXPECT_EQ(modeOf(env.expected), 0700u);
}

TEST(VeskOs, FallbackTempDirThatIsNotAPrivateFolderIsRefused) {
    {
        FallbackTemp env; // a symbolic link to a folder of someone else's choosing
        const QString elsewhere = env.scratch.path() + "/elsewhere";
        ASSERT_TRUE(QDir().mkdir(elsewhere));
        ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0777), 0);
        ASSERT_TRUE(QFile::link(elsewhere, env.expected));
        EXPECT_TRUE(privateTempDir("Vesk").isEmpty());
        // Had the link been followed, the fchmod would have narrowed this folder to 0700.
        EXPECT_EQ(modeOf(elsewhere), 0777u); // the link's target is left alone
    }
    {
        FallbackTemp env; // a plain file
        QFile file(env.expected);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        EXPECT_TRUE(privateTempDir("Vesk").isEmpty());
    }
    for (const char* name : {"", "a/b", ".", ".."}) {
        // Needed even for names that are refused: with TEMP or TMP set, the function would return
        // before looking at the name.
        FallbackTemp env;
        EXPECT_TRUE(privateTempDir(name).isEmpty()) << name;
    }
}

TEST(VeskOs, FallbackTempDirOfAnotherUserIsRefused) {
    // Giving a folder away with chown takes root's rights, so other users skip this test.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make a folder owned by another user";
    }
    FallbackTemp env;
    ASSERT_TRUE(QDir().mkdir(env.expected));
    // The id only has to differ from the effective user, which is 0 here. The mode is then set to
    // 0700, so ownership is the only ground left for refusal.
    ASSERT_EQ(::chown(QFile::encodeName(env.expected).constData(), 65534, 65534), 0);
    ::chmod(QFile::encodeName(env.expected).constData(), 0700);
    EXPECT_TRUE(privateTempDir("Vesk").isEmpty());
}

TEST(VeskOs, ExclusiveFilesAreNewPrivateAndDistinct) {
    QTemporaryDir dir;
    // With nothing masked out, the 0600 found below must come from the function itself.
    ScopedUmask mask(0);
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString path = createExclusiveFile(dir.path(), "iUR", ".iur");
        ASSERT_FALSE(path.isEmpty());
        const QFileInfo info(path);
        EXPECT_EQ(info.absolutePath(), dir.path());
        EXPECT_TRUE(info.fileName().startsWith("iUR") && info.fileName().endsWith(".iur"));
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_TRUE(isInsideDir(path, dir.path()));
        seen.insert(path);
    }
    // A set drops duplicates, so 50 entries mean 50 different names.
    EXPECT_EQ(seen.size(), 50);

    // Four refusals: a folder that does not exist, a slash in the prefix, a slash in the suffix,
    // and an empty folder name.
    EXPECT_TRUE(createExclusiveFile(dir.path() + "/missing", "a", ".b").isEmpty());
    EXPECT_TRUE(createExclusiveFile(dir.path(), "../a", "").isEmpty());
    EXPECT_TRUE(createExclusiveFile(dir.path(), "a", "/b").isEmpty());
    EXPECT_TRUE(createExclusiveFile(QString(), "a", "b").isEmpty());
}

TEST(VeskOs, InsideDirResolvesDotDotAndLinks) {
    // Builds a folder "private" with a neighbour "outside", links leading from the first to both,
    // an alias for the folder and a sibling whose name begins with "private".
    QTemporaryDir root;
    const QString dir = root.path() + "/private";
    const QString outside = root.path() + "/outside";
    ASSERT_TRUE(QDir().mkpath(dir + "/sub"));
    ASSERT_TRUE(QDir().mkpath(outside));
    for (const QString& file : {dir + "/a.iurdata", outside + "/x"}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(outside + "/x", dir + "/link-out"));
    ASSERT_TRUE(QFile::link(outside, dir + "/dir-out"));
    ASSERT_TRUE(QFile::link(dir + "/a.iurdata", dir + "/link-in"));
    // The link is made although its target does not exist, which is the case being prepared.
    ASSERT_TRUE(QFile::link(outside + "/gone", dir + "/dangling"));
    ASSERT_TRUE(QFile::link(dir, root.path() + "/alias"));
    ASSERT_TRUE(QDir().mkpath(dir + "-sibling"));

    struct Case {
        QString path;
        QString base;
        bool inside;
    };
    // For "sub/../../outside/new" lstat finds nothing, so the parent is resolved to "outside" and
    // the new name is added, which lands beyond the base. The alias rows pass both as path and as
    // base because both sides are resolved before they are compared. For "missing/new" the parent
    // cannot be resolved, so the answer is false.
    const Case cases[] = {
        {dir + "/a.iurdata", dir, true},
        {dir + "/new.iur", dir, true}, // not created yet
        {dir + "/sub/../a.iurdata", dir, true},
        {dir + "/link-in", dir, true}, // link to a file inside
        {root.path() + "/alias/a.iurdata", dir, true},
        {dir + "/a.iurdata", root.path() + "/alias", true},
        {dir + "/../outside/x", dir, false},
        {dir + "/sub/../../outside/new", dir, false},
        {dir + "/link-out", dir, false},  // link to a file outside
        {dir + "/dir-out/x", dir, false}, // through a linked folder
        {dir + "/dir-out/new", dir, false},
        {dir + "/dangling", dir, false}, // would create a file outside
        {dir, dir, false},               // the folder itself
        {dir + "/", dir, false},
        {dir + "/.", dir, false},
        {dir + "/sub/..", dir, false},
        {dir + "-sibling/x", dir, false}, // shares the folder's name as a prefix
        {dir + "/missing/new", dir, false},
        {outside + "/x", dir + "/missing", false},
        {QString(), dir, false},
        {dir + "/a.iurdata", QString(), false},
    };
    for (const Case& c : cases) {
        // The message names both paths, since the rows carry no label of their own.
        EXPECT_EQ(isInsideDir(c.path, c.base), c.inside)
            << c.path.toStdString() << " in " << c.base.toStdString();
    }
}

} // namespace
