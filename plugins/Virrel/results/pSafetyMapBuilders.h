#pragma once
// Scene geometry of the global-stability results of one combination, in the wall's frame
// (metres; the stored results are in millimetres): the colour map of the safety factor over the
// grid of centres with the grid lines, the slices of the critical circle with their labels, and
// the two radii of that circle.
//
// Pairing of results and grid nodes: a stored result holds its centre, and the check stores one
// only for a centre whose circles cut the ground. Each result therefore goes to the node whose
// coordinates equal its centre (compared in millimetres within 1e-3 mm); a node without a result
// takes the value -1.0, which the map leaves transparent, and the range of the map is that of
// the paired results.

#include "plugins/Virrel/results/pSceneBuilders.h"

#include "engine/wall/model/xSlopeSettings.h"

#include <osg/Geometry>
#include <osg/Group>
#include <osg/Vec2d>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <vector>

class mCenterGridGroup;
class xSlopeStability;

namespace virrel {

// What the map is built from while it is built: the grid of centres in model units, one value
// per node (-1.0 for none) and the colours.
struct GridHolder {
    xCentersGrid grid;
    std::vector<double> values;
    ColourList colours;
};

// The grid holder of a record over a centre grid (origin, step and step counts of the grid):
// the nodes and, for each node, the safety factor of the result whose centre it is.
void fillGridHolder(GridHolder& holder, xSlopeStability& record, const osg::Vec2d& origin, double step, int nx,
                    int ny);

// The map: a transform placed at the grid's first node holding the textured quad of the colour
// image and the grid lines (grey), both without depth test. Null without results or without a
// grid; minOut and maxOut then stay as they are, else they get the range of the paired results.
osg::ref_ptr<osg::Group> buildSafetyFactorMap(xSlopeStability& record, mCenterGridGroup* grid,
                                              const ColourList& colours, double& minOut, double& maxOut);
// The same for the grid a calculation links (an empty link or a vanished grid: null).
osg::ref_ptr<osg::Group> buildSafetyFactorMap(xSlopeStability& record, const osg::observer_ptr<mCenterGridGroup>& grid,
                                              const ColourList& colours, double& minOut, double& maxOut);

// The slices of the critical circle (black polygons), their labels "g - p" when asked, and the
// radii from the leftmost point of the slices to the critical centre and on to the rightmost.
// Never null.
osg::ref_ptr<osg::Group> buildSlipSurfaces(xSlopeStability& record, bool showLabels, double characterSize);

// The quad (0, 0)…(nx·step, ny·step) textured with the colour image of the holder's values.
osg::ref_ptr<osg::Geometry> buildSpectrogramQuad(GridHolder& holder);

// The value at (x, y) relative to the grid's first node: bilinear over the cell that holds the
// point; over a cell with one node without value, linear over the triangle of its other three
// nodes (and -1.0 outside that triangle); -1.0 outside the grid, for a cell with more nodes
// without value, and when the holder's values do not match its nodes.
double gridValueAt(double x, double y, const GridHolder& holder);
// gridValueAt with the holder given as user data.
double gridValueCallback(double x, double y, void* userData);

// The corner nodes of the cell that holds `point` in a grid of extent (lx, ly) and nx × ny
// cells (nodes row by row), with the tolerance 1e-5: a point on an inner grid line belongs to
// the lower cell. False outside the grid or for a grid without cells or extent.
bool findGridCell(double lx, double ly, int nx, int ny, const osg::Vec2d& point, int& lowerLeft, int& lowerRight,
                  int& upperLeft, int& upperRight);

} // namespace virrel
