#pragma once
// Sections shared by the ultimate-limit-state tests.
#include "engine/sections/ClsSLUModel.h"
#include "engine/sections/Section.h"

#include <cmath>
#include <memory>
#include <vector>

namespace marvish::testing {

// A b × h rectangle centred on the origin, reinforced concrete with the default data (fcd 141.1,
// εc2 0.002, εcu 0.0035, fyk 4500, γs 1.15, bars perfectly plastic), and bars of diameter 2 at the
// given positions.
inline std::unique_ptr<Section> rcRectangle(double b, double h, const std::vector<Vec3d>& bars,
                                            const ClsAData& data = ClsAData()) {
    auto s = std::make_unique<Section>();
    auto* c = new ClsDomain;
    const double x[4] = {-b / 2, b / 2, b / 2, -b / 2};
    const double y[4] = {-h / 2, -h / 2, h / 2, h / 2};
    c->setExternBoundary(4, x, y);
    ClsSLUModel m;
    m.setModel(data);
    c->setMatModel(&m);
    c->set_Nomg(1.0);
    c->setName("Esist.");
    std::vector<SteelBar> sb(bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i)
        sb[i].setPosR(bars[i].x, bars[i].y, 1.0);
    c->setBars(static_cast<int>(sb.size()), sb.data());
    s->Add_Domain(c);
    return s;
}

// The reference beam: b 30, h 50, 3Ø20 at y = +20 (d = 45 from the face y = −25).
inline std::unique_ptr<Section> referenceBeam() {
    return rcRectangle(30, 50, {Vec3d(-10, 20), Vec3d(0, 20), Vec3d(10, 20)});
}

// Every point of every component (outer boundary, holes, bars), to check that a call leaves them.
inline std::vector<Vec3d> allPoints(Section& s) {
    std::vector<Vec3d> out;
    for (int i = 0; i < s.getNumComponents(); ++i) {
        BaseDomain* c = s.getComponent(i);
        const Dominio* d = c->getExternBoundary();
        out.insert(out.end(), d->points(), d->points() + d->getCount());
        for (int h = 0; h < c->getHoles()->getCount(); ++h) {
            const Dominio& hd = (*c->getHoles())[h];
            out.insert(out.end(), hd.points(), hd.points() + hd.getCount());
        }
        int n = 0;
        SteelBar* bars = nullptr;
        c->getSteelBars(n, &bars);
        for (int k = 0; k < n; ++k)
            out.push_back(bars[k].pos);
    }
    return out;
}

inline double maxShift(const std::vector<Vec3d>& a, const std::vector<Vec3d>& b) {
    if (a.size() != b.size())
        return 1e300;
    double m = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        m = std::max(m, std::hypot(a[i].x - b[i].x, a[i].y - b[i].y));
    return m;
}

} // namespace marvish::testing
