// The vertical bearing capacity of the piles (classes in model/xBearCapacityPile.h).
#include "engine/wall/model/xPhysicalConstants.h"

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/model/xBearCapacityPile.h"
#include "engine/wall/model/xPoint2d.h"
#include "engine/wall/model/xSheetpiling.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/model/xTolerances.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using dastel::kWaterUnitWeight;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Effective unit weight of a layer: saturated less water under the water table.
double effectiveUnitWeight(const xSoilLayer& layer, const xSoilProps& soil) {
    return layer.getUnderWater() ? soil.getSaturatedUnitWeight() - kWaterUnitWeight : soil.getUnitWeight();
}

// Adhesion factor of a cohesive layer, cu in kPa.
double adhesionFactor(xtechPiles technology, double cu) {
    const bool first = technology == TECH_PILES_0;
    if (cu <= 25.0)
        return first ? 1.0 : 0.7;
    if (cu <= 70.0)
        return first ? 1.0 - 0.011 * (cu - 25.0) : 0.7 - 0.008 * (cu - 25.0);
    return first ? 0.5 : 0.35;
}

// Earth-pressure coefficient of the shaft in a frictional layer.
double shaftCoefficient(xtechPiles technology, bool dense) {
    switch (technology) {
    case TECH_PILES_0:
        return dense ? 3.0 : 1.0;
    case TECH_PILES_1:
        return dense ? 0.4 : 0.5;
    default:
        return dense ? 0.9 : 0.7;
    }
}

double ulsFactor(const xLoadComb& comb, checkUlsFactors group) {
    const auto it = comb.ulsFactors.find(group);
    return it != comb.ulsFactors.end() ? it->second : 1.0;
}

} // namespace

// --- one combination -------------------------------------------------------------------------

double xBearCapacityPile::computeNq(const xBearCapacityPileData& data, double phi) const {
    if (phi < 20.0)
        return (computeNq(data, 20.0) - 1.0) * phi / 20.0 + 1.0;
    const double D = data.getSection().getEqvDiam();
    const double r = std::max(4.0, data.getLength() / D);
    if (D < 600.0) {
        const double lnr = std::log(r);
        return std::exp(0.14506501 * phi - 0.30822131 - 0.81038184 * lnr + 0.016107 * phi * lnr);
    }
    return 1.038462 * r + 51.4769 - (0.056078 * r + 4.233764) * phi + (0.0006525 * r + 0.094698) * phi * phi;
}

double xBearCapacityPile::computeNc(const xBearCapacityPileData& data, double phi) const {
    if (phi < 20.0)
        return (computeNc(data, 20.0) - 9.0) * phi / 20.0 + 9.0;
    return (computeNq(data, phi) - 1.0) / std::tan(phi * std::numbers::pi / 180.0);
}

DastelErrorType xBearCapacityPile::computeResistances(const xBearCapacityPileData& data,
                                                      const xBearCapacityPileSettings& settings,
                                                      const xPilePartialFactors& pf) {
    if (data.layers.empty())
        return DASTEL_ERR_STRATIGRAPHY_INVALID;
    const xtechPiles technology = settings.getTechnologyType();

    // Base: the soil at the tip.
    xSoilProps base = data.layers.back().soil;
    base.applyGeoFactors(GEO_FACTOR_RESISTANCE, pf.geoFactors);
    double phiB = base.getInternalFriction() * kRadToDeg;
    if (settings.getApplyKishida())
        phiB = technology == TECH_PILES_0 ? (phiB + 40.0) * 0.5 : phiB - 3.0;
    Nq = computeNq(data, phiB);
    Nc = computeNc(data, phiB);

    DepthStress = data.getTopStress();
    for (const xSoilLayer& layer : data.layers) {
        xSoilProps soil = layer.soil;
        soil.applyGeoFactors(GEO_FACTOR_RESISTANCE, pf.geoFactors);
        DepthStress += layer.getThickness() * effectiveUnitWeight(layer, soil);
    }
    Plim = (base.getCohesion() * Nc + DepthStress * Nq) * data.pile_Area();

    // Shaft: adhesion of cohesive layers, effective-stress friction of frictional ones.
    const double perimeter = data.pile_Perim();
    const double angleTol = getTolerances()->angle;
    Slim = 0.0;
    double sigma = data.getTopStress();
    for (const xSoilLayer& layer : data.layers) {
        xSoilProps soil = layer.soil;
        soil.applyGeoFactors(GEO_FACTOR_RESISTANCE, pf.geoFactors);
        double phi = soil.getInternalFriction();
        if (std::fabs(phi) < angleTol)
            phi = 0.0;
        const double c = soil.getCohesion();
        if (phi == 0.0) {
            const double alpha = adhesionFactor(technology, c * 1000.0);
            Slim += perimeter * layer.getThickness() * alpha * c;
            continue;
        }
        const double K = shaftCoefficient(technology, soil.getIsDense());
        const double gamma = effectiveUnitWeight(layer, soil);
        for (std::size_t i = 1; i < layer.levels.size(); ++i) {
            const double dz = layer.levels[i] - layer.levels[i - 1];
            const double dSigma = dz * gamma;
            Slim += 0.5 * perimeter * K * std::tan(phi) * (2.0 * sigma + dSigma) * dz;
            sigma += dSigma;
            DepthStress = sigma;
        }
    }
    return DASTEL_OK;
}

DastelErrorType xBearCapacityPile::check(const xBearCapacityPileData& data,
                                         const xBearCapacityPileSettings& settings,
                                         const xPilePartialFactors& pf) {
    const DastelErrorType code = computeResistances(data, settings, pf);
    if (code != DASTEL_OK)
        return code;
    Fd = data.getPileWeight() + data.getLoad();
    const double gammaS = pf.getGammaLatSurf(Fd);
    const double xi = settings.getValueType() == 0 ? settings.getCsi3() : settings.getCsi4();
    // The correlation factors default to 0: dividing by one that was never set would give an
    // infinite resistance, which the safety factor reads as a pass.
    if (!(xi > 0.0) || !std::isfinite(xi))
        return DASTEL_ERR_CORRELATION_FACTOR_ZERO;
    Rd = Slim / (gammaS * xi) + Plim / (pf.getGammaB() * xi);
    return DASTEL_OK;
}

// --- all combinations ------------------------------------------------------------------------

DastelErrorType xGeotechnicalPileDesign::check(const std::vector<xPoint2d>& nodes,
                                               const xSheetpilingData& data,
                                               const std::vector<xSoilLayer>& layers,
                                               const std::vector<xCombResults>& combResults) {
    if (!data.wall)
        return DASTEL_ERR_NO_PILE_WALL;
    const xSheetpiling_Props& props = *data.wall;
    const double L = props.getLength();
    const double D = props.getDepth();

    xBearCapacityPileData pile;
    pile.setLength(L - D);
    pile.setTopStress(0.0);

    const xBearCapacityPileSettings& settings = props.checkSettings.pileSettings;
    const auto* wall = dynamic_cast<const xPile_Sheetpiling*>(&props);
    const xCrossSecProp* section = wall ? wall->section.get() : nullptr;
    double area = 0.0; // of the pile's own section, for its weight
    if (const auto* circle = dynamic_cast<const xCircSecProp*>(section)) {
        pile.setSectionCirc(2.0 * circle->getRadius());
        area = std::numbers::pi * circle->getRadius() * circle->getRadius();
    } else if (const auto* rectangle = dynamic_cast<const xRectSecProp*>(section)) {
        pile.setSectionRect(rectangle->getWidth(), rectangle->getDepth(), settings.getDiamMethod());
        area = rectangle->getWidth() * rectangle->getDepth();
    } else {
        return DASTEL_ERR_SECTION_INVALID;
    }

    // The layers between the excavation and the toe, depths from the excavation level. The
    // bottom of a layer is a sum of two lengths: it may overshoot the toe by a rounding error.
    const double tol = getTolerances()->samePoint;
    for (const xSoilLayer& layer : layers) {
        if (layer.getDepth() < D)
            continue;
        if (layer.getDepth() + layer.getThickness() > L + tol)
            break;
        xSoilLayer copy = layer;
        copy.setDepth(layer.getDepth() - D);
        pile.layers.push_back(std::move(copy));
    }

    for (std::size_t j = 0; j < data.loadCombs.size(); ++j) {
        const xLoadComb& comb = data.loadCombs[j];
        if (!comb.checkActive(CHECK_PILE_BEARING))
            continue;
        // The caller pairs every combination with a result; a missing one is not read.
        if (j >= combResults.size())
            return DASTEL_ERR_RESULT_COUNT;

        // The axial reaction of the deepest node below the wall top that has one.
        double N = 0.0;
        double deepest = 0.0;
        for (const auto& [node, reaction] : combResults[j].femResults.reactions) {
            if (node < 0 || static_cast<std::size_t>(node) >= nodes.size())
                continue;
            const double y = nodes[static_cast<std::size_t>(node)].y;
            if (y > deepest) {
                deepest = y;
                N = reaction[0];
            }
        }
        pile.setLoad(-N);
        // The pile's own weight is a force, counted once: the axial force at the toe carries it
        // already when the combination loads the wall with its self weight.
        const bool selfWeightInFem = !comb.actions.empty() && comb.actions[0].getIsActive();
        pile.setPileWeight(selfWeightInFem ? 0.0 : props.material.getUnitWeight() * area * L);

        xPilePartialFactors pf;
        pf.geoFactors = comb.geoFactors;
        pf.setGammaB(ulsFactor(comb, ULS_PILE_BASE));
        pf.setGammaS(ulsFactor(comb, ULS_PILE_SHAFT_COMPRESSION));
        pf.setGammaST(ulsFactor(comb, ULS_PILE_SHAFT_TENSION));

        xBearCapacityPile record;
        record.setCheckID(wall ? wall->getIdObj() : -1, comb.getcombIndex(), comb.getCombName());
        const DastelErrorType code = record.check(pile, settings, pf);
        if (code != DASTEL_OK)
            return code;
        combList.push_back(std::move(record));
    }
    getSfMin(nullptr);
    return DASTEL_OK;
}
