#pragma once
// A calculation whose results are built by hand in the engine's units (mm, N, N·mm): one
// combination with three earth-pressure layers, one load condition with two loads, a water layer,
// the wall's seven diagrams, two anchors and one global-stability result over the document's
// centre grid. The document is the check document of the pile-wall plug-in (a wall of piles and a
// selected calculation), with a load condition, two loads and two anchors added.

#include "plugins/Tolvar/tests/TolvarCheckDocument.h"

#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/checks/xSlopeStability.h"
#include "family/model/mCaricoGroup.h"
#include "family/model/mLoadConditionGroup.h"

#include <utility>
#include <vector>

namespace virrel_test {

using Points = std::vector<std::pair<double, double>>;

// A pressure diagram on the wall axis from `top` down by `thickness` (mm), its resultant computed.
inline xLayerPress layerPress(double top, double thickness, const Points& points) {
    xLayerPress layer;
    layer.startPoint = xPoint2d(0.0, -top);
    layer.endPoint = xPoint2d(0.0, -(top + thickness));
    for (auto [x, y] : points)
        layer.points.emplace_back(x, y);
    layer.computeResultant(0.0);
    return layer;
}

inline xDiagram diagram(xPoint2d start, xPoint2d end, const Points& points) {
    xDiagram d;
    d.start = start;
    d.end = end;
    for (auto [x, y] : points)
        d.points.emplace_back(x, y);
    return d;
}

class DiagramsDocument : public tolvar_test::CheckDocument {
public:
    DiagramsDocument() {
        wall->updateGeometry(true);
        condition = add<mLoadConditionGroup>(conditions, "G");
        load1 = add<mCaricoGroup>(conditions, "q1");
        load2 = add<mCaricoGroup>(conditions, "q2");
        otherLoad = add<mCaricoGroup>(conditions, "q3");
        anchor1 = addAnchor(nullptr, nullptr);
        anchor1->set_name("A1");
        anchor2 = addAnchor(nullptr, nullptr);
        anchor2->set_name("A2");
        fillResults();
    }

    void TestBody() override {}

    void fillResults() {
        xCombResults c;
        c.setcombIndex(0);
        c.setCombName("rara");
        // Earth pressure: 0-2 m, 2-4 m, 4-5 m; the third carries almost nothing.
        c.earthPress.layerPress = {layerPress(0, 2000, {{0, 0.0}, {1000, 5.0}, {2000, 10.0}}),
                                   layerPress(2000, 2000, {{0, 12.0}, {2000, 20.0}}),
                                   layerPress(4000, 1000, {{0, 1e-7}, {1000, 1e-7}})};
        c.hydroPress.layerPress = {layerPress(1000, 3000, {{0, 0.0}, {3000, 24.0}})};
        xLoadCondPress conditionPress;
        conditionPress.setObjectID(condition->getUniqueId(), "G");
        xLoadPress first, second;
        first.setObjectID(load1->getUniqueId(), "q1");
        first.layerPress = {layerPress(0, 2000, {{0, 3.0}, {2000, 3.0}}),
                            layerPress(2000, 2000, {{0, 2.0}, {2000, 1.0}})};
        second.setObjectID(load2->getUniqueId(), "q2");
        second.layerPress = {layerPress(0, 4000, {{0, 7.0}, {4000, 7.0}})};
        conditionPress.loadPress = {first, second};
        c.loadCondPress = {conditionPress};

        xFemResults& f = c.femResults;
        const xPoint2d head(0, 0), toe(0, -9000);
        f.axialDisp = diagram(head, toe, {{0, -0.5}, {4500, -0.2}, {9000, 0.0}});
        f.transDisp = diagram(head, toe, {{0, 12.0}, {4500, 3.0}, {9000, -0.4}});
        f.rotation = diagram(head, toe, {{0, 0.004}, {4500, 0.001}, {9000, 0.0}});
        f.soilReaction = diagram(xPoint2d(0, -4000), toe, {{0, 0.0}, {2500, -0.08}, {5000, 0.02}});
        f.axialForce = diagram(head, toe, {{0, 0.0}, {9000, -40000.0}});
        f.shear = diagram(head, toe, {{0, 0.0}, {4000, 38400.0}, {9000, 0.0}});
        f.moment = diagram(head, toe, {{0, 0.0}, {4000, 5.12e7}, {9000, 0.0}});
        AnchorSoll a, b;
        a.anchorId = anchor1->getUniqueId();
        b.anchorId = anchor2->getUniqueId();
        for (AnchorSoll* s : {&a, &b}) {
            s->N = diagram(xPoint2d(0, -1000), xPoint2d(5196, -4000), {{0, 150000.0}, {6000, 150000.0}});
            s->T = diagram(xPoint2d(0, -1000), xPoint2d(5196, -4000), {{0, 10.0}, {6000, 20.0}});
            s->M = diagram(xPoint2d(0, -1000), xPoint2d(5196, -4000), {{0, 0.0}, {6000, 0.0}});
        }
        f.anchors = {a, b};

        xSheetpilingRes& results = calculation->getCalcResults();
        results.combinations = {c};

        // The global stability of combination 0 over the document's grid.
        grid->set_orig(osg::Vec2d(-2.0, 1.0));
        grid->set_step(1.0);
        grid->set_nxsteps(2);
        grid->set_nysteps(2);
        xSlopeStability slope;
        slope.setCheckID(-1, 0, "rara");
        for (int j = 0; j <= 2; ++j)
            for (int i = 0; i <= 2; ++i)
                slope.get_gridPointRes().emplace_back(0.0, 0.0,
                                                      xPoint2d((-2.0 + i) * 1000.0, (1.0 + j) * 1000.0),
                                                      1.2 + 0.1 * (i + 3 * j), 8000.0);
        calculation->getUlsCheckRes().slope.results = {slope};
        calculation->set_isValid(true);
    }

    mLoadConditionGroup* condition = nullptr;
    mCaricoGroup* load1 = nullptr;
    mCaricoGroup* load2 = nullptr;
    mCaricoGroup* otherLoad = nullptr;
    pAnchorGroup* anchor1 = nullptr;
    pAnchorGroup* anchor2 = nullptr;
};

} // namespace virrel_test
