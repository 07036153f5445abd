#pragma once
// Registry state shared by the Kestrum sources (not for other modules).

#include "platform/kestrum/Kestrum.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kestrum::detail {

using PropertyKey = std::pair<std::string, std::string>; // (exact class name, property name)

struct PropertyTexts {
    std::string alias;
    std::string categoryAlias;
    std::string shortDescription;
    std::string furtherDescription;
    std::string converterClass;
};

struct Registry {
    // One recursive lock for all of it: registrations, factories and property registration
    // call back into the registry.
    std::recursive_mutex mutex;
    std::map<std::string, std::unique_ptr<iClass>> classes;
    std::map<std::string, std::string> aliases;
    std::map<std::string, std::string> userData;
    std::map<PropertyKey, PropertyTexts> propertyTexts;
    std::map<PropertyKey, bool> visibility;
    std::vector<Kestrum::ClassCallback> addedCallbacks;
    std::vector<Kestrum::ClassCallback> removedCallbacks;
    // The class names the tables expect: (table, name) -> refused when the table needed it at once.
    std::vector<std::pair<std::string, std::string>> expectedOrder;
    std::map<std::pair<std::string, std::string>, bool> expectedRefused;
};

// Made on first use, so registrations from any static initialiser find it.
Registry& registry();

} // namespace kestrum::detail

// Access to the private parts of descriptors for the registry sources.
struct KestrumRegistryAccess {
    using Registry = kestrum::detail::Registry;

    // Callers hold the registry lock.
    static iClass* find(Registry& r, const std::string& name);
    static iClass* obtain(Registry& r, const std::string& name);
    static void applyTexts(iProperty& property, const kestrum::detail::PropertyTexts& texts);
    static void setVisible(iProperty& property, bool visible) { property.m_visible = visible; }
    static iProperty* ownProperty(const iClass& cls, const std::string& name);
    static const KestrumMapItem* record(const iClass& cls) { return cls.m_record; }
    static const std::string& parentName(const iClass& cls) { return cls.m_parentName; }

    static void attach(iClass& cls, const KestrumMapItem* record, const char* parentName, int version,
                       iClass::Factory factory, iClass::ReadFunction read, iClass::WriteFunction write,
                       const std::type_info* type);
    static void detach(iClass& cls);
};
