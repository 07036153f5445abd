/*
 * Splits the soil above a trial slip circle into vertical slices and computes the ratio of
 * resisting to driving moment about its centre. getStripes cuts the fill, the layers and the wall
 * outline into pieces, sorts each slice from the lowest piece up and has stripeWeightsGet weigh
 * them. The Fellenius and Bishop methods then walk those slices, and GlobalStabilityExec picks one
 * of them by key from a table that fillSliceMethodTable must have filled first. The front record
 * of a slice is shared state: it supplies the base and receives strengths, pore pressure and
 * surcharges. Slices must be evaluated with the centre they were built for.
 */
#include "engine/cantilever/stability/SlopeStability.h"

#include "engine/cantilever/common/Geometry.h"
#include "engine/cantilever/common/LoadTime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace fennic {

namespace {

// Integer steps per coordinate unit of every polygon boolean of the slicing.
constexpr std::uint64_t kSlopeBooleanSize = 5000000000000ULL;
// Two crossings closer than this, or with abscissas closer than this, are one point.
constexpr double kSlopePointTolerance = 1e-4;
// Pieces smaller than this (m²) are slivers of the booleans and are dropped.
constexpr double kSlopeSliverArea = 1e-6;
// Multiplies the water head directly to give the pore pressure, so a head of 2 gives 2000. Soil
// weights, cohesion and loads must use the same force unit, because all of them meet in the same
// sums.
constexpr double kSlopeWaterUnitWeight = 1000.0;

using SlopeMethod = double (*)(int, double, int, const FennicData&, double, const mCombFramework&,
                               FennicSliceList&, double&, double&);

// The function-local static is built on first use, so the table exists whatever the initialization
// order of other globals. It starts empty and has no lock around changes, so filling must be
// finished before several threads look methods up.
std::map<int, SlopeMethod>& slopeMethodTable() {
    static std::map<int, SlopeMethod> table;
    return table;
}

// One polygon of the section with what it belongs to.
struct SlopeSource {
    // Not owned: both pointers refer into the FennicData given to slopeSources. The owner is later
    // copied into each piece record as its Element, so the data must outlive the slices and its
    // layer list must not be reallocated meanwhile.
    const FennicPolyline* polygon;
    const void* owner;
    bool isWall;
    double xmin, xmax, ymin, ymax;
};

// Computes the bounding box once per polygon, so that each slice can reject distant sources
// cheaply. An empty polygon keeps the inverted starting box (xmax hugely negative), which the
// reach test in slopeSlicePieces then skips.
SlopeSource slopeSource(const FennicPolyline& polygon, const void* owner, bool isWall) {
    SlopeSource s{&polygon, owner, isWall, 0.0, 0.0, 0.0, 0.0};
    s.xmin = s.ymin = std::numeric_limits<double>::max();
    s.xmax = s.ymax = -std::numeric_limits<double>::max();
    for (const FennicPoint& p : polygon) {
        s.xmin = std::min(s.xmin, p[0]);
        s.xmax = std::max(s.xmax, p[0]);
        s.ymin = std::min(s.ymin, p[1]);
        s.ymax = std::max(s.ymax, p[1]);
    }
    return s;
}

// The fill on the toe, then every region behind the wall in order, then the wall body.
std::vector<SlopeSource> slopeSources(const FennicData& data) {
    // The order matters beyond listing: slopeReducePoints keeps the first of several near-equal
    // crossings, and the stable sort in getStripes keeps this order for pieces whose centroids are
    // equally high.
    std::vector<SlopeSource> sources;
    for (const FennicPolyline& p : data.FillValley.Polygons) {
        sources.push_back(slopeSource(p, &data.FillValley, false));
    }
    for (const mBoundLayProperty& region : data.Layers) {
        for (const FennicPolyline& p : region.Polygons) {
            sources.push_back(slopeSource(p, &region, false));
        }
    }
    if (!data.Wall.WallOutline.empty()) {
        sources.push_back(slopeSource(data.Wall.WallOutline, &data.Wall, true));
    }
    return sources;
}

// Appends to `kept` each point of `raw` that is not within the tolerance of a point already kept
// (by distance or by abscissa), and widens [ymin, ymax] to the kept points.
void slopeReducePoints(const FennicPolyline& raw, FennicPolyline& kept, double& ymin, double& ymax) {
    for (const FennicPoint& p : raw) {
        bool duplicate = false;
        for (const FennicPoint& k : kept) {
            // Comparing abscissas as well as distance means two kept points never share a
            // vertical. For getStripes this guarantees that neighbouring cut points are at least
            // the tolerance apart, so no interval has zero width. Of two crossings at x = 3, one
            // at y = 0 and one at y = -4, only the one met first survives.
            if (arma::norm(k - p) < kSlopePointTolerance || std::abs(k[0] - p[0]) < kSlopePointTolerance) {
                duplicate = true;
                break;
            }
        }
        if (!duplicate) {
            kept.push_back(p);
            ymin = std::min(ymin, p[1]);
            ymax = std::max(ymax, p[1]);
        }
    }
}

void slopeSortByX(FennicPolyline& points) {
    std::stable_sort(points.begin(), points.end(),
                     [](const FennicPoint& a, const FennicPoint& b) { return a[0] < b[0]; });
}

// The ring is counter-clockwise when x0 < x1 and y0 < y1, and repeats its first vertex to close
// itself.
FennicPolyline slopeRectangle(double x0, double y0, double x1, double y1) {
    return {FennicPoint{x0, y0}, FennicPoint{x1, y0}, FennicPoint{x1, y1}, FennicPoint{x0, y1},
            FennicPoint{x0, y0}};
}

// A piece record from a polygon of the source `source`; false for a sliver.
bool slopeMakeRecord(const FennicPolyline& polygon, double width, double baseLength,
                     const FennicPoint& baseMid, const SlopeSource& source, mClipData& record) {
    // Resetting before the area test leaves a clean default record even when the function returns
    // false. Weight, lever arm and water flag are not set here; stripeWeightsGet fills them later.
    record.reset();
    const double area = polyArea(polygon);
    if (area < kSlopeSliverArea) {
        return false;
    }
    record.Width = width;
    record.Polygon = polygon;
    record.BaseLength = baseLength;
    record.BasePoint = baseMid;
    record.Area = area;
    polyBaricenter(polygon, record.Centroid);
    record.Element = source.owner;
    record.IsWall = source.isWall;
    return true;
}

// The pieces of the slice [xl, xr] that lie in the circle, in source order; the code of a
// polygon boolean that fails.
FennicCode slopeSlicePieces(const std::vector<SlopeSource>& sources, const FennicPoint& O, double R, double xl,
                      double xr, double ylo, double yhi, FennicSlice& slice) {
    const FennicPolyline rect = slopeRectangle(xl, ylo, xr, yhi);
    const double width = xr - xl;
    for (const SlopeSource& source : sources) {
        // A source that does not reach the slice gives nothing; the boolean would find that too.
        if (source.xmax < xl || source.xmin > xr || source.ymax < ylo || source.ymin > yhi) {
            continue;
        }
        FennicPolygonList candidates;
        // Clipping the source to the slice rectangle may give several separate polygons, for
        // instance from a concave region, and each is then tested against the circle on its own.
        FennicCode code = PolyBoolean(rect, *source.polygon, candidates, kSlopeBooleanSize, 0);
        if (code != FENNIC_DONE) {
            return code;
        }
        for (FennicPolyline& q : candidates) {
            FennicPolyline raw;
            polyCircleIntersects(q, O, R, raw);
            FennicPolyline points;
            double ymin = 9e9, ymax = -9e9;
            slopeReducePoints(raw, points, ymin, ymax);
            // Fewer than two distinct crossings means the arc does not cut through the piece, so
            // it lies wholly inside or wholly outside and its centre decides. A piece inside gets
            // no base of its own (length 0, point at the origin), since the arc is not its lower
            // boundary.
            if (points.size() < 2) {
                if (!polyCenterInCircle(q, O, R)) {
                    continue; // outside the sliding mass
                }
                mergeCoincidentVertices(q, kSlopePointTolerance);
                mClipData record;
                if (slopeMakeRecord(q, width, 0.0, FennicPoint{0.0, 0.0}, source, record)) {
                    slice.push_back(std::move(record));
                }
                continue;
            }
            // With the points ordered from left to right, the first two give the chord that stands
            // in for the arc. For points (0, 0) and (3, -4) the chord length is 5 and its midpoint
            // is (1.5, -2).
            slopeSortByX(points);
            const FennicPoint& p0 = points.front();
            const FennicPoint& p1 = points[1];
            const double l = arma::norm(p1 - p0);
            const FennicPoint mid = p0 + (p1 - p0) * 0.5;
            // The mass above the arc, up to the top of the circle.
            const double top = O[1] + R;
            FennicPolyline cut;
            cut.reserve(points.size() + 3);
            // The ring runs leftwards along the top of the circle, down to the leftmost crossing
            // and then through the crossings from left to right; repeating the first vertex closes
            // it. It depends on the sort above: unsorted points would make the outline cross
            // itself.
            cut.push_back(FennicPoint{points.back()[0], top});
            cut.push_back(FennicPoint{p0[0], top});
            cut.insert(cut.end(), points.begin(), points.end());
            cut.push_back(cut.front());
            FennicPolygonList parts;
            code = PolyBoolean(cut, q, parts, kSlopeBooleanSize, 0);
            if (code != FENNIC_DONE) {
                return code;
            }
            for (FennicPolyline& part : parts) {
                // The cut can still leave parts outside the circle, so each part is tested again.
                // Those that remain share the same chord length and midpoint.
                if (!polyCenterInCircle(part, O, R)) {
                    continue;
                }
                mergeCoincidentVertices(part, kSlopePointTolerance);
                mClipData record;
                if (slopeMakeRecord(part, width, l, mid, source, record)) {
                    slice.push_back(std::move(record));
                }
            }
        }
    }
    return FENNIC_DONE;
}

// The two distinct vertices of a polygon with the lowest ordinates (the closing repeat skipped).
void slopeLowestPair(const FennicPolyline& polygon, FennicPoint& a, FennicPoint& b) {
    std::size_t n = polygon.size();
    // Skipping the closing repeat matters when the first vertex is the lowest: it would otherwise
    // be chosen twice and the base length would come out as zero.
    if (n > 1 && arma::norm(polygon.front() - polygon.back()) < 1e-12) {
        --n;
    }
    // A degenerate polygon returns the same point twice, so the caller computes a base length of
    // zero instead of reading past the end.
    if (n < 2) {
        const double x = n ? polygon.front()[0] : 0.0;
        const double y = n ? polygon.front()[1] : 0.0;
        a = FennicPoint{x, y};
        b = FennicPoint{x, y};
        return;
    }
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = i;
    }
    // Indices are sorted rather than points, which leaves the polygon untouched. The stable sort
    // makes ties, such as the two ends of a level base, resolve in vertex order.
    std::stable_sort(order.begin(), order.end(),
                     [&polygon](std::size_t i, std::size_t j) { return polygon[i][1] < polygon[j][1]; });
    a = polygon[order[0]];
    b = polygon[order[1]];
}

// The sign argument is 0 or 1: 0 gives the factor 1 - 0 = 1 and a positive coefficient, 1 gives 1
// - 2 = -1 and a negative one. The methods scale weights by (1 - kv), so 0 lightens the soil and 1
// makes it heavier when the spectrum values are positive.
double slopeKv(int kvSign, const mCombFramework& comb) {
    return (1.0 - 2.0 * kvSign) * comb.Spettro.getKv() * comb.Spettro.getSt() * comb.getFS();
}

double slopeKh(const mCombFramework& comb) {
    return comb.Spettro.getKh() * comb.Spettro.getSt() * comb.getFS();
}

// What the methods need of one slice.
struct SlopeSliceQuantities {
    double phid = 0.0;  // design φ
    double cd = 0.0;    // design cohesion
    double alpha = 0.0; // inclination of the base
    double u = 0.0;     // pore pressure at the base
    double W = 0.0;     // factored weight of the slice
    double Mw = 0.0;    // Σ factored piece weight × lever arm
    double l = 0.0;     // chord of the base
    double b = 0.0;     // width of the slice
};

// Reads the base from the front piece but sums weight over all pieces, so the slice must not be
// empty and must already have been through stripeWeightsGet. It also writes strength, inclination
// and pore pressure back into the front record. Both methods call it before working out their
// slice forces.
SlopeSliceQuantities slopeSliceQuantities(const FennicPoint& O, const FennicData& data,
                                          const mCombFramework& comb, FennicSlice& slice) {
    SlopeSliceQuantities q;
    mClipData& first = slice.front();
    double phi = 0.0, c = 0.0;
    if (const mBoundLayProperty* region = first.getLayer()) {
        phi = region->Soil.getFi();
        c = region->Soil.getC();
    }
    first.Phi = phi;
    first.Cohesion = c;
    // The factor divides the tangent, not the angle: 30° with a factor of 1.25 gives tan = 0.577 /
    // 1.25 = 0.462, hence about 24.8°. Angles are in radians throughout.
    q.phid = std::atan(std::tan(phi) / comb.FactorPhi.getCoeffResistanceGEO());
    // A soil practically without friction takes its cohesion factor from FactorCu, any other from
    // FactorC. getStripes refuses both factors when they are zero, so these divisions rely on that
    // check. When the front piece has no region, friction and cohesion are both zero.
    q.cd = std::abs(q.phid) < 1e-6 ? c / comb.FactorCu.getCoeffResistanceGEO()
                                   : c / comb.FactorC.getCoeffResistanceGEO();
    const FennicPoint d = O - first.BasePoint;
    // With the centre above the base, the angle is positive for a base to the right of the centre
    // and negative to the left. For a centre at (0, 10) and a base at (5, 5), d is (-5, 5) and
    // alpha is +45°. This sign makes slices on opposite sides of the centre offset each other in
    // the driving moment.
    q.alpha = -std::atan(d[0] / d[1]);
    first.Alpha = q.alpha;
    const double yw = data.ProfileOrigin[1] - data.getZFalda();
    const double head = yw - first.BasePoint[1];
    // A base above the water level gets zero pressure, not suction.
    q.u = head > 0.0 ? kSlopeWaterUnitWeight * head : 0.0;
    first.PorePressure = q.u;
    // One factor applies to the whole slice, chosen by the side of x = 0 on which the base of the
    // front piece lies: unfavourable from zero rightwards, favourable to the left.
    const double f =
        first.BasePoint[0] >= 0.0 ? comb.CoeffGeotechnical.getUnFav() : comb.CoeffGeotechnical.getFav();
    for (const mClipData& piece : slice) {
        const double w = f * piece.PieceWeight;
        q.W += w;
        q.Mw += w * piece.LeverArm;
    }
    q.l = first.BaseLength;
    q.b = first.Width;
    return q;
}

// Condition factor of a load F acting with `sign`: favourable when sign·F > 0.
double slopeFactor(int sign, double F, const mLoadConditionCoeff& coeff) {
    return sign * F > 0.0 ? coeff.getFav() : coeff.getUnFav();
}

// The overlap [a, b] of the slice with the footing 0 ≤ x ≤ B; false when they do not meet.
bool slopeFootingOverlap(double B, const mClipData& first, double& a, double& b) {
    const double xl = first.BasePoint[0] - first.Width / 2.0;
    const double xr = first.BasePoint[0] + first.Width / 2.0;
    // Rejecting a footing width of practically zero also protects the callers, which divide by B
    // after a successful overlap.
    if (B <= 1e-9 || xr < -1e-6 || xl > B + 1e-6) {
        return false;
    }
    a = (xl < -1e-6 && xr > 1e-6) ? 0.0 : xl;
    b = (xl < B - 1e-6 && xr > B + 1e-6) ? B : xr;
    return true;
}

// The slice terms of both methods need the same surcharges and shares; the Bishop pass below.
double slopeBishopPass(const FennicPoint& O, double R, double kv, double kh, const FennicData& data,
                       double pileShear, const mCombFramework& comb, FennicSliceList& slices, double F,
                       double& resisting, double& driving) {
    const double L = data.Wall.getL();
    // Cleared on each pass, because the iteration calls this function repeatedly with the same two
    // references. Without it the moments of earlier passes would pile up.
    resisting = 0.0;
    driving = 0.0;
    for (FennicSlice& slice : slices) {
        if (slice.empty()) {
            continue;
        }
        const SlopeSliceQuantities q = slopeSliceQuantities(O, data, comb, slice);
        mClipData& first = slice.front();
        const double Qv = stripeSurchargeGet(+1, kv, L, data.ProfileOrigin, first, comb);
        const double Nw = footingVertShareGet(data.Wall.Heel, kv, kh, L, first, comb);
        // The width of the base: the chord's horizontal projection.
        const double b = q.l * std::cos(q.alpha);
        const double X = (1.0 - kv) * q.W + Qv + Nw - q.u * b * L;
        const double tanPhi = std::tan(q.phid);
        // This divisor is why Bishop needs iteration: it contains the safety factor being sought.
        // A level base gives 1 whatever F is. For alpha = 30°, tanPhi = 0.5 and F = 1 it is 0.866
        // + 0.25 = 1.116. The absolute value makes it the same on both sides of the centre.
        const double m = std::cos(q.alpha) * (1.0 + std::tan(std::abs(q.alpha)) * tanPhi / F);
        resisting += R * q.cd * b * L / m;
        // Friction counts only while the net vertical force on the base is positive. Where uplift
        // exceeds the load, the term is dropped instead of reducing the resistance; cohesion has
        // already been added either way.
        if (X > 0.0) {
            resisting += R * tanPhi * X / m;
        }
        // This second call uses the opposite sign, so the same loads take their other factor, and
        // it overwrites the surcharges in the front record. After a pass the record therefore
        // holds the driving values.
        const double Qd = stripeSurchargeGet(-1, kv, L, data.ProfileOrigin, first, comb);
        driving += R * ((1.0 - kv) * q.W + Qd) * std::sin(q.alpha) + kh * q.Mw;
    }
    wallLoadMomentsAdd(L, O, kv, kh, comb, resisting, driving);
    resisting += pileShear * R;
    if (driving == 0.0) {
        return kSlopeNothingToCheck;
    }
    return std::abs(resisting / driving);
}

// Adapts gsBishop to the common method signature by dropping its pass counter, so that it can be
// stored in the table beside gsFellenius.
double slopeBishopEntry(int centre, double R, int kvSign, const FennicData& data, double pileShear,
                        const mCombFramework& comb, FennicSliceList& slices, double& resisting,
                        double& driving) {
    return gsBishop(centre, R, kvSign, data, pileShear, comb, slices, resisting, driving, nullptr);
}

// An index outside the grid yields the origin instead of an error. getStripes rejects such an
// index with an error code beforehand.
FennicPoint slopeCentre(int centre, const FennicData& data) {
    const FennicPolyline& centres = data.Options.CentersGrid.Centres;
    if (centre < 0 || static_cast<std::size_t>(centre) >= centres.size()) {
        return FennicPoint{0.0, 0.0};
    }
    return centres[static_cast<std::size_t>(centre)];
}

} // namespace

std::vector<double> slipCircleRadii(double rmin, double rmax, double step) {
    std::vector<double> radii;
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(rmin) || !std::isfinite(rmax)) {
        return radii;
    }
    const double d = std::abs(rmax - rmin);
    // The count is rounded so that the spacing never exceeds the requested step, and rmax itself
    // is not included. From 5 to 10 with step 1 there are 5 + 1 = 6 radii spaced 5/6 apart: 5,
    // 5.833, up to 9.167. Equal limits give one radius. Invalid input or more than a million radii
    // gives an empty list.
    const double count = std::trunc(d * (1.0 / step)) + 1.0;
    if (count > 1e6) {
        return radii;
    }
    const int n = static_cast<int>(count);
    const double dr = d / n;
    for (int k = 0; k < n; ++k) {
        radii.push_back(rmin + k * dr);
    }
    return radii;
}

bool clipCentroidBelow(const mClipData& a, const mClipData& b) {
    return a.Centroid[1] < b.Centroid[1];
}

// Splits the soil pieces at the water level, then gives every piece its weight and lever arm.
// Pieces are moved out of the slice while it is rebuilt, so after an error code the slice is
// partly emptied and must be discarded, as getStripes does. FactorGamma must not be zero.
FennicCode stripeWeightsGet(int centre, const FennicData& data, const mCombFramework& comb,
                            FennicSlice& slice) {
    const FennicPoint O = slopeCentre(centre, data);
    const double yw = data.ProfileOrigin[1] - data.getZFalda();
    // The two halves of the plane reach only to 1000 units on each side, so a piece that needs
    // splitting must lie within that range or its outer part is lost.
    const FennicPolyline above = {FennicPoint{-1000.0, yw}, FennicPoint{1000.0, yw},
                                  FennicPoint{1000.0, 1000.0}, FennicPoint{-1000.0, 1000.0},
                                  FennicPoint{-1000.0, yw}};
    const FennicPolyline below = {FennicPoint{-1000.0, yw}, FennicPoint{-1000.0, -1000.0},
                                  FennicPoint{1000.0, -1000.0}, FennicPoint{1000.0, yw},
                                  FennicPoint{-1000.0, yw}};
    FennicSlice rebuilt;
    rebuilt.reserve(slice.size());
    for (mClipData& piece : slice) {
        // Wall pieces are never split, since their unit weight does not depend on the water level.
        if (piece.IsWall) {
            rebuilt.push_back(std::move(piece));
            continue;
        }
        std::size_t under = 0;
        for (const FennicPoint& p : piece.Polygon) {
            // The comparison is strict: a vertex exactly at the water level counts as dry. A piece
            // whose top edge lies on the level is therefore not counted as fully submerged and
            // goes through the split below.
            under += p[1] < yw ? 1 : 0;
        }
        if (under == piece.Polygon.size()) {
            piece.IsUnderWater = true;
        }
        if (under == 0 || under == piece.Polygon.size()) {
            rebuilt.push_back(std::move(piece));
            continue;
        }
        // The submerged half is added first, which keeps the slice ordered from the bottom up, so
        // the front record still describes the lowest piece.
        for (const bool submerged : {true, false}) {
            FennicPolygonList parts;
            const FennicCode code =
                PolyBoolean(piece.Polygon, submerged ? below : above, parts, kSlopeBooleanSize, 0);
            if (code != FENNIC_DONE) {
                return code;
            }
            for (FennicPolyline& part : parts) {
                mClipData record;
                record.Element = piece.Element;
                record.IsWall = false;
                record.Width = piece.Width;
                record.Area = polyArea(part);
                polyBaricenter(part, record.Centroid);
                FennicPoint a{0.0, 0.0};
                FennicPoint b{0.0, 0.0};
                // Each part gets a new base from its two lowest vertices, replacing the chord
                // stored for the unsplit piece. For lowest vertices (0, 0) and (3, 4) the base
                // length is 5 and the base point (1.5, 2).
                slopeLowestPair(part, a, b);
                record.BaseLength = arma::norm(b - a);
                record.BasePoint = (a + b) * 0.5;
                record.IsUnderWater = submerged;
                record.Polygon = std::move(part);
                rebuilt.push_back(std::move(record));
            }
        }
    }
    const double L = data.Wall.getL();
    for (mClipData& piece : rebuilt) {
        double gamma = 0.0;
        if (piece.IsWall) {
            gamma = data.Wall.Material.getSweight();
        } else if (const mBoundLayProperty* region = piece.getLayer()) {
            gamma = (piece.IsUnderWater ? region->Soil.getGammaSat() : region->Soil.getGamma()) /
                    comb.FactorGamma.getCoeffActionGEO();
        }
        piece.PieceWeight = L * piece.Area * gamma;
        // The arm is the height of the circle centre above the piece, the one needed for the
        // moment of a horizontal seismic force; it goes into Mw.
        piece.LeverArm = O[1] - piece.Centroid[1];
    }
    slice = std::move(rebuilt);
    return FENNIC_DONE;
}

bool circleCrossesWall(const FennicData& data, const FennicPoint& O, double R) {
    FennicPolyline crossings;
    return data.Wall.WallOutline.size() > 1 && polyCircleIntersects(data.Wall.WallOutline, O, R, crossings) &&
           !crossings.empty();
}

// Cuts the ground at each crossing of the circle with a source outline, then divides the intervals
// between crossings into equal slices. Both outputs are cleared first. A circle that meets nothing
// returns success with no slices, while an error may leave the slices finished before it in the
// list.
FennicCode getStripes(int centre, double R, const FennicData& data, const mCombFramework& comb,
                      FennicSliceList& slices, FennicPolyline& cutPoints) {
    slices.clear();
    cutPoints.clear();
    const FennicPolyline& centres = data.Options.CentersGrid.Centres;
    if (centre < 0 || static_cast<std::size_t>(centre) >= centres.size()) {
        return FENNIC_ERR_CENTRES_GRID;
    }
    const double w = data.Options.getWidthstripe();
    if (!(w > 0.0) || !std::isfinite(w) || !std::isfinite(R)) {
        return FENNIC_ERR_GLOBAL_STABILITY;
    }
    // The four factors are checked here because later steps divide by them without testing: the
    // first three in the slice strengths, the last in the piece weights.
    if (std::abs(comb.FactorPhi.getCoeffResistanceGEO()) < 1e-12) {
        return FENNIC_ERR_FACTOR_FI_ZERO;
    }
    if (std::abs(comb.FactorC.getCoeffResistanceGEO()) < 1e-12) {
        return FENNIC_ERR_FACTOR_C_ZERO;
    }
    if (std::abs(comb.FactorCu.getCoeffResistanceGEO()) < 1e-12) {
        return FENNIC_ERR_FACTOR_CU_ZERO;
    }
    if (std::abs(comb.FactorGamma.getCoeffActionGEO()) < 1e-12) {
        return FENNIC_ERR_FACTOR_GAMMA_ZERO;
    }
    const FennicPoint O = centres[static_cast<std::size_t>(centre)];
    const std::vector<SlopeSource> sources = slopeSources(data);

    FennicPolyline raw;
    for (const SlopeSource& source : sources) {
        polyCircleIntersects(*source.polygon, O, R, raw);
    }
    double ymin = 9e9, ymax = -9e9;
    slopeReducePoints(raw, cutPoints, ymin, ymax);
    if (cutPoints.empty()) {
        return FENNIC_DONE;
    }
    slopeSortByX(cutPoints);
    // The slice rectangles reach over the whole circle, also when the centre lies below a crossing.
    const double ylo = std::min(ymin, O[1]) - R;
    const double yhi = std::max(ymax, O[1]) + R;

    for (std::size_t i = 0; i + 1 < cutPoints.size(); ++i) {
        const double x0 = cutPoints[i][0];
        const double delta = cutPoints[i + 1][0] - x0;
        // Adding one before truncation keeps each slice no wider than requested and gives at least
        // one. An interval of 2.5 with width 1 gives trunc(3.5) = 3 slices of 0.833. Slices
        // restart at each crossing, so none straddles a cut point.
        const double count = std::trunc(delta / w + 1.0);
        // A slice width far below the extent of the circle would make slices without end.
        if (!(count <= 100000.0)) {
            return FENNIC_ERR_GLOBAL_STABILITY;
        }
        const int n = static_cast<int>(count);
        const double b = delta / n;
        for (int k = 0; k < n; ++k) {
            const double xl = x0 + k * b;
            const double xr = xl + b;
            FennicSlice slice;
            FennicCode code = slopeSlicePieces(sources, O, R, xl, xr, ylo, yhi, slice);
            if (code != FENNIC_DONE) {
                return code;
            }
            // Sorting must come before the weighing and the methods: they take the base, soil
            // strength and pore pressure of the whole slice from the front piece, which has to be
            // the lowest.
            std::stable_sort(slice.begin(), slice.end(), clipCentroidBelow);
            code = stripeWeightsGet(centre, data, comb, slice);
            if (code != FENNIC_DONE) {
                return code;
            }
            if (!slice.empty()) {
                slices.push_back(std::move(slice));
            }
        }
    }
    return FENNIC_DONE;
}

// Sums the ground loads falling on a slice, where the ground to the right of the profile origin
// carries them. A sign of +1 gives a positive load its favourable factor, for the resisting side;
// -1 gives it the unfavourable one, for the driving side. A slice wholly left of the origin
// returns zero and leaves the front record as it was.
double stripeSurchargeGet(int sign, double kv, double L, const FennicPoint& profileOrigin, mClipData& first,
                          const mCombFramework& comb) {
    const double x0 = profileOrigin[0];
    const double b = first.Width;
    const double xl = first.BasePoint[0] - b / 2.0;
    const double xr = first.BasePoint[0] + b / 2.0;
    if (x0 >= xr) {
        return 0.0;
    }
    double uniform = 0.0, strip = 0.0, line = 0.0, point = 0.0;
    for (const mLoadCondition& cond : comb.Conditions) {
        const double g = 1.0 - (cond.getInertialeffects() ? kv : 0.0);
        const mLoadConditionCoeff& coeff = cond.Coefficients;
        for (const uLoadProperty& load : cond.UniformLoads) {
            // A slice that straddles the origin is loaded only on its right part: with the origin
            // at 2 and a slice from 1.5 to 2.5 the loaded width is 0.5.
            const double width = (xl < x0 && x0 < xr) ? xr - x0 : b;
            const double F = width * load.getQ() * g * L;
            uniform += F * slopeFactor(sign, F, coeff);
        }
        for (const nLoadProperty& load : cond.StripLoads) {
            const double s = x0 + load.getPosizione();
            const double e = s + load.getExt();
            if (s + 1e-6 > xr || e - 1e-6 < xl) {
                continue;
            }
            const double a = std::max(s, xl);
            const double bb = std::min(e, xr);
            const double ext = load.getExt();
            // Linear interpolation between the end intensities; the check on the length avoids
            // dividing by zero for a strip without extent. For a strip from 0 to 4 rising from 10
            // to 30, a slice from 1 to 2 sees 15 and 20, so the mean of 17.5 acts over a width of
            // 1.
            auto q = [&](double x) {
                return ext != 0.0 ? load.getQ0() + (load.getQ1() - load.getQ0()) * (x - s) / ext
                                  : load.getQ0();
            };
            const double F = (q(a) + q(bb)) / 2.0 * (bb - a) * g * L;
            strip += F * slopeFactor(sign, F, coeff);
        }
        for (const linLoadProperty& load : cond.LineLoads) {
            const double s = x0 + load.getPosizione();
            // The half-open interval counts a load that sits on a common slice edge once, in the
            // slice to its right.
            if (xl <= s && s < xr) {
                const double F = load.getQy() * L * g;
                line += F * slopeFactor(sign, F, coeff);
            }
        }
        for (const pLoadProperty& load : cond.PointLoads) {
            const double s = x0 + load.getPosizione();
            if (xl <= s && s < xr) {
                const double F = load.getFy() * g;
                point += F * slopeFactor(sign, F, coeff);
            }
        }
    }
    first.UniformLoad = uniform;
    first.StripLoad = strip;
    first.LineLoad = line;
    first.PointLoad = point;
    const double sum = uniform + strip + line + point;
    if (std::abs(sum) > 1e-6) {
        first.IsLoaded = true;
    }
    return sum;
}

double footingHorizShareGet(const FennicPoint& heel, const mClipData& first, double kh, double L,
                            double alpha, const mCombFramework& comb) {
    const double B = heel[0];
    double a = 0.0, bb = 0.0;
    if (!slopeFootingOverlap(B, first, a, bb)) {
        return 0.0;
    }
    // Horizontal wall loads are spread evenly over the footing: with B = 2 and an overlap of 0.5,
    // the slice takes a quarter.
    const double share = (bb - a) / B;
    double total = 0.0;
    for (const mLoadCondition& cond : comb.Conditions) {
        const double khc = cond.getInertialeffects() ? kh : 0.0;
        auto add = [&](double H) {
            const double S = H * share;
            total += S * (alpha * S > 0.0 ? cond.Coefficients.getFav() : cond.Coefficients.getUnFav());
        };
        for (const linLoadProperty& load : cond.WallLineLoads) {
            add((load.getQx() + khc * load.getQy()) * L);
        }
        for (const pLoadProperty& load : cond.WallPointLoads) {
            add(load.getFx() + khc * load.getFy());
        }
    }
    return total;
}

// Gives the slice its part of the vertical pressure under the footing, as a trapezoid from wall
// forces and couples. The result goes only into the base forces of the methods; the moments of the
// same loads about the circle centre are added separately by wallLoadMomentsAdd.
double footingVertShareGet(const FennicPoint& heel, double kv, double kh, double L, const mClipData& first,
                           const mCombFramework& comb) {
    const double B = heel[0];
    double a = 0.0, bb = 0.0;
    if (!slopeFootingOverlap(B, first, a, bb)) {
        return 0.0;
    }
    const double wo = bb - a;
    double total = 0.0;
    for (const mLoadCondition& cond : comb.Conditions) {
        const double kvc = cond.getInertialeffects() ? kv : 0.0;
        const double khc = cond.getInertialeffects() ? kh : 0.0;
        const double fav = cond.Coefficients.getFav();
        // A force N at eccentricity e: the pressure N/(L·B)·(1 ∓ 6e/B) at x = 0 and x = B, linear
        // between; over [a, b] of the slice, times L, it gives N·wo/B times the mean shape.
        auto addForce = [&](double N, double H, double X, double Y) {
            if (N == 0.0) {
                return; // no vertical share
            }
            // The horizontal force shifts the resultant by H/N times its height, which is why a
            // zero N has to return first. For B = 2, X = 1.25 and H = 0, e is 0.25 and the shape
            // runs from 0.25 at x = 0 to 1.75 at x = 2; its mean of 1 returns exactly N over the
            // full footing.
            const double e = X - B / 2.0 - (H / N) * Y;
            auto shape = [&](double x) { return (1.0 - 6.0 * e / B) + 12.0 * e / B * x / B; };
            total += N / B * (shape(a) + shape(bb)) / 2.0 * wo * fav;
        };
        for (const linLoadProperty& load : cond.WallLineLoads) {
            addForce(L * load.getQy() * (1.0 - kvc), (load.getQx() + khc * load.getQy()) * L, load.getX(),
                     load.getY());
        }
        for (const pLoadProperty& load : cond.WallPointLoads) {
            addForce(load.getFy() * (1.0 - kvc), load.getFx() + khc * load.getFy(), load.getX(), load.getY());
        }
        // A couple M: the pressure ±6M/(L·B²) at x = 0 and x = B.
        auto addCouple = [&](double M) {
            auto shape = [&](double x) { return 1.0 - 2.0 * x / B; };
            total += 6.0 * M / (B * B) * (shape(a) + shape(bb)) / 2.0 * wo * fav;
        };
        for (const cLoadProperty& load : cond.WallLineCouples) {
            addCouple(L * load.getM());
        }
        for (const cLoadProperty& load : cond.WallPointCouples) {
            addCouple(load.getM());
        }
    }
    return total;
}

// Adds to the two sums instead of setting them. The sign of each moment picks its side: negative
// moments go to driving by magnitude with the unfavourable factor, the others to resisting with
// the favourable one. Couples get no seismic change.
void wallLoadMomentsAdd(double L, const FennicPoint& centre, double kv, double kh, const mCombFramework& comb,
                        double& resisting, double& driving) {
    for (const mLoadCondition& cond : comb.Conditions) {
        const double fav = cond.Coefficients.getFav();
        const double unfav = cond.Coefficients.getUnFav();
        auto addMoment = [&](double M) {
            if (M < 0.0) {
                driving += std::abs(M) * unfav;
            } else {
                resisting += M * fav;
            }
        };
        auto addForce = [&](FennicPoint F, double X, double Y) {
            if (cond.getInertialeffects() && F[1] < 0.0) {
                // The horizontal seismic part must be taken before the next line scales the
                // vertical force, so that it comes from the unreduced load. Only forces pointing
                // down (negative after the sign change by the callers below) are treated this way.
                F[0] += F[1] * kh;
                F[1] *= (1.0 - kv);
            }
            addMoment(getM(F, FennicPoint{X - centre[0], Y - centre[1]}));
        };
        for (const linLoadProperty& load : cond.WallLineLoads) {
            addForce(FennicPoint{-load.getQx() * L, -load.getQy() * L}, load.getX(), load.getY());
        }
        for (const pLoadProperty& load : cond.WallPointLoads) {
            addForce(FennicPoint{-load.getFx(), -load.getFy()}, load.getX(), load.getY());
        }
        for (const cLoadProperty& load : cond.WallLineCouples) {
            addMoment(L * load.getM());
        }
        for (const cLoadProperty& load : cond.WallPointCouples) {
            addMoment(load.getM());
        }
    }
}

// Evaluates the slices once, without iteration, since no term depends on the safety factor. The
// moments are added to whatever resisting and driving hold on entry, so the caller must pass them
// in as zero.
double gsFellenius(int centre, double R, int kvSign, const FennicData& data, double pileShear,
                   const mCombFramework& comb, FennicSliceList& slices, double& resisting, double& driving) {
    const FennicPoint O = slopeCentre(centre, data);
    const double kv = slopeKv(kvSign, comb);
    const double kh = slopeKh(comb);
    const double L = data.Wall.getL();
    for (FennicSlice& slice : slices) {
        if (slice.empty()) {
            continue;
        }
        const SlopeSliceQuantities q = slopeSliceQuantities(O, data, comb, slice);
        mClipData& first = slice.front();
        const double Qv = stripeSurchargeGet(+1, kv, L, data.ProfileOrigin, first, comb);
        const double Nw = footingVertShareGet(data.Wall.Heel, kv, kh, L, first, comb);
        const double Hw = footingHorizShareGet(data.Wall.Heel, first, kh, L, q.alpha, comb);
        const double sinA = std::sin(q.alpha);
        // The normal force on the base: vertical loads projected on it, less the seismic and
        // horizontal wall components and the water uplift over the chord. Friction is added below
        // only if this stays positive.
        const double N =
            std::cos(q.alpha) * ((1.0 - kv) * q.W + Qv + Nw) - kh * q.W * sinA - Hw * sinA - q.u * q.l * L;
        resisting += R * q.cd * q.l * L;
        if (N > 0.0) {
            resisting += R * std::tan(q.phid) * N;
        }
        const double Qd = stripeSurchargeGet(-1, kv, L, data.ProfileOrigin, first, comb);
        driving += kh * q.Mw + R * ((1.0 - kv) * q.W + Qd) * sinA;
    }
    wallLoadMomentsAdd(L, O, kv, kh, comb, resisting, driving);
    resisting += pileShear * R;
    // Without a driving moment the ratio is undefined, so a marker value is returned in place of a
    // factor.
    if (driving == 0.0) {
        return kSlopeNothingToCheck;
    }
    return std::abs(resisting / driving);
}

double bishopIteration(const std::function<double(double)>& pass, int& passes) {
    double F = 1.0;
    double dF = 1.0;
    double Fnew = F;
    passes = 0;
    while (std::abs(dF) > 0.005) {
        Fnew = pass(F);
        ++passes;
        if (passes > 100 || !std::isfinite(Fnew) || Fnew == kSlopeNothingToCheck) {
            break;
        }
        dF = Fnew - F;
        F = Fnew;
    }
    return Fnew;
}

// The seismic coefficients stay fixed while the lambda feeds each estimate of F into a new pass.
// On return, resisting and driving belong to the last pass, as do the values in the front records.
double gsBishop(int centre, double R, int kvSign, const FennicData& data, double pileShear,
                const mCombFramework& comb, FennicSliceList& slices, double& resisting, double& driving,
                int* passes) {
    const FennicPoint O = slopeCentre(centre, data);
    const double kv = slopeKv(kvSign, comb);
    const double kh = slopeKh(comb);
    int count = 0;
    const double F = bishopIteration(
        [&](double previous) {
            return slopeBishopPass(O, R, kv, kh, data, pileShear, comb, slices, previous, resisting, driving);
        },
        count);
    if (passes) {
        *passes = count;
    }
    return F;
}

double GlobalStabilityExec(int key, int centre, double R, int kvSign, const FennicData& data,
                           double pileShear, const mCombFramework& comb, FennicSliceList& slices,
                           double& resisting, double& driving) {
    const std::map<int, SlopeMethod>& table = slopeMethodTable();
    const auto found = table.find(key);
    if (found == table.end()) {
        // An unknown key, or a table not yet filled, returns -1, which no method produces as a
        // ratio because the ratios are absolute values.
        return -1.0;
    }
    return found->second(centre, R, kvSign, data, pileShear, comb, slices, resisting, driving);
}

// Key 0 selects Fellenius and key 1 Bishop. Since emplace leaves an existing key alone, calling
// this again changes nothing.
void fillSliceMethodTable() {
    std::map<int, SlopeMethod>& table = slopeMethodTable();
    table.emplace(0, gsFellenius);
    table.emplace(1, slopeBishopEntry);
}

} // namespace fennic
