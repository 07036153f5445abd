/*
 * Connects two layer tables and a profile button to the property grid. For reading, initValue()
 * fetches the last target's value into m_value and updateFromProperty() shows it in the widget.
 * Writing runs the other way: the widget's signal reaches a slot, the slot calls setAll() inside
 * guardedWrite(), and writeAll() passes the value to the targets. The two callbacks at the end
 * decide whether the "quota" row is hidden.
 */
#include "plugins/Lorvin/mStratoPropertyItems.h"

#include "framework/gui/widgets/iQSigBreak.h"

namespace {
// Runs the write of a slot: a property of another value type ends the write (its scope has
// closed the change and restored the notification) and goes no further than the slot.
template <class F> void guardedWrite(F write) {
    // Only TypeMismatchError is absorbed; other exceptions still leave the slot. The write
    // finishes before this function returns, so the lambdas may capture the slot's arguments by
    // reference.
    try {
        write();
    } catch (const TypeMismatchError&) {
    }
}
} // namespace

// ---- mPropEditItemLayersDataArray ----------------------------------------------------------

mPropEditItemLayersDataArray::mPropEditItemLayersDataArray() {
    setWidgetDirection(iVertical);
}

mPropEditItemLayersDataArray::~mPropEditItemLayersDataArray() = default;

const char* mPropEditItemLayersDataArray::getHandledType() const {
    return "mStratigraphy";
}

bool mPropEditItemLayersDataArray::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<mStratigraphy>(object, index);
}

void mPropEditItemLayersDataArray::initValue() {
    readLastTarget(m_value);
}

void mPropEditItemLayersDataArray::initWidget() {
    // The connection is unique, so calling this again does not make one edit write twice.
    connect(this, &mStratiWidget::dataChanged, this, &mPropEditItemLayersDataArray::stratiChanged,
            Qt::UniqueConnection);
}

void mPropEditItemLayersDataArray::updateFromProperty() {
    // The guard lives until the end of the method and so covers setData(): a refresh must not come
    // back through dataChanged as an edit.
    iQSigBreak quiet(this);
    setData(shownValue(m_value));
}

void mPropEditItemLayersDataArray::stratiChanged(mStratigraphy value) {
    // The argument is the slot's own copy, so it can be moved into setAll() without copying the
    // records again.
    guardedWrite([&] { setAll(std::move(value)); });
}

void mPropEditItemLayersDataArray::setAll(mStratigraphy value) {
    writeAll(std::move(value));
}

// ---- mPropEditItemLinearLayersDataArray ----------------------------------------------------

mPropEditItemLinearLayersDataArray::mPropEditItemLinearLayersDataArray() {
    setWidgetDirection(iVertical);
}

mPropEditItemLinearLayersDataArray::~mPropEditItemLinearLayersDataArray() = default;

const char* mPropEditItemLinearLayersDataArray::getHandledType() const {
    return "mLinearLayersVector";
}

bool mPropEditItemLinearLayersDataArray::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<mLinearLayersVector>(object, index);
}

void mPropEditItemLinearLayersDataArray::initValue() {
    readLastTarget(m_value);
}

void mPropEditItemLinearLayersDataArray::initWidget() {
    connect(this, &mStratiValleWidget::dataChanged, this, &mPropEditItemLinearLayersDataArray::stratiChanged,
            Qt::UniqueConnection);
}

void mPropEditItemLinearLayersDataArray::updateFromProperty() {
    iQSigBreak quiet(this);
    setData(shownValue(m_value));
}

void mPropEditItemLinearLayersDataArray::stratiChanged(mLinearLayersVector value) {
    guardedWrite([&] { setAll(std::move(value)); });
}

void mPropEditItemLinearLayersDataArray::setAll(mLinearLayersVector value) {
    writeAll(std::move(value));
}

// ---- mPropertyEditorProfiloItem ------------------------------------------------------------

mPropertyEditorProfiloItem::mPropertyEditorProfiloItem() {
    setWidgetDirection(iHorizontal);
}

mPropertyEditorProfiloItem::~mPropertyEditorProfiloItem() = default;

const char* mPropertyEditorProfiloItem::getHandledType() const {
    return "mPointsArray";
}

bool mPropertyEditorProfiloItem::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<mPointsArray>(object, index);
}

void mPropertyEditorProfiloItem::initValue() {
    readLastTarget(m_value);
}

void mPropertyEditorProfiloItem::initWidget() {
    connect(this, &mButtonProfileWidget::profileChanged, this, &mPropertyEditorProfiloItem::valueChanged,
            Qt::UniqueConnection);
}

void mPropertyEditorProfiloItem::updateFromProperty() {
    mPointsArray shown = shownValue(m_value);
    setValue(shown);
}

void mPropertyEditorProfiloItem::valueChanged(mPointsArray& value) {
    // The value arrives by reference, so it is copied into setAll() rather than moved, and the
    // sender's profile stays intact.
    guardedWrite([&] { setAll(value); });
}

void mPropertyEditorProfiloItem::setAll(mPointsArray value) {
    writeAll(std::move(value));
}

// ---- callbacks -----------------------------------------------------------------------------

unsigned int mPropEditorStratoBaseGCb::getState(const iClass*, const iProperty* property,
                                                const std::vector<Kestrum*>& targets) const {
    // State 1 hides the row and 0 leaves it. For "quota", one selected layer gives 0 and two give
    // 1; another property gets 0 for any selection.
    return iIsProperty(property, "quota") && targets.size() >= 2 ? 1u : 0u;
}

unsigned int mPropEditorStratoPerPuntiGCb::getState(const iClass*, const iProperty* property,
                                                    const std::vector<Kestrum*>& targets) const {
    (void)targets;
    return iIsProperty(property, "quota") ? 1u : 0u;
}
