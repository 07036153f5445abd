#include "engine/wall/analysis/xSubgradeReactionModulus.h"
#include "engine/wall/model/xPhysicalConstants.h"

#include "engine/wall/analysis/xBearCapacity.h"
#include "engine/wall/analysis/xDesignSoil.h"

#include <algorithm>
#include <cmath>

namespace dastel {

double getDyLim(const NodeModulus& m) {
    // The soil in front of the wall gives no more than its passive pressure, whatever the
    // bearing capacity of a strip of the pile spacing would be: the ultimate rule is limited
    // by the passive pressure too (and so is the same as the rule of the smaller of both).
    switch (m.rule) {
    case xSpringInterval::QLIM_PASSIVE:
        return m.dyPass;
    case xSpringInterval::QLIM_ULTIMATE:
    default:
        return std::min(m.dyUlt, m.dyPass);
    }
}

double getKmolla(const NodeModulus& m, double u) {
    const double dyLim = getDyLim(m);
    return std::fabs(u) <= dyLim ? m.ks : m.ks * dyLim / std::fabs(u);
}

double getSoilPressure(const NodeModulus& m, double u) {
    const double dyLim = getDyLim(m);
    if (std::fabs(u) < dyLim)
        return m.ks * u;
    return u >= 0.0 ? m.ks * dyLim : -m.ks * dyLim;
}

DastelErrorType checkFiniteSpringLimits(const std::map<int, NodeModulus>& moduli, double* depth) {
    for (const auto& [node, m] : moduli) {
        if (std::isfinite(m.ks) && std::isfinite(m.dyUlt) && std::isfinite(m.dyPass))
            continue;
        if (depth)
            *depth = m.position;
        return DASTEL_ERR_SPRING_LIMIT_NOT_FINITE;
    }
    return DASTEL_OK;
}

} // namespace dastel

DASTEL_IO_DEFINE(xSubgradeReactionModulus)

namespace {

using dastel::kDepthTol;
using dastel::kWaterUnitWeight;

} // namespace

DastelErrorType xSubgradeReactionModulus::compute_SkSpring(
    int firstNode, formulType formulation, double seismic, const std::vector<xSpringInterval>& intervals,
    geoFactorType factorType, const std::vector<GeoCombFactor>& factors,
    const std::vector<xSoilLayer>& layers, double excavationDepth, double wallLength, double spacing,
    double dispLim, const arma::Col<double>::fixed<2>& seismicK, double frontAngle) {
    const double D = excavationDepth;
    const double L = wallLength;

    // The layers below the excavation level (the first of them starts at D, a split depth of
    // the stratigraphy) that start above the wall toe. When no layer starts at or below the
    // toe, the last one is taken too: the soil then ends at the toe.
    std::size_t first = layers.size();
    std::size_t end = layers.size();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const xSoilLayer& layer = layers[i];
        if (layer.getDepth() + layer.getThickness() < D + kDepthTol)
            continue;
        if (first == layers.size())
            first = i;
        if (layer.getDepth() >= L - kDepthTol) {
            end = i;
            break;
        }
    }
    if (first == layers.size())
        return DASTEL_OK;

    int node = firstNode;
    const double z0 = layers[first].getDepth();
    // Effective vertical stress at the top of the current layer: the weight of the processed
    // layers above it.
    double overburden = 0.0;
    for (std::size_t i = first; i < end; ++i) {
        const xSoilLayer& layer = layers[i];
        xBearCapacityData data;
        data.geom.setWidth(spacing);
        data.soil = layer.soil;
        data.soil.applyGeoFactors(factorType, factors);
        double gamma = data.soil.getUnitWeight();
        if (layer.getUnderWater()) {
            gamma = data.soil.getSaturatedUnitWeight() - kWaterUnitWeight;
            data.setUnderWater(true);
        }
        for (double p : layer.levels) {
            const double z = p - layer.getDepth();
            data.geom.setDepth(z);
            data.setDepthStress(overburden + z * gamma);
            xBearCapacityFound bearing;
            const DastelErrorType code = bearing.compute_BearCapacity(data);
            if (code != DASTEL_OK)
                return code;
            const xSpringInterval* interval = find_SprInterval(intervals, (p - z0) / (L - D));
            if (!interval)
                return DASTEL_ERR_ULTIMATE_PRESSURE_SETTINGS;
            NodeModulus m;
            m.rule = interval->rule;
            m.node = node;
            m.position = p;
            m.dyUlt = dispLim;
            m.ks = bearing.getLimitLoad_Nmmq() / dispLim * interval->coefficient;
            // A spring without stiffness carries no pressure; its limit displacement is 0. The
            // passive pressure is that of the ground in front as it lies (its inclination from
            // the wall's foot); the layer's own angle is the ground behind the wall.
            xBearCapacityData passive = data;
            passive.seismicCoeffs = dastel::layerSeismicCoeffs(seismicK, layer);
            m.dyPass = m.ks != 0.0 ? passive.getPassivePress(formulation, seismic, frontAngle) / m.ks : 0.0;
            moduli.insert_or_assign(node, m);
            ++node;
        }
        if (!layer.levels.empty())
            --node; // the last point of a layer is the first point of the next
        overburden += layer.getThickness() * gamma;
    }
    return DASTEL_OK;
}

void xSubgradeReactionModulus::Write(outstream& os) const {
    write_map(moduli, os);
}

void xSubgradeReactionModulus::Read(instream& is, int) {
    read_map(moduli, is);
}
