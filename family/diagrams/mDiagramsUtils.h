#pragma once
// The geometry builders of the diagram nodes: static functions without state that turn diagram
// data into new scene-graph subgraphs, which nobody references yet (the caller takes one over
// by adding it to a parent).
//
//  - build2dDiagram: the band of a line of stations. Group [fill geode: the 2n vertices (the
//    stations, then their tips), one quad per pair of neighbouring stations with its own normal,
//    colours per vertex; outline geode: the closed outline (stations forwards, tips backwards)
//    and the lines of 11 evenly spaced samples, black, drawn as lines without lighting or depth
//    test]. A band that crosses its axis has its fill tessellated into the triangles it
//    encloses (odd winding). Empty for fewer than two stations.
//  - build3dDiagram: the solid over a grid. Group [fill geode: base quad strips, surface
//    triangle strips and four side quad strips over the 2N vertices (base plane, then surface at
//    scale · value), colours per vertex, smoothed normals; outline geode: the four sides' edges
//    as polygons drawn as dark lines]. Empty for an empty step list or a value count other than
//    n_x · n_y.
//  - buildSafetyFactorsMap: a quad over the grid in grid-local coordinates (origin at the first
//    centre) textured with the image of the factors interpolated over each cell, coloured by the
//    range between the least and the largest factor, with ten contour levels. Empty for a grid
//    without a step each way, or without as many centres and values as nodes.
//
// A value's colour is the colour range's colour of (float) value when a range is given, else the
// plain colour argument.

#include "wyllo_export.h"

#include "family/diagrams/mDiagramData.h"

#include <osg/Geode>
#include <osg/Group>
#include <osg/Vec2d>
#include <osg/Vec4f>
#include <osg/ref_ptr>

#include <utility>
#include <vector>

class iColorRange;

class WYLLO_EXPORT mDiagramsUtils {
public:
    static osg::ref_ptr<osg::Group> build2dDiagram(const std::vector<mDiagramValue>& values, double scale,
                                                   iColorRange* colorRange, const osg::Vec4f colour);
    static osg::ref_ptr<osg::Group> build3dDiagram(const std::vector<double>& xSteps,
                                                   const std::vector<double>& ySteps,
                                                   const std::vector<double>& values, double scale,
                                                   iColorRange* colorRange, const osg::Vec4f colour);
    static osg::ref_ptr<osg::Geode> buildSafetyFactorsMap(const mcentergriddata& grid,
                                                          const std::vector<double>& values,
                                                          const iColorRange& colorRange);

protected:
    // Resamples the stations into `count` evenly spaced samples along the x axis, from x = 0 with
    // the step (x_last − x_first) / (count − 1); each sample takes the tip interpolated on the
    // segment of stations that holds its x (value = the offset's length, direction = the unit
    // offset), or keeps value 0 and direction 0 when no segment holds it. A segment of zero
    // length gives its first station's tip. Nothing for fewer than two stations or samples.
    static void getSamplePoints(const std::vector<mDiagramValue>& values, int count,
                                std::vector<mDiagramValue>& samples);

    // The ten contour levels of a map: least + i · |largest − least| / 10, i = 0 … 9, the least
    // and largest found from 9e9 and −9e9.
    static std::vector<double> getContourLevels(const std::vector<double>& values);

    // The factor at a grid-local point: the bilinear function through the four corner factors
    // of the cell that holds it (a point on an inner grid line belongs to the cell before it;
    // 1e-5 of margin round the grid). −1 outside the grid, for a grid that is not complete, and
    // when the corners do not span a bilinear cell (a singular 4 × 4 system).
    static double gridValueInterpolate(const osg::Vec2d& point, const mcentergriddata& grid,
                                       const std::vector<double>& values);
    // gridValueInterpolate for the image builder; `data` is a GridValueData.
    using GridValueData = std::pair<const mcentergriddata*, const std::vector<double>*>;
    static double gridValueCallback(double x, double y, void* data);
};

namespace wyllo {

// True when the grid has at least one step each way and as many centres and values as nodes.
bool isCompleteCenterGrid(const mcentergriddata& grid, const std::vector<double>& values);

} // namespace wyllo
