#include "translation/Lingwe.h"
#include "platform/os/tests/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

// The binding state is process-wide and only grows, so each test keeps its order-dependent
// steps together; ctest runs every test in a process of its own.

namespace {

// Compiles tests/<po> with msgfmt into <localeDir>/it/LC_MESSAGES/<domain>.mo.
void compileCatalogue(const QString& localeDir, const std::string& po, const std::string& domain) {
    std::string msgfmt = LINGWE_MSGFMT;
    const QString folder = localeDir + "/it/LC_MESSAGES";
    ASSERT_TRUE(QDir().mkpath(folder));
    std::string output = folder.toStdString() + "/" + domain + ".mo";
    std::string input = vesk_test::sourcePath(LINGWE_FIXTURES) + "/" + po;
    std::string check = "--check";
    std::string dashO = "-o";
    char* argv[] = {msgfmt.data(), check.data(), dashO.data(), output.data(), input.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, msgfmt.c_str(), nullptr, nullptr, argv, environ), 0) << msgfmt;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "msgfmt failed on " << input;
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Runs before anything changes the cached folder.
TEST(Lingwe, ExecutableNameAndDefaultLocalePath) {
    // The binary is "lingwe_tests.gtest.bin": the base name ends at the first dot.
    EXPECT_EQ(iGetExecutableName(), "lingwe_tests");
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(iGetLocalePath().toStdString(), self.parent_path().string() + "/locale");
}

TEST(Lingwe, CurrentLocaleIsTheLanguagePartOfLang) {
    const std::pair<std::optional<std::string>, const char*> cases[] = {
        {std::nullopt, "it"},    {"", "it"},           {"it", "it"},
        {"it_IT.UTF-8", "it"},   {"it_IT@euro", "it"}, {"xx_YY.UTF-8", "xx"},
        {"de.ISO-8859-1", "de"}, {"C", "it"},          {"C.UTF-8", "it"},
        {"POSIX", "it"},         {"_IT", "it"}};
    for (const auto& [lang, language] : cases) {
        SCOPED_TRACE(lang.value_or("(unset)"));
        ScopedEnv env("LANG", lang);
        EXPECT_EQ(iGetCurrentLocale().toStdString(), language);
    }
}

TEST(Lingwe, DomainsAreSearchedInBindingOrder) {
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    ASSERT_NO_FATAL_FAILURE(compileCatalogue(first.path(), "Vorlak.po", "Vorlak"));
    ASSERT_NO_FATAL_FAILURE(compileCatalogue(first.path(), "Vesk.po", "Vesk"));
    ASSERT_NO_FATAL_FAILURE(compileCatalogue(first.path(), "Fennic.po", "Fennic"));
    ASSERT_NO_FATAL_FAILURE(compileCatalogue(second.path(), "Karvo.po", "Karvo"));
    ASSERT_NO_FATAL_FAILURE(compileCatalogue(second.path(), "Vorlak-other.po", "Vorlak"));

    // gettext ignores LANGUAGE in the "C" locale, so use a UTF-8 locale every system has.
    ScopedEnv all("LC_ALL", "C.UTF-8");
    ScopedEnv language("LANGUAGE", "it");

    const char* common = "Testo comune";
    EXPECT_EQ(iTranslate(common), common); // nothing bound yet

    iSetLocalePath(first.path());
    EXPECT_EQ(iGetLocalePath(), first.path());
    iBindLocale("Vorlak");
    iBindLocale("Vesk");
    EXPECT_STREQ(iSetLocale(LC_MESSAGES, nullptr), "C.UTF-8"); // taken from the environment
    EXPECT_STREQ(iTextDomain(nullptr), "messages");            // new bindings leave the default

    struct Case {
        const char* text;
        const char* expected; // nullptr: the argument itself comes back
    };
    const Case lookups[] = {
        {"Testo comune", "Testo comune (Vorlak)"}, // in both: the first bound wins
        {"Solo Vorlak", "Solo Vorlak (Vorlak)"},
        {"Solo Vesk", "Solo Vesk (Vesk) è già °"},
        {"Uguale", "Uguale (Vesk)"}, // Vorlak's entry equals its id, so it counts as untranslated
        {"Nessuna traduzione", nullptr},
        {"Solo Fennic", nullptr}, // its catalogue is there, but the domain is not bound
    };
    auto checkLookups = [&](const char* when) {
        for (const Case& c : lookups) {
            const char* result = iTranslate(c.text);
            if (c.expected) {
                EXPECT_STREQ(result, c.expected) << when;
            } else {
                EXPECT_EQ(result, c.text) << when << ": " << result;
            }
        }
    };
    checkLookups("after binding Vorlak and Vesk");

    // gettext answers "" with a catalogue header; iTranslate must not.
    EXPECT_STRNE(dgettext("Vorlak", ""), "");
    EXPECT_STREQ(iTranslate(""), "");

    // Binding again only makes the domain the default: no new folder, no change of order.
    EXPECT_STREQ(iBindTextDomain("Vorlak", second.path().toUtf8().constData()), "Vorlak");
    EXPECT_STREQ(iTextDomain(nullptr), "Vorlak");
    iBindLocale("Vesk");
    EXPECT_STREQ(iTextDomain(nullptr), "Vesk");
    checkLookups("after binding again");

    // A new folder serves later bindings only.
    iSetLocalePath(second.path());
    EXPECT_EQ(iGetLocalePath(), second.path());
    iBindLocale("Karvo");
    iBindLocale("Fennic"); // its catalogue is only in the first folder
    EXPECT_STREQ(iTranslate("Solo Karvo"), "Solo Karvo (Karvo)");
    checkLookups("after moving the folder");

    // A first binding returns gettext's folder for the domain.
    const QByteArray folder = first.path().toUtf8();
    EXPECT_STREQ(iBindTextDomain("Ruvane", folder.constData()), folder.constData());

    // An empty folder is computed again from the executable.
    iSetLocalePath(QString());
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(iGetLocalePath().toStdString(), self.parent_path().string() + "/locale");
}

} // namespace
