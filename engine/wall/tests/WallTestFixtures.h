#pragma once
// The cantilever wall in dry sand that the solver, check and calculation tests compute.

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/driver/xSolver.h"
#include "engine/wall/model/xReinforcementSettings.h"

#include <numbers>
#include <string>

namespace walltest {

// Dry sand: unit weight (N/mm³) and friction angle.
inline constexpr double sandGamma = 1.8e-5;
inline constexpr double sandPhi = 30 * std::numbers::pi / 180;
// The wall: retained height and pile spacing (mm), panel elasticity modulus (N/mm²).
inline constexpr double wallH = 4000, wallSpacing = 1000, wallE = 30000;

// Sizes a combination's factors and actions and switches on the geotechnical permanent
// action (the soil's own weight) at factor 1.
inline void addSoilWeight(xLoadComb& comb) {
    comb.geoFactors.resize(6);
    comb.actions.resize(3);
    comb.actions[1].set("Permanenti geotecniche", true, 1.0, 1.0);
}

// A cantilever of ten 1000 × 600 panels (E 30000 N/mm², id 42) at spacing 1000, of the given
// length, retaining wallH of dry sand with the ground at the wall head: one soil, Rankine
// pressures both sides (no wall friction), springs limited by the passive pressure, at most
// 200 iterations. Adds `combinations` combinations "A", "B", … carrying only the soil weight
// (see addSoilWeight) and no checks.
inline xSolver sandWall(double length, int combinations = 1) {
    xSolver solver;
    xSheetpilingData& data = solver.data;
    osg::ref_ptr<xPile_Sheetpiling> wall = new xPile_Sheetpiling;
    wall->setDepth(wallH);
    wall->setLength(length);
    wall->set_NumPiles(10);
    wall->setSpacing(wallSpacing);
    wall->setIdObj(42);
    wall->material.setElasticityModulus(wallE);
    osg::ref_ptr<xRectSecProp> section = new xRectSecProp;
    section->setWidth(1000);
    section->setDepth(600);
    section->computeProp();
    wall->section = section;
    data.wall = wall;
    xBoundSoilLayer sand;
    sand.polygons.push_back({{-50000, 0}, {50000, 0}, {50000, -30000}, {-50000, -30000}, {-50000, 0}});
    sand.soil.setUnitWeight(sandGamma);
    sand.soil.set_InternalFriction(sandPhi);
    data.soilLayers = {sand};
    data.springIntervals = {xSpringInterval(0.0, 1.0, xSpringInterval::QLIM_PASSIVE, 1.0)};
    data.calcSettings.setStepMolle(100);
    data.calcSettings.setEpFormuls(false, FORMUL_RANKINE);
    for (int c = 0; c < combinations; ++c) {
        xLoadComb comb;
        comb.setCombName(std::string(1, static_cast<char>('A' + c)));
        comb.setcombIndex(c + 1);
        addSoilWeight(comb);
        data.loadCombs.push_back(comb);
    }
    solver.options.maxIterations = 200;
    return solver;
}

// Reinforcement rules of the walls the checks design: concrete Rck 30 (αcc 0.85, γc 1.5),
// steel fyk 450 (γs 1.15), cover 40, bars Ø20 added one at a time between 0.1 % and 4 % per
// face, two-legged Ø8 stirrups at 100 to 300 mm in steps of 50.
inline osg::ref_ptr<xRectReinfSettings> rcSettings() {
    osg::ref_ptr<xRectReinfSettings> r = new xRectReinfSettings;
    r->materials.concrete.setRck(30.0);
    r->materials.concrete.setAlfaCC(0.85);
    r->materials.concrete.setGammaC(1.5);
    r->materials.steel.setFyk(450.0);
    r->materials.steel.setGammaS(1.15);
    r->materials.steel.setEs(210000.0);
    r->materials.steel.setK(1.0);
    r->setCover(40.0);
    r->setBarDiam(20.0);
    r->setStep(1);
    r->percMinValle = r->percMinMonte = 0.1;
    r->percMaxValle = r->percMaxMonte = 4.0;
    r->bracketSettings.bar.diameter = 8.0;
    r->bracketSettings.bar.nBars = 1;
    r->bracketSettings.setNArms(2);
    r->bracketSettings.setMinStep(100.0);
    r->bracketSettings.setMaxStep(300.0);
    r->bracketSettings.setStepIncr(50.0);
    return r;
}

// The wall of a solver built by sandWall.
inline xPile_Sheetpiling& wallOf(xSolver& solver) {
    return dynamic_cast<xPile_Sheetpiling&>(*solver.data.wall);
}

} // namespace walltest
