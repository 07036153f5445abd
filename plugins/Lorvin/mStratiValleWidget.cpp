/*
 * Edits a list of layers through a list box and a panel for the current one. m_data holds the
 * records and m_currentRow the row the panel shows; refresh brings the list box into line with
 * both. Changes in the panel go into m_data and are emitted, with soil and quota applied to every
 * selected row and the angle to the current one alone. An insert only emits the longer list, so it
 * shows once the owner passes that list back through setData.
 */
#include "plugins/Lorvin/mStratiValleWidget.h"

#include "plugins/Lorvin/mStratiTableRules.h"

#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "family/model/mTerrenoGroup.h"
#include "family/ui/mTerreniSelectorWidget.h"
#include "translation/Lingwe.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include "translation/LingweText.h"

namespace {
using lingwe::tr8;
} // namespace

mStratiValleWidget::mStratiValleWidget() {
    auto* grid = new QGridLayout(this);
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(m_list, 0, 0);

    grid->addLayout(lorvin::insertDeleteButtons(this, m_insert, m_delete), 0, 1);

    m_group = new QGroupBox(tr8("Dati della sezione"), this);
    auto* panel = new QGridLayout(m_group);
    m_terreno = new mTerreniSelectorWidget(m_group);
    m_quota = new iDoubleSpinBox(m_group);
    m_angle = new iDoubleSpinBox(m_group);
    m_angle->setFixedHeight(20);
    m_angle->setRange(-90.0, 90.0);
    const struct {
        const char* label;
        QWidget* control;
        const char* tip;
    } rows[] = {{"Terreni", m_terreno, "Terreni"}, {"Quota", m_quota, "Quota"}, {"Angolo", m_angle, "Angolo"}};
    int row = 0;
    for (const auto& r : rows) {
        r.control->setToolTip(tr8(r.tip));
        panel->addWidget(new QLabel(tr8(r.label), m_group), row, 0);
        panel->addWidget(r.control, row, 1);
        ++row;
    }
    grid->addWidget(m_group, 1, 0);

    connect(m_insert, &QPushButton::clicked, this, &mStratiValleWidget::pbInsertClicked);
    connect(m_delete, &QPushButton::clicked, this, &mStratiValleWidget::pbDeleteClicked);
    connect(m_list, &QListWidget::currentRowChanged, this, &mStratiValleWidget::rowChanged);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &mStratiValleWidget::selectionChanged);
    connect(m_terreno, qOverload<mTerrenoGroup*>(&mTerreniSelectorWidget::valueChanged), this,
            &mStratiValleWidget::terrenoChanged);
    connect(m_angle, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &mStratiValleWidget::angleChanged);
    connect(m_quota, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &mStratiValleWidget::quotaChanged);
    // m_data is still empty, so this disables the panel until a layer becomes current.
    loadCurrent();
}

mStratiValleWidget::~mStratiValleWidget() = default;

std::vector<int> mStratiValleWidget::selectedRows() const {
    std::vector<int> rows;
    for (QListWidgetItem* item : m_list->selectedItems())
        rows.push_back(m_list->row(item));
    // selectedItems promises no order, while removeRows needs ascending rows and the callers take
    // front() as the topmost one.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool mStratiValleWidget::hasCurrentLayer() const {
    return m_currentRow >= 0 && std::size_t(m_currentRow) < m_data.size();
}

void mStratiValleWidget::loadCurrent() {
    const bool current = hasCurrentLayer();
    m_group->setEnabled(current);
    if (!current)
        return;
    const mLinearLayer& layer = m_data[std::size_t(m_currentRow)];
    // Loading values must not look like editing: an unguarded setValue could run terrenoChanged or
    // quotaChanged and copy the current layer's value to every selected row.
    iQSigBreak self(this), soil(m_terreno), quota(m_quota), angle(m_angle);
    m_terreno->setValue(layer.terreno.get());
    m_angle->setValue(layer.angle);
    m_quota->setValue(layer.quota);
}

void mStratiValleWidget::setData(mLinearLayersVector data) {
    m_data = std::move(data);
    refresh();
}

void mStratiValleWidget::refresh() {
    iQSigBreak quiet(m_list);
    // Entry texts depend on the position alone, so an equal count needs no rebuild and the
    // selection survives.
    if (m_list->count() != int(m_data.size())) {
        m_list->clear();
        for (int i = 0; i < int(m_data.size()); ++i)
            m_list->addItem(lorvin::layerEntryText(i));
    }
    // A row past the last layer (after a deletion at the end) goes back to the last layer.
    if (m_currentRow >= int(m_data.size()))
        m_currentRow = int(m_data.size()) - 1;
    // Setting the row that is already current would collapse a multiple selection to it.
    if (m_list->currentRow() != m_currentRow)
        m_list->setCurrentRow(m_currentRow);
    if (m_data.size() < 2)
        m_delete->setEnabled(false);
    loadCurrent();
}

void mStratiValleWidget::rowChanged(int row) {
    m_currentRow = row;
    loadCurrent();
}

void mStratiValleWidget::selectionChanged() {
    m_currentRow = m_list->currentRow();
    iQSigBreak self(this), soil(m_terreno), quota(m_quota), angle(m_angle);
    const std::vector<int> rows = selectedRows();
    const bool first = !rows.empty() && rows.front() == 0;
    // Row 0 rules out deletion, and one layer must remain: of three layers, rows 1 and 2 together
    // can go, rows 0 and 1 can't.
    const bool deletable = !rows.empty() && int(rows.size()) < m_list->count() && m_list->count() >= 2 && !first;
    m_delete->setEnabled(deletable);
    refresh();
    m_delete->setEnabled(deletable);
}

void mStratiValleWidget::terrenoChanged(mTerrenoGroup* terreno) {
    if (!hasCurrentLayer())
        return;
    for (int r : selectedRows())
        if (std::size_t(r) < m_data.size())
            m_data[std::size_t(r)].terreno = terreno;
    Q_EMIT dataChanged(m_data);
}

void mStratiValleWidget::angleChanged(double angle) {
    if (!hasCurrentLayer())
        return;
    m_data[std::size_t(m_currentRow)].angle = angle;
    Q_EMIT dataChanged(m_data);
}

void mStratiValleWidget::quotaChanged(double quota) {
    if (!hasCurrentLayer())
        return;
    // Rows are taken from the top, each limited by its neighbours as they stand at that moment.
    // With quotas 0, 2, 5 and rows 1 and 2 selected, a typed 7 gives 5 for row 1, held by the old
    // 5 below it, and then 7 for row 2.
    for (int r : selectedRows())
        if (std::size_t(r) < m_data.size())
            lorvin::applyQuota(m_data, std::size_t(r), quota);
    Q_EMIT dataChanged(m_data);
}

void mStratiValleWidget::pbInsertClicked() {
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    // m_data stays as it is here. With quotas 1 and 3 and row 0 selected, the copy gets 2; the
    // current row then moves to it, one below the first selected layer.
    const mLinearLayersVector copies = lorvin::withCopies(m_data, std::set<int>(rows.begin(), rows.end()));
    if (copies.size() > 1)
        m_delete->setEnabled(true);
    m_currentRow = rows.front() + 1;
    Q_EMIT dataChanged(copies);
}

void mStratiValleWidget::pbDeleteClicked() {
    const std::vector<int> rows = selectedRows();
    if (rows.empty() || rows.size() >= m_data.size())
        return;
    lorvin::removeRows(m_data, rows);
    // The layer that moves up into the first freed row becomes current. After removing rows 2 and
    // 3 of four there is none, and the next refresh lowers 2 to 1.
    m_currentRow = rows.front();
    if (m_data.size() < 2)
        m_delete->setEnabled(false);
    Q_EMIT dataChanged(m_data);
}
