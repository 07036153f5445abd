/*
 * Joins four controls to the linear-dimension tool, with the tool as the holder of the values. The
 * constructor builds the row, copies the tool's values in, subscribes to the tool's signals and
 * connects the controls last. From then on the Changed and Toggled handlers carry edits to the
 * tool, and the slot methods carry the tool's changes to the controls. State is read into and
 * written from the tool, so a panel without such a tool loads and saves only what its base class
 * does.
 */
#include "framework/cadsupport/fassot/iCreateLinearQuoteIAControlBarItem.h"

#include "framework/cadsupport/fassot/FassotPanels.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/scene/interaction/iCreateQuoteIA.h"

#include <QCheckBox>

// This name also stands as a string in the library's start-up, where the panel is paired with its
// tool.
KESTRUM_REGISTER(iCreateLinearQuoteIAControlBarItem)

using fassot::addPair;

iCreateLinearQuoteIAControlBarItem::iCreateLinearQuoteIAControlBarItem() {
    auto* container = new QWidget;
    QHBoxLayout* layout = fassot::rowLayout(container);
    // The text distance keeps the spin box's own range: a negative distance puts the text below.
    m_textoffset = new iDoubleSpinBox;
    m_extlineoffset = new iDoubleSpinBox;
    // Only the overshoot and the text size are held at zero or above; a negative value from the
    // tool would show as zero in these two boxes.
    m_extlineoffset->setMinimum(0);
    m_charsize = new iDoubleSpinBox;
    m_charsize->setMinimum(0);
    m_fliptext = new QCheckBox;
    addPair(layout, "Distanza testo [m]", m_textoffset);
    addPair(layout, "Prolungamento linee di estensione [m]", m_extlineoffset);
    addPair(layout, "Dimensione testo", m_charsize);
    addPair(layout, "Inverti orientamento testo", m_fliptext);
    addWidget(container, QString());

    // These subscriptions are made once, for the tool present at construction, while the edit
    // handlers ask tool() every time.
    if (iCreateLinearQuoteIA* t = tool()) {
        m_textoffset->setValue(t->get_textoffset());
        m_extlineoffset->setValue(t->get_extlineoffset());
        m_charsize->setValue(t->get_charsize());
        m_fliptext->setChecked(t->get_fliptext());
        t->textoffsetChanged.connect(this, &iCreateLinearQuoteIAControlBarItem::slottextoffsetChanged);
        t->extlineoffsetChanged.connect(this, &iCreateLinearQuoteIAControlBarItem::slotextlineoffsetChanged);
        t->charsizeChanged.connect(this, &iCreateLinearQuoteIAControlBarItem::slotcharsizeChanged);
        t->fliptextChanged.connect(this, &iCreateLinearQuoteIAControlBarItem::slotfliptextChanged);
    }

    // Filling the controls above must stay ahead of these connections, or showing the tool's
    // values would count as edits and be sent back to it. qOverload names the double variant
    // because QDoubleSpinBox has had a text variant of the same signal.
    auto valueChanged = qOverload<double>(&QDoubleSpinBox::valueChanged);
    connect(m_textoffset, valueChanged, this, &iCreateLinearQuoteIAControlBarItem::textoffsetChanged);
    connect(m_extlineoffset, valueChanged, this, &iCreateLinearQuoteIAControlBarItem::extlineoffsetChanged);
    connect(m_charsize, valueChanged, this, &iCreateLinearQuoteIAControlBarItem::charsizeChanged);
    connect(m_fliptext, &QCheckBox::toggled, this, &iCreateLinearQuoteIAControlBarItem::fliptextToggled);
}

iCreateLinearQuoteIAControlBarItem::~iCreateLinearQuoteIAControlBarItem() = default;

iCreateLinearQuoteIA* iCreateLinearQuoteIAControlBarItem::tool() const {
    // Gives null both for no interactor and for one of another class, so the single test in each
    // caller covers both cases.
    return dynamic_cast<iCreateLinearQuoteIA*>(getInteractor());
}

void iCreateLinearQuoteIAControlBarItem::textoffsetChanged(double value) {
    if (iCreateLinearQuoteIA* t = tool())
        t->set_textoffset(value);
}
void iCreateLinearQuoteIAControlBarItem::extlineoffsetChanged(double value) {
    if (iCreateLinearQuoteIA* t = tool())
        t->set_extlineoffset(value);
}
void iCreateLinearQuoteIAControlBarItem::charsizeChanged(double value) {
    if (iCreateLinearQuoteIA* t = tool())
        t->set_charsize(value);
}
// Driven by toggled, which also fires when code changes the box, so slotfliptextChanged() can lead
// here too; the tool then receives the value it has just announced.
void iCreateLinearQuoteIAControlBarItem::fliptextToggled(bool on) {
    if (iCreateLinearQuoteIA* t = tool())
        t->set_fliptext(on);
}

// The sender is ignored because the panel subscribes to one tool only. Setting a value that the
// box already shows emits nothing, which keeps an edit from going round again.
void iCreateLinearQuoteIAControlBarItem::slottextoffsetChanged(Kestrum*, double value) {
    m_textoffset->setValue(value);
}
void iCreateLinearQuoteIAControlBarItem::slotextlineoffsetChanged(Kestrum*, double value) {
    m_extlineoffset->setValue(value);
}
void iCreateLinearQuoteIAControlBarItem::slotcharsizeChanged(Kestrum*, double value) {
    m_charsize->setValue(value);
}
void iCreateLinearQuoteIAControlBarItem::slotfliptextChanged(Kestrum*, bool value) {
    m_fliptext->setChecked(value);
}

// The base class restores its part first, even when there is no tool. A missing key falls back to
// the tool's current value, so a state stored without "fliptext", for example, leaves the flip
// unchanged.
void iCreateLinearQuoteIAControlBarItem::loadState(iSettings& settings) {
    iContControlBarItem::loadState(settings);
    iCreateLinearQuoteIA* t = tool();
    if (!t)
        return;
    t->set_textoffset(settings.read("textoffset", t->get_textoffset()).toDouble());
    t->set_extlineoffset(settings.read("extlineoffset", t->get_extlineoffset()).toDouble());
    t->set_charsize(settings.read("charsize", t->get_charsize()).toDouble());
    t->set_fliptext(settings.read("fliptext", t->get_fliptext()).toBool());
}

// Values come from the tool and not from the boxes, so they are stored without the boxes'
// rounding. Each key has its counterpart in loadState().
void iCreateLinearQuoteIAControlBarItem::saveState(iSettings& settings) {
    iContControlBarItem::saveState(settings);
    iCreateLinearQuoteIA* t = tool();
    if (!t)
        return;
    settings.write("textoffset", t->get_textoffset());
    settings.write("extlineoffset", t->get_extlineoffset());
    settings.write("charsize", t->get_charsize());
    settings.write("fliptext", t->get_fliptext());
}
