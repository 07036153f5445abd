// The spread table: its menu, the clipboard exchange of cell blocks, the expanding pastes and
// the row and column commands, on a real table with the process clipboard.

#include "framework/gui/widgets/iSpreadWidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMetaEnum>
#include <QTest>

#include <memory>
#include <ostream>

// Works a spread table through its menu actions: a test builds a table, selects a range, triggers
// an action and compares the cell texts, the headers or the clipboard. Cells start out holding
// their own coordinates, so "1,2" found elsewhere shows where it came from. The clipboard and the
// dialog functions are shared by the whole process, so a test fills the clipboard by copy, cut or
// setText before pasting and puts back the dialog functions it replaced. PrintTo lies in the
// global namespace beside QString, where gtest finds it by argument-dependent lookup and prints
// readable texts on failure.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace ambrel_spread_widget_test {

namespace {

// A table of rows x columns whose cells hold their "r,c" name, or the given texts.
std::unique_ptr<iSpreadWidget> table(int rows, int columns) {
    auto t = std::make_unique<iSpreadWidget>(rows, columns, nullptr);
    // setItem hands the new item over to the table, which deletes it later.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            t->setItem(r, c, new QTableWidgetItem(QString("%1,%2").arg(r).arg(c)));
    return t;
}

QString text(const iSpreadWidget& t, int row, int column) {
    const QTableWidgetItem* cell = t.item(row, column);
    return cell ? cell->text() : QStringLiteral("<none>");
}

// All cell texts, row by row, for comparing a whole table.
QStringList cells(const iSpreadWidget& t) {
    QStringList all;
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.columnCount(); ++c)
            all << text(t, r, c);
    return all;
}

void select(iSpreadWidget& t, int top, int left, int bottom, int right) {
    // The order counts: the old selection goes first, then the current cell moves with NoUpdate so
    // that it selects nothing by itself, and then the range is marked. Some commands go by the
    // current cell and others by the range, so both are set.
    t.clearSelection();
    t.setCurrentCell(top, left, QItemSelectionModel::NoUpdate);
    t.setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
}

bool sameIcon(const QIcon& icon, const char* resource) {
    // QIcon has no comparison of its own, so the rendered pixels are compared. A null icon fails
    // at once, before its empty image could equal that of a picture that did not load.
    return !icon.isNull() &&
           icon.pixmap(32, 32).toImage() == QIcon(QString::fromLatin1(resource)).pixmap(32, 32).toImage();
}

// Answers the text dialog with `answer` (or cancels) and records its title and label.
struct TextAnswer {
    TextAnswer(bool accept, QString answer) {
        // The setter returns the function it replaces, which the destructor puts back. The lambda
        // holds this object's address, so the object must stay where it is while installed, and
        // nested answers must end in reverse order.
        previous = iSpreadWidget::setTextInputFunction(
            [this, accept, answer](QWidget*, const QString& t, const QString& l, QString& result) {
                ++calls;
                title = t;
                label = l;
                // Written on a cancel too, so a command that ignored the returned false would show
                // up by using the text.
                result = answer;
                return accept;
            });
    }
    ~TextAnswer() { iSpreadWidget::setTextInputFunction(previous); }
    int calls = 0;
    QString title, label;
    iSpreadWidget::TextInputFunction previous;
};

} // namespace

TEST(iSpreadWidget, ItsMenuHoldsEveryActionInOrderEachTaggedWithItsKind) {
    iSpreadWidget t;
    EXPECT_EQ(t.selectionMode(), QAbstractItemView::ContiguousSelection);
    EXPECT_EQ(t.contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(t.pasteBehavior(), iSpreadWidget::normal_paste);
    // The position in this list is also the number expected in the action's "type" property, and
    // separators count: "Inserisci riga" is 7 because the separator before it is 6.
    const struct {
        const char* text;
        const char* icon;
        QAction* action;
    } rows[] = {{"Copia", ":/images/general/copy.png", t.defaultCopyAction()},
                {"Taglia", ":/images/general/cut.png", t.defaultCutAction()},
                {"Incolla", ":/images/general/paste.png", t.defaultPasteAction()},
                {"Imposta valore", nullptr, t.defaultSetValueAction()},
                {"Copia in basso", nullptr, t.defaultCopyDownAction()},
                {"Cancella contenuto", nullptr, t.defaultCancelContAction()},
                {nullptr, nullptr, nullptr},
                {"Inserisci riga", ":/images/new.png", t.defaultInsertRowAction()},
                {"Duplica riga", ":/images/general/copy.png", t.defaultDuplicateRowAction()},
                {"Elimina riga", ":/images/general/delete.png", t.defaultDeleteRowAction()},
                {"Rinomina riga", nullptr, t.defaultRenameRowAction()},
                {nullptr, nullptr, nullptr},
                {"Inserisci colonna", ":/images/general/new.png", t.defaultInsertColumnAction()},
                {"Duplica colonna", ":/images/general/copy.png", t.defaultDuplicateColumnAction()},
                {"Elimina colonna", ":/images/general/delete.png", t.defaultDeleteColumnAction()},
                {"Rinomina colonna", nullptr, t.defaultRenameColumnAction()}};
    const QList<QAction*> entries = t.getMenu()->actions();
    // Fatal on a mismatch, because the loop indexes both lists up to 15.
    ASSERT_EQ(entries.size(), 16);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        QAction* entry = entries[i];
        EXPECT_EQ(entry->property("type").toInt(), i);
        if (!rows[i].text) {
            EXPECT_TRUE(entry->isSeparator());
            // Separators are children of the menu while the actions are children of the table, so
            // deleting the menu does not take the actions with it.
            EXPECT_EQ(entry->parent(), t.getMenu());
            continue;
        }
        EXPECT_EQ(entry, rows[i].action);
        EXPECT_EQ(entry->parent(), &t);
        EXPECT_EQ(entry->text(), QString::fromUtf8(rows[i].text));
        if (rows[i].icon)
            EXPECT_TRUE(sameIcon(entry->icon(), rows[i].icon)) << rows[i].icon;
        else
            EXPECT_TRUE(entry->icon().isNull());
    }
    // The two insert pictures are two resources.
    EXPECT_FALSE(QIcon(":/images/new.png").pixmap(32).isNull());
    EXPECT_FALSE(QIcon(":/images/general/new.png").pixmap(32).isNull());
    EXPECT_EQ(t.defaultCopyAction()->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(t.defaultCutAction()->shortcut(), QKeySequence(QKeySequence::Cut));
    EXPECT_EQ(t.defaultPasteAction()->shortcut(), QKeySequence(QKeySequence::Paste));
    EXPECT_TRUE(t.defaultSetValueAction()->shortcut().isEmpty());

    // The enumerations and the menu property are known to the meta-object system.
    const QMetaEnum behaviours = QMetaEnum::fromType<iSpreadWidget::paste_behavior>();
    // Looking a key up by its number pins the number as well as the name.
    EXPECT_STREQ(behaviours.valueToKey(3), "all_expanding_paste");
    EXPECT_STREQ(QMetaEnum::fromType<iSpreadWidget::action_type>().valueToKey(15), "act_rinominaCol");
    EXPECT_STREQ(QMetaEnum::fromType<iSpreadWidget::action_type>().name(), "action_type");
    EXPECT_EQ(t.property("Menu").value<QMenu*>(), t.getMenu());
    // Made as a child of the table on purpose: once set, it must have lost that parent, or the
    // table and the unique_ptr would both count as its owner.
    auto own = std::make_unique<QMenu>(&t);
    EXPECT_TRUE(t.setProperty("Menu", QVariant::fromValue(own.get())));
    EXPECT_EQ(t.getMenu(), own.get());
    EXPECT_EQ(own->parent(), nullptr); // the caller owns a menu it sets

    // A rebuilt action replaces the member and leaves the old one alive in the menu.
    QAction* before = t.defaultCopyAction();
    QAction* rebuilt = t.createDefaultCopyAction();
    EXPECT_NE(rebuilt, before);
    EXPECT_EQ(t.defaultCopyAction(), rebuilt);
    // entries was read from the first menu before the rebuild, so its first pointer is still the
    // old action.
    EXPECT_EQ(entries[0], before);
}

// Copy and paste of cell blocks through the clipboard.
TEST(iSpreadWidget, CopiesAndPastesBlocksAsTabSeparatedText) {
    QClipboard* clipboard = QApplication::clipboard();
    {
        SCOPED_TRACE("copy with a cell without item");
        auto t = table(3, 3);
        // takeItem gives the item back to the caller, hence the delete. The cell is then without
        // item and is copied as an empty field, seen as two tabs in a row.
        delete t->takeItem(0, 1);
        t->item(0, 0)->setText("a");
        t->item(0, 2)->setText("c");
        t->item(1, 0)->setText("d");
        t->item(1, 1)->setText("e");
        t->item(1, 2)->setText("f");
        select(*t, 0, 0, 1, 2);
        t->defaultCopyAction()->trigger();
        EXPECT_EQ(clipboard->text(), "a\t\tc\nd\te\tf");
    }
    {
        SCOPED_TRACE("CR LF lines on one cell of the last row");
        auto t = table(3, 3);
        // One selected cell serves as the top left corner of the paste. From (2,1), x and y fit in
        // the last row, while z and w would need a row 3 that a normal paste does not add, so they
        // are dropped.
        select(*t, 2, 1, 2, 1);
        clipboard->setText("x\ty\r\nz\tw\r\n");
        t->defaultPasteAction()->trigger();
        EXPECT_EQ(text(*t, 2, 1), "x");
        // The carriage return belongs to the line end and must not stay in the last field as
        // "y\r".
        EXPECT_EQ(text(*t, 2, 2), "y");
        EXPECT_EQ(t->rowCount(), 3);
        EXPECT_EQ(text(*t, 2, 0), "2,0");
    }
    {
        SCOPED_TRACE("a block onto a range of another size, then of its size");
        auto t = table(3, 3);
        const QStringList before = cells(*t);
        clipboard->setText("p\tq\nr\ts");
        // The block is 2 x 2 and the range 2 x 3. A range of several cells must have the size of
        // the block, so nothing is written, not even the part that would fit.
        select(*t, 0, 0, 1, 2);
        t->defaultPasteAction()->trigger();
        EXPECT_EQ(cells(*t), before);
        // Rows 1 to 2 and columns 1 to 2 are 2 x 2 like the block, so the same clipboard text now
        // goes in.
        select(*t, 1, 1, 2, 2);
        t->defaultPasteAction()->trigger();
        EXPECT_EQ(cells(*t), QStringList({"0,0", "0,1", "0,2", "1,0", "p", "q", "2,0", "r", "s"}));
    }
    {
        SCOPED_TRACE("a cleared cell copied, then pasted");
        auto t = table(2, 2);
        select(*t, 0, 0, 0, 0);
        t->defaultCancelContAction()->trigger();
        // A cleared cell holds a single newline, not an empty text.
        EXPECT_EQ(text(*t, 0, 0), "\n");
        t->defaultCopyAction()->trigger();
        EXPECT_EQ(clipboard->text(), "\n");
        select(*t, 1, 1, 1, 1);
        t->defaultPasteAction()->trigger();
        // That newline, pasted back, brings no cell with it, so the target keeps its text.
        EXPECT_EQ(text(*t, 1, 1), "1,1");
    }
    {
        SCOPED_TRACE("a line shorter than the first");
        auto t = table(3, 3);
        // The second line has one field against three in the first. The fields that are present
        // are written, so "d" lands in (1,0), while (1,1) and (1,2) keep their texts.
        clipboard->setText("a\tb\tc\nd");
        select(*t, 0, 0, 0, 0);
        t->defaultPasteAction()->trigger();
        EXPECT_EQ(cells(*t), QStringList({"a", "b", "c", "d", "1,1", "1,2", "2,0", "2,1", "2,2"}));
    }
    {
        SCOPED_TRACE("cut");
        auto t = table(2, 2);
        select(*t, 0, 0, 0, 1);
        t->defaultCutAction()->trigger();
        // The clipboard holds the texts from before the clearing, so the copy must be made first.
        EXPECT_EQ(clipboard->text(), "0,0\t0,1");
        EXPECT_EQ(text(*t, 0, 0), "\n");
        EXPECT_EQ(text(*t, 0, 1), "\n");
    }
}

TEST(iSpreadWidget, ExpandingPastesAppendTheRowsAndColumnsTheBlockNeeds) {
    // The 3 x 3 block is pasted at (4,1) of a 5 x 2 table. It covers rows 4 to 6 and columns 1 to
    // 3, so it needs 7 rows and 4 columns; each behaviour grows the directions it allows and cuts
    // the block off in the others.
    const struct {
        iSpreadWidget::paste_behavior behaviour;
        int rows;
        int columns;
    } rows[] = {{iSpreadWidget::normal_paste, 5, 2},
                {iSpreadWidget::row_expanding_paste, 7, 2},
                {iSpreadWidget::col_expanding_paste, 5, 4},
                {iSpreadWidget::all_expanding_paste, 7, 4}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.behaviour);
        auto t = table(5, 2);
        t->setPasteBehavior(row.behaviour);
        select(*t, 4, 1, 4, 1);
        QApplication::clipboard()->setText("a\tb\tc\nd\te\tf\ng\th\ti");
        t->defaultPasteAction()->trigger();
        EXPECT_EQ(t->rowCount(), row.rows);
        EXPECT_EQ(t->columnCount(), row.columns);
        EXPECT_EQ(text(*t, 4, 1), "a");
        // The far cells are checked just where the table has grown to reach them; "i" at (6,3)
        // needs both directions.
        if (row.rows == 7) {
            EXPECT_EQ(text(*t, 6, 1), "g");
        }
        if (row.columns == 4) {
            EXPECT_EQ(text(*t, 4, 3), "c");
        }
        if (row.rows == 7 && row.columns == 4) {
            EXPECT_EQ(text(*t, 6, 3), "i");
        }
    }
}

TEST(iSpreadWidget, RowAndColumnCommandsWorkOnTheCurrentCell) {
    {
        SCOPED_TRACE("copy down from a single row");
        auto t = table(4, 3);
        // Row 1 is copied into the rows below it, 2 and 3, but in the selected columns 0 and 1
        // alone, so column 2 keeps "2,2" and "3,2".
        select(*t, 1, 0, 1, 1);
        t->defaultCopyDownAction()->trigger();
        EXPECT_EQ(cells(*t),
                  QStringList({"0,0", "0,1", "0,2", "1,0", "1,1", "1,2", "1,0", "1,1", "2,2", "1,0", "1,1", "3,2"}));
    }
    {
        SCOPED_TRACE("duplicate row 2");
        auto t = table(4, 2);
        t->setCurrentCell(2, 0);
        t->defaultDuplicateRowAction()->trigger();
        ASSERT_EQ(t->rowCount(), 5);
        // Row 2 stays, its copy becomes row 3, and the former row 3 moves down to 4.
        EXPECT_EQ(text(*t, 2, 0), "2,0");
        EXPECT_EQ(text(*t, 3, 0), "2,0");
        EXPECT_EQ(text(*t, 4, 1), "3,1");
        t->item(2, 0)->setText("copia");
        EXPECT_EQ(text(*t, 3, 0), "2,0"); // a copy, not the same item
    }
    {
        SCOPED_TRACE("without a current cell: insert at 0, delete and rename nothing");
        auto t = table(2, 2);
        // Leaves the table without a current cell, so the commands find no row or column to work
        // on.
        t->setCurrentCell(-1, -1);
        // Installed although no question is expected: a rename that did ask would be counted here
        // instead of stopping the test on a modal dialog.
        TextAnswer answer(true, "Nome");
        t->defaultDeleteRowAction()->trigger();
        t->defaultRenameRowAction()->trigger();
        t->defaultDeleteColumnAction()->trigger();
        EXPECT_EQ(t->rowCount(), 2);
        EXPECT_EQ(t->columnCount(), 2);
        EXPECT_EQ(answer.calls, 0);
        t->defaultInsertRowAction()->trigger();
        ASSERT_EQ(t->rowCount(), 3);
        // The new row has no items yet, and the former row 0 has moved to 1.
        EXPECT_EQ(text(*t, 0, 0), "<none>");
        EXPECT_EQ(text(*t, 1, 0), "0,0");
    }
    {
        SCOPED_TRACE("rename, delete, column commands");
        auto t = table(3, 3);
        // One current cell serves both renames: row 1 for the first, column 2 for the second.
        t->setCurrentCell(1, 2);
        {
            TextAnswer answer(true, "Seconda");
            t->defaultRenameRowAction()->trigger();
            EXPECT_EQ(answer.title, "Nome riga");
            EXPECT_EQ(answer.label, "");
            EXPECT_EQ(t->verticalHeaderItem(1)->text(), "Seconda");
        }
        {
            // The block above has already put the earlier function back, so the two answers do not
            // overlap.
            TextAnswer answer(false, "Mai");
            t->defaultRenameColumnAction()->trigger();
            EXPECT_EQ(answer.title, "Nome colonna");
            // A cancelled rename does not even create the header item, though the answer carried a
            // text.
            EXPECT_EQ(t->horizontalHeaderItem(2), nullptr);
        }
        t->defaultDuplicateColumnAction()->trigger();
        ASSERT_EQ(t->columnCount(), 4);
        // The current column is still 2: it stays in place and its copy follows as column 3.
        EXPECT_EQ(text(*t, 0, 2), "0,2");
        EXPECT_EQ(text(*t, 0, 3), "0,2");
        t->setCurrentCell(0, 0);
        t->defaultDeleteRowAction()->trigger();
        t->defaultDeleteColumnAction()->trigger();
        EXPECT_EQ(t->rowCount(), 2);
        // With row 0 and column 0 both gone, the former cell (1,1) is the first. The column
        // command relies on the current cell staying in column 0 when its row is deleted.
        EXPECT_EQ(text(*t, 0, 0), "1,1");
    }
    {
        SCOPED_TRACE("set value");
        auto t = table(2, 2);
        // Two cells of one column are selected, and both take the single answer; column 1 is left
        // alone.
        select(*t, 0, 0, 1, 0);
        TextAnswer answer(true, "7");
        t->defaultSetValueAction()->trigger();
        EXPECT_EQ(answer.title, "Imposta valore");
        EXPECT_EQ(answer.label, "Valore");
        EXPECT_EQ(cells(*t), QStringList({"7", "0,1", "7", "1,1"}));
    }
}

// A right click on an empty cell makes its item and opens the menu; below the last row, or
// without a menu, nothing opens.
TEST(iSpreadWidget, ARightClickOnACellOpensTheMenu) {
    // Built directly rather than with table(), so that its cells have no items.
    iSpreadWidget t(3, 2, nullptr);
    t.resize(300, 300);
    t.show();
    // The row and column positions used below must be those of a table that has been laid out and
    // shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    auto rightClick = [&](const QPoint& at) {
        // Sends the context menu event itself to the viewport. Its position is in viewport
        // coordinates, as the row and column positions below are, and the screen position goes
        // along with it.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, t.viewport()->mapToGlobal(at));
        QApplication::sendEvent(t.viewport(), &event);
    };
    // Ten pixels under the lower edge of row 2, the last one, where the viewport shows no cell.
    const QPoint below(5, t.rowViewportPosition(2) + t.rowHeight(2) + 10);
    rightClick(below);
    EXPECT_FALSE(t.getMenu()->isVisible());

    const QPoint cell(t.columnViewportPosition(1) + 5, t.rowViewportPosition(1) + 5);
    // Makes sure that the item found afterwards was made by the click.
    ASSERT_EQ(t.item(1, 1), nullptr);
    rightClick(cell);
    ASSERT_NE(t.item(1, 1), nullptr);
    EXPECT_EQ(t.item(1, 1)->text(), "\n");
    // Events run while this waits, so it holds whether the menu opens within the click or a little
    // later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.getMenu()->isVisible(); }, 10000));
    QApplication::processEvents();
    const QString shots = qEnvironmentVariable("VESK_BINARY_DIR", ".") + "/screenshots";
    QDir().mkpath(shots);
    t.grab().save(shots + "/spread-table.png");
    t.getMenu()->grab().save(shots + "/spread-menu.png");
    // Hidden again, so that the last check can tell whether a later click opened it.
    t.getMenu()->hide();

    // Kept aside because the table no longer gives the menu out after setMenu(nullptr), while the
    // last check still asks it whether it is visible.
    QMenu* menu = t.getMenu();
    t.setMenu(nullptr);
    rightClick(QPoint(t.columnViewportPosition(0) + 5, t.rowViewportPosition(0) + 5));
    // The item is made even without a menu; just the opening falls away.
    EXPECT_NE(t.item(0, 0), nullptr);
    EXPECT_FALSE(menu->isVisible());
}

// The row-count dialog and the small value editor, which nothing in the program opens.
TEST(iSpreadWidget, AddRowsAsksForACountAndTheValueEditorReportsItsText) {
    iSpreadWidget t(2, 2, nullptr);
    QString title, label;
    // Zero differs from each of the values expected below, so an argument that was not passed on
    // would be noticed.
    int first = 0, minimum = 0, maximum = 0, step = 0;
    // value works both ways: it comes in as the number first offered, 1, and goes out as the
    // answer, 3, which takes the table from 2 rows to 5.
    auto previous = iSpreadWidget::setIntInputFunction(
        [&](QWidget*, const QString& ti, const QString& la, int& value, int mi, int ma, int st) {
            title = ti;
            label = la;
            first = value;
            minimum = mi;
            maximum = ma;
            step = st;
            value = 3;
            return true;
        });
    t.actAddRigheTriggered();
    EXPECT_EQ(t.rowCount(), 5);
    EXPECT_EQ(title, "Aggiungi righe");
    EXPECT_EQ(label, "N");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 2147483647);
    EXPECT_EQ(step, 1);
    // Writes 9 but refuses, so the table must stay at 5 rows. The function this call returns is
    // the one from above and is let go; previous still holds the original.
    iSpreadWidget::setIntInputFunction([](QWidget*, const QString&, const QString&, int& value, int, int, int) {
        value = 9;
        return false;
    });
    t.actAddRigheTriggered();
    EXPECT_EQ(t.rowCount(), 5);
    iSpreadWidget::setIntInputFunction(previous);

    iImpostaValoreWidget editor;
    QLineEdit field;
    field.setText("12.5");
    QStringList reported;
    QObject::connect(&editor, &iImpostaValoreWidget::valueChanged, [&](const QString& v) { reported << v; });
    editor.show();
    editor.ok(); // without a line edit: an empty text
    editor.setLineEdit(&field);
    // Shown again before ok(), so that the check for a hidden editor proves that ok() closed it.
    editor.show();
    editor.ok();
    EXPECT_EQ(reported, QStringList({"", "12.5"}));
    EXPECT_FALSE(editor.isVisible());
    editor.show();
    editor.cancel();
    // Cancel hides the editor like ok() does but reports nothing, so the count stays at 2.
    EXPECT_EQ(reported.size(), 2);
    EXPECT_FALSE(editor.isVisible());
}

} // namespace ambrel_spread_widget_test
