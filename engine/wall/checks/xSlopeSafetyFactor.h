#pragma once
// Safety factor of one failure circle by the method of slices: the ordinary method
// (Fellenius) or Bishop's simplified method, with the surface loads on the ground, the loads
// on the wall, pore pressure below the water level and the seismic coefficients of the
// combination. Lengths in mm, forces in N, moments in N·mm.
//
// The values of every piece (weight, angles, pore pressure, loads) are stored in its
// xClipData, so that the worst circle can be reported and drawn.

#include "dastel_export.h"

#include "engine/wall/checks/xSlopeStripes.h"
#include "engine/wall/model/xCombFactors.h"
#include "engine/wall/model/xLoadComb.h"
#include "engine/wall/model/xLoads.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xSoil.h"

#include <cstdint>
#include <vector>

namespace dastel {

// One pass of the method: Fellenius, or Bishop with the factor F assumed in its term.
// Returns CalculateSF(Mdestab, Mstab).
DASTEL_EXPORT double calc_sfslope(const SlopePoint& O, double R, double s, double gammaW, double F, bool bishop,
                    const std::vector<xLoadCond>& conditions, const xLoadComb& comb, const xWaterTable& water,
                    xSliceStrips& slices, double& Mstab, double& Mdestab);
DASTEL_EXPORT double fellenius_new(const SlopePoint& O, double R, double s, double gammaW,
                     const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                     const xWaterTable& water, xSliceStrips& slices, double& Mstab, double& Mdestab);
// Iterates from F = 1 until two passes differ by at most 0.005, at most 101 passes.
DASTEL_EXPORT double bishop_new(const SlopePoint& O, double R, double s, double gammaW,
                  const std::vector<xLoadCond>& conditions, const xLoadComb& comb, const xWaterTable& water,
                  xSliceStrips& slices, double& Mstab, double& Mdestab);
// Formulation 0 Fellenius, 1 Bishop; any other sets code 33 and returns 0.
DASTEL_EXPORT double calcSafetyFactor_new(int formulation, SlopePoint O, double R, double s, double gammaW,
                            const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                            const xWaterTable& water, xSliceStrips& slices, DastelErrorType& err,
                            double& Mstab, double& Mdestab);
// Total vertical surface load on the slice of base piece b for side t; stores the four
// components and the hasLoad flag of t in b. 0, changing nothing, for a slice not right of
// the wall or without load conditions.
DASTEL_EXPORT double soil_LoadEffect_new(double s, const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                           sliceSeg& b, actType t);
// Moments of the wall loads about O: the resisting ones added to X, the magnitude of the
// driving ones to Y.
DASTEL_EXPORT void shpileLoadLoadEffect(const SlopePoint& O, double s, const std::vector<xLoadCond>& conditions,
                          const xLoadComb& comb, double& X, double& Y);

// The slices of one circle reduced to what the safety factor needs, independent of the
// combination, so that one cut serves every combination of a run.
struct DASTEL_EXPORT SlopeCircleSlices {
    struct Piece {
        int stripPiece = -1;   // index of the strip piece it was cut from
        bool submerged = false;
        double volume = 0.0;   // area × spacing
        double leverArmX = 0.0; // centre x − barycentre x
        double leverArmY = 0.0; // centre y − barycentre y
    };
    struct Slice {
        double width = 0.0;       // of the strip
        SlopePoint basePoint;     // of the lowest piece, whose base lies on the circle
        bool favourable = false;  // the centre lies right of the base
        double cosAlpha = 0.0, sinAlpha = 0.0, tanAbsAlpha = 0.0;
        double baseLength = 0.0;
        double porePressure = 0.0;
        double baseArmX = 0.0; // centre x − base point x
        std::size_t firstPiece = 0, endPiece = 0;
        // The shares of the base, each in one piece: one (the base piece, baseLength) where
        // the base lies in one piece; baseSum is their total length.
        std::size_t firstSegment = 0, endSegment = 0;
        double baseSum = 0.0;
    };
    // A share of a slice's base lying in one piece, with that piece's soil and pore pressure.
    struct Segment {
        int stripPiece = -1;
        double length = 0.0;
        double porePressure = 0.0;
    };
    // Reads the slices of the circle (O, R); the pieces must carry their strip piece index.
    void build(const SlopePoint& O, double R, double s, double gammaW, const xWaterTable& water,
               const xSliceStrips& slices);
    // The same from the strips themselves: each piece cut by the circle as
    // cutStripesWithCircle cuts it, giving the same numbers without building the slices.
    // False when the circle is to be rejected: a crossing above the centre, or (belowModel
    // set) an arc that runs below the soil of a strip, where its slice would have no base.
    bool cut(const SlopePoint& O, double R, double s, double gammaW, const xWaterTable& water,
             const xSliceStrips& strips);

    SlopePoint O;
    double R = 0.0;
    // Which of the base's functions the factors will read: the sine for the ordinary method,
    // tan|α| for Bishop's (both by default); the one not needed is left 0.
    bool needSine = true, needTangent = true;
    // Set by cut: the circle leaves the soil model below one of its strips.
    bool belowModel = false;
    std::vector<Slice> list;
    std::vector<Piece> pieces;
    std::vector<Segment> segments;

private:
    // One slice from its base's values (the pore pressure is that of a base in one piece).
    Slice& addSlice(double width, double baseLength, const SlopePoint& basePoint, bool submerged, double gammaW,
                    const xWaterTable& water);
    void addPiece(int stripPiece, bool submerged, double area, const SlopePoint& barycentre, double s);
    void addSegment(int stripPiece, double length, double porePressure);

    StripCutBuffers buffers;
    StripCut strip;
};

// The terms of Bishop's pass for each share of each slice's base (one per slice whose base
// lies in one piece) that do not depend on the assumed factor F, a list each: cos α,
// tan|α| tan φ, the cohesion force c b s (b the share's horizontal width), the friction force
// tan φ N, and whether the share bears (N > 0: every bit set).
struct DASTEL_EXPORT BishopTerms {
    std::vector<double> cosAlpha, tanProduct, cohesion, friction;
    std::vector<std::uint64_t> bearing;
};
// Σ R T over the slices for the assumed factor F, with m = cos α (1 + tan|α| tan φ / F) and
// T = cohesion / m, plus friction / m where the base bears, the moments summed in the order
// of the slices: two slices at a time in the vector unit where there is one.
DASTEL_EXPORT double bishopResistingMoment(const BishopTerms& terms, double R, double F);
// The same one slice after the other, the same numbers to the bit (the vector unit divides,
// multiplies and adds each lane as the scalar operations do, and the sum stays in order).
DASTEL_EXPORT double bishopResistingMomentScalar(const BishopTerms& terms, double R, double F);

// The soil of every strip piece factored for one combination, and the factor of a circle
// for that combination computed from its SlopeCircleSlices: the arithmetic of calc_sfslope
// in the same order, without writing into the pieces.
class DASTEL_EXPORT SlopeCombinationFactors {
public:
    // Numbers the strip pieces (sliceSeg::stripPiece) and factors their soil.
    SlopeCombinationFactors(xSliceStrips& strips, double s, const std::vector<xLoadCond>& conditions,
                            const xLoadComb& comb);
    // Lists a factor works in, kept by the caller from circle to circle so that they grow
    // once: per slice the vertical and the seismic force, and Bishop's terms.
    struct Scratch {
        std::vector<double> vertical, seismic;
        BishopTerms bishop;
    };
    // Fellenius (bishop false) or Bishop's iteration as bishop_new does it.
    double safetyFactor(const SlopeCircleSlices& circle, bool bishop, Scratch& scratch, double& Mstab,
                        double& Mdestab) const;

private:
    struct Soil {
        double unitWeight = 0.0, saturatedUnitWeight = 0.0; // acting
        double cohesion = 0.0, tanPhi = 0.0;                // resisting
    };
    // The resisting moment of the ordinary method's pass.
    double felleniusMoment(const SlopeCircleSlices& circle, const std::vector<double>& vertical,
                           const std::vector<double>& sumH) const;
    // Bishop's terms of every share of every slice's base.
    void bishopTerms(const SlopeCircleSlices& circle, const std::vector<double>& vertical, BishopTerms& t) const;

    double s;
    const std::vector<xLoadCond>& conditions;
    const xLoadComb& comb;
    std::vector<Soil> soil;
    double favourable, unfavourable, kh, kv;
};

// The total of the surface loads on the base piece's width, as soil_LoadEffect_new sums
// it, stored nowhere; loads receives the four components (uniform, strip, line, point).
DASTEL_EXPORT double soilLoadTotal(double s, const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                     const xClipData& clip, actType t, double loads[4]);
// The same for a slice of the given width whose base has its midpoint at basePoint.
double soilLoadTotal(double s, const std::vector<xLoadCond>& conditions, const xLoadComb& comb, double width,
                     const SlopePoint& basePoint, actType t, double loads[4]);

} // namespace dastel

using dastel::bishop_new;
using dastel::calc_sfslope;
using dastel::calcSafetyFactor_new;
using dastel::fellenius_new;
using dastel::shpileLoadLoadEffect;
using dastel::soil_LoadEffect_new;
