// The choice items (labelled values, texts, lists held elsewhere) in a real grid: row order,
// picks with one and with several objects, typing and completion in the editable pointer list.

#include "framework/gui/widgets/iPropertyEditorChoiceItems.h"
#include "framework/gui/widgets/tests/PropertyItemsTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace ambrel_property_editor_choice_items_test {

namespace {

QStringList rows(const QComboBox* combo) {
    QStringList out;
    for (int row = 0; row < combo->count(); ++row)
        out << combo->itemText(row);
    return out;
}

// Opens the pop-up list and clicks the row, as the user picks it.
void pick(QComboBox* combo, int row) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 5000));
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, 5000));
}

const std::vector<std::string> methods{"Rankine", "Coulomb", "Caquot"};

} // namespace

class ChoiceItems : public PropertyItemsTest {
protected:
    // Two holders in the grid's target order (the second is the one shown), selected.
    std::pair<piHolder*, piHolder*> two() {
        auto pair = twoUnselected();
        select({pair.first, pair.second});
        return pair;
    }
    std::pair<piHolder*, piHolder*> twoUnselected() {
        piHolder* a = holder();
        piHolder* b = holder();
        if (b < a)
            std::swap(a, b);
        return {a, b};
    }
};

TEST_F(ChoiceItems, AMapListIsListedByLabelAndAPickWritesTheValueWithTheMapUnchanged) {
    const char* labels[] = {"B", "A"};
    const int values[] = {20, 10};
    piHolder* object = holder();
    object->set_kind(iMapList(labels, values, 2, 10, ""));
    select({object});
    showGrid();
    auto* combo = item<iPropertyEditorItemMapList>("kind");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(rows(combo), (QStringList{"A", "B"}));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->itemData(1, Qt::UserRole).toInt(), 20);

    const iSimpleMapList before = object->get_kind().map;
    pick(combo, 1);
    EXPECT_EQ(object->get_kind().current, 20);
    EXPECT_EQ(object->get_kind().map, before);
    EXPECT_EQ(recorder.begins(), 1);

    // A current value of no row: no current row, and nothing written.
    iMapList stray = object->get_kind();
    stray.current = 7;
    object->set_kind(stray);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(recorder.begins(), 1);
}

TEST_F(ChoiceItems, EachOfSeveralObjectsTakesThePickAmongItsOwnAlternatives) {
    // Lists held elsewhere (their rows are built when the row is made).
    static const std::vector<std::string> own{"Coulomb", "Rankine"};
    static const std::vector<std::string> shown = methods;
    auto [first, last] = twoUnselected();
    first->set_fixed(iptrStringList(&own, 0));
    last->set_fixed(iptrStringList(&shown, 1));
    select({first, last});
    first->set_soil(iStringList({"Argilla", "Sabbia", "Ghiaia"}, 0));
    last->set_soil(iStringList({"Sabbia", "Limo"}, 1));
    first->set_kind(iMapList(iSimpleMapList{{"A", 1}, {"B", 2}}, 1, ""));
    last->set_kind(iMapList(iSimpleMapList{{"A", 1}, {"C", 3}}, 1, ""));
    editor->buildOrUpdate(true);
    showGrid();

    auto* soil = item<iPropertyEditorItemStringList>("soil");
    ASSERT_NE(soil, nullptr);
    EXPECT_FALSE(soil->isEditable());
    EXPECT_EQ(rows(soil), (QStringList{"Sabbia", "Limo"})); // the last object's
    struct Case {
        int row;
        int firstIndex; // the first object's index after the pick
        int lastIndex;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{1, 1, 1}}) { // "Limo" is not among the first's
        SCOPED_TRACE(c.row);
        pick(soil, c.row);
        EXPECT_EQ(first->get_soil(), iStringList({"Argilla", "Sabbia", "Ghiaia"}, c.firstIndex));
        EXPECT_EQ(last->get_soil(), iStringList({"Sabbia", "Limo"}, c.lastIndex));
    }

    // Lists held elsewhere: each object keeps its own pointer.
    auto* fixed = item<iPropertyEditorItemReadOnlyPtrStringList>("fixed");
    ASSERT_NE(fixed, nullptr);
    pick(fixed, 0); // "Rankine"
    EXPECT_EQ(first->get_fixed(), iptrStringList(&own, 1));
    EXPECT_EQ(last->get_fixed(), iptrStringList(&shown, 0));

    auto* kind = item<iPropertyEditorItemMapList>("kind");
    ASSERT_NE(kind, nullptr);
    pick(kind, 1); // "C"
    EXPECT_EQ(first->get_kind(), iMapList(iSimpleMapList{{"A", 1}, {"B", 2}}, 3, ""));
    EXPECT_EQ(last->get_kind(), iMapList(iSimpleMapList{{"A", 1}, {"C", 3}}, 3, ""));
    EXPECT_EQ(recorder.begins(), 4); // one write per pick
}

TEST_F(ChoiceItems, TheMapPointerItemWritesThePickedValueAndKeepsEachMap) {
    static const iSimpleMapList shared{{"Drenato", 0}, {"Non drenato", 1}};
    static const iSimpleMapList other{{"Drenato", 0}, {"Non drenato", 1}, {"Misto", 2}};
    auto [first, last] = two();
    first->set_mode(iSimpleMapListPtr(&other, 0));
    last->set_mode(iSimpleMapListPtr(&shared, 0));
    editor->buildOrUpdate(true);
    showGrid();
    auto* combo = item<iPropertyEditorItemMapPtrList>("mode");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(rows(combo), (QStringList{"Drenato", "Non drenato"}));
    EXPECT_EQ(recorder.begins(), 0); // showing the value wrote nothing
    pick(combo, 1);
    EXPECT_EQ(first->get_mode(), iSimpleMapListPtr(&other, 1));
    EXPECT_EQ(last->get_mode(), iSimpleMapListPtr(&shared, 1));
}

TEST_F(ChoiceItems, TypingNeverAddsARowAndReturnOrTheCompleterPicksANamedRow) {
    static const std::vector<std::string> list = methods;
    piHolder* object = holder();
    object->set_method(iptrStringList(&list, 0));
    select({object});
    showGrid();
    auto* combo = item<iPropertyEditorItemptrStringList>("method");
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isEditable());
    EXPECT_EQ(rows(combo), (QStringList{"Rankine", "Coulomb", "Caquot"}));
    QLineEdit* edit = combo->lineEdit();
    combo->setFocus();

    struct Case {
        const char* typed;
        int index; // the object's index afterwards
        int writes;
    };
    const Case cases[] = {{"coulomb", 1, 1}, {"Sconosciuto", 1, 1}, {"RANKINE", 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        edit->selectAll();
        QTest::keyClicks(combo, c.typed);
        if (QAbstractItemView* popup = combo->completer()->popup(); popup->isVisible())
            QTest::keyClick(popup, Qt::Key_Escape); // the completion offered is not taken
        QTest::keyClick(combo, Qt::Key_Return);
        EXPECT_EQ(combo->count(), 3);
        EXPECT_EQ(object->get_method(), iptrStringList(&list, c.index));
        EXPECT_EQ(recorder.begins(), c.writes);
    }

    // A choice in the completer's pop-up: its row is the combo box's row of the same text.
    edit->selectAll();
    QTest::keyClicks(combo, "Ca");
    QAbstractItemView* popup = combo->completer()->popup();
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 5000));
    ASSERT_EQ(popup->model()->rowCount(), 1); // "Caquot" alone: completion row 0, combo row 2
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(object->get_method(), iptrStringList(&list, 2));
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(recorder.begins(), 3);
    EXPECT_EQ(combo->count(), 3);
}

TEST_F(ChoiceItems, APointerToNoListGivesAnEmptyBoxAndTheReadOnlyListTakesNoTyping) {
    static const std::vector<std::string> list = methods;
    piHolder* object = holder();
    object->set_fixed(iptrStringList(&list, 2));
    object->set_soil(iStringList({"Sabbia", "Limo"}, 1));
    select({object});
    showGrid();
    EXPECT_EQ(item<iPropertyEditorItemptrStringList>("method")->count(), 0);

    auto* fixed = item<iPropertyEditorItemReadOnlyPtrStringList>("fixed");
    ASSERT_NE(fixed, nullptr);
    EXPECT_FALSE(fixed->isEditable());
    EXPECT_EQ(fixed->lineEdit(), nullptr);
    EXPECT_EQ(rows(fixed), (QStringList{"Rankine", "Coulomb", "Caquot"}));
    EXPECT_EQ(fixed->currentIndex(), 2);
    fixed->setFocus();
    QTest::keyClicks(fixed, "xyz");
    EXPECT_EQ(fixed->count(), 3);
    pick(fixed, 0);
    EXPECT_EQ(object->get_fixed(), iptrStringList(&list, 0));
    saveScreenshot(*editor, "property-items-choices");

    // An index outside the rows shows no current row.
    object->set_fixed(iptrStringList(&list, 9));
    EXPECT_EQ(fixed->currentIndex(), -1);
}

} // namespace ambrel_property_editor_choice_items_test
