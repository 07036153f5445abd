#pragma once
// The actions on the wall for one combination and one thrust section, and their reductions to
// what the foundation checks need: the wall's weight, the soil resting on the foundation, the
// soil, water and surcharge thrusts with the combination's seismic inertia (actionsGet; the
// fictitious soil of a section through the heel taken back out by soilLaySubtr), the factored
// resultant and moment about the base midpoint (actionsFondGet), the resultant for sliding
// (slidActionsFondGet), the overturning and stabilising moment sums about the toe
// (overtActionsFondGet), and the base pressure of a normal force and a moment (pressFondGet).
//
// Frame and units of the solver: toe at the origin, x towards the heel, y up; m, daN, daN·m.
// The moment of a force F at P is P.x·F.y − P.y·F.x, positive when it turns the wall forward
// about the toe. With s the seismic run (0 or 1), kv = (1 − 2s)·Kv·FS and kh = Kh·FS.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/ActionResults.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/LoadData.h"
#include "engine/cantilever/data/SoilData.h"
#include "engine/cantilever/data/WorkingData.h"

#include <vector>

namespace fennic {

// The seismic coefficients of run s of the combination.
FENNIC_EXPORT double seismicKv(int s, const mCombFramework& comb);
FENNIC_EXPORT double seismicKh(const mCombFramework& comb);

// True when a soil-pressure diagram of n values has no strictly positive value among its first
// trunc(0.9·n): the backfill stands by its cohesion alone (also for an empty diagram).
FENNIC_EXPORT bool soilPushSelfSupporting(const std::vector<double>& values);

// Gathers the actions of the combination on the thrust section of `calc` into `actions`, whose
// lists the caller passes empty: Theta, the depth samples, the wall's weight (−kh·W, (kv − 1)·W)
// at its WeightPoint, each soil piece on the foundation likewise with γsat under water, the soil
// thrust (cohesion correction when asked), the water thrusts when there is water (the seismic
// one for a seismic combination with Hydropushbank), and the surcharge thrusts of each
// condition that gives any (CondID = the condition's index). Codes: 35 (wall material without a
// name or with a negative unit weight; nothing written), 34 (the soil of a piece is not valid),
// 52 (no positive soil pressure in the first 90 % of the diagram), or a callee's; what was
// filled before a failure stays.
FENNIC_EXPORT FennicCode actionsGet(int s, int key, const FennicData& data, mDataCalc& calc,
                                    std::vector<mSoilLayProperty>& layers, const mCombFramework& comb,
                                    mResultsComm& actions);

// For a section through the heel: adds (1 − kv)·W of the soil assumed between the ground line
// from the profile origin, the section and the back of the stem to the vertical component of
// the soil thrust of the layer whose depth band holds the piece's centroid. Codes: 34 (invalid
// soil), 50 (the block cannot be built, or no layer band holds a piece), or a callee's.
FENNIC_EXPORT FennicCode soilLaySubtr(const FennicData& data, mDataCalc calc, const double& kv,
                                      mResultsComm& actions);

// Factored resultant (Resultant) and moment about the base midpoint (M). Always 0.
FENNIC_EXPORT FennicCode actionsFondGet(int s, const FennicData& data, const mCombFramework& comb,
                                        mResultsComm& actions);
// Factored resultant for sliding: a horizontal component is unfavourable when negative, a
// vertical one favourable when downward. No moments. Always 0.
FENNIC_EXPORT FennicCode slidActionsFondGet(int s, const FennicData& data, const mCombFramework& comb,
                                            mResultsComm& actions);
// The sums of the overturning (positive, × UnFav) and of the stabilising (negative, × Fav)
// moments about the toe; `actions` is not written. Always 0.
FENNIC_EXPORT FennicCode overtActionsFondGet(int s, const FennicData& data, const mCombFramework& comb,
                                             mResultsComm& actions, double& overturning, double& stabilising);

// The base pressure of the normal force N (negative downwards) and the moment M about the base
// midpoint on a base of width B, length L and inclination alpha: full contact (a trapezoid) when
// |M/N| ≤ B/6, else a triangle over 3·(B/2 − |e|) at the more loaded end. 101 samples appended to
// the diagram. 17, with the record unchanged, when N ≥ 0 (no downward force) or the compressed
// width is not positive (the resultant on or beyond the base's edge).
FENNIC_EXPORT FennicCode pressFondGet(double B, double L, double alpha, double N, double M,
                                      mPressFond& press);

// One load of a load condition standing on the backfill over the heel, the band of the heel's top
// face Heel.x − Lheel ≤ x ≤ Heel.x: its vertical force on the wall's length L (daN, positive
// downwards, before any factor), the abscissa of its line of action, the index of its condition
// in the combination, and whether it is a line or point load (concentrated at X) rather than the
// part of a uniform surcharge (from the profile origin on) or of a strip load (its extent, Q0 to
// Q1) that lies over the band (its centroid).
struct HeelSurchargeLoad {
    double X = 0.0;
    double Weight = 0.0;
    std::size_t Condition = 0;
    bool Concentrated = false;
};

// The loads of every condition of the combination standing over the heel, condition by
// condition: uniform, strip, line and point loads in that order. A line load counts Qy·L, a point
// load Fy; a line or point load exactly over the heel's end or the stem face counts. None for a
// heel of no length.
FENNIC_EXPORT void heelSurchargeLoads(const FennicData& data, const mCombFramework& comb,
                                      std::vector<HeelSurchargeLoad>& loads);

// The height of the ground profile at abscissa x (linear between the profile's vertices, from the
// profile origin; level beyond the last vertex and before the origin).
FENNIC_EXPORT double groundHeightAt(const FennicData& data, double x);

// The weight of the loads standing over the heel (heelSurchargeLoads) added to the factored
// resultant and moment of actionsFondGet: each as the force (0, −W) at (its X, the ground's
// height there), with the seismic inertia of its condition (−kh·W, −(1 − kv)·W) when the condition
// has inertial effects, times its condition's UnFav (Fav for an upward load) in both components
// and in its moment about the base midpoint: the variable action present, as a whole, with its
// unfavourable factor. `added` says whether any load stood over the heel. Always 0.
FENNIC_EXPORT FennicCode heelSurchargeIntoResultant(int s, const FennicData& data, const mCombFramework& comb,
                                                    mResultsComm& actions, bool& added);

// The rigid-cap share of each pile row under the normal force N (positive downwards) and the
// moment M about the point of abscissa centre (the base midpoint of actionsFondGet, positive
// turning towards the toe). The rows turn about their own centroid x̄ = Σ Pos / n, so that
// arms(j) = x̄ − Pos(j) (positive on the toe side), Mg = M − N·(centre − x̄) is the moment about
// x̄, and reactions(j) = N/n + Mg·arms(j)/Σ arms²: the reactions add up to N and their moment
// about centre is M whatever the rows' layout. Rows all at one abscissa carry N/n each (they
// take no moment). No rows give empty lists.
FENNIC_EXPORT void pileRowReactions(const std::vector<mFilePile>& rows, double centre, double N, double M,
                                    std::vector<double>& arms, std::vector<double>& reactions);

} // namespace fennic
