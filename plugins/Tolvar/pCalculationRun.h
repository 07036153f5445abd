#pragma once
// One run of the wall calculation for a calculation object of the document: the engine input
// (input/pCalcInput.h), the solver call and the failed design checks of the results.

#include "plugins/Tolvar/pErrorList.h"

#include "engine/wall/model/xCheckInfo.h"

#include <osg/ref_ptr>

#include <vector>

class iGeometricsLayer;
class pCalculationGroup;

namespace tolvar {

// The model builder and the solver call of one run, for the calculation and the document of
// the layer; appends to both lists. True when the run gave results: the model was built, the
// solver ended without error and no message of the list is an error. Otherwise the results of
// the calculation are left empty, whatever a part of the run computed (the combinations that
// the engine did settle before another failed, the checks of a failed run): a wall that cannot
// stand, or a spring state that has not settled, is no result, and nothing may show or print it
// as one. The failed design checks are collected only from a run that gave results. Nothing
// here knows of the check manager: the calculation check block turns the two lists into check
// items and sets the validity.
bool runCalculation(pCalculationGroup& calculation, iGeometricsLayer* layer, ErrorList& errors,
                    std::vector<osg::ref_ptr<xCheckInfo>>& checkResults);

} // namespace tolvar
