/*
 * Lets the user edit a combination set in a pop-up and stores it when the pop-up closes. initValue
 * reads the stored set into m_value, and updateFromProperty copies that into the table. From then
 * on the table holds the working copy: the tool-button slots fetch it with getValue, change it and
 * put it back with setValue. A second pop-up, the chooser, adds load conditions to the same
 * working copy. initWidget creates the table and both pop-ups, so it has to run before the slots
 * that use them.
 */
#include "product/ui/pPropertyEditorItemCombinationSet.h"

#include "product/ui/pCombinationSetWidget.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"

#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace {

// The button has no parent yet; the tool bar it is added to takes ownership.
QPushButton* toolButton(const QString& icon, const QString& tip) {
    auto* button = new QPushButton;
    button->setIcon(QIcon(icon));
    button->setFixedSize(24, 24);
    button->setToolTip(tip);
    button->setStatusTip(tip);
    return button;
}

} // namespace

using Item = pPropertyEditorItemCombinationSet;

Item::pPropertyEditorItemCombinationSet() = default;

Item::~pPropertyEditorItemCombinationSet() {
    // Either pointer may still be null, m_editor before initWidget and m_chooser without the
    // conditions layer; deleting null does nothing.
    delete m_editor;
    delete m_chooser;
}

const char* Item::getHandledType() const {
    return "pCombinationSet";
}

bool Item::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<pCombinationSet>(object, index);
}

void Item::initValue() {
    readLastTarget(m_value);
}

pCombinationSet Item::getValue() const {
    return m_value;
}

void Item::setAll(pCombinationSet value) {
    writeAll(value);
}

void Item::notifySingleChanged() {
    // Writes the cached m_value, not the table, so edits still pending in the open pop-up are not
    // included.
    writeFirstForced(m_value);
}

void Item::updateFromProperty() {
    // An open editor keeps what the engineer typed; the next refresh after it closed shows
    // the stored set.
    if (!m_table || (m_editor && m_editor->isVisible()))
        return;
    m_table->setValue(getValue());
}

void Item::initWidget() {
    setText(QString::fromUtf8("Visualizza"));
    setToolTip(QString::fromUtf8("Visualizza tutte le combinazioni di carico"));
    setStatusTip(toolTip());

    auto* content = new QWidget;
    auto* outer = new QVBoxLayout(content);
    auto* group = new QGroupBox(QString::fromUtf8("Combinazioni di carico"));
    outer->addWidget(group);
    auto* inner = new QVBoxLayout(group);
    auto* row = new QHBoxLayout;
    inner->addLayout(row);
    row->addStretch();
    auto* conditionsBar = new QToolBar;
    conditionsBar->addWidget(new QLabel(QString::fromUtf8("Condizioni di carico")));
    m_removeConditions = toolButton(":/images/general/delete.png",
                                    QString::fromUtf8("Cancella le condizioni di carico selezionate"));
    // Both remove buttons start disabled because nothing is selected yet; itemSelectionChanged
    // switches them on.
    m_removeConditions->setEnabled(false);
    m_conditionsButton = toolButton(iGetClassIcon("mLoadConditionGroup"),
                                    QString::fromUtf8("Condizioni di carico da visualizzare"));
    conditionsBar->addWidget(m_removeConditions);
    conditionsBar->addWidget(m_conditionsButton);
    row->addWidget(conditionsBar);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    row->addWidget(line);
    auto* combinationsBar = new QToolBar;
    combinationsBar->addWidget(new QLabel(QString::fromUtf8("Combinazioni")));
    m_removeCombinations = toolButton(":/images/general/delete.png",
                                      QString::fromUtf8("Cancella le combinazioni di carico selezionate"));
    m_removeCombinations->setEnabled(false);
    m_newCombination =
        toolButton(":/images/general/new.png", QString::fromUtf8("Inserisce una nuova combinazione di carico"));
    combinationsBar->addWidget(m_removeCombinations);
    combinationsBar->addWidget(m_newCombination);
    row->addWidget(combinationsBar);
    m_table = new pCombinationSetWidget;
    m_table->setMinimumSize(1000, 500);
    inner->addWidget(m_table);

    connect(m_removeConditions, &QPushButton::clicked, this, &Item::removeSelectedConditions);
    connect(m_conditionsButton, &QPushButton::clicked, this, &Item::slotCondButtonClicked);
    connect(m_removeCombinations, &QPushButton::clicked, this, &Item::removeSelectedComb);
    connect(m_newCombination, &QPushButton::clicked, this, &Item::addCombination);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &Item::itemSelectionChanged);
    // This class has a slot also named clicked that hides the button's signal, so the signal must
    // be named through QPushButton.
    connect(this, &QPushButton::clicked, this, &Item::clicked);

    m_editor = new iPopupWidget(this);
    m_editor->setWidget(content);
    connect(m_editor, &iPopupWidget::closed, this, &Item::closed);

    // Without this layer there is nothing to choose from: m_chooser, m_view and m_add stay null,
    // and the slots that use them test for that. The table and its other buttons work all the
    // same.
    iNodeLayer* layer = iLayersManager::getLayer("mLoadConditionsLayer");
    if (!layer)
        return;
    m_chooser = new iPopupWidget(this);
    auto* chooserContent = new QWidget;
    auto* column = new QVBoxLayout(chooserContent);
    // The view is created by class name, so its type is known only at run time. If it is not an
    // iLayerListView, the unique_ptr deletes it and m_view stays null.
    std::unique_ptr<Kestrum> created(Kestrum::newClass("mLoadConditionsView"));
    if (auto* view = dynamic_cast<iLayerListView*>(created.get())) {
        // Ownership is given up here because the layout makes the view a child of chooserContent
        // below.
        created.release();
        m_view = view;
        view->setMinimumSize(200, 100);
        view->setLayerSyncSelection(false);
        view->setViewModel(layer);
        column->addWidget(view);
        connect(view, &QListWidget::itemSelectionChanged, this, &Item::listWidgetSelectionChanged);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(0);
    buttons->addStretch();
    m_add = new QPushButton(QString::fromUtf8("Aggiungi"));
    m_add->setToolTip(m_add->text());
    m_add->setFixedSize(m_add->sizeHint());
    m_add->setEnabled(false);
    auto* cancel = new QPushButton(QString::fromUtf8("Annulla"));
    cancel->setObjectName("cancel");
    cancel->setToolTip(cancel->text());
    cancel->setFixedSize(cancel->sizeHint());
    buttons->addWidget(m_add);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, &Item::lwpopupOkClicked);
    // Closes the chooser without touching the set; only lwpopupOkClicked adds conditions.
    connect(cancel, &QPushButton::clicked, m_chooser, &iPopupWidget::closeWidget);
    m_chooser->setWidget(chooserContent);
    connect(m_chooser, &iPopupWidget::closed, this, &Item::lwpopupClosed);
    m_chooser->setCloseButtonVisible(false);
}

void Item::clicked() {
    if (m_editor)
        m_editor->exec(QCursor::pos());
}

void Item::closed() {
    // The tool-button slots change only the table, so this is where their edits reach the
    // property. The table must be read before the next step overwrites it.
    setAll(m_table->getValue());
    // A refused write (blocked, locked model) leaves the stored set: show it again.
    m_table->setValue(getValue());
}

void Item::itemSelectionChanged() {
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    // Combinations are columns. A first range that spans the full width, such as a whole row, does
    // not count as a choice of combinations: in a table of 5 columns, a range of 1 to 4 columns
    // enables the button and one of 5 does not.
    m_removeCombinations->setEnabled(!ranges.isEmpty() && ranges.first().columnCount() < m_table->columnCount());
    m_removeConditions->setEnabled(!m_table->getSelectedConditions().empty());
}

void Item::addCombination() {
    iQSigBreak block(m_table);
    pCombinationSet set = m_table->getValue();
    // Without a selection the new combination goes to the end, otherwise directly to the right of
    // the first selected range: with columns 1 to 2 selected it gets index 3.
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    if (ranges.isEmpty())
        set.appendNewCombination();
    else
        set.insertCombination(ranges.first().rightColumn() + 1, -1);
    m_table->setValue(set);
}

void Item::removeSelectedComb() {
    {
        iQSigBreak block(m_table);
        pCombinationSet set = m_table->getValue();
        // Columns are removed from right to left so that the indexes still to come stay valid: for
        // columns 1 to 3 the order is 3, 2, 1.
        const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
        if (!ranges.isEmpty())
            for (int c = ranges.first().rightColumn(); c >= ranges.first().leftColumn(); --c)
                set.removeCombination(c);
        m_table->setValue(set);
    }
    // Called by hand once the inner scope has ended iQSigBreak, so that the remove buttons match
    // the refilled table.
    itemSelectionChanged();
}

void Item::removeSelectedConditions() {
    const auto selected = m_table->getSelectedConditions();
    if (selected.empty())
        return;
    pCombinationSet set = m_table->getValue();
    for (const auto& link : selected) {
        osg::ref_ptr<mLoadConditionGroup> condition;
        // The links do not keep their conditions alive. A condition that is already gone fails to
        // lock and is skipped; otherwise the ref_ptr holds it during the removal.
        if (link.lock(condition))
            set.removeCondition(condition.get());
    }
    m_table->setValue(set);
}

void Item::slotCondButtonClicked() {
    if (m_view) {
        // Takes the set from the table, not the stored one, so conditions added or removed since
        // the editor opened count too.
        const pCombinationSet set = m_table->getValue();
        for (int i = 0; i < m_view->count(); ++i) {
            QListWidgetItem* entry = m_view->item(i);
            // Each entry is shown again before the test, since its condition may have been removed
            // from the set after the last opening. With A, B and C in the layer and B in the set,
            // only A and C remain visible.
            entry->setHidden(false);
            osg::Node* object = m_view->getItemObject(entry);
            for (const auto& link : set.conditions) {
                osg::ref_ptr<mLoadConditionGroup> condition;
                if (object && link.lock(condition) && condition.get() == object)
                    entry->setHidden(true);
            }
        }
    }
    if (m_chooser)
        m_chooser->exec(QCursor::pos());
}

void Item::listWidgetSelectionChanged() {
    if (m_add && m_view)
        m_add->setEnabled(!m_view->selectedItems().isEmpty());
}

void Item::lwpopupOkClicked() {
    if (m_view && !m_view->selectedItems().isEmpty()) {
        pCombinationSet set = m_table->getValue();
        for (int i = 0; i < m_view->count(); ++i) {
            QListWidgetItem* entry = m_view->item(i);
            // A hidden entry is a condition the set already has, so it is passed over even if it
            // is selected.
            if (!entry->isSelected() || entry->isHidden())
                continue;
            if (auto* condition = dynamic_cast<mLoadConditionGroup*>(m_view->getItemObject(entry)))
                set.addCondition(condition);
        }
        // Changes only the table; the property is written later, when the editor closes.
        m_table->setValue(set);
    }
    if (m_chooser)
        m_chooser->closeWidget();
}

void Item::lwpopupClosed() {
    // The next opening thus starts without a selection, and clearing one also disables the add
    // button through listWidgetSelectionChanged.
    if (m_view)
        m_view->clearSelection();
}
