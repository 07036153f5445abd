#pragma once
// Results of the geotechnical checks of one combination run: overturning, sliding, bearing
// capacity of the base and of the piles, global stability with its slices, and the displacement
// check. A safety factor of 1000000.0 means that no result is stored; a check that ran sets
// IsExecute and overwrites it.

#include "engine/cantilever/data/ActionResults.h"
#include "engine/cantilever/data/CapacityData.h"

class mWallProperty;
class mBoundLayProperty;

// Overturning about the toe. SF = Ms / Mr.
class FENNIC_EXPORT mOverturnVerify {
public:
    mOverturnVerify();
    // The scalars only; Actions stays.
    virtual void reset();
    FENNIC_VALUE_CLASS(mOverturnVerify);
    // reset(), then the reset of Actions.
    void clear();

    mResultsComm Actions;

    FENNIC_FIELD(double, Mr);      // sum of the overturning moments ("resisting" in older texts), daN·m
    FENNIC_FIELD(double, Ms);      // sum of the stabilising moments divided by R4, daN·m
    FENNIC_FIELD(double, SF);      // 1000000.0: safety factor against overturning
    FENNIC_FIELD(bool, IsExecute); // the check ran
};

// Sliding along the foundation base; the values are those of the trial with the smallest factor.
class FENNIC_EXPORT mSlidingVerify {
public:
    mSlidingVerify();
    // Resets Actions and PassivePush as well.
    virtual void reset();
    FENNIC_VALUE_CLASS(mSlidingVerify);
    void clear() { reset(); }

    mResultsComm Actions;
    // The sliding resultant in the frame of the governing sliding plane ("SlidePoint").
    FennicPoint LocalForce;
    pushResults PassivePush; // passive thrust diagram of the governing trial

    FENNIC_FIELD(bool, IsExecute);        // the check ran
    FENNIC_FIELD(bool, IsActivePassPush); // the passive thrust in front of the foundation counted
    FENNIC_FIELD(double, ISS);            // inclination of the sliding surface, rad
    FENNIC_FIELD(double, RS);             // resisting force along that surface, daN
    FENNIC_FIELD(double, SF);             // 1000000.0: |RS| over the sliding force
};

// Bearing capacity of the shallow foundation.
class FENNIC_EXPORT mQlimSurfVerify {
public:
    mQlimSurfVerify();
    // Resets the three members as well.
    virtual void reset();
    FENNIC_VALUE_CLASS(mQlimSurfVerify);
    void clear() { reset(); }

    mResultsComm Actions;
    mPressFond PressFond; // contact pressure under the base for these actions
    qlsurfdata SurfData;  // bearing-capacity data and factors of the check

    FENNIC_FIELD(double, SF);      // 1000000.0: safety factor on the limit load
    FENNIC_FIELD(bool, IsExecute); // the check ran
};

// One row of piles of the limit-load checks.
class FENNIC_EXPORT mFilePileVerify {
public:
    mFilePileVerify();
    virtual void reset();
    FENNIC_VALUE_CLASS(mFilePileVerify);
    void clear() { reset(); }

    qlvpiledata VData; // vertical limit load of the row
    qlhpiledata HData; // horizontal limit load of the row

    FENNIC_FIELD(int, Nt);          // 1: the last bar count tried ("pile count of the row")
    FENNIC_FIELD(int, Ntmin);       // 1: the first bar count tried ("minimum pile count")
    FENNIC_FIELD(double, SF);       // 1000000.0: design resistance over action
    FENNIC_FIELD(double, PosRispG); // the rows' centroid minus the row's Pos (toe side +), m
    FENNIC_FIELD(double, R);        // resistance of a pile of the row
    FENNIC_FIELD(double, Rd);       // design resistance of a pile of the row
};

// Limit load of the piles, vertical or horizontal.
class FENNIC_EXPORT mQlimPileVerify {
public:
    mQlimPileVerify();
    // Resets Actions and empties PileRows as well.
    virtual void reset();
    FENNIC_VALUE_CLASS(mQlimPileVerify);
    void clear() { reset(); }

    mResultsComm Actions;
    std::vector<mFilePileVerify> PileRows; // one entry per row of piles

    FENNIC_FIELD(bool, IsExecute); // the check ran
    FENNIC_FIELD(double, SF);      // 1000000.0: smallest safety factor over the rows
};

// One piece of a slice of a slip circle: the part of the slice in one soil region or in the wall.
// Element points to the wall or the region the piece was cut from, without owning it; IsWall
// says which. It is valid only while the input it was computed from lives, is copied as a plain
// pointer, is never stored, and is null after a stream read.
class FENNIC_EXPORT mClipData {
public:
    mClipData();
    virtual void reset();
    FENNIC_VALUE_CLASS(mClipData);
    void clear() { reset(); }

    // Element as the wall when IsWall is true, else null.
    const mWallProperty* getWall() const;
    // Element as the soil region when IsWall is false, else null.
    const mBoundLayProperty* getLayer() const;

    const void* Element;
    bool IsWall;
    bool IsLoaded;          // the slice carries surcharge (the four load shares exceed 1e-6 together)
    double Width;           // width of the slice, m
    double BaseLength;      // length of the slice base, m
    FennicPoint BasePoint;  // mid-point of the slice base
    bool IsUnderWater;      // the piece lies below the water table
    double Area;            // area of the piece, m²
    FennicPoint Centroid;   // centroid of the piece
    FennicPolyline Polygon; // outline of the piece
    // Weight of the piece: L · area · γ, γ divided by the action factor of FactorGamma.
    double PieceWeight;
    double LeverArm;     // lever arm of the piece's inertia force in the moment term
    double Phi;          // angle of shearing resistance at the base, rad
    double Cohesion;     // cohesion at the base
    double Alpha;        // inclination of the base, rad
    double PorePressure; // pore-water pressure at the base (0 above the water table)
    double UniformLoad;  // share of the uniform surcharges acting on the slice
    double StripLoad;    // share of the strip loads
    double LineLoad;     // share of the line loads
    double PointLoad;    // share of the point loads
};

// Global stability over the grid of slip-circle centres. The per-centre lists run in grid order.
class FENNIC_EXPORT mSlopeVerify {
public:
    mSlopeVerify();
    // Centre (0, 0), every list empty, IsExecute false, SF 1000000.0, the other numbers 0.
    virtual void reset();
    FENNIC_VALUE_CLASS(mSlopeVerify);
    void clear() { reset(); }

    FennicPoint Centre;                         // centre of the critical circle
    std::vector<double> CentreSF;               // per centre: the smallest factor over its radii
    std::vector<double> CentreRadius;           // per centre: the radius of that factor
    std::vector<std::vector<mClipData>> Slices; // slices of the critical circle, each its pieces
    FennicPolyline CirclePoints;       // distinct crossings of the critical circle with the boundaries, by x
    std::vector<double> CentreMstab;   // per centre: stabilising moment at its smallest factor
    std::vector<double> CentreMdestab; // per centre: destabilising moment at its smallest factor
    std::vector<double> CentreVrdPile; // per centre: shear resistance of the piles

    FENNIC_FIELD(bool, IsExecute); // the check ran
    FENNIC_FIELD(double, SF);      // 1000000.0: smallest factor over all centres
    FENNIC_FIELD(double, Rmin);    // radius of the critical circle
    FENNIC_FIELD(int, Ngmin);      // index of the critical centre (the first with the smallest factor)
    FENNIC_FIELD(double, VrdPile); // shear resistance of the piles on the critical circle
    FENNIC_FIELD(double, Mstab);   // stabilising moment on the critical circle
    FENNIC_FIELD(double, Mdestab); // destabilising moment on the critical circle
};

// Displacement (rotation) check of the wall.
class FENNIC_EXPORT mDispVerify {
public:
    mDispVerify();
    // The scalars and the points only; Actions and PressFond stay.
    virtual void reset();
    FENNIC_VALUE_CLASS(mDispVerify);
    // reset(), then the resets of Actions and PressFond.
    void clear();

    mResultsComm Actions;
    mPressFond PressFond; // contact pressure for these actions
    FennicPoint DispW;    // displacement of the foundation; its vertical part is set against Wlim
    FennicPoint DispS;    // displacement of the point; its horizontal part is set against Slim

    FENNIC_FIELD(double, Theta);   // rotation of the wall, degrees
    FENNIC_FIELD(bool, IsExecute); // the check ran
    FENNIC_FIELD(double, SF);      // 1000000.0: the smaller of |Wlim / DispW.y| and |Slim / DispS.x|
};
