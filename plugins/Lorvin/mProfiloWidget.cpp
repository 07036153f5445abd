/*
 * Shows a point list as table rows and turns cell edits, inserts and deletes into a changed copy
 * of that list. setValue fills m_points and UpdateSpread displays it; after that the edit handlers
 * change m_points first and then emit it whole. Rows and points are offset by one, since point 0
 * has no row. The code's own writes to cells run under a signal guard, so that they are not taken
 * for user edits.
 */
#include "plugins/Lorvin/mProfiloWidget.h"

#include "plugins/Lorvin/mStratiTableRules.h"

#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/gui/widgets/iSpreadWidget.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <set>
#include "translation/LingweText.h"

namespace {

using lingwe::tr8;

// Toward zero, to a 32-bit integer.
double truncated(double value) {
    return double(static_cast<std::int32_t>(value));
}

// Right-aligned and centred both ways (0x86), as every new cell is.
constexpr int CellAlignment = Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter;
// Selectable, editable, enabled (0x23).
constexpr Qt::ItemFlags CellFlags = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;

QTableWidgetItem* newCell(double value) {
    auto* cell = new QTableWidgetItem(mProfiloWidget::numberText(value));
    cell->setTextAlignment(CellAlignment);
    cell->setFlags(CellFlags);
    return cell;
}

} // namespace

mProfiloWidget::mProfiloWidget() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    m_group = new QGroupBox(tr8("Punti del profilo"), this);
    auto* groupLayout = new QVBoxLayout(m_group);
    groupLayout->setContentsMargins(2, 2, 2, 2);
    groupLayout->setSpacing(2);
    m_spread = new iSpreadWidget(m_group);
    m_spread->setMaximumWidth(125);
    m_spread->setColumnCount(2);
    m_spread->setHorizontalHeaderLabels({tr8("X [m]"), tr8("Y [m]")});
    groupLayout->addWidget(m_spread);
    layout->addWidget(m_group);

    // Only the cell commands of the table's menu; its row and column commands are not offered.
    if (QMenu* menu = m_spread->getMenu()) {
        menu->clear();
        for (QAction* action : {m_spread->defaultCopyAction(), m_spread->defaultCutAction(),
                                m_spread->defaultPasteAction(), m_spread->defaultSetValueAction(),
                                m_spread->defaultCopyDownAction(), m_spread->defaultCancelContAction()})
            if (action)
                menu->addAction(action);
    }

    layout->addLayout(lorvin::insertDeleteButtons(this, m_insert, m_delete));

    connect(m_spread, &QTableWidget::itemChanged, this, &mProfiloWidget::spreadChanged);
    connect(m_spread, &QTableWidget::itemSelectionChanged, this, &mProfiloWidget::selectionChanged);
    connect(m_insert, &QPushButton::clicked, this, &mProfiloWidget::pbInsertClicked);
    connect(m_delete, &QPushButton::clicked, this, &mProfiloWidget::pbDeleteClicked);
    selectionChanged();
}

mProfiloWidget::~mProfiloWidget() = default;

// Precision -1 means six significant digits here, so 1234.5678 shows as 1234.57. The stored value
// keeps its full precision until the cell is edited, when spreadChanged reads the text back.
QString mProfiloWidget::numberText(double value) {
    return QStringLiteral("%1").arg(value, 0, 'g', -1);
}

void mProfiloWidget::setValue(mPointsArray& points) {
    m_points = points;
    UpdateSpread();
}

// With an unchanged row count only the texts are rewritten, which keeps the selection. Four points
// give three rows, row 0 showing point 1.
void mProfiloWidget::UpdateSpread() {
    {
        // Without the guard every setText below would fire itemChanged, and spreadChanged would
        // write the rounded text back into m_points and emit.
        iQSigBreak quiet(m_spread);
        // An empty list shows no row, like a list of one point.
        const int rows = m_points.empty() ? 0 : int(m_points.size()) - 1;
        if (m_spread->rowCount() == rows) {
            for (int r = 0; r < rows; ++r) {
                const osg::Vec2d& p = m_points[std::size_t(r) + 1];
                if (QTableWidgetItem* x = m_spread->item(r, 0))
                    x->setText(numberText(p.x()));
                if (QTableWidgetItem* y = m_spread->item(r, 1))
                    y->setText(numberText(p.y()));
            }
        } else {
            m_spread->clearContents();
            m_spread->setRowCount(0);
            for (int r = 0; r < rows; ++r) {
                const osg::Vec2d& p = m_points[std::size_t(r) + 1];
                m_spread->insertRow(r);
                m_spread->setVerticalHeaderItem(r, new QTableWidgetItem(QStringLiteral("%1").arg(r)));
                m_spread->setItem(r, 0, newCell(p.x()));
                m_spread->setItem(r, 1, newCell(p.y()));
            }
        }
        m_spread->resizeColumnsToContents();
    }
    selectionChanged();
}

void mProfiloWidget::spreadChanged(QTableWidgetItem* item) {
    if (!item)
        return;
    const int row = item->row();
    // Row 0 stands for point 1, so index - 1 names a point in any case, at the least the hidden
    // origin.
    const std::size_t index = std::size_t(row) + 1;
    if (row < 0 || index >= m_points.size())
        return;
    const double value = item->text().toDouble(); // C locale; unreadable text gives 0
    if (item->column() == 0) {
        const double x = std::max(value, 0.0);
        const bool last = index + 1 == m_points.size();
        // The x must stay between its neighbours. With x values 0, 2 and 5, row 0 takes anything
        // from 0 to 5; a typed 6 is refused and the cell goes back to 2. The last row has no upper
        // limit.
        if (m_points[index - 1].x() > x || (!last && x > m_points[index + 1].x())) {
            iQSigBreak quiet(m_spread);
            item->setText(numberText(m_points[index].x()));
            return;
        }
        m_points[index].x() = x;
    } else if (item->column() == 1) {
        m_points[index].y() = value;
    } else {
        return;
    }
    Q_EMIT valueChanged(m_points);
}

std::vector<int> mProfiloWidget::selectedRows() const {
    // The set merges two selected cells of one row into one entry and sorts the rows, which
    // pbInsertClicked and pbDeleteClicked rely on.
    std::set<int> rows;
    for (const QModelIndex& index : m_spread->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    return {rows.begin(), rows.end()};
}

void mProfiloWidget::pbInsertClicked() {
    // Without a point there is none to place the new one after.
    if (m_points.empty())
        return;
    const std::vector<int> rows = selectedRows();
    // The row number is used directly as a point index, so base is the point just above the last
    // selected row and the new point lands between the two. With no selection, base is the last
    // point.
    const std::size_t base = rows.empty() ? m_points.size() - 1 : std::size_t(rows.back());
    if (base >= m_points.size())
        return;
    const double x0 = truncated(m_points[base].x());
    const double y0 = truncated(m_points[base].y());
    osg::Vec2d added;
    if (base + 1 == m_points.size()) {
        added.set(x0 + 2.0, y0 + 2.0);
    } else {
        const osg::Vec2d& next = m_points[base + 1];
        // Midpoint with whole-number coordinates: between (0, 0) and (5, 3) the halves 2.5 and 1.5
        // become (2, 1).
        added.set(truncated((next.x() - x0) * 0.5 + x0), truncated((next.y() - y0) * 0.5 + y0));
    }
    m_points.insert(m_points.begin() + std::ptrdiff_t(base) + 1, added);
    m_delete->setEnabled(m_points.size() >= 3);
    Q_EMIT valueChanged(m_points);
}

void mProfiloWidget::pbDeleteClicked() {
    const std::vector<int> rows = selectedRows();
    // Going from the last row up keeps the lower indices valid while points are erased. Point 0
    // has no row, so it is never removed.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        const std::size_t index = std::size_t(*r) + 1;
        if (index < m_points.size())
            m_points.erase(m_points.begin() + std::ptrdiff_t(index));
    }
    if (m_points.size() < 3)
        m_delete->setEnabled(false);
    Q_EMIT valueChanged(m_points);
}

void mProfiloWidget::selectionChanged() {
    const std::size_t selected = selectedRows().size();
    // At least one row has to stay unselected: with three rows, one or two selected enable the
    // button and three disable it.
    m_delete->setEnabled(selected >= 1 && int(selected) < m_spread->rowCount());
}
