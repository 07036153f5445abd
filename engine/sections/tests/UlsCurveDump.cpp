// Prints, as JSON, three reinforced-concrete rectangles with the library's failure curves,
// resisting moments and first-yield moments, for the independent fibre model of
// fibre_model.py to check.
#include "engine/sections/SectionResistance.h"
#include "engine/sections/tests/UlsFixtures.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace marvish;
using namespace marvish::testing;

namespace {

struct Case {
    const char* name;
    double b, h;
    std::vector<Vec3d> bars; // radius 1 unless z says otherwise
    ClsAData data;
};

std::unique_ptr<Section> build(const Case& c) {
    auto s = rcRectangle(c.b, c.h, c.bars, c.data);
    int n = 0;
    SteelBar* bars = nullptr;
    s->getComponent(0)->getSteelBars(n, &bars);
    for (int i = 0; i < n; ++i)
        if (c.bars[i].z > 0)
            bars[i].setPosR(c.bars[i].x, c.bars[i].y, c.bars[i].z);
    return s;
}

void dump(const Case& c, bool last) {
    auto s = build(c);
    const ClsAData& d = c.data;
    std::printf("{\"name\": \"%s\", \"b\": %.17g, \"h\": %.17g,\n", c.name, c.b, c.h);
    std::printf(" \"fcd\": %.17g, \"epsC2\": %.17g, \"epsCU\": %.17g, \"fyd\": %.17g, \"Es\": %.17g,\n",
                d.Fcd(), d.Eps0(), d.EpsCu(), d.Fyd(), d.Es);
    std::printf(" \"kHard\": %.17g, \"barsCount\": %d, \"epsSU\": %.17g, \"epsSC\": %.17g,\n", d.kHard,
                d.isAccPlastic() == 0 ? 1 : 0, d.epsSU, d.epsSC);
    std::printf(" \"bars\": [");
    int n = 0;
    SteelBar* bars = nullptr;
    s->getComponent(0)->getSteelBars(n, &bars);
    for (int i = 0; i < n; ++i)
        std::printf("%s[%.17g, %.17g, %.17g]", i ? ", " : "", bars[i].pos.x, bars[i].pos.y, bars[i].A());
    std::printf("],\n");

    // 20 points of the failure curve, 10 for θ = 0 and 10 for θ = π.
    Vec3d curve[20];
    const bool ok = s->calcola_CurvaUltima(0.0, 20, curve, 1);
    std::printf(" \"curveOk\": %d, \"curve\": [", ok ? 1 : 0);
    for (int i = 0; i < 20; ++i)
        std::printf("%s[%.17g, %.17g, %.17g]", i ? ", " : "", curve[i].x, curve[i].y, curve[i].z);
    std::printf("],\n");

    // Resisting moments at θ = 0 over the range of axial forces.
    const double nMin = s->GetNLimite(0, nullptr), nMax = s->GetNLimite(1, nullptr);
    std::printf(" \"resisting\": [");
    bool first = true;
    // The extremes lie where the planes turn about the limit strain of the governing component.
    for (const double f : {0.00005, 0.0005, 0.003, 0.02, 0.1, 0.3, 0.5, 0.7, 0.85, 0.95, 0.999, 0.9999}) {
        const double N = nMin + f * (nMax - nMin);
        double M1 = 0, M2 = 0;
        const bool r = s->get_MResistente(N, 0.0, M1, M2, 1e-9, nullptr, 20, false);
        std::printf("%s[%.17g, %.17g, %d]", first ? "" : ", ", N, M1, r ? 1 : 0);
        first = false;
    }
    std::printf("],\n");

    // First-yield moments.
    std::printf(" \"yield\": [");
    first = true;
    for (const double N : {0.0, 0.25 * nMin}) {
        Deform dy, du;
        Vec3d py, pu;
        const bool r = s->get_DeformLimiti(N, 0.0, dy, du, py, pu, false, 20, 1e-9);
        std::printf("%s[%.17g, %.17g, %d]", first ? "" : ", ", N, py.y, r ? 1 : 0);
        first = false;
    }
    std::printf("]}%s\n", last ? "" : ",");
}

} // namespace

int main() {
    std::vector<Case> cases;
    // The reference beam: 3Ø20 on the tensioned side, default concrete and plastic bars.
    cases.push_back({"reference", 30, 50, {Vec3d(-10, 20), Vec3d(0, 20), Vec3d(10, 20)}, ClsAData()});
    // Confined concrete (εcu 11.5‰ beyond the bars' 10‰), hardening bars with strain limits, 4Ø20
    // on the tensioned side and 2Ø16 on the other.
    ClsAData hard;
    hard.confK = 1.2;
    hard.kHard = 0.05;
    hard.accPlastic = 0;
    cases.push_back({"hardening",
                     30,
                     60,
                     {Vec3d(-10.5, 25), Vec3d(-3.5, 25), Vec3d(3.5, 25), Vec3d(10.5, 25),
                      Vec3d(-10, -25, 0.8), Vec3d(10, -25, 0.8)},
                     hard});
    // A longer parabola (εc2 3‰): the shortened limit line lies off the plateau, so heavy
    // compression is found by turning the planes about the compressed edge.
    ClsAData wide;
    wide.epsC2 = 0.003;
    cases.push_back({"wideParabola", 30, 50, {Vec3d(0, 20), Vec3d(0, -20)}, wide});
    std::printf("[\n");
    for (std::size_t i = 0; i < cases.size(); ++i)
        dump(cases[i], i + 1 == cases.size());
    std::printf("]\n");
    return 0;
}
