#include "engine/wall/analysis/xLoadPress.h"

#include <algorithm>
#include <cmath>
#include <numbers>

DASTEL_IO_DEFINE(xLoadPress)

xLoadPress& xLoadPress::operator=(const xLoadPress& other) {
    if (this != &other) {
        xObjectID::copy(other);
        layerPress = other.layerPress;
    }
    return *this;
}

xLoadPress& xLoadPress::operator=(xLoadPress&& other) noexcept {
    if (this != &other) {
        xObjectID::copy(other);
        layerPress = std::move(other.layerPress);
    }
    return *this;
}

void xLoadPress::reset() {
    xObjectID::reset();
    layerPress.clear();
}

void xLoadPress::Write(outstream& os) const {
    xObjectID::pub_write(os);
    write_vec_obj(layerPress, os);
}

void xLoadPress::Read(instream& is, int) {
    xObjectID::pub_read(is);
    read_vec_obj(layerPress, is);
}

DASTEL_IO_DEFINE(xLoadCondPress)

xLoadCondPress& xLoadCondPress::operator=(const xLoadCondPress& other) {
    if (this != &other) {
        xObjectID::copy(other);
        loadPress = other.loadPress;
    }
    return *this;
}

xLoadCondPress& xLoadCondPress::operator=(xLoadCondPress&& other) noexcept {
    if (this != &other) {
        xObjectID::copy(other);
        loadPress = std::move(other.loadPress);
    }
    return *this;
}

void xLoadCondPress::reset() {
    xObjectID::reset();
    loadPress.clear();
}

void xLoadCondPress::Write(outstream& os) const {
    xObjectID::pub_write(os);
    write_vec_obj(loadPress, os);
}

void xLoadCondPress::Read(instream& is, int) {
    xObjectID::pub_read(is);
    read_vec_obj(loadPress, is);
}

namespace {

// A layer whose top lies at or below the last depth loaded gets no diagram (nor do the layers
// under it).
constexpr double kDepthMargin = 1e-6;

// The frame shared by every surcharge: the load's id and name, one diagram per layer above
// zEnd with one point per level, value(layer, z, r) at the level z, and the resultant inclined
// by the ground angle of the layer.
template <class Value>
xLoadPress layerDiagrams(const xSoilLoad& load, double theta, const std::vector<xSoilLayer>& layers,
                         double zEnd, Value value) {
    xLoadPress out;
    out.setObjectID(load.getID(), load.getName());
    for (const xSoilLayer& layer : layers) {
        const double depth = layer.getDepth();
        if (zEnd - depth < kDepthMargin)
            break;
        const double beta = layer.getAngle();
        const double r =
            std::sin(std::numbers::pi / 2 - theta) / std::sin(std::numbers::pi / 2 - theta + beta);
        xLayerPress d;
        d.startPoint = xPoint2d(0.0, -depth);
        d.endPoint = xPoint2d(0.0, -(depth + layer.getThickness()));
        for (double z : layer.levels)
            d.points.push_back(diag_Point(z - depth, value(layer, z, r)));
        d.computeResultant(beta);
        out.layerPress.push_back(std::move(d));
    }
    return out;
}

// The depth the diagrams reach: the toe, or H when the toe is not below it. Without an
// excavation (H = 0) the reference depth of the elastic solutions is not defined and no layer
// is loaded.
double loadedDepth(double H, double zToe) {
    return H < kDepthMargin ? H : std::max(H, zToe);
}

// The angle under which the point at the horizontal distance x on the ground is seen from
// the level z of the wall.
double viewAngle(double x, double z) {
    if (std::abs(x) < 1e-4)
        return 0.0;
    if (std::abs(z) < 1e-4)
        return std::numbers::pi / 2;
    return std::atan(x / z);
}

} // namespace

xLoadPress xUniform::compute_LoadPress(xUniformLoad* load, geoFactorType t,
                                       const std::vector<GeoCombFactor>& factors, double f,
                                       formulType formulation, double theta,
                                       const std::vector<xSoilLayer>& layers, arma::Col<double>::fixed<2> k,
                                       double H, double s, double zToe) {
    const double q = load->getValue();
    const double kv = k(1);
    const xSoilLayer* current = nullptr;
    double K = 0.0;
    return layerDiagrams(*load, theta, layers, loadedDepth(H, zToe),
                         [&](const xSoilLayer& layer, double, double r) {
                             // The coefficient of the layer's soil after the partial factors, once per layer.
                             if (current != &layer) {
                                 current = &layer;
                                 designSoil.soil = layer.soil;
                                 designSoil.soil.applyGeoFactors(t, factors);
                                 K = designSoil.compute_Coeff(formulation, theta, layer.getAngle(),
                                                              dastel::layerSeismicCoeffs(k, layer), true);
                             }
                             return f * s * r * q * K * (1.0 - kv);
                         });
}

xLoadPress xLinear::computeLoadPress(xLinearLoad* load, double f, double theta,
                                     const std::vector<xSoilLayer>& layers, arma::Col<double>::fixed<2> k,
                                     double H, double s, double zToe) {
    const double Q = load->getValue();
    const double m = load->getPosition() / H;
    const double kv = k(1);
    return layerDiagrams(
        *load, theta, layers, loadedDepth(H, zToe), [&](const xSoilLayer&, double z, double r) {
            const double n = z / H;
            double sigma = 0.0;
            if (m < 0.4)
                sigma = 0.203 * n / std::pow(n * n + 0.16, 2) / H;
            else
                sigma = 4.0 / (std::numbers::pi * H) * m * m * n / std::pow(n * n + m * m, 2);
            return sigma * Q * r * s * (1.0 - kv) * f;
        });
}

xLoadPress xNastriform::computeLoadPress(xNastriformLoad* load, double f, double theta,
                                         const std::vector<xSoilLayer>& layers,
                                         const arma::Col<double>::fixed<2>& k, double H, double s,
                                         double zToe) {
    const double a = load->getPosition();
    const double b = load->getExtension();
    const double q = (load->getStartValue() + load->getEndValue()) / 2.0 * (1.0 - k(1));
    return layerDiagrams(*load, theta, layers, loadedDepth(H, zToe),
                         [&](const xSoilLayer&, double z, double r) {
                             const double alpha1 = viewAngle(a, z);
                             const double alpha2 = viewAngle(a + b, z);
                             const double dAlpha = alpha2 - alpha1;
                             const double alphaM = alpha1 + dAlpha / 2.0;
                             return 2.0 * f * s / std::numbers::pi * q * r *
                                    (dAlpha - std::sin(dAlpha) * std::cos(2.0 * alphaM));
                         });
}

xLoadPress xPuntiform::computeLoadPress(xPuntiformLoad* load, double f, double theta,
                                        const std::vector<xSoilLayer>& layers, arma::Col<double>::fixed<2> k,
                                        double H, double s, double zToe) {
    const double P = load->getValue();
    // Closer to the wall than 0.4 H the depth distribution is that of a load at 0.4 H (the
    // elastic solution corrected by measurement stops growing there), and so is its sideways
    // spread: a load nearer the wall keeps the pressure and the width it has at 0.4 H, never
    // less than farther away. The second formula at m = 0.4 (1.77 · 0.16 = 0.2832) is taken
    // for it rather than the first one's 0.28, so that the thrust does not drop as the load
    // passes 0.4 H.
    const double a = std::max(load->getPosition(), 0.4 * H);
    // The pressure spreads sideways as cos²(1.1·angle) over the width one pile carries, and
    // no further than where 1.1 times the angle reaches pi/2.
    constexpr double kSpreadAngle = 1.427996660722633; // pi/2.2
    const double w = std::min(s / 2.0, a * std::tan(kSpreadAngle));
    double I = 0.0;
    if (a > 0.0) {
        const double dw = w / 100.0;
        double S = 0.0;
        for (int i = 0; i < 100; ++i)
            S += std::pow(std::cos(1.1 * std::atan((i * dw + dw / 2.0) / a)), 2);
        I = 2.0 * S * dw;
    }
    const double B = (1.0 - k(1)) * P / (H * H) * f * I;
    const double m = a / H;
    return layerDiagrams(*load, theta, layers, loadedDepth(H, zToe),
                         [&](const xSoilLayer&, double z, double r) {
                             const double n = z / H;
                             return r * B * 1.77 * m * m * n * n / std::pow(m * m + n * n, 3);
                         });
}
