#pragma once
// The calculation entry of the cantilever-wall solver and its phase drivers.
//
// solve runs every phase over the combinations, in this fixed order: internal actions with the
// envelope, the reinforcement design and the structural check; overturning; sliding; bearing
// capacity (vertical then horizontal piles for a wall on piles, else the shallow foundation);
// global stability; for a wall of type 0 the service stresses and the cracking; displacements.
// A seismic combination (TypeComb 1) is run twice, +kv (run 0) then -kv (run 1).
//
// While it runs the solver reports through the callbacks of FennicData, on the calling thread:
// each phase, bearing-capacity sub-phase and structural stage is one progress sequence (Begin
// with a count, Steps with an index that restarts at 0 in every sequence and may exceed the count,
// End); each check run, each skipped combination (codes 40, 41, 105) and each structural stage
// sends one status message whose title is the progress text of the moment: the calculation's
// Name, the phase text and the combination number from 1, with " con sisma (+kv)" or
// " con sisma (-kv)" for a seismic run. No error stops a phase or the solve.
//
// One solve runs at a time in a process: solve and execVerify hold one library-wide lock for the
// whole run, so that a second thread's solve waits instead of sharing the step counter and the
// progress text.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/LoadData.h"
#include "engine/cantilever/data/ResultsRoot.h"

#include <vector>

namespace fennic {

using FennicRunLists = std::vector<std::vector<mCombResults>>;

// Sizes the per-combination result lists to the combinations (existing lists stay, missing ones
// are added empty, surplus ones removed), then runs execVerify. The results are not cleared
// otherwise: a caller that reuses a result object calls mResults::clear() first, or the envelope
// and design flags of the previous solve may gate the design and check stages. Returns the code
// of the last displacement check that ran (the -kv run of a seismic combination comes last), 0
// when none ran; the other phases report only through the status messages and the results.
FENNIC_EXPORT FennicCode solve(const FennicData& data, const std::vector<mCombFramework>& combinations,
                               mResults& results);

// The phases in their order, without the sizing; the displacement phase's code.
FENNIC_EXPORT FennicCode execVerify(const FennicData& data, const std::vector<mCombFramework>& combinations,
                                    mResults& results);

// The phase drivers; each returns the code of the last executor it ran, 0 when none ran.
FENNIC_EXPORT FennicCode sollPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                                       mResults& results);
FENNIC_EXPORT FennicCode overPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                                       FennicRunLists& runs);
FENNIC_EXPORT FennicCode slidPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                                       FennicRunLists& runs);
FENNIC_EXPORT FennicCode limLoadPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                                          FennicRunLists& runs);
FENNIC_EXPORT FennicCode globStabPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                                           FennicRunLists& runs);
FENNIC_EXPORT FennicCode stressLimPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                                            mResults& results);
FENNIC_EXPORT FennicCode crackPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                                        mResults& results);
FENNIC_EXPORT FennicCode dispPhaseExec(const FennicData& data, const std::vector<mCombFramework>& combinations,
                                       FennicRunLists& runs);

// The combination the overturning check runs with for a seismic run: with design code 2 the
// spectrum's kh becomes min(1, 1.5 kh/Amax) · Amax and kv half of it; a spectrum with Amax 0
// keeps its kh and kv. Any other design code leaves the combination unchanged.
FENNIC_EXPORT mCombFramework overturningCombination(const FennicData& data, const mCombFramework& comb);

} // namespace fennic
