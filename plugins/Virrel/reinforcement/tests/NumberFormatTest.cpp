// Number labels: one printf-style format applied to one number, in the "C" conventions under any
// process locale, never cut; formats that do not fit the number give the empty text.

#include "plugins/Virrel/reinforcement/NumberFormat.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A locale that writes a decimal comma, compiled from the system's locale sources into a
// folder of the test (the machine need not have it installed). Empty when that fails.
std::string commaLocale(const QTemporaryDir& folder) {
    QProcess localedef;
    localedef.start("localedef", {"-i", "it_IT", "-f", "UTF-8", QDir(folder.path()).filePath("it_IT.UTF-8")});
    if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit)
        return std::string();
    setenv("LOCPATH", folder.path().toLocal8Bit().constData(), 1);
    const char* name = std::setlocale(LC_ALL, "it_IT.UTF-8");
    return name ? name : "";
}

} // namespace

TEST(NumberFormat, FormatsOneDouble) {
    const std::vector<std::tuple<const char*, double, std::string>> cases = {
        {"%.2f", 2.5, "2.50"},
        {"%.0lf", 0.4, "0"},
        {"%.0f", 0.5, "0"},
        {"%.0f", 1.5, "2"},
        {"L=%.3f m", 1.0, "L=1.000 m"},
        {"%g", 1e6, "1e+06"},
        {"%+08.2f", -3.14159, "-0003.14"},
        {"%E", 0.5, "5.000000E-01"},
        {"100%% %.1f", 7, "100% 7.0"},
        {"%.2f", -0.001, "-0.00"},
        {"no number", 3, "no number"},
        // Formats that do not take one double: nothing.
        {"%d", 1, ""},
        {"%s", 1, ""},
        {"%.2f %.2f", 1, ""},
        {"%*f", 1, ""},
        {"%.*f", 1, ""},
        {"%1$f", 1, ""},
        {"%Lf", 1, ""},
        {"%n", 1, ""},
        {"%", 1, ""},
        {"%.2", 1, ""},
        {nullptr, 1, ""},
    };
    for (const auto& [format, value, expected] : cases)
        EXPECT_EQ(virrel::formatNumber(format, value), expected) << (format ? format : "(null)");
}

TEST(NumberFormat, FormatsOneInt) {
    const std::vector<std::tuple<const char*, int, std::string>> cases = {
        {"%d", 16, "16"}, {"%i", -2, "-2"}, {"%3d|", 5, "  5|"}, {"n=%d", 0, "n=0"},
        {"%f", 16, ""},   {"%ld", 16, ""},  {"%s", 16, ""},      {"%d%d", 1, ""},
    };
    for (const auto& [format, value, expected] : cases)
        EXPECT_EQ(virrel::formatNumber(format, value), expected) << format;
}

TEST(NumberFormat, LongTextIsNotCut) {
    const std::string prefix(300, 'x');
    const std::string format = prefix + "%.3f";
    EXPECT_EQ(virrel::formatNumber(format.c_str(), 1.0), prefix + "1.000");
    EXPECT_EQ(virrel::formatNumber("%.200f", 1.0).size(), 202u);
}

TEST(NumberFormat, LeadingNumber) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"3", 3},   {"0.00", 0}, {"2.50 m", 2.5}, {"  -1.5", -1.5}, {"+4", 4},
        {"abc", 0}, {"", 0},     {"0", 0},        {".5", 0.5},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(virrel::leadingNumber(text), value) << text;
}

TEST(NumberFormat, PointUnderACommaLocale) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Restore {
        ~Restore() {
            std::setlocale(LC_ALL, "C");
            unsetenv("LOCPATH");
        }
    } restore;
    const std::string name = commaLocale(folder);
    ASSERT_FALSE(name.empty()) << "could not build the it_IT.UTF-8 locale with localedef";
    // The process locale writes a comma...
    char plain[32];
    std::snprintf(plain, sizeof plain, "%.2f", 2.5);
    EXPECT_STREQ(plain, "2,50");
    // ...the labels keep the point, and read it back.
    EXPECT_EQ(virrel::formatNumber("%.2f", 2.5), "2.50");
    EXPECT_EQ(virrel::formatNumber("L=%g", 1234.5), "L=1234.5");
    EXPECT_EQ(virrel::leadingNumber("2.50"), 2.5);
    // ...and the process locale is what it was.
    std::snprintf(plain, sizeof plain, "%.1f", 0.5);
    EXPECT_STREQ(plain, "0,5");
}
