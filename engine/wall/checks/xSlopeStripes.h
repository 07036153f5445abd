#pragma once
// Soil pieces of the global-stability check: the soil polygons cut into vertical strips of
// pieces (lowest first), split at the water level, and the cut of those strips by a trial
// failure circle into the slices of that circle. Coordinates in mm, x horizontal, y up, the
// wall on x = 0.

#include "dastel_export.h"

#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xPersistent.h"
#include "engine/wall/model/xSoil.h"

#include <armadillo>
#include <osg/Referenced>
#include <osg/ref_ptr>

#include <utility>
#include <vector>

class xSlopeStabilitySettings;

// One soil piece: its outline, a copy of its layer, and the values the safety-factor
// computation stores for it.
class DASTEL_EXPORT xClipData {
public:
    using Point = arma::Col<double>::fixed<2>;

    xClipData() { xClipData::reset(); }
    virtual ~xClipData() = default;

    // Flags false, numbers 0, points (0, 0), no outline, layer reset.
    virtual void reset();

    DASTEL_IO_CLASS()

    xBoundSoilLayer layer;
    bool ownerFlag = false;
    bool hasLoad[2] = {false, false}; // a surface load acts, per actType
    double width = 0.0;               // width of the strip
    double baseLength = 0.0;          // chord of the circle through the piece
    Point basePoint;                  // midpoint of that chord
    bool submerged = false;
    double area = 0.0;
    Point barycentre;
    std::vector<Point> polygon;
    double volume = 0.0;       // area × pile spacing
    double weight = 0.0;       // factored weight
    double seismicForce = 0.0; // horizontal
    double reducedWeight = 0.0;
    double leverArmY = 0.0; // centre y − barycentre y
    double phi = 0.0;       // rad
    double cohesion = 0.0;
    double alpha = 0.0; // inclination of the base
    double porePressure = 0.0;
    double loads[4][2] = {}; // (uniform, strip, line, point) × actType
};

// Polygons with the layer that owns each (the layers are not owned).
class DASTEL_EXPORT xPolyClipHelper {
public:
    using Point = arma::Col<double>::fixed<2>;
    using Polygon = std::vector<Point>;
    using Owner = std::pair<const xBoundSoilLayer*, bool>;

    // An empty polygon is refused (false).
    bool pushPolygon(const Polygon& polygon, const xBoundSoilLayer* owner, bool flag);
    // Owner of the first stored polygon holding a point inside `polygon`; its flag through
    // `flag` (when not null). Null when none holds it, or for fewer than three vertices.
    const xBoundSoilLayer* findPolygonOwner(const Polygon& polygon, bool* flag) const;
    const xBoundSoilLayer* findPolygonOwner_fromPolyPoint(const Point& point, bool* flag) const;
    // Bounding box of every non-empty polygon; (0, 0), (0, 0) without any.
    void getBBox(Point& min, Point& max) const;
    void clear();

    std::vector<Polygon> polygons;
    std::vector<Owner> owners;
};

// A piece in a strip or in a slice of a circle, shared by reference count.
class DASTEL_EXPORT sliceSeg : public osg::Referenced {
public:
    using Point = arma::Col<double>::fixed<2>;

    sliceSeg() = default;
    sliceSeg(const sliceSeg&) = delete;
    // Bounding box and piece.
    sliceSeg& operator=(const sliceSeg& other);

    // The part of the piece inside the circle (O, R): the piece itself, a new piece, or null.
    // False when a crossing of the circle with the piece lies above the centre.
    bool iIntersect(const Point& O, double R, osg::ref_ptr<sliceSeg>& out);

    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    xClipData clip;
    // Index of the strip piece this piece is, or was cut from, given by the search; -1 before.
    int stripPiece = -1;
    // Set by the cut of a circle (not stored). A slice's base is the chord of the arc across
    // its strip, from the circle's entry into the strip to its exit. Where it runs through more
    // than one piece (a layer interface, the water level) the slice's first piece holds that
    // chord (compositeBase, sliceBaseLength, sliceBasePoint) and every piece it crosses holds
    // its share in clip.baseLength and clip.basePoint (onBase); otherwise the first piece's own
    // chord is the base, as a piece cut alone has it.
    bool compositeBase = false;
    double sliceBaseLength = 0.0;
    Point sliceBasePoint{0.0, 0.0};
    bool onBase = false;

protected:
    ~sliceSeg() override = default;

    // Smallest and largest distance from O to the corners of the bounding box.
    void getPseudoMinDist(const Point& O, double& dmin, double& dmax) const;
    // Sorts pts by x and extends them along the piece's outline to its bounding box, right
    // (extendEdgeRight) and left (extendEdgeLeft).
    void make_poly_edge(std::vector<Point>& pts, double tol) const;
};

using xSliceStrip = std::vector<osg::ref_ptr<sliceSeg>>;
using xSliceStrips = std::vector<xSliceStrip>;

namespace dastel {

using SlopePoint = arma::Col<double>::fixed<2>;
using SlopePolygon = std::vector<SlopePoint>;

// Cuts the soil (boundaryLayer first, then soilLayers) into strips at most widthstripe wide,
// split at the water level. 0, or 32 when a layer holds an empty polygon (strips untouched),
// or 1 when widthstripe is not a positive number or gives more than 1e6 strips (strips
// untouched).
DASTEL_EXPORT DastelErrorType buildSlopeStripes(const xWaterTable& water, const xSlopeStabilitySettings& settings,
                                  const std::vector<xBoundSoilLayer>& soilLayers,
                                  const xBoundSoilLayer& boundaryLayer, xSliceStrips& strips);
// The pieces of every polygon of the list between x1 and x2, appended to strip, which is then
// sorted by barycentre y.
DASTEL_EXPORT void clipStripe(const xPolyClipHelper& list, double x1, double x2, double ymin, double ymax,
                xSliceStrip& strip);
// Splits the pieces that cross the water level and marks the pieces below it submerged.
DASTEL_EXPORT void splitStripeAtWaterTable(const xWaterTable& water, xSliceStrip& strip);
// Fills a piece from its outline; with a list its layer is the owner of the barycentre.
// False for an area below 0.01 or a barycentre in no polygon of the list.
DASTEL_EXPORT bool initSliceSeg(const xPolyClipHelper* list, const SlopePolygon& polygon, double width, double baseLength,
                  const SlopePoint& basePoint, sliceSeg& piece);
// 1 above the level h, 0 below, 2 across.
DASTEL_EXPORT int polygonSideOfLevel(double h, const xClipData& clip);
DASTEL_EXPORT bool pointOnSegment(const SlopePoint& P, const SlopePoint& A, const SlopePoint& B, double tol, bool endValue,
                    double* t = nullptr);
// The same, false for vertical segments.
DASTEL_EXPORT bool pointOnSlopedSegment(const SlopePoint& P, const SlopePoint& A, const SlopePoint& B, double tol,
                          bool endValue, double* t = nullptr);

// When the last point of pts lies on an edge of the polygon and short of xmax, appends the
// polygon's vertices from that edge's right end onwards, away from the edge, up to the first
// at xmax − tol or beyond. At most one turn of the polygon is walked.
DASTEL_EXPORT void extendEdgeRight(double xmax, std::vector<SlopePoint>& pts, const SlopePolygon& polygon, double tol);
// The mirror image at the front of pts, towards xmin.
DASTEL_EXPORT void extendEdgeLeft(double xmin, std::vector<SlopePoint>& pts, const SlopePolygon& polygon, double tol);

// The outline of the soil model as the strips hold it: its two vertical sides, its bottom and
// the ground level at each side. A failure circle is a mechanism of the model only when its
// arc enters and leaves the soil through the ground surface; one that runs through a side or
// below the bottom of the model would turn soil that the model simply ends at.
struct DASTEL_EXPORT SlopeModelEdges {
    // The edges of the model that a circle crosses, as bits.
    enum Edge { None = 0, LeftSide = 1, RightSide = 2, Bottom = 4 };

    // From the strips (nothing is crossed for no strips).
    void build(const xSliceStrips& strips);
    // The edges the arc of the circle (O, R) crosses inside the soil: a side where the circle
    // passes below the ground level at that side, the bottom where its lowest point within
    // the model lies below it. Touching counts as not crossing.
    int crossed(const SlopePoint& O, double R) const;

    bool valid = false;
    double xLeft = 0.0, xRight = 0.0, yBottom = 0.0;
    double groundLeft = 0.0, groundRight = 0.0; // ground level at each side
};

// The slices of the circle (O, R): per strip reached, the parts of its pieces inside the
// circle, lowest first. False when the circle is to be rejected (slices built so far stay).
DASTEL_EXPORT bool cutStripesWithCircle(SlopePoint O, double R, const xSliceStrips& strips, xSliceStrips& slices);
// How a circle (O, R) leaves one strip piece: outside the circle (or a part too small to
// count), wholly inside, cut along the chord of the circle, or crossed above the centre (the
// circle is rejected).
enum class PieceCut { Outside, Whole, Part, Reject };
// The part of a piece above the chord: its area, barycentre, chord length and midpoint.
struct PieceCutResult {
    double area = 0.0;
    SlopePoint barycentre;
    double baseLength = 0.0;
    SlopePoint basePoint;
    // Distinct crossings of the circle with the outline (left in the buffers' J, sorted by x);
    // 0 where the piece's box decided. A piece crossed twice or more whose part above its own
    // chord is too small to count is Outside with its crossings.
    int crossings = 0;
};
// A point of the lists a cut works in: two doubles, copied without the bookkeeping of a
// SlopePoint.
struct CutPoint {
    double x = 0.0, y = 0.0;
};
// Lists a cut works in, kept from piece to piece so that cutting allocates nothing once
// they have grown; N holds the outline of the last Part.
struct PieceCutBuffers {
    std::vector<CutPoint> P, I, J, N, middle;
};
// The cut of one piece as iIntersect makes it, without building a piece: a Part fills cut.
// The tests hold it bit for bit to the plain cut on Armadillo points (tests/slope).
DASTEL_EXPORT PieceCut cutPieceWithCircle(const sliceSeg& piece, const SlopePoint& O, double R,
                                          PieceCutBuffers& buffers, PieceCutResult& cut);
// Smallest and largest distance from O to the corners of the piece's bounding box.
DASTEL_EXPORT void bboxCornerDistances(const sliceSeg& piece, const SlopePoint& O, double& dmin, double& dmax);

// One piece of the slice of a strip cut by a circle (xSlopeSliceBase.cpp).
struct StripCutPiece {
    std::size_t index = 0;  // position of the piece in its strip
    PieceCut kind = PieceCut::Outside;
    bool shared = false;    // the strip piece itself, whole
    double area = 0.0;
    SlopePoint barycentre{0.0, 0.0};
    std::vector<CutPoint> outline; // of a cut part (when outlines are asked for)
    double baseLength = 0.0;       // share of the slice's base in this piece (composite bases)
    SlopePoint basePoint{0.0, 0.0}; // midpoint of that share, on the base chord
};
// The slice of one strip cut by a circle: its pieces, lowest first, and its base.
struct StripCut {
    enum Outcome { NoSlice, Slice, BelowModel, Reject };
    Outcome outcome = NoSlice;
    // The base runs through more than one piece (or crosses its piece more than twice): the
    // chord from the circle's entry into the strip to its exit, shared out among the pieces.
    bool composite = false;
    double baseLength = 0.0;
    SlopePoint basePoint{0.0, 0.0};
    std::vector<StripCutPiece> pieces; // the first `count` are this strip's
    std::size_t count = 0;
};
struct StripCutBuffers {
    PieceCutBuffers piece;
    std::vector<CutPoint> crossings, ring, clipA, clipB;
    std::vector<double> splits;
    std::vector<std::size_t> crossed; // positions in StripCut::pieces of the pieces the arc crosses
};
// The slice the circle (O, R) cuts from one strip. The pieces the arc crosses, and where it
// crosses none but one crossed twice, are as cutPieceWithCircle cuts them (a simple base: the
// piece's own chord, the strip's whole pieces shared). Otherwise the base is the chord from the
// first crossing to the last, split where the arc passes from piece to piece (each share the
// chord's length over that stretch of x, given to the piece holding the arc there), and every
// piece of the slice is its part above that chord between the chord's ends. BelowModel where
// the lowest piece reached lies wholly inside the circle, Reject where a crossing lies above
// the centre. With outlines false the pieces' outlines are not kept.
DASTEL_EXPORT void cutStrip(const xSliceStrip& strip, const SlopePoint& O, double R, bool outlines,
                            StripCutBuffers& buffers, StripCut& out);
// Pore pressure on a share of a composite base below the water level: γw (h − y) at its
// midpoint, h the level of the side the midpoint lies on; never below 0.
DASTEL_EXPORT double baseSharePorePressure(const SlopePoint& point, double gammaW, const xWaterTable& water);
// The x-extent of a slice of a circle as the engine cut it: the smallest and largest x of its
// pieces' outlines. False for a slice with no outline.
DASTEL_EXPORT bool sliceBounds(const std::vector<xClipData>& slice, double& left, double& right);

} // namespace dastel

using dastel::buildSlopeStripes;
using dastel::clipStripe;
using dastel::cutStripesWithCircle;
using dastel::extendEdgeLeft;
using dastel::extendEdgeRight;
using dastel::initSliceSeg;
using dastel::pointOnSegment;
using dastel::pointOnSlopedSegment;
using dastel::polygonSideOfLevel;
using dastel::splitStripeAtWaterTable;
