#pragma once
// The result code of every routine of the cantilever-wall solver: 0 when the routine has done its
// work, otherwise an error or, for the check routines, the verdict of the check. The text, status
// type and flag of each code come from solverCodeDescription (common/MessageTable.h). A code is
// never dropped without a word: a call that ignores one does not compile (-Werror=unused-result).
//
//   1 to 64     errors of the geotechnical and structural calculation;
//   65 to 100   verdicts of the checks, satisfied or not satisfied;
//   101         the check is disabled by the design criteria;
//   102 to 109  errors of the service checks;
//   110         the global-stability grid examines no circle: every one crosses the wall;
//   111         one centre of that grid examines no circle: every one of its circles crosses the
//               wall (reported for the centre, the others give the check's factor).

#include <cstdint>

enum [[nodiscard]] FennicCode : std::int32_t {
    FENNIC_DONE = 0,
    FENNIC_ERR_PUSH_SECTION = 1,              // the thrust section cannot be found
    FENNIC_ERR_PUSH_COEFFICIENTS = 2,         // the earth-pressure coefficients cannot be computed
    FENNIC_ERR_UPSTREAM_PROFILE = 3,          // the upstream ground profile cannot be defined
    FENNIC_ERR_STRATIGRAPHY = 4,              // the soil layering cannot be defined
    FENNIC_ERR_LAYER_PROPERTIES = 5,          // no soil layer to work on
    FENNIC_ERR_FACTOR_FI_ZERO = 6,            // partial factor on the angle of shearing resistance is 0
    FENNIC_ERR_FACTOR_C_ZERO = 7,             // partial factor on cohesion is 0
    FENNIC_ERR_FACTOR_CU_ZERO = 8,            // partial factor on undrained cohesion is 0
    FENNIC_ERR_FACTOR_GAMMA_ZERO = 9,         // partial factor on unit weight is 0
    FENNIC_ERR_WATER_SPLIT = 10,              // a soil layer cannot be split at the water table
    FENNIC_ERR_HEEL_VERTICAL = 11,            // the vertical through the heel meets no profile segment
    FENNIC_ERR_SOIL_DIAGRAM = 12,             // the soil-pressure diagram cannot be determined
    FENNIC_ERR_APPLICATION_POINT = 13,        // the point of application of a resultant cannot be found
    FENNIC_ERR_STRIP_LOAD_PUSH = 14,          // thrust of the strip loads on the backfill
    FENNIC_ERR_LINE_LOAD_PUSH = 15,           // thrust of the line loads on the backfill
    FENNIC_ERR_POINT_LOAD_PUSH = 16,          // thrust of the point loads on the backfill
    FENNIC_ERR_FOUNDATION_ECCENTRICITY = 17,  // no equilibrium under the foundation: large eccentricity
    FENNIC_ERR_PILES_PRESENT = 18,            // the check cannot run on a wall with piles
    FENNIC_ERR_NO_PILES = 19,                 // the wall has no piles
    FENNIC_ERR_PILE_VERTICAL_CAPACITY = 20,   // vertical bearing capacity of the piles
    FENNIC_ERR_PILE_HORIZONTAL_CAPACITY = 21, // horizontal bearing capacity of the piles
    FENNIC_ERR_SHALLOW_CAPACITY = 22,         // bearing capacity of the shallow foundation
    FENNIC_ERR_REINFORCEMENT_RATIO = 23,      // least geometric reinforcement ratio above the greatest
    FENNIC_ERR_LOAD_INCLINATION = 24,         // the resultant on the foundation is too inclined
    FENNIC_ERR_GLOBAL_STABILITY = 25,         // the global-stability check cannot run
    FENNIC_ERR_CENTRES_GRID = 26,             // the grid of slip-circle centres is wrong
    FENNIC_ERR_SLIP_CIRCLES = 27,             // the least and greatest slip circles cannot be defined
    FENNIC_ERR_RC_SECTION = 28,               // the reinforced-concrete check section cannot be defined
    FENNIC_ERR_STARTER_BARS_LENGTH = 29,      // starter bars longer than the stem
    FENNIC_ERR_REINFORCEMENT_LIMITS = 30,     // least reinforcement ratio above the greatest
    FENNIC_ERR_STARTER_BARS_SPACING = 31,     // least starter-bar spacing above the greatest
    FENNIC_ERR_STEM_BARS_SPACING = 32,        // least stem-bar spacing above the greatest
    FENNIC_ERR_FOUNDATION_BARS_SPACING = 33,  // least foundation-bar spacing above the greatest
    FENNIC_ERR_INVALID_SOIL = 34,
    FENNIC_ERR_INVALID_WALL_MATERIAL = 35,
    FENNIC_ERR_INVALID_PILE_MATERIAL = 36,
    FENNIC_ERR_INVALID_STEM_CRITERION = 37,
    FENNIC_ERR_INVALID_FOUNDATION_CRITERION = 38,
    FENNIC_ERR_INVALID_PILE_CRITERION = 39,
    FENNIC_ERR_INVALID_COMBINATION = 40,
    FENNIC_ERR_INVALID_SPECTRUM = 41,
    FENNIC_ERR_SOIL_NOT_PUSHING = 42,     // the cohesion leaves the soil without thrust
    FENNIC_ERR_STEM_LOAD = 43,            // the load for the stem actions cannot be defined
    FENNIC_ERR_STEM_ACTIONS = 44,         // the stem actions cannot be computed
    FENNIC_ERR_LINE_ELEMENT_MISSING = 45, // a beam element is not in the wall's map
    FENNIC_ERR_DIAGRAM_ABSCISSAS = 46,    // the abscissas of the action diagrams cannot be made
    FENNIC_ERR_DIRECTION_ANGLE = 47,      // the direction angle cannot be determined
    FENNIC_ERR_LOAD_OUTSIDE_ELEMENT = 48, // a load's point is not on its beam element
    FENNIC_ERR_RESULTANT = 49,            // the resultant cannot be determined
    FENNIC_ERR_FICTITIOUS_SOIL = 50,      // the fictitious soil weight cannot be taken from the thrust
    FENNIC_ERR_NO_BASE_FRICTION = 51,     // foundation soil with neither friction nor adhesion
    FENNIC_ERR_NO_SOIL_PUSH = 52,         // the backfill stands by its cohesion alone
    FENNIC_ERR_BISECTION = 53,
    FENNIC_ERR_FOUNDATION_OUTLINE = 54,
    FENNIC_ERR_STEM_OUTLINE = 55,
    FENNIC_ERR_ENVELOPE = 56,
    FENNIC_ERR_FACTOR_BEARING = 57,          // partial factor of the bearing capacity
    FENNIC_ERR_FACTOR_SLIDING = 58,          // partial factor of the sliding resistance
    FENNIC_ERR_FACTOR_DOWNSTREAM = 59,       // partial factor of the downstream soil resistance
    FENNIC_ERR_FACTOR_GLOBAL_STABILITY = 60, // partial factor of the global-stability check
    FENNIC_ERR_FACTOR_PILE_BASE = 61,
    FENNIC_ERR_FACTOR_PILE_SHAFT = 62,
    FENNIC_ERR_FACTOR_PILE_SHAFT_TENSION = 63,
    FENNIC_ERR_FACTOR_PILE_TRANSVERSE = 64,
    FENNIC_STR_SATISFIED = 65, // structural check of stem and foundation
    FENNIC_STR_NOT_SATISFIED = 66,
    FENNIC_STR_FOUNDATION_NOT_SATISFIED = 67,
    FENNIC_STR_STEM_NOT_SATISFIED = 68,
    FENNIC_STR_STEM_ONLY_NOT_SATISFIED = 69,
    FENNIC_STR_FOUNDATION_ONLY_NOT_SATISFIED = 70,
    FENNIC_OVERTURNING_SATISFIED = 71,
    FENNIC_OVERTURNING_NOT_SATISFIED = 72,
    FENNIC_SLIDING_SATISFIED = 73,
    FENNIC_SLIDING_NOT_SATISFIED = 74,
    FENNIC_SHALLOW_CAPACITY_SATISFIED = 75,
    FENNIC_SHALLOW_CAPACITY_NOT_SATISFIED = 76,
    FENNIC_PILE_CAPACITY_SATISFIED = 77,
    FENNIC_PILE_CAPACITY_NOT_SATISFIED = 78,
    FENNIC_CHECK_79_SATISFIED = 79, // a verdict pair that no check returns
    FENNIC_CHECK_80_NOT_SATISFIED = 80,
    FENNIC_GLOBAL_STABILITY_SATISFIED = 81,
    FENNIC_GLOBAL_STABILITY_NOT_SATISFIED = 82,
    FENNIC_SERVICE_SATISFIED = 83,
    FENNIC_SERVICE_NOT_SATISFIED = 84,
    FENNIC_STRESS_STEM_SATISFIED = 85,
    FENNIC_STRESS_STEM_NOT_SATISFIED = 86,
    FENNIC_STRESS_FOUNDATION_SATISFIED = 87,
    FENNIC_STRESS_FOUNDATION_NOT_SATISFIED = 88,
    FENNIC_STRESS_FOUNDATION_ONLY_NOT_SATISFIED = 89,
    FENNIC_STRESS_STEM_ONLY_NOT_SATISFIED = 90,
    FENNIC_CRACK_SATISFIED = 91,
    FENNIC_CRACK_NOT_SATISFIED = 92,
    FENNIC_CRACK_STEM_SATISFIED = 93,
    FENNIC_CRACK_STEM_NOT_SATISFIED = 94,
    FENNIC_CRACK_FOUNDATION_SATISFIED = 95,
    FENNIC_CRACK_FOUNDATION_NOT_SATISFIED = 96,
    FENNIC_CRACK_FOUNDATION_ONLY_NOT_SATISFIED = 97,
    FENNIC_CRACK_STEM_ONLY_NOT_SATISFIED = 98,
    FENNIC_DISPLACEMENT_SATISFIED = 99,
    FENNIC_DISPLACEMENT_NOT_SATISFIED = 100,
    FENNIC_CHECK_DISABLED = 101,
    FENNIC_ERR_NO_RARE_COMBINATION = 102,     // no rare or quasi-permanent combination
    FENNIC_ERR_NO_FREQUENT_COMBINATION = 103, // no frequent or quasi-permanent combination
    FENNIC_ERR_COMPRESSED_BARS = 104,         // compressed bars: no crack-width check
    FENNIC_ERR_NO_REINFORCEMENT = 105,        // no reinforcement designed
    FENNIC_ERR_EXPOSURE_CLASS = 106,          // exposure class not usable with EC2
    FENNIC_ERR_USER_CRACK_LIMITS = 107,
    FENNIC_ERR_USER_STRESS_LIMITS = 108,
    FENNIC_ERR_AUTO_CRACK_LIMITS = 109,
    // Every circle of the centre grid crosses the wall's concrete and was left out; 27 stays the
    // code of radii that define no circle.
    FENNIC_ERR_SLIP_CIRCLES_THROUGH_WALL = 110,
    // Every circle of one centre crosses the wall: that centre is reported (its factor keeps the
    // 1000 of a centre with no circle) and the check goes on with the others.
    FENNIC_SLIP_CENTRE_THROUGH_WALL = 111,
};
