// The stratigraphy editing widgets as real widgets, driven by mouse and key events: the point
// table, the profile button, the uphill and downhill layer tables and the layer selector (over
// a document with the geometrics layer).

#include "plugins/Lorvin/mButtonProfileWidget.h"
#include "plugins/Lorvin/mProfiloWidget.h"
#include "plugins/Lorvin/mSelectorLayerWidget.h"
#include "plugins/Lorvin/mStratiValleWidget.h"
#include "plugins/Lorvin/mStratiWidget.h"
#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"
#include "plugins/Lorvin/mStratoRettilineoGroup.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iSpreadWidget.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "family/model/mTerrenoGroup.h"
#include "family/model/tests/FerrowTestSupport.h"
#include "family/ui/mTerreniSelectorWidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace lorvin_editing_widgets_test {

namespace {

// Shows a widget so that it takes the focus and gets events; deleted at the end of the test.
template <class W> std::unique_ptr<W> shown(W* widget) {
    // At least 360 x 320, whatever the size hint, so that the rows the helpers click lie inside
    // the viewport.
    widget->resize(widget->sizeHint().expandedTo(QSize(360, 320)));
    widget->show();
    QApplication::setActiveWindow(widget);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget));
    // The returned pointer owns the widget, so the widget passed in must have no parent that would
    // delete it too.
    return std::unique_ptr<W>(widget);
}

// Types `text` into a cell through its editor, as a user does, and leaves it with Return.
void typeInCell(iSpreadWidget* spread, int row, int column, const QString& text) {
    QTableWidgetItem* cell = spread->item(row, column);
    // A failed ASSERT leaves only this helper; the calling test runs on and fails at its own
    // checks.
    ASSERT_NE(cell, nullptr);
    spread->setCurrentItem(cell);
    spread->editItem(cell);
    QLineEdit* line = nullptr;
    // The cell's editor is a child of the viewport, not of the table. Hidden line edits are passed
    // over, since an editor closed earlier may still wait there for its deletion.
    for (QLineEdit* child : spread->viewport()->findChildren<QLineEdit*>())
        if (child->isVisible())
            line = child;
    ASSERT_NE(line, nullptr);
    // With the old text selected, the first key replaces it; otherwise the typed text would be
    // mixed into the old number.
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    // The view commits the editor's text from its event queue.
    QCoreApplication::processEvents();
}

// Types a value into a spin box and finishes the edit with Return.
void typeInSpin(iDoubleSpinBox* spin, const QString& text) {
    spin->setFocus();
    // Selecting everything makes the keys replace the shown value, and Return then ends the edit;
    // the tests count on one signal for the whole entry, not one for each key.
    spin->lineEdit()->selectAll();
    QTest::keyClicks(spin->lineEdit(), text);
    QTest::keyClick(spin->lineEdit(), Qt::Key_Return);
}

// Selects exactly the given cells' rows of a table by clicks (Ctrl for the following ones).
void selectRows(iSpreadWidget* spread, const std::vector<int>& rows) {
    // The first plain click starts the selection and each Ctrl click toggles one more row, so a
    // row given twice would end up unselected. The rows must be in view, because the clicks go to
    // the centre of each item's rectangle in the viewport.
    spread->clearSelection();
    bool first = true;
    for (int r : rows) {
        const QRect rect = spread->visualItemRect(spread->item(r, 0));
        QTest::mouseClick(spread->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                          rect.center());
        first = false;
    }
}

// Selects exactly the given entries of a list by clicks (Ctrl for the following ones); the last
// one clicked becomes the current row.
void selectEntries(QListWidget* list, const std::vector<int>& rows) {
    // Clears the selection but not the current row. With no rows given nothing else happens, which
    // is how the tests get a list with entries and no selection.
    list->clearSelection();
    bool first = true;
    for (int r : rows) {
        const QRect rect = list->visualItemRect(list->item(r));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                          rect.center());
        first = false;
    }
}

std::vector<double> quotasOf(const mStratigraphy& data) {
    std::vector<double> quotas;
    for (const mLayerData& layer : data)
        quotas.push_back(layer.quota);
    return quotas;
}

// Default records at the given quotas.
template <class List = mStratigraphy> List layersAt(const std::vector<double>& quotas) {
    // The records keep their own defaults for everything but the quota. The list type is a
    // parameter so that the uphill and the downhill tables can both be fed from here.
    List data(quotas.size());
    for (std::size_t i = 0; i < quotas.size(); ++i)
        data[i].quota = quotas[i];
    return data;
}

// Records the lists a table emits (the signals carry their value by reference or by value).
struct PointsRecorder {
    explicit PointsRecorder(mProfiloWidget* table) {
        // Copies each list, because the signal hands out a reference that may change later. The
        // connection has no receiver object and lasts until the table goes or is disconnected, so
        // the recorder must outlive every emission in between.
        QObject::connect(table, &mProfiloWidget::valueChanged, [this](mPointsArray& p) { lists.push_back(p); });
    }
    std::vector<mPointsArray> lists;
};

// The same for the two layer tables, whose signal carries the list by value. The list type has to
// match the widget's signal argument, hence the two aliases below.
template <class Widget, class List> struct DataRecorder {
    explicit DataRecorder(Widget* table) {
        QObject::connect(table, &Widget::dataChanged, [this](List data) { lists.push_back(data); });
    }
    std::vector<List> lists;
};
using StratiRecorder = DataRecorder<mStratiWidget, mStratigraphy>;
using ValleRecorder = DataRecorder<mStratiValleWidget, mLinearLayersVector>;

} // namespace

// ---- the point table -------------------------------------------------------------------------

TEST(PointTable, OnePointShowsNoRowAndInsertPlacesTheNextPointTwoMetresOn) {
    auto table = shown(new mProfiloWidget);
    PointsRecorder emitted(table.get());
    // setValue and the signal take a non-const reference, so the lists are named variables and not
    // temporaries.
    mPointsArray empty;
    table->setValue(empty);
    QTest::mouseClick(table->getInsertButton(), Qt::LeftButton);
    EXPECT_TRUE(emitted.lists.empty()) << "no point to place the new one after";

    mPointsArray one = {{1.7, -2.3}};
    table->setValue(one);
    // The first point of a profile never gets a row, so one point leaves the table empty although
    // insert now has a point to start from.
    EXPECT_EQ(table->getSpread()->rowCount(), 0);
    QTest::mouseClick(table->getInsertButton(), Qt::LeftButton);
    ASSERT_EQ(emitted.lists.size(), 1u);
    // Truncated toward zero: 1.7 -> 1 and -2.3 -> -2.
    EXPECT_EQ(emitted.lists[0], (mPointsArray{{1.7, -2.3}, {3.0, 0.0}}));
    EXPECT_EQ(table->getSpread()->rowCount(), 0) << "redisplayed only through setValue";
}

// Row r shows point r + 1, since the first point is hidden. An X outside its two neighbours is
// refused without a signal, while an X equal to a neighbour is accepted; Y has no such limits.
TEST(PointTable, CellEditsFollowTheOrderingRules) {
    struct Case {
        int row;
        int column;
        const char* typed;
        bool emitted;
        double stored; // the x or y of point row + 1 afterwards
        const char* cellText;
    };
    // Points (0, 0) hidden, then rows 0..2: (2, 1), (5, 1), (9, 0).
    const Case cases[] = {
        {0, 0, "-3", true, 0.0, "-3"},    // negative X stored as 0, the cell reads as typed
        {1, 0, "1", false, 5.0, "5"},     // smaller than the point above
        {0, 0, "6", false, 2.0, "2"},     // larger than the point below
        {2, 0, "100", true, 100.0, "100"}, // the last row has no point below
        {1, 0, "2", true, 2.0, "2"},      // equal to the point above
        {1, 0, "9", true, 9.0, "9"},      // equal to the point below
        {1, 1, "-4.5", true, -4.5, "-4.5"}, // Y unchecked
        {1, 1, "abc", true, 0.0, "abc"},  // no number reads as 0
    };
    auto table = shown(new mProfiloWidget);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("row ") + std::to_string(c.row) + " col " + std::to_string(c.column) + " " + c.typed);
        // Every case starts from the same four points, because an accepted edit changes the
        // table's own list and would shift the limits for the next case.
        mPointsArray points = {{0, 0}, {2, 1}, {5, 1}, {9, 0}};
        table->setValue(points);
        PointsRecorder emitted(table.get());
        typeInCell(table->getSpread(), c.row, c.column, QString::fromLatin1(c.typed));
        ASSERT_EQ(emitted.lists.size(), c.emitted ? 1u : 0u);
        // The + 1 steps over the hidden first point: row 2 is checked against point 3, the (9, 0)
        // at the end.
        const osg::Vec2d& p = table->getValue()[std::size_t(c.row) + 1];
        EXPECT_EQ(c.column == 0 ? p.x() : p.y(), c.stored);
        if (c.emitted) {
            EXPECT_EQ(emitted.lists[0], table->getValue());
        }
        // A refused edit puts the stored number back into the cell, so 6 typed in row 0 reads 2
        // again. An accepted one leaves the typed text even where the stored value differs: -3
        // stays on show over a stored 0.
        EXPECT_EQ(table->getSpread()->item(c.row, c.column)->text(), QString::fromLatin1(c.cellText));
        // Drops the connection that captured this round's recorder. The table lives on into the
        // next case, where an edit would otherwise write into a destroyed object.
        QObject::disconnect(table.get(), &mProfiloWidget::valueChanged, nullptr, nullptr);
    }
}

TEST(PointTable, NumbersAreShownAndReadInTheNeutralFormatWhateverTheLocale) {
    // A default-constructed QLocale copies the current default, which is kept here to be put back
    // at the end.
    const QLocale previous;
    // German writes the decimal sign as a comma, so a table that followed the locale would show
    // 1,5 here. The default is set before the table is built, so that its widgets start out with
    // it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto table = shown(new mProfiloWidget);
    mPointsArray points = {{0, 0}, {1.5, -0.25}, {3, 0}};
    table->setValue(points);
    EXPECT_EQ(table->getSpread()->item(0, 0)->text(), "1.5");
    EXPECT_EQ(table->getSpread()->item(0, 1)->text(), "-0.25");
    typeInCell(table->getSpread(), 0, 1, "2.75");
    EXPECT_EQ(table->getValue()[1].y(), 2.75);
    // The default locale belongs to the whole process; left at German it would reach the tests
    // that run afterwards.
    QLocale::setDefault(previous);
}

TEST(PointTable, InsertWithTheFirstRowSelectedGoesBetweenTheHiddenPointAndThatRow) {
    auto table = shown(new mProfiloWidget);
    PointsRecorder emitted(table.get());
    mPointsArray points = {{0.9, 0.4}, {5.8, 3.9}, {9, 1}};
    table->setValue(points);
    selectRows(table->getSpread(), {0});
    QTest::mouseClick(table->getInsertButton(), Qt::LeftButton);
    ASSERT_EQ(emitted.lists.size(), 1u);
    // Base (0, 0) after truncation; half-way to (5.8, 3.9) is (2.9, 1.95), truncated (2, 1).
    EXPECT_EQ(emitted.lists[0], (mPointsArray{{0.9, 0.4}, {2, 1}, {5.8, 3.9}, {9, 1}}));

    // With the middle row selected the new point goes between rows 0 and 1.
    table->setValue(points);
    // Row 1 is the point (9, 1) and the one before it (5.8, 3.9), truncated to (5, 3). Half-way
    // between (5, 3) and (9, 1) is (7, 2).
    selectRows(table->getSpread(), {1});
    QTest::mouseClick(table->getInsertButton(), Qt::LeftButton);
    ASSERT_EQ(emitted.lists.size(), 2u);
    EXPECT_EQ(emitted.lists[1], (mPointsArray{{0.9, 0.4}, {5.8, 3.9}, {7, 2}, {9, 1}}));
}

TEST(PointTable, TheDeleteButtonNeverEmptiesTheTable) {
    auto table = shown(new mProfiloWidget);
    PointsRecorder emitted(table.get());
    mPointsArray points = {{0, 0}, {2, 1}, {5, 1}};
    table->setValue(points);
    QPushButton* remove = table->getDeleteButton();
    EXPECT_FALSE(remove->isEnabled()) << "nothing selected";
    // Three points make two rows, so this selects them all; deleting them would leave only the
    // hidden first point, and the button stays disabled.
    selectRows(table->getSpread(), {0, 1});
    EXPECT_FALSE(remove->isEnabled()) << "every row selected";
    selectRows(table->getSpread(), {1});
    EXPECT_TRUE(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_EQ(emitted.lists.size(), 1u);
    // Row 1 stands for point 2, so (5, 1) goes and the hidden point stays in the list that is
    // emitted.
    EXPECT_EQ(emitted.lists[0], (mPointsArray{{0, 0}, {2, 1}}));
    EXPECT_FALSE(remove->isEnabled()) << "two points left";
}

TEST(PointTable, ShowsItsTitlesAndOnlyTheCellCommands) {
    auto table = shown(new mProfiloWidget);
    EXPECT_EQ(table->getGroupBox()->title(), "Punti del profilo");
    iSpreadWidget* spread = table->getSpread();
    ASSERT_EQ(spread->columnCount(), 2);
    EXPECT_EQ(spread->horizontalHeaderItem(0)->text(), "X [m]");
    EXPECT_EQ(spread->horizontalHeaderItem(1)->text(), "Y [m]");
    EXPECT_LE(spread->width(), 125);
    QStringList entries;
    // The whole menu is compared, in order, so an extra entry such as one that inserts or deletes
    // rows would fail here.
    for (QAction* action : spread->getMenu()->actions())
        entries << action->text();
    EXPECT_EQ(entries, (QStringList{"Copia", "Taglia", "Incolla", "Imposta valore", "Copia in basso",
                                    "Cancella contenuto"}));
    PointsRecorder emitted(table.get());
    mPointsArray points = {{0, 0}, {2, 1}, {5, 1}};
    table->setValue(points);
    mPointsArray moved = {{0, 0}, {3, 1}, {6, 2}}; // the same rows, new texts
    // The row count stays at two, so this covers the path where existing cells get new texts.
    // Setting a cell's text makes a QTableWidget report a change just as typing does, and the
    // table must not pass that on as an edit.
    table->setValue(moved);
    EXPECT_TRUE(emitted.lists.empty()) << "showing a value never edits it";
    // Row 1, column 1 is the Y of point 2, the (6, 2) of the second list.
    EXPECT_EQ(spread->item(1, 1)->text(), "2");
    table->setValue(points);
    // Headers count from 0 at the first visible row, so the header reads one less than the point's
    // index in the list.
    EXPECT_EQ(spread->verticalHeaderItem(0)->text(), "0");
    EXPECT_EQ(spread->verticalHeaderItem(1)->text(), "1");
    EXPECT_EQ(int(spread->item(0, 0)->flags()), 0x23);
    EXPECT_EQ(spread->item(0, 0)->textAlignment(), 0x86);
}

// ---- the profile button ----------------------------------------------------------------------

TEST(ProfileButton, OpensTheProfileLastSetAndEmitsEachEditOnce) {
    auto button = shown(new mButtonProfileWidget);
    EXPECT_EQ(button->getButton()->text(), "Modifica");
    // Clicked before any setValue: the popup must open with an empty table.
    QTest::mouseClick(button->getButton(), Qt::LeftButton);
    ASSERT_TRUE(button->getPopup()->isVisible());
    EXPECT_TRUE(button->getEditor()->getValue().empty());
    EXPECT_EQ(button->getEditor()->getSpread()->rowCount(), 0);
    button->getPopup()->closeWidget();

    std::vector<mPointsArray> emitted;
    QObject::connect(button.get(), &mButtonProfileWidget::profileChanged,
                     [&](mPointsArray& p) { emitted.push_back(p); });
    mPointsArray set = {{0, 0}, {4, 1}, {8, 2}};
    button->setValue(set);
    QTest::mouseClick(button->getButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(button->getPopup()));
    // Row 1, column 1 is the Y of the point (8, 2); the edit starts in the popup's table and has
    // to come out of the button's own signal, once.
    typeInCell(button->getEditor()->getSpread(), 1, 1, "7");
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0], (mPointsArray{{0, 0}, {4, 1}, {8, 7}}));
    EXPECT_EQ(button->getValue(), set) << "only the owner changes the stored profile";

    // The owner did not store the edit: the next click shows the profile last set.
    button->getPopup()->closeWidget();
    // Nobody answered the edit with setValue, so the click has to load the editor again from the
    // button's stored list; the typed 7 must give way to 2.
    QTest::mouseClick(button->getButton(), Qt::LeftButton);
    EXPECT_EQ(button->getEditor()->getValue(), set);
    EXPECT_EQ(button->getEditor()->getSpread()->item(1, 1)->text(), "2");

    // The picture goes below the working directory. It is for looking at only: whether it could be
    // saved does not affect the result.
    QDir().mkpath("screenshots");
    button->getPopup()->grab().save("screenshots/lorvin-point-table-popup.png");
}

// ---- the uphill layer table -------------------------------------------------------------------

TEST(UphillTable, ThePanelShowsWhatTheSelectionMayEdit) {
    struct Case {
        std::vector<int> selected;
        bool quota, angle, profile, deletable;
    };
    // Selecting the first layer, alone or with others, rules out quota, angle and deletion. The
    // profile is offered only when it is selected alone, the quota only for one other layer, since
    // several layers cannot share one place in the order.
    const Case cases[] = {
        {{0}, false, false, true, false},       // the first layer: soil and profile
        {{0, 1}, false, false, false, false},   // the first with others: soil only
        {{1}, true, true, false, true},         // another layer: soil, quota and angle
        {{1, 2}, false, true, false, true},     // several others: soil and angle
        {{0, 1, 2}, false, false, false, false}, // every layer: never deleted at once
    };
    // One table serves all the cases, so each selection must also bring back what the one before
    // it had hidden.
    auto table = shown(new mStratiWidget);
    StratiRecorder emitted(table.get());
    table->setData(layersAt({0, 2, 6}));
    EXPECT_FALSE(table->getGroupBox()->isEnabled()) << "nothing selected";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.selected));
        // The clicks pass through smaller selections on the way, for example {0} before {0, 1};
        // only the panel after the last click is compared.
        selectEntries(table->getList(), c.selected);
        EXPECT_TRUE(table->getGroupBox()->isEnabled());
        // isHidden tells whether the control itself was hidden, whereas isVisible would also
        // depend on its parents being on screen.
        EXPECT_FALSE(table->getSoilLabel()->isHidden());
        EXPECT_FALSE(table->getSoilSelector()->isHidden());
        EXPECT_EQ(!table->getQuotaSpin()->isHidden(), c.quota);
        EXPECT_EQ(!table->getQuotaLabel()->isHidden(), c.quota);
        EXPECT_EQ(!table->getAngleSpin()->isHidden(), c.angle);
        EXPECT_EQ(!table->getAngleLabel()->isHidden(), c.angle);
        EXPECT_EQ(!table->getProfileButton()->isHidden(), c.profile);
        EXPECT_EQ(!table->getProfileLabel()->isHidden(), c.profile);
        EXPECT_EQ(table->getDeleteButton()->isEnabled(), c.deletable);
    }
    // Loading the panel from the selected layers never edits.
    EXPECT_TRUE(emitted.lists.empty());
}

TEST(UphillTable, LoadsTheLastSelectedLayerWithoutEditing) {
    auto table = shown(new mStratiWidget);
    StratiRecorder emitted(table.get());
    // Held here for the whole test, so the records' soil stays valid whether or not they own it.
    osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
    mStratigraphy data = layersAt({0, 2, 6});
    data[2].angle = 12.5;
    data[2].terreno = soil.get();
    table->setData(data);
    QStringList entries;
    for (int i = 0; i < table->getList()->count(); ++i)
        entries << table->getList()->item(i)->text();
    EXPECT_EQ(entries, (QStringList{"Strato 1", "Strato 2", "Strato 3"}));
    selectEntries(table->getList(), {2});
    EXPECT_EQ(table->getQuotaSpin()->value(), 6.0);
    EXPECT_EQ(table->getAngleSpin()->value(), 12.5);
    selectEntries(table->getList(), {1});
    // Back to a layer with default values: angle 0 must replace the 12.5 loaded before, and moving
    // the spin boxes this way must not count as an edit.
    EXPECT_EQ(table->getQuotaSpin()->value(), 2.0);
    EXPECT_EQ(table->getAngleSpin()->value(), 0.0);
    table->setData(data); // same count: entries and selection stay
    // The owner answers an edit with setData, so losing the selection here would close the panel
    // after each change the user makes.
    EXPECT_EQ(table->getList()->currentRow(), 1);
    EXPECT_TRUE(emitted.lists.empty());
}

TEST(UphillTable, InsertAddsOrCopiesLayers) {
    struct Case {
        std::vector<double> quotas;
        std::vector<int> selected;
        std::vector<double> emitted;
        bool ownListChanges;
    };
    // An insert without a selection adds a default layer 2 above the last, or at 0 in an empty
    // table. With a selection each selected layer is copied half-way to the next one, or 2 above
    // when it is the last: layers 0 and 2 of {0, 2, 6} give (0 + 2) / 2 = 1 and 6 + 2 = 8.
    const Case cases[] = {
        {{}, {}, {0}, true},
        {{0, 2, 4}, {}, {0, 2, 4, 6}, true},
        {{0, 2, 6}, {1}, {0, 2, 4, 6}, false},
        {{0, 2, 6}, {2}, {0, 2, 6, 8}, false},
        {{0, 2, 6}, {0, 2}, {0, 1, 2, 6, 8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.quotas) + " " + ::testing::PrintToString(c.selected));
        auto table = shown(new mStratiWidget);
        StratiRecorder emitted(table.get());
        osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
        mStratigraphy data = layersAt(c.quotas);
        // Values other than the defaults, so that a copied layer can be told from a newly made
        // one.
        for (mLayerData& layer : data) {
            layer.angle = 3.0;
            layer.terreno = soil.get();
        }
        table->setData(data);
        selectEntries(table->getList(), c.selected);
        QTest::mouseClick(table->getInsertButton(), Qt::LeftButton);
        // One signal for the whole insert, also when two layers are copied at once.
        ASSERT_EQ(emitted.lists.size(), 1u);
        EXPECT_EQ(quotasOf(emitted.lists[0]), c.emitted);
        // A layer added without a selection is in the table's own list at once. Copies are only
        // emitted, and the table keeps its old list until the owner calls setData.
        EXPECT_EQ(quotasOf(table->getData()), c.ownListChanges ? c.emitted : c.quotas);
        if (c.quotas.empty()) {
            const mLayerData& added = emitted.lists[0][0];
            EXPECT_EQ(added.angle, 0.0);
            EXPECT_EQ(added.terreno.get(), nullptr);
            EXPECT_EQ(added.profile, (mPointsArray{{0, 0}, {15, 0}}));
        } else if (c.selected.empty()) {
            const mLayerData& added = emitted.lists[0].back();
            EXPECT_EQ(added.angle, 0.0);
            EXPECT_EQ(added.terreno.get(), nullptr);
        } else {
            // A copy keeps angle and soil.
            for (const mLayerData& layer : emitted.lists[0]) {
                EXPECT_EQ(layer.angle, 3.0);
                EXPECT_EQ(layer.terreno.get(), soil.get());
            }
        }
    }
}

TEST(UphillTable, EditsKeepQuotasInOrderAndDeleteSparesTheFirstLayer) {
    struct Case {
        const char* typed;
        std::vector<double> stored;
    };
    // The middle layer is held between its neighbours at 0 and 6: 10 becomes 6, -1 becomes 0 and
    // 4.5 stays.
    const Case cases[] = {{"10", {0, 6, 6}}, {"-1", {0, 0, 6}}, {"4.5", {0, 4.5, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto table = shown(new mStratiWidget);
        StratiRecorder emitted(table.get());
        table->setData(layersAt({0, 2, 6}));
        selectEntries(table->getList(), {1});
        typeInSpin(table->getQuotaSpin(), QString::fromLatin1(c.typed));
        // Exactly one signal means that the 1 on the way to 10 was not taken as a value of its
        // own.
        ASSERT_EQ(emitted.lists.size(), 1u);
        EXPECT_EQ(quotasOf(emitted.lists[0]), c.stored);
    }

    auto table = shown(new mStratiWidget);
    StratiRecorder emitted(table.get());
    table->setData(layersAt({0, 2, 6, 9}));
    // Layers 1 and 3 are selected with 2 left out between them, so the checks show that the angle
    // follows the selection and not a range of rows.
    selectEntries(table->getList(), {1, 3});
    typeInSpin(table->getAngleSpin(), "20");
    ASSERT_EQ(emitted.lists.size(), 1u);
    EXPECT_EQ(emitted.lists[0][1].angle, 20.0);
    EXPECT_EQ(emitted.lists[0][2].angle, 0.0);
    EXPECT_EQ(emitted.lists[0][3].angle, 20.0);
    QTest::mouseClick(table->getDeleteButton(), Qt::LeftButton);
    ASSERT_EQ(emitted.lists.size(), 2u);
    // Both selected layers go in one step: {0, 2, 6, 9} less indices 1 and 3 leaves {0, 6}.
    // Removing index 1 first and then index 3 of the shortened list would miss the 9.
    EXPECT_EQ(quotasOf(emitted.lists[1]), (std::vector<double>{0, 6}));
}

TEST(UphillTable, WithoutLayersThePanelIsDisabled) {
    auto table = shown(new mStratiWidget);
    table->setData({});
    EXPECT_EQ(table->getList()->count(), 0);
    EXPECT_FALSE(table->getGroupBox()->isEnabled());
    EXPECT_FALSE(table->getDeleteButton()->isEnabled());
}

TEST(LayerTables, PanelTextsAreTheSystemsOwn) {
    // Label, then the tooltip of the control beside it, row by row.
    const QStringList uphill = {"Terreno", "Terreno", "Quota [m]", "Quota", "Angolo [gradi]", "Angolo", "Profilo",
                                "Profilo"};
    // The downhill panel has no profile row and shows its labels without units, so the two lists
    // cannot be merged.
    const QStringList downhill = {"Terreni", "Terreni", "Quota", "Quota", "Angolo", "Angolo"};
    const auto panelTexts = [](QGroupBox* box) {
        QStringList texts;
        // With any other layout the cast gives null, the loop does not run and the empty list
        // fails the comparison.
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        for (int row = 0; grid && row < grid->rowCount(); ++row) {
            // Each grid row needs a widget in both columns, because an empty cell has no item to
            // ask. A widget that is not a label adds an empty text, which keeps the label and
            // tooltip pairs aligned.
            auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
            texts << (label ? label->text() : QString()) << grid->itemAtPosition(row, 1)->widget()->toolTip();
        }
        return texts;
    };
    mStratiWidget up;
    EXPECT_EQ(up.getGroupBox()->title(), "Dati dello strato");
    EXPECT_EQ(panelTexts(up.getGroupBox()), uphill);
    EXPECT_EQ(up.getAngleSpin()->minimum(), -90.0);
    EXPECT_EQ(up.getAngleSpin()->maximum(), 90.0);
    // The uphill quota has in effect no upper limit of its own; the neighbouring layers set the
    // limits when the value is stored.
    EXPECT_GT(up.getQuotaSpin()->maximum(), 1e38);
    mStratiValleWidget down;
    EXPECT_EQ(down.getGroupBox()->title(), "Dati della sezione");
    EXPECT_EQ(panelTexts(down.getGroupBox()), downhill);
    EXPECT_EQ(down.getAngleSpin()->height(), 20);
    EXPECT_EQ(down.getAngleSpin()->minimum(), -90.0);
}

// ---- the downhill layer table -----------------------------------------------------------------

TEST(DownhillTable, InsertNeedsASelectionAndTheAngleGoesToTheCurrentLayerOnly) {
    auto table = shown(new mStratiValleWidget);
    ValleRecorder emitted(table.get());
    table->setData(layersAt<mLinearLayersVector>({1, 3, 5}));
    // Only the selection goes, so a current row that may remain is not enough for an insert. The
    // uphill table differs: there an insert without a selection appends a layer.
    table->getList()->clearSelection();
    QTest::mouseClick(table->getInsertButton(), Qt::LeftButton);
    EXPECT_TRUE(emitted.lists.empty());

    selectEntries(table->getList(), {0, 2}); // the current row is 2
    EXPECT_EQ(table->getCurrentRow(), 2);
    EXPECT_EQ(table->getList()->selectedItems().size(), 2);
    EXPECT_EQ(table->getQuotaSpin()->value(), 5.0);
    typeInSpin(table->getAngleSpin(), "15");
    ASSERT_EQ(emitted.lists.size(), 1u);
    // Layer 0 is selected too but keeps its angle; in the uphill table the same edit would reach
    // both.
    EXPECT_EQ(emitted.lists[0][0].angle, 0.0);
    EXPECT_EQ(emitted.lists[0][2].angle, 15.0);

    QTest::mouseClick(table->getInsertButton(), Qt::LeftButton);
    ASSERT_EQ(emitted.lists.size(), 2u);
    ASSERT_EQ(emitted.lists[1].size(), 5u);
    // Quotas 1, 3, 5 with the first and last selected become 1, 2, 3, 5, 7: the copy after 1 lies
    // half-way to 3, the copy after 5 lies 2 above it.
    EXPECT_EQ(emitted.lists[1][1].quota, 2.0);
    EXPECT_EQ(emitted.lists[1][4].quota, 7.0);
    // The current row moves to index 1, where the first copy stands in the emitted list.
    EXPECT_EQ(table->getCurrentRow(), 1);
}

TEST(DownhillTable, WithoutACurrentLayerThePanelIsDisabledAndEditsNothing) {
    auto table = shown(new mStratiValleWidget);
    ValleRecorder emitted(table.get());
    table->setData({});
    EXPECT_FALSE(table->getGroupBox()->isEnabled());
    // Calls the slots by name, since a disabled panel takes no input; the slots themselves must
    // hold back when there is no current layer. They have to stay invokable under these names with
    // one double.
    QMetaObject::invokeMethod(table.get(), "angleChanged", Q_ARG(double, 4.0));
    QMetaObject::invokeMethod(table.get(), "quotaChanged", Q_ARG(double, 4.0));
    EXPECT_TRUE(emitted.lists.empty());

    table->setData(layersAt<mLinearLayersVector>({1, 3}));
    EXPECT_TRUE(emitted.lists.empty()) << "setData never emits";
    EXPECT_EQ(table->getList()->count(), 2);
}

// ---- the layer selector -----------------------------------------------------------------------

namespace {

class LayerSelector : public ferrow_test::Document {
protected:
    mStratigrafiaMonteGroup* addStratigraphy(const std::string& name) {
        return add<mStratigrafiaMonteGroup>(geometrics, name);
    }
    mStratoRettilineoGroup* addLayer(mStratigrafiaMonteGroup* strat, const std::string& name, double quota) {
        osg::ref_ptr<mStratoRettilineoGroup> layer = new mStratoRettilineoGroup;
        layer->set_name(name);
        layer->set_quota(quota);
        // Name and quota are set before the layer joins the document, because a selector that
        // already exists lists it, sorted by quota, as soon as it is added. From here on the
        // document keeps the layer alive, and callers get a plain pointer.
        geometrics->addChildObject(strat, layer.get(), true);
        return layer.get();
    }
    static QStringList texts(const QComboBox& combo) {
        QStringList list;
        for (int i = 0; i < combo.count(); ++i)
            list << combo.itemText(i);
        return list;
    }
};

} // namespace

TEST_F(LayerSelector, ListsTheFirstStratigraphysLayersByQuotaAndFollowsTheDocument) {
    mStratigrafiaMonteGroup* first = addStratigraphy("monte");
    mStratoRettilineoGroup* deep = addLayer(first, "Strato A", 5);
    addLayer(first, "Strato B", 1);
    addLayer(first, "Strato C", 3);
    mStratigrafiaMonteGroup* second = addStratigraphy("monte 2");
    // At 0.5 this layer would head the list if the second stratigraphy were included.
    addLayer(second, "Altro", 0.5);

    // Built after the document is filled, so the first list comes from a search of the document;
    // the later ones come from its signals.
    mSelectorLayerWidget selector;
    EXPECT_EQ(texts(selector), (QStringList{"Strato B", "Strato C", "Strato A"}));
    EXPECT_EQ(selector.getLayerAt(2), deep);

    // Choosing an entry changes nothing in the document.
    selector.setCurrentIndex(1);
    EXPECT_EQ(deep->get_quota(), 5.0);
    EXPECT_EQ(selector.getCurrentLayer()->get_name(), "Strato C");

    geometrics->removeObject(deep, true);
    EXPECT_EQ(texts(selector), (QStringList{"Strato B", "Strato C"}));
    // The entry chosen above was Strato C, which is still listed, yet no entry is current once the
    // list has been filled again.
    EXPECT_EQ(selector.currentIndex(), -1);

    addLayer(first, "Strato D", 2);
    EXPECT_EQ(texts(selector), (QStringList{"Strato B", "Strato D", "Strato C"}));

    // An entry whose object went without notice hands out no object.
    mStratoRettilineoGroup* gone = dynamic_cast<mStratoRettilineoGroup*>(selector.getLayerAt(0));
    ASSERT_NE(gone, nullptr);
    {
        // Mutes the removal signal for this block only, so the selector is not told and keeps its
        // entry. The guard ends with the block, before the checks.
        sigslot::block_guard quiet(geometrics->sigObjectRemoved);
        geometrics->removeObject(gone, true);
    }
    EXPECT_EQ(selector.count(), 3);
    // The entry must only observe its layer: it yields null once the layer is gone, while its text
    // still counts among the three.
    EXPECT_EQ(selector.getLayerAt(0), nullptr);
    EXPECT_NE(selector.getLayerAt(1), nullptr);
}

} // namespace lorvin_editing_widgets_test
