#pragma once
// Materials and settings shared by the reinforced-concrete design tests.

#include "engine/wall/model/xMaterialProps.h"
#include "engine/wall/model/xReinforcementSettings.h"

#include <osg/ref_ptr>

namespace rcdesign_test {

// Rck 30, αcc 0.85, γc 1.5 (fcd = 0.83·30·0.85/1.5 = 14.11); Fyk 450, γs 1.15
// (fyd = 391.304); εc2 0.002, εcu 0.0035; K = 1, so perfectly plastic bars.
inline xMaterialProps materials() {
    xMaterialProps m;
    m.concrete.setRck(30.0);
    m.concrete.setAlfaCC(0.85);
    m.concrete.setGammaC(1.5);
    m.steel.setFyk(450.0);
    m.steel.setGammaS(1.15);
    m.steel.setEs(210000.0);
    m.steel.setK(1.0);
    return m;
}

// Stirrup rules: legs of diameter d, spacing from maxStep down to minStep by incr.
inline xBracketSettings stirrupRules(double d, int legs, double minStep, double maxStep, double incr) {
    xBracketSettings s;
    s.bar.diameter = d;
    s.bar.nBars = 1;
    s.setNArms(legs);
    s.setMinStep(minStep);
    s.setMaxStep(maxStep);
    s.setStepIncr(incr);
    return s;
}

// Rectangular settings: cover 40, bars Ø20, one bar a step, 0.1 % minimum and 4 % maximum on
// each face, stirrups 2Ø8 from 300 down to 100 by 50.
inline osg::ref_ptr<xRectReinfSettings> rectSettings() {
    osg::ref_ptr<xRectReinfSettings> s = new xRectReinfSettings;
    s->materials = materials();
    s->setCover(40.0);
    s->setBarDiam(20.0);
    s->setStep(1);
    s->percMinValle = s->percMinMonte = 0.1;
    s->percMaxValle = s->percMaxMonte = 4.0;
    s->bracketSettings = stirrupRules(8.0, 2, 100.0, 300.0, 50.0);
    return s;
}

inline osg::ref_ptr<xCircularReinfSettings> circSettings() {
    osg::ref_ptr<xCircularReinfSettings> s = new xCircularReinfSettings;
    s->materials = materials();
    s->setCover(50.0);
    s->setBarDiam(20.0);
    s->setStep(1);
    s->percMinArmCls = 0.3;
    s->percMaxArmCls = 4.0;
    s->bracketSettings = stirrupRules(8.0, 4, 100.0, 300.0, 50.0);
    return s;
}

} // namespace rcdesign_test
