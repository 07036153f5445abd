/*
 * Edits a list of spring intervals whose lengths are shares of one whole, and writes the result to
 * properties in the grid. The widget keeps the list and the current row; its slots change the
 * list, and insert and delete then pass it through setData(), which rebuilds the rows, refreshes
 * the fields and emits dataChanged. The grid item listens to that signal and writes a copy to its
 * targets. Signal blocking matters throughout, because filling a field would otherwise count as an
 * edit.
 */
#include "plugins/Tolvar/pSoilSpringIntervalWidget.h"

#include "engine/wall/model/xRestriction.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "platform/kestrum/iClass.h"
#include "translation/Lingwe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include "translation/LingweText.h"

namespace {

using lingwe::tr8;

// Lengths and factors are both shares, so the spin box itself holds them between 0 and 1.
iDoubleSpinBox* unitField() {
    auto* field = new iDoubleSpinBox(nullptr);
    field->setRange(0.0, 1.0);
    field->setSingleStep(0.05);
    return field;
}

// Shortest interval a length edit leaves, and the bound its neighbour must stay above.
constexpr double MinLength = 0.05;
// Slightly below 0.05 to absorb rounding: a neighbour of 0.3 that gives up 0.25 is left with
// 0.04999999999999999, which must still pass.
constexpr double MinNeighbour = 0.049999;

} // namespace

// --- pSoilSpringIntervalWidget -----------------------------------------------------------------

pSoilSpringIntervalWidget::pSoilSpringIntervalWidget(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(1, 1, 1, 1);

    m_list = new QListWidget;
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMaximumHeight(250);
    // Room for a few rows also where a grid gives the editor no more than it asks for.
    m_list->setMinimumHeight(80);
    grid->addWidget(m_list, 0, 0);

    auto* buttons = new QVBoxLayout;
    m_insert = new QPushButton;
    m_insert->setIcon(QIcon(":/images/general/new.png"));
    m_insert->setToolTip(tr8("Inserisce intervallo"));
    m_insert->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_delete = new QPushButton;
    m_delete->setIcon(QIcon(":/images/general/delete.png"));
    m_delete->setToolTip(tr8("Elimina intervallo"));
    m_delete->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons->addWidget(m_insert);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 1);

    m_group = new QGroupBox(tr8("Dati dell'intervallo"));
    auto* fields = new QGridLayout(m_group);
    auto addRow = [fields](int row, const char* label, QWidget* field, const char* tip) {
        auto* text = new QLabel(tr8(label));
        text->setToolTip(tr8(tip));
        field->setToolTip(tr8(tip));
        fields->addWidget(text, row, 0);
        fields->addWidget(field, row, 1);
    };
    m_length = unitField();
    m_factor = unitField();
    m_rule = new QComboBox;
    // The longest rule name would make the grid wider than its panel.
    m_rule->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_rule->setMinimumContentsLength(6);
    // The rule's key travels as item data, so showCurrent() finds a rule by key and not by its
    // position in the box.
    if (const auto* names = xSpringInterval::QlimSpringypeMap())
        for (const auto& [key, name] : *names)
            m_rule->addItem(QString::fromUtf8(name.c_str()), static_cast<int>(key));
    addRow(0, "Lunghezza", m_length, "Lunghezza normalizzata");
    addRow(1, "Riduzione K[0-1]", m_factor, "Riduzione della elasticita' della molla");
    addRow(2, "Pressione limite", m_rule, "Metodo di calcolo della pressione limite della molla");
    grid->addWidget(m_group, 1, 0);

    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Ignored, QSizePolicy::Expanding), 2, 0, 1, 2);

    connect(m_list, &QListWidget::currentRowChanged, this, &pSoilSpringIntervalWidget::rowChanged);
    connect(m_length, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &pSoilSpringIntervalWidget::lengthChanged);
    connect(m_factor, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &pSoilSpringIntervalWidget::redfacChanged);
    connect(m_rule, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &pSoilSpringIntervalWidget::whoClsChanged);
    connect(m_insert, &QPushButton::clicked, this, &pSoilSpringIntervalWidget::pbInsertClicked);
    connect(m_delete, &QPushButton::clicked, this, &pSoilSpringIntervalWidget::pbDeleteClicked);
}

pSoilSpringIntervalWidget::~pSoilSpringIntervalWidget() = default;

// Callers may pass the member itself after editing it in place, as insert and delete do.
// dataChanged is emitted on every call, also when the list was set from outside and not edited by
// the user.
void pSoilSpringIntervalWidget::setData(const pSpringIntervalDataArray& d) {
    if (&d != &data)
        data = d;
    {
        // Blocked so that adding or removing rows does not run rowChanged() while list and data
        // disagree. Rows come and go only at the end, which keeps the labels numbered from 1
        // without gaps.
        iQSigBreak block(m_list);
        while (m_list->count() < static_cast<int>(data.size()))
            m_list->addItem(tr8("Intervallo") + QString(" %1").arg(m_list->count() + 1));
        while (m_list->count() > static_cast<int>(data.size()))
            delete m_list->takeItem(m_list->count() - 1);
        // Deleting the last of three intervals leaves current at 2 with two entries, so it drops
        // to 1. An empty list gives -1, which hasCurrent() rejects.
        current = std::min(current, static_cast<int>(data.size()) - 1);
        if (hasCurrent())
            m_list->setCurrentRow(current);
    }
    updateEnabled();
    showCurrent();
    Q_EMIT dataChanged(data);
}

void pSoilSpringIntervalWidget::updateEnabled() {
    m_insert->setEnabled(true);
    // A single interval has no neighbour to take or give length, so it can be neither deleted nor
    // resized.
    const bool several = data.size() >= 2;
    m_delete->setEnabled(several);
    m_length->setEnabled(several);
}

void pSoilSpringIntervalWidget::showCurrent() {
    if (!hasCurrent())
        return;
    // A copy, because setting the factor below can run redfacChanged(), which writes into this
    // very element.
    const pSpringInterval interval = data[static_cast<std::size_t>(current)];
    {
        iQSigBreak self(this);
        iQSigBreak rule(m_rule);
        iQSigBreak length(m_length);
        // Rule and length are set before the factor: redfacChanged() reads all three fields, and
        // would otherwise store those of the row shown before. The block on this widget keeps
        // dataChanged silent meanwhile.
        m_rule->setCurrentIndex(m_rule->findData(static_cast<int>(interval.rule)));
        m_length->setValue(interval.length);
        // Not blocked: storing the shown values back keeps the interval as the fields show it.
        m_factor->setValue(interval.factor);
    }
    m_group->setTitle(tr8("Dati dell'intervallo") + QString(" %1").arg(current + 1));
}

void pSoilSpringIntervalWidget::rowChanged(int row) {
    current = row;
    updateEnabled();
    showCurrent();
}

// With lengths 0.5, 0.3 and 0.2, raising the first to 0.6 leaves its neighbour 0.2, giving 0.6,
// 0.2 and 0.2. Raising it to 0.8 would leave about 0, so the list stays as it was and the field
// returns to 0.5.
void pSoilSpringIntervalWidget::lengthChanged(double value) {
    if (data.size() < 2 || !hasCurrent())
        return;
    const std::size_t i = static_cast<std::size_t>(current);
    // The last interval trades with the one before it; i - 1 cannot underflow, as there are at
    // least two intervals here.
    const std::size_t neighbour = i + 1 < data.size() ? i + 1 : i - 1;
    const double rest = data[neighbour].length - (value - data[i].length);
    if (value >= MinLength && rest > MinNeighbour) {
        data[i].length = value;
        data[neighbour].length = rest;
        Q_EMIT dataChanged(data);
        return;
    }
    // Blocked, or putting the old value back would call this slot again.
    iQSigBreak block(m_length);
    m_length->setValue(data[i].length);
}

// Ignores its argument and stores all three fields, which lets the rule box share it. The length
// field needs no balancing here, as lengthChanged() has already dealt with its edits.
void pSoilSpringIntervalWidget::redfacChanged(double) {
    if (hasCurrent()) {
        pSpringInterval& interval = data[static_cast<std::size_t>(current)];
        // With no rule selected currentData() is invalid; the -1 then becomes rule 0, so a
        // negative rule is never stored.
        const int rule = m_rule->currentData().isValid() ? m_rule->currentData().toInt() : -1;
        interval.rule = std::max(rule, 0);
        interval.length = m_length->value();
        interval.factor = m_factor->value();
    }
    Q_EMIT dataChanged(data);
}

void pSoilSpringIntervalWidget::whoClsChanged(int) {
    redfacChanged(m_factor->value());
}

void pSoilSpringIntervalWidget::pbInsertClicked() {
    if (!hasCurrent()) {
        // An empty list gets one interval over the whole length.
        if (data.empty())
            setData(pSpringIntervalDataArray{pSpringInterval(0, 1.0, 1.0)});
        return;
    }
    const std::size_t i = static_cast<std::size_t>(current);
    // Halved before it is copied, so both parts carry the same rule and factor and the sum stays:
    // 0.6 becomes 0.3 and 0.3. The current row stays on the first half.
    data[i].length /= 2;
    const pSpringInterval half = data[i];
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(i) + 1, half);
    setData(data);
}

void pSoilSpringIntervalWidget::pbDeleteClicked() {
    if (data.size() < 2 || !hasCurrent())
        return;
    const std::size_t i = static_cast<std::size_t>(current);
    const std::size_t heir = i == 0 ? 1 : i - 1;
    // The length is handed over before the erase, while both indexes still hold. Deleting the
    // second of 0.5, 0.3 and 0.2 gives 0.8 and 0.2, and the row then shows the interval that
    // followed.
    data[heir].length += data[i].length;
    data.erase(data.begin() + static_cast<std::ptrdiff_t>(i));
    setData(data);
}

// --- pPropertyEditorItempSpringIntervalDataArray -----------------------------------------------

using Item = pPropertyEditorItempSpringIntervalDataArray;

Item::pPropertyEditorItempSpringIntervalDataArray() = default;

Item::~pPropertyEditorItempSpringIntervalDataArray() = default;

const char* Item::getHandledType() const {
    return "pSpringIntervalDataArray";
}

bool Item::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<pSpringIntervalDataArray>(object, index);
}

void Item::initValue() {
    readLastTarget(m_value);
}

void Item::initWidget() {
    // Both ends are named in full, because this class's slot dataChanged hides the widget's signal
    // of the same name.
    connect(static_cast<pSoilSpringIntervalWidget*>(this), &pSoilSpringIntervalWidget::dataChanged, this,
            &Item::dataChanged);
}

void Item::updateFromProperty() {
    // setData() ends with the signal that initWidget() connected, so showing a value also runs
    // dataChanged() below.
    setData(shownValue(m_value));
}

void Item::dataChanged(pSpringIntervalDataArray& edited) {
    // A value the registry refuses (an object of a foreign class) changes nothing; the grid
    // keeps going.
    try {
        // The argument refers to the widget's own list; a copy is written, so a setData() call
        // during the write cannot change the value under way.
        writeAll(pSpringIntervalDataArray(edited));
    } catch (const TypeMismatchError&) {
    }
}
