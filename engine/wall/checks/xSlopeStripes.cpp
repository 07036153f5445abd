#include "engine/wall/checks/xSlopeStripes.h"

#include "engine/utilities/Geometry.h"
#include "engine/wall/model/xSlopeSettings.h"
#include "engine/wall/model/xStreamPoints.h"
#include "engine/wall/model/xTolerances.h"

#include <algorithm>
#include <cmath>

namespace {

using Point = dastel::SlopePoint;
using Polygon = dastel::SlopePolygon;

// Size arguments of the polygon library for the strip rectangles and the water split.
constexpr std::uint64_t kStripeClipSize = 5000000000000ULL;
constexpr std::uint64_t kWaterClipSize = 1000000ULL;
constexpr double kMinPieceArea = 0.01; // mm²
constexpr double kMaxStrips = 1e6;     // 1 mm strips over a model 1 km wide

void sortByBarycentreY(xSliceStrip& strip) {
    std::stable_sort(strip.begin(), strip.end(),
                     [](const osg::ref_ptr<sliceSeg>& a, const osg::ref_ptr<sliceSeg>& b) {
                         return a->clip.barycentre(1) < b->clip.barycentre(1);
                     });
}

Polygon closedRect(double xa, double ya, double xb, double yb, double xc, double yc, double xd, double yd) {
    return Polygon{Point{xa, ya}, Point{xb, yb}, Point{xc, yc}, Point{xd, yd}, Point{xa, ya}};
}

} // namespace

// --- xClipData -----------------------------------------------------------------------------

DASTEL_IO_DEFINE(xClipData)

void xClipData::reset() {
    layer.reset();
    ownerFlag = false;
    hasLoad[0] = hasLoad[1] = false;
    width = 0.0;
    baseLength = 0.0;
    basePoint.zeros();
    submerged = false;
    area = 0.0;
    barycentre.zeros();
    polygon.clear();
    volume = 0.0;
    weight = 0.0;
    seismicForce = 0.0;
    reducedWeight = 0.0;
    leverArmY = 0.0;
    phi = 0.0;
    cohesion = 0.0;
    alpha = 0.0;
    porePressure = 0.0;
    for (auto& component : loads)
        component[0] = component[1] = 0.0;
}

void xClipData::Write(outstream& os) const {
    layer.pub_write(os);
    write_vec(polygon, os);
    os << ownerFlag << hasLoad[0] << hasLoad[1] << width << baseLength << basePoint(0) << basePoint(1)
       << submerged << area << barycentre(0) << barycentre(1) << volume << weight << seismicForce
       << reducedWeight << leverArmY << phi << cohesion << alpha << porePressure;
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 4; ++k)
            os << loads[k][t];
}

void xClipData::Read(instream& is, int) {
    layer.pub_read(is);
    read_vec(polygon, is);
    is >> ownerFlag >> hasLoad[0] >> hasLoad[1] >> width >> baseLength >> basePoint(0) >> basePoint(1) >>
        submerged >> area >> barycentre(0) >> barycentre(1) >> volume >> weight >> seismicForce >>
        reducedWeight >> leverArmY >> phi >> cohesion >> alpha >> porePressure;
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 4; ++k)
            is >> loads[k][t];
}

// --- xPolyClipHelper -----------------------------------------------------------------------

bool xPolyClipHelper::pushPolygon(const Polygon& polygon, const xBoundSoilLayer* owner, bool flag) {
    if (polygon.empty())
        return false;
    polygons.push_back(polygon);
    owners.emplace_back(owner, flag);
    return true;
}

const xBoundSoilLayer* xPolyClipHelper::findPolygonOwner(const Polygon& polygon, bool* flag) const {
    // Fewer than three vertices enclose no point to look up.
    if (polygon.size() < 3)
        return nullptr;
    Point inside{0.0, 0.0};
    pellik::randomPointInsidepoly(polygon, inside);
    return findPolygonOwner_fromPolyPoint(inside, flag);
}

const xBoundSoilLayer* xPolyClipHelper::findPolygonOwner_fromPolyPoint(const Point& point, bool* flag) const {
    for (std::size_t i = 0; i < polygons.size() && i < owners.size(); ++i) {
        if (pellik::pointInPolygon(point, polygons[i])) {
            if (flag)
                *flag = owners[i].second;
            return owners[i].first;
        }
    }
    return nullptr;
}

void xPolyClipHelper::getBBox(Point& min, Point& max) const {
    min.zeros();
    max.zeros();
    bool first = true;
    for (const Polygon& polygon : polygons) {
        if (polygon.empty())
            continue;
        if (first) {
            min = polygon[0];
            max = polygon[0];
            first = false;
        }
        Point pmin, pmax;
        pellik::polyBBox(polygon, pmin, pmax);
        for (int k = 0; k < 2; ++k) {
            min(k) = std::min(min(k), pmin(k));
            max(k) = std::max(max(k), pmax(k));
        }
    }
}

void xPolyClipHelper::clear() {
    polygons.clear();
    owners.clear();
}

// --- sliceSeg -------------------------------------------------------------------------------

sliceSeg& sliceSeg::operator=(const sliceSeg& other) {
    if (this != &other) {
        xmin = other.xmin;
        ymin = other.ymin;
        xmax = other.xmax;
        ymax = other.ymax;
        clip = other.clip;
    }
    return *this;
}

void sliceSeg::getPseudoMinDist(const Point& O, double& dmin, double& dmax) const {
    dastel::bboxCornerDistances(*this, O, dmin, dmax);
}

void sliceSeg::make_poly_edge(std::vector<Point>& pts, double tol) const {
    std::stable_sort(pts.begin(), pts.end(), [](const Point& a, const Point& b) { return a(0) < b(0); });
    dastel::extendEdgeRight(xmax, pts, clip.polygon, tol);
    dastel::extendEdgeLeft(xmin, pts, clip.polygon, tol);
}

namespace dastel {

// --- strips ---------------------------------------------------------------------------------

DastelErrorType buildSlopeStripes(const xWaterTable& water, const xSlopeStabilitySettings& settings,
                                  const std::vector<xBoundSoilLayer>& soilLayers,
                                  const xBoundSoilLayer& boundaryLayer, xSliceStrips& strips) {
    xPolyClipHelper list;
    for (const auto& polygon : boundaryLayer.polygons)
        if (!polygon.empty())
            list.pushPolygon(polygon, &boundaryLayer, false);
    for (const xBoundSoilLayer& layer : soilLayers)
        for (const auto& polygon : layer.polygons)
            if (!list.pushPolygon(polygon, &layer, false))
                return DASTEL_ERR_EMPTY_POLYGONS;

    // The number of strips is not defined for a width that is not a positive number.
    const double widthstripe = settings.getWidthstripe();
    if (!(widthstripe > 0.0) || !std::isfinite(widthstripe))
        return DASTEL_ERR_UNDEFINED;

    Point min, max;
    list.getBBox(min, max);
    // A width so small that the strips could not be counted, let alone held, is refused too.
    // The strips are widthstripe wide with their sides at whole multiples of it from the wall
    // (x = 0), the outermost ones ending at the soil's sides: a slice of a circle is then the same
    // whatever the extent of the soil block around it (strips W / n wide from the block's left
    // side moved with the block's width, and every factor with them).
    const double first = std::floor(min(0) / widthstripe), last = std::ceil(max(0) / widthstripe);
    const double count = std::max(1.0, last - first);
    if (!(count <= kMaxStrips))
        return DASTEL_ERR_UNDEFINED;
    strips.clear();
    const int n = static_cast<int>(count);
    strips.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double x1 = i == 0 ? min(0) : (first + i) * widthstripe;
        const double x2 = i == n - 1 ? max(0) : (first + i + 1) * widthstripe;
        clipStripe(list, x1, x2, min(1), max(1), strips[static_cast<std::size_t>(i)]);
        splitStripeAtWaterTable(water, strips[static_cast<std::size_t>(i)]);
    }
    return DASTEL_OK;
}

void clipStripe(const xPolyClipHelper& list, double x1, double x2, double ymin, double ymax,
                xSliceStrip& strip) {
    const double b = 2.0 * (ymin - 1000.0);
    const double t = 2.0 * (ymax + 1000.0);
    const Polygon rect = closedRect(x1, t, x1, b, x2, b, x2, t);
    pellik::PolygonList results;
    for (const Polygon& polygon : list.polygons)
        pellik::PolyBoolean(rect, polygon, results, kStripeClipSize, 0);
    for (Polygon& result : results) {
        pellik::mergeCoincidentVertices(result, 1e-4);
        osg::ref_ptr<sliceSeg> piece = new sliceSeg;
        if (initSliceSeg(&list, result, x2 - x1, 0.0, Point{0.0, 0.0}, *piece))
            strip.push_back(piece);
    }
    sortByBarycentreY(strip);
}

void splitStripeAtWaterTable(const xWaterTable& water, xSliceStrip& strip) {
    if (!water.getIsDefined() || strip.empty())
        return;
    // The side of the wall the strip lies on, told by the middle of its first piece: a strip side
    // lies on the wall (x = 0), so a strip that ends on it from the front reaches x = 0 and
    // lies in front all the same.
    const double middle = (strip.front()->xmin + strip.front()->xmax) / 2.0;
    const double h = middle >= 0.0 ? water.getLivelloMonte() : water.getLivelloValle();
    for (std::size_t i = 0; i < strip.size(); ++i) {
        sliceSeg& piece = *strip[i];
        const int side = polygonSideOfLevel(h, piece.clip);
        if (side == 0) {
            piece.clip.submerged = true;
            continue;
        }
        if (side == 1) {
            piece.clip.submerged = false;
            continue;
        }
        pellik::PolygonList parts;
        pellik::PolyIntersect(closedRect(-1e6, h, 1e6, h, 1e6, 1e6, -1e6, 1e6), {piece.clip.polygon}, parts,
                              kWaterClipSize, 0);
        // The parts come back on the polygon library's grid, so a level off that grid can
        // leave a part below it reaching a hair above it: whether a part is under water is
        // known from the rectangle that cut it.
        const std::size_t above = parts.size();
        pellik::PolyIntersect(closedRect(1e6, h, -1e6, h, -1e6, -1e6, 1e6, -1e6), {piece.clip.polygon}, parts,
                              kWaterClipSize, 0);
        xSliceStrip pieces;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            pellik::mergeCoincidentVertices(parts[k], 1e-4);
            osg::ref_ptr<sliceSeg> part = new sliceSeg;
            const double bl = k == 0 ? piece.clip.width : piece.clip.baseLength;
            const Point bp = k == 0 ? Point{(piece.xmin + piece.xmax) / 2.0, h} : Point(piece.clip.basePoint);
            if (initSliceSeg(nullptr, parts[k], piece.clip.width, bl, bp, *part)) {
                part->clip.layer = piece.clip.layer;
                part->clip.submerged = k >= above;
                pieces.push_back(part);
            }
        }
        sortByBarycentreY(pieces);
        if (pieces.empty())
            continue;
        strip[i] = pieces.front();
        strip.insert(strip.begin() + static_cast<std::ptrdiff_t>(i) + 1, pieces.begin() + 1, pieces.end());
    }
    sortByBarycentreY(strip);
}

bool initSliceSeg(const xPolyClipHelper* list, const SlopePolygon& polygon, double width, double baseLength,
                  const SlopePoint& basePoint, sliceSeg& piece) {
    xClipData& clip = piece.clip;
    clip.reset();
    clip.width = width;
    clip.polygon = polygon;
    clip.baseLength = baseLength;
    clip.basePoint = basePoint;
    clip.area = pellik::polyArea(polygon);
    if (clip.area < kMinPieceArea)
        return false;
    pellik::polyBaricenter(polygon, clip.barycentre);
    if (list) {
        const xBoundSoilLayer* owner = list->findPolygonOwner_fromPolyPoint(clip.barycentre, &clip.ownerFlag);
        if (!owner)
            return false;
        clip.layer = *owner;
    }
    piece.xmin = piece.xmax = polygon[0](0);
    piece.ymin = piece.ymax = polygon[0](1);
    for (const Point& p : polygon) {
        piece.xmin = std::min(piece.xmin, p(0));
        piece.xmax = std::max(piece.xmax, p(0));
        piece.ymin = std::min(piece.ymin, p(1));
        piece.ymax = std::max(piece.ymax, p(1));
    }
    return true;
}

int polygonSideOfLevel(double h, const xClipData& clip) {
    Point min, max;
    pellik::polyBBox(clip.polygon, min, max);
    if (min(1) >= h)
        return 1;
    if (max(1) <= h)
        return 0;
    return 2;
}

namespace {

bool pointOnSegmentImpl(const Point& P, const Point& A, const Point& B, double tol, bool endValue, double* t,
                        bool sloped) {
    double local = 0.0;
    double& tt = t ? *t : local;
    tt = 0.0;
    const Point AB = B - A;
    const double L = arma::norm(AB);
    if (L < tol)
        return std::fabs(P(0) - A(0)) < tol ? endValue : false;
    const Point u = AB / L;
    const Point AP = P - A;
    tt = arma::dot(u, AP) / L;
    if (tt < -tol || tt > 1.0 + tol)
        return false;
    if (sloped && std::fabs(u(0)) < 1e-10)
        return false;
    if (!(std::fabs(AP(0) - tt * AB(0)) / L < tol && std::fabs(AP(1) - tt * AB(1)) / L < tol))
        return false;
    if (std::fabs(tt) < tol)
        tt = 0.0;
    if (std::fabs(1.0 - tt) < tol)
        tt = 1.0;
    return (tt != 0.0 && tt != 1.0) ? true : endValue;
}

} // namespace

bool pointOnSegment(const SlopePoint& P, const SlopePoint& A, const SlopePoint& B, double tol, bool endValue,
                    double* t) {
    return pointOnSegmentImpl(P, A, B, tol, endValue, t, false);
}

bool pointOnSlopedSegment(const SlopePoint& P, const SlopePoint& A, const SlopePoint& B, double tol,
                          bool endValue, double* t) {
    return pointOnSegmentImpl(P, A, B, tol, endValue, t, true);
}

namespace {

// Walks the polygon from the end of the edge holding p that lies on the side `right` (larger
// x) or left, away from the edge's other end, handing each vertex to take until one reaches
// the limit. One turn at most, so a limit that no vertex reaches cannot make it loop.
template <class Take>
void walkOutline(const Point& p, const Polygon& polygon, double tol, bool right, double limit, Take&& take) {
    const int n = static_cast<int>(polygon.size());
    for (int k = 0; k + 1 < n; ++k) {
        if (!pointOnSlopedSegment(p, polygon[k], polygon[k + 1], tol, true))
            continue;
        const bool forward = right ? polygon[k + 1](0) >= polygon[k](0) : polygon[k + 1](0) <= polygon[k](0);
        int i = forward ? k + 1 : k;
        const int step = forward ? 1 : n - 1;
        for (int count = 0; count < n; ++count, i = (i + step) % n) {
            take(polygon[i]);
            if (right ? polygon[i](0) >= limit - tol : polygon[i](0) <= limit + tol)
                return;
        }
        return;
    }
}

} // namespace

void extendEdgeRight(double xmax, std::vector<SlopePoint>& pts, const SlopePolygon& polygon, double tol) {
    if (pts.empty() || std::fabs(pts.back()(0) - xmax) < tol)
        return;
    const Point last = pts.back();
    walkOutline(last, polygon, tol, true, xmax, [&](const Point& v) { pts.push_back(v); });
}

void extendEdgeLeft(double xmin, std::vector<SlopePoint>& pts, const SlopePolygon& polygon, double tol) {
    if (pts.empty() || std::fabs(pts.front()(0) - xmin) < tol)
        return;
    const Point first = pts.front();
    walkOutline(first, polygon, tol, false, xmin, [&](const Point& v) { pts.insert(pts.begin(), v); });
}

} // namespace dastel
