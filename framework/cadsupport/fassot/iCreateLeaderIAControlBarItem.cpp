/*
 * Keeps five controls and the leader tool in step in both directions. An edit runs from the
 * control's Qt signal to a handler that sets the tool, and a change in the tool runs through its
 * own signal to a slot that sets the control. The circle ends because Qt's spin and check boxes
 * signal only when their value really changes. Loading and saving go through the tool, not the
 * controls. Without a leader tool the row is still built, but edits and stored values have no
 * effect.
 */
#include "framework/cadsupport/fassot/iCreateLeaderIAControlBarItem.h"

#include "framework/cadsupport/fassot/FassotPanels.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/scene/interaction/iCreateQuoteIA.h"

#include <QCheckBox>

// The library's start-up pairs this class with the tool by its name string, so the two names must
// change together.
KESTRUM_REGISTER(iCreateLeaderIAControlBarItem)

using fassot::addPair;

iCreateLeaderIAControlBarItem::iCreateLeaderIAControlBarItem() {
    auto* container = new QWidget;
    QHBoxLayout* layout = fassot::rowLayout(container);
    // The controls are made without a parent; adding them to the container's layout makes the
    // container their owner, so nothing here deletes them.
    m_base = new iDoubleSpinBox;
    m_base->setMinimum(0);
    m_height = new iDoubleSpinBox;
    m_height->setMinimum(0);
    m_landing = new iDoubleSpinBox;
    m_landing->setMinimum(0);
    m_flip = new QCheckBox;
    m_charsize = new iDoubleSpinBox;
    m_charsize->setMinimum(0);
    // The order of these calls is the order on screen, left to right.
    addPair(layout, "Base linea direttrice [m]", m_base);
    addPair(layout, "Altezza linea direttrice [m]", m_height);
    addPair(layout, "Lunghezza linea di collegamento [m]", m_landing);
    addPair(layout, "Dimensione testo", m_charsize);
    addPair(layout, "Inverti", m_flip);
    addWidget(container, QString());

    // The panel follows the tool found at this moment, as the tool's signals are connected nowhere
    // else. With no leader tool the controls keep their initial values.
    if (iCreateLeaderIA* t = tool()) {
        m_base->setValue(t->get_bleaderline());
        m_height->setValue(t->get_hleaderline());
        m_landing->setValue(t->get_lenlandingline());
        m_charsize->setValue(t->get_charsize());
        m_flip->setChecked(t->get_flip());
        t->bleaderlineChanged.connect(this, &iCreateLeaderIAControlBarItem::slotbleaderlineChanged);
        t->hleaderlineChanged.connect(this, &iCreateLeaderIAControlBarItem::slothleaderlineChanged);
        t->lenlandinglineChanged.connect(this, &iCreateLeaderIAControlBarItem::slotlenlandinglineChanged);
        t->charsizeChanged.connect(this, &iCreateLeaderIAControlBarItem::slotcharsizeChanged);
        t->flipChanged.connect(this, &iCreateLeaderIAControlBarItem::slotflipChanged);
    }

    // Connected after the controls are filled, so that the first setValue() calls do not write
    // values back to the tool, possibly rounded to the box's decimals or limited to its range.
    auto valueChanged = qOverload<double>(&QDoubleSpinBox::valueChanged);
    connect(m_base, valueChanged, this, &iCreateLeaderIAControlBarItem::bleaderlineChanged);
    connect(m_height, valueChanged, this, &iCreateLeaderIAControlBarItem::hleaderlineChanged);
    connect(m_landing, valueChanged, this, &iCreateLeaderIAControlBarItem::lenlandinglineChanged);
    connect(m_charsize, valueChanged, this, &iCreateLeaderIAControlBarItem::charsizeChanged);
    connect(m_flip, &QCheckBox::toggled, this, &iCreateLeaderIAControlBarItem::flipToggled);
}

iCreateLeaderIAControlBarItem::~iCreateLeaderIAControlBarItem() = default;

iCreateLeaderIA* iCreateLeaderIAControlBarItem::tool() const {
    // Looked up at each call and not stored, so no handler holds an old pointer. dynamic_cast
    // passes null through, which leaves callers a single check.
    return dynamic_cast<iCreateLeaderIA*>(getInteractor());
}

void iCreateLeaderIAControlBarItem::bleaderlineChanged(double value) {
    if (iCreateLeaderIA* t = tool())
        t->set_bleaderline(value);
}
void iCreateLeaderIAControlBarItem::hleaderlineChanged(double value) {
    if (iCreateLeaderIA* t = tool())
        t->set_hleaderline(value);
}
void iCreateLeaderIAControlBarItem::lenlandinglineChanged(double value) {
    if (iCreateLeaderIA* t = tool())
        t->set_lenlandingline(value);
}
void iCreateLeaderIAControlBarItem::flipToggled(bool on) {
    if (iCreateLeaderIA* t = tool())
        t->set_flip(on);
}
void iCreateLeaderIAControlBarItem::charsizeChanged(double value) {
    if (iCreateLeaderIA* t = tool())
        t->set_charsize(value);
}

// When the user enters 2.5, the handler sets the tool to 2.5 and the tool's signal may lead back
// here; the box already shows 2.5, so setValue() emits nothing and the exchange stops.
void iCreateLeaderIAControlBarItem::slotbleaderlineChanged(Kestrum*, double value) {
    m_base->setValue(value);
}
void iCreateLeaderIAControlBarItem::slothleaderlineChanged(Kestrum*, double value) {
    m_height->setValue(value);
}
void iCreateLeaderIAControlBarItem::slotlenlandinglineChanged(Kestrum*, double value) {
    m_landing->setValue(value);
}
void iCreateLeaderIAControlBarItem::slotflipChanged(Kestrum*, bool value) {
    m_flip->setChecked(value);
}
void iCreateLeaderIAControlBarItem::slotcharsizeChanged(Kestrum*, double value) {
    m_charsize->setValue(value);
}

// Each read takes the tool's present value as its default, so a key that is absent leaves that
// setting as it was. The controls are not touched here; they follow through the tool's change
// signals.
void iCreateLeaderIAControlBarItem::loadState(iSettings& settings) {
    iContControlBarItem::loadState(settings);
    iCreateLeaderIA* t = tool();
    if (!t)
        return;
    t->set_bleaderline(settings.read("bleaderline", t->get_bleaderline()).toDouble());
    t->set_hleaderline(settings.read("hleaderline", t->get_hleaderline()).toDouble());
    t->set_lenlandingline(settings.read("lenlandingline", t->get_lenlandingline()).toDouble());
    t->set_charsize(settings.read("charsize", t->get_charsize()).toDouble());
    t->set_flip(settings.read("flip", t->get_flip()).toBool());
}

// The keys must stay the same as those in loadState(), or a stored value is no longer found.
// Without a leader tool only the base class's part is written.
void iCreateLeaderIAControlBarItem::saveState(iSettings& settings) {
    iContControlBarItem::saveState(settings);
    iCreateLeaderIA* t = tool();
    if (!t)
        return;
    settings.write("bleaderline", t->get_bleaderline());
    settings.write("hleaderline", t->get_hleaderline());
    settings.write("lenlandingline", t->get_lenlandingline());
    settings.write("charsize", t->get_charsize());
    settings.write("flip", t->get_flip());
}
