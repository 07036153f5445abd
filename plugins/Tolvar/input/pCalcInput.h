#pragma once
// The input of the wall calculation engine, built from the calculation and the document in one
// step per subject, in this order: the solver's options; the wall, its section and material;
// the design settings (criterion, reinforcement, bearing capacity, displacement limits, spring
// intervals: pPileSPCalcMapping.h); the soil layers; the water table; the load conditions, loads
// and combinations (pPileSPCalcMapping.h); the calculation settings with the centre grid; the
// constraints and springs; the anchors. Units pass through the named conversions of
// pEngineUnits.h.

#include "plugins/Tolvar/input/pEngineInputSupport.h"

#include "engine/wall/model/xSoil.h"

#include <osg/Vec2d>

#include <vector>

class iGeometricsLayer;
class mGroundwaterBaseGroup;
class mStratigrafiaGroup;
class mTerrenoGroup;
class pAnchorGroup;
class pCalculationGroup;
class pConstraintBaseGroup;
class pPileSheetPilingGroup;
class xAnchor;
class xCentersGrid;
class xConstraint;
class xSheetpilingData;
class xSoilProps;
class xSolver;

namespace tolvar {

// Fills the solver's input and options from the calculation and the document of the layer;
// false (with error records) when the solver must not run. The calculation's display data
// receives the engine wall.
bool buildCalculationModel(pCalculationGroup& calculation, iGeometricsLayer* layer, xSolver& solver,
                           ErrorList& errors);

// ---- the steps --------------------------------------------------------------------------------

// Linear or not, tolerance, iterations and the project's file name ("SenzaNome.vsk" unsaved).
void mapSolverOptions(const pCalculationGroup& calculation, xSolver& solver);

// The engine wall (piles, spacing, lengths, capping beam), its section and its material into
// the solver's data and the display data; false (with an error record) without a section, with
// a section class the engine does not take, or without an isotropic material: the run stops.
bool mapWallAndSection(pPileSheetPilingGroup* wall, pCalculationGroup& calculation, xSheetpilingData& data,
                       ErrorList& errors);

// The soil layers of the stratigraphy in the wall's frame, the ground surface from the first
// layer's profile; false (with error records) for a layer that is no soil layer or has no soil.
bool mapSoilLayers(const mStratigrafiaGroup& stratigraphy, pPileSheetPilingGroup* wall, xSheetpilingData& data,
                   ErrorList& errors);

// The soil's values in the engine's units.
void mapSoil(mTerrenoGroup& soil, xSoilProps& props);

// The water table: the levels of the first groundwater (computeWaterLevels), or none.
void mapWaterTable(iGeometricsLayer& layer, pPileSheetPilingGroup* wall, xSheetpilingData& data);

// The calculation settings: name, earth-pressure formulations, the global-stability settings
// with the centre grid and its radii, the spring step and the yield displacement.
void mapCalcSettings(pCalculationGroup& calculation, pPileSheetPilingGroup* wall, xSheetpilingData& data);

// The constraints and the springs under the wall, one table.
void mapConstraintsAndSprings(iGeometricsLayer& layer, pPileSheetPilingGroup* wall, xSheetpilingData& data);
void mapConstraint(pConstraintBaseGroup* element, xConstraint& constraint);

// The anchors of the document; false when collecting them recorded an error.
bool mapAnchors(iGeometricsLayer* layer, xSheetpilingData& data, ErrorList& errors);
xAnchor mapAnchor(pAnchorGroup* anchor);

// ---- geometry of the steps --------------------------------------------------------------------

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
