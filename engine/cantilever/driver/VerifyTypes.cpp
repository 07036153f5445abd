// The verification types and their two library-wide maps: each type bound to the query over the
// whole calculation and to the query for one combination. The load-time initialisation fills
// both maps (common/LoadTime.h); afterwards they are only read.

#include "engine/cantilever/common/LoadTime.h"
#include "engine/cantilever/data/ResultsRoot.h"

#include <map>
#include <utility>

namespace fennic {

namespace {

using WholeQuery = bool (*)(const mResults& results);
using CombQuery = bool (*)(const mResults& results, int combination);
using RunFlag = bool (*)(const mCombResults& run);

// The map is a local static, built on the first call, so a fill that runs during load-time
// initialisation finds it constructed whatever the order in which the source files are
// initialised.
std::map<int, WholeQuery>& verifyWholeMap() {
    static std::map<int, WholeQuery> map;
    return map;
}

std::map<int, CombQuery>& verifyCombMap() {
    static std::map<int, CombQuery> map;
    return map;
}

// The execution flag of each type in one run of a combination, types 0 to 12 in order.
bool verifyFlagStem(const mCombResults& r) {
    return r.StrVerify.StemDiagrams.getIsExecute();
}
bool verifyFlagFoundation(const mCombResults& r) {
    return r.StrVerify.FondDiagrams.getIsExecute();
}
bool verifyFlagOverturning(const mCombResults& r) {
    return r.OverturnVerify.getIsExecute();
}
bool verifyFlagSliding(const mCombResults& r) {
    return r.SlidingVerify.getIsExecute();
}
bool verifyFlagShallow(const mCombResults& r) {
    return r.QlimSurfVerify.getIsExecute();
}
bool verifyFlagPileVertical(const mCombResults& r) {
    return r.QlimVPileVerify.getIsExecute();
}
bool verifyFlagPileHorizontal(const mCombResults& r) {
    return r.QlimHPileVerify.getIsExecute();
}
bool verifyFlagSlope(const mCombResults& r) {
    return r.SlopeVerify.getIsExecute();
}
bool verifyFlagStemStress(const mCombResults& r) {
    return r.StressLimVerify.Stem.getIsExecute();
}
bool verifyFlagFoundationStress(const mCombResults& r) {
    return r.StressLimVerify.Fond.getIsExecute();
}
bool verifyFlagStemCrack(const mCombResults& r) {
    return r.CrackVerify.Stem.getIsExecute();
}
bool verifyFlagFoundationCrack(const mCombResults& r) {
    return r.CrackVerify.Fond.getIsExecute();
}
bool verifyFlagDisplacement(const mCombResults& r) {
    return r.DispVerify.getIsExecute();
}

// The position is the type number, since the templates below index with Type: verifyRunFlags[8] is
// the stem stress flag. A new type needs its entry at its own number, the array size raised, and
// both sequence lengths (11 and 13) raised with it.
const RunFlag verifyRunFlags[13] = {
    verifyFlagStem,          verifyFlagFoundation,       verifyFlagOverturning, verifyFlagSliding,
    verifyFlagShallow,       verifyFlagPileVertical,     verifyFlagPileHorizontal, verifyFlagSlope,
    verifyFlagStemStress,    verifyFlagFoundationStress, verifyFlagStemCrack,   verifyFlagFoundationCrack,
    verifyFlagDisplacement,
};

// Any run of any combination, in order.
template <int Type> bool verifyWholeAnyRun(const mResults& results) {
    // Stops at the first run whose flag is set; with no combinations, or only empty ones, the
    // answer is false.
    for (const std::vector<mCombResults>& runs : results.CombResults) {
        for (const mCombResults& run : runs) {
            if (verifyRunFlags[Type](run)) {
                return true;
            }
        }
    }
    return false;
}

// Types 0 and 1 are answered over the whole calculation from the reinforcement results, while
// their per-combination queries read the StrVerify diagrams, so the two answers can differ.
bool verifyWholeStem(const mResults& results) {
    return results.Reinforcements.Stem.getIsExecute();
}

bool verifyWholeFoundation(const mResults& results) {
    return results.Reinforcements.Foundation.getIsExecute();
}

// Any run of the one combination.
template <int Type> bool verifyCombAnyRun(const mResults& results, int combination) {
    // The combination counts from 0: with three of them 0 to 2 pass, and -1 or 3 gives false
    // before the vector is indexed.
    if (combination < 0 || static_cast<std::size_t>(combination) >= results.CombResults.size()) {
        return false;
    }
    for (const mCombResults& run : results.CombResults[static_cast<std::size_t>(combination)]) {
        if (verifyRunFlags[Type](run)) {
            return true;
        }
    }
    return false;
}

// The fold over the comma operator expands to one emplace per number in the pack, each with its
// own instance of the query template.
template <int... Types> void verifyFillComb(std::integer_sequence<int, Types...>) {
    (verifyCombMap().emplace(Types, verifyCombAnyRun<Types>), ...);
}

// The shift by 2 leaves out the two types with queries of their own: the pack 0 to 10 fills keys 2
// to 12.
template <int... Types> void verifyFillWhole(std::integer_sequence<int, Types...>) {
    (verifyWholeMap().emplace(Types + 2, verifyWholeAnyRun<Types + 2>), ...);
}

} // namespace

// A repeated call returns at the flag, so the step is recorded once. The flag is set only after
// the fill; if an emplace throws, the next call starts again, and emplace leaves the keys already
// present as they are.
void execVerType() {
    static bool filled = false;
    if (filled) {
        return;
    }
    verifyWholeMap().emplace(mVerifyStem, verifyWholeStem);
    verifyWholeMap().emplace(mVerifyFoundation, verifyWholeFoundation);
    verifyFillWhole(std::make_integer_sequence<int, 11>{});
    filled = true;
    recordLoadTimeStep("execVerType");
}

void execVerTypeComb() {
    static bool filled = false;
    if (filled) {
        return;
    }
    verifyFillComb(std::make_integer_sequence<int, 13>{});
    filled = true;
    recordLoadTimeStep("execVerTypeComb");
}

} // namespace fennic

// Until execVerType has run the map is empty and the answer is false for every type. The end test
// must come first, as it keeps the call from going through a missing entry.
bool mResults::getIsExecute(mVerifyType type) const {
    const std::map<int, fennic::WholeQuery>& map = fennic::verifyWholeMap();
    const auto found = map.find(static_cast<int>(type));
    return found != map.end() && found->second(*this);
}

// False can mean an unregistered type, a combination out of range or a check that did not run; the
// caller can't tell these apart.
bool mResults::getIsExecute(mVerifyType type, int combination) const {
    const std::map<int, fennic::CombQuery>& map = fennic::verifyCombMap();
    const auto found = map.find(static_cast<int>(type));
    return found != map.end() && found->second(*this, combination);
}
