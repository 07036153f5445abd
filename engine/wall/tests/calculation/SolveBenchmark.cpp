// The whole calculation of a 20 m wall with nodes every 50 mm, 20 combinations and the global
// stability searched over a 20 × 20 centre grid of 11 radii per centre, the analysis of the
// combinations alone, and that search alone.
// Run by hand, not by CTest. With --dump FILE the program writes the results of one run
// (analysis, ultimate and serviceability limit states) to FILE instead, so that two builds
// can be compared.

#include "engine/wall/driver/xSolver.h"
#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/model/xStream.h"
#include "engine/wall/tests/WallTestFixtures.h"
#include "platform/kestrum/iStream.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// The sand wall of the calculation tests, 20 m long, excavated 4 m in front: the soil
// outline has the excavation step at the wall. Combinations with soil weight factors 1.00 to
// 1.38 and the soil strength factor 1.25 from the eleventh on; the wall, hydraulic,
// displacement and global-stability checks in each.
xSolver benchmarkWall() {
    xSolver solver = walltest::sandWall(20000, 20);
    xPile_Sheetpiling& wall = walltest::wallOf(solver);
    wall.material.setUnitWeight(2.5e-5);
    wall.checkSettings.reinfSettings = walltest::rcSettings();
    wall.checkSettings.setHeadDispLim(1e6);
    wall.checkSettings.setJtsDispLim(1e6);
    xSheetpilingData& data = solver.data;
    data.calcSettings.setStepMolle(50);
    xBoundSoilLayer& sand = data.soilLayers[0];
    sand.polygons = {{{-30000, -walltest::wallH},
                      {0, -walltest::wallH},
                      {0, 0},
                      {30000, 0},
                      {30000, -30000},
                      {-30000, -30000},
                      {-30000, -walltest::wallH}}};
    sand.soil.setCohesion(0.005);
    sand.soil.setSaturatedUnitWeight(2e-5);
    xSlopeStabilitySettings& slope = data.calcSettings.slopeSettings;
    slope.setFormulation(1);
    slope.setWidthstripe(500);
    slope.setStepradius(1000);
    slope.centersGrid.origin = {-8000, 1000};
    slope.centersGrid.setStep(800);
    slope.centersGrid.setXsteps(19);
    slope.centersGrid.setYsteps(19);
    slope.centersGrid.buildCentersGrid();
    for (xGridPoint& p : slope.centersGrid.points) {
        p.setMinRadius(p.centre(1) + 6000);
        p.setMaxRadius(p.centre(1) + 16500);
    }
    int c = 0;
    for (xLoadComb& comb : data.loadCombs) {
        comb.actions[0].set("Permanente strutturali", true, 1.0, 1.0);
        comb.actions[1].set("Permanenti geotecniche", true, 1.0 + 0.02 * c, 1.0 + 0.02 * c);
        if (c >= 10)
            for (GeoCombFactor& f : comb.geoFactors)
                f.resistanceFactor = 1.25;
        xLoadComb::initChecks(comb.checks);
        for (int t : {3, 5, 7, 8, 9})
            comb.checks[static_cast<pCheckTypes>(t)] = true;
        comb.ulsFactors[ULS_GLOBAL_STABILITY] = 1.1;
        ++c;
    }
    return solver;
}

struct Run {
    xSheetpilingRes results;
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    std::vector<xParaError> messages;
    xParaErrorsType code = PARAERR_NONE;
};

Run runOnce() {
    xSolver solver = benchmarkWall();
    Run r;
    r.code = solver.solve(r.results, r.uls, r.sls, r.messages);
    return r;
}

void BM_WholeRun(benchmark::State& state) {
    for (auto _ : state) {
        Run r = runOnce();
        if (r.code != PARAERR_NONE)
            state.SkipWithError(r.messages.empty() ? "failed" : r.messages[0].getText().c_str());
        benchmark::DoNotOptimize(r.uls.slope.results.data());
    }
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kMillisecond);

// The analysis of the combinations alone: stratigraphy, beam model, springs and FEM solutions.
void BM_Analysis(benchmark::State& state) {
    for (auto _ : state) {
        xSolver solver = benchmarkWall();
        xSheetpilingRes results;
        std::vector<xParaError> messages;
        if (solver.solveCombinations(results, messages) != PARAERR_NONE)
            state.SkipWithError("the analysis failed");
        benchmark::DoNotOptimize(results.combinations.data());
    }
}
BENCHMARK(BM_Analysis)->Unit(benchmark::kMillisecond);

void BM_SlopeSearch(benchmark::State& state) {
    const xSolver solver = benchmarkWall();
    for (auto _ : state) {
        xSlopeStabilityDesign design;
        std::vector<xParaError> messages;
        if (design.check(solver.data, messages) != DASTEL_OK)
            state.SkipWithError("the search failed");
        benchmark::DoNotOptimize(design.results.data());
    }
}
BENCHMARK(BM_SlopeSearch)->Unit(benchmark::kMillisecond);

int dump(const char* path) {
    Run r = runOnce();
    std::stringbuf buf;
    iOutStream out(&buf);
    outstream os(&out);
    os << static_cast<int>(r.code);
    r.results.pub_write(os);
    r.uls.pub_write(os);
    r.sls.pub_write(os);
    std::ofstream file(path, std::ios::binary);
    file << buf.str();
    std::cout << "code " << r.code << ", " << r.messages.size() << " messages";
    for (const xParaError& m : r.messages)
        std::cout << "\n  " << m.getText();
    std::cout << "\nslope sf min " << r.uls.slope.getSfMin(nullptr) << ", wall sf min "
              << r.uls.structural.bendShearRes.computeSfMin() << "\n";
    return file ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--dump") == 0)
        return dump(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
