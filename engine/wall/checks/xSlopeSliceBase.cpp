// The slice a failure circle cuts from one strip, and its base: the chord of the arc across the
// strip, from the circle's entry into the strip to its exit, shared out among the pieces the arc
// runs through (layers, the parts above and below the water level). Each share carries that
// piece's soil and pore pressure into the safety factor (xSlopeSafetyFactor.cpp).

#include "engine/wall/checks/xSlopeStripes.h"

#include "engine/utilities/Geometry.h"
#include "engine/wall/model/xSoil.h"

#include <algorithm>
#include <cmath>

namespace {

using dastel::CutPoint;
using Point = dastel::SlopePoint;
using Polygon = dastel::SlopePolygon;

constexpr double kCrossingMergeX = 1e-4; // crossings closer than this in x are one, as in the cut

// Keeps the part of the open ring `in` where f(p) ≥ 0, f affine along every edge
// (Sutherland–Hodgman: the clip region is convex; a piece it splits in two comes back as one
// ring joined along the region's edge, which adds no area). at(p, q, fp, fq) gives the
// crossing of the edge p → q.
template <class F, class At>
void clipRing(const std::vector<CutPoint>& in, std::vector<CutPoint>& out, F&& f, At&& at) {
    out.clear();
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
        const CutPoint& p = in[i];
        const CutPoint& q = in[(i + 1) % n];
        const double fp = f(p), fq = f(q);
        if (fp >= 0.0)
            out.push_back(p);
        if ((fp >= 0.0) != (fq >= 0.0))
            out.push_back(at(p, q, fp, fq));
    }
}

CutPoint along(const CutPoint& p, const CutPoint& q, double fp, double fq) {
    const double t = fp / (fp - fq);
    return CutPoint{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
}

// Area and barycentre of an open ring (the closing edge implied).
void ringAreaAndBarycentre(const std::vector<CutPoint>& ring, double& area, Point& barycentre) {
    const std::size_t n = ring.size();
    double sum = 0.0, sx = 0.0, sy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const CutPoint& p = ring[i];
        const CutPoint& q = ring[(i + 1) % n];
        const double cross = p.x * q.y - q.x * p.y;
        sum += cross;
        sx += cross * (p.x + q.x);
        sy += cross * (p.y + q.y);
    }
    area = n < 3 ? 0.0 : std::fabs(0.5 * sum);
    if (n < 3 || sum == 0.0) {
        barycentre = Point{0.0, 0.0};
        for (const CutPoint& p : ring)
            barycentre += Point{p.x, p.y};
        if (n > 0)
            barycentre /= static_cast<double>(n);
        return;
    }
    barycentre = Point{sx / (3.0 * sum), sy / (3.0 * sum)};
}

// The part of the piece's outline between x = a.x and x = b.x on or above the line through a
// and b, as an open ring in out.
void clipAboveChord(const Polygon& polygon, const CutPoint& a, const CutPoint& b, dastel::StripCutBuffers& buf,
                    std::vector<CutPoint>& out) {
    std::vector<CutPoint>& ring = buf.ring;
    ring.clear();
    for (const Point& v : polygon)
        ring.push_back(CutPoint{v(0), v(1)});
    if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
        ring.pop_back();
    const double dx = b.x - a.x, dy = b.y - a.y;
    clipRing(ring, buf.clipA, [&](const CutPoint& p) { return p.x - a.x; },
             [&](const CutPoint& p, const CutPoint& q, double fp, double fq) {
                 CutPoint c = along(p, q, fp, fq);
                 c.x = a.x;
                 return c;
             });
    clipRing(buf.clipA, buf.clipB, [&](const CutPoint& p) { return b.x - p.x; },
             [&](const CutPoint& p, const CutPoint& q, double fp, double fq) {
                 CutPoint c = along(p, q, fp, fq);
                 c.x = b.x;
                 return c;
             });
    clipRing(buf.clipB, out, [&](const CutPoint& p) { return dx * (p.y - a.y) - dy * (p.x - a.x); }, along);
}

} // namespace

namespace dastel {

double baseSharePorePressure(const SlopePoint& point, double gammaW, const xWaterTable& water) {
    const double h = point(0) >= 0.0 ? water.getLivelloMonte() : water.getLivelloValle();
    return std::max(0.0, (h - point(1)) * gammaW);
}

void cutStrip(const xSliceStrip& strip, const SlopePoint& O, double R, bool outlines, StripCutBuffers& b,
              StripCut& out) {
    out.outcome = StripCut::NoSlice;
    out.composite = false;
    out.count = 0;
    b.crossings.clear();
    b.crossed.clear();
    auto add = [&]() -> StripCutPiece& {
        if (out.pieces.size() <= out.count)
            out.pieces.resize(out.count + 1);
        StripCutPiece& p = out.pieces[out.count++];
        p.shared = false;
        p.outline.clear();
        p.baseLength = 0.0;
        p.basePoint = Point{0.0, 0.0};
        return p;
    };
    const double left = O(0) - R, right = O(0) + R;
    bool first = true, twice = true;
    std::size_t tiny = 0; // crossed pieces with no part above their own chord
    PieceCutResult cut;
    for (std::size_t i = 0; i < strip.size(); ++i) {
        const sliceSeg& piece = *strip[i];
        // A piece wholly left or right of the circle.
        if (piece.xmax < left || piece.xmin > right)
            continue;
        const PieceCut kind = cutPieceWithCircle(piece, O, R, b.piece, cut);
        if (kind == PieceCut::Reject) {
            out.outcome = StripCut::Reject;
            return;
        }
        if (cut.crossings > 0) {
            b.crossings.insert(b.crossings.end(), b.piece.J.begin(), b.piece.J.end());
            twice = twice && cut.crossings == 2;
        }
        if (kind == PieceCut::Outside && cut.crossings < 2)
            continue;
        // The deepest piece the circle takes lies wholly inside it: the arc runs below the soil
        // of this strip, and its slice would have no base.
        if (kind == PieceCut::Whole && first) {
            out.outcome = StripCut::BelowModel;
            return;
        }
        first = false;
        StripCutPiece& p = add();
        p.index = i;
        p.kind = kind;
        if (kind == PieceCut::Whole) {
            p.shared = true;
            p.area = piece.clip.area;
            p.barycentre = piece.clip.barycentre;
        } else {
            p.area = cut.area;
            p.barycentre = cut.barycentre;
            if (kind == PieceCut::Outside)
                ++tiny;
            else if (outlines)
                p.outline = b.piece.N;
            // Its own chord, the base where it is the only piece the arc crosses.
            p.baseLength = cut.baseLength;
            p.basePoint = cut.basePoint;
        }
        if (cut.crossings >= 2)
            b.crossed.push_back(out.count - 1);
    }
    if (out.count == 0)
        return;

    // A base that lies in one piece: that piece's chord, as the piece is cut alone. A piece
    // crossed with nothing above its chord then counts for nothing, as it always has.
    if (b.crossed.size() == 1 && twice) {
        if (tiny > 0) {
            const std::size_t drop = b.crossed.front();
            out.pieces.erase(out.pieces.begin() + static_cast<std::ptrdiff_t>(drop));
            --out.count;
            if (out.count == 0)
                return;
            if (out.pieces.front().kind == PieceCut::Whole) {
                out.outcome = StripCut::BelowModel;
                return;
            }
        }
        out.outcome = StripCut::Slice;
        out.baseLength = out.pieces.front().baseLength;
        out.basePoint = out.pieces.front().basePoint;
        return;
    }
    for (std::size_t k = 0; k < out.count; ++k) {
        out.pieces[k].baseLength = 0.0;
        out.pieces[k].basePoint = Point{0.0, 0.0};
    }

    // The base across the strip: from the first crossing to the last.
    std::vector<CutPoint>& X = b.crossings;
    std::stable_sort(X.begin(), X.end(), [](const CutPoint& p, const CutPoint& q) { return p.x < q.x; });
    const CutPoint entry = X.front(), exit = X.back();
    const double spanX = exit.x - entry.x;
    out.composite = true;
    out.outcome = StripCut::Slice;
    out.baseLength = std::hypot(exit.x - entry.x, exit.y - entry.y);
    out.basePoint = Point{(entry.x + exit.x) / 2.0, (entry.y + exit.y) / 2.0};
    // Split where the arc passes from piece to piece: each stretch of x between two crossings
    // belongs to the crossed piece that holds the arc at its middle (none where the arc runs out
    // of the soil), and takes the chord's length over that stretch.
    std::vector<double>& splits = b.splits;
    splits.clear();
    for (const CutPoint& p : X)
        if (splits.empty() || p.x - splits.back() >= kCrossingMergeX)
            splits.push_back(p.x);
    // The stretches run to the base's end, whatever crossing near it was merged away.
    if (splits.size() > 1)
        splits.back() = exit.x;
    if (spanX > 0.0) {
        for (std::size_t k = 0; k + 1 < splits.size(); ++k) {
            const double xa = splits[k], xb = splits[k + 1];
            const double xm = (xa + xb) / 2.0;
            const double dxm = xm - O(0);
            const Point onArc{xm, O(1) - std::sqrt(std::max(0.0, R * R - dxm * dxm))};
            for (std::size_t c : b.crossed) {
                StripCutPiece& p = out.pieces[c];
                if (!pellik::pointInPolygon(onArc, strip[p.index]->clip.polygon))
                    continue;
                const double share = out.baseLength * ((xb - xa) / spanX);
                const double t = (xm - entry.x) / spanX;
                const Point mid{entry.x + t * (exit.x - entry.x), entry.y + t * (exit.y - entry.y)};
                // The shares of one piece make one: length summed, midpoint weighted by length
                // (the pore pressure is linear along the chord, so it is the same sum).
                p.basePoint = (p.basePoint * p.baseLength + mid * share) / (p.baseLength + share);
                p.baseLength += share;
                break;
            }
        }
    }
    // Every piece of the slice is its part above the base chord, between the chord's ends.
    std::size_t kept = 0;
    std::vector<CutPoint> part;
    for (std::size_t k = 0; k < out.count; ++k) {
        StripCutPiece& p = out.pieces[k];
        const sliceSeg& piece = *strip[p.index];
        clipAboveChord(piece.clip.polygon, entry, exit, b, part);
        double area = 0.0;
        Point barycentre{0.0, 0.0};
        ringAreaAndBarycentre(part, area, barycentre);
        const bool unchanged = p.kind == PieceCut::Whole && part.size() == b.ring.size() &&
                               std::equal(part.begin(), part.end(), b.ring.begin(), [](const CutPoint& u, const CutPoint& v) {
                                   return u.x == v.x && u.y == v.y;
                               });
        // Every part counts, however small: the same ground split into more layers must weigh
        // the same. A piece the base crosses stays even without a part above the chord.
        if (!(area > 0.0) && p.baseLength <= 0.0)
            continue;
        if (unchanged && kept > 0) {
            // Taken whole: the strip piece's own numbers (cutStripesWithCircle copies it all the
            // same, since a piece of a slice holds its share of that slice's base).
            p.shared = true;
            p.area = piece.clip.area;
            p.barycentre = piece.clip.barycentre;
            if (outlines) {
                p.outline = part;
                p.outline.push_back(part.front());
            }
        } else {
            p.shared = false;
            p.area = area;
            p.barycentre = barycentre;
            if (outlines) {
                p.outline = part;
                if (!part.empty())
                    p.outline.push_back(part.front());
            }
        }
        if (kept != k)
            std::swap(out.pieces[kept], out.pieces[k]);
        ++kept;
    }
    out.count = kept;
    if (kept == 0)
        out.outcome = StripCut::NoSlice;
}

bool cutStripesWithCircle(SlopePoint O, double R, const xSliceStrips& strips, xSliceStrips& slices) {
    slices.clear();
    StripCutBuffers buffers;
    StripCut cut;
    for (const xSliceStrip& strip : strips) {
        cutStrip(strip, O, R, true, buffers, cut);
        if (cut.outcome == StripCut::Reject)
            return false;
        xSliceStrip slice;
        if (cut.outcome == StripCut::BelowModel) {
            // No base: the pieces as the circle leaves each of them (the search leaves such a
            // circle out before it gets here).
            for (const osg::ref_ptr<sliceSeg>& piece : strip) {
                osg::ref_ptr<sliceSeg> part;
                if (!piece->iIntersect(O, R, part))
                    return false;
                if (part)
                    slice.push_back(part);
            }
        } else if (cut.outcome == StripCut::Slice) {
            for (std::size_t k = 0; k < cut.count; ++k) {
                const StripCutPiece& p = cut.pieces[k];
                const sliceSeg& from = *strip[p.index];
                if (p.shared && !cut.composite) {
                    slice.push_back(strip[p.index]);
                    continue;
                }
                osg::ref_ptr<sliceSeg> S = new sliceSeg;
                Polygon outline;
                outline.reserve(p.outline.size());
                for (const CutPoint& v : p.outline)
                    outline.push_back(Point{v.x, v.y});
                if (!cut.composite) {
                    // A part cut alone: as the piece's own cut gives it.
                    if (!initSliceSeg(nullptr, outline, from.clip.width, cut.baseLength, cut.basePoint, *S))
                        continue;
                } else {
                    xClipData& clip = S->clip;
                    clip.width = from.clip.width;
                    clip.polygon = outline;
                    clip.area = p.area;
                    clip.barycentre = p.barycentre;
                    clip.baseLength = p.baseLength;
                    clip.basePoint = p.basePoint;
                    S->onBase = p.baseLength > 0.0;
                    if (!outline.empty()) {
                        S->xmin = S->xmax = outline[0](0);
                        S->ymin = S->ymax = outline[0](1);
                        for (const Point& v : outline) {
                            S->xmin = std::min(S->xmin, v(0));
                            S->xmax = std::max(S->xmax, v(0));
                            S->ymin = std::min(S->ymin, v(1));
                            S->ymax = std::max(S->ymax, v(1));
                        }
                    }
                }
                S->clip.ownerFlag = from.clip.ownerFlag;
                S->clip.hasLoad[0] = from.clip.hasLoad[0];
                S->clip.hasLoad[1] = from.clip.hasLoad[1];
                S->clip.submerged = from.clip.submerged;
                S->clip.layer = from.clip.layer;
                S->stripPiece = from.stripPiece;
                slice.push_back(S);
            }
            if (cut.composite && !slice.empty()) {
                // The slice's base is held by its first piece, never a shared one (cutStrip).
                slice.front()->compositeBase = true;
                slice.front()->sliceBaseLength = cut.baseLength;
                slice.front()->sliceBasePoint = cut.basePoint;
            }
        }
        if (!slice.empty())
            slices.push_back(std::move(slice));
    }
    return true;
}

bool sliceBounds(const std::vector<xClipData>& slice, double& left, double& right) {
    bool any = false;
    for (const xClipData& piece : slice)
        for (const auto& v : piece.polygon) {
            left = any ? std::min(left, v(0)) : v(0);
            right = any ? std::max(right, v(0)) : v(0);
            any = true;
        }
    return any;
}

} // namespace dastel
