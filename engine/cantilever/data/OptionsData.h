#pragma once
// Calculation options of the cantilever-wall solver and the grid of slip-circle centres.

#include "engine/cantilever/data/FennicBasics.h"

// Grid of slip-circle centres for the global-stability check: the centres with, for each, the
// smallest trial radius and the limit radius (n = trunc((max - min) / Stepradius) + 1 radii
// spaced (max - min) / n from the smallest; the limit itself is not examined).
class FENNIC_EXPORT mCentersGrid {
public:
    mCentersGrid();
    virtual void reset();
    FENNIC_VALUE_CLASS(mCentersGrid);
    void clear() { reset(); }

    FennicPolyline Centres;       // centre points
    std::vector<double> MinRadii; // smallest radius of each centre
    std::vector<double> MaxRadii; // limit radius of each centre

    FENNIC_FIELD(double, Step); // grid spacing; stored only
    FENNIC_FIELD(int, Nxstep);  // steps along x; stored only
    FENNIC_FIELD(int, Nystep);  // steps along y; stored only
};

// Calculation options. The four section flags (Secflagover, Secflagslid, Secflaglimload,
// SecflagDisp) take 0 = both thrust sections, the smaller safety factor kept (the "automatic"
// choice), 1 = the section through the heel (key 0), 2 = the section inclined through the heel
// and the head of the wall (key 1); another value is refused by the solver.
class FENNIC_EXPORT mCalcoloProperty {
public:
    mCalcoloProperty();
    virtual void reset();
    FENNIC_VALUE_CLASS(mCalcoloProperty);
    void clear() { reset(); }

    std::string Name;  // calculation name; the solver's progress texts begin with it
    std::string Label; // second text, stored and copied, not read by the solver
    // Design-code selector 0, 1 or 2: picks the shallow-foundation bearing formulas and the
    // crack-width tables; 2 also raises the seismic coefficients of the overturning check.
    int DesignCode;
    mCentersGrid CentersGrid;

    FENNIC_FIELD(bool, Hydropushbank);       // false: hydraulic thrust option
    FENNIC_FIELD(bool, Corrtermcohesion);    // true: apply the cohesion correction term
    FENNIC_FIELD(bool, Rigidwall);           // false: treat the wall as rigid
    FENNIC_FIELD(bool, Rankine);             // true: Rankine's earth-pressure theory
    FENNIC_FIELD(bool, Amplifypushwater);    // true: amplify the water thrust
    FENNIC_FIELD(int, Secflagover);          // 0: thrust section of the overturning check
    FENNIC_FIELD(int, Secflagslid);          // 0: thrust section of the sliding check
    FENNIC_FIELD(bool, DownstreamPush);      // false: count the downstream (passive) resistance
    FENNIC_FIELD(double, pushPassiveRate);   // 50.0: percentage of the passive resistance counted
    FENNIC_FIELD(int, Secflaglimload);       // 0: thrust section of the bearing-capacity check
    FENNIC_FIELD(bool, Buoyancy);            // false: uplift
    FENNIC_FIELD(bool, Loadinclination);     // true: load-inclination factors in the bearing capacity
    FENNIC_FIELD(bool, Indefinitefond);      // false: strip (indefinitely long) foundation
    FENNIC_FIELD(double, Significantdeep);   // 3.0: depth of the soil box under the base, m
    FENNIC_FIELD(bool, Kishida);             // true: Kishida's formula for piles
    FENNIC_FIELD(double, Significantvolume); // 3.0: depth of the settling soil, m
    FENNIC_FIELD(int, SecflagDisp);          // 0: thrust section of the displacement check
    FENNIC_FIELD(double, Wlim);              // 0.8: settlement limit
    FENNIC_FIELD(double, Slim);              // 0.4: horizontal displacement limit
    FENNIC_FIELD(int, Formulation);          // 0: slice method, 0 Fellenius (one pass), 1 Bishop (iterative)
    FENNIC_FIELD(double, Widthstripe);       // 0.5: target slice width, m
    FENNIC_FIELD(double, Stepradius);        // 0.5: radius step of the trial circles, m
    FENNIC_FIELD(bool, ShearStrengthPile);   // true: the piles' shear strength counts in global stability
    FENNIC_FIELD(double, PercShearStrPile);  // 20.0: percentage of the pile shear strength counted
};
