#pragma once
// The serviceability checks of the stem and of the foundation for one combination: the crack
// check (crack width against the limit of the combination type) and the stress-limitation check
// (concrete and steel stresses against their limits). Each cuts eleven sections along its element
// from the combination's own action diagrams (those in the check's StrVerify), builds each section
// from the designed reinforcement and the design criteria, and applies the section mechanics of
// ServiceSection.h. Diagram forces in daN and moments in daN·m; the sections in mm, N and MPa.
//
// The criteria's strengths and moduli are in daN/cm² (× 0.1 gives MPa); the user stress limits
// are taken as MPa as they stand.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/ResultsRoot.h"

namespace fennic {

// The stress limits of the combination type: rare (2) SigmaC_lim = Reduction · K1 · fck and
// SigmaS_lim = K3 · fyk; quasi-permanent (4) SigmaC_lim = Reduction · K2 · fck with SigmaS_lim as
// it was; 102 for any other type.
FENNIC_EXPORT FennicCode getStressLimitation(int combinationType, const double& fck, const double& fyk,
                                             const mStressLimitationSet& factors, mStressLimitation& limits);

// The crack check of the stem into results.CrackVerify.Stem: 93 satisfied (every section's
// allowed over computed crack width at least 1), 94 not satisfied, or an error (28, 29, 45, 55,
// 103, 104, 106, 107, 109).
FENNIC_EXPORT FennicCode stemCrackVerExec(int combinationType, const FennicData& data,
                                          const mCantStemReinf& reinforcement, mCombResults& results);
// The crack check of heel and toe into results.CrackVerify.Fond: 95, 96 or an error (28, 45, 54,
// 55, 103, 104, 106, 107, 109); 95 with no sections for a wall without heel and toe.
FENNIC_EXPORT FennicCode fondCrackVerExec(int combinationType, const FennicData& data,
                                          const mFondReinf& reinforcement, mCombResults& results);
// The stress check of the stem into results.StressLimVerify.Stem: 85, 86, or an error (28, 29,
// 45, 55, 102, 108).
FENNIC_EXPORT FennicCode stemStressLimVerExec(int combinationType, const FennicData& data,
                                              const mCantStemReinf& reinforcement, mCombResults& results);
// The stress check of heel and toe into results.StressLimVerify.Fond: 87, 88 or an error (28, 45,
// 54, 55, 102, 108).
FENNIC_EXPORT FennicCode fondStressLimVerExec(int combinationType, const FennicData& data,
                                              const mFondReinf& reinforcement, mCombResults& results);

// The crack phase of one combination: the stem check, one progress step, the foundation check,
// one progress step. A check left out by its criteria (Escludiverificasls or
// Ecludicontrollofessurazione) counts as 101. 91 both satisfied, 97 only the foundation not, 98
// only the stem not, 92 neither; 101 when both are left out, the other part's code when one is;
// an error of either check at once.
FENNIC_EXPORT FennicCode crackVerExec(int combinationType, const FennicData& data, mCombResults& results,
                                      mReinforcements& reinforcements);
// The stress phase of one combination, the same way with Escludiverificasls or
// Escludilimstatotensione: 83, 89 (only the foundation not satisfied), 90 (only the stem), 84,
// 101, or an error; sets IsVerExecute of the reinforcements once both parts are through.
FENNIC_EXPORT FennicCode stressLimVerExec(int combinationType, const FennicData& data, mCombResults& results,
                                          mReinforcements& reinforcements);

} // namespace fennic
