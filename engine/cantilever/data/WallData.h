#pragma once
// The wall of the cantilever-wall solver: its geometry, material, shear key, piles, design
// criteria and beam line elements.

#include "engine/cantilever/data/CriteriaData.h"

#include <map>

// The shear key under the foundation. All values 0 / false after reset().
class FENNIC_EXPORT mTooth {
public:
    mTooth();
    virtual void reset();
    FENNIC_VALUE_CLASS(mTooth);
    void clear() { reset(); }

    FENNIC_FIELD(bool, HAStooth); // a shear key is present; false requires Htooth 0
    FENNIC_FIELD(double, Dtooth); // stored only
    FENNIC_FIELD(double, Htooth); // depth of the shear key below the base, m
    FENNIC_FIELD(double, Btooth); // width, m
    FENNIC_FIELD(double, Atooth); // stored only
};

// A straight beam element of the wall model, in the wall frame: from its free end Start to its
// root End (abscissas are measured from Start). Both points are (0, 0) after construction and
// after reset().
class FENNIC_EXPORT mLineElement {
public:
    mLineElement();
    virtual void reset();
    FENNIC_VALUE_CLASS(mLineElement);
    void clear() { reset(); }

    FennicPoint Start; // free end
    FennicPoint End;   // root
};

// The wall.
class FENNIC_EXPORT mWallProperty {
public:
    mWallProperty();
    // The defaults below: empty name, points (0, 0), empty outlines and line elements, every
    // member record reset.
    virtual void reset();
    FENNIC_VALUE_CLASS(mWallProperty);
    void clear() { reset(); }

    std::string Name;      // stored only
    FennicPoint RefPoint;  // stored only, written as (0, 0)
    mMatProperty Material; // wall material; the wall weight is Area · L · Sweight
    // Heel end of the foundation base in the wall frame (origin at the toe): its x is the footing
    // width (the second characteristic point, "Point2").
    FennicPoint Heel;
    FennicPoint WeightPoint; // centroid of the wall section ("Point3")
    // Outline of the whole concrete body, closed: first vertex repeated at the end ("Polygon1").
    FennicPolyline WallOutline;
    // The stem's four corners, open, in this order: base corner on the retained side, the top
    // corner above it, the other top corner, base corner on the toe side ("Polygon2").
    FennicPolyline StemOutline;
    mCantElevCriterion StemCriterion;       // design criteria of the stem
    mCantFondCriterion FoundationCriterion; // design criteria of the foundation cantilevers
    mTooth Tooth;                           // shear key
    mPile Pile;                             // piles under the foundation
    // Beam elements keyed by beamElements (beamToe, beamHeel, beamStem); readers take the last
    // element of a list.
    std::map<int, std::vector<mLineElement>> LineElements;

    FENNIC_FIELD(int, TypeWall);     // 0: the service-stress and crack checks run only for type 0
    FENNIC_FIELD(double, Area);      // 1.0: area of the wall section, m²
    FENNIC_FIELD(double, Alpha);     // 0.0: angle, stored only
    FENNIC_FIELD(double, Theta);     // 0.0: angle, stored only
    FENNIC_FIELD(double, L);         // 1.0: length of the analysed wall strip, m (the foundation length)
    FENNIC_FIELD(double, H);         // 1.0: height of the stem, m; stored only
    FENNIC_FIELD(double, Headthick); // 0.0: thickness of the stem at its head, m; stored only
    FENNIC_FIELD(double, Lheel);     // 0.0: length of the heel, m
    FENNIC_FIELD(double, Ltip);      // 0.0: length of the toe, m
    FENNIC_FIELD(double, HheelInc);  // 0.0: depth of the heel at its root, m
    FENNIC_FIELD(double, HheelExt);  // 0.0: depth of the heel at its outer end, m; stored only
    FENNIC_FIELD(double, HtipInc);   // 0.0: depth of the toe at its root, m
    FENNIC_FIELD(double, HtipExt);   // 0.0: depth of the toe at its outer end, m; stored only
    FENNIC_FIELD(double, Gamma);     // 0.0: inclination of the foundation base, rad
};
