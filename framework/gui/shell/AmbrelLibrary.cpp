#include "framework/gui/shell/AmbrelLibrary.h"

namespace ambrel {

namespace {
int& counter() {
    static int count = 0;
    return count;
}

int& atStartup() {
    static int count = -1;
    return count;
}

// The start-up routine of the library: work that needs the library's classes registered
// (nothing yet; the property item classes of the property types will be registered here).
void libraryStartup() {
    atStartup() = counter();
}

// Runs without a priority, so after every registration record of the library.
const bool started = (libraryStartup(), true);
} // namespace

int registrationCount() {
    return counter();
}

int registrationsAtStartup() {
    return atStartup();
}

void detail::countRegistration() {
    ++counter();
}

} // namespace ambrel
