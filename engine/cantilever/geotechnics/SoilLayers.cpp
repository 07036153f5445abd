#include "engine/cantilever/geotechnics/SoilLayers.h"

#include <algorithm>
#include <cmath>

namespace fennic {

namespace {

// The size of the polygon grid used for the soil pieces: micro-metres.
constexpr std::uint64_t soilLayersGrid = 1000000;

const mBoundLayProperty* soilLayersRegionAt(const FennicPoint& p,
                                            const std::vector<mBoundLayProperty>& regions) {
    for (const mBoundLayProperty& region : regions) {
        if (pointInPolygon(p, region.Boundary)) {
            return &region;
        }
    }
    return nullptr;
}

mClippedLay soilLayersPiece(int layerId, bool underWater, const FennicPolyline& polygon) {
    mClippedLay piece;
    piece.LayerId = layerId;
    piece.IsUnderWater = underWater;
    piece.Polygon = polygon;
    piece.Area = polyArea(polygon);
    polyBaricenter(polygon, piece.Centroid);
    return piece;
}

double soilLayersWeightedMean(const std::vector<mSoilLayProperty>& layers,
                              double (mSoilProperty::*value)() const) {
    double weighted = 0.0;
    double total = 0.0;
    for (const mSoilLayProperty& layer : layers) {
        weighted += layer.getH() * (layer.Soil.*value)();
        total += layer.getH();
    }
    return total == 0.0 ? 0.0 : weighted / total;
}

} // namespace

FennicCode SoilLayGet(const FennicPoint3& top, const FennicPoint3& bottom,
                      std::vector<mBoundLayProperty> regions, std::vector<mSoilLayProperty>& layers,
                      const FennicPolyline& concrete) {
    constexpr double tol = 1e-6;
    // 1. The crossings of the section with the region edges (and the concrete's), one per height.
    FennicPolyline points;
    std::vector<const FennicPolyline*> outlines;
    for (const mBoundLayProperty& region : regions) {
        outlines.push_back(&region.Boundary);
    }
    if (concrete.size() > 2) {
        outlines.push_back(&concrete);
    }
    for (const FennicPolyline* each : outlines) {
        const FennicPolyline& outline = *each;
        for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
            FennicPoint3 pa;
            FennicPoint3 pb;
            double mua = 0.0;
            double mub = 0.0;
            const FennicPoint3 e0{outline[i][0], outline[i][1], 0.0};
            const FennicPoint3 e1{outline[i + 1][0], outline[i + 1][1], 0.0};
            if (!linelineIntersect(top, bottom, e0, e1, pa, pb, &mua, &mub, tol, tol)) {
                continue;
            }
            const bool known = std::any_of(points.begin(), points.end(), [&](const FennicPoint& p) {
                return std::abs(p[1] - pa[1]) <= tol;
            });
            if (!known) {
                points.push_back(FennicPoint{pa[0], pa[1]});
            }
        }
    }
    // From the top down, whatever the order of the regions and of their edges.
    std::stable_sort(points.begin(), points.end(),
                     [](const FennicPoint& a, const FennicPoint& b) { return a[1] > b[1]; });

    // 2. The ends of the section, unless a crossing lies there already (compared by their
    // distance from the origin).
    const FennicPoint top2{top[0], top[1]};
    const FennicPoint bottom2{bottom[0], bottom[1]};
    if (points.empty()) {
        points = {top2, bottom2};
    } else {
        if (std::abs(arma::norm(points.front()) - arma::norm(top2)) > tol) {
            points.insert(points.begin(), top2);
        }
        if (std::abs(arma::norm(points.back()) - arma::norm(bottom2)) > tol) {
            points.push_back(bottom2);
        }
    }

    // 3. One layer per pair of consecutive points, from the region holding its midpoint; a
    // stretch inside the concrete is skipped. The probes beside a midpoint lie a tenth of a
    // millimetre off the section, across it.
    const FennicPoint along = bottom2 - top2;
    const double length = arma::norm(along);
    const FennicPoint across =
        length > 0.0 ? FennicPoint{along[1] / length, -along[0] / length} : FennicPoint{1.0, 0.0};
    const FennicPoint aside = 1e-4 * (across[0] >= 0.0 ? across : FennicPoint(-across));
    std::vector<mSoilLayProperty> found;
    std::size_t skipped = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const FennicPoint mid = 0.5 * (points[i] + points[i + 1]);
        if (concrete.size() > 2 && pointInPolygon(FennicPoint(mid + aside), concrete) &&
            pointInPolygon(FennicPoint(mid - aside), concrete)) {
            ++skipped;
            continue;
        }
        const mBoundLayProperty* region = soilLayersRegionAt(mid, regions);
        if (!region && concrete.size() > 2) {
            region = soilLayersRegionAt(FennicPoint(mid + aside), regions);
            if (!region) {
                region = soilLayersRegionAt(FennicPoint(mid - aside), regions);
            }
        }
        if (!region) {
            continue;
        }
        if (!region->Soil.getIsvalid()) {
            return FENNIC_ERR_INVALID_SOIL;
        }
        mSoilLayProperty layer;
        layer.setZ(top[1] - points[i][1]);
        layer.setH(points[i][1] - points[i + 1][1]);
        layer.Soil = region->Soil;
        layer.setAngle(region->getAngle());
        found.push_back(layer);
    }

    // 4. Every stretch must lie in a region, or in the concrete.
    if (found.empty() || found.size() + skipped + 1 != points.size()) {
        return FENNIC_ERR_STRATIGRAPHY;
    }
    layers.insert(layers.end(), found.begin(), found.end());
    return FENNIC_DONE;
}

FennicCode BLayReorder(std::vector<mBoundLayProperty> regions, const FennicPolygonList& polygons,
                       std::vector<mClippedLay>& pieces) {
    // One working piece for the whole list: a piece whose centroid lies in no region keeps the
    // owner of the piece before it.
    mClippedLay piece;
    for (const FennicPolyline& polygon : polygons) {
        piece.Polygon = polygon;
        piece.Area = polyArea(polygon);
        polyBaricenter(polygon, piece.Centroid);
        for (std::size_t i = 0; i < regions.size(); ++i) {
            if (pointInPolygon(piece.Centroid, regions[i].Boundary)) {
                piece.LayerId = static_cast<int>(i);
            }
        }
        pieces.push_back(piece);
    }
    return FENNIC_DONE;
}

FennicCode markWaterLay(const double& depth, FennicPoint ref, std::vector<mClippedLay>& pieces) {
    const double yw = ref[1] - depth;
    const FennicPolyline upperBox = {FennicPoint{-1000.0, yw}, FennicPoint{1000.0, yw},
                                     FennicPoint{1000.0, 1000.0}, FennicPoint{-1000.0, 1000.0},
                                     FennicPoint{-1000.0, yw}};
    const FennicPolyline lowerBox = {FennicPoint{-1000.0, yw}, FennicPoint{-1000.0, -1000.0},
                                     FennicPoint{1000.0, -1000.0}, FennicPoint{1000.0, yw},
                                     FennicPoint{-1000.0, yw}};
    std::vector<mClippedLay> split;
    for (const mClippedLay& piece : pieces) {
        const auto below = std::count_if(piece.Polygon.begin(), piece.Polygon.end(),
                                         [yw](const FennicPoint& p) { return p[1] < yw; });
        if (below == 0) {
            split.push_back(piece);
            continue;
        }
        if (static_cast<std::size_t>(below) == piece.Polygon.size()) {
            mClippedLay submerged = piece;
            submerged.IsUnderWater = true;
            split.push_back(submerged);
            continue;
        }
        // The box above the water first, then the box below: each cut piece is flagged by the
        // box that made it, however many pieces either side gives.
        for (const bool underWater : {false, true}) {
            FennicPolygonList cut;
            const FennicCode code = PolyIntersect(underWater ? lowerBox : upperBox,
                                                  FennicPolygonList{piece.Polygon}, cut, soilLayersGrid, 0);
            if (code != FENNIC_DONE) {
                return code;
            }
            for (const FennicPolyline& polygon : cut) {
                split.push_back(soilLayersPiece(piece.LayerId, underWater, polygon));
            }
        }
    }
    pieces = std::move(split);
    return FENNIC_DONE;
}

FennicCode soilLayPropCorr(bool action, const mCombFramework& comb, std::vector<mSoilLayProperty>& layers) {
    auto factor = [action](const mPartialFacSoilPar& f) {
        return action ? f.getCoeffActionGEO() : f.getCoeffResistanceGEO();
    };
    const double fFi = factor(comb.FactorPhi);
    const double fC = factor(comb.FactorC);
    const double fCu = factor(comb.FactorCu);
    const double fGamma = factor(comb.FactorGamma);
    // A factor that is not a number counts as zero: nothing would come of dividing by it.
    auto isZero = [](double f) { return !(std::abs(f) >= 1e-6); };
    if (isZero(fFi)) {
        return FENNIC_ERR_FACTOR_FI_ZERO;
    }
    if (isZero(fC)) {
        return FENNIC_ERR_FACTOR_C_ZERO;
    }
    if (isZero(fCu)) {
        return FENNIC_ERR_FACTOR_CU_ZERO;
    }
    if (isZero(fGamma)) {
        return FENNIC_ERR_FACTOR_GAMMA_ZERO;
    }
    for (mSoilLayProperty& layer : layers) {
        mSoilProperty& s = layer.Soil;
        s.setFi(std::atan(std::tan(s.getFi()) / fFi));
        s.setDelta(std::atan(std::tan(s.getDelta()) / fFi));
        // Undrained soil (no friction left) takes the factor on undrained cohesion.
        s.setC(std::abs(s.getFi()) <= 1e-6 ? s.getC() / fCu : s.getC() / fC);
        s.setGamma(s.getGamma() / fGamma);
        s.setGammaSat(s.getGammaSat() / fGamma);
    }
    return FENNIC_DONE;
}

FennicCode soilDepth(const std::vector<mSoilLayProperty>& layers, std::vector<double>& depths) {
    if (layers.empty()) {
        return FENNIC_ERR_LAYER_PROPERTIES;
    }
    depths.clear();
    depths.reserve(101 * layers.size());
    // The samples start at the first layer's depth (0 unless the section starts in the wall's
    // concrete); a layer below a stretch of concrete starts at its own depth, the others at the
    // bottom of the layer above.
    const auto start = [&](std::size_t k, double previous) {
        const double z = layers[k].getZ();
        return std::abs(z - previous) > 1e-9 && z > previous ? z : previous;
    };
    depths.push_back(start(0, 0.0));
    for (std::size_t k = 0; k < layers.size(); ++k) {
        if (k > 0) {
            depths.push_back(start(k, depths.back())); // the top of layer k
        }
        const double step = layers[k].getH() / 100.0;
        for (int i = 0; i < 100; ++i) {
            depths.push_back(depths.back() + step);
        }
    }
    return FENNIC_DONE;
}

FennicCode omogSoilBox(const FennicPolyline& box, std::vector<mBoundLayProperty>& regions,
                       mSoilProperty& soil) {
    FennicPolygonList outlines;
    outlines.reserve(regions.size());
    for (const mBoundLayProperty& region : regions) {
        outlines.push_back(region.Boundary);
    }
    FennicPolygonList cut;
    FennicCode code = PolyIntersect(box, outlines, cut, soilLayersGrid, 0);
    if (code != FENNIC_DONE) {
        return code;
    }
    std::vector<mClippedLay> pieces;
    code = BLayReorder(regions, cut, pieces);
    if (code != FENNIC_DONE) {
        return code;
    }
    double total = 0.0;
    double fi = 0.0, c = 0.0, gamma = 0.0, gammaSat = 0.0, poisson = 0.0, e = 0.0, eed = 0.0, g = 0.0;
    for (const mClippedLay& piece : pieces) {
        if (piece.LayerId < 0 || static_cast<std::size_t>(piece.LayerId) >= regions.size()) {
            continue;
        }
        const mSoilProperty& s = regions[static_cast<std::size_t>(piece.LayerId)].Soil;
        const double w = piece.Area;
        total += w;
        fi += w * s.getFi();
        c += w * s.getC();
        gamma += w * s.getGamma();
        gammaSat += w * s.getGammaSat();
        poisson += w * s.getPoisson();
        e += w * s.getE();
        eed += w * s.getEed();
        g += w * s.getG();
    }
    // A box that meets no region gives no soil; nothing is divided by a zero area.
    if (!(total > 0.0)) {
        return FENNIC_ERR_STRATIGRAPHY;
    }
    soil.setFi(fi / total);
    soil.setC(c / total);
    soil.setGamma(gamma / total);
    soil.setGammaSat(gammaSat / total);
    soil.setPoisson(poisson / total);
    soil.setE(e / total);
    soil.setEed(eed / total);
    soil.setG(g / total);
    return FENNIC_DONE;
}

double fiEqGet(std::vector<mSoilLayProperty>& layers) {
    return soilLayersWeightedMean(layers, &mSoilProperty::getFi);
}

double deltaEqGet(std::vector<mSoilLayProperty>& layers) {
    return soilLayersWeightedMean(layers, &mSoilProperty::getDelta);
}

double specificGravity(const double& gamma, const double& gammaSat, const double& depth,
                       const double& waterDepth) {
    return depth > waterDepth ? gammaSat - 1000.0 : gamma;
}

double square(const double& x) {
    return x * x;
}

} // namespace fennic
