#include "engine/wall/analysis/xSheetpilingModel.h"

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "engine/wall/model/xTolerances.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dastel {

namespace {

using Vec2 = arma::Col<double>::fixed<2>;

constexpr double kNodeTol = 0.001;
constexpr double kModelTinyLength = 2.220446049250313e-14;

} // namespace

bool segmentsParallel(const Vec2& p1, const Vec2& p2, const Vec2& q1, const Vec2& q2, double eps) {
    const Vec2 d1 = p2 - p1, d2 = q2 - q1;
    const double n1 = arma::norm(d1), n2 = arma::norm(d2);
    if (n1 < eps || n2 < eps)
        return true;
    return std::fabs(std::fabs(arma::dot(d1, d2)) / (n1 * n2) - 1.0) < eps;
}

void intersectSegmentPolygon(const Vec2& p1, const Vec2& p2, const xBoundSoilLayer::Polygon& polygon,
                             std::vector<EdgeCrossing>& out, double eps) {
    out.clear();
    for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
        const Vec2& q1 = polygon[i];
        const Vec2& q2 = polygon[i + 1];
        if (segmentsParallel(p1, p2, q1, q2, eps))
            continue;
        // p1 + t (p2 - p1) = q1 + u (q2 - q1), by Cramer's rule.
        const Vec2 r = p2 - p1, q = q2 - q1, w = q1 - p1;
        const double det = r(0) * (-q(1)) - r(1) * (-q(0));
        if (det == 0.0)
            continue;
        const double t = (w(0) * (-q(1)) - w(1) * (-q(0))) / det;
        const double u = (r(0) * w(1) - r(1) * w(0)) / det;
        if (t >= -eps && t < 1.0 + eps && u >= -eps && u < 1.0 + eps)
            out.push_back(EdgeCrossing{q1, q2, p1 + t * r});
    }
}

void intersectSegmentRegion(const Vec2& p1, const Vec2& p2,
                            const std::vector<xBoundSoilLayer::Polygon>& polygons,
                            std::vector<EdgeCrossing>& out, double eps, double dupTol) {
    out.clear();
    std::vector<EdgeCrossing> one;
    for (const xBoundSoilLayer::Polygon& polygon : polygons) {
        intersectSegmentPolygon(p1, p2, polygon, one, eps);
        out.insert(out.end(), one.begin(), one.end());
    }
    Vec2 d = p2 - p1;
    const double len = arma::norm(d);
    d = len < kModelTinyLength ? Vec2{1.0, 0.0} : Vec2(d / len);
    std::stable_sort(out.begin(), out.end(), [&](const EdgeCrossing& a, const EdgeCrossing& b) {
        return arma::dot(a.point - p1, d) < arma::dot(b.point - p1, d);
    });
    std::vector<EdgeCrossing> kept;
    for (const EdgeCrossing& c : out)
        if (kept.empty() || arma::norm(c.point - kept.back().point) >= dupTol)
            kept.push_back(c);
    out = std::move(kept);
}

int findFemElement(const xFemData& fem, double z, double tol, int& node) {
    node = -1;
    for (std::size_t i = 0; i < fem.elements.size(); ++i) {
        const xElemData& el = fem.elements[i];
        const double y1 = fem.nodes[static_cast<std::size_t>(el.getStartNode())].y;
        const double y2 = fem.nodes[static_cast<std::size_t>(el.getEndNode())].y;
        if (y1 - tol <= z && z <= y2 + tol) {
            if (std::fabs(y1 - z) <= tol)
                node = el.getStartNode();
            if (std::fabs(y2 - z) > tol)
                return static_cast<int>(i);
            node = el.getEndNode();
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace dastel

void xSheetpilingModel::reset() {
    layers.clear();
    femData.reset();
    femAnchors.clear();
}

bool xSheetpilingModel::splitLayer(double d, xWaterTable& waterTable, xSoilLayer& layer) {
    const double top = layer.getDepth();
    const double bottom = top + layer.getThickness();
    if (!(top < d && d < bottom))
        return false;
    xSoilLayer upper = layer;
    upper.setThickness(d - top);
    insert_WaterTable(waterTable, upper);
    layer.setDepth(d);
    layer.setThickness(bottom - d); // every piece keeps the region's ground inclination
    return true;
}

void xSheetpilingModel::insert_WaterTable(xWaterTable& waterTable, xSoilLayer& layer) {
    if (waterTable.getIsDefined()) {
        const double w = -waterTable.getLivelloMonte();
        const double top = layer.getDepth();
        const double bottom = top + layer.getThickness();
        if (w < bottom) {
            layer.setUnderWater(true);
            if (top < w) {
                xSoilLayer dry = layer;
                dry.setThickness(w - top);
                dry.setUnderWater(false);
                dry.discretize();
                layers.push_back(std::move(dry));
                layer.setDepth(w);
                layer.setThickness(bottom - w);
            }
        }
    }
    layer.discretize();
    layers.push_back(layer);
}

namespace {

// A depth that needs a node, with its rank among depths closer than the level tolerance: the
// member of highest rank stands for them all (the wall head, then the toe, then the
// excavation; between others the shallowest).
struct NodeLevel {
    double depth;
    int rank;
};

constexpr int kRankOther = 0, kRankExcavation = 1, kRankToe = 2, kRankHead = 3;

// Gives every level the depth of the group it belongs to: in depth order, a group holds the
// levels less than tol below its shallowest one. The levels keep their order in the vector.
void mergeLevels(std::vector<NodeLevel>& levels, double tol) {
    std::vector<std::size_t> order(levels.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return levels[a].depth < levels[b].depth; });
    for (std::size_t first = 0; first < order.size();) {
        const double top = levels[order[first]].depth;
        std::size_t end = first + 1;
        while (end < order.size() && levels[order[end]].depth - top < tol)
            ++end;
        std::size_t kept = order[first];
        for (std::size_t i = first + 1; i < end; ++i)
            if (levels[order[i]].rank > levels[kept].rank)
                kept = order[i];
        const double depth = levels[kept].depth;
        for (std::size_t i = first; i < end; ++i)
            levels[order[i]].depth = depth;
        first = end;
    }
}

// The levels where the probe beside the axis crosses a region, carried along the crossed
// edges to the wall axis: first (top) and last (bottom) crossing.
struct RegionBounds {
    double yT, yB;
    const xBoundSoilLayer* region;
};

} // namespace

namespace dastel {

double levelTolerance(const xSheetpilingData& data) {
    return std::max(data.calcSettings.getStepMolle() / 100.0, kNodeTol);
}

} // namespace dastel

DastelErrorType xSheetpilingModel::create_Stratigraphy(xSheetpilingData* data) {
    if (!data || !data->wall)
        return DASTEL_ERR_NO_PILE_WALL;
    const xSheetpiling_Props& wall = *data->wall;
    const double s = data->calcSettings.getStepMolle();

    // Depths that need a node. Depths closer than the level tolerance are one depth, so that
    // no element shorter than it reaches the solver (whose band solve has no condition test):
    // the excavation, an anchor, a constraint and the water level merged into one keep one
    // node, which serves them all.
    std::vector<NodeLevel> levels = {
        {0.0, kRankHead}, {wall.getDepth(), kRankExcavation}, {wall.getLength(), kRankToe}};
    for (const xAnchor& a : data->anchors)
        levels.push_back({a.headDepth, kRankOther});
    for (const xConstraint& c : data->restriction.constraints)
        levels.push_back({c.getPosition(), kRankOther});
    for (const xConstraint& c : data->restriction.springs)
        levels.push_back({c.getPosition(), kRankOther});
    // The water level on the excavation side, where the net water pressure turns: a node
    // there when it lies along the wall.
    const double downhill = -data->waterTable.getLivelloValle();
    if (data->waterTable.getIsDefined() && downhill > 0.0 && downhill < wall.getLength())
        levels.push_back({downhill, kRankOther});
    const std::size_t splitCount = levels.size();
    // The water level behind the wall splits the layers too (insert_WaterTable).
    const bool water = data->waterTable.getIsDefined();
    if (water)
        levels.push_back({-data->waterTable.getLivelloMonte(), kRankOther});
    mergeLevels(levels, dastel::levelTolerance(*data));

    std::vector<double> split;
    for (std::size_t i = 1; i < splitCount; ++i)
        split.push_back(levels[i].depth);
    std::sort(split.begin(), split.end());
    split.erase(std::unique(split.begin(), split.end()), split.end());
    xWaterTable waterTable = data->waterTable;
    if (water)
        waterTable.setLivelloMonte(-levels.back().depth);
    // The levels the region bounds snap to: the split depths, the wall head and the water
    // level, whether or not the water table is defined.
    std::vector<double> snap = split;
    snap.push_back(0.0);
    snap.push_back(-waterTable.getLivelloMonte());
    for (double& v : snap)
        v = -v;
    std::sort(snap.begin(), snap.end());

    const double t = s / 100.0;
    const arma::Col<double>::fixed<2> probeStart = {0.1, 1e7};
    const arma::Col<double>::fixed<2> probeEnd = {0.1, -1e7};
    std::vector<EdgeCrossing> crossings;
    std::vector<RegionBounds> bounds;
    bool crossed = true;
    for (const xBoundSoilLayer& region : data->soilLayers) {
        dastel::intersectSegmentRegion(probeStart, probeEnd, region.polygons, crossings, 1e-8, 1e-4);
        if (crossings.size() < 2) {
            crossed = false; // the regions before it still give their layers
            break;
        }
        auto onAxis = [](const EdgeCrossing& c) {
            const double dx = c.edgeEnd(0) - c.edgeStart(0);
            const double dy = c.edgeEnd(1) - c.edgeStart(1);
            return std::fabs(dx) >= 1e-10 ? c.point(1) - dy / dx * 0.1 : c.point(1);
        };
        bounds.push_back({onAxis(crossings.front()), onAxis(crossings.back()), &region});
    }
    // The stratigraphy runs from the top down whatever order the regions were listed in.
    std::stable_sort(bounds.begin(), bounds.end(), [](const RegionBounds& a, const RegionBounds& b) {
        return std::max(a.yT, a.yB) > std::max(b.yT, b.yB);
    });
    for (RegionBounds& b : bounds) {
        double yT = b.yT;
        double yB = b.yB;
        for (double v : snap) {
            if (std::fabs(v - yB) < t)
                yB = v;
            if (std::fabs(v - yT) < t)
                yT = v;
        }
        const double h = std::fabs(yB - yT);
        if (h < 1e-8)
            continue;
        xSoilLayer layer;
        layer.setDepth(std::fabs(std::max(yT, yB)));
        layer.setThickness(h);
        layer.setStepSize(s);
        layer.set_Angle(b.region->getAngle());
        layer.soil = b.region->soil;
        layer.setUnderWater(false);
        for (double d : split)
            splitLayer(d, waterTable, layer);
        insert_WaterTable(waterTable, layer);
    }
    return crossed ? DASTEL_OK : DASTEL_ERR_NO_LAYER_INTERSECTION;
}

void xSheetpilingModel::splitBeam(int e, double y) {
    const std::size_t ei = static_cast<std::size_t>(e);
    const int s = femData.elements[ei].getStartNode();
    const double yStart = femData.nodes[static_cast<std::size_t>(s)].y;
    const double yEnd = femData.nodes[static_cast<std::size_t>(femData.elements[ei].getEndNode())].y;
    femData.nodes.insert(femData.nodes.begin() + s + 1, xPoint2d(0.0, y));
    xElemData lower = femData.elements[ei];
    femData.elements[ei].setL(y - yStart);
    lower.setL(yEnd - y);
    femData.elements.insert(femData.elements.begin() + e + 1, lower);

    // The layer that holds y gets the level too (its levels stay one to one with its nodes); a
    // node above the ground belongs to no layer.
    for (xSoilLayer& layer : layers) {
        if (y < layer.getDepth())
            break;
        const auto at =
            std::find_if(layer.levels.begin(), layer.levels.end(), [&](double p) { return p >= y; });
        if (at != layer.levels.end()) {
            layer.levels.insert(at, y);
            break;
        }
    }
    for (std::size_t m = ei; m < femData.elements.size(); ++m) {
        femData.elements[m].setStartNode(s + static_cast<int>(m - ei));
        femData.elements[m].setEndNode(s + static_cast<int>(m - ei) + 1);
    }
    auto shift = [s](std::map<int, double>& map) {
        std::map<int, double> shifted;
        for (const auto& [key, value] : map)
            shifted[key >= s + 1 ? key + 1 : key] = value;
        map = std::move(shifted);
    };
    for (auto& map : femData.prescribedDisp)
        shift(map);
    for (auto& map : femData.addedSprings)
        shift(map);
}

void xSheetpilingModel::applyConstrToNode(int type, int node, const xConstraint& c) {
    if (type == 0) {
        if (c.vertical.getActive())
            femData.prescribedDisp[0][node] = -c.vertical.getValue();
        if (c.horizontal.getActive())
            femData.prescribedDisp[1][node] = c.horizontal.getValue();
        if (c.rotation.getActive())
            femData.prescribedDisp[2][node] = c.rotation.getValue();
    } else {
        if (c.vertical.getActive())
            femData.addedSprings[0][node] += c.vertical.getValue();
        if (c.horizontal.getActive())
            femData.addedSprings[1][node] += c.horizontal.getValue();
        if (c.rotation.getActive())
            femData.addedSprings[2][node] += c.rotation.getValue();
    }
}

namespace {

// The node nearest to depth z within tol; -1 when none is.
int nodeNear(const xFemData& fem, double z, double tol) {
    int best = -1;
    for (std::size_t i = 0; i < fem.nodes.size(); ++i) {
        const double d = std::fabs(fem.nodes[i].y - z);
        if (d <= tol && (best < 0 || d < std::fabs(fem.nodes[static_cast<std::size_t>(best)].y - z)))
            best = static_cast<int>(i);
    }
    return best;
}

// The node at depth z: the nearest one within the level tolerance tol (the stratigraphy
// merged the depths closer than it), else one split into its element; -1 outside the beam.
int ensureNode(xSheetpilingModel& model, double z, double tol) {
    const int near = nodeNear(model.femData, z, tol);
    if (near >= 0)
        return near;
    int node = -1;
    const int e = dastel::findFemElement(model.femData, z, dastel::kNodeTol, node);
    if (e < 0)
        return -1;
    if (node < 0) {
        model.splitBeam(e, z);
        node = model.femData.elements[static_cast<std::size_t>(e)].getEndNode();
    }
    return node;
}

} // namespace

void xSheetpilingModel::applyConstraints(int type, const xConstraint& c) {
    applyConstraints(type, c, dastel::kNodeTol);
}

void xSheetpilingModel::applyConstraints(int type, const xConstraint& c, double tol) {
    const int node = ensureNode(*this, c.getPosition(), tol);
    if (node >= 0)
        applyConstrToNode(type, node, c);
}

int xSheetpilingModel::findFemNode(double x, double y) const {
    const double tol = getTolerances()->samePoint;
    for (std::size_t i = 0; i < femData.nodes.size(); ++i)
        if (xPoint2d::samePoint(femData.nodes[i], xPoint2d(x, y), tol))
            return static_cast<int>(i);
    return -1;
}

DastelErrorType xSheetpilingModel::create_FemModel(xSheetpilingData* data) {
    const xPile_Sheetpiling* wall = data ? dynamic_cast<const xPile_Sheetpiling*>(data->wall.get()) : nullptr;
    if (!wall)
        return DASTEL_ERR_NO_PILE_WALL;
    const xCrossSecProp* section = wall->section.get();
    if (!section)
        return DASTEL_ERR_SECTION_INVALID;
    const double D = wall->getDepth();
    const double L = wall->getLength();
    const double E = wall->material.getElasticityModulus();
    const double A = section->getArea();
    // A wall panel bends across its thickness: width·depth³/12 (Jy of the rectangle).
    const double J = dynamic_cast<const xRectSecProp*>(section) ? section->getJy() : section->getJz();
    const double tol = dastel::levelTolerance(*data);

    femData.nodes.push_back(xPoint2d(0.0, 0.0));
    int k = 0;
    // The next node at depth y and the element that reaches it from the last one; its length is
    // the distance of its nodes.
    auto addNode = [&](double y) {
        const double length = y - femData.nodes[static_cast<std::size_t>(k)].y;
        femData.nodes.push_back(xPoint2d(0.0, y));
        xElemData el;
        el.setStartNode(k);
        el.setEndNode(k + 1);
        el.setL(length);
        el.setE(E);
        el.setArea(A);
        el.setJ(J);
        femData.elements.push_back(el);
        ++k;
    };
    // When the ground starts below the head, the wall above it gets a node at the ground level
    // (where the earth pressure starts) and at each water level between the head and the
    // ground (where the water pressure starts or turns), so that every pressure diagram is
    // applied exactly.
    if (!layers.empty()) {
        const double ground = std::min(layers.front().getDepth(), L);
        if (ground > dastel::kNodeTol) {
            std::vector<double> above;
            if (data->waterTable.getIsDefined())
                for (double w : {-data->waterTable.getLivelloMonte(), -data->waterTable.getLivelloValle()})
                    if (w >= tol && w <= ground - tol)
                        above.push_back(w);
            std::sort(above.begin(), above.end());
            above.push_back(ground);
            for (double y : above)
                if (y >= femData.nodes[static_cast<std::size_t>(k)].y + tol || y == ground)
                    addNode(y);
        }
    }
    for (const xSoilLayer& layer : layers) {
        if (L - layer.getDepth() < 1e-6)
            break;
        for (std::size_t j = 1; j < layer.levels.size(); ++j)
            addNode(std::min(layer.levels[j], L));
    }

    for (const xConstraint& c : data->restriction.constraints)
        applyConstraints(0, c, tol);
    for (const xConstraint& c : data->restriction.springs)
        applyConstraints(1, c, tol);

    const int P = wall->getNumPiles();
    femAnchors.assign(data->anchors.size(), info_Fem_anchor());
    for (std::size_t i = 0; i < data->anchors.size(); ++i) {
        const xAnchor& anchor = data->anchors[i];
        const double d = anchor.getcableDiam();
        const int n = anchor.getNumber();
        const double Lf = anchor.getFreeLength();
        if (!(Lf > 0.0))
            return DASTEL_ERR_ANCHOR_FREE_LENGTH_ZERO;
        if (P <= 0)
            return DASTEL_ERR_NO_PILES;
        const double alpha = anchor.getAngleRad();
        const double k =
            (d * d * std::numbers::pi * 0.25 * n * anchor.material.getElasticityModulus() / Lf) / P;
        info_Fem_anchor& f = femAnchors[i];
        f.forceFactor = n >= 1 ? static_cast<double>(P) / n : 1.0;
        f.index = static_cast<std::int32_t>(i);
        f.anchorFlag = anchor.anchorFlag;
        f.y = -anchor.headDepth;
        f.cosA = std::cos(alpha);
        f.sinA = std::sin(alpha);
        f.kxx = f.sinA * f.sinA * k;
        f.kyy = f.cosA * f.cosA * k;
        f.kxy = f.sinA * f.cosA * k;
        ensureNode(*this, anchor.headDepth, tol);
    }
    // Two anchors within the level tolerance share one node.
    for (info_Fem_anchor& f : femAnchors)
        f.node = nodeNear(femData, -f.y, tol);

    const int excavation = nodeNear(femData, D, tol);
    if (excavation < 0)
        return DASTEL_ERR_EXCAVATION_NODE_NOT_FOUND;
    femData.setJtsoil(excavation);
    femData.setDembin(L - D);
    return DASTEL_OK;
}
