/*
 * Builds the stratigraphy panels' widgets and carries values between them and the running tool.
 * The tool holds the values: an edit goes from the widget's signal through an edit slot to the
 * tool's setter, and the tool's change signal comes back through a display slot to the widget.
 * Restoring settings uses the second half of that path, writing to the tool and letting the
 * widgets follow. The uphill panel differs in that it exchanges a whole list of layer records, so
 * it blocks its widgets' signals while showing one. The last panel edits nothing and only starts
 * the add-layers tool.
 */
#include "plugins/Lorvin/mStratigraphyPanels.h"

#include "plugins/Lorvin/mSelectorLayerWidget.h"
#include "plugins/Lorvin/mStratiWidget.h"
#include "plugins/Lorvin/mStratigraphyTools.h"

#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "family/model/mTerrenoGroup.h"
#include "family/ui/mTerreniSelectorWidget.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <memory>
#include "translation/LingweText.h"

namespace {

using lingwe::tr8;

// One plain widget with a horizontal row, for the panel's strip.
QHBoxLayout* newRow(QWidget*& container) {
    // The container has no parent yet, so the caller must pass it on to addWidget(). Building the
    // layout on it installs the layout, and widgets added to the row become the container's
    // children.
    container = new QWidget;
    return new QHBoxLayout(container);
}

} // namespace

// ---- groundwater ----------------------------------------------------------------------------------

mCreateGroundwaterIACBItem::mCreateGroundwaterIACBItem() {
    addWidget(new QLabel(tr8("Quota [m]")), QString());
    m_quota = new iDoubleSpinBox;
    // Set before the tool's level is shown, so a negative level appears as 0. The box is not
    // connected yet at that point, and the tool keeps its own value.
    m_quota->setMinimum(0.0);
    addWidget(m_quota, QString());

    // Tool signals are connected only if the tool exists while the panel is being built; one that
    // appeared later would not be followed.
    if (mCreateGroundwaterIA* ia = tool()) {
        m_quota->setValue(ia->get_quota());
        ia->quotaChanged.connect(this, &mCreateGroundwaterIACBItem::slotQuotaChanged);
    }
    connect(m_quota, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &mCreateGroundwaterIACBItem::quotaChanged);
    sigIAStateChanged();
}

mCreateGroundwaterIACBItem::~mCreateGroundwaterIACBItem() = default;

// Null when there is no running tool or it is of another class. The edit slots ask again on each
// call instead of keeping a pointer, and must test the result; the other panels' tool() work the
// same way.
mCreateGroundwaterIA* mCreateGroundwaterIACBItem::tool() const {
    return dynamic_cast<mCreateGroundwaterIA*>(getInteractor());
}

void mCreateGroundwaterIACBItem::slotQuotaChanged(Kestrum*, double quota) {
    // This also runs as the echo of an edit made in the box itself. The exchange ends here because
    // a Qt spin box emits valueChanged only when its value really changes.
    m_quota->setValue(quota);
}

void mCreateGroundwaterIACBItem::quotaChanged(double d) {
    if (mCreateGroundwaterIA* ia = tool())
        ia->set_quota(d);
}

void mCreateGroundwaterIACBItem::loadState(iSettings& settings) {
    iOCControlBarItem::loadState(settings);
    // Goes to the tool, not to the box, which follows through slotQuotaChanged(). A missing key
    // therefore resets the tool's level to 0 and does not leave it as it was.
    if (mCreateGroundwaterIA* ia = tool())
        ia->set_quota(settings.read("quota", 0.0).toDouble());
}

void mCreateGroundwaterIACBItem::saveState(iSettings& settings) {
    iOCControlBarItem::saveState(settings);
    // Taken from the tool, so what is stored is the value it accepted, not the text in the box.
    // Without a tool the key is not written.
    if (mCreateGroundwaterIA* ia = tool())
        settings.write("quota", ia->get_quota());
}

void mCreateGroundwaterIACBItem::read(iInStream&, int) {}
void mCreateGroundwaterIACBItem::write(iOutStream&) {}

// ---- uphill stratigraphy -----------------------------------------------------------------------

mCreateStratMonteIACBItem::mCreateStratMonteIACBItem() {
    QWidget* container = nullptr;
    QHBoxLayout* row = newRow(container);
    row->addWidget(new QLabel(tr8("N. Strati")));
    m_count = new QSpinBox;
    m_count->setMinimum(1);
    row->addWidget(m_count);
    m_values = new QPushButton(tr8("Valori strati"));
    row->addWidget(m_values);
    row->addSpacing(300);
    addWidget(container, QString());
    // The panel is the popup's parent and the table sits inside the popup, so the table outlives
    // each opening and can be updated while it is hidden.
    m_popup = new iPopupWidget(this);
    m_table = new mStratiWidget;
    m_popup->setWidget(m_table);

    if (mCreateStratMonteIA* ia = tool()) {
        m_count->setValue(int(ia->get_strat().size()));
        m_table->setData(ia->get_strat());
        ia->stratChanged.connect(this, &mCreateStratMonteIACBItem::slotStratChanged);
    }
    connect(m_values, &QPushButton::clicked, this, &mCreateStratMonteIACBItem::isClicked);
    connect(m_table, &mStratiWidget::dataChanged, this, &mCreateStratMonteIACBItem::changedData);
    connect(m_count, qOverload<int>(&QSpinBox::valueChanged), this, &mCreateStratMonteIACBItem::isChanged);
    sigIAStateChanged();
}

mCreateStratMonteIACBItem::~mCreateStratMonteIACBItem() = default;

mCreateStratMonteIA* mCreateStratMonteIACBItem::tool() const {
    return dynamic_cast<mCreateStratMonteIA*>(getInteractor());
}

void mCreateStratMonteIACBItem::slotStratChanged(Kestrum*, mStratigraphy records) {
    // Without these guards, showing the records would fire isChanged() and changedData(), which
    // would call set_strat() again from inside its own change signal. They must be named locals: a
    // temporary would end, and unblock, before the setters run.
    iQSigBreak countBreak(m_count);
    iQSigBreak tableBreak(m_table);
    m_count->setValue(int(records.size()));
    m_table->setData(records);
}

void mCreateStratMonteIACBItem::isClicked() {
    // Nothing is collected after the popup closes; edits in the table reach the tool at once
    // through changedData().
    m_popup->exec(QCursor::pos());
}

void mCreateStratMonteIACBItem::isChanged(int num) {
    mCreateStratMonteIA* ia = tool();
    // The sign test must come before the conversion to std::size_t below, where a negative count
    // would turn into a huge one.
    if (num < 0 || !ia)
        return;
    mStratigraphy records = ia->get_strat();
    const std::size_t count = records.size();
    const auto wanted = std::size_t(num);
    if (wanted > count) {
        // With no record to continue from, the first new layer takes the default record's own
        // quota, and only the following ones go 2 further down.
        mLayerData next;
        if (count > 0) {
            next = records.back();
            next.quota += 2.0;
        }
        // Two records, the last at quota 3, and a wanted count of 4: next starts at 5, so layers
        // at 5 and 7 are added. Only the quota differs between them.
        for (std::size_t i = count; i < wanted; ++i) {
            records.push_back(next);
            next.quota += 2.0;
        }
    } else {
        // Also taken when the count is unchanged, where it does nothing.
        records.resize(wanted);
    }
    // The edit was made on a copy, so the setter is what makes it count and what triggers the
    // refresh of the count and the table.
    ia->set_strat(records);
}

void mCreateStratMonteIACBItem::changedData(mStratigraphy data) {
    // The table sends its complete list, which replaces the tool's records; it is not merged with
    // them.
    if (mCreateStratMonteIA* ia = tool())
        ia->set_strat(data);
}

void mCreateStratMonteIACBItem::read(iInStream&, int) {}
void mCreateStratMonteIACBItem::write(iOutStream&) {}

// ---- downhill stratigraphy ---------------------------------------------------------------------

mCreateStratValleIACBItem::mCreateStratValleIACBItem() {
    QWidget* container = nullptr;
    QHBoxLayout* row = newRow(container);
    row->addWidget(new QLabel(tr8("Quota [m]")));
    m_quota = new iDoubleSpinBox;
    row->addWidget(m_quota);
    row->addWidget(new QLabel(tr8("Inclinazione [gradi]")));
    m_angolo = new iDoubleSpinBox;
    row->addWidget(m_angolo);
    row->addWidget(new QLabel(tr8("Terreno")));
    m_terreno = new mTerreniSelectorWidget;
    row->addWidget(m_terreno);
    addWidget(container, QString());

    if (mCreateStratValleIA* ia = tool()) {
        // The three values are shown before any connection exists, so rounding or clamping by a
        // widget cannot travel back to the tool.
        m_terreno->setValue(ia->get_terreno().get());
        m_angolo->setValue(ia->get_angolo());
        m_quota->setValue(ia->get_quota());
        ia->quotaChanged.connect(this, &mCreateStratValleIACBItem::slotQuotaChanged);
        ia->angoloChanged.connect(this, &mCreateStratValleIACBItem::slotAngoloChanged);
        ia->terrenoChanged.connect(this, &mCreateStratValleIACBItem::slotTerrenoChanged);
    }
    connect(m_quota, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &mCreateStratValleIACBItem::quotaChanged);
    connect(m_angolo, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &mCreateStratValleIACBItem::angoloChanged);
    // The signal is declared in the selector's base class and is overloaded, hence the explicit
    // choice of the version that carries the object.
    connect(m_terreno, qOverload<iNodeGroup*>(&mNodeGroupSelectorWidget::valueChanged), this,
            &mCreateStratValleIACBItem::terrenoChanged);
    sigIAStateChanged();
}

mCreateStratValleIACBItem::~mCreateStratValleIACBItem() = default;

mCreateStratValleIA* mCreateStratValleIACBItem::tool() const {
    return dynamic_cast<mCreateStratValleIA*>(getInteractor());
}

void mCreateStratValleIACBItem::slotQuotaChanged(Kestrum*, double quota) {
    m_quota->setValue(quota);
}

void mCreateStratValleIACBItem::slotAngoloChanged(Kestrum*, double angolo) {
    m_angolo->setValue(angolo);
}

void mCreateStratValleIACBItem::slotTerrenoChanged(Kestrum*, mTerrenoObserver terreno) {
    // The pointer is null when the tool has no soil, and the selector is given that null as well.
    m_terreno->setValue(terreno.get());
}

void mCreateStratValleIACBItem::quotaChanged(double q) {
    if (mCreateStratValleIA* ia = tool())
        ia->set_quota(q);
}

void mCreateStratValleIACBItem::angoloChanged(double a) {
    if (mCreateStratValleIA* ia = tool())
        ia->set_angolo(a);
}

void mCreateStratValleIACBItem::terrenoChanged(iNodeGroup* t) {
    // The selector deals in general node objects; one that is not a soil becomes null in the cast,
    // so the tool receives an empty link.
    if (mCreateStratValleIA* ia = tool())
        ia->set_terreno(mTerrenoObserver(dynamic_cast<mTerrenoGroup*>(t)));
}

void mCreateStratValleIACBItem::loadState(iSettings& settings) {
    iOCControlBarItem::loadState(settings);
    mCreateStratValleIA* ia = tool();
    if (!ia)
        return;
    ia->set_quota(settings.read("quota", 0.0).toDouble());
    ia->set_angolo(settings.read("angolo", 0.0).toDouble());
    // The id is looked up right away and not kept for later, so the soil must already be in its
    // layer when the settings are loaded. The value -1 gets no special test and goes through the
    // same lookup.
    const int uid = settings.read("terreno", -1).toInt();
    iNodeLayer* soils = iLayersManager::getLayer("mTerreniLayer");
    if (auto* soil = soils ? dynamic_cast<mTerrenoGroup*>(soils->findObjectByUniqueId(uid)) : nullptr)
        ia->set_terreno(mTerrenoObserver(soil));
}

void mCreateStratValleIACBItem::saveState(iSettings& settings) {
    iOCControlBarItem::saveState(settings);
    mCreateStratValleIA* ia = tool();
    if (!ia)
        return;
    settings.write("quota", ia->get_quota());
    settings.write("angolo", ia->get_angolo());
    // The link may be empty, so the pointer is tested before its id is read. Only the id is
    // stored, never the soil's own data.
    const mTerrenoGroup* soil = ia->get_terreno().get();
    settings.write("terreno", soil ? soil->getUniqueId() : -1);
}

void mCreateStratValleIACBItem::read(iInStream&, int) {}
void mCreateStratValleIACBItem::write(iOutStream&) {}

// ---- add layers ------------------------------------------------------------------------------------

mCreateStratoIACBItem::mCreateStratoIACBItem() {
    QWidget* container = nullptr;
    QHBoxLayout* row = newRow(container);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    row->addWidget(new QLabel(tr8("N. di strati")));
    m_nstrati = new iIntSpinBox;
    m_nstrati->setMinimum(1);
    row->addWidget(m_nstrati);
    row->addWidget(new QLabel(tr8("Strati attuali")));
    m_layers = new mSelectorLayerWidget;
    row->addWidget(m_layers);
    row->addWidget(new QLabel(tr8("Angolo di inclinazione")));
    m_angolo = new iDoubleSpinBox;
    row->addWidget(m_angolo);
    row->addWidget(new QLabel(tr8("Aggiungi prima")));
    m_prima = new QCheckBox;
    row->addWidget(m_prima);
    addWidget(container, QString());

    if (mCreateStratoIA* ia = tool()) {
        // Shown first, connected afterwards: with the order reversed, each setValue() here could
        // call an edit slot and write to the tool during construction.
        m_nstrati->setValue(ia->get_nstrati());
        m_prima->setChecked(ia->get_aggiungiprima());
        m_angolo->setValue(ia->get_angolo());
        ia->nstratiChanged.connect(this, &mCreateStratoIACBItem::slotNstratiChanged);
        ia->angoloChanged.connect(this, &mCreateStratoIACBItem::slotAngoloChanged);
        ia->aggiungiprimaChanged.connect(this, &mCreateStratoIACBItem::slotAggiungiprimaChanged);
    }
    connect(m_angolo, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &mCreateStratoIACBItem::angoloChanged);
    connect(m_nstrati, qOverload<int>(&QSpinBox::valueChanged), this, &mCreateStratoIACBItem::nstratiChanged);
    connect(m_prima, &QCheckBox::toggled, this, &mCreateStratoIACBItem::aggiungiprimaChanged);
    sigIAStateChanged();
}

mCreateStratoIACBItem::~mCreateStratoIACBItem() = default;

mCreateStratoIA* mCreateStratoIACBItem::tool() const {
    return dynamic_cast<mCreateStratoIA*>(getInteractor());
}

void mCreateStratoIACBItem::slotNstratiChanged(Kestrum*, int n) {
    m_nstrati->setValue(n);
}

void mCreateStratoIACBItem::slotAngoloChanged(Kestrum*, double a) {
    m_angolo->setValue(a);
}

void mCreateStratoIACBItem::slotAggiungiprimaChanged(Kestrum*, bool b) {
    // Like the spin boxes, a check box emits toggled only on a real change, which ends the echo of
    // a user's own click.
    m_prima->setChecked(b);
}

void mCreateStratoIACBItem::angoloChanged(double a) {
    if (mCreateStratoIA* ia = tool())
        ia->set_angolo(a);
}

void mCreateStratoIACBItem::nstratiChanged(int n) {
    if (mCreateStratoIA* ia = tool())
        ia->set_nstrati(n);
}

void mCreateStratoIACBItem::aggiungiprimaChanged(bool b) {
    if (mCreateStratoIA* ia = tool())
        ia->set_aggiungiprima(b);
}

void mCreateStratoIACBItem::loadState(iSettings& settings) {
    iOCControlBarItem::loadState(settings);
    if (mCreateStratoIA* ia = tool()) {
        // Each of these setters can change a widget through the tool's signals, so the panel needs
        // no separate refresh.
        ia->set_nstrati(settings.read("nstrati", 0).toInt());
        ia->set_angolo(settings.read("angolo", 0.0).toDouble());
        ia->set_aggiungiprima(settings.read("aggiungiprima", false).toBool());
    }
}

void mCreateStratoIACBItem::saveState(iSettings& settings) {
    iOCControlBarItem::saveState(settings);
    if (mCreateStratoIA* ia = tool()) {
        // The keys must stay the same as in loadState(), which silently takes its default for a
        // key it does not find.
        settings.write("nstrati", ia->get_nstrati());
        settings.write("angolo", ia->get_angolo());
        settings.write("aggiungiprima", ia->get_aggiungiprima());
    }
}

void mCreateStratoIACBItem::read(iInStream&, int) {}
void mCreateStratoIACBItem::write(iOutStream&) {}

// ---- soil-layer objects --------------------------------------------------------------------------

mStratoGroupCBItem::mStratoGroupCBItem() {
    const QString text = tr8("Aggiungi strato");
    m_add = new QAction(QIcon(":/images/add_strato.png"), text, this);
    m_add->setToolTip(text);
    m_add->setStatusTip(text);
    addAction(m_add);
    connect(m_add, &QAction::triggered, this, &mStratoGroupCBItem::slotAddStrato);
}

mStratoGroupCBItem::~mStratoGroupCBItem() = default;

void mStratoGroupCBItem::slotAddStrato() {
    // The tool is created by its registered class name and held by a unique_ptr, so the early
    // return below destroys it if it is no interactor or there is no manager.
    std::unique_ptr<Kestrum> made(Kestrum::newClass("mCreateStratoIA"));
    auto* ia = dynamic_cast<iInteractor*>(made.get());
    iInteractorManager* manager = iInteractorManager::getInteractorManager();
    if (!ia || !manager)
        return;
    // Ownership leaves the unique_ptr before the push, because an accepted tool belongs to the
    // manager. From here on no path may return without either a successful push or the delete.
    made.release();
    // Refused without a geometrics layer, the tool then still being ours (the manager deletes
    // only a refused stacked tool, which this one is not).
    if (!manager->pushInteractor(ia, true))
        delete ia;
}

void mStratoGroupCBItem::read(iInStream&, int) {}
void mStratoGroupCBItem::write(iOutStream&) {}
