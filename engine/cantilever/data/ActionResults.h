#pragma once
// Results of the cantilever-wall solver shared by the checks: the actions of one check, the
// thrust records, the contact pressure under the base, the internal-action diagrams of the stem
// and of the foundation cantilevers, and the envelopes over all combinations.
//
// As for every result class: one virtual reset(), shallow unless said otherwise; clear() calls
// it unless the class has its own; copies are deep. Frame and units of the solver (toe at the
// origin, x towards the heel, y up; m, daN, daN·m). Diagrams: N positive in tension, V the
// transverse resultant from the free end to the station, M its moment, stations measured from
// the free end.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/FennicBasics.h"

// Internal-action diagrams along one straight element, from StartPoint (the free end) to EndPoint.
class FENNIC_EXPORT mSollDiagrams {
public:
    mSollDiagrams();
    // Both points (0, 0), the four lists empty.
    virtual void reset();
    FENNIC_VALUE_CLASS(mSollDiagrams);
    void clear() { reset(); }

    FennicPoint StartPoint;        // start of the element; the abscissae are measured from it
    FennicPoint EndPoint;          // end of the element
    std::vector<double> Abscissae; // stations
    std::vector<double> N;         // axial force at each station
    std::vector<double> V;         // shear force at each station
    std::vector<double> M;         // bending moment at each station
};

// A thrust diagram: the diagrams of an element with a name.
class FENNIC_EXPORT pushResultsBase : public mSollDiagrams {
public:
    pushResultsBase();
    void reset() override;

    std::string Name;
};

// The thrust of one soil layer: its resultant force and where it acts ("StartPoint" and
// "EndPoint"), and its pressures ("Values").
class FENNIC_EXPORT pushResultsLay {
public:
    pushResultsLay();
    virtual void reset();
    FENNIC_VALUE_CLASS(pushResultsLay);
    void clear() { reset(); }

    FennicPoint Resultant;         // resultant force of the layer's thrust, daN
    FennicPoint ApplPoint;         // its point of application
    std::vector<double> Pressures; // pressures of the layer
};

// The thrust diagram set of one action.
class FENNIC_EXPORT pushResults : public pushResultsBase {
public:
    pushResults();
    // Empties both lists, then the base reset.
    void reset() override;

    std::vector<double> Pressures;      // pressure at each station of Abscissae
    std::vector<pushResultsLay> Layers; // the diagram split by soil layer
};

// The thrust diagram set of one point load on the backfill. SubLoadMatrix is an armadillo matrix
// (column-major in memory): its rows are the depth samples, its columns the sub-loads; its stream
// record writes it row by row.
class FENNIC_EXPORT pLoadResults : public pushResultsBase {
public:
    pLoadResults();
    // Empties Positions, Depths and SubLoadLays, sets SubLoadMatrix to 0 × 0, then the base reset.
    void reset() override;

    std::vector<double> Positions; // positions of the sub-loads ("Pressures")
    std::vector<double> Depths;    // depth samples ("SecondValues")
    arma::mat SubLoadMatrix;       // pressure of each sub-load at each depth ("ValueMatrix")
    // One list of per-layer thrusts for each sub-load ("LayerDiagramSets").
    std::vector<std::vector<pushResultsLay>> SubLoadLays;

    // One force per layer: the sum of the sub-loads' resultants of that layer, acting at the point
    // of the section line StartPoint-EndPoint where the sum of their moments about the origin is
    // met. Both lists are cleared first and receive one entry per layer. 49 for a section shorter
    // than 1e-6, no sub-loads, or a force parallel to the section (the entries after it stay
    // (0, 0)). Defined with the surcharge thrusts (geotechnics/Surcharge.cpp).
    FennicCode resultantGet(std::vector<FennicPoint>& points, std::vector<FennicPoint>& forces) const;
};

// The surcharge thrusts of one load condition. The lists hold one entry per load that the thrust
// section took, so entries are not paired with the condition's loads by position.
class FENNIC_EXPORT mResultsCond {
public:
    mResultsCond();
    virtual void reset();
    FENNIC_VALUE_CLASS(mResultsCond);
    void clear() { reset(); }

    std::string Name;                        // name of the load condition
    std::vector<pushResults> UniformResults; // thrusts of uniform surcharges
    std::vector<pushResults> StripResults;   // thrusts of strip loads
    std::vector<pushResults> LineResults;    // thrusts of line loads
    std::vector<pLoadResults> PointResults;  // thrusts of point loads on the backfill

    FENNIC_FIELD(int, CondID); // index of the condition in the combination's Conditions; may skip values
};

// The actions of one check of one combination.
class FENNIC_EXPORT mResultsComm {
public:
    mResultsComm();
    // M and Theta 0, the points (0, 0), the lists empty, the four member records reset.
    virtual void reset();
    FENNIC_VALUE_CLASS(mResultsComm);
    void clear() { reset(); }

    FennicPoint Resultant;                 // factored resultant on the foundation, daN
    FennicPoint Weight;                    // self weight of the wall with its seismic inertia, daN
    FennicPoint WeightPoint;               // application point of the wall's weight
    FennicPolyline SoilWeights;            // weights of the soil blocks on the wall, with inertia
    FennicPolyline SoilWeightPoints;       // application point of each soil weight
    std::vector<double> Depths;            // depth samples of the thrust section
    mSollDiagrams Diagrams;                // kept and streamed; the solver leaves it reset
    pushResults SoilPush;                  // earth thrust
    pushResults WaterPush;                 // hydrostatic water thrust
    pushResults SeismWaterPush;            // hydrodynamic (seismic) water thrust
    std::vector<mResultsCond> CondResults; // surcharge thrusts, one entry per load condition

    FENNIC_FIELD(double, M);     // moment of the actions about the base midpoint, daN·m
    FENNIC_FIELD(double, Theta); // inclination of the thrust section the actions were computed with
};

// Contact pressure under the foundation base.
class FENNIC_EXPORT mPressFond {
public:
    mPressFond();
    // Both flags true, the four doubles 0, Diagram reset.
    virtual void reset();
    FENNIC_VALUE_CLASS(mPressFond);
    void clear() { reset(); }

    // The pressure diagram: its ends are those of the compressed zone, Abscissae the stations and
    // Pressures the pressure at each.
    pushResults Diagram;

    FENNIC_FIELD(double, Br);       // width of the base in contact, m
    FENNIC_FIELD(double, Pvalle);   // edge pressure at the toe (valley side)
    FENNIC_FIELD(double, Pmonte);   // edge pressure at the heel (mountain side)
    FENNIC_FIELD(double, Pmean);    // representative mean pressure
    FENNIC_FIELD(bool, IsEquilib);  // true; nothing writes it
    FENNIC_FIELD(bool, IsParalyze); // true: the base is only partly in contact
};

// Actions along the stem.
class FENNIC_EXPORT mCantStemDiagrams {
public:
    mCantStemDiagrams();
    // Resets Actions, empties the four lists, points (0, 0), IsExecute false.
    virtual void reset();
    FENNIC_VALUE_CLASS(mCantStemDiagrams);
    void clear() { reset(); }

    mResultsComm Actions;
    std::vector<double> Abscissae;
    std::vector<double> N;
    std::vector<double> M; // the moments come before the shears here
    std::vector<double> V;
    FennicPoint StartPoint; // free end of the stem
    FennicPoint EndPoint;   // root of the stem

    FENNIC_FIELD(bool, IsExecute);
};

// Actions along one foundation cantilever.
class FENNIC_EXPORT mCantFondDiagrams {
public:
    mCantFondDiagrams();
    // The eight lists empty, both points (0, 0).
    virtual void reset();
    FENNIC_VALUE_CLASS(mCantFondDiagrams);
    void clear() { reset(); }

    FennicPolyline SoilLoads;          // load of the soil resting on the cantilever, as force vectors
    FennicPolyline SoilPress;          // contact pressure under the cantilever, as force vectors
    FennicPolyline PileActions;        // concentrated forces of the piles on the cantilever
    std::vector<double> PilePositions; // abscissa of each pile force
    std::vector<double> Abscissae;
    std::vector<double> N;
    std::vector<double> V;
    std::vector<double> M;
    FennicPoint StartPoint; // free end of the cantilever
    FennicPoint EndPoint;   // root of the cantilever
};

// The foundation: its actions, contact pressure and the two cantilevers (heel, then tip = toe).
class FENNIC_EXPORT mFondDiagrams {
public:
    mFondDiagrams();
    // Resets the four members, IsExecute false.
    virtual void reset();
    FENNIC_VALUE_CLASS(mFondDiagrams);
    void clear() { reset(); }

    mResultsComm Actions;
    mPressFond PressFond;
    mCantFondDiagrams Heel; // filled only when the wall's Lheel exceeds 1e-6
    mCantFondDiagrams Tip;  // the toe; filled only when Ltip exceeds 1e-6

    FENNIC_FIELD(bool, IsExecute);
};

// Structural action diagrams of one combination run.
class FENNIC_EXPORT mStrVerify {
public:
    mStrVerify();
    // IsExecute false only; the diagrams stay.
    virtual void reset();
    FENNIC_VALUE_CLASS(mStrVerify);
    // reset(), then the resets of StemDiagrams and FondDiagrams.
    void clear();

    mCantStemDiagrams StemDiagrams;
    mFondDiagrams FondDiagrams;

    FENNIC_FIELD(bool, IsExecute);
};

// Envelope of the diagrams of one element over all combinations: a maximum is never below 0, a
// minimum never above 0.
class FENNIC_EXPORT mEnvelopediagrams {
public:
    mEnvelopediagrams();
    // The seven lists empty, both points (0, 0).
    virtual void reset();
    FENNIC_VALUE_CLASS(mEnvelopediagrams);
    void clear() { reset(); }

    std::vector<double> Abscissae;
    std::vector<double> NMax;
    std::vector<double> MMax;
    std::vector<double> VMax;
    std::vector<double> NMin;
    std::vector<double> MMin;
    std::vector<double> VMin;
    FennicPoint StartPoint;
    FennicPoint EndPoint;
};

// The envelopes of the stem, the heel and the tip (toe). Heel and Tip hold only the moment and
// shear pairs.
class FENNIC_EXPORT mEnvelopeGroup {
public:
    mEnvelopeGroup();
    // Resets the three envelopes, IsExecute false.
    virtual void reset();
    FENNIC_VALUE_CLASS(mEnvelopeGroup);
    void clear() { reset(); }

    mEnvelopediagrams Stem;
    mEnvelopediagrams Heel;
    mEnvelopediagrams Tip;

    FENNIC_FIELD(bool, IsExecute);
};
