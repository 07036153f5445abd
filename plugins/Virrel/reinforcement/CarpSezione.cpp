// The cross-section cuts of the pile layout and of the capping beam: where they are taken, their
// names, and their outline, stirrups and bar circles.

#include "plugins/Virrel/reinforcement/CarpParatia.h"

#include "engine/wall/model/xTraveResults.h"
#include "product/model/pVeskReinforcementSetBaseGroup.h"
#include "translation/Lingwe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Cuts a pile at mid-height of each stretch between neighbouring bar nodes and stirrup-zone
// limits, and lays out in metres, about the section centre, what each cut shows. buildSections
// gathers the levels, picks the bars and the zone met at each mid-height, and passes them to the
// circular or the rectangular builder, which fill the same CarpSezione. The capping beam needs no
// levels: CarpTrave::build takes its bar groups from the results and buildBeam makes one cut. The
// builders keep one order, largest bar diameter, then stirrup cover, then bar positions, because
// each value is derived from the one before.
constexpr double twoPi = 2.0 * std::numbers::pi;

// A zero vector comes back unchanged, which avoids a division by zero.
Point2d unit(const Point2d& v) {
    const double l = v.length();
    return l > 0.0 ? v / l : v;
}

// s = max(legs, 2) / 2 closed stirrups side by side along x over the inner width, each 2/(s + 1)
// of it, the last one closed at its top-right corner when there are several.
void closedStirrups(CarpSezione& cut, double innerWidth, double innerHeight, int legs, double hook,
                    double straight, double diameter) {
    // Each stirrup starts half a width after the previous one, so neighbours overlap by half and
    // the last one ends exactly at the inner width. With 4 legs and 0.9 m, s is 2, w is 0.6 m and
    // the left edges lie at -0.45 and -0.15. An odd leg count rounds down.
    const int s = std::max(legs, 2) / 2;
    const double w = 2.0 * innerWidth / (s + 1);
    for (int i = 0; i < s; ++i) {
        const Point2d corner(-innerWidth / 2.0 + i * w / 2.0, -innerHeight / 2.0);
        cut.stirrups.push_back(virrel::closedStirrup(w, innerHeight, corner, hook, straight, diameter, false,
                                                     s >= 2 && i == s - 1));
    }
}

} // namespace

// Counts in base 26 with A as the zero digit, so 25 gives "Z", 26 gives "BA" and 27 gives "BB". A
// negative index is treated as 0.
std::string virrel::sectionLetters(int index) {
    std::string name;
    int v = std::max(index, 0);
    while (v >= 26) {
        name += static_cast<char>('A' + v % 26);
        v /= 26;
    }
    return static_cast<char>('A' + v) + name;
}

// The escaped bytes are the UTF-8 form of Ø; 8 bars of 19.6 mm read "8Ø20", as the diameter is
// rounded to whole millimetres.
std::string virrel::barText(const xReinforcementBar& group) {
    return std::to_string(group.nBars) + "\xC3\x98" +
           std::to_string(static_cast<long long>(std::lround(group.diameter)));
}

// ---- where the cuts are -----------------------------------------------------------------------

void CarpPalo::buildSections(const pVeskReinforcementSetBaseGroup& params, double tol,
                             std::vector<CarpSezione>& out) const {
    out.clear();
    std::vector<CarpFerro> working;
    for (const CarpFerro& bar : bars) {
        // Trimming works on a copy because the layout's own bars must stay untouched in this const
        // method. A bar for which it returns false takes no part in the levels or the cuts.
        CarpFerro copy = bar;
        if (!copy.trimAnchorages(tol))
            continue;
        if (shape.kind == 0)
            copy.left = copy.corner = true;
        working.push_back(std::move(copy));
    }
    std::vector<double> levels;
    for (const CarpFerro& bar : working)
        for (std::size_t k = 0; k < bar.polyline.size(); ++k) {
            // The free end of a hook gives no level, otherwise the short hook itself would produce
            // a cut of its own. Other nodes count, bends included.
            if ((k == 0 && bar.bottomHook) || (k + 1 == bar.polyline.size() && bar.topHook))
                continue;
            levels.push_back(bar.polyline[k].y);
        }
    for (const CarpStaffa& zone : zones) {
        levels.push_back(zone.zLower);
        levels.push_back(zone.zUpper);
    }
    std::sort(levels.begin(), levels.end());
    std::vector<double> merged;
    // Each level is compared with the one last kept, which moves up as the cluster grows, so a
    // chain collapses as a whole: with tol 0.05, the levels 0, 0.04 and 0.08 leave only 0.08.
    for (double level : levels) {
        if (!merged.empty() && level - merged.back() < tol)
            merged.back() = level; // of a cluster the last one stays
        else
            merged.push_back(level);
    }
    // Descending order makes the first cut the topmost one, so the letters run from A downwards.
    std::reverse(merged.begin(), merged.end());
    if (shape.kind == 2)
        return; // a continuous panel has no cuts

    // Writing i + 1 < size instead of i < size - 1 matters when there are no levels, since the
    // unsigned subtraction would wrap round.
    for (std::size_t i = 0; i + 1 < merged.size(); ++i) {
        const double upper = merged[i], lower = merged[i + 1];
        const double mid = (upper + lower) / 2.0;
        CarpStaffa zone;
        // The first zone that contains the mid-height within tol wins. If none does, the cut keeps
        // the default-constructed zone.
        for (const CarpStaffa& z : zones)
            if (z.zLower - tol <= mid && mid <= z.zUpper + tol) {
                zone = z;
                break;
            }
        std::vector<CarpFerro> crossing;
        // A bar counts once, however many of its segments pass the mid-height, hence the break.
        // The half-open test leaves out horizontal segments, whose a and b are equal.
        for (const CarpFerro& bar : working)
            for (std::size_t k = 0; k + 1 < bar.polyline.size(); ++k) {
                const double a = std::min(bar.polyline[k].y, bar.polyline[k + 1].y);
                const double b = std::max(bar.polyline[k].y, bar.polyline[k + 1].y);
                if (a <= mid && mid < b) {
                    crossing.push_back(bar);
                    break;
                }
            }
        CarpSezione cut;
        cut.shape = shape;
        cut.zUpper = upper;
        cut.zLower = lower;
        if (shape.kind == 0)
            virrel::buildCircular(cut, shape.first, barAxis, params, crossing, zone);
        else
            virrel::buildRectangular(cut, shape.first, shape.second, barAxis, params, crossing, zone);
        cut.name = virrel::sectionLetters(static_cast<int>(out.size()));
        out.push_back(std::move(cut));
    }
}

// ---- circular pile ----------------------------------------------------------------------------

std::vector<Point2d> virrel::ringStirrup(double r, double tail) {
    // The ring runs from -14.4 to 374.4 degrees, so its ends overlap around angle 0, on the +x
    // side. Both tails point towards -x, into the section, and the two extra places reserved are
    // for their end points.
    std::vector<Point2d> ring;
    const double step = twoPi / 25.0;
    for (int k = -1; k <= 26; ++k) // 0 .. 2 pi in 25 steps, one step more at each end
        ring.emplace_back(r * std::cos(k * step), r * std::sin(k * step));
    std::vector<Point2d> out;
    out.reserve(ring.size() + 2);
    out.push_back(ring.front() + Point2d(-tail, 0.0));
    out.insert(out.end(), ring.begin(), ring.end());
    out.push_back(ring.back() + Point2d(-tail, 0.0));
    return out;
}

// Takes the cover from the concrete face to the outside of the stirrup back from the bar axis
// distance: an axis at 0.08 m, a 10 mm stirrup and 20 mm bars give 0.06 m. All arguments must be
// in metres.
double virrel::stirrupCover(double barAxis, double ds, double dmax) {
    return barAxis - ds - dmax / 2.0;
}

bool virrel::buildCircular(CarpSezione& cut, double D, double barAxis,
                           const pVeskReinforcementSetBaseGroup& params, const std::vector<CarpFerro>& bars,
                           const CarpStaffa& zone) {
    const double R = D / 2.0;
    const double ds = zone.diameter / 1000.0; // mm -> m
    cut.zone = zone;
    long long n = 0;
    int dmaxMm = 0;
    for (const CarpFerro& bar : bars) {
        n += std::max(bar.count, 0);
        dmaxMm = std::max(dmaxMm, bar.diameter);
    }
    const double dmax = dmaxMm / 1000.0; // mm -> m
    const double c = virrel::stirrupCover(barAxis, ds, dmax);
    // The outline has at least 32 vertices, and a multiple of n so that one falls at the angle of
    // each bar. For 12 bars, 43 / 12 is 3 in whole numbers, giving 36 vertices; without bars it
    // stays at 32.
    long long m = 32;
    if (n >= 32)
        m = n;
    else if (n > 0)
        m = (32 + n - 1) / n * n;
    cut.outline.clear();
    for (long long k = 0; k < m; ++k) {
        const double t = twoPi * static_cast<double>(k) / static_cast<double>(m);
        cut.outline.emplace_back(R * std::cos(t), R * std::sin(t));
    }
    cut.stirrups.assign(1, ringStirrup(R - c, params.get_lganciostaffepalo_cm() / 100.0)); // cm -> m
    cut.bars.clear();
    // With c put in, this reduces to R - barAxis, so the bar centres keep the given axis distance.
    // Every circle is drawn with the largest diameter, even when the groups differ.
    const double rb = (R - c) - (dmax / 2.0 + ds);
    for (long long k = 0; k < n; ++k) {
        const double t = twoPi * static_cast<double>(k) / static_cast<double>(n);
        cut.bars.push_back({rb * std::cos(t), rb * std::sin(t), dmax});
    }
    return true;
}

// ---- rectangular pile -------------------------------------------------------------------------

void virrel::faceBars(const Point2d& a, const Point2d& b, const Point2d& inward,
                      const std::vector<double>& diameters, std::vector<CarpBarCircle>& out) {
    // The bars divide the side into n + 1 equal gaps and leave both ends free for the corner bars:
    // three bars sit at 1/4, 1/2 and 3/4. The shift of d / 2 makes each circle touch the line a-b
    // from inside.
    const std::size_t n = diameters.size();
    for (std::size_t k = 1; k <= n; ++k) {
        const double t = static_cast<double>(k) / static_cast<double>(n + 1);
        const double d = diameters[k - 1];
        const Point2d p = a * (1.0 - t) + b * t + inward * (d / 2.0);
        out.push_back({p.x, p.y, d});
    }
}

void virrel::cornerBars(const Point2d& p, const Point2d& u, int k, double d,
                        std::vector<CarpBarCircle>& out) {
    if (k <= 0 || !(d != 0.0))
        return;
    const Point2d v = unit(u);
    // For a diagonal u this puts the centre d / 2 from both sides of the corner, so the first bar
    // touches both stirrup legs.
    const Point2d first = p + v * (std::sqrt(2.0) * d / 2.0);
    out.push_back({first.x, first.y, d});
    const Point2d right = virrel::rotate(v, -std::numbers::pi / 4.0);
    const Point2d left = virrel::rotate(v, std::numbers::pi / 4.0);
    // After the first bar, q full rounds add three bars each: along both sides and along the
    // diagonal, in steps of 2d. r counts the first bar plus those left over, from 1 to 3. With k =
    // 5, q is 1 and r is 2, so the fifth bar goes on the diagonal at 4d; with k = 6, two go along
    // the sides instead.
    const int q = (k - 1) / 3;
    const int r = k - 3 * q;
    auto place = [&](const Point2d& direction, double distance) {
        const Point2d c = first + direction * distance;
        out.push_back({c.x, c.y, d});
    };
    for (int j = 1; j <= q; ++j) {
        place(right, 2.0 * j * d);
        place(v, 2.0 * j * d);
        place(left, 2.0 * j * d);
    }
    const double last = 2.0 * (q + 1) * d;
    if (r == 2) {
        place(v, last);
    } else if (r == 3) {
        place(right, last);
        place(left, last);
    }
}

std::vector<Point2d> virrel::closedStirrup(double w, double hgt, const Point2d& lowerLeft, double hook,
                                           double straight, double diameter, bool doubleLine,
                                           bool hookTopRight) {
    // One open polyline of nine points describes the whole bar: hook, straight end, once round the
    // rectangle, straight end, hook. The hook corner appears twice, because both ends lap there.
    auto line = [&](double width, double height, const Point2d& ll) {
        const Point2d bl = ll, br = ll + Point2d(width, 0.0), tr = ll + Point2d(width, height),
                      tl = ll + Point2d(0.0, height);
        std::vector<Point2d> p;
        if (hookTopRight) {
            // In along the top side to the corner, round by the right side, and on past the
            // corner down the right side; both hooks go down and to the left.
            const Point2d h = Point2d(-1.0, -1.0) / std::sqrt(2.0);
            const Point2d e1 = tr + Point2d(-straight, 0.0), e2 = tr + Point2d(0.0, -straight);
            p = {e1 + h * hook, e1, tr, br, bl, tl, tr, e2, e2 + h * hook};
        } else {
            const Point2d h = Point2d(1.0, -1.0) / std::sqrt(2.0);
            const Point2d e1 = tl + Point2d(straight, 0.0), e2 = tl + Point2d(0.0, -straight);
            p = {e1 + h * hook, e1, tl, bl, br, tr, tl, e2, e2 + h * hook};
        }
        return p;
    };
    std::vector<Point2d> out = line(w, hgt, lowerLeft);
    if (doubleLine) {
        // The inner line is inset by one bar diameter and appended backwards, so that outer line,
        // inner line and the repeated first point form a single closed contour of 19 points.
        std::vector<Point2d> inner =
            line(w - 2.0 * diameter, hgt - 2.0 * diameter, lowerLeft + Point2d(diameter, diameter));
        out.insert(out.end(), inner.rbegin(), inner.rend());
        out.push_back(out.front());
    }
    return out;
}

bool virrel::buildRectangular(CarpSezione& cut, double b, double h, double barAxis,
                              const pVeskReinforcementSetBaseGroup& params, const std::vector<CarpFerro>& bars,
                              const CarpStaffa& zone) {
    const double ds = zone.diameter / 1000.0; // mm -> m
    int dmaxMm = 0;
    for (const CarpFerro& bar : bars)
        if (bar.count > 0)
            dmaxMm = std::max(dmaxMm, bar.diameter);
    const double c = virrel::stirrupCover(barAxis, ds, dmaxMm / 1000.0); // mm -> m
    cut.zone = zone;
    cut.outline = {{-h / 2.0, -b / 2.0}, {h / 2.0, -b / 2.0}, {h / 2.0, b / 2.0}, {-h / 2.0, b / 2.0}};
    std::vector<double> corner, left, right;
    for (const CarpFerro& bar : bars) {
        // The corner flag takes precedence over left. The count is clamped before the cast, as a
        // negative number would become a huge size.
        std::vector<double>& list = bar.corner ? corner : (bar.left ? left : right);
        list.insert(list.end(), static_cast<std::size_t>(std::max(bar.count, 0)),
                    bar.diameter / 1000.0); // mm -> m
    }
    // H and B reach to the inner face of the stirrup, which is the line the bar circles must
    // touch. Here h runs along x and b along y.
    const double H = h / 2.0 - c - ds, B = b / 2.0 - c - ds;
    const Point2d P0(-H, -B), P1(H, -B), P2(H, B), P3(-H, B);
    cut.bars.clear();
    if (!corner.empty()) {
        // The corners are filled evenly, so the number is raised to a multiple of four: 6 bars
        // become 8, two per corner. All of them are drawn with the diameter of the first.
        while (corner.size() % 4 != 0)
            corner.push_back(corner.front());
        const int k = static_cast<int>(corner.size() / 4);
        const double d0 = corner.front();
        virrel::cornerBars(P0, {1.0, 1.0}, k, d0, cut.bars);
        virrel::cornerBars(P1, {-1.0, 1.0}, k, d0, cut.bars);
        virrel::cornerBars(P2, {-1.0, -1.0}, k, d0, cut.bars);
        virrel::cornerBars(P3, {1.0, -1.0}, k, d0, cut.bars);
    }
    // The left bars go on the upper side of the drawing and the right bars on the lower one.
    virrel::faceBars(P3, P2, {0.0, -1.0}, left, cut.bars);
    virrel::faceBars(P0, P1, {0.0, 1.0}, right, cut.bars);
    cut.stirrups.clear();
    closedStirrups(cut, h - 2.0 * c, b - 2.0 * c, zone.legs, params.get_lganciostaffepalo_cm() / 100.0,
                   params.get_lpreganciostaffepalo_cm() / 100.0, ds); // cm -> m
    return true;
}

// ---- capping beam -----------------------------------------------------------------------------

bool virrel::buildBeam(CarpSezione& cut, double W, double Hb, double barAxis,
                       const pVeskReinforcementSetBaseGroup& params, const xReinforcementBar& vertex,
                       const xReinforcementBar& valle, const xReinforcementBar& monte, const xBracket& stirrups) {
    cut.name = "Trave";
    cut.shape = CarpForma{1, Hb, W};
    cut.zone = CarpStaffa();
    // The fraction is dropped, not rounded, and the cover and bar positions below use this
    // whole-millimetre value.
    cut.zone.diameter = static_cast<std::int32_t>(std::trunc(stirrups.getDiameter())); // mm
    cut.zone.spacing = stirrups.getStep() / 10.0;                                      // mm -> cm
    cut.zone.legs = stirrups.getNArms();
    const double ds = cut.zone.diameter / 1000.0; // mm -> m
    double dmax = 0.0;
    // Groups without area must not influence the cover, so their diameter is ignored.
    for (const xReinforcementBar* group : {&vertex, &valle, &monte})
        if (group->area() > 0.0)
            dmax = std::max(dmax, group->diameter / 1000.0); // mm -> m
    const double c = virrel::stirrupCover(barAxis, ds, dmax);
    cut.outline = {{-W / 2.0, -Hb / 2.0}, {W / 2.0, -Hb / 2.0}, {W / 2.0, Hb / 2.0}, {-W / 2.0, Hb / 2.0}};
    const double hx = W / 2.0 - c - ds, hy = Hb / 2.0 - c - ds;
    const Point2d P0(-hx, -hy), P1(hx, -hy), P2(hx, hy), P3(-hx, hy);
    cut.bars.clear();
    if (vertex.area() > 0.0) {
        // Rounds up to a multiple of four, so 5 bars give 8 and k = 2.
        const unsigned int count = (vertex.nBars + 3u) / 4u * 4u;
        const int k = static_cast<int>(count / 4u);
        const double d = vertex.diameter / 1000.0; // mm -> m
        virrel::cornerBars(P0, {1.0, 1.0}, k, d, cut.bars);
        virrel::cornerBars(P1, {-1.0, 1.0}, k, d, cut.bars);
        virrel::cornerBars(P2, {-1.0, -1.0}, k, d, cut.bars);
        virrel::cornerBars(P3, {1.0, -1.0}, k, d, cut.bars);
    }
    // The valle bars stand along the left side and the monte bars along the right; a group of zero
    // bars adds nothing.
    virrel::faceBars(P0, P3, {1.0, 0.0}, std::vector<double>(valle.nBars, valle.diameter / 1000.0), cut.bars);
    virrel::faceBars(P1, P2, {-1.0, 0.0}, std::vector<double>(monte.nBars, monte.diameter / 1000.0),
                     cut.bars);
    cut.stirrups.clear();
    // Without stirrup area the list stays empty, though the bars have already been placed using
    // the stirrup diameter.
    if (stirrups.AswForStep() > 0.0)
        closedStirrups(cut, W - 2.0 * c, Hb - 2.0 * c, cut.zone.legs,
                       params.get_lganciostaffeTrave_cm() / 100.0,
                       params.get_lpreganciostaffeTrave_cm() / 100.0, ds); // cm -> m
    return true;
}

bool CarpTrave::build(const TraveResults& results, const pVeskReinforcementSetBaseGroup& params) {
    lines.clear();
    // Without a section the text lines are already cleared, but cut keeps its previous content, so
    // callers must heed the false result.
    const xReinfRectSection* section = results.checkReinf.get();
    if (!section)
        return false;
    const std::pair<const xReinforcementBar*, const char*> groups[] = {
        {&section->vertex, "Vertici: "}, {&section->valle, "Valle: "}, {&section->monte, "Monte: "}};
    for (const auto& [group, label] : groups)
        if (group->area() > 0.0)
            lines.push_back(std::string(iTranslate(label)) + virrel::barText(*group));
    return virrel::buildBeam(cut, results.Btrave * 0.001, results.Htrave * 0.001, barAxis, params, section->vertex,
                             section->valle, section->monte, section->getBracket()); // mm -> m
}
