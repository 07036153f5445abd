#pragma once
// Result codes of the engine and the messages built from them.

#include "dastel_export.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Outcome of every engine operation that can fail; 0 is success. A code is never dropped
// unread: callers handle it, or discard it with (void) and a comment saying why. The texts of
// the codes are in the code table (xParaError.cpp).
enum [[nodiscard]] DastelErrorType : std::int32_t {
    DASTEL_OK = 0,
    DASTEL_ERR_UNDEFINED = 1,
    DASTEL_ERR_LOAD_TOO_INCLINED = 2,
    DASTEL_ERR_STRATIGRAPHY_INVALID = 3,
    DASTEL_ERR_NO_LAYER_INTERSECTION = 4,
    DASTEL_ERR_NO_PILE_WALL = 5,
    DASTEL_ERR_EXCAVATION_NODE_NOT_FOUND = 6,
    DASTEL_ERR_NO_FEM_NODES = 7,
    DASTEL_ERR_NO_FEM_ELEMENTS = 8,
    DASTEL_ERR_NODE_COUNT_MISMATCH = 9,
    DASTEL_ERR_ANCHORED_NODE_COUNT = 10,
    DASTEL_ERR_FORCE_NOT_FOUND = 11,
    DASTEL_ERR_CIRCULAR_SECTION_UNDEFINED = 12,
    DASTEL_ERR_CONDITION_LIST_COUNT = 13,
    DASTEL_ERR_LOAD_UNDEFINED = 14,
    DASTEL_ERR_RESULT_COUNT = 15,
    // The springs at their limit forces, with the supports, cannot balance the loads.
    DASTEL_ERR_NO_EQUILIBRIUM = 16,
    // The former name of code 16, kept so that code written against it still builds.
    DASTEL_ERR_NONLINEAR_NOT_CONVERGED = DASTEL_ERR_NO_EQUILIBRIUM,
    DASTEL_ERR_FEM_NODE_NOT_FOUND = 17,
    DASTEL_ERR_SYSTEM_NOT_SOLVED = 18,
    DASTEL_ERR_NO_CHECK_ENABLED = 19,
    DASTEL_ERR_REINF_SETTINGS_INVALID = 20,
    DASTEL_ERR_REINF_INVALID_FOR_SECTION = 21,
    DASTEL_ERR_NO_REINF_AT_ABSCISSA = 22,
    DASTEL_ERR_SECTION_INVALID = 23,
    DASTEL_ERR_ULTIMATE_PRESSURE_SETTINGS = 24,
    DASTEL_ERR_STEEL_PARTIAL_FACTOR_ZERO = 25,
    DASTEL_ERR_ANCHOR_AREA_ZERO = 26,
    DASTEL_ERR_ANCHOR_BULB_MISSING = 27,
    DASTEL_ERR_PULLOUT_FACTOR_ZERO = 28,
    DASTEL_ERR_FAILURE_CIRCLES = 29,
    DASTEL_ERR_STABILITY_FACTORS = 30,
    DASTEL_ERR_EMPTY_CENTRE_GRID = 31,
    DASTEL_ERR_EMPTY_POLYGONS = 32,
    DASTEL_ERR_STABILITY_FORMULATION = 33,
    DASTEL_ERR_CIRCLE_ABOVE_CENTRE = 34,
    DASTEL_ERR_HYDRAULIC_NO_WATER_TABLE = 35,
    DASTEL_ERR_ANCHOR_FREE_LENGTH_ZERO = 36,
    DASTEL_ERR_NO_PILES = 37,
    DASTEL_ERR_CORRELATION_FACTOR_ZERO = 38,
    DASTEL_ERR_NO_COMBINATIONS = 39,
    DASTEL_ERR_SOIL_OCR = 40,
    DASTEL_ERR_NONLINEAR_NOT_SETTLED = 41,
    // A solution that does not balance its loads, springs and reactions.
    DASTEL_ERR_NOT_IN_EQUILIBRIUM = 42,
    DASTEL_ERR_SLOPE_TOO_STEEP = 43,
    DASTEL_ERR_LOAD_ON_EXCAVATION_SIDE = 44,
    // A soil spring's stiffness or limit is not a finite number.
    DASTEL_ERR_SPRING_LIMIT_NOT_FINITE = 45,
};

// Severity of a message or of a list of messages, ordered by gravity.
enum xParaErrorsType : std::int32_t {
    PARAERR_NONE = 0,
    PARAERR_INFO = 1,
    PARAERR_WARNING = 2,
    PARAERR_ERROR = 3,
};

// One user message: a code (-1 for free text), its type, the text as shown (already
// translated) and the identifier of the input object it concerns (-1 for none).
class DASTEL_EXPORT xParaError {
public:
    enum typeErr : std::int32_t {
        TYPE_ERROR = 0,
        TYPE_WARNING = 1,
        TYPE_INFO = 2,
    };

    xParaError() = default;
    // From the code table: id and type of the row of code (the first row for a code not in
    // the table), text = prefix (when not null) followed by the translated row text.
    xParaError(DastelErrorType code, std::int64_t idObj, const char* prefix = nullptr);
    // Free text, id -1.
    xParaError(std::string text, std::int64_t idObj, typeErr type);
    // All four fields as given; no table lookup. A null text is empty.
    xParaError(DastelErrorType code, const char* text, std::int64_t idObj, typeErr type);
    xParaError(DastelErrorType code, std::string text, std::int64_t idObj, typeErr type);

    void SetErr(DastelErrorType code, const std::string& text, std::int64_t idObj, typeErr type);
    void SetErr(DastelErrorType code, const char* text, std::int64_t idObj, typeErr type);
    // Free text, id -1.
    void SetErr(const char* text, typeErr type, std::int64_t idObj);

    DastelErrorType getID() const { return id; }
    typeErr getType() const { return type; }
    const std::string& getText() const { return text; }
    std::int64_t getIdObj() const { return idObj; }
    // Severity: error 3, warning 2, information 1, any other type 0.
    xParaErrorsType getErr() const;
    // Translated prefix by type ("Errore: " for errors and unknown types) followed by the text.
    std::string MakeErrStr() const;

    // Equal types and idObj, then equal texts when this message is free text (id -1), else
    // equal codes.
    bool operator==(const xParaError& other) const;

    // The worst severity of a list; 3 as soon as an error is found, 0 for an empty list.
    static xParaErrorsType getWorstErr(const std::vector<xParaError>& errors);

private:
    DastelErrorType id = static_cast<DastelErrorType>(-1);
    typeErr type = TYPE_ERROR;
    std::string text;
    std::int64_t idObj = -1;
};

// One translated row of the code table; by default the first row.
struct DASTEL_EXPORT predefinedErr {
    predefinedErr();

    DastelErrorType id;
    xParaError::typeErr type;
    std::string text;
};

namespace dastel {

// A row of the code table, text untranslated.
struct DASTEL_EXPORT ErrorCodeRow {
    DastelErrorType code;
    xParaError::typeErr type;
    const char* text;
};

// The code table in its row order (row 1 is the fallback of every lookup).
DASTEL_EXPORT std::span<const ErrorCodeRow> errorCodeTable();

// Fills out from the row of id (the first row for a code not in the table), text translated.
DASTEL_EXPORT void getpredefinedErr(DastelErrorType id, predefinedErr& out);

} // namespace dastel

using dastel::getpredefinedErr;
