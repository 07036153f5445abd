#pragma once
// Inputs of the solver's bearing-capacity routines: vertically and horizontally loaded piles and
// the shallow foundation. Each input object also receives the routine's results.

#include "engine/cantilever/data/FennicBasics.h"

// A soil layer of the pile capacity checks; everything 0 after reset().
class FENNIC_EXPORT LayProperty {
public:
    LayProperty();
    virtual void reset();
    FENNIC_VALUE_CLASS(LayProperty);
    void clear() { reset(); }

    FENNIC_FIELD(int, Density);     // 1 selects the second shaft-friction column
    FENNIC_FIELD(double, FI);       // angle of shearing resistance, rad
    FENNIC_FIELD(double, C);        // cohesion, daN/m²
    FENNIC_FIELD(double, GAMMA);    // unit weight, daN/m³
    FENNIC_FIELD(double, GAMMASAT); // saturated unit weight, daN/m³
    FENNIC_FIELD(double, H);        // thickness, m
    FENNIC_FIELD(double, Z);        // depth of the layer top, m
};

// Base of the pile capacity inputs; empty and 0 after reset().
class FENNIC_EXPORT dataPileGroup {
public:
    dataPileGroup();
    virtual void reset();
    FENNIC_VALUE_CLASS(dataPileGroup);
    void clear() { reset(); }

    std::vector<LayProperty> Layers; // soil profile along the pile

    FENNIC_FIELD(double, L);  // pile length, m
    FENNIC_FIELD(double, D);  // pile diameter, m
    FENNIC_FIELD(double, N);  // axial load on the pile
    FENNIC_FIELD(double, H);  // transverse load on the pile
    FENNIC_FIELD(double, ZF); // depth of the water below the pile head
    FENNIC_FIELD(double, Q0); // surcharge at the pile head
};

// Section and material data of a pile for the horizontal capacity; all 0 after reset() but K.
class FENNIC_EXPORT mCriterionPile {
public:
    mCriterionPile();
    virtual void reset();
    FENNIC_VALUE_CLASS(mCriterionPile);
    void clear() { reset(); }

    FENNIC_FIELD(double, Rck);       // characteristic cube strength of the concrete, daN/cm²
    FENNIC_FIELD(double, Fyk);       // characteristic yield strength of the steel, daN/cm²
    FENNIC_FIELD(double, Ec0);       // concrete strain at peak stress
    FENNIC_FIELD(double, Ecu);       // ultimate concrete strain
    FENNIC_FIELD(double, K);         // 1.0: hardening ratio of the steel
    FENNIC_FIELD(double, Efu);       // ultimate steel strain
    FENNIC_FIELD(double, Es);        // steel modulus, daN/cm²
    FENNIC_FIELD(double, GAMMAC);    // partial factor of the concrete
    FENNIC_FIELD(double, GAMMAS);    // partial factor of the steel
    FENNIC_FIELD(double, ALFACC);    // long-term coefficient
    FENNIC_FIELD(int, Ntond);        // number of longitudinal bars
    FENNIC_FIELD(double, Cfc);       // concrete cover
    FENNIC_FIELD(int, Dtond);        // diameter of the longitudinal bars, mm
    FENNIC_FIELD(double, Spcweight); // specific weight
};

// Vertical pile capacity.
class FENNIC_EXPORT qlvpiledata : public dataPileGroup {
public:
    qlvpiledata();
    void reset() override;

    FENNIC_FIELD(int, TypeTech); // 0: pile technique
    FENNIC_FIELD(double, Sv0);   // 0.0
    FENNIC_FIELD(int, Cond);     // 0: formula key; the solver knows key 0
    FENNIC_FIELD(bool, Kishida); // true: Kishida's formula
    FENNIC_FIELD(double, Nc);    // 1.0: bearing-capacity factor
    FENNIC_FIELD(double, Nq);    // 1.0: bearing-capacity factor
    FENNIC_FIELD(double, P);     // 0.0: base resistance found
    FENNIC_FIELD(double, S);     // 0.0: shaft resistance found
};

// Horizontal pile capacity.
class FENNIC_EXPORT qlhpiledata : public dataPileGroup {
public:
    // Failure mode found by the check: 0 short pile, 1 intermediate pile, 2 long pile.
    using BreakingType = int;

    qlhpiledata();
    // Btype 0, CritPile reset, the five own values 0, then the base reset.
    void reset() override;

    // The translated name of a failure mode ("Palo Corto", "Palo Intermedio", "Palo Lungo"), in
    // UTF-8; an empty text for any other value.
    static std::string getBtypeString(BreakingType type);

    BreakingType Btype;
    mCriterionPile CritPile; // section and material of the pile ("Criterion" to the solver)

    FENNIC_FIELD(double, Mu);   // ultimate moment of the pile section
    FENNIC_FIELD(double, Mmax); // maximum moment
    FENNIC_FIELD(double, F);    // depth of the governing moment, m (0 at the head for a short pile)

public:
    // Formula key (getter getCond, setter setCondQH); the solver knows key 0.
    int getCond() const { return m_Cond; }
    void setCondQH(int v) { m_Cond = v; }

protected:
    int m_Cond;

    FENNIC_FIELD(double, HL); // horizontal limit load
};

// Bearing-capacity coefficients of the shallow foundation; 1.0 after reset() but Irc and Ir, 0.0.
class FENNIC_EXPORT qlsCoeffGroup {
public:
    qlsCoeffGroup();
    virtual void reset();
    FENNIC_VALUE_CLASS(qlsCoeffGroup);
    void clear() { reset(); }

    FENNIC_FIELD(double, Nc); // bearing-capacity factors
    FENNIC_FIELD(double, Nq);
    FENNIC_FIELD(double, Ng);
    FENNIC_FIELD(double, Ic); // load-inclination factors
    FENNIC_FIELD(double, Iq);
    FENNIC_FIELD(double, Ig);
    FENNIC_FIELD(double, Bc); // base-inclination factors
    FENNIC_FIELD(double, Bq);
    FENNIC_FIELD(double, Bg);
    FENNIC_FIELD(double, Sc); // shape factors
    FENNIC_FIELD(double, Sq);
    FENNIC_FIELD(double, Sg);
    FENNIC_FIELD(double, Dc); // depth factors
    FENNIC_FIELD(double, Dq);
    FENNIC_FIELD(double, Dg);
    FENNIC_FIELD(double, Gc); // ground-inclination factors
    FENNIC_FIELD(double, Gq);
    FENNIC_FIELD(double, Gg);
    FENNIC_FIELD(double, Irc); // rigidity indices
    FENNIC_FIELD(double, Ir);
    FENNIC_FIELD(double, PSIc); // compressibility factors
    FENNIC_FIELD(double, PSIq);
    FENNIC_FIELD(double, PSIg);
    FENNIC_FIELD(double, Zc); // seismic factors
    FENNIC_FIELD(double, Zq);
    FENNIC_FIELD(double, Zg);
};

// Shallow-foundation capacity: the coefficients of the base, the case and the limit load.
class FENNIC_EXPORT qlsurfdata : public qlsCoeffGroup {
public:
    qlsurfdata();
    void reset() override;

    bool Buoyancy;        // copied from the calculation option of the same name
    bool Loadinclination; // copied from the calculation options
    bool Indefinitefond;  // copied from the calculation options

    FENNIC_FIELD(double, V);         // normal load on the base
    FENNIC_FIELD(double, H);         // tangential load on the base
    FENNIC_FIELD(double, B);         // base width, m
    FENNIC_FIELD(double, L);         // wall length, m
    FENNIC_FIELD(double, Br);        // effective width, m
    FENNIC_FIELD(double, Lr);        // effective length, m
    FENNIC_FIELD(double, ALPHA);     // inclination of the base, rad
    FENNIC_FIELD(double, BETA);      // slope of the ground in front, rad
    FENNIC_FIELD(double, FI);        // angle of shearing resistance of the soil under the base, rad
    FENNIC_FIELD(double, C);         // cohesion of the soil under the base
    FENNIC_FIELD(double, GAMMA);     // unit weight of the soil under the base
    FENNIC_FIELD(double, GAMMASAT);  // its saturated unit weight
    FENNIC_FIELD(double, GAMMA1);    // unit weight of the fill in front
    FENNIC_FIELD(double, GAMMA1SAT); // its saturated unit weight
    FENNIC_FIELD(double, D);         // embedment depth (the Quota of the fill in front), m
    FENNIC_FIELD(double, ZF);        // depth of the water below the base midpoint (negative above it), m
    FENNIC_FIELD(double, G);         // shear modulus, daN/m²
    FENNIC_FIELD(double, EXTV);      // depth of the soil volume considered, recorded only
    FENNIC_FIELD(double, Kh);        // horizontal seismic coefficient
    FENNIC_FIELD(int, COND);         // 1: formula selector 0, 1 or 2 (the options' DesignCode)
    FENNIC_FIELD(double, QL);        // limit pressure found by the check
};
