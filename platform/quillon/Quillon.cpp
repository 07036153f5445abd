#include "platform/quillon/Quillon.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Integer coordinates stay below 2^50 in magnitude: far inside the engine's range (about
// 4.6e18) and within what a double holds exactly, with room for the engine's own sums.
constexpr double kMaxSteps = 1125899906842624.0; // 2^50

using Ring = std::vector<osg::Vec2d>;

Ring copyRing(const osg::Vec2dArray* polygon) {
    Ring ring;
    if (polygon) {
        ring.assign(polygon->begin(), polygon->end());
    }
    return ring;
}

Path toPath(const Ring& ring, double scale) {
    Path path;
    path.reserve(ring.size());
    for (const osg::Vec2d& p : ring) {
        path.emplace_back(static_cast<cInt>(std::llround(p.x() * scale)),
                          static_cast<cInt>(std::llround(p.y() * scale)));
    }
    return path;
}

// Twice the signed area, exact enough for the sign of any ring the engine returns.
long double signedArea2(const Path& path) {
    long double sum = 0;
    const std::size_t n = path.size();
    for (std::size_t i = 0; i < n; ++i) {
        const IntPoint& a = path[i];
        const IntPoint& b = path[(i + 1) % n];
        sum += static_cast<long double>(a.X) * b.Y - static_cast<long double>(b.X) * a.Y;
    }
    return sum;
}

void removeRepeatedVertices(Path& path) {
    path.erase(std::unique(path.begin(), path.end()), path.end());
    while (path.size() > 1 && path.front() == path.back()) {
        path.pop_back();
    }
}

std::size_t rightmostVertex(const Path& hole) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < hole.size(); ++i) {
        if (hole[i].X > hole[best].X) {
            best = i;
        }
    }
    return best;
}

// Joins one hole (clockwise) into the ring (counter-clockwise outline with holes already
// joined). A horizontal ray from the hole's rightmost vertex M runs to the first edge of the
// ring it meets; that edge necessarily runs upwards (the region lies on its left), and the
// segment from M to the meeting point P crosses nothing. The ring then goes ... A, P, M, the
// hole, M, P, B ... Holes must be joined in order of decreasing rightmost x, so that no hole
// still to be joined lies across the ray.
bool joinHole(Path& ring, const Path& hole) {
    const std::size_t m = rightmostVertex(hole);
    const IntPoint M = hole[m];
    const std::size_t n = ring.size();
    bool found = false;
    long double bestX = 0;
    std::size_t bestEdge = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const IntPoint& a = ring[k];
        const IntPoint& b = ring[(k + 1) % n];
        if (!(a.Y <= M.Y && M.Y < b.Y)) {
            continue;
        }
        const long double x = static_cast<long double>(a.X) + static_cast<long double>(M.Y - a.Y) *
                                                                  static_cast<long double>(b.X - a.X) /
                                                                  static_cast<long double>(b.Y - a.Y);
        if (x >= M.X && (!found || x < bestX)) {
            found = true;
            bestX = x;
            bestEdge = k;
        }
    }
    if (!found) {
        return false;
    }
    const IntPoint A = ring[bestEdge];
    const IntPoint P(A.Y == M.Y ? A.X : static_cast<cInt>(std::llround(bestX)), M.Y);

    Path joined;
    joined.reserve(n + hole.size() + 4);
    joined.insert(joined.end(), ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(bestEdge) + 1);
    joined.push_back(P);
    for (std::size_t i = 0; i < hole.size(); ++i) {
        joined.push_back(hole[(m + i) % hole.size()]);
    }
    joined.push_back(M);
    joined.push_back(P);
    joined.insert(joined.end(), ring.begin() + static_cast<std::ptrdiff_t>(bestEdge) + 1, ring.end());
    removeRepeatedVertices(joined);
    ring.swap(joined);
    return true;
}

// One outline of the result with its holes joined in, counter-clockwise.
bool ringOfNode(const ClipperLib::PolyNode& node, Path& ring) {
    ring = node.Contour;
    if (signedArea2(ring) < 0) {
        std::reverse(ring.begin(), ring.end());
    }
    std::vector<Path> holes;
    for (const ClipperLib::PolyNode* child : node.Childs) {
        if (child->Contour.size() < 3) {
            continue;
        }
        Path hole = child->Contour;
        if (signedArea2(hole) > 0) {
            std::reverse(hole.begin(), hole.end());
        }
        holes.push_back(std::move(hole));
    }
    std::stable_sort(holes.begin(), holes.end(), [](const Path& a, const Path& b) {
        return a[rightmostVertex(a)].X > b[rightmostVertex(b)].X;
    });
    for (const Path& hole : holes) {
        if (!joinHole(ring, hole)) {
            return false;
        }
    }
    return true;
}

// Every outline of the tree (nested islands inside holes included), in the tree's order.
bool collectRings(const ClipperLib::PolyTree& tree, double scale, Quillon::Polygons& out) {
    for (const ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
        if (node->IsHole() || node->IsOpen() || node->Contour.size() < 3) {
            continue;
        }
        Path ring;
        if (!ringOfNode(*node, ring)) {
            return false;
        }
        if (ring.size() < 3) {
            continue;
        }
        osg::ref_ptr<osg::Vec2dArray> array = new osg::Vec2dArray;
        array->reserve(ring.size() + 1);
        for (const IntPoint& p : ring) {
            array->push_back(osg::Vec2d(static_cast<double>(p.X) / scale, static_cast<double>(p.Y) / scale));
        }
        array->push_back(array->front());
        out.push_back(array);
    }
    return true;
}

bool runOnce(ClipperLib::ClipType op, const Paths& subjects, const Paths& clips,
             ClipperLib::PolyFillType subjectFill, ClipperLib::PolyFillType clipFill, double scale,
             Quillon::Polygons& out) {
    ClipperLib::Clipper clipper;
    // Strictly simple: pieces that touch at a vertex come back as separate rings.
    clipper.StrictlySimple(true);
    for (const Path& p : subjects) {
        clipper.AddPath(p, ClipperLib::ptSubject, true); // degenerate rings are refused: nothing to add
    }
    for (const Path& p : clips) {
        clipper.AddPath(p, ClipperLib::ptClip, true);
    }
    ClipperLib::PolyTree tree;
    if (!clipper.Execute(op, tree, subjectFill, clipFill)) {
        return false;
    }
    return collectRings(tree, scale, out);
}

} // namespace

struct Quillon::Impl {
    std::uint64_t size = 0;
    std::vector<Ring> subjects;
    std::vector<Ring> clips;
};

Quillon::Quillon(std::uint64_t size) : d(std::make_unique<Impl>()) {
    d->size = size;
}

Quillon::~Quillon() = default;

void Quillon::addSubject(const osg::Vec2dArray* polygon) {
    if (polygon) {
        d->subjects.push_back(copyRing(polygon));
    }
}

void Quillon::addClip(const osg::Vec2dArray* polygon) {
    if (polygon) {
        d->clips.push_back(copyRing(polygon));
    }
}

void Quillon::addClips(const Polygons& polygons) {
    for (const auto& p : polygons) {
        addClip(p.get());
    }
}

double Quillon::effectiveScale(std::uint64_t size, double largestCoordinate) {
    const double limit = largestCoordinate > 0 ? kMaxSteps / largestCoordinate : kMaxSteps;
    if (size == 0) {
        return limit;
    }
    return std::min(static_cast<double>(size), limit);
}

bool Quillon::execute(int operation, Polygons& results, int subjectFill, int clipFill) {
    if (operation < Intersection || operation > Xor || subjectFill < EvenOdd || subjectFill > Negative ||
        clipFill < EvenOdd || clipFill > Negative) {
        return false;
    }
    double largest = 0;
    for (const auto* list : {&d->subjects, &d->clips}) {
        for (const Ring& ring : *list) {
            for (const osg::Vec2d& p : ring) {
                if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
                    return false;
                }
                largest = std::max({largest, std::fabs(p.x()), std::fabs(p.y())});
            }
        }
    }
    const double scale = effectiveScale(d->size, largest);

    Paths subjects;
    Paths clips;
    for (const Ring& r : d->subjects) {
        subjects.push_back(toPath(r, scale));
    }
    for (const Ring& r : d->clips) {
        clips.push_back(toPath(r, scale));
    }

    const auto op = static_cast<ClipperLib::ClipType>(operation);
    const auto sf = static_cast<ClipperLib::PolyFillType>(subjectFill);
    const auto cf = static_cast<ClipperLib::PolyFillType>(clipFill);
    Polygons found;
    try {
        if (op == ClipperLib::ctIntersection) {
            // The engine would merge all subjects first; callers cutting a shape into
            // per-region pieces need one intersection per subject.
            for (const Path& subject : subjects) {
                if (!runOnce(op, Paths{subject}, clips, sf, cf, scale, found)) {
                    return false;
                }
            }
        } else if (!runOnce(op, subjects, clips, sf, cf, scale, found)) {
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    results.insert(results.end(), found.begin(), found.end());
    return true;
}
