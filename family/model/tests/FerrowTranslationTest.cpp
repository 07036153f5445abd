// The family library binds its text domain "Karvo" when it is loaded, and the pile technologies
// are translated through it when their map is first built. The test does not bind the domain
// itself: it only points the already bound domain at a catalogue folder of its own. Binding is
// process-wide, so this test has its own executable.

#include "family/model/mPilesCriterionGroup.h"
#include "platform/os/tests/TestPaths.h"

#include "translation/Lingwe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <string>

#include <libintl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// Compiles tests/<po> into <localeDir>/it/LC_MESSAGES/<domain>.mo.
void compileCatalogue(const QString& localeDir, const std::string& po, const std::string& domain) {
    std::string msgfmt = FERROW_MSGFMT;
    const QString folder = localeDir + "/it/LC_MESSAGES";
    ASSERT_TRUE(QDir().mkpath(folder));
    std::string output = folder.toStdString() + "/" + domain + ".mo";
    std::string input = vesk_test::sourcePath(FERROW_FIXTURES) + "/" + po;
    std::string check = "--check";
    std::string dashO = "-o";
    char* argv[] = {msgfmt.data(), check.data(), dashO.data(), output.data(), input.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, msgfmt.c_str(), nullptr, nullptr, argv, environ), 0) << msgfmt;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "msgfmt failed on " << input;
}

TEST(FamilyTranslation, PileTechnologiesAreTranslatedThroughTheFamilyDomain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(compileCatalogue(dir.path(), "Karvo-it.po", "Karvo"));
    // gettext ignores LANGUAGE in the "C" locale; the locale is set again because the library
    // set it up at load, before this test changed the environment.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANGUAGE", "it", 1);
    std::setlocale(LC_ALL, "");
    bindtextdomain("Karvo", QFile::encodeName(dir.path()).constData());
    ASSERT_STREQ(iTranslate("Pali trivellati"), "Pali trivellati (Karvo)")
        << "the family domain was not bound when the library was loaded";

    const iSimpleMapList* map = mPilesCriterionGroup::getTechPiles();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(*map, (iSimpleMapList{{"Pali infissi (Karvo)", 0},
                                    {"Pali trivellati (Karvo)", 1},
                                    {"Pali ad elica continua (Karvo)", 2}}));
    EXPECT_EQ(mPilesCriterionGroup::getTechPiles(), map);
}

} // namespace
