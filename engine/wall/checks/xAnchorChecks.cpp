/*
 * Checks the anchors of a wall against tendon strength and against pull-out of the bulb, for the
 * combinations that have the check active. Both designs loop over the anchors and then the
 * combinations: the displacement of the anchor's node gives a force through the FEM anchor of the
 * same index, the prestress is added, and the sum is compared with the resistance as a safety
 * factor. For pull-out, buildBulb must first cut the bulb into pieces, with stresses from
 * verticalStressAt, before _check adds up their strengths. The first error code ends a check.
 */
#include "engine/wall/checks/xAnchorChecks.h"
#include "engine/wall/model/xPhysicalConstants.h"

#include "engine/utilities/Geometry.h"
#include "engine/wall/analysis/xFemAnchor.h"
#include "engine/wall/model/xAnchor.h"
#include "engine/wall/model/xAnchorResults.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/model/xTolerances.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using dastel::kWaterUnitWeight;

using Point = arma::Col<double>::fixed<2>;

Point point(double x, double y) {
    Point p;
    p(0) = x;
    p(1) = y;
    return p;
}

} // namespace

namespace dastel {

// Effective vertical stress at (x, y): a vertical segment runs up from the point, and each layer
// it crosses adds the weight of its part above the point. The index of the layer holding the point
// comes back in layer, or -1 when none does, which buildBulb turns into an error.
double verticalStressAt(double x, double y, const std::vector<GeoCombFactor>& geoFactors,
                        const xWaterTable& water, const std::vector<xBoundSoilLayer>& layers, int& layer) {
    const xTolerances* tol = getTolerances();
    const Point P = point(x, y);
    const Point top = point(x, y + 1e7);
    // Without a water table the level lies far below any soil, so every layer counts with its dry
    // weight.
    const double w = water.getIsDefined() ? water.getLivelloMonte() : -1e99;
    layer = -1;
    double sigma = 0.0;
    std::vector<Point> crossings;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        // A layer the vertical above the point does not reach lies below it; the layers may be
        // listed in any order, so the others are still looked at.
        if (!pellik::linepolyIntersectSorted(P, top, tol->linePoly1, tol->linePoly2, layers[i].polygons,
                                             crossings))
            continue;
        // A copy, so the partial factors do not reach the input layers and cannot be applied
        // twice.
        xSoilProps soil = layers[i].soil;
        soil.applyGeoFactors(GEO_FACTOR_RESISTANCE, geoFactors);
        double ytop = crossings.front()(1);
        double ybot = ytop;
        for (const Point& c : crossings) {
            ytop = std::max(ytop, c(1));
            ybot = std::min(ybot, c(1));
        }
        // One crossing means the segment starts inside the layer and meets only its upper
        // boundary, so the layer counts down to the point itself.
        if (crossings.size() == 1)
            ybot = y;
        // The margin lets a point on a boundary belong to a layer. Where two layers share that
        // boundary, the one listed last is taken.
        if (ybot - 1e-6 <= y && y <= ytop + 1e-6)
            layer = static_cast<int>(i);
        if (y < ytop) {
            // b is the bottom of the part that counts and s the level where dry weight changes to
            // submerged weight. With ytop 0, ybot -4000, y -3000 and water at -1000, b is -3000
            // and s is -1000: 1000 dry and 2000 submerged. With water at -3500, s is raised to b
            // and all 3000 count as dry.
            const double b = std::max(y, ybot);
            double s = ybot >= w ? ybot : (w <= ytop ? w : ytop);
            s = std::max(s, b);
            sigma += (ytop - s) * soil.getUnitWeight() +
                     (s - b) * (soil.getSaturatedUnitWeight() - kWaterUnitWeight);
        }
    }
    return sigma;
}

} // namespace dastel

// --- tendon ----------------------------------------------------------------------------------

DastelErrorType xStrAnchorCombRes::getStructaralResistance(const xAnchor& anchor, double& Rd) {
    const xTolerances* tol = getTolerances();
    Rd = 0.0;
    const double gammaS = anchor.settings.getGammaS();
    if (std::fabs(gammaS) < tol->zero)
        return DASTEL_ERR_STEEL_PARTIAL_FACTOR_ZERO;
    const double A = std::numbers::pi * anchor.getcableDiam() * anchor.getcableDiam() * 0.25;
    if (std::fabs(A) < tol->area)
        return DASTEL_ERR_ANCHOR_AREA_ZERO;
    // A cable diameter of 30 gives A of about 706.9; with an Fyk of 500 and a gammaS of 1.15, Rd
    // is about 307,300. On either error above, Rd stays 0.
    Rd = A * anchor.settings.getFyk() / gammaS;
    return DASTEL_OK;
}

// The error code is returned only after the fields are filled, so a failed record carries Rd = 0.
// The design drops such a record.
DastelErrorType xStrAnchorCombRes::check(double Fd_, const xAnchor& anchor) {
    headDepth = anchor.headDepth;
    const DastelErrorType code = getStructaralResistance(anchor, Rd);
    Fd = Fd_;
    sf = CalculateSF(Fd, Rd);
    return code;
}

DastelErrorType xStructuralAnchorDesign::check(const xSheetpilingData& data,
                                               const std::vector<info_Fem_anchor>& femAnchors,
                                               const std::vector<xCombResults>& combResults) {
    // femAnchors[i] is read as the FEM side of data.anchors[i], so both lists need the same length
    // and order.
    if (femAnchors.size() != data.anchors.size())
        return DASTEL_ERR_ANCHORED_NODE_COUNT;
    for (std::size_t i = 0; i < data.anchors.size(); ++i) {
        const xAnchor& anchor = data.anchors[i];
        xStrAnchorResults results;
        for (std::size_t j = 0; j < data.loadCombs.size(); ++j) {
            const xLoadComb& comb = data.loadCombs[j];
            if (!comb.checkActive(CHECK_ANCHOR_STRUCTURAL))
                continue;
            // The caller pairs every combination with a result; a missing one is not read.
            if (j >= combResults.size())
                return DASTEL_ERR_RESULT_COUNT;
            xStrAnchorCombRes record;
            record.setCheckID(anchor.getIdObj(), comb.getcombIndex(), comb.getCombName());
            double ua = 0.0, ut = 0.0, r = 0.0;
            if (!combResults[j].femResults.getDispNode(femAnchors[i].node, ua, ut, r))
                return DASTEL_ERR_FEM_NODE_NOT_FOUND;
            // The FEM force comes from the node's displacements alone; the prestress is added to
            // it in the next step to give the design force.
            const double F = femAnchors[i].get_Force(ua, ut);
            const DastelErrorType code = record.check(anchor.getPreStress() + F, anchor);
            if (code != DASTEL_OK)
                return code;
            results.combList.push_back(std::move(record));
        }
        // An anchor without a combination active for this check gets no entry, so an index in
        // anchorList need not be the index of the anchor in the input.
        results.computeSfMin();
        if (!results.combList.empty())
            anchorList.push_back(std::move(results));
    }
    return DASTEL_OK;
}

// --- pull-out --------------------------------------------------------------------------------

DastelErrorType xGeoAnchorCombRes::buildBulb(const xAnchor& anchor, const xWaterTable& water,
                                             const std::vector<xBoundSoilLayer>& layers,
                                             const xAnchorPartialFactors& pf) {
    const xTolerances* tol = getTolerances();
    const Point H = point(0.0, -anchor.headDepth);
    // Unit vector along the anchor. The angle is negated because y points upwards, so a positive
    // angle leads down from the head.
    const Point u = point(std::cos(-anchor.getAngleRad()), std::sin(-anchor.getAngleRad()));
    const Point P1 = H + anchor.getFreeLength() * u;
    const Point P2 = H + (anchor.getFreeLength() + anchor.getBulbLength()) * u;

    // The bulb's ends, its crossings with the boundaries of every layer and with the water level
    // behind the wall, in order along the bulb. Inside each piece the soil is one and σ'v is linear
    // along the bulb, so the stress at the piece's middle is its mean: a piece across the water
    // level would take the dry gradient below it and overstate the resistance.
    std::vector<Point> points{P1, P2};
    std::vector<Point> crossings;
    for (const xBoundSoilLayer& layer : layers) {
        pellik::linepolyIntersectSorted(P1, P2, tol->linePoly1, tol->linePoly2, layer.polygons, crossings);
        points.insert(points.end(), crossings.begin(), crossings.end());
    }
    if (water.getIsDefined()) {
        const double w = water.getLivelloMonte();
        // Only a bulb with its ends strictly on opposite sides of the level is cut, which also
        // keeps the divisor below from being zero. With ends at -2000 and -5000 and water at
        // -3000, t is 1000/3000, a third of the way from P1.
        if ((P1(1) - w) * (P2(1) - w) < 0.0) {
            const double t = (P1(1) - w) / (P1(1) - P2(1));
            points.push_back(P1 + t * (P2 - P1));
        }
    }
    // u has length 1, so this is the distance from P1 along the bulb.
    const auto along = [&](const Point& p) { return arma::dot(p - P1, u); };
    std::sort(points.begin(), points.end(), [&](const Point& a, const Point& b) { return along(a) < along(b); });

    // A point as far along the bulb as the last one kept (a boundary shared by two layers, a bulb
    // end on a boundary) is the same point.
    std::vector<Point> kept{points.front()};
    for (std::size_t i = 1; i < points.size(); ++i)
        if (along(points[i]) - along(kept.back()) > tol->samePoint)
            kept.push_back(points[i]);

    // Each pair of neighbouring points bounds one piece. A bulb without length keeps a single
    // point and gives no piece, which _check reports as a missing bulb. The pieces are added to
    // bulbs without emptying it, so a record takes one call.
    for (std::size_t i = 1; i < kept.size(); ++i) {
        const Point& A = kept[i - 1];
        const Point& B = kept[i];
        const Point M = (A + B) * 0.5;
        int k = -1;
        const double sigma = dastel::verticalStressAt(M(0), M(1), pf.geoFactors, water, layers, k);
        if (k == -1)
            return DASTEL_ERR_NO_LAYER_INTERSECTION;
        xBulbAnchor piece;
        piece.soil = layers[static_cast<std::size_t>(k)].soil;
        // The anchor's own adhesion and friction replace those of the layer before the partial
        // factors and the soil coefficient are applied, so both steps work on the values the piece
        // really uses.
        if (!anchor.settings.getuse_soil()) {
            piece.soil.setAdhesion(anchor.settings.getadesione());
            piece.soil.setInterfaceFriction(anchor.settings.getattrito());
        }
        // Lateral surface of the piece: a length of 2000 and a bulb diameter of 150 give about
        // 942,500.
        piece.set_Area(arma::norm(B - A) * std::numbers::pi * anchor.getbulbDiam());
        piece.setAlphaD(anchor.getAlphaD());
        piece.soil.applyGeoFactors(GEO_FACTOR_RESISTANCE, pf.geoFactors);
        piece.calcSoilCoeff(anchor.settings.getSoilCoeffType());
        piece.setDepthStress(sigma);
        bulbs.push_back(std::move(piece));
    }
    return DASTEL_OK;
}

DastelErrorType xGeoAnchorCombRes::_check(double Fd_, const xAnchor& anchor,
                                          const xAnchorPartialFactors& pf) {
    headDepth = anchor.headDepth;
    if (bulbs.empty())
        return DASTEL_ERR_ANCHOR_BULB_MISSING;
    if (std::fabs(pf.gammaPullOut) < getTolerances()->zero)
        return DASTEL_ERR_PULLOUT_FACTOR_ZERO;
    double R = 0.0;
    for (const xBulbAnchor& piece : bulbs)
        R += piece.anchorageStrength();
    const xAnchorSettings& s = anchor.settings;
    // The correlation factors default to 0: an unset one would make the resistance infinite,
    // which the safety factor reads as a pass.
    const double xi = s.get_ValueType() == CSI_MEAN ? s.getCsi3() : s.getCsi4();
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values.
    if (!(xi > 0.0) || !std::isfinite(xi))
        return DASTEL_ERR_CORRELATION_FACTOR_ZERO;
    R /= xi;
    // For example, a summed strength of 600,000 with xi 1.5 and a pull-out factor of 1.2 gives
    // 400,000 and then Rd of about 333,300.
    Rd = R / pf.gammaPullOut;
    Fd = Fd_;
    sf = CalculateSF(Fd, Rd);
    return DASTEL_OK;
}

DastelErrorType xGeotechnicalAnchorDesign::check(const xSheetpilingData& data,
                                                 const std::vector<info_Fem_anchor>& femAnchors,
                                                 const std::vector<xCombResults>& combResults) {
    // Results are paired with combinations by index. This comes before the test for anchors, so a
    // mismatch is reported even for a wall without any.
    if (combResults.size() != data.loadCombs.size())
        return DASTEL_ERR_RESULT_COUNT;
    if (data.anchors.empty())
        return DASTEL_OK;
    for (std::size_t i = 0; i < data.anchors.size(); ++i) {
        const xAnchor& anchor = data.anchors[i];
        xGeoAnchorResults results;
        for (std::size_t j = 0; j < data.loadCombs.size(); ++j) {
            const xLoadComb& comb = data.loadCombs[j];
            if (!comb.checkActive(CHECK_ANCHOR_PULLOUT))
                continue;
            xGeoAnchorCombRes record;
            record.setCheckID(anchor.getIdObj(), comb.getcombIndex(), comb.getCombName());
            record.headDepth = anchor.headDepth;
            xAnchorPartialFactors pf;
            pf.geoFactors = comb.geoFactors;
            const auto factor = comb.ulsFactors.find(ULS_ANCHORS);
            // A combination that lists no factor for anchors leaves the resistance unreduced.
            pf.gammaPullOut = factor != comb.ulsFactors.end() ? factor->second : 1.0;
            // The bulb's geometry is the same for every combination, but its stresses and
            // strengths carry the combination's soil factors, so it is built anew for each record.
            DastelErrorType code = record.buildBulb(anchor, data.waterTable, data.soilLayers, pf);
            if (code != DASTEL_OK)
                return code;
            // The FEM anchors are not matched against the anchors by this check.
            if (i >= femAnchors.size())
                return DASTEL_ERR_ANCHORED_NODE_COUNT;
            double ua = 0.0, ut = 0.0, r = 0.0;
            if (!combResults[j].femResults.getDispNode(femAnchors[i].node, ua, ut, r))
                return DASTEL_ERR_FEM_NODE_NOT_FOUND;
            const double F = femAnchors[i].get_Force(ua, ut);
            if ((code = record._check(anchor.getPreStress() + F, anchor, pf)) != DASTEL_OK)
                return code;
            results.combList.push_back(std::move(record));
        }
        results.computeSfMin();
        if (!results.combList.empty())
            anchorList.push_back(std::move(results));
    }
    return DASTEL_OK;
}
