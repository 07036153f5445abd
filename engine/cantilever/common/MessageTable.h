#pragma once
// The solver's message table: the text, status type and flag of every result code.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/FennicBasics.h"

#include <cstddef>
#include <string>

// What a lookup yields. The flag travels with the message into the status record; the solver
// itself never reads it.
struct FENNIC_EXPORT mCodeDescription {
    std::string Text;                // already translated
    mStatusType Type = mStatusError; // 0 done or satisfied, 1 not satisfied or disabled, 2 error
    bool Flag = false;
};

namespace fennic {

// Overwrites `out` with the text, type and flag of `code`. The table is filled at the first
// lookup, with every text passed through iTranslate at that moment (the texts of 101 and 104
// stay untranslated), and never changes afterwards, so its language is the one active then.
// A code outside the table gives "descrizione errore sconosciuta!!!", translated at each such
// lookup, type 2, flag clear. The first lookup must not come from two threads at once.
FENNIC_EXPORT void solverCodeDescription(int code, mCodeDescription& out);

// The number of entries the message table holds now: 0 before the first lookup, then 112.
FENNIC_EXPORT std::size_t solverCodeTableSize();

} // namespace fennic
