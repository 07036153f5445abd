#pragma once
// Results of the service-stress and crack checks of the stem and foundation sections (walls of
// type 0). Sections are checked in mm, N and MPa; X is the abscissa of a section along its element
// in m from the free end. Every class here has its own clear(), deeper than its reset().

#include "engine/cantilever/data/ActionResults.h"
#include "engine/cantilever/data/ServiceData.h"

// Cracking state of a section.
class FENNIC_EXPORT mCrackStateControl {
public:
    mCrackStateControl();
    // IsCracked false, SF 0; Stresses and Domain stay.
    virtual void reset();
    FENNIC_VALUE_CLASS(mCrackStateControl);
    // Resets Stresses, then reset(); Domain still stays.
    void clear();

    mStresses Stresses;    // cracking actions of the section (left zero by the solver's executors)
    FennicPolyline Domain; // boundary of the uncracked domain in the axial-force/moment plane

    FENNIC_FIELD(bool, IsCracked); // the section is cracked under Stresses
    FENNIC_FIELD(double, SF);      // 0.0: safety factor of Stresses against Domain
};

// Crack width of a section.
class FENNIC_EXPORT mCrackControlResults {
public:
    mCrackControlResults();
    // The four doubles only.
    virtual void reset();
    FENNIC_VALUE_CLASS(mCrackControlResults);
    // reset(), StressState reset, then CrackState's Stresses and CrackState reset (Domain stays).
    void clear();

    mStressState StressState;      // stresses of the cracked section
    mCrackStateControl CrackState; // cracking state

    FENNIC_FIELD(double, Asmin); // minimum reinforcement area
    FENNIC_FIELD(double, Em);    // mean strain difference εsm - εcm
    FENNIC_FIELD(double, Srmax); // maximum crack spacing
    FENNIC_FIELD(double, Wk);    // crack width Srmax · Em
};

// Crack check of one section.
class FENNIC_EXPORT mCrackResults {
public:
    mCrackResults();
    // X and Sf only.
    virtual void reset();
    FENNIC_VALUE_CLASS(mCrackResults);
    // reset(), Geometry and Stresses reset, Control cleared.
    void clear();

    mGeometryProperty Geometry;
    mStresses Stresses;
    mCrackControlResults Control;

    FENNIC_FIELD(double, X);  // abscissa of the section, m from the free end
    FENNIC_FIELD(double, Sf); // 0.0: allowed crack width of the part over Wk
};

// Crack check of the stem.
class FENNIC_EXPORT mStemCrackVerify {
public:
    mStemCrackVerify();
    // IsExecute and Wmax only.
    virtual void reset();
    FENNIC_VALUE_CLASS(mStemCrackVerify);
    // reset(), then Sections emptied.
    void clear();

    std::vector<mCrackResults> Sections; // one per checked section

    FENNIC_FIELD(bool, IsExecute);
    FENNIC_FIELD(double, Wmax); // allowed crack width of the part
};

// Crack check of the foundation.
class FENNIC_EXPORT mFondCrackVerify {
public:
    mFondCrackVerify();
    // IsExecute, Wmax and Sigmat only.
    virtual void reset();
    FENNIC_VALUE_CLASS(mFondCrackVerify);
    // reset(), then both lists emptied.
    void clear();

    std::vector<mCrackResults> HeelSections; // filled only when the wall's Lheel exceeds 1e-6
    std::vector<mCrackResults> TipSections;  // filled only when Ltip exceeds 1e-6

    FENNIC_FIELD(bool, IsExecute);
    FENNIC_FIELD(double, Wmax);   // allowed crack width
    FENNIC_FIELD(double, Sigmat); // left at its default by the solver's crack step
};

// Crack check of one combination run.
class FENNIC_EXPORT mCrackVerify {
public:
    mCrackVerify();
    // Does nothing.
    virtual void reset();
    FENNIC_VALUE_CLASS(mCrackVerify);
    // reset(), StrVerify cleared (its diagrams with it), Stem and Fond cleared.
    void clear();

    // True when the stem or the foundation part ran.
    bool getIsExecute() const { return Stem.getIsExecute() || Fond.getIsExecute(); }

    mStrVerify StrVerify; // the action diagrams the check was made with
    mStemCrackVerify Stem;
    mFondCrackVerify Fond;
};

// Stress-limitation check of one section.
class FENNIC_EXPORT mStressLimResults {
public:
    mStressLimResults();
    // X 0 and Sf 1000.0 only.
    virtual void reset();
    FENNIC_VALUE_CLASS(mStressLimResults);
    // reset(), Geometry, Stresses and StressState reset, CrackState cleared.
    void clear();

    mGeometryProperty Geometry;
    mStresses Stresses;
    mStressState StressState;      // stresses under Stresses
    mCrackStateControl CrackState; // cracking state of the section

    FENNIC_FIELD(double, X);  // abscissa of the section, m from the free end
    FENNIC_FIELD(double, Sf); // 1000.0 (not 1000000): safety factor against the stress limits
};

// Stress limitation of the stem.
class FENNIC_EXPORT mStemStressLimVerify {
public:
    mStemStressLimVerify();
    // IsExecute only.
    virtual void reset();
    FENNIC_VALUE_CLASS(mStemStressLimVerify);
    // reset(), Sections emptied, Limits reset.
    void clear();

    std::vector<mStressLimResults> Sections;
    mStressLimitation Limits;

    FENNIC_FIELD(bool, IsExecute);
};

// Stress limitation of the foundation.
class FENNIC_EXPORT mFondStressLimVerify {
public:
    mFondStressLimVerify();
    // IsExecute only.
    virtual void reset();
    FENNIC_VALUE_CLASS(mFondStressLimVerify);
    // reset(), both lists emptied, Limits reset.
    void clear();

    std::vector<mStressLimResults> HeelSections;
    std::vector<mStressLimResults> TipSections;
    mStressLimitation Limits;

    FENNIC_FIELD(bool, IsExecute);
};

// Stress limitation of one combination run.
class FENNIC_EXPORT mStressLimVerify {
public:
    mStressLimVerify();
    // Does nothing.
    virtual void reset();
    FENNIC_VALUE_CLASS(mStressLimVerify);
    // reset(), StrVerify cleared (its diagrams with it), Stem and Fond cleared.
    void clear();

    // True when the stem or the foundation part ran.
    bool getIsExecute() const { return Stem.getIsExecute() || Fond.getIsExecute(); }

    mStrVerify StrVerify;
    mStemStressLimVerify Stem;
    mFondStressLimVerify Fond;
};
