// The spring iterations of one combination for a 20 m wall with nodes every 50 mm (1203
// degrees of freedom), solved with the band LU and with the dense LU.

#include "engine/wall/analysis/xEarthPress.h"
#include "engine/wall/analysis/xFemSolver.h"
#include "engine/wall/analysis/xSubgradeReactionModulus.h"

#include "FemTestSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

struct Wall {
    xFemData fem;
    std::map<int, NodeModulus> moduli;
    std::vector<info_Fem_anchor> anchors;
    std::vector<xFemLoadCond> loads;
};

xSoilLayer soilLayer(double depth, double thickness, double gamma, double phiDeg) {
    xSoilLayer l;
    l.setDepth(depth);
    l.setThickness(thickness);
    l.setStepSize(50.0);
    l.soil.setUnitWeight(gamma);
    l.soil.set_InternalFriction(phiDeg * std::numbers::pi / 180);
    l.soil.setInterfaceFriction(phiDeg * std::numbers::pi / 270);
    l.discretize();
    return l;
}

// Excavation 8 m, toe 20 m, one anchor at 2 m, active earth pressure above the excavation.
Wall makeWall() {
    const double D = 8000, L = 20000, s = 1000;
    const std::vector<xSoilLayer> layers = {soilLayer(0, D, 1.9e-5, 30), soilLayer(D, L - D, 2e-5, 32),
                                            soilLayer(L, 10000, 2e-5, 32)};
    Wall w;
    const int n = static_cast<int>(L / 50);
    w.fem = dastel::testing::uniformBeam(n, 50, 30000, 1000 * 800, 1000 * 800.0 * 800 * 800 / 12);
    const int jt = static_cast<int>(D / 50);
    w.fem.setJtsoil(jt);
    w.fem.setDembin(L - D);
    w.fem.prescribedDisp[0][n] = 0.0;

    xSubgradeReactionModulus springs;
    springs.compute_SkSpring(jt, FORMUL_COULOMB, 0.0, {xSpringInterval()}, GEO_FACTOR_RESISTANCE,
                             std::vector<GeoCombFactor>(6), layers, D, L, s, 25.4);
    w.moduli = springs.moduli;

    info_Fem_anchor a;
    a.node = 40;
    const double alpha = 20 * std::numbers::pi / 180, k = 2.0e4;
    a.cosA = std::cos(alpha);
    a.sinA = std::sin(alpha);
    a.kxx = k * a.sinA * a.sinA;
    a.kyy = k * a.cosA * a.cosA;
    a.kxy = k * a.sinA * a.cosA;
    w.anchors = {a};

    xEarthPress earth;
    earth.computeActiveEarthPress(GEO_FACTOR_ACTION, std::vector<GeoCombFactor>(6), 1.0, FORMUL_COULOMB, 0.0,
                                  layers, {0.0, 0.0}, D, s);
    xFemLoadCond cond("Permanenti geotecniche");
    int e = 0;
    for (const xLayerPress& p : earth.layerPress)
        for (std::size_t i = 1; i < p.points.size(); ++i, ++e)
            cond.elementLoads[e] = PressAtEnds(-p.points[i - 1].y, -p.points[i].y);
    w.loads = {cond};
    return w;
}

void springIterations(benchmark::State& state, xFemSolver::SolveMethod method) {
    const Wall w = makeWall();
    int solutions = 0;
    for (auto _ : state) {
        xFemSolver solver;
        solver.setSolveMethod(method);
        xFemSolverOptions options;
        xCombRes result;
        if (solver.solve(options, w.anchors, w.fem, w.moduli, w.loads, result, 1000) != DASTEL_OK) {
            state.SkipWithError("the solve failed");
            return;
        }
        solutions = solver.getSolutionCount();
        benchmark::DoNotOptimize(result.displacements.data());
    }
    state.counters["linear_solutions"] = solutions;
    state.counters["dof"] = 3.0 * static_cast<double>(w.fem.nodes.size());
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

BENCHMARK_MAIN();
