/*
 * Shows, edits and paints the cells of the load-combination table. The row editors keep a compact
 * value in the item's user data (a kind index, a spectrum's unique id or a bit set) and follow one
 * cycle: createEditor builds and connects the widget, setEditorData loads it with its signals held
 * back, and a user's change raises commitData, on which the view calls setModelData. The kind and
 * spectrum editors then close, while the check list stays open. Kinds and check bits are positions
 * in the two name lists, so the order of those lists is part of the data's meaning.
 */
#include "family/ui/combinations/mCombinazioniCells.h"

#include "framework/gui/widgets/iPropertyEditorLineEdit.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/ui/mSpettriSelectorWidget.h"
#include "translation/LingweText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QSignalBlocker>

using lingwe::tr8;

namespace pashet {

// Reordering these names would change the meaning of kinds that items already hold: 1 is "Sismica"
// only because it stands second. The list is built once, so callers translate each name when they
// show it.
const QStringList& combinationKindNames() {
    static const QStringList names{"Non Sismica (SLU)", "Sismica", "Rara", "Frequente", "Quasi Permanente"};
    return names;
}

// "Ribaltamento" is entry 1, so its tick is worth 2 in the bit set. The check list makes one row
// per name, so the length of this list also sets how many bits it can show.
const QStringList& combinationCheckNames() {
    static const QStringList names{
        "Strutturale",        "Ribaltamento",          "Scorrimento",  "Carico limite",
        "Stabilita' globale", "Tensioni di esercizio", "Fessurazione", "Controllo degli spostamenti"};
    return names;
}

// The shortest form still reads back as the same double, so showing a number and reading it again
// does not change it: 1.35 gives "1.35", without padding zeros or rounding.
QString combinationNumberText(double value) {
    return QString("%1").arg(value, 0, 'g', QLocale::FloatingPointShortest);
}

bool combinationReadNumber(const QString& text, double& value) {
    bool ok = false;
    const double read = text.trimmed().toDouble(&ok); // the C conventions, whatever the locale
    // The caller's value is touched only on success: " 1.5 " gives 1.5, while "1,5" or an empty
    // text returns false and leaves the earlier number.
    if (ok)
        value = read;
    return ok;
}

} // namespace pashet

// ---- mDoubleColumnHeader -----------------------------------------------------------------------

mDoubleColumnHeader::mDoubleColumnHeader(const QString& first, const QString& second, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The empty widget takes the place that the check box has in a pair cell, ahead of the two
    // captions. Its fixed horizontal policy keeps the layout from stretching it.
    auto* placeholder = new QWidget(this);
    placeholder->setSizePolicy(QSizePolicy::Fixed, placeholder->sizePolicy().verticalPolicy());
    layout->addWidget(placeholder);
    m_first = new QLabel(first, this);
    m_first->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_first);
    m_second = new QLabel(second, this);
    m_second->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_second, 0, Qt::AlignHCenter);
}

mDoubleColumnHeader::~mDoubleColumnHeader() = default;

// ---- mCoeffParzialiAzioniWidget ----------------------------------------------------------------

mCoeffParzialiAzioniWidget::mCoeffParzialiAzioniWidget(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_check = new QCheckBox(this);
    layout->addWidget(m_check);
    m_favourable = new iPropertyEditorLineEdit;
    m_unfavourable = new iPropertyEditorLineEdit;
    for (iPropertyEditorLineEdit* edit : {m_favourable, m_unfavourable}) {
        edit->setParent(this);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(edit);
    }
}

mCoeffParzialiAzioniWidget::~mCoeffParzialiAzioniWidget() = default;

void mCoeffParzialiAzioniWidget::setValue(const mCoeffCondizione& value) {
    m_check->setChecked(value.enabled);
    m_favourable->setText(pashet::combinationNumberText(value.favourable));
    m_unfavourable->setText(pashet::combinationNumberText(value.unfavourable));
}

mCoeffCondizione mCoeffParzialiAzioniWidget::getValue(const mCoeffCondizione& previous) const {
    // Starting from the previous record keeps a number whose field cannot be read. With 1.0 and
    // 1.3 before and the fields "abc" and "1.5", the result is 1.0 and 1.5.
    mCoeffCondizione value = previous;
    value.enabled = m_check->isChecked();
    pashet::combinationReadNumber(m_favourable->text(), value.favourable);
    pashet::combinationReadNumber(m_unfavourable->text(), value.unfavourable);
    return value;
}

// ---- mTipoCombinazioneDelegate -----------------------------------------------------------------

QWidget* mTipoCombinazioneDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                 const QModelIndex&) const {
    auto* combo = new QComboBox(parent);
    // The names go in before the signal is connected: the first item added to an empty combo moves
    // the index from -1 to 0, which would otherwise commit and close the editor at once.
    for (const QString& name : pashet::combinationKindNames())
        combo->addItem(tr8(name.toUtf8().constData()));
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &mTipoCombinazioneDelegate::commitAndCloseEditor);
    return combo;
}

void mTipoCombinazioneDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Showing the stored kind is no choice: it must neither commit nor close the editor.
        const QSignalBlocker quiet(combo);
        // An item without user data reads as 0 and so shows the first kind.
        combo->setCurrentIndex(index.data(Qt::UserRole).toInt());
    }
}

void mTipoCombinazioneDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                             const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        model->setData(index, combo->currentIndex(), Qt::UserRole);
}

// The item holds a number, so the cell is drawn here in full instead of by the base class, which
// would not turn it into a name.
void mTipoCombinazioneDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    painter->save();
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(option.palette.highlightedText().color());
    }
    const QStringList& names = pashet::combinationKindNames();
    const int kind = index.data(Qt::UserRole).toInt();
    // A kind outside the list, such as -1 or 5, leaves the cell blank instead of indexing past the
    // names.
    const QString text = kind >= 0 && kind < names.size() ? tr8(names[kind].toUtf8().constData()) : QString();
    painter->drawText(option.rect, Qt::AlignRight | Qt::AlignVCenter, text);
    painter->restore();
}

void mTipoCombinazioneDelegate::commitAndCloseEditor() {
    // One delegate can serve several rows, so the signal's sender tells which editor to commit.
    // This works only when the slot is reached through a signal.
    if (auto* combo = qobject_cast<QComboBox*>(sender())) {
        // The commit comes first because closing lets the view dispose of the editor, whose choice
        // would then be lost.
        Q_EMIT commitData(combo);
        Q_EMIT closeEditor(combo);
    }
}

// ---- comboSpettroDelegate ----------------------------------------------------------------------

QWidget* comboSpettroDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex&) const {
    auto* selector = new mSpettriSelectorWidget(parent);
    connect(selector, &mNodeGroupSelectorWidget::valueChanged, this,
            &comboSpettroDelegate::commitAndCloseEditor);
    return selector;
}

void comboSpettroDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* selector = qobject_cast<mSpettriSelectorWidget*>(editor);
    iNodeLayer* layer = iLayersManager::getLayer("mSpettriLayer");
    if (!selector || !layer)
        return;
    // The cast gives null when the lookup yields no mSpettroBaseGroup, and the selector is then
    // handed null.
    auto* spectrum = dynamic_cast<mSpettroBaseGroup*>(
        layer->findObjectByUniqueId(std::int32_t(index.data(Qt::UserRole).toLongLong())));
    // Showing the stored spectrum is no choice: it must neither commit nor close the editor.
    const QSignalBlocker quiet(selector);
    selector->setValue(spectrum);
}

void comboSpettroDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
    auto* selector = qobject_cast<mSpettriSelectorWidget*>(editor);
    if (!selector)
        return;
    // With nothing chosen the cell keeps its former spectrum. Otherwise the id and the text are
    // written together, since this delegate has no paint of its own and the cell shows the display
    // text.
    if (iNodeGroup* spectrum = selector->getValue()) {
        model->setData(index, int(spectrum->getUniqueId()), Qt::UserRole);
        model->setData(index, selector->getText(), Qt::DisplayRole);
    }
}

void comboSpettroDelegate::commitAndCloseEditor() {
    if (auto* selector = qobject_cast<mSpettriSelectorWidget*>(sender())) {
        Q_EMIT commitData(selector);
        Q_EMIT closeEditor(selector);
    }
}

// ---- mListaVerificheWidget and its delegate ----------------------------------------------------

mListaVerificheWidget::mListaVerificheWidget(QWidget* parent) : QListWidget(parent) {
    for (const QString& name : pashet::combinationCheckNames()) {
        auto* entry = new QListWidgetItem(tr8(name.toUtf8().constData()), this);
        // The entries can be ticked but not selected or renamed. An explicit check state is needed
        // as well, because an item without one shows no box.
        entry->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        entry->setCheckState(Qt::Unchecked);
    }
}

mListaVerificheWidget::~mListaVerificheWidget() = default;

// Eight rows of 20 pixels, for example, ask for a height of 180.
QSize mListaVerificheWidget::sizeHint() const {
    int height = 0;
    for (int i = 0; i < count(); ++i)
        height += sizeHintForRow(i);
    return QSize(width(), height + 20);
}

void mListaVerificheWidget::setChecks(int checks) {
    // Without the blocker each changed item would make the delegate commit a half-loaded set. For
    // checks = 5, rows 0 and 2 are ticked and the others cleared.
    const QSignalBlocker quiet(this);
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(((unsigned(checks) >> i) & 1u) ? Qt::Checked : Qt::Unchecked);
}

// Inverse of setChecks for the bits that have a row; higher bits are not kept, so 0x105 loaded
// into eight rows comes back as 5.
int mListaVerificheWidget::getChecks() const {
    int checks = 0;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == Qt::Checked)
            checks |= 1 << i;
    return checks;
}

QWidget* mListaVerificheDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                               const QModelIndex&) const {
    auto* list = new mListaVerificheWidget(parent);
    // Each tick commits without closeEditor, so several checks can be set in one go. The cast is
    // needed because createEditor is const and the signal is not; naming this as context ends the
    // connection with the delegate.
    connect(list, &QListWidget::itemChanged, this,
            [this, list] { Q_EMIT const_cast<mListaVerificheDelegate*>(this)->commitData(list); });
    return list;
}

void mListaVerificheDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* list = qobject_cast<mListaVerificheWidget*>(editor))
        list->setChecks(index.data(Qt::UserRole).toInt());
}

void mListaVerificheDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                           const QModelIndex& index) const {
    if (auto* list = qobject_cast<mListaVerificheWidget*>(editor))
        model->setData(index, list->getChecks(), Qt::UserRole);
}
