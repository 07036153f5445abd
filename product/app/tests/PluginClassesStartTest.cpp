// The real start-up routine in this process with every plug-in of <build>/bin/plugins, on an X
// server of its own with openbox: once start-up ends (just before the event loop) every plug-in
// of the folder is loaded and initialised, the program's log names no plug-in that was dropped,
// and every class name that a table of the libraries or plug-ins registered for use by name
// later (panels, renderers, callbacks, aliases, icons, tool actions, check handlers) is a
// registered class, so that a misspelt row fails here instead of being skipped where it is used.
#include "product/app/veskMain.h"

#include "framework/gui/shell/iApplication.h"
#include "platform/kestrum/KestrumExpected.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace {

QStringList g_pluginWarnings;

void keepPluginWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg && text.startsWith("Plug-in "))
        g_pluginWarnings << text;
    else
        fprintf(stderr, "%s\n", qUtf8Printable(text));
}

// Names the tables give on purpose to classes from outside this system, which no library here
// defines (each table skips them while they are absent): the icons of the family's scenario
// classes of the other products, and the wall's geometry callback and the spectra's
// property-grid callback, which the pile-wall plug-in only names.
const std::vector<std::string> OutsideClasses = {
    "class icon: mScenarioGroup",
    "class icon: mScenarioECGroup",
    "class icon: mScenarioNTC2018Group",
    "geometry callback: pPileSheetPilingGroupCallback",
    "property-grid callback: mPropertyEditorSpettroGCb",
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += "\n  " + line;
    return out;
}

} // namespace

TEST(VeskPluginClasses, EveryPluginStartsAndEveryClassItsTablesNameIsRegistered) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("I_NO_PLUGINS");
    const QDir plugins(QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/bin/plugins");
    const QStringList files = plugins.entryList({"*.so"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    ASSERT_GE(files.size(), 14) << "the plug-ins are built into " << plugins.absolutePath().toStdString();
    qInstallMessageHandler(keepPluginWarnings);

    bool beforeLoopRan = false;
    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        beforeLoopRan = true;
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QStringList started;
        for (const iPlugin& plugin : *iApplication::getPluginList())
            started << plugin.fileName;
        started.sort(Qt::CaseInsensitive);
        EXPECT_EQ(started, files);
        EXPECT_TRUE(g_pluginWarnings.isEmpty()) << g_pluginWarnings.join("\n").toStdString();
        std::vector<std::string> unresolved;
        for (const std::string& name : kestrum::unresolvedExpectedClasses())
            if (std::find(OutsideClasses.begin(), OutsideClasses.end(), name) == OutsideClasses.end())
                unresolved.push_back(name);
        EXPECT_TRUE(unresolved.empty()) << "class names that no registered class answers:" << joined(unresolved);
        // The outside names are still named (else the list above is stale).
        const std::vector<std::string> all = kestrum::unresolvedExpectedClasses();
        for (const std::string& name : OutsideClasses)
            EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;
    };

    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
    EXPECT_TRUE(beforeLoopRan);
    qInstallMessageHandler(nullptr);
}
