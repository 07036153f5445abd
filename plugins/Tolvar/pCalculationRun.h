#pragma once
// One run of the wall calculation for a calculation object of the document: the engine input
// (input/pCalcInput.h), the solver call and the failed design checks of the results.

#include "plugins/Tolvar/input/pEngineInputSupport.h"

#include "engine/wall/model/xCheckInfo.h"

#include <osg/ref_ptr>

#include <vector>

class iGeometricsLayer;
class pCalculationGroup;

namespace tolvar {

// The model builder and the solver call of one run, for the calculation and the document of
// the layer; appends to both lists. The results of the calculation are emptied first, so a run
// that stops early leaves none. Nothing here knows of the check manager: the calculation check
// block turns the two lists into check items.
void runCalculation(pCalculationGroup& calculation, iGeometricsLayer* layer, ErrorList& errors,
                    std::vector<osg::ref_ptr<xCheckInfo>>& checkResults);

} // namespace tolvar
