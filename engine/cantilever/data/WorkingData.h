#pragma once
// Working data of the solver for one thrust section of one combination, and the soil pieces cut
// from the regions. Never stored.

#include "engine/cantilever/data/FennicBasics.h"

// A soil piece cut from a region and split at the water table.
class FENNIC_EXPORT mClippedLay {
public:
    mClippedLay();
    virtual void reset();
    FENNIC_VALUE_CLASS(mClippedLay);
    void clear() { reset(); }

    // Position of the region in the list given to the layer reordering, not an identifier.
    int LayerId;
    bool IsUnderWater;      // the piece lies below the water table
    double Area;            // area of the piece, m²
    FennicPolyline Polygon; // outline of the piece
    FennicPoint Centroid;   // centroid of the piece
};

// Working record of one thrust section. The caller sets Heel and Profile before the section is
// built and passes empty lists.
class FENNIC_EXPORT mDataCalc {
public:
    mDataCalc();
    // Both points (0, 0), the five lists empty, the four doubles 0.
    virtual void reset();
    FENNIC_VALUE_CLASS(mDataCalc);
    void clear() { reset(); }

    FennicPoint PushTop; // top point of the section, on the ground profile ("PointA")
    FennicPoint Heel;    // bottom point of the section, the wall's heel ("PointB")
    // Ground-profile vertices beyond the section, relative to PushTop ("Polyline").
    FennicPolyline Profile;
    // For each profile vertex, the angle of the segment ending there, rad ("ListA").
    std::vector<double> ProfileSlopes;
    // For each profile vertex, where that segment's line meets the section vertical ("ListB").
    std::vector<double> ProfileIntercepts;
    // For each soil layer, the inclination of its thrust, rad ("ListC").
    std::vector<double> PushInclination;
    // Pieces of the soil wedge on the heel, split at the water table.
    std::vector<mClippedLay> ClippedLayers;

    // Depth of the water table below PushTop, m: (PushTop.y - ProfileOrigin.y) + FennicData's ZFalda.
    FENNIC_FIELD(double, ZFalda);
    FENNIC_FIELD(double, FifondEq); // equivalent angle of shearing resistance under the foundation; unused
    FENNIC_FIELD(double, AfondEq);  // equivalent adhesion under the foundation; unused
    FENNIC_FIELD(double, Theta);    // inclination of the section from the vertical, rad
};
