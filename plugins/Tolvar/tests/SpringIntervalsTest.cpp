// The soil-spring interval editor, driven by clicks and typing, and its property-grid item in a
// real property grid over walls of piles. Screenshot: <build>/screenshots/tolvar-spring-intervals.png.

#include "plugins/Tolvar/pPileSheetPilingGroup.h"
#include "plugins/Tolvar/pSoilSpringIntervalWidget.h"

#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "family/model/tests/FerrowTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace {

std::vector<double> lengths(const pSpringIntervalDataArray& data) {
    std::vector<double> out;
    for (const pSpringInterval& interval : data)
        out.push_back(interval.length);
    return out;
}

// Builds intervals that differ in length alone: the rule is 2 and the factor 1.0 throughout, so a
// length case can be written as a plain list of numbers. The constructor takes rule, length,
// factor in that order.
pSpringIntervalDataArray ofLengths(const std::vector<double>& values) {
    pSpringIntervalDataArray data;
    for (double value : values)
        data.emplace_back(2, value, 1.0);
    return data;
}

// Clicks the middle of the row as a user would, so the row change goes through the list's own
// mouse handling. The click is sent to the viewport because visualItemRect gives coordinates
// relative to it.
void selectRow(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
}

// Selecting the old text first makes the typed characters replace it, and Return ends the edit, so
// the value is taken over without moving the focus elsewhere.
void typeInSpin(iDoubleSpinBox* spin, const QString& text) {
    spin->setFocus();
    spin->lineEdit()->selectAll();
    QTest::keyClicks(spin->lineEdit(), text);
    QTest::keyClick(spin->lineEdit(), Qt::Key_Return);
}

// Compares with a small tolerance because neighbour lengths come from sums and differences: 1.0 -
// 0.7 is not exactly 0.3 in binary. The size check must come first, as the loop indexes both
// vectors; when it fails it leaves this helper, and the calling test goes on.
void expectLengths(const pSpringIntervalDataArray& data, const std::vector<double>& expected) {
    const std::vector<double> got = lengths(data);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-12) << "interval " << i;
}

// An unset or empty variable falls back to the working directory. The folder is created here
// because saving an image does not create missing directories.
QString screenshotFolder() {
    const QByteArray binary = qgetenv("VESK_BINARY_DIR");
    const QString folder = (binary.isEmpty() ? QString(".") : QString::fromLocal8Bit(binary)) + "/screenshots";
    QDir().mkpath(folder);
    return folder;
}

class IntervalEditor : public testing::Test {
protected:
    // The widget must be on screen before a test sends clicks or keys to it, hence the wait for
    // exposure. The check is an EXPECT because an ASSERT returns from its function, which a
    // constructor does not allow.
    IntervalEditor() {
        // Stores a copy of every announced array, so later edits cannot change what was recorded
        // and announced.back() is the state at the last signal.
        QObject::connect(&widget, &pSoilSpringIntervalWidget::dataChanged,
                         [this](pSpringIntervalDataArray& data) { announced.push_back(data); });
        widget.resize(320, 360);
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }
    pSoilSpringIntervalWidget widget;
    std::vector<pSpringIntervalDataArray> announced;
};

} // namespace

// With a single interval there is no neighbour to exchange length with, so both the length field
// and Delete are locked while Insert stays open.
TEST_F(IntervalEditor, OneIntervalShowsOneRowAndLocksLengthAndDelete) {
    widget.setData({pSpringInterval(0, 1.0, 1.0)});
    ASSERT_EQ(widget.getList()->count(), 1);
    EXPECT_EQ(widget.getList()->item(0)->text(), "Intervallo 1");
    EXPECT_FALSE(widget.getDeleteButton()->isEnabled());
    EXPECT_FALSE(widget.getLengthField()->isEnabled());
    EXPECT_TRUE(widget.getInsertButton()->isEnabled());
    EXPECT_EQ(widget.getGroupBox()->title(), "Dati dell'intervallo 1");
    EXPECT_EQ(widget.getRuleField()->currentData().toInt(), 0);
    EXPECT_EQ(widget.getRuleField()->count(), 3);
    EXPECT_EQ(widget.getLengthField()->maximum(), 1.0);
    EXPECT_EQ(widget.getLengthField()->singleStep(), 0.05);
    // Setting data also announces it; without this check announced.back() would be read from an
    // empty vector.
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.back(), widget.getData());
}

TEST_F(IntervalEditor, InsertSplitsTheCurrentIntervalAfterItself) {
    widget.setData({pSpringInterval(1, 1.0, 0.7)});
    QTest::mouseClick(widget.getInsertButton(), Qt::LeftButton);
    // The length is halved and the rule and factor are copied: 1.0 becomes 0.5 and 0.5, both with
    // rule 1 and factor 0.7, so the total stays the same.
    EXPECT_EQ(widget.getData(), (pSpringIntervalDataArray{{1, 0.5, 0.7}, {1, 0.5, 0.7}}));
    EXPECT_EQ(widget.getList()->count(), 2);
    EXPECT_EQ(widget.getList()->item(1)->text(), "Intervallo 2");
    EXPECT_TRUE(widget.getDeleteButton()->isEnabled());
    EXPECT_TRUE(widget.getLengthField()->isEnabled());
    EXPECT_EQ(announced.back(), widget.getData());
}

// An edit keeps the total: the next interval takes up the difference, or the previous one when the
// last row is edited. Both must keep at least 0.05, otherwise the edit is dropped. Typing 0.1 over
// 0.3 in {0.2, 0.3, 0.5} gives the next one 0.5 + 0.2 = 0.7.
TEST_F(IntervalEditor, LengthEditsMoveTheDifferenceToTheNeighbour) {
    struct Case {
        std::vector<double> start;
        int row;
        const char* typed;
        std::vector<double> expected;
        double shown;
    } cases[] = {
        {{0.5, 0.5}, 0, "0.7", {0.7, 0.3}, 0.7},
        {{0.5, 0.5}, 0, "0.96", {0.5, 0.5}, 0.5}, // the neighbour would be 0.04
        {{0.5, 0.5}, 0, "0.02", {0.5, 0.5}, 0.5}, // below 0.05
        {{0.5, 0.5}, 0, "0.05", {0.05, 0.95}, 0.05},
        {{0.5, 0.5}, 1, "0.6", {0.4, 0.6}, 0.6},  // the last takes from the previous one
        {{0.2, 0.3, 0.5}, 1, "0.1", {0.2, 0.1, 0.7}, 0.1},
        {{0.2, 0.3, 0.5}, 2, "0.75", {0.2, 0.05, 0.75}, 0.75}, // the previous keeps 0.05
        {{0.2, 0.3, 0.5}, 2, "0.76", {0.2, 0.3, 0.5}, 0.5},   // the previous would be 0.04
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in row " + std::to_string(c.row));
        widget.setData(ofLengths(c.start));
        // The current row survives setData, so each case has to pick its own row instead of
        // relying on a reset to the first.
        selectRow(widget.getList(), c.row);
        ASSERT_EQ(widget.getCurrent(), c.row);
        typeInSpin(widget.getLengthField(), c.typed);
        // A case counts as refused when the field is expected to show something other than what
        // was typed: 0.96 against 0.5. The exact comparison works because both sides come from the
        // same decimal text.
        const bool refused = c.shown != std::stod(c.typed);
        expectLengths(widget.getData(), refused ? c.start : c.expected);
        EXPECT_NEAR(widget.getLengthField()->value(), refused ? c.start[std::size_t(c.row)] : c.shown, 1e-12);
    }
}

// The previous interval inherits the length, unlike a length edit, which turns to the next one
// first; the first row has no previous, so its length goes to the following. Deleting the middle
// of {0.3, 0.2, 0.5} gives 0.3 + 0.2 = 0.5 and leaves the last at 0.5.
TEST_F(IntervalEditor, DeleteGivesTheLengthToTheNeighbour) {
    struct Case {
        std::vector<double> start;
        int row;
        std::vector<double> expected;
    } cases[] = {
        {{0.3, 0.7}, 0, {1.0}},
        {{0.3, 0.2, 0.5}, 1, {0.5, 0.5}},
        {{0.3, 0.2, 0.5}, 2, {0.3, 0.7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        widget.setData(ofLengths(c.start));
        selectRow(widget.getList(), c.row);
        QTest::mouseClick(widget.getDeleteButton(), Qt::LeftButton);
        expectLengths(widget.getData(), c.expected);
        EXPECT_EQ(widget.getList()->count(), int(c.expected.size()));
        // Delete locks again as soon as one interval is left, as after the first case.
        EXPECT_EQ(widget.getDeleteButton()->isEnabled(), c.expected.size() > 1);
    }
}

TEST_F(IntervalEditor, TheFieldsFollowTheRowAndEditTheCurrentInterval) {
    widget.setData({{0, 0.4, 1.0}, {1, 0.6, 0.8}});
    selectRow(widget.getList(), 1);
    EXPECT_EQ(widget.getGroupBox()->title(), "Dati dell'intervallo 2");
    EXPECT_EQ(widget.getRuleField()->currentData().toInt(), 1);
    EXPECT_DOUBLE_EQ(widget.getLengthField()->value(), 0.6);
    EXPECT_DOUBLE_EQ(widget.getFactorField()->value(), 0.8);

    typeInSpin(widget.getFactorField(), "0.55");
    // The combo box needs the focus for the key; one step down takes rule 1 to rule 2.
    widget.getRuleField()->setFocus();
    QTest::keyClick(widget.getRuleField(), Qt::Key_Down);
    EXPECT_EQ(widget.getData(), (pSpringIntervalDataArray{{0, 0.4, 1.0}, {2, 0.6, 0.55}}));
    EXPECT_EQ(announced.back(), widget.getData());

    selectRow(widget.getList(), 0);
    EXPECT_EQ(widget.getGroupBox()->title(), "Dati dell'intervallo 1");
    EXPECT_DOUBLE_EQ(widget.getFactorField()->value(), 1.0);
    // Going back to the first row must load its values into the fields without writing the second
    // row's rule and factor into it.
    EXPECT_EQ(widget.getData()[0], pSpringInterval(0, 0.4, 1.0));

    // The current row survives new data, clamped to the new count.
    selectRow(widget.getList(), 1);
    // Row 1 is current and the new data has one interval, so the current row falls back to 0.
    widget.setData({pSpringInterval(2, 1.0, 1.0)});
    EXPECT_EQ(widget.getCurrent(), 0);
    widget.grab().save(screenshotFolder() + "/tolvar-spring-intervals.png");
}

// --- the item in the property grid ---------------------------------------------------------------

namespace {

class tLockable : public iGeometricsLayer {
public:
    void setLocked(bool locked) { locked ? beginLock() : endLock(); }
};

class IntervalItem : public ferrow_test::Document {
protected:
    IntervalItem() {
        // The static makes the registration run once per process although the fixture is built for
        // each test. It stands before the editor is created so that the grid can find the item
        // class for this type.
        static const bool bound = iPropertyEditor::registerPropertyItemClass(
            "pSpringIntervalDataArray", "pPropertyEditorItempSpringIntervalDataArray", "");
        (void)bound;
        editor = new iPropertyEditor;
        editor->setViewModel(dynamic_cast<iBaseModel*>(geometrics));
        editor->resize(480, 1150);
        editor->show();
    }
    // The editor goes first, while the base fixture's document still exists. Deferred deletions
    // are then flushed by hand, because outside an event loop widgets queued with deleteLater
    // would otherwise outlive the test.
    ~IntervalItem() override {
        delete editor;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void select(const std::vector<iNodeGroup*>& objects) {
        {
            // Silences the signal while the selection is rebuilt, so the editor does not see the
            // half-built states; the inner scope ends the guard before the single emit below.
            sigslot::block_guard quiet(geometrics->sigObjectsSelectionChanged);
            geometrics->clearObjectSelection();
            for (iNodeGroup* object : objects)
                geometrics->addObjectSelection(object);
        }
        geometrics->sigObjectsSelectionChanged.emit();
        // The editor's targets may not be up to date right after the signal, so this waits up to
        // five seconds for their number to match. The count is what is compared, not the objects.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->getTargets().size() == objects.size(); }, 5000));
        QCoreApplication::processEvents();
    }
    // Returns null when the grid has no widget for the property or one of another class, so the
    // tests check the result before using it.
    pPropertyEditorItempSpringIntervalDataArray* item() const {
        return dynamic_cast<pPropertyEditorItempSpringIntervalDataArray*>(
            editor->findWidgetByProperty("pPileSheetPilingGroup::intervals"));
    }
    iPropertyEditor* editor = nullptr;
};

} // namespace

TEST_F(IntervalItem, AnEditIsWrittenToEverySelectedWall) {
    auto* a = add<pPileSheetPilingGroup>(geometrics, "a");
    auto* b = add<pPileSheetPilingGroup>(geometrics, "b");
    a->set_intervals({pSpringInterval(1, 1.0, 0.5)});
    b->set_intervals({pSpringInterval(1, 1.0, 1.0)});
    select({a, b});
    auto* intervals = item();
    ASSERT_NE(intervals, nullptr);
    EXPECT_STREQ(intervals->getHandledType(), "pSpringIntervalDataArray");
    // The last edited wall is shown; the two differ.
    const std::vector<Kestrum*>& targets = editor->getTargets();
    ASSERT_EQ(targets.size(), 2u);
    // Takes the shown wall from the targets instead of assuming it is a or b; the walls differ in
    // factor, which tells them apart.
    auto* shown = dynamic_cast<pPileSheetPilingGroup*>(targets.back());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(intervals->getData(), shown->get_intervals());
    // True means that the target's value differs from the one shown, so the shown wall itself
    // gives false.
    EXPECT_TRUE(intervals->compareProperty(targets.front(), 1));
    EXPECT_FALSE(intervals->compareProperty(targets.back(), 1));

    // Read before the click, since the edit writes the shown wall's whole array to both walls and
    // the other wall's factor is lost.
    const double factor = shown->get_intervals()[0].factor;
    QTest::mouseClick(intervals->getInsertButton(), Qt::LeftButton);
    const pSpringIntervalDataArray split{{1, 0.5, factor}, {1, 0.5, factor}};
    EXPECT_EQ(a->get_intervals(), split);
    EXPECT_EQ(b->get_intervals(), split);
    EXPECT_FALSE(intervals->compareProperty(targets.front(), 1));

    // A NaN factor never compares equal.
    pSpringIntervalDataArray odd = b->get_intervals();
    // Both walls get the same array, yet the comparison must report a difference, because NaN is
    // unequal even to itself.
    odd[0].factor = std::numeric_limits<double>::quiet_NaN();
    a->set_intervals(odd);
    b->set_intervals(odd);
    EXPECT_TRUE(intervals->compareProperty(targets.front(), 1));
    QCoreApplication::processEvents();
    editor->grab().save(screenshotFolder() + "/tolvar-spring-intervals-grid.png");
}

// The same edit is typed twice, first under the lock and then without it. The first must leave the
// wall and the item at 0.5 and 0.5, and the second must give 0.7 and 0.3, which shows that it was
// the lock that held it back.
TEST_F(IntervalItem, ALockedModelShowsTheStoredValueAgain) {
    auto* wall = add<pPileSheetPilingGroup>(geometrics, "w");
    wall->set_intervals(ofLengths({0.5, 0.5}));
    select({wall});
    auto* intervals = item();
    ASSERT_NE(intervals, nullptr);
    selectRow(intervals->getList(), 0);
    static_cast<tLockable*>(dynamic_cast<iGeometricsLayer*>(geometrics))->setLocked(true);
    typeInSpin(intervals->getLengthField(), "0.7");
    // Unlocked before the checks, so a failing check that ends the test cannot leave the model
    // locked.
    static_cast<tLockable*>(dynamic_cast<iGeometricsLayer*>(geometrics))->setLocked(false);
    expectLengths(wall->get_intervals(), {0.5, 0.5});
    expectLengths(intervals->getData(), {0.5, 0.5});
    EXPECT_DOUBLE_EQ(intervals->getLengthField()->value(), 0.5);

    typeInSpin(intervals->getLengthField(), "0.7");
    expectLengths(wall->get_intervals(), {0.7, 0.3});
}
