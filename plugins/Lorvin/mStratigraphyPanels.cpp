#include "plugins/Lorvin/mStratigraphyPanels.h"

#include "plugins/Lorvin/mStratigraphyTools.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

namespace {

QString tr(const char* text) {
    return QString::fromUtf8(iTranslate(text));
}

// One plain widget with a horizontal row, for the panel's strip.
QHBoxLayout* newRow(QWidget*& container) {
    container = new QWidget;
    return new QHBoxLayout(container);
}

} // namespace

// ---- groundwater ----------------------------------------------------------------------------------

mCreateGroundwaterIACBItem::mCreateGroundwaterIACBItem() {
    addWidget(new QLabel(tr("Quota [m]")), QString());
    m_quota = new iDoubleSpinBox;
    m_quota->setMinimum(0.0);
    addWidget(m_quota, QString());

    if (mCreateGroundwaterIA* ia = tool()) {
        m_quota->setValue(ia->get_quota());
        ia->quotaChanged.connect(this, &mCreateGroundwaterIACBItem::slotQuotaChanged);
    }
    connect(m_quota, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &mCreateGroundwaterIACBItem::quotaChanged);
    sigIAStateChanged();
}

mCreateGroundwaterIACBItem::~mCreateGroundwaterIACBItem() = default;

mCreateGroundwaterIA* mCreateGroundwaterIACBItem::tool() const {
    return dynamic_cast<mCreateGroundwaterIA*>(getInteractor());
}

void mCreateGroundwaterIACBItem::slotQuotaChanged(Kestrum*, double quota) {
    m_quota->setValue(quota);
}

void mCreateGroundwaterIACBItem::quotaChanged(double d) {
    if (mCreateGroundwaterIA* ia = tool())
        ia->set_quota(d);
}

void mCreateGroundwaterIACBItem::loadState(iSettings& settings) {
    iOCControlBarItem::loadState(settings);
    if (mCreateGroundwaterIA* ia = tool())
        ia->set_quota(settings.read("quota", 0.0).toDouble());
}

void mCreateGroundwaterIACBItem::saveState(iSettings& settings) {
    iOCControlBarItem::saveState(settings);
    if (mCreateGroundwaterIA* ia = tool())
        settings.write("quota", ia->get_quota());
}

void mCreateGroundwaterIACBItem::read(iInStream&, int) {}
void mCreateGroundwaterIACBItem::write(iOutStream&) {}

// ---- uphill stratigraphy -----------------------------------------------------------------------

mCreateStratMonteIACBItem::mCreateStratMonteIACBItem() {
    QWidget* container = nullptr;
    QHBoxLayout* row = newRow(container);
    row->addWidget(new QLabel(tr("N. Strati")));
    m_count = new QSpinBox;
    m_count->setMinimum(1);
    row->addWidget(m_count);
    m_values = new QPushButton(tr("Valori strati"));
    row->addWidget(m_values);
    row->addSpacing(300);
    addWidget(container, QString());

    if (mCreateStratMonteIA* ia = tool()) {
        m_count->setValue(int(ia->get_strat().size()));
        ia->stratChanged.connect(this, &mCreateStratMonteIACBItem::slotStratChanged);
    }
    connect(m_values, &QPushButton::clicked, this, &mCreateStratMonteIACBItem::isClicked);
    connect(m_count, qOverload<int>(&QSpinBox::valueChanged), this, &mCreateStratMonteIACBItem::isChanged);
    sigIAStateChanged();
}

mCreateStratMonteIACBItem::~mCreateStratMonteIACBItem() = default;

mCreateStratMonteIA* mCreateStratMonteIACBItem::tool() const {
    return dynamic_cast<mCreateStratMonteIA*>(getInteractor());
}

void mCreateStratMonteIACBItem::slotStratChanged(Kestrum*, mStratigraphy records) {
    iQSigBreak countBreak(m_count);
    m_count->setValue(int(records.size()));
}

void mCreateStratMonteIACBItem::isClicked() {
    if (m_popup)
        m_popup->exec(QCursor::pos());
}

void mCreateStratMonteIACBItem::isChanged(int num) {
    mCreateStratMonteIA* ia = tool();
    if (num < 0 || !ia)
        return;
    mStratigraphy records = ia->get_strat();
    const std::size_t count = records.size();
    const auto wanted = std::size_t(num);
    if (wanted > count) {
        mLayerData next;
        if (count > 0) {
            next = records.back();
            next.quota += 2.0;
        }
        for (std::size_t i = count; i < wanted; ++i) {
            records.push_back(next);
            next.quota += 2.0;
        }
    } else {
        records.resize(wanted);
    }
    ia->set_strat(records);
}

void mCreateStratMonteIACBItem::changedData(mStratigraphy data) {
    if (mCreateStratMonteIA* ia = tool())
        ia->set_strat(data);
}

void mCreateStratMonteIACBItem::read(iInStream&, int) {}
void mCreateStratMonteIACBItem::write(iOutStream&) {}

// ---- soil-layer objects --------------------------------------------------------------------------

mStratoGroupCBItem::mStratoGroupCBItem() {
    const QString text = tr("Aggiungi strato");
    m_add = new QAction(QIcon(":/images/add_strato.png"), text, this);
    m_add->setToolTip(text);
    m_add->setStatusTip(text);
    addAction(m_add);
    connect(m_add, &QAction::triggered, this, &mStratoGroupCBItem::slotAddStrato);
}

mStratoGroupCBItem::~mStratoGroupCBItem() = default;

void mStratoGroupCBItem::slotAddStrato() {
    std::unique_ptr<Kestrum> made(Kestrum::newClass("mCreateStratoIA"));
    auto* ia = dynamic_cast<iInteractor*>(made.get());
    iInteractorManager* manager = iInteractorManager::getInteractorManager();
    if (!ia || !manager)
        return;
    made.release();
    // Refused without a geometrics layer, the tool then still being ours (the manager deletes
    // only a refused stacked tool, which this one is not).
    if (!manager->pushInteractor(ia, true))
        delete ia;
}

void mStratoGroupCBItem::read(iInStream&, int) {}
void mStratoGroupCBItem::write(iOutStream&) {}
