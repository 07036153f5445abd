/*
 * Keeps one registry of class descriptors, keyed by class name, and answers questions about
 * parentage, C++ type, factories, stream functions and properties from it. A descriptor is filled
 * by declareClass or attach, and its properties arrive when registerPropertiesOnce runs a
 * registrar that calls addProperty. Parents are stored as names and looked up at each query, so a
 * class may be declared before its parent. Display texts and visibility are stored apart from the
 * properties, so they may be given first. One recursive mutex guards it all, because these
 * functions call one another while holding it.
 */
#include "platform/kestrum/iClass.h"

#include "platform/kestrum/Kestrum.h"
#include "platform/kestrum/KestrumRegistry.h"

#include <set>

using kestrum::detail::Registry;
using kestrum::detail::registry;

namespace kestrum::detail {

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace kestrum::detail

// --- Registry access ------------------------------------------------------------------------

iClass* KestrumRegistryAccess::find(Registry& r, const std::string& name) {
    auto it = r.classes.find(name);
    return it == r.classes.end() ? nullptr : it->second.get();
}

// A descriptor made here is bare: no record, type or factory until declareClass or attach fills
// it. The map owns it through a pointer, so its address stays the same as other classes are added.
iClass* KestrumRegistryAccess::obtain(Registry& r, const std::string& name) {
    if (iClass* existing = find(r, name))
        return existing;
    auto created = std::unique_ptr<iClass>(new iClass(name));
    iClass* cls = created.get();
    r.classes.emplace(name, std::move(created));
    return cls;
}

// All five texts are copied as they stand, so an empty alias replaces the default set by the
// iProperty constructor.
void KestrumRegistryAccess::applyTexts(iProperty& property, const kestrum::detail::PropertyTexts& texts) {
    property.m_alias = texts.alias;
    property.m_categoryAlias = texts.categoryAlias;
    property.m_shortDescription = texts.shortDescription;
    property.m_furtherDescription = texts.furtherDescription;
    property.m_converterClass = texts.converterClass;
}

iProperty* KestrumRegistryAccess::ownProperty(const iClass& cls, const std::string& name) {
    for (const auto& p : cls.m_properties)
        if (p->getName() == name)
            return p.get();
    return nullptr;
}

// Overwrites whatever declareClass stored, except that a null type keeps the known one: a class
// declared with its C++ type and then registered by name alone still answers forType.
void KestrumRegistryAccess::attach(iClass& cls, const KestrumMapItem* record, const char* parentName,
                                   int version, iClass::Factory factory, iClass::ReadFunction read,
                                   iClass::WriteFunction write, const std::type_info* type) {
    cls.m_record = record;
    cls.m_parentName = parentName ? parentName : "";
    cls.m_version = version;
    cls.m_factory = factory;
    cls.m_read = std::move(read);
    cls.m_write = std::move(write);
    if (type)
        cls.m_type = type;
}

// Name, parent name and version stay, so the descriptor can still be found and attached again; the
// cleared flag then lets the registrar run anew. Property pointers handed out earlier dangle
// afterwards, because clearing the list destroys the properties.
void KestrumRegistryAccess::detach(iClass& cls) {
    // The class's library is going away: nothing of its code may stay reachable.
    cls.m_record = nullptr;
    cls.m_factory = nullptr;
    cls.m_read = nullptr;
    cls.m_write = nullptr;
    cls.m_type = nullptr;
    cls.m_properties.clear();
    cls.m_propertiesRegistered = false;
}

// --- iProperty ------------------------------------------------------------------------------

iProperty::iProperty(std::unique_ptr<MemberBase> member, std::string category)
    : m_member(std::move(member)), m_category(std::move(category)) {
    // Read through m_member, since the parameter has been moved from. The member must not be null;
    // addProperty checks that beforehand.
    m_alias = m_member->getName();
    m_categoryAlias = m_category;
}

void iProperty::notifyChanged(Kestrum* object) {
    sigValueChanged.emit(object, this);
    sigObjectChanged.emit(object);
}

void iProperty::notifyAllChanged(Kestrum* object) {
    notifyChanged(object);
    sigChanged.emit();
}

// --- iClass ---------------------------------------------------------------------------------

iClass::iClass(std::string name) : m_name(std::move(name)) {}

std::string iClass::getParentName() const {
    std::lock_guard lock(registry().mutex);
    return m_parentName;
}

int iClass::getVersion() const {
    std::lock_guard lock(registry().mutex);
    return m_version;
}

const std::type_info* iClass::getTypeInfo() const {
    std::lock_guard lock(registry().mutex);
    return m_type;
}

bool iClass::isRegistered() const {
    std::lock_guard lock(registry().mutex);
    return m_record != nullptr;
}

iClass* iClass::getSuper() const {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // A class that names itself as parent counts as a root; otherwise it would be its own
    // ancestor.
    if (m_parentName.empty() || m_parentName == m_name)
        return nullptr;
    return KestrumRegistryAccess::find(r, m_parentName);
}

// Starts at the parent of `other`, so in a chain A, B, C (C deriving from B, B from A) A is a base
// of C after two steps, while A is not a base of itself.
bool iClass::isBase(const iClass* other) const {
    if (!other)
        return false;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // The walk is bounded by the number of classes, so a parent loop cannot hang it.
    std::size_t steps = r.classes.size();
    for (const iClass* p = other->getSuper(); p && steps > 0; p = p->getSuper(), --steps)
        if (p == this)
            return true;
    return false;
}

bool iClass::inherits(const iClass* ancestor) const {
    return ancestor && (ancestor == this || ancestor->isBase(this));
}

bool iClass::isRelative(const iClass* other) const {
    return other && (other == this || isBase(other) || other->isBase(this));
}

Kestrum* iClass::create() const {
    Factory factory;
    {
        // Only the pointer is fetched under the lock. The factory runs after its release, so
        // constructing an object does not by itself keep other threads out of the registry.
        std::lock_guard lock(registry().mutex);
        factory = m_factory;
    }
    return factory ? factory() : nullptr;
}

iClass::ReadFunction iClass::getReadFunction() const {
    std::lock_guard lock(registry().mutex);
    return m_read;
}

iClass::WriteFunction iClass::getWriteFunction() const {
    std::lock_guard lock(registry().mutex);
    return m_write;
}

iProperty* iClass::getProperty(const std::string& name, bool searchParents) const {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // One more than the number of classes, because the walk visits this class as well as its
    // ancestors; a parent loop still ends.
    std::size_t steps = r.classes.size() + 1;
    for (const iClass* c = this; c && steps > 0; c = searchParents ? c->getSuper() : nullptr, --steps)
        if (iProperty* p = KestrumRegistryAccess::ownProperty(*c, name))
            return p;
    return nullptr;
}

std::vector<iProperty*> iClass::getProperties() const {
    std::lock_guard lock(registry().mutex);
    std::vector<iProperty*> out;
    out.reserve(m_properties.size());
    for (const auto& p : m_properties)
        out.push_back(p.get());
    return out;
}

void iClass::registerPropertiesOnce(const std::function<void()>& registrar) {
    // Fast path without the lock. The acquire pairs with the release store at the end, so a thread
    // that sees true also sees the complete property list.
    if (m_propertiesRegistered.load(std::memory_order_acquire))
        return;
    // The classes whose registrar this thread is running: a registrar that constructs an
    // object of its own class comes back here and goes on with what is registered so far.
    thread_local std::set<const iClass*> running;
    // The recursive mutex would let this same thread in again, and the registrar would then call
    // itself without end.
    if (running.count(this))
        return;
    // Another thread running the registrar holds the lock until it has finished, so a second
    // first object waits here instead of seeing half the properties.
    std::lock_guard lock(registry().mutex);
    // Checked again because another thread may have finished the registrar while this one waited.
    // Relaxed order is enough here, as the mutex already orders the two threads.
    if (m_propertiesRegistered.load(std::memory_order_relaxed))
        return;
    running.insert(this);
    // The destructor also runs when the registrar throws. The flag then stays false and the next
    // call runs the registrar again, with addProperty returning the properties that were already
    // added.
    struct Leave {
        const iClass* cls;
        ~Leave() { running.erase(cls); }
    } leave{this};
    if (registrar)
        registrar();
    // Set last: the properties count as registered only once the registrar has finished.
    m_propertiesRegistered.store(true, std::memory_order_release);
}

iProperty* iClass::addProperty(std::unique_ptr<MemberBase> member, const std::string& category) {
    if (!member)
        return nullptr;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // The rejected member is destroyed on return, and the existing property keeps its own accessor
    // and category.
    if (iProperty* existing = KestrumRegistryAccess::ownProperty(*this, member->getName()))
        return existing;
    member->m_class = this;
    auto property = std::make_unique<iProperty>(std::move(member), category);
    const kestrum::detail::PropertyKey key(m_name, property->getName());
    if (auto it = r.propertyTexts.find(key); it != r.propertyTexts.end())
        KestrumRegistryAccess::applyTexts(*property, it->second);
    if (auto it = r.visibility.find(key); it != r.visibility.end())
        KestrumRegistryAccess::setVisible(*property, it->second);
    m_properties.push_back(std::move(property));
    return m_properties.back().get();
}

iClass* iClass::findClass(const std::string& name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return KestrumRegistryAccess::find(r, name);
}

// A linear scan in name order: if two names were declared with the same C++ type, the
// alphabetically first one is returned.
iClass* iClass::forType(const std::type_info& type) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const auto& [name, cls] : r.classes)
        if (cls->m_type && *cls->m_type == type)
            return cls.get();
    return nullptr;
}

iClass* iClass::declareClass(const char* name, const char* parentName, int version,
                             const std::type_info& type) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    iClass* cls = KestrumRegistryAccess::obtain(r, name ? name : "");
    if (!cls->m_record) { // a registration record, when there is one, has the last word
        cls->m_parentName = parentName ? parentName : "";
        cls->m_version = version;
    }
    // Set even when a record exists, since attach may have been given no type.
    cls->m_type = &type;
    return cls;
}

// --- Free functions -------------------------------------------------------------------------

bool iIsProperty(const iProperty* property, const std::string& name) {
    return property && property->getName() == name;
}

void iHideShowProperty(const std::string& className, const std::string& propertyName, bool show) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Stored first, so that addProperty can apply it to a property that registers later; one that
    // already exists is updated below.
    r.visibility[{className, propertyName}] = show;
    if (iClass* cls = KestrumRegistryAccess::find(r, className))
        if (iProperty* p = KestrumRegistryAccess::ownProperty(*cls, propertyName))
            KestrumRegistryAccess::setVisible(*p, show);
}

bool iIsPropertyVisible(const std::string& className, const std::string& propertyName) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // No entry means visible, even for a class or property that is not known.
    auto it = r.visibility.find({className, propertyName});
    return it == r.visibility.end() || it->second;
}
