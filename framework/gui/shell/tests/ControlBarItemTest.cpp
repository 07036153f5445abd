// The option panels: the strip and its ids, the tool buttons, the repeat and link modes with
// their state keys, the accept/cancel buttons and their type, and panels built without a tool.

#include "framework/gui/shell/tests/ControlBarTest.h"
#include "framework/gui/shell/tests/WindowTest.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {
class PanelTest : public ControlBarFixture {
protected:
    // The panels go before the base fixture is torn down, since they refer to its tools and
    // manager.
    ~PanelTest() override { panels.clear(); }

    // The panel belongs to the panels vector. The returned pointer is good only until
    // panels.clear().
    template <class Panel> Panel* makePanel() {
        auto* panel = new Panel;
        panels.emplace_back(panel);
        return panel;
    }
    // The tool button that shows the action in the panel's tool bar.
    static QToolButton* buttonOf(iOCControlBarItem* panel, QAction* action) {
        // A panel may hold several tool bars, and widgetForAction gives null for a bar that does
        // not show the action, so the search goes on to the next one.
        for (QToolBar* bar : panel->findChildren<QToolBar*>())
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                return button;
        return nullptr;
    }
    static void click(QToolButton* button) {
        // A failed ASSERT leaves only this helper, not the test that called it. The null button is
        // reported and not clicked, and the test goes on.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::vector<std::unique_ptr<iControlBarItem>> panels;
};
} // namespace

TEST_F(PanelTest, InsertedWidgetsCountFromTheFirstItemAfterThePanelsOwn) {
    push<tLinkBarTool>();
    auto* panel = makePanel<tLinkPanel>();
    // Positions given to insertWidget are relative to this count: position 0 is strip index 6
    // here.
    ASSERT_EQ(panel->getLeadingCount(), 6);
    ASSERT_EQ(panel->stripLayout()->count(), 6); // title block, line, "Ripeti", line, "Aggancia", line

    auto* front = new QLabel("front");
    auto* back = new QLabel("back");
    auto* far = new QLabel("far");
    // Traced by strip index: "first" lands at 6, "front" at position 0 pushes it to 7, -1 appends
    // "back" at 8, and 40 is past the end, so "far" goes to 9.
    panel->addWidget(new QLabel("first"), "x");
    panel->insertWidget(0, front, "x");
    panel->insertWidget(-1, back, "b");
    panel->insertWidget(40, far, "f"); // past the end: appended
    const std::vector<QWidget*> strip = stripWidgets(panel);
    ASSERT_EQ(strip.size(), 10u);
    EXPECT_EQ(strip[6], front);
    EXPECT_EQ(strip[8], back);
    EXPECT_EQ(strip[9], far);

    // Ids need not be unique. "front" at index 6 wins over "first" at 7 although "first" was added
    // earlier, so strip order decides and not the order of the calls.
    EXPECT_EQ(panel->findWidget("x"), front); // the front-most of the two
    EXPECT_EQ(panel->findWidget("b"), back);
    EXPECT_EQ(panel->findWidget("none"), nullptr);
    // The panel's own title block and check box were added with the empty id.
    EXPECT_EQ(panel->findWidget(QString()), strip[0]);
    // Index 4 follows from the order title block, line, "Ripeti", line, "Aggancia".
    EXPECT_EQ(strip[4], panel->linkCheckBox());
}

TEST_F(PanelTest, AnActionWithIconAndTextShowsOneToolButtonWithBoth) {
    auto* panel = makePanel<tObjectPanel>();
    QAction* action = panel->addAction(QIcon(":/images/edit.png"), "Prova");
    // This panel class has no items of its own, so the new button is the whole strip and sits at
    // index 0.
    ASSERT_EQ(panel->stripLayout()->count(), 1);
    auto* button = qobject_cast<QToolButton*>(stripWidgets(panel)[0]);
    ASSERT_NE(button, nullptr);
    // The search covers all descendants, so a second button made for the same action would be
    // found even outside the strip.
    EXPECT_EQ(panel->findChildren<QToolButton*>().size(), 1);
    EXPECT_EQ(button->defaultAction(), action);
    EXPECT_EQ(button->text(), "Prova");
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(button->iconSize(), QSize(32, 32));
    EXPECT_EQ(action->parent(), panel);

    // One call gives two things: a separator action for the caller and a sunken vertical frame in
    // the strip.
    QAction* line = panel->addSeparator();
    EXPECT_TRUE(line->isSeparator());
    auto* frame = qobject_cast<QFrame*>(stripWidgets(panel)[1]);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frameStyle(), int(QFrame::VLine) | int(QFrame::Sunken));
}

// Each row acts on one side, the tool or the panel, and checks the other. The call counters catch
// an echo, where a change that came from the tool would make the panel call the tool again.
TEST_F(PanelTest, RepeatAndLinkFollowTheToolAndItsStateFile) {
    struct Case {
        const char* name;
        std::function<void(tLinkBarTool&, tLinkPanel&)> act;
        std::function<void(tLinkBarTool&, tLinkPanel&)> check;
    };
    const Case cases[] = {
        {"checking Ripeti sets the continuous mode",
         [](tLinkBarTool&, tLinkPanel& p) { p.repeatAction()->trigger(); },
         [](tLinkBarTool& t, tLinkPanel&) {
             EXPECT_TRUE(t.isContinuos());
             EXPECT_EQ(t.continuosCalls, 1);
         }},
        {"the mode set elsewhere checks Ripeti with no second call",
         [](tLinkBarTool& t, tLinkPanel&) { t.setContinuos(true); },
         [](tLinkBarTool& t, tLinkPanel& p) {
             EXPECT_TRUE(p.repeatAction()->isChecked());
             // The one call is the setContinuos above. A count of 2 would mean that checking the
             // action had written the mode back to the tool.
             EXPECT_EQ(t.continuosCalls, 1);
         }},
        {"the link mode set elsewhere checks Aggancia with no second call",
         [](tLinkBarTool& t, tLinkPanel&) { t.setLinked(true); },
         [](tLinkBarTool& t, tLinkPanel& p) {
             EXPECT_TRUE(p.linkCheckBox()->isChecked());
             EXPECT_EQ(t.linkedCalls, 1);
         }},
        {"checking Aggancia sets the link mode",
         [](tLinkBarTool&, tLinkPanel& p) { p.linkCheckBox()->setChecked(true); },
         [](tLinkBarTool& t, tLinkPanel&) {
             EXPECT_TRUE(t.isLinked());
             EXPECT_EQ(t.linkedCalls, 1);
         }},
        {"continuous off disables Aggancia and keeps its check",
         [](tLinkBarTool& t, tLinkPanel& p) {
             // The order matters: the link is set first, continuous mode then enables the box, and
             // turning it off must only disable the box. The link mode in the tool survives as
             // well.
             p.linkCheckBox()->setChecked(true);
             t.setContinuos(true);
             ASSERT_TRUE(p.linkCheckBox()->isEnabled());
             t.setContinuos(false);
         },
         [](tLinkBarTool& t, tLinkPanel& p) {
             EXPECT_FALSE(p.linkCheckBox()->isEnabled());
             EXPECT_TRUE(p.linkCheckBox()->isChecked());
             EXPECT_TRUE(t.isLinked());
         }},
        {"a state file without ripeti turns the mode off",
         [](tLinkBarTool& t, tLinkPanel& p) {
             // Both modes start on, so the row shows that loading a file with no keys actively
             // switches them off and does not leave them as they were.
             t.setContinuos(true);
             t.setLinked(true);
             iSettings file("noKeys", iSettings::iOpenReadWrite);
             p.loadState(file);
         },
         [](tLinkBarTool& t, tLinkPanel& p) {
             EXPECT_FALSE(t.isContinuos());
             EXPECT_FALSE(t.isLinked());
             EXPECT_FALSE(p.repeatAction()->isChecked());
             EXPECT_FALSE(p.linkCheckBox()->isChecked());
             EXPECT_FALSE(p.linkCheckBox()->isEnabled());
         }},
        {"a state file with both keys sets both modes",
         [](tLinkBarTool&, tLinkPanel& p) {
             iSettings file("bothKeys", iSettings::iOpenReadWrite);
             file.write("ripeti", true);
             file.write("aggancia", true);
             p.loadState(file);
         },
         [](tLinkBarTool& t, tLinkPanel& p) {
             EXPECT_TRUE(t.isContinuos());
             EXPECT_TRUE(t.isLinked());
             EXPECT_TRUE(p.linkCheckBox()->isEnabled());
         }},
        {"every save writes both keys",
         [](tLinkBarTool& t, tLinkPanel& p) {
             t.setLinked(true);
             {
                 // The block ends the first iSettings object before the second one opens the same
                 // file, so the two saves do not overlap.
                 iSettings file("saved", iSettings::iOpenWrite);
                 p.saveState(file);
             }
             iSettings again("saved", iSettings::iOpenWrite);
             // The second save opens the file for writing anew and has to write the keys again
             // even though nothing has changed since the first.
             p.saveState(again);
         },
         [](tLinkBarTool&, tLinkPanel&) {
             // Continuous mode was never set here, so "false" shows that an off mode is written
             // out and not left away.
             iSettings file("saved", iSettings::iOpenRead);
             EXPECT_EQ(file.read("ripeti").toString(), "false");
             EXPECT_EQ(file.read("aggancia").toString(), "true");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tool must be pushed before the panel is made: a panel takes the tool that is current
        // while it is being built.
        auto* tool = push<tLinkBarTool>();
        auto* panel = makePanel<tLinkPanel>();
        ASSERT_EQ(panel->getInteractor(), tool);
        c.act(*tool, *panel);
        c.check(*tool, *panel);
        // The panel goes before the tool it is connected to. Emptying the manager then lets the
        // next row start with its own tool as the current one.
        panels.clear();
        popAll();
    }
}

TEST_F(PanelTest, TheRepeatPanelStartsFromTheToolsModes) {
    auto* tool = push<tBarTool>();
    // The mode is set before the panel exists, so no signal can bring it over. The panel has to
    // read it from the tool while it is being built.
    tool->setContinuos(true);
    auto* panel = makePanel<tContPanel>();
    EXPECT_TRUE(panel->repeatAction()->isChecked());
    // Four items and not six: this panel lacks the "Aggancia" check box and the line after it.
    EXPECT_EQ(panel->getLeadingCount(), 4);
    EXPECT_EQ(panel->repeatAction()->text(), "Ripeti");
    iSettings file("cont", iSettings::iOpenWrite);
    panel->saveState(file);
    EXPECT_EQ(file.read("ripeti").toString(), "true");
    // A panel without the link mode leaves its key out of the file, where the link panel writes
    // "false".
    EXPECT_FALSE(file.read("aggancia").isValid());
}

TEST_F(PanelTest, TypeOneShowsOnlyChiudiAndStopsFollowingTheTool) {
    auto* tool = push<tOtherBarTool>();
    auto* panel = makePanel<tOCPanel>();
    EXPECT_EQ(panel->acceptAction()->text(), "Ok");
    EXPECT_EQ(panel->cancelAction()->text(), "Annulla");
    EXPECT_TRUE(panel->cancelAction()->isVisible());
    EXPECT_EQ(panel->titleBar()->title(), "tOtherBarTool"); // the class alias: the name by default

    // Type 0 follows the tool.
    tool->accept = false;
    // Setting the accept field tells nobody, so the test emits the signal that makes the panel ask
    // the tool again.
    tool->sigUpdated.emit();
    EXPECT_FALSE(panel->acceptAction()->isEnabled());
    EXPECT_TRUE(panel->cancelAction()->isEnabled());

    panel->setType(iOCControlBarItem::iOC_Close);
    EXPECT_FALSE(panel->cancelAction()->isVisible());
    EXPECT_EQ(panel->acceptAction()->text(), "Chiudi");
    // The tool now allows accepting and refuses cancelling, the reverse of what the buttons show.
    // Any button that still followed it would change at the next update.
    tool->accept = true;
    tool->cancelAllowed = false;
    tool->setContinuos(true); // emits the tool's updated signal too
    EXPECT_FALSE(panel->acceptAction()->isEnabled());

    // An unknown type keeps the buttons as they are.
    panel->setType(static_cast<iOCControlBarItem::iOC_Type>(7));
    EXPECT_EQ(panel->acceptAction()->text(), "Chiudi");
    // Changing the type brings back texts and visibility but does not ask the tool again. Both
    // buttons keep their old enabled state until the next update signal.
    panel->setType(iOCControlBarItem::iOC_OkCancel);
    EXPECT_EQ(panel->acceptAction()->text(), "Ok");
    EXPECT_TRUE(panel->cancelAction()->isVisible());
    // The update under type 1 left "Annulla" enabled although the tool refuses to cancel.
    EXPECT_TRUE(panel->cancelAction()->isEnabled());
    // Still disabled from the update made while accept was false. The next signal reads accept as
    // true and cancelAllowed as false, which swaps the two buttons.
    EXPECT_FALSE(panel->acceptAction()->isEnabled());
    tool->sigUpdated.emit();
    EXPECT_TRUE(panel->acceptAction()->isEnabled());
    EXPECT_FALSE(panel->cancelAction()->isEnabled());
}

TEST_F(PanelTest, OkClosesAndAnnullaCancelsTheCurrentToolNotThePanelsOwn) {
    push<tOtherBarTool>();
    auto* panel = makePanel<tOCPanel>();
    panel->show();
    // The simulated clicks below go to real buttons, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    // The panel was built for tOtherBarTool. This second tool becomes the current one while the
    // panel stays as it is.
    auto* later = push<tBarTool>();
    ASSERT_EQ(manager->getCurrentInteractor(), later);

    click(buttonOf(panel, panel->acceptAction()));
    // The click on Ok closes the tool but does not take it off the manager at once, so the second
    // click still finds the same tool as the current one.
    click(buttonOf(panel, panel->cancelAction()));
    const std::vector<std::string> expected = {"close tBarTool", "cancel tBarTool"};
    EXPECT_EQ(cbar_test::events(), expected);
}

TEST_F(PanelTest, APanelBuiltWithoutAToolHasNoTitleAndNoConnections) {
    // Holds the precondition of the whole test: with a tool present, the panel would connect to
    // it.
    ASSERT_EQ(manager->getCurrentInteractor(), nullptr);
    auto* panel = makePanel<tLinkPanel>();
    EXPECT_TRUE(panel->titleBar()->title().isEmpty());
    EXPECT_EQ(panel->getLeadingCount(), 6);
    auto* tool = push<tLinkBarTool>();
    tool->setContinuos(true);
    tool->setLinked(true);
    // The signal would disable Ok on a connected panel. Here it stays enabled because the panel
    // never attached itself to a tool pushed later.
    tool->accept = false;
    tool->sigUpdated.emit();
    EXPECT_FALSE(panel->repeatAction()->isChecked());
    EXPECT_FALSE(panel->linkCheckBox()->isChecked());
    EXPECT_TRUE(panel->acceptAction()->isEnabled());
    // Buttons act on whatever tool is current.
    panel->acceptAction()->trigger();
    EXPECT_EQ(cbar_test::events(), std::vector<std::string>{"close tLinkBarTool"});
}
