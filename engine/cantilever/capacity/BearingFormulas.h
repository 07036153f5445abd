#pragma once
// The bearing-capacity formulas: the two factor sets of the limit pressure of a shallow
// foundation, the limit axial load of a pile (base resistance from fitted Nq surfaces, shaft
// friction and adhesion) and the limit transverse load of a pile (Brinch Hansen's lateral
// resistance with the short, intermediate and long pile mechanisms, the last two using the
// ultimate moment of the pile's circular section).
//
// Units: m, daN, daN/m², daN/m³, water 1000; angles in radians unless a name says degrees.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/CapacityData.h"

#include <vector>

namespace fennic {

// The 26 factors of the shallow foundation, Vesić's set (formula keys 0 and 2) and the EN 1997-1
// Annex D set (key 1). They differ in Nγ, the undrained inclination factor Ic and the shape
// factors. The inclination factors are taken from the magnitude of H, whichever way the base is
// pushed. 24 when an inclination factor would be negative (the load is too inclined); the factors
// written before stay.
FENNIC_EXPORT FennicCode qlsCoeffVesic(qlsurfdata& data);
FENNIC_EXPORT FennicCode qlsCoeffEC7(qlsurfdata& data);

// Limit axial load of one pile: Nc, Nq (from the last layer, the one below the tip, with
// Kishida's correction of a frictional tip when asked), the base resistance P and the shaft
// resistance S. 20, before anything is written, for a technology outside 0 … 2 or no layers.
FENNIC_EXPORT FennicCode qlvpileAxial(qlvpiledata& data);

// Limit transverse load of one pile: Btype, Mu, Mmax, F and HL. 53 when the rotation point of
// the intermediate mechanism cannot be bracketed.
FENNIC_EXPORT FennicCode qlhpileTransverse(qlhpiledata& data);

// The helpers of the pile formulas. The lateral-resistance integrals walk the layers down to a
// depth limit in 100 substeps per layer, with the vertical stress from σ0 at the head (submerged
// below the water depth zw) carried continuously from layer to layer; each substep resists
// f = (Kc·c + Kq·σ)·D·Δ at its mid-depth zm.
class FENNIC_EXPORT utilityQlim {
public:
    // Brinch Hansen's coefficients of the lateral resistance at depth z of a pile of diameter D.
    static double Kc(double fi, double z, double D);
    static double Kq(double fi, double z, double D);
    // Kc·c + Kq·σ.
    static double pu(double fi, double c, double z, double D, double sigma);
    // γsat − 1000 below the water depth zw, else γ.
    static double GammaSoil(double gamma, double gammaSat, double z, double zw);
    // Tip factors of a pile of length L and diameter D; φ in degrees (below 0 taken as 0).
    static double NqPile(double L, double D, double fiDeg);
    static double NcPile(double L, double D, double fiDeg);
    // Σ f above zr minus Σ f below it.
    static double puRes(double zr, double sigma0, double zw, double D, double zlim,
                        std::vector<LayProperty>& layers);
    // −Σ f·zm above zr plus Σ f·zm below it.
    static double headMpu(double zr, double sigma0, double zw, double D, double zlim,
                          std::vector<LayProperty>& layers);
    // The top of the first substep at which the running Σ f passes Hl; the end of the walk if none.
    static double deepMmax(double Hl, double sigma0, double zw, double D, double zlim,
                           std::vector<LayProperty>& layers);
    // The top z of the first substep at which the running Σ f·z passes 2·Mu; the end of the walk
    // if none.
    static double deepMu(double Mu, double sigma0, double zw, double D, double zlim,
                         std::vector<LayProperty>& layers);
    // The bending moment at the shear-free depth zM of a pile held at its head by Mu:
    // |Σ f·zm − Mu| over the walk down to zM (|Mu| without layers).
    static double Mmax(double Mu, double sigma0, double zw, double D, double zM,
                       std::vector<LayProperty>& layers);
};

} // namespace fennic
