/*
 * Assembles a composite beam from a concrete slab with optional haunch and bars, and one or more
 * steel parts below it. setData validates and stores the input, then build creates the concrete
 * domain, the steel domains and finally shifts everything vertically. Both makers work in the same
 * frame, with the slab's top face at y = 0 and the material below it, so the shift must come after
 * them.
 */
#include "engine/sections/CompositeBeam.h"

#include "engine/sections/Dominio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace marvish {

// ---------------------------------------------------------------- steel parts

sectionAccComponent& sectionAccComponent::operator=(const sectionAccComponent& o) {
    if (this != &o) {
        outer.assign(o.outer);
        holes.assign(o.holes);
    }
    return *this;
}

void sectionAccComponent::SetExb(const Dominio& d) {
    outer.setCount0();
    for (int i = 0; i < d.getCount(); ++i)
        outer.push(d.points()[i]);
}

void sectionAccComponent::AddForo(const Dominio& d) {
    MyArray<Vec3d> h;
    for (int i = 0; i < d.getCount(); ++i)
        h.push(d.points()[i]);
    holes.push(h);
}

void sectionAccComponent::Clear() {
    outer.setCount0();
    holes.assign(MyArrayNoCopy<MyArray<Vec3d>>());
}

// Copies member by member, so a field added to the struct has to be added here as well or
// assignments will lose it.
ClsABeamData& ClsABeamData::operator=(const ClsABeamData& o) {
    if (this != &o) {
        geometry = o.geometry;
        concrete = o.concrete;
        steel = o.steel;
        components.assign(o.components);
        steelOffsetX = o.steelOffsetX;
        steelOffsetY = o.steelOffsetY;
        nHom = o.nHom;
    }
    return *this;
}

// Moves the parts together so that the box around their outlines is centred on the origin, and
// returns the moved box. Outlines spanning x 0 to 20 and y 0 to 40 shift by (−10, −20), giving
// corners (−10, −20) and (10, 20). Holes do not affect the box but move along with their part.
void UpateSectionToBox(MyArrayNoCopy<sectionAccComponent>& parts, Vec3d& min, Vec3d& max) {
    min = max = Vec3d();
    bool first = true;
    for (int i = 0; i < parts.getCount(); ++i) {
        const MyArrayNoCopy<Vec3d>& o = parts[i].outer;
        for (int k = 0; k < o.getCount(); ++k) {
            const Vec3d& p = o[k];
            if (first) {
                min = max = p;
                first = false;
                continue;
            }
            min.x = std::min(min.x, p.x);
            min.y = std::min(min.y, p.y);
            max.x = std::max(max.x, p.x);
            max.y = std::max(max.y, p.y);
        }
    }
    // No outline point was found: both corners stay zero and nothing is moved.
    if (first)
        return;
    const Vec3d c0 = (min + max) * 0.5;
    min -= c0;
    max -= c0;
    for (int i = 0; i < parts.getCount(); ++i) {
        MyArrayNoCopy<Vec3d>& o = parts[i].outer;
        for (int k = 0; k < o.getCount(); ++k)
            o[k] -= c0;
        for (int h = 0; h < parts[i].holes.getCount(); ++h) {
            MyArray<Vec3d>& hp = parts[i].holes[h];
            for (int k = 0; k < hp.getCount(); ++k)
                hp[k] -= c0;
        }
    }
}

// ---------------------------------------------------------------- the beam

CompositeBeamSLU::CompositeBeamSLU(const ClsABeamData& d) {
    if (d.IsValid()) {
        m_data = d;
        build();
    }
}

int CompositeBeamSLU::setData(const ClsABeamData& d) {
    if (!d.IsValid())
        return 0;
    m_data = d;
    return build();
}

int CompositeBeamSLU::build() {
    reset();
    makeCls();
    makeSteel();
    // The slab's top face is at y = 0: move the lowest fibre there.
    Vec3d lo, hi;
    getBBox(lo, hi);
    // With slab 20, haunch 5, steel 40 and no offsets, the box runs from −65 to 0. A shift of 65
    // puts the steel at 0 to 40 and the slab's top face at 65.
    const Vec3d shift(0.0, hi.y - lo.y, hi.z);
    for (int i = 0; i < getNumComponents(); ++i)
        getComponent(i)->Translate(shift);
    resetEpsDimension();
    return 1;
}

namespace {
// Bars needed of area `one` for the total: the quotient, one more for a remainder.
int barCount(double total, double one) {
    // A total of 10 with bars of 3 gives 4. If rounding pushes an exact quotient of 3 just below
    // 3, floor yields 2, but the remainder is then almost a whole bar and the count is still 3.
    const double q = std::floor(total / one);
    int n = static_cast<int>(q);
    if (std::abs(total - q * one) > 1e-9)
        ++n;
    return n;
}

void addBar(std::vector<SteelBar>& bars, const Vec3d& p, double area) {
    SteelBar b;
    b.setPosAf(p.x, p.y, area);
    bars.push_back(b);
}

Vec3d along(const Vec3d& a, const Vec3d& b, double t) {
    return a + (b - a) * t;
}
} // namespace

void CompositeBeamSLU::makeCls() {
    const ClsAGeom& g = m_data.geometry;
    const double B = g.slabWidth, hs = g.slabThickness, hr = g.haunchHeight, br = g.haunchWidth;
    // Horizontal run of the haunch's sloping side: height 10 at 45° gives 10. Angles 0 and 90 are
    // treated as no run, which avoids dividing by a zero tangent.
    const double o =
        (g.haunchAngle != 0.0 && g.haunchAngle != 90.0) ? hr / std::tan(g.haunchAngle * PI / 180.0) : 0.0;
    const Vec3d pts[8] = {Vec3d(-B / 2, 0),         Vec3d(-B / 2, -hs),      Vec3d(-br / 2 - o, -hs),
                          Vec3d(-br / 2, -hs - hr), Vec3d(br / 2, -hs - hr), Vec3d(br / 2 + o, -hs),
                          Vec3d(B / 2, -hs),        Vec3d(B / 2, 0)};
    const Dominio outline(8, pts);
    Dominio cleaned(outline);
    cleaned.removeDegenerate(); // without a haunch its four points lie on the bottom face

    // The bar lines: the outline offset inwards by the cover.
    Dominio inner(outline);
    // Offsets the full outline, not the cleaned one: the bar positions below rely on the eight
    // original corner indices.
    inner.offset(g.cover);
    auto P = [&](int k) { return outline.points()[k]; };
    auto Q = [&](int k) { return inner.points()[k]; };
    std::vector<SteelBar> bars;
    for (const int k : {0, 1, 6, 7})
        addBar(bars, Q(k), g.cornerBarsArea / 4.0);

    int n = barCount(g.topBarsArea, g.barArea);
    if (n >= 0) {
        if (n == 0)
            n = 1;
        // The bars lie strictly between the corner bars and share the total exactly: area 10 with
        // bars of 3 becomes four of 2.5, at fifths of the line.
        for (int k = 1; k <= n; ++k)
            addBar(bars, along(Q(0), Q(7), double(k) / (n + 1)), g.topBarsArea / n);
    }

    const int m = barCount(g.bottomBarsArea, g.barArea);
    if (m >= 0) {
        const int mm = m == 0 ? 1 : m;
        const double area = g.bottomBarsArea / mm;
        if (hs > 0.0 && g.haunchAngle > 0.0 && hr > 0.0) {
            const double r = std::sqrt(area / PI);
            const Vec3d a(P(3).x + r, Q(3).y), b(P(4).x - r, Q(4).y);
            // Here the end bars sit on the ends of the line. A lone bar goes to the middle, which
            // also avoids dividing by mm − 1 = 0.
            for (int k = 0; k < mm; ++k)
                addBar(bars, along(a, b, m > 1 ? double(k) / (mm - 1) : 0.5), area);
        } else {
            for (int k = 1; k <= mm; ++k)
                addBar(bars, along(Q(1), Q(6), double(k) / (mm + 1)), area);
        }
    }
    // A zero total still produced one bar of zero area above; such placeholders are dropped here.
    bars.erase(std::remove_if(bars.begin(), bars.end(), [](SteelBar& b) { return b.A() < 1e-9; }),
               bars.end());

    auto* c = new ClsDomain;
    c->setExternBoundary(cleaned);
    c->setBars(static_cast<int>(bars.size()), bars.data());
    ClsSLUModel cls;
    cls.setModel(m_data.concrete);
    cls.setModelUserName("Cls soletta");
    c->setMatModel(&cls);
    c->set_Nomg(1.0);
    c->setName("Soletta");
    Add_Domain(c);
}

int CompositeBeamSLU::makeSteel() {
    MyArrayNoCopy<sectionAccComponent> parts;
    // Centring moves points in place, so it works on a copy and m_data keeps the coordinates it
    // was given.
    parts.assign(m_data.components);
    Vec3d lo, hi;
    UpateSectionToBox(parts, lo, hi);
    const ClsAGeom& g = m_data.geometry;
    // The centred steel has its top at H/2. For slab 20, haunch 5 and H = 40 the shift is −45,
    // which places it from −65 to −25, just under the haunch.
    const double H = hi.y - lo.y;
    // With both offsets 0 the top of the steel touches the bottom of the haunch (or of the slab).
    const Vec3d T(m_data.steelOffsetX, m_data.steelOffsetY - (g.slabThickness + g.haunchHeight + H / 2.0),
                  0.0);
    SteelSLUModel steel;
    steel.setModel(m_data.steel);
    steel.setModelUserName("Acciaio trave");
    const int count = parts.getCount();
    for (int i = 0; i < count; ++i) {
        auto* c = new BaseDomain;
        c->setMatModel(&steel);
        c->set_Nomg(m_data.nHom);
        c->setExternBoundary(parts[i].outer.getCount(), parts[i].outer.data());
        for (int h = 0; h < parts[i].holes.getCount(); ++h)
            c->addHole(parts[i].holes[h].getCount(), parts[i].holes[h].data());
        c->Translate(T);
        // Only a beam of several parts gets numbered names, counted from 1.
        if (count < 2) {
            c->setName("Trave acciaio");
        } else {
            char name[64];
            std::snprintf(name, sizeof name, "Comp. trave acciaio n\u00b0 %d", i + 1);
            c->setName(name);
        }
        Add_Domain(c);
    }
    return 1;
}

} // namespace marvish
