/*
 * Builds a line grid in the plane z = 0 and turns a scalar field into an RGBA image. The grid
 * gathers vertex pairs for a single line primitive. The image is filled pixel by pixel: the
 * callback gives a value, the value is lowered to a level, and the level is mapped to a colour and
 * then to four bytes.
 */
#include "family/model/mFerrowDrawing.h"

#include <osg/Geometry>
#include <osg/StateSet>
#include <osgSim/ColorRange>

#include <algorithm>
#include <cmath>

namespace ferrow {

osg::ref_ptr<osg::Geode> drawGrid(int nx, int ny, double step, const osg::Vec4f& colour) {
    nx = std::max(nx, 0);
    ny = std::max(ny, 0);
    if (nx == 0 || ny == 0)
        return new osg::Geode; // no cell: nothing to draw
    const float lx = float(nx * step);
    const float ly = float(ny * step);
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    // The bound is inclusive because n cells need n + 1 lines: nx = 2, ny = 3, step = 0.5 gives
    // verticals at x = 0, 0.5 and 1, each 1.5 long, and 14 vertices in all.
    for (int i = 0; i <= nx; ++i) {
        const float x = float(i * step);
        vertices->push_back(osg::Vec3f(x, 0.0f, 0.0f));
        vertices->push_back(osg::Vec3f(x, ly, 0.0f));
    }
    for (int j = 0; j <= ny; ++j) {
        const float y = float(j * step);
        vertices->push_back(osg::Vec3f(0.0f, y, 0.0f));
        vertices->push_back(osg::Vec3f(lx, y, 0.0f));
    }
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(vertices.get());
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(colour);
    geometry->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    normals->push_back(osg::Vec3f(0.0f, 0.0f, 1.0f));
    geometry->setNormalArray(normals.get(), osg::Array::BIND_OVERALL);
    // GL_LINES joins vertices two by two, so both loops must push complete pairs, and the count is
    // taken only once they are done.
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, GLsizei(vertices->size())));

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    return geode;
}

osg::ref_ptr<osg::Image>
buildSpectrogramImage(const std::string& name, int width, const std::vector<osg::Vec4f>& colours,
                      std::pair<double, double> xRange, std::pair<double, double> yRange,
                      std::pair<double, double> valueRange, const std::vector<double>& levels,
                      SpectrogramCallback callback, void* userData) {
    const double lx = xRange.second - xRange.first;
    const double ly = yRange.second - yRange.first;
    // The negated comparisons also refuse a NaN extent, which a plain lx <= 0.0 would let through.
    if (width < 1 || colours.empty() || !(lx > 0.0) || !(ly > 0.0) || !callback)
        return nullptr;
    // Width 200 over an x extent of 10 and a y extent of 5 gives 100 rows. The clamp is applied to
    // the double, before the conversion, so an extreme ratio cannot overflow the int; at either
    // limit the pixels are no longer square.
    const double rows = std::round(width * ly / lx);
    const int height = int(std::clamp(rows, 1.0, 16384.0));

    // The search below needs ascending levels; sorting a copy lets the caller pass them in any
    // order.
    std::vector<double> bands(levels);
    std::sort(bands.begin(), bands.end());
    const double vmin = valueRange.first;
    const double vmax = valueRange.second;
    // True for equal bounds and also for a NaN bound. Reversed bounds are not flat; they are put
    // in order for the colour range.
    const bool flat = !(std::fabs(vmax - vmin) > 0.0);
    osg::ref_ptr<osgSim::ColorRange> range =
        flat ? nullptr
             : new osgSim::ColorRange(float(std::min(vmin, vmax)), float(std::max(vmin, vmax)), colours);

    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(width, height, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    image->setInternalTextureFormat(GL_RGBA);
    image->setFileName(name);
    const double dx = lx / width;
    const double dy = ly / height;
    auto byte = [](float c) {
        return static_cast<unsigned char>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    for (int row = 0; row < height; ++row) {
        unsigned char* pixel = image->data(0, row);
        const double y = yRange.first + (row + 0.5) * dy;
        for (int column = 0; column < width; ++column, pixel += 4) {
            const double x = xRange.first + (column + 0.5) * dx;
            double value = callback(x, y, userData);
            // Tested before banding: NaN compares false with every level, so the search would end
            // past the last one and give the pixel the highest band.
            if (std::isnan(value) || value == -1.0) {
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
                continue;
            }
            // With levels 0, 10 and 20, a value of 13 finds 20 and steps back to 10, while 20
            // itself finds the end and stays 20.
            auto upper = std::upper_bound(bands.begin(), bands.end(), value);
            if (upper != bands.begin())
                value = *(upper - 1);
            // The range is null when flat, so it may be used only in the other branch.
            const osg::Vec4f colour = flat ? colours.front() : range->getColor(float(value));
            pixel[0] = byte(colour.r());
            pixel[1] = byte(colour.g());
            pixel[2] = byte(colour.b());
            pixel[3] = byte(colour.a());
        }
    }
    image->dirty();
    return image;
}

} // namespace ferrow
