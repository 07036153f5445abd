#include "engine/cantilever/executors/CheckExecutors.h"

#include "engine/cantilever/capacity/BearingCapacity.h"
#include "engine/cantilever/capacity/SectionCapacity.h"
#include "engine/cantilever/common/MessageTable.h"
#include "engine/cantilever/executors/CheckFrame.h"
#include "engine/cantilever/geotechnics/Displacement.h"
#include "engine/cantilever/geotechnics/RigidBodyChecks.h"
#include "engine/cantilever/stability/SlopeStability.h"

#include <charconv>
#include <cmath>
#include <string>

namespace fennic {

FennicCode checkVerdict(double SF, FennicCode satisfied, FennicCode notSatisfied) {
    return SF >= 1.0 ? satisfied : notSatisfied;
}

FennicCode overCombExec(int s, const FennicData& data, const mCombFramework& comb, mCombResults& results) {
    if (data.Wall.Pile.getHASpile()) {
        return FENNIC_ERR_PILES_PRESENT;
    }
    const std::function<FennicCode(mOverturnVerify&)> check = [&](mOverturnVerify& r) {
        return overVerifyExec(s, data, comb, r);
    };
    return checkFrameRun<mOverturnVerify>(s, data, comb, data.Options.getSecflagover(), nullptr, check,
                                          results.OverturnVerify, FENNIC_OVERTURNING_SATISFIED,
                                          FENNIC_OVERTURNING_NOT_SATISFIED);
}

FennicCode slidCombExec(int s, const FennicData& data, const mCombFramework& comb, mCombResults& results) {
    if (data.Wall.Pile.getHASpile()) {
        return FENNIC_ERR_PILES_PRESENT;
    }
    const int key = cond_ka(comb.getSismica(), data.Options.getRigidwall());
    const std::function<FennicCode(mSlidingVerify&)> check = [&](mSlidingVerify& r) {
        return slidVerifyExec(s, key, data, comb, r);
    };
    return checkFrameRun<mSlidingVerify>(s, data, comb, data.Options.getSecflagslid(), slidActionsFondGet,
                                         check, results.SlidingVerify, FENNIC_SLIDING_SATISFIED,
                                         FENNIC_SLIDING_NOT_SATISFIED);
}

namespace {

// A bearing check in both arrangements of the variable actions standing on the backfill over the
// heel: their weight out of the foundation resultant (as gathered, the thrust alone) and in it
// (heelSurchargeIntoResultant, with each condition's unfavourable factor), the thrust kept in
// both. On sand the weight raises the limit pressure more than the demand, on an undrained clay
// hardly at all, and a pile's capacity not at all, so either may govern: the record keeps the
// arrangement with the lower factor, its resultant in Actions, the one without the weight on a
// tie. Either arrangement's error is the check's.
template <class Result>
FennicCode bearingArrangements(int s, const FennicData& data, const mCombFramework& comb, Result& record,
                               const std::function<FennicCode(Result&)>& check) {
    Result loaded = record;
    bool added = false;
    FennicCode code = heelSurchargeIntoResultant(s, data, comb, loaded.Actions, added);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = check(record);
    if (code != FENNIC_DONE || !added) {
        return code;
    }
    code = check(loaded);
    if (code != FENNIC_DONE) {
        return code;
    }
    if (loaded.getSF() < record.getSF()) {
        record = loaded;
    }
    return FENNIC_DONE;
}

} // namespace

FennicCode limLoadSurfCombExec(int s, const FennicData& data, const mCombFramework& comb,
                               mCombResults& results) {
    const std::function<FennicCode(mQlimSurfVerify&)> one = [&](mQlimSurfVerify& r) {
        return limLoadSurfVerExec(data, comb, r);
    };
    const std::function<FennicCode(mQlimSurfVerify&)> check = [&](mQlimSurfVerify& r) {
        return bearingArrangements(s, data, comb, r, one);
    };
    return checkFrameRun<mQlimSurfVerify>(s, data, comb, data.Options.getSecflaglimload(), actionsFondGet,
                                          check, results.QlimSurfVerify, FENNIC_SHALLOW_CAPACITY_SATISFIED,
                                          FENNIC_SHALLOW_CAPACITY_NOT_SATISFIED);
}

FennicCode limLoadVPileCombExec(int s, const FennicData& data, const mCombFramework& comb,
                                mCombResults& results) {
    const std::function<FennicCode(mQlimPileVerify&)> one = [&](mQlimPileVerify& r) {
        return limLoadVPileVerExec(data, comb, r);
    };
    const std::function<FennicCode(mQlimPileVerify&)> check = [&](mQlimPileVerify& r) {
        return bearingArrangements(s, data, comb, r, one);
    };
    return checkFrameRun<mQlimPileVerify>(s, data, comb, data.Options.getSecflaglimload(), actionsFondGet,
                                          check, results.QlimVPileVerify, FENNIC_PILE_CAPACITY_SATISFIED,
                                          FENNIC_PILE_CAPACITY_NOT_SATISFIED);
}

FennicCode limLoadHPileCombExec(int s, const FennicData& data, const mCombFramework& comb,
                                mCombResults& results) {
    const std::function<FennicCode(mQlimPileVerify&)> one = [&](mQlimPileVerify& r) {
        return limLoadHPileVerExec(data, comb, r);
    };
    const std::function<FennicCode(mQlimPileVerify&)> check = [&](mQlimPileVerify& r) {
        return bearingArrangements(s, data, comb, r, one);
    };
    return checkFrameRun<mQlimPileVerify>(s, data, comb, data.Options.getSecflaglimload(), actionsFondGet,
                                          check, results.QlimHPileVerify, FENNIC_PILE_CAPACITY_SATISFIED,
                                          FENNIC_PILE_CAPACITY_NOT_SATISFIED);
}

FennicCode dispCombExec(int s, const FennicData& data, const mCombFramework& comb, mCombResults& results) {
    const std::function<FennicCode(mDispVerify&)> check = [&](mDispVerify& r) {
        // The check turns its foundation force into the base frame: it works on a copy, and
        // the record keeps the actions as they were gathered.
        const mResultsComm actions = r.Actions;
        const FennicCode code = dispVerExec(data, comb, r);
        r.Actions = actions;
        return code;
    };
    return checkFrameRun<mDispVerify>(s, data, comb, data.Options.getSecflagDisp(), actionsFondGet, check,
                                      results.DispVerify, FENNIC_DISPLACEMENT_SATISFIED,
                                      FENNIC_DISPLACEMENT_NOT_SATISFIED);
}

std::string slipCentreMessage(const std::string& text, int index, const FennicPoint& centre) {
    // The numbers in their shortest exact form, with a dot whatever the locale.
    const auto number = [](double v) {
        char buffer[32];
        const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
        return std::string(buffer, r.ptr);
    };
    return text + " (centro n. " + std::to_string(index + 1) + ": x = " + number(centre[0]) +
           " m, y = " + number(centre[1]) + " m)";
}

FennicCode pileShearPrepare(const FennicData& data, double& V) {
    V = 0.0;
    if (data.Options.getShearStrengthPile() && data.Wall.Pile.getHASpile()) {
        double strength = 0.0;
        const FennicCode code = getShearStrengthPile(data, strength);
        if (code != FENNIC_DONE) {
            return code;
        }
        V = strength * data.Options.getPercShearStrPile() / 100.0;
    }
    return FENNIC_DONE;
}

FennicCode globStabCombExec(int s, const FennicData& data, const double& V, const mCombFramework& comb,
                            mCombResults& results) {
    FennicPolyline tips;
    for (const mFilePile& row : data.Wall.Pile.Rows) {
        tips.push_back(FennicPoint{row.getPos(), -row.getLength()});
    }
    const mCentersGrid& grid = data.Options.CentersGrid;
    if (grid.Centres.empty() || grid.MinRadii.size() < grid.Centres.size() ||
        grid.MaxRadii.size() < grid.Centres.size()) {
        return FENNIC_ERR_CENTRES_GRID;
    }
    const double step = data.Options.getStepradius();
    if (!(step > 0.0) || !std::isfinite(step)) {
        return FENNIC_ERR_SLIP_CIRCLES;
    }
    mSlopeVerify& slope = results.SlopeVerify;
    slope.CentreSF.clear();
    slope.CentreRadius.clear();
    slope.CentreMstab.clear();
    slope.CentreMdestab.clear();
    slope.CentreVrdPile.clear();
    std::vector<FennicSliceList> keptSlices;
    std::vector<FennicPolyline> keptCuts;
    int& counter = solverStepCounter();
    std::size_t admissible = 0;
    std::vector<std::size_t> unexamined; // the centres whose every circle crosses the wall

    for (std::size_t k = 0; k < grid.Centres.size(); ++k) {
        const double rmin = grid.MinRadii[k];
        const double rmax = grid.MaxRadii[k];
        if (rmin > rmax || !(rmin > 0.0)) {
            return FENNIC_ERR_SLIP_CIRCLES;
        }
        const std::vector<double> radii = slipCircleRadii(rmin, rmax, step);
        if (radii.empty()) {
            return FENNIC_ERR_SLIP_CIRCLES;
        }
        double bestSF = 1000.0, bestR = 0.0, bestMst = 0.0, bestMde = 0.0, bestV = 0.0;
        FennicSliceList bestSlices;
        FennicPolyline bestCut;
        bool examined = false;
        for (const double R : radii) {
            data.callSolverStep(counter, solverProgressText());
            // A circle through the wall's concrete is not a mechanism of the soil: left out.
            if (circleCrossesWall(data, grid.Centres[k], R)) {
                ++counter;
                continue;
            }
            ++admissible;
            examined = true;
            FennicSliceList slices;
            FennicPolyline cut;
            const FennicCode code = getStripes(static_cast<int>(k), R, data, comb, slices, cut);
            if (code != FENNIC_DONE) {
                return code;
            }
            double X = V;
            for (const FennicPoint& tip : tips) {
                if (pointInCircle(tip, grid.Centres[k], R)) {
                    X = 0.0;
                    break;
                }
            }
            double Mst = 0.0, Mde = 0.0;
            const double f = GlobalStabilityExec(data.Options.getFormulation(), static_cast<int>(k), R, s,
                                                 data, X, comb, slices, Mst, Mde);
            if (comb.getR3() < 1e-6) {
                return FENNIC_ERR_FACTOR_GLOBAL_STABILITY;
            }
            if (f == -1.0) {
                return FENNIC_ERR_GLOBAL_STABILITY;
            }
            const double sf = f / comb.getR3();
            if (sf < bestSF) {
                bestSF = sf;
                bestR = R;
                bestSlices = std::move(slices);
                bestCut = std::move(cut);
                bestMst = Mst / comb.getR3();
                bestMde = Mde;
                bestV = X;
            }
            ++counter;
        }
        if (!examined) {
            unexamined.push_back(k);
        }
        slope.CentreSF.push_back(bestSF);
        slope.CentreRadius.push_back(bestR);
        slope.CentreMstab.push_back(bestMst);
        slope.CentreMdestab.push_back(bestMde);
        slope.CentreVrdPile.push_back(bestV);
        keptSlices.push_back(std::move(bestSlices));
        keptCuts.push_back(std::move(bestCut));
    }

    // Every circle of the grid runs through the wall: the grid examines no mechanism of the soil,
    // and the message says so (a larger soil extent would not help).
    if (admissible == 0) {
        return FENNIC_ERR_SLIP_CIRCLES_THROUGH_WALL;
    }
    // A centre whose every circle runs through the wall examined nothing: its factor keeps the
    // 1000 of a centre with no circle, which is no safe centre, and a message names it.
    for (const std::size_t k : unexamined) {
        mCodeDescription d;
        solverCodeDescription(FENNIC_SLIP_CENTRE_THROUGH_WALL, d);
        data.callStatusCallback(d.Type, solverProgressText(),
                                slipCentreMessage(d.Text, static_cast<int>(k), grid.Centres[k]), d.Flag);
    }
    std::size_t j = 0;
    for (std::size_t k = 1; k < slope.CentreSF.size(); ++k) {
        if (slope.CentreSF[k] < slope.CentreSF[j]) {
            j = k;
        }
    }
    slope.setNgmin(static_cast<int>(j));
    slope.setSF(slope.CentreSF[j]);
    slope.setRmin(slope.CentreRadius[j]);
    slope.Slices = std::move(keptSlices[j]);
    slope.CirclePoints = std::move(keptCuts[j]);
    slope.setVrdPile(slope.CentreVrdPile[j]);
    slope.setMstab(slope.CentreMstab[j]);
    slope.setMdestab(slope.CentreMdestab[j]);
    slope.Centre = grid.Centres[j];
    slope.setIsExecute(true);
    return checkVerdict(slope.getSF(), FENNIC_GLOBAL_STABILITY_SATISFIED,
                        FENNIC_GLOBAL_STABILITY_NOT_SATISFIED);
}

} // namespace fennic
