#pragma once
// Designed reinforcement of the stem and of the two foundation cantilevers, with the ultimate
// check of every designed section.

#include "engine/cantilever/data/FennicBasics.h"

// Ultimate check of one rectangular reinforced-concrete section.
class FENNIC_EXPORT mSectionCaVerify {
public:
    mSectionCaVerify();
    // The first eleven values 0, both safety factors 1000.0 (not 1000000).
    virtual void reset();
    FENNIC_VALUE_CLASS(mSectionCaVerify);
    void clear() { reset(); }

    FENNIC_FIELD(double, Base);       // section width, mm
    FENNIC_FIELD(double, Altezza);    // section height, mm
    FENNIC_FIELD(double, Copriferro); // concrete cover, cm
    FENNIC_FIELD(double, X);          // abscissa of the section, m from the free end
    FENNIC_FIELD(double, Muplus);     // resisting moment for a positive moment
    FENNIC_FIELD(double, Muneg);      // resisting moment for a negative moment
    FENNIC_FIELD(double, Nd);         // design axial force
    FENNIC_FIELD(double, Mdplus);     // largest positive design moment
    FENNIC_FIELD(double, Mdneg);      // largest negative design moment
    FENNIC_FIELD(double, NAxisplus);  // neutral-axis depth at Muplus, mm × 10
    FENNIC_FIELD(double, NAxisneg);   // neutral-axis depth at Muneg, mm × 10
    FENNIC_FIELD(double, SfPlus);     // 1000.0: safety factor for the positive moment
    FENNIC_FIELD(double, SfNeg);      // 1000.0: safety factor for the negative moment
};

// Designed stem reinforcement.
class FENNIC_EXPORT mCantStemReinf {
public:
    mCantStemReinf();
    virtual void reset();
    FENNIC_VALUE_CLASS(mCantStemReinf);
    void clear() { reset(); }

    std::vector<mSectionCaVerify> Sections; // section checks along the stem
    FennicPoint Point1;                     // four points of the designed layout
    FennicPoint Point2;
    FennicPoint Point3;
    FennicPoint Point4;

    FENNIC_FIELD(int, FibaseMonte); // bar diameter at the stem base, earth face, mm
    FENNIC_FIELD(int, FibaseValle); // bar diameter at the stem base, air face, mm
    FENNIC_FIELD(int, Fimonc);      // diameter of the starter bars, mm
    FENNIC_FIELD(double, LnMonc);   // length of the starter bars, m
    FENNIC_FIELD(double, Intbase);  // bar spacing at the base, cm
    FENNIC_FIELD(double, Intmonc);  // spacing of the starter bars, cm
    FENNIC_FIELD(double,
                 SFmiddle); // safety factor at the end of the starter-bar zone (0 without starter bars)
    FENNIC_FIELD(double, SFjoint); // safety factor at the joint with the foundation
    FENNIC_FIELD(bool, IsExecute); // the stem was designed
};

// Designed reinforcement of one foundation cantilever.
class FENNIC_EXPORT mCantFondReinf {
public:
    mCantFondReinf();
    virtual void reset();
    FENNIC_VALUE_CLASS(mCantFondReinf);
    void clear() { reset(); }

    std::vector<mSectionCaVerify> Sections; // section checks along the cantilever
    FennicPoint Point1;                     // four points of the designed layout
    FennicPoint Point2;
    FennicPoint Point3;
    FennicPoint Point4;

    FENNIC_FIELD(double, Inter); // bar spacing, cm
    FENNIC_FIELD(double, SF);    // 1000000.0: safety factor of the cantilever
};

// Designed foundation reinforcement: the heel, then the tip (toe).
class FENNIC_EXPORT mFondReinf {
public:
    mFondReinf();
    // Resets both cantilevers (their section lists emptied) and the own values.
    virtual void reset();
    FENNIC_VALUE_CLASS(mFondReinf);
    void clear() { reset(); }

    mCantFondReinf Heel; // designed only when the wall's Lheel exceeds 1e-6
    mCantFondReinf Tip;  // designed only when Ltip exceeds 1e-6

    FENNIC_FIELD(int, FiSup);      // bar diameter of the upper layer, mm
    FENNIC_FIELD(int, FiInf);      // bar diameter of the lower layer, mm
    FENNIC_FIELD(double, SF);      // 1000000.0: safety factor of the foundation
    FENNIC_FIELD(double, Inter);   // bar spacing, cm
    FENNIC_FIELD(bool, IsExecute); // the foundation was designed
};

// The designed reinforcement.
class FENNIC_EXPORT mReinforcements {
public:
    mReinforcements();
    // Resets Stem and Foundation, both flags false.
    virtual void reset();
    FENNIC_VALUE_CLASS(mReinforcements);
    void clear() { reset(); }

    mCantStemReinf Stem;
    mFondReinf Foundation;

    FENNIC_FIELD(bool, IsCdExecute); // the reinforcement was designed
    FENNIC_FIELD(
        bool, IsVerExecute); // the designed reinforcement was checked (by the structural or the stress check)
};
