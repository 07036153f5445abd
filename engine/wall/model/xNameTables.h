#pragma once
// Enumerations the product lists by name, and their process-wide name tables. Each table is
// filled at its first call, with the names translated by iTranslate at that moment, and never
// changes afterwards. The first call of a table must not be made from two threads at once.

#include "dastel_export.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

// Checks a combination can enable.
enum pCheckTypes : std::int32_t {
    CHECK_RIGID_BODY_MOTION = 0,
    CHECK_PILE_BEARING = 1,
    CHECK_ANCHOR_PULLOUT = 2,
    CHECK_GLOBAL_STABILITY = 3,
    CHECK_ANCHOR_STRUCTURAL = 4,
    CHECK_WALL_STRUCTURAL = 5,
    CHECK_BEAM_STRUCTURAL = 6,
    CHECK_PIPING = 7,
    CHECK_UPLIFT = 8,
    CHECK_DISPLACEMENTS = 9,
};

enum pCombinationTypes : std::int32_t {
    COMB_NON_SEISMIC_SLU = 0,
    COMB_SEISMIC = 1,
    COMB_RARE = 2,
    COMB_FREQUENT = 3,
    COMB_QUASI_PERMANENT = 4,
    COMB_ACCIDENTAL = 5,
};

// Groups of partial resistance factors of the ultimate checks (keys of a combination's
// ulsFactors).
enum checkUlsFactors : std::int32_t {
    ULS_DOWNSTREAM_SOIL = 0,
    ULS_GLOBAL_STABILITY = 1,
    ULS_PILE_BASE = 2,
    ULS_PILE_SHAFT_COMPRESSION = 3,
    ULS_PILE_SHAFT_TENSION = 4,
    ULS_ANCHORS = 5,
    ULS_PIPING = 6,
    ULS_UPLIFT = 7,
};

// Earth-pressure formulations.
enum formulType : std::int32_t {
    FORMUL_AT_REST = 0,
    FORMUL_RANKINE = 1,
    FORMUL_COULOMB = 2,
    FORMUL_MONONOBE_OKABE = 3,
    FORMUL_WOOD = 4,
};

// {offered for seismic conditions, name}
using frmtype = std::pair<bool, std::string>;

// Which correlation values the anchor pull-out check applies.
enum AnchorCsiData : std::int32_t {
    CSI_MEAN = 0,
    CSI_MIN = 1,
};

// Which earth-pressure coefficient the anchor pull-out check takes for the soil.
enum SoilCoeffKType : std::int32_t {
    SOILK_K0 = 0,
    SOILK_KA = 1,
    SOILK_MEAN_K0_KA = 2,
};

namespace dastel {

DASTEL_EXPORT const std::map<pCheckTypes, std::string>* xGetChecksTypeMap();
DASTEL_EXPORT const std::map<pCombinationTypes, std::string>* xGetCombTypeMap();
DASTEL_EXPORT const std::map<checkUlsFactors, std::string>* xcheckUlsFactorsMap();
DASTEL_EXPORT const std::map<formulType, frmtype>* xformulType_Map();
DASTEL_EXPORT const std::map<AnchorCsiData, std::string>* xAnchorCsiDataMap();
DASTEL_EXPORT const std::map<SoilCoeffKType, std::string>* xSoilCoeffKTypeMap();

// Translated name of predefined load condition 0, 1 or 2 (the three the driver adds); empty
// for any other index.
DASTEL_EXPORT std::string getPredefined_CondName(int index);

} // namespace dastel

using dastel::getPredefined_CondName;
using dastel::xAnchorCsiDataMap;
using dastel::xcheckUlsFactorsMap;
using dastel::xformulType_Map;
using dastel::xGetChecksTypeMap;
using dastel::xGetCombTypeMap;
using dastel::xSoilCoeffKTypeMap;
