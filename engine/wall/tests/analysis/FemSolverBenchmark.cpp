// The spring iterations of one combination for a 20 m wall with nodes every 50 mm (1203
// degrees of freedom), solved with the band LU and with the dense LU. The model is built from
// its input as a calculation builds it.

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/analysis/xEarthPress.h"
#include "engine/wall/analysis/xFemSolver.h"
#include "engine/wall/analysis/xSheetpilingModel.h"
#include "engine/wall/analysis/xSubgradeReactionModulus.h"
#include "engine/wall/model/xSheetpilingData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// Input for the timed solve, filled once by makeWall: springIterations takes the anchors and the
// mesh from the model, and passes the spring moduli and the loads beside them.
struct Wall {
    xSheetpilingModel model;
    std::map<int, NodeModulus> moduli;
    std::vector<xFemLoadCond> loads;
};

xBoundSoilLayer region(double top, double bottom, double gamma, double phiDeg) {
    xBoundSoilLayer r;
    // The ring is closed by repeating its first corner. Elevations are negative below the head, so
    // callers pass -D, whereas the wall, anchor and toe positions are positive depths.
    r.polygons.push_back({{-50000, top}, {50000, top}, {50000, bottom}, {-50000, bottom}, {-50000, top}});
    r.soil.setUnitWeight(gamma);
    r.soil.set_InternalFriction(phiDeg * std::numbers::pi / 180);
    // Dividing by 270 instead of 180 gives two thirds of the internal friction angle in radians:
    // 30° becomes 20°.
    r.soil.setInterfaceFriction(phiDeg * std::numbers::pi / 270);
    return r;
}

// A 1000 × 800 panel wall, excavation 8 m, toe 20 m, one anchor row at 2 m, the active earth
// pressure above the excavation, nodes every 50 mm.
Wall makeWall() {
    const double D = 8000, L = 20000, s = 1000;
    xSheetpilingData data;
    osg::ref_ptr<xPile_Sheetpiling> wall = new xPile_Sheetpiling;
    wall->setDepth(D);
    wall->setLength(L);
    wall->set_NumPiles(10);
    wall->setSpacing(s);
    wall->material.setElasticityModulus(30000);
    osg::ref_ptr<xRectSecProp> section = new xRectSecProp;
    section->setWidth(1000);
    section->setDepth(800);
    section->computeProp();
    wall->section = section;
    data.wall = wall;
    // A 50 mm step over 20000 mm gives 400 elements and 401 nodes, hence 3 · 401 = 1203 degrees of
    // freedom.
    data.calcSettings.setStepMolle(50);
    // The layers meet at -D, so the soil changes exactly at the excavation level.
    data.soilLayers = {region(0, -D, 1.9e-5, 30), region(-D, -30000, 2e-5, 32)};
    xAnchor anchor;
    anchor.headDepth = 2000;
    anchor.setcableDiam(40);
    anchor.setNumber(5);
    anchor.setFreeLength(12000);
    anchor.setAngleRad(20 * std::numbers::pi / 180);
    anchor.material.setElasticityModulus(200000);
    data.anchors = {anchor};
    xConstraint toe;
    toe.setPosition(L);
    toe.vertical.setActive(true);
    data.restriction.constraints = {toe};

    Wall w;
    // The benchmark's wall is valid by construction; the codes are not what it measures.
    (void)w.model.create_Stratigraphy(&data);
    (void)w.model.create_FemModel(&data);
    // Needs both model calls above, since it reads the layers and the first embedded node from
    // them.
    xSubgradeReactionModulus springs;
    (void)springs.compute_SkSpring(w.model.femData.getJtsoil(), FORMUL_COULOMB, 0.0, {xSpringInterval()},
                                   GEO_FACTOR_RESISTANCE, std::vector<GeoCombFactor>(6), w.model.layers, D, L,
                                   s, 25.4);
    w.moduli = springs.moduli;

    xEarthPress earth;
    (void)earth.computeActiveEarthPress(GEO_FACTOR_ACTION, std::vector<GeoCombFactor>(6), 1.0, FORMUL_COULOMB,
                                        0.0, w.model.layers, {0.0, 0.0}, D, s);
    xFemLoadCond cond("Permanenti geotecniche");
    // Runs on across the layers without a reset, because load keys are element numbers for the
    // whole wall: if the first layer has 3 points it fills elements 0 and 1, and the next layer
    // starts at 2. This relies on the points lying at consecutive nodes from the head down.
    int e = 0;
    for (const xLayerPress& p : earth.layerPress)
        for (std::size_t i = 1; i < p.points.size(); ++i, ++e)
            cond.elementLoads[e] = PressAtEnds(-p.points[i - 1].y, -p.points[i].y);
    w.loads = {cond};
    return w;
}

void springIterations(benchmark::State& state, xFemSolver::SolveMethod method) {
    // Built once outside the timed loop, so only solving is measured; const keeps each pass on the
    // same input.
    const Wall w = makeWall();
    int solutions = 0;
    for (auto _ : state) {
        // A fresh solver and result in each pass keep state from carrying over; their construction
        // is part of the measured time.
        xFemSolver solver;
        solver.setSolveMethod(method);
        xFemSolverOptions options;
        xCombRes result;
        // The last argument is the spacing and must equal s in makeWall, which the moduli were
        // computed with.
        if (solver.solve(options, w.model.femAnchors, w.model.femData, w.moduli, w.loads, result, 1000) !=
            DASTEL_OK) {
            state.SkipWithError("the solve failed");
            return;
        }
        // Overwritten in each pass; the input never changes, so the last count stands for the run.
        solutions = solver.getSolutionCount();
        benchmark::DoNotOptimize(result.displacements.data());
    }
    state.counters["linear_solutions"] = solutions;
    state.counters["dof"] = 3.0 * static_cast<double>(w.model.femData.nodes.size());
}

void BM_SpringIterationsBand(benchmark::State& state) {
    springIterations(state, xFemSolver::SolveMethod::band);
}

void BM_SpringIterationsDense(benchmark::State& state) {
    springIterations(state, xFemSolver::SolveMethod::dense);
}

BENCHMARK(BM_SpringIterationsBand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpringIterationsDense)->Unit(benchmark::kMillisecond);

} // namespace

// Defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
