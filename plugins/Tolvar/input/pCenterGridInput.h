#pragma once
// The engine input's centre grid: the bounds of the slip-circle radii of the global-stability
// check's centres, which the calculation settings step takes (pCalcSettingsInput.h).

#include "engine/wall/model/xSoil.h"

#include <osg/Vec2d>

#include <vector>

class xCentersGrid;

namespace tolvar {

// Bounds of the slip-circle radius of every centre of the grid: at least the distance to the
// wall toe, at most as far as the soil layers reach.
void computeGridRadii(double pileLength, const std::vector<xBoundSoilLayer>& layers, xCentersGrid& grid);

// The greatest distance from p to a vertex of the polygons; 0 without polygons.
double maxVertexDistance(const std::vector<xBoundSoilLayer::Polygon>& polygons, const osg::Vec2d& p);

} // namespace tolvar
