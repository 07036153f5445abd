// The whole calculation of a 20 m wall with nodes every 50 mm, 20 combinations and the global
// stability searched over a 20 × 20 centre grid of 11 radii per centre, the analysis of the
// combinations alone, and that search alone. Run by hand, not by CTest. --nodes MM (before
// the benchmark's own options) sets the distance of the nodes; --dump FILE, --dump-wet FILE
// and --dump-slopes FILE write the dumps of SolveDumps.h instead, as dastel_solve_dumps does.

#include "SolveDumps.h"

#include "engine/wall/checks/xSlopeStability.h"

#include <benchmark/benchmark.h>

namespace {

using namespace solve_dumps;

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

} // namespace

int main(int argc, char** argv) {
    const int dumped = dumpMain(argc, argv);
    if (dumped >= 0)
        return dumped;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
