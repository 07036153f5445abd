#include "engine/wall/analysis/xEarthPressCoeff.h"

#include "engine/wall/model/xPhysicalConstants.h"
#include "engine/wall/model/xTolerances.h"

#include <cmath>

namespace dastel {

namespace {

constexpr double kNoFriction = 1e-6;

double sq(double x) {
    return x * x;
}

} // namespace

double steadyCoeff(double phi, double ocr, double nu, double theta, double beta) {
    const double k0 =
        std::fabs(phi) >= kNoFriction ? (1.0 - std::sin(phi)) * std::sqrt(ocr) : nu / (1.0 - nu);
    const double k0Slope = k0 * (1.0 + std::sin(beta));
    return std::sqrt(sq(k0Slope) * sq(std::cos(theta)) + sq(std::sin(theta)));
}

double rankineCoeff(bool active, double phi, double beta) {
    if (std::fabs(phi) < kNoFriction)
        return 1.0;
    const double cb = std::cos(beta);
    const double r = std::sqrt(sq(cb) - sq(std::cos(phi)));
    return active ? cb * (cb - r) / (cb + r) : cb * (cb + r) / (cb - r);
}

double coulombCoeff(bool active, double phi, double delta, double theta, double beta) {
    if (std::fabs(phi) < getTolerances()->angle)
        return 1.0;
    const double c2t = sq(std::cos(theta));
    if (active) {
        const double base = c2t * std::cos(delta + theta);
        if (phi <= beta)
            return sq(std::cos(phi - theta)) / base;
        const double root = std::sqrt(std::sin(delta + phi) * std::sin(phi - beta) /
                                      (std::cos(theta - beta) * std::cos(delta + theta)));
        return sq(std::cos(phi - theta)) / (base * sq(1.0 + root));
    }
    const double root = std::sqrt(std::sin(delta + phi) * std::sin(phi + beta) /
                                  (std::cos(theta - beta) * std::cos(theta - delta)));
    return sq(std::cos(phi + theta)) / (c2t * std::cos(theta - delta) * sq(1.0 - root));
}

double seismicAngle(double kh, double kv) {
    return std::atan(kh / (1.0 - kv));
}

double mononobeOkabeCoeff(bool active, double phi, double delta, double theta, double beta, double kh,
                          double kv) {
    if (std::fabs(phi) < kNoFriction)
        return 1.0;
    const double psi = seismicAngle(kh, kv);
    const double c2t = sq(std::cos(theta));
    if (active) {
        const double base = std::cos(psi) * c2t * std::cos(delta + theta + psi);
        if (phi - psi <= beta)
            return sq(std::cos(phi - theta - psi)) / base;
        const double root = std::sqrt(std::sin(phi + delta) * std::sin(phi - beta - psi) /
                                      (std::cos(theta - beta) * std::cos(delta + theta + psi)));
        return sq(std::cos(phi - theta - psi)) / (base * sq(1.0 + root));
    }
    // The seismic angle at or beyond phi + beta turns the ground in front into a slope at or
    // past its angle of repose under the inclined gravity: no passive wedge holds, the soil
    // moves away with the wall (a trial wedge gives a resistance that falls to nothing), and the
    // closed form has no value (the root of a negative number). No passive resistance.
    if (phi + beta - psi <= 0.0)
        return 0.0;
    const double den = std::cos(psi) * c2t * std::cos(delta - theta + psi);
    const double root = std::sqrt(std::sin(phi + beta - psi) * std::sin(delta + phi) /
                                  (std::cos(beta - theta) * std::cos(delta - theta + psi)));
    return sq(std::cos(phi + theta - psi)) / (den * sq(1.0 - root));
}

bool isHighlyPervious(double kPerm) {
    return kPerm > kHighlyPerviousPermeability;
}

double submergedSeismicRatio(double gamma, double gammaSat, double kPerm) {
    const double buoyant = gammaSat - kWaterUnitWeight;
    // A soil that weighs no more than water has no buoyant weight to divide by: its effective
    // stress, and so its pressure, is nothing whatever the angle.
    if (!(buoyant > 0.0))
        return 1.0;
    return (isHighlyPervious(kPerm) ? gamma : gammaSat) / buoyant;
}

} // namespace dastel
