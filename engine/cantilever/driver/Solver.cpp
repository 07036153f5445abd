/*
 * Drives the wall calculation phase by phase: it picks the combinations each check applies to,
 * calls the check's executor and passes the resulting code to the status callback. Two frames
 * carry the loops, one for the checks that may need two seismic runs and one for the service
 * checks, which first compute their own action diagrams. Results gather in lists indexed like the
 * combinations, one entry per run, and later phases add to the entries earlier ones left. The
 * structural phase has to precede the service checks, because those need the designed
 * reinforcement. The step counter and progress text are shared state, hence the run lock.
 */
#include "engine/cantilever/driver/Solver.h"

#include "engine/cantilever/common/MessageTable.h"
#include "engine/cantilever/common/SolverProgress.h"
#include "engine/cantilever/executors/CheckExecutors.h"
#include "engine/cantilever/service/ServiceChecks.h"
#include "engine/cantilever/structure/DiagramExecutor.h"
#include "engine/cantilever/structure/Reinforcement.h"
#include "translation/Lingwe.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>

namespace fennic {

namespace {

// Held by solve and execVerify for the whole run; recursive because solve calls execVerify.
std::recursive_mutex& solverRunLock() {
    // The lock is created on first use, and the language guarantees a single creation even when
    // two threads arrive together. The phase drivers do not take it themselves, so code calling
    // one directly must keep other solves out.
    static std::recursive_mutex lock;
    return lock;
}

bool solverIsSeismic(const mCombFramework& comb) {
    return comb.getTypeComb() == 1;
}

int solverRunCount(const mCombFramework& comb) {
    // This number sizes a combination's entry list, bounds its run loop and scales the
    // global-stability count, so the three agree.
    return solverIsSeismic(comb) ? 2 : 1;
}

// Writes the progress text afresh: the calculation's name and the translated phase text, then
// the combination number (from 1) when there is one.
void solverWriteText(const FennicData& data, const char* phase, int combination = -1) {
    // The text is one shared buffer edited through this reference; without the clear, each phase
    // would append to the words of the one before.
    std::string& text = solverProgressText();
    text.clear();
    text += data.Options.Name;
    text += iTranslate(phase);
    // Index 0 prints as 1, and the default -1 leaves the number out, as the structural stages
    // need.
    if (combination >= 0) {
        text += std::to_string(combination + 1);
    }
}

void solverWriteRunText(const FennicData& data, const char* phase, int combination, int run) {
    // The suffix is appended to a freshly rebuilt text. Without the rebuild, the -kv run would
    // carry the +kv suffix as well.
    solverWriteText(data, phase, combination);
    solverProgressText() += iTranslate(run == 0 ? " con sisma (+kv)" : " con sisma (-kv)");
}

// Reports a code: its message, type and flag, with the progress text as the title.
void solverReport(const FennicData& data, FennicCode code) {
    mCodeDescription d;
    solverCodeDescription(code, d);
    // The title is read at the moment of the call, so the progress text must already name the
    // combination or stage the code belongs to.
    data.callStatusCallback(d.Type, solverProgressText(), d.Text, d.Flag);
}

using SolverRunExecutor = std::function<FennicCode(int run, const mCombFramework& comb, mCombResults& entry)>;

// The frame of a per-combination phase. `count` is the number the sequence announces.
FennicCode solverCombinationFrame(const FennicData& data, const std::vector<mCombFramework>& combinations,
                                  FennicRunLists& runs, const char* phase, bool (mCombFramework::*flag)() const,
                                  int count, const SolverRunExecutor& executor) {
    // The counter is shared by all sequences, so it has to return to 0 before Begin or the steps
    // would continue from the previous phase.
    solverStepCounter() = 0;
    data.callSolverBegin(count);
    FennicCode last = FENNIC_DONE;
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        const mCombFramework& comb = combinations[i];
        const int index = static_cast<int>(i);
        // Written before the validity tests, so that a report on a skipped combination carries
        // that combination's number and not the previous one's.
        solverWriteText(data, phase, index);
        if (!(comb.*flag)()) {
            continue;
        }
        // A rejected combination is reported and passed over without touching last, so the
        // returned code comes from executors only. Its result entries also stay as they were.
        if (!comb.getIsvalid()) {
            solverReport(data, FENNIC_ERR_INVALID_COMBINATION);
            continue;
        }
        // The spectrum is examined for seismic combinations only; for the other types its contents
        // cannot cause a skip.
        if (solverIsSeismic(comb) && !comb.Spettro.getIsvalid(true)) {
            solverReport(data, FENNIC_ERR_INVALID_SPECTRUM);
            continue;
        }
        // solve has already sized the outer list, but a driver called on its own may receive a
        // shorter one. It grows here before the reference below is taken, since growing the vector
        // afterwards could leave that reference dangling.
        if (i >= runs.size()) {
            runs.resize(i + 1);
        }
        std::vector<mCombResults>& entries = runs[i];
        // Resizing keeps the entries already there, so what earlier phases stored for the same run
        // survives: a seismic combination gets entries 0 and 1, any other just entry 0.
        entries.resize(static_cast<std::size_t>(solverRunCount(comb)));
        for (int r = 0; r < solverRunCount(comb); ++r) {
            if (solverIsSeismic(comb)) {
                solverWriteRunText(data, phase, index, r);
            }
            data.callSolverStep(solverStepCounter(), solverProgressText());
            // Each run overwrites last, so a failure in run 0 followed by a success in run 1
            // returns the success. The failure is visible only through its own status message.
            last = executor(r, comb, entries[static_cast<std::size_t>(r)]);
            solverReport(data, last);
        }
    }
    // Reached even when every combination was skipped, so each Begin has its End.
    data.callSolverEnd();
    return last;
}

// 1 + 4 per flagged seismic combination + 2 per other flagged combination.
int solverFrameCount(const std::vector<mCombFramework>& combinations, bool (mCombFramework::*flag)() const) {
    // With two flagged seismic combinations and one flagged static one the result is 1 + 4 + 4 + 2
    // = 11. Validity is not considered, so a combination that is later skipped still counts.
    int n = 1;
    for (const mCombFramework& c : combinations) {
        if ((c.*flag)()) {
            n += solverIsSeismic(c) ? 4 : 2;
        }
    }
    return n;
}

// Trial circles of one run: per centre trunc(|max − min| / step) + 1. A step that is not
// positive (the executor reports 27 for it) counts one circle per centre.
int solverCirclesPerRun(const FennicData& data) {
    const mCentersGrid& grid = data.Options.CentersGrid;
    const double step = data.Options.getStepradius();
    // The three lists are read in parallel by index, so only the positions present in all of them
    // are counted.
    const std::size_t centres = std::min({grid.Centres.size(), grid.MinRadii.size(), grid.MaxRadii.size()});
    int circles = 0;
    for (std::size_t k = 0; k < centres; ++k) {
        const double span = std::abs(grid.MaxRadii[k] - grid.MinRadii[k]);
        // Radii 5 and 8 with step 0.5 give 3 / 0.5 = 6 steps and so 7 circles, both ends included.
        // With step 0.7 the quotient 4.28 truncates to 4, giving 5 circles.
        const double steps = step > 0.0 ? span / step : 0.0;
        // Converting a NaN, infinite or too large double to int is undefined in C++, so such a
        // quotient is replaced by 0 steps before the cast and the centre counts one circle.
        circles += (std::isfinite(steps) && steps < 1e9 ? static_cast<int>(steps) : 0) + 1;
    }
    return circles;
}

// The frame of a service phase: one run per qualifying combination, after its action diagrams.
FennicCode solverServiceFrame(const FennicData& data, const std::vector<mCombFramework>& combinations,
                              mResults& results, const char* phase, bool (mCombFramework::*flag)() const,
                              const std::function<bool(int type)>& counts,
                              const std::function<bool(int type)>& qualifies, bool stress) {
    solverStepCounter() = 0;
    int count = 1;
    for (const mCombFramework& c : combinations) {
        // The count uses counts while the loop below uses qualifies. The two may differ, so the
        // announced number can include combinations that get no check.
        if ((c.*flag)() && counts(c.getTypeComb())) {
            count += 2;
        }
    }
    data.callSolverBegin(count);
    FennicCode last = FENNIC_DONE;
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        const mCombFramework& comb = combinations[i];
        solverWriteText(data, phase, static_cast<int>(i));
        if (!(comb.*flag)() || !qualifies(comb.getTypeComb())) {
            continue;
        }
        // The checks need the reinforcement designed by sollPhaseExec. When that design did not
        // run, each qualifying combination is reported and skipped, while the loop goes on.
        if (!results.Reinforcements.getIsCdExecute()) {
            solverReport(data, FENNIC_ERR_NO_REINFORCEMENT);
            continue;
        }
        if (!comb.getIsvalid()) {
            solverReport(data, FENNIC_ERR_INVALID_COMBINATION);
            continue;
        }
        if (i >= results.CombResults.size()) {
            results.CombResults.resize(i + 1);
        }
        std::vector<mCombResults>& entries = results.CombResults[i];
        // Service checks have a single run, so the list is cut or extended to one entry. An
        // existing entry 0 keeps the results of the earlier phases.
        entries.resize(1);
        mCombResults& entry = entries.front();
        data.callSolverStep(solverStepCounter(), solverProgressText());
        // The stress and crack checks each own a set of diagrams, so recomputing the actions here
        // leaves the entry's main StrVerify, which belongs to the internal-actions phase,
        // untouched.
        mStrVerify& diagrams = stress ? entry.StressLimVerify.StrVerify : entry.CrackVerify.StrVerify;
        // The diagrams are computed afresh: the computation appends to its records.
        diagrams.clear();
        // Without the combination's internal actions there is nothing to check: their code is
        // reported in place of the check's.
        const FennicCode actions = sollCombExec(0, data, comb, diagrams);
        if (actions != FENNIC_DONE) {
            // Unlike the skips above, a failure here does become the phase's code, since an
            // executor ran and returned it.
            last = actions;
            solverReport(data, last);
            continue;
        }
        last = stress ? stressLimVerExec(comb.getTypeComb(), data, entry, results.Reinforcements)
                      : crackVerExec(comb.getTypeComb(), data, entry, results.Reinforcements);
        solverReport(data, last);
    }
    data.callSolverEnd();
    return last;
}

// One structural stage: counter 0, its text, Begin(count), one step, the stage, End, the report.
FennicCode solverStage(const FennicData& data, const char* phase, int count, const std::function<FennicCode()>& stage) {
    solverStepCounter() = 0;
    solverWriteText(data, phase);
    data.callSolverBegin(count);
    data.callSolverStep(solverStepCounter(), solverProgressText());
    const FennicCode code = stage();
    // The sequence is closed before the code is reported, so the status message arrives after End;
    // in the combination frames it arrives between Begin and End.
    data.callSolverEnd();
    solverReport(data, code);
    return code;
}

} // namespace

mCombFramework overturningCombination(const FennicData& data, const mCombFramework& comb) {
    // Works on a copy, so the raised coefficients stay within the overturning check and the
    // caller's combination keeps its own for the other phases.
    mCombFramework copy = comb;
    if (data.Options.DesignCode == 2) {
        const double kh = comb.Spettro.getKh();
        const double amax = comb.Spettro.getAmax();
        // A spectrum without a peak acceleration cannot raise anything: its kh and kv stay.
        if (amax != 0.0) {
            // With kh 0.10 and amax 0.25 the ratio is 1.5 · 0.10 / 0.25 = 0.6, so kh becomes 0.15
            // and kv 0.075. With kh 0.20 the ratio 1.2 is capped at 1, so kh becomes 0.25, the
            // peak itself, and kv 0.125.
            const double raised = std::min(1.0, 1.5 * kh / amax) * amax;
            copy.Spettro.setKh(raised);
            copy.Spettro.setKv(0.5 * raised);
        }
    }
    return copy;
}

FennicCode sollPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                         mResults& results) {
    FennicCode last = solverCombinationFrame(
        data, combinations, results.CombResults, ", Calcolo sollecitazioni, comb. ", &mCombFramework::getStrutturale,
        solverFrameCount(combinations, &mCombFramework::getStrutturale),
        [&](int r, const mCombFramework& comb, mCombResults& entry) {
            // The diagrams are computed afresh: the computation appends to its records.
            entry.StrVerify.clear();
            return sollCombExec(r, data, comb, entry.StrVerify);
        });

    const bool anyStructural = std::any_of(combinations.begin(), combinations.end(),
                                           [](const mCombFramework& c) { return c.getStrutturale(); });
    // Without a structural combination the envelope and the stages that depend on it are left out,
    // and the frame's FENNIC_DONE is returned.
    if (!anyStructural) {
        return last;
    }
    int diagrams = 0;
    for (const std::vector<mCombResults>& entries : results.CombResults) {
        for (const mCombResults& e : entries) {
            // Only diagrams that were really computed add to the count announced for the envelope,
            // and a seismic combination can add two, one per run.
            diagrams += e.StrVerify.getIsExecute() ? 1 : 0;
        }
    }
    last = solverStage(data, ", Inviluppo sollecitazioni ", diagrams, [&] { return envelopeExec(data, results); });

    // From here the flags in the results decide whether to go on, not the returned codes: the
    // design needs an executed envelope and a wall of type 0.
    if (!results.Envelope.getIsExecute() || data.Wall.getTypeWall() != 0) {
        return last;
    }
    last = solverStage(data, ", Calcolo armatura (per inviluppo sollecitazioni) ", 4, [&] {
        return reinfDesignExec(data, results.Envelope, results.Reinforcements);
    });
    // The structural check reads the designed reinforcement, so it runs only once the design has
    // set its flag; otherwise the design's code is the phase's.
    if (!results.Reinforcements.getIsCdExecute()) {
        return last;
    }
    last = solverStage(data, ", Verifica strutturale (per inviluppo sollecitazioni) ", 3, [&] {
        return strVerifyExec(data, results.Envelope, results.Reinforcements);
    });
    return last;
}

FennicCode overPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                         FennicRunLists& runs) {
    return solverCombinationFrame(data, combinations, runs, ", Verifica a ribaltamento, comb. ",
                                  &mCombFramework::getRibaltamento,
                                  solverFrameCount(combinations, &mCombFramework::getRibaltamento),
                                  [&](int r, const mCombFramework& comb, mCombResults& entry) {
                                      if (!solverIsSeismic(comb)) {
                                          return overCombExec(r, data, comb, entry);
                                      }
                                      // The raised combination goes to the executor alone. The
                                      // frame has already validated the original spectrum, and its
                                      // run count and texts rest on the original as well.
                                      const mCombFramework raised = overturningCombination(data, comb);
                                      return overCombExec(r, data, raised, entry);
                                  });
}

FennicCode slidPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                         FennicRunLists& runs) {
    return solverCombinationFrame(data, combinations, runs, ", Verifica a scorrimento, comb. ",
                                  &mCombFramework::getScorrimento,
                                  solverFrameCount(combinations, &mCombFramework::getScorrimento),
                                  [&](int r, const mCombFramework& comb, mCombResults& entry) {
                                      return slidCombExec(r, data, comb, entry);
                                  });
}

FennicCode limLoadPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                            FennicRunLists& runs) {
    // Both pile sub-phases announce this same count, each as a sequence of its own.
    const int count = solverFrameCount(combinations, &mCombFramework::getCaricoLimite);
    if (data.Wall.Pile.getHASpile()) {
        // Each run's code has been reported by the frame; the phase returns the last sub-phase's.
        static_cast<void>(solverCombinationFrame(data, combinations, runs, ", Verifica a carico limite verticale pali, comb. ",
                               &mCombFramework::getCaricoLimite, count,
                               [&](int r, const mCombFramework& comb, mCombResults& entry) {
                                   return limLoadVPileCombExec(r, data, comb, entry);
                               }));
        // The horizontal check works on the entries the vertical one has just filled, because the
        // frame's resize to an unchanged size preserves them.
        return solverCombinationFrame(data, combinations, runs, ", Verifica a carico limite orizzontale pali, comb. ",
                                      &mCombFramework::getCaricoLimite, count,
                                      [&](int r, const mCombFramework& comb, mCombResults& entry) {
                                          return limLoadHPileCombExec(r, data, comb, entry);
                                      });
    }
    return solverCombinationFrame(data, combinations, runs, ", Verifica a carico limite, comb. ",
                                  &mCombFramework::getCaricoLimite, count,
                                  [&](int r, const mCombFramework& comb, mCombResults& entry) {
                                      return limLoadSurfCombExec(r, data, comb, entry);
                                  });
}

FennicCode globStabPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                             FennicRunLists& runs) {
    // The pile shear is prepared once, before the loop, and the same value serves every
    // combination and run. If that fails, no sequence is opened and no combination is checked.
    double v = 0.0;
    const FennicCode shear = pileShearPrepare(data, v);
    if (shear != FENNIC_DONE) {
        // The title names this check: the text the previous phase left behind belongs to another.
        solverWriteText(data, ", Verifica di stabilita' globale");
        solverReport(data, shear);
        return shear;
    }
    int count = 1;
    const int circles = solverCirclesPerRun(data);
    for (const mCombFramework& c : combinations) {
        if (c.getStabilitaGlobale()) {
            // With 7 circles per run, a seismic combination adds 14 and any other 7 to the initial
            // 1.
            count += solverRunCount(c) * circles;
        }
    }
    return solverCombinationFrame(data, combinations, runs, ", Verifica di stabilita' globale, comb. ",
                                  &mCombFramework::getStabilitaGlobale, count,
                                  [&](int r, const mCombFramework& comb, mCombResults& entry) {
                                      return globStabCombExec(r, data, v, comb, entry);
                                  });
}

FennicCode stressLimPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                              mResults& results) {
    // The same test serves for counting and for running, so here the two agree: types 2 and 4.
    const auto serviceType = [](int type) { return type == 2 || type == 4; };
    return solverServiceFrame(data, combinations, results, ", Verifica tensioni di esercizio, comb. ",
                              &mCombFramework::getTensioniesercizio, serviceType, serviceType, true);
}

FennicCode crackPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                          mResults& results) {
    const int code = data.Options.DesignCode;
    // Counting ignores the design code, whereas running depends on it. With code 1, a type 3
    // combination is counted but not checked; with a code other than 0 or 1 nothing is checked and
    // the phase returns FENNIC_DONE.
    const auto counted = [](int type) { return type == 3 || type == 4; };
    const auto qualifies = [code](int type) {
        if (code == 0) {
            return type == 3 || type == 4;
        }
        if (code == 1) {
            return type == 4;
        }
        return false;
    };
    return solverServiceFrame(data, combinations, results, ", Verifica a fessurazione, comb. ",
                              &mCombFramework::getFessurazione, counted, qualifies, false);
}

FennicCode dispPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                         FennicRunLists& runs) {
    return solverCombinationFrame(data, combinations, runs, ", Verifica spostamenti in elevazione, comb. ",
                                  &mCombFramework::getSpostamenti,
                                  solverFrameCount(combinations, &mCombFramework::getSpostamenti),
                                  [&](int r, const mCombFramework& comb, mCombResults& entry) {
                                      return dispCombExec(r, data, comb, entry);
                                  });
}

FennicCode execVerify(const FennicData& data, const std::vector<mCombFramework>& combinations, mResults& results) {
    // Taken again when solve is the caller, which the recursive mutex allows on the same thread; a
    // plain mutex would not.
    const std::lock_guard<std::recursive_mutex> hold(solverRunLock());
    // Every phase has reported each of its codes through the status messages and runs whatever
    // the phases before it returned; only the last phase's code is the solve's.
    static_cast<void>(sollPhaseExec(data, combinations, results));
    static_cast<void>(overPhaseExec(data, combinations, results.CombResults));
    static_cast<void>(slidPhaseExec(data, combinations, results.CombResults));
    static_cast<void>(limLoadPhaseExec(data, combinations, results.CombResults));
    static_cast<void>(globStabPhaseExec(data, combinations, results.CombResults));
    // For other wall types sollPhaseExec stops before the reinforcement design, so these two
    // checks would have nothing to work from.
    if (data.Wall.getTypeWall() == 0) {
        static_cast<void>(stressLimPhaseExec(data, combinations, results));
        static_cast<void>(crackPhaseExec(data, combinations, results));
    }
    return dispPhaseExec(data, combinations, results.CombResults);
}

FennicCode solve(const FennicData& data, const std::vector<mCombFramework>& combinations, mResults& results) {
    const std::lock_guard<std::recursive_mutex> hold(solverRunLock());
    // Run before any phase so that list i belongs to combination i and no list outlives a removed
    // combination. Lists that remain keep their contents.
    results.CombResults.resize(combinations.size());
    return execVerify(data, combinations, results);
}

} // namespace fennic
