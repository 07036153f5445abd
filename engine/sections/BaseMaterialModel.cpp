/*
 * Provides what the material models share: ranges of strain and stress over a component,
 * closed-form integration of linear stress over polygons, bar sums and the limit strain lines. The
 * strain at a point is e0 + kx·y - ky·x, and the lever vector [1, y, -x] turns stress into N, Mx
 * and My, which fixes the signs throughout. A region can be cut with splitRegions along a line
 * from strainLine, and its parts integrated with the add functions. Those accumulate, so totals
 * must start from zero, for which clearResultants serves.
 */
#include "engine/sections/BaseMaterialModel.h"

#include "engine/sections/BaseDomain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marvish {

// The user name is initialised from m_modelName, which works because m_modelName is declared first
// in the class.
BaseMaterialModel::BaseMaterialModel(const char* modelName)
    : m_modelName(modelName ? modelName : "Modello generico"), m_userName(m_modelName) {}

namespace {
// Least and greatest of f(vertex) over the outer-boundary vertices (closing point excluded).
template <typename F> void minMaxOverVertices(BaseDomain* c, double& min, double& max, F f) {
    // These zeros are the result for a null component or an outline without usable vertices.
    min = max = 0.0;
    if (!c)
        return;
    const Dominio* d = c->getExternBoundary();
    const int n = d->getCount() - 1;
    if (n <= 0)
        return;
    // Starting from infinities makes the first vertex set both limits, so a range that lies wholly
    // above or below 0 is not stretched to include it.
    min = std::numeric_limits<double>::infinity();
    max = -min;
    for (int i = 0; i < n; ++i) {
        const double v = f(d->points()[i]);
        min = std::min(min, v);
        max = std::max(max, v);
    }
}
} // namespace

// Strain varies linearly over the section, so its extremes over a polygon fall on vertices and no
// interior point needs checking.
void BaseMaterialModel::MinMaxEpsExb(const Deform& d1, const Deform& d2, BaseDomain* c, double& min,
                                     double& max, bool both) const {
    minMaxOverVertices(c, min, max, [&](const Vec3d& p) { return d1.eps(p) + (both ? d2.eps(p) : 0.0); });
}

void BaseMaterialModel::MinMaxEpsSteelBar(const Deform& d1, const Deform& d2, BaseDomain* c, double& min,
                                          double& max, bool both) const {
    min = max = 0.0;
    if (!c)
        return;
    int n = 0;
    SteelBar* bars = nullptr;
    c->getSteelBars(n, &bars);
    if (n <= 0 || !bars)
        return;
    min = std::numeric_limits<double>::infinity();
    max = -min;
    for (int i = 0; i < n; ++i) {
        const double e = d1.eps(bars[i].pos) + (both ? d2.eps(bars[i].pos) : 0.0);
        min = std::min(min, e);
        max = std::max(max, e);
    }
}

// Samples the stress at the vertices. With a law that does not rise steadily with strain, a peak
// reached between vertices is not part of the range.
void BaseMaterialModel::MinMaxSigma(const Deform& d1, const Deform& d2, BaseDomain* c, double& min,
                                    double& max, bool both) const {
    minMaxOverVertices(c, min, max, [&](const Vec3d& p) { return sigma(d1.eps(p), d2.eps(p), both); });
}

// ---------------------------------------------------------------- integration helpers

void clearResultants(double& N, double& Mx, double& My, double* K) {
    N = Mx = My = 0.0;
    if (K)
        std::fill(K, K + 9, 0.0);
}

// The model overwrites its outputs, so the part's values go into locals first and are then added
// to the running totals. K may be null, and then no tangent is requested.
void addResultants(const BaseMaterialModel& m, const Deform& d, BaseDomain* part, double& N, double& Mx,
                   double& My, double* K) {
    double n, mx, my, k[9];
    m.caratteristiche(d, part, n, mx, my, K ? k : nullptr);
    N += n;
    Mx += mx;
    My += my;
    if (K)
        for (int i = 0; i < 9; ++i)
            K[i] += k[i];
}

// A modulus of 0 means that side carries nothing and must not halve the other: 0 and 30000 give
// 30000, while 100 and 200 give 150. Two zeros give 0.
double meanModulus(double Et, double Ec) {
    if (Ec == 0.0)
        return Et;
    if (Et == 0.0)
        return Ec;
    return (Et + Ec) / 2.0;
}

// Integrates the products of [1, y, -x]. Entries with a single x factor turn negative, such as -sy
// and -ixy, while iy stays positive because the sign is squared.
void momentMatrix(const BaseDomain& r, double M[9]) {
    const double a = r.Area(), sx = r.Sx(), sy = r.Sy(), ix = r.Ix(), iy = r.Iy(), ixy = r.Ixy();
    M[0] = a;
    M[1] = sx;
    M[2] = -sy;
    M[3] = sx;
    M[4] = ix;
    M[5] = -ixy;
    M[6] = -sy;
    M[7] = -ixy;
    M[8] = iy;
}

void addMomentMatrix(const BaseDomain& r, double f, double* K) {
    if (!K)
        return;
    double M[9];
    momentMatrix(r, M);
    for (int i = 0; i < 9; ++i)
        K[i] += f * M[i];
}

// The constant part a acts on the area and first moments; the part b multiplies the moment matrix
// by (e0, kx, ky). For a rectangle 2 wide and 3 high with a corner at the origin, A = 6, Sx = 9
// and Sy = 6, so a = 10 with b = 0 adds N = 60, Mx = 90 and My = -60.
void addLinearStress(const BaseDomain& r, const Deform& d, double a, double b, double& N, double& Mx,
                     double& My) {
    const double A = r.Area(), sx = r.Sx(), sy = r.Sy();
    N += a * A;
    Mx += a * sx;
    My -= a * sy;
    // Skipping a zero b saves the second-moment integrals for constant stress.
    if (b != 0.0) {
        const double ix = r.Ix(), iy = r.Iy(), ixy = r.Ixy();
        N += b * (d.e0 * A + d.kx * sx - d.ky * sy);
        Mx += b * (d.e0 * sx + d.kx * ix - d.ky * ixy);
        My -= b * (d.e0 * sy + d.kx * ixy - d.ky * iy);
    }
}

// Moves the neutral axis along the strain gradient until the strain equals eps. With kx = 0.002,
// ky = 0 and eps = -0.001 the shift is -0.5 in y. The curvature must not be zero, since the shift
// divides by its square, and axis must be the zero-strain line of d.
Retta strainLine(const Retta& axis, const Deform& d, double eps) {
    const double k2 = d.kx * d.kx + d.ky * d.ky;
    const Vec3d shift(-d.ky * eps / k2, d.kx * eps / k2, 0.0);
    Retta l = axis;
    l.p0 += shift;
    return l;
}

int sideOfLine(const BaseDomain& c, const Retta& l) {
    double dmin, dmax;
    c.getMinMaxDist(l, dmin, dmax);
    // Touching the line is not crossing it: distances from 0 to 4 give +1 and from -4 to 0 give
    // -1, while -3 to 5 has a negative product and gives 0.
    if (dmin * dmax < 0.0)
        return 0;
    const double larger = std::abs(dmax) >= std::abs(dmin) ? dmax : dmin;
    return larger >= 0.0 ? 1 : -1;
}

// The parts have no material model, so the caller integrates them with a model of its own, as
// addResultants does. c must not be the component that left or right currently holds, because both
// are released here.
void splitRegions(BaseDomain& c, const Retta& l, std::unique_ptr<BaseDomain>& left,
                  std::unique_ptr<BaseDomain>& right, bool wantLeft) {
    if (!wantLeft && c.getHoles()->getCount() == 0) {
        // The right part is the outline clipped as splitDomain clips it, built as buildRigth
        // builds a fresh component without holes (a scratch component takes no bars).
        left.reset();
        right.reset();
        if (std::unique_ptr<Dominio> part{c.clipRight(l)})
            right = std::make_unique<BaseDomain>(std::move(*part));
        return;
    }
    SplitData s;
    c.splitDomain(l, s);
    left.reset();
    right.reset();
    // Each side as buildLeft and buildRigth build a component just made, its outline taken
    // from the split instead of copied.
    auto make = [](Dominio* outline, const MyArrayNoCopy<Dominio*>& holes, const MyArrayNoCopy<SteelBar>& bars) {
        auto part = std::make_unique<BaseDomain>(std::move(*outline));
        for (int i = 0; i < holes.getCount(); ++i)
            if (holes[i])
                part->addHole(*holes[i]);
        // The parts are plain BaseDomain objects, whose setBars does nothing, so bars have to be
        // integrated from the original component.
        part->setBars(bars.getCount(), bars.data());
        return part;
    };
    if (s.left)
        left = make(s.left, s.holesLeft, s.barsLeft);
    if (s.right)
        right = make(s.right, s.holesRight, s.barsRight);
    // The outlines were moved out, but their emptied objects and the hole pieces, which addHole
    // copied, still have to be freed.
    s.freeData();
}

void outerYRange(const BaseDomain& c, double& ymin, double& ymax) {
    Vec3d a, b;
    c.getExternBoundary()->bounds(a, b);
    ymin = a.y;
    ymax = b.y;
}

void pivotLine(EpsilonRetta& l, double pivot, double ymin, double ymax, double tensileLimit,
               double compressiveLimit, bool switchToTension) {
    if (pivot <= ymin) {
        l.set(pivot, 0.0, ymax, tensileLimit);
        return;
    }
    if (pivot >= ymax) {
        l.set(pivot, 0.0, ymin, compressiveLimit);
        return;
    }
    // Takes the compressive limit at ymin and checks the far edge. With a range of 0 to 100 and
    // limits -0.0035 and 0.01, a pivot at 40 gives 0.00525 at the top and stays. A pivot at 10
    // would give 0.0315, so the line is set again through 0.01 at the top.
    l.set(pivot, 0.0, ymin, compressiveLimit);
    if (switchToTension && l.eps(ymax) > tensileLimit)
        l.set(pivot, 0.0, ymax, tensileLimit);
}

bool heightLimitLine(const BaseDomain& c, EpsilonRetta& l, double e0, double e1, bool tensionSide) {
    // Equal strains would give a line of no slope and so no neutral axis. Two strains of 0.002
    // become 0.0018 and 0.002 on the tension side, otherwise 0.002 and 0.0018.
    if (std::abs(e0 - e1) < geomTol) {
        if (e0 == 0.0)
            return false;
        if (tensionSide)
            e0 = 0.9 * e1;
        else
            e1 = 0.9 * e0;
    }
    double ymin, ymax;
    outerYRange(c, ymin, ymax);
    l.set(ymin, e0, ymax, e1);
    return true;
}

// ---------------------------------------------------------------- bar helpers

BarRange barRange(BaseDomain* c, double ymin, double ymax) {
    BarRange r;
    c->getSteelBars(r.n, &r.bars);
    if (!r.bars)
        r.n = 0;
    r.top = ymax;
    r.bottom = ymin;
    for (int i = 0; i < r.n; ++i) {
        const double y = r.bars[i].pos.y;
        // The first bar replaces the ymin and ymax defaults instead of being compared with them;
        // otherwise the outline's edges would always win over bars lying inside it.
        r.top = i == 0 ? y : std::max(r.top, y);
        r.bottom = i == 0 ? y : std::min(r.bottom, y);
    }
    return r;
}

// Treats each bar as a point force A·s at its centre: an area of 300 at y = 200 under a stress of
// 400 adds 120000 to N and 24000000 to Mx. modulus is called only when K is given.
void addBarStresses(BaseDomain& c, const Deform& d, const std::function<double(double)>& stress,
                    const std::function<double(double)>& modulus, double& N, double& Mx, double& My,
                    double* K) {
    int nb = 0;
    SteelBar* bars = nullptr;
    c.getSteelBars(nb, &bars);
    for (int i = 0; i < nb && bars; ++i) {
        const double x = bars[i].pos.x, y = bars[i].pos.y, A = bars[i].A();
        const double e = d.eps(x, y);
        const double s = stress(e);
        N += A * s;
        Mx += A * y * s;
        My -= A * x * s;
        if (K) {
            const double f = A * modulus(e);
            const double v[3] = {1.0, y, -x};
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k)
                    K[r * 3 + k] += f * v[r] * v[k];
        }
    }
}

// The distance is squared, so the side of the axis does not matter: a bar of area 300 at distance
// -20 with w = 15 adds 400·15·300 = 1800000.
void addBarsJnn(BaseDomain& c, const Retta& axis, double w, double& j) {
    int nb = 0;
    SteelBar* bars = nullptr;
    c.getSteelBars(nb, &bars);
    for (int i = 0; i < nb && bars; ++i) {
        const double di = axis.signedDistance(bars[i].pos);
        j += di * di * w * bars[i].A();
    }
}

} // namespace marvish
