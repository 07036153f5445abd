#pragma once

// The definition blocks that the interpreter enters from its main level.

#include "framework/mesher/language/Language.h"
#include "omrik_export.h"

#include <cstdio>

namespace omrik {

// "denspoint" X, Y, then "far" R, "near" R, "hmin" F, "varwidth", "fixwidth", "enddenspoint".
OMRIK_EXPORT void define_denspoint(FILE* source, const DictEntry* dictionary);

} // namespace omrik
