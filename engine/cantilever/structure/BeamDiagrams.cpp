/*
 * Computes N, V and M at the stations of one straight wall element, held at End and free at Start.
 * Global load points and vectors are turned into the element's frame, and a concentrated, couple
 * or distributed routine then produces the diagrams. getSollWallLoad superposes such partial sets
 * for the loads of one element kind. The sums take the stations in ascending order. No state is
 * kept between calls, and a failing code is passed up at once, without undoing what was already
 * written.
 */
#include "engine/cantilever/structure/BeamDiagrams.h"

#include "engine/cantilever/common/Geometry.h"
#include "engine/cantilever/geotechnics/EarthPressure.h"

#include <algorithm>

namespace fennic {

namespace {

// Adds a partial set whose lists have one value per station (built so inside getSollWallLoad).
void beamAddSameLength(mSollDiagrams& to, const mSollDiagrams& from) {
    // Only to.N is measured on the receiving side, so to.V and to.M must be at least as long, as
    // the zero fill in getSollWallLoad makes them.
    const std::size_t n = std::min({to.N.size(), from.N.size(), from.V.size(), from.M.size()});
    for (std::size_t i = 0; i < n; ++i) {
        to.N[i] += from.N[i];
        to.V[i] += from.V[i];
        to.M[i] += from.M[i];
    }
}

// Lets the force and couple routines be given a used set; getSollDistribLoad does not call it and
// appends instead.
void beamEmpty(mSollDiagrams& set) {
    set.N.clear();
    set.V.clear();
    set.M.clear();
}

} // namespace

FennicCode cantSollConcLoad(const std::vector<double>& stations, double a, FennicPoint f, mSollDiagrams& set,
                            double factor) {
    beamEmpty(set);
    for (const double x : stations) {
        // With a = 0.5, fy = 100, factor 1 and stations 0, 0.5, 1, V is 0, 100, 100 and M is 0, 0,
        // 50: at its own station the force has shear but no arm yet.
        if (a > x) {
            set.N.push_back(0.0);
            set.V.push_back(0.0);
            set.M.push_back(0.0);
        } else {
            set.N.push_back(-f[0] * factor);
            set.V.push_back(f[1] * factor);
            set.M.push_back((x - a) * f[1] * factor);
        }
    }
    return FENNIC_DONE;
}

FennicCode getSollTorque(const std::vector<double>& stations, double a, double Mc, mSollDiagrams& set,
                         double factor) {
    beamEmpty(set);
    if (stations.empty()) {
        return FENNIC_DONE;
    }
    // The first row stays zero even for a couple slightly before Start, which getLocalPosConcLoad
    // accepts within its tolerance.
    set.N.push_back(0.0);
    set.V.push_back(0.0);
    set.M.push_back(0.0);
    for (std::size_t i = 1; i < stations.size(); ++i) {
        set.N.push_back(0.0);
        set.V.push_back(0.0);
        // The comparison is strict, unlike the one for forces: Mc = 200 at 0.5 with stations 0,
        // 0.5, 1 gives M = 0, 0, -200.
        set.M.push_back(stations[i] > a ? -Mc * factor : 0.0);
    }
    return FENNIC_DONE;
}

FennicCode getSollDistribLoad(std::vector<double> stations, std::vector<FennicPoint> loads,
                              mSollDiagrams& set, double factor) {
    const std::size_t n = std::min(stations.size(), loads.size());
    // Returning here also keeps the unsigned n - 1 below from wrapping round; with n = 1 there are
    // no segments and only the zero row is written.
    if (n == 0) {
        return FENNIC_DONE;
    }
    // Rows are appended, so the caller must pass an empty set, or its lists outgrow the stations
    // and addPartialDiagrams rejects them.
    set.N.push_back(0.0);
    set.V.push_back(0.0);
    set.M.push_back(0.0);
    // Each segment's axial and transverse resultant and its midpoint.
    std::vector<double> axial(n - 1), transverse(n - 1), middle(n - 1);
    for (std::size_t j = 0; j + 1 < n; ++j) {
        const double d = stations[j + 1] - stations[j];
        axial[j] = (loads[j][0] + loads[j + 1][0]) / 2.0 * d;
        transverse[j] = (loads[j][1] + loads[j + 1][1]) / 2.0 * d;
        middle[j] = (stations[j] + stations[j + 1]) / 2.0;
    }
    // Every station sums its segments afresh because each arm changes with the station. For a
    // uniform load of 10 at stations 0, 1, 2 the last one gets V = 20 and M = 1.5·10 + 0.5·10 =
    // 20, the exact q·x²/2. Where the load varies within a segment, the midpoint arm is an
    // approximation that improves with closer stations.
    for (std::size_t i = 1; i < n; ++i) {
        double sumA = 0.0, sumV = 0.0, sumM = 0.0;
        for (std::size_t j = 0; j < i; ++j) {
            sumA += axial[j];
            sumV += transverse[j];
            sumM += (stations[i] - middle[j]) * transverse[j];
        }
        set.N.push_back(-sumA * factor);
        set.V.push_back(sumV * factor);
        set.M.push_back(sumM * factor);
    }
    return FENNIC_DONE;
}

FennicCode cantSollUnifLoad(std::vector<double> abscissae, std::vector<double> values,
                            std::vector<double>& moment, std::vector<double>& shear, double factor) {
    const std::size_t n = std::min(abscissae.size(), values.size());
    if (n == 0) {
        return FENNIC_DONE;
    }
    moment.push_back(0.0);
    shear.push_back(0.0);
    // Values of 10 at abscissae 0, 1, 2 give shear 0, -10, -20 and moment 0, -5, -20.
    for (std::size_t i = 1; i < n; ++i) {
        double m = 0.0, v = 0.0;
        for (std::size_t j = 0; j < i; ++j) {
            const double A = (values[j] + values[j + 1]) / 2.0 * (abscissae[j + 1] - abscissae[j]);
            const double mid = (abscissae[j] + abscissae[j + 1]) / 2.0;
            m -= (abscissae[i] - mid) * A;
            v -= A;
        }
        moment.push_back(m * factor);
        shear.push_back(v * factor);
    }
    return FENNIC_DONE;
}

FennicCode getLocalPosConcLoad(mLineElement element, FennicPoint& point) {
    double theta = 0.0;
    FennicCode code = getAngleDirection(element.End - element.Start, theta);
    if (code != FENNIC_DONE) {
        return code;
    }
    const FennicPoint3 a{element.Start[0], element.Start[1], 0.0};
    const FennicPoint3 b{element.End[0], element.End[1], 0.0};
    const FennicPoint3 p{point[0], point[1], 0.0};
    FennicPoint3 onLine{0.0, 0.0, 0.0};
    if (!closestPointOnLine3D(a, b, p, onLine, 0.01)) {
        return FENNIC_ERR_LOAD_OUTSIDE_ELEMENT;
    }
    // The point itself is turned, not its foot on the line. Its local y is therefore the offset
    // from the axis, which beamAddForce and beamAddCouple do not read: they apply the load at the
    // projection. The caller's point is overwritten only on success.
    FennicPoint local = point - element.Start;
    code = getGlobalToLocal(theta, local);
    if (code != FENNIC_DONE) {
        return code;
    }
    point = local;
    return FENNIC_DONE;
}

FennicCode getLocalSoilPush(mLineElement element, std::vector<FennicPoint>& vectors) {
    double theta = 0.0;
    FennicCode code = getAngleDirection(element.End - element.Start, theta);
    if (code != FENNIC_DONE) {
        return code;
    }
    // These are vectors, so Start is not subtracted as it is for a point. They are turned in
    // place, and a second call on the same list would turn them twice.
    for (FennicPoint& v : vectors) {
        code = getGlobalToLocal(theta, v);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    return FENNIC_DONE;
}

FennicCode getSollPushLoad(mLineElement element, std::vector<FennicPoint>& vectors, double factor,
                           const std::vector<double>& stations, mSollDiagrams& set) {
    if (vectors.empty()) {
        return FENNIC_DONE;
    }
    // On a failure below, the set is therefore left reset, not with its former diagrams.
    set.reset();
    const FennicCode code = getLocalSoilPush(element, vectors);
    if (code != FENNIC_DONE) {
        return code;
    }
    return getSollDistribLoad(stations, vectors, set, factor);
}

namespace {

// One force of a load on the element: its diagrams added to the set.
FennicCode beamAddForce(const mLineElement& element, double theta, double x, double y, FennicPoint force,
                        const std::vector<double>& stations, double factor, mSollDiagrams& set) {
    // The position is checked before anything is added, so a load off the element contributes
    // nothing to the set. The force is a by-value copy, and turning it leaves the caller's
    // unchanged.
    FennicPoint p{x, y};
    FennicCode code = getLocalPosConcLoad(element, p);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = getGlobalToLocal(theta, force);
    if (code != FENNIC_DONE) {
        return code;
    }
    mSollDiagrams partial;
    code = cantSollConcLoad(stations, p[0], force, partial, factor);
    if (code != FENNIC_DONE) {
        return code;
    }
    beamAddSameLength(set, partial);
    return FENNIC_DONE;
}

// Only the position is turned: a couple in the plane has the same value in both frames.
FennicCode beamAddCouple(const mLineElement& element, double x, double y, double couple,
                         const std::vector<double>& stations, double factor, mSollDiagrams& set) {
    FennicPoint p{x, y};
    const FennicCode code = getLocalPosConcLoad(element, p);
    if (code != FENNIC_DONE) {
        return code;
    }
    mSollDiagrams partial;
    const FennicCode torque = getSollTorque(stations, p[0], couple, partial, factor);
    if (torque != FENNIC_DONE) {
        return torque;
    }
    beamAddSameLength(set, partial);
    return FENNIC_DONE;
}

} // namespace

FennicCode getSollWallLoad(beamElements kind, mLineElement element, double L, double kv, double kh,
                           const std::vector<mLoadCondition>& conditions, const std::vector<double>& stations,
                           mSollDiagrams& set) {
    double theta = 0.0;
    FennicCode code = getAngleDirection(element.End - element.Start, theta);
    if (code != FENNIC_DONE) {
        return code;
    }
    set.reset();
    // beamAddSameLength adds only as far as these lists reach, so without the zeros every load
    // would be lost. They also give an unloaded element a full set of zero rows.
    set.N.assign(stations.size(), 0.0);
    set.V.assign(stations.size(), 0.0);
    set.M.assign(stations.size(), 0.0);
    for (const mLoadCondition& condition : conditions) {
        const double factor = condition.Coefficients.getUnFav();
        const bool inertia = condition.getInertialeffects();
        for (const linLoadProperty& q : condition.WallLineLoads) {
            if (q.getId() != kind) {
                continue;
            }
            // The sign turns a positive Qy into a downward force, and L turns a load per metre
            // into a total: Qy = 100 with L = 2 gives (0, -200).
            FennicPoint force{-q.getQx() * L, -q.getQy() * L};
            if (inertia) {
                // Applied while the force is still in global components, since beamAddForce then
                // turns it into the element's frame; on a sloping element the order matters.
                applySeismEffects(true, kv, kh, force);
            }
            code = beamAddForce(element, theta, q.getX(), q.getY(), force, stations, factor, set);
            if (code != FENNIC_DONE) {
                return code;
            }
        }
        for (const pLoadProperty& f : condition.WallPointLoads) {
            if (f.getId() != kind) {
                continue;
            }
            // A point force is already a total, so L does not enter.
            FennicPoint force{-f.getFx(), -f.getFy()};
            if (inertia) {
                applySeismEffects(true, kv, kh, force);
            }
            code = beamAddForce(element, theta, f.getX(), f.getY(), force, stations, factor, set);
            if (code != FENNIC_DONE) {
                return code;
            }
        }
        for (const cLoadProperty& c : condition.WallLineCouples) {
            if (c.getId() != kind) {
                continue;
            }
            // L makes the couple per metre a total; the point couples below go in as they are.
            code = beamAddCouple(element, c.getX(), c.getY(), c.getM() * L, stations, factor, set);
            if (code != FENNIC_DONE) {
                return code;
            }
        }
        for (const cLoadProperty& c : condition.WallPointCouples) {
            if (c.getId() != kind) {
                continue;
            }
            code = beamAddCouple(element, c.getX(), c.getY(), c.getM(), stations, factor, set);
            if (code != FENNIC_DONE) {
                return code;
            }
        }
    }
    return FENNIC_DONE;
}

} // namespace fennic
