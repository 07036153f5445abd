/*
 * Builds the input records of one cantilever wall with round dimensions, plain and on piles,
 * together with the load combinations to solve it with. The plain wall and the plain combination
 * are filled field by field; the piled wall, the seismic combination and the service combination
 * start from a copy of these and override only what differs. Results are returned by value and no
 * state is shared, so a caller may alter its copy freely. The same geometry is written several
 * times, as outlines, line elements, scalar lengths and soil boundaries, and a changed dimension
 * has to be carried through all of them.
 */
#include "engine/cantilever/driver/tests/TextbookWall.h"

#include <cmath>

namespace fennic::fixtures {

namespace {

FennicPoint textbookPoint(double x, double y) {
    return FennicPoint{x, y};
}

// The order of the arguments matters: the element runs from its free end to its root at the stem
// or base, so swapping them would turn the cantilever round.
mLineElement textbookElement(FennicPoint freeEnd, FennicPoint root) {
    mLineElement e;
    e.Start = freeEnd;
    e.End = root;
    return e;
}

// A template because it fills both the stem's and the foundation's criterion. Bar diameters are
// left to the caller, since the two are set through different setters.
template <class Criterion> void textbookCriteria(Criterion& c) {
    c.Name = "C25/30 B450C";
    // 10 daN/cm² make 1 MPa, so 300 is the cube strength 30 of C25/30 and 4500 the 450 of B450C.
    c.setRck(300.0);  // daN/cm²
    c.setFyk(4500.0); // daN/cm²
    c.setEc0(0.002);
    c.setEcu(0.0035);
    c.setEs(2100000.0);
    c.setGAMMAC(1.5);
    c.setGAMMAS(1.15);
    c.setALFACC(0.85);
    c.setCF(4.0); // cm
    c.setStepArmatura(1);
    c.setFceff(26.0); // 2.6 MPa
    c.setAlfac(15.0);
    c.setBetac(1.0);
    c.setCoeffKt(0.6);
    c.setCoeffK1(0.8);
    c.setAutocalcwmax(true);
    c.setClassesp(1); // XC1
    c.setAutocalclimtens(true);
    c.setEscludiverificasls(false);
    c.setEscludilimstatotensione(false);
    c.setEcludicontrollofessurazione(false);
}

} // namespace

mSoilProperty textbookSoil() {
    // acos(−1) is π, so the angles below are stored in radians: 30° becomes about 0.5236.
    const double deg = std::acos(-1.0) / 180.0;
    mSoilProperty s;
    s.setFi(30.0 * deg);
    s.setC(0.0);
    s.setAdhesion(0.0);
    s.setDelta(30.0 * deg);
    s.setGamma(1800.0);
    s.setGammaSat(2000.0);
    s.setOCR(1.0);
    s.setPoisson(0.3);
    s.setE(300.0);
    s.setEed(400.0);
    // Consistent with E and Poisson's ratio: 300 / (2 · 1.3) = 115.4, rounded.
    s.setG(115.0);
    return s;
}

FennicData textbookWallData() {
    FennicData d;
    mWallProperty& w = d.Wall;
    w.Name = "Muro a mensola";
    w.Material.Name = "Calcestruzzo C25/30";
    w.Material.setSweight(2500.0);
    w.Heel = textbookPoint(3.0, 0.0);
    // Base 3.0 × 0.6 (A 1.8 at (1.5, 0.3)), stem 0.4 × 4.4 (A 1.76 at (0.9, 2.8)).
    w.setArea(3.56);
    // Area-weighted mean of the two rectangles: x = 4.284 / 3.56 ≈ 1.203, y = 5.468 / 3.56 ≈
    // 1.536.
    w.WeightPoint = textbookPoint((1.8 * 1.5 + 1.76 * 0.9) / 3.56, (1.8 * 0.3 + 1.76 * 2.8) / 3.56);
    w.WallOutline = {textbookPoint(0.0, 0.0), textbookPoint(3.0, 0.0), textbookPoint(3.0, 0.6),
                     textbookPoint(1.1, 0.6), textbookPoint(1.1, 5.0), textbookPoint(0.7, 5.0),
                     textbookPoint(0.7, 0.6), textbookPoint(0.0, 0.6), textbookPoint(0.0, 0.0)};
    // Left open, unlike the wall outline, which repeats its first point at the end.
    w.StemOutline = {textbookPoint(1.1, 0.6), textbookPoint(1.1, 5.0), textbookPoint(0.7, 5.0),
                     textbookPoint(0.7, 0.6)};
    textbookCriteria(w.StemCriterion);
    textbookCriteria(w.FoundationCriterion);
    w.StemCriterion.setFibaseMonte(16);
    w.StemCriterion.setFibaseValle(12);
    w.FoundationCriterion.setFiSup(16);
    w.FoundationCriterion.setFiInf(16);
    // The elements lie on the centre lines: y = 0.3 in the 0.6 thick base, x = 0.9 in the 0.4
    // thick stem.
    w.LineElements[beamToe] = {textbookElement(textbookPoint(0.0, 0.3), textbookPoint(0.7, 0.3))};
    w.LineElements[beamHeel] = {textbookElement(textbookPoint(3.0, 0.3), textbookPoint(1.1, 0.3))};
    w.LineElements[beamStem] = {textbookElement(textbookPoint(0.9, 5.0), textbookPoint(0.9, 0.6))};
    w.setL(1.0);
    // The stem's height above the base, not the total of 5.0. Along the base, 0.7 + 0.4 + 1.9 =
    // 3.0.
    w.setH(4.4);
    w.setHeadthick(0.4);
    w.setLheel(1.9);
    w.setLtip(0.7);
    w.setHheelInc(0.6);
    w.setHheelExt(0.6);
    w.setHtipInc(0.6);
    w.setHtipExt(0.6);

    d.ProfileOrigin = textbookPoint(1.1, 5.0);
    // An offset from the origin: 1.1 + 25.0 = 26.1, the right edge of both soil regions.
    d.Profile = {textbookPoint(25.0, 0.0)};
    // The backfill against the stem's back face and on the heel, and the soil under the base:
    // the concrete is in no region.
    mBoundLayProperty backfill;
    backfill.Boundary = {textbookPoint(1.1, 5.0), textbookPoint(26.1, 5.0), textbookPoint(26.1, 0.0),
                         textbookPoint(3.0, 0.0), textbookPoint(3.0, 0.6), textbookPoint(1.1, 0.6),
                         textbookPoint(1.1, 5.0)};
    // Copies the boundary, so it has to follow the assignment above.
    backfill.Polygons = {backfill.Boundary};
    backfill.Soil = textbookSoil();
    mBoundLayProperty foundation;
    foundation.Boundary = {textbookPoint(-25.0, 0.0), textbookPoint(26.1, 0.0), textbookPoint(26.1, -15.0),
                           textbookPoint(-25.0, -15.0), textbookPoint(-25.0, 0.0)};
    foundation.Polygons = {foundation.Boundary};
    foundation.Soil = textbookSoil();
    d.Layers = {backfill, foundation};

    mCalcoloProperty& o = d.Options;
    o.Name = "Muro di manuale";
    o.setRankine(true);
    o.setDownstreamPush(false);
    o.setSecflagover(1);
    o.setSecflagslid(1);
    o.setSecflaglimload(1);
    o.setSecflagDisp(1);
    o.setShearStrengthPile(false);
    // 10 × 10 centres above and in front of the wall, 0.5 m apart.
    mCentersGrid& grid = o.CentersGrid;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            grid.Centres.push_back(textbookPoint(-2.0 + 0.5 * i, 6.0 + 0.5 * j));
            // The radii grow with the centre's height, so the circles of every row bottom out
            // between y = −1 and y = −3. The three lists are parallel: i = 2, j = 3 gives entry
            // 23, centre (−1, 7.5) with radii 8.5 to 10.5.
            grid.MinRadii.push_back(7.0 + 0.5 * j);
            grid.MaxRadii.push_back(9.0 + 0.5 * j);
        }
    }
    // Spacing and counts repeat those of the loops; change them together.
    grid.setStep(0.5);
    grid.setNxstep(10);
    grid.setNystep(10);
    return d;
}

// The pile shear option stays off, as inherited from the plain wall.
FennicData textbookPiledWallData() {
    FennicData d = textbookWallData();
    mPile& p = d.Wall.Pile;
    p.setHASpile(true);
    p.setDistpile(2.0);
    p.setNpileFile(1);
    p.Material.Name = "Calcestruzzo pali";
    p.Material.setSweight(2500.0);
    mCriterionsPile& k = p.Criterion;
    k.Name = "Pali";
    k.setRck(300.0);
    k.setFyk(4500.0);
    k.setEc0(0.002);
    k.setEcu(0.0035);
    k.setEs(2100000.0);
    k.setGAMMAC(1.5);
    k.setGAMMAS(1.15);
    k.setALFACC(0.85);
    k.setCF(5.0);
    k.setStepArmatura(1);
    k.setDsw(10);
    k.setS(20.0);
    k.setD(20);
    k.setRAmin(0.5);
    k.setRAmax(2.0);
    k.setTecPalo(0);
    k.setEtaV(1.0);
    k.setEtaH(1.0);
    k.setCsi3(1.0);
    k.setCsi4(1.0);
    mFilePile front;
    front.setDiam(0.6);
    front.setPos(0.5);
    front.setLength(10.0);
    // Copied after diameter and length are set, so the rows differ only in position.
    mFilePile back = front;
    back.setPos(2.5);
    p.Rows = {front, back};
    return d;
}

mCombFramework textbookCombination() {
    mCombFramework c;
    c.setName("SLU manuale");
    // Iterates over pointers so that the factors are written into c itself. With all of them at
    // 1.0, actions and soil strengths enter unfactored.
    for (mPartialFacSoilPar* f : {&c.FactorPhi, &c.FactorC, &c.FactorCu, &c.FactorGamma}) {
        f->setCoeffActionGEO(1.0);
        f->setCoeffResistanceGEO(1.0);
    }
    for (mLoadConditionCoeff* f : {&c.CoeffStructural, &c.CoeffGeotechnical}) {
        f->setFav(1.0);
        f->setUnFav(1.0);
    }
    c.setStrutturale(true);
    c.setRibaltamento(true);
    c.setScorrimento(true);
    c.setCaricoLimite(true);
    c.setStabilitaGlobale(true);
    c.setSpostamenti(true);
    c.setFS(1.0);
    // The list deduces a single member-pointer type, so a setter added here must have the same
    // signature as the others.
    for (auto set : {&mCombFramework::setR0, &mCombFramework::setR1, &mCombFramework::setR2, &mCombFramework::setR3,
                     &mCombFramework::setR4, &mCombFramework::setGammaB, &mCombFramework::setGammaS,
                     &mCombFramework::setGammaST, &mCombFramework::setGammaT}) {
        (c.*set)(1.0);
    }
    return c;
}

// Keeps the six checks of the plain combination switched on.
mCombFramework textbookSeismicCombination() {
    mCombFramework c = textbookCombination();
    c.setName("SLV manuale");
    c.setTypeComb(1);
    c.Spettro.setNameSpettro("Spettro manuale");
    c.Spettro.setKh(0.1);
    c.Spettro.setKv(0.05);
    c.Spettro.setSt(1.0);
    c.Spettro.setAmax(0.25);
    return c;
}

// Type 2 gets the first name and any other value the second, so 4 gives "SLE quasi permanente".
// The checks inherited from the plain combination are switched off one by one; a check newly
// enabled there would need switching off here too.
mCombFramework textbookServiceCombination(int type) {
    mCombFramework c = textbookCombination();
    c.setName(type == 2 ? "SLE rara" : "SLE quasi permanente");
    c.setTypeComb(type);
    c.setStrutturale(false);
    c.setRibaltamento(false);
    c.setScorrimento(false);
    c.setCaricoLimite(false);
    c.setStabilitaGlobale(false);
    c.setSpostamenti(false);
    c.setTensioniesercizio(true);
    c.setFessurazione(true);
    return c;
}

} // namespace fennic::fixtures
