#pragma once
// Compiles a test catalogue of this folder with msgfmt, for the translation tests.

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <cstdlib>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace dastel_test {

// The value of an environment variable that ctest sets; a missing one fails the test.
inline std::string requiredEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        ADD_FAILURE() << name << " is not set (the tests are run by ctest)";
        return {};
    }
    return value;
}

// Compiles tests/<poFile> into <localeDir>/it/LC_MESSAGES/Vesk.mo.
inline void compileCatalogue(const QString& localeDir, const char* poFile) {
    std::string msgfmt = requiredEnv("MSGFMT");
    const std::string fixtures = requiredEnv("DASTEL_FIXTURES");
    ASSERT_FALSE(msgfmt.empty() || fixtures.empty());
    const QString folder = localeDir + "/it/LC_MESSAGES";
    ASSERT_TRUE(QDir().mkpath(folder));
    std::string output = folder.toStdString() + "/Vesk.mo";
    std::string input = fixtures + "/" + poFile;
    std::string dashO = "-o";
    char* argv[] = {msgfmt.data(), dashO.data(), output.data(), input.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, msgfmt.c_str(), nullptr, nullptr, argv, environ), 0) << msgfmt;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "msgfmt failed on " << input;
}

} // namespace dastel_test
