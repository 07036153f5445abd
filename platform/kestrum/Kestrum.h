#pragma once
// Kestrum: the class registry and the root class of every registry object.
//
// A registry class
//   - derives (directly or not) from Kestrum,
//   - puts KESTRUM_DECLARE(Name, Parent, Version) in its class body, which gives it its
//     registry identity (class name, parent class name, version, descriptor) and overrides
//     the class virtuals,
//   - and puts KESTRUM_REGISTER(Name) in one source file, which defines the descriptor and the
//     class's static registration record (KestrumMapItem) with a factory (when the class can
//     be default-constructed) and the class's own stream functions
//         void read(iInStream& in, int storedVersion);
//         void write(iOutStream& out);
//     when the class declares them (a class without them stores nothing of its own). The
//     registry calls them without virtual dispatch, one class of the chain at a time.
//   KESTRUM_DESCRIBE(Name) instead gives a class a descriptor without a registration record:
//   it then cannot be created by name.
//
// Registrations may come in any order: a record naming a parent that registers later is
// accepted, and every relation is resolved by name when asked. All registry state lives in
// function-local statics, so registrations from static initialisers of any library are safe.

#include "kestrum_export.h"

#include "platform/kestrum/iClass.h"
#include "platform/kestrum/iStream.h"
#include "platform/kestrum/iStreamHandler.h"
#include "platform/nodwell/sigslot.h"

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <memory>
#include <typeinfo>

namespace osg {
template <class T> class ref_ptr;
}

// A damaged or foreign object record (readObject).
class KESTRUM_EXPORT KestrumReadError : public std::runtime_error {
public:
    explicit KestrumReadError(const std::string& what) : std::runtime_error(what) {}
};

class KESTRUM_EXPORT Kestrum : public sigslot::has_slots<sigslot::multi_threaded_local> {
public:
    using ClassCallback = void (*)(const char* className);

    // A new object gets a fresh unique id and an empty name.
    Kestrum();
    // A copy keeps the source's unique id and name and has no signal connections.
    Kestrum(const Kestrum& other);
    // Assignment takes the source's unique id and name; connections stay as they are.
    Kestrum& operator=(const Kestrum& other);
    // Emits sigDestroyed with the object before anything is released.
    virtual ~Kestrum();

    // Registry identity of the root class ("Kestrum", no parent, version 1).
    static const char* staticClassName() { return "Kestrum"; }
    static const char* staticParentClassName() { return ""; }
    static int staticClassVersion() { return 1; }
    static iClass* staticClass();

    virtual const char* getParentClassName() const { return staticParentClassName(); }
    virtual const char* getClassName() const { return staticClassName(); }
    virtual int getClassVersion() const { return staticClassVersion(); }
    virtual iClass* getClass() const { return staticClass(); }
    // Hook for subclasses; the registry itself does not call it.
    virtual void initialize() {}

    // Unique ids: signed 32-bit. The generator keeps a high-water mark that setUniqueId and
    // every object read from a stream raise, so it never hands out an id in use.
    std::int32_t getUniqueId() const { return m_uniqueId; }
    void setUniqueId(std::int32_t id);
    static std::int32_t generateUniqueId();

    // The object name (registered as the property "name" of type "std::string").
    const std::string& get_name() const { return m_name; }
    // Stores a different name (or any name while the property is force-set), then emits
    // sigNameChanged, sigPropertyChanged and the property's notifications.
    void set_name(const std::string& name);
    void set_name(Kestrum* sender, std::string name);

    // The alias of the object's class (the class name when none was set).
    std::string getClassAlias() const;

    sigslot::signal2<Kestrum*, std::string> sigNameChanged;
    // Emitted by property setters after a change, with the property name.
    sigslot::signal2<Kestrum*, const char*> sigPropertyChanged;
    // Removal or destruction of the object. An owner that removes or deletes an object emits
    // it first, while the object is whole: a slot may then use the object through any of its
    // classes. The destructor of Kestrum emits it once more as the last word, when the parts of
    // the derived classes are already gone: a slot called from there may only compare the
    // pointer, read the unique id and the name, and disconnect; it must not call virtual
    // functions, cast the pointer to a derived class or keep it.
    sigslot::signal1<Kestrum*> sigDestroyed;

    // Typed access to a property by name (this class or an ancestor). Throws
    // TypeMismatchError: the property name for a wrong type or an unknown property.
    template <class T> T getPropertyValue(const std::string& name) const;
    // Calls the property's setter, then sends its three notifications.
    template <class T> void setPropertyValue(const std::string& name, const T& value);

    // --- Classes by name -------------------------------------------------------------------
    // A new object of a registered class (the caller owns it), null for an unknown or empty
    // name or a class without factory.
    static Kestrum* newClass(const std::string& className);
    // The same, only for a class that is `ancestorName` or derives from it: the check is made
    // by name before anything is constructed, so a name read from a file can never make an
    // object of another kind (whose constructor alone may have effects). Null otherwise.
    static Kestrum* newClassOf(const std::string& className, const std::string& ancestorName);
    // A new object of a registered class as a T (a class derived from osg::Referenced and
    // Kestrum), held from the start; null when the class is unknown, has no factory or is no
    // T (the object made is then deleted). The caller includes <osg/ref_ptr>.
    template <class T> static osg::ref_ptr<T> create(const std::string& className);
    // True when a registration record exists for the class.
    static bool findClass(const std::string& className);
    // True when the class is `ancestorName` or derives from it.
    static bool isClassOf(const std::string& className, const std::string& ancestorName);
    // Adds the class itself and its registered subclasses (all generations when recursive,
    // else the direct ones) to `out`; false, adding nothing, for a class not registered.
    static bool getChildrenClassesList(const std::string& className, std::set<std::string>& out,
                                       bool recursive);
    // The parent's name; false for the root or a class not known.
    static bool getParentClassName(const std::string& className, std::string& parentName);
    // Aliases: the user-visible class name; the class name itself when none was set.
    static bool setClassAlias(const std::string& className, const std::string& alias);
    static bool getClassAlias(const std::string& className, std::string& alias);
    static std::string getClassAlias(const std::string& className);
    // Free text attached to a class ("" and false when none).
    static bool setClassUserData(const std::string& className, const std::string& text);
    static bool getClassUserData(const std::string& className, std::string& text);
    // Display texts of the property `propertyName` declared by exactly `className`: label
    // (alias), category alias (group title), short description, further description and unit
    // converter class. Kept and applied also when the property registers later.
    static bool setPropertyInfo(const std::string& className, const std::string& propertyName,
                                const std::string& alias, const std::string& categoryAlias,
                                const std::string& shortDescription, const std::string& furtherDescription,
                                const std::string& converterClass);
    // The display texts given for that class and property with setPropertyInfo, whether the
    // property exists or not; false, leaving the strings alone, when none were given.
    static bool getPropertyInfo(const std::string& className, const std::string& propertyName,
                                std::string& alias, std::string& categoryAlias, std::string& shortDescription,
                                std::string& furtherDescription, std::string& converterClass);
    // Called with the class name after a class registers and before it unregisters.
    static void addClassAddedCallback(ClassCallback callback);
    static void removeClassAddedCallback(ClassCallback callback);
    static void addClassRemovedCallback(ClassCallback callback);
    static void removeClassRemovedCallback(ClassCallback callback);

    // --- Objects in streams (layout: platform/kestrum/design.md, "Object records") -----------------------
    // Writes the object header and one length-prefixed part per class of the object's chain,
    // base first. The stream must be seekable (part lengths are patched). False when the
    // stream failed or there is no object.
    static bool writeObject(Kestrum* object, iOutStream& out);
    // Reads a record written by writeObject: takes the stored id (raising the id mark) and
    // name, passes each class part to the reader of that class with the version stored for
    // it, and skips parts of classes the object does not have. Throws KestrumReadError (a
    // std::runtime_error) on a damaged record; the object then holds what was read so far.
    static void readObject(Kestrum* object, iInStream& in);
    // Reads an object header and gives its class name (the stream is left after the header).
    static bool readObjectHeader(iInStream& in, std::string& className);
    static std::string readObjectHeader(iInStream& in);

protected:
    // The property setter convention of registry classes:
    //  1. the descriptor is looked up by name in the object's class;
    //  2. an equal value changes nothing unless the descriptor is force-set;
    //  3. `changing` is emitted with the new value; 4. the value is stored;
    //  5. `changed` is emitted (nothing when it is blocked);
    //  6. sigPropertyChanged, then the descriptor's (object, descriptor) and (object).
    // Returns whether the value was stored.
    template <class T, class Signal>
    bool setPropertyMember(const char* name, T& storage, const T& value, Signal& changing, Signal& changed);
    // Step 6 alone.
    void notifyPropertyChanged(const char* name, iProperty* descriptor);

    friend struct KestrumAccess;

private:
    std::int32_t m_uniqueId;
    std::string m_name;
};

// The static registration record of one class. It lives as long as the class's library is
// loaded; its destruction unregisters the class (the descriptor stays, without factory,
// stream functions and properties).
class KESTRUM_EXPORT KestrumMapItem {
public:
    using Factory = iClass::Factory;
    using ReadFunction = iClass::ReadFunction;
    using WriteFunction = iClass::WriteFunction;

    KestrumMapItem(const char* className, const char* parentClassName, int version, Factory factory,
                   ReadFunction read, WriteFunction write, const std::type_info* type = nullptr);
    // Record over member functions of C. A virtual read or write is called virtually here:
    // give each class its own non-virtual pair.
    template <class C>
    KestrumMapItem(const char* className, const char* parentClassName, int version, Factory factory,
                   void (C::*read)(iInStream&, int), void (C::*write)(iOutStream&))
        : KestrumMapItem(className, parentClassName, version, factory, memberReader(read),
                         memberWriter(write)) {}
    ~KestrumMapItem();
    KestrumMapItem(const KestrumMapItem&) = delete;
    KestrumMapItem& operator=(const KestrumMapItem&) = delete;

    const std::string& getClassName() const { return m_className; }

private:
    template <class C> static ReadFunction memberReader(void (C::*read)(iInStream&, int)) {
        if (!read)
            return {};
        return [read](Kestrum* object, iInStream& in, int version) {
            if (C* c = dynamic_cast<C*>(object))
                (c->*read)(in, version);
        };
    }
    template <class C> static WriteFunction memberWriter(void (C::*write)(iOutStream&)) {
        if (!write)
            return {};
        return [write](Kestrum* object, iOutStream& out) {
            if (C* c = dynamic_cast<C*>(object))
                (c->*write)(out);
        };
    }

    std::string m_className;
};

namespace kestrum::detail {
template <class X> X readOwner(void (X::*)(iInStream&, int));
template <class X> X writeOwner(void (X::*)(iOutStream&));
} // namespace kestrum::detail

// What the registration macros need of a class (a friend of every registry class, so the
// stream functions and the default constructor may be private).
struct KestrumAccess {
    template <class C> static constexpr bool hasOwnRead() {
        if constexpr (requires { kestrum::detail::readOwner(&C::read); })
            return std::is_same_v<decltype(kestrum::detail::readOwner(&C::read)), C>;
        else
            return false;
    }
    template <class C> static constexpr bool hasOwnWrite() {
        if constexpr (requires { kestrum::detail::writeOwner(&C::write); })
            return std::is_same_v<decltype(kestrum::detail::writeOwner(&C::write)), C>;
        else
            return false;
    }

    template <class C> static KestrumMapItem mapItem() {
        static_assert(
            hasOwnRead<C>() == hasOwnWrite<C>(),
            "a registry class declares both read(iInStream&, int) and write(iOutStream&), or neither");
        KestrumMapItem::Factory factory = nullptr;
        if constexpr (!std::is_abstract_v<C> && requires { new C; })
            factory = []() -> Kestrum* { return new C; };
        KestrumMapItem::ReadFunction read;
        KestrumMapItem::WriteFunction write;
        if constexpr (hasOwnRead<C>()) {
            read = [](Kestrum* object, iInStream& in, int version) {
                if (C* c = dynamic_cast<C*>(object))
                    c->C::read(in, version);
            };
            write = [](Kestrum* object, iOutStream& out) {
                if (C* c = dynamic_cast<C*>(object))
                    c->C::write(out);
            };
        }
        return KestrumMapItem(C::staticClassName(), C::staticParentClassName(), C::staticClassVersion(),
                              factory, std::move(read), std::move(write), &typeid(C));
    }
};

// Registry identity of a class, inside its class body (leaves the access public). A
// scene-graph class can give OpenSceneGraph the same name with
//   const char* className() const override { return staticClassName(); }
#define KESTRUM_DECLARE(Name, Parent, Version)                                                               \
public:                                                                                                      \
    static const char* staticClassName() {                                                                   \
        return #Name;                                                                                        \
    }                                                                                                        \
    static const char* staticParentClassName() {                                                             \
        return #Parent;                                                                                      \
    }                                                                                                        \
    static int staticClassVersion() {                                                                        \
        return (Version);                                                                                    \
    }                                                                                                        \
    static iClass* staticClass();                                                                            \
    const char* getParentClassName() const override {                                                        \
        return staticParentClassName();                                                                      \
    }                                                                                                        \
    const char* getClassName() const override {                                                              \
        return staticClassName();                                                                            \
    }                                                                                                        \
    int getClassVersion() const override {                                                                   \
        return staticClassVersion();                                                                         \
    }                                                                                                        \
    iClass* getClass() const override {                                                                      \
        return staticClass();                                                                                \
    }                                                                                                        \
    using Kestrum::getParentClassName;                                                                       \
    friend struct KestrumAccess;

#define KESTRUM_DEFINE_STATIC_CLASS_(Name)                                                                   \
    iClass* Name::staticClass() {                                                                            \
        static iClass* const cls =                                                                           \
            iClass::declareClass(Name::staticClassName(), Name::staticParentClassName(),                     \
                                 Name::staticClassVersion(), typeid(Name));                                  \
        return cls;                                                                                          \
    }

// Descriptor and registration record of a class, in one source file (at namespace scope).
#define KESTRUM_REGISTER(Name)                                                                               \
    KESTRUM_DEFINE_STATIC_CLASS_(Name)                                                                       \
    static const KestrumMapItem kestrumMapItem_##Name = KestrumAccess::mapItem<Name>();

// Descriptor only: the class is known (relations, properties) but cannot be created by name.
#define KESTRUM_DESCRIBE(Name)                                                                               \
    KESTRUM_DEFINE_STATIC_CLASS_(Name)                                                                       \
    static iClass* const kestrumClass_##Name = Name::staticClass();

// A property member following the setter convention: storage m_<prop>, signals
// <prop>Changing and <prop>Changed (object, new value), get_<prop>(), set_<prop>(value) and
// the slot form set_<prop>(Kestrum* sender, value). Register it with __register_property__
// (..., &Class::get_<prop>, &Class::set_<prop>). Leaves the access public. A Type with a
// comma needs an alias.
#define KESTRUM_PROPERTY(Type, prop)                                                                         \
public:                                                                                                      \
    sigslot::signal2<Kestrum*, Type> prop##Changing;                                                         \
    sigslot::signal2<Kestrum*, Type> prop##Changed;                                                          \
    const Type& get_##prop() const {                                                                         \
        return m_##prop;                                                                                     \
    }                                                                                                        \
    void set_##prop(const Type& value) {                                                                     \
        setPropertyMember(#prop, m_##prop, value, prop##Changing, prop##Changed);                            \
    }                                                                                                        \
    void set_##prop(Kestrum*, Type value) {                                                                  \
        set_##prop(value);                                                                                   \
    }                                                                                                        \
                                                                                                             \
protected:                                                                                                   \
    Type m_##prop{};                                                                                         \
                                                                                                             \
public:

// --- Templates ---------------------------------------------------------------------------------

template <class T> const TypedMember<T>* iProperty::typedMember(const Kestrum* object) const {
    iClass* own = getClass();
    iClass* objectClass = object ? object->getClass() : nullptr;
    if (!own || !objectClass || !objectClass->inherits(own))
        throw TypeMismatchError("object");
    if (!(getValueType() == typeid(T)))
        throw TypeMismatchError(getName());
    return static_cast<const TypedMember<T>*>(m_member.get());
}

template <class T> T iProperty::getValue(const Kestrum* object) const {
    return typedMember<T>(object)->get(object);
}

template <class T> void iProperty::setValue(Kestrum* object, const T& value) {
    typedMember<T>(object)->set(object, value);
    notifyAllChanged(object);
}

template <class T> osg::ref_ptr<T> Kestrum::create(const std::string& className) {
    std::unique_ptr<Kestrum> made(newClass(className));
    T* typed = dynamic_cast<T*>(made.get());
    if (!typed)
        return osg::ref_ptr<T>();
    made.release();
    return osg::ref_ptr<T>(typed);
}

template <class T> T Kestrum::getPropertyValue(const std::string& name) const {
    iClass* cls = getClass();
    iProperty* property = cls ? cls->getProperty(name, true) : nullptr;
    if (!property)
        throw TypeMismatchError(name);
    return property->getValue<T>(this);
}

template <class T> void Kestrum::setPropertyValue(const std::string& name, const T& value) {
    iClass* cls = getClass();
    iProperty* property = cls ? cls->getProperty(name, true) : nullptr;
    if (!property)
        throw TypeMismatchError(name);
    property->setValue<T>(this, value);
}

template <class T, class Signal>
bool Kestrum::setPropertyMember(const char* name, T& storage, const T& value, Signal& changing,
                                Signal& changed) {
    iClass* cls = getClass();
    iProperty* descriptor = cls ? cls->getProperty(name, true) : nullptr;
    if (!(storage != value) && !(descriptor && descriptor->getForceSet()))
        return false;
    const T newValue = value; // `value` may be a reference into what a slot changes
    changing.emit(this, newValue);
    storage = newValue;
    changed.emit(this, newValue);
    notifyPropertyChanged(name, descriptor);
    return true;
}
