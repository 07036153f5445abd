// The application object's event filter: wheel events, key presses copied to the command line,
// and the pages of the dynamic help.
#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iCommandLineWidget.h"
#include "framework/gui/shell/iMozilla.h"
#include "framework/gui/shell/tests/WindowTest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace {

// Counts the wheel events it gets; it takes no focus.
class WheelRecorder : public QWidget {
public:
    int wheels = 0;

protected:
    // Accepting the event without calling the base class keeps it here; QWidget's own handler
    // ignores wheel events, which would send them on to the parent.
    void wheelEvent(QWheelEvent* event) override {
        ++wheels;
        event->accept();
    }
};

// Sends one wheel notch up to `target`; true when the application delivered it.
bool sendWheel(QWidget* target) {
    // The event is aimed at the widget's centre. Qt counts wheel angles in eighths of a degree, so
    // 120 is 15 degrees, one notch on a common mouse. sendEvent() works synchronously, and its
    // effect can be checked as soon as it returns.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    return QApplication::sendEvent(target, &event);
}

QString appFolder() {
    return QCoreApplication::applicationDirPath();
}

} // namespace

TEST(EventFilterTest, WheelGoesOnlyToFocusedWidgets) {
    struct Case {
        const char* name;
        bool spinBox;
        bool focused;
        bool delivered;
    };
    // The last row shows that focus matters only for widgets that can take it: the recorder has no
    // focus and still gets the wheel.
    const Case cases[] = {
        {"unfocused spin box", true, false, false},
        {"focused spin box", true, true, true},
        {"widget without focus policy", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // Takes the focus in the rows where the spin box must not have it.
        auto* other = new QSpinBox;
        auto* spin = new QSpinBox;
        auto* recorder = new WheelRecorder;
        recorder->setFocusPolicy(Qt::NoFocus);
        recorder->setMinimumSize(50, 50);
        layout->addWidget(other);
        layout->addWidget(spin);
        layout->addWidget(recorder);
        window.show();
        QApplication::setActiveWindow(&window);
        // A widget has keyboard focus only in an active window, so the hasFocus() check below
        // would fail without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        (c.focused ? spin : other)->setFocus();
        ASSERT_EQ(spin->hasFocus(), c.focused);
        if (c.spinBox) {
            sendWheel(spin);
            // A new spin box stands at 0 and one notch up adds 1. In the unfocused row the value
            // stays 0, so both sides of the comparison are false.
            EXPECT_EQ(spin->value() == 1, c.delivered);
        } else {
            sendWheel(recorder);
            EXPECT_EQ(recorder->wheels == 1, c.delivered);
        }
    }
}

TEST(EventFilterTest, ClickOnWidgetWithPageOpensItInVisiblePanels) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* shown = new iDynamicHelp;
    auto* hidden = new iDynamicHelp;
    auto* withPage = new QWidget;
    auto* withoutPage = new QWidget;
    withPage->setMinimumSize(40, 40);
    withoutPage->setMinimumSize(40, 40);
    // The help page is found through this dynamic property, which holds the bare page name without
    // folder or extension.
    withPage->setProperty("idynamichelpurl", QStringLiteral("start"));
    for (QWidget* w : {static_cast<QWidget*>(shown), static_cast<QWidget*>(hidden), withPage, withoutPage})
        layout->addWidget(w);
    iApplication::installHelpHandler(shown);
    iApplication::installHelpHandler(hidden);
    window.show();
    hidden->hide();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(withoutPage, Qt::LeftButton);
    EXPECT_TRUE(shown->browser()->currentAddress().isEmpty());

    QTest::mouseClick(withPage, Qt::LeftButton);
    // A click turns "start" into help/dhelp/start.html under the application folder, with no
    // language folder, unlike the help action in the next test.
    EXPECT_EQ(shown->browser()->currentAddress(), "file://" + appFolder() + "/help/dhelp/start.html");
    EXPECT_TRUE(hidden->browser()->currentAddress().isEmpty());
}

TEST(EventFilterTest, HelpActionOpensPageInLanguageFolder) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* panel = new iDynamicHelp;
    layout->addWidget(panel);
    iApplication::installHelpHandler(panel);
    // A panel destroyed before the action is used is skipped.
    auto* gone = new iDynamicHelp(&window);
    iApplication::installHelpHandler(gone);
    delete gone;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QAction action(QStringLiteral("Avvio"));
    iApplication::addDynamicHelpAction(&action, QStringLiteral("start"));
    // Both values lead to the folder "it": the second is cut at the underscore.
    for (const char* lang : {"it", "it_IT.UTF-8"}) {
        SCOPED_TRACE(lang);
        qputenv("LANG", lang);
        // Empties the address, so the second round cannot pass on the page opened by the first.
        panel->browser()->clearAll();
        action.trigger();
        EXPECT_EQ(panel->browser()->currentAddress(), "file://" + appFolder() + "/help/it/dhelp/start.html");
    }
    // qputenv() changes the environment of the whole process, so later tests would otherwise see
    // the last value of the loop.
    qputenv("LANG", "it");

    // An empty page: not registered, and its use sends nothing.
    QAction blank(QStringLiteral("Vuota"));
    iApplication::addDynamicHelpAction(&blank, QString());
    EXPECT_FALSE(iApplication::dynamicHelpActions().contains(&blank));
    panel->browser()->clearAll();
    blank.trigger();
    EXPECT_TRUE(panel->browser()->currentAddress().isEmpty());
}

TEST(EventFilterTest, HelpActionListKeepsOneEntryAndForgetsDestroyedActions) {
    auto action = std::make_unique<QAction>(QStringLiteral("Avvio"));
    // Kept to compare addresses after the action is gone; it must not be dereferenced from then
    // on.
    QAction* address = action.get();
    iApplication::addDynamicHelpAction(address, QStringLiteral("start"));
    iApplication::addDynamicHelpAction(address, QStringLiteral("altro"));
    EXPECT_EQ(iApplication::dynamicHelpActions().count(address), 1);
    // The second registration neither adds an entry nor replaces the page: "start" stays and
    // "altro" is dropped.
    EXPECT_EQ(address->property("idynamichelpurl").toString(), "start");
    action.reset();
    EXPECT_FALSE(iApplication::dynamicHelpActions().contains(address));
}

TEST(EventFilterTest, HelpLanguageIsTheLanguagePartOfLang) {
    // The language ends at the first "_", "." or "@". "C" names no language and falls back to
    // "it", also when an encoding follows it.
    const std::pair<const char*, const char*> cases[] = {{"it", "it"},       {"it_IT.UTF-8", "it"},
                                                         {"en.UTF-8", "en"}, {"de@euro", "de"},
                                                         {"C", "it"},        {"C.UTF-8", "it"}};
    for (const auto& [lang, folder] : cases) {
        SCOPED_TRACE(lang);
        qputenv("LANG", lang);
        EXPECT_EQ(iApplication::helpLanguage(), folder);
    }
    qputenv("LANG", "it");
}

TEST(EventFilterTest, KeyPressesOnTargetClassesReachTheFirstVisibleCommandLine) {
    // Installed twice on purpose: the list must hold the name once. Names are compared with case,
    // so "qlineedit" does not match.
    iCommandLineWidget::installTargetClass("QLineEdit");
    iCommandLineWidget::installTargetClass("QLineEdit");
    const std::vector<std::string> targets = iCommandLineWidget::targetClasses();
    EXPECT_EQ(std::count(targets.begin(), targets.end(), "QLineEdit"), 1);
    EXPECT_TRUE(iCommandLineWidget::isTargetClassInstalled("QLineEdit"));
    EXPECT_FALSE(iCommandLineWidget::isTargetClassInstalled("qlineedit"));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new iCommandLineWidget;
    auto* second = new iCommandLineWidget;
    auto* target = new QLineEdit;
    auto* other = new QPlainTextEdit;
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(target),
                       static_cast<QWidget*>(other)})
        layout->addWidget(w);
    iApplication::installInputHandler(first);
    iApplication::installInputHandler(second);
    // A second entry for the same command line would show up below as doubled characters, "1122"
    // instead of "12".
    iApplication::installInputHandler(second);
    window.show();
    // With the first command line hidden, the second is the first visible one and should receive
    // the keys.
    first->hide();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::keyClicks(target, "12");
    EXPECT_EQ(target->text(), "12");
    EXPECT_EQ(second->text(), "12");
    EXPECT_TRUE(first->text().isEmpty());

    // QPlainTextEdit was not installed as a target class here, so its keys stay in the editor and
    // the command line keeps "12".
    QTest::keyClicks(other, "ab");
    EXPECT_EQ(other->toPlainText(), "ab");
    EXPECT_EQ(second->text(), "12");
    EXPECT_TRUE(first->text().isEmpty());
    saveScreenshot(window, "command_line_forwarding");
}

TEST(EventFilterTest, DestroyedCommandLineIsSkipped) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* gone = new iCommandLineWidget;
    auto* kept = new iCommandLineWidget;
    auto* target = new QLineEdit;
    layout->addWidget(gone);
    layout->addWidget(kept);
    layout->addWidget(target);
    // Repeated here so that the test also works when it is run alone.
    iCommandLineWidget::installTargetClass("QLineEdit");
    iApplication::installInputHandler(gone);
    iApplication::installInputHandler(kept);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Deleted after it was installed and while it stood ahead of the other, so the filter has to
    // pass over it to reach kept.
    delete gone;
    QTest::keyClicks(target, "7");
    EXPECT_EQ(kept->text(), "7");
}
