/*
 * Evaluates a polyline stress–strain law and integrates it over a section component. Both stress
 * and slope come from one lookup, segmentOf through segmentStart, so they agree on which segment a
 * strain belongs to. The integration cuts the component where the strain plane reaches a point of
 * the law, which leaves one linear stress field per strip. Breaking and limit strains come from
 * the two limits held beside the points; replacing the points does not change them, so a new law
 * also needs setLimits.
 */
#include "engine/sections/MultiLinearModel.h"

#include "engine/sections/BaseDomain.h"
#include "engine/sections/SteelSLUModel.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace marvish {

namespace {
// Absolute tolerance applied to strains and to stresses alike, far finer than geomTol because
// strains of the law are themselves small numbers.
constexpr double lawTol = 2.220446049250313e-14;
}

// ---------------------------------------------------------------- data

MultiLinearModelData::MultiLinearModelData() {
    // The compressive half is the tensile half negated, so the default law is symmetric about the
    // origin.
    const SteelSLUModel steel;
    const double ey = steel.getModel().Epsfy(), eu = steel.getModel().epsUT;
    const LinPoint p[5] = {LinPoint(-eu, -steel.stress(eu)), LinPoint(-ey, -steel.stress(ey)),
                           LinPoint(0.0, 0.0), LinPoint(ey, steel.stress(ey)),
                           LinPoint(eu, steel.stress(eu))};
    for (const LinPoint& q : p)
        m_points.push(q);
    m_epsUt = eu;
    m_epsUc = -eu;
}

MultiLinearModelData::MultiLinearModelData(const MultiLinearModelData& o)
    : m_epsUt(o.m_epsUt), m_epsUc(o.m_epsUc) {
    m_points.assign(o.m_points);
}

MultiLinearModelData& MultiLinearModelData::operator=(const MultiLinearModelData& o) {
    if (this != &o) {
        m_points.assign(o.m_points);
        m_epsUt = o.m_epsUt;
        m_epsUc = o.m_epsUc;
    }
    return *this;
}

MultiLinearModelData::MultiLinearModelData(MultiLinearModelData&& o) noexcept
    : m_points(std::move(o.m_points)), m_epsUt(o.m_epsUt), m_epsUc(o.m_epsUc) {}

MultiLinearModelData& MultiLinearModelData::operator=(MultiLinearModelData&& o) noexcept {
    m_points = std::move(o.m_points);
    m_epsUt = o.m_epsUt;
    m_epsUc = o.m_epsUc;
    return *this;
}

// The points are gathered in a local array first, so p may point into this object's own points. A
// null p gives an empty law, whatever n is.
bool MultiLinearModelData::setPoints(int n, const LinPoint* p) {
    MyArrayNoCopy<LinPoint> pts;
    for (int i = 0; i < n && p; ++i)
        pts.push(p[i]);
    // The index stays put after a removal, so a run of three equal points shrinks to one. Points
    // with equal strain but different stress are kept.
    for (int i = 1; i < pts.getCount();) {
        const LinPoint& a = pts[i - 1];
        const LinPoint& b = pts[i];
        if (std::abs(a.eps - b.eps) < lawTol && std::abs(a.sigma - b.sigma) < lawTol)
            pts.removeAt(i);
        else
            ++i;
    }
    m_points.assign(pts);
    return true;
}

// ---------------------------------------------------------------- law

MultiLinearModel::MultiLinearModel() : BaseMaterialModel("Mat.Lineare Tratti") {}

// Strains beyond the ends use the first or last segment, so the law is extended along that slope.
// A strain on a shared point belongs to the lower segment: with strains −0.01, −0.002, 0, 0.002,
// 0.01, the strain 0.002 gives index 2, not 3.
int MultiLinearModel::segmentOf(double e) const {
    const MyArrayNoCopy<LinPoint>& p = m_data.getPoints();
    const int n = p.getCount();
    if (n < 2)
        return -1;
    if (e <= p[0].eps)
        return 0;
    if (e >= p[n - 1].eps)
        return n - 2;
    for (int i = 0; i + 1 < n; ++i)
        if (p[i].eps <= e && e <= p[i + 1].eps)
            return i;
    return 0;
}

const LinPoint* MultiLinearModel::segmentStart(double e) const {
    const int i = segmentOf(e);
    if (i < 0)
        return nullptr;
    const LinPoint& a = m_data.getPoints()[i];
    const LinPoint& b = m_data.getPoints()[i + 1];
    // A vertical segment has no slope to divide by; callers take the null as zero stress and zero
    // modulus.
    return std::abs(b.eps - a.eps) < lawTol ? nullptr : &a;
}

double MultiLinearModel::sigma1(double e) const {
    const LinPoint* a = segmentStart(e);
    if (!a)
        return 0.0;
    const LinPoint& b = a[1];
    return a->sigma + (b.sigma - a->sigma) / (b.eps - a->eps) * (e - a->eps);
}

double MultiLinearModel::ModuloE(double e) const {
    const LinPoint* a = segmentStart(e);
    if (!a)
        return 0.0;
    const LinPoint& b = a[1];
    const double slope = (b.sigma - a->sigma) / (b.eps - a->eps);
    // Only the modulus is cut off at 0; sigma1 still follows a descending branch.
    return slope < 0.0 ? 0.0 : slope;
}

// Walks from strain 0 outwards to the first point that carries stress and takes the slope of the
// segment leading to it, read at mid-segment where the lookup is unambiguous. For (−0.0035, −20),
// (−0.002, −20), (0, 0), (0.01, 0), compression gives the slope at −0.001, which is 10000, and
// tension gives 0.
double MultiLinearModel::E0(bool compression) const {
    const MyArrayNoCopy<LinPoint>& p = m_data.getPoints();
    const int n = p.getCount();
    if (n < 2)
        return 0.0;
    // k: the end point of the segment that holds the strain 0.
    int k;
    if (p[0].eps >= 0.0) {
        k = 1;
    } else if (p[n - 1].eps <= 0.0) {
        k = n - 1;
    } else {
        k = 1;
        for (int i = 0; i + 1 < n; ++i)
            if (p[i].eps <= 0.0 && 0.0 <= p[i + 1].eps) {
                k = i + 1;
                break;
            }
    }
    if (compression) {
        for (int j = k - 1; j >= 0; --j)
            if (p[j].sigma != 0.0)
                return j + 1 < n ? ModuloE((p[j].eps + p[j + 1].eps) / 2.0) : 0.0;
    } else {
        for (int j = k; j < n; ++j)
            if (p[j].sigma != 0.0)
                return j >= 1 ? ModuloE((p[j - 1].eps + p[j].eps) / 2.0) : 0.0;
    }
    return 0.0;
}

bool MultiLinearModel::_isBroken(double e) const {
    // A strain exactly at its limit still counts as unbroken.
    return e >= 0.0 ? e > m_data.epsUt() : e < m_data.epsUc();
}

double MultiLinearModel::getERef() const {
    // Probes just either side of strain 0 to read the two initial slopes.
    const double et = ModuloE(1e-10), ec = ModuloE(-1e-10);
    const bool t = sigma1(m_data.epsUt()) > 0.0, c = sigma1(m_data.epsUc()) < 0.0;
    if (t && c)
        return (et + ec) / 2.0;
    return t ? et : ec;
}

// ---------------------------------------------------------------- integration

void MultiLinearModel::caratteristiche(const Deform& d, BaseDomain* c, double& N, double& Mx, double& My,
                                       double* K) const {
    clearResultants(N, Mx, My, K);
    if (!c)
        return;
    Retta axis;
    // Without a neutral axis the strain is treated as e0 everywhere, so one stress and one modulus
    // serve the whole component.
    if (d.AsseNeutro(axis, c->getEpsDimension()) != Deform::asseFound) {
        addConstantStress(*c, sigma1(d.e0), N, Mx, My);
        addMomentMatrix(*c, ModuloE(d.e0), K);
        return;
    }
    // Unit normal of the axis towards its left, the side of growing strain.
    const Vec3d n(-axis.u.y, axis.u.x, 0.0);
    // Strain gained per unit distance along n, so a law strain lies at distance eps / k. With k =
    // 1e-5, the strain 0.002 lies 200 from the axis.
    const double k = std::sqrt(d.kx * d.kx + d.ky * d.ky);
    double dmin, dmax;
    c->getMinMaxDist(axis, dmin, dmax);
    if (dmin == dmax)
        return;

    MySortedArray<sliceDist> cuts;
    auto addCut = [&](double dist) {
        sliceDist s;
        s.dist = dist;
        s.eps = d.eps(axis.p0 + n * dist);
        s.sigma = sigma1(s.eps);
        cuts.add(s);
    };
    addCut(dmin);
    addCut(dmax);
    const MyArrayNoCopy<LinPoint>& law = m_data.getPoints();
    // Only law points within the component become boundaries. For strains from −0.001 to 0.003 and
    // law points at 0 and ±0.002, the cuts fall at −0.001, 0, 0.002 and 0.003, giving three
    // strips.
    for (int i = 0; i < law.getCount(); ++i) {
        const double dist = law[i].eps / k;
        if (dmin <= dist && dist <= dmax)
            addCut(dist);
    }

    // Neighbouring boundaries closer than the tolerance are one. A boundary between two strips of
    // zero stress is dropped, so zero-stress strips merge; the last zero boundary before stress
    // rises stays, or the rise would spread over the merged strip.
    auto zero = [](const sliceDist& s) { return std::abs(s.sigma) < lawTol; };
    // Stresses 0, 0, 0, 5 reduce to 0, 0, 5: the first pass drops the second cut, then the 5
    // protects the remaining zero. The first cut is never removed.
    for (int i = 0; i + 1 < cuts.getCount();) {
        const sliceDist& a = cuts[i];
        const sliceDist& b = cuts[i + 1];
        const bool nextZero = i + 2 >= cuts.getCount() || zero(cuts[i + 2]);
        if (std::abs(b.dist - a.dist) < geomTol || (zero(a) && zero(b) && nextZero))
            cuts.removeAt(i + 1);
        else
            ++i;
    }

    for (int i = 0; i + 1 < cuts.getCount(); ++i) {
        const sliceDist& a = cuts[i];
        const sliceDist& b = cuts[i + 1];
        // The strip between the lines parallel to the axis at the distances a and b.
        const Retta la(axis.p0 + n * a.dist, axis.u), lb(axis.p0 + n * b.dist, axis.u);
        std::unique_ptr<BaseDomain> above, below, strip, rest;
        // The first output takes the part left of the line, so the strip is what lies left of la
        // and then right of lb.
        splitRegions(*c, la, above, below);
        if (!above)
            continue;
        splitRegions(*above, lb, rest, strip);
        if (!strip || b.eps == a.eps)
            continue;
        const double slope = (b.sigma - a.sigma) / (b.eps - a.eps);
        // The stress is passed as intercept plus slope times strain. From (0.002, 400) to (0.01,
        // 440) the slope is 5000 and the intercept 390.
        addLinearStress(*strip, d, a.sigma - slope * a.eps, slope, N, Mx, My);
        addMomentMatrix(*strip, ModuloE((a.eps + b.eps) / 2.0), K);
    }
}

int MultiLinearModel::IsBroken(const Deform& d, BaseDomain* c) const {
    double emin, emax;
    // Strain is linear over the component, so its two extremes decide for every point.
    MinMaxEpsExb(d, Deform(), c, emin, emax, false);
    return (_isBroken(emin) || _isBroken(emax)) ? 1 : 0;
}

// ---------------------------------------------------------------- limits

void MultiLinearModel::get_CondizioneRottura(BaseDomain* c, EpsilonRetta& l, double pivot) const {
    double ymin, ymax;
    outerYRange(*c, ymin, ymax);
    pivotLine(l, pivot, ymin, ymax, m_data.epsUt(), m_data.epsUc(), true);
}

// Hands over the last stretch of the law on the chosen side, smaller strain first: yield to
// ultimate for the default law in tension. A side without stress at its limit has no such line,
// and l is left untouched.
bool MultiLinearModel::get_EpsilonRettaLimite(BaseDomain* c, EpsilonRetta& l, int tensionSide) const {
    const MyArrayNoCopy<LinPoint>& p = m_data.getPoints();
    const int n = p.getCount();
    if (n < 2)
        return false;
    double e0, e1;
    if (tensionSide != 0) {
        if (!(sigma1(m_data.epsUt()) > 0.0))
            return false;
        e0 = p[n - 2].eps;
        e1 = m_data.epsUt();
    } else {
        if (!(sigma1(m_data.epsUc()) < 0.0))
            return false;
        e0 = m_data.epsUc();
        e1 = p[1].eps;
    }
    return heightLimitLine(*c, l, e0, e1, tensionSide != 0);
}

void MultiLinearModel::getConstantDeforms(double& epsMin, double& epsMax, BaseDomain*) const {
    // A side with no initial stiffness is held at strain 0 instead of its limit.
    epsMax = E0Traz() > 0.0 ? m_data.epsUt() : 0.0;
    epsMin = E0Comp() > 0.0 ? m_data.epsUc() : 0.0;
}

// The given axis matters only under uniform strain; otherwise inertias are taken about the neutral
// axis, with wT on its left, where strain is positive, and wC on its right.
double MultiLinearModel::getJnn(BaseDomain* c, const Deform& d, const Retta& axis, double wC, double wT,
                                double) const {
    if (!c)
        return 0.0;
    Retta na;
    if (d.AsseNeutro(na, c->getEpsDimension()) != Deform::asseFound)
        return c->In(axis) * (sigma1(d.e0) > 0.0 ? wT : wC);
    const int side = sideOfLine(*c, na);
    if (side > 0)
        return c->In(na) * wT;
    if (side < 0)
        return c->In(na) * wC;
    std::unique_ptr<BaseDomain> left, right;
    splitRegions(*c, na, left, right);
    return (left ? left->In(na) * wT : 0.0) + (right ? right->In(na) * wC : 0.0);
}

} // namespace marvish
