#pragma once
// Design criteria of the wall's stem, foundation and piles, the material record, the piles under
// the foundation and the reinforcement-drawing parameter set.

#include "engine/cantilever/data/SoilData.h"

#include <map>

// Material of the wall or of a pile.
class FENNIC_EXPORT mMatProperty {
public:
    mMatProperty();
    // Empty name, Sweight -1.0.
    virtual void reset();
    FENNIC_VALUE_CLASS(mMatProperty);
    void clear() { reset(); }

    // True when Name is not empty and Sweight >= 0.
    bool getIsvalid() const;

    std::string Name;

    FENNIC_FIELD(double, Sweight); // specific (unit) weight, daN/m³
};

// Criteria base: concrete and steel parameters, partial factors, the service-stress and crack
// options and the user limit tables. Strengths and moduli in daN/cm² (× 0.1 gives N/mm²).
class FENNIC_EXPORT mCriterionsGroup {
public:
    mCriterionsGroup();
    // Empties the name and the three tables, sets the defaults below.
    virtual void reset();
    FENNIC_VALUE_CLASS(mCriterionsGroup);
    void clear() { reset(); }

    // True when Rck, Fyk, Ec0, Ecu, Efu, Es, GAMMAC, GAMMAS and CF are >= 0, ALFACC lies in
    // [0, 1] and StepArmatura >= 0. K is not tested.
    bool getIsvalid() const;

    std::string Name;
    std::map<int, double> CrackLimits;          // user crack-width limits (mm) by combination type (3, 4)
    std::map<int, double> ConcreteStressLimits; // user concrete service-stress limits by combination type
    std::map<int, double> SteelStressLimits;    // user steel service-stress limits by combination type

    FENNIC_FIELD(double, Rck);                       // -1.0: characteristic cube strength of the concrete
    FENNIC_FIELD(double, Fyk);                       // -1.0: characteristic yield strength of the steel
    FENNIC_FIELD(double, Ec0);                       // -1.0: concrete strain at peak stress
    FENNIC_FIELD(double, Ecu);                       // -1.0: ultimate concrete strain
    FENNIC_FIELD(bool, ModelloIncrudente);           // false: steel with hardening branch
    FENNIC_FIELD(double, K);                         // 1.0: hardening ratio of the steel
    FENNIC_FIELD(double, Efu);                       // 1000.0: ultimate steel strain
    FENNIC_FIELD(double, Es);                        // -1.0: steel modulus
    FENNIC_FIELD(double, GAMMAC);                    // -1.0: partial factor of the concrete
    FENNIC_FIELD(double, GAMMAS);                    // -1.0: partial factor of the steel
    FENNIC_FIELD(double, ALFACC);                    // -1.0: long-term coefficient, valid in [0, 1]
    FENNIC_FIELD(double, CF);                        // -1.0: concrete cover, cm
    FENNIC_FIELD(int, StepArmatura);                 // -1: step of the bar count, must be >= 0
    FENNIC_FIELD(bool, Escludiverificasls);          // true: leave out the serviceability checks
    FENNIC_FIELD(bool, Escludilimstatotensione);     // false: leave out the service-stress check
    FENNIC_FIELD(bool, Autocalclimtens);             // false: stress limits from the user maps; true: from the factors
    FENNIC_FIELD(bool, Ecludicontrollofessurazione); // true: leave out the crack-width check
    FENNIC_FIELD(double, Fceff);                     // -1.0: effective tensile strength for the crack check
    FENNIC_FIELD(double, Alfac);                     // -1.0: homogenisation coefficient, steel to concrete
    FENNIC_FIELD(double, Betac);      // -1.0: tensile modulus over secant modulus of the concrete
    FENNIC_FIELD(double, CoeffKt);    // -1.0: crack-width coefficient kt
    FENNIC_FIELD(double, CoeffK1);    // -1.0: crack-width coefficient k1
    FENNIC_FIELD(bool, Autocalcwmax); // false: crack-width limit from CrackLimits; true: from the design code
    FENNIC_FIELD(int, Classesp);      // -1: exposure class, index 0…17 of the class table
    FENNIC_FIELD(int, CondAmbient);   // -1: environmental condition, stored only
};

// Criteria of the wall: the base and the bar-spacing limits.
class FENNIC_EXPORT mCriterionsWall : public mCriterionsGroup {
public:
    mCriterionsWall();
    // IntMin 15.0, IntMax 40.0, then the base reset.
    void reset() override;

    FENNIC_FIELD(double, IntMin); // least bar spacing, cm
    FENNIC_FIELD(double, IntMax); // greatest bar spacing, cm
};

// Criteria of the stem (the elevation cantilever).
class FENNIC_EXPORT mCantElevCriterion : public mCriterionsWall {
public:
    mCantElevCriterion();
    void reset() override;

    FENNIC_FIELD(int, FibaseMonte);   // 0: bar diameter at the stem base, upstream face, mm
    FENNIC_FIELD(int, FibaseValle);   // 0: bar diameter at the stem base, downstream face, mm
    FENNIC_FIELD(int, Fimonc);        // 0: diameter of the starter bars, mm
    FENNIC_FIELD(double, IntMinmonc); // 15.0: least spacing of the starter bars, cm
    FENNIC_FIELD(double, IntMaxmonc); // 40.0: greatest spacing of the starter bars, cm
    FENNIC_FIELD(double, Lmonc);      // 1.0: length of the starter bars, m
    FENNIC_FIELD(bool, Withmonc);     // false: starter bars are used
};

// Criteria of the foundation cantilevers.
class FENNIC_EXPORT mCantFondCriterion : public mCriterionsWall {
public:
    mCantFondCriterion();
    void reset() override;

    FENNIC_FIELD(int, FiSup); // 14: top bar diameter, mm
    FENNIC_FIELD(int, FiInf); // 14: bottom bar diameter, mm
};

// Criteria of the piles; every own field is 0 after reset().
class FENNIC_EXPORT mCriterionsPile : public mCriterionsGroup {
public:
    mCriterionsPile();
    void reset() override;

    FENNIC_FIELD(int, D);          // longitudinal bar diameter, mm
    FENNIC_FIELD(double, RAmin);   // least reinforcement, percent of the pile area
    FENNIC_FIELD(double, RAmax);   // greatest reinforcement, percent of the pile area
    FENNIC_FIELD(int, TecPalo);    // pile technique 0, 1 or 2
    FENNIC_FIELD(double, GammaB);  // partial factor on the base resistance
    FENNIC_FIELD(double, GammaS);  // partial factor on the shaft resistance
    FENNIC_FIELD(double, GammaST); // partial factor on the shaft resistance in tension
    FENNIC_FIELD(double, GammaT);  // partial factor on the resistance to transverse loads
    FENNIC_FIELD(double, EtaV);    // factor on the vertical capacity
    FENNIC_FIELD(double, EtaH);    // factor on the horizontal capacity
    FENNIC_FIELD(int, Valori);     // above 0 selects Csi4, else Csi3
    FENNIC_FIELD(double, Csi3);    // correlation factor ξ3, divides the resistance
    FENNIC_FIELD(double, Csi4);    // correlation factor ξ4, divides the resistance
    FENNIC_FIELD(int, Numvert);    // number of investigated verticals
    FENNIC_FIELD(int, Dsw);        // stirrup diameter, mm
    FENNIC_FIELD(double, S);       // stirrup spacing, cm
};

// A row of piles.
class FENNIC_EXPORT mFilePile {
public:
    mFilePile();
    // The defaults below, an empty soil profile.
    virtual void reset();
    FENNIC_VALUE_CLASS(mFilePile);
    void clear() { reset(); }

    // Soil profile along the piles: a working list that the pile checks fill on their copy; the
    // stored list is empty.
    std::vector<mSoilLayProperty> SoilLayers;

    FENNIC_FIELD(double, Pos);        // 1.0: abscissa of the row along the base from the toe, m
    FENNIC_FIELD(double, Length);     // 4.0: pile length, m
    FENNIC_FIELD(double, Diam);       // 0.4: pile diameter, m
    FENNIC_FIELD(double, WeightPalo); // 0.0: weight of one pile
    FENNIC_FIELD(double, AreaPalo);   // 0.0: cross-section area of one pile
};

// The piles under the foundation.
class FENNIC_EXPORT mPile {
public:
    mPile();
    virtual void reset();
    FENNIC_VALUE_CLASS(mPile);
    void clear() { reset(); }

    mMatProperty Material;     // pile material
    mCriterionsPile Criterion; // pile criteria ("Criteria" to the solver)
    std::vector<mFilePile> Rows;

    FENNIC_FIELD(bool, HASpile);    // false: the foundation stands on piles
    FENNIC_FIELD(double, Distpile); // 1.0: spacing of the piles within a row, m
    FENNIC_FIELD(int, NpileFile);   // 0: piles per row (the shear strength of a row is multiplied by it)
};

// Named set of reinforcement-drawing parameters, kept beside the solver input and stored with it;
// nothing in the solver reads it. No accessors.
class FENNIC_EXPORT mReinforcementSetData {
public:
    mReinforcementSetData();
    virtual void reset();
    FENNIC_VALUE_CLASS(mReinforcementSetData);
    void clear() { reset(); }

    std::string Name;
    int IntParam1;
    double Param1, Param2, Param3;
    bool Flag1;
    double Param4, Param5, Param6;
    int IntParam2;
    double Param7, Param8, Param9;
    double Param10;
    double Param11;
    double Param12;
    bool Flag2;
    double Param13;
    bool Flag3;
    bool Flag4;
    double Param14;
    int IntParam3;
    bool Flag5;
    bool Flag6;
    double Param15;
};
