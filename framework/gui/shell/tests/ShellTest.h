#pragma once
// The fixture of the shell tests: a fresh HOME and LANG "it" for each test, and an application
// object made by the test with the information record it needs.

#include "framework/gui/shell/iApplication.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <QStringList>
#include <QVariant>

#include <memory>
#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (int i = 0; i < list.size(); ++i)
        *out << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *out << '}';
}
inline void PrintTo(const QVariant& value, std::ostream* out) {
    *out << (value.isValid() ? value.typeName() : "invalid") << '(' << value.toString().toStdString() << ')';
}

class ShellTest : public testing::Test {
protected:
    ShellTest() {
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("LANG", "it");
    }
    ~ShellTest() override { application.reset(); }

    // Replaces the application object by one made with this record.
    void makeApplication(const iPluginInfoData& info) {
        application.reset();
        record = info;
        application = std::make_unique<iApplication>(argc, argv, &record);
    }
    void makeApplication() { makeApplication({"Vesk", "1.0.4", "Modellazione e calcolo paratie", "Tovask", "https://vesk.example"}); }

    QTemporaryDir home;
    iPluginInfoData record{};
    int argc = 1;
    char programName[32] = "ambrel_shell_tests";
    char* argv[2] = {programName, nullptr};
    std::unique_ptr<iApplication> application;
};
