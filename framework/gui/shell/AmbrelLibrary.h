#pragma once
// Loading of the library Ambrel. When the library is loaded, and before any of its code or of
// its users' code runs:
//  1. every class of the library registers with the class registry (AMBREL_REGISTER). These
//     static records carry an initialisation priority, so all of them come before every other
//     static initialiser of the library, whatever the order in which its sources are linked;
//  2. the compiled-in image resources (":/images/...") are registered with Qt, and the
//     library's statics come into being (every list and registry of the library is a
//     function-local static, empty until first used);
//  3. the library's one start-up routine runs (AmbrelLibrary.cpp); it may rely on 1.
// At unload everything goes in the reverse order.
//
// A class of the library puts KESTRUM_DECLARE(Name, Parent, 1) in its body and
// AMBREL_REGISTER(Name) beside its definition (for the library's own classes only).

#include "ambrel_export.h"
#include "platform/kestrum/Kestrum.h"

namespace ambrel {

// The number of registration records of the library made so far.
AMBREL_EXPORT int registrationCount();
// That number when the start-up routine ran (-1 before).
AMBREL_EXPORT int registrationsAtStartup();

namespace detail {
AMBREL_EXPORT void countRegistration();

// The registration record of one class: the registry record with the class's factory (when it
// can be default-constructed) and no stream functions.
template <class C> class RegistrationRecord {
public:
    RegistrationRecord() : m_item(KestrumAccess::mapItem<C>()) { countRegistration(); }
    RegistrationRecord(const RegistrationRecord&) = delete;
    RegistrationRecord& operator=(const RegistrationRecord&) = delete;

private:
    KestrumMapItem m_item;
};
} // namespace detail

} // namespace ambrel

// Before every initialiser without a priority in this library (101 to 65535, lower first).
#define AMBREL_REGISTRATION_PRIORITY __attribute__((init_priority(1000)))

#define AMBREL_REGISTER(Name)                                                                                \
    KESTRUM_DEFINE_STATIC_CLASS_(Name)                                                                       \
    static const ambrel::detail::RegistrationRecord<Name> ambrelRegistration_##Name AMBREL_REGISTRATION_PRIORITY;
