#pragma once
// The input root of the cantilever-wall solver: one wall with its ground, water table,
// calculation options and the callbacks through which the solver reports while it runs.

#include "engine/cantilever/data/OptionsData.h"
#include "engine/cantilever/data/WallData.h"

class FENNIC_EXPORT FennicData {
public:
    FennicData();
    // ProfileOrigin (0, 0); Profile and Layers empty; Wall, FillValley and Options reset; the six
    // callback members null; ZFalda 1000000.0; both flags false.
    virtual void reset();
    FENNIC_VALUE_CLASS(FennicData);
    void clear() { reset(); }

    // Start of the upstream ground profile, at the top of the wall's back: its x is the origin of
    // the positions of the fill loads (Posizione), its y the level from which ZFalda is measured
    // ("RefPoint").
    FennicPoint ProfileOrigin;
    // Upstream ground-profile vertices relative to ProfileOrigin, from the wall outwards
    // ("RefPolyline").
    FennicPolyline Profile;
    mWallProperty Wall;
    // Soil regions behind the wall; the order matters (the layering takes the first region that
    // contains a point).
    std::vector<mBoundLayProperty> Layers;
    // The fill in front of the stem, resting on the toe ("Ground"): its Quota is the embedment
    // depth and its Angle the ground slope of the bearing-capacity check. In its reset state when
    // HasFillValley is false.
    mBoundLayProperty FillValley;
    mCalcoloProperty Options;

    // Callbacks: copied with the object, never stored.
    FennicStatusCallback StatusCallback; // status sink
    void* StatusUserData;                // handed back inside each status message
    FennicBeginCallback BeginCallback;   // progress start
    FennicStepCallback StepCallback;     // progress step
    FennicEndCallback EndCallback;       // progress end
    void* ProgressUserData;              // last argument of the three progress callbacks

    // Call BeginCallback, StepCallback or EndCallback with ProgressUserData as the last argument;
    // each calls only when all three progress callbacks are set, and otherwise does nothing.
    void callSolverBegin(int stepCount) const;
    void callSolverStep(int step, const std::string& text) const;
    void callSolverEnd() const;
    // When both StatusCallback and StatusUserData are set, passes the address of the message
    // {type, title, message, flag, StatusUserData} to StatusCallback; otherwise does nothing.
    void callStatusCallback(mStatusType type, const std::string& title, const std::string& message,
                            bool flag) const;

    FENNIC_FIELD(bool, HasFalda);      // a water table is present; false requires ZFalda 1000000
    FENNIC_FIELD(bool, HasFillValley); // a fill stands in front of the stem
    // Depth of the water table below ProfileOrigin, m, positive downwards (its level is
    // ProfileOrigin.y - ZFalda); 1000000.0 puts the water out of reach.
    FENNIC_FIELD(double, ZFalda);

private:
    bool progressCallbacksSet() const;
};
