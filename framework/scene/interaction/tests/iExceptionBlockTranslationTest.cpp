// The texts of a cancelled block go through the bound catalogues. The catalogue has a domain of
// its own, which iTranslate consults like the framework's, so that it does not matter whether
// the library bound its domain when it was loaded. Binding is process-wide: this test has its own
// executable.

#include "framework/scene/interaction/iExceptionBlock.h"
#include "platform/os/tests/TestPaths.h"

#include "translation/Lingwe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Compiles tests/<po> into <localeDir>/it/LC_MESSAGES/<domain>.mo.
void compileCatalogue(const QString& localeDir, const std::string& po, const std::string& domain) {
    std::string msgfmt = KORRIN_MSGFMT;
    const QString folder = localeDir + "/it/LC_MESSAGES";
    ASSERT_TRUE(QDir().mkpath(folder));
    std::string output = folder.toStdString() + "/" + domain + ".mo";
    std::string input = vesk_test::sourcePath(KORRIN_FIXTURES) + "/" + po;
    std::string check = "--check";
    std::string dashO = "-o";
    char* argv[] = {msgfmt.data(), check.data(), dashO.data(), output.data(), input.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, msgfmt.c_str(), nullptr, nullptr, argv, environ), 0) << msgfmt;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "msgfmt failed on " << input;
}

TEST(ExceptionBlockTranslation, CancelledItemIsTranslated) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(compileCatalogue(dir.path(), "checks.po", "tKorrinChecks"));
    // gettext ignores LANGUAGE in the "C" locale; the locale is set again in case a library
    // set it up before this test changed the environment.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "it", 1);
    std::setlocale(LC_ALL, "");
    iSetLocalePath(dir.path());
    iBindLocale("tKorrinChecks");
    ASSERT_STREQ(iTranslate("Annullato"), "Cancelled") << "the catalogue is not active";

    iExceptionBlock block;
    block.cancel(true);
    ASSERT_EQ(block.getNumItems(), 1);
    EXPECT_EQ(block.getItems()[0].getId(), "iExceptionBlock::canceled");
    EXPECT_EQ(block.getItems()[0].getMessage(), "Cancelled");
    EXPECT_EQ(block.getItems()[0].getDescription(), "Action cancelled");
}

} // namespace
