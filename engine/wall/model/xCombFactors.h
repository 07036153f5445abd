#pragma once
// Partial factors of a load combination: which side of the verification a factor applies to,
// and the soil factor pair.

#include "dastel_export.h"

#include <cstdint>

// Side of a soil partial factor: 0 the action side, 1 the resistance side. Any other value
// takes no factor (1.0).
enum geoFactorType : std::int32_t {
    GEO_FACTOR_ACTION = 0,
    GEO_FACTOR_RESISTANCE = 1,
};

// Which factor of a load condition applies: 0 the favourable one; every other value the
// unfavourable one.
enum actType : std::int32_t {
    ACT_FAVOURABLE = 0,
    ACT_UNFAVOURABLE = 1,
};

// A soil partial factor for the action side and for the resistance side.
struct DASTEL_EXPORT GeoCombFactor {
    GeoCombFactor(double actionFactor = 1.0, double resistanceFactor = 1.0)
        : actionFactor(actionFactor), resistanceFactor(resistanceFactor) {}

    // actionFactor for 0, resistanceFactor for 1, 1.0 for any other value.
    double getF(geoFactorType t) const {
        switch (t) {
        case GEO_FACTOR_ACTION:
            return actionFactor;
        case GEO_FACTOR_RESISTANCE:
            return resistanceFactor;
        default:
            return 1.0;
        }
    }

    double actionFactor;
    double resistanceFactor;
};
