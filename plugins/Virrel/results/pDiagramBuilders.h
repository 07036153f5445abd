#pragma once
// Scene geometry of the result diagrams: the filled, colour-coded diagram of a record along its
// base line with its outline and ticks, the arrow of a resultant force with its magnitude, and
// the outlines behind the diagrams (the wall, the soil layers, the groundwater and the anchors,
// in the wall's frame). Model units (metres), drawing plane x-y. Every builder returns new
// reference-counted nodes owned by the caller and keeps nothing between calls.

#include "plugins/Virrel/results/pDiagramRecords.h"
#include "plugins/Virrel/results/pSceneBuilders.h"

#include <osg/Array>
#include <osg/Geode>
#include <osg/Group>
#include <osg/Matrixd>
#include <osg/ref_ptr>

#include <vector>

class iGeometricsLayer;
class mGeometricVolumeGroup;
class mRetainingStructureGroup;
class pAnchorGroup;

namespace virrel {

// Closed outlines in the wall's frame, in drawing order.
using OutlineList = std::vector<osg::ref_ptr<osg::Vec3Array>>;

// Every record with as many values as positions (at least one), each in an iTransformGroup
// placed by its frame (turned by π about its local x first when flipped), in record order.
osg::ref_ptr<osg::Group> buildDiagramGroup(const std::vector<DiagramRecord>& records, const ColourList& colours,
                                           double minValue, double maxValue, double scale);

// The eleven tick positions of a record: k·(p_last − p_first)/10 for k = 0 … 10, measured from
// 0. Empty without positions.
std::vector<double> diagramTickPositions(const std::vector<double>& positions);

// One record in its local frame: base-line vertices V_i = (p_i, 0, 0), curve vertices
// V_(n+i) = (p_i, scale·v_i, 0), each coloured by v_i through the range minValue…maxValue
// (green when the range is below 1e-6). Children: the fill, the closed outline (base forward,
// curve backward) and the ticks. The fill is that outline tessellated with the odd winding
// rule, so that a curve crossing its base line fills both sides. Empty for no values or counts
// that differ.
osg::ref_ptr<osg::Group> buildFilledDiagram(const std::vector<double>& positions, const std::vector<double>& values,
                                            double scale, const ColourList& colours, double minValue,
                                            double maxValue, const std::vector<double>& ticks);

// Vertical black lines at the tick positions from the base line to the diagram (linear between
// the two nodes of each interval that holds the tick; a tick on a shared node gives a line for
// each interval), one GL_LINES primitive.
osg::ref_ptr<osg::Geode> buildDiagramTicks(const std::vector<double>& positions, const std::vector<double>& values,
                                           const std::vector<double>& ticks, double scale);

// The local frame of a base line: origin at `origin`, local x along `direction`, local y the
// direction turned by +90° in the drawing plane. A direction shorter than 0.001 gives a pure
// translation.
osg::Matrixd diagramFrameMatrix(const osg::Vec3d& origin, const osg::Vec3d& direction);

// A black arrow of length |force|·scale with its tip at `point`, pointing along the force, and
// the label "<|force|> Kg" just beyond its tail.
osg::ref_ptr<osg::Group> buildResultantArrow(const osg::Vec3d& point, const osg::Vec3d& force, double scale,
                                             double characterSize);
// The label text of a resultant of this magnitude: six significant digits and " Kg".
std::string resultantLabel(double magnitude);

// The outlines of the layer "iGeometricsLayer" of the layers manager: the wall filled with its
// outline first, then every outline of the soil layers, the groundwater and the wall's anchors
// as a black line loop. Null without that layer, without a wall or for a wall without boundary.
osg::ref_ptr<osg::Group> buildOutlineGroup();
// The same for a given layer (null for none).
osg::ref_ptr<osg::Group> buildOutlineGroup(iGeometricsLayer* layer);

// The soil layers of the first stratigraphy and the first groundwater object of the layer.
void collectLayerOutlines(iGeometricsLayer* layer, mRetainingStructureGroup* wall, OutlineList& outlines);
// Every polygon of the object's clipped boundary with more than two vertices, carried into the
// wall's frame (object world matrix × inverse of the wall's world matrix).
void appendObjectOutlines(mGeometricVolumeGroup* object, mRetainingStructureGroup* wall, OutlineList& outlines);
// The eight-vertex outline of the anchor's free length and bulb, from its head on the wall axis.
void appendAnchorOutline(pAnchorGroup* anchor, OutlineList& outlines);

// The wall's boundary filled in its colour array and outlined.
osg::ref_ptr<osg::Group> buildWallPolygon(const std::vector<osg::Vec3d>& boundary, osg::Vec4Array* colours);

} // namespace virrel
