/*
 * Builds the scene nodes that show results on a retaining wall: coloured diagrams, force arrows
 * with labels, and outlines of wall, soil, water and anchors. buildDiagramGroup takes each record
 * through buildFilledDiagram, which works in a flat local frame with the base line on x and the
 * values on y, and then places it with diagramFrameMatrix. buildOutlineGroup finds the wall in a
 * layer, gathers the other polygons in the wall's coordinates and draws them over the filled wall.
 * No state is kept between calls. Matrices use row vectors, so the left factor acts first.
 */
#include "plugins/Virrel/results/pDiagramBuilders.h"

#include "family/model/mClassNames.h"
#include "family/model/mGroundwaterBaseGroup.h"
#include "family/model/mRetainingStructureGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/entities/iGeometricBuilder.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pSheetPilingGroup.h"
#include "translation/Lingwe.h"

#include <osg/Depth>
#include <osg/Geometry>
#include <osg/LineWidth>
#include <osg/Material>
#include <osg/MatrixTransform>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>
#include <osgSim/ColorRange>
#include <osgText/Text>

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

namespace virrel {

namespace {

// The state of every outline drawn over a fill: lines, pushed towards the viewer, black with a
// faint emission, lit, untextured.
void setOutlineState(osg::StateSet* state) {
    // OVERRIDE makes these settings win over those set further down the graph, unless they are
    // PROTECTED.
    const auto on = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
    // Polygon offset acts on polygons only, also when they are rasterised as lines. That is why
    // the outlines are GL_POLYGON primitives under PolygonMode LINE: real line primitives would
    // get no offset and would fight with the coplanar fill for depth.
    state->setAttributeAndModes(new osg::PolygonOffset(-2.0f, -2.0f), on);
    state->setAttributeAndModes(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE), on);
    osg::ref_ptr<osg::Material> material = new osg::Material;
    material->setColorMode(osg::Material::AMBIENT_AND_DIFFUSE);
    material->setAmbient(osg::Material::FRONT_AND_BACK, kBlack);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, kBlack);
    material->setSpecular(osg::Material::FRONT_AND_BACK, kBlack);
    material->setEmission(osg::Material::FRONT_AND_BACK, osg::Vec4f(0.15f, 0.15f, 0.15f, 1.0f));
    state->setAttributeAndModes(material.get(), on);
    state->setMode(GL_LIGHTING, on);
    state->setTextureMode(0, GL_TEXTURE_2D, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
}

// One polygon over the base-line vertices 0 … n−1 forward and the curve 2n−1 … n backward.
osg::ref_ptr<osg::DrawElementsUInt> outlineIndices(std::size_t n) {
    osg::ref_ptr<osg::DrawElementsUInt> loop = new osg::DrawElementsUInt(GL_POLYGON);
    for (std::size_t i = 0; i < n; ++i)
        loop->push_back(GLuint(i));
    // The test compares before it decrements, so the unsigned counter stops at n. With n = 3 the
    // whole loop is 0, 1, 2, 5, 4, 3, which goes round the diagram once without crossing itself at
    // the ends.
    for (std::size_t i = 2 * n; i-- > n;)
        loop->push_back(GLuint(i));
    return loop;
}

// Zero gives 0, not 1, so that the arrow's label is not shifted along an axis on which the arrow
// has no extent.
double sign(double v) {
    return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
}

} // namespace

// Gives eleven ticks that cut the covered length into ten equal parts: positions from 0 to 5 give
// 0, 0.5, 1 and so on up to 5. The order is ascending, as buildDiagramTicks needs.
std::vector<double> diagramTickPositions(const std::vector<double>& positions) {
    std::vector<double> ticks;
    if (positions.empty())
        return ticks;
    const double span = positions.back() - positions.front();
    for (int k = 0; k <= 10; ++k)
        ticks.push_back(k * span / 10.0);
    return ticks;
}

// The value limits are shared by the whole group, so a colour means the same value in each
// diagram. A record without stations, or with unequal numbers of positions and values, is left out
// and the others are still drawn.
osg::ref_ptr<osg::Group> buildDiagramGroup(const std::vector<DiagramRecord>& records, const ColourList& colours,
                                           double minValue, double maxValue, double scale) {
    osg::ref_ptr<osg::Group> group = new osg::Group;
    for (const DiagramRecord& record : records) {
        if (record.positions.empty() || record.positions.size() != record.values.size())
            continue;
        osg::ref_ptr<osg::Group> diagram =
            buildFilledDiagram(record.positions, record.values, scale, colours, minValue, maxValue,
                               diagramTickPositions(record.positions));
        osg::Matrixd frame = diagramFrameMatrix(osg::Vec3d(record.start), osg::Vec3d(record.end - record.start));
        // The half turn stands on the left, so it acts in the diagram's own frame before the
        // placing: y becomes -y and the curve moves to the other side of the base line, while the
        // positions along the line stay as they are.
        if (record.flipped)
            frame = osg::Matrixd::rotate(osg::PI, osg::Vec3d(1.0, 0.0, 0.0)) * frame;
        osg::ref_ptr<iTransformGroup> transform = new iTransformGroup;
        transform->setWorldMatrix(frame);
        transform->addChild(diagram.get());
        group->addChild(transform.get());
    }
    return group;
}

// Positions and values are parallel arrays, and positions must ascend for the fill and the ticks
// to run along the base. Empty or unequal input gives an empty group, never null, so callers can
// add the result without a test.
osg::ref_ptr<osg::Group> buildFilledDiagram(const std::vector<double>& positions, const std::vector<double>& values,
                                            double scale, const ColourList& colours, double minValue,
                                            double maxValue, const std::vector<double>& ticks) {
    osg::ref_ptr<osg::Group> group = new osg::Group;
    const std::size_t n = values.size();
    if (n == 0 || positions.size() != n)
        return group;
    // A range narrower than 1e-6 or an empty colour list cannot be mapped to colours. The diagram
    // is then plain green, range stays null, and colourOf does not touch it.
    const bool flat = std::fabs(maxValue - minValue) < 1e-6 || colours.empty();
    osg::ref_ptr<osgSim::ColorRange> range =
        flat ? nullptr : new osgSim::ColorRange(float(minValue), float(maxValue), colours);
    auto colourOf = [&](double v) { return flat ? osg::Vec4f(0.0f, 1.0f, 0.0f, 1.0f) : range->getColor(float(v)); };

    // Vertex i lies on the base and vertex n + i on the curve above it. outlineIndices and the
    // stations below both rely on this layout.
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array(GLsizei(2 * n));
    osg::ref_ptr<osg::Vec4Array> vertexColours = new osg::Vec4Array(GLsizei(2 * n));
    for (std::size_t i = 0; i < n; ++i) {
        (*vertices)[i] = osg::Vec3f(float(positions[i]), 0.0f, 0.0f);
        (*vertices)[n + i] = osg::Vec3f(float(positions[i]), float(scale * values[i]), 0.0f);
        (*vertexColours)[i] = (*vertexColours)[n + i] = colourOf(values[i]);
    }

    // The fill: triangles between the base and the curve, station by station, each station's
    // colour across the whole width, as the legend's row of that value shows it. Between two
    // stations the colour blends straight, so a station is added where the values cross an
    // inner colour of the range (which blends linearly between its colours, equally spaced over
    // the values): the fill runs through every colour the legend shows on the way, never through
    // a mix such as purple between blue and red. A station is added where the curve crosses the
    // base, so that the regions on either side are filled apart. The stations' own vertices
    // come first, in the outline's order; the added ones follow.
    osg::ref_ptr<osg::Vec3Array> fillVertices = new osg::Vec3Array(*vertices);
    // The fill arrays are element copies, so the stations appended below leave the outline with
    // exactly the 2n vertices that outlineIndices counts on.
    osg::ref_ptr<osg::Vec4Array> fillColours = new osg::Vec4Array(*vertexColours);
    // Indices of one station's two vertices in fillVertices. Added stations sit at the end of that
    // array, so the order along the line is kept by the stations list and not by the indices.
    struct Station {
        GLuint base, curve;
    };
    std::vector<Station> stations;
    // Distance in value between neighbouring colours: five colours over 0 to 8 give 2, and the
    // inner levels tested below are 2, 4 and 6. With a single colour there is no inner level, and
    // the step of 0 is not used.
    const double knotStep = colours.size() > 1 ? (maxValue - minValue) / double(colours.size() - 1) : 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        stations.push_back({GLuint(i), GLuint(n + i)});
        if (i + 1 == n)
            break;
        const double a = values[i], b = values[i + 1];
        // Equal values cross no level, and the fraction computed in cross would divide by zero.
        if (a == b)
            continue;
        std::vector<std::pair<double, double>> crossings; // (fraction along the segment, value)
        auto cross = [&](double level) {
            // From a = 1 to b = 5 the level 2 lies at t = 0.25. Levels outside the segment give t
            // outside 0 to 1 and are dropped, as are those practically on an end, where a station
            // already stands.
            const double t = (level - a) / (b - a);
            if (t > 1e-9 && t < 1.0 - 1e-9)
                crossings.emplace_back(t, level);
        };
        if (!flat)
            for (std::size_t k = 1; k + 1 < colours.size(); ++k)
                cross(minValue + double(k) * knotStep);
        if ((a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0))
            cross(0.0);
        // Stations must follow the line, but the levels were tried in rising order, which is
        // backwards on a falling segment, and the base crossing came last. When the base is also a
        // colour level, both entries remain; the strip between the two stations has no width and
        // adds no area.
        std::sort(crossings.begin(), crossings.end());
        for (const auto& [t, level] : crossings) {
            const double x = positions[i] + t * (positions[i + 1] - positions[i]);
            const GLuint at = GLuint(fillVertices->size());
            fillVertices->push_back(osg::Vec3f(float(x), 0.0f, 0.0f));
            fillVertices->push_back(osg::Vec3f(float(x), float(scale * level), 0.0f));
            fillColours->push_back(colourOf(level));
            fillColours->push_back(colourOf(level));
            stations.push_back({at, at + 1});
        }
    }
    osg::ref_ptr<osg::DrawElementsUInt> triangles = new osg::DrawElementsUInt(GL_TRIANGLES);
    for (std::size_t k = 0; k + 1 < stations.size(); ++k) {
        const Station& p0 = stations[k];
        const Station& p1 = stations[k + 1];
        // Two triangles for each strip, split along the diagonal from the first base vertex to the
        // second curve vertex. At a base crossing the station's two vertices coincide, so one of
        // the two triangles collapses and the other fills the strip.
        for (GLuint index : {p0.base, p1.base, p1.curve, p0.base, p1.curve, p0.curve})
            triangles->push_back(index);
    }

    osg::ref_ptr<osg::Geometry> fill = new osg::Geometry;
    fill->setVertexArray(fillVertices.get());
    fill->setColorArray(fillColours.get(), osg::Array::BIND_PER_VERTEX);
    fill->setNormalArray(unitNormal().get(), osg::Array::BIND_OVERALL);
    fill->addPrimitiveSet(triangles.get());
    osg::ref_ptr<osg::Geode> fillGeode = new osg::Geode;
    fillGeode->addDrawable(fill.get());

    osg::ref_ptr<osg::Geometry> outline = new osg::Geometry;
    outline->setVertexArray(static_cast<osg::Array*>(vertices->clone(osg::CopyOp::SHALLOW_COPY)));
    outline->setColorArray(static_cast<osg::Array*>(vertexColours->clone(osg::CopyOp::SHALLOW_COPY)),
                           osg::Array::BIND_PER_VERTEX);
    outline->setNormalArray(unitNormal().get(), osg::Array::BIND_OVERALL);
    outline->addPrimitiveSet(outlineIndices(n).get());
    osg::ref_ptr<osg::Geode> outlineGeode = new osg::Geode;
    outlineGeode->addDrawable(outline.get());
    osg::StateSet* outlineState = outlineGeode->getOrCreateStateSet();
    setOutlineState(outlineState);
    outlineState->setAttributeAndModes(new osg::LineWidth(1.0f), osg::StateAttribute::ON);

    group->addChild(fillGeode.get());
    group->addChild(outlineGeode.get());

    osg::ref_ptr<osg::Geode> tickGeode = buildDiagramTicks(positions, values, ticks, scale);
    // Without the depth test the ticks are not hidden by the fill, which lies in the same plane.
    // PROTECTED keeps an OVERRIDE higher in the graph from turning the test on again.
    tickGeode->getOrCreateStateSet()->setMode(GL_DEPTH_TEST,
                                              osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    group->addChild(tickGeode.get());
    // Unlit, the fill shows the exact colours of the range. The outline is still lit, because its
    // own state further down sets lighting on.
    group->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    return group;
}

// Draws a line from the base to the interpolated curve at each tick. Ticks must ascend, because
// the search for one tick starts at the last segment that held the previous one. Fewer than two
// stations, or unequal arrays, give an empty geode.
osg::ref_ptr<osg::Geode> buildDiagramTicks(const std::vector<double>& positions, const std::vector<double>& values,
                                           const std::vector<double>& ticks, double scale) {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    if (positions.size() < 2 || positions.size() != values.size())
        return geode;
    osg::ref_ptr<osg::Vec3Array> lines = new osg::Vec3Array;
    std::size_t from = 0;
    for (double t : ticks) {
        std::size_t last = from;
        for (std::size_t i = from; i + 1 < positions.size(); ++i) {
            const double p0 = positions[i];
            const double p1 = positions[i + 1];
            // Both ends count, so a tick on a station is drawn from the segments on either side.
            // Where a position is repeated to make a jump, this gives one line up to each of the
            // two values.
            if (p0 <= t && t <= p1) {
                const double span = p1 - p0;
                // Between values 4 and 8 at positions 0 and 2, the tick at 0.5 gets 4 + 4 * 0.5 /
                // 2 = 5. A segment of zero length takes its first value instead of dividing by
                // zero.
                const double d = span > 0.0 ? (values[i + 1] - values[i]) * (t - p0) / span : 0.0;
                lines->push_back(osg::Vec3f(float(t), 0.0f, 0.0f));
                lines->push_back(osg::Vec3f(float(t), float(scale * (values[i] + d)), 0.0f));
                last = i;
            }
        }
        from = last;
    }
    if (lines->empty())
        return geode;
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(lines.get());
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(kBlack);
    geometry->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    geometry->setNormalArray(unitNormal().get(), osg::Array::BIND_OVERALL);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, GLsizei(lines->size())));
    geode->addDrawable(geometry.get());
    return geode;
}

// Turns local x along direction and keeps local z as close to the world's z as a right angle
// allows; the length of direction does not scale anything. For direction (0, -5, 0), x is (0, -1,
// 0), z is (0, 0, 1) and y is (1, 0, 0), so positive values on a line running down point to the
// right. A direction shorter than 0.001 only moves the diagram to origin.
osg::Matrixd diagramFrameMatrix(const osg::Vec3d& origin, const osg::Vec3d& direction) {
    if (direction.length() < 0.001)
        return osg::Matrixd::translate(origin);
    osg::Vec3d x = direction;
    x.normalize();
    osg::Vec3d z = osg::Vec3d(0.0, 0.0, 1.0) - x * (x * osg::Vec3d(0.0, 0.0, 1.0));
    if (z.length() < 1e-12)
        return osg::Matrixd::translate(origin); // a line across the drawing plane has no turn
    z.normalize();
    const osg::Vec3d y = z ^ x;
    // Row vectors: the rows are the images of the local axes, then the origin.
    return osg::Matrixd(x.x(), x.y(), x.z(), 0.0, y.x(), y.y(), y.z(), 0.0, z.x(), z.y(), z.z(), 0.0, origin.x(),
                        origin.y(), origin.z(), 1.0);
}

std::string resultantLabel(double magnitude) {
    std::ostringstream out;
    // The classic locale keeps the decimal point and adds no digit grouping, whatever the global
    // locale is. The stream's default of six significant digits applies: 1250.5 stays as it is,
    // 1234567 becomes 1.23457e+06.
    out.imbue(std::locale::classic());
    out << magnitude;
    return out.str() + iTranslate(" Kg");
}

// The tip is at point and the shaft runs back against the force. A force (0, -1000, 0) with scale
// 0.002 gives e = (0, 1, 0) and length 2, so the arrow stands above the point and presses down on
// it. A zero force has no direction, and x is used so that nothing is divided by zero.
osg::ref_ptr<osg::Group> buildResultantArrow(const osg::Vec3d& point, const osg::Vec3d& force, double scale,
                                             double characterSize) {
    osg::ref_ptr<osg::Group> group = new osg::Group;
    const double magnitude = force.length();
    const double length = magnitude * scale;
    osg::Vec3d e = magnitude > 0.0 ? -force / magnitude : osg::Vec3d(1.0, 0.0, 0.0);

    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    const float l = float(length);
    // The first three vertices are the head, the last four go round the shaft. Only the two at l
    // depend on the force; the head keeps its length of 0.4.
    for (const osg::Vec3f& v : {osg::Vec3f(0, 0, 0), osg::Vec3f(0.4f, -0.1f, 0), osg::Vec3f(0.4f, 0.1f, 0),
                                osg::Vec3f(0.4f, 0.05f, 0), osg::Vec3f(0.4f, -0.05f, 0), osg::Vec3f(l, -0.05f, 0),
                                osg::Vec3f(l, 0.05f, 0)})
        vertices->push_back(v);
    osg::ref_ptr<osg::Geometry> arrow = new osg::Geometry;
    arrow->setVertexArray(vertices.get());
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(kBlack);
    arrow->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    arrow->setNormalArray(unitNormal().get(), osg::Array::BIND_OVERALL);
    arrow->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, 3));
    arrow->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 3, 4));
    osg::ref_ptr<osg::Geode> arrowGeode = new osg::Geode;
    arrowGeode->addDrawable(arrow.get());

    osg::Vec3d y(-e.y(), e.x(), 0.0);
    if (y.length() > 0.0)
        y.normalize();
    // The rows are the images of the local axes, then the origin, as in diagramFrameMatrix. The
    // extra 0.0001 in z lifts the arrow just above what is drawn at the point's own level.
    osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform(
        osg::Matrixd(e.x(), e.y(), e.z(), 0.0, y.x(), y.y(), y.z(), 0.0, 0.0, 0.0, 1.0, 0.0, point.x(), point.y(),
                     point.z() + 0.0001, 1.0));
    transform->addChild(arrowGeode.get());
    group->addChild(transform.get());

    osg::ref_ptr<osgText::Text> label = new osgText::Text;
    if (osgText::Font* font = korrin::labelFont())
        label->setFont(font);
    else
        label->setFont(korrin::labelFontFile);
    label->setCharacterSize(float(characterSize));
    label->setAlignment(osgText::Text::CENTER_CENTER);
    label->setBackdropType(osgText::Text::NONE);
    label->setColor(kBlack);
    label->setText(resultantLabel(magnitude));
    // Measured only after font, size and text are set, since the box depends on them. Just its
    // width and height are used, so it does not matter that the label has no position yet.
    const osg::BoundingBox box = label->getBoundingBox();
    const double w = box.xMax() - box.xMin();
    const double h = box.yMax() - box.yMin();
    // The label is centred on its position, so half its size is added outwards from the tail. For
    // an upward e and a label 0.4 high, the centre is 0.2 above the tail and the text is centred
    // sideways, because sign gives 0 there.
    const osg::Vec3d tail = point + e * length;
    label->setPosition(osg::Vec3f(float(tail.x() + sign(e.x()) * w / 2.0), float(tail.y() + sign(e.y()) * h / 2.0),
                                  float(point.z() + length * e.z() + 0.0001)));
    osg::ref_ptr<osg::Geode> labelGeode = new osg::Geode;
    labelGeode->addDrawable(label.get());
    group->addChild(labelGeode.get());
    return group;
}

// Fill and outline are two geometries, each with its own copy of the boundary. The colour array is
// attached and not copied, so it remains shared with the caller; null leaves the fill without a
// colour array.
osg::ref_ptr<osg::Group> buildWallPolygon(const std::vector<osg::Vec3d>& boundary, osg::Vec4Array* colours) {
    osg::ref_ptr<osg::Group> group = new osg::Group;
    auto copy = [&] { return new osg::Vec3dArray(boundary.begin(), boundary.end()); };

    osg::ref_ptr<osg::Geometry> fill = new osg::Geometry;
    fill->setVertexArray(copy());
    fill->addPrimitiveSet(new osg::DrawArrays(GL_POLYGON, 0, GLsizei(boundary.size())));
    if (colours)
        fill->setColorArray(colours, osg::Array::BIND_OVERALL);
    fill->setNormalArray(unitNormal().get(), osg::Array::BIND_OVERALL);
    osg::ref_ptr<osg::Geode> fillGeode = new osg::Geode;
    fillGeode->addDrawable(fill.get());
    fillGeode->getOrCreateStateSet()->setRenderingHint(osg::StateSet::OPAQUE_BIN);

    osg::ref_ptr<osg::Geometry> line = new osg::Geometry;
    line->setVertexArray(copy());
    line->addPrimitiveSet(new osg::DrawArrays(GL_POLYGON, 0, GLsizei(boundary.size())));
    line->setNormalArray(unitNormal().get(), osg::Array::BIND_OVERALL);
    osg::ref_ptr<osg::Geode> lineGeode = new osg::Geode;
    lineGeode->addDrawable(line.get());
    setOutlineState(lineGeode->getOrCreateStateSet());

    group->addChild(fillGeode.get());
    group->addChild(lineGeode.get());
    return group;
}

void appendObjectOutlines(mGeometricVolumeGroup* object, mRetainingStructureGroup* wall, OutlineList& outlines) {
    if (!object || !wall)
        return;
    // Takes a point from the object's coordinates to the world and from there into the wall's
    // coordinates, in which the wall's boundary and the anchors are given.
    const osg::Matrixd m = object->getWorldMatrix() * wall->getInverseWorldMatrix();
    for (const osg::ref_ptr<osg::Vec3dArray>& polygon : object->getClippedBoundary()) {
        if (!polygon.valid() || polygon->size() <= 2)
            continue;
        osg::ref_ptr<osg::Vec3Array> outline = new osg::Vec3Array;
        // The transform runs in double and only its result is narrowed to float, so large world
        // offsets cancel before precision is lost.
        for (const osg::Vec3d& v : *polygon)
            outline->push_back(osg::Vec3f(v * m));
        outlines.push_back(outline);
    }
}

void collectLayerOutlines(iGeometricsLayer* layer, mRetainingStructureGroup* wall, OutlineList& outlines) {
    if (!layer)
        return;
    if (auto* stratigraphy = korrin::firstOf<mStratigrafiaGroup>(layer, ferrow::UphillStratigraphyClass)) {
        for (const mStratoObserver& link : stratigraphy->getListaStrati()) {
            osg::ref_ptr<mStratoBaseGroup> soil;
            // A link that cannot be locked is skipped. The ref_ptr keeps the stratum alive while
            // its outlines are read.
            if (link.lock(soil))
                if (auto* terrain = dynamic_cast<mStratoTerrenoGroup*>(soil.get()))
                    appendObjectOutlines(terrain, wall, outlines);
        }
    }
    if (auto* water = korrin::firstOf<mStratoBaseGroup>(layer, mGroundwaterBaseGroup::staticClassName()))
        appendObjectOutlines(water, wall, outlines);
}

// Works directly in the wall's coordinates: the head lies at depth d on the y axis, and a positive
// angle turns the anchor downwards.
void appendAnchorOutline(pAnchorGroup* anchor, OutlineList& outlines) {
    if (!anchor)
        return;
    const double d = anchor->get_dist_wall_top();
    const double alpha = anchor->get_angleDeg() * osg::PI / 180.0;
    const double h = anchor->get_cableDiam() / 2.0;
    const double r = anchor->get_bulbDiam() / 2.0;
    const double lf = anchor->get_freelength();
    const double lb = anchor->get_bulblength();
    const osg::Vec3d head(0.0, -d, 0.0);
    const osg::Vec3d u(std::cos(-alpha), std::sin(-alpha), 0.0);
    const osg::Vec3d n(-u.y(), u.x(), 0.0);
    osg::Vec3d p[8];
    // The points go once round the cable and the thicker bulb, without repeating the first. With d
    // = 2, angle 0, diameters 0.1 and 0.3 and lengths 5 and 4, the upper side runs (0, -1.95), (5,
    // -1.95), (5, -1.85), (9, -1.85), and the lower side returns from (9, -2.15) to (0, -2.05).
    p[0] = head + n * h;
    p[1] = p[0] + u * lf;
    p[2] = p[1] + n * (r - h);
    p[3] = p[2] + u * lb;
    p[4] = p[3] - n * (2.0 * r);
    p[5] = p[4] - u * lb;
    p[6] = p[5] + n * (r - h);
    p[7] = p[6] - u * lf;
    osg::ref_ptr<osg::Vec3Array> outline = new osg::Vec3Array;
    for (const osg::Vec3d& v : p)
        outline->push_back(osg::Vec3f(v));
    outlines.push_back(outline);
}

// Returns null without a layer, a wall or a wall boundary, so callers must test the result.
// Missing soil, water or anchors only leave out their outlines.
osg::ref_ptr<osg::Group> buildOutlineGroup(iGeometricsLayer* layer) {
    if (!layer)
        return nullptr;
    auto* wall = korrin::firstOf<pSheetPilingGroup>(layer, brenmo::PileWallClass);
    if (!wall || wall->getBoundary().empty())
        return nullptr;
    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->addChild(buildWallPolygon(wall->getBoundary(), wall->getSharedColorArray()).get());

    OutlineList outlines;
    collectLayerOutlines(layer, wall, outlines);
    for (const osg::ref_ptr<osg::Node>& node :
         korrin::objectsOf(layer, pAnchorGroup::staticClassName(), wall))
        appendAnchorOutline(dynamic_cast<pAnchorGroup*>(node.get()), outlines);
    for (const osg::ref_ptr<osg::Vec3Array>& outline : outlines)
        group->addChild(buildPolyline(outline.get(), kBlack, true).get());
    return group;
}

// A layer of another type becomes null in the cast, and the overload above answers that with null.
osg::ref_ptr<osg::Group> buildOutlineGroup() {
    return buildOutlineGroup(dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer")));
}

} // namespace virrel
