/*
 * Works in the engine's millimetres: only the pile length arrives in metres and is converted here.
 * Grid points and layer polygons are read as they stand, so both must be filled beforehand.
 */
#include "plugins/Tolvar/input/pCenterGridInput.h"

#include "plugins/Tolvar/input/pEngineUnits.h"

#include "engine/wall/model/xSlopeSettings.h"

#include <algorithm>
#include <cmath>

namespace tolvar {

using namespace units;

void computeGridRadii(double pileLength, const std::vector<xBoundSoilLayer>& layers, xCentersGrid& grid) {
    for (xGridPoint& point : grid.points) {
        const osg::Vec2d c(point.centre(0), point.centre(1));
        // The toe lies at (0, -pileLength), with the wall head at the origin. For a 7 m pile and a
        // centre at (-5000, 5000) the radius is hypot(5000, 12000) = 13000 mm.
        point.setMinRadius(std::hypot(c.x(), c.y() + mmFromM(pileLength)));
        double r = 0.0;
        for (const xBoundSoilLayer& layer : layers) {
            const double d = maxVertexDistance(layer.polygons, c);
            double v = 0.0;
            for (const xBoundSoilLayer::Polygon& polygon : layer.polygons)
                for (const auto& vertex : polygon)
                    v = std::max(v, std::fabs(c.y() - vertex(1)));
            r = std::min(v, std::max(d, r));
        }
        point.setMaxRadius(r);
    }
}

double maxVertexDistance(const std::vector<xBoundSoilLayer::Polygon>& polygons, const osg::Vec2d& p) {
    double d = 0.0;
    for (const xBoundSoilLayer::Polygon& polygon : polygons)
        for (const auto& vertex : polygon)
            d = std::max(d, std::hypot(p.x() - vertex(0), p.y() - vertex(1)));
    return d;
}

} // namespace tolvar
