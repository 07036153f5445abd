#pragma once
// The reinforcement layout of one calculation: what the wall engine designed section by section
// along the wall, turned into bars and stirrups that can be built and drawn.
//
// `CarpParatia` is built from a calculation (`build`), which links it to the wall's drawing
// parameters ("paramDis") and design criterion; `update` then makes the pile layout
// (`CarpPalo`: bar runs with anchorages, hooks and laps, stirrup zones and cross-section cuts)
// and the capping beam's layout (`CarpTrave`), and writes the bars and stirrups it placed back
// into the calculation's placed reinforcement, so that the drawing and the stored results agree.
//
// Units: metres for lengths and elevations (z negative downwards, the head of the piles at 0),
// whole millimetres for bar and stirrup diameters, centimetres for stirrup spacings in zones.
// The engine's sections are in millimetres, their abscissa measured downwards from the top.
//
// Failures are messages (translated), never exceptions.

#include "plugins/Virrel/reinforcement/Geometry2d.h"

#include "engine/wall/model/xReinforcement.h"

#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class pCalculationGroup;
class pCarpDrawEngine;
class pVeskCriterionClsBaseGroup;
class pVeskReinforcementSetBaseGroup;
class TraveResults;
class xPile_Sheetpiling;

// The cross-section of the piles: kind 0 a circular pile (first = diameter), 1 a rectangular
// pile, 2 a continuous rectangular panel (first = the thickness across the wall, on whose faces
// the valle and monte bars lie; second = the width along the wall).
struct CarpForma {
    std::int32_t kind = 0;
    double first = 0.0;  // m
    double second = 0.0; // m, 0 for a circle
};

// A stretch of constant stirrups.
struct CarpStaffa {
    double zLower = 0.0;       // m
    double zUpper = 0.0;       // m
    std::int32_t diameter = 0; // mm
    double spacing = 0.0;      // cm
    std::int32_t legs = 2;
};

// One bar run, drawn as one polyline from its bottom end to its top end.
struct CarpFerro {
    std::int32_t mark = 0;        // creation index; the pieces of a split bar keep it
    double topAnchorage = 0.0;    // m, straight extension above the run
    double bottomAnchorage = 0.0; // m, straight extension below the run
    std::int32_t diameter = 0;    // mm
    std::int32_t count = 0;
    bool bottomHook = false;       // the polyline starts with a hook
    bool topHook = false;          // the polyline ends with a hook
    bool left = false;             // on the left face (x < 0, valle); false: the right face (monte)
    bool corner = false;           // a corner (vertex) bar
    std::vector<Point2d> polyline; // (x, z), m

    // The length of the polyline.
    double length() const;
    // The point at `distance` along the polyline from its bottom end: on the first segment whose
    // end lies at or beyond it, interpolated (the middle of a segment of zero length), and that
    // segment's index. False when the polyline is shorter or has fewer than two points.
    bool pointAtLength(double distance, Point2d& point, int& segment) const;
    // Removes the anchorage extensions from the polyline (both set to 0). False when what would
    // be left is not longer than tol or the polyline cannot be shortened.
    bool trimAnchorages(double tol);
};

// A bar circle of a cut: the centre and the diameter, m.
struct CarpBarCircle {
    double x = 0.0;
    double y = 0.0;
    double diameter = 0.0;
};

// One cross-section cut, in its own plane (m, centred on the section, y upwards).
struct CarpSezione {
    std::string name;
    CarpForma shape;
    std::vector<Point2d> outline;
    std::vector<std::vector<Point2d>> stirrups;
    std::vector<CarpBarCircle> bars;
    CarpStaffa zone; // the stirrups of the cut (default: none, 2 legs)
    double zUpper = 0.0;
    double zLower = 0.0;
};

// The pile layout.
class CarpPalo {
public:
    // Bit 0 of `state`: built from the current parameters.
    static constexpr std::uint32_t validBit = 1u;

    std::uint32_t state = 0;
    CarpForma shape;
    double pileLength = 0.0; // m, the wall's length below the beam
    double beamWidth = 0.0;  // m, 0 without a capping beam
    double beamHeight = 0.0; // m, 0 without a capping beam
    // m, from the concrete outline to the bar centres: the cover the section design took, so
    // that the bars stand where the design checked them (the cage ends the same distance from
    // the pile's ends).
    double barAxis = 0.0;
    std::vector<CarpFerro> bars;
    std::vector<CarpStaffa> zones; // deepest first
    std::vector<CarpSezione> cuts; // top to bottom

    using Sections = std::vector<xReinfCrossSection*>;

    // Beam height plus pile length below the beam: the piles span z from minus it to 0.
    double totalLength() const { return beamHeight + pileLength; }
    // The concrete cover to the stirrups' outer face (m) that the design's bars leave: barAxis
    // less the thickest stirrup and half the thickest bar.
    double designStirrupCover() const;

    // The whole rebuild from the sections (of the placed copy, consumed; sorted top first).
    void rebuild(const Sections& sections, const pVeskReinforcementSetBaseGroup& params);

    // Makes neighbouring sections agree over windows at least lminferro_m long: in each window
    // the strongest group at `position` (and, with `stirrups`, the strongest stirrups) is given
    // to every other section of it.
    static void unifyReinforcement(const Sections& sections, TipoFerro2d position, bool stirrups,
                                   double lminferro);
    // Peels the continuous bar runs at `position` off the sections into `bars`.
    void extractBars(const Sections& sections, TipoFerro2d position,
                     const pVeskReinforcementSetBaseGroup& params);
    // One bar record for a run from zb up to zt; false (no record) for a run shorter than 1 mm.
    bool makeBar(int diameter, double zBottomPile, double zTopPile, double zb, double zt, double width,
                 bool left, const pVeskReinforcementSetBaseGroup& params, CarpFerro& bar) const;
    // The section with the smallest group at `position` of at least 1e-5 mm² (the first of
    // equal ones); -1 when none has one.
    static int thinnestSection(const Sections& sections, TipoFerro2d position);
    // The stirrup zones from the sections' stirrups, merged where equal and touching.
    void buildStirrupZones(const Sections& sections, const pVeskReinforcementSetBaseGroup& params);
    // The cuts wherever bars or stirrups change, named A, B, C, ...
    void buildSections(const pVeskReinforcementSetBaseGroup& params, double tol,
                       std::vector<CarpSezione>& out) const;
    // Splits the bars longer than lmaxbarrepalo, with laps.
    void splitLongBars(const pVeskReinforcementSetBaseGroup& params);
    // Splits `bar` at elevation z: `lower` ends with a lap above z, `upper` starts at z. False
    // when no segment crosses z.
    static bool splitBar(const CarpFerro& bar, double z, double lap, CarpFerro& lower, CarpFerro& upper);
    // Writes the bars and stirrup zones into the sections: their bar groups are replaced by the
    // bars crossing them, their stirrups by those of the zone holding them.
    void storePlacedReinforcement(const Sections& sections, double tol) const;

    // Limits of the splitting, which ends for any parameters.
    static constexpr int maxSplitPasses = 1000;
    static constexpr std::size_t maxBars = 100000;
};

// The capping beam's layout: its cut and its text lines.
class CarpTrave {
public:
    // Bit 1 of `state`: built from the current parameters.
    static constexpr std::uint32_t validBit = 2u;

    std::uint32_t state = 0;
    double barAxis = 0.0; // m, from the outline to the bar centres, as the beam's design took it
    CarpSezione cut;
    std::vector<std::string> lines;

    // The lines and the cut from the beam's results; false when they hold no reinforcement
    // section.
    bool build(const TraveResults& results, const pVeskReinforcementSetBaseGroup& params);
};

class CarpParatia {
public:
    CarpParatia() = default;
    ~CarpParatia();
    CarpParatia(const CarpParatia&) = delete;
    CarpParatia& operator=(const CarpParatia&) = delete;

    // Links the layout to the calculation, its wall's drawing parameters and criterion and reads
    // the wall's shape; both layouts are then stale. False with one message appended at the
    // first failure.
    bool build(pCalculationGroup* calculation, std::vector<std::string>& messages);
    // A layout exists that is not built from the current parameters.
    bool needsUpdate() const;
    // Rebuilds the stale layouts and writes the placed reinforcement back into the calculation.
    // Nothing when the calculation, the drawing parameters or the criterion is gone.
    void update();
    // Draws the sheet with its top-left part at (x, y): the front view of the pile row, the
    // pile's elevation, stirrup column, cut markers and bar schedule, the cross-sections, the
    // capping beam and the materials legend; `box` receives what was drawn. Nothing without
    // drawing parameters.
    void draw(Box2d* box, double x, double y, pCarpDrawEngine& engine) const;
    // The state word of each layout becomes (state | setBits) & ~clearBits.
    void invalidate(std::uint32_t clearBits, std::uint32_t setBits);
    // Releases the links, forgets the calculation, frees both layouts.
    void clear();

    // The drawing parameters and the criterion are still alive.
    bool linksAlive() const;
    // The calculation it was built from, null before a successful build and once it is gone.
    pCalculationGroup* getCalculation() const;
    // The unique id of that calculation as taken at build (-1 before).
    std::int32_t getCalculationUid() const { return _calculationUid; }
    // Built from a calculation that no longer exists.
    bool calculationGone() const;
    // The results revision of that calculation as taken at build (pCalculationGroup::
    // getResultsRevision): the layout belongs to those results only.
    std::uint64_t getResultsRevision() const { return _resultsRevision; }
    // Built from the results `calculation` holds now: the same live object, the same revision.
    bool isLayoutOf(const pCalculationGroup* calculation) const;

    CarpPalo* getPile() const { return _pile.get(); }
    CarpTrave* getBeam() const { return _beam.get(); }
    const osg::observer_ptr<pVeskReinforcementSetBaseGroup>& getDrawingParameters() const { return _params; }
    const osg::observer_ptr<pVeskCriterionClsBaseGroup>& getCriterion() const { return _criterion; }

    // The shape of the wall's section; false with a message when there is none to read.
    static bool readSection(const xPile_Sheetpiling* wall, bool isParete, CarpForma& shape,
                            std::vector<std::string>& messages);

private:
    std::unique_ptr<CarpPalo> _pile;
    std::unique_ptr<CarpTrave> _beam;
    osg::observer_ptr<pVeskReinforcementSetBaseGroup> _params;
    osg::observer_ptr<pVeskCriterionClsBaseGroup> _criterion;
    osg::observer_ptr<pCalculationGroup> _calculation;
    std::int32_t _calculationUid = -1;
    std::uint64_t _resultsRevision = 0;
    bool _built = false;
};

namespace virrel {

// The cut names: 0..25 "A".."Z", then 26 "BA", 27 "BB", 52 "CA" (the least significant letter
// first after the leading one; there is no "AA").
std::string sectionLetters(int index);
// The bar text of a group: the count, "Ø" and the diameter rounded to whole millimetres.
std::string barText(const xReinforcementBar& group);

// Shortens the polyline to `keep` measured from its start (segments shorter than tol are
// skipped); nothing when keep <= tol. False when the polyline is not that long.
bool trimPolyline(std::vector<Point2d>& points, double keep, double tol);

// The concrete cover to the stirrups' outer face (m) that puts bars of diameter dmax inside
// stirrups of diameter ds with their centres barAxis from the outline.
double stirrupCover(double barAxis, double ds, double dmax);
// The number of stirrups of a zone, both ends included: 1 + ceil(length / spacing), so that the
// spacing drawn and scheduled is never wider than the design's; 1 without a spacing.
int stirrupCount(const CarpStaffa& zone);

// The cut of a circular pile of diameter D with the given bars and stirrup zone; the bars'
// centres lie barAxis (m) inside the outline.
bool buildCircular(CarpSezione& cut, double D, double barAxis, const pVeskReinforcementSetBaseGroup& params,
                   const std::vector<CarpFerro>& bars, const CarpStaffa& zone);
// The cut of a rectangular pile: b across the valle and monte faces (the section's first
// dimension, along y), h along them (the second, along x); the bars' centres barAxis (m) from
// the faces.
bool buildRectangular(CarpSezione& cut, double b, double h, double barAxis,
                      const pVeskReinforcementSetBaseGroup& params, const std::vector<CarpFerro>& bars,
                      const CarpStaffa& zone);
// The capping beam's cut "Trave" (width W along x, height Hb along y, m), its bars' centres
// barAxis (m) from the faces.
bool buildBeam(CarpSezione& cut, double W, double Hb, double barAxis, const pVeskReinforcementSetBaseGroup& params,
               const xReinforcementBar& vertex, const xReinforcementBar& valle,
               const xReinforcementBar& monte, const xBracket& stirrups);

// Bars along the face from a to b, pushed inward by half their diameter: bar k (1-based) of n
// at t = k / (n + 1).
void faceBars(const Point2d& a, const Point2d& b, const Point2d& inward, const std::vector<double>& diameters,
              std::vector<CarpBarCircle>& out);
// k bars of diameter d clustered in the corner p, the first touching both inner faces, then
// rings of three along the diagonal u.
void cornerBars(const Point2d& p, const Point2d& u, int k, double d, std::vector<CarpBarCircle>& out);
// A closed stirrup w x hgt from its lower-left corner, closed at the top-right corner (or the
// top-left) with both ends running past it along the two sides by `straight` and ending in a
// 45-degree hook of length `hook` into the rectangle. With `doubleLine` a second line inset by
// `diameter` is appended reversed and the outline closed.
std::vector<Point2d> closedStirrup(double w, double hgt, const Point2d& lowerLeft, double hook,
                                   double straight, double diameter, bool doubleLine, bool hookTopRight);
// The ring of a circular stirrup of radius r with a straight tail of length `tail` in -x at both
// ends.
std::vector<Point2d> ringStirrup(double r, double tail);

// The legend's texts: "Calcestruzzo: C25/30" from the strength class of Rck (kg/cm²),
// "Acciaio: B450C" for fyk within 50 of 4500 kg/cm², else the values themselves.
std::string concreteText(double rck);
std::string steelText(double fyk);
// The text of a cut's stirrups: "1Ø10/15 4 braccia, L=2.52" (legs only for a non-circular cut
// with more than 2), the spacing rounded down to two decimals, the developed length times the
// unit factor in the format.
std::string stirrupText(double length, double unitFactor, const std::string& format, const CarpStaffa& zone,
                        bool nonCircular);
// One dimension line of the sheet with the pen, the unit and format of the quote type (0 linear,
// 1 bars) times `factor`, its text on the other side with `otherSide`.
void drawQuote(Box2d* box, int pen, int quoteType, const pVeskReinforcementSetBaseGroup& params,
               const Point2d& p1, const Point2d& p2, pCarpDrawEngine& engine, bool otherSide, double factor);
// A cut at scale s below its title at (x, y): outline, stirrups, bars, dimensions of the real
// sizes, the stirrup detail to its right and the stirrup text under it.
void drawSection(Box2d* box, const CarpSezione& cut, double x, double y, double s,
                 const pVeskReinforcementSetBaseGroup& params, pCarpDrawEngine& engine);
// The beam's cut at scala_sezioneTrave with its text lines below.
void drawBeamBlock(Box2d* box, const CarpTrave& beam, double x, double y,
                   const pVeskReinforcementSetBaseGroup& params, pCarpDrawEngine& engine);
// The beam cut's stirrups and bars unscaled, its outline's top centre on `topCentre`.
void drawBeamOverlay(Box2d* box, const CarpSezione& cut, const Point2d& topCentre,
                     const pVeskReinforcementSetBaseGroup& params, pCarpDrawEngine& engine);

} // namespace virrel
