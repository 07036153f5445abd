#include "engine/wall/analysis/xFemSolver.h"
#include "engine/wall/analysis/xSheetpilingModel.h"
#include "engine/wall/analysis/xSubgradeReactionModulus.h"

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/model/xSheetpilingData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// A closed rectangular region (first vertex repeated) between the levels top and bottom.
xBoundSoilLayer region(double top, double bottom, double angle = 0.0, double x0 = -50000, double x1 = 50000) {
    xBoundSoilLayer r;
    r.polygons.push_back({{x0, top}, {x1, top}, {x1, bottom}, {x0, bottom}, {x0, top}});
    r.setAngle(angle);
    r.soil.setUnitWeight(2e-5);
    return r;
}

// A rectangular wall of 1000 × 600 (width along the wall × thickness), excavation D, length L.
struct Input {
    Input(double D, double L, double step) {
        osg::ref_ptr<xPile_Sheetpiling> w = new xPile_Sheetpiling;
        w->setDepth(D);
        w->setLength(L);
        w->set_NumPiles(4);
        w->setSpacing(1000);
        w->material.setElasticityModulus(30000);
        osg::ref_ptr<xRectSecProp> rect = new xRectSecProp;
        rect->setWidth(1000);
        rect->setDepth(600);
        rect->computeProp();
        w->section = rect;
        wall = w.get();
        data.wall = w;
        data.calcSettings.setStepMolle(step);
    }
    xSheetpilingData data;
    xPile_Sheetpiling* wall;
};

std::vector<std::pair<double, double>> spans(const xSheetpilingModel& m) {
    std::vector<std::pair<double, double>> v;
    for (const xSoilLayer& l : m.layers)
        v.emplace_back(l.getDepth(), l.getDepth() + l.getThickness());
    return v;
}

// One region from level 0 to -20000, excavation 5000, toe 12000, spring step 500: three
// layers split at the excavation and the toe, a node every 500 mm down to the toe.
TEST(SheetpilingModel, StratigraphyAndMesh) {
    Input in(5000, 12000, 500);
    in.data.soilLayers = {region(0, -20000, 0.1)};
    xSheetpilingModel m;
    ASSERT_EQ(m.create_Stratigraphy(&in.data), DASTEL_OK);
    EXPECT_EQ(spans(m), (std::vector<std::pair<double, double>>{{0, 5000}, {5000, 12000}, {12000, 20000}}));
    // Every piece of the region keeps the ground's inclination, whatever splits it.
    for (const xSoilLayer& l : m.layers)
        EXPECT_EQ(l.getAngle(), 0.1) << l.getDepth();
    EXPECT_EQ(m.layers[1].levels.size(), 15u);
    ASSERT_EQ(m.create_FemModel(&in.data), DASTEL_OK);
    ASSERT_EQ(m.femData.nodes.size(), 25u);
    ASSERT_EQ(m.femData.elements.size(), 24u);
    for (std::size_t i = 0; i < 25; ++i)
        EXPECT_DOUBLE_EQ(m.femData.nodes[i].y, 500.0 * i);
    EXPECT_EQ(m.femData.getJtsoil(), 10);
    EXPECT_EQ(m.femData.getDembin(), 7000);
    const xElemData& e = m.femData.elements[3];
    EXPECT_EQ(e.getStartNode(), 3);
    EXPECT_EQ(e.getEndNode(), 4);
    EXPECT_EQ(e.getL(), 500);
    EXPECT_EQ(e.getE(), 30000);
    EXPECT_EQ(e.getArea(), 600000);
    // The panel bends across its thickness: 1000·600³/12.
    EXPECT_DOUBLE_EQ(e.getJ(), 1000 * 600.0 * 600 * 600 / 12);
}

TEST(SheetpilingModel, CircularPileInertia) {
    Input in(5000, 12000, 500);
    osg::ref_ptr<xCircSecProp> c = new xCircSecProp;
    c->setRadius(300);
    c->computeProp();
    in.wall->section = c;
    in.data.soilLayers = {region(0, -20000)};
    xSheetpilingModel m;
    ASSERT_EQ(m.create_Stratigraphy(&in.data), DASTEL_OK);
    ASSERT_EQ(m.create_FemModel(&in.data), DASTEL_OK);
    EXPECT_DOUBLE_EQ(m.femData.elements[0].getJ(), std::numbers::pi * std::pow(300.0, 4) / 4);
}

// A region top 3 mm below the head snaps to 0 (tolerance step/100); a water table at -4000
// splits the layer above the excavation into a dry and a submerged part (angle 0).
TEST(SheetpilingModel, SnapAndWaterTable) {
    Input in(5000, 12000, 500);
    in.data.soilLayers = {region(-3, -20000, 0.2)};
    in.data.waterTable.setIsDefined(true);
    in.data.waterTable.setLivelloMonte(-4000);
    xSheetpilingModel m;
    ASSERT_EQ(m.create_Stratigraphy(&in.data), DASTEL_OK);
    EXPECT_EQ(spans(m), (std::vector<std::pair<double, double>>{
                            {0, 4000}, {4000, 5000}, {5000, 12000}, {12000, 20000}}));
    EXPECT_FALSE(m.layers[0].getUnderWater());
    EXPECT_EQ(m.layers[0].getAngle(), 0.2);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_TRUE(m.layers[i].getUnderWater()) << i;
        EXPECT_EQ(m.layers[i].getAngle(), 0.2) << i; // the pieces under water too
    }
    // An undefined water table splits nothing (it is still a snap level).
    Input dry(5000, 12000, 500);
    dry.data.soilLayers = {region(0, -20000)};
    dry.data.waterTable.setLivelloMonte(-4000);
    xSheetpilingModel md;
    ASSERT_EQ(md.create_Stratigraphy(&dry.data), DASTEL_OK);
    EXPECT_EQ(md.layers.size(), 3u);
}

// Ground 2000 mm below the wall head: a node at the ground level (the earth pressure starts
// there), so the first element reaches from the head to the ground and the next ones follow
// the ground's points; with water standing 500 mm above the ground a node at the water level
// too (the water pressure starts there). Lengths are the distances of the nodes. An anchor
// above the ground splits the wall there and adds no level to the soil layers.
TEST(SheetpilingModel, GroundBelowTheWallHead) {
    struct Case {
        const char* what;
        bool water;
        std::vector<double> top; // the first node depths
    };
    const Case cases[] = {{"dry", false, {0, 2000, 2500, 3000}},
                          {"water above the ground", true, {0, 1500, 2000, 2500}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input in(5000, 12000, 500);
        in.data.soilLayers = {region(-2000, -20000)};
        if (c.water) {
            in.data.waterTable.setIsDefined(true);
            in.data.waterTable.setLivelloMonte(-1500);
            in.data.waterTable.setLivelloValle(-1e99);
        }
        xSheetpilingModel m;
        ASSERT_EQ(m.create_Stratigraphy(&in.data), DASTEL_OK);
        ASSERT_EQ(m.create_FemModel(&in.data), DASTEL_OK);
        for (std::size_t i = 0; i < c.top.size(); ++i)
            EXPECT_EQ(m.femData.nodes[i].y, c.top[i]) << i;
        EXPECT_EQ(m.femData.elements[0].getL(), c.top[1]);
        for (const xElemData& e : m.femData.elements)
            EXPECT_DOUBLE_EQ(e.getL(), m.femData.nodes[static_cast<std::size_t>(e.getEndNode())].y -
                                           m.femData.nodes[static_cast<std::size_t>(e.getStartNode())].y);
        // The ground node is node 1 (dry) or 2 (water above it); the excavation 5000 = 2000 + 6 · 500.
        const int ground = c.water ? 2 : 1;
        EXPECT_EQ(m.femData.nodes[static_cast<std::size_t>(ground)].y, 2000);
        EXPECT_EQ(m.femData.getJtsoil(), ground + 6);
        const std::size_t before = m.layers.front().levels.size();
        m.splitBeam(0, 700);
        EXPECT_EQ(m.femData.nodes[1].y, 700);
        EXPECT_EQ(m.layers.front().levels.size(), before);
        EXPECT_EQ(m.layers.front().levels.front(), 2000);
    }
}

// Anchor stiffness: k = (pi d²/4 · n · Ea / Lf) / P, split by the angle; forceFactor P/n.
TEST(SheetpilingModel, AnchorStiffness) {
    Input in(5000, 12000, 500);
    in.data.soilLayers = {region(0, -20000)};
    xAnchor a;
    a.headDepth = 2000;
    a.setcableDiam(20);
    a.setNumber(2);
    a.setFreeLength(10000);
    a.material.setElasticityModulus(210000);
    a.anchorFlag = true;
    xAnchor inclined = a;
    inclined.headDepth = 1100; // between two nodes
    inclined.setAngleRad(0.3);
    xAnchor none = a;
    none.setNumber(0);
    in.data.anchors = {a, inclined, none};
    xSheetpilingModel m;
    ASSERT_EQ(m.create_Stratigraphy(&in.data), DASTEL_OK);
    ASSERT_EQ(m.create_FemModel(&in.data), DASTEL_OK);
    ASSERT_EQ(m.femAnchors.size(), 3u);
    const double k = (400 * std::numbers::pi * 0.25 * 2 * 210000 / 10000) / 4;
    const info_Fem_anchor& f = m.femAnchors[0];
    EXPECT_DOUBLE_EQ(f.kyy, k);
    EXPECT_EQ(f.kxx, 0.0);
    EXPECT_EQ(f.kxy, 0.0);
    EXPECT_EQ(f.forceFactor, 2.0);
    EXPECT_EQ(f.y, -2000);
    EXPECT_EQ(f.index, 0);
    EXPECT_TRUE(f.anchorFlag);
    EXPECT_EQ(m.femData.nodes[static_cast<std::size_t>(f.node)].y, 2000);
    const info_Fem_anchor& g = m.femAnchors[1];
    EXPECT_DOUBLE_EQ(g.kxx, k * std::pow(std::sin(0.3), 2));
    EXPECT_DOUBLE_EQ(g.kxy, k * std::sin(0.3) * std::cos(0.3));
    EXPECT_DOUBLE_EQ(g.kxx + g.kyy, k);
    EXPECT_EQ(m.femData.nodes[static_cast<std::size_t>(g.node)].y, 1100);
    EXPECT_DOUBLE_EQ(g.get_Force(1.0, 2.0), -(std::sin(0.3) + 2 * std::cos(0.3)) * k * 2);
    EXPECT_EQ(m.femAnchors[2].forceFactor, 1.0);
    EXPECT_EQ(m.femAnchors[2].kyy, 0.0);

    // A zero free length or a wall of no piles is an input error, never an infinite stiffness.
    for (int c = 0; c < 2; ++c) {
        Input bad(5000, 12000, 500);
        bad.data.soilLayers = {region(0, -20000)};
        bad.data.anchors = {a};
        if (c == 0)
            bad.data.anchors[0].setFreeLength(0);
        else
            bad.wall->set_NumPiles(0);
        xSheetpilingModel mb;
        ASSERT_EQ(mb.create_Stratigraphy(&bad.data), DASTEL_OK);
        EXPECT_EQ(mb.create_FemModel(&bad.data),
                  c == 0 ? DASTEL_ERR_ANCHOR_FREE_LENGTH_ZERO : DASTEL_ERR_NO_PILES);
    }
}

// Constraints and springs: the node at the position gets the values (the vertical one
// negated); a position between nodes splits its element, shifting the later map keys and
// keeping the layers' points one to one with the nodes; below the toe nothing happens.
TEST(SheetpilingModel, ConstraintsAndSplitBeam) {
    Input in(5000, 12000, 500);
    in.data.soilLayers = {region(0, -20000)};
    xConstraint toe;
    toe.setPosition(12000);
    toe.vertical.setActive(true);
    toe.vertical.setValue(1.5);
    toe.horizontal.setActive(true);
    xConstraint below;
    below.setPosition(15000);
    below.rotation.setActive(true);
    in.data.restriction.constraints = {toe, below};
    xConstraint spring;
    spring.setPosition(3000);
    spring.horizontal.setActive(true);
    spring.horizontal.setValue(2e4);
    in.data.restriction.springs = {spring, spring};
    xSheetpilingModel m;
    ASSERT_EQ(m.create_Stratigraphy(&in.data), DASTEL_OK);
    ASSERT_EQ(m.create_FemModel(&in.data), DASTEL_OK);
    EXPECT_EQ(m.femData.prescribedDisp[0], (std::map<int, double>{{24, -1.5}}));
    EXPECT_EQ(m.femData.prescribedDisp[1], (std::map<int, double>{{24, 0.0}}));
    EXPECT_TRUE(m.femData.prescribedDisp[2].empty()); // below the toe
    EXPECT_EQ(m.femData.addedSprings[1], (std::map<int, double>{{6, 4e4}}));

    // After the build: a position strictly between nodes 2 (1000) and 3 (1500).
    xConstraint mid;
    mid.setPosition(1250);
    mid.rotation.setActive(true);
    mid.rotation.setValue(0.01);
    std::size_t points = 0;
    for (const xSoilLayer& l : m.layers)
        points += l.levels.size();
    m.applyConstraints(0, mid);
    ASSERT_EQ(m.femData.nodes.size(), 26u);
    EXPECT_EQ(m.femData.nodes[3].y, 1250);
    EXPECT_EQ(m.femData.elements[2].getL(), 250);
    EXPECT_EQ(m.femData.elements[3].getL(), 250);
    EXPECT_EQ(m.femData.elements[3].getStartNode(), 3);
    EXPECT_EQ(m.femData.elements[3].getEndNode(), 4);
    EXPECT_EQ(m.femData.elements.back().getEndNode(), 25);
    EXPECT_EQ(m.femData.prescribedDisp[0], (std::map<int, double>{{25, -1.5}}));
    EXPECT_EQ(m.femData.prescribedDisp[2], (std::map<int, double>{{3, 0.01}}));
    EXPECT_EQ(m.femData.addedSprings[1], (std::map<int, double>{{7, 4e4}}));
    std::size_t after = 0;
    for (const xSoilLayer& l : m.layers)
        after += l.levels.size();
    EXPECT_EQ(after, points + 1);
    EXPECT_EQ(m.layers[0].levels[3], 1250);
    double total = 0;
    for (const xElemData& e : m.femData.elements)
        total += e.getL();
    EXPECT_DOUBLE_EQ(total, 12000);
    // An existing node splits nothing.
    m.applyConstraints(1, spring);
    EXPECT_EQ(m.femData.nodes.size(), 26u);
    EXPECT_EQ(m.findFemNode(0, 1250), 3);
    EXPECT_EQ(m.findFemNode(0, 1251), -1);
}

// Depths that need a node closer than the level tolerance (a hundredth of the spring step,
// 5 mm here) are one depth: excavation 5000, toe 12000, step 500. The water in front just
// below the excavation level, anchors and constraints a hair from a node, the water behind
// just below the excavation: each merged depth keeps the node of the excavation (or of the
// first), every object that asked for it sits on that node, and no element is shorter than
// the tolerance. 5 mm or more away, a depth gets a node of its own.
TEST(SheetpilingModel, CloseLevelsAreOneLevel) {
    auto anchorAt = [](double depth) {
        xAnchor a;
        a.headDepth = depth;
        a.setcableDiam(20);
        a.setFreeLength(10000);
        a.material.setElasticityModulus(210000);
        return a;
    };
    auto constraintAt = [](double depth) {
        xConstraint c;
        c.setPosition(depth);
        c.horizontal.setActive(true);
        c.horizontal.setValue(1e4);
        return c;
    };
    struct Case {
        const char* what;
        std::function<void(xSheetpilingData&)> set;
        std::size_t nodes; // 25 with the nodes every 500 mm only
    };
    const Case cases[] = {
        {"water in front 5e-7 mm below the excavation",
         [](xSheetpilingData& d) { d.waterTable.setLivelloValle(-5000.0000005); }, 25},
        {"water in front 0.01 mm below", [](xSheetpilingData& d) { d.waterTable.setLivelloValle(-5000.01); },
         25},
        {"water in front 4.99 mm below", [](xSheetpilingData& d) { d.waterTable.setLivelloValle(-5004.99); },
         25},
        {"water in front 5 mm below", [](xSheetpilingData& d) { d.waterTable.setLivelloValle(-5005); }, 26},
        {"water in front 0.01 mm above", [](xSheetpilingData& d) { d.waterTable.setLivelloValle(-4999.99); },
         25},
        {"two anchors 0.01 mm apart",
         [&](xSheetpilingData& d) {
             d.anchors = {anchorAt(2000), anchorAt(2000.01)};
         },
         25},
        {"two anchors 1 mm apart between nodes",
         [&](xSheetpilingData& d) {
             d.anchors = {anchorAt(2200), anchorAt(2201)};
         },
         26},
        {"an anchor and a spring support 1e-7 mm apart",
         [&](xSheetpilingData& d) {
             d.anchors = {anchorAt(3000)};
             d.restriction.springs = {constraintAt(3000.0000001)};
         },
         25},
        {"water behind 0.01 mm below the excavation",
         [](xSheetpilingData& d) { d.waterTable.setLivelloMonte(-5000.01); }, 25},
        {"an anchor 1 mm below the head", [&](xSheetpilingData& d) { d.anchors = {anchorAt(1)}; }, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input in(5000, 12000, 500);
        in.data.soilLayers = {region(0, -20000)};
        in.data.waterTable.setIsDefined(true);
        in.data.waterTable.setLivelloMonte(-1e7);
        in.data.waterTable.setLivelloValle(-1e7);
        c.set(in.data);
        xSheetpilingModel m;
        ASSERT_EQ(m.create_Stratigraphy(&in.data), DASTEL_OK);
        ASSERT_EQ(m.create_FemModel(&in.data), DASTEL_OK);
        EXPECT_EQ(m.femData.nodes.size(), c.nodes);
        EXPECT_EQ(m.femData.nodes[static_cast<std::size_t>(m.femData.getJtsoil())].y, 5000);
        EXPECT_EQ(m.femData.getDembin(), 7000);
        EXPECT_DOUBLE_EQ(m.femData.nodes.back().y, 12000);
        for (const xElemData& e : m.femData.elements)
            EXPECT_GE(e.getL(), 5.0);
        // The layers split at the excavation level, and the one below it is under the water
        // behind when that lies within the tolerance of it.
        bool atExcavation = false;
        for (const xSoilLayer& l : m.layers)
            if (l.getDepth() == 5000) {
                atExcavation = true;
                EXPECT_EQ(l.getUnderWater(), in.data.waterTable.getLivelloMonte() > -5010);
            }
        EXPECT_TRUE(atExcavation);
        // Anchors and springs on the nodes merged for them: all of them on one node.
        std::vector<int> held;
        for (const info_Fem_anchor& f : m.femAnchors)
            held.push_back(f.node);
        for (const auto& [n, v] : m.femData.addedSprings[1])
            held.push_back(n);
        if (!held.empty() && c.nodes == 25) {
            for (int n : held)
                EXPECT_EQ(n, held.front());
            EXPECT_NEAR(m.femData.nodes[static_cast<std::size_t>(held.front())].y, -m.femAnchors.front().y,
                        5.0);
        }
    }
}

// The soil regions make the same stratigraphy listed top-down or bottom-up: a sand over a
// clay, both cut at the excavation and the toe.
TEST(SheetpilingModel, RegionsInAnyOrder) {
    auto layersOf = [](std::vector<xBoundSoilLayer> regions) {
        Input in(5000, 12000, 500);
        in.data.soilLayers = std::move(regions);
        xSheetpilingModel m;
        EXPECT_EQ(m.create_Stratigraphy(&in.data), DASTEL_OK);
        EXPECT_EQ(m.create_FemModel(&in.data), DASTEL_OK);
        return m;
    };
    xBoundSoilLayer sand = region(0, -7000, 0.1), clay = region(-7000, -20000);
    sand.soil.setUnitWeight(1.8e-5);
    clay.soil.setUnitWeight(2.1e-5);
    const xSheetpilingModel a = layersOf({sand, clay}), b = layersOf({clay, sand});
    const std::vector<std::pair<double, double>> expected = {
        {0, 5000}, {5000, 7000}, {7000, 12000}, {12000, 20000}};
    EXPECT_EQ(spans(a), expected);
    EXPECT_EQ(spans(b), expected);
    for (std::size_t i = 0; i < b.layers.size(); ++i) {
        EXPECT_EQ(b.layers[i].soil.getUnitWeight(), i < 2 ? 1.8e-5 : 2.1e-5) << i;
        // Both pieces of the sloping sand (split at the excavation) keep its angle.
        EXPECT_EQ(b.layers[i].getAngle(), i < 2 ? 0.1 : 0.0) << i;
        EXPECT_EQ(b.layers[i].levels, a.layers[i].levels) << i;
    }
    EXPECT_EQ(b.femData.nodes.size(), a.femData.nodes.size());
    EXPECT_EQ(b.femData.getJtsoil(), a.femData.getJtsoil());
}

TEST(SheetpilingModel, BuildErrors) {
    // A region that the wall's vertical does not cross.
    Input in(5000, 12000, 500);
    in.data.soilLayers = {region(0, -20000), region(0, -20000, 0, 100, 200)};
    xSheetpilingModel m;
    EXPECT_EQ(m.create_Stratigraphy(&in.data), DASTEL_ERR_NO_LAYER_INTERSECTION);
    EXPECT_EQ(m.layers.size(), 3u); // the first region's layers stay

    // No wall; no section; no node at the excavation depth (below the toe).
    xSheetpilingData empty;
    xSheetpilingModel m2;
    EXPECT_EQ(m2.create_FemModel(&empty), DASTEL_ERR_NO_PILE_WALL);
    Input noSection(5000, 12000, 500);
    noSection.wall->section = nullptr;
    EXPECT_EQ(m2.create_FemModel(&noSection.data), DASTEL_ERR_SECTION_INVALID);
    Input deep(15000, 12000, 500);
    deep.data.soilLayers = {region(0, -20000)};
    xSheetpilingModel m3;
    ASSERT_EQ(m3.create_Stratigraphy(&deep.data), DASTEL_OK);
    EXPECT_EQ(m3.create_FemModel(&deep.data), DASTEL_ERR_EXCAVATION_NODE_NOT_FOUND);
}

// The probe through a shared vertex of two edges gives one crossing; an edge along the probe
// is skipped; crossings come sorted along the segment.
TEST(SheetpilingModel, ProbeCrossings) {
    using V = arma::Col<double>::fixed<2>;
    const V p1 = {0.1, 1e7}, p2 = {0.1, -1e7};
    const xBoundSoilLayer::Polygon diamond = {{0.1, 0}, {1000, -500}, {0.1, -1000}, {-1000, -500}, {0.1, 0}};
    std::vector<EdgeCrossing> out;
    dastel::intersectSegmentRegion(p1, p2, {diamond}, out, 1e-8, 1e-4);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0].point(1), 0.0, 1e-6);
    EXPECT_NEAR(out[1].point(1), -1000.0, 1e-6);
    const xBoundSoilLayer::Polygon along = {{0.1, 0}, {0.1, -1000}, {500, -1000}};
    dastel::intersectSegmentPolygon(p1, p2, along, out, 1e-8);
    ASSERT_EQ(out.size(), 1u); // only the edge that leaves the probe
    EXPECT_NEAR(out[0].point(1), -1000.0, 1e-6);
    EXPECT_TRUE(dastel::segmentsParallel(p1, p2, V{5, 0}, V{5, 7}, 1e-8));
    EXPECT_FALSE(dastel::segmentsParallel(p1, p2, V{0, 0}, V{1, 1}, 1e-8));
}

// The pieces fit: the spring laws sit on the nodes from the excavation level to the toe, and
// the wall, held axially at its toe, is solved on them under its earth pressure.
TEST(SheetpilingModel, SpringsSitOnTheNodes) {
    Input in(5000, 12000, 500);
    in.data.soilLayers = {region(0, -20000)};
    in.data.soilLayers[0].soil.set_InternalFriction(0.5);
    xConstraint toe;
    toe.setPosition(12000);
    toe.vertical.setActive(true);
    in.data.restriction.constraints = {toe};
    xSheetpilingModel m;
    ASSERT_EQ(m.create_Stratigraphy(&in.data), DASTEL_OK);
    ASSERT_EQ(m.create_FemModel(&in.data), DASTEL_OK);
    xSubgradeReactionModulus springs;
    ASSERT_EQ(springs.compute_SkSpring(m.femData.getJtsoil(), FORMUL_COULOMB, 0.0, {xSpringInterval()},
                                       GEO_FACTOR_RESISTANCE, std::vector<GeoCombFactor>(6), m.layers, 5000,
                                       12000, 1000, 25.4),
              DASTEL_OK);
    ASSERT_EQ(springs.moduli.size(), 15u);
    for (const auto& [node, law] : springs.moduli)
        EXPECT_DOUBLE_EQ(law.position, m.femData.nodes[static_cast<std::size_t>(node)].y);
    EXPECT_EQ(springs.moduli.rbegin()->first, 24);

    xFemLoadCond load("push");
    for (int e = 0; e < m.femData.getJtsoil(); ++e)
        load.elementLoads[e] = PressAtEnds(-10.0, -10.0);
    xFemSolver solver;
    xFemSolverOptions options;
    xCombRes r;
    ASSERT_EQ(solver.solve(options, m.femAnchors, m.femData, springs.moduli, {load}, r, 1000), DASTEL_OK);
    double soil = 0;
    for (const auto& [node, f] : r.springForces)
        soil += f[1];
    EXPECT_NEAR(soil, 10.0 * 5000, 1e-6 * 5e4); // the springs take the whole push
}

} // namespace
