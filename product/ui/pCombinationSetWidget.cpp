/*
 * Shows a combination set as a table with one column per combination and edits a working copy of
 * it, m_set. setValue fills the copy and rebuilds: the row headers first, since they record in
 * m_sectionRows and m_conditionRows where the title and load-condition rows lie, then the columns,
 * which are placed by those maps. getValue walks the same maps to read the cells back, so the row
 * order of headers, filling and reading must stay the same. The type and spectrum rows are edited
 * through delegates that keep the real value, a type key or a unique id, under Qt::UserRole.
 */
#include "product/ui/pCombinationSetWidget.h"

#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/ui/mSpettriSelectorWidget.h"
#include "translation/Lingwe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTableWidget>
#include "translation/LingweText.h"

namespace {

QString fromStd(const std::string& s) { return QString::fromStdString(s); }
using lingwe::tr8;
// Six significant digits, with an exponent for large values: 1.0 gives "1" and 1234567 gives
// "1.23457e+06". readNumber takes both forms.
QString number(double v) { return QString("%1").arg(v, 0, 'g', 6); }

// A number with a point as decimal separator (QString::toDouble is locale-free); nothing else.
bool readNumber(const QString& text, double& value) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok)
        value = v;
    return ok;
}

// The id -1 stands for "no spectrum", as updateColumnContent and the spectrum delegate write it.
// The result is also null without the layer or when the id belongs to an object of another class.
mSpettroBaseGroup* findSpectrum(std::int32_t uid) {
    iNodeLayer* layer = iLayersManager::getLayer("mSpettriLayer");
    if (!layer || uid == -1)
        return nullptr;
    return dynamic_cast<mSpettroBaseGroup*>(layer->findObjectByUniqueId(uid));
}

} // namespace

// ---- Cell widgets ------------------------------------------------------------------------------

void MyLineEdit::focusInEvent(QFocusEvent* event) {
    // Sent before the base class handles the focus, so the table has already moved its current
    // cell by then.
    Q_EMIT focusEvent(this);
    iPropertyEditorLineEdit::focusInEvent(event);
}

// The cell position is fixed at construction and does not follow later row or column moves; the
// table makes new widgets whenever it fills a column.
pCoeffParzialiAzioniWidget::pCoeffParzialiAzioniWidget(bool withCheckBox, QTableWidget* table, int row, int column,
                                                       QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_row(row), m_column(column), m_table(table) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (withCheckBox) {
        m_check = new QCheckBox(this);
        layout->addWidget(m_check);
    }
    m_first = new MyLineEdit;
    m_second = new MyLineEdit;
    // The fields are created without a parent, so setParent is what hands their ownership to this
    // widget.
    for (MyLineEdit* field : {m_first, m_second}) {
        field->setParent(this);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(field);
        connect(field, &MyLineEdit::focusEvent, this, &pCoeffParzialiAzioniWidget::focusEvent);
    }
}

void pCoeffParzialiAzioniWidget::focusEvent(MyLineEdit*) {
    // A null table is accepted: the fields then work without moving a current cell.
    if (m_table)
        m_table->setCurrentCell(m_row, m_column);
}

// With no check box, checkBox() stays null. The separate type is what getFacTerrenoPairItem casts
// to, so it does not take a load-condition cell for a soil pair.
pFacTerrenoPairWidget::pFacTerrenoPairWidget(QTableWidget* table, int row, int column, QWidget* parent,
                                             Qt::WindowFlags flags)
    : pCoeffParzialiAzioniWidget(false, table, row, column, parent, flags) {}

pDoubleColumnHeader::pDoubleColumnHeader(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* spacer = new QWidget(this);
    // Fixed in width alone, so that spare width goes to the labels and not to the spacer.
    spacer->setSizePolicy(QSizePolicy::Fixed, spacer->sizePolicy().verticalPolicy());
    layout->addWidget(spacer);
    first = new QLabel(this);
    second = new QLabel(this);
    first->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    second->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(first);
    layout->addWidget(second, 0, Qt::AlignHCenter);
}

// ---- Row delegates -----------------------------------------------------------------------------

QWidget* pComboDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* combo = new QComboBox(parent);
    for (const auto& [key, name] : *xGetCombTypeMap())
        combo->addItem(fromStd(name), int(key));
    // Connected after the entries are in: adding the first one moves the index from -1 to 0, which
    // would otherwise commit and close the editor before the user has chosen.
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &pComboDelegate::commitAndCloseEditor);
    return combo;
}

void pComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        QSignalBlocker block(combo); // showing the value is no choice of the user
        // findData gives -1 for a key that is not in the type map, and the combo box then shows no
        // entry.
        combo->setCurrentIndex(combo->findData(index.data(Qt::UserRole).toInt(), Qt::UserRole,
                                               Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

void pComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // The key goes under Qt::UserRole, where paint and getValue look for it; the display text of
    // the item is not used.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        model->setData(index, combo->currentData(), Qt::UserRole);
}

void pComboDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, option.palette.highlight());
        painter->setPen(option.palette.highlightedText().color());
    }
    painter->setFont(option.font);
    const auto* names = xGetCombTypeMap();
    // The item holds a key and no text, so the name is looked up at drawing time. An unknown key
    // leaves the cell without text.
    const auto it = names->find(pCombinationTypes(index.data(Qt::UserRole).toInt()));
    if (it != names->end())
        painter->drawText(option.rect, Qt::AlignRight | Qt::AlignVCenter, fromStd(it->second));
    painter->restore();
}

// The editor is found through sender(), so this works only as a slot of the combo box. The commit
// must precede the close, because the view may dispose of the editor once it is closed.
void pComboDelegate::commitAndCloseEditor() {
    if (auto* combo = qobject_cast<QComboBox*>(sender())) {
        Q_EMIT commitData(combo);
        Q_EMIT closeEditor(combo);
    }
}

QWidget* pSpectrumSelectorDlg::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* selector = new mSpettriSelectorWidget(parent);
    connect(selector, &mNodeGroupSelectorWidget::valueChanged, this, &pSpectrumSelectorDlg::commitAndCloseEditor);
    return selector;
}

// Without the spectrum layer the selector is left as it is. An id of -1 is passed on as a null
// value.
void pSpectrumSelectorDlg::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* selector = qobject_cast<mSpettriSelectorWidget*>(editor);
    if (!selector || !iLayersManager::getLayer("mSpettriLayer"))
        return;
    // Loading the cell's value must not emit valueChanged, which would run commitAndCloseEditor at
    // once.
    QSignalBlocker block(selector);
    selector->setValue(findSpectrum(std::int32_t(index.data(Qt::UserRole).toLongLong())));
}

void pSpectrumSelectorDlg::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* selector = qobject_cast<mSpettriSelectorWidget*>(editor);
    if (!selector)
        return;
    // Two roles are written together: the unique id that getValue reads and the name that the cell
    // shows. Without a spectrum they become -1 and an empty text, so no old name stays beside an
    // empty id.
    if (iNodeGroup* spectrum = selector->getValue()) {
        model->setData(index, int(spectrum->getUniqueId()), Qt::UserRole);
        model->setData(index, selector->getText(), Qt::DisplayRole);
    } else {
        model->setData(index, -1, Qt::UserRole);
        model->setData(index, QString(), Qt::DisplayRole);
    }
}

// Follows the same rule as the slot of pComboDelegate: called by the editor's signal, commit
// first, then close.
void pSpectrumSelectorDlg::commitAndCloseEditor() {
    if (auto* selector = qobject_cast<mSpettriSelectorWidget*>(sender())) {
        Q_EMIT commitData(selector);
        Q_EMIT closeEditor(selector);
    }
}

// ---- The table ---------------------------------------------------------------------------------

pCombinationSetWidget::pCombinationSetWidget() : iSpreadWidget(nullptr) {
    setMinimumSize(1000, 600);
    getMenu()->clear();
    m_comboDelegate = new pComboDelegate;
    m_spectrumDelegate = new pSpectrumSelectorDlg;
    // Rows 1 and 2 are the type and the spectrum, in the order in which rebuildRowHeaders adds its
    // first labels; a row inserted before them means changing these numbers too.
    setItemDelegateForRow(1, m_comboDelegate);
    setItemDelegateForRow(2, m_spectrumDelegate);
}

// The view does not own its row delegates, so they are deleted here, after being detached so that
// the table keeps no pointer to a deleted one.
pCombinationSetWidget::~pCombinationSetWidget() {
    setItemDelegateForRow(2, nullptr);
    setItemDelegateForRow(1, nullptr);
    delete m_spectrumDelegate;
    delete m_comboDelegate;
}

void pCombinationSetWidget::setValue(const pCombinationSet& set) {
    // Guards against copying the set onto itself. The rebuild runs in either case and drops cell
    // edits that getValue has not collected.
    if (&set != &m_set) {
        m_set.combinations = set.combinations;
        m_set.conditions = set.conditions;
    }
    rebuildAll();
}

void pCombinationSetWidget::rebuildAll() {
    iQSigBreak block(this);
    clear();
    // Has to run before updateContents, which reads the section and condition rows recorded here.
    rebuildRowHeaders();
    updateContents();
}

// labels.size() serves as the running row number, so a row is recorded just before its label is
// added. The first four labels take rows 0 to 3, hence section 0 has its title in row 4; with N
// checks, section 1 has its title in row 5+N and section 2 in row 12+N, after one heading row and
// five soil rows.
void pCombinationSetWidget::rebuildRowHeaders() {
    m_sectionRows.clear();
    m_conditionRows.clear();
    QStringList labels;
    int section = 0;
    auto title = [&] {
        m_sectionRows[section++] = labels.size();
        labels << QString();
    };
    labels << tr8("Descrizione") << tr8("Tipo") << tr8("Spettro") << tr8("Fattore sisma");
    title();
    for (const auto& [key, name] : *xGetChecksTypeMap())
        labels << fromStd(name);
    title();
    // An unlabelled row for the pDoubleColumnHeader that names the two fields of the pairs below;
    // section 3 has one as well.
    labels << QString();
    for (const char* name : {"Tangente angolo resistenza taglio", "Coesione efficace", "Resistenza non drenata",
                             "Peso unita' di volume", "Coefficiente permeabilita'"})
        labels << tr8(name);
    title();
    for (const auto& [key, name] : *xcheckUlsFactorsMap())
        labels << fromStd(name);
    title();
    labels << QString();
    for (int i = 0; i < 3; ++i)
        labels << fromStd(getPredefined_CondName(i));
    for (const auto& link : m_set.conditions) {
        osg::ref_ptr<mLoadConditionGroup> condition;
        // A condition that no longer exists gets no row, so the rows stay contiguous and
        // m_conditionRows has no entry for it.
        if (!link.lock(condition))
            continue;
        m_conditionRows[labels.size()] = link;
        labels << fromStd(condition->get_name());
    }
    // The row count comes first, because header labels beyond the existing rows are ignored.
    setRowCount(labels.size());
    setVerticalHeaderLabels(labels);
}

void pCombinationSetWidget::rebuildColumnHeaders() {
    QStringList labels;
    for (int c = 0; c < columnCount(); ++c)
        labels << QString("C%1").arg(c + 1);
    setHorizontalHeaderLabels(labels);
}

void pCombinationSetWidget::updateContents() {
    iQSigBreak block(this);
    clearContents();
    setColumnCount(m_set.getNumCombinations());
    // Without combinations there is no column 0 to carry the section titles, so only the row
    // headers remain.
    if (columnCount() == 0)
        return;
    rebuildColumnHeaders();
    for (int c = 0; c < columnCount(); ++c)
        updateColumnContent(c);
    resizeRowsToContents();
    static const char* const titles[] = {
        "Verifiche", "(M) Coefficienti parziali per i parametri geotecnici del terreno",
        "(R) Coefficienti parziali per le verifiche SLU",
        "(A) Coefficienti parziali per le azioni e coefficienti di combinazione "};
    const QPalette palette = horizontalHeader()->palette();
    for (const auto& [section, row] : m_sectionRows) {
        // Keeps the index within titles[] and the row within the table.
        if (section < 0 || section > 3 || row < 0 || row >= rowCount())
            continue;
        auto* item = new QTableWidgetItem(QString::fromUtf8(titles[section]));
        item->setTextAlignment(Qt::AlignCenter);
        // A title is one item in column 0 spanning the whole row; without flags it can be neither
        // selected nor edited.
        item->setFlags(Qt::NoItemFlags);
        item->setForeground(palette.buttonText());
        item->setBackground(palette.button());
        setItem(row, 0, item);
        setSpan(row, 0, 1, columnCount());
    }
}

// c must be an index of m_set.combinations. The copy is taken by reference because resistance
// factors it lacks are added to it below.
void pCombinationSetWidget::updateColumnContent(int c) {
    pCombination& k = m_set.combinations[std::size_t(c)];
    // Starts from the present width and is only ever raised by the header lambda, so filling a
    // column never narrows it.
    int w = columnWidth(c);
    auto* nameItem = new QTableWidgetItem(fromStd(k.name));
    nameItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setItem(0, c, nameItem);
    auto* spectrumItem = new QTableWidgetItem;
    osg::ref_ptr<mSpettroBaseGroup> spectrum;
    if (k.spectrum.lock(spectrum)) {
        spectrumItem->setText(fromStd(spectrum->get_name()));
        spectrumItem->setData(Qt::UserRole, int(spectrum->getUniqueId()));
        spectrumItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        spectrumItem->setData(Qt::UserRole, -1);
    }
    setItem(2, c, spectrumItem);
    auto* typeItem = new QTableWidgetItem;
    typeItem->setData(Qt::UserRole, int(k.type));
    typeItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setItem(1, c, typeItem);
    setDoubleItem(3, c, k.seismicFactor);

    // Rows follow the order of the checks map, as in rebuildRowHeaders. The check's key is stored
    // in the item, so getValue takes it from there.
    int row = m_sectionRows.at(0) + 1;
    for (const auto& [check, name] : *xGetChecksTypeMap()) {
        auto* item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setData(Qt::UserRole, int(check));
        item->setCheckState(k.isCheckOn(check) ? Qt::Checked : Qt::Unchecked);
        setItem(row++, c, item);
    }

    auto header = [&](int at, const char* a, const char* b) {
        auto* h = new pDoubleColumnHeader;
        h->first->setText(tr8(a));
        h->second->setText(tr8(b));
        w = std::max(w, h->sizeHint().width() + 15);
        setCellWidget(at, c, h);
    };
    const int m = m_sectionRows.at(1);
    header(m + 1, "Azione", "Resistenza");
    // Title in row m, heading in m+1, factors from m+2: with m = 10 the five pairs lie in rows 12
    // to 16.
    for (int i = 0; i < 5; ++i)
        setFacTerrenoPairItem(m + 2 + i, c, k.soilFactors[std::size_t(i)]);

    row = m_sectionRows.at(2) + 1;
    for (const auto& [key, name] : *xcheckUlsFactorsMap()) {
        auto it = k.ulsFactors.find(key);
        // A factor the combination does not have yet is stored in the working copy as 0.0 and
        // shown as "0".
        if (it == k.ulsFactors.end())
            it = k.ulsFactors.emplace(key, 0.0).first;
        setDoubleItem(row++, c, it->second);
    }

    const int a = m_sectionRows.at(3);
    header(a + 1, "Favorevoli", "Sfavorevoli");
    for (int i = 0; i < 3; ++i)
        setPartialFactorsItem(a + 2 + i, c, k.predefinedFactors[std::size_t(i)]);
    for (const auto& [r, link] : m_conditionRows) {
        osg::ref_ptr<mLoadConditionGroup> condition;
        // A condition deleted since the headers were built leaves its cell empty; the other rows
        // keep their places.
        if (link.lock(condition))
            setPartialFactorsItem(r, c, k.getConditionPartialFactors(condition->getUniqueId()));
    }
    setColumnWidth(c, w);
}

void pCombinationSetWidget::setDoubleItem(int row, int column, double value) {
    auto* item = new QTableWidgetItem(number(value));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setItem(row, column, item);
}

void pCombinationSetWidget::setFacTerrenoPairItem(int row, int column, const pFacTerrenoPair& pair) {
    // Checked before the widget is created, since it is setCellWidget that gives the widget to the
    // table.
    if (row >= rowCount() || column >= columnCount())
        return;
    auto* w = new pFacTerrenoPairWidget(this, row, column);
    w->firstField()->setText(number(pair.action));
    w->secondField()->setText(number(pair.resistance));
    setCellWidget(row, column, w);
}

void pCombinationSetWidget::setPartialFactorsItem(int row, int column, const pCheckablePartialFacPair& pair) {
    if (row >= rowCount() || column >= columnCount())
        return;
    auto* w = new pCoeffParzialiAzioniWidget(true, this, row, column);
    w->checkBox()->setChecked(pair.active);
    w->firstField()->setText(number(pair.favourable));
    w->secondField()->setText(number(pair.unfavourable));
    setCellWidget(row, column, w);
}

double pCombinationSetWidget::getDoubleFromItem(int row, int column, double previous) const {
    QTableWidgetItem* it = item(row, column);
    if (!it)
        return -1.0;
    // With previous = 1.5, the text "1.3" gives 1.3, while "1,3" or an empty text gives 1.5.
    double v = previous;
    readNumber(it->text(), v);
    return v;
}

pFacTerrenoPair pCombinationSetWidget::getFacTerrenoPairItem(int row, int column, const pFacTerrenoPair& previous) const {
    auto* w = dynamic_cast<pFacTerrenoPairWidget*>(cellWidget(row, column));
    if (!w)
        return {-1.0, -1.0};
    // The two fields fall back separately: with {1, 1} before, the texts "1.2" and "x" give {1.2,
    // 1}.
    pFacTerrenoPair pair = previous;
    readNumber(w->firstField()->text(), pair.action);
    readNumber(w->secondField()->text(), pair.resistance);
    return pair;
}

pCheckablePartialFacPair pCombinationSetWidget::getPartialFactorsFromItem(int row, int column,
                                                                          const pCheckablePartialFacPair& previous) const {
    auto* w = dynamic_cast<pCoeffParzialiAzioniWidget*>(cellWidget(row, column));
    if (!w)
        return {false, -1.0, -1.0};
    pCheckablePartialFacPair pair = previous;
    // A pair widget without a check box counts as active. A cell with no widget at all has already
    // returned an inactive pair of -1.0 values.
    pair.active = w->checkBox() ? w->checkBox()->isChecked() : true;
    readNumber(w->firstField()->text(), pair.favourable);
    readNumber(w->secondField()->text(), pair.unfavourable);
    return pair;
}

pCombinationSet pCombinationSetWidget::getValue() {
    // Makes the copy as long as the table is wide, so that index c exists for each column in the
    // loop.
    m_set.combinations.resize(std::size_t(columnCount()));
    // Until the first rebuild the section map is empty and at() would throw; the copy is then
    // returned without reading cells.
    if (m_sectionRows.size() < 4)
        return m_set;
    iNodeLayer* spectra = iLayersManager::getLayer("mSpettriLayer");
    for (int c = 0; c < columnCount(); ++c) {
        pCombination& k = m_set.combinations[std::size_t(c)];
        if (QTableWidgetItem* it = item(0, c))
            k.name = it->text().toStdString();
        // Without the spectrum layer the link stays as it was. An object of another class turns it
        // into an empty link.
        if (QTableWidgetItem* it = item(2, c); it && spectra)
            k.spectrum = dynamic_cast<mSpettroBaseGroup*>(
                spectra->findObjectByUniqueId(std::int32_t(it->data(Qt::UserRole).toInt())));
        if (QTableWidgetItem* it = item(1, c))
            k.type = pCombinationTypes(it->data(Qt::UserRole).toInt());
        if (item(3, c))
            k.seismicFactor = getDoubleFromItem(3, c, k.seismicFactor);
        int row = m_sectionRows.at(0) + 1;
        for (std::size_t i = 0; i < xGetChecksTypeMap()->size(); ++i, ++row)
            if (QTableWidgetItem* it = item(row, c))
                k.setCheckOn(pCheckTypes(it->data(Qt::UserRole).toInt()), it->checkState() != Qt::Unchecked);
        const int m = m_sectionRows.at(1);
        for (int i = 0; i < 5; ++i)
            k.soilFactors[std::size_t(i)] = getFacTerrenoPairItem(m + 2 + i, c, k.soilFactors[std::size_t(i)]);
        row = m_sectionRows.at(2) + 1;
        for (const auto& [key, name] : *xcheckUlsFactorsMap()) {
            // Looked up before operator[] can insert the key, so a new factor falls back to 0.0
            // and a known one to its stored value.
            const auto found = k.ulsFactors.find(key);
            k.ulsFactors[key] = getDoubleFromItem(row++, c, found == k.ulsFactors.end() ? 0.0 : found->second);
        }
        const int a = m_sectionRows.at(3);
        for (int i = 0; i < 3; ++i)
            k.predefinedFactors[std::size_t(i)] =
                getPartialFactorsFromItem(a + 2 + i, c, k.predefinedFactors[std::size_t(i)]);
        for (const auto& [r, link] : m_conditionRows) {
            osg::ref_ptr<mLoadConditionGroup> condition;
            // The factors of a deleted condition are not touched and stay in the copy as they
            // were.
            if (!link.lock(condition))
                continue;
            const long uid = condition->getUniqueId();
            k.setConditionPartialFactors(uid, getPartialFactorsFromItem(r, c, k.getConditionPartialFactors(uid)));
        }
    }
    return m_set;
}

std::vector<osg::observer_ptr<mLoadConditionGroup>> pCombinationSetWidget::getSelectedConditions() const {
    std::vector<osg::observer_ptr<mLoadConditionGroup>> result;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return result;
    // Works on the first selected range alone. Rows that belong to no load condition are skipped,
    // so a selection of soil rows gives an empty list; the links are observers and must be locked
    // before use.
    for (int r = ranges.first().topRow(); r <= ranges.first().bottomRow(); ++r) {
        const auto it = m_conditionRows.find(r);
        if (it != m_conditionRows.end())
            result.push_back(it->second);
    }
    return result;
}
