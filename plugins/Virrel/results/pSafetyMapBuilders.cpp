/*
 * Turns a stored global-stability result into scene geometry in metres. fillGridHolder lays out
 * the nodes and writes the paired safety factors to them; buildSpectrogramQuad then hands the
 * holder to the image builder together with gridValueCallback, which reads it through gridValueAt
 * and findGridCell. buildSafetyFactorMap runs these steps in that order and adds the position, the
 * grid lines and the value range. The value -1.0 marks a missing result and has to be skipped
 * wherever factors are compared or interpolated. buildSlipSurfaces does not use the grid: it draws
 * the slices held by the record.
 */
#include "plugins/Virrel/results/pSafetyMapBuilders.h"

#include "engine/wall/checks/xSlopeStability.h"
#include "framework/scene/entities/iGeometricBuilder.h"
#include "family/model/mCenterGridGroup.h"
#include "family/ui/mDrawingHelpers.h"

#include <osg/Geode>
#include <osg/Matrixd>
#include <osg/PositionAttitudeTransform>
#include <osg/Texture2D>

#include <algorithm>
#include <cmath>
#include <string>

namespace virrel {

namespace {

// Brings stored millimetres to scene metres. fillGridHolder goes the other way, multiplying the
// grid's metres by 1000, because its tolerance is in millimetres.
constexpr double kMillimetre = 0.001;

// The exact comparison works because the marker is written as the literal -1.0 and is not the
// outcome of arithmetic. A stored factor of exactly -1.0 would count as missing.
bool hasValue(double v) {
    return v != -1.0;
}

// Linear interpolation over the triangle a, b, c (value at each); -1.0 outside it.
double triangleValue(const osg::Vec2d& p, const osg::Vec2d& a, double va, const osg::Vec2d& b, double vb,
                     const osg::Vec2d& c, double vc) {
    // Twice the signed area of the triangle. Dividing by it cancels the sign, so the corners may
    // run in either direction.
    const double det = (b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y());
    // Corners on one line span no area, and the divisions below would have no meaningful result.
    if (std::fabs(det) < 1e-300)
        return -1.0;
    // Barycentric weights: l1 belongs to b, l2 to c and l0 to a. With a = (0, 0), b = (1, 0), c =
    // (1, 1) and p = (0.75, 0.25), det is 1, l1 = 0.5, l2 = 0.25 and l0 = 0.25.
    const double l1 = ((p.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (p.y() - a.y())) / det;
    const double l2 = ((b.x() - a.x()) * (p.y() - a.y()) - (p.x() - a.x()) * (b.y() - a.y())) / det;
    const double l0 = 1.0 - l1 - l2;
    // A slightly negative limit keeps points on an edge inside when rounding pushes a weight just
    // below zero.
    const double t = -1e-9;
    if (l0 < t || l1 < t || l2 < t)
        return -1.0;
    return l0 * va + l1 * vb + l2 * vc;
}

} // namespace

bool findGridCell(double lx, double ly, int nx, int ny, const osg::Vec2d& point, int& lowerLeft, int& lowerRight,
                  int& upperLeft, int& upperRight) {
    const double t = 1e-5;
    lx = std::fabs(lx);
    ly = std::fabs(ly);
    const double x = point.x();
    const double y = point.y();
    // The upper limits are written as negated comparisons so that a NaN coordinate is refused too;
    // it would otherwise reach the conversion to int, which is undefined for NaN.
    if (nx < 1 || ny < 1 || lx < t || ly < t || !(x <= lx + t) || x < -t || !(y <= ly + t) || y < -t)
        return false;
    // Position counted in cells. With lx = 10, nx = 5 and x = 4, u is 2, a grid line, so the step
    // back below moves i from 2 to 1, the lower cell. The same step brings a point on the far edge
    // (u = 5) into the last cell.
    const double u = x / (lx / nx);
    const double v = y / (ly / ny);
    int i = int(u); // toward zero
    int j = int(v);
    if (i > 0 && u - i < t)
        --i;
    if (j > 0 && v - j < t)
        --j;
    if (i < 0)
        i = 0;
    if (j < 0)
        j = 0;
    // A point beyond the far edge passes the range test within t, but stays in only if the step
    // back caught it, that is if it lies less than t cells past the edge. Without this test the
    // corner indices would run into the next row or past the last node.
    if (j >= ny || i >= nx)
        return false;
    // A row holds nx + 1 nodes, one more than it has cells. With nx = 4, i = 1 and j = 2 the
    // corners are 11 and 12 below, 16 and 17 above.
    lowerLeft = j * (nx + 1) + i;
    lowerRight = lowerLeft + 1;
    upperLeft = lowerLeft + nx + 1;
    upperRight = upperLeft + 1;
    return true;
}

double gridValueAt(double x, double y, const GridHolder& holder) {
    const xCentersGrid& grid = holder.grid;
    // The corner indices are used on both points and values without a further range check, so the
    // two must have the same length.
    if (grid.points.empty() || grid.points.size() != holder.values.size())
        return -1.0;
    int ll = 0, lr = 0, ul = 0, ur = 0;
    if (!findGridCell(grid.xsteps * grid.step, grid.ysteps * grid.step, grid.xsteps, grid.ysteps, osg::Vec2d(x, y),
                      ll, lr, ul, ur))
        return -1.0;
    // The cyclic order lets the code name the other three corners by counting on from the missing
    // one: without the lower right (1) they are 2, 3 and 0.
    const int corners[4] = {ll, lr, ur, ul}; // counter-clockwise
    // The cell is looked up relative to the first node, but the nodes store absolute coordinates,
    // so the point is shifted before it is combined with them.
    const double x0 = grid.points.front().centre(0);
    const double y0 = grid.points.front().centre(1);
    const osg::Vec2d p(x + x0, y + y0);
    int missing = -1;
    int missingCount = 0;
    for (int k = 0; k < 4; ++k)
        if (!hasValue(holder.values[std::size_t(corners[k])])) {
            missing = k;
            ++missingCount;
        }
    auto node = [&](int k) {
        const auto& c = grid.points[std::size_t(corners[k])].centre;
        return osg::Vec2d(c(0), c(1));
    };
    auto value = [&](int k) { return holder.values[std::size_t(corners[k])]; };
    if (missingCount == 1) {
        const int a = (missing + 1) % 4, b = (missing + 2) % 4, c = (missing + 3) % 4;
        return triangleValue(p, node(a), value(a), node(b), value(b), node(c), value(c));
    }
    if (missingCount > 1)
        return -1.0;

    // Rows [x_k, y_k, x_k·y_k, 1] of the corners; the coefficients c = A⁻¹·b give the value
    // [X, Y, X·Y, 1]·c.
    osg::Matrixd a;
    // Four corners fix the four coefficients of a bilinear surface. For a unit cell at the origin
    // with values 1, 2, 4, 3 in corner order, the coefficients are 1, 2, 0, 1, and the middle of
    // the cell gets 2.5.
    for (int k = 0; k < 4; ++k) {
        const osg::Vec2d n = node(k);
        a(k, 0) = n.x();
        a(k, 1) = n.y();
        a(k, 2) = n.x() * n.y();
        a(k, 3) = 1.0;
    }
    osg::Matrixd inverse;
    // The inversion fails when the matrix is singular, for instance when corners coincide; the
    // point then counts as having no value.
    if (!inverse.invert_4x4(a))
        return -1.0;
    const double row[4] = {p.x(), p.y(), p.x() * p.y(), 1.0};
    double result = 0.0;
    for (int i = 0; i < 4; ++i) {
        double coefficient = 0.0;
        for (int j = 0; j < 4; ++j)
            coefficient += inverse(i, j) * value(j);
        result += row[i] * coefficient;
    }
    return result;
}

double gridValueCallback(double x, double y, void* userData) {
    // The cast cannot check the type: the user data must be the address of a live GridHolder, or
    // null.
    const auto* holder = static_cast<const GridHolder*>(userData);
    return holder ? gridValueAt(x, y, *holder) : -1.0;
}

void fillGridHolder(GridHolder& holder, xSlopeStability& record, const osg::Vec2d& origin, double step, int nx,
                    int ny) {
    // buildCentersGrid takes no arguments and works from the grid's own settings, so origin, step
    // and counts have to be set before it, and values can be sized only after it.
    holder.grid.clear();
    holder.grid.origin(0) = origin.x();
    holder.grid.origin(1) = origin.y();
    holder.grid.setStep(step);
    holder.grid.setXsteps(nx);
    holder.grid.setYsteps(ny);
    holder.grid.buildCentersGrid();
    holder.values.assign(holder.grid.points.size(), -1.0);
    const std::vector<xGridPointResults>& results = record.get_gridPointRes();
    const double tolerance = 1e-3; // mm
    const double stepMm = step * 1000.0;
    // Same row length as in findGridCell; both must agree, or values would land on the wrong
    // nodes.
    const std::size_t columns = std::size_t(std::max(nx, 0)) + 1;
    for (const xGridPointResults& result : results) {
        // The node the centre would be, then the comparison with that node (and its
        // neighbours, against rounding at half a step).
        if (!(std::fabs(stepMm) > tolerance))
            break;
        const double i = (result.centre.x - origin.x() * 1000.0) / stepMm;
        const double j = (result.centre.y - origin.y() * 1000.0) / stepMm;
        // With an origin of 10 m and a step of 0.5 m, a centre at 11000 mm gives i = 1000 / 500 =
        // 2.
        const long ri = std::lround(i), rj = std::lround(j);
        // Must come before k is formed: a column beyond nx would otherwise index a node of the
        // next row.
        if (ri < 0 || rj < 0 || ri > nx || rj > ny)
            continue;
        const std::size_t k = std::size_t(rj) * columns + std::size_t(ri);
        const auto& c = holder.grid.points[k].centre;
        // Rounding alone would accept a centre between nodes: 11100 mm in the example gives 2.2
        // and rounds to 2, but lies 100 mm from that node and is dropped. If two results share a
        // centre, the later one wins.
        if (std::fabs(c(0) * 1000.0 - result.centre.x) <= tolerance && std::fabs(c(1) * 1000.0 - result.centre.y) <= tolerance)
            holder.values[k] = result.sf;
    }
}

osg::ref_ptr<osg::Geometry> buildSpectrogramQuad(GridHolder& holder) {
    double low = 9e9, high = -9e9;
    for (double v : holder.values)
        if (hasValue(v)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    std::vector<double> levels;
    // Ten levels in steps of a tenth of the range, without the maximum itself: a range of 1.0 to
    // 2.0 gives 1.0, 1.1 and so on up to 1.9.
    for (int k = 0; k < 10; ++k)
        levels.push_back(low + k * std::fabs(high - low) / 10.0);
    const double lx = holder.grid.xsteps * holder.grid.step;
    const double ly = holder.grid.ysteps * holder.grid.step;
    // The intervals start at 0 because gridValueCallback expects coordinates relative to the first
    // node. The holder goes in by address, so its grid, values and colours must be filled before
    // this call.
    osg::ref_ptr<osg::Image> image = Ferrow_buildSpectrogramImage("_mspectrogram.png", 800, holder.colours, {0.0, lx},
                                                                  {0.0, ly}, {low, high}, levels,
                                                                  &gridValueCallback, &holder);
    // The texture coordinates run from 0 to 1 over the quad, so the image covers exactly the
    // extent it was sampled over.
    osg::ref_ptr<osg::Geometry> quad = osg::createTexturedQuadGeometry(
        osg::Vec3(0.0f, 0.0f, 0.0f), osg::Vec3(float(lx), 0.0f, 0.0f), osg::Vec3(0.0f, float(ly), 0.0f), 0.0f, 0.0f,
        1.0f, 1.0f);
    if (image.valid()) {
        osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image.get());
        texture->setDataVariance(osg::Object::STATIC);
        texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR_MIPMAP_LINEAR);
        texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
        osg::StateSet* state = quad->getOrCreateStateSet();
        state->setTextureAttributeAndModes(0, texture.get(), osg::StateAttribute::ON);
        // Nodes without a result are transparent pixels.
        state->setMode(GL_BLEND, osg::StateAttribute::ON);
    }
    return quad;
}

osg::ref_ptr<osg::Group> buildSafetyFactorMap(xSlopeStability& record, mCenterGridGroup* grid,
                                              const ColourList& colours, double& minOut, double& maxOut) {
    if (record.get_gridPointRes().empty() || !grid)
        return nullptr;
    GridHolder holder;
    fillGridHolder(holder, record, grid->get_orig(), grid->get_step(), grid->get_nxsteps(), grid->get_nysteps());
    holder.colours = colours;

    osg::ref_ptr<osg::Group> group = new osg::Group;
    osg::ref_ptr<osg::PositionAttitudeTransform> place = new osg::PositionAttitudeTransform;
    // Quad and grid lines are both built from (0, 0); this transform alone moves them to the
    // grid's origin.
    place->setPosition(osg::Vec3d(grid->get_orig().x(), grid->get_orig().y(), 0.0));
    osg::ref_ptr<osg::Geode> image = new osg::Geode;
    image->addDrawable(buildSpectrogramQuad(holder).get());
    // The image is drawn first, so that the grid lines, the slices and the radii lie on it.
    image->getOrCreateStateSet()->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    // Bin -1 is drawn before the default bin 0. With the depth test off, drawing order decides
    // what lies on top.
    image->getOrCreateStateSet()->setRenderBinDetails(-1, "RenderBin");
    place->addChild(image.get());
    osg::ref_ptr<osg::Geode> lines =
        ferrowui::drawGrid(grid->get_nxsteps(), grid->get_nysteps(), grid->get_step(), osg::Vec4f(0.5f, 0.5f, 0.5f, 1.0f));
    lines->getOrCreateStateSet()->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    place->addChild(lines.get());
    group->addChild(place.get());

    bool any = false;
    double low = 0.0, high = 0.0;
    for (double v : holder.values)
        if (hasValue(v)) {
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
    // If results exist but none matches a node, the group is still returned while minOut and
    // maxOut keep the caller's values, so the caller should initialise them.
    if (any) {
        minOut = low;
        maxOut = high;
    }
    return group;
}

osg::ref_ptr<osg::Group> buildSafetyFactorMap(xSlopeStability& record, const osg::observer_ptr<mCenterGridGroup>& grid,
                                              const ColourList& colours, double& minOut, double& maxOut) {
    osg::ref_ptr<mCenterGridGroup> live;
    // Locking takes a counted reference, which keeps the grid alive until the map is built.
    if (!grid.lock(live))
        return nullptr;
    return buildSafetyFactorMap(record, live.get(), colours, minOut, maxOut);
}

osg::ref_ptr<osg::Group> buildSlipSurfaces(xSlopeStability& record, bool showLabels, double characterSize) {
    osg::ref_ptr<osg::Group> group = new osg::Group;
    const std::vector<std::vector<xClipData>>& slices = record.getStripesMin();
    bool met = false;
    osg::Vec3d left, right;
    for (std::size_t g = 0; g < slices.size(); ++g)
        for (std::size_t p = 0; p < slices[g].size(); ++p) {
            const xClipData& piece = slices[g][p];
            // A skipped piece still uses up its index p, so labels keep the stored numbering and
            // may show gaps.
            if (piece.polygon.empty())
                continue;
            std::vector<osg::Vec3d> vertices;
            for (const auto& v : piece.polygon) {
                const osg::Vec3d point(v(0) * kMillimetre, v(1) * kMillimetre, 0.0);
                vertices.push_back(point);
                // The first vertex seeds both extremes, so no artificial start value can win the
                // comparisons.
                if (!met) {
                    left = right = point;
                    met = true;
                    continue;
                }
                // Vertices within 0.1 mm in x count as one vertical, and the higher one wins: of
                // (2, 5) and (2, 7) the second is kept. The radius thus ends at the upper end of a
                // vertical slice side.
                if (std::fabs(point.x() - left.x()) <= 1e-4) {
                    if (point.y() > left.y())
                        left = point;
                } else if (point.x() < left.x()) {
                    left = point;
                }
                if (std::fabs(point.x() - right.x()) <= 1e-4) {
                    if (point.y() > right.y())
                        right = point;
                } else if (point.x() > right.x()) {
                    right = point;
                }
            }
            group->addChild(buildFilledPolygon(vertices, false, kBlack).get());
            if (showLabels) {
                osg::ref_ptr<osg::PositionAttitudeTransform> label = new osg::PositionAttitudeTransform;
                const std::string text = std::to_string(g + 1) + " - " + std::to_string(p + 1);
                // Black text on a white ground with a black frame: readable over the slice
                // outlines, the soil and the map.
                iGeometricBuilder::buildLabel(label.get(), text, characterSize, osg::Vec4f(1.0f, 1.0f, 1.0f, 1.0f),
                                              false, kBlack, kBlack);
                label->setPosition(osg::Vec3d(piece.barycentre(0) * kMillimetre, piece.barycentre(1) * kMillimetre, 0.0));
                group->addChild(label.get());
            }
        }
    if (met) {
        osg::ref_ptr<osg::Vec3Array> radii = new osg::Vec3Array;
        // Left end, centre and right end as one open line give both radii; closing it would add
        // the chord.
        radii->push_back(osg::Vec3f(left));
        radii->push_back(osg::Vec3f(float(record.getXC() * kMillimetre), float(record.getYC() * kMillimetre), 0.0f));
        radii->push_back(osg::Vec3f(right));
        group->addChild(buildPolyline(radii.get(), kBlack, false).get());
    }
    return group;
}

} // namespace virrel
