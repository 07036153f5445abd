#include "engine/wall/analysis/xEarthPress.h"
#include "engine/wall/model/xPhysicalConstants.h"

#include "engine/utilities/Numeric.h"
#include "engine/wall/analysis/xDesignSoil.h"
#include "engine/wall/analysis/xEarthPressCoeff.h"

#include <algorithm>
#include <cmath>

namespace {

using dastel::kDepthTol;
using dastel::kWaterUnitWeight;
constexpr double kTinyLength = 2.220446049250313e-13;

arma::Col<double>::fixed<2> direction(const xPoint2d& start, const xPoint2d& end) {
    arma::Col<double>::fixed<2> d = end.getVec() - start.getVec();
    const double len = arma::norm(d);
    if (len < kTinyLength)
        return arma::Col<double>::fixed<2>(arma::fill::zeros);
    return d / len;
}

// The walk over the layers between zTop and zBottom: calls step(layer, soil) for each
// processed layer with its soil after the partial factors.
template <class Step>
void walkLayers(const std::vector<xSoilLayer>& layers, geoFactorType t,
                const std::vector<GeoCombFactor>& factors, double zTop, double zBottom, Step&& step) {
    for (const xSoilLayer& layer : layers) {
        if (layer.getDepth() >= zBottom - kDepthTol)
            break;
        if (layer.getDepth() + layer.getThickness() < zTop + kDepthTol)
            continue;
        xSoilProps soil = layer.soil;
        soil.applyGeoFactors(t, factors);
        step(layer, soil);
    }
}

double effectiveUnitWeight(const xSoilLayer& layer, const xSoilProps& soil, double kv) {
    const double gamma =
        layer.getUnderWater() ? soil.getSaturatedUnitWeight() - kWaterUnitWeight : soil.getUnitWeight();
    return gamma * (1.0 - kv);
}

} // namespace

DASTEL_IO_DEFINE(xLayerPress)

void xLayerPress::reset() {
    startPoint.zeros();
    endPoint.zeros();
    points.clear();
    resultantX = 0.0;
    resultantY = 0.0;
    resultantPos = 0.0;
}

void xLayerPress::computeResultant(double angle) {
    double R = 0.0, M = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double a = points[i - 1].x, p = points[i - 1].y;
        const double a2 = points[i].x, p2 = points[i].y;
        R += (p + p2) / 2.0 * (a2 - a);
        M += (2 * p * a + a * p2 + p * a2 + 2 * p2 * a2) * (a2 - a) / 6.0;
    }
    if (R != 0.0)
        resultantPos = M / R;
    else
        resultantPos = points.empty() ? 0.0 : (points.back().x + points.front().x) / 2.0;
    resultantX = -std::cos(angle) * R;
    resultantY = -std::sin(angle) * R;
}

xPoint2d xLayerPress::getGlobalPos(const double* a) const {
    const double s = a ? *a : resultantPos;
    const arma::Col<double>::fixed<2> p = startPoint.getVec() + s * direction(startPoint, endPoint);
    return xPoint2d(p(0), p(1));
}

double xLayerPress::getLocalPos(const xPoint2d& P) const {
    return arma::dot(P.getVec() - startPoint.getVec(), direction(startPoint, endPoint));
}

double xLayerPress::getPressAt(double a) const {
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i - 1].x <= a && a <= points[i].x)
            return pellik::linInterpol(a, points[i - 1].x, points[i].x, points[i - 1].y, points[i].y);
    return 0.0;
}

void xLayerPress::Write(outstream& os) const {
    startPoint.pub_write(os);
    endPoint.pub_write(os);
    write_vec_obj(points, os);
    os << resultantX << resultantY << resultantPos;
}

void xLayerPress::Read(instream& is, int) {
    startPoint.pub_read(is);
    endPoint.pub_read(is);
    read_vec_obj(points, is);
    is >> resultantX >> resultantY >> resultantPos;
}

void packLayerPress(std::vector<xLayerPress>& v) {
    if (v.size() < 2)
        return;
    for (xLayerPress& d : v)
        for (diag_Point& p : d.points)
            p.x -= d.startPoint.y;
    xLayerPress& first = v.front();
    first.endPoint = v.back().endPoint;
    for (std::size_t i = 1; i < v.size(); ++i)
        first.points.insert(first.points.end(), v[i].points.begin(), v[i].points.end());
    for (diag_Point& p : first.points)
        p.x += first.startPoint.y;
    first.computeResultant(0.0);
    v.resize(1);
}

DASTEL_IO_DEFINE(xEarthPress)

DastelErrorType xEarthPress::computeActiveEarthPress(geoFactorType t,
                                                     const std::vector<GeoCombFactor>& factors, double f,
                                                     formulType formulation, double theta,
                                                     const std::vector<xSoilLayer>& layers,
                                                     const arma::Col<double>::fixed<2>& k, double D, double s,
                                                     double zToe) {
    if (layers.empty())
        return DASTEL_OK;
    // The retained soil pushes with its active pressure down to the toe; the seismic pressure of
    // Wood's formulation is that of the retained height (the stress at the excavation level).
    return earthPressDiagrams(t, factors, f, formulation, theta, layers, k, s, true,
                              layers.front().getDepth() - 1000, std::max(D, zToe), D, layerPress);
}

DastelErrorType xEarthPress::compute_EarthPress(geoFactorType t, const std::vector<GeoCombFactor>& factors,
                                                double f, formulType formulation, double theta,
                                                const std::vector<xSoilLayer>& layers,
                                                const arma::Col<double>::fixed<2>& k, double s, bool active,
                                                double zTop, double zBottom, std::vector<xLayerPress>& out) {
    return earthPressDiagrams(t, factors, f, formulation, theta, layers, k, s, active, zTop, zBottom, zBottom,
                              out);
}

DastelErrorType xEarthPress::earthPressDiagrams(geoFactorType t, const std::vector<GeoCombFactor>& factors,
                                                double f, formulType formulation, double theta,
                                                const std::vector<xSoilLayer>& layers,
                                                const arma::Col<double>::fixed<2>& k, double s, bool active,
                                                double zTop, double zBottom, double zSeismic,
                                                std::vector<xLayerPress>& out) {
    const double sign = active ? 1.0 : -1.0;
    const formulType used = active ? formulation : FORMUL_COULOMB;
    const double kh = k(0), kv = k(1);

    // The vertical stress at zSeismic, for the uniform seismic pressure of the Wood formulation.
    double sigmaH = 0.0;
    if (used == FORMUL_WOOD) {
        walkLayers(layers, t, factors, zTop, zSeismic, [&](const xSoilLayer& layer, const xSoilProps& soil) {
            const double g = effectiveUnitWeight(layer, soil, kv);
            for (std::size_t j = 1; j < layer.levels.size(); ++j)
                sigmaH += g * (layer.levels[j] - layer.levels[j - 1]);
        });
    }

    // The vertical stress at the top of the current step: the weight of the column above it,
    // sum of gamma'·dz from the ground, on level and on sloping ground alike. The slope enters
    // through the coefficient only: K(beta)·gamma·z is the pressure of an infinite slope on a
    // vertical plane (Rankine's, parallel to the ground; Coulomb's wedge under the slope).
    double sigma = 0.0;
    // A coefficient that is not a number (ground steeper than the friction) stops the diagrams:
    // max(0, NaN) would turn it into no pressure at all.
    DastelErrorType code = DASTEL_OK;
    walkLayers(layers, t, factors, zTop, zBottom, [&](const xSoilLayer& layer, const xSoilProps& soil) {
        if (code != DASTEL_OK)
            return;
        xLayerPress d;
        d.startPoint = xPoint2d(0.0, -layer.getDepth());
        d.endPoint = xPoint2d(0.0, -(layer.getDepth() + layer.getThickness()));
        xDesignSoil designSoil(soil);
        const double beta = layer.getAngle();
        const double c = soil.getCohesion();
        const double g = effectiveUnitWeight(layer, soil, kv);
        // Below the water table the pseudo-static angle is the submerged soil's.
        const arma::Col<double>::fixed<2> kLayer = dastel::layerSeismicCoeffs(k, layer);
        const std::vector<double>& levels = layer.levels;
        if (levels.size() == 1)
            d.points.push_back(diag_Point(0.0, 0.0));
        for (std::size_t j = 0; j + 1 < levels.size(); ++j) {
            const double sigmaTop = sigma;
            const double sigmaBottom = sigma + g * (levels[j + 1] - levels[j]);
            sigma = sigmaBottom;
            double pTop = 0.0, pBottom = 0.0;
            if (used == FORMUL_WOOD) {
                const double K = designSoil.compute_Coeff(FORMUL_AT_REST, theta, beta, k, active);
                pTop = (K * sigmaTop + kh * sigmaH) * f;
                pBottom = (K * sigmaBottom + kh * sigmaH) * f;
            } else {
                const double K = designSoil.compute_Coeff(used, theta, beta, kLayer, active);
                if (!std::isfinite(K)) {
                    code = DASTEL_ERR_SLOPE_TOO_STEEP;
                    return;
                }
                const double cohesion = sign * 2.0 * c * std::sqrt(K);
                pTop = std::max(0.0, K * sigmaTop - cohesion) * f;
                pBottom = std::max(0.0, K * sigmaBottom - cohesion) * f;
            }
            d.points.push_back(diag_Point(levels[j] - layer.getDepth(), pTop * s));
            if (j + 2 == levels.size())
                d.points.push_back(diag_Point(levels[j + 1] - layer.getDepth(), pBottom * s));
        }
        d.computeResultant(used == FORMUL_RANKINE ? beta : soil.getInterfaceFriction() + theta);
        out.push_back(std::move(d));
    });
    return code;
}

void xEarthPress::Write(outstream& os) const {
    write_vec_obj(layerPress, os);
}

void xEarthPress::Read(instream& is, int) {
    read_vec_obj(layerPress, is);
}

DASTEL_IO_DEFINE(xHydrostaticPress)

int xHydrostaticPress::computeHydroPress(double wUp, double wDown, double f,
                                         const std::vector<xSoilLayer>& layers, double zToe, double s) {
    // Hydrostatic on either side, without the head lost by seepage under the wall: the
    // larger, conservative net pressure.
    const double wTop = std::min(wUp, wDown);
    auto net = [&](double p) {
        return (std::max(0.0, p - wUp) - std::max(0.0, p - wDown)) * s * kWaterUnitWeight * f;
    };
    // Water standing above the ground behind the wall (or in front of it) pushes on the wall
    // above the first layer too: one diagram from the higher level (the head at the highest)
    // down to the ground, with a point where the other level turns the net pressure.
    if (!layers.empty()) {
        const double ground = std::min(layers.front().getDepth(), zToe);
        const double top = std::max(wTop, 0.0);
        if (top < ground - kDepthTol) {
            xLayerPress d;
            d.startPoint = xPoint2d(0.0, -top);
            d.endPoint = xPoint2d(0.0, -ground);
            std::vector<double> levels = {top};
            for (double w : {wUp, wDown})
                if (w > top + kDepthTol && w < ground - kDepthTol)
                    levels.push_back(w);
            std::sort(levels.begin(), levels.end());
            levels.push_back(ground);
            for (double p : levels)
                d.points.push_back(diag_Point(p - top, net(p)));
            d.computeResultant(0.0);
            layerPress.push_back(std::move(d));
        }
    }
    for (const xSoilLayer& layer : layers) {
        if (layer.getDepth() >= zToe - kDepthTol)
            break;
        if (layer.getDepth() + layer.getThickness() <= wTop + kDepthTol)
            continue;
        xLayerPress d;
        d.startPoint = xPoint2d(0.0, -layer.getDepth());
        d.endPoint = xPoint2d(0.0, -(layer.getDepth() + layer.getThickness()));
        for (double p : layer.levels)
            d.points.push_back(diag_Point(p - layer.getDepth(), net(p)));
        d.computeResultant(0.0); // water pushes normal to the wall, whatever the ground's slope
        layerPress.push_back(std::move(d));
    }
    return 0;
}

void xHydrostaticPress::computeHydrodynamicPress(double kh, double wUp, double f,
                                                 const std::vector<xSoilLayer>& layers, double zToe, double s,
                                                 std::vector<xLayerPress>& out) {
    const double height = zToe - wUp;
    if (!(height > kDepthTol) || kh == 0.0)
        return;
    auto pressure = [&](double p) {
        const double z = std::clamp(p - wUp, 0.0, height);
        return 7.0 / 8.0 * kh * kWaterUnitWeight * std::sqrt(height * z) * s * f;
    };
    for (const xSoilLayer& layer : layers) {
        if (layer.getDepth() >= zToe - kDepthTol)
            break;
        if (!layer.getUnderWater() || !dastel::isHighlyPervious(layer.soil.getKPerm()) ||
            layer.getDepth() + layer.getThickness() <= wUp + kDepthTol)
            continue;
        xLayerPress d;
        d.startPoint = xPoint2d(0.0, -layer.getDepth());
        d.endPoint = xPoint2d(0.0, -(layer.getDepth() + layer.getThickness()));
        for (double p : layer.levels)
            d.points.push_back(diag_Point(p - layer.getDepth(), pressure(p)));
        // The wall takes a diagram linear between levels, whose area falls short of the root's
        // (most in the steep start below the water level): the layer's diagram is scaled to carry
        // the exact force of the distribution over the layer, 7/8·kh·gammaW·sqrt(H')·2/3·(z2^1.5 - z1^1.5).
        d.computeResultant(layer.getAngle());
        const double z1 = std::clamp(layer.getDepth() - wUp, 0.0, height);
        const double z2 = std::clamp(layer.getDepth() + layer.getThickness() - wUp, 0.0, height);
        const double exact = 7.0 / 8.0 * kh * kWaterUnitWeight * std::sqrt(height) * 2.0 / 3.0 *
                             (z2 * std::sqrt(z2) - z1 * std::sqrt(z1)) * s * f;
        const double linear = -d.getResultantX() / std::cos(layer.getAngle());
        if (linear != 0.0 && std::isfinite(exact / linear))
            for (diag_Point& point : d.points)
                point.y *= exact / linear;
        d.computeResultant(layer.getAngle()); // as the layer's hydrostatic diagram
        out.push_back(std::move(d));
    }
}

void xHydrostaticPress::addHydrodynamicPress(double kh, double wUp, double f,
                                             const std::vector<xSoilLayer>& layers, double zToe, double s) {
    std::vector<xLayerPress> dynamic;
    computeHydrodynamicPress(kh, wUp, f, layers, zToe, s, dynamic);
    for (xLayerPress& d : dynamic) {
        auto same = std::find_if(layerPress.begin(), layerPress.end(), [&](const xLayerPress& w) {
            if (std::fabs(w.startPoint.y - d.startPoint.y) > kDepthTol || w.points.size() != d.points.size())
                return false;
            for (std::size_t i = 0; i < w.points.size(); ++i)
                if (std::fabs(w.points[i].x - d.points[i].x) > kDepthTol)
                    return false;
            return true;
        });
        if (same == layerPress.end()) {
            layerPress.push_back(std::move(d));
            continue;
        }
        for (std::size_t i = 0; i < d.points.size(); ++i)
            same->points[i].y += d.points[i].y;
        double angle = 0.0;
        for (const xSoilLayer& layer : layers)
            if (std::fabs(layer.getDepth() + d.startPoint.y) <= kDepthTol)
                angle = layer.getAngle();
        same->computeResultant(angle);
    }
}

void xHydrostaticPress::Write(outstream& os) const {
    write_vec_obj(layerPress, os);
}

void xHydrostaticPress::Read(instream& is, int) {
    read_vec_obj(layerPress, is);
}
