#pragma once
// Serviceability inputs of the reinforced-concrete section checks: the section's geometry, actions
// and stress state, the concrete and steel values, the stress-limit factors and limits, the
// crack-width coefficients and the parameter bundle of one section check. The section routines
// work in mm, N, N·mm and MPa. Only the geometry, actions and stress state are stored (inside the
// check results); the others are built by the solver while it runs.

#include "engine/cantilever/data/FennicBasics.h"

// Geometry and reinforcement of a rectangular section; everything 0 after reset().
class FENNIC_EXPORT mGeometryProperty {
public:
    mGeometryProperty();
    virtual void reset();
    FENNIC_VALUE_CLASS(mGeometryProperty);
    void clear() { reset(); }

    FENNIC_FIELD(double, B);       // section width, mm
    FENNIC_FIELD(double, H);       // section height, mm
    FENNIC_FIELD(double, C);       // distance of both bar layers' axes from their faces, mm ("cover")
    FENNIC_FIELD(double, Fieq);    // equivalent bar diameter, mm
    FENNIC_FIELD(double, Spacing); // bar spacing
    FENNIC_FIELD(double, As);      // area of the bottom bar layer (in tension under a positive moment)
    FENNIC_FIELD(double, Beta);    // top layer over As (a negative moment uses Beta · As)
    FENNIC_FIELD(double, AsTesa);  // area of the bars in tension
};

// Actions on a section: axial force and bending moment; both 0 after reset().
class FENNIC_EXPORT mStresses {
public:
    mStresses();
    virtual void reset();
    FENNIC_VALUE_CLASS(mStresses);
    void clear() { reset(); }

    // Multiplies N and M by factor.
    void amplify(double factor);

    FENNIC_FIELD(double, N);
    FENNIC_FIELD(double, M);
};

// Stress state of a section; everything 0 after reset().
class FENNIC_EXPORT mStressState {
public:
    mStressState();
    virtual void reset();
    FENNIC_VALUE_CLASS(mStressState);
    void clear() { reset(); }

    FENNIC_FIELD(double, SigmaC_sup); // concrete stress at the upper edge
    FENNIC_FIELD(double, SigmaC_inf); // concrete stress at the lower edge
    FENNIC_FIELD(double, SigmaS_sup); // stress of the upper reinforcement
    FENNIC_FIELD(double, SigmaS_inf); // stress of the lower reinforcement
    FENNIC_FIELD(double, EpsS_sup);   // strain of the upper reinforcement
    FENNIC_FIELD(double, EpsS_inf);   // strain of the lower reinforcement
    FENNIC_FIELD(double, Yn);         // depth of the neutral axis
};

// Concrete values of a section.
class FENNIC_EXPORT mConcreteProperty {
public:
    mConcreteProperty();
    virtual void reset();
    FENNIC_VALUE_CLASS(mConcreteProperty);
    void clear() { reset(); }

    FENNIC_FIELD(double, Rck);    // 0.0: characteristic cube strength
    FENNIC_FIELD(double, Fck);    // 0.0: characteristic cylinder strength
    FENNIC_FIELD(double, Fcd);    // 0.0: design compressive strength
    FENNIC_FIELD(double, Ecm);    // 0.0: secant modulus
    FENNIC_FIELD(double, Ect);    // 0.0: tensile modulus
    FENNIC_FIELD(double, Fcm);    // 0.0: mean compressive strength
    FENNIC_FIELD(double, Fctm);   // 0.0: mean tensile strength
    FENNIC_FIELD(double, Fctk);   // 0.0: characteristic tensile strength
    FENNIC_FIELD(double, Fctd);   // 0.0: design tensile strength
    FENNIC_FIELD(double, Fcfm);   // 0.0: mean flexural tensile strength
    FENNIC_FIELD(double, Fcteff); // 0.0: effective tensile strength
    FENNIC_FIELD(double, Fbk);    // 0.0: characteristic bond strength
    FENNIC_FIELD(double, Fbd);    // 0.0: design bond strength
    FENNIC_FIELD(double, EC2);    // 0.002: strain at peak stress
    FENNIC_FIELD(double, ECU);    // 0.0035: ultimate strain
    FENNIC_FIELD(double, ALFACC); // 0.85: long-term coefficient
    FENNIC_FIELD(double, GammaC); // 1.5: partial factor
    FENNIC_FIELD(double, Eta);    // 1.0: bond-condition coefficient

public:
    // Derives Fck, Fcd, Fcm, Ecm, Fctm, Fctk, Fctd, Fcfm, Fbk and Fbd from Rck, ALFACC, GammaC
    // and Eta (service/ServiceSection.cpp); Ect, Fcteff, EC2 and ECU are not changed. A GammaC
    // that is not above 0 counts as the standard 1.5 (GammaC itself is not changed).
    void calcProperty();
};

// Steel values of a section.
class FENNIC_EXPORT mSteelProperty {
public:
    mSteelProperty();
    virtual void reset();
    FENNIC_VALUE_CLASS(mSteelProperty);
    void clear() { reset(); }

    FENNIC_FIELD(double, Fyk);    // 0.0: characteristic yield strength
    FENNIC_FIELD(double, Fyd);    // 0.0: design yield strength
    FENNIC_FIELD(double, Es);     // 0.0: modulus
    FENNIC_FIELD(double, EUK);    // 0.0675: characteristic ultimate strain
    FENNIC_FIELD(double, K);      // 1.0: hardening ratio
    FENNIC_FIELD(double, GammaS); // 0.0 (not 1.15) until the caller sets it: partial factor

public:
    // Fyd = Fyk / GammaS and Es = 210000 (service/ServiceSection.cpp). A GammaS left unset or
    // not above 0 counts as the standard 1.15 (GammaS itself is not changed): a zero would give
    // an infinite design yield strength.
    void calcProperty();
};

// Material pair of a section.
class FENNIC_EXPORT mMaterialProperty {
public:
    // Resets Concrete and Steel, then itself.
    mMaterialProperty();
    // Sets AlfaC only; Concrete and Steel keep their values.
    virtual void reset();
    FENNIC_VALUE_CLASS(mMaterialProperty);
    // reset(), then the resets of Concrete and Steel.
    void clear();

    mConcreteProperty Concrete;
    mSteelProperty Steel;

    FENNIC_FIELD(double, AlfaC); // 15.0: homogenisation coefficient of the steel
};

// Factors of the service-stress limits: for a rare combination (type 2) the concrete limit is
// Reduction · K1 · fck and the steel limit K3 · fyk; for a quasi-permanent one (type 4) the
// concrete limit is Reduction · K2 · fck.
class FENNIC_EXPORT mStressLimitationSet {
public:
    mStressLimitationSet();
    virtual void reset();
    FENNIC_VALUE_CLASS(mStressLimitationSet);
    void clear() { reset(); }

    FENNIC_FIELD(double, K1);        // 0.6
    FENNIC_FIELD(double, K2);        // 0.45
    FENNIC_FIELD(double, K3);        // 0.8
    FENNIC_FIELD(double, Reduction); // 1.0
};

// Service-stress limits of one section; both 0 after reset().
class FENNIC_EXPORT mStressLimitation {
public:
    mStressLimitation();
    virtual void reset();
    FENNIC_VALUE_CLASS(mStressLimitation);
    void clear() { reset(); }

    FENNIC_FIELD(double, SigmaC_lim); // concrete stress limit
    FENNIC_FIELD(double, SigmaS_lim); // steel stress limit
};

// Coefficients of the crack-width calculation.
class FENNIC_EXPORT mCrackControlData {
public:
    mCrackControlData();
    virtual void reset();
    FENNIC_VALUE_CLASS(mCrackControlData);
    void clear() { reset(); }

    FENNIC_FIELD(int, TypeComb); // 0: combination type as in mCombFramework; the crack check accepts 3 and 4
    FENNIC_FIELD(double, Kt);    // 0.6
    FENNIC_FIELD(double, K1);    // 0.8
};

// Parameters of one section check. Its clear() belongs to the solver's section routines.
class FENNIC_EXPORT mFunParameters {
public:
    // Resets the four member records (Material by its clear()), then itself.
    mFunParameters();
    // Sets Check and Cracked only.
    virtual void reset();
    FENNIC_VALUE_CLASS(mFunParameters);
    // reset(), then Stresses and Geometry reset and Material cleared; StressState keeps its values
    // (service/ServiceSection.cpp).
    void clear();

    mStresses Stresses;       // section actions
    mStressState StressState; // stress state
    mGeometryProperty Geometry;
    mMaterialProperty Material;

    // -1: the kind of section state, -1 pure bending, 0 all in tension, 1 partly compressed,
    // 2 all compressed ("check selector").
    FENNIC_FIELD(int, Check);
    FENNIC_FIELD(bool, Cracked); // true: the section is treated as cracked
};
