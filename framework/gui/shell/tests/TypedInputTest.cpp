// The typed-input command line with the interactor manager and a tool that logs the points it
// is given.
#include "framework/gui/shell/iCommandLineWidget.h"
#include "framework/gui/shell/tests/WindowTest.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// The local position with each coordinate cut to a whole number, so 1.5 would be logged as 1; the
// tests use whole coordinates to keep the log exact.
std::string pointText(const iIAPoint& p) {
    const osg::Vec3f l = p.getLocalPos();
    return std::to_string(int(l.x())) + "," + std::to_string(int(l.y())) + "," + std::to_string(int(l.z()));
}

} // namespace

// A two-step point tool that logs the points it gets.
class tTypedTool : public iInteractor {
    KESTRUM_DECLARE(tTypedTool, iInteractor, 1)

public:
    tTypedTool() {
        // With two steps the tool still waits for a point after the fixture has clicked the first
        // one, and the typed point becomes the second.
        setNumSteps(2);
        addStep(QStringLiteral("primo punto"), IaPoint3D);
        addStep(QStringLiteral("secondo punto"), IaPoint3D);
    }
    bool move(const iIAPoint& p) override {
        // Logged before the base class acts, so a call is recorded whatever the base makes of it.
        log.push_back("move " + pointText(p));
        return iInteractor::move(p);
    }
    bool click(const iIAPoint& p) override {
        log.push_back("click " + pointText(p));
        return iInteractor::click(p);
    }
    bool release(const iIAPoint& p) override {
        log.push_back("release " + pointText(p));
        return iInteractor::release(p);
    }
    std::vector<std::string> log;
};
KESTRUM_REGISTER(tTypedTool)

namespace {

class TypedInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last input position is static and outlives a test. It is reset here and in TearDown,
        // so that a relative point never starts from the point of another test.
        iInteractor::resetLastInputPos();
        ASSERT_NE(iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"), nullptr);
        manager = std::make_unique<iInteractorManager>();
        manager->setLayersManager(layers.get());
        manager->setInputHandler(&input);
        tool = new tTypedTool;
        ASSERT_TRUE(manager->pushInteractor(tool, true));
        tool->start();
        // The first point, clicked: local (1, 2, 3).
        const iIAPoint p(osg::Vec3f(), osg::Vec3f(), osg::Vec3f(1, 2, 3), osg::Vec3f(1, 2, 3));
        // The same three calls a typed point produces. They leave (1, 2, 3) as the point that
        // relative input starts from.
        tool->move(p);
        tool->click(p);
        tool->release(p);
        // From here on the log holds what was typed and not the prepared click.
        tool->log.clear();
        input.show();
    }
    void TearDown() override {
        manager->setInputHandler(nullptr);
        while (manager->getCount() > 0) {
            // The loop ends only when the count reaches zero, so each pop has to remove its tool;
            // that is why the persistent mark is taken off first.
            manager->getCurrentInteractor()->setPersistent(false);
            manager->popInteractor();
        }
        // The manager goes before the layers manager it points to.
        manager.reset();
        iInteractor::resetLastInputPos();
    }

    std::unique_ptr<iLayersManager> layers{new iLayersManager};
    std::unique_ptr<iInteractorManager> manager;
    tTypedTool* tool = nullptr;
    iIAInputWidget input;
};

} // namespace

TEST_F(TypedInputTest, RelativeInputReachesTheToolAsMoveClickRelease) {
    ASSERT_FALSE(input.isBusy());
    // The first character alone must raise the busy flag, before there is a number to read.
    QTest::keyClicks(&input, "@");
    EXPECT_TRUE(input.isBusy());
    QTest::keyClicks(&input, "10 0");
    EXPECT_EQ(input.text(), "@10 0");
    saveScreenshot(input, "typed_input_line");
    QTest::keyClick(&input, Qt::Key_Return);
    // The offsets are added to the first point: 1 + 10 = 11 and 2 + 0 = 2; the third number is
    // left out and z stays 3.
    const std::vector<std::string> expected = {"move 11,2,3", "click 11,2,3", "release 11,2,3"};
    EXPECT_EQ(tool->log, expected);
    // The manager empties the line once the tool has taken the point.
    EXPECT_TRUE(input.text().isEmpty());
}

TEST_F(TypedInputTest, TextStartingWithLetterLeavesBusyAlone) {
    QTest::keyClicks(&input, "a1");
    EXPECT_FALSE(input.isBusy());
    // The other direction: with the flag already set, a letter does not lower it either.
    input.setBusy(true);
    input.setText(QString());
    QTest::keyClicks(&input, "x");
    EXPECT_TRUE(input.isBusy());
}

TEST_F(TypedInputTest, BusyTable) {
    // The first character typed decides. In " 1" and "-1" the digit comes second and no longer
    // raises the flag.
    const std::pair<const char*, bool> cases[] = {{"7", true}, {".5", true}, {"@", true}, {" 1", false}, {"-1", false}};
    for (const auto& [text, busy] : cases) {
        SCOPED_TRACE(text);
        // Flag and text both carry over from the case before; emptying the line makes the next key
        // its first character again.
        input.setBusy(false);
        input.setText(QString());
        QTest::keyClicks(&input, text);
        EXPECT_EQ(input.isBusy(), busy);
    }
}

TEST_F(TypedInputTest, EnterOnEmptyLineDoesNothing) {
    QTest::keyClick(&input, Qt::Key_Return);
    EXPECT_TRUE(tool->log.empty());
    EXPECT_EQ(manager->getCurrentInteractor(), tool);
}

TEST_F(TypedInputTest, AbsoluteInputEndsTheTool) {
    QTest::keyClicks(&input, "4 5 6");
    // The keypad key, where the other tests press Return, so that both are covered.
    QTest::keyClick(&input, Qt::Key_Enter);
    ASSERT_EQ(tool->log.size(), 3u);
    // Without "@" the numbers are the point itself; added to the first point they would give
    // 5,7,9.
    EXPECT_EQ(tool->log.back(), "release 4,5,6");
}

TEST_F(TypedInputTest, SetDefaultDataFillsAndEmptiesTheLine) {
    // The two escaped bytes are "è" in UTF-8, so this also shows that the text is decoded as
    // UTF-8.
    input.setDefaultData("1.5 2 \xc3\xa8");
    EXPECT_EQ(input.text(), QString::fromUtf8("1.5 2 \xc3\xa8"));
    input.setDefaultData("");
    EXPECT_TRUE(input.text().isEmpty());
}
