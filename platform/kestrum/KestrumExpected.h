#pragma once
// Class names that a table registers for use by name later (a panel, a renderer, a callback, an
// alias, an icon, a tool action): each registration notes the names it expects, with the
// table's name. A name that no class answers would be skipped silently where it is used, so once
// start-up ends unresolvedExpectedClasses() lists them (the start-up test of the program checks
// that the list is empty).

#include "kestrum_export.h"

#include <string>
#include <vector>

namespace kestrum {

// Notes the name for the table and answers whether the class is registered now. With
// `neededNow` the table refuses the registration when it is not: the row then counts as
// unresolved even if the class comes later, until the same table takes the same name.
KESTRUM_EXPORT bool expectClass(const std::string& className, const char* table, bool neededNow = false);

// "<table>: <name>" for each noted name that is no registered class, and
// "<table>: <name> (refused: not registered yet)" for each refused row, once each, in the order
// first noted.
KESTRUM_EXPORT std::vector<std::string> unresolvedExpectedClasses();

} // namespace kestrum
