// The list of the calculations palette over the check document: a calculation that is not
// valid is marked in its text and its icon, and its entry follows its validity and its name
// without the list being rebuilt (offscreen).

#include "plugins/Tolvar/tests/TolvarCheckDocument.h"
#include "plugins/Virrel/pCalculationsView.h"

#include "framework/scene/document/iClassIcons.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QListWidgetItem>

namespace virrel_view_test {

namespace {

class CalculationsList : public tolvar_test::CheckDocument {
protected:
    CalculationsList() {
        iAddClassIcon("pCalculationGroup", ":/images/calculation.png");
        calculation->set_isValid(false);
        view.setViewModel(calculations); // the calculation is there before the view
        view.resize(260, 120);
        view.show();
    }
    QListWidgetItem* item() { return view.getObjectItem(calculation); }
    // Red pixels in the top-left corner of the icon: the warning image.
    bool marked() {
        const QImage icon = item()->icon().pixmap(32, 32).toImage();
        int red = 0;
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 19; ++x) {
                const QColor c = icon.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 110 && c.blue() < 110;
            }
        return red > 20;
    }
    pCalculationsView view;
};

TEST_F(CalculationsList, AnInvalidCalculationIsMarkedUntilItIsCalculated) {
    ASSERT_NE(item(), nullptr);
    EXPECT_EQ(item()->text(), "calc - (Da calcolare)");
    EXPECT_TRUE(marked());
    EXPECT_EQ(view.iconSize(), QSize(32, 32));
    EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    QDir().mkpath("screenshots");
    view.grab().save("screenshots/virrel-calculations-list.png");

    QListWidgetItem* before = item();
    calculation->set_isValid(true);
    EXPECT_EQ(item(), before) << "the list was rebuilt";
    EXPECT_EQ(item()->text(), "calc");
    EXPECT_FALSE(marked());

    calculation->clearResults();
    EXPECT_EQ(item()->text(), "calc - (Da calcolare)");
    calculation->set_name("renamed");
    EXPECT_EQ(item()->text(), "renamed - (Da calcolare)");
    EXPECT_EQ(calculation->get_name(), "renamed");
}

TEST_F(CalculationsList, ACalculationAddedLaterIsMarkedAtOnce) {
    pCalculationGroup* added = addCalculation("late");
    QListWidgetItem* entry = view.getObjectItem(added);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "late - (Da calcolare)");
    added->set_isValid(true);
    EXPECT_EQ(entry->text(), "late");
}

} // namespace

} // namespace virrel_view_test
