#pragma once
// Action diagrams of single loads on one beam element of the wall: a concentrated force, a
// couple, a load distributed along the element, a list of thrust vectors, and all the loads that
// the load conditions apply to one element. The stem and foundation computations call these once
// per load group and add the results station by station.
//
// The element (mLineElement) runs from Start, its free end, to End, its root, in the wall frame
// (toe at the origin, x towards the heel, y up, m). θ is the direction angle of End − Start; the
// local x axis runs from Start towards End, the local y axis is x turned by +90°. Stations are
// abscissas measured from Start, the first one 0; every routine fills one value per station.
//
// Sign convention: a force with local components (fx, fy) at local abscissa a gives, at every
// station x ≥ a (between the force and the root), N = −fx, V = fy and M = (x − a)·fy. N is
// positive in tension, V is the transverse resultant of everything between the free end and the
// section, M its moment about the section. A couple Mc at a gives M = −Mc at the stations beyond
// a. Forces in daN, loads per length in daN/m, moments in daN·m; nothing here converts units.
//
// Short lists: no routine reads beyond a list. With no load value or no station a routine gives
// an empty set; load values beyond the last station are not read; with fewer load values than
// stations the set covers only the stations that have values, so the caller's length test
// reports the lost load (code 44).

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/ActionResults.h"
#include "engine/cantilever/data/LoadData.h"
#include "engine/cantilever/data/WallData.h"

#include <vector>

namespace fennic {

// Empties N, V and M of the set, then for each station x: zeros while a > x, otherwise
// N = −f.x·factor, V = f.y·factor, M = (x − a)·f.y·factor. A force at a station acts there. 0.
FENNIC_EXPORT FennicCode cantSollConcLoad(const std::vector<double>& stations, double a, FennicPoint f,
                                          mSollDiagrams& set, double factor);

// Empties N, V and M, then one zero row for the first station and, for each further station x,
// N = V = 0 and M = −Mc·factor when x > a (else 0). A couple at a station does not yet act on it.
// No station: an empty set. 0.
FENNIC_EXPORT FennicCode getSollTorque(const std::vector<double>& stations, double a, double Mc,
                                       mSollDiagrams& set, double factor);

// Appends to the set (not emptied first) a zero row and then, for each further station i, the
// actions of the local loads per length q(j) between the stations before it: each segment's
// trapezoid resultant (axial and transverse) placed at the segment midpoint. n = the smaller of
// the two list sizes; no load value or no station appends nothing. 0.
FENNIC_EXPORT FennicCode getSollDistribLoad(std::vector<double> stations, std::vector<FennicPoint> loads,
                                            mSollDiagrams& set, double factor);

// Appends a zero to both outputs and then, for each further abscissa, the moment −Σ(x − m)·A and
// the shear −ΣA of the transverse load samples q before it (times factor): the signs opposite to
// getSollDistribLoad's. n = the smaller of the two list sizes; none appends nothing. 0.
FENNIC_EXPORT FennicCode cantSollUnifLoad(std::vector<double> abscissae, std::vector<double> values,
                                          std::vector<double>& moment, std::vector<double>& shear,
                                          double factor);

// Turns a global point into the element's frame (origin Start): 48 when its projection on the
// element's line falls more than 0.01 before Start or beyond End (the distance from the line is
// not tested); 47 when the element has no direction. The local x is the load's abscissa.
FENNIC_EXPORT FennicCode getLocalPosConcLoad(mLineElement element, FennicPoint& point);

// Turns each global vector of the list into the element's frame, in order. 47 when the element
// has no direction (nothing converted).
FENNIC_EXPORT FennicCode getLocalSoilPush(mLineElement element, std::vector<FennicPoint>& vectors);

// The diagrams of a list of thrust vectors (global loads per length, one per station): an empty
// list leaves the set untouched; otherwise the set is reset, the vectors turned local in place,
// and getSollDistribLoad fills it.
FENNIC_EXPORT FennicCode getSollPushLoad(mLineElement element, std::vector<FennicPoint>& vectors,
                                         double factor, const std::vector<double>& stations,
                                         mSollDiagrams& set);

// The diagrams of every load of the conditions whose Id is `kind`: line forces (−Qx, −Qy)·L and
// point forces (−Fx, −Fy), with the seismic effects of applySeismEffects when the condition has
// Inertialeffects, and couples M·L (per metre) and M, never seismic; each times the condition's
// UnFav. The set is reset and given one zero per station first. 47 without a direction, 48 for a
// load point off the element (what was added before stays).
FENNIC_EXPORT FennicCode getSollWallLoad(beamElements kind, mLineElement element, double L, double kv,
                                         double kh, const std::vector<mLoadCondition>& conditions,
                                         const std::vector<double>& stations, mSollDiagrams& set);

} // namespace fennic
