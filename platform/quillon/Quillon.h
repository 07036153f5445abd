#pragma once
// Polygon booleans on plane polygons held as OpenSceneGraph arrays of double 2D vectors.
//
//   Quillon q(1000000);
//   q.addClip(clip);
//   q.addSubject(subject);
//   std::vector<osg::ref_ptr<osg::Vec2dArray>> pieces;
//   q.execute(Quillon::Intersection, pieces, Quillon::EvenOdd, Quillon::EvenOdd);
//
// Results are appended to the caller's list. Every result is one ring that:
//   - repeats its first vertex at its end (every edge is a consecutive pair);
//   - runs counter-clockwise (positive shoelace area, y up);
//   - has no holes: a hole of the result is joined to its outline by a bridge, two coincident
//     edges running back and forth, so the ring's own interior is exactly the result region
//     and its shoelace area is the outline's area less the holes'.
// For the intersection, each subject is clipped on its own and the pieces are appended in
// subject order, so subjects that share an edge come back as separate pieces.
// The size given to the constructor is the number of integer steps per coordinate unit
// (see platform/quillon/design.md, "Polygon booleans").

#include "quillon_export.h"

#include <osg/Array>
#include <osg/ref_ptr>

#include <cstdint>
#include <memory>
#include <vector>

class QUILLON_EXPORT Quillon {
public:
    // Operation codes and fill rules, in the numbering the callers pass.
    enum Operation : int { Intersection = 0, Union = 1, Difference = 2, Xor = 3 };
    enum FillRule : int { EvenOdd = 0, NonZero = 1, Positive = 2, Negative = 3 };

    using Polygons = std::vector<osg::ref_ptr<osg::Vec2dArray>>;

    explicit Quillon(std::uint64_t size);
    ~Quillon();
    Quillon(const Quillon&) = delete;
    Quillon& operator=(const Quillon&) = delete;

    // Each call copies the polygon; the caller may refill or release its array afterwards.
    // A null array is ignored. The closing vertex may be stored or implied.
    void addSubject(const osg::Vec2dArray* polygon);
    void addClip(const osg::Vec2dArray* polygon);
    void addClips(const Polygons& polygons);

    // Runs the operation of the subjects against the clips and appends the result rings to
    // `results` (nothing already there is removed). False, with `results` unchanged, for an
    // unknown operation or fill rule, a coordinate that is not a finite number, or a failure
    // of the boolean engine.
    bool execute(int operation, Polygons& results, int subjectFill, int clipFill);

    // The integer steps per coordinate unit used for polygons whose largest absolute
    // coordinate is `largestCoordinate`: `size`, lowered so that no coordinate goes past
    // 2^50 steps; size 0 asks for that finest scale.
    static double effectiveScale(std::uint64_t size, double largestCoordinate);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
