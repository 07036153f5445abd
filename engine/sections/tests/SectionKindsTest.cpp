// Ready-made sections: homogeneous circle, steel-tube pile, composite beam, steel profile outlines.
#include "engine/sections/CircularSections.h"
#include "engine/sections/CompositeBeam.h"
#include "engine/sections/SteelProfiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace marvish;

namespace {

// Area of the inscribed n-gon of radius r: (n/2)·r²·sin(2π/n).
double ngon(int n, double r) {
    return n / 2.0 * r * r * std::sin(2 * PI / n);
}

double outlineArea(const MyArray<Vec3d>& p) {
    return Dominio(p.getCount(), p.data()).Area();
}

TEST(OmogCircular, InscribedPolygon) {
    OmogCircData d;
    d.radius = 10;
    d.law = {1000, 2000, 5, 10};
    OmogCircular s(d);
    ASSERT_EQ(s.getNumComponents(), 1);
    const Dominio* b = s.getComponent(0)->getExternBoundary();
    EXPECT_EQ(b->getCount(), 33);
    // The 32-gon: 16·100·sin(π/16) = 312.14.
    EXPECT_NEAR(s.Area(), ngon(32, 10), 1e-9);
    EXPECT_NEAR(s.Area(), 312.14, 0.005);
    const BaseMaterialModel* m = s.getComponent(0)->getMatModel();
    EXPECT_STREQ(m->getModelName(), "Mat.Lineare");
    EXPECT_STREQ(m->getModelUserName(), "sezione");
    EXPECT_EQ(dynamic_cast<const LinearMaterialModel*>(m)->getModel().Ec, 2000);
    OmogCircData bad;
    EXPECT_EQ(s.setData(bad), 0);
    EXPECT_EQ(s.getData().radius, 10);
    EXPECT_EQ(s.getNumComponents(), 1);
    EXPECT_EQ(OmogCircular(bad).getNumComponents(), 0);
}

TEST(CompositePaloSLU, HollowAndFilledTube) {
    PaloAccClsData d;
    d.geometry = {30, 1, true};
    CompositePaloSLU s(d);
    ASSERT_EQ(s.getNumComponents(), 1);
    BaseDomain* tube = s.getComponent(0);
    EXPECT_EQ(tube->getExternBoundary()->getCount(), 65);
    ASSERT_EQ(tube->getHoles()->getCount(), 1);
    EXPECT_NEAR(tube->Area(), ngon(64, 30) - ngon(64, 29), 1e-9);
    EXPECT_EQ(tube->getNomg(), 15);
    EXPECT_STREQ(tube->getMatModel()->getModelUserName(), "Acciaio tubo");

    d.geometry.hollow = false;
    ASSERT_EQ(s.setData(d), 1);
    ASSERT_EQ(s.getNumComponents(), 2); // the tube and its fill, nothing of the first data
    BaseDomain* fill = s.getComponent(1);
    EXPECT_STREQ(fill->getName(), "Soletta");
    EXPECT_STREQ(fill->getMatModel()->getModelUserName(), "Cls tubo");
    EXPECT_EQ(fill->getMatModel()->getType(), mmClsSLU);
    EXPECT_EQ(fill->getNomg(), 1.0);
    const Dominio& hole = (*s.getComponent(0)->getHoles())[0];
    const Dominio* fb = fill->getExternBoundary();
    ASSERT_EQ(fb->getCount(), hole.getCount());
    for (int i = 0; i < fb->getCount(); ++i)
        EXPECT_TRUE(equals(fb->points()[i], hole.points()[i])) << i;

    // No wall: refused, the section stays as it was.
    PaloAccClsData thin = d;
    thin.geometry.thickness = 0;
    EXPECT_EQ(s.setData(thin), 0);
    EXPECT_EQ(s.getNumComponents(), 2);
    EXPECT_EQ(s.getData().geometry.thickness, 1);
}

TEST(CompositePaloSLU, PlasticMomentOfTheTube) {
    // A perfectly plastic tube (fyd = 2750/1.05) bends to its full plastic moment fyd·Z. For the
    // 64-gon with a vertex on the x axis, the first moment of the upper half is the sum over its 32
    // triangles from the centre, (R²/2)·sin(π/32)·R·(sin θi + sin θi+1)/3, and Z = 2·(S(30) − S(29)).
    auto S = [](double R) {
        double v = 0;
        for (int i = 0; i < 32; ++i)
            v += R * R / 2 * std::sin(PI / 32) * R * (std::sin(i * PI / 32) + std::sin((i + 1) * PI / 32)) / 3;
        return v;
    };
    const double Z = 2 * (S(30) - S(29));
    PaloAccClsData d;
    d.geometry = {30, 1, true};
    d.steel.plastic = 1;
    CompositePaloSLU s(d);
    double M1, M2;
    ASSERT_TRUE(s.get_MResistente(0, 0, M1, M2, 1e-9, nullptr, 20, false));
    EXPECT_NEAR(M1, 2750 / 1.05 * Z, 1e-6 * M1);
    EXPECT_NEAR(Z, 4.0 * (27000 - 24389) / 3, 0.005 * Z); // the circular annulus
    // Filled with concrete it resists more.
    d.geometry.hollow = false;
    CompositePaloSLU f(d);
    double F1;
    ASSERT_TRUE(f.get_MResistente(0, 0, F1, M2, 1e-9, nullptr, 20, false));
    EXPECT_GT(F1, M1);
}

ClsABeamData beamData() {
    ClsABeamData d;
    d.geometry.slabWidth = 100;
    d.geometry.slabThickness = 10;
    d.geometry.cover = 2;
    d.geometry.barArea = 3;
    d.geometry.cornerBarsArea = 4;
    d.geometry.topBarsArea = 10;
    d.geometry.bottomBarsArea = 0;
    GeomSezAcciaio g;
    g.type = 9; // a 20 × 30 steel rectangle
    g.b() = 20;
    g.h() = 30;
    Vec3d lo, hi;
    MakeSection(g, d.components, lo, hi, 1.0);
    return d;
}

TEST(CompositeBeamSLU, SlabOverOneSteelPart) {
    CompositeBeamSLU s(beamData());
    ASSERT_EQ(s.getNumComponents(), 2);
    Vec3d lo, hi;
    s.getBBox(lo, hi);
    EXPECT_NEAR(lo.y, 0, 1e-12); // slab 30…40 over the steel 0…30
    EXPECT_NEAR(hi.y, 40, 1e-12);
    BaseDomain* slab = s.getComponent(0);
    BaseDomain* steel = s.getComponent(1);
    EXPECT_STREQ(slab->getName(), "Soletta");
    EXPECT_STREQ(slab->getMatModel()->getModelUserName(), "Cls soletta");
    EXPECT_STREQ(steel->getName(), "Trave acciaio");
    EXPECT_STREQ(steel->getMatModel()->getModelUserName(), "Acciaio trave");
    EXPECT_EQ(steel->getNomg(), 15);
    EXPECT_NEAR(slab->Area(), 1000, 1e-9);
    EXPECT_EQ(slab->getExternBoundary()->getCount(), 5); // the haunch points went
    Vec3d a, b;
    steel->getExternBoundary()->bounds(a, b);
    EXPECT_NEAR(a.y, 0, 1e-12);
    EXPECT_NEAR(b.y, 30, 1e-12);
    // Bars: four corner bars of 1 at the cover, then 10/3 → four top bars of 2.5 at fifths of
    // the top bar line (y = 38, x from −48 to 48); the bottom bar of area 0 is dropped.
    int n = 0;
    SteelBar* bars = nullptr;
    slab->getSteelBars(n, &bars);
    ASSERT_EQ(n, 8);
    const double corners[4][2] = {{-48, 38}, {-48, 32}, {48, 32}, {48, 38}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(bars[i].pos.x, corners[i][0], 1e-9) << i;
        EXPECT_NEAR(bars[i].pos.y, corners[i][1], 1e-9) << i;
        EXPECT_NEAR(bars[i].A(), 1, 1e-12);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(bars[4 + i].pos.x, -48 + 96 * (i + 1) / 5.0, 1e-9) << i;
        EXPECT_NEAR(bars[4 + i].pos.y, 38, 1e-9);
        EXPECT_NEAR(bars[4 + i].A(), 2.5, 1e-12);
        EXPECT_NEAR(bars[4 + i].getR(), std::sqrt(2.5 / PI), 1e-12);
    }
    // An exact multiple: 9/3 gives three bars of 3.
    ClsABeamData d = beamData();
    d.geometry.topBarsArea = 9;
    ASSERT_EQ(s.setData(d), 1);
    s.getComponent(0)->getSteelBars(n, &bars);
    ASSERT_EQ(n, 7);
    EXPECT_NEAR(bars[5].A(), 3, 1e-12);
    // Invalid data is refused.
    d.geometry.barArea = 0;
    EXPECT_EQ(s.setData(d), 0);
    EXPECT_EQ(s.getNumComponents(), 2);
}

TEST(CompositeBeamSLU, HaunchAndTwoSteelParts) {
    ClsABeamData d = beamData();
    d.geometry.haunchHeight = 5;
    d.geometry.haunchWidth = 30;
    d.geometry.bottomBarsArea = 6; // two bars of 3 at the bottom of the haunch
    GeomSezAcciaio g;
    g.type = 19;
    g.b() = 20;
    g.h() = 30;
    g.tf() = 2;
    g.tw() = 1;
    g.tf2() = 2;
    Vec3d lo, hi;
    MakeSection(g, d.components, lo, hi, 1.0);
    CompositeBeamSLU s(d);
    ASSERT_EQ(s.getNumComponents(), 3);
    EXPECT_EQ(std::string(s.getComponent(1)->getName()), "Comp. trave acciaio n\u00b0 1");
    EXPECT_EQ(std::string(s.getComponent(2)->getName()), "Comp. trave acciaio n\u00b0 2");
    // The haunch (45°: its sides run 5 out) under the slab: trapezoid of 5·(30 + 40)/2.
    BaseDomain* slab = s.getComponent(0);
    EXPECT_NEAR(slab->Area(), 1000 + 175, 1e-9);
    EXPECT_EQ(slab->getExternBoundary()->getCount(), 9);
    s.getBBox(lo, hi);
    EXPECT_NEAR(lo.y, 0, 1e-12);
    EXPECT_NEAR(hi.y, 45, 1e-12);
    // Bottom bars on the haunch's bottom line, one radius in from its corners (x = ±15).
    int n = 0;
    SteelBar* bars = nullptr;
    slab->getSteelBars(n, &bars);
    ASSERT_EQ(n, 4 + 4 + 2);
    const double r = std::sqrt(3 / PI);
    EXPECT_NEAR(bars[8].pos.x, -15 + r, 1e-9);
    EXPECT_NEAR(bars[9].pos.x, 15 - r, 1e-9);
    EXPECT_NEAR(bars[8].pos.y, 30 + 2, 1e-9);
}

TEST(UpateSectionToBox, CentresTheOutlines) {
    MyArrayNoCopy<sectionAccComponent> parts;
    Vec3d lo(1, 1), hi(1, 1);
    UpateSectionToBox(parts, lo, hi);
    EXPECT_EQ(lo.x, 0);
    EXPECT_EQ(hi.y, 0);
    sectionAccComponent c;
    const Vec3d pts[4] = {Vec3d(10, 20), Vec3d(14, 20), Vec3d(14, 30), Vec3d(10, 20)};
    c.SetExb(Dominio(4, pts));
    c.AddForo(Dominio(4, pts));
    parts.push(c);
    UpateSectionToBox(parts, lo, hi);
    EXPECT_DOUBLE_EQ(lo.x, -2);
    EXPECT_DOUBLE_EQ(hi.y, 5);
    EXPECT_DOUBLE_EQ(parts[0].holes[0][0].x, -2);
    c.Clear();
    EXPECT_EQ(c.outer.getCount(), 0);
    EXPECT_EQ(c.holes.getCount(), 0);
}

GeomSezAcciaio profile(int type, double b, double h, double tw, double tf, double r1, double r2 = 0) {
    GeomSezAcciaio g;
    g.type = type;
    g.b() = b;
    g.h() = h;
    g.tw() = tw;
    g.tf() = tf;
    g.r1() = r1;
    g.r2() = r2;
    return g;
}

TEST(MakeSection, RolledShapesByArea) {
    // EN 10365 tables (dimensions in mm, areas in cm²): A = 2·b·tf + (h − 2tf)·tw + (4 − π)·r1².
    struct Row {
        const char* name;
        double b, h, tw, tf, r1, area;
    } rows[] = {
        {"IPE 200", 100, 200, 5.6, 8.5, 12, 28.48},
        {"HEB 200", 200, 200, 9, 15, 18, 78.08},
        {"HEA 300", 300, 290, 8.5, 14, 27, 112.5},
    };
    for (const Row& r : rows) {
        MyArrayNoCopy<sectionAccComponent> parts;
        Vec3d lo, hi;
        ASSERT_EQ(MakeSection(profile(2, r.b, r.h, r.tw, r.tf, r.r1), parts, lo, hi, 0.1), 1) << r.name;
        ASSERT_EQ(parts.getCount(), 1);
        EXPECT_NEAR(outlineArea(parts[0].outer), r.area, 0.005 * r.area) << r.name;
        EXPECT_NEAR(hi.y - lo.y, r.h / 10, 1e-12) << r.name;
        EXPECT_NEAR(hi.x - lo.x, r.b / 10, 1e-12) << r.name;
    }
}

TEST(MakeSection, FilletArcs) {
    // IPE 200 in cm: the root fillet at the web's lower right (x = 0.28, y = −10 + 0.85) becomes
    // ten points on the circle of radius 1.2 centred at (0.28 + 1.2, −9.15 + 1.2), from the
    // flange face to the web face.
    MyArrayNoCopy<sectionAccComponent> parts;
    Vec3d lo, hi;
    MakeSection(profile(2, 100, 200, 5.6, 8.5, 12), parts, lo, hi, 0.1);
    const MyArrayNoCopy<Vec3d>& p = parts[0].outer;
    ASSERT_EQ(p.getCount(), 14 + 4 * 9); // four root fillets, no toe radius
    const Vec3d c(1.48, -7.95);
    for (int i = 3; i <= 12; ++i)
        EXPECT_NEAR((p[i] - c).length(), 1.2, 1e-12) << i;
    EXPECT_NEAR(p[3].y, -9.15, 1e-12);
    EXPECT_NEAR(p[3].x, 1.48, 1e-12);
    EXPECT_NEAR(p[12].x, 0.28, 1e-12);
    EXPECT_NEAR(p[12].y, -7.95, 1e-12);
    // Both radii: eight corners of ten points.
    MakeSection(profile(2, 100, 200, 5.6, 8.5, 12, 4), parts, lo, hi, 0.1);
    EXPECT_EQ(parts[0].outer.getCount(), 86);
    // A radius larger than the edges allow leaves the corner sharp.
    MakeSection(profile(2, 100, 200, 5.6, 8.5, 200), parts, lo, hi, 0.1);
    EXPECT_EQ(parts[0].outer.getCount(), 14);
}

TEST(MakeSection, ShapeCodes) {
    MyArrayNoCopy<sectionAccComponent> parts;
    Vec3d lo, hi;
    ASSERT_EQ(MakeSection(profile(9, 20, 40, 0, 0, 0), parts, lo, hi, 1.0), 1);
    EXPECT_EQ(parts[0].outer.getCount(), 5);
    EXPECT_DOUBLE_EQ(lo.x, -10);
    EXPECT_DOUBLE_EQ(lo.y, -20);
    EXPECT_DOUBLE_EQ(hi.x, 10);
    EXPECT_DOUBLE_EQ(hi.y, 20);
    ASSERT_EQ(MakeSection(profile(9, 20, 40, 0, 0, 0), parts, lo, hi, 10.0), 1);
    EXPECT_DOUBLE_EQ(hi.y, 200);
    ASSERT_EQ(MakeSection(profile(-4, 5, 0, 0, 0, 0), parts, lo, hi, 1.0), 1);
    EXPECT_EQ(parts[0].outer.getCount(), 33);
    ASSERT_EQ(MakeSection(profile(8, 5, 0, 1, 0, 0), parts, lo, hi, 1.0), 1);
    EXPECT_EQ(parts[0].outer.getCount(), 65);
    ASSERT_EQ(parts[0].holes.getCount(), 1);
    EXPECT_EQ(parts[0].holes[0].getCount(), 65);
    EXPECT_NEAR(parts[0].holes[0][0].x, 4, 1e-12);
    ASSERT_EQ(MakeSection(profile(2, 100, 200, 5.6, 8.5, 0), parts, lo, hi, 1.0), 1);
    EXPECT_EQ(parts[0].outer.getCount(), 14);
    EXPECT_EQ(MakeSection(profile(5, 1, 1, 1, 1, 0), parts, lo, hi, 1.0), 0);
    EXPECT_EQ(parts.getCount(), 0);

    // Angle 100 × 60 × 10: 100·10 + 50·10, mirrored for code 1.
    ASSERT_EQ(MakeSection(profile(17, 100, 60, 10, 0, 0), parts, lo, hi, 1.0), 1);
    EXPECT_NEAR(outlineArea(parts[0].outer), 1500, 1e-9);
    const double x17 = parts[0].outer[1].x;
    ASSERT_EQ(MakeSection(profile(1, 100, 60, 10, 0, 0), parts, lo, hi, 1.0), 1);
    EXPECT_NEAR(parts[0].outer[1].x, -x17, 1e-12);
    // Rectangular hollow 100 × 60, wall 5: 6000 − 90·50.
    ASSERT_EQ(MakeSection(profile(7, 100, 60, 5, 0, 0), parts, lo, hi, 1.0), 1);
    EXPECT_NEAR(outlineArea(parts[0].outer) - outlineArea(parts[0].holes[0]), 1500, 1e-9);
    // Tapered channel b 80, h 200, flange 10 thick at mid-flange, web 6, slope 8 %: each flange
    // runs from x = 6 to 80 with a mean thickness 10 − 0.08·6/2, so A = 6·200 + 2·74·9.76.
    ASSERT_EQ(MakeSection(profile(14, 80, 200, 6, 10, 0), parts, lo, hi, 1.0), 1);
    EXPECT_NEAR(outlineArea(parts[0].outer), 6 * 200 + 2 * 74 * 9.76, 1e-9);
    // Z 50 × 100 × 5 and the hat: closed outlines of the listed number of points.
    ASSERT_EQ(MakeSection(profile(23, 50, 100, 5, 0, 0), parts, lo, hi, 1.0), 1);
    EXPECT_EQ(parts[0].outer.getCount(), 9);
    EXPECT_NEAR(outlineArea(parts[0].outer), 2 * 50 * 5 + 90 * 5, 1e-9);
    ASSERT_EQ(MakeSection(profile(11, 100, 50, 3, 15, 0), parts, lo, hi, 1.0), 1);
    EXPECT_EQ(parts[0].outer.getCount(), 13);
    ASSERT_EQ(MakeSection(profile(-2, 100, 80, 10, 8, 0), parts, lo, hi, 1.0), 1);
    EXPECT_EQ(parts[0].outer.getCount(), 10);
    EXPECT_NEAR(outlineArea(parts[0].outer), 100 * 10 + 8 * 70, 1e-9);
}

TEST(MakeSection, DoubleChannelsMirrorEachOther) {
    GeomSezAcciaio g = profile(19, 200, 200, 6, 10, 8, 4);
    g.tf2() = 20;
    MyArrayNoCopy<sectionAccComponent> parts;
    Vec3d lo, hi;
    ASSERT_EQ(MakeSection(g, parts, lo, hi, 1.0), 1);
    ASSERT_EQ(parts.getCount(), 2);
    ASSERT_EQ(parts[0].outer.getCount(), parts[1].outer.getCount());
    for (int i = 0; i < parts[0].outer.getCount(); ++i) {
        EXPECT_NEAR(parts[0].outer[i].x, -parts[1].outer[i].x, 1e-12) << i;
        EXPECT_NEAR(parts[0].outer[i].y, parts[1].outer[i].y, 1e-12) << i;
    }
    // Webs facing each other across the gap: the part on the right starts at x = 10.
    EXPECT_NEAR(parts[1].outer[0].x, 10, 1e-12);
    EXPECT_NEAR(hi.x - lo.x, 200, 1e-12);
}

} // namespace
