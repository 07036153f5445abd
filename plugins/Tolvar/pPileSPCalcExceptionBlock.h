#pragma once
// The calculation of the pile wall, run by the check manager after a check run without errors
// (post-check key "Vorlak::PileSPCalcExec"): it maps the document onto the input of the wall
// calculation engine, solves, stores the results in the selected calculation object and marks
// it valid unless the run's messages hold an error. Every message becomes a check item
// ("xSolver::" and the message code), every failed design check an error item ("xChecks::" and
// the object id); failed checks leave the calculation valid.

#include "plugins/Tolvar/pPileSPBaseExceptionBlock.h"

#include "engine/wall/model/xSoil.h"

#include <osg/Vec2d>

#include <string>
#include <vector>

class mGroundwaterBaseGroup;
class xCentersGrid;
class xSolver;

class pPileSPCalcExceptionBlock : public pPileSPBaseExceptionBlock {
    KESTRUM_DECLARE(pPileSPCalcExceptionBlock, pPileSPBaseExceptionBlock, 1)

public:
    pPileSPCalcExceptionBlock() = default;

    void handleExceptions() override;
    std::string getTitle() override;
};

namespace tolvar {

// The model builder and the solver call of one run, for the calculation and the document of
// the layer; appends to both lists.
void runCalculation(iExceptionBlock* block, pCalculationGroup& calculation, iGeometricsLayer* layer,
                    ErrorList& errors, std::vector<osg::ref_ptr<xCheckInfo>>& checkResults);

// Fills the solver's input and options from the calculation and the document of the layer;
// false (with error records) when the solver must not run. The calculation's display data
// receives the engine wall.
bool buildCalculationModel(pCalculationGroup& calculation, iGeometricsLayer* layer, xSolver& solver,
                           ErrorList& errors);

// Water levels upstream (x >= 0) and downstream of the wall, in the wall's frame, metres: the
// highest vertex of the groundwater's outline on each side. A side without a vertex has no
// water: its level stays at -1e99, far below any wall toe. A groundwater without any vertex
// puts both levels at the depth of the groundwater object.
void computeWaterLevels(pPileSheetPilingGroup* wall, mGroundwaterBaseGroup* groundwater, double& upstream,
                        double& downstream);

// Bounds of the slip-circle radius of every centre of the grid: at least the distance to the
// wall toe, at most as far as the soil layers reach.
void computeGridRadii(double pileLength, const std::vector<xBoundSoilLayer>& layers, xCentersGrid& grid);

// The greatest distance from p to a vertex of the polygons; 0 without polygons.
double maxVertexDistance(const std::vector<xBoundSoilLayer::Polygon>& polygons, const osg::Vec2d& p);

} // namespace tolvar
