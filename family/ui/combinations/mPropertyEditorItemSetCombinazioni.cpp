/*
 * Edits the load-combination set of the selected objects in a popup table opened by a button. The
 * set is read from the last target and shown in the table; the toolbar slots take the table's
 * current set, change it and put it back, so edits stay in the table until the popup closes.
 * Closing then writes the set to all targets and shows again what is stored. A second popup offers
 * the conditions of "mLoadConditionsLayer" that the set does not yet hold; it is built only when
 * that layer exists, so the slots test its pointers.
 */
#include "family/ui/combinations/mPropertyEditorItemSetCombinazioni.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "translation/LingweText.h"

#include <QCursor>
#include <QGuiApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

using lingwe::tr8;

namespace {

// The button is made without a parent; the toolbar it is added to takes it over.
QPushButton* setCombinazioniToolButton(const QString& icon, const QString& tip) {
    auto* button = new QPushButton;
    button->setIcon(QIcon(icon));
    button->setFixedSize(24, 24);
    button->setToolTip(tip);
    button->setStatusTip(tip);
    return button;
}

} // namespace

using SetCombinazioniItem = mPropertyEditorItemSetCombinazioni;

SetCombinazioniItem::mPropertyEditorItemSetCombinazioni() = default;

// The conditions popup may be null, since initWidget leaves early when the layer is missing;
// delete accepts that.
SetCombinazioniItem::~mPropertyEditorItemSetCombinazioni() {
    delete m_popup;
    delete m_conditionsPopup;
}

const char* SetCombinazioniItem::getHandledType() const {
    return "mCombinazioniCarico";
}

bool SetCombinazioniItem::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<mCombinazioniCarico>(object, index);
}

void SetCombinazioniItem::initValue() {
    readLastTarget(m_value);
}

mCombinazioniCarico SetCombinazioniItem::getValue() const {
    return shownValue(m_value);
}

// The set is taken by value, so convertTo works on a local copy and every target then receives the
// same converted set.
void SetCombinazioniItem::setAll(mCombinazioniCarico value) {
    writeThroughProtocol([&] {
        convertTo(&value);
        auto* property = const_cast<iProperty*>(getProperty());
        // The force flag belongs to the property, not to this call, so its earlier state is
        // remembered and put back on both ways out.
        const bool previous = property->getForceSet();
        property->setForceSet(true);
        try {
            for (Kestrum* target : *getTargets())
                property->setValue<mCombinazioniCarico>(target, value);
        } catch (...) {
            // A throwing write ends the loop: if the second of three targets throws, the third is
            // not reached. The flag is restored first, then the exception goes on to
            // writeThroughProtocol.
            property->setForceSet(previous);
            throw;
        }
        property->setForceSet(previous);
    });
}

void SetCombinazioniItem::showValue() {
    if (!m_table)
        return;
    m_table->setValue(getValue());
    const iTargetList* targets = getTargets();
    // The last target alone decides between the two table forms; with no targets, or a null last
    // one, the base form is used.
    const bool ec = targets && !targets->empty() && targets->back() &&
                    Kestrum::isClassOf(targets->back()->getClassName(), "mScenarioECGroup");
    m_table->setTipoCombinazione(ec ? mTipoCombinazioneEC : mTipoCombinazioneBase);
}

// Only the table is held back while the popup is open. When it closes, closed() writes the table's
// set and then refreshes the display.
void SetCombinazioniItem::updateFromProperty() {
    // An open editor keeps what the engineer typed; the value was re-read all the same.
    if (m_popup && m_popup->isVisible())
        return;
    showValue();
}

void SetCombinazioniItem::initWidget() {
    setText(tr8("Visualizza"));
    setToolTip(tr8("Visualizza tutte le combinazioni di carico"));
    setStatusTip(toolTip());

    auto* content = new QWidget;
    auto* outer = new QVBoxLayout(content);
    auto* group = new QGroupBox(tr8("Combinazioni di carico"));
    outer->addWidget(group);
    auto* inner = new QVBoxLayout(group);
    auto* bar = new QHBoxLayout;
    inner->addLayout(bar);
    bar->addStretch();

    auto* conditionsBar = new QToolBar;
    conditionsBar->addWidget(new QLabel(tr8("Condizioni di carico")));
    m_delCond = setCombinazioniToolButton(":/images/general/delete.png",
                                          tr8("Cancella le condizioni di carico selezionate"));
    // Nothing is selected yet, so both delete buttons start disabled; itemSelectionChanged enables
    // them.
    m_delCond->setEnabled(false);
    m_condButton = setCombinazioniToolButton(iGetClassIcon("mLoadConditionGroup"),
                                             tr8("Condizioni di carico da visualizzare"));
    conditionsBar->addWidget(m_delCond);
    conditionsBar->addWidget(m_condButton);
    bar->addWidget(conditionsBar);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    bar->addWidget(line);
    auto* combinationsBar = new QToolBar;
    combinationsBar->addWidget(new QLabel(tr8("Combinazioni")));
    m_delComb = setCombinazioniToolButton(":/images/general/delete.png",
                                          tr8("Cancella le combinazioni di carico selezionate"));
    m_delComb->setEnabled(false);
    m_addComb = setCombinazioniToolButton(":/images/general/new.png",
                                          tr8("Inserisce una nuova combinazione di carico"));
    combinationsBar->addWidget(m_delComb);
    combinationsBar->addWidget(m_addComb);
    bar->addWidget(combinationsBar);

    m_table = new mSetCombinazioniWidget;
    inner->addWidget(m_table);

    connect(m_delCond, &QPushButton::clicked, this, &SetCombinazioniItem::deleteSelectedConditions);
    connect(m_condButton, &QPushButton::clicked, this, &SetCombinazioniItem::slotCondButtonClicked);
    connect(m_delComb, &QPushButton::clicked, this, &SetCombinazioniItem::slotDelCurrComb);
    connect(m_addComb, &QPushButton::clicked, this, &SetCombinazioniItem::slotAddComb);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &SetCombinazioniItem::itemSelectionChanged);

    m_popup = new iPopupWidget(this);
    m_popup->setWidget(content);
    connect(this, &QPushButton::clicked, this, &SetCombinazioniItem::clicked);
    connect(m_popup, &iPopupWidget::closed, this, &SetCombinazioniItem::closed);

    // The combination editor is complete at this point. Without the layer it still opens, but no
    // conditions can be added from a chooser.
    iNodeLayer* layer = iLayersManager::getLayer("mLoadConditionsLayer");
    if (!layer)
        return;
    m_conditionsPopup = new iPopupWidget(this);
    auto* chooser = new QWidget;
    auto* column = new QVBoxLayout(chooser);
    // The view is made by class name, so its type is known only after the cast. Until then the
    // unique_ptr owns the object and deletes it if it is no iLayerListView; after the cast it is
    // released, because the layout's widget becomes the owner.
    std::unique_ptr<Kestrum> made(Kestrum::newClass("mLoadConditionsView"));
    if (auto* view = dynamic_cast<iLayerListView*>(made.get())) {
        made.release();
        m_view = view;
        view->setMinimumSize(200, 100);
        view->setLayerSyncSelection(false);
        view->setViewModel(layer);
        connect(view, &QListWidget::itemSelectionChanged, this,
                &SetCombinazioniItem::listWidgetSelectionChanged);
        column->addWidget(view);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(0);
    buttons->addStretch();
    m_add = new QPushButton(tr8("Aggiungi"));
    m_add->setToolTip(tr8("Aggiungi"));
    // Stays disabled until an entry is selected, see listWidgetSelectionChanged.
    m_add->setEnabled(false);
    m_cancel = new QPushButton(tr8("Annulla"));
    m_cancel->setToolTip(tr8("Annulla"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, &SetCombinazioniItem::lwpopupOkClicked);
    // Cancelling goes straight to closing the chooser, so the table's set is left as it was.
    connect(m_cancel, &QPushButton::clicked, m_conditionsPopup, &iPopupWidget::closeWidget);
    m_conditionsPopup->setWidget(chooser);
    connect(m_conditionsPopup, &iPopupWidget::closed, this, &SetCombinazioniItem::lwpopupClosed);
    m_conditionsPopup->setCloseButtonVisible(false);
}

void SetCombinazioniItem::clicked() {
    if (!m_popup)
        return;
    // The editor opens with the table 1000 x 500 where the screen has room for it, smaller
    // where it has not; the table then scrolls, so every column can be reached.
    if (m_table) {
        // The large minimum serves only to measure the popup. It is lowered again before the
        // resize, as it would otherwise keep the popup from shrinking to a small screen.
        m_table->setMinimumSize(1000, 500);
        const QSize wanted = m_popup->sizeHint();
        m_table->setMinimumSize(mSetCombinazioniWidget::SmallestSize);
        // The cursor may lie on no screen, in which case the primary one is used; if there is none
        // either, the popup keeps its own size.
        const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        // The 8 pixels leave a margin. A wanted size of 1040 x 600 stays so on a free area of 1920
        // x 1080, but becomes 1016 x 600 on one of 1024 x 768.
        if (screen)
            m_popup->resize(wanted.boundedTo(screen->availableGeometry().size() - QSize(8, 8)));
    }
    m_popup->exec(QCursor::pos());
}

void SetCombinazioniItem::closed() {
    if (!m_table)
        return;
    // The write happens at every closing, whether or not something was edited.
    setAll(m_table->getValue());
    // What is stored now (the set written, or the one kept by a refused write).
    showValue();
}

void SetCombinazioniItem::itemSelectionChanged() {
    if (!m_table)
        return;
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    // A range as wide as the table is a selection of whole rows, that is of conditions and not of
    // combinations. In a table of 5 columns, a range of 2 enables the button and one of 5 does
    // not.
    m_delComb->setEnabled(!ranges.isEmpty() && ranges.first().columnCount() < m_table->columnCount());
    m_delCond->setEnabled(!m_table->getSelectedConditions().empty());
}

void SetCombinazioniItem::slotAddComb() {
    if (!m_table)
        return;
    const iQSigBreak quiet(m_table);
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    // The new combination goes right after the first selected range: with columns 1 to 2 selected
    // it gets index 3. Without a selection it goes to the end.
    const int index = ranges.isEmpty() ? m_table->columnCount() : ranges.first().rightColumn() + 1;
    // The set comes from the table and not from this item's own getValue(), which would lose the
    // edits not yet written to the targets.
    mCombinazioniCarico value = m_table->getValue();
    value.insertCombinazione(index);
    m_table->setValue(value);
    itemSelectionChanged(); // the rebuilt table has no selection
}

void SetCombinazioniItem::slotDelCurrComb() {
    if (!m_table)
        return;
    {
        const iQSigBreak quiet(m_table);
        const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
        if (!ranges.isEmpty()) {
            const QTableWidgetSelectionRange range = ranges.first();
            // Columns go from right to left because each removal shifts those after it. For
            // columns 2 to 4 the order is 4, 3, 2; counting upwards would hit the wrong ones after
            // the first step.
            for (int c = range.rightColumn(); c >= range.leftColumn(); --c)
                m_table->delComb(c);
        }
    }
    itemSelectionChanged();
}

void SetCombinazioniItem::deleteSelectedConditions() {
    if (!m_table)
        return;
    // The links are collected before setValue rebuilds the table and its selection.
    const auto selected = m_table->getSelectedConditions();
    if (selected.empty())
        return;
    mCombinazioniCarico value = m_table->getValue();
    for (const auto& link : selected) {
        osg::ref_ptr<mLoadConditionGroup> condition;
        // The links do not keep their conditions alive. One that no longer exists fails to lock
        // and is passed over; the others are held by the reference while they are removed.
        if (link.lock(condition))
            value.removeCondizione(condition.get());
    }
    m_table->setValue(value);
    itemSelectionChanged();
}

void SetCombinazioniItem::slotCondButtonClicked() {
    if (!m_table)
        return;
    const mCombinazioniCarico value = m_table->getValue();
    if (m_view) {
        for (int i = 0; i < m_view->count(); ++i) {
            QListWidgetItem* entry = m_view->item(i);
            // Every entry is shown again first, since one hidden at an earlier opening may have
            // been removed from the set since then.
            entry->setHidden(false);
            osg::Node* object = m_view->getItemObject(entry);
            for (const auto& link : value.getCondizioni()) {
                osg::ref_ptr<mLoadConditionGroup> condition;
                // Conditions are matched by object identity, not by name. If the layer has A, B
                // and C and the set holds B, only A and C are offered.
                if (object && link.lock(condition) && condition.get() == object)
                    entry->setHidden(true);
            }
        }
    }
    if (m_conditionsPopup)
        m_conditionsPopup->exec(QCursor::pos());
}

void SetCombinazioniItem::listWidgetSelectionChanged() {
    if (m_add && m_view)
        m_add->setEnabled(!m_view->selectedItems().isEmpty());
}

void SetCombinazioniItem::lwpopupOkClicked() {
    if (m_view && m_table && !m_view->selectedItems().isEmpty()) {
        mCombinazioniCarico value = m_table->getValue();
        for (int i = 0; i < m_view->count(); ++i) {
            QListWidgetItem* entry = m_view->item(i);
            // A hidden entry is one the set already held when the chooser opened, so it is skipped
            // even if it is selected.
            if (!entry->isSelected() || entry->isHidden())
                continue;
            if (auto* condition = dynamic_cast<mLoadConditionGroup*>(m_view->getItemObject(entry)))
                value.addCondizione(condition);
        }
        // The table is rebuilt once, after all the chosen conditions are in the set.
        m_table->setValue(value);
        itemSelectionChanged();
    }
    // The chooser closes even when nothing was added.
    if (m_conditionsPopup)
        m_conditionsPopup->closeWidget();
}

void SetCombinazioniItem::lwpopupClosed() {
    // The next opening starts with nothing chosen. Clearing a selection also signals the change,
    // which disables the add button again.
    if (m_view)
        m_view->clearSelection();
}
