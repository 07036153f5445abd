#pragma once
// The document of the diagrams panel tests: the check document of the pile-wall plug-in (a wall
// of piles and a selected calculation) with a soil layer in a stratigraphy, two load conditions
// ("G" with a uniform and a strip load on the soil layer, "Q" whose only load, a linear one, acts
// on the wall) and a scenario of four combinations, both conditions enabled in the first three
// and "G" switched off in the fourth. The calculation holds four combination results built by
// hand in the engine's units (mm, N, N·mm): two earth-pressure layers, the pressures of the two
// loads of "G", the wall's moment and shear; the global-stability check ran for the third
// combination only.

#include "plugins/Tolvar/tests/TolvarCheckDocument.h"

#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/checks/xSlopeStability.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "plugins/Quendo/mQuendoLoads.h"

#include <string>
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

class PanelDocument : public tolvar_test::CheckDocument {
public:
    PanelDocument() {
        osg::ref_ptr<mStratigrafiaGroup> stratigraphy = new mStratigrafiaGroup;
        stratigraphy->set_name("stratigrafia");
        layer->addObject(stratigraphy.get(), true);
        osg::ref_ptr<mStratoTerrenoGroup> s = new mStratoTerrenoGroup;
        s->set_name("sabbia");
        layer->addChildObject(stratigraphy.get(), s.get(), true);
        soil = s.get();

        conditionG = add<mLoadConditionGroup>(conditions, "G");
        conditionQ = add<mLoadConditionGroup>(conditions, "Q");
        uniform = addLoad<mCaricoUniformeGroup>("qu", conditionG, soil);
        strip = addLoad<mCaricoNastriformeGroup>("qs", conditionG, soil);
        wallLoad = addLoad<mCaricoLineareGroup>("ql", conditionQ, wall);

        pCombinationSet set;
        set.setCombinations({combination("SLU 1", COMB_NON_SEISMIC_SLU, false),
                             combination("SLU 2", COMB_NON_SEISMIC_SLU, false),
                             combination("SLU 3", COMB_NON_SEISMIC_SLU, false),
                             combination("SLU 4", COMB_NON_SEISMIC_SLU, false)});
        set.addCondition(conditionG);
        set.addCondition(conditionQ);
        set.getCombinations()[3].setConditionPartialFactors(conditionG->getUniqueId(), {false, 1.0, 1.0});
        scenario->set_combinations(set);

        fillResults();
    }

    void TestBody() override {}

    template <class T>
    T* addLoad(const std::string& name, mLoadConditionGroup* condition, mGeometricVolumeGroup* target) {
        osg::ref_ptr<T> load = new T;
        load->set_name(name);
        load->set_target(mGeometricVolumeObserver(target));
        load->set_loadcondition(mLoadConditionObserver(condition));
        layer->addChildObject(target, load.get(), true);
        return load.get();
    }

    void fillResults() {
        std::vector<xCombResults> combinations;
        for (int i = 0; i < 4; ++i) {
            xCombResults c;
            c.setcombIndex(i);
            c.setCombName("SLU " + std::to_string(i + 1));
            const double f = 1.0 + i;
            c.earthPress.layerPress = {layerPress(0, 3000, {{0, 0.0}, {1500, 5.0 * f}, {3000, 10.0 * f}}),
                                       layerPress(3000, 3000, {{0, 10.0 * f}, {3000, 30.0 * f}})};
            xLoadCondPress conditionPress;
            conditionPress.setObjectID(conditionG->getUniqueId(), "G");
            xLoadPress first, second;
            first.setObjectID(uniform->getUniqueId(), "qu");
            first.layerPress = {layerPress(0, 3000, {{0, 3.0}, {3000, 3.0}}),
                                layerPress(3000, 3000, {{0, 2.0}, {3000, 1.0}})};
            second.setObjectID(strip->getUniqueId(), "qs");
            second.layerPress = {layerPress(0, 6000, {{0, 7.0}, {6000, 7.0}})};
            conditionPress.loadPress = {first, second};
            c.loadCondPress = {conditionPress};

            xFemResults& fem = c.femResults;
            const xPoint2d head(0, 0), toe(0, -9000);
            fem.transDisp = diagram(head, toe, {{0, 12.0 * f}, {4500, 3.0}, {9000, -0.4}});
            fem.axialDisp = diagram(head, toe, {{0, -0.5}, {9000, 0.0}});
            fem.rotation = diagram(head, toe, {{0, 0.004}, {9000, 0.0}});
            fem.shear = diagram(head, toe, {{0, 0.0}, {4000, 38400.0 * f}, {9000, 0.0}});
            fem.moment = diagram(head, toe, {{0, 0.0}, {3000, 2.0e7 * f}, {6000, 5.12e7 * f}, {9000, 0.0}});
            fem.axialForce = diagram(head, toe, {{0, 0.0}, {9000, -40000.0}});
            combinations.push_back(c);
        }
        calculation->getCalcResults().combinations = combinations;

        grid->set_orig(osg::Vec2d(-2.0, 1.0));
        grid->set_step(1.0);
        grid->set_nxsteps(1);
        grid->set_nysteps(1);
        xSlopeStability slope;
        slope.setCheckID(-1, 2, "SLU 3");
        slope.get_gridPointRes() = {xGridPointResults(0, 0, xPoint2d(-2000.0, 1000.0), 1.25, 8000.0),
                                    xGridPointResults(0, 0, xPoint2d(-1000.0, 1000.0), 1.5, 8500.0),
                                    xGridPointResults(0, 0, xPoint2d(-2000.0, 2000.0), 1.75, 9000.0)};
        calculation->getUlsCheckRes().slope.results = {slope};
        calculation->set_isValid(true);
    }

    mStratoTerrenoGroup* soil = nullptr;
    mLoadConditionGroup* conditionG = nullptr;
    mLoadConditionGroup* conditionQ = nullptr;
    mCaricoUniformeGroup* uniform = nullptr;
    mCaricoNastriformeGroup* strip = nullptr;
    mCaricoLineareGroup* wallLoad = nullptr;
};

} // namespace virrel_test
