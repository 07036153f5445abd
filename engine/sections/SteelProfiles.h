#pragma once
// Outlines of steel profiles from their catalogue description: rolled and welded I and H shapes,
// angles, tapered channels, double channels, hollow sections, solid rectangles and circles, hats,
// Z and T shapes, with the fillets drawn as short arcs.

#include "marvish_export.h"

#include "engine/sections/CompositeBeam.h"

#include <cstdint>

namespace marvish {

// A shape code and 29 dimensions; MakeSection reads b, h, tw, tf, b2, tf2, r1 and r2.
struct MARVISH_EXPORT GeomSezAcciaio {
    std::int32_t type = 0;
    double values[29] = {};

    double& b() { return values[0]; }   // width, flange width, radius of circular shapes
    double& h() { return values[1]; }   // height
    double& tw() { return values[2]; }  // web or wall thickness
    double& tf() { return values[3]; }  // flange thickness
    double& b2() { return values[4]; }  // second flange width
    double& tf2() { return values[5]; } // second flange thickness, gap of the double channels
    double& r1() { return values[8]; }  // root radius
    double& r2() { return values[9]; }  // toe radius
    double b() const { return values[0]; }
    double h() const { return values[1]; }
    double tw() const { return values[2]; }
    double tf() const { return values[3]; }
    double b2() const { return values[4]; }
    double tf2() const { return values[5]; }
    double r1() const { return values[8]; }
    double r2() const { return values[9]; }
};

// The outlines of the profile's parts (two for the double channels), every dimension times
// `scale`, centred on the origin; min and max receive the box. 0 with no parts for an unknown
// shape code, else 1.
MARVISH_EXPORT int MakeSection(const GeomSezAcciaio& g, MyArrayNoCopy<sectionAccComponent>& parts, Vec3d& min, Vec3d& max,
                double scale);

} // namespace marvish
