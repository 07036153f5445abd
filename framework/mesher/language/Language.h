#pragma once

// The command language of .ryx scripts: the character source with its pushback, the two
// dictionaries with unique-prefix lookup, typed expressions with variables and gparm, and the
// built-in statements. All state here is module-level and lives as long as the library.

#include "framework/mesher/language/Commands.h"
#include "omrik_export.h"

#include <cstdint>
#include <cstdio>

namespace omrik {

// Character value of the end of input (a byte 255 in a script reads the same way).
constexpr int END_OF_INPUT = 255;

// Classes of dictionary entries (bit set).
enum EntryClass : std::uint32_t {
    CLASS_COMMAND = 1,
    CLASS_INT_CONSTANT = 2,
    CLASS_DOUBLE_CONSTANT = 4,
    CLASS_FUNCTION1 = 8,
    CLASS_FUNCTION2 = 16,
};

struct DictEntry {
    const char* word; // null ends the table
    std::uint32_t cls;
    std::int32_t code;
};

// Length limits: the sizes of the fixed buffers, terminator included.
constexpr int COMMAND_WORD_SIZE = 128;
constexpr int IDENTIFIER_SIZE = 112;
constexpr int LITERAL_SIZE = 56;
constexpr int VARIABLE_NAME_SIZE = 80;
constexpr int INCLUDE_NAME_SIZE = 208;
constexpr int PRINT_WORD_SIZE = 80;
constexpr int MAX_VARIABLES = 100;
constexpr int MAX_PENDING_COMMANDS = 100;
constexpr int GPARM_SIZE = 100;

struct Value {
    enum Type { Undefined, Int, Double } type = Undefined;
    std::int32_t i = 0;
    double d = 0.0;
};

using IncludeHandler = std::int32_t (*)(const char* name);

// The mesher's command dictionary (96 entries) and the built-in dictionary (18 entries).
OMRIK_EXPORT const DictEntry* command_dictionary();
OMRIK_EXPORT const DictEntry* builtin_dictionary();

// Builds the built-in dictionary if no lookup has done it yet.
OMRIK_EXPORT void pg_prepare_dictionaries();

// Character source.
OMRIK_EXPORT int pg_getc(FILE* source);
OMRIK_EXPORT void pg_ungetc(int c, FILE* source);

OMRIK_EXPORT std::int32_t pg_lookup(const char* word, const DictEntry* dictionary, bool lower,
                                    std::uint32_t mask, std::uint32_t* cls, int* score);
OMRIK_EXPORT std::int32_t pg_getcommand(FILE* source, const DictEntry* dictionary, const char* prompt);
OMRIK_EXPORT void pg_pushcommand(std::int32_t code);
// Forgets the pushed-back codes (a run that a fatal message ended leaves those of its blocks).
OMRIK_EXPORT void pg_discard_pending();
OMRIK_EXPORT std::int32_t pg_getint(FILE* source, const DictEntry* dictionary);
OMRIK_EXPORT double pg_getdouble(FILE* source, const DictEntry* dictionary);
// Reads one word into buffer (size bytes, terminator included); longer words are cut.
OMRIK_EXPORT void pg_getstring(FILE* source, char* buffer, int size);
OMRIK_EXPORT int pg_getexpr(FILE* source, Value* value, const DictEntry* dictionary);
OMRIK_EXPORT int pg_getfactor(FILE* source, Value* value, const DictEntry* dictionary);
OMRIK_EXPORT void pg_assign(FILE* source, const DictEntry* dictionary, const char* prompt);
OMRIK_EXPORT std::int32_t pg_execute(std::int32_t code, FILE* source, const DictEntry* dictionary,
                                     IncludeHandler include_handler);
OMRIK_EXPORT void pg_print_value(const Value& value);

// The word that an unquoted "-" stands for (the problem name once "initialize" has run).
OMRIK_EXPORT void pg_set_default_word(const char* word);

// Module-level values.
OMRIK_EXPORT double gparm(int index);
OMRIK_EXPORT int echo_flag();

} // namespace omrik
