/*
 * Fills a spreadsheet from a copied set of load combinations, one column for each, and reads the
 * cells back into that copy on request. Rows are laid out first, because the column builder uses
 * the row-to-condition map that the row step leaves in m_conditionRows. Plain numbers and texts
 * sit in table items, codes and ids in their Qt::UserRole data, and pairs and
 * favourable/unfavourable factors in cell widgets, so building and reading must agree on which
 * kind a row uses. Column c stands for combination c of the copy, and deletion has to keep the two
 * in step.
 */
#include "family/ui/combinations/mSetCombinazioniWidget.h"

#include "family/ui/combinations/mCombinazioniCells.h"

#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/gui/widgets/iVecWidgets.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "translation/LingweText.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>

using lingwe::tr8;

namespace {

// The labels of the fixed rows; " " is a blank label.
const char* const kSetCombinazioniRowLabels[mSetCombinazioniWidget::RowPrimaCondizione] = {
    "Descrizione",
    "Tipo",
    "Spettro",
    "Fattore sisma",
    "Verifica",
    " ",
    " ",
    "Tangente angolo resistenza taglio",
    "Coesione efficace",
    "Resistenza non drenata",
    "Peso unita' di volume",
    "Tangente angolo resistenza taglio",
    "Coesione efficace",
    "Resistenza non drenata",
    "Peso unita' di volume",
    " ",
    "Capacita' portante fondazione",
    "Scorrimento",
    "Ribaltamento",
    "Resistenza terreno a valle",
    "Stabilita' globale",
    "Resistenza pali alla base",
    "Resistenza laterale pali in compressione",
    "Resistenza laterale pali in trazione",
    "Resistenza pali a carichi trasversali",
    " ",
    " ",
    "Permanenti",
    "Strutturali permanenti",
    "Geotecniche permanenti",
};

// In pixels, a lower limit applied after the columns have been fitted to their contents.
constexpr int kSetCombinazioniMinColumnWidth = 100;

// Gives null when the layer is absent, when the id matches nothing, or when the object found is of
// another class, so callers need a single null test.
mSpettroBaseGroup* setCombinazioniFindSpectrum(std::int32_t uid) {
    iNodeLayer* layer = iLayersManager::getLayer("mSpettriLayer");
    if (!layer)
        return nullptr;
    return dynamic_cast<mSpettroBaseGroup*>(layer->findObjectByUniqueId(uid));
}

} // namespace

// The literals follow the Row enum: 3 is RowFattoreSisma, 11 to 14 start at RowPrimoCoeffGeo and
// 16 to 24 at RowPrimoCoeffVerifica. Renumbering the enum means changing them too.
const std::set<int>& mSetCombinazioniWidget::nonNegativeRows() {
    static const std::set<int> rows{3, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    return rows;
}

// The delegates are children of the table, which owns them, since setItemDelegateForRow takes no
// ownership. They are bound to row numbers, so they can be installed before a row exists and
// remain in force each time setValue recreates the rows.
mSetCombinazioniWidget::mSetCombinazioniWidget(QWidget* parent) : iSpreadWidget(parent) {
    setMinimumSize(SmallestSize);
    getMenu()->clear(); // no row or column commands: the rows and columns are the set's
    m_verificheDelegate = new mListaVerificheDelegate(this);
    m_tipoDelegate = new mTipoCombinazioneDelegate(this);
    m_spettroDelegate = new comboSpettroDelegate(this);
    setItemDelegateForRow(RowVerifiche, m_verificheDelegate);
    setItemDelegateForRow(RowTipo, m_tipoDelegate);
    setItemDelegateForRow(RowSpettro, m_spettroDelegate);
    connect(this, &QTableWidget::itemChanged, this, &mSetCombinazioniWidget::itemChanged);
    nonNegativeRows();
}

mSetCombinazioniWidget::~mSetCombinazioniWidget() {
    // The editors go before their delegates.
    setRowCount(0);
    setColumnCount(0);
}

// Rebuilds in a fixed order: fixed rows, condition rows, columns, then cells. Cell edits not yet
// fetched through getValue are lost.
void mSetCombinazioniWidget::setValue(const mCombinazioniCarico& value) {
    const iQSigBreak quiet(this);
    if (&value != &m_value)
        m_value = value;
    // addUserPartialCoefRows just adds entries, so rows of the former set would otherwise keep
    // pointing at indexes that mean something else in the new one.
    m_conditionRows.clear();

    // Emptied first, so that no cell widget or open editor of the old table survives.
    clear();
    setColumnCount(0);
    setRowCount(0);
    setRowCount(RowPrimaCondizione);
    setVerticalLabels();
    // Needed before the columns are filled, because buildCombColumn walks m_conditionRows to place
    // the condition factors.
    addUserPartialCoefRows(RowPrimaCondizione);

    const auto& combinazioni = m_value.getSetCombinazioni();
    setColumnCount(int(combinazioni.size()));
    buildHorizontalHeaders();
    for (int c = 0; c < int(combinazioni.size()); ++c)
        buildCombColumn(c, combinazioni[std::size_t(c)]);

    resizeColumnsToContents();
    for (int c = 0; c < columnCount(); ++c)
        if (columnWidth(c) < kSetCombinazioniMinColumnWidth)
            setColumnWidth(c, kSetCombinazioniMinColumnWidth);
    resizeRowsToContents();
    // Comes after the resizing, so that the long section titles put in column 0 do not count
    // towards the width of C1.
    buildBlankRows();
    // The rebuilt rows show what the scenario's kind shows.
    setECDataHidden(m_tipoCombinazione != mTipoCombinazioneEC);
}

// The label array is sized by RowPrimaCondizione and matched to rows by position. A new fixed row
// needs its label at the same place; with one too few, the last entry would be a null pointer.
void mSetCombinazioniWidget::setVerticalLabels() {
    QStringList labels;
    for (const char* label : kSetCombinazioniRowLabels)
        labels << tr8(label);
    setVerticalHeaderLabels(labels);
    if (QTableWidgetItem* header = verticalHeaderItem(RowVerifiche))
        header->setTextAlignment(Qt::AlignTop | Qt::AlignLeft);
}

// Appends one row for each condition that can still be locked and records its index in the set.
// With three conditions of which the second is gone, the map becomes 30 -> 0 and 31 -> 2, so the
// third still finds its own coefficient.
void mSetCombinazioniWidget::addUserPartialCoefRows(int firstRow) {
    int row = firstRow;
    const auto& conditions = m_value.getCondizioni();
    for (int k = 0; k < int(conditions.size()); ++k) {
        osg::ref_ptr<mLoadConditionGroup> condition;
        // The lock also keeps the object alive while its name is read.
        if (!conditions[std::size_t(k)].lock(condition))
            continue; // gone: no row, but its index is used up
        insertRow(row);
        setVerticalHeaderItem(row, new QTableWidgetItem(QString::fromStdString(condition->get_name())));
        m_conditionRows[row] = k;
        ++row;
    }
}

// Numbers come from the position, so after C2 of three is deleted the former C3 is labelled C2.
void mSetCombinazioniWidget::buildHorizontalHeaders() {
    QStringList labels;
    for (int c = 0; c < columnCount(); ++c)
        labels << QString("C%1").arg(c + 1);
    setHorizontalHeaderLabels(labels);
}

void mSetCombinazioniWidget::buildBlankRows() {
    setSectionHeaderItem(tr8("Coefficienti parziali per i parametri geotecnici del terreno"),
                         RowSezioneGeotecnica);
    setSectionHeaderItem(tr8("Coefficienti parziali per le verifiche SLU"), RowSezioneVerifiche);
    setSectionHeaderItem(tr8("Coefficienti parziali per le azioni e coefficienti di combinazione "),
                         RowSezioneAzioni);
}

// The title lives in the item of column 0 and is stretched over the whole row. It can be called
// again for the same row: setItem replaces the earlier item and deletes it.
void mSetCombinazioniWidget::setSectionHeaderItem(const QString& text, int row) {
    if (columnCount() == 0 || row < 0 || row >= rowCount())
        return;
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Without flags the title can be neither selected nor edited.
    item->setFlags(Qt::NoItemFlags);
    const QPalette palette = horizontalHeader()->palette();
    item->setForeground(palette.buttonText());
    item->setBackground(palette.button());
    setItem(row, 0, item);
    // A span is set when there is more than one column and the present span does not already cover
    // them, as Qt rejects a span of a single cell with a warning.
    if (columnSpan(row, 0) != columnCount() && columnCount() > 1)
        setSpan(row, 0, 1, columnCount());
}

QTableWidgetItem* mSetCombinazioniWidget::textTableItem(const QString& text) const {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QTableWidgetItem* mSetCombinazioniWidget::doubleTableItem(double value) const {
    return textTableItem(pashet::combinationNumberText(value));
}

// The name is for display; the id in Qt::UserRole is what getValue reads. An id whose spectrum
// cannot be found shows as blank but is still stored, so it comes back unchanged.
QTableWidgetItem* mSetCombinazioniWidget::comboSpettroTableItem(std::int32_t spectrumId) const {
    auto* item = textTableItem(" ");
    if (iLayersManager::getLayer("mSpettriLayer"))
        if (mSpettroBaseGroup* spectrum = setCombinazioniFindSpectrum(spectrumId))
            item->setText(QString::fromStdString(spectrum->get_name()));
    item->setData(Qt::UserRole, int(spectrumId));
    return item;
}

// The table takes ownership of the widget. `fixed` greys out the check box, which the permanent
// actions need because their records have no flag to store it in.
void mSetCombinazioniWidget::setCoeffWidget(int row, int column, const mCoeffCondizione& value, bool fixed) {
    auto* widget = new mCoeffParzialiAzioniWidget;
    widget->setValue(value);
    if (fixed)
        widget->getCheckBox()->setEnabled(false);
    setCellWidget(row, column, widget);
}

// Line edit 0 holds the action and line edit 1 the resistance, the order readPair relies on. It
// reads these texts back, so what is written here is what returns.
void mSetCombinazioniWidget::setPairWidget(int row, int column, const mCoeffAzioneResistenza& pair) {
    auto* widget = new iVec2dWidget;
    for (int i = 0; i < 2; ++i)
        widget->lineEditAt(i)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    widget->setValue(osg::Vec2d(pair.action, pair.resistance));
    // The shortest form, as every number of the table.
    widget->lineEditAt(0)->setText(pashet::combinationNumberText(pair.action));
    widget->lineEditAt(1)->setText(pashet::combinationNumberText(pair.resistance));
    setCellWidget(row, column, widget);
}

// Expects the rows, the column and m_conditionRows to be in place. The combination's kind and
// checks go in as raw integers under Qt::UserRole, where getValue looks for them.
void mSetCombinazioniWidget::buildCombColumn(int c, const mCombinazione& k) {
    setItem(RowDescrizione, c, textTableItem(QString::fromStdString(k.description)));

    auto* checks = new QTableWidgetItem;
    checks->setData(Qt::UserRole, k.checks);
    setItem(RowVerifiche, c, checks);
    // The item must already be in the table, since the editor is opened on its index.
    openPersistentEditor(checks);

    auto* kind = new QTableWidgetItem;
    kind->setData(Qt::UserRole, k.kind);
    kind->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setItem(RowTipo, c, kind);

    setItem(RowSpettro, c, comboSpettroTableItem(k.spectrumId));
    setItem(RowFattoreSisma, c, doubleTableItem(k.seismicFactor));

    setCellWidget(RowIntestazioneGeo, c, new mDoubleColumnHeader(tr8("Azione GEO"), tr8("Resistenza GEO")));
    for (int i = 0; i < 4; ++i)
        setPairWidget(RowPrimaCoppiaGeo + i, c, k.geotechnicalPairs[std::size_t(i)]);
    for (int i = 0; i < 4; ++i)
        setItem(RowPrimoCoeffGeo + i, c, doubleTableItem(k.geotechnicalCoefficients[std::size_t(i)]));
    for (int i = 0; i < 9; ++i)
        setItem(RowPrimoCoeffVerifica + i, c, doubleTableItem(k.checkCoefficients[std::size_t(i)]));

    setCellWidget(RowIntestazioneAzioni, c, new mDoubleColumnHeader(tr8("Favorevoli"), tr8("Sfavorevoli")));
    const std::pair<int, const mCoeffFavSfav*> permanent[] = {
        {RowPermanenti, &k.permanentActions},
        {RowStrutturaliPermanenti, &k.structuralPermanentActions},
        {RowGeotecnichePermanenti, &k.geotechnicalPermanentActions}};
    for (const auto& [row, pair] : permanent)
        setCoeffWidget(row, c, {pair->favourable, pair->unfavourable, true}, true);
    // A combination may hold fewer coefficients than the set has conditions. Such a cell gets no
    // widget, and getValue skips it by the same test.
    for (const auto& [row, index] : m_conditionRows)
        if (index != -1 && index < int(k.conditionCoefficients.size()))
            setCoeffWidget(row, c, k.conditionCoefficients[std::size_t(index)], false);

    // Last, because it changes the flags of the spectrum and seismic factor items created above.
    updateCombState(c, k.kind == 1);
}

// Kind 1 enables the spectrum and seismic factor cells, other kinds disable them. Their contents
// stay, and getValue still reads them, so switching the kind back and forth loses nothing.
void mSetCombinazioniWidget::updateCombState(int column, bool seismic) {
    if (column < 0 || column >= columnCount())
        return;
    for (int row : {int(RowSpettro), int(RowFattoreSisma)}) {
        if (QTableWidgetItem* it = item(row, column))
            it->setFlags(seismic ? it->flags() | Qt::ItemIsEnabled : it->flags() & ~Qt::ItemIsEnabled);
    }
}

// May be called before setValue: the kind is stored, and the rows built later are hidden according
// to it.
void mSetCombinazioniWidget::setTipoCombinazione(mTipoCombinazione kind) {
    m_tipoCombinazione = kind;
    setECDataHidden(kind != mTipoCombinazioneEC);
}

// Hiding affects the display alone. getValue reads hidden rows as well, so the factors of the kind
// not shown are kept. The numbers are Row values: 6 to 10 are the pairs and their heading, 28 and
// 29 the separate permanent factors.
void mSetCombinazioniWidget::setECDataHidden(bool hide) {
    if (rowCount() == 0)
        return;
    for (int row : {6, 7, 8, 9, 10, 28, 29})
        setRowHidden(row, hide);
    for (int row : {11, 12, 13, 14, 27})
        setRowHidden(row, !hide);
}

// Reached for table items, not for text typed in cell widgets, so pairs and condition factors are
// not limited here. Typing "-1.5" in row 11 leaves "0", while unreadable text stays in the cell
// and is dealt with when the value is read.
void mSetCombinazioniWidget::itemChanged(QTableWidgetItem* changed) {
    if (!changed)
        return;
    // Both setText and setFlags make the table emit itemChanged, which is connected to this slot,
    // so the guard precedes them.
    const iQSigBreak quiet(this);
    double value = 0.0;
    if (nonNegativeRows().count(changed->row())) {
        if (pashet::combinationReadNumber(changed->text(), value) && value < 0.0)
            changed->setText("0");
    } else if (changed->row() == RowTipo) {
        updateCombState(changed->column(), changed->data(Qt::UserRole).toInt() == 1);
    }
}

// `previous` doubles as the output argument and the result is ignored: keeping the old number
// relies on combinationReadNumber leaving it alone when the text is not a number. A missing item
// gives `previous` too.
double mSetCombinazioniWidget::readDouble(int row, int column, double previous) const {
    if (QTableWidgetItem* it = item(row, column))
        pashet::combinationReadNumber(it->text(), previous);
    return previous;
}

// Each half is read on its own. With {1, 1.25} before and the texts "1.3" and "x", the result is
// {1.3, 1.25}.
mCoeffAzioneResistenza mSetCombinazioniWidget::readPair(int row, int column,
                                                        const mCoeffAzioneResistenza& previous) const {
    mCoeffAzioneResistenza pair = previous;
    if (auto* widget = qobject_cast<iVec2dWidget*>(cellWidget(row, column))) {
        pashet::combinationReadNumber(widget->lineEditAt(0)->text(), pair.action);
        pashet::combinationReadNumber(widget->lineEditAt(1)->text(), pair.resistance);
    }
    return pair;
}

mCoeffCondizione mSetCombinazioniWidget::readCoeff(int row, int column,
                                                   const mCoeffCondizione& previous) const {
    if (auto* widget = qobject_cast<mCoeffParzialiAzioniWidget*>(cellWidget(row, column)))
        return widget->getValue(previous);
    return previous;
}

// Writes into m_value, hence not const, and each field starts from its stored value as the
// fallback. The caller receives a copy that later edits in the table do not touch.
mCombinazioniCarico mSetCombinazioniWidget::getValue() {
    auto& combinazioni = m_value.getSetCombinazioni();
    // Guards both sides, so neither a surplus column nor a surplus combination is indexed out of
    // range.
    const int columns = std::min(columnCount(), int(combinazioni.size()));
    for (int c = 0; c < columns; ++c) {
        mCombinazione& k = combinazioni[std::size_t(c)];
        if (QTableWidgetItem* it = item(RowDescrizione, c))
            k.description = it->text().toStdString();
        if (QTableWidgetItem* it = item(RowVerifiche, c))
            k.checks = it->data(Qt::UserRole).toInt();
        if (QTableWidgetItem* it = item(RowTipo, c))
            k.kind = it->data(Qt::UserRole).toInt();
        if (QTableWidgetItem* it = item(RowSpettro, c)) {
            k.spectrumId = std::int32_t(it->data(Qt::UserRole).toLongLong());
            // The object reference is replaced when the id resolves; otherwise k.spectrum stays as
            // it was.
            if (mSpettroBaseGroup* spectrum = setCombinazioniFindSpectrum(k.spectrumId))
                k.spectrum = spectrum;
        }
        k.seismicFactor = readDouble(RowFattoreSisma, c, k.seismicFactor);
        for (int i = 0; i < 4; ++i) {
            auto& pair = k.geotechnicalPairs[std::size_t(i)];
            pair = readPair(RowPrimaCoppiaGeo + i, c, pair);
            auto& factor = k.geotechnicalCoefficients[std::size_t(i)];
            factor = readDouble(RowPrimoCoeffGeo + i, c, factor);
        }
        for (int i = 0; i < 9; ++i) {
            auto& factor = k.checkCoefficients[std::size_t(i)];
            factor = readDouble(RowPrimoCoeffVerifica + i, c, factor);
        }
        const std::pair<int, mCoeffFavSfav*> permanent[] = {
            {RowPermanenti, &k.permanentActions},
            {RowStrutturaliPermanenti, &k.structuralPermanentActions},
            {RowGeotecnichePermanenti, &k.geotechnicalPermanentActions}};
        for (const auto& [row, pair] : permanent) {
            // The `true` merely completes the record the widget works with; the flag that comes
            // back is dropped.
            const mCoeffCondizione read = readCoeff(row, c, {pair->favourable, pair->unfavourable, true});
            *pair = {read.favourable, read.unfavourable};
        }
        for (const auto& [row, index] : m_conditionRows) {
            if (index == -1 || index >= int(k.conditionCoefficients.size()))
                continue;
            auto& record = k.conditionCoefficients[std::size_t(index)];
            record = readCoeff(row, c, record);
        }
    }
    return m_value;
}

// Column and combination go together, so edits in the remaining columns not yet read back still
// land in their own combinations. An index outside the table does nothing.
void mSetCombinazioniWidget::delComb(int column) {
    if (column < 0 || column >= columnCount())
        return;
    const iQSigBreak quiet(this);
    removeColumn(column);
    auto& combinazioni = m_value.getSetCombinazioni();
    if (column < int(combinazioni.size()))
        combinazioni.erase(combinazioni.begin() + column);
    buildHorizontalHeaders();
    // Deleting column 0 takes the section titles with it, so they are put back in the new first
    // column.
    buildBlankRows();
}

// Fixed rows inside the range are passed over: with the map 30 -> 0 and 31 -> 2, selecting rows 28
// to 31 returns conditions 0 and 2. The results are observer pointers, so the caller must lock
// them before use.
std::vector<osg::observer_ptr<mLoadConditionGroup>> mSetCombinazioniWidget::getSelectedConditions() const {
    std::vector<osg::observer_ptr<mLoadConditionGroup>> result;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return result;
    const auto& conditions = m_value.getCondizioni();
    for (int row = ranges.first().topRow(); row <= ranges.first().bottomRow(); ++row) {
        if (row < RowPrimaCondizione)
            continue;
        const auto found = m_conditionRows.find(row);
        if (found != m_conditionRows.end() && found->second >= 0 && found->second < int(conditions.size()))
            result.push_back(conditions[std::size_t(found->second)]);
    }
    return result;
}
