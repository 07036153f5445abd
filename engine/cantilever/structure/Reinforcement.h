#pragma once
// Envelopes of the internal-action diagrams over all combinations, the design of the main bars
// of the stem and of the foundation slab from them, and the ultimate check of the designed bars
// at eleven sections of each element.
//
// Diagrams (structure/BeamDiagrams.h): stations from the element's free end, N positive in
// tension, V the transverse resultant from the free end, M its moment; forces in daN, moments in
// daN·m. The section capacities come from MuSezRett (capacity/SectionCapacity.h), which works in
// mm, N and MPa: the criteria's daN/cm² are multiplied by 0.1, the cover (cm) by 10, the axial
// force (daN) by 10. Bar spacings are in cm, multiples of 5; only the spacings (bar counts in the
// wall length L) are designed, the diameters come from the criteria. Of each bar group two bars
// are corner bars, so a count of n bars gives Nsup = Ninf = n − 2.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/ResultsRoot.h"

#include <vector>

namespace fennic {

// The envelope of diagrams of one length (that of the first): maxima never below 0, minima never
// above 0. Nothing happens when the flag is false or there is no diagram; otherwise both outputs
// are replaced. A shorter diagram is read only as far as it goes.
FENNIC_EXPORT void envelope(const bool& flag, const std::vector<std::vector<double>>& diagrams,
                            std::vector<double>& maximum, std::vector<double>& minimum);

// The envelopes of the stem (N, M, V) and of heel and toe (M, V) over every run whose diagrams
// were computed (mStrVerify::IsExecute), one progress step per run used. 56 when no run has
// diagrams; the envelope group's IsExecute tells the same.
FENNIC_EXPORT FennicCode envelopeExec(const FennicData& data, mResults& results);

// The largest multiple of 5 not above the spacing p (cm).
FENNIC_EXPORT double roundBarSpacing(double p);

// Designs the base bars of the stem (at the base, or at the end of the starter-bar zone with the
// starter bars designed at the base) and one common spacing of the foundation slab, each as the
// least bar count, from ceil(L·100/IntMax) in steps of StepArmatura up to floor(L·100/IntMin),
// whose capacity reaches the design moment (the last count when none does). Three progress
// steps. Codes: 37, 38 (criteria not valid, or a bar-count step below 1, or a least spacing below
// 5 cm, or a partial factor GAMMAC or GAMMAS not above 0), 45, 55, 56 (an envelope with fewer
// than two abscissas), 29 (the design abscissa below 0.41 m), 28, 32, 31, 33. The reinforcements
// are reset after the criteria pass; IsCdExecute is set only on success.
FENNIC_EXPORT FennicCode reinfDesignExec(const FennicData& data, const mEnvelopeGroup& envelopes,
                                         mReinforcements& reinforcements);

// Checks the designed stem bars at eleven sections from the head to the root: 67 when every
// capacity reaches its envelope moment, 68 otherwise, or 45, 55, 28, 29, 31, 32 (a designed
// spacing below 5 cm). IsExecute when the loop ran to its end.
FENNIC_EXPORT FennicCode cantStemVerify(const FennicData& data, const mEnvelopeGroup& envelopes,
                                        mCantStemReinf& stem);

// Checks the common foundation spacing at eleven sections of heel and toe: 69 satisfied, 70 not,
// or 45, 54, 55, 28, 33 (a designed spacing below 5 cm).
FENNIC_EXPORT FennicCode cantFondVerify(const FennicData& data, const mEnvelopeGroup& envelopes,
                                        mFondReinf& foundation);

// Both checks, one progress step after each: 65 both satisfied, 67 the stem only, 69 the
// foundation only, 66 neither; a check that did not run to its end returns its own code.
FENNIC_EXPORT FennicCode strVerifyExec(const FennicData& data, const mEnvelopeGroup& envelopes,
                                       mReinforcements& reinforcements);

} // namespace fennic
