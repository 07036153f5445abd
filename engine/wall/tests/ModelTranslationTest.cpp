// Texts of the engine go through iTranslate: messages when they are built, name tables once,
// at their first call. Binding a catalogue is process-wide, so these tests have their own
// executable.

#include "engine/wall/model/xNameTables.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xRestriction.h"
#include "translation/Lingwe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

std::string requiredEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        ADD_FAILURE() << name << " is not set (the tests are run by ctest)";
        return {};
    }
    return value;
}

// Compiles tests/Vesk-model.po into <localeDir>/it/LC_MESSAGES/Vesk.mo.
void compileCatalogue(const QString& localeDir) {
    std::string msgfmt = requiredEnv("MSGFMT");
    const std::string fixtures = requiredEnv("DASTEL_FIXTURES");
    ASSERT_FALSE(msgfmt.empty() || fixtures.empty());
    const QString folder = localeDir + "/it/LC_MESSAGES";
    ASSERT_TRUE(QDir().mkpath(folder));
    std::string output = folder.toStdString() + "/Vesk.mo";
    std::string input = fixtures + "/Vesk-model.po";
    std::string dashO = "-o";
    char* argv[] = {msgfmt.data(), dashO.data(), output.data(), input.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, msgfmt.c_str(), nullptr, nullptr, argv, environ), 0) << msgfmt;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "msgfmt failed on " << input;
}

TEST(EngineTranslation, TablesKeepTheNamesOfTheirFirstCall) {
    // First calls before any catalogue is bound: the Italian names.
    EXPECT_EQ(xGetChecksTypeMap()->at(CHECK_RIGID_BODY_MOTION), "Atto di moto rigido");
    EXPECT_EQ(xSpringInterval::QlimSpringypeMap()->at(xSpringInterval::QLIM_ULTIMATE), "Ultima");
    EXPECT_EQ(getPredefined_CondName(0), "Permanente strutturali");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(compileCatalogue(dir.path()));
    // gettext ignores LANGUAGE in the "C" locale.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "it", 1);
    iSetLocalePath(dir.path());
    iBindLocale("Vesk");
    ASSERT_STREQ(iTranslate("Atto di moto rigido"), "Rigid-body motion") << "the catalogue is not active";

    // Tables filled before keep their names; a table filled now is translated.
    EXPECT_EQ(xGetChecksTypeMap()->at(CHECK_RIGID_BODY_MOTION), "Atto di moto rigido");
    EXPECT_EQ(xSpringInterval::QlimSpringypeMap()->at(xSpringInterval::QLIM_ULTIMATE), "Ultima");
    EXPECT_EQ(getPredefined_CondName(0), "Permanente strutturali");
    EXPECT_EQ(xGetCombTypeMap()->at(COMB_SEISMIC), "Seismic");

    // Messages translate when they are built and shown; the prefix of a coded message is not
    // translated.
    const xParaError coded(DASTEL_ERR_FEM_NODE_NOT_FOUND, 1, "Combinazione 'A': ");
    EXPECT_EQ(coded.getText(), "Combinazione 'A': FEM node not found");
    EXPECT_EQ(xParaError(DastelErrorType(99), 1).getText(), "Undefined error");
    EXPECT_EQ(predefinedErr().text, "Undefined error");
    EXPECT_EQ(xParaError(std::string("x"), 1, xParaError::TYPE_WARNING).MakeErrStr(), "Warning: x");
    EXPECT_EQ(xParaError(std::string("x"), 1, xParaError::TYPE_INFO).MakeErrStr(), "Informazione: x");
}

} // namespace
