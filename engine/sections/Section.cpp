/*
 * Keeps a list of components as one cross-section, adds up their weighted properties and their
 * stress resultants, and searches for the strain plane that balances given forces. The search in
 * solve drives the rest: it refreshes the cached box, takes a first plane from StartIterData, then
 * repeats caratteristiche, gaussSolve and IsBroken until the residual is small. The box and its
 * diagonal are worked out on demand, and m_epsDim = -1 marks them stale after a change made
 * through this class. Small row-major matrix helpers and the lookup of the library's load address
 * follow at the end.
 */
#include "engine/sections/Section.h"

#include "engine/sections/BaseMaterialModel.h"

#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <limits>

namespace marvish {

Section::Section() : m_components(true, 5) {}

Section::~Section() {
    m_components.clear();
}

void Section::reset() {
    m_components.clear();
    m_epsDim = -1.0;
}

void Section::Add_Domain(BaseDomain* c) {
    if (!c)
        return;
    m_components.push(c);
    m_epsDim = -1.0;
}

// ---------------------------------------------------------------- size and box

double Section::getEpsDimension() {
    // A diagonal cannot be negative, so -1 can stand for "not computed" and be compared exactly.
    if (m_epsDim != -1.0)
        return m_epsDim;
    const int n = m_components.getCount();
    if (n > 0) {
        // The first boundary seeds the box and the others widen it in x and y only. Boundaries
        // spanning (0,0) to (3,4) give a diagonal of 5.
        m_components[0]->getExternBoundary()->bounds(m_bbMin, m_bbMax);
        for (int i = 1; i < n; ++i) {
            Vec3d a, b;
            m_components[i]->getExternBoundary()->bounds(a, b);
            m_bbMin.x = std::min(m_bbMin.x, a.x);
            m_bbMin.y = std::min(m_bbMin.y, a.y);
            m_bbMax.x = std::max(m_bbMax.x, b.x);
            m_bbMax.y = std::max(m_bbMax.y, b.y);
        }
    }
    m_epsDim = (m_bbMax - m_bbMin).length();
    for (int i = 0; i < n; ++i)
        m_components[i]->setEpsDimension(m_epsDim);
    return m_epsDim;
}

void Section::getBBox(Vec3d& min, Vec3d& max, const Vec3d* dir) {
    // Called for its side effect: it brings m_bbMin and m_bbMax up to date before they are copied.
    getEpsDimension();
    min = m_bbMin;
    max = m_bbMax;
    if (!dir)
        return;
    const Vec3d u = dir->normalized();
    const Vec3d v = axisZ.cross(u).normalized();
    const double inf = std::numeric_limits<double>::infinity();
    double uMin = inf, uMax = -inf, vMin = inf, vMax = -inf;
    for (int i = 0; i < m_components.getCount(); ++i) {
        const Dominio* d = m_components[i]->getExternBoundary();
        for (int k = 0; k < d->getCount(); ++k) {
            const Vec3d& p = d->points()[k];
            uMin = std::min(uMin, u.dot(p));
            uMax = std::max(uMax, u.dot(p));
            vMin = std::min(vMin, v.dot(p));
            vMax = std::max(vMax, v.dot(p));
        }
    }
    if (uMin > uMax)
        return; // no points: the plain box stands
    // The corners are turned back into global coordinates, so min need not be below max in x or y.
    // For a 3×4 box at the origin and dir = (0,1), with axisZ = (0,0,1), v is (-1,0); the result
    // is min = (3,0) and max = (0,4).
    min = u * uMin + v * vMin;
    max = u * uMax + v * vMax;
}

// ---------------------------------------------------------------- section properties

namespace {
// Sums a property over the components, each multiplied by its own getNomg factor; this is what
// makes the totals those of the homogenised section. An empty list gives 0.
template <typename F> double weightedSum(const PtrArray<BaseDomain>& comps, F f) {
    double s = 0.0;
    for (int i = 0; i < comps.getCount(); ++i)
        s += comps[i]->getNomg() * f(*comps[i]);
    return s;
}
} // namespace

double Section::Area() const {
    return weightedSum(m_components, [](const BaseDomain& c) { return c.Area(); });
}

Vec3d Section::Baricentro() const {
    const double a = Area();
    // Without area there is no centroid to divide out, so a default point is returned.
    if (a == 0.0)
        return Vec3d();
    const double sy = weightedSum(m_components, [](const BaseDomain& c) { return c.Sy(); });
    const double sx = weightedSum(m_components, [](const BaseDomain& c) { return c.Sx(); });
    return Vec3d(sy / a, sx / a, 0.0);
}

double Section::Ix() const {
    return weightedSum(m_components, [](const BaseDomain& c) { return c.Ix(); });
}

double Section::Iy() const {
    return weightedSum(m_components, [](const BaseDomain& c) { return c.Iy(); });
}

double Section::Ixy() const {
    return weightedSum(m_components, [](const BaseDomain& c) { return c.Ixy(); });
}

void Section::inertia(double& I1, double& I2, double& angleDeg) const {
    const double relTol = 2.220446049250313e-13;
    const Vec3d g = Baricentro();
    const double a = Area();
    // Shifts the moments from the origin to the centroid by the parallel axis theorem.
    double ixg = Ix() - g.y * g.y * a;
    double iyg = Iy() - g.x * g.x * a;
    double ixyg = Ixy() - g.x * g.y * a;
    // Differences at rounding level are flattened first; otherwise the arctangent below would turn
    // noise into an arbitrary angle. In an empty section both ratios are 0/0, the comparisons
    // fail, and theta still ends at 0.
    if (std::abs(ixg - iyg) / (ixg + iyg) < relTol)
        ixg = iyg = (ixg + iyg) / 2.0;
    if (std::abs(ixyg) / (ixg + iyg) < relTol)
        ixyg = 0.0;
    double theta;
    if (ixg != iyg)
        theta = 0.5 * std::atan(2.0 * ixyg / (iyg - ixg));
    else if (ixyg != 0.0)
        theta = PI / 4.0;
    else
        theta = 0.0;
    const double s = std::sin(theta), c = std::cos(theta);
    I1 = s * s * iyg + c * c * ixg - 2.0 * ixyg * s * c;
    I2 = c * c * iyg + s * s * ixg + 2.0 * ixyg * s * c;
    angleDeg = theta * 180.0 / PI;
    // The greater moment must come first, so a swap also turns the axis by 90°, folded back to
    // keep the angle in (-90, 90]. With ixg = iyg = 5 and ixyg = 1, theta = 45° gives 4 and 6;
    // after the swap I1 = 6 and the angle is 135 - 180 = -45°.
    if (I1 < I2) {
        std::swap(I1, I2);
        angleDeg += 90.0;
        if (angleDeg > 90.0)
            angleDeg -= 180.0;
    }
    if (std::abs(I1) <= relTol)
        I1 = 0.0;
    if (std::abs(I2) <= relTol)
        I2 = 0.0;
    if (std::abs(angleDeg) <= relTol)
        angleDeg = 0.0;
}

// ---------------------------------------------------------------- resultants

void Section::caratteristiche(const Deform& d, double& N, double& Mx, double& My, double* K) const {
    // The outputs are cleared here and then accumulated. K may be null: the helpers skip null
    // arrays, and the models then get a null tangent too. A component without a model adds
    // nothing.
    N = Mx = My = 0.0;
    fillValues(9, K, 0.0);
    for (int i = 0; i < m_components.getCount(); ++i) {
        BaseDomain* c = m_components[i];
        double n = 0.0, mx = 0.0, my = 0.0;
        double kc[9];
        fillValues(9, kc, 0.0);
        if (c->getMatModel())
            c->getMatModel()->caratteristiche(d, c, n, mx, my, K ? kc : nullptr);
        N += n;
        Mx += mx;
        My += my;
        scaleAdd(9, K, kc, 1.0, 1.0);
    }
}

int Section::IsBroken(const Deform& d) const {
    for (int i = 0; i < m_components.getCount(); ++i) {
        BaseDomain* c = m_components[i];
        // A missing model counts as broken although caratteristiche merely skips it, so solve
        // cannot succeed while such a component is in the list.
        if (!c->getMatModel() || c->getMatModel()->IsBroken(d, c) != 0)
            return 1;
    }
    return 0;
}

bool Section::Contain(const Vec3d& p, bool onEdge) const {
    for (int i = 0; i < m_components.getCount(); ++i)
        if (m_components[i]->Contain(p, onEdge))
            return true;
    return false;
}

void Section::Intersect(const Retta& l, MyArrayNoCopy<Vec3d>& out) const {
    MyArrayNoCopy<Vec3d> pts;
    // Copies the crossings of one contour to out. Points arrive contour by contour, outer boundary
    // before holes, and are not sorted along the line.
    auto appendAll = [&](const Dominio& d) {
        d.crossings(l, pts);
        for (int k = 0; k < pts.getCount(); ++k)
            out.push(pts[k]);
    };
    for (int i = 0; i < m_components.getCount(); ++i) {
        const BaseDomain* c = m_components[i];
        appendAll(*c->getExternBoundary());
        for (int h = 0; h < c->getHoles()->getCount(); ++h)
            appendAll((*c->getHoles())[h]);
    }
}

void Section::getMinMaxDist(const Retta& l, double& dmin, double& dmax) const {
    dmin = dmax = 0.0;
    for (int i = 0; i < m_components.getCount(); ++i) {
        double a, b;
        m_components[i]->getMinMaxDist(l, a, b);
        // The first component sets both limits, so the initial zeros survive only when the list is
        // empty.
        dmin = i == 0 ? a : std::min(dmin, a);
        dmax = i == 0 ? b : std::max(dmax, b);
    }
}

void Section::getModels(IndirectPtrArray<BaseMaterialModel>& out) const {
    out.clear();
    for (int i = 0; i < m_components.getCount(); ++i)
        if (BaseMaterialModel* m = m_components[i]->getMatModel())
            out.push(m);
}

void Section::tranform(double x0, double y0, double angle, int toLocal) {
    for (int i = 0; i < m_components.getCount(); ++i)
        m_components[i]->tranform(x0, y0, angle, toLocal);
    // The components have moved, so the cached box no longer fits them.
    m_epsDim = -1.0;
}

// ---------------------------------------------------------------- solver

void Section::StartIterData(Deform& d, Vec3d forces, double, int) {
    d = Deform();
    double n, mx, my, K[9];
    caratteristiche(d, n, mx, my, K);
    double x[3] = {forces.x, forces.y, forces.z};
    // A singular tangent leaves whatever the elimination left in x: the iteration starts from it.
    gaussSolve(3, K, 1, x, 0.0);
    d.set(x[0], x[1], x[2]);
}

int Section::solve(double N, double Mx, double My, Deform& d, double tol, int maxIter) {
    // Components reached through getComponent can change without this class noticing, so the size
    // is recomputed and handed to them before any model is evaluated.
    resetEpsDimension();
    getEpsDimension();
    if (std::sqrt(N * N + Mx * Mx + My * My) == 0.0) {
        d = Deform();
        return 1;
    }
    const double F[3] = {N, Mx, My};
    StartIterData(d, Vec3d(N, Mx, My), tol, maxIter);
    // h is the load step and f the fraction of the load now aimed at. Starting both at 1 tries the
    // whole load first; the ramp comes in only after a failure.
    double h = 1.0, f = 1.0;
    int converged = 0;

    for (;;) {
        // One load step towards the target f·F.
        const double T[3] = {f * F[0], f * F[1], f * F[2]};
        enum { stepDone, broken, noConvergence } outcome = stepDone;
        for (int i = 0;; ++i) {
            double R[3], K[9];
            caratteristiche(d, R[0], R[1], R[2], K);
            double r[3] = {T[0] - R[0], T[1] - R[1], T[2] - R[2]};
            double delta[3] = {r[0], r[1], r[2]};
            // An unsolvable tangent ends the whole search, without trying a smaller step.
            if (!gaussSolve(3, K, 1, delta, 0.0))
                return 0;
            d.set(d.e0 + delta[0], d.kx + delta[1], d.ky + delta[2]);
            if (IsBroken(d)) {
                outcome = broken;
                break;
            }
            double e = 0.0;
            // Each term is relative where the target exceeds tol and absolute otherwise, which
            // avoids dividing by zero. For T = (100, 0, 0) and r = (1, 0.001, 0), e = 0.01 + 0.001
            // = 0.011. The residual r belongs to the plane before the correction just applied.
            for (int j = 0; j < 3; ++j)
                e += std::abs(T[j]) > tol ? std::abs(r[j] / T[j]) : std::abs(r[j]);
            // Tested before convergence: with maxIter = 10, passes 0 to 9 may converge and the
            // eleventh ends the step.
            if (i >= maxIter) {
                outcome = noConvergence;
                break;
            }
            // Converged only when e is within the tolerance: a residual that is not a number is not.
            if (e <= tol) {
                ++converged;
                break;
            }
        }

        if (outcome == broken) {
            // A break after a converged step means that a smaller share of the load was carried
            // but this one is not, so the search gives up. A break in the first step may come from
            // a poor start and is retried with half the step.
            if (converged != 0)
                return 0;
            h /= 2.0;
            d = Deform();
            StartIterData(d, Vec3d(h * N, h * Mx, h * My), tol, maxIter);
            f = 0.0;
            converged = 0;
        } else if (outcome == noConvergence) {
            h /= 2.0;
            d = Deform();
            StartIterData(d, Vec3d(N, Mx, My), tol, maxIter);
            // With f at 0, the addition below makes the first target of the new ramp h itself.
            f = 0.0;
            converged = 0;
        }

        // End of a load step.
        if (h < 1.0 / 128.0)
            return 0;
        f += h;
        // The margin of half a step absorbs rounding in f. With h = 1/2 the targets are 0.5 and
        // 1.0; f then becomes 1.5, which is not below 1.25, and the search succeeds.
        if (!(f < 1.0 + h / 2.0))
            return 1;
    }
}

// ---------------------------------------------------------------- dense linear algebra

int gaussSolve(int n, double* A, int m, double* B, double eps) {
    auto a = [&](int i, int j) -> double& { return A[i * n + j]; };
    auto b = [&](int i, int j) -> double& { return B[i * m + j]; };
    auto rhsAbove = [&](int k) {
        for (int c = 0; c < m; ++c)
            if (std::abs(b(k, c)) > eps)
                return true;
        return false;
    };
    for (int k = 0; k <= n - 2; ++k) {
        int p = k;
        double big = std::abs(a(k, k));
        for (int j = k + 1; j < n; ++j)
            if (std::abs(a(j, k)) > big) {
                big = std::abs(a(j, k));
                p = j;
            }
        // The column has no usable pivot. A right-hand side above eps makes the row unsolvable,
        // and the return leaves A and B half eliminated; otherwise a pivot of 1 lets the work go
        // on. For A = [[0,0],[0,2]], B = (0,4) gives (0,2), while B = (3,4) returns 0.
        if (big <= eps) {
            if (rhsAbove(k))
                return 0;
            a(k, k) = 1.0;
            p = k;
        }
        if (p != k) {
            for (int c = k; c < n; ++c)
                std::swap(a(k, c), a(p, c));
            for (int c = 0; c < m; ++c)
                std::swap(b(k, c), b(p, c));
        }
        // Must be a copy: the first pass of the division turns a(k, k) itself into 1.
        const double piv = a(k, k);
        if (piv != 1.0) {
            for (int c = k; c < n; ++c)
                a(k, c) /= piv;
            for (int c = 0; c < m; ++c)
                b(k, c) /= piv;
        }
        for (int j = k + 1; j < n; ++j) {
            const double f = a(j, k);
            if (f == 0.0)
                continue;
            for (int c = k; c < n; ++c)
                a(j, c) -= f * a(k, c);
            for (int c = 0; c < m; ++c)
                b(j, c) -= f * b(k, c);
        }
    }
    // The last row has no rows below it to eliminate, so it is only checked and scaled here. This
    // also covers n = 1, where the loop above does not run.
    if (n >= 1) {
        if (std::abs(a(n - 1, n - 1)) <= eps) {
            if (rhsAbove(n - 1))
                return 0;
            a(n - 1, n - 1) = 1.0;
        }
        for (int c = 0; c < m; ++c)
            b(n - 1, c) /= a(n - 1, n - 1);
    }
    // Back substitution: the diagonal is already 1, so no division is needed. Going from the last
    // row up, b(k, ·) is final when it is subtracted from the rows above.
    for (int k = n - 1; k >= 1; --k)
        for (int j = 0; j < k; ++j)
            for (int c = 0; c < m; ++c)
                b(j, c) -= a(j, k) * b(k, c);
    return 1;
}

void fillValues(int n, double* v, double value) {
    if (!v)
        return;
    for (int i = 0; i < n; ++i)
        v[i] = value;
}

void scaleAdd(int n, double* y, const double* x, double a, double b) {
    if (!y || !x)
        return;
    for (int i = 0; i < n; ++i)
        y[i] = a * y[i] + b * x[i];
}

// ---------------------------------------------------------------- library instance

namespace {
// Constant-initialised, hence set to null before the recorder's constructor runs, and cannot
// overwrite the stored address afterwards.
void* g_instance = nullptr;
// Runs when the library is loaded: the handle is the base address of the loaded object.
struct InstanceRecorder {
    InstanceRecorder() {
        Dl_info info;
        // dladdr returns 0 on failure, and the handle then stays null. The address of a function
        // defined here selects the object that contains this code.
        if (dladdr(reinterpret_cast<void*>(&Marvish_GetInstance), &info) != 0)
            g_instance = info.dli_fbase;
    }
} g_recorder;
} // namespace

void* Marvish_GetInstance() {
    return g_instance;
}

} // namespace marvish
