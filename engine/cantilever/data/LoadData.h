#pragma once
// Loads, load conditions and load combinations of the cantilever-wall solver.
//
// Vertical load values are positive downwards. A load on the backfill lies at X =
// ProfileOrigin.x + Posizione (the thrust reads X, the slope slicing Posizione). A load on the
// wall acts with the opposite sign of its stored components, and its Id is the beamElements
// value of the element it acts on.

#include "engine/cantilever/data/FennicBasics.h"

// Base of every load.
class FENNIC_EXPORT mloadPropertyBase {
public:
    mloadPropertyBase();
    // Empty name, every number 0.
    virtual void reset();
    FENNIC_VALUE_CLASS(mloadPropertyBase);
    void clear() { reset(); }

    std::string Name;

    FENNIC_FIELD(int, Id);           // load identifier; on the wall the loaded beamElements value
    FENNIC_FIELD(int, Asse);         // axis code of the load
    FENNIC_FIELD(double, Posizione); // position along that axis, m
    FENNIC_FIELD(double, X);         // x of the point of application, m
    FENNIC_FIELD(double, Y);         // y of the point of application, m
};

// Uniform surcharge, daN/m².
class FENNIC_EXPORT uLoadProperty : public mloadPropertyBase {
public:
    uLoadProperty();
    void reset() override;

    FENNIC_FIELD(double, Q);
};

// Strip load: intensity at its two ends (daN/m²) and its extent (m).
class FENNIC_EXPORT nLoadProperty : public mloadPropertyBase {
public:
    nLoadProperty();
    void reset() override;

    FENNIC_FIELD(double, Q0);
    FENNIC_FIELD(double, Q1);
    FENNIC_FIELD(double, Ext);
};

// Line load components, daN/m (per metre of wall).
class FENNIC_EXPORT linLoadProperty : public mloadPropertyBase {
public:
    linLoadProperty();
    void reset() override;

    FENNIC_FIELD(double, Qx);
    FENNIC_FIELD(double, Qy);
};

// Point force components, daN.
class FENNIC_EXPORT pLoadProperty : public mloadPropertyBase {
public:
    pLoadProperty();
    void reset() override;

    FENNIC_FIELD(double, Fx);
    FENNIC_FIELD(double, Fy);
};

// Couple, daN·m.
class FENNIC_EXPORT cLoadProperty : public mloadPropertyBase {
public:
    cLoadProperty();
    void reset() override;

    FENNIC_FIELD(double, M);
};

// Favourable and unfavourable factors; both -1.0 (not set) after reset().
class FENNIC_EXPORT mLoadConditionCoeff {
public:
    mLoadConditionCoeff();
    virtual void reset();
    FENNIC_VALUE_CLASS(mLoadConditionCoeff);
    void clear() { reset(); }

    // True when both factors are >= 0.
    bool getIsvalid() const;

    FENNIC_FIELD(double, Fav);
    FENNIC_FIELD(double, UnFav);
};

// A load condition: eight lists of loads, in this order everywhere (class, stream, copies).
class FENNIC_EXPORT mLoadCondition {
public:
    mLoadCondition();
    // Inertialeffects true; the name and all eight lists empty; Coefficients reset.
    virtual void reset();
    FENNIC_VALUE_CLASS(mLoadCondition);
    void clear() { reset(); }

    // True when Name is not empty, each of UniformLoads, StripLoads, LineLoads, PointLoads and
    // WallPointLoads holds at least one load, and both factors of Coefficients are >= 0. A
    // condition whose loads are all of one kind is therefore invalid; the rule stands as the
    // data model defines it, and the solver does not use it to refuse a calculation.
    bool getIsvalid() const;

    std::string Name;
    std::vector<uLoadProperty> UniformLoads;    // uniform surcharges on the backfill
    std::vector<nLoadProperty> StripLoads;      // strip loads on the backfill
    std::vector<linLoadProperty> LineLoads;     // line loads on the backfill
    std::vector<pLoadProperty> PointLoads;      // point loads on the backfill
    std::vector<pLoadProperty> WallPointLoads;  // point forces on the wall
    std::vector<linLoadProperty> WallLineLoads; // line forces on the wall, per metre
    // Concentrated couples on the wall, M taken unchanged (the seventh list, "Couples").
    std::vector<cLoadProperty> WallPointCouples;
    // Couples on the wall per metre, M multiplied by the wall length L (the eighth list,
    // "WallCouples").
    std::vector<cLoadProperty> WallLineCouples;
    // Factors of the condition: each load is weighed with Fav or UnFav by the sign of its effect.
    mLoadConditionCoeff Coefficients;

    FENNIC_FIELD(bool, Inertialeffects); // the condition's masses produce seismic inertia
};

// Partial factor on one soil parameter; both -1.0 (not set) after reset().
class FENNIC_EXPORT mPartialFacSoilPar {
public:
    mPartialFacSoilPar();
    virtual void reset();
    FENNIC_VALUE_CLASS(mPartialFacSoilPar);
    void clear() { reset(); }

    // True when both factors are >= 0.
    bool getIsvalid() const;

    FENNIC_FIELD(double, CoeffActionGEO);     // used when the soil is an action
    FENNIC_FIELD(double, CoeffResistanceGEO); // used when the soil is a resistance
};

// Seismic data of a combination.
class FENNIC_EXPORT mSpettro {
public:
    mSpettro();
    // Empty name, St 1.0, the other coefficients 0.0.
    virtual void reset();
    FENNIC_VALUE_CLASS(mSpettro);
    void clear() { reset(); }

    // True when seismic is false; otherwise when the name is not empty and Kv, Kh, St and Amax
    // are all >= 0.
    bool getIsvalid(bool seismic) const;

    FENNIC_FIELD(std::string, NameSpettro);
    FENNIC_FIELD(double, Kv);   // vertical seismic coefficient
    FENNIC_FIELD(double, Kh);   // horizontal seismic coefficient
    FENNIC_FIELD(double, St);   // topographic amplification
    FENNIC_FIELD(double, Amax); // maximum acceleration
};

// A load combination. TypeComb: 1 seismic (run twice, with +kv and -kv), 2 rare, 3 frequent,
// 4 quasi-permanent service combination, 0 (the default) none of these.
class FENNIC_EXPORT mCombFramework {
public:
    mCombFramework();
    // Empty name, TypeComb 0, every flag false, every factor -1.0, the member records reset, no
    // conditions.
    virtual void reset();
    FENNIC_VALUE_CLASS(mCombFramework);
    void clear() { reset(); }

    // True when Name is not empty and FS, both factors of the four soil factors and of the two
    // load-factor pairs, R0 to R4 and the four pile factors are all >= 0. Spettro and the
    // conditions are not looked at.
    bool getIsvalid() const;

    // Seismic exactly when TypeComb is 1. setSismica keeps its flag for the stream and does not
    // change what getSismica() answers.
    bool getSismica() const { return m_TypeComb == 1; }
    void setSismica(bool v) { m_Sismica = v; }
    // The flag as setSismica left it.
    bool getSismicaFlag() const { return m_Sismica; }

    // Soil factors: tan φ and tan δ, the cohesion (the undrained one when φ is below 1e-6) and
    // both unit weights are divided by them, taking the action or the resistance factor.
    mPartialFacSoilPar FactorPhi;
    mPartialFacSoilPar FactorC;
    mPartialFacSoilPar FactorCu;
    mPartialFacSoilPar FactorGamma;
    // Factors of the structural permanent actions: wall weight, pile weight, the water thrusts
    // when asked ("Coeff1").
    mLoadConditionCoeff CoeffStructural;
    // Factors of the geotechnical permanent actions: soil thrust and soil weights ("Coeff2").
    mLoadConditionCoeff CoeffGeotechnical;
    std::vector<mLoadCondition> Conditions;
    mSpettro Spettro;

    FENNIC_FIELD(std::string, Name);
    FENNIC_FIELD(int, TypeComb);

protected:
    bool m_Sismica;                        // the flag of setSismica; the solver reads TypeComb instead
    FENNIC_FIELD(bool, Strutturale);       // run the structural checks
    FENNIC_FIELD(bool, Ribaltamento);      // run the overturning check
    FENNIC_FIELD(bool, Scorrimento);       // run the sliding check
    FENNIC_FIELD(bool, CaricoLimite);      // run the bearing-capacity check
    FENNIC_FIELD(bool, StabilitaGlobale);  // run the global-stability check
    FENNIC_FIELD(bool, Tensioniesercizio); // run the service-stress check
    FENNIC_FIELD(bool, Fessurazione);      // run the crack-width check
    FENNIC_FIELD(bool, Spostamenti);       // run the displacement check
    FENNIC_FIELD(double, FS);              // factor on the seismic coefficients: kh = Kh · FS, kv = Kv · FS
    FENNIC_FIELD(double, R0);              // resistance factor of the shallow-foundation bearing capacity
    FENNIC_FIELD(double, R1);              // resistance factor of the sliding check
    FENNIC_FIELD(double, R2);              // resistance factor of the downstream soil; stored only
    FENNIC_FIELD(double, R3);              // divides the global-stability safety factor
    FENNIC_FIELD(double, R4);              // divides the stabilising moment of the overturning check
    FENNIC_FIELD(double, GammaB);          // on the pile base resistance
    FENNIC_FIELD(double, GammaS);          // on the pile shaft resistance in compression
    FENNIC_FIELD(double, GammaST);         // on the pile shaft resistance in tension
    FENNIC_FIELD(double, GammaT);          // on the pile resistance to transverse loads
};
