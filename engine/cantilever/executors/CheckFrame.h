#pragma once
// The frame that the overturning, sliding, bearing-capacity and displacement executors share.
//
// When the heel reaches beyond the start of the ground profile (both rounded to the hundredth),
// the check runs on the thrust sections that the executor's section flag n selects: the keys k
// with (n² − n)/2 ≤ k < n² − 2n + 2, so 0 gives sections 0 and 1 (the smaller factor kept, the
// first on a tie), 1 section 0 and 2 section 1. Otherwise it runs once on the vertical through
// the heel up to the first ground line (key 2), with the fictitious soil between that section
// and the stem taken back out of the thrust. Each evaluated section reports one step, a
// successful run one more at its end. On an error the entry's member keeps what it held.

#include "engine/cantilever/common/Geometry.h"
#include "engine/cantilever/common/SolverProgress.h"
#include "engine/cantilever/executors/CheckExecutors.h"
#include "engine/cantilever/geotechnics/EarthPressure.h"
#include "engine/cantilever/geotechnics/FoundationActions.h"
#include "engine/cantilever/geotechnics/ThrustSection.h"

#include <functional>
#include <vector>

namespace fennic {

// A reduction of the gathered actions (actionsFondGet, slidActionsFondGet), or none.
using FennicActionsReduction = FennicCode (*)(int s, const FennicData& data, const mCombFramework& comb,
                                              mResultsComm& actions);

// The heel reaches beyond the start of the ground profile.
inline bool checkFrameHeelBeyondProfile(const FennicData& data) {
    return dfround(data.Wall.Heel[0], 100.0) > dfround(data.ProfileOrigin[0], 100.0);
}

// Runs the frame with `check` as the check routine on each fresh result (reset, with a copy of
// the actions) and stores the governing result in `member`.
template <class Result>
FennicCode checkFrameRun(int s, const FennicData& data, const mCombFramework& comb, int sectionFlag,
                         FennicActionsReduction reduce, const std::function<FennicCode(Result&)>& check,
                         Result& member, FennicCode satisfied, FennicCode notSatisfied) {
    const int key = cond_ka(comb.getSismica(), data.Options.getRigidwall());
    // One section: its working records, the actions, the reduction, the step and the check.
    auto evaluate = [&](int section, bool subtractFictitiousSoil, Result& out) -> FennicCode {
        mDataCalc calc;
        calc.Heel = data.Wall.Heel;
        calc.Profile = data.Profile;
        std::vector<mSoilLayProperty> layers;
        mResultsComm actions;
        FennicCode code = pushSectionGet(section, data, comb, calc, layers);
        if (code != FENNIC_DONE) {
            return code;
        }
        code = actionsGet(s, key, data, calc, layers, comb, actions);
        if (code != FENNIC_DONE) {
            return code;
        }
        if (subtractFictitiousSoil) {
            const double kvs = (1.0 - 2.0 * s) * comb.Spettro.getKv() * comb.getFS();
            code = soilLaySubtr(data, calc, kvs, actions);
            if (code != FENNIC_DONE) {
                return code;
            }
        }
        if (reduce) {
            code = reduce(s, data, comb, actions);
            if (code != FENNIC_DONE) {
                return code;
            }
        }
        Result fresh;
        fresh.Actions = actions;
        advanceSolverStep(data);
        code = check(fresh);
        if (code != FENNIC_DONE) {
            return code;
        }
        out = fresh;
        return FENNIC_DONE;
    };

    Result stored;
    if (checkFrameHeelBeyondProfile(data)) {
        const int n = sectionFlag;
        // Any flag but 0, 1 and 2 names sections that the section table does not hold.
        if (n < 0 || n > 2) {
            return FENNIC_ERR_PUSH_SECTION;
        }
        Result latest;
        Result before;
        int evaluated = 0;
        for (int k = (n * n - n) / 2; k < n * n - 2 * n + 2; ++k) {
            before = latest;
            const FennicCode code = evaluate(k, false, latest);
            if (code != FENNIC_DONE) {
                return code;
            }
            ++evaluated;
        }
        stored = (evaluated == 2 && !(latest.getSF() < before.getSF())) ? before : latest;
    } else {
        const FennicCode code = evaluate(2, true, stored);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    member = stored;
    advanceSolverStep(data);
    return checkVerdict(member.getSF(), satisfied, notSatisfied);
}

} // namespace fennic
