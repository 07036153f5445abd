#pragma once
// Serviceability mechanics of a rectangular reinforced-concrete section: the linear-elastic stress
// state of the homogenised section under an axial force and a moment, cracked or not; the
// cracking domain of the section in the plane of axial force and moment, with the cracking test,
// the safety factor against cracking and the cracking moment; and the crack width of EN 1992-1-1
// section 7.3 (minimum reinforcement, mean strain difference, maximum crack spacing).
//
// One consistent unit system chosen by the caller (the service checks use mm, N, N·mm and MPa).
// Axial force N positive in tension; moment M positive when it compresses the top fibre; stresses
// positive in tension; depths measured from the top fibre. The section has two bar layers at the
// distance C from their faces: the bottom layer of area As and the top layer of area Beta · As.
// The material values of the concrete and steel come from their calcProperty() (ServiceData.h).

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/ServiceResults.h"

namespace fennic {

// Stress state of the section under `actions`. A negative moment turns the section over (the top
// bars become the bottom layer) and the results, "sup" and "inf" alike, refer to the turned
// section. The neutral axis is found by Newton's iteration in one of four states: pure bending
// (|N| < 1e-6), wholly in tension (axis above the section), wholly compressed (axis below it),
// partly compressed. Concrete in tension works with the modulus ratio Ect/Ecm unless `cracked`.
// A failed iteration is not reported: the last iterate is used. An iteration that runs off to
// infinity (an axial force through the transformed centroid, no moment) gives the uniform state
// N / (transformed area) with the axis 1e10 away.
FENNIC_EXPORT void getStressState(const mStresses& actions, const mGeometryProperty& geometry,
                                  const mMaterialProperty& material, mStressState& state, bool cracked);

// Appends to `domain` the closed boundary of the cracking domain, points (N, M): the section in
// its own orientation from uniform tension through the positive moments to uniform compression,
// then the turned section's states in reverse order back to uniform tension. Each state holds
// one fibre at its limit strain: the cracking strain Fcteff/Ect at the bottom, or the ultimate
// strain ECU in compression at the top.
FENNIC_EXPORT void getRectCrackingDomain(const mGeometryProperty& geometry, const mMaterialProperty& material,
                                         FennicPolyline& domain);

// Appends the cracking domain to record.Domain and returns true (cracked) when the point
// (N, M) of `actions` does not lie inside it. IsCracked and SF are left to the caller.
FENNIC_EXPORT bool crackStateControl(const mStresses& actions, const mGeometryProperty& geometry,
                                     const mMaterialProperty& material, mCrackStateControl& record);

// Safety factor of `actions` against cracking, rounded to 0.01: the smallest ratio over six paths
// (moment growing at constant axial force in both senses, axial force growing at constant moment
// in both senses, proportional growth in both senses) of the distance to the domain boundary over
// the distance to the actions; 1000 for a path that does not cross the boundary exactly once. A
// component below 1e-6 is taken as 0.01. A path against the sense of a component that is not zero
// belongs to the reversed actions and does not count, so actions inside the domain have a factor
// above 1. `limit` receives the boundary point of the governing path.
FENNIC_EXPORT double getSF(const mStresses& actions, const FennicPolyline& domain, mStresses& limit);

// Cracking moment at zero axial force, rounded to 0.01; 0 when the boundary is not crossed
// exactly once by the growing moment.
FENNIC_EXPORT double getMcr(const FennicPolyline& domain);

// Crack width of the section under `actions`. `results` carries the caller's stress state of the
// section and its cracking state: an uncracked section gives 0 without computing; a section
// whose two bar layers are both compressed gives 104 with the results untouched. Otherwise fills
// Asmin (minimum reinforcement area), Em (εsm − εcm), Srmax (sr,max) and Wk (wk) and gives 0.
FENNIC_EXPORT FennicCode crackControl(const mStresses& actions, const mGeometryProperty& geometry,
                                      const mMaterialProperty& material, const mCrackControlData& data,
                                      mCrackControlResults& results);

} // namespace fennic
