// The message table with a catalogue of the domain "Fennic" bound before the first lookup. The
// table keeps the language of its first lookup, so this test has its own executable.

#include "engine/cantilever/common/MessageTable.h"
#include "translation/Lingwe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <string>

#include <libintl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Compiles tests/Fennic-test.po into <folder>/it/LC_MESSAGES/Fennic.mo.
void compileFennicCatalogue(const QString& folder) {
    const char* msgfmtEnv = std::getenv("MSGFMT");
    const char* fixturesEnv = std::getenv("FENNIC_TEST_FIXTURES");
    ASSERT_TRUE(msgfmtEnv && *msgfmtEnv && fixturesEnv && *fixturesEnv)
        << "MSGFMT and FENNIC_TEST_FIXTURES come from ctest";
    const QString messages = folder + "/it/LC_MESSAGES";
    ASSERT_TRUE(QDir().mkpath(messages));
    std::string msgfmt = msgfmtEnv;
    std::string dashO = "-o";
    std::string output = messages.toStdString() + "/Fennic.mo";
    std::string input = std::string(fixturesEnv) + "/Fennic-test.po";
    char* argv[] = {msgfmt.data(), dashO.data(), output.data(), input.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, msgfmt.c_str(), nullptr, nullptr, argv, environ), 0) << msgfmt;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "msgfmt failed on " << input;
}

TEST(MessageTableTranslation, TextsAreTranslatedAtTheFirstLookupExceptTwo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(compileFennicCatalogue(dir.path()));
    // The library bound "Fennic" at load, in the folder beside the executable; point the domain
    // at the test catalogue. gettext ignores LANGUAGE in the "C" locale.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "it", 1);
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_NE(bindtextdomain("Fennic", folder.constData()), nullptr);
    ASSERT_STREQ(iTranslate("parametro correttivo della coesione nullo"), "zero partial factor on cohesion")
        << "the catalogue is not active";

    ASSERT_EQ(fennic::solverCodeTableSize(), 0u) << "nothing looked a code up before";
    mCodeDescription d;
    fennic::solverCodeDescription(7, d);
    EXPECT_EQ(d.Text, "zero partial factor on cohesion");
    EXPECT_EQ(d.Type, mStatusError);
    // 101 and 104 are stored as written, although the catalogue translates them.
    fennic::solverCodeDescription(101, d);
    EXPECT_EQ(d.Text, "verifica disabilitata: controllare i settaggi nei criteri di verifica");
    fennic::solverCodeDescription(104, d);
    EXPECT_EQ(d.Text, "armature compresse, impossibile eseguire la verifica a fessurazione");
    // A text without a translation stays Italian; the fallback is translated at each lookup.
    fennic::solverCodeDescription(0, d);
    EXPECT_EQ(d.Text, "eseguito");
    fennic::solverCodeDescription(112, d);
    EXPECT_EQ(d.Text, "unknown error description!!!");
}

} // namespace
