// Resisting moments, interaction curves and surfaces, the moment–curvature diagram and the extreme
// stresses of a section. The searches work in a frame turned so that the strain varies along the
// local y axis; the components are turned in place and turned back on every path out.
#include "engine/sections/SectionResistance.h"

#include "engine/sections/BaseMaterialModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marvish {

namespace {
// Moves the section into the frame of (x0, y0, angle) and back when it goes out of scope, so that
// early returns and exceptions leave the components where they were.
class FrameGuard {
public:
    FrameGuard(Section& s, double x0, double y0, double angle) : m_s(s), m_x0(x0), m_y0(y0), m_a(angle) {
        // The flag 1 turns into the frame and the 0 in the destructor turns back. Both calls must
        // get the same origin and angle, so the guard keeps its own copies.
        m_s.tranform(m_x0, m_y0, m_a, 1);
    }
    ~FrameGuard() { m_s.tranform(m_x0, m_y0, m_a, 0); }
    // A copied guard would turn the section back twice, so copying is ruled out.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;

private:
    Section& m_s;
    double m_x0, m_y0, m_a;
};

// (m1, m2) turned by the angle: local moments into the unturned axes.
void rotateMoments(double& m1, double& m2, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // Both results are formed before either argument is overwritten, since each needs the old m1
    // and m2. A turn of 90° takes (M, 0) to (0, M).
    const double a = m1 * c - m2 * s, b = m1 * s + m2 * c;
    m1 = a;
    m2 = b;
}
} // namespace

// ---------------------------------------------------------------- root functions

double func_rootEps::evaluate(double& x) {
    // The trial line runs through the fixed pivot and the strain x at y = 0. m_plane refers to the
    // caller's variable, so after a search it holds the plane of the last evaluation, which
    // getMxResistente then uses as its result.
    const EpsilonRetta l(m_yp, m_ep, 0.0, x);
    m_plane = planeOf(l);
    double n, mx, my;
    m_sez.caratteristiche(m_plane, n, mx, my, nullptr);
    return n - m_target;
}

double func_rootN::evaluate(double& x) {
    EpsilonRetta l;
    // Without a line there is no axial force to return, so the exception abandons the whole
    // search; getMxResistente catches it and reports no resisting moment.
    if (!m_cb.get_CondizioneUltima(l, x))
        throw rootNError();
    m_plane = planeOf(l);
    double n, mx, my;
    m_cb.getSez()->caratteristiche(m_plane, n, mx, my, nullptr);
    return n - m_target;
}

// ---------------------------------------------------------------- uniform limits and limit lines

double Section::uniformLimit(int side, Deform* d, bool snerv) {
    // Applies one strain to the whole section: the greatest upper limit among the components for a
    // nonzero side, the least lower limit for side 0. With limits (-0.0035, 0) and (-0.01, 0.01)
    // the strains are 0.01 and -0.01. A section without components gives a zero plane and zero
    // force.
    const int n = getNumComponents();
    if (n == 0) {
        if (d)
            *d = Deform();
        return 0.0;
    }
    double eMin = 0.0, eMax = 0.0;
    for (int i = 0; i < n; ++i) {
        double a, b;
        if (snerv)
            getComponent(i)->getConstantSnervDeforms(a, b);
        else
            getComponent(i)->getConstantDeforms(a, b);
        // The first component seeds both limits; starting from the initial zeros would bring in a
        // strain that may belong to no component.
        eMin = i == 0 ? a : std::min(eMin, a);
        eMax = i == 0 ? b : std::max(eMax, b);
    }
    const Deform plane(side != 0 ? eMax : eMin, 0.0, 0.0);
    if (d)
        *d = plane;
    double N, mx, my;
    caratteristiche(plane, N, mx, my, nullptr);
    return N;
}

double Section::GetNLimite(int side, Deform* d) {
    return uniformLimit(side, d, false);
}

double Section::GetNSnerv(int side, Deform* d) {
    return uniformLimit(side, d, true);
}

namespace {
// Neutral-axis position k·H beyond the section and the far edge, for the side.
void limitPivot(Section& s, int side, double k, double& yn, double& yf) {
    // With the box from y = -0.2 to 0.3 and k = 3, H is 0.5: a nonzero side puts the axis at -1.7
    // and the far edge at 0.3, side 0 puts them at 1.8 and -0.2.
    Vec3d lo, hi;
    s.getBBox(lo, hi);
    const double H = std::abs(hi.y - lo.y);
    if (side != 0) {
        yn = lo.y - k * H;
        yf = hi.y;
    } else {
        yn = hi.y + k * H;
        yf = lo.y;
    }
}
} // namespace

namespace {
// The same line through the governing component's limit point (the far point of that component's
// own line), so that the pivot searches of getMxResistente turn the planes about that limit and not
// about the section's edge: a limit inside the section (a bar) would otherwise be exceeded.
void throughLimitPoint(EpsilonRetta& l, const EpsilonRetta& governing) {
    // Only the second point slides along l; the line itself stays the same. The tests skip a
    // governing line without two distinct positions and a point that would coincide with the first
    // one of l.
    if (governing.y2 != governing.y1 && governing.y2 != l.y1)
        l.set(l.y1, l.e1, governing.y2, l.eps(governing.y2));
}
} // namespace

// Asks each component for its failure line about one shared distant axis and compares the strains
// these lines reach at the far edge. Returns false, with l untouched, only when there are no
// components.
bool Section::get_EpsilonRettaLimite(EpsilonRetta& l, int side) {
    const int n = getNumComponents();
    if (n == 0)
        return false;
    double yn, yf;
    limitPivot(*this, side, 3.0, yn, yf);
    EpsilonRetta governing;
    for (int i = 0; i < n; ++i) {
        EpsilonRetta s;
        getComponent(i)->get_CondizioneRottura(s, yn);
        if (i == 0) {
            l.set(yn, s.eps(yn), yf, s.eps(yf));
            governing = s;
            continue;
        }
        // The most critical component sets the far strain.
        const double e = s.eps(yf);
        // The strain nearest the safe side of the limit wins: of 0.012 and 0.008 the stretched
        // side keeps 0.008, of -0.01 and -0.0035 the shortened side keeps -0.0035. On ties the
        // earlier component stays.
        if (side != 0 ? e < l.e2 : e > l.e2) {
            l.e2 = e;
            governing = s;
        }
    }
    throughLimitPoint(l, governing);
    return true;
}

// Works like get_EpsilonRettaLimite but with a more distant axis, and components without a yield
// condition are passed over. The flag any, not the index, therefore marks the first line found; if
// there is none, l is untouched and the result is false.
bool Section::getEpsilonRettaSnerv(EpsilonRetta& l, int side) {
    double yn, yf;
    limitPivot(*this, side, 6.0, yn, yf);
    bool any = false;
    EpsilonRetta s, governing;
    for (int i = 0; i < getNumComponents(); ++i) {
        if (!getComponent(i)->getCondizioneSnerv(s, yn))
            continue;
        const double e = s.eps(yf);
        if (!any) {
            l.set(yn, s.eps(yn), yf, e);
            governing = s;
        } else if (side != 0 ? e < l.e2 : e > l.e2) {
            l.e2 = e;
            governing = s;
        }
        any = true;
    }
    if (any)
        throughLimitPoint(l, governing);
    return any;
}

void Section::get_CondizioneRottura(EpsilonRetta& l, double yn) {
    // Compares the components by the size of the line's angle, whatever its sign: 0.01 wins over
    // -0.02. With no components l keeps its earlier content.
    const int n = getNumComponents();
    if (n == 0)
        return;
    EpsilonRetta g;
    for (int i = 0; i < n; ++i) {
        EpsilonRetta s;
        getComponent(i)->get_CondizioneRottura(s, yn);
        // The component that fails at the smallest curvature governs (the first on ties).
        if (i == 0 || std::abs(s.getAngle()) < std::abs(g.getAngle()))
            g = s;
    }
    Vec3d lo, hi;
    getBBox(lo, hi);
    // The governing line is restated at the bottom and top of the section's box, so its points no
    // longer mark the component's own limit.
    l.set(lo.y, g.eps(lo.y), hi.y, g.eps(hi.y));
}

// The yield counterpart of get_CondizioneRottura. It can fail for a given axis, and that false is
// what makes func_rootN throw.
bool Section::getCondizioneSnerv(EpsilonRetta& l, double yn) {
    bool any = false;
    EpsilonRetta g;
    for (int i = 0; i < getNumComponents(); ++i) {
        EpsilonRetta s;
        if (!getComponent(i)->getCondizioneSnerv(s, yn))
            continue;
        if (!any || std::abs(s.getAngle()) < std::abs(g.getAngle()))
            g = s;
        any = true;
    }
    if (!any)
        return false;
    Vec3d lo, hi;
    getBBox(lo, hi);
    l.set(lo.y, g.eps(lo.y), hi.y, g.eps(hi.y));
    return true;
}

bool Section::haveDomain() {
    // Both limit lines exist as soon as there is one component, so this amounts to a test for an
    // empty section, after the strain dimension has been reset.
    resetEpsDimension();
    EpsilonRetta l;
    return get_EpsilonRettaLimite(l, 1) && get_EpsilonRettaLimite(l, 0);
}

void Section::get_MinMaxN(double& Nmin, double& Nmax) {
    // The forces belong to the two limit lines, not to the uniform strains of GetNLimite, and are
    // taken in the frame the section is in at the call. Without components both stay zero.
    Nmin = Nmax = 0.0;
    EpsilonRetta l1, l0;
    if (!get_EpsilonRettaLimite(l1, 1) || !get_EpsilonRettaLimite(l0, 0))
        return;
    double mx, my;
    caratteristiche(planeOf(l0), Nmin, mx, my, nullptr);
    caratteristiche(planeOf(l1), Nmax, mx, my, nullptr);
}

// ---------------------------------------------------------------- resisting moment

bool Section::getMxResistente(double N, double& Mx, double& My, double tol, Deform* d, int,
                              sectionRettaCallBack& cb) {
    // Splits the axial force into ranges. Between the uniform limit and the limit line on either
    // side, the plane turns about a limit point; between the two limit lines, the neutral axis
    // moves. Mx and My also serve as scratch for the limit lines, so they count only when the
    // result is true.
    Deform dT, dC;
    const double Nmax = cb.getNLimite(1, &dT);
    const double Nmin = cb.getNLimite(0, &dC);
    EpsilonRetta L1, L0;
    if (!cb.get_RettaLim(L1, 1) || !cb.get_RettaLim(L0, 0))
        return false;
    double N0, N1;
    caratteristiche(planeOf(L0), N0, Mx, My, nullptr);
    caratteristiche(planeOf(L1), N1, Mx, My, nullptr);
    if (d)
        *d = Deform();
    if (N < Nmin || N > Nmax)
        return false;

    Deform plane;
    // The planes turn about the limiting strain of the governing component, between the uniform
    // limit state (strain e0Lim everywhere) and the limit line.
    auto pivotSearch = [&](const EpsilonRetta& L, double e0Lim) {
        // The point with the larger strain is the limit point. For a line from (-1.7, 0) to (0.3,
        // 0.01) the pivot is (0.3, 0.01) and the strain at y = 0 is 0.0085. With a uniform limit
        // of 0.01 the search covers 0.0085 to 0.01, from the limit line itself to the uniform
        // plane.
        const bool first = std::abs(L.e1) > std::abs(L.e2);
        const double yp = first ? L.y1 : L.y2, ep = first ? L.e1 : L.e2;
        const double e = L.eps(0.0);
        func_rootEps f(N, yp, ep, *this, plane);
        // Starts as a failure, so only a search that sets it to 0 counts as solved.
        int status = 1;
        findRoot(f, std::min(e0Lim, e), std::max(e0Lim, e), tol, status);
        return status == 0;
    };

    try {
        // Close to an end of the range the uniform plane is taken without a search. For Nmin =
        // -1000 and tol = 1e-6 this covers forces within 0.001 of it; anything below Nmin was
        // already refused.
        if (std::abs((N - Nmin) / Nmin) < tol) {
            plane = dC;
        } else if (std::abs((N - Nmax) / Nmax) < tol) {
            plane = dT;
        } else if (N <= N0) {
            if (!pivotSearch(L0, dC.e0))
                return false;
        } else if (N >= N1) {
            if (!pivotSearch(L1, dT.e0))
                return false;
        } else {
            // Ordinary numbers always pass here after the two branches above; a NaN force fails
            // every comparison and is turned away.
            if (!(N0 < N && N < N1))
                return false;
            const double y0 = L0.getYn(), y1 = L1.getYn();
            func_rootN f(N, cb, plane);
            int status = 1;
            const double yn = findRoot(f, std::min(y0, y1), std::max(y0, y1), tol, status);
            if (status != 0)
                return false;
            // The plane is rebuilt from the returned axis position, because the last evaluation of
            // the search need not have been at that position.
            EpsilonRetta line;
            if (!cb.get_CondizioneUltima(line, yn))
                return false;
            plane = planeOf(line);
        }
    } catch (...) {
        // A neutral-axis position without a governing line (func_rootN) or any other failure of
        // the search: no resisting moment.
        return false;
    }
    double n;
    caratteristiche(plane, n, Mx, My, nullptr);
    if (d)
        *d = plane;
    return true;
}

bool Section::get_MResistente(double N, double angle, double& M1, double& M2, double tol, Deform* d,
                              int maxIter, bool toGlobal) {
    resetEpsDimension();
    const Vec3d G = Baricentro();
    bool r;
    {
        // The centroid is read before the turn and becomes the origin, so the moments refer to it.
        // The inner block ends the turn before the results are converted.
        FrameGuard frame(*this, G.x, G.y, angle);
        sectionRettaUltimaCallBack cb(this);
        r = getMxResistente(N, M1, M2, tol, d, maxIter, cb);
    }
    if (toGlobal) {
        rotateMoments(M1, M2, angle);
        // The plane is also shifted by G, so its e0 becomes the strain at the origin of the
        // unturned axes, unlike in get_DeformLimiti.
        if (d)
            d->toglobal(G.x, G.y, angle);
    }
    return r;
}

bool Section::get_DeformLimiti(double N, double angle, Deform& dYield, Deform& dUlt, Vec3d& pYield,
                               Vec3d& pUlt, bool toGlobal, int maxIter, double tol) {
    const Vec3d G = Baricentro();
    pYield = pUlt = Vec3d(N, 0.0, 0.0);
    dYield = dUlt = Deform();
    bool ok;
    {
        FrameGuard frame(*this, G.x, G.y, angle);
        sectionRettaUltimaCallBack ult(this);
        sectionRettaSnervCallBack yld(this);
        // Both searches share one turned frame, and yield is tried only if failure succeeds.
        // Should either fail, all four results are reset, so the caller gets no half-filled pair;
        // the points keep N as their first value.
        ok = getMxResistente(N, pUlt.y, pUlt.z, tol, &dUlt, maxIter, ult) &&
             getMxResistente(N, pYield.y, pYield.z, tol, &dYield, maxIter, yld);
    }
    if (!ok) {
        pYield = pUlt = Vec3d(N, 0.0, 0.0);
        dYield = dUlt = Deform();
        return false;
    }
    if (toGlobal) {
        rotateMoments(pUlt.y, pUlt.z, angle);
        rotateMoments(pYield.y, pYield.z, angle);
        // Rotation only: e0 stays the strain at the centroid.
        dUlt.toglobal(0.0, 0.0, angle);
        dYield.toglobal(0.0, 0.0, angle);
    }
    return true;
}

// ---------------------------------------------------------------- interaction curves

bool Section::CurvaRottura_X(int m, Vec3d* out, sectionRettaCallBack& cb) {
    resetEpsDimension();
    EpsilonRetta L1, L0;
    if (!cb.get_RettaLim(L1, 1) || !cb.get_RettaLim(L0, 0))
        return false;
    const double ya = std::min(L1.getYn(), L0.getYn()), yb = std::max(L1.getYn(), L0.getYn());
    const double mid = (ya + yb) / 2.0;
    for (int i = 0; i < m; ++i) {
        double yn = mid; // a curve of one point takes the middle of the range
        if (m > 1) {
            // t runs evenly from -1 to 1 and its power sets the distance from the middle. For a
            // range of -2 to 2, five points and an exponent of 2, the axes would be -2, -0.5, 0,
            // 0.5 and 2; an exponent above 1 crowds them around the middle.
            const double t = 2.0 * i / (m - 1) - 1.0;
            const double w = std::pow(std::abs(t), naSpacingExponent);
            yn = ((t < 0.0 ? ya : yb) - mid) * w + mid;
        }
        EpsilonRetta line;
        if (!cb.get_CondizioneUltima(line, yn))
            return false;
        caratteristiche(planeOf(line), out[i].x, out[i].y, out[i].z, nullptr);
    }
    return true;
}

bool Section::calcola_CurvaRottura(double angle, int n, Vec3d* out, int twoSided, sectionRettaCallBack& cb) {
    if (n < 2 || !out || !haveDomain())
        return false;
    const Vec3d G = Baricentro();
    // The first half takes the odd point: n = 7 gives 4 and 3.
    const int e = twoSided ? n / 2 : 0;
    const int a = n - e;
    // One half curve at the angle th, written at p and turned into moments about the centroid.
    auto half = [&](double th, int count, Vec3d* p) {
        {
            // The frame turns about the origin, not the centroid, which is why the moments are
            // transferred to G below.
            FrameGuard frame(*this, 0.0, 0.0, th);
            CurvaRottura_X(count, p, cb);
        }
        const double c = std::cos(th), s = std::sin(th);
        for (int i = 0; i < count; ++i) {
            const double Nn = p[i].x, mx = p[i].y, my = p[i].z;
            // Turns the moments back and moves them to the centroid: with N = 1000 and G.y = 0.1,
            // the first moment drops by 100.
            p[i].y = mx * c - my * s - Nn * G.y;
            p[i].z = mx * s + my * c + Nn * G.x;
        }
    };
    half(angle, a, out);
    if (twoSided && e > 0) {
        half(angle + PI, e, out + a);
        // Each half runs from the lower to the upper axis position in its own frame, and these
        // frames are opposite. Reversing the second lets the points continue round the section's
        // curve as one loop.
        std::reverse(out + a, out + a + e);
    }
    return true;
}

bool Section::calcola_CurvaUltima(double angle, int n, Vec3d* out, int twoSided) {
    sectionRettaUltimaCallBack cb(this);
    return calcola_CurvaRottura(angle, n, out, twoSided, cb);
}

bool Section::calcolaCurvaSnerv(double angle, int n, Vec3d* out, int twoSided) {
    sectionRettaSnervCallBack cb(this);
    return calcola_CurvaRottura(angle, n, out, twoSided, cb);
}

// Writes count one-sided curves of step points each, curve i starting at out + i * step, so out
// must hold count * step points. step must be at least 2, the least calcola_CurvaRottura accepts.
bool Section::DominioRottura_3D(Vec3d* out, int count, int step) {
    if (!out || !haveDomain())
        return false;
    sectionRettaUltimaCallBack cb(this);
    for (int i = 0; i < count; ++i) {
        // The last angle repeats the first to close the surface: count = 5 gives 0, 90, 180, 270
        // and 360 degrees.
        const double th = count > 1 ? 2.0 * PI * i / (count - 1) : 0.0;
        calcola_CurvaRottura(th, step, out + i * step, 0, cb);
    }
    return true;
}

// ---------------------------------------------------------------- moment–curvature

void Section::MomentoCurvatura(MyArrayNoCopy<Vec3d>& out, int n, double angle, double N, Deform* dYield,
                               Deform* dUlt, double* MyYield, double* MuUlt) {
    const Vec3d G = Baricentro();
    FrameGuard frame(*this, G.x, G.y, angle);
    Deform yDef, uDef;
    Vec3d yPt, uPt;
    // The section is already turned, so the angle here is 0 and the planes and moments handed back
    // stay in the turned frame. If the limits are not found, moments and planes are zero.
    get_DeformLimiti(N, 0.0, yDef, uDef, yPt, uPt, true, 20, 1e-6);
    if (dYield)
        *dYield = yDef;
    if (dUlt)
        *dUlt = uDef;
    if (MyYield)
        *MyYield = yPt.y;
    if (MuUlt)
        *MuUlt = uPt.y;
    out.setCount0();
    out.reserve(n + 3);
    if (n <= 0)
        return;
    // The moment rises in equal steps and reaches the ultimate one at j = n - 1. A single point
    // has no step, which also avoids dividing by zero.
    const Vec3d step = n > 1 ? uPt * (1.0 / (n - 1)) : Vec3d();
    Vec3d cur;
    // i counts the points written and j the load steps; they part when a step has no solution.
    int i = 0;
    for (int j = 0; j < n; ++j) {
        bool advance = true;
        if (j == 0) {
            out.at(i) = Vec3d(0.0, 0.0, 0.0);
        } else if (j == n - 1) {
            // The ultimate curvature is already known from the limit search, so the last point
            // needs no solve.
            out.at(i) = Vec3d(uDef.kx, cur.y, 0.0);
        } else if (yPt.y >= std::min(cur.y, cur.y + step.y) && yPt.y <= std::max(cur.y, cur.y + step.y)) {
            // The yield point replaces the regular one of the step it falls in. With steps of 10
            // and yield at 64, the point for 60 becomes 64. Taking min and max keeps the test
            // valid for negative moments.
            out.at(i) = Vec3d(yDef.kx, yPt.y, 0.0);
        } else {
            Deform plane;
            if (solve(N, cur.y, cur.z, plane, 1e-6, 20) == 1)
                out.at(i) = Vec3d(plane.kx, cur.y, 0.0);
            else
                advance = false; // the next point takes this place
        }
        cur += step;
        if (advance)
            ++i;
    }
}

// ---------------------------------------------------------------- extreme stresses and strains

namespace {
// Least and greatest over the components of s with a material model (model when not null) of the
// ranges range(c, m, lo, hi) gives; both 0 when no component counts.
template <typename Range>
void componentsRange(const Section& s, BaseMaterialModel* model, double& min, double& max, Range range) {
    min = max = 0.0;
    bool any = false;
    for (int i = 0; i < s.getNumComponents(); ++i) {
        BaseDomain* c = s.getComponent(i);
        BaseMaterialModel* m = c->getMatModel();
        // A null model admits every component that has a material; otherwise only those sharing
        // that very object count.
        if (!m || (model && m != model))
            continue;
        double a, b;
        range(c, m, a, b);
        min = any ? std::min(min, a) : a;
        max = any ? std::max(max, b) : b;
        any = true;
    }
}
} // namespace

void Section::MinMaxEps(double& min, double& max, const Deform& d1, const Deform& d2,
                        BaseMaterialModel* model, bool both) {
    componentsRange(*this, model, min, max, [&](BaseDomain* c, BaseMaterialModel* m, double& a, double& b) {
        m->MinMaxEpsExb(d1, d2, c, a, b, both);
    });
}

void Section::MinMaxEpsBarre(double& min, double& max, const Deform& d1, const Deform& d2,
                             BaseMaterialModel* model, bool both) {
    // Cleared here because the early return never reaches componentsRange. Unlike in MinMaxEps, a
    // null model gives zeros, not all components.
    min = max = 0.0;
    if (!model || !model->supportsBars())
        return;
    componentsRange(*this, model, min, max, [&](BaseDomain* c, BaseMaterialModel* m, double& a, double& b) {
        m->MinMaxEpsSteelBar(d1, d2, c, a, b, both);
    });
}

void Section::MinMaxSigma(double& min, double& max, const Deform& d1, const Deform& d2,
                          BaseMaterialModel* model, int scaleByDrawFactor, bool both) {
    componentsRange(*this, model, min, max, [&](BaseDomain* c, BaseMaterialModel* m, double& a, double& b) {
        m->MinMaxSigma(d1, d2, c, a, b, both);
        if (scaleByDrawFactor) {
            // Scaling comes before the comparison between components, so the extremes are those of
            // the drawn values: -10 to 20 with a factor of 15 counts as -150 to 300.
            a *= c->getSigmaDrawFctor();
            b *= c->getSigmaDrawFctor();
        }
    });
}

void Section::MinMaxSigmaBarre(double& min, double& max, const Deform& d1, const Deform& d2,
                               BaseMaterialModel* model, bool both) {
    min = max = 0.0;
    if (!model || !model->supportsBars())
        return;
    // Bar stresses come from sigma_F of BaseClsAModel; for another kind of model both results stay
    // zero.
    auto* cls = dynamic_cast<BaseClsAModel*>(model);
    if (!cls)
        return;
    bool any = false;
    for (int i = 0; i < getNumComponents(); ++i) {
        BaseDomain* c = getComponent(i);
        if (c->getMatModel() != model)
            continue;
        int nb = 0;
        SteelBar* bars = nullptr;
        c->getSteelBars(nb, &bars);
        for (int k = 0; k < nb && bars; ++k) {
            // Each bar is evaluated at its own position under both planes, and any, shared across
            // components, lets the first bar found seed the range.
            const double s = cls->sigma_F(d1.eps(bars[k].pos), d2.eps(bars[k].pos), both);
            min = any ? std::min(min, s) : s;
            max = any ? std::max(max, s) : s;
            any = true;
        }
    }
}

double Section::calcPreferredSigmaScale(const Deform& d) {
    double lo, hi;
    // The draw factors are left out, so the scale rests on the actual stresses.
    MinMaxSigma(lo, hi, d, Deform(), nullptr, 0, false);
    const double m = std::max(std::abs(lo), std::abs(hi));
    if (m == 0.0)
        return 1.0;
    // The largest stress is drawn at a fifth of the strain dimension: for 500 and a stress of 20
    // the scale is 5, which gives a length of 100.
    return getEpsDimension() / (5.0 * m);
}

} // namespace marvish
