// The registries of the local-socket exchange and the server the application object makes.

#include "framework/gui/shell/iIpcClient.h"
#include "framework/gui/shell/iIpcData.h"
#include "framework/gui/shell/iIpcServer.h"
#include "framework/gui/shell/tests/ShellTest.h"

#include <memory>

using IpcRegistry = ShellTest;

TEST_F(IpcRegistry, TheApplicationMakesTheServerNotListening) {
    // getInstance() only looks the server up; it does not make one when there is none.
    EXPECT_EQ(iIpcServer::getInstance(), nullptr);
    makeApplication();
    iIpcServer* server = iIpcServer::getInstance();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->parent(), application.get());
    // Making the server does not start it: the name stays empty until startServer() is called.
    EXPECT_TRUE(iIpcServer::serverName().isEmpty());
    // It goes with the application, and the next application makes the next one.
    makeApplication();
    EXPECT_NE(iIpcServer::getInstance(), nullptr);
    EXPECT_EQ(iIpcServer::getInstance()->parent(), application.get());
    // Ending the application while the wait dialog is open.
    ASSERT_TRUE(QMetaObject::invokeMethod(iIpcServer::getInstance(), "lock"));
    // lock() returns with the dialog still open instead of waiting in it, so the test can go on to
    // end the application.
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    application.reset();
    EXPECT_EQ(iIpcServer::getInstance(), nullptr);
}

TEST_F(IpcRegistry, ASecondRegistrationOfANameIsRefusedAndKeepsTheFirst) {
    struct Registry {
        const char* what;
        // Both registration functions are static and have the same signature, so one loop holds
        // both registries to the same rules.
        bool (*add)(const char*, const char*);
    };
    for (const Registry& registry : {Registry{"data keys", &iIpcServer::registerDataHandler},
                                     Registry{"sender classes", &iIpcClient::registerDataSender}}) {
        SCOPED_TRACE(registry.what);
        // Accepted in both rounds: the two registries do not share their names.
        EXPECT_TRUE(registry.add("SECTION_DATA", "first"));
        EXPECT_FALSE(registry.add("SECTION_DATA", "second"));
        // Repeating the very same pair is refused too, so a false result does not mean that the
        // values differ.
        EXPECT_FALSE(registry.add("SECTION_DATA", "first"));
        // Names are compared exactly.
        EXPECT_TRUE(registry.add("section_data", "second"));
        EXPECT_FALSE(registry.add(nullptr, "second"));
    }
}

TEST_F(IpcRegistry, HandlersAreCreatedByNameAndSendersAreNot) {
    // The caller owns what newClass() returns.
    std::unique_ptr<Kestrum> handler(Kestrum::newClass("iIpcDataHandler"));
    ASSERT_NE(dynamic_cast<iIpcDataHandler*>(handler.get()), nullptr);
    EXPECT_EQ(handler->getClassVersion(), 1);

    // A sender cannot be found or created by name, yet it has a class record and can be
    // constructed directly, as below.
    EXPECT_FALSE(Kestrum::findClass("iIpcDataSender"));
    EXPECT_EQ(Kestrum::newClass("iIpcDataSender"), nullptr);
    iClass* record = iIpcDataSender::staticClass();
    ASSERT_NE(record, nullptr);
    const iIpcDataSender sender;
    EXPECT_EQ(sender.getClass(), record);
    EXPECT_STREQ(sender.getClassName(), "iIpcDataSender");
    EXPECT_STREQ(sender.getParentClassName(), "Kestrum");
    EXPECT_EQ(sender.getClassVersion(), 1);
}
