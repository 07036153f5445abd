#pragma once

// The interpreter's run loop over the command language, "include" of nested scripts, and the
// mesher commands of the main level that set the interpreter's settings and the context's
// values, print the reports, and number, test and clear the mesh. Every other code goes to the
// language's built-in statements.

#include "omrik_export.h"

#include <cstdint>
#include <cstdio>

namespace omrik {

constexpr const char* PROMPT = "Omrik> ";
constexpr int MAX_INCLUDE_DEPTH = 32;

OMRIK_EXPORT int run_script(FILE* source);
OMRIK_EXPORT int run_command(std::int32_t code);
OMRIK_EXPORT std::int32_t include_handler(const char* name);
OMRIK_EXPORT void interpreter_defaults();

// The settings that the interpreter keeps.
OMRIK_EXPORT const char* problem();
OMRIK_EXPORT const char* subname();
OMRIK_EXPORT const char* title();
OMRIK_EXPORT int default_condition();
OMRIK_EXPORT int default_flag();
OMRIK_EXPORT void set_default_condition(int condition);
OMRIK_EXPORT void set_default_flag(int flag);

} // namespace omrik
