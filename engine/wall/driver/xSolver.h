#pragma once
// The driver of one wall calculation: the input, the wall model and the FEM options, the run
// over the load combinations and the application of the loads of one combination to the beam
// model. Depths are measured downwards from the wall head.

#include "dastel_export.h"

#include "engine/wall/analysis/xFemSolverOptions.h"
#include "engine/wall/analysis/xLoadPress.h"
#include "engine/wall/analysis/xSheetpilingModel.h"
#include "engine/wall/model/xFemData.h"
#include "engine/wall/model/xLoadComb.h"
#include "engine/wall/model/xLoads.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xSheetpilingData.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace dastel {

// Keeps a copy of the input of a run and puts it back when the run ends, however it ends.
class InputKeeper {
public:
    explicit InputKeeper(xSheetpilingData& data) : data(data), input(data) {}
    ~InputKeeper() { data = std::move(input); }
    InputKeeper(const InputKeeper&) = delete;
    InputKeeper& operator=(const InputKeeper&) = delete;

private:
    xSheetpilingData& data;
    xSheetpilingData input;
};

} // namespace dastel

class xCombResults;
class xServiceabilityLimitStates;
class xSheetpilingRes;
class xUltimateLimitStates;

// The driver of a run: fill data and options, run, read the outputs. A run works on a copy of
// data (it adds a support at the wall toe and reverses the vertical seismic coefficients) and
// builds its model afresh, so data are unchanged afterwards and a second run on the same solver
// gives the same results.
class DASTEL_EXPORT xSolver {
public:
    xSolver();
    // Not virtual: the solver is not a base class.
    ~xSolver() = default;
    xSolver(const xSolver&) = default;
    xSolver(xSolver&&) = default;
    xSolver& operator=(const xSolver&) = default;
    xSolver& operator=(xSolver&&) = default;

    // Model, then input reset; the options stay.
    virtual void reset();

    // The analysis of the run, up to the checks: builds the stratigraphy, adds the axial
    // support at the wall toe, builds the beam model, then analyses every combination in
    // list order and appends one xCombResults per combination that succeeds. Each failure is
    // one message; a failing combination is dropped and the others still run, a combination
    // whose action count does not match the load conditions ends the loop. Returns 3 when
    // anything failed, else 0. The limit-state checks of the run are not part of it: the run
    // is complete only once they have been made over the results.
    xParaErrorsType solveCombinations(xSheetpilingRes& results, std::vector<xParaError>& messages);

    // The whole calculation: the analysis of every combination, then, only when all of them
    // succeeded, the ultimate checks into uls and the displacement check into sls. Each
    // failure is one message; returns 3 when anything failed, else 0. The outputs are not
    // cleared first: the caller passes empty ones.
    xParaErrorsType solve(xSheetpilingRes& results, xUltimateLimitStates& uls, xServiceabilityLimitStates& sls,
                          std::vector<xParaError>& messages);
    // The ultimate checks in their fixed order; the first non-zero code ends them and is
    // returned (5 without a wall).
    DastelErrorType checkULS(const xSheetpilingRes& results, xUltimateLimitStates& uls,
                             std::vector<xParaError>& messages);
    // The displacement check of sls over the combination results.
    DastelErrorType checkSLS(const xSheetpilingRes& results, xServiceabilityLimitStates& sls);

    // One combination into out: one FEM load condition per active action (self weight, earth
    // pressure, water pressure, the load conditions of the input), the FEM solution on the
    // springs already in out, the results. 0 or the code of the first failing step.
    DastelErrorType solveForCombination(xLoadComb* comb, xCombResults& out);

    // Self weight of the wall as axial loads of the elements (area times w) and the weight of
    // one spacing of capping beam, less the pile's section over its height, at the head node.
    // 5 without a wall (the element loads are written first).
    DastelErrorType applyDeadLoad_new(xFemData* fem, double& w, double s,
                                      std::map<int, PressAtEnds>& elementLoads,
                                      std::map<int, xFemNodeData>& nodalLoads);
    // The self weight lumped at the nodes, half an element's weight at each end. Not used by
    // the run.
    DastelErrorType applyDeadLoad_old(xFemData* fem, double& w, std::map<int, xFemNodeData>& nodalLoads);
    // A pressure diagram onto the elements, one pair of consecutive points per element in
    // order; the transverse end values receive the negated pressures, adding up.
    DastelErrorType applyPress(const std::vector<xLayerPress>& press,
                               std::map<int, PressAtEnds>& elementLoads);
    // A force or a moment on the wall as fixed-end forces of the element that holds its depth.
    // 14 for another load, or for a moment (or a force) below the last element.
    DastelErrorType applyShpileLoads(double s, xAction& action, xFemData* fem, xShpileLoad* load,
                                     std::map<int, xFemNodeData>& nodalLoads);
    // The pressure of a surcharge on the ground, by its class; empty for a class without a
    // calculator.
    xLoadPress computeLoadPress(xAction& action, xLoadComb* comb, xSoilLoad* load, double s);

    xSheetpilingData data;
    xSheetpilingModel model;
    xFemSolverOptions options;
    // Set by solveForCombination: the iterations made when the last one stopped at the
    // largest number without meeting the tolerance (code 41), else 0.
    int unconvergedIterations = 0;
    // Set with unconvergedIterations: the springs' limit load factor of that combination, the
    // factor of safety on the soil's resistance (infinite when the supports hold any load).
    double unconvergedLimitFactor = 0.0;
    // Set by solveForCombination with code 40: the name of the soil whose OCR is not valid.
    std::string badSoil;
    // Set with codes 45 and 46: the slope (side, layer, angles) or the load at fault.
    std::string failureDetail;

private:
    // The analysis of solveCombinations and the whole run of solve, on data itself: the
    // public operations call them on a copy of the input and put it back afterwards.
    xParaErrorsType analyseCombinations(xSheetpilingRes& results, std::vector<xParaError>& messages);
    xParaErrorsType analyseAndCheck(xSheetpilingRes& results, xUltimateLimitStates& uls,
                                    xServiceabilityLimitStates& sls, std::vector<xParaError>& messages);
};
