/*
 * Turns a combination type, a design code and an exposure class into the crack width a section may
 * reach. calcWmax picks the source: the user's map, or two constant lookups in a row, exposure
 * class to condition and then condition to limit. The lookups go through nested maps with find, so
 * an unknown key ends in an error code and a negative value and adds no entry.
 */
#include "engine/cantilever/service/CrackLimits.h"

namespace fennic {

namespace {

using CrackConditionTable = std::map<int, std::map<int, int>>;
using CrackLimitTable = std::map<int, std::map<int, std::map<int, double>>>;

// Code → exposure class → condition. Built once, at the first use, and only read afterwards.
const CrackConditionTable& crackConditionTable() {
    // The language initialises a local static once even when several threads arrive together, so
    // readers of the table need no lock.
    static const CrackConditionTable table = [] {
        CrackConditionTable t;
        // Index:          0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17
        // Class:         X0 XC1 XC2 XC3 XF1 XC4 XD1 XS1 XA1 XA2 XF2 XF3 XD2 XD3 XS2 XS3 XA3 XF4
        const int code0[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
        for (int i = 0; i < 18; ++i) {
            t[0][i] = code0[i];
        }
        // Code 1 has no entry for XF1, XA1, XA2, XF2, XF3, XA3 and XF4.
        const int code1Classes[] = {0, 1, 2, 3, 5, 6, 7, 12, 13, 14, 15};
        // Paired by position with code1Classes: class 5 (XC4) sits at index 4 there and gets
        // condition 1.
        const int code1Conditions[] = {0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2};
        for (int i = 0; i < 11; ++i) {
            t[1][code1Classes[i]] = code1Conditions[i];
        }
        return t;
    }();
    return table;
}

// Code → combination type → condition → wmax (mm).
const CrackLimitTable& crackLimitTable() {
    static const CrackLimitTable table = [] {
        CrackLimitTable t;
        t[0][3] = {{0, 0.4}, {1, 0.3}, {2, 0.2}};
        t[0][4] = {{0, 0.3}, {1, 0.2}, {2, 0.2}};
        // Code 1 has a row for type 4 alone, so a frequent combination under it ends in the error
        // of getWmaxNorme.
        t[1][4] = {{0, 0.4}, {1, 0.3}, {2, 0.3}};
        return t;
    }();
    return table;
}

} // namespace

int getCondAmbient(int code, int exposureClass, FennicCode& error) {
    const CrackConditionTable& table = crackConditionTable();
    const auto byCode = table.find(code);
    if (byCode != table.end()) {
        const auto byClass = byCode->second.find(exposureClass);
        if (byClass != byCode->second.end()) {
            return byClass->second;
        }
    }
    error = FENNIC_ERR_EXPOSURE_CLASS;
    return -1;
}

double getWmaxNorme(int code, int combinationType, int condition, FennicCode& error) {
    const CrackLimitTable& table = crackLimitTable();
    const auto byCode = table.find(code);
    if (byCode != table.end()) {
        const auto byType = byCode->second.find(combinationType);
        if (byType != byCode->second.end()) {
            const auto byCondition = byType->second.find(condition);
            if (byCondition != byType->second.end()) {
                return byCondition->second;
            }
        }
    }
    error = FENNIC_ERR_AUTO_CRACK_LIMITS;
    return -1.0;
}

double calcWmax(bool automatic, int code, int combinationType, int exposureClass,
                std::map<int, double> userLimits, FennicCode& error) {
    if (combinationType != 3 && combinationType != 4) {
        error = FENNIC_ERR_NO_FREQUENT_COMBINATION;
        return -1.0;
    }
    if (!automatic) {
        const auto user = userLimits.find(combinationType);
        if (user == userLimits.end()) {
            error = FENNIC_ERR_USER_CRACK_LIMITS;
            return -1.0;
        }
        return user->second;
    }
    // A separate variable is tested here because the caller's error is written only on failure and
    // may hold an older value. Code 0, class 5 and type 4 give condition 1 and then 0.2 mm.
    FennicCode conditionError = FENNIC_DONE;
    const int condition = getCondAmbient(code, exposureClass, conditionError);
    if (conditionError != FENNIC_DONE) {
        error = conditionError;
        return -1.0;
    }
    return getWmaxNorme(code, combinationType, condition, error);
}

} // namespace fennic
