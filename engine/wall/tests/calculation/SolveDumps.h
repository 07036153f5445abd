#pragma once
// The runs whose results the engine's tests keep: the benchmark wall (a 20 m sand wall with
// 20 combinations and its global stability), the same wall with water and an anchor, and the
// slope cases of the search tests. Each is written by the engine's binary serialisation to a
// dump, beside a text of its discrete outcomes (codes, messages, critical circles, counts) and
// its layout (the kind of every value in the order written), so that two builds can be
// compared value by value (compare_dumps.py) and a build against the stored references
// (dastel_results_unchanged). The benchmark times the same wall.

#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/driver/xSolver.h"

#include <vector>

namespace solve_dumps {

// The distance of the nodes of the benchmark wall, mm (--nodes).
extern double nodeDistance;

xSolver benchmarkWall();
xSolver wetWall();

struct Run {
    xSheetpilingRes results;
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    std::vector<xParaError> messages;
    xParaErrorsType code = PARAERR_NONE;
};

Run runOnce();

// With --nodes MM first, sets nodeDistance and removes the two arguments. Then, for
// --dump FILE, --dump-wet FILE or --dump-slopes FILE, writes that dump (FILE), its outcomes
// (FILE.txt) and its layout (FILE.layout) and gives the exit status; -1 when the arguments ask
// for no dump.
int dumpMain(int& argc, char**& argv);

} // namespace solve_dumps
