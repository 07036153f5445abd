/*
 * Lets the property grid edit a choice among named alternatives, which a value holds as a map or
 * as a list of texts together with its `current` choice. A refresh runs from property to widget:
 * initValue() keeps the last target's value, and updateFromProperty() shows it through getValue().
 * A pick runs the other way: the widget's signal reaches activated() or valueChanged(), which
 * hands writeEach() a function that changes only `current` in a target's own value. setAll() and
 * notifySingleChanged() write a whole value instead, alternatives included.
 */
#include "framework/gui/widgets/iPropertyEditorChoiceItems.h"

#include "framework/gui/shell/AmbrelLibrary.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStandardItemModel>

#include <algorithm>

AMBREL_REGISTER(iPropertyEditorItemMapList)
AMBREL_REGISTER(iPropertyEditorItemMapPtrList)
AMBREL_REGISTER(iPropertyEditorItemStringList)
AMBREL_REGISTER(iPropertyEditorItemptrStringList)
AMBREL_REGISTER(iPropertyEditorItemReadOnlyPtrStringList)

namespace {
// What every choice combo box of the grid shares: sized to a few characters, and pop-up rows
// shown whole.
void setUpCombo(QComboBox* combo) {
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->view()->setTextElideMode(Qt::ElideNone);
}

QString rowText(const std::string& text) {
    return QString("%1").arg(QString::fromUtf8(text.c_str()));
}

// A row model with one row per text, a child of the combo box; the model it replaces is freed
// later (it may be the one whose row is being delivered when a refresh comes from a pick).
void installRows(QComboBox* combo, const std::vector<std::string>* list) {
    // A null list gives an empty model, so a pointer value without a list still leaves the combo
    // box with a valid model and no rows.
    const int rows = list ? int(list->size()) : 0;
    auto* model = new QStandardItemModel(rows, 1, combo);
    for (int row = 0; row < rows; ++row)
        model->setItem(row, 0, new QStandardItem(rowText((*list)[row])));
    QAbstractItemModel* old = combo->model();
    // Only a model that is a child of this combo box is released here; one owned elsewhere is left
    // alone. QComboBox::setModel() deletes a replaced model at once when it is the combo box's
    // child, so the old one loses its parent first and then waits for the event loop.
    if (old && old->parent() == combo) {
        old->setParent(nullptr);
        old->deleteLater();
    }
    combo->setModel(model);
}

// The current index a list target takes for the text of row `row` of the shown list: the row
// itself when the target's list is the shown one, else the first place of that text in the
// target's list; -1 when the target has no such text.
int indexFor(const std::vector<std::string>& own, const std::vector<std::string>& shown, int row) {
    // Equal lists keep the exact row, which matters when a text occurs twice: with {"A", "A"} on
    // both sides, row 1 stays 1, where the search below would give 0. The row is returned here
    // without a range check.
    if (own == shown)
        return row;
    if (row < 0 || row >= int(shown.size()))
        return -1;
    // With shown {"Low", "High"}, own {"Off", "High", "Low"} and row 0, the text "Low" is found at
    // index 2. The comparison is exact, including letter case.
    const auto found = std::find(own.begin(), own.end(), shown[row]);
    return found == own.end() ? -1 : int(found - own.begin());
}
} // namespace

// ---- iPropertyEditorItemMapList -------------------------------------------------------------------

iPropertyEditorItemMapList::iPropertyEditorItemMapList() {
    setUpCombo(this);
}

iPropertyEditorItemMapList::~iPropertyEditorItemMapList() = default;

const char* iPropertyEditorItemMapList::getHandledType() const {
    return "iMapList";
}

bool iPropertyEditorItemMapList::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<iMapList>(object, index);
}

void iPropertyEditorItemMapList::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemMapList::initWidget() {
    // QComboBox emits activated for a user's choice and not for setCurrentIndex(), so a refresh
    // does not come back as a write. The slot has the same name as the signal, hence the explicit
    // QComboBox overload.
    connect(this, qOverload<int>(&QComboBox::activated), this, &iPropertyEditorItemMapList::activated);
}

void iPropertyEditorItemMapList::updateFromProperty() {
    clear();
    const iMapList shown = getValue();
    int current = -1;
    for (const auto& [label, value] : shown.map) {
        addItem(rowText(label), int(value));
        // A later match overwrites an earlier one: for the values 3, 5, 3 in label order and
        // current value 3, `current` becomes 0 and then 2.
        if (value == shown.current)
            current = count() - 1;
    }
    // Needed for -1 as well, because a combo box that is not editable makes the first row added to
    // it current by itself.
    setCurrentIndex(current);
}

iMapList iPropertyEditorItemMapList::getValue() const {
    return shownValue(m_value);
}

// Gives the targets this value's map too, whereas activated() leaves each target its own map.
void iPropertyEditorItemMapList::setAll(iMapList value) {
    writeAll(value);
}

// The stored value was read from the last target but goes into the first one; nothing is written
// while the item is in conflict or blocked.
void iPropertyEditorItemMapList::notifySingleChanged() {
    writeFirstForced(m_value);
}

void iPropertyEditorItemMapList::activated(int row) {
    // The row's user-role data carries the map value, so the write does not depend on row numbers.
    // A row outside the model yields an invalid QVariant and ends the pick.
    const QVariant data = itemData(row, Qt::UserRole);
    if (!data.isValid())
        return;
    const std::int32_t picked = data.toInt();
    // The value is written even into a target whose own map has no entry for it; such a target
    // then shows no current row when it is the one displayed.
    writeEach<iMapList>([picked](iMapList& own) {
        own.current = picked;
        return true;
    });
}

// ---- iPropertyEditorItemMapPtrList ----------------------------------------------------------------

iPropertyEditorItemMapPtrList::iPropertyEditorItemMapPtrList() {
    setUpCombo(this);
}

iPropertyEditorItemMapPtrList::~iPropertyEditorItemMapPtrList() = default;

const char* iPropertyEditorItemMapPtrList::getHandledType() const {
    return "iSimpleMapListPtr";
}

bool iPropertyEditorItemMapPtrList::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<iSimpleMapListPtr>(object, index);
}

void iPropertyEditorItemMapPtrList::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemMapPtrList::initWidget() {
    connect(this, &iMapPtrListWidget::valueChanged, this, &iPropertyEditorItemMapPtrList::valueChanged);
}

void iPropertyEditorItemMapPtrList::updateFromProperty() {
    // The widget announces the new value; the item is blocked during a refresh, so that writes
    // nothing.
    setMap(getValue());
}

iSimpleMapListPtr iPropertyEditorItemMapPtrList::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemMapPtrList::setAll(iSimpleMapListPtr value) {
    writeAll(value);
}

void iPropertyEditorItemMapPtrList::notifySingleChanged() {
    writeFirstForced(m_value);
}

// Only the number is taken from the announced value. Its map pointer belongs to the shown target
// and must not replace those of the other targets.
void iPropertyEditorItemMapPtrList::valueChanged(const iSimpleMapListPtr& value) {
    const std::int32_t picked = value.current;
    writeEach<iSimpleMapListPtr>([picked](iSimpleMapListPtr& own) {
        own.current = picked;
        return true;
    });
}

// ---- iPropertyEditorItemStringList ----------------------------------------------------------------

iPropertyEditorItemStringList::iPropertyEditorItemStringList() {
    setUpCombo(this);
    setEditable(false);
}

iPropertyEditorItemStringList::~iPropertyEditorItemStringList() = default;

const char* iPropertyEditorItemStringList::getHandledType() const {
    return "iStringList";
}

bool iPropertyEditorItemStringList::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<iStringList>(object, index);
}

void iPropertyEditorItemStringList::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemStringList::initWidget() {
    connect(this, qOverload<int>(&QComboBox::activated), this, &iPropertyEditorItemStringList::activated);
}

void iPropertyEditorItemStringList::updateFromProperty() {
    clear();
    const iStringList shown = getValue();
    // The texts are copied into the model's items, so the local `shown` may go out of scope
    // afterwards.
    installRows(this, &shown.list);
    // Must follow installRows(), because installing a model resets the current row. An index of -1
    // leaves no row selected.
    setCurrentIndex(shown.current);
}

iStringList iPropertyEditorItemStringList::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemStringList::setAll(iStringList value) {
    writeAll(value);
}

void iPropertyEditorItemStringList::notifySingleChanged() {
    writeFirstForced(m_value);
}

void iPropertyEditorItemStringList::activated(int row) {
    // The shown list is copied before the write begins, so the row keeps its meaning while the
    // targets change one after another.
    const std::vector<std::string> shown = getValue().list;
    writeEach<iStringList>([&shown, row](iStringList& own) {
        // The row number is valid for the shown list only, so it is translated to each target's
        // own list; a negative result skips that target and the others are still written.
        const int index = indexFor(own.list, shown, row);
        if (index < 0)
            return false;
        own.current = index;
        return true;
    });
}

// ---- iPropertyEditorItemptrStringList -------------------------------------------------------------

iPropertyEditorItemptrStringList::iPropertyEditorItemptrStringList() {
    setUpCombo(this);
    setEditable(true);
    // Text typed into the editable box is not added as a row, which keeps the rows in step with
    // the indices of the pointed-to list.
    setInsertPolicy(QComboBox::NoInsert);
}

iPropertyEditorItemptrStringList::~iPropertyEditorItemptrStringList() = default;

const char* iPropertyEditorItemptrStringList::getHandledType() const {
    return "iptrStringList";
}

bool iPropertyEditorItemptrStringList::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<iptrStringList>(object, index);
}

void iPropertyEditorItemptrStringList::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItemptrStringList::buildRows() {
    clear();
    installRows(this, getValue().list);
}

void iPropertyEditorItemptrStringList::initWidget() {
    // The rows must exist before the completer is made, since it takes the combo box's model at
    // that moment; a later buildRows() would install another model that this completer does not
    // follow.
    buildRows();
    auto* completer = new QCompleter(model(), this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    setCompleter(completer);
    connect(this, qOverload<int>(&QComboBox::activated), this, &iPropertyEditorItemptrStringList::activated);
}

void iPropertyEditorItemptrStringList::updateFromProperty() {
    // Relies on the rows built at binding: if the value later points to another list, the index is
    // applied to the old rows until buildRows() runs again.
    setCurrentIndex(getValue().current);
}

iptrStringList iPropertyEditorItemptrStringList::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItemptrStringList::setAll(iptrStringList value) {
    writeAll(value);
}

void iPropertyEditorItemptrStringList::notifySingleChanged() {
    writeFirstForced(m_value);
}

void iPropertyEditorItemptrStringList::activated(int row) {
    const iptrStringList shown = getValue();
    if (!shown.list)
        return;
    writeEach<iptrStringList>([&shown, row](iptrStringList& own) {
        if (!own.list)
            return false;
        // Targets that share one list take the row directly, without comparing texts. Different
        // list objects go through indexFor(), which still keeps the row when their contents are
        // equal.
        const int index = own.list == shown.list ? row : indexFor(*own.list, *shown.list, row);
        if (index < 0)
            return false;
        own.current = index;
        return true;
    });
}

// ---- iPropertyEditorItemReadOnlyPtrStringList -----------------------------------------------------

iPropertyEditorItemReadOnlyPtrStringList::iPropertyEditorItemReadOnlyPtrStringList() {
    // The base constructor has already made the box editable, so this has to be undone here.
    setEditable(false);
}

iPropertyEditorItemReadOnlyPtrStringList::~iPropertyEditorItemReadOnlyPtrStringList() = default;

// Only the type name differs: the inherited methods still read, compare and write the property as
// iptrStringList.
const char* iPropertyEditorItemReadOnlyPtrStringList::getHandledType() const {
    return "iReadOnlyPtrStringList";
}

// Replaces the base version and must not also call it: the slot would be connected twice and one
// pick would be written twice.
void iPropertyEditorItemReadOnlyPtrStringList::initWidget() {
    buildRows();
    connect(this, qOverload<int>(&QComboBox::activated), this, &iPropertyEditorItemptrStringList::activated);
}
