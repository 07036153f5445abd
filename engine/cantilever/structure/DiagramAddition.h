#pragma once
// Adding a partial diagram set to the diagrams of an element, station by station (used by the
// stem and foundation computations; not exported).

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/ActionResults.h"

#include <vector>

namespace fennic::structure {

// Adds the partial set's N, V and M to the element's lists, which hold one value per station.
// A tolerant addition adds nothing when any partial list is empty (a load group that gave no
// load); a strict one does not take that case. Otherwise every partial list must have one value
// per station, else 44 and nothing is added.
inline FennicCode addPartialDiagrams(std::vector<double>& N, std::vector<double>& V, std::vector<double>& M,
                                     const mSollDiagrams& part, bool tolerant) {
    if (tolerant && (part.N.empty() || part.V.empty() || part.M.empty())) {
        return FENNIC_DONE;
    }
    const std::size_t n = N.size();
    if (part.N.size() != n || part.V.size() != n || part.M.size() != n || V.size() != n || M.size() != n) {
        return FENNIC_ERR_STEM_ACTIONS;
    }
    for (std::size_t i = 0; i < n; ++i) {
        N[i] += part.N[i];
        V[i] += part.V[i];
        M[i] += part.M[i];
    }
    return FENNIC_DONE;
}

} // namespace fennic::structure
