/*
 * Builds two ready-made circular sections from polygonal domains, one solid and one a steel tube
 * with an optional concrete core. Both follow the same path: setData refuses bad dimensions before
 * touching anything, stores the input and calls build, which empties the section, creates its
 * domains and resets the strain dimension last. Editing the struct returned by getData therefore
 * changes no domain until setData is called again.
 */
#include "engine/sections/CircularSections.h"

#include <cmath>
#include <vector>

namespace marvish {

namespace {
// The inscribed n-gon of a circle, counter-clockwise from the positive x axis, closed.
std::vector<Vec3d> circle(double r, int n) {
    std::vector<Vec3d> p;
    p.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
        const double t = i * 2.0 * PI / n;
        p.emplace_back(r * std::cos(t), r * std::sin(t));
    }
    // Repeating the first vertex closes the outline, so n = 32 yields 33 points.
    p.push_back(p.front());
    return p;
}
} // namespace

// ---------------------------------------------------------------- homogeneous circle

OmogCircular::OmogCircular(const OmogCircData& d) {
    if (d.radius > 0.0) {
        m_data = d;
        build();
    }
}

int OmogCircular::setData(const OmogCircData& d) {
    // Written as a negation so that a NaN radius is refused too.
    if (!(d.radius > 0.0))
        return 0;
    m_data = d;
    return build();
}

int OmogCircular::build() {
    reset();
    // 32 sides enclose about 3.121·r² instead of 3.142·r², 0.6 % less than the true circle.
    const std::vector<Vec3d> p = circle(m_data.radius, 32);
    auto* c = new BaseDomain;
    c->setExternBoundary(static_cast<int>(p.size()), p.data());
    c->set_Nomg(1.0);
    LinearMaterialModel m;
    m.setModel(m_data.law);
    m.setModelUserName("sezione");
    c->setMatModel(&m);
    Add_Domain(c);
    resetEpsDimension();
    return 1;
}

// ---------------------------------------------------------------- steel tube pile

CompositePaloSLU::CompositePaloSLU(const PaloAccClsData& d) {
    setData(d);
}

int CompositePaloSLU::setData(const PaloAccClsData& d) {
    if (!d.IsValid())
        return 0;
    m_data = d;
    return build();
}

int CompositePaloSLU::build() {
    reset();
    const PaloAccClsGeom& g = m_data.geometry;
    const std::vector<Vec3d> outer = circle(g.radius, 64);
    // The same inner polygon bounds both the hole and the fill, so steel and concrete meet without
    // gap or overlap.
    const std::vector<Vec3d> inner = circle(g.radius - g.thickness, 64);

    auto* tube = new BaseDomain;
    tube->setExternBoundary(static_cast<int>(outer.size()), outer.data());
    tube->addHole(static_cast<int>(inner.size()), inner.data());
    tube->set_Nomg(m_data.nHom);
    SteelSLUModel steel;
    steel.setModel(m_data.steel);
    steel.setModelUserName("Acciaio tubo");
    tube->setMatModel(&steel);
    Add_Domain(tube);

    if (!g.hollow) {
        auto* fill = new ClsDomain;
        fill->setExternBoundary(static_cast<int>(inner.size()), inner.data());
        fill->set_Nomg(1.0);
        fill->setName("Soletta");
        ClsSLUModel cls;
        cls.setModel(m_data.concrete);
        cls.setModelUserName("Cls tubo");
        fill->setMatModel(&cls);
        Add_Domain(fill);
    }
    resetEpsDimension();
    return 1;
}

} // namespace marvish
