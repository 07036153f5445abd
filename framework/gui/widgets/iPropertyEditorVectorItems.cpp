/*
 * Runs the vector items of the property grid: a line of component fields, a button that opens a
 * popup table with one row per target and one column per component, and a button that writes zero.
 * updateFromProperty fills table and fields. A field edit sets a flag in m_edited, and
 * fieldFinished writes the number; table edits, single or gathered by tableOperation, go through
 * itemsChanged, which writes each row to its own target. Both give writeTargets a callback that
 * alters the shown numbers and returns a bit mask of the changed components. Table changes made by
 * the code run with signals held back, or they would return as user input.
 */
#include "framework/gui/widgets/iPropertyEditorVectorItems.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/NeutralNumber.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/gui/widgets/iSpreadWidget.h"
#include "framework/gui/widgets/iVecWidgets.h"
#include "platform/kestrum/iClass.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QStringList>
#include <QToolButton>

#include <map>
#include "translation/LingweText.h"

AMBREL_REGISTER(iPropertyEditorItemVec2d)
AMBREL_REGISTER(iPropertyEditorItemVec3d)
AMBREL_REGISTER(iPropertyEditorItemVec3f)

namespace {

using lingwe::tr8;

// A text read as a number (a point as decimal separator, blanks around it allowed).
bool readNumber(const QString& text, double& number) {
    bool ok = false;
    // The callers use number only when the result is true.
    number = ambrel::neutralToDouble(text.trimmed(), &ok);
    return ok;
}

// Runs one write of a slot; a property of another value type ends the write (the write scope
// has closed the change) and goes no further than the slot.
template <class F> void guardedVectorWrite(F write) {
    // Only the type mismatch is held back; other exceptions pass on to the caller.
    try {
        write();
    } catch (const TypeMismatchError&) {
    }
}

} // namespace

// ---- iPropertyEditorVectorTableItem ---------------------------------------------------------------

iPropertyEditorVectorTableItem::iPropertyEditorVectorTableItem(int count, QWidget* components)
    : QWidget(nullptr), m_count(count), m_edited(static_cast<std::size_t>(count), false), m_components(components) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // As a child of this widget, the component widget is deleted together with the item.
    m_components->setParent(this);
    layout->addWidget(m_components);

    m_expand = new QToolButton(this);
    m_expand->setToolTip(tr8("Espandi"));
    m_expand->setIcon(QIcon(QStringLiteral(":/images/table_view.png")));
    layout->addWidget(m_expand);

    m_reset = new QToolButton(this);
    m_reset->setToolTip(tr8("Reimposta ai valori iniziali"));
    m_reset->setIcon(QIcon(QStringLiteral(":/images/delete.png")));
    layout->addWidget(m_reset);
    connect(m_reset, &QToolButton::clicked, this, &iPropertyEditorVectorTableItem::reset);

    // Popup and table are built once, with no rows, and reused each time the popup opens;
    // updateFromProperty sets the rows to match the targets.
    m_popup = new iPopupWidget(this);
    m_table = new iSpreadWidget(0, count, nullptr);
    m_table->setMinimumSize(300, 500);
    m_popup->setWidget(m_table);

    // The table's menu: its own copy, then paste, copy-down and set-value of this item.
    QMenu* menu = m_table->getMenu();
    // QMenu::clear() deletes actions that the menu itself owns, so the default actions read below
    // have to belong to another object.
    menu->clear();
    menu->addAction(m_table->defaultCopyAction());
    // Copies just the icon and text of a default action. Its trigger goes to this item's slot, so
    // the changed cells pass through itemsChanged and reach the targets.
    auto addEntry = [&](QAction* model, void (iPropertyEditorVectorTableItem::*slot)()) {
        auto* action = new QAction(model->icon(), model->text(), m_table);
        connect(action, &QAction::triggered, this, slot);
        menu->addAction(action);
        return action;
    };
    addEntry(m_table->defaultPasteAction(), &iPropertyEditorVectorTableItem::actIncollaTriggered)
        ->setShortcut(QKeySequence::Paste);
    addEntry(m_table->defaultCopyDownAction(), &iPropertyEditorVectorTableItem::actCopyDownTriggered);
    addEntry(m_table->defaultSetValueAction(), &iPropertyEditorVectorTableItem::actSetValueTriggered);
    // The menu entry displays the key; this shortcut answers it while the table's window is
    // active.
    auto* paste = new QShortcut(QKeySequence::Paste, m_table);
    paste->setContext(Qt::WindowShortcut);
    connect(paste, &QShortcut::activated, this, &iPropertyEditorVectorTableItem::actIncollaTriggered);
}

iPropertyEditorVectorTableItem::~iPropertyEditorVectorTableItem() {
    // Deleting a QObject also takes it off its parent's child list, so the QWidget destructor that
    // follows does not delete the popup again.
    delete m_popup;
}

QLineEdit* iPropertyEditorVectorTableItem::lineEditAt(int i) const {
    return componentEdit(i);
}

void iPropertyEditorVectorTableItem::initWidget() {
    connect(m_expand, &QToolButton::clicked, this, &iPropertyEditorVectorTableItem::tbClicked);
    using Slot = void (iPropertyEditorVectorTableItem::*)();
    // Both arrays hold three slots and are indexed up to m_count, so an item can have at most
    // three components.
    const Slot finished[] = {&iPropertyEditorVectorTableItem::text1EditingFinished,
                             &iPropertyEditorVectorTableItem::text2EditingFinished,
                             &iPropertyEditorVectorTableItem::text3EditingFinished};
    const Slot edited[] = {&iPropertyEditorVectorTableItem::text1Edited, &iPropertyEditorVectorTableItem::text2Edited,
                           &iPropertyEditorVectorTableItem::text3Edited};
    for (int i = 0; i < m_count; ++i) {
        QLineEdit* field = componentEdit(i);
        connect(field, &QLineEdit::editingFinished, this, finished[i]);
        // textEdited comes from the user's typing and not from setText, so filling the fields
        // during a refresh does not mark them as edited.
        connect(field, &QLineEdit::textEdited, this, edited[i]);
    }
    connect(m_table, &QTableWidget::itemChanged, this, &iPropertyEditorVectorTableItem::spreadItemChanged);
}

QString iPropertyEditorVectorTableItem::cellText(double value) {
    return ambrel::neutralGeneral(value);
}

void iPropertyEditorVectorTableItem::updateFromProperty() {
    const iTargetList* targets = getTargets();
    // Without a target list the table is left with no rows. The table is offered from two targets
    // on, as the fields already cover a single one.
    const int rows = targets ? static_cast<int>(targets->size()) : 0;
    m_expand->setEnabled(rows >= 2);
    {
        // setItem would otherwise emit itemChanged for the cells, and spreadItemChanged would
        // write the rounded cell texts back into the targets.
        iQSigBreak quiet(m_table);
        m_table->clearContents();
        m_table->setRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            Kestrum* target = targets->at(static_cast<std::size_t>(r));
            m_table->setVerticalHeaderItem(r, new QTableWidgetItem(QString::fromStdString(target->get_name())));
            // Row r stands for target r, an order itemsChanged relies on. Without a property the
            // cells show zeros; otherwise shownOf has to give at least m_count numbers.
            const std::vector<double> shown = getProperty() ? shownOf(target) : std::vector<double>(m_count, 0.0);
            for (int j = 0; j < m_count; ++j)
                m_table->setItem(r, j, new QTableWidgetItem(cellText(shown[static_cast<std::size_t>(j)])));
        }
        for (int j = 0; j < m_count; ++j)
            m_table->setColumnWidth(j, 80);
    }
    showHeld();
}

void iPropertyEditorVectorTableItem::text1Edited() {
    m_edited[0] = true;
}

void iPropertyEditorVectorTableItem::text2Edited() {
    m_edited[1] = true;
}

void iPropertyEditorVectorTableItem::text3Edited() {
    // m_edited has m_count flags, so with two components index 2 would be outside it.
    if (m_count > 2)
        m_edited[2] = true;
}

void iPropertyEditorVectorTableItem::text1EditingFinished() {
    fieldFinished(0);
}

void iPropertyEditorVectorTableItem::text2EditingFinished() {
    fieldFinished(1);
}

void iPropertyEditorVectorTableItem::text3EditingFinished() {
    if (m_count > 2)
        fieldFinished(2);
}

void iPropertyEditorVectorTableItem::fieldFinished(int i) {
    const auto index = static_cast<std::size_t>(i);
    // editingFinished also comes when the focus merely leaves the field. Without the flag, tabbing
    // through would write the displayed number, rounded and perhaps one target's alone, to the
    // targets.
    if (!m_edited[index])
        return;
    // Cleared before the write and before the early return, so a second editingFinished for the
    // same input does nothing.
    m_edited[index] = false;
    double number = 0.0;
    if (!readNumber(componentEdit(i)->text(), number)) {
        // A text that is no number is replaced by the held value, and nothing is written.
        showHeld();
        return;
    }
    guardedVectorWrite([&] {
        // The target index is ignored, so the same number is used for each target. For the second
        // field, index is 1 and the mask 1u << 1 = 2, which leaves the other components as they
        // are.
        writeTargets([&](std::size_t, std::vector<double>& shown) {
            shown[index] = number;
            return 1u << index;
        });
    });
}

void iPropertyEditorVectorTableItem::reset() {
    guardedVectorWrite([&] { writeZero(); });
}

void iPropertyEditorVectorTableItem::tbClicked(bool) {
    m_popup->exec(m_expand->mapToGlobal(QPoint(0, 0)));
}

void iPropertyEditorVectorTableItem::spreadItemChanged(QTableWidgetItem* item) {
    itemsChanged({item});
}

void iPropertyEditorVectorTableItem::itemsChanged(QList<QTableWidgetItem*> items) {
    if (items.isEmpty())
        return;
    // The texts are read into edits before the write starts: a refresh during the write replaces
    // the table's items, and the pointers in the list would then be dangling.
    const iTargetList* targets = getTargets();
    // The numbers per row: component -> number, in list order (a later cell of the same
    // component wins, as writing the row again would).
    std::map<std::size_t, std::map<std::size_t, double>> edits;
    for (QTableWidgetItem* item : items) {
        const int row = m_table->row(item);
        const int column = m_table->column(item);
        // QTableWidget gives row or column -1 for an item it does not hold. The upper limits keep
        // the later accesses inside the target list and the component vector.
        if (row < 0 || column < 0 || column >= m_count || !targets || row >= static_cast<int>(targets->size()))
            continue;
        double number = 0.0;
        if (readNumber(item->text(), number)) {
            edits[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = number;
            continue;
        }
        // No number: the cell shows its object's value again, and the component stays.
        const std::vector<double> shown = shownOf(targets->at(static_cast<std::size_t>(row)));
        // Without this, setText would emit itemChanged and the restored text would come back here
        // as a new edit.
        iQSigBreak quiet(m_table);
        item->setText(cellText(shown[static_cast<std::size_t>(column)]));
    }
    // If no cell held a number, no write is started.
    if (edits.empty())
        return;
    guardedVectorWrite([&] {
        writeTargets([&](std::size_t index, std::vector<double>& shown) {
            const auto found = edits.find(index);
            // A target whose row was not edited reports an empty mask. A row with new numbers for
            // columns 0 and 2 returns 1 | 4 = 5.
            if (found == edits.end())
                return 0u;
            unsigned changed = 0;
            for (const auto& [component, number] : found->second) {
                shown[component] = number;
                changed |= 1u << component;
            }
            return changed;
        });
    });
}

template <class F> void iPropertyEditorVectorTableItem::tableOperation(F operation) {
    QList<QTableWidgetItem*> written;
    {
        // While operation changes cells, itemChanged stays silent; the cells it lists in written
        // are then handled as one batch, with a single writeTargets call. The previous blocking
        // state is put back, so a block set by a caller stays in force.
        const bool previous = m_table->blockSignals(true);
        operation(written);
        m_table->blockSignals(previous);
    }
    itemsChanged(written);
}

void iPropertyEditorVectorTableItem::actIncollaTriggered() {
    tableOperation([&](QList<QTableWidgetItem*>& written) {
        // Dropping empty parts keeps a final line break from counting as another row.
        const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
        if (lines.isEmpty() || ranges.isEmpty())
            return;
        const QTableWidgetSelectionRange range = ranges.first();
        const int blockRows = static_cast<int>(lines.size());
        // The first line sets the width: "1\t2\n3\t4" is a block of 2 rows and 2 columns. Longer
        // lines are cut to that width, and shorter ones leave the remaining cells alone.
        const int blockColumns = static_cast<int>(lines.first().count(QLatin1Char('\t'))) + 1;
        const bool anchor = range.rowCount() == 1 && range.columnCount() == 1;
        // A single selected cell is the top left corner of the pasted block; a larger selection
        // must match the block's size exactly, or nothing is pasted.
        if (!anchor && (range.rowCount() != blockRows || range.columnCount() != blockColumns))
            return;
        for (int k = 0; k < blockRows; ++k) {
            // Empty parts are kept here, so the values after an empty cell stay in their own
            // columns.
            const QStringList parts = lines.at(k).split(QLatin1Char('\t'), Qt::KeepEmptyParts);
            const int row = range.topRow() + k;
            for (int m = 0; m < blockColumns && m < parts.size(); ++m) {
                const int column = range.leftColumn() + m;
                // Parts of the block beyond the table's edge are skipped, and the rest is still
                // pasted.
                if (row >= m_table->rowCount() || column >= m_table->columnCount())
                    continue;
                QString text = parts.at(m);
                // Splitting at the line feed leaves the carriage return of a Windows line end on
                // the last part.
                text.remove(QLatin1Char('\r'));
                QTableWidgetItem* cell = m_table->item(row, column);
                if (!cell) {
                    cell = new QTableWidgetItem;
                    m_table->setItem(row, column, cell);
                }
                cell->setText(text);
                written << cell;
            }
        }
    });
}

void iPropertyEditorVectorTableItem::actCopyDownTriggered() {
    tableOperation([&](QList<QTableWidgetItem*>& written) {
        const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
        if (ranges.isEmpty())
            return;
        const QTableWidgetSelectionRange range = ranges.first();
        // With one row selected, its values go down to the last row of the table: row 1 of 5 fills
        // rows 2 to 4. With several rows, the first one fills the rest of the selection.
        const int bottom = range.rowCount() == 1 ? m_table->rowCount() - 1 : range.bottomRow();
        for (int column = range.leftColumn(); column <= range.rightColumn(); ++column) {
            const QTableWidgetItem* top = m_table->item(range.topRow(), column);
            const QString value = top ? top->text() : QStringLiteral("\n");
            for (int row = range.topRow() + 1; row <= bottom; ++row) {
                QTableWidgetItem* cell = m_table->item(row, column);
                if (!cell) {
                    cell = new QTableWidgetItem;
                    m_table->setItem(row, column, cell);
                }
                cell->setText(value);
                written << cell;
            }
        }
    });
}

void iPropertyEditorVectorTableItem::actSetValueTriggered() {
    QString text;
    // The dialog runs before tableOperation, so the table's signals are not blocked while it is
    // open. The text is not checked here; itemsChanged restores the cells if it is no number.
    if (!iSpreadWidget::askText(this, tr8("Imposta valore"), tr8("Valore"), text))
        return;
    tableOperation([&](QList<QTableWidgetItem*>& written) {
        const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
        if (ranges.isEmpty())
            return;
        // As in the other table commands, just the first selected range is used.
        const QTableWidgetSelectionRange range = ranges.first();
        for (int row = range.topRow(); row <= range.bottomRow(); ++row)
            for (int column = range.leftColumn(); column <= range.rightColumn(); ++column) {
                QTableWidgetItem* cell = m_table->item(row, column);
                if (!cell) {
                    cell = new QTableWidgetItem;
                    m_table->setItem(row, column, cell);
                }
                cell->setText(text);
                written << cell;
            }
    });
}

// ---- the three value types ---------------------------------------------------------------------------

void iPropertyEditorVectorTableItem::guardedWrite(const std::function<void()>& write) {
    // The helper is local to this source file; through this member, code elsewhere can run a write
    // under the same guard.
    guardedVectorWrite(write);
}

iPropertyEditorItemVec2d::iPropertyEditorItemVec2d() = default;
iPropertyEditorItemVec2d::~iPropertyEditorItemVec2d() = default;
const char* iPropertyEditorItemVec2d::getHandledType() const {
    return "osg::Vec2d";
}

iPropertyEditorItemVec3d::iPropertyEditorItemVec3d() = default;
iPropertyEditorItemVec3d::~iPropertyEditorItemVec3d() = default;
const char* iPropertyEditorItemVec3d::getHandledType() const {
    return "osg::Vec3d";
}

iPropertyEditorItemVec3f::iPropertyEditorItemVec3f() = default;
iPropertyEditorItemVec3f::~iPropertyEditorItemVec3f() = default;
// osg::Vec3 is OpenSceneGraph's typedef of osg::Vec3f, hence the name without the suffix.
const char* iPropertyEditorItemVec3f::getHandledType() const {
    return "osg::Vec3";
}
