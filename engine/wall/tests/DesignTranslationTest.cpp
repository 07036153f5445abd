// The texts of the reinforcement reader and of the anchor messages go through iTranslate.
// Binding a catalogue is process-wide, so this test has its own executable.

#include "DesignTestSupport.h"

#include "engine/wall/model/xAnchorResults.h"
#include "engine/wall/model/xReinforcement.h"
#include "translation/Lingwe.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace dastel_test;

namespace {

// Compiles tests/Vesk-design.po into <localeDir>/it/LC_MESSAGES/Vesk.mo.
void compileCatalogue(const QString& localeDir) {
    const char* msgfmtEnv = std::getenv("MSGFMT");
    const char* fixturesEnv = std::getenv("DASTEL_FIXTURES");
    ASSERT_TRUE(msgfmtEnv && *msgfmtEnv && fixturesEnv && *fixturesEnv)
        << "MSGFMT and DASTEL_FIXTURES are set by ctest";
    std::string msgfmt = msgfmtEnv;
    const QString folder = localeDir + "/it/LC_MESSAGES";
    ASSERT_TRUE(QDir().mkpath(folder));
    std::string output = folder.toStdString() + "/Vesk.mo";
    std::string input = std::string(fixturesEnv) + "/Vesk-design.po";
    std::string dashO = "-o";
    char* argv[] = {msgfmt.data(), dashO.data(), output.data(), input.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, msgfmt.c_str(), nullptr, nullptr, argv, environ), 0) << msgfmt;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "msgfmt failed on " << input;
}

TEST(DesignTranslation, ReaderErrorAndAnchorMessage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(compileCatalogue(dir.path()));
    // gettext ignores LANGUAGE in the "C" locale.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "it", 1);
    iSetLocalePath(dir.path());
    iBindLocale("Vesk");
    ASSERT_STREQ(iTranslate(", sf="), ", SF=") << "the catalogue is not active";

    const std::string bytes = framed(2, [](outstream& os) { os << 1 << std::string("xReinfBox"); });
    xReinforcement list;
    Reader r(bytes);
    try {
        list.pub_read(r.is);
        FAIL() << "an unknown section class must be refused";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "unknown reinforcement class");
    }

    osg::ref_ptr<anchorCheckInfo> m = new anchorCheckInfo;
    m->isStructural = false;
    m->combName = "A";
    m->sf = 0.85;
    m->headDepth = 2500;
    EXPECT_EQ(m->getString(), "Anchor pull-out check failed comb:A, SF=0.85, depth=2500");
}

} // namespace
