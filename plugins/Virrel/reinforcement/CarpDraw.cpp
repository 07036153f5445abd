// The reinforcement sheet of a calculation drawn on a drawing engine: the front view of the pile
// row, the elevation of one pile with its bars, stirrups, stirrup column and cut markers, the
// bar schedule, the column of cross-sections, the capping beam and the materials legend.

#include "plugins/Virrel/reinforcement/CarpParatia.h"
#include "plugins/Virrel/reinforcement/NumberFormat.h"
#include "plugins/Virrel/reinforcement/pCarpDrawEngine.h"

#include "engine/wall/model/xSheetpiling.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pVeskCriterionClsBaseGroup.h"
#include "product/model/pVeskReinforcementSetBaseGroup.h"
#include "translation/Lingwe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Params = pVeskReinforcementSetBaseGroup;

// Pen ids of the sheet.
enum PenId {
    // The values are the keys penOf looks up in the engine's pens, so renumbering one here changes
    // which pen the drawing picks.
    penGeometry = 1,
    penDimensions = 2,
    penBars = 3,
    penStirrups = 4,
    penStirrupColumn = 5,
    penSectionStirrups = 6,
    penSectionBars = 7,
    penBarMainText = 8,
    penBarSegmentText = 9,
    penSectionDimensions = 10,
    penMaterials = 11,
};

// The layer name is borrowed from the engine's pen table, so a PenRef must not outlive its entry
// there.
struct PenRef {
    const char* layer;
    int colour;
};

// An id missing from the engine's pens falls back to layer "0" and colour 0, so an incomplete pen
// table still gives a drawing.
PenRef penOf(pCarpDrawEngine& engine, int id) {
    auto found = engine.pens.find(id);
    if (found == engine.pens.end())
        return {"0", 0};
    return {found->second.layer.c_str(), found->second.colour};
}

// Like the other helpers taking a `box`, it lets the engine report into a fresh box and unites
// that with the caller's. The caller's box thus grows from call to call and can be used to place
// the next part.
void drawText(Box2d& box, pCarpDrawEngine& engine, int pen, const Point2d& at, double angle, double height,
              int alignment, const std::string& text) {
    const PenRef p = penOf(engine, pen);
    Box2d out;
    engine.drawText(&out, p.layer, p.colour, &at, angle, height, alignment, text.c_str());
    box.unite(out);
}

void drawPolyline(Box2d& box, pCarpDrawEngine& engine, int pen, const std::vector<Point2d>& points,
                  bool closed) {
    if (points.empty())
        return;
    const PenRef p = penOf(engine, pen);
    Box2d out;
    engine.drawPolyline(&out, points, p.layer, p.colour, closed ? 1 : 0);
    box.unite(out);
}

std::vector<Point2d> moved(const std::vector<Point2d>& points, double dx, double dy) {
    std::vector<Point2d> out;
    out.reserve(points.size());
    for (const Point2d& p : points)
        out.emplace_back(p.x + dx, p.y + dy);
    return out;
}

// Distinct values in ascending order (closer than 1e-8 count as one).
std::vector<double> distinct(std::vector<double> values) {
    // Sorting first lets one pass compare a value with the last one kept: 0.3, 0 and 0.3 give 0
    // and 0.3.
    std::sort(values.begin(), values.end());
    std::vector<double> out;
    for (double v : values)
        if (out.empty() || v - out.back() >= 1e-8)
            out.push_back(v);
    return out;
}

// The number of stirrups of a zone: 1 + its length in cm over the spacing, truncated (1 for a
// spacing that is not positive; at most 100000, so that a tiny spacing cannot stall the sheet).
} // namespace

// Counts the spaces, rounded up, plus one stirrup to close the zone. A 2 m zone at a spacing of 15
// cm has 13.33 spaces, hence 14 and 15 stirrups; at 20 cm it has exactly 10 and 11 stirrups.
int virrel::stirrupCount(const CarpStaffa& zone) {
    const double lengthCm = std::fabs(zone.zUpper - zone.zLower) * 100.0; // m -> cm
    // The negated test also sends a NaN spacing to the single stirrup.
    if (!(zone.spacing > 0.0) || !std::isfinite(lengthCm))
        return 1;
    // A length that is a whole number of spacings but for rounding keeps that number.
    const double n = std::ceil(lengthCm / zone.spacing - 1e-9);
    // The clamp comes before the cast because converting a double beyond the range of int is
    // undefined.
    return 1 + static_cast<int>(std::clamp(n, 0.0, 99999.0));
}

namespace {

// Sums the segments of the open chain; the end is not joined back to the start. Fewer than two
// points give 0, and writing k + 1 < size keeps the unsigned size from wrapping on an empty chain.
double polylineLength(const std::vector<Point2d>& p) {
    double sum = 0.0;
    for (std::size_t k = 0; k + 1 < p.size(); ++k)
        sum += (p[k + 1] - p[k]).length();
    return sum;
}

// The strength classes of the legend: fck and the Rck bound, kg/cm².
constexpr std::pair<double, double> strengthClasses[] = {
    {80, 100},  {120, 150}, {160, 200}, {200, 250}, {250, 300},  {280, 350},
    {300, 370}, {320, 400}, {350, 450}, {400, 500}, {450, 550},  {500, 600},
    {550, 670}, {600, 750}, {700, 850}, {800, 950}, {900, 1050},
};

} // namespace

// ---- texts ------------------------------------------------------------------------------------

std::string virrel::concreteText(double rck) {
    // Outside the range of the table the strength itself is printed, without a class.
    if (rck < 100.0 || rck > 1050.0)
        return virrel::formatNumber("Calcestruzzo: Rck%.lfKg/cmq", rck);
    if (std::fabs(rck - 1050.0) < 0.001)
        return "Calcestruzzo: C90/105";
    // Picks the highest class whose bound does not exceed rck: 320 lies between 300 and 350 and
    // gives C25/30. The loop stops one short of the end because it reads the next entry as the
    // upper limit.
    for (std::size_t i = 0; i + 1 < std::size(strengthClasses); ++i)
        if (strengthClasses[i].second <= rck && rck < strengthClasses[i + 1].second)
            return "Calcestruzzo: C" + virrel::formatNumber("%.lf", strengthClasses[i].first / 10.0) + "/" +
                   virrel::formatNumber("%.lf", strengthClasses[i].second / 10.0);
    return "Calcestruzzo: C90/105"; // between 1050 - 0.001 and 1050
}

// Values strictly between 4450 and 4550 get the class name; 4400 is printed as the number.
std::string virrel::steelText(double fyk) {
    if (std::fabs(fyk - 4500.0) < 50.0)
        return "Acciaio: B450C";
    return virrel::formatNumber("Acciaio: (fyk=%.lfKg/cmq)", fyk);
}

// A diameter of 8, a spacing of 15 and 4 legs give "1Ø8/15 4 braccia, L=" before translation,
// followed by the length in the caller's unit and format. The spacing is cut to two decimals, not
// rounded, and %lg drops trailing zeros. Legs are mentioned for non-circular sections with more
// than two.
std::string virrel::stirrupText(double length, double unitFactor, const std::string& format,
                                const CarpStaffa& zone, bool nonCircular) {
    std::string text = "1\xC3\x98" + std::to_string(zone.diameter) + "/" +
                       virrel::formatNumber("%lg", std::floor(zone.spacing * 100.0) / 100.0);
    if (nonCircular && zone.legs > 2)
        text += " " + std::to_string(zone.legs) + iTranslate(" braccia");
    return text + ", L=" + virrel::formatNumber(format.c_str(), length * unitFactor);
}

// ---- dimensions -------------------------------------------------------------------------------

void virrel::drawQuote(Box2d* out, int pen, int quoteType, const pVeskReinforcementSetBaseGroup& params,
                       const Point2d& p1, const Point2d& p2, pCarpDrawEngine& engine, bool otherSide,
                       double factor) {
    const PenRef p = penOf(engine, pen);
    const auto type = static_cast<Params::quote_type>(quoteType);
    // On the other side the offset must clear the text's own height as well: with a distance of
    // 0.1 and a height of 0.2 it is -0.3 instead of 0.1.
    const double offset = otherSide ? -params.get_htestoquotapalo_m() - params.get_dtestoquotapalo_m()
                                    : params.get_dtestoquotapalo_m();
    const std::string format = params.getFormat(type);
    // `factor` corrects the number shown, not the geometry: a section drawn at scale 2 passes 0.5,
    // so its dimensions read the real size.
    engine.drawDimension(out, p.layer, p.colour, &p1, &p2, std::numbers::pi / 4.0,
                         params.get_dimtrattoquotapalo_m(), offset, params.get_htestoquotapalo_m(),
                         params.getScalaMetri_to_user(type) * factor, format.c_str(), nullptr);
}

namespace {

void quote(Box2d& box, int pen, int type, const Params& params, const Point2d& a, const Point2d& b,
           pCarpDrawEngine& engine, bool otherSide = false, double factor = 1.0) {
    Box2d out;
    virrel::drawQuote(&out, pen, type, params, a, b, engine, otherSide, factor);
    box.unite(out);
}

// Dimensions between consecutive points.
void quoteChain(Box2d& box, int pen, int type, const Params& params, const std::vector<Point2d>& points,
                pCarpDrawEngine& engine, bool otherSide = false, double factor = 1.0) {
    // n points give n - 1 dimensions; an empty chain or a single point gives none.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        quote(box, pen, type, params, points[i], points[i + 1], engine, otherSide, factor);
}

} // namespace

// ---- cross-sections ---------------------------------------------------------------------------

void virrel::drawSection(Box2d* out, const CarpSezione& cut, double x, double y, double s,
                         const pVeskReinforcementSetBaseGroup& params, pCarpDrawEngine& engine) {
    // The parts are placed in sequence: title, outline with stirrups and bars, dimensions on the
    // left and below, then the stirrup detail to the right with its text underneath. `sectionBox`
    // stays separate from `box` so that the title and dimensions do not push the detail away.
    Box2d box;
    const double hn = params.get_hnomesez_m();
    const double dt = params.get_dtestoquotapalo_m(), ht = params.get_htestoquotapalo_m();
    // The outline starts this far right of x to leave room for the vertical dimensions, which are
    // drawn to its left.
    const double xs = x + 2.0 * (std::fabs(dt) + ht);
    drawText(box, engine, penSectionStirrups, {xs, y - hn}, 0.0, hn, 0,
             std::string(iTranslate("Sezione ")) + cut.name);

    // Scaled by s about the top-left corner of the outline's box, that corner at (xs, y - 1.25 hn).
    const Box2d outlineBox = virrel::boundsOf(cut.outline);
    // Without an outline the section's own origin is used, since an empty box has no usable
    // corner.
    const double ox = outlineBox.isEmpty() ? 0.0 : outlineBox.xmin,
                 oy = outlineBox.isEmpty() ? 0.0 : outlineBox.ymax;
    const Point2d corner(xs, y - 1.25 * hn);
    // With a scale of 2 and an outline whose top-left corner is (-0.5, 0.5), the section's centre
    // (0, 0) lands 1 to the right of `corner` and 1 below it.
    auto place = [&](const Point2d& p) {
        return Point2d(corner.x + (p.x - ox) * s, corner.y + (p.y - oy) * s);
    };
    auto placeAll = [&](const std::vector<Point2d>& points) {
        std::vector<Point2d> q;
        q.reserve(points.size());
        for (const Point2d& p : points)
            q.push_back(place(p));
        return q;
    };
    const std::vector<Point2d> outline = placeAll(cut.outline);
    Box2d sectionBox;
    drawPolyline(sectionBox, engine, penGeometry, outline, true);
    std::vector<std::vector<Point2d>> stirrups;
    for (const std::vector<Point2d>& stirrup : cut.stirrups) {
        stirrups.push_back(placeAll(stirrup));
        drawPolyline(sectionBox, engine, penSectionStirrups, stirrups.back(), false);
    }
    const PenRef barPen = penOf(engine, penSectionBars);
    for (const CarpBarCircle& bar : cut.bars) {
        const Point2d c = place({bar.x, bar.y});
        Box2d circle;
        // The diameter of these circles is already in metres, unlike that of the bars and stirrup
        // zones, which is in millimetres and gets divided by 1000 elsewhere.
        engine.drawCircle(&circle, &c, s * bar.diameter / 2.0, barPen.layer, barPen.colour);
        sectionBox.unite(circle);
    }
    box.unite(sectionBox);

    // Dimensions of the outline, with the real sizes.
    const double factor = s != 0.0 ? 1.0 / s : 1.0;
    std::vector<double> ys, xsOutline;
    for (const Point2d& p : outline) {
        ys.push_back(p.y);
        xsOutline.push_back(p.x);
    }
    ys = distinct(ys);
    xsOutline = distinct(xsOutline);
    const bool circular = cut.shape.kind == 0;
    // A round outline has many distinct levels; keeping the lowest and highest leaves one
    // dimension, the diameter. For the same reason it gets no horizontal chain.
    if (circular && ys.size() > 2)
        ys = {ys.front(), ys.back()};
    std::vector<Point2d> vertical;
    for (double v : ys)
        vertical.emplace_back(xs - ht, v);
    quoteChain(box, penSectionDimensions, 0, params, vertical, engine, false, factor);
    if (!circular && !ys.empty()) {
        std::vector<Point2d> horizontal;
        for (double v : xsOutline)
            horizontal.emplace_back(v, ys.front() - 2.0 * (std::fabs(dt) + ht));
        quoteChain(box, penSectionDimensions, 0, params, horizontal, engine, false, factor);
    }

    // Stirrup detail and its text.
    if (!stirrups.empty()) {
        // The detail starts to the right of what the section covers, bars and stirrups included.
        const double shift = 2.0 * (dt + ht) + (sectionBox.isEmpty() ? xs : sectionBox.xmax);
        // Successive stirrups are lowered by this step so that they do not lie on top of one
        // another. An outline of 0.8 by 0.6 with 4 legs gives 0.15; the max avoids a division by
        // zero legs.
        const double stepDown =
            (outlineBox.isEmpty() ? 0.0 : std::min(outlineBox.width(), outlineBox.height())) /
            std::max(cut.zone.legs, 1);
        Box2d detail;
        for (std::size_t i = 0; i < stirrups.size(); ++i) {
            Box2d current;
            // Moves the stirrups so that the section's left edge would fall on `shift`, which
            // keeps their horizontal positions relative to each other.
            const std::vector<Point2d> p =
                moved(stirrups[i], shift - (sectionBox.isEmpty() ? 0.0 : sectionBox.xmin), -stepDown * i);
            drawPolyline(current, engine, penSectionStirrups, p, false);
            detail.unite(current);
            // The dimensions use points 1 to 7 of a stirrup and leave out its first point, so a
            // shorter chain is drawn without them.
            if (!circular && p.size() >= 8) {
                const std::vector<Point2d> corners(p.begin() + 1, p.begin() + 8);
                // The first stirrup carries the vertical dimensions on the left and the last one
                // the horizontal dimensions below, which keeps both chains outside the staggered
                // group. A single stirrup gets both.
                if (i == 0) {
                    std::vector<double> levels;
                    double xmin = 1e300;
                    for (const Point2d& q : corners) {
                        levels.push_back(q.y);
                        xmin = std::min(xmin, q.x);
                    }
                    // The whole stirrup counts for the margin, not just the seven dimensioned
                    // points, so that the chain stays clear of its ends too.
                    for (const Point2d& q : p)
                        xmin = std::min(xmin, q.x);
                    std::vector<Point2d> chain;
                    for (double v : distinct(levels))
                        chain.emplace_back(xmin - 2.0 * std::fabs(params.get_dimtrattoquotapalo_m()), v);
                    quoteChain(box, penSectionStirrups, 1, params, chain, engine, false, factor);
                }
                if (i + 1 == stirrups.size()) {
                    std::vector<double> abscissae;
                    double ymin = 1e300;
                    for (const Point2d& q : corners)
                        abscissae.push_back(q.x);
                    for (const Point2d& q : p)
                        ymin = std::min(ymin, q.y);
                    std::vector<Point2d> chain;
                    for (double v : distinct(abscissae))
                        chain.emplace_back(v, ymin - (std::fabs(dt) + ht));
                    quoteChain(box, penSectionStirrups, 1, params, chain, engine, false, factor);
                }
            }
        }
        box.unite(detail);
        // Adds up the section's own stirrups, not the scaled copies, so the text states the real
        // length of the whole set at whatever scale.
        double length = 0.0;
        for (const std::vector<Point2d>& stirrup : cut.stirrups)
            length += polylineLength(stirrup);
        const double hd = params.get_hdiststaffepalo();
        // The dimensions went into `box` and not into `detail`, so the text is centred under the
        // stirrups themselves.
        const Point2d at = detail.isEmpty() ? Point2d(shift, corner.y) : detail.bottomCenter();
        drawText(box, engine, penSectionStirrups, {at.x, at.y - 1.5 * hd}, 0.0, hd, 1,
                 virrel::stirrupText(length, params.getScalaMetri_to_user(Params::quote_ferri),
                                     params.getFormat(Params::quote_ferri), cut.zone, !circular));
    }
    if (out)
        *out = box;
}

void virrel::drawBeamBlock(Box2d* out, const CarpTrave& beam, double x, double y,
                           const pVeskReinforcementSetBaseGroup& params, pCarpDrawEngine& engine) {
    Box2d box;
    virrel::drawSection(&box, beam.cut, x, y, params.get_scala_sezioneTrave(), params, engine);
    // The lines of text hang below the lowest point of the section block, k times 1.15 heights
    // down: with a height of 0.1, at 0.115, 0.23 and so on. The bottom is read once, before the
    // first line, so the lines do not push each other down.
    const double h = params.get_htestoferripalo_m();
    const double bottom = box.isEmpty() ? y : box.ymin;
    Box2d lines;
    for (std::size_t k = 1; k <= beam.lines.size(); ++k)
        drawText(lines, engine, penBars, {x + h, bottom - k * 1.15 * h}, 0.0, h, 0, beam.lines[k - 1]);
    box.unite(lines);
    if (out)
        *out = box;
}

// Draws the beam's stirrups and bars in real size over the elevation, shifted so that the top
// centre of the outline meets `topCentre`. The outline is used for this shift and is not drawn.
void virrel::drawBeamOverlay(Box2d* out, const CarpSezione& cut, const Point2d& topCentre,
                             const pVeskReinforcementSetBaseGroup&, pCarpDrawEngine& engine) {
    Box2d box;
    const Box2d outline = virrel::boundsOf(cut.outline);
    const Point2d from = outline.isEmpty() ? Point2d() : outline.topCenter();
    const double dx = topCentre.x - from.x, dy = topCentre.y - from.y;
    for (const std::vector<Point2d>& stirrup : cut.stirrups)
        drawPolyline(box, engine, penSectionStirrups, moved(stirrup, dx, dy), false);
    const PenRef barPen = penOf(engine, penSectionBars);
    for (const CarpBarCircle& bar : cut.bars) {
        const Point2d c(bar.x + dx, bar.y + dy);
        Box2d circle;
        engine.drawCircle(&circle, &c, bar.diameter / 2.0, barPen.layer, barPen.colour);
        box.unite(circle);
    }
    if (out)
        *out = box;
}

// ---- the sheet --------------------------------------------------------------------------------

namespace {

// What drawPileSheet hands back to draw so that the beam can follow: the axis for the overlay, and
// the column for the beam block.
struct SheetPlaces {
    double xa = 0.0; // the elevation's axis
    double xc = 0.0; // the cut column
    // The lower edge of the last section drawn, where the beam block continues.
    double yc = 0.0;
};

void drawFrontView(Box2d& box, const DispData& display, double x, double y, const Params& params,
                   pCarpDrawEngine& engine) {
    double d = 0.0, Lw = 0.0, s = 0.0;
    // From here on the values are in metres: d is drawn as the pile's width, s as the distance
    // between axes, and Lw includes the beam's height, which is taken off below.
    display.getInfoPali(0.001, &d, &Lw, &s); // mm -> m
    const xPile_Sheetpiling& wall = *display.wall;
    const int n = std::max(wall.getNumPiles(), 0);
    double Hb = wall.getHtrave() * 0.001; // mm -> m
    // A negligible height is set to exactly 0 because the outline's closing test below compares
    // with 0.0.
    if (Hb < 1e-8)
        Hb = 0.0;
    const double dq = params.get_distquoteoggetto_m();
    const bool dimensions = params.get_disegnoquote();
    // A pile stands in the middle of a strip s wide: 3 piles at 0.6 make a row of 1.8 with axes at
    // 0.3, 0.9 and 1.5.
    const double total = n * s;
    if (dimensions)
        quote(box, penDimensions, 0, params, {x, y + dq}, {x + total, y + dq}, engine);
    if (Hb > 0.0) {
        const PenRef p = penOf(engine, penGeometry);
        const Point2d origin(x, y - Hb);
        Box2d out;
        engine.drawRectangle(&out, &origin, total, Hb, p.layer, p.colour);
        box.unite(out);
        if (dimensions)
            quote(box, penDimensions, 0, params, {x - dq, y - Hb}, {x - dq, y}, engine);
    }
    const double Lp = Lw - Hb;
    for (int i = 0; i < n; ++i) {
        const double xi = (i + 0.5) * s;
        // Under a beam the outline stays open at the top, where the beam's lower edge already
        // closes it; without a beam it is closed.
        drawPolyline(
            box, engine, penGeometry,
            moved({{-d / 2.0, 0.0}, {-d / 2.0, -Lp}, {d / 2.0, -Lp}, {d / 2.0, 0.0}}, x + xi, y - Hb),
            Hb == 0.0);
    }
    if (dimensions) {
        quote(box, penDimensions, 0, params, {x - dq, y - Hb - Lp}, {x - dq, y - Hb}, engine);
        const double yb = y - Hb - Lp - dq;
        // The chain stops at three points, so it shows the distance from the edge to the first
        // axis and one spacing, which stands for the repeated ones. The width is dimensioned on
        // the last pile.
        std::vector<Point2d> chain = {{x, yb}};
        for (int i = 0; i < n && chain.size() < 3; ++i)
            chain.emplace_back(x + (i + 0.5) * s, yb);
        quoteChain(box, penDimensions, 0, params, chain, engine, true);
        if (n > 0) {
            const double xl = x + (n - 0.5) * s;
            quote(box, penDimensions, 0, params, {xl - d / 2.0, yb}, {xl + d / 2.0, yb}, engine, true);
        }
    }
}

// Gives a zone one vertical dimension line with its stirrup text, and its length as a separate
// rotated text beside it. Zone levels are relative to the pile's top at y. Without zones nothing
// is drawn and the caller's box is left as it was.
void drawStirrupColumn(Box2d& box, const CarpPalo& pile, double x, double y, const Params& params,
                       pCarpDrawEngine& engine) {
    const double hd = params.get_hdiststaffepalo(), dt = params.get_dtestoquotapalo_m();
    const double xcol = x + (hd + dt) * 1.25;
    const PenRef p = penOf(engine, penStirrupColumn);
    const std::string format = params.getFormat(Params::quote_ferri);
    for (const CarpStaffa& zone : pile.zones) {
        const double length = std::fabs(zone.zUpper - zone.zLower);
        const double mid = (zone.zUpper + zone.zLower) / 2.0;
        drawText(
            box, engine, penStirrupColumn, {xcol + 1.25 * hd, y + mid}, 90.0, hd, 1,
            virrel::formatNumber(format.c_str(), length * params.getScalaMetri_to_user(Params::quote_ferri)));
        // A zone 2 m long with diameter 8 and spacing 15 reads 1, the diameter symbol, then
        // 8/15(N=15). The count comes from stirrupCount, as it does for the lines in the
        // elevation, so text and drawing agree.
        const std::string text = "1" + engine.diameterSymbol() + std::to_string(zone.diameter) + "/" +
                                 virrel::formatNumber("%.0lf", zone.spacing) +
                                 "(N=" + std::to_string(virrel::stirrupCount(zone)) + ")";
        const Point2d a(xcol, y + zone.zLower), b(xcol, y + zone.zUpper);
        Box2d out;
        engine.drawDimension(&out, p.layer, p.colour, &a, &b, std::numbers::pi / 4.0,
                             params.get_dimtrattoquotapalo_m(), dt, hd, 1.0, "%.0lf", text.c_str());
        box.unite(out);
    }
}

void drawElevationOutline(Box2d& box, const CarpPalo& pile, double x, double y, const Params& params,
                          pCarpDrawEngine& engine) {
    const double b1 = pile.shape.first, Bb = pile.beamWidth, Hb = pile.beamHeight, Lb = pile.pileLength;
    // Pile and beam are both centred on W / 2, whichever is wider: with widths 0.6 and 1.0 the
    // pile runs from 0.2 to 0.8 and the beam from 0 to 1.
    const double W = std::max(b1, Bb);
    const std::vector<Point2d> outline = moved({{W / 2 - b1 / 2, -(Lb + Hb)},
                                                {W / 2 + b1 / 2, -(Lb + Hb)},
                                                {W / 2 + b1 / 2, -Hb},
                                                {W / 2 + Bb / 2, -Hb},
                                                {W / 2 + Bb / 2, 0.0},
                                                {W / 2 - Bb / 2, 0.0},
                                                {W / 2 - Bb / 2, -Hb},
                                                {W / 2 - b1 / 2, -Hb}},
                                               x, y);
    drawPolyline(box, engine, penGeometry, outline, true);
    if (!params.get_disegnoquote())
        return;
    const double dq = params.get_distquoteoggetto_m();
    double xmin = 1e300, xmax = -1e300;
    std::vector<double> xs;
    for (const Point2d& p : outline) {
        xs.push_back(p.x);
        // The exact comparison works because the top corners are at 0.0 before the shift, and 0.0
        // + y is y itself. With a beam height of 0 the pile's upper corners match as well, so the
        // top dimension then covers the wider of the two.
        if (p.y == y) {
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
        }
    }
    // Fails when the top has no width, which leaves nothing to dimension.
    if (xmin < xmax)
        quote(box, penDimensions, 0, params, {xmin, y + dq}, {xmax, y + dq}, engine);
    // A beam wider than the pile gives four distinct positions and three dimensions: overhang,
    // pile, overhang. Equal widths collapse to one.
    std::vector<Point2d> chain;
    for (double v : distinct(xs))
        chain.emplace_back(v, y - (Lb + Hb) - dq);
    quoteChain(box, penDimensions, 0, params, chain, engine, true);
}

void drawElevationBars(Box2d& box, const CarpPalo& pile, double xa, double y, const Params& /*params*/,
                       pCarpDrawEngine& engine) {
    for (const CarpFerro& bar : pile.bars)
        drawPolyline(box, engine, penBars, moved(bar.polyline, xa, y), false);
    // The bars' centres stand the design's cover from the faces and the ends; the stirrups
    // wrap the thickest bar, their outer face that bar's radius and their diameter further out.
    const double c = pile.barAxis;
    int dmaxMm = 0;
    for (const CarpFerro& bar : pile.bars)
        dmaxMm = std::max(dmaxMm, bar.diameter);
    const double b1 = pile.shape.first;
    const PenRef p = penOf(engine, penStirrups);
    for (const CarpStaffa& zone : pile.zones) {
        const int count = virrel::stirrupCount(zone);
        // The stirrups are spread evenly over the zone, so 15 of them in 2 m stand 14.3 cm apart
        // rather than the nominal 15. A lone stirrup has no space to divide by and sits at the
        // lower level.
        const double step = count > 1 ? std::fabs(zone.zUpper - zone.zLower) / (count - 1) : 0.0;
        const double cs = virrel::stirrupCover(c, zone.diameter / 1000.0, dmaxMm / 1000.0); // mm -> m
        for (int k = 0; k < count; ++k) {
            // A stirrup falling on the level where the bars end is moved 2 cm inwards so that the
            // two lines do not coincide: with c = 0.05 and a total length of 10, -9.95 becomes
            // -9.93 and -0.05 becomes -0.07.
            double level = zone.zLower + k * step;
            if (std::fabs(level - (c - pile.totalLength())) < 1e-8)
                level += 0.02;
            else if (std::fabs(level + c) < 1e-8)
                level -= 0.02;
            const Point2d a(xa - b1 / 2 + cs, y + level), b(xa + b1 / 2 - cs, y + level);
            Box2d out;
            // Zero gap and dash ask for a solid line.
            engine.drawLine(&out, p.layer, p.colour, &a, &b, 0.0, 0.0);
            box.unite(out);
        }
    }
}

void drawCutMarkers(Box2d& box, const CarpPalo& pile, double xo, double y, const Params& params,
                    pCarpDrawEngine& engine) {
    const double hn = params.get_hnomesez_m();
    // The right end mirrors xo about the middle of the elevation drawn so far, so outline and bars
    // must already be in `box`. With xo = 2 and the middle at 3 the marker ends at 4. The markers
    // collect in their own box and join at the end.
    const double xr = box.isEmpty() ? xo : 2.0 * box.center().x - xo;
    const PenRef p = penOf(engine, penSectionStirrups);
    Box2d markers;
    for (const CarpSezione& cut : pile.cuts) {
        const double zm = y + (cut.zUpper + cut.zLower) / 2.0;
        drawText(markers, engine, penSectionStirrups, {xo, zm + 0.2 * hn}, 0.0, hn, 0, cut.name);
        drawText(markers, engine, penSectionStirrups, {xr, zm + 0.2 * hn}, 0.0, hn, 2, cut.name);
        const Point2d a(xo, zm), b(xr, zm);
        // Gap and dash are both a fortieth of the width, so a marker has about 20 dashes whatever
        // the size of the pile.
        const double dash = (xr - xo) / 40.0;
        Box2d out;
        engine.drawLine(&out, p.layer, p.colour, &a, &b, dash, dash);
        markers.unite(out);
    }
    box.unite(markers);
}

void drawBarSchedule(Box2d& box, const CarpPalo& pile, double x, double y, const Params& params,
                     pCarpDrawEngine& engine) {
    // The distance between the two columns in which the pieces of one mark alternate.
    const double dx = 2.0 * params.get_hquoteparzpalo_m() * 1.3;
    const double c = pile.barAxis;
    const PenRef bar = penOf(engine, penBars), mainText = penOf(engine, penBarMainText),
                 segment = penOf(engine, penBarSegmentText);
    const std::string format = params.getFormat(Params::quote_ferri);
    const double scale = params.getScalaMetri_to_user(Params::quote_ferri);
    // The groups follow the section from left to right: left corner, left inner, right inner,
    // right corner. The four cases exclude each other, so a bar is listed in one group.
    auto inGroup = [](const CarpFerro& b, int group) {
        switch (group) {
        case 0:
            return b.left && b.corner;
        case 1:
            return b.left && !b.corner;
        case 2:
            return !b.left && !b.corner;
        default:
            return !b.left && b.corner;
        }
    };
    for (int group = 0; group < 4; ++group) {
        // Collects a mark once, in the order of first appearance, so that its pieces are drawn
        // together.
        std::vector<int> marks;
        for (const CarpFerro& b : pile.bars)
            if (inGroup(b, group) && std::find(marks.begin(), marks.end(), b.mark) == marks.end())
                marks.push_back(b.mark);
        for (int mark : marks) {
            int piece = 0;
            for (const CarpFerro& b : pile.bars) {
                if (b.mark != mark || !inGroup(b, group))
                    continue;
                // The run's own x (the face it lies on) goes to the column's x.
                const double face = b.left ? c - pile.shape.first / 2.0 : pile.shape.first / 2.0 - c;
                // Even pieces stand at x and odd ones dx further right, so that consecutive pieces
                // of a mark do not run into each other.
                const double at = x + (piece % 2 == 0 ? 0.0 : dx);
                const std::vector<Point2d> points = moved(b.polyline, at - face, y);
                if (points.size() >= 2) {
                    // The sign follows the bar's side. The 0.05 goes to ends without a hook, while
                    // a hooked end gets 0.
                    const double sign = b.left ? -1.0 : 1.0;
                    Box2d out;
                    engine.drawBar(&out, points, b.diameter, b.count, bar.layer, bar.colour, mainText.layer,
                                   mainText.colour, segment.layer, segment.colour,
                                   params.get_htestoferripalo_m(), params.get_hquoteparzpalo_m(), 0.05, 0.05,
                                   false, true, sign * (b.bottomHook ? 0.0 : 0.05), true,
                                   sign * (b.topHook ? 0.0 : 0.05), scale, format.c_str(),
                                   params.get_marcaferripalo(), 0.05, "");
                    box.unite(out);
                }
                // Counted even when the run was too short to draw, which keeps the alternation of
                // the following pieces.
                ++piece;
            }
            // The step includes dx even for a mark with one piece, so the second column's room is
            // always reserved.
            x += dx + params.get_distanzaFerri_m();
        }
    }
}

// Builds the pile's part from left to right: stirrup column, elevation, bar schedule, column of
// sections. A part starts from the right edge of what `sheet` holds so far, so the order of the
// calls and of the unite steps decides the layout.
SheetPlaces drawPileSheet(Box2d& box, const CarpPalo& pile, double x, double y, const Params& params,
                          pCarpDrawEngine& engine) {
    SheetPlaces places;
    Box2d sheet;
    drawStirrupColumn(sheet, pile, x, y, params, engine);
    const double xo = (sheet.isEmpty() ? x : sheet.xmax) + 1.5 * params.get_hdiststaffepalo();
    Box2d elevation;
    drawElevationOutline(elevation, pile, xo, y, params, engine);
    // The same centre line as the outline's W / 2, so bars and stirrups placed around it fall
    // inside the pile.
    places.xa = xo + std::max(pile.shape.first, pile.beamWidth) / 2.0;
    if (params.get_disferripalo())
        drawElevationBars(elevation, pile, places.xa, y, params, engine);
    // Runs after outline and bars because the markers take their width from the elevation's box,
    // which for that reason is not yet united with the stirrup column.
    drawCutMarkers(elevation, pile, xo, y, params, engine);
    sheet.unite(elevation);
    const double xs = (sheet.isEmpty() ? x : sheet.xmax) + params.get_hnomesez_m() +
                      params.get_distquoteoggetto_m() + params.get_htestoferripalo_m();
    drawBarSchedule(sheet, pile, xs, y, params, engine);
    // Uniting the outlines in their own coordinates gives one width that covers the different
    // cuts, so the whole column shares a single x.
    Box2d outlines;
    for (const CarpSezione& cut : pile.cuts)
        outlines.unite(virrel::boundsOf(cut.outline));
    places.xc = (sheet.isEmpty() ? x : sheet.xmax) + params.get_htestoquotapalo_m() +
                params.get_dtestoquotapalo_m() + outlines.width() * params.get_scala_sezioni();
    places.yc = y;
    for (const CarpSezione& cut : pile.cuts) {
        Box2d out;
        virrel::drawSection(&out, cut, places.xc, places.yc, params.get_scala_sezioni(), params, engine);
        sheet.unite(out);
        // The next section starts at the lower edge of this one; one that drew nothing leaves the
        // position unchanged.
        if (!out.isEmpty())
            places.yc = out.ymin;
    }
    box.unite(sheet);
    return places;
}

} // namespace

namespace {

// A line when the drawing parameters' cover (cm, to the stirrups) differs from the one the
// design's bars leave (m) by more than half a millimetre.
void addCoverWarning(std::vector<std::string>& warnings, const char* what, double drawingCm, double designM) {
    // A drawing cover of 4.0 cm against 0.045 m differs by 5 mm and is reported as 4.0 and 4.5 cm.
    // Values that are not finite give no warning.
    if (!std::isfinite(drawingCm) || !std::isfinite(designM) || std::fabs(drawingCm / 100.0 - designM) <= 5e-4)
        return;
    warnings.push_back(std::string(iTranslate(what)) + virrel::formatNumber("%.1lf", drawingCm) + " cm" +
                       iTranslate(", dal calcolo ") + virrel::formatNumber("%.1lf", designM * 100.0) + " cm" +
                       iTranslate(" (al filo staffe): armature disegnate secondo il calcolo"));
}

} // namespace

// Lays out the sheet from (x, y), its upper left reference: front view, pile to its right, beam,
// then the legend above the front view. Pile and beam are optional, and a part that is absent
// leaves the default position for the next. The total extent goes to `out`, which may be null.
void CarpParatia::draw(Box2d* out, double x, double y, pCarpDrawEngine& engine) const {
    Box2d box;
    // The reference keeps the parameters alive until the drawing is finished. Without them the
    // reported extent is empty.
    const osg::ref_ptr<pVeskReinforcementSetBaseGroup> params = _params.get();
    if (!params) {
        if (out)
            *out = box;
        return;
    }
    // The front view, unless the wall is a continuous panel.
    Box2d front;
    const pCalculationGroup* calculation = _calculation.get();
    const DispData* display =
        calculation ? const_cast<pCalculationGroup*>(calculation)->getDispData().get() : nullptr;
    if (display && display->wall.valid() && !display->isParete())
        drawFrontView(front, *display, x, y, *params, engine);
    box.unite(front);
    // An empty front view (a continuous panel) leaves the origin in its place.
    const double frontRight = front.isEmpty() ? x : front.xmax;
    const double frontTop = front.isEmpty() ? y : front.ymax;

    // Without a pile the beam block starts at the sheet's origin.
    SheetPlaces places{x, x, y};
    if (_pile) {
        // The gap after the front view leaves room for the dimensions and is widened to at least
        // the beam's width.
        const double px = frontRight + params->get_distquoteoggetto_m() + params->get_dtestoquotapalo_m() +
                          params->get_htestoquotapalo_m() +
                          std::max(params->get_distquoteoggetto_m(), _pile->beamWidth);
        places = drawPileSheet(box, *_pile, px, y, *params, engine);
    }
    if (_beam) {
        // Overlay and block need separate boxes, because each function replaces the contents of
        // the box it is given.
        Box2d beam;
        if (params->get_disferripalo())
            virrel::drawBeamOverlay(&beam, _beam->cut, {places.xa, y}, *params, engine);
        Box2d block;
        virrel::drawBeamBlock(&block, *_beam, places.xc, places.yc, *params, engine);
        beam.unite(block);
        box.unite(beam);
    }

    // The bars are drawn where the design put them; a drawing cover that says otherwise is
    // named above the legend, so that the two are not taken for one.
    std::vector<std::string> warnings;
    if (_pile)
        addCoverWarning(warnings, "Attenzione: copriferro di disegno dei pali ", params->get_copriferro_cm(),
                        _pile->designStirrupCover());
    if (_beam) {
        // These diameters are in metres already, while the stirrup's is converted from millimetres
        // in the call below.
        double dmax = 0.0;
        for (const CarpBarCircle& bar : _beam->cut.bars)
            dmax = std::max(dmax, bar.diameter);
        addCoverWarning(warnings, "Attenzione: copriferro di disegno della trave ", params->get_copriferroTrave_cm(),
                        virrel::stirrupCover(_beam->barAxis, _beam->cut.zone.diameter / 1000.0, dmax)); // mm -> m
    }

    // The materials legend.
    const pVeskCriterionClsBaseGroup* criterion = _criterion.get();
    // Without a criterion both texts are empty and the heading stands alone.
    const std::string concrete = criterion ? virrel::concreteText(criterion->get_rck()) : std::string();
    const std::string steel = criterion ? virrel::steelText(criterion->get_fyk()) : std::string();
    const double h = params->get_hnomesez_m();
    // The legend is built upwards from the top of the front view in steps of 1.15 heights: steel,
    // concrete, heading, then the warnings.
    drawText(box, engine, penMaterials, {x, frontTop + 1.15 * h}, 0.0, h, 0, steel);
    drawText(box, engine, penMaterials, {x, frontTop + 2.3 * h}, 0.0, h, 0, concrete);
    drawText(box, engine, penMaterials, {x - 2.0 * h, frontTop + 3.45 * h}, 0.0, h, 0,
             iTranslate("Materiali:"));
    // With two warnings the first stands at 5.75 heights and the second at 4.6, just above the
    // heading.
    for (std::size_t i = 0; i < warnings.size(); ++i) // the first line on top
        drawText(box, engine, penMaterials, {x - 2.0 * h, frontTop + (4.6 + 1.15 * (warnings.size() - 1 - i)) * h},
                 0.0, h, 0, warnings[i]);
    if (out)
        *out = box;
}
