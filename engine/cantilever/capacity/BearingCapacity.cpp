/*
 * Turns the actions on a wall foundation into safety factors, for a footing on the ground or for
 * rows of piles. Each check gathers soil, geometry and loads into a formula record, a key picks
 * the formula from a table, and the resistance that comes back is reduced by partial factors and
 * compared with the load. initChoiceType has to run before any check, since a lookup in an empty
 * table ends in an error code. The pile checks also keep one result per row and the lowest safety
 * factor among them.
 */
#include "engine/cantilever/capacity/BearingCapacity.h"

#include "engine/cantilever/capacity/BearingFormulas.h"
#include "engine/cantilever/common/Geometry.h"
#include "engine/cantilever/common/LoadTime.h"
#include "engine/cantilever/geotechnics/FoundationActions.h"
#include "engine/cantilever/geotechnics/SoilLayers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace fennic {

namespace {

using ShallowFormula = FennicCode (*)(qlsurfdata&);
using VerticalPileFormula = FennicCode (*)(qlvpiledata&);
using HorizontalPileFormula = FennicCode (*)(qlhpiledata&);

// Built on the first call, so the table exists even when initChoiceType runs while other static
// objects of the library are still being set up.
std::map<int, ShallowFormula>& shallowFormulaTable() {
    static std::map<int, ShallowFormula> table;
    return table;
}

// Keyed by the Cond of qlvpiledata, and built on first use like the shallow table.
std::map<int, VerticalPileFormula>& verticalPileFormulaTable() {
    static std::map<int, VerticalPileFormula> table;
    return table;
}

// Keyed by the Cond of qlhpiledata; the pile tables are separate because their formulas take
// different records.
std::map<int, HorizontalPileFormula>& horizontalPileFormulaTable() {
    static std::map<int, HorizontalPileFormula> table;
    return table;
}

// Guards the divisions by partial and correlation factors. The negated comparison also catches
// negative values and NaN, which a plain f < 1e-6 would let through in the case of NaN.
bool capacityFactorZero(double f) {
    return !(f >= 1e-6);
}

// The correlation factor ξ of the pile criteria.
double capacityXi(const mCriterionsPile& criteria) {
    // The result is a divisor of the pile resistance, so both pile checks test it with
    // capacityFactorZero first.
    return criteria.getValori() > 0 ? criteria.getCsi4() : criteria.getCsi3();
}

// The layers along the row's vertical from the base down to `depth`, with their design values
// (resistance side), into the row's working list and as the formulas' layer records.
FennicCode capacityPileLayers(const FennicData& data, const mCombFramework& comb, mFilePile& row,
                              double depth, std::vector<LayProperty>& out) {
    // The row is a copy of the input row and may arrive with layers already in it.
    row.SoilLayers.clear();
    FennicCode code = SoilLayGet(FennicPoint3{row.getPos(), 0.0, 0.0},
                                 FennicPoint3{row.getPos(), -depth, 0.0}, data.Layers, row.SoilLayers);
    if (code != FENNIC_DONE) {
        return code;
    }
    // Has to come before the copy below: the LayProperty records take values, so a later
    // correction would not reach the formulas.
    code = soilLayPropCorr(false, comb, row.SoilLayers);
    if (code != FENNIC_DONE) {
        return code;
    }
    out.clear();
    for (const mSoilLayProperty& layer : row.SoilLayers) {
        LayProperty p;
        // Reduced to 0 or 1 because the axial formula uses it to pick one of two shaft-friction
        // columns.
        p.setDensity(layer.Soil.getDensity() ? 1 : 0);
        p.setFI(layer.Soil.getFi());
        p.setC(layer.Soil.getC());
        p.setGAMMA(layer.Soil.getGamma());
        p.setGAMMASAT(layer.Soil.getGammaSat());
        p.setH(layer.getH());
        p.setZ(layer.getZ());
        out.push_back(p);
    }
    return FENNIC_DONE;
}

// Files one row's result and keeps the minimum: rows of 2.1, 1.4 and 1.8 leave 1.4. The SF already
// in the record takes part in the comparison, so it must start above any real value. The record
// counts as executed from the first row on, even if a later row ends the check with an error.
void capacityLowerSF(mQlimPileVerify& record, const mFilePileVerify& row) {
    record.PileRows.push_back(row);
    record.setIsExecute(true);
    if (row.getSF() < record.getSF()) {
        record.setSF(row.getSF());
    }
}

} // namespace

void initChoiceType() {
    static bool filled = false;
    if (filled) {
        return;
    }
    shallowFormulaTable().emplace(0, qlsCoeffVesic);
    shallowFormulaTable().emplace(1, qlsCoeffEC7);
    // Key 2 shares the function of key 0, so a change to qlsCoeffVesic affects both.
    shallowFormulaTable().emplace(2, qlsCoeffVesic);
    verticalPileFormulaTable().emplace(0, qlvpileAxial);
    horizontalPileFormulaTable().emplace(0, qlhpileTransverse);
    filled = true;
    recordLoadTimeStep("initChoiceType");
}

namespace {

// The limit pressure of one footing shape: the strip when the record's flag says so, else the
// finite footing of B' = the shorter and L' = the longer effective side.
FennicCode qlsurfShape(qlsurfdata& data, FennicCode (*formula)(qlsurfdata&)) {
    // The width of the failure zone and of the self-weight term.
    const double width = data.Indefinitefond ? data.getBr() : std::min(data.getBr(), data.getLr());
    // 1. The depth of the failure zone below the base, in which a water level lowers the unit
    // weight of the self-weight term: B'/2 for φ = 0, 1.73·B'/2 for φ = 30°.
    const double d = width / 2.0 * std::tan(std::numbers::pi / 4.0 + data.getFI() / 2.0);

    // The formula must run before the products below, which read the factors it writes into data.
    const FennicCode code = formula(data);
    if (code != FENNIC_DONE) {
        return code;
    }
    // Factors that do not apply are not written by the formula: inclination without
    // Loadinclination, shape for a strip, punching when the soil is stiff enough. Those enter the
    // product with the value the record came with, so they must start at 1.
    const double pc = data.getNc() * data.getIc() * data.getBc() * data.getSc() * data.getDc() *
                      data.getGc() * data.getPSIc() * data.getZc();
    const double pq = data.getNq() * data.getIq() * data.getBq() * data.getSq() * data.getDq() *
                      data.getGq() * data.getPSIq() * data.getZq();
    const double pg = data.getNg() * data.getIg() * data.getBg() * data.getSg() * data.getDg() *
                      data.getGg() * data.getPSIg() * data.getZg();

    // Water depth relative to the base, positive below it. The four cases that follow exclude each
    // other and meet without a jump at -D, 0 and d.
    const double zf = data.getZF();
    const double D = data.getD();
    // Submerged unit weight: the saturated one less 1000 daN/m³ of water.
    const double gSub = data.getGAMMASAT() - 1000.0;
    const double g1Sub = data.getGAMMA1SAT() - 1000.0;
    double q = 0.0, gamma = 0.0, u = 0.0;
    // Water below the failure zone has no effect on either weight.
    if (zf >= d) {
        gamma = data.getGAMMA();
        q = data.getGAMMA1() * D;
    }
    if (zf < -D) { // water above the ground in front
        q = g1Sub * D;
        gamma = gSub;
        u = data.Buoyancy ? 1000.0 * std::abs(zf) : 0.0;
    }
    // Water between ground and base splits the overburden. With D = 1.5, zf = -0.5, GAMMA1 = 1800
    // and GAMMA1SAT = 2000, q = 1.0·1800 + 0.5·1000 = 2300, and u = 500 with Buoyancy.
    if (-D <= zf && zf <= 0.0) {
        q = (D - std::abs(zf)) * data.getGAMMA1() + g1Sub * std::abs(zf);
        gamma = gSub;
        u = data.Buoyancy ? 1000.0 * std::abs(zf) : 0.0;
    }
    // Linear between submerged at the base and moist at depth d: with GAMMA = 1800, GAMMASAT =
    // 2000, d = 2 and zf = 0.5, gamma = 1000 + 800·0.25 = 1200.
    if (0.0 < zf && zf < d) {
        gamma = gSub + (data.getGAMMA() - gSub) * zf / d;
        q = data.getGAMMA1() * D;
    }
    // For φ = 0 the sets give Nq = 1 and Ng = 0, so only overburden, cohesion and water pressure
    // remain.
    data.setQL(q * pq + data.getC() * pc + 0.5 * gamma * width * pg + u);
    return FENNIC_DONE;
}

} // namespace

// Looks up the factor set by COND and, for a finite footing, evaluates the footing twice, as a
// strip and as it is. The caller's record ends up with the factors and QL of the case that
// governs.
FennicCode qlsurf(qlsurfdata& data) {
    const auto found = shallowFormulaTable().find(data.getCOND());
    if (found == shallowFormulaTable().end()) {
        return FENNIC_ERR_SHALLOW_CAPACITY;
    }
    if (data.Indefinitefond) {
        return qlsurfShape(data, found->second);
    }
    // A finite footing never bears more than the strip of the same width: the shape and depth
    // factors of a short side cannot make up for the end effects they stand for. The smaller of
    // the two is kept, with the factors that gave it.
    qlsurfdata strip = data;
    // The strip works on its own copy, so its factors cannot leak into the finite case evaluated
    // afterwards.
    strip.Indefinitefond = true;
    const FennicCode stripCode = qlsurfShape(strip, found->second);
    const FennicCode code = qlsurfShape(data, found->second);
    if (code != FENNIC_DONE) {
        return code;
    }
    // The finite case passed but the strip did not, so the record takes the strip's factors to
    // show where it failed. The flag goes back to false because the caller asked for a finite
    // footing.
    if (stripCode != FENNIC_DONE) {
        data = strip;
        data.Indefinitefond = false;
        return stripCode;
    }
    if (strip.getQL() < data.getQL()) {
        data = strip;
        data.Indefinitefond = false;
    }
    return FENNIC_DONE;
}

// Only dispatches: the result fields and the code are those of the formula found.
FennicCode qlvpile(qlvpiledata& data) {
    const auto found = verticalPileFormulaTable().find(data.getCond());
    if (found == verticalPileFormulaTable().end()) {
        return FENNIC_ERR_PILE_VERTICAL_CAPACITY;
    }
    return found->second(data);
}

FennicCode qlhpile(qlhpiledata& data) {
    const auto found = horizontalPileFormulaTable().find(data.getCond());
    if (found == horizontalPileFormulaTable().end()) {
        return FENNIC_ERR_PILE_HORIZONTAL_CAPACITY;
    }
    return found->second(data);
}

// Works in the axes of the inclined base up to the limit pressure, then reports the loads in
// global axes. The order matters: the eccentricity needs a checked normal force, and the soil must
// be validated before it is corrected.
FennicCode limLoadSurfVerExec(FennicData data, const mCombFramework& comb, mQlimSurfVerify& record) {
    const mWallProperty& wall = data.Wall;
    const double B = arma::norm(wall.Heel);
    const double L = wall.getL();
    const double alpha = wall.getGamma();
    const double M = record.Actions.getM();
    // With FS = 0 the seismic coefficient vanishes and the seismic factors of the formulas become
    // 1.
    const double kh = comb.getFS() * comb.Spettro.getKh();

    FennicPoint F = record.Actions.Resultant;
    // F is a copy, so the global resultant in record.Actions survives for the report at the end.
    FennicCode code = getGlobalToLocal(-alpha, F);
    if (code != FENNIC_DONE) {
        return code;
    }
    // No downward normal force: no pressure, and no eccentricity to take from it.
    code = pressFondGet(B, L, alpha, F[1], M, record.PressFond);
    if (code != FENNIC_DONE) {
        return code;
    }
    // F[1] is negative for a downward load, so the sign of e is opposite to that of M; only its
    // size is used. M = 2000 and F[1] = -10000 give e = -0.2, and a base of 2 m keeps Br = 1.6.
    const double e = M / F[1];

    // The soil of the box under the base, with its design values.
    const double sd = data.Options.getSignificantdeep();
    // A closed ring, its first point repeated at the end, whose upper and lower sides follow the
    // slope of the base.
    const FennicPolyline box{FennicPoint{1e-6, 0.0}, FennicPoint{1e-6, -sd},
                             FennicPoint{wall.Heel[0], wall.Heel[1] - sd},
                             FennicPoint{wall.Heel[0], wall.Heel[1]}, FennicPoint{1e-6, 0.0}};
    // A list of one, because soilLayPropCorr works on lists of layers.
    std::vector<mSoilLayProperty> under(1);
    code = omogSoilBox(box, data.Layers, under[0].Soil);
    if (code != FENNIC_DONE) {
        return code;
    }
    const mSoilProperty& raw = under[0].Soil;
    // The negated test also rejects NaN. raw refers to the element that soilLayPropCorr corrects
    // next, so these checks and the reading of G belong before that call.
    for (const double v : {raw.getFi(), raw.getC(), raw.getGamma(), raw.getGammaSat(), raw.getG()}) {
        if (!(v >= 0.0)) {
            return FENNIC_ERR_INVALID_SOIL;
        }
    }
    const double shearModulusDaNm2 = raw.getG() * 10000.0; // daN/cm² to daN/m²
    code = soilLayPropCorr(false, comb, under);
    if (code != FENNIC_DONE) {
        return code;
    }
    const mSoilProperty& soil = under[0].Soil;
    const double fillFactor = comb.FactorGamma.getCoeffActionGEO();
    if (capacityFactorZero(fillFactor)) {
        return FENNIC_ERR_FACTOR_GAMMA_ZERO;
    }

    qlsurfdata& q = record.SurfData;
    q.setCOND(data.Options.DesignCode);
    q.setH(-F[0]);
    q.setV(-F[1]);
    q.setB(B);
    q.setL(L);
    q.setBr(B - 2.0 * std::abs(e));
    q.setLr(L);
    q.setD(data.FillValley.getQuota());
    q.setBETA(data.FillValley.getAngle());
    q.setALPHA(alpha);
    // Measured from mid-height of the inclined base, positive when the water lies below it.
    q.setZF(wall.Heel[1] / 2.0 - data.ProfileOrigin[1] + data.getZFalda());
    q.setFI(soil.getFi());
    q.setC(soil.getC());
    q.setGAMMA(soil.getGamma());
    q.setGAMMASAT(soil.getGammaSat());
    // The fill in front is not part of the corrected box, so its unit weights are divided by the
    // factor here.
    q.setGAMMA1(data.FillValley.Soil.getGamma() / fillFactor);
    q.setGAMMA1SAT(data.FillValley.Soil.getGammaSat() / fillFactor);
    q.setG(shearModulusDaNm2);
    q.setKh(kh);
    q.setEXTV(sd);
    q.Buoyancy = data.Options.getBuoyancy();
    q.Loadinclination = data.Options.getLoadinclination();
    q.Indefinitefond = data.Options.getIndefinitefond();

    code = qlsurf(q);
    if (code != FENNIC_DONE) {
        return code;
    }
    if (comb.getR0() < 1e-6) {
        return FENNIC_ERR_FACTOR_BEARING;
    }
    q.setQL(q.getQL() / comb.getR0());
    // Replaces the base-axis components the formula needed, so it must stay after qlsurf.
    q.setH(-record.Actions.Resultant[0]);
    q.setV(-record.Actions.Resultant[1]);
    // A QL of 30000 with R0 = 1.4 becomes 21429; against a Pmean of 10000 that gives SF = 2.14.
    record.setSF(q.getQL() / record.PressFond.getPmean());
    record.setIsExecute(true);
    return FENNIC_DONE;
}

FennicCode limLoadVPileVerExec(FennicData data, const mCombFramework& comb, mQlimPileVerify& record) {
    const mPile& pile = data.Wall.Pile;
    if (!pile.Material.getIsvalid()) {
        return FENNIC_ERR_INVALID_PILE_MATERIAL;
    }
    // A working copy, since capacityPileLayers fills the SoilLayers of each row.
    std::vector<mFilePile> rows = pile.Rows;
    // A row without piles carries nothing: the force per pile would be a division by zero.
    if (rows.empty() || pile.getNpileFile() < 1) {
        return FENNIC_ERR_NO_PILES;
    }
    const mCriterionsPile& criteria = pile.Criterion;
    const double xi = capacityXi(criteria);
    if (capacityFactorZero(xi)) {
        return FENNIC_ERR_INVALID_PILE_CRITERION;
    }
    const double M = record.Actions.getM();
    // Positive downward, so a positive N below means compression.
    const double V = -record.Actions.Resultant[1];
    // The rigid-cap share of each row, about the rows' centroid (M is about the base midpoint).
    std::vector<double> arms, shares;
    pileRowReactions(rows, data.Wall.Heel[0] / 2.0, V, M, arms, shares);
    // Vertical stress at the pile head from the fill in front; the axial formula starts its stress
    // sums from it.
    const double sv0 = data.FillValley.Soil.getGamma() * data.FillValley.getQuota();

    for (std::size_t j = 0; j < rows.size(); ++j) {
        mFilePile& row = rows[j];
        const double e = arms[j];
        const double N = shares[j] / pile.getNpileFile();
        mFilePileVerify verify;
        qlvpiledata& q = verify.VData;
        // One diameter deeper than the tip, because qlvpileAxial takes the last layer as the tip
        // soil. A 10 m pile of 0.6 m is layered to 10.6 m, while its shaft sum still stops at 10
        // m.
        FennicCode code = capacityPileLayers(data, comb, row, row.getLength() + row.getDiam(), q.Layers);
        if (code != FENNIC_DONE) {
            return code;
        }
        q.setTypeTech(criteria.getTecPalo());
        q.setZF(data.getZFalda() - data.ProfileOrigin[1]);
        q.setL(row.getLength());
        q.setD(row.getDiam());
        q.setN(N);
        q.setSv0(sv0);
        q.setKishida(data.Options.getKishida());
        code = qlvpile(q);
        if (code != FENNIC_DONE) {
            return code;
        }
        const double W = row.getWeightPalo();
        double R = 0.0, Rd = 0.0, Nd = 0.0, SF = 0.0;
        // Each branch tests only the factors it divides by. In compression, S = 60000/1.15 and P =
        // 40000/1.35 give R = 81804; with EtaV = 1 and ξ = 1.7, Rd = 48120. N = 30000 plus 1.3
        // times a weight of 4000 gives Nd = 35200 and SF = 1.37.
        if (N > 0.0) {
            if (capacityFactorZero(comb.getGammaB())) {
                return FENNIC_ERR_FACTOR_PILE_BASE;
            }
            if (capacityFactorZero(comb.getGammaS())) {
                return FENNIC_ERR_FACTOR_PILE_SHAFT;
            }
            R = q.getS() / comb.getGammaS() + q.getP() / comb.getGammaB();
            Rd = R * criteria.getEtaV() / xi;
            Nd = N + comb.CoeffStructural.getUnFav() * W;
            SF = Rd / Nd;
        } else {
            if (capacityFactorZero(comb.getGammaST())) {
                return FENNIC_ERR_FACTOR_PILE_SHAFT_TENSION;
            }
            R = q.getS() / comb.getGammaST();
            Rd = R * criteria.getEtaV() / xi;
            // The pile's own weight works against the pull: N = -10000 with a weight of 4000 and a
            // coefficient of 1 leaves -6000, hence the absolute value in SF.
            Nd = N + comb.CoeffStructural.getFav() * W;
            SF = Rd / std::abs(Nd);
            q.setP(0.0);
        }
        // From here the record reports the design load with the pile's weight, no longer the bare
        // share.
        q.setN(Nd);
        verify.setPosRispG(e);
        verify.setR(R);
        verify.setRd(Rd);
        verify.setSF(SF);
        capacityLowerSF(record, verify);
    }
    return FENNIC_DONE;
}

FennicCode limLoadHPileVerExec(FennicData data, const mCombFramework& comb, mQlimPileVerify& record) {
    const mPile& pile = data.Wall.Pile;
    if (!pile.Material.getIsvalid()) {
        return FENNIC_ERR_INVALID_PILE_MATERIAL;
    }
    const mCriterionsPile& criteria = pile.Criterion;
    const int step = criteria.getStepArmatura();
    const double xi = capacityXi(criteria);
    // The bar search advances by the step over bars of a real diameter: a step below 1 would
    // never end it, a diameter of 0 would give a bar of no area.
    // Partial factors of concrete and steel not above 0 would give the section an infinite
    // design strength.
    if (!criteria.getIsvalid() || !(criteria.getGAMMAC() > 0.0) || !(criteria.getGAMMAS() > 0.0) ||
        step < 1 || criteria.getD() <= 0 || criteria.getTecPalo() < 0 || criteria.getTecPalo() > 2 ||
        capacityFactorZero(xi)) {
        return FENNIC_ERR_INVALID_PILE_CRITERION;
    }
    std::vector<mFilePile> rows = pile.Rows;
    if (rows.empty() || pile.getNpileFile() < 1) {
        return FENNIC_ERR_NO_PILES;
    }
    const double M = record.Actions.getM();
    const double V = -record.Actions.Resultant[1];
    const double n = static_cast<double>(rows.size());
    std::vector<double> arms, shares;
    pileRowReactions(rows, data.Wall.Heel[0] / 2.0, V, M, arms, shares);
    // The horizontal force is split equally over all piles, unlike the axial shares: 60000 on 2
    // rows of 3 piles gives 10000 each. Its direction is dropped.
    const double hp = std::abs(record.Actions.Resultant[0]) / (pile.getNpileFile() * n);

    for (std::size_t j = 0; j < rows.size(); ++j) {
        mFilePile& row = rows[j];
        const double e = arms[j];
        const double N = shares[j] / pile.getNpileFile();
        mFilePileVerify verify;
        qlhpiledata& q = verify.HData;
        // Stops at the tip, as the lateral resistance is summed only down to the pile length.
        FennicCode code = capacityPileLayers(data, comb, row, row.getLength(), q.Layers);
        if (code != FENNIC_DONE) {
            return code;
        }
        q.setZF(data.getZFalda() - data.ProfileOrigin[1]);
        q.setL(row.getLength());
        q.setD(row.getDiam());
        q.setN(N);
        q.setH(hp);
        mCriterionPile& crit = q.CritPile;
        crit.setRck(criteria.getRck());
        crit.setFyk(criteria.getFyk());
        crit.setEc0(criteria.getEc0());
        crit.setEcu(criteria.getEcu());
        crit.setEfu(criteria.getEfu());
        crit.setEs(criteria.getEs());
        crit.setGAMMAC(criteria.getGAMMAC());
        crit.setGAMMAS(criteria.getGAMMAS());
        crit.setALFACC(criteria.getALFACC());
        crit.setCfc(criteria.getCF());
        crit.setDtond(criteria.getD());
        crit.setSpcweight(pile.Material.getSweight());

        if (criteria.getRAmin() > criteria.getRAmax()) {
            return FENNIC_ERR_REINFORCEMENT_RATIO;
        }
        // The bar search, areas in m².
        const double barAreaM2 = criteria.getD() * criteria.getD() * 1e-6 * std::numbers::pi / 4.0;
        const double minAreaM2 = row.getAreaPalo() * criteria.getRAmin() / 100.0;
        const double maxAreaM2 = row.getAreaPalo() * criteria.getRAmax() / 100.0;
        // Rounded down to stay within the greatest ratio. A pile area of 0.283 m² with 16 mm bars
        // (2.01e-4 m²) and ratios of 1 % and 4 % gives a search from 15 to 56 bars.
        const int nmax = static_cast<int>(std::floor(maxAreaM2 / barAreaM2));
        // With equal ratios, rounding up would land above nmax (15 against 14 at 1 %) and the
        // search would never start.
        int bars = minAreaM2 == maxAreaM2 ? nmax : static_cast<int>(std::ceil(minAreaM2 / barAreaM2));
        verify.setNtmin(bars);
        double SF = 0.0, R = 0.0, Rd = 0.0;
        // SF starts at 0 so that the first count is tried. The search ends at the first count that
        // passes, or once the next one exceeds nmax: from 15 in steps of 4 with nmax = 56, the
        // last trial is 55. If none passes, the results of the last trial stay, with SF below 1.
        while (bars <= nmax && SF < 1.0) {
            crit.setNtond(bars);
            code = qlhpile(q);
            if (code != FENNIC_DONE) {
                return code;
            }
            if (capacityFactorZero(comb.getGammaT())) {
                return FENNIC_ERR_FACTOR_PILE_TRANSVERSE;
            }
            R = q.getHL() / comb.getGammaT();
            Rd = criteria.getEtaH() * R / xi;
            SF = Rd / hp;
            bars += step;
        }
        // bars has already moved past the last trial, so one step is taken back.
        verify.setNt(bars - step);
        verify.setSF(SF);
        verify.setR(R);
        verify.setRd(Rd);
        verify.setPosRispG(e);
        capacityLowerSF(record, verify);
    }
    return FENNIC_DONE;
}

} // namespace fennic
