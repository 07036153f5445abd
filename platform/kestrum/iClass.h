#pragma once
// Class descriptors and property descriptors of the class registry.
//
// Every registry class has one descriptor (iClass), made on first use and kept for the
// process; it is found by name or by C++ type. A descriptor carries the class's registration
// (factory, stream functions, version) when the class is registered with a KestrumMapItem, and
// the properties the class itself declares. Properties are registered once per class, at the
// first construction of an object of it (iClass::registerPropertiesOnce).

#include "kestrum_export.h"

#include "platform/nodwell/sigslot.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

class Kestrum;
class KestrumMapItem;
class iClass;
class iInStream;
class iOutStream;
class iProperty;

// Thrown by the typed access to a property: what() is "object" when the object is not of the
// property's class, else the property's name (wrong value type, or no such property).
class KESTRUM_EXPORT TypeMismatchError : public std::runtime_error {
public:
    explicit TypeMismatchError(const std::string& what) : std::runtime_error(what) {}
};

// The untyped part of a property accessor: name, value type name and C++ value type, the class
// that declares it and one user object that the caller may attach (the property editor).
class KESTRUM_EXPORT MemberBase {
public:
    MemberBase(std::string name, std::string typeName, const std::type_info& valueType)
        : m_name(std::move(name)), m_type(std::move(typeName)), m_valueType(&valueType) {}
    virtual ~MemberBase() = default;
    MemberBase(const MemberBase&) = delete;
    MemberBase& operator=(const MemberBase&) = delete;

    const std::string& getName() const { return m_name; }
    // The registered type name ("double", "osg::Vec3", ...): what editors and stream handlers
    // are chosen by.
    const std::string& getType() const { return m_type; }
    const std::type_info& getValueType() const { return *m_valueType; }
    iClass* getClass() const { return m_class; }
    void* getUserObject() const { return m_userObject; }
    void setUserObject(void* object) { m_userObject = object; }

private:
    friend class iClass;
    std::string m_name;
    std::string m_type;
    const std::type_info* m_valueType;
    iClass* m_class = nullptr;
    void* m_userObject = nullptr;
};

// Typed access to one property on an object of the declaring class (or a subclass).
template <class T> class TypedMember : public MemberBase {
public:
    TypedMember(std::string name, std::string typeName)
        : MemberBase(std::move(name), std::move(typeName), typeid(T)) {}
    virtual T get(const Kestrum* object) const = 0;
    virtual void set(Kestrum* object, const T& value) const = 0;
};

// Accessor over a getter `R (C::*)() const` and a one-argument setter `SR (C::*)(SA)`.
template <class C, class R, class SR, class SA>
class MemberAccessor final : public TypedMember<std::remove_cvref_t<R>> {
public:
    using value_type = std::remove_cvref_t<R>;
    static_assert(std::is_same_v<value_type, std::remove_cvref_t<SA>>,
                  "getter and setter of a property must handle the same type");
    using Getter = R (C::*)() const;
    using Setter = SR (C::*)(SA);

    MemberAccessor(std::string name, std::string typeName, Getter getter, Setter setter)
        : TypedMember<value_type>(std::move(name), std::move(typeName)), m_getter(getter), m_setter(setter) {}

    value_type get(const Kestrum* object) const override { return (cast(object)->*m_getter)(); }
    void set(Kestrum* object, const value_type& value) const override { (cast(object)->*m_setter)(value); }

private:
    template <class K> static auto cast(K* object) {
        auto* c = dynamic_cast<std::conditional_t<std::is_const_v<K>, const C*, C*>>(object);
        if (!c)
            throw TypeMismatchError("object");
        return c;
    }

    Getter m_getter;
    Setter m_setter;
};

// Descriptor of one property of a class. The display texts come from Kestrum::setPropertyInfo
// (given before or after the property registers); without them the alias is the property name
// and the category alias the category.
class KESTRUM_EXPORT iProperty {
public:
    iProperty(std::unique_ptr<MemberBase> member, std::string category);
    iProperty(const iProperty&) = delete;
    iProperty& operator=(const iProperty&) = delete;

    MemberBase* getMember() const { return m_member.get(); }
    const std::string& getName() const { return m_member->getName(); }
    const std::string& getType() const { return m_member->getType(); }
    const std::type_info& getValueType() const { return m_member->getValueType(); }
    iClass* getClass() const { return m_member->getClass(); }
    void* getUserObject() const { return m_member->getUserObject(); }
    void setUserObject(void* object) { m_member->setUserObject(object); }

    // The category given at registration (the group the property belongs to).
    const std::string& getCategory() const { return m_category; }
    const std::string& getAlias() const { return m_alias; }
    const std::string& getCategoryAlias() const { return m_categoryAlias; }
    const std::string& getShortDescription() const { return m_shortDescription; }
    const std::string& getFurtherDescription() const { return m_furtherDescription; }
    // Name of the unit converter between stored and shown values, "" for none.
    const std::string& getConverterClass() const { return m_converterClass; }

    // While set, a property setter stores and signals an unchanged value too.
    bool getForceSet() const { return m_forceSet; }
    void setForceSet(bool value) { m_forceSet = value; }
    // Shown by property editors for the declaring class; see iHideShowProperty.
    bool isVisible() const { return m_visible; }

    // The property's own lock, taken around changes of its notifications' blocked state.
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }

    // Change notifications: (object, descriptor), (object), and one without arguments.
    sigslot::signal2<Kestrum*, iProperty*> sigValueChanged;
    sigslot::signal1<Kestrum*> sigObjectChanged;
    sigslot::signal0<> sigChanged;

    // What a property setter sends after storing a changed value: (object, descriptor), then
    // (object).
    void notifyChanged(Kestrum* object);
    // What a write through the typed access sends after the setter: all three notifications.
    void notifyAllChanged(Kestrum* object);

    // Typed access (defined in Kestrum.h). A read returns a copy; a write calls the setter and
    // then notifyAllChanged. Throws TypeMismatchError.
    template <class T> T getValue(const Kestrum* object) const;
    template <class T> void setValue(Kestrum* object, const T& value);

private:
    friend class iClass;
    friend struct KestrumRegistryAccess;
    template <class T> const TypedMember<T>* typedMember(const Kestrum* object) const;

    std::unique_ptr<MemberBase> m_member;
    std::string m_category;
    std::string m_alias;
    std::string m_categoryAlias;
    std::string m_shortDescription;
    std::string m_furtherDescription;
    std::string m_converterClass;
    bool m_forceSet = false;
    bool m_visible = true;
    std::recursive_mutex m_mutex;
};

// Class descriptor.
class KESTRUM_EXPORT iClass {
public:
    using Factory = Kestrum* (*)();
    using ReadFunction = std::function<void(Kestrum*, iInStream&, int)>;
    using WriteFunction = std::function<void(Kestrum*, iOutStream&)>;

    iClass(const iClass&) = delete;
    iClass& operator=(const iClass&) = delete;

    const std::string& getName() const { return m_name; }
    std::string getParentName() const;
    int getVersion() const;
    // The C++ type, when known (null for a class only registered by name).
    const std::type_info* getTypeInfo() const;
    // True when a KestrumMapItem registers the class (it can then be created by name).
    bool isRegistered() const;

    bool hasSuper() const { return getSuper() != nullptr; }
    // Descriptor of the parent class, null for the root or while the parent is unknown.
    iClass* getSuper() const;
    bool isSame(const iClass* other) const { return other == this; }
    // True when this class is a proper ancestor of `other`.
    bool isBase(const iClass* other) const;
    // True when this class is `ancestor` or derives from it.
    bool inherits(const iClass* ancestor) const;
    // True when the two classes are the same or one derives from the other.
    bool isRelative(const iClass* other) const;

    // A new object of the class, or null when the class has no factory.
    Kestrum* create() const;
    ReadFunction getReadFunction() const;
    WriteFunction getWriteFunction() const;

    // The property of that name declared by this class or, with searchParents, by an ancestor
    // (the nearest one); null when there is none.
    iProperty* getProperty(const std::string& name, bool searchParents = true) const;
    // The properties the class itself declares, in registration order.
    std::vector<iProperty*> getProperties() const;

    // Runs `registrar` once for this class (the first construction of one of its objects
    // calls it); later calls return at once. The properties count as registered only when
    // the registrar has finished: a call from another thread meanwhile waits for it, a call
    // from the registrar itself (an object of the class made while registering) returns.
    void registerPropertiesOnce(const std::function<void()>& registrar);
    // Adds a property to the class; a second property of the same name is refused and the
    // existing one returned. Display texts and visibility given earlier are applied.
    iProperty* addProperty(std::unique_ptr<MemberBase> member, const std::string& category);

    // Descriptor by class name (registered or only declared), null when unknown.
    static iClass* findClass(const std::string& name);
    // Descriptor by C++ type (type_info compared with ==, which holds across shared objects).
    static iClass* forType(const std::type_info& type);
    // Descriptor of a declared class, made on first use; KESTRUM_REGISTER and
    // KESTRUM_DESCRIBE call it.
    static iClass* declareClass(const char* name, const char* parentName, int version,
                                const std::type_info& type);

private:
    friend class KestrumMapItem;
    friend struct KestrumRegistryAccess;
    explicit iClass(std::string name);

    std::string m_name;
    std::string m_parentName;
    int m_version = 0;
    const std::type_info* m_type = nullptr;
    const KestrumMapItem* m_record = nullptr;
    Factory m_factory = nullptr;
    ReadFunction m_read;
    WriteFunction m_write;
    std::vector<std::unique_ptr<iProperty>> m_properties;
    std::atomic<bool> m_propertiesRegistered{false};
};

// Registers a property of the class `cls` with its type name, name, category, getter and
// one-argument setter; once per class, from the function given to registerPropertiesOnce:
//   __register_property__(staticClass(), "double", "hstep", "Griglia",
//                         &iGridGroup::get_hstep, &iGridGroup::set_hstep);
// The getter and setter may be members of a base class. Returns the descriptor.
template <class C, class R, class SR, class SA>
iProperty* __register_property__(iClass* cls, const char* typeName, const char* name, const char* category,
                                 R (C::*getter)() const, SR (C::*setter)(SA)) {
    if (!cls || !getter || !setter)
        return nullptr;
    return cls->addProperty(std::make_unique<MemberAccessor<C, R, SR, SA>>(name, typeName, getter, setter),
                            category ? category : "");
}

// True when `property` is a descriptor named `name`.
KESTRUM_EXPORT bool iIsProperty(const iProperty* property, const std::string& name);
// Hides or shows a property in property editors, for exactly that class (not its parents or
// subclasses); may come before the property registers.
KESTRUM_EXPORT void iHideShowProperty(const std::string& className, const std::string& propertyName, bool show);
// False only when iHideShowProperty hid the property for exactly that class.
KESTRUM_EXPORT bool iIsPropertyVisible(const std::string& className, const std::string& propertyName);
