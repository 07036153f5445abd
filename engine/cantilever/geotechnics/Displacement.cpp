#include "engine/cantilever/geotechnics/Displacement.h"

#include "engine/cantilever/geotechnics/FoundationActions.h"
#include "engine/cantilever/geotechnics/SoilLayers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fennic {

namespace {

const double dispPi = std::acos(-1.0);

// Unit factors of the displacement formulas, from the solver's units (m, daN, daN·m, daN/cm²)
// to those of the pile and rotation formulas (mm, N, N·mm, MPa):
//   moduli and Rck:  daN/cm² → MPa        × 0.1
//   lengths:         m → mm               × 1000 (a pile radius is 500 · diameter)
//   forces:          daN → N              × 10
//   moments:         daN·m → N·mm         × 10000
//   settlement sum:  Σ Δσ·dz/Eed, daN/m² · m / (daN/cm²) = 1e-4 m, → mm   × 0.1
//   footing rotation: E in daN/cm² → daN/m²  × 10000 (in the denominator)
const double dispModulus = 0.1;
const double dispLength = 1000.0;
const double dispForce = 10.0;
const double dispMoment = 10000.0;
const double dispSettlement = 0.1;
const double dispRotationModulus = 10000.0;

// |limit / value|, infinite for a zero value.
double dispRatio(double limit, double value) {
    return value == 0.0 ? std::numeric_limits<double>::infinity() : std::fabs(limit / value);
}

// The layers crossed by the vertical from `top` down by `depth`; 34 when one has a modulus that
// is not positive.
FennicCode dispColumn(const FennicData& data, const FennicPoint& top, double depth,
                      std::vector<mSoilLayProperty>& layers) {
    layers.clear();
    const FennicCode code = SoilLayGet(FennicPoint3{top[0], top[1], 0.0},
                                       FennicPoint3{top[0], top[1] - depth, 0.0}, data.Layers, layers);
    if (code != FENNIC_DONE) {
        return code;
    }
    if (layers.empty()) {
        return FENNIC_ERR_STRATIGRAPHY;
    }
    for (const mSoilLayProperty& layer : layers) {
        if (!(layer.Soil.getEed() > 0.0) || !(layer.Soil.getG() > 0.0)) {
            return FENNIC_ERR_INVALID_SOIL;
        }
    }
    return FENNIC_DONE;
}

double dispMean(const std::vector<mSoilLayProperty>& layers, double (mSoilProperty::*value)() const) {
    double sum = 0.0, h = 0.0;
    for (const mSoilLayProperty& layer : layers) {
        sum += (layer.Soil.*value)() * layer.getH();
        h += layer.getH();
    }
    return h > 0.0 ? sum / h : 0.0;
}

FennicCode dispFooting(const FennicData& data, mDispVerify& record, double& tanTheta) {
    const mWallProperty& wall = data.Wall;
    const double B = arma::norm(wall.Heel);
    const double L = wall.getL();
    const double alpha = wall.getGamma();
    const double ca = std::cos(alpha), sa = std::sin(alpha);
    FennicPoint& F = record.Actions.Resultant;
    F = FennicPoint{F[0] * ca - F[1] * sa, F[0] * sa + F[1] * ca};
    const double N = F[1];
    const double M = record.Actions.getM();
    FennicCode code = pressFondGet(B, L, alpha, N, M, record.PressFond);
    if (code != FENNIC_DONE) {
        return code;
    }

    // Settlement of the base centre: four corner rectangles a × b around it.
    const double sv = data.Options.getSignificantvolume();
    std::vector<mSoilLayProperty> layers;
    code = dispColumn(data, wall.Heel / 2.0, sv, layers);
    if (code != FENNIC_DONE) {
        return code;
    }
    const double a = B / 2.0;
    const double b = data.Options.getIndefinitefond() ? 500.0 : L / 2.0;
    const double q = record.PressFond.getPmean();
    double s = 0.0, z0 = 0.0;
    for (const mSoilLayProperty& layer : layers) {
        const int n = static_cast<int>(layer.getH() / 0.2 + 1.0);
        const double dz = layer.getH() / n;
        for (int i = 0; i < n; ++i) {
            s -= 4.0 * Steinbrenner(q, a, b, z0 + dz / 2.0) * dz / layer.Soil.getEed();
            z0 += dz;
        }
    }
    record.DispW = FennicPoint{0.0, dispSettlement * s};

    // Rotation of a rigid rectangle, E and ν of the soil box under the base.
    const FennicPolyline box{FennicPoint{1e-6, 0.0}, FennicPoint{1e-6, -sv},
                             FennicPoint{wall.Heel[0], wall.Heel[1] - sv},
                             FennicPoint{wall.Heel[0], wall.Heel[1]}, FennicPoint{1e-6, 0.0}};
    mSoilProperty soil;
    std::vector<mBoundLayProperty> regions = data.Layers;
    code = omogSoilBox(box, regions, soil);
    if (code != FENNIC_DONE) {
        return code;
    }
    if (!(soil.getE() > 0.0)) {
        return FENNIC_ERR_INVALID_SOIL;
    }
    const double nu = soil.getPoisson();
    const double influence = 16.0 / (dispPi * (1.0 + 0.22 * B / L));
    tanTheta = (1.0 - nu * nu) / (dispRotationModulus * soil.getE()) * M / (B * B * L) * influence;

    const FennicPoint w = record.DispW;
    record.DispW = FennicPoint{w[0] * ca + w[1] * sa, -w[0] * sa + w[1] * ca};
    return FENNIC_DONE;
}

FennicCode dispPiles(const FennicData& data, mDispVerify& record, double& tanTheta) {
    const mPile& pile = data.Wall.Pile;
    if (pile.Rows.empty() || pile.getNpileFile() < 1) {
        return FENNIC_ERR_NO_PILES;
    }
    const double rck = pile.Criterion.getRck();
    if (!(rck >= 0.0)) {
        return FENNIC_ERR_INVALID_PILE_CRITERION;
    }
    const double Ec = 22000.0 * std::pow((0.83 * dispModulus * rck + 8.0) / 10.0, 0.3);
    const double T = record.Actions.Resultant[0];
    const double N = record.Actions.Resultant[1];
    const double M = record.Actions.getM();
    const double piles = pile.getNpileFile();
    const std::size_t nr = pile.Rows.size();

    // Each row's axial stiffness and its free-head values.
    struct DispRow {
        double pos, k, lambda, Es;
    };
    std::vector<DispRow> columns;
    double Kv = 0.0, Kx = 0.0, spacing = 0.0, length = 0.0;
    for (std::size_t i = 0; i < nr; ++i) {
        const mFilePile& row = pile.Rows[i];
        std::vector<mSoilLayProperty> shaft, tip;
        FennicCode code = dispColumn(data, FennicPoint{row.getPos(), 0.0}, row.getLength(), shaft);
        if (code != FENNIC_DONE) {
            return code;
        }
        code = dispColumn(data, FennicPoint{row.getPos(), -row.getLength()}, 2.0 * row.getDiam(), tip);
        if (code != FENNIC_DONE) {
            return code;
        }
        const double Es = dispModulus * dispMean(shaft, &mSoilProperty::getEed);
        const double Gavg = dispModulus * dispMean(shaft, &mSoilProperty::getG);
        const double GL = dispModulus * shaft.back().Soil.getG();
        const double Gb = dispModulus * dispMean(tip, &mSoilProperty::getG);
        const double r0 = dispLength / 2.0 * row.getDiam();
        const double k = 1.0 / RandolphAndWroth(1.0, r0, r0, dispLength * row.getLength(), Ec, Gavg, GL, Gb);
        Kv += k;
        Kx += k * row.getPos();
        if (i > 0) {
            spacing += row.getPos() - pile.Rows[i - 1].getPos();
        }
        length += row.getLength();
        const double lambda = std::pow(Es / (4.0 * Ec * dispPi * std::pow(r0, 4.0) / 4.0), 0.25);
        columns.push_back(DispRow{row.getPos(), k, lambda, Es});
    }

    // The rows settle and turn about their stiffness centroid; M, given about the base midpoint,
    // is carried over to it: a row group not centred on the midpoint turns under the moment of
    // the normal force about its centroid too (N downwards negative, M turning towards the toe).
    // One row turns about itself.
    double centroid = 0.0;
    for (const DispRow& c : columns) {
        centroid += c.pos / static_cast<double>(nr);
    }
    if (Kv > 0.0) {
        centroid = Kx / Kv;
    }
    const double transfer = N * (data.Wall.Heel[0] / 2.0 - centroid);
    const double Mg = M + transfer;
    // The resultant through the rows' centroid leaves no moment, not the rounding residue of M
    // and its transfer.
    const bool noMoment = std::abs(Mg) <= 1e-12 * (std::abs(M) + std::abs(transfer));
    double Ktheta = 0.0, y = 0.0;
    for (const DispRow& c : columns) {
        // Rows at one abscissa have no arm, not the rounding residue of their centroid.
        const double arm = std::abs(centroid - c.pos) < 1e-9 ? 0.0 : centroid - c.pos;
        Ktheta += c.k * std::pow(dispLength * arm, 2.0);
        // Free head on an elastic foundation: y0 = (2Hλ − 2Mλ²)/k, the moment with the sign of the
        // rotation below. Half the moment term, as older texts print it, gave too small a
        // displacement wherever the moment pushes the head the way the force does.
        y += (2.0 * dispForce * T / nr - 2.0 * dispMoment * Mg * c.lambda) * c.lambda / c.Es;
    }
    const double lambda = columns.back().lambda;
    const double Es = columns.back().Es;

    record.DispW = FennicPoint{0.0, 0.0};
    tanTheta = 0.0;
    if (nr == 1) {
        record.DispW = FennicPoint{y / piles, dispForce * N / (piles * Kv)};
        // Free head on an elastic foundation: θ0 = (4Mλ³ + 2Hλ²)/k, with the horizontal force of
        // the row as in its displacement (the vertical force turns the head only through its arm
        // about the row, in Mg).
        tanTheta = (4.0 * dispMoment * Mg * lambda - 2.0 * dispForce * T) * lambda * lambda / (piles * Es);
    } else {
        const double Lm = length / nr;
        const double s = (spacing / (nr - 1) + pile.getDistpile()) * 0.5;
        const double np = piles * nr;
        const double R = std::sqrt(np * s / Lm);
        // The group settlement ratio with this system's constants 0.3 and −1.2.
        record.DispW[1] = dispForce * N / (piles * Kv) * (0.3 * np * std::pow(R, -1.2));
        // Rows that all stand at one abscissa have no stiffness against a moment: any moment
        // about them turns them freely (90°), none leaves them as they are.
        if (Ktheta > 0.0) {
            tanTheta = dispMoment * Mg / (piles * Ktheta);
        } else {
            tanTheta = noMoment ? 0.0 : std::copysign(std::numeric_limits<double>::infinity(), Mg);
        }
    }
    return FENNIC_DONE;
}

} // namespace

double Steinbrenner(double q, double a, double b, double z) {
    const double R = std::sqrt(a * a + b * b + z * z);
    return q / (2.0 * dispPi) *
           (std::atan(a * b / (z * R)) + a * b * z / R * (1.0 / (a * a + z * z) + 1.0 / (b * b + z * z)));
}

double RandolphAndWroth(double P, double r0, double rb, double Lp, double Ep, double Gavg, double GL,
                        double Gb) {
    const double rho = Gavg / GL;
    const double xi = GL / Gb;
    const double lambda = Ep / GL;
    const double eta = rb / r0;
    // ζ = ln(rm/r0), rm the radius at which the shaft's shear stresses die out. The closed form
    // holds for rm well beyond the pile (long piles); for a short pile rm/r0 falls towards 1 and
    // below, ζ towards 0 and below, and the shaft term 2πρ/ζ grows without bound and then stops
    // being a number. Below rm = e·r0 the formula is taken at that limit, ζ = 1: the shaft term of
    // a short pile then falls with its length like a rigid pile's (t → Lp/r0), and the base term
    // stays that of a rigid punch, 4·rb·Gb/(1 − ν). That is a softer pile than the formula
    // would give there, never a stiffer one.
    const double zeta =
        std::max(1.0, std::log(((2.5 * rho * 0.65 - 0.25) * xi + 0.25) * Lp / r0));
    const double muL = std::sqrt(2.0 / (zeta * lambda)) * Lp / r0;
    const double t = std::tanh(muL) / muL * Lp / r0;
    const double a = 4.0 / 0.65 * eta / xi;
    return P / (r0 * GL * (a + 2.0 * dispPi * rho / zeta * t) / (1.0 + a * t / (dispPi * lambda)));
}

FennicCode dispVerExec(FennicData data, const mCombFramework& /*comb*/, mDispVerify& record) {
    double tanTheta = 0.0;
    const FennicCode code =
        data.Wall.Pile.getHASpile() ? dispPiles(data, record, tanTheta) : dispFooting(data, record, tanTheta);
    if (code != FENNIC_DONE) {
        return code;
    }
    const double theta = std::atan(tanTheta);
    record.setTheta(theta * 180.0 / dispPi);
    const FennicPoint c = data.Wall.Heel / 2.0;
    const FennicPoint& po = data.ProfileOrigin;
    record.DispS = FennicPoint{record.DispW[0] - dispLength * theta * (po[1] - c[1]),
                               record.DispW[1] + dispLength * theta * (po[0] - c[0])};
    record.setSF(std::min(dispRatio(data.Options.getWlim(), record.DispW[1]),
                          dispRatio(data.Options.getSlim(), record.DispS[0])));
    record.setIsExecute(true);
    return FENNIC_DONE;
}

} // namespace fennic
