/*
 * Binds a widget to one registry property of a list of objects and controls when values may pass
 * between them. setProperty() starts the connection; from then on slotPropertyChanged() brings
 * changes from the property to the widget, while the typed helpers of the header bring entries
 * from the widget to the targets. Both directions share m_blocked, which keeps a refresh from
 * being taken for user input. canWrite() decides whether a write may start, and a WriteScope then
 * surrounds it with the editor's begin and end signals.
 */
#include "framework/gui/widgets/iPropertyEditorItem.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iUnitConverter.h"

AMBREL_REGISTER(iPropertyEditorItem)
KESTRUM_DESCRIBE(iPropertyEditorCallBack)

// ---- iPropertyEditorItem -------------------------------------------------------------------

iPropertyEditorItem::iPropertyEditorItem() = default;

// The copy shares the target list, property, model and editor by pointer and owns none of them.
// The property's user object stays the original item, and the copy hears no changes until
// setProperty() is called on it.
iPropertyEditorItem::iPropertyEditorItem(const iPropertyEditorItem& other)
    : Kestrum(other), m_value(other.m_value), m_conflict(other.m_conflict), m_blocked(other.m_blocked),
      m_targets(other.m_targets), m_property(other.m_property), m_viewModel(other.m_viewModel),
      m_propertyEditor(other.m_propertyEditor), m_direction(other.m_direction),
      m_copyValue(other.m_copyValue) {}

iPropertyEditorItem& iPropertyEditorItem::operator=(const iPropertyEditorItem& other) {
    if (this == &other)
        return *this;
    Kestrum::operator=(other);
    m_value = other.m_value;
    m_conflict = other.m_conflict;
    m_blocked = other.m_blocked;
    m_targets = other.m_targets;
    m_property = other.m_property;
    m_viewModel = other.m_viewModel;
    m_propertyEditor = other.m_propertyEditor;
    m_direction = other.m_direction;
    m_copyValue = other.m_copyValue;
    return *this;
}

iPropertyEditorItem::~iPropertyEditorItem() {
    // The property keeps a plain pointer to its user object: it must not outlive the item.
    if (m_property && m_property->getUserObject() == this)
        const_cast<iProperty*>(m_property)->setUserObject(nullptr);
}

const char* iPropertyEditorItem::getHandledType() const {
    return "iNullType";
}

bool iPropertyEditorItem::compareProperty(Kestrum* object, unsigned index) {
    return targetsDiffer<char>(object, index);
}

void iPropertyEditorItem::initValue() {
    readLastTarget(m_value);
}

void iPropertyEditorItem::initWidget() {}

void iPropertyEditorItem::updateFromProperty() {}

void iPropertyEditorItem::postInit() {}

// The target list is kept by pointer, so it must outlive the binding. The order of the four
// virtual calls matters: initValue() fetches the value, initWidget() may build rows from it, and
// updateFromProperty() can then select among them. They run for a null property too.
void iPropertyEditorItem::setProperty(const iProperty* property, const iTargetList* targets) {
    m_targets = targets;
    m_property = property;
    if (property) {
        iProperty* p = writableProperty();
        p->setUserObject(this);
        p->sigValueChanged.lock();
        p->sigValueChanged.connect(this, &iPropertyEditorItem::slotPropertyChanged);
        p->sigValueChanged.unlock();
    }
    initValue();
    initWidget();
    updateFromProperty();
    postInit();
}

// m_property and m_targets stay set, so unbinding alone does not stop the widget from writing; the
// blocked flag does that.
void iPropertyEditorItem::unbind() {
    if (!m_property)
        return;
    iProperty* p = writableProperty();
    p->sigValueChanged.disconnect(this);
    // An item bound later to the same property takes over as its user object, and that entry must
    // survive the removal of this one.
    if (p->getUserObject() == this)
        p->setUserObject(nullptr);
}

void iPropertyEditorItem::convertTo(void* value) const {
    if (!m_property)
        return;
    iUnitConverterManager::convertTo(m_property->getConverterClass().c_str(), value);
}

void iPropertyEditorItem::convertFrom(void* value) const {
    if (!m_property)
        return;
    iUnitConverterManager::convertFrom(m_property->getConverterClass().c_str(), value);
}

void iPropertyEditorItem::forceUpdateFromProperty() {
    initValue();
    updateFromProperty();
}

// m_copyValue is set by readLastTarget<T>(), which is how this untyped method reaches the item's
// value type. The value is copied in the stored unit, without the editor's begin and end signals.
// Only a type mismatch becomes false; other exceptions pass through.
bool iPropertyEditorItem::copyValueTo(Kestrum* object, iProperty* property) const {
    if (!m_copyValue || !m_property || !m_targets || m_targets->empty() || !object || !property)
        return false;
    try {
        m_copyValue(*m_property, m_targets->front(), *property, object);
    } catch (const TypeMismatchError&) {
        return false;
    }
    return true;
}

// Concerns sigObjectChanged only; the item's own link to sigValueChanged is removed by unbind().
void iPropertyEditorItem::disconnectAll() {
    if (!m_property)
        return;
    iProperty* p = writableProperty();
    p->sigObjectChanged.lock();
    p->sigObjectChanged.disconnect_all();
    p->sigObjectChanged.unlock();
}

void iPropertyEditorItem::slotPropertyChanged(Kestrum* object, iProperty*) {
    if (m_propertyEditor && !m_propertyEditor->isInTargets(object))
        return;
    initValue();
    // The previous state comes back (not plain false): a removed row's item stays blocked.
    const bool previous = m_blocked;
    m_blocked = true;
    // Without targets initValue() reads nothing, so m_value would be an outdated value and is not
    // shown.
    if (m_targets && !m_targets->empty())
        updateFromProperty();
    m_blocked = previous;
}

// These three methods are not virtual. The item classes declare their own versions for their own
// value type, along with their own m_value, and so hide the one-byte ones.
char iPropertyEditorItem::getValue() const {
    return shownValue(m_value);
}

void iPropertyEditorItem::setAll(char value) {
    writeAll(value);
}

void iPropertyEditorItem::notifySingleChanged() {
    writeFirstForced(m_value);
}

// Redraws from the value last read, without reading again; the entry passed to writeAll() or
// writeEach() has not been stored at this point, so it disappears from the widget.
bool iPropertyEditorItem::refreshWhenLocked() {
    if (!m_viewModel || !m_viewModel->isLocked())
        return false;
    const bool previous = m_blocked;
    m_blocked = true;
    updateFromProperty();
    m_blocked = previous;
    return true;
}

// The blocked test must come first: the redraw on a locked model can make the widget announce a
// change, and that nested call ends here instead of redrawing again. An empty target list passes,
// giving a begin and an end with no write between them.
bool iPropertyEditorItem::canWrite() {
    if (m_blocked)
        return false;
    if (refreshWhenLocked())
        return false;
    return m_property && m_targets;
}

void iPropertyEditorItem::emitBegin() {
    if (m_propertyEditor)
        m_propertyEditor->signalBeginObjectsPropertyChanged.emit(writableProperty());
}

void iPropertyEditorItem::emitEnd() {
    if (m_propertyEditor)
        m_propertyEditor->signalEndObjectsPropertyChanged.emit(writableProperty());
}

iPropertyEditorItem::WriteScope::WriteScope(iPropertyEditorItem& item) : m_item(item) {
    auto& signal = item.writableProperty()->sigValueChanged;
    signal.lock();
    // The earlier state is kept so that scopes can nest: an inner scope finds true and restores
    // true, and only the outer one brings back false.
    m_previous = signal.block(true);
    signal.unlock();
    item.emitBegin();
}

iPropertyEditorItem::WriteScope::~WriteScope() {
    // The end is announced while the value-changed notification is still blocked, so a receiver
    // that writes the property does not trigger a refresh of its items.
    m_item.emitEnd();
    auto& signal = m_item.writableProperty()->sigValueChanged;
    signal.lock();
    signal.block(m_previous);
    signal.unlock();
}

// Keeps the flag's earlier value instead of assuming false, so a property that was already
// force-set remains so afterwards.
iPropertyEditorItem::ForceSetScope::ForceSetScope(iProperty& property)
    : m_property(property), m_previous(property.getForceSet()) {
    property.setForceSet(true);
}

iPropertyEditorItem::ForceSetScope::~ForceSetScope() {
    m_property.setForceSet(m_previous);
}

// ---- iPropertyEditorCallBack ---------------------------------------------------------------

unsigned int iPropertyEditorCallBack::getState(const iClass*, const iProperty*, const std::vector<Kestrum*>&) const {
    return 0;
}

void iPropertyEditorCallBack::postInitialize(const iClass*) const {}

QWidget* iPropertyEditorCallBack::findWidgetByProperty(const char* key) const {
    return m_propertyEditor ? m_propertyEditor->findWidgetByProperty(key) : nullptr;
}
