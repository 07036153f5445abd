// Start-up callbacks around the loading of plug-in R.

#include "framework/gui/shell/iAppInitCallBack.h"
#include "framework/gui/shell/tests/LoaderTest.h"
#include "platform/os/tests/TestPaths.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <string>

using Lines = std::vector<std::string>;

namespace {
// Writes one line per call, and adds a suffix for each part of the callback's state that is not as
// expected. A correct call gives just "appInit tInitFirst", so comparing whole lines in the test
// also checks the first-time flag, the application and the plug-in list.
void logCall(const char* call, const iAppInitCallBack& callBack) {
    std::string line = std::string(call) + " " + callBack.getClassName();
    if (!callBack.isFirstTime())
        line += " not first";
    if (callBack.getApplication() != &testApplication())
        line += " without application";
    if (callBack.getPlugins() != iApplication::getPluginList())
        line += " without plug-ins";
    pluginLog(line.c_str());
}
} // namespace

// Registers tInitLate while the pass runs.
class tInitFirst : public iAppInitCallBack {
    KESTRUM_DECLARE(tInitFirst, iAppInitCallBack, 1)
public:
    bool appInit() override {
        logCall("appInit", *this);
        // The result is not looked at here; the registration shows in the log, as tInitLate gets
        // its own appInit line in the same pass.
        iApplication::registerAppInitCallBack("tInitLate");
        return true;
    }
    void appPostInit() override { logCall("appPostInit", *this); }
};
KESTRUM_REGISTER(tInitFirst)

class tInitFails : public iAppInitCallBack {
    KESTRUM_DECLARE(tInitFails, iAppInitCallBack, 1)
public:
    // This class does not override appPostInit, so it writes no line in the post pass, and its
    // absence from that log says nothing about whether it was called.
    bool appInit() override {
        logCall("appInit", *this);
        return false;
    }
};
KESTRUM_REGISTER(tInitFails)

class tInitLate : public iAppInitCallBack {
    KESTRUM_DECLARE(tInitLate, iAppInitCallBack, 1)
public:
    bool appInit() override {
        logCall("appInit", *this);
        return true;
    }
    void appPostInit() override { logCall("appPostInit", *this); }
};
KESTRUM_REGISTER(tInitLate)

// Registered after the loading: it only gets the post call.
class tInitAfter : public iAppInitCallBack {
    KESTRUM_DECLARE(tInitAfter, iAppInitCallBack, 1)
public:
    // Logged although no call is expected: if one came, the extra line would break the exact
    // comparison of the log.
    bool appInit() override {
        logCall("appInit", *this);
        return true;
    }
    void appPostInit() override { logCall("appPostInit", *this); }
};
KESTRUM_REGISTER(tInitAfter)

// A registered class that is no start-up callback: made, found wanting and destroyed.
class tNotACallBack : public Kestrum {
    KESTRUM_DECLARE(tNotACallBack, Kestrum, 1)
public:
    // Both ends of the object's life are logged, which shows that each pass makes its own object
    // and destroys it before going on to the next callback.
    tNotACallBack() { pluginLog("made tNotACallBack"); }
    ~tNotACallBack() override { pluginLog("gone tNotACallBack"); }
};
KESTRUM_REGISTER(tNotACallBack)

namespace {
struct Registration {
    const char* name;
    bool expected;
    const char* what;
};
// The order matters twice. The second tInitFirst is refused only because the first one stands
// before it, and the accepted names run in this order during the pass.
const Registration registrations[] = {
    {"tNoSuchClass", false, "a class the registry does not know"},
    {nullptr, false, "no name"},
    {"", false, "an empty name"},
    {"tInitFirst", true, "a callback class"},
    {"tInitFirst", false, "the same name again"},
    {"tInitFails", true, "a callback that fails"},
    {"tNotACallBack", true, "a registered class that is no callback"},
};
// Empty means that nothing has been registered yet; registerOnce relies on this.
std::vector<bool> g_results;

// Either test may run first or alone, so both call this. Registering again would give false for
// tInitFirst, which is why the results of the first round are kept and compared later.
void registerOnce() {
    if (!g_results.empty())
        return;
    for (const Registration& r : registrations)
        g_results.push_back(iApplication::registerAppInitCallBack(r.name));
}
} // namespace

void loaderTestBeforeApplication() {}

void loaderTestAfterApplication(iApplication&) {
    iApplication::addPluginsPath(QString::fromStdString(vesk_test::binaryPath(TEST_PLUGIN_FOLDER)));
}

TEST(LoaderAppInit, RegistrationRefusesUnknownClassesAndRepeatedNames) {
    registerOnce();
    for (std::size_t i = 0; i < std::size(registrations); ++i)
        EXPECT_EQ(g_results[i], registrations[i].expected) << registrations[i].what;
}

TEST(LoaderAppInit, CallbacksRunBetweenPreInitAndInitAndAFailureEndsTheEventLoopWithOne) {
    registerOnce();
    // No observer is passed, so the log holds only lines from the plug-in and the callbacks.
    testApplication().findAndLoadPlugins(testArgc(), testArgv(), nullptr);
    EXPECT_EQ(pluginLogLines(), (Lines{"load R", "pre R",
                                       "appInit tInitFirst", "appInit tInitFails", "made tNotACallBack",
                                       "gone tNotACallBack",
                                       // registered during the pass, and reached by it
                                       "appInit tInitLate",
                                       // the failure did not stop the loading
                                       "init R", "post R"}));
    ASSERT_EQ(iApplication::getPluginList()->size(), 1u);

    // Events processed outside any loop (a splash screen repainting) do not use the request up.
    QCoreApplication::processEvents();
    // The event loop, once it runs, ends at once with 1 (the guard would end it with 0).
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(0); });
    guard.start(10000);
    // The guard turns a missing exit request into a result of 0 after ten seconds, where the test
    // would otherwise hang.
    EXPECT_EQ(testApplication().exec(), 1);

    // Drops the lines of the loading, so that the next comparison sees the post pass alone.
    clearPluginLog();
    ASSERT_TRUE(iApplication::registerAppInitCallBack("tInitAfter"));
    testApplication().postInitialize();
    // The post calls follow the order of registration: tInitLate joined during the loading and so
    // comes before tInitAfter.
    EXPECT_EQ(pluginLogLines(), (Lines{"appPostInit tInitFirst", "made tNotACallBack", "gone tNotACallBack",
                                       "appPostInit tInitLate", "appPostInit tInitAfter"}));
}
