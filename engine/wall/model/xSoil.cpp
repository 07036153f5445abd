/*
 * Handles the soil data of a calculation: it factors and stores soil parameters, stores the drawn
 * layers, measures the slope of the ground surface and divides a wall layer into levels. A drawn
 * layer stores its soil first, then its polygons and angle, and reads them back in that order.
 * Factoring and level building change the object itself, so repeated calls add up.
 */
#include "engine/wall/model/xSoil.h"

#include "engine/wall/model/xStreamPoints.h"

#include <cmath>
#include <limits>

namespace {

double factorAt(const std::vector<GeoCombFactor>& f, std::size_t k, geoFactorType t) {
    return k < f.size() ? f[k].getF(t) : 1.0;
}

} // namespace

// --- xSoilProps ---------------------------------------------------------------------------

DASTEL_IO_DEFINE(xSoilProps)

void xSoilProps::reset() {
    xElasticProps::reset();
    m_UnitWeight = 0.0;
    m_SaturatedUnitWeight = 0.0;
    m_InternalFriction = 0.0;
    m_InterfaceFriction = 0.0;
    m_Cohesion = 0.0;
    m_Adhesion = 0.0;
    m_OCR = 0.0;
    m_ConstrModulus = 0.0;
    m_KPerm = 0.0;
    m_IsDense = false;
}

// The values are overwritten, so a second call would divide them again; unfactored values survive
// only in a copy made beforehand.
void xSoilProps::applyGeoFactors(geoFactorType t, const std::vector<GeoCombFactor>& f) {
    // The factor divides the tangent, not the angle: phi 0.5236 (30 degrees) with factor 1.25
    // gives atan(0.5774 / 1.25) = 0.4327 rad.
    m_InternalFriction = std::atan(std::tan(m_InternalFriction) / factorAt(f, 0, t));
    m_InterfaceFriction = std::atan(std::tan(m_InterfaceFriction) / factorAt(f, 1, t));
    // This tests the phi just factored, so the friction line has to come first.
    if (std::fabs(m_InternalFriction) >= 1e-6)
        m_Cohesion /= factorAt(f, 2, t);
    else
        m_Cohesion /= factorAt(f, 3, t); // undrained
    const double weightFactor = factorAt(f, 4, t);
    m_UnitWeight /= weightFactor;
    m_SaturatedUnitWeight /= weightFactor;
    m_KPerm /= factorAt(f, 5, t);
}

// The elastic part comes last, after the soil's own fields; KPerm exists from version 2 on.
void xSoilProps::Write(outstream& os) const {
    os << m_UnitWeight << m_SaturatedUnitWeight << m_InternalFriction << m_InterfaceFriction << m_Cohesion
       << m_Adhesion << m_OCR << m_ConstrModulus << m_IsDense << m_KPerm;
    xElasticProps::pub_write(os);
}

void xSoilProps::Read(instream& is, int version) {
    is >> m_UnitWeight >> m_SaturatedUnitWeight >> m_InternalFriction >> m_InterfaceFriction >> m_Cohesion >>
        m_Adhesion >> m_OCR >> m_ConstrModulus >> m_IsDense;
    // An older stream leaves m_KPerm at the value it had before the call.
    if (version >= 2)
        is >> m_KPerm;
    xElasticProps::pub_read(is);
}

// --- xBoundSoilLayer -----------------------------------------------------------------------

DASTEL_IO_DEFINE(xBoundSoilLayer)

void xBoundSoilLayer::reset() {
    polygons.clear();
    m_Angle = 0.0;
    soil.reset();
}

void xBoundSoilLayer::Write(outstream& os) const {
    soil.pub_write(os);
    os << static_cast<int>(polygons.size());
    for (const Polygon& polygon : polygons)
        write_vec(polygon, os);
    os << m_Angle;
}

void xBoundSoilLayer::Read(instream& is, int) {
    soil.pub_read(is);
    polygons.clear();
    int count = 0;
    is >> count;
    // The count is tested against the stream, at 4 bytes per polygon, before memory is reserved; a
    // damaged count then ends in an exception and not in a huge allocation.
    dastel::checkVectorCount(is, count, 4, "xBoundSoilLayer");
    dastel::reserveForRead(polygons, count);
    for (int i = 0; i < count; ++i) {
        polygons.emplace_back();
        read_vec(polygons.back(), is);
    }
    is >> m_Angle;
}

// --- xEmbankmentSurface --------------------------------------------------------------------

double xEmbankmentSurface::computeAngle() const {
    double area = 0.0;
    double xPrev = 0.0, yPrev = 0.0;
    for (const auto& p : points) {
        // Trapezoids starting at the origin: for (1000, 500) and (2000, 500) the area is 250000 +
        // 500000 = 750000, and the slope atan(1500000 / 4000000) = 0.3588 rad.
        area += (yPrev + p(1)) / 2.0 * (p(0) - xPrev);
        xPrev = p(0);
        yPrev = p(1);
    }
    // No points, or a surface ending on the wall's vertical: there is no slope to measure.
    if (points.empty() || xPrev == 0.0)
        return 0.0;
    return std::atan(2.0 * area / (xPrev * xPrev));
}

double xEmbankmentSurface::_computeAngle(unsigned i) const {
    if (i >= points.size())
        return 0.0;
    if (i == 0)
        return std::atan(points[0](1) / points[0](0));
    // The slope is signed for abscissas that increase: a surface that falls away from the wall
    // gives a negative angle.
    return std::atan((points[i](1) - points[i - 1](1)) / (points[i](0) - points[i - 1](0)));
}

// --- xSoilLayer ----------------------------------------------------------------------------

void xSoilLayer::reset() {
    m_Depth = 0.0;
    m_Thickness = 0.0;
    m_UnderWater = false;
    m_StepSize = 250.0;
    m_Angle = 0.0;
    soil.reset();
    levels.clear();
}

void xSoilLayer::discretize() {
    levels.push_back(m_Depth);
    // Written as a negation so that a NaN step size also stops here.
    if (!(m_StepSize > 0.0))
        return;
    // Rounding up keeps each step within StepSize: a thickness of 1100 with step size 250 gives
    // ceil(4.4) = 5 steps of 220, so a layer at depth 1000 gets the levels 1000, 1220, and so on
    // to 2100.
    const double steps = std::ceil(m_Thickness / m_StepSize);
    // Also refuses a count that does not fit an int (and NaN).
    if (!(steps >= 1.0 && steps <= static_cast<double>(std::numeric_limits<int>::max())))
        return;
    const int n = static_cast<int>(steps);
    const double step = m_Thickness / n;
    double level = m_Depth;
    for (int k = 0; k < n; ++k) {
        level += step;
        levels.push_back(level);
    }
}
