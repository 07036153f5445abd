/*
 * Builds scene-graph geometry from plain numbers: a band along stations, a surface over a grid,
 * and a textured map of values at slip-circle centres. The band and surface builders put axis or
 * base vertices in the first half of one array and the raised ones in the second, so a fixed
 * offset leads from a point to its partner. The map builder hands the image builder a callback,
 * which interpolates a value for a point from the four centres round it. Input that does not fit
 * gives an empty node, never null, or the value -1 from the interpolation.
 */
#include "family/diagrams/mDiagramsUtils.h"

#include "framework/scene/entities/iColorRange.h"
#include "family/model/mFerrowDrawing.h"

#include <armadillo>

#include <osg/Geometry>
#include <osg/LineWidth>
#include <osg/Material>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>
#include <osg/StateSet>
#include <osg/Texture2D>
#include <osgUtil/SmoothingVisitor>
#include <osgUtil/Tessellator>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace {

const osg::Vec4f diagramsBlack(0.0f, 0.0f, 0.0f, 1.0f);
// In the surface's lit outline the other material colours are black, so this emission alone sets
// the line colour.
const osg::Vec4f diagramsOutlineEmission(0.15f, 0.15f, 0.15f, 1.0f);
// Margin round the centre grid, and the least extent of a grid that has cells.
constexpr double diagramsGridMargin = 1e-5;

// The value is narrowed to float for the range; a null range gives the fallback colour whatever
// the value.
osg::Vec4f diagramsValueColour(double value, const iColorRange* range, const osg::Vec4f& colour) {
    return range ? osg::Vec4f(range->getColor(float(value))) : colour;
}

// True when the quad a-b-c-d turns the same way at every corner (corners where an edge has no
// length are left out): a band between two stations whose values have the same sign. Where the
// values change sign the quad crosses itself (a bow tie), which a quad primitive cannot fill.
bool diagramsQuadIsConvex(const osg::Vec3f& a, const osg::Vec3f& b, const osg::Vec3f& c,
                          const osg::Vec3f& d) {
    // The corners must come in order round the quad. With a = (0,0,0), b = (1,0,0), c = (1,0,1)
    // and d = (0,0,-1), values 1 and -1 laid off along z, the turn at a is (0,1,0) and at b
    // (0,-1,0); their dot product is -1, so the quad crosses itself.
    const osg::Vec3f corners[4] = {a, b, c, d};
    osg::Vec3f turns[4];
    for (int k = 0; k < 4; ++k) {
        const osg::Vec3f& p = corners[(k + 3) % 4];
        const osg::Vec3f& q = corners[k];
        const osg::Vec3f& r = corners[(k + 1) % 4];
        turns[k] = (q - p) ^ (r - q);
    }
    // Opposite turns have a negative dot product. An edge without length gives a zero turn, whose
    // products are 0, so a station of value 0 does not count as a crossing.
    for (int k = 0; k < 4; ++k)
        for (int m = k + 1; m < 4; ++m)
            if (turns[k] * turns[m] < 0.0f)
                return false;
    return true;
}

osg::ref_ptr<osg::Vec4Array> diagramsBlackArray() {
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(diagramsBlack);
    return colours;
}

} // namespace

namespace wyllo {

// Gate for the code that indexes centres and values without further checks. The step counts are
// tested first, so no negative count is converted to an unsigned size. A grid of 2 by 1 steps
// needs 3 · 2 = 6 centres and 6 values.
bool isCompleteCenterGrid(const mcentergriddata& grid, const std::vector<double>& values) {
    if (grid.nxSteps < 1 || grid.nySteps < 1)
        return false;
    const std::size_t nodes = std::size_t(grid.nxSteps + 1) * std::size_t(grid.nySteps + 1);
    return values.size() == nodes && grid.centers.size() == nodes;
}

} // namespace wyllo

// ---- band diagram -------------------------------------------------------------------------------

osg::ref_ptr<osg::Group> mDiagramsUtils::build2dDiagram(const std::vector<mDiagramValue>& values,
                                                        double scale, iColorRange* colorRange,
                                                        const osg::Vec4f colour) {
    osg::ref_ptr<osg::Group> group = new osg::Group;
    const std::size_t n = values.size();
    // One station spans no quad; the caller still gets a group it can add.
    if (n < 2)
        return group;
    const float s = float(scale);

    // Station i owns vertex i on the axis and vertex n + i at its tip; with three stations,
    // station 1 has vertices 1 and 4. Both take the colour of the station's value, so colour
    // varies along the band and not across it.
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array(2 * n);
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const mDiagramValue& station = values[i];
        (*vertices)[i] = station.position;
        (*vertices)[n + i] = station.position + (station.direction * float(station.value)) * s;
        (*colours)[i] = (*colours)[n + i] = diagramsValueColour(station.value, colorRange, colour);
    }

    osg::ref_ptr<osg::Geometry> fill = new osg::Geometry;
    fill->setVertexArray(vertices.get());
    fill->setColorArray(colours.get(), osg::Array::BIND_PER_VERTEX);
    // One normal for each of the n - 1 quads. The binding per primitive set pairs normal i with
    // set i, which is why each quad is a set of its own; joining them into one set would break the
    // pairing.
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array(n - 1);
    const osg::Vec3Array& v = *vertices;
    bool crossing = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Once a quad crosses, the flag stays set, and the whole fill is tessellated at the end.
        crossing = crossing || !diagramsQuadIsConvex(v[i], v[i + 1], v[n + i + 1], v[n + i]);
        osg::ref_ptr<osg::DrawElementsUInt> quad = new osg::DrawElementsUInt(GL_QUADS);
        quad->push_back(GLuint(i));
        quad->push_back(GLuint(i + 1));
        quad->push_back(GLuint(n + i + 1));
        quad->push_back(GLuint(n + i));
        fill->addPrimitiveSet(quad.get());
        // The normal comes from the axis edge and the diagonal to the next tip. If these are
        // parallel the product is zero and is stored unscaled.
        osg::Vec3f normal = (v[i + 1] - v[i]) ^ (v[n + i + 1] - v[i]);
        if (normal.length() > 0.0f)
            normal.normalize();
        (*normals)[i] = normal;
    }
    fill->setNormalArray(normals.get(), osg::Array::BIND_PER_PRIMITIVE_SET);
    osg::ref_ptr<osg::Geode> fillGeode = new osg::Geode;
    fillGeode->addDrawable(fill.get());
    group->addChild(fillGeode.get());

    // The outline: the axis forwards, the tips backwards.
    osg::ref_ptr<osg::Geometry> outline = new osg::Geometry;
    // The outline gets its own copy of the vertices, because the tessellation below may change the
    // fill's array.
    outline->setVertexArray(new osg::Vec3Array(vertices->begin(), vertices->end()));
    // For three stations the indices run 0, 1, 2, 5, 4, 3, one closed loop round the band.
    osg::ref_ptr<osg::DrawElementsUInt> polygon = new osg::DrawElementsUInt(GL_POLYGON);
    for (std::size_t i = 0; i < n; ++i)
        polygon->push_back(GLuint(i));
    // The index counts down from one past the end, so the unsigned counter stops at n without
    // going below it.
    for (std::size_t i = 2 * n; i > n; --i)
        polygon->push_back(GLuint(i - 1));
    outline->addPrimitiveSet(polygon.get());
    outline->setColorArray(diagramsBlackArray().get(), osg::Array::BIND_OVERALL);
    osg::ref_ptr<osg::Geode> outlineGeode = new osg::Geode;
    outlineGeode->addDrawable(outline.get());

    std::vector<mDiagramValue> samples;
    // Eleven samples divide the station range into ten equal steps. They come back unscaled, so
    // the scale is applied to each tip here, as it was for the stations.
    getSamplePoints(values, 11, samples);
    if (!samples.empty()) {
        osg::ref_ptr<osg::Vec3Array> ends = new osg::Vec3Array;
        ends->reserve(2 * samples.size());
        for (const mDiagramValue& sample : samples) {
            ends->push_back(sample.position);
            ends->push_back(sample.position + (sample.direction * float(sample.value)) * s);
        }
        osg::ref_ptr<osg::Geometry> lines = new osg::Geometry;
        lines->setVertexArray(ends.get());
        lines->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, GLsizei(ends->size())));
        lines->setColorArray(diagramsBlackArray().get(), osg::Array::BIND_OVERALL);
        outlineGeode->addDrawable(lines.get());
    }

    // The state sits on the geode and so covers both the outline and the sample lines. Line mode
    // draws the polygon as its edges instead of filling it.
    osg::StateSet* state = outlineGeode->getOrCreateStateSet();
    state->setAttributeAndModes(
        new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE),
        osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    // Without lighting the black of the colour arrays is drawn as it is.
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    state->setAttribute(new osg::LineWidth(1.0f), osg::StateAttribute::ON);
    // The lines lie in the plane of the fill, so a depth test could hide parts of them; PROTECTED
    // keeps an overriding state above from turning it on again.
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    group->addChild(outlineGeode.get());

    // A band that crosses its axis: each quad of the fill becomes the triangles of the area it
    // encloses (odd winding), with a vertex added where the band crosses; each keeps its normal.
    // A band that never crosses keeps its quads. (A boundary-only tessellation would replace the
    // quads by their outlines and leave the band unfilled.)
    if (crossing) {
        osg::ref_ptr<osgUtil::Tessellator> tessellator = new osgUtil::Tessellator;
        tessellator->setWindingType(osgUtil::Tessellator::TESS_WINDING_ODD);
        // This type treats each primitive set as a separate contour, so neighbouring quads do not
        // cancel each other under the odd winding rule.
        tessellator->setTessellationType(osgUtil::Tessellator::TESS_TYPE_DRAWABLE);
        tessellator->setBoundaryOnly(false);
        tessellator->retessellatePolygons(*fill);
    }
    return group;
}

// Lays count samples at equal x steps and interpolates linearly between the tips of the stations
// on either side. Each result is the offset from the axis, split into a length and a unit
// direction, so a sample's value is never negative: a station value of -2 along z becomes 2 along
// -z. With fewer than two stations or a count below 2 the output list is left as it was; otherwise
// its old content is replaced.
void mDiagramsUtils::getSamplePoints(const std::vector<mDiagramValue>& values, int count,
                                     std::vector<mDiagramValue>& samples) {
    const std::size_t n = values.size();
    if (n < 2 || count < 2)
        return;
    samples.assign(std::size_t(count), mDiagramValue{});

    auto x = [&values](std::size_t k) { return values[k].position.x(); };
    // The tip of station k with the axis taken as the x axis.
    auto tip = [&values, &x](std::size_t k) {
        const float v = float(values[k].value);
        const osg::Vec3f& d = values[k].direction;
        return osg::Vec3f(x(k) + v * d.x(), v * d.y(), v * d.z());
    };
    // The count is at least 2 here, so the divisor is not zero. Stations from x = 0 to x = 4 with
    // a count of 5 give a step of 1.
    const float step = (x(n - 1) - x(0)) / float(count - 1);
    std::size_t from = 0;
    for (int i = 0; i < count; ++i) {
        mDiagramValue& sample = samples[std::size_t(i)];
        const float xi = float(i) * step;
        sample.position.x() = xi;
        // The search resumes at the segment found last, since sample positions advance along
        // ascending stations. Both ends of a segment are inclusive, so a sample on a shared
        // station takes the earlier segment.
        std::size_t k = from;
        while (k + 1 < n && !(x(k) <= xi && xi <= x(k + 1)))
            ++k;
        if (k + 1 >= n)
            continue; // outside the stations: value and direction stay 0
        from = k;
        const osg::Vec3f uk = tip(k);
        osg::Vec3f d = tip(k + 1) - uk;
        const float length = d.length();
        const osg::Vec3f unit = length > 0.0f ? d / length : d;
        // Two stations at one x: the sample on it takes the first one's tip.
        const float span = x(k + 1) - x(k);
        const float fraction = span != 0.0f ? (xi - x(k)) / span : 0.0f;
        // Moves from one tip towards the next by the share of the x span covered, then subtracts
        // the axis point. Stations at x = 0 and x = 4 with values 2 and 4 along z give, at x = 1,
        // a fraction of 0.25 and the tip (1,0,2.5), hence the offset (0,0,2.5): value 2.5,
        // direction (0,0,1).
        const osg::Vec3f offset = uk + unit * (fraction * length) - osg::Vec3f(xi, 0.0f, 0.0f);
        const float size = offset.length();
        sample.value = size;
        // A zero offset keeps the zero direction, which avoids a division by zero.
        if (size > 0.0f)
            sample.direction = offset / size;
    }
}

// ---- surface ------------------------------------------------------------------------------------

osg::ref_ptr<osg::Group> mDiagramsUtils::build3dDiagram(const std::vector<double>& xSteps,
                                                        const std::vector<double>& ySteps,
                                                        const std::vector<double>& values, double scale,
                                                        iColorRange* colorRange, const osg::Vec4f colour) {
    osg::ref_ptr<osg::Group> group = new osg::Group;
    const std::size_t nx = xSteps.size();
    const std::size_t ny = ySteps.size();
    // The loops below index values by node, so a count that does not match the grid must stop
    // here.
    if (nx == 0 || ny == 0 || values.size() != nx * ny)
        return group;
    const std::size_t N = nx * ny;

    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array(2 * N);
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array(2 * N);
    for (std::size_t i = 0; i < nx; ++i)
        for (std::size_t k = 0; k < ny; ++k) {
            // The y index runs fastest. On a grid of 2 by 3 nodes N is 6, and node (1, 2) has base
            // vertex 5 and surface vertex 11.
            const std::size_t j = i * ny + k;
            (*vertices)[j] = osg::Vec3f(float(xSteps[i]), float(ySteps[k]), 0.0f);
            (*vertices)[N + j] = osg::Vec3f(float(xSteps[i]), float(ySteps[k]), float(scale * values[j]));
            (*colours)[j] = (*colours)[N + j] = diagramsValueColour(values[j], colorRange, colour);
        }

    osg::ref_ptr<osg::Geometry> fill = new osg::Geometry;
    fill->setVertexArray(vertices.get());
    fill->setColorArray(colours.get(), osg::Array::BIND_PER_VERTEX);
    // Adds one strip as a primitive set. The callable gives the two vertex indices of rung m, and
    // count rungs make count - 1 cells.
    auto strip = [&fill](GLenum mode, std::size_t count, auto pair) {
        osg::ref_ptr<osg::DrawElementsUInt> set = new osg::DrawElementsUInt(mode);
        set->reserve(2 * count);
        for (std::size_t m = 0; m < count; ++m) {
            const auto [a, b] = pair(m);
            set->push_back(GLuint(a));
            set->push_back(GLuint(b));
        }
        fill->addPrimitiveSet(set.get());
    };
    using Pair = std::pair<std::size_t, std::size_t>;
    // The base has one strip for each x interval, between the node rows i and i + 1. For 2 by 3
    // nodes its rungs are (0,3), (1,4) and (2,5).
    for (std::size_t i = 0; i + 1 < nx; ++i)
        strip(GL_QUAD_STRIP, ny, [&](std::size_t k) { return Pair(i * ny + k, (i + 1) * ny + k); });
    // The same rungs raised by N. Triangles are used because the four surface nodes of a cell need
    // not lie in one plane.
    for (std::size_t i = 0; i + 1 < nx; ++i)
        strip(GL_TRIANGLE_STRIP, ny,
              [&](std::size_t k) { return Pair(N + i * ny + k, N + (i + 1) * ny + k); });
    // The four walls join base nodes to the surface nodes above them: first and last x, then first
    // and last y.
    strip(GL_QUAD_STRIP, ny, [&](std::size_t k) { return Pair(k, N + k); });
    strip(GL_QUAD_STRIP, ny, [&](std::size_t k) { return Pair((nx - 1) * ny + k, N + (nx - 1) * ny + k); });
    strip(GL_QUAD_STRIP, nx, [&](std::size_t i) { return Pair(i * ny, N + i * ny); });
    strip(GL_QUAD_STRIP, nx, [&](std::size_t i) { return Pair(i * ny + ny - 1, N + i * ny + ny - 1); });
    osg::ref_ptr<osg::Geode> fillGeode = new osg::Geode;
    fillGeode->addDrawable(fill.get());
    // Normals are computed from the primitive sets, so this comes after the last strip has been
    // added.
    osgUtil::SmoothingVisitor smoothing;
    fillGeode->accept(smoothing);
    group->addChild(fillGeode.get());

    // The sides' outlines: each the base edge followed by its surface edge backwards.
    osg::ref_ptr<osg::Geometry> outline = new osg::Geometry;
    outline->setVertexArray(vertices.get());
    // The callable maps a position along the side to a base node, and adding N gives the surface
    // node above it. The first side of a grid of 2 by 3 nodes becomes the loop 0, 1, 2, 8, 7, 6.
    auto side = [&outline, N](std::size_t count, auto node) {
        osg::ref_ptr<osg::DrawElementsUInt> polygon = new osg::DrawElementsUInt(GL_POLYGON);
        for (std::size_t m = 0; m < count; ++m)
            polygon->push_back(GLuint(node(m)));
        for (std::size_t m = count; m > 0; --m)
            polygon->push_back(GLuint(N + node(m - 1)));
        outline->addPrimitiveSet(polygon.get());
    };
    side(ny, [](std::size_t k) { return k; });
    side(nx, [ny](std::size_t i) { return i * ny; });
    side(ny, [nx, ny](std::size_t k) { return (nx - 1) * ny + k; });
    side(nx, [ny](std::size_t i) { return i * ny + ny - 1; });

    const unsigned int forced = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
    osg::StateSet* state = outline->getOrCreateStateSet();
    // The outline lies in the planes of the walls; the negative offset pulls it towards the eye so
    // that the two do not fight for the same depth.
    state->setAttributeAndModes(new osg::PolygonOffset(-2.0f, -2.0f), forced);
    state->setAttributeAndModes(
        new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE), forced);
    osg::ref_ptr<osg::Material> material = new osg::Material;
    // With the colour mode off, vertex colours do not replace the material's own colours.
    material->setColorMode(osg::Material::OFF);
    material->setAmbient(osg::Material::FRONT_AND_BACK, diagramsBlack);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, diagramsBlack);
    material->setSpecular(osg::Material::FRONT_AND_BACK, diagramsBlack);
    material->setEmission(osg::Material::FRONT_AND_BACK, diagramsOutlineEmission);
    state->setAttributeAndModes(material.get(), forced);
    // The material only counts under lighting, so the outline switches it back on for itself
    // against the group's setting below.
    state->setMode(GL_LIGHTING, forced);
    state->setTextureMode(0, GL_TEXTURE_2D, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    state->setAttribute(new osg::LineWidth(1.0f), osg::StateAttribute::ON);
    osg::ref_ptr<osg::Geode> outlineGeode = new osg::Geode;
    outlineGeode->addDrawable(outline.get());
    group->addChild(outlineGeode.get());

    // The fill shows its value colours unshaded, and PROTECTED holds that against an override from
    // above.
    group->getOrCreateStateSet()->setMode(GL_LIGHTING,
                                          osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    return group;
}

// ---- safety-factor map --------------------------------------------------------------------------

osg::ref_ptr<osg::Geode> mDiagramsUtils::buildSafetyFactorsMap(const mcentergriddata& grid,
                                                               const std::vector<double>& values,
                                                               const iColorRange& colorRange) {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    // A complete grid has at least four values, so the largest element below exists.
    if (!wyllo::isCompleteCenterGrid(grid, values))
        return geode;

    const std::vector<double> levels = getContourLevels(values);
    // Level 0 is the least value itself.
    const double least = levels.front();
    const double largest = *std::max_element(values.begin(), values.end());

    // The map is built in coordinates local to the grid, starting at 0; the interpolation adds the
    // position of the first centre.
    const double width = grid.nxSteps * grid.step;
    const double height = grid.nySteps * grid.step;
    // Holds pointers to the caller's grid and values, not copies, and is itself local, so the
    // callback must not use it after this function returns.
    GridValueData data(&grid, &values);
    osg::ref_ptr<osg::Image> image = Ferrow_buildSpectrogramImage(
        "_mspectrogram.png", 400, colorRange.getColors(), {0.0, width}, {0.0, height}, {least, largest},
        levels, &mDiagramsUtils::gridValueCallback, &data);
    if (!image)
        return geode; // no extent (a step of 0 or below) or no colour: nothing to lay on a quad

    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image.get());
    texture->setDataVariance(osg::Object::DYNAMIC);
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR_MIPMAP_LINEAR);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    // The quad starts at the local origin, not at the first centre, and the texture coordinates
    // from 0 to 1 stretch the whole image over the grid's extent.
    osg::ref_ptr<osg::Geometry> quad =
        osg::createTexturedQuadGeometry(osg::Vec3(0.0f, 0.0f, 0.0f), osg::Vec3(float(width), 0.0f, 0.0f),
                                        osg::Vec3(0.0f, float(height), 0.0f), 0.0f, 0.0f, 1.0f, 1.0f);
    quad->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture.get(), osg::StateAttribute::ON);
    geode->addDrawable(quad.get());
    return geode;
}

// Ten ascending levels from the least value, a tenth of the range apart; the largest value is not
// among them unless all are equal. Values from 1 to 2 give 1.0, 1.1 and so on up to 1.9. A NaN
// fails both comparisons and leaves the bounds alone.
std::vector<double> mDiagramsUtils::getContourLevels(const std::vector<double>& values) {
    double least = 9e9;
    double largest = -9e9;
    for (double value : values) {
        least = std::min(least, value);
        largest = std::max(largest, value);
    }
    std::vector<double> levels(10);
    for (int i = 0; i < 10; ++i)
        levels[std::size_t(i)] = least + i * std::fabs(largest - least) / 10.0;
    return levels;
}

// Takes a point relative to the first centre, finds its cell and evaluates the bilinear function
// through the cell's four corner values. The result is -1 wherever no value can be given: an
// incomplete or flat grid, a point outside it, or corners that cannot be solved.
double mDiagramsUtils::gridValueInterpolate(const osg::Vec2d& point, const mcentergriddata& grid,
                                            const std::vector<double>& values) {
    if (!wyllo::isCompleteCenterGrid(grid, values))
        return -1.0;
    const double w = std::fabs(grid.step * grid.nxSteps);
    const double h = std::fabs(grid.step * grid.nySteps);
    // Written as negated comparisons so that a NaN extent is rejected too; the same form below
    // rejects a NaN point.
    if (!(w >= diagramsGridMargin) || !(h >= diagramsGridMargin))
        return -1.0;
    const double x = point.x();
    const double y = point.y();
    if (!(x >= -diagramsGridMargin && x <= w + diagramsGridMargin && y >= -diagramsGridMargin &&
          y <= h + diagramsGridMargin))
        return -1.0;

    // A point on an inner grid line belongs to the cell before it.
    auto cell = [](double c) {
        // The conversion truncates towards zero, so a point slightly before the edge still falls
        // in cell 0. A coordinate of 2.0 cells gives index 2, then 1; this also puts a point on
        // the far edge into the last cell.
        int index = int(c);
        if (index > 0 && c - index < diagramsGridMargin)
            --index;
        return index;
    };
    const int ix = cell(x / (w / grid.nxSteps));
    const int iy = cell(y / (h / grid.nySteps));
    // The margin above is a length, the one in the lambda a share of a cell. With 10 steps of 0.1
    // and x = 1.000005, the coordinate is about 10.00005 cells and the index stays 10, which has
    // no cell and would reach into the next row.
    if (ix >= grid.nxSteps || iy >= grid.nySteps)
        return -1.0;

    // The corners go round the cell. With 3 steps along x a row has 4 centres, so cell (1, 1) has
    // the corners 5, 6, 10 and 9.
    const std::size_t first = std::size_t(ix) + std::size_t(iy) * std::size_t(grid.nxSteps + 1);
    const std::size_t corners[4] = {first, first + 1, first + std::size_t(grid.nxSteps) + 2,
                                    first + std::size_t(grid.nxSteps) + 1};
    // Each row states the function c0·x + c1·y + c2·x·y + c3 at one corner. Row r and
    // cornerValues(r) must come from the same corner.
    arma::mat44 a;
    arma::vec4 cornerValues;
    for (int r = 0; r < 4; ++r) {
        const osg::Vec2d& c = grid.centers[corners[r]];
        a(r, 0) = c.x();
        a(r, 1) = c.y();
        a(r, 2) = c.x() * c.y();
        a(r, 3) = 1.0;
        cornerValues(r) = values[corners[r]];
    }
    const osg::Vec2d& origin = grid.centers.front();
    // The matrix uses the centres as stored, so the relative point is shifted by the first centre.
    // With the origin at (10, 20), a step of 1 and corner values 1, 2, 4, 3, the point (0.5, 0.5)
    // is evaluated at (10.5, 20.5) and gives their mean, 2.5.
    const double qx = x + origin.x();
    const double qy = y + origin.y();
    const arma::rowvec4 query{qx, qy, qx * qy, 1.0};
    double value = -1.0;
    try {
        arma::mat44 inverse;
        if (!arma::inv(inverse, a))
            return -1.0; // the corners span no bilinear cell
        value = arma::as_scalar(query * inverse * cornerValues);
    } catch (const std::exception&) {
        return -1.0; // the linear algebra refused the system: no value here
    }
    // An almost singular system can pass the inversion and still overflow, so a result that is not
    // finite also becomes -1.
    return std::isfinite(value) ? value : -1.0;
}

// Fits the interpolation to a callback with an untyped pointer, which must point to a
// GridValueData; the cast cannot check that.
double mDiagramsUtils::gridValueCallback(double x, double y, void* data) {
    const auto* pair = static_cast<const GridValueData*>(data);
    if (!pair || !pair->first || !pair->second)
        return -1.0;
    return gridValueInterpolate(osg::Vec2d(x, y), *pair->first, *pair->second);
}
