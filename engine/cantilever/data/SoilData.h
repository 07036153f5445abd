#pragma once
// Soil input of the cantilever-wall solver: the parameters of a soil, a layer along a vertical
// and a bounded soil region with its soil.

#include "engine/cantilever/data/FennicBasics.h"

// The parameters of one soil. Every double is -1.0 (not set) after reset(). Angles in radians
// (the solver applies trigonometric functions to them directly), cohesion and adhesion in daN/m²,
// unit weights in daN/m³, moduli in daN/cm².
class FENNIC_EXPORT mSoilProperty {
public:
    mSoilProperty();
    virtual void reset();
    FENNIC_VALUE_CLASS(mSoilProperty);
    void clear() { reset(); }

    // True when every double is >= 0 and Poisson <= 0.5.
    bool getIsvalid() const;

    FENNIC_FIELD(bool,
                 Density);    // soil flag: true selects the second shaft-friction column of the pile checks
    FENNIC_FIELD(double, Fi); // angle of shearing resistance, rad
    FENNIC_FIELD(double, C);  // cohesion
    FENNIC_FIELD(double, Adhesion); // wall-soil adhesion
    FENNIC_FIELD(double, Delta);    // wall-soil friction angle, rad
    FENNIC_FIELD(double, Gamma);    // unit weight
    FENNIC_FIELD(double, GammaSat); // saturated unit weight
    FENNIC_FIELD(double, OCR);      // over-consolidation ratio
    FENNIC_FIELD(double, Poisson);  // Poisson's ratio
    FENNIC_FIELD(double, E);        // Young's modulus, daN/cm²
    FENNIC_FIELD(double, Eed);      // oedometric modulus, daN/cm²
    FENNIC_FIELD(double, G);        // shear modulus, daN/cm²
};

// A soil layer crossed by a vertical section.
class FENNIC_EXPORT mSoilLayProperty {
public:
    mSoilLayProperty();
    // Zeroes the three doubles and resets Soil.
    virtual void reset();
    FENNIC_VALUE_CLASS(mSoilLayProperty);
    void clear() { reset(); }

    mSoilProperty Soil;

    FENNIC_FIELD(double, Z);     // depth of the layer top below the top of the section, >= 0 (the "level")
    FENNIC_FIELD(double, H);     // thickness
    FENNIC_FIELD(double, Angle); // inclination, rad
};

// A bounded soil region: its outline, the polygons that make it up, and its soil.
class FENNIC_EXPORT mBoundLayProperty {
public:
    mBoundLayProperty();
    // Zeroes Quota and Angle, empties Boundary and Polygons, resets Soil.
    virtual void reset();
    FENNIC_VALUE_CLASS(mBoundLayProperty);
    void clear() { reset(); }

    FennicPolyline Boundary;              // outline, closed (first vertex repeated at the end)
    std::vector<FennicPolyline> Polygons; // the pieces of the region, each closed
    mSoilProperty Soil;

    // Thickness of the fill above the foundation base (the embedment depth of the bearing-capacity
    // check); read on the fill in front of the wall (FennicData::FillValley) only.
    FENNIC_FIELD(double, Quota);
    // Inclination handed on to the layers cut from the region, and the surface slope of the fill
    // in front of the wall, rad.
    FENNIC_FIELD(double, Angle);
};
