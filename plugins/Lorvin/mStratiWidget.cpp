/*
 * Turns the user's work on the layer list and its panel into changes of the held list. A new
 * selection runs selectionChanged, which picks the controls to show and loads one layer through
 * updateDatiStrato with signals blocked. A changed control goes through editSelected or
 * quotaChanged into m_data, and dataChanged then carries the whole list out. The owner closes the
 * circle with setData, which reloads the panel. Between an insert or a delete and that call,
 * m_data or the emitted list can differ in length from the entries, so rows are checked against
 * m_data before use.
 */
#include "plugins/Lorvin/mStratiWidget.h"

#include "plugins/Lorvin/mButtonProfileWidget.h"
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

// Rows count from 0 and the shown numbers from 1, so row 0 gives "Strato 1".
QString lorvin::layerEntryText(int i) {
    return QStringLiteral("%1 %2").arg(tr8("Strato")).arg(i + 1);
}

// The buttons belong to `owner` and come back through the two reference parameters. The returned
// layout has no parent yet, so the caller must add it to one of its own.
QBoxLayout* lorvin::insertDeleteButtons(QWidget* owner, QPushButton*& insert, QPushButton*& remove) {
    auto* buttons = new QVBoxLayout;
    insert = new QPushButton(QIcon(QStringLiteral(":/images/general/new.png")), QString(), owner);
    remove = new QPushButton(QIcon(QStringLiteral(":/images/general/delete.png")), QString(), owner);
    for (QPushButton* button : {insert, remove}) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    // Nothing is selected at the start; selectionChanged enables the button once the selection may
    // be deleted.
    remove->setEnabled(false);
    return buttons;
}

mStratiWidget::mStratiWidget() {
    auto* grid = new QGridLayout(this);
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(m_list, 0, 0);

    grid->addLayout(lorvin::insertDeleteButtons(this, m_insert, m_delete), 0, 1);

    m_group = new QGroupBox(tr8("Dati dello strato"), this);
    auto* panel = new QGridLayout(m_group);
    m_terreno = new mTerreniSelectorWidget(m_group);
    m_quota = new iDoubleSpinBox(m_group);
    m_angle = new iDoubleSpinBox(m_group);
    m_angle->setRange(-90.0, 90.0);
    m_profile = new mButtonProfileWidget;
    m_profile->setParent(m_group);
    m_soilLabel = new QLabel(tr8("Terreno"), m_group);
    m_quotaLabel = new QLabel(tr8("Quota [m]"), m_group);
    m_angleLabel = new QLabel(tr8("Angolo [gradi]"), m_group);
    m_profileLabel = new QLabel(tr8("Profilo"), m_group);
    // The labels are kept as members as well, because selectionChanged hides a label together with
    // its control.
    const struct {
        QLabel* label;
        QWidget* control;
        const char* tip;
    } rows[] = {{m_soilLabel, m_terreno, "Terreno"},
                {m_quotaLabel, m_quota, "Quota"},
                {m_angleLabel, m_angle, "Angolo"},
                {m_profileLabel, m_profile, "Profilo"}};
    int row = 0;
    for (const auto& r : rows) {
        r.control->setToolTip(tr8(r.tip));
        panel->addWidget(r.label, row, 0);
        panel->addWidget(r.control, row, 1);
        ++row;
    }
    grid->addWidget(m_group, 1, 0);

    connect(m_insert, &QPushButton::clicked, this, &mStratiWidget::pbInsertClicked);
    connect(m_delete, &QPushButton::clicked, this, &mStratiWidget::pbDeleteClicked);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &mStratiWidget::selectionChanged);
    connect(m_terreno, qOverload<iNodeGroup*>(&mTerreniSelectorWidget::valueChanged), this,
            &mStratiWidget::terrenoChanged);
    connect(m_angle, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &mStratiWidget::angleChanged);
    connect(m_quota, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &mStratiWidget::quotaChanged);
    connect(m_profile, &mButtonProfileWidget::profileChanged, this, &mStratiWidget::profileDataChanged);
    // Run once by hand to reach the state for an empty selection: profile hidden, delete button
    // off, panel disabled.
    selectionChanged();
}

mStratiWidget::~mStratiWidget() = default;

void mStratiWidget::setData(mStratigraphy data) {
    m_data = std::move(data);
    // clear() on a list with a selection would otherwise run selectionChanged in the middle of the
    // rebuild, with entries and layers out of step.
    iQSigBreak quiet(m_list);
    // An entry's text depends on its row alone, so an equal count needs no rebuild. That keeps the
    // selection when the owner sends back a list in which just a value changed, such as the angle
    // of row 2 of 4.
    if (m_list->count() != int(m_data.size())) {
        m_list->clear();
        for (int i = 0; i < int(m_data.size()); ++i)
            m_list->addItem(lorvin::layerEntryText(i));
    }
    // The list's signals are blocked here, and a kept selection still needs the new values in the
    // panel, hence the direct call.
    selectionChanged();
}

std::vector<int> mStratiWidget::selectedRows() const {
    std::vector<int> rows;
    for (QListWidgetItem* item : m_list->selectedItems())
        rows.push_back(m_list->row(item));
    return rows;
}

// Examples for the visible controls, besides the soil: row 0 alone shows the profile; row 2 alone
// shows quota and angle; rows 1 and 3 show the angle; rows 0 and 2 show nothing more.
void mStratiWidget::selectionChanged() {
    const std::vector<int> rows = selectedRows();
    const bool first = std::find(rows.begin(), rows.end(), 0) != rows.end();
    const bool profile = rows.size() == 1 && first;
    const bool angle = !first;
    const bool quota = rows.size() < 2 && !first;
    m_profileLabel->setVisible(profile);
    m_profile->setVisible(profile);
    m_angleLabel->setVisible(angle);
    m_angle->setVisible(angle);
    m_quotaLabel->setVisible(quota);
    m_quota->setVisible(quota);

    // At least one entry must remain and row 0 must not be selected: with 4 entries, rows 1 and 2
    // can go, rows 0 and 1 cannot.
    const bool deletable = !rows.empty() && int(rows.size()) < m_list->count() && m_list->count() >= 2 && !first;
    m_delete->setEnabled(deletable);

    // Without a layer there is nothing to edit, whatever the entries say.
    if (rows.empty() || m_data.empty()) {
        m_group->setEnabled(false);
        // Emptying the selector must not come back through terrenoChanged as an edit.
        iQSigBreak quiet(m_terreno);
        m_terreno->setValue(nullptr);
        return;
    }
    m_group->setEnabled(true);
    // With several rows selected the panel shows the values of the last one reported, while a soil
    // or angle edit goes to all of them.
    updateDatiStrato(rows.back());
}

void mStratiWidget::updateDatiStrato(int i) {
    if (i < 0 || std::size_t(i) >= m_data.size())
        return;
    mLayerData& layer = m_data[std::size_t(i)];
    // Without the block, loading would count as editing: with rows 1 and 3 selected, loading the
    // angle of row 3 would also write it into row 1 and emit dataChanged.
    iQSigBreak soil(m_terreno), quota(m_quota), angle(m_angle), profile(m_profile);
    m_angle->setValue(layer.angle);
    m_quota->setValue(layer.quota);
    m_terreno->setValue(layer.terreno.get());
    m_profile->setValue(layer.profile);
}

template <class F> void mStratiWidget::editSelected(F edit) {
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    // All rows are changed before the single emission, so the owner gets one list per edit, not
    // one per layer.
    for (int r : rows)
        if (std::size_t(r) < m_data.size())
            edit(m_data[std::size_t(r)]);
    Q_EMIT dataChanged(m_data);
}

void mStratiWidget::terrenoChanged(iNodeGroup* terreno) {
    // A null node, or one that is not an mTerrenoGroup, gives a null pointer here and so takes the
    // soil away from the selected layers.
    auto* soil = dynamic_cast<mTerrenoGroup*>(terreno);
    editSelected([soil](mLayerData& layer) { layer.terreno = soil; });
}

void mStratiWidget::angleChanged(double angle) {
    editSelected([angle](mLayerData& layer) { layer.angle = angle; });
}

void mStratiWidget::quotaChanged(double quota) {
    if (m_data.empty())
        return;
    // Works on the whole list instead of through editSelected, because the limits of a quota come
    // from the neighbouring layers.
    for (int r : selectedRows())
        if (std::size_t(r) < m_data.size())
            lorvin::applyQuota(m_data, std::size_t(r), quota);
    Q_EMIT dataChanged(m_data);
}

void mStratiWidget::profileDataChanged(mPointsArray& profile) {
    editSelected([&profile](mLayerData& layer) { layer.profile = profile; });
}

void mStratiWidget::pbInsertClicked() {
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        mLayerData added; // angle 0, no soil, profile (0, 0), (15, 0)
        // With the last quota at 6 the new layer gets 8; on an empty list it gets 0. m_data is
        // then one longer than the entries, and the count test in setData rebuilds them.
        added.quota = m_data.empty() ? 0.0 : m_data.back().quota + 2.0;
        m_data.push_back(added);
        Q_EMIT dataChanged(m_data);
        return;
    }
    const mStratigraphy copies = lorvin::withCopies(m_data, std::set<int>(rows.begin(), rows.end()));
    if (copies.size() > 1)
        m_delete->setEnabled(true);
    Q_EMIT dataChanged(copies);
}

void mStratiWidget::pbDeleteClicked() {
    std::vector<int> rows = selectedRows();
    // selectedRows promises no order, so the rows are put in ascending order before removeRows
    // gets them.
    std::sort(rows.begin(), rows.end());
    // Refuses to empty the list: 2 of 3 layers can go, 3 of 3 cannot.
    if (rows.empty() || rows.size() >= m_data.size())
        return;
    lorvin::removeRows(m_data, rows);
    if (m_data.size() < 2)
        m_delete->setEnabled(false);
    Q_EMIT dataChanged(m_data);
}
