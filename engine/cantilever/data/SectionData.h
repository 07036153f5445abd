#pragma once
// Inputs of the solver's reinforced-concrete section checks, rectangular and circular. Plain
// records: no virtual function, no reset() and no clear(); the defaults come from the default
// constructor. The section routines read them in mm, N, N·mm and MPa.

#include "engine/cantilever/data/FennicBasics.h"

// Base of the section checks.
class FENNIC_EXPORT verDataGroup {
public:
    verDataGroup();

    FENNIC_FIELD(double, Cfc);    // 50.0: cover to the bar axis
    FENNIC_FIELD(double, RCK);    // 20.0: characteristic cube strength
    FENNIC_FIELD(double, FYK);    // 375.0: characteristic yield strength
    FENNIC_FIELD(double, XN);     // 0.0: neutral-axis depth (result)
    FENNIC_FIELD(double, Es);     // 210000.0: steel modulus
    FENNIC_FIELD(double, EC0);    // 0.002: concrete strain at peak stress
    FENNIC_FIELD(double, ECU);    // 0.0035: ultimate concrete strain
    FENNIC_FIELD(double, EYU);    // 1000.0: ultimate steel strain
    FENNIC_FIELD(double, K);      // 1.0: hardening ratio
    FENNIC_FIELD(double, N);      // 0.0: axial force
    FENNIC_FIELD(double, Mult);   // 0.0: ultimate moment (result)
    FENNIC_FIELD(double, GAMMAC); // 1.5: partial factor of the concrete
    FENNIC_FIELD(double, GAMMAS); // 1.15: partial factor of the steel
    FENNIC_FIELD(double, ALFACC); // 0.85: long-term coefficient
    FENNIC_FIELD(double, VRds);   // 0.0: shear resistance of the stirrups (result)
    FENNIC_FIELD(double, VRdmax); // 0.0: shear resistance of the compressed strut (result)
    FENNIC_FIELD(double, Alpha);  // 1.570796: stirrup inclination, rad (this value, not the full π/2)
    FENNIC_FIELD(double, Asw);    // 100.53: area of one stirrup, all legs
    FENNIC_FIELD(double, S);      // 250.0: stirrup spacing
};

// Rectangular section.
class FENNIC_EXPORT verSezRett : public verDataGroup {
public:
    verSezRett();

    FENNIC_FIELD(bool, FibreTeseInf); // true: the tensile fibres are at the bottom
    FENNIC_FIELD(double, B);          // 300.0: width
    FENNIC_FIELD(double, H);          // 600.0: height
    FENNIC_FIELD(int, Nsup);          // 2: top bars
    FENNIC_FIELD(int, Ninf);          // 4: bottom bars
    FENNIC_FIELD(int, Nmonc);         // 0: starter bars
    FENNIC_FIELD(int, Nlat);          // 0: side bars
    FENNIC_FIELD(int, FIsup);         // 16: top bar diameter
    FENNIC_FIELD(int, FImonc);        // 0: starter-bar diameter
    FENNIC_FIELD(int, FIinf);         // 14: bottom bar diameter
    FENNIC_FIELD(int, FIlat);         // 12: side bar diameter
    FENNIC_FIELD(int, FIsupver);      // 20
    FENNIC_FIELD(int, FIinfver);      // 20
};

// Circular section.
class FENNIC_EXPORT verSezCirc : public verDataGroup {
public:
    verSezCirc();

    FENNIC_FIELD(double, D);  // 400.0: diameter
    FENNIC_FIELD(int, Nton);  // 8: number of bars
    FENNIC_FIELD(int, FIton); // 20: bar diameter
};
