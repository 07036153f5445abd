#pragma once

// The interpreter's run loop over the command language, "include" of nested scripts, and the
// mesher commands that work on the state of the context (numbering, testing, clearing,
// "initialize" and "version"). Every other code goes to the language's built-in statements.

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

} // namespace omrik
