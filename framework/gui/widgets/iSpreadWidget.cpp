/*
 * Extends a table widget with block editing driven by a context menu. Construction builds the menu
 * and its actions, and each action triggers a slot that works on the selection or on the current
 * cell. Copy and paste exchange tab- and line-separated text with the clipboard; in the expanding
 * modes the table grows first and then runs the same paste. Slots that need a value ask through
 * replaceable functions shared by all tables, fall back to Qt's dialogs, and change nothing when
 * the user cancels. The small value editor at the end does not depend on the table.
 */
#include "framework/gui/widgets/iSpreadWidget.h"

#include "translation/Lingwe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QIcon>
#include <QInputDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>

#include <climits>
#include "translation/LingweText.h"

namespace {

const QString lineFeed = QStringLiteral("\n");

using lingwe::tr8;

// Holds the replacement for the text dialog. A function-local static is built on first use, so a
// replacement can be installed at any time without relying on the initialization order of other
// globals.
iSpreadWidget::TextInputFunction& textInput() {
    static iSpreadWidget::TextInputFunction input;
    return input;
}

iSpreadWidget::IntInputFunction& intInput() {
    static iSpreadWidget::IntInputFunction input;
    return input;
}

// With Qt's dialog, value supplies the initial number and changes only on acceptance. A
// replacement function gets the reference itself, and nothing here holds it to the minimum and
// maximum, so callers must check the result.
bool askInt(QWidget* parent, const QString& title, const QString& label, int& value, int minimum, int maximum,
            int step) {
    if (const auto& input = intInput())
        return input(parent, title, label, value, minimum, maximum, step);
    bool ok = false;
    const int chosen = QInputDialog::getInt(parent, title, label, value, minimum, maximum, step, &ok);
    if (ok)
        value = chosen;
    return ok;
}

// The lines of a clipboard text, split at line feeds, empty ones dropped.
QStringList clipboardLines() {
    // Skipping empty parts keeps a final line feed from counting as a row: "a\nb\n" gives two
    // lines. Carriage returns stay in the lines; paste() removes them from each field.
    return QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

iSpreadWidget::iSpreadWidget(QWidget* parent) : QTableWidget(parent) {
    init();
}

iSpreadWidget::iSpreadWidget(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) {
    init();
}

// The default menu and the actions are children of the table and are deleted with it; a menu
// installed through setMenu() has no parent and is not.
iSpreadWidget::~iSpreadWidget() = default;

// Shared by both constructors. The menu signal is connected once, to a slot that reads m_menu at
// each click, so a later setMenu() needs no new connection.
void iSpreadWidget::init() {
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_pasteBehavior = normal_paste;
    m_menu = createDefaultMenu();
    connect(this, &QWidget::customContextMenuRequested, this, &iSpreadWidget::contextMenuRequested);
}

// ---- input dialogs ---------------------------------------------------------------------------

iSpreadWidget::TextInputFunction iSpreadWidget::setTextInputFunction(TextInputFunction input) {
    // The old function is handed back so that a caller can restore it afterwards, for example at
    // the end of a test.
    TextInputFunction previous = std::move(textInput());
    textInput() = std::move(input);
    return previous;
}

iSpreadWidget::IntInputFunction iSpreadWidget::setIntInputFunction(IntInputFunction input) {
    IntInputFunction previous = std::move(intInput());
    intInput() = std::move(input);
    return previous;
}

// The text is cleared first, so whatever the caller had in it is lost, and with Qt's dialog it
// stays empty after a cancel.
bool iSpreadWidget::askText(QWidget* parent, const QString& title, const QString& label, QString& text) {
    text.clear();
    if (const auto& input = textInput())
        return input(parent, title, label, text);
    bool ok = false;
    const QString entered = QInputDialog::getText(parent, title, label, QLineEdit::Normal, QString(), &ok);
    if (ok)
        text = entered;
    return ok;
}

// ---- actions and menu --------------------------------------------------------------------------

QAction* iSpreadWidget::makeAction(const char* text, const char* icon, action_type type, void (iSpreadWidget::*slot)()) {
    // The text serves as the key for translation, and a null icon path gives an action without
    // icon. The table is the parent, so the action outlives any menu it is taken out of.
    auto* action = new QAction(icon ? QIcon(QString::fromLatin1(icon)) : QIcon(), tr8(text), this);
    // Stored as a plain int, so readers compare property("type").toInt() with the enum values.
    action->setProperty("type", static_cast<int>(type));
    connect(action, &QAction::triggered, this, slot);
    return action;
}

QAction* iSpreadWidget::createDefaultCopyAction() {
    m_copyAction = makeAction("Copia", ":/images/general/copy.png", act_copia, &iSpreadWidget::actCopiaTriggered);
    // Sets just the platform's primary key for copying, not its alternative bindings.
    m_copyAction->setShortcut(QKeySequence::Copy);
    return m_copyAction;
}

QAction* iSpreadWidget::createDefaultCutAction() {
    m_cutAction = makeAction("Taglia", ":/images/general/cut.png", act_taglia, &iSpreadWidget::actTagliaTriggered);
    m_cutAction->setShortcut(QKeySequence::Cut);
    return m_cutAction;
}

QAction* iSpreadWidget::createDefaultPasteAction() {
    m_pasteAction =
        makeAction("Incolla", ":/images/general/paste.png", act_incolla, &iSpreadWidget::actIncollaTriggered);
    m_pasteAction->setShortcut(QKeySequence::Paste);
    return m_pasteAction;
}

QAction* iSpreadWidget::createDefaultSetValueAction() {
    return m_setValueAction =
               makeAction("Imposta valore", nullptr, act_imposta_val, &iSpreadWidget::actImpostaValTriggered);
}

QAction* iSpreadWidget::createDefaultCopyDownAction() {
    return m_copyDownAction = makeAction("Copia in basso", nullptr, act_copia_giu, &iSpreadWidget::actCopiaGiuTriggered);
}

QAction* iSpreadWidget::createDefaultCancelContAction() {
    return m_cancelContAction =
               makeAction("Cancella contenuto", nullptr, act_canc_cont, &iSpreadWidget::actCancContTriggered);
}

QAction* iSpreadWidget::createDefaultInsertRowAction() {
    return m_insertRowAction =
               makeAction("Inserisci riga", ":/images/new.png", act_inserisciRow, &iSpreadWidget::actInserisciRowTriggered);
}

QAction* iSpreadWidget::createDefaultDuplicateRowAction() {
    return m_duplicateRowAction = makeAction("Duplica riga", ":/images/general/copy.png", act_duplicaRow,
                                             &iSpreadWidget::actDuplicaRowTriggered);
}

QAction* iSpreadWidget::createDefaultDeleteRowAction() {
    return m_deleteRowAction = makeAction("Elimina riga", ":/images/general/delete.png", act_eliminaRow,
                                          &iSpreadWidget::actEliminaRowTriggered);
}

QAction* iSpreadWidget::createDefaultRenameRowAction() {
    return m_renameRowAction =
               makeAction("Rinomina riga", nullptr, act_rinominaRow, &iSpreadWidget::actRinominaRowTriggered);
}

QAction* iSpreadWidget::createDefaultInsertColumnAction() {
    return m_insertColumnAction = makeAction("Inserisci colonna", ":/images/general/new.png", act_inserisciCol,
                                             &iSpreadWidget::actInserisciColTriggered);
}

QAction* iSpreadWidget::createDefaultDuplicateColumnAction() {
    return m_duplicateColumnAction = makeAction("Duplica colonna", ":/images/general/copy.png", act_duplicaCol,
                                                &iSpreadWidget::actDuplicaColTriggered);
}

QAction* iSpreadWidget::createDefaultDeleteColumnAction() {
    return m_deleteColumnAction = makeAction("Elimina colonna", ":/images/general/delete.png", act_eliminaCol,
                                             &iSpreadWidget::actEliminaColTriggered);
}

QAction* iSpreadWidget::createDefaultRenameColumnAction() {
    return m_renameColumnAction =
               makeAction("Rinomina colonna", nullptr, act_rinominaCol, &iSpreadWidget::actRinominaColTriggered);
}

QMenu* iSpreadWidget::createDefaultMenu() {
    // Without this policy Qt would not emit customContextMenuRequested, and contextMenuRequested()
    // would not run.
    setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(this);
    menu->addAction(createDefaultCopyAction());
    menu->addAction(createDefaultCutAction());
    menu->addAction(createDefaultPasteAction());
    menu->addAction(createDefaultSetValueAction());
    menu->addAction(createDefaultCopyDownAction());
    menu->addAction(createDefaultCancelContAction());
    // Separators carry a type too, so they can be found and removed like the other entries. The
    // entries are added in the order of action_type, 0 to 15; keep the two in step when adding
    // one.
    menu->addSeparator()->setProperty("type", static_cast<int>(sep_row));
    menu->addAction(createDefaultInsertRowAction());
    menu->addAction(createDefaultDuplicateRowAction());
    menu->addAction(createDefaultDeleteRowAction());
    menu->addAction(createDefaultRenameRowAction());
    menu->addSeparator()->setProperty("type", static_cast<int>(sep_col));
    menu->addAction(createDefaultInsertColumnAction());
    menu->addAction(createDefaultDuplicateColumnAction());
    menu->addAction(createDefaultDeleteColumnAction());
    menu->addAction(createDefaultRenameColumnAction());
    return menu;
}

// The table keeps a bare pointer and uses it at each right click, so the caller must keep the menu
// alive until another one, or null, is set.
void iSpreadWidget::setMenu(QMenu* menu) {
    m_menu = menu;
    // Keep the window flags: setParent(nullptr) alone would make the pop-up an ordinary window.
    if (menu)
        menu->setParent(nullptr, menu->windowFlags());
}

// ---- cells ---------------------------------------------------------------------------------

void iSpreadWidget::setCellText(int row, int column, const QString& text) {
    // Changing an existing item keeps its font, colours, flags and other data; replacing it would
    // drop them. A new item becomes the property of the table.
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

// Copies the first selected range. Separators are written before every row and column except the
// first, so none trails: cells a, b over c and a cell without item give "a\tb\nc\t".
void iSpreadWidget::actCopiaTriggered() {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty() || ranges.first().rowCount() <= 0)
        return;
    const QTableWidgetSelectionRange range = ranges.first();
    QString text;
    for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
        if (row > range.topRow())
            text += QLatin1Char('\n');
        for (int column = range.leftColumn(); column <= range.rightColumn(); ++column) {
            if (column > range.leftColumn())
                text += QLatin1Char('\t');
            if (const QTableWidgetItem* cell = item(row, column))
                text += cell->text();
        }
    }
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void iSpreadWidget::actTagliaTriggered() {
    // Copying has to come first, since clearing overwrites the texts to be copied.
    actCopiaTriggered();
    actCancContTriggered();
}

void iSpreadWidget::actCancContTriggered() {
    // selectedItems() returns existing items only, so a selected cell without item stays without
    // one.
    for (QTableWidgetItem* cell : selectedItems())
        cell->setText(lineFeed);
}

void iSpreadWidget::actIncollaTriggered() {
    if (m_pasteBehavior == normal_paste)
        paste();
    else
        expandPaste();
}

void iSpreadWidget::paste() {
    const QStringList lines = clipboardLines();
    if (lines.isEmpty())
        return;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return;
    const QTableWidgetSelectionRange range = ranges.first();
    const int blockRows = static_cast<int>(lines.size());
    // The first line alone sets the block's width: "a\tb" has one tab and so two columns. Extra
    // fields in later lines are ignored by the loop below.
    const int blockColumns = static_cast<int>(lines.first().count(QLatin1Char('\t'))) + 1;
    const bool anchor = range.rowCount() * range.columnCount() == 1;
    // A mismatch pastes nothing at all: a block of 2 rows by 2 columns fits a selected area of 2
    // by 2 or a single cell, but not one of 3 by 2.
    if (!anchor && (range.rowCount() != blockRows || range.columnCount() != blockColumns))
        return;
    for (int i = 0; i < blockRows; ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char('\t'), Qt::KeepEmptyParts);
        const int row = range.topRow() + i;
        for (int j = 0; j < blockColumns && j < fields.size(); ++j) {
            const int column = range.leftColumn() + j;
            // Clips at the table's edges: in a table of 10 rows, three lines pasted at row index 9
            // write only the first.
            if (row >= rowCount() || column >= columnCount())
                continue;
            QString text = fields.at(j);
            // Text with "\r\n" line ends was split at "\n" alone, which leaves a "\r" in the last
            // field of a line.
            text.remove(QLatin1Char('\r'));
            setCellText(row, column, text);
        }
    }
}

void iSpreadWidget::expandPaste() {
    const QStringList lines = clipboardLines();
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, static_cast<int>(line.count(QLatin1Char('\t'))) + 1);
    const int count = static_cast<int>(lines.size());
    const int r = currentRow();
    const int n = rowCount();
    // Counts the rows missing below the current one: with 5 rows, current row 3 and 4 lines, the
    // block covers rows 3 to 6, so 4 + 3 - 5 = 2 are added. An exact fit, such as 2 lines there,
    // gives 0.
    const int rowsNeeded = count > n - (r + 1) ? count + r - n : 0;
    const int k = currentColumn();
    const int m = columnCount();
    // The same sum for columns: with 3 columns, current column 2 and a width of 2, one column is
    // added.
    const int columnsNeeded = width > m - (k + 1) ? width + k - m : 0;
    // Growth must happen before paste(), which would otherwise cut the block off at the old edges.
    if ((m_pasteBehavior == row_expanding_paste || m_pasteBehavior == all_expanding_paste) && rowsNeeded >= 1)
        setRowCount(rowCount() + rowsNeeded);
    if ((m_pasteBehavior == col_expanding_paste || m_pasteBehavior == all_expanding_paste) && columnsNeeded >= 1)
        setColumnCount(columnCount() + columnsNeeded);
    paste();
}

void iSpreadWidget::actImpostaValTriggered() {
    QString text;
    // Accepting an empty entry still goes on and sets empty texts; only a cancel leaves the cells
    // alone.
    if (!askText(this, tr8("Imposta valore"), tr8("Valore"), text))
        return;
    impostaValore(text);
}

void iSpreadWidget::impostaValore(QString& str) {
    // Goes through indexes rather than items, so selected cells without item get one, unlike in
    // actCancContTriggered().
    for (const QModelIndex& index : selectedIndexes())
        setCellText(index.row(), index.column(), str);
}

void iSpreadWidget::actCopiaGiuTriggered() {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty() || ranges.first().rowCount() <= 0)
        return;
    const QTableWidgetSelectionRange range = ranges.first();
    const int source = range.topRow();
    // A selection one row high fills down to the end of the table, a taller one only to its own
    // last row. In a table of 10 rows, selecting row 2 fills rows 3 to 9; selecting rows 2 to 5
    // fills rows 3 to 5.
    const int last = range.rowCount() == 1 ? rowCount() - 1 : range.bottomRow();
    for (int column = range.leftColumn(); column <= range.rightColumn(); ++column) {
        const QTableWidgetItem* top = item(source, column);
        // A missing source cell still overwrites the cells below it. Only text is copied, not
        // fonts or other item data.
        const QString value = top ? top->text() : lineFeed;
        for (int row = source + 1; row <= last; ++row)
            setCellText(row, column, value);
    }
}

// ---- rows and columns ----------------------------------------------------------------------------

void iSpreadWidget::actInserisciRowTriggered() {
    // The new row goes above the current one, or to the top when there is no current cell, as in
    // an empty table.
    insertRow(currentRow() >= 0 ? currentRow() : 0);
}

void iSpreadWidget::actDuplicaRowTriggered() {
    const int r = currentRow();
    if (r < 0)
        return;
    // Inserting at r pushes the original down to r + 1, which is why the loop reads there and
    // writes to r: duplicating row 2 leaves the original at 3 and the copy at 2.
    insertRow(r);
    for (int column = 0; column < columnCount(); ++column)
        if (const QTableWidgetItem* original = item(r + 1, column))
            setItem(r, column, original->clone());
}

void iSpreadWidget::actEliminaRowTriggered() {
    // Removes the current row only, even when the selection spans several.
    if (currentRow() >= 0)
        removeRow(currentRow());
}

void iSpreadWidget::actRinominaRowTriggered() {
    const int r = currentRow();
    if (r < 0)
        return;
    QString text;
    // Events run while the dialog is open, so the current row may have changed by the time it
    // returns; the name is then dropped rather than given to another row. The table owns the new
    // header item.
    if (askText(this, tr8("Nome riga"), QString(), text) && currentRow() == r)
        setVerticalHeaderItem(r, new QTableWidgetItem(text));
}

void iSpreadWidget::actInserisciColTriggered() {
    insertColumn(currentColumn() >= 0 ? currentColumn() : 0);
}

void iSpreadWidget::actDuplicaColTriggered() {
    const int c = currentColumn();
    if (c < 0)
        return;
    // Mirrors the row version: the original moves to c + 1 and its clones fill column c.
    insertColumn(c);
    for (int row = 0; row < rowCount(); ++row)
        if (const QTableWidgetItem* original = item(row, c + 1))
            setItem(row, c, original->clone());
}

void iSpreadWidget::actEliminaColTriggered() {
    if (currentColumn() >= 0)
        removeColumn(currentColumn());
}

void iSpreadWidget::actRinominaColTriggered() {
    const int c = currentColumn();
    if (c < 0)
        return;
    QString text;
    // As for rows, the name is applied only if the same column is still current after the dialog.
    if (askText(this, tr8("Nome colonna"), QString(), text) && currentColumn() == c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(text));
}

void iSpreadWidget::actAddRigheTriggered() {
    int count = 1;
    // The lower bound is tested again because a replacement input function may accept a number
    // outside the range it was given.
    if (!askInt(this, tr8("Aggiungi righe"), QStringLiteral("N"), count, 1, INT_MAX, 1) || count < 1)
        return;
    // Never past the largest row count.
    setRowCount(count > INT_MAX - rowCount() ? INT_MAX : rowCount() + count);
}

void iSpreadWidget::addRighe(QString&) {}

// ---- context menu ----------------------------------------------------------------------------

void iSpreadWidget::contextMenuRequested(const QPoint& point) {
    // The point is in viewport coordinates, as rowAt() and columnAt() expect; both return -1
    // outside the cells.
    const int row = rowAt(point.y());
    const int column = columnAt(point.x());
    if (row < 0 || column < 0 || cellWidget(row, column))
        return;
    // With an item in place, clearing can reach the cell, since it works on items only.
    if (!item(row, column))
        setItem(row, column, new QTableWidgetItem(lineFeed));
    if (m_menu)
        m_menu->popup(QCursor::pos());
}

// Qt calls this only under the default context-menu policy, so it does not run while the custom
// policy set by createDefaultMenu() is in force. Unlike contextMenuRequested(), it does not look
// at the cell, and exec() blocks until the menu closes.
void iSpreadWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (m_menu)
        m_menu->exec(event->globalPos());
}

// ---- iImpostaValoreWidget --------------------------------------------------------------------------

iImpostaValoreWidget::iImpostaValoreWidget(QWidget* parent) : QWidget(parent) {}

iImpostaValoreWidget::~iImpostaValoreWidget() = default;

void iImpostaValoreWidget::ok() {
    // Emitted before closing, so directly connected receivers run while the editor is still open.
    Q_EMIT valueChanged(m_lineEdit ? m_lineEdit->text() : QString());
    close();
}

// Emits nothing, so listeners of valueChanged hear only about accepted values.
void iImpostaValoreWidget::cancel() {
    close();
}
