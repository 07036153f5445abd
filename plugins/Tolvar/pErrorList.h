#pragma once
// The list of the engine's messages that a check, a calculation or a document lookup appends
// to. Its own header, below both the engine input (input/) and the lookups and checks that use
// it, so that neither stands on the other for it.

#include "engine/wall/model/xParaError.h"

#include <vector>

namespace tolvar {

// The messages of a check or a calculation, appended at the end.
using ErrorList = std::vector<xParaError>;

inline void appendError(ErrorList& errors, const xParaError& error) {
    errors.push_back(error);
}

} // namespace tolvar
