/*
 * Holds one material region of a section, an outline less its holes and optionally round bars, and
 * answers geometric and mechanical questions about it. The geometry is worked out here from the
 * polygons, while strain and failure questions go to the component's own copy of a material model,
 * with a fixed fallback when it has none. Code here reaches the bars through the virtual
 * getSteelBars, so it also works for ClsDomain, which stores them. A split runs from splitDomain
 * into a SplitData that owns the pieces, then through buildLeft or buildRigth, which copy one side
 * into a target component.
 */
#include "engine/sections/BaseDomain.h"

#include "engine/sections/BaseMaterialModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marvish {

// ---------------------------------------------------------------- SteelBar

void SteelBar::setPosR(double x, double y, double radius) {
    pos = Vec3d(x, y, 0.0);
    r = radius;
    // A negative area marks it as not yet known. Changing the radius through this method drops the
    // stored area, which a direct write to r would leave in place.
    m_A = -1.0;
    state = 0;
}

void SteelBar::setPosAf(double x, double y, double area) {
    pos = Vec3d(x, y, 0.0);
    m_A = area;
    // The radius follows from the area so that both describe the same circle: an area of 314.16
    // gives r = sqrt(100) = 10.
    r = std::sqrt(area / PI);
    state = 0;
}

// Computes the area on the first call and keeps it. The const overload gives the same value but
// cannot store it, so it recomputes until this one has run.
double SteelBar::A() {
    if (m_A < 0.0)
        m_A = PI * r * r;
    return m_A;
}

// Compares position and radius within 1e-10. The stored area is left out, so a bar whose area has
// been computed still equals one whose area has not; state is ignored too.
bool SteelBar::operator==(const SteelBar& o) const {
    return std::abs(pos.x - o.pos.x) < 1e-10 && std::abs(pos.y - o.pos.y) < 1e-10 &&
           std::abs(r - o.r) < 1e-10;
}

// ---------------------------------------------------------------- BaseDomain

namespace {
// Gives the outline two points on the x axis, a degenerate segment that encloses nothing, so a
// fresh or reset component still has vertices to walk.
void setDefaultBoundary(Dominio& d) {
    const Vec3d p[2] = {Vec3d(0.0, 0.0, 0.0), Vec3d(1.0, 0.0, 0.0)};
    d.setVertices(2, p);
}

} // namespace

BaseDomain::BaseDomain() {
    setDefaultBoundary(m_outer);
}

BaseDomain::BaseDomain(Dominio&& d) : m_outer(std::move(d)) {
    m_outer.setOwnVertices();
    // The size is unknown for the new outline and is worked out when getEpsDimension first asks.
    m_epsDim = -1.0;
}

BaseDomain::BaseDomain(const BaseDomain& o) : PTrasformer() {
    copyFrom(o);
}

BaseDomain& BaseDomain::operator=(const BaseDomain& o) {
    if (this != &o)
        copyFrom(o);
    return *this;
}

BaseDomain::~BaseDomain() {
    delete m_model;
}

// Makes this component a deep copy of o, shared by the copy constructor and the assignment. The
// bars of a derived class are not covered here; ClsDomain copies its own.
void BaseDomain::copyFrom(const BaseDomain& o) {
    m_name = o.m_name;
    m_epsDim = o.m_epsDim;
    m_outer = o.m_outer;
    m_holes.assign(o.m_holes);
    m_nomg = o.m_nomg;
    m_sigmaDrawFactor = o.m_sigmaDrawFactor;
    // The new copy is taken before the old model is deleted, so m_model still points to a live
    // object if getCopy throws.
    BaseMaterialModel* copy = o.m_model ? o.m_model->getCopy() : nullptr;
    delete m_model;
    m_model = copy;
}

// Collects the addresses of the outline vertices, hole vertices and bar centres, so whoever uses
// the list works on the component's own points. The addresses hold only until the outline, holes
// or bars are replaced.
void BaseDomain::getPoints(IndirectPtrArray<Vec3d>& pts) {
    pts.clear();
    int n = 0;
    SteelBar* bars = nullptr;
    getSteelBars(n, &bars);
    int total = m_outer.getCount() + n + 10;
    for (int i = 0; i < m_holes.getCount(); ++i)
        total += m_holes[i].getCount();
    pts.reserve(total);
    for (int i = 0; i < m_outer.getCount(); ++i)
        pts.push(m_outer.points() + i);
    for (int h = 0; h < m_holes.getCount(); ++h)
        for (int i = 0; i < m_holes[h].getCount(); ++i)
            pts.push(m_holes[h].points() + i);
    for (int i = 0; i < n && bars; ++i)
        pts.push(&bars[i].pos);
}

void BaseDomain::reset() {
    delete m_model;
    // Must be null after the delete, because the destructor, copyFrom and setMatModel delete
    // m_model again.
    m_model = nullptr;
    m_outer.clear();
    m_holes.assign(MyArrayNoCopy<Dominio>());
    m_epsDim = -1.0;
    setDefaultBoundary(m_outer);
}

// A plain component has no bars: the count is 0 and the array null. The bars argument may itself
// be null when just the count is wanted.
void BaseDomain::getSteelBars(int& n, SteelBar** bars) {
    n = 0;
    if (bars)
        *bars = nullptr;
}

// Bars given to a plain component are dropped, which lets SplitData::build call this on any target
// without asking its type.
void BaseDomain::setBars(int, const SteelBar*) {}

// Without a model the result is false and l is left as it was.
bool BaseDomain::get_EpsilonRettaLimite(EpsilonRetta& l, int tensionSide) {
    return m_model ? m_model->get_EpsilonRettaLimite(this, l, tensionSide) : false;
}

void BaseDomain::get_CondizioneRottura(EpsilonRetta& l, double yn) {
    if (m_model)
        m_model->get_CondizioneRottura(this, l, yn);
}

// Returns false with l untouched when there is no model or its yield curve is switched off, so l
// may be read only after a true result.
bool BaseDomain::getCondizioneSnerv(EpsilonRetta& l, double yn) {
    if (!m_model || !m_model->getYeldActive())
        return false;
    m_model->get_CondizioneSnerv(this, l, yn);
    return true;
}

void BaseDomain::getConstantDeforms(double& eMin, double& eMax) {
    // Both outputs are set before the model is asked, so a component without one gives 0 and 0
    // instead of leftover values.
    eMin = eMax = 0.0;
    if (m_model)
        m_model->getConstantDeforms(eMin, eMax, this);
}

void BaseDomain::getConstantSnervDeforms(double& eMin, double& eMax) {
    eMin = eMax = 0.0;
    if (m_model)
        m_model->getConstantSnervDeforms(eMin, eMax, this);
}

bool BaseDomain::getYeldActive() const {
    return m_model ? m_model->getYeldActive() : true;
}

void BaseDomain::setExternBoundary(int n, const double* x, const double* y) {
    m_outer.setVerticesXY(n, x, y);
    // The cached size belonged to the old outline. This also discards a size handed down through
    // setEpsDimension, which has to be set again afterwards.
    m_epsDim = -1.0;
}

void BaseDomain::setExternBoundary(int n, const Vec3d* p) {
    m_outer.setVertices(n, p);
    m_epsDim = -1.0;
}

void BaseDomain::setExternBoundary(const Dominio& d) {
    m_outer.setVertices(d.getCount(), d.points());
    m_epsDim = -1.0;
}

void BaseDomain::addHole(int n, const double* x, const double* y) {
    Dominio h;
    h.setVerticesXY(n, x, y);
    // Holes leave m_epsDim alone, since the size depends on the outer box and not on what is cut
    // out of it.
    m_holes.push(h);
}

void BaseDomain::addHole(int n, const Vec3d* p) {
    m_holes.push(Dominio(n, p));
}

void BaseDomain::addHole(const Dominio& d) {
    m_holes.push(Dominio(d.getCount(), d.points()));
}

void BaseDomain::setMatModel(const BaseMaterialModel* m) {
    if (!m)
        return;
    // Copying before deleting also keeps this correct when m is the component's own current model.
    BaseMaterialModel* copy = m->getCopy();
    delete m_model;
    m_model = copy;
}

// Returns the stored size or, at -1, computes and stores the diagonal of the outline's bounding
// box. An outline 3 wide and 4 high gives 5.
double BaseDomain::getEpsDimension() {
    if (m_epsDim != -1.0)
        return m_epsDim;
    Vec3d a, b;
    m_outer.bounds(a, b);
    m_epsDim = (b - a).length();
    return m_epsDim;
}

// Generates the integrals, each taken over the outline with the same integral over every hole
// subtracted. A 10 by 10 square with a 2 by 2 hole has a net area of 100 - 4 = 96. This is the
// true net value only if the holes lie inside the outline and do not overlap.
#define MARVISH_NET_INTEGRAL(name)                                                                           \
    double BaseDomain::name() const {                                                                        \
        double v = m_outer.name();                                                                           \
        for (int i = 0; i < m_holes.getCount(); ++i)                                                         \
            v -= m_holes[i].name();                                                                          \
        return v;                                                                                            \
    }
MARVISH_NET_INTEGRAL(Area)
MARVISH_NET_INTEGRAL(Sx)
MARVISH_NET_INTEGRAL(Sy)
MARVISH_NET_INTEGRAL(Ix)
MARVISH_NET_INTEGRAL(Iy)
MARVISH_NET_INTEGRAL(Ixy)
MARVISH_NET_INTEGRAL(Ixxx)
MARVISH_NET_INTEGRAL(Ixxy)
MARVISH_NET_INTEGRAL(Iyyx)
MARVISH_NET_INTEGRAL(Iyyy)
#undef MARVISH_NET_INTEGRAL

double BaseDomain::In(const Retta& l) const {
    double v = m_outer.In(l);
    for (int i = 0; i < m_holes.getCount(); ++i)
        v -= m_holes[i].In(l);
    return v;
}

// The edge flag is inverted for holes because a hole's edge is also an edge of the material: with
// onEdge a point on it belongs to the component, without onEdge it does not.
bool BaseDomain::Contain(const Vec3d& p, bool onEdge) const {
    if (!m_outer.contains(p, onEdge))
        return false;
    // Without onEdge a point on a hole's edge counts as inside the hole.
    for (int i = 0; i < m_holes.getCount(); ++i)
        if (m_holes[i].contains(p, !onEdge))
            return false;
    return true;
}

void BaseDomain::getMinMaxDist(const Retta& l, double& dmin, double& dmax) const {
    // The last vertex repeats the first to close the polygon, so it is skipped. An outline with
    // nothing left yields 0 and 0 instead of infinities.
    const int n = m_outer.getCount() - 1;
    if (n <= 0) {
        dmin = dmax = 0.0;
        return;
    }
    dmin = std::numeric_limits<double>::infinity();
    dmax = -dmin;
    for (int i = 0; i < n; ++i) {
        const double d = l.signedDistance(m_outer.points()[i]);
        dmin = std::min(dmin, d);
        dmax = std::max(dmax, d);
    }
}

void BaseDomain::Translate(const Vec3d& v) {
    m_outer.shift(v);
    for (int i = 0; i < m_holes.getCount(); ++i)
        m_holes[i].shift(v);
    int n = 0;
    SteelBar* bars = nullptr;
    // The array is the component's own storage, so writing through it moves the real bars,
    // including those of a ClsDomain.
    getSteelBars(n, &bars);
    for (int i = 0; i < n && bars; ++i) {
        bars[i].pos.x += v.x;
        bars[i].pos.y += v.y;
    }
    m_epsDim = -1.0;
}

namespace {
// A clip of the polygon to one side, dropped when its area is below the tolerance.
Dominio* clipKept(const Dominio& d, const Retta& l, int side) {
    Dominio* p = d.clipBySide(l, side, 1);
    if (p && p->Area() < geomTol) {
        delete p;
        p = nullptr;
    }
    return p;
}
} // namespace

Dominio* BaseDomain::clipRight(const Retta& l) const {
    return clipKept(m_outer, l, 0);
}

// Divides the outline, holes and bars between the two sides of l. Side 1 is left, where signed
// distances are positive, and side 0 is right. The pieces in data are new objects that data owns;
// the component itself is not changed.
void BaseDomain::splitDomain(const Retta& l, SplitData& data) {
    // Whatever an earlier split left in data is freed first, so reusing it cannot leak.
    data.freeData();
    data.left = clipKept(m_outer, l, 1);
    data.right = clipKept(m_outer, l, 0);
    int nb = 0;
    SteelBar* bars = nullptr;
    getSteelBars(nb, &bars);
    if (!bars)
        nb = 0;
    // With no right part everything goes left uncut, which is also what happens when neither side
    // keeps an outline.
    if (!data.right) {
        for (int i = 0; i < m_holes.getCount(); ++i)
            data.holesLeft.push(new Dominio(m_holes[i]));
        for (int i = 0; i < nb; ++i)
            data.barsLeft.push(bars[i]);
    } else if (data.left) {
        for (int i = 0; i < m_holes.getCount(); ++i) {
            // A hole crossed by the line ends up as one piece on each side, while a sliver below
            // geomTol is dropped by clipKept.
            if (Dominio* p = clipKept(m_holes[i], l, 1))
                data.holesLeft.push(p);
            if (Dominio* p = clipKept(m_holes[i], l, 0))
                data.holesRight.push(p);
        }
        for (int i = 0; i < nb; ++i) {
            // A bar is never cut: its centre decides, and a centre exactly on the line counts as
            // left.
            if (l.signedDistance(bars[i].pos) >= 0.0)
                data.barsLeft.push(bars[i]);
            else
                data.barsRight.push(bars[i]);
        }
    } else {
        for (int i = 0; i < m_holes.getCount(); ++i)
            data.holesRight.push(new Dominio(m_holes[i]));
        for (int i = 0; i < nb; ++i)
            data.barsRight.push(bars[i]);
    }
}

// A component without a model returns 1, not 0.
int BaseDomain::IsBroken(const Deform& d) {
    return m_model ? m_model->IsBroken(d, this) : 1;
}

void BaseDomain::caratteristiche(const Deform& d, double& N, double& Mx, double& My, double* K) {
    if (m_model) {
        m_model->caratteristiche(d, this, N, Mx, My, K);
        return;
    }
    N = Mx = My = 0.0;
    if (K)
        std::fill(K, K + 9, 0.0);
}

double BaseDomain::getJnn(const Deform& d, const Retta& axis, double wC, double wT, double wB) {
    return m_model ? m_model->getJnn(this, d, axis, wC, wT, wB) : 0.0;
}

// ---------------------------------------------------------------- SplitData

void SplitData::build(BaseDomain& target, const Dominio* poly, const MyArrayNoCopy<Dominio*>& holes,
                      const MyArrayNoCopy<SteelBar>& bars) const {
    // The reset also removes the target's model, so a caller that needs one must set it after the
    // build.
    target.reset();
    if (!poly)
        return;
    target.setExternBoundary(*poly);
    target.setEpsDimension(-1.0);
    for (int i = 0; i < holes.getCount(); ++i)
        if (holes[i])
            target.addHole(*holes[i]);
    target.setBars(bars.getCount(), bars.data());
}

void SplitData::buildLeft(BaseDomain& target) const {
    build(target, left, holesLeft, barsLeft);
}

void SplitData::buildRigth(BaseDomain& target) const {
    build(target, right, holesRight, barsRight);
}

// Releases the polygons and empties the lists. Null pointers and zero counts make a second call
// harmless, which matters because splitDomain calls this first and the destructor calls it last.
void SplitData::freeData() {
    delete left;
    delete right;
    left = right = nullptr;
    for (int i = 0; i < holesLeft.getCount(); ++i)
        delete holesLeft[i];
    for (int i = 0; i < holesRight.getCount(); ++i)
        delete holesRight[i];
    holesLeft.setCount0();
    holesRight.setCount0();
    barsLeft.resetToNew();
    barsRight.resetToNew();
}

// ---------------------------------------------------------------- ClsDomain

ClsDomain::ClsDomain(const ClsDomain& o) : BaseDomain(o) {
    m_bars.assign(o.m_bars);
}

ClsDomain& ClsDomain::operator=(const ClsDomain& o) {
    if (this != &o) {
        BaseDomain::operator=(o);
        m_bars.assign(o.m_bars);
    }
    return *this;
}

ClsDomain::~ClsDomain() = default;

void ClsDomain::reset() {
    resetBars();
    BaseDomain::reset();
}

void ClsDomain::getSteelBars(int& n, SteelBar** bars) {
    n = m_bars.getCount();
    if (bars)
        *bars = m_bars.data();
}

// The old bars are cleared before the new ones are read, so bars must not point into this
// component's own array. A count of 0 or a null array simply leaves it without bars.
void ClsDomain::setBars(int n, const SteelBar* bars) {
    resetBars();
    if (n <= 0 || !bars)
        return;
    m_bars.reserve(n);
    for (int i = 0; i < n; ++i)
        m_bars.push(bars[i]);
}

void ClsDomain::resetBars() {
    // Runs over the capacity, not the count, so slots left from an earlier, longer list also
    // return to default bars.
    for (int i = 0; i < m_bars.getCapacity(); ++i)
        m_bars[i] = SteelBar();
    m_bars.setCount0();
}

} // namespace marvish
