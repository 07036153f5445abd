// The status indicators: the title, the items bound to actions and their size, and the quiet
// change of an item's state.

#include "framework/mainui/QStatusIndicator.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

TEST(QStatusIndicatorTest, TheTitleShowsWithAColonOnlyWhenThereIsOne) {
    struct Case {
        const char* title;
        const char* label;
        bool shown;
    };
    for (const Case& c : {Case{"", ": ", false}, Case{"Snaps", "Snaps: ", true}}) {
        QStatusIndicator indicator(c.title);
        indicator.show();
        // isVisible is true only while the parent is shown too, so without this wait the titled
        // case would fail and the untitled one would prove nothing.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&indicator));
        EXPECT_EQ(indicator.titleLabel()->isVisible(), c.shown) << c.title;
        if (c.shown) {
            EXPECT_EQ(indicator.titleLabel()->text(), c.label);
        }
        // Even a hidden title label keeps position 0 of the row, so added items start at position
        // 1 in both cases.
        EXPECT_EQ(indicator.rowLayout()->itemAt(0)->widget(), indicator.titleLabel());
        EXPECT_EQ(indicator.rowLayout()->spacing(), 0);
        EXPECT_EQ(indicator.rowLayout()->contentsMargins(), QMargins(1, 1, 1, 1));
        EXPECT_EQ(indicator.sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        EXPECT_EQ(indicator.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    }
}

TEST(QStatusIndicatorTest, AnItemShowsAndTogglesItsActionAndIsSizedByTheFont) {
    QStatusIndicator indicator("Snaps");
    QAction action("P");
    action.setCheckable(true);
    action.setChecked(true);
    int toggles = 0;
    // triggered comes from a click or from trigger(), not from setChecked. The count therefore
    // stays at 1 after the later action.setChecked(true).
    QObject::connect(&action, &QAction::triggered, [&] { ++toggles; });
    QStatusIndicatorItem* fixed = indicator.addAction(&action, true, true);
    QAction other("Filtra");
    QStatusIndicatorItem* wide = indicator.addAction(&other, false, false);
    indicator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&indicator));

    // A font height of 16, for example, gives a limit of 18. With both flags true the limit holds
    // for width and height; with both false it holds for the height alone, and the width keeps
    // Qt's default maximum.
    const int size = fixed->fontMetrics().height() + 2;
    EXPECT_EQ(fixed->maximumHeight(), size);
    EXPECT_EQ(fixed->maximumWidth(), size);
    EXPECT_EQ(fixed->iconSize(), QSize(size, size));
    EXPECT_EQ(wide->maximumHeight(), size);
    EXPECT_EQ(wide->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(fixed->text(), "P");
    EXPECT_TRUE(fixed->isChecked());

    QTest::mouseClick(fixed, Qt::LeftButton);
    EXPECT_FALSE(action.isChecked());
    EXPECT_FALSE(fixed->isChecked());
    EXPECT_EQ(toggles, 1);
    action.setChecked(true);
    EXPECT_TRUE(fixed->isChecked());

    // Quietly: the button changes, nothing is emitted and the action is not run.
    int buttonSignals = 0;
    QObject::connect(fixed, &QToolButton::toggled, [&] { ++buttonSignals; });
    // Button and action disagree after this call, off against on, so a caller that wants them in
    // step has to set the action too.
    fixed->setCheckedAsync(false);
    EXPECT_FALSE(fixed->isChecked());
    EXPECT_EQ(buttonSignals, 0);
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(action.isChecked());
}

TEST(QStatusIndicatorTest, AWidgetIsLimitedToTheFontHeightPlusTwo) {
    QStatusIndicator indicator("");
    // Created without a parent and never deleted here: addWidget makes the indicator the parent,
    // as the last check shows for this field, and the indicator then deletes it.
    auto* field = new QLineEdit;
    auto* free = new QLineEdit;
    indicator.addWidget(field, true);
    indicator.addWidget(free, false);
    const int size = indicator.fontMetrics().height() + 2;
    EXPECT_EQ(field->maximumHeight(), size);
    EXPECT_EQ(field->maximumWidth(), size);
    EXPECT_EQ(free->maximumHeight(), size);
    EXPECT_EQ(free->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(field->parentWidget(), &indicator);
}

} // namespace
