// The bar layout of the piles: unification of neighbouring sections, extraction of the bar runs
// with their anchorages and hooks, stirrup zones, splitting of long bars with laps, and the
// write-back of what was placed into the engine's sections.

#include "plugins/Virrel/reinforcement/CarpParatia.h"

#include "product/model/pVeskReinforcementSetBaseGroup.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double mmToM = 0.001; // engine millimetres to layout metres

// The bar group of a section at a position (a circular section has one for all).
xReinforcementBar& groupAt(xReinfCrossSection* s, TipoFerro2d position) {
    return s->getAf(position);
}

// Elevation (m, negative downwards) of a section from its abscissa (mm, positive downwards).
double elevationOf(const xReinfCrossSection* s) {
    return -s->z * mmToM;
}

// The lower and upper z of a segment.
void segmentRange(const Point2d& a, const Point2d& b, double& lower, double& upper) {
    lower = std::min(a.y, b.y);
    upper = std::max(a.y, b.y);
}

// True when a segment of the polyline has its lower end at or below z and its upper end above;
// with closedTop also when z is the polyline's highest level.
bool crosses(const std::vector<Point2d>& polyline, double z, bool closedTop = false) {
    double top = -1e300;
    for (const Point2d& p : polyline)
        top = std::max(top, p.y);
    for (std::size_t k = 0; k + 1 < polyline.size(); ++k) {
        double lower, upper;
        segmentRange(polyline[k], polyline[k + 1], lower, upper);
        if (lower <= z && (z < upper || (closedTop && upper == top && z <= upper)))
            return true;
    }
    return false;
}

} // namespace

// ---- one bar ----------------------------------------------------------------------------------

double CarpFerro::length() const {
    double sum = 0.0;
    for (std::size_t k = 0; k + 1 < polyline.size(); ++k)
        sum += (polyline[k + 1] - polyline[k]).length();
    return sum;
}

bool CarpFerro::pointAtLength(double distance, Point2d& point, int& segment) const {
    if (polyline.size() < 2)
        return false;
    double sum = 0.0;
    for (std::size_t k = 0; k + 1 < polyline.size(); ++k) {
        const Point2d& a = polyline[k];
        const Point2d& b = polyline[k + 1];
        const double l = (b - a).length();
        if (sum + l >= distance) {
            segment = static_cast<int>(k);
            point = l > 0.0 ? a + (b - a) * ((distance - sum) / l) : (a + b) / 2.0;
            return true;
        }
        sum += l;
    }
    return false;
}

bool CarpFerro::trimAnchorages(double tol) {
    if (bottomAnchorage > 0.0) {
        const double keep = length() - bottomAnchorage;
        if (keep <= tol)
            return false;
        std::reverse(polyline.begin(), polyline.end());
        const bool ok = virrel::trimPolyline(polyline, keep, tol);
        std::reverse(polyline.begin(), polyline.end());
        if (!ok)
            return false;
    }
    bottomAnchorage = 0.0;
    if (topAnchorage > 0.0) {
        const double keep = length() - topAnchorage;
        if (keep <= tol || !virrel::trimPolyline(polyline, keep, tol))
            return false;
    }
    topAnchorage = 0.0;
    return true;
}

bool virrel::trimPolyline(std::vector<Point2d>& points, double keep, double tol) {
    if (keep <= tol)
        return true;
    double sum = 0.0;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const Point2d a = points[k];
        const Point2d b = points[k + 1];
        const double l = (b - a).length();
        if (l < tol)
            continue;
        if (sum + l >= keep - tol) {
            const Point2d cut = std::fabs(sum + l - keep) <= tol ? b : a + (b - a) * ((keep - sum) / l);
            points.resize(k + 1);
            if ((cut - a).length() >= tol)
                points.push_back(cut);
            return true;
        }
        sum += l;
    }
    return false;
}

// ---- the whole rebuild ------------------------------------------------------------------------

void CarpPalo::rebuild(const Sections& sections, const pVeskReinforcementSetBaseGroup& params) {
    state &= ~validBit;
    bars.clear();
    zones.clear();
    cuts.clear();
    const bool circular = shape.kind == 0;
    const double lmin = params.get_lminferro_m();
    if (circular) {
        unifyReinforcement(sections, FERRO_VERTICE, true, lmin);
        extractBars(sections, FERRO_VERTICE, params);
    } else {
        unifyReinforcement(sections, FERRO_VERTICE, true, lmin);
        unifyReinforcement(sections, FERRO_VALLE, false, lmin);
        unifyReinforcement(sections, FERRO_MONTE, false, lmin);
        extractBars(sections, FERRO_VERTICE, params);
        extractBars(sections, FERRO_VALLE, params);
        extractBars(sections, FERRO_MONTE, params);
    }
    for (std::size_t i = 0; i < bars.size(); ++i)
        bars[i].mark = static_cast<std::int32_t>(i);
    buildStirrupZones(sections, params);
    buildSections(params, 1e-8, cuts);
    splitLongBars(params);
    state |= validBit;
    storePlacedReinforcement(sections, barAxis);
}

double CarpPalo::designStirrupCover() const {
    int ds = 0, d = 0;
    for (const CarpStaffa& zone : zones)
        ds = std::max(ds, zone.diameter);
    for (const CarpFerro& bar : bars)
        d = std::max(d, bar.diameter);
    return virrel::stirrupCover(barAxis, ds / 1000.0, d / 1000.0); // mm -> m
}

// ---- unification ------------------------------------------------------------------------------

void CarpPalo::unifyReinforcement(const Sections& sections, TipoFerro2d position, bool stirrups,
                                  double lminferro) {
    const std::size_t n = sections.size();
    if (n < 2 || !(lminferro > 0.0))
        return;
    double dmin = 1e100;
    for (std::size_t i = 1; i < n; ++i)
        dmin = std::min(dmin, std::fabs(sections[i]->z - sections[i - 1]->z) * mmToM);
    if (dmin > lminferro)
        return;
    const double x0 = sections.front()->z * mmToM;
    const double xN = sections.back()->z * mmToM;
    const double span = xN - x0;
    const double windows = std::trunc(span / lminferro);
    double count = windows + 1.0;
    // dmin is already in metres: the tolerance is kept as the design has always used it.
    if (std::fabs(span - windows * lminferro) <= (dmin + 1e-8) / 1000.0)
        count = windows;
    // No window (two sections at one abscissa), or windows too many to walk: no unification.
    if (!(count >= 1.0) || count > 1e6)
        return;

    std::vector<bool> taken(n, false);
    const double step = span / count;
    double x = xN;
    for (double walked = 0.0; x >= x0 - 0.001 && walked <= count + 1000.0; walked += 1.0) {
        const double xlow = x - step;
        double limit = xlow - 1e-8;
        if (std::fabs(limit - x0) < 2e-8)
            limit = x0 - 1e-8;
        std::vector<std::size_t> window;
        for (std::size_t i = 0; i < n; ++i) {
            const double a = sections[i]->z * mmToM;
            if (!taken[i] && limit < a && a <= x)
                window.push_back(i);
        }
        if (!window.empty()) {
            // Top first, so that on equal values the section nearest the top gives.
            std::size_t bars = window.front(), brackets = window.front();
            for (std::size_t i : window) {
                if (groupAt(sections[i], position).area() > groupAt(sections[bars], position).area())
                    bars = i;
                if (sections[i]->getBracket().AswForStep() > sections[brackets]->getBracket().AswForStep())
                    brackets = i;
            }
            const xReinforcementBar strongest = groupAt(sections[bars], position);
            const xBracket strongestStirrups = sections[brackets]->getBracket();
            for (std::size_t i : window) {
                if (i != bars)
                    groupAt(sections[i], position) = strongest;
                if (stirrups && i != brackets)
                    sections[i]->setBracket(strongestStirrups);
                taken[i] = true;
            }
        }
        x = xlow;
    }
}

// ---- extraction -------------------------------------------------------------------------------

int CarpPalo::thinnestSection(const Sections& sections, TipoFerro2d position) {
    int found = -1;
    double smallest = 0.0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const double a = groupAt(sections[i], position).area();
        if (a >= 1e-5 && (found < 0 || a < smallest)) {
            found = static_cast<int>(i);
            smallest = a;
        }
    }
    return found;
}

void CarpPalo::extractBars(const Sections& sections, TipoFerro2d position,
                           const pVeskReinforcementSetBaseGroup& params) {
    const double zBottomPile = -totalLength();
    const double width = shape.first;
    for (;;) {
        const int t = thinnestSection(sections, position);
        if (t < 0)
            break;
        xReinforcementBar& thinnest = groupAt(sections[t], position);
        const double before = thinnest.area();
        const int n = static_cast<int>(thinnest.nBars);
        const int d = static_cast<int>(std::trunc(thinnest.diameter)); // whole millimetres
        const double a0 = n * std::numbers::pi * d * d / 4.0;
        thinnest.eraseArm(n, d);
        // A diameter that is not a whole number of millimetres can leave a rest that removing
        // whole-millimetre bars never takes away: the rest is dropped, so that the runs end.
        if (!(thinnest.area() < before))
            thinnest.reset();
        double top = elevationOf(sections[t]) / mmToM, bottom = top; // mm
        auto visit = [&](std::size_t i) {
            xReinforcementBar& g = groupAt(sections[i], position);
            if (g.area() - a0 > -0.1) {
                const double z = elevationOf(sections[i]) / mmToM;
                top = std::max(top, z);
                bottom = std::min(bottom, z);
                g.eraseArm(n, d);
            }
        };
        for (int i = t - 1; i >= 0; --i) // above, nearest first
            visit(static_cast<std::size_t>(i));
        for (std::size_t i = static_cast<std::size_t>(t) + 1; i < sections.size(); ++i) // below
            visit(i);
        // A run at one section only stands for the stretch of that section, down and up to
        // the midpoints to its neighbours (as its stirrup zone does); otherwise its bars, which
        // the design needs there, would be lost.
        if (std::fabs(top - bottom) < 1.0) {
            const double here = elevationOf(sections[t]);
            for (int i = t - 1; i >= 0; --i)
                if (std::fabs(elevationOf(sections[i]) - here) >= 0.001) {
                    top = (here + elevationOf(sections[i])) / 2.0 / mmToM;
                    break;
                }
            for (std::size_t i = static_cast<std::size_t>(t) + 1; i < sections.size(); ++i)
                if (std::fabs(elevationOf(sections[i]) - here) >= 0.001) {
                    bottom = (here + elevationOf(sections[i])) / 2.0 / mmToM;
                    break;
                }
        }
        const double zt = top * mmToM, zb = bottom * mmToM; // mm -> m
        if (n <= 0 || d <= 0)
            continue;
        CarpFerro bar;
        if (position == FERRO_VALLE || position == FERRO_MONTE) {
            if (makeBar(d, zBottomPile, 0.0, zb, zt, width, position == FERRO_VALLE, params, bar)) {
                bar.count = n;
                bars.push_back(bar);
            }
            continue;
        }
        const int total = (shape.kind == 0 && n < 6) ? 6 : n;
        const int leftCount = total / 2;
        for (int side = 0; side < 2; ++side) {
            const bool left = side == 0;
            if (makeBar(d, zBottomPile, 0.0, zb, zt, width, left, params, bar)) {
                bar.count = left ? leftCount : total - leftCount;
                bar.corner = true;
                bars.push_back(bar);
            }
        }
    }
}

bool CarpPalo::makeBar(int diameter, double zBottomPile, double zTopPile, double zb, double zt, double width,
                       bool left, const pVeskReinforcementSetBaseGroup& params, CarpFerro& bar) const {
    if (std::fabs(zb - zt) < 0.001)
        return false;
    const double c = barAxis;
    const double hook = params.get_lgancipalo_cm() / 100.0;                 // cm -> m
    const double anchorage = params.get_ndiamancpalo() * diameter / 1000.0; // diameters of mm -> m
    bar = CarpFerro();
    bar.diameter = diameter;
    bar.left = left;
    double bottomHook = 0.0, topHook = 0.0;
    if (std::fabs(zb - zBottomPile) > 0.001) {
        bar.bottomAnchorage = std::min(std::fabs(zBottomPile - zb), anchorage);
    } else {
        zb = zBottomPile + c;
        bottomHook = params.get_gancibasepalo() ? hook : 0.0;
    }
    if (std::fabs(zt - zTopPile) > 0.001) {
        bar.topAnchorage = std::min(std::fabs(zTopPile - zt), anchorage);
    } else {
        zt = zTopPile - c;
        topHook = params.get_gancitestapalo() ? hook : 0.0;
    }
    const double x = left ? c - width / 2.0 : width / 2.0 - c;
    const double inward = left ? 1.0 : -1.0;
    std::vector<Point2d>& p = bar.polyline;
    if (bottomHook != 0.0)
        p.emplace_back(x + inward * bottomHook, zb);
    if (bar.bottomAnchorage > 0.0)
        p.emplace_back(x, zb - bar.bottomAnchorage);
    p.emplace_back(x, zb);
    p.emplace_back(x, zt);
    if (bar.topAnchorage > 0.0)
        p.emplace_back(x, zt + bar.topAnchorage);
    if (topHook != 0.0)
        p.emplace_back(p.back().x + inward * topHook, p.back().y);
    bar.bottomHook = bottomHook != 0.0;
    bar.topHook = topHook != 0.0;
    return true;
}

// ---- stirrup zones ----------------------------------------------------------------------------

void CarpPalo::buildStirrupZones(const Sections& sections, const pVeskReinforcementSetBaseGroup& /*params*/) {
    zones.clear();
    if (sections.size() < 2)
        return;
    const double c = barAxis;
    auto zoneOf = [](const xReinfCrossSection* s, double a, double b) {
        CarpStaffa zone;
        zone.zLower = std::min(a, b);
        zone.zUpper = std::max(a, b);
        zone.diameter = static_cast<std::int32_t>(std::trunc(s->getBracket().getDiameter())); // mm
        zone.spacing = s->getBracket().getStep() / 10.0;                                      // mm -> cm
        zone.legs = s->getBracket().getNArms();
        return zone;
    };
    // Each section's stirrups from the midpoint to the one above down to the midpoint to the one
    // below, within the cage: from c below the head to c above the base. A stretch the cage does
    // not reach (a cover deeper than half the first or last section's distance) gives no zone,
    // so that no stirrup is drawn or counted twice.
    const double top = std::min(elevationOf(sections.front()), -c);
    const double bottom = std::max(elevationOf(sections.back()), c - totalLength());
    std::vector<CarpStaffa> raw;
    auto add = [&](const xReinfCrossSection* s, double upper, double lower) {
        upper = std::min(upper, top);
        lower = std::max(lower, bottom);
        if (upper - lower > 1e-8)
            raw.push_back(zoneOf(s, upper, lower));
    };
    double zstart = top;
    for (std::size_t i = 1; i < sections.size(); ++i) {
        const double zmid = -(sections[i - 1]->z + sections[i]->z) / 2000.0; // mean, mm -> m
        add(sections[i - 1], zstart, zmid);
        zstart = zmid;
    }
    add(sections.back(), zstart, bottom);
    if (raw.empty()) // a cage no longer than the rounding: one zone of the first section's stirrups
        raw.push_back(zoneOf(sections.front(), top, bottom));
    for (const CarpStaffa& zone : raw) {
        bool merged = false;
        for (CarpStaffa& kept : zones) {
            if (kept.diameter != zone.diameter || kept.legs != zone.legs ||
                std::fabs(kept.spacing - zone.spacing) > 1e-6)
                continue;
            if (std::fabs(kept.zLower - zone.zUpper) < 1e-8 || std::fabs(kept.zUpper - zone.zLower) < 1e-8) {
                kept.zLower = std::min(kept.zLower, zone.zLower);
                kept.zUpper = std::max(kept.zUpper, zone.zUpper);
                merged = true;
                break;
            }
        }
        if (!merged)
            zones.push_back(zone);
    }
    std::stable_sort(zones.begin(), zones.end(), [](const CarpStaffa& a, const CarpStaffa& b) {
        return a.zLower + a.zUpper < b.zLower + b.zUpper;
    });
}

// ---- splitting --------------------------------------------------------------------------------

bool CarpPalo::splitBar(const CarpFerro& bar, double z, double lap, CarpFerro& lower, CarpFerro& upper) {
    const std::vector<Point2d>& p = bar.polyline;
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        const Point2d& a = p[k];
        const Point2d& b = p[k + 1];
        if (!(a.y <= z && b.y > z))
            continue;
        const Point2d P(a.x + (b.x - a.x) * (z - a.y) / (b.y - a.y), z);
        upper = bar;
        upper.polyline.assign(1, P);
        upper.polyline.insert(upper.polyline.end(), p.begin() + static_cast<std::ptrdiff_t>(k) + 1, p.end());
        upper.bottomHook = false;
        upper.bottomAnchorage = 0.0;
        lower = bar;
        lower.polyline.assign(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        lower.polyline.push_back(P);
        const Point2d direction = (b - a) / (b - a).length();
        lower.polyline.push_back(P + direction * lap);
        lower.topAnchorage = lap;
        lower.topHook = false;
        return true;
    }
    return false;
}

void CarpPalo::splitLongBars(const pVeskReinforcementSetBaseGroup& params) {
    const double lmax = params.get_lmaxbarrepalo();
    const bool halve = params.get_spezzaferripalo();
    for (int pass = 0; pass < maxSplitPasses; ++pass) {
        bool split = false;
        for (std::size_t i = 0; i < bars.size() && bars.size() < maxBars; ++i) {
            const double length = bars[i].length();
            if (!(length > lmax + 0.001))
                continue;
            const double lap = params.get_ndiamsovpalo() * bars[i].diameter / 1000.0; // diameters of mm -> m
            const double cut = (halve ? std::min(length / 2.0, lmax) : lmax) - lap;
            // A lap as long as the bar allows leaves nothing to cut.
            if (!(cut > 0.001))
                continue;
            Point2d point;
            int segment = 0;
            if (!bars[i].pointAtLength(cut, point, segment))
                continue;
            const std::vector<Point2d>& p = bars[i].polyline;
            const auto flat = [&](int k) { return std::fabs(p[k].y - p[k + 1].y) < 0.001; };
            if ((segment == 0 && flat(0)) || (segment == static_cast<int>(p.size()) - 2 && flat(segment)))
                continue; // on a hook
            CarpFerro lower, upper;
            if (!splitBar(bars[i], point.y, lap, lower, upper))
                continue;
            // A piece no shorter than its bar would be split again for ever.
            if (!(upper.length() < length))
                continue;
            bars[i] = std::move(lower);
            bars.push_back(std::move(upper));
            split = true;
        }
        if (!split)
            break;
    }
}

// ---- write-back -------------------------------------------------------------------------------

void CarpPalo::storePlacedReinforcement(const Sections& sections, double tol) const {
    std::vector<CarpFerro> placed;
    for (const CarpFerro& bar : bars) {
        CarpFerro copy = bar;
        if (copy.trimAnchorages(1e-8))
            placed.push_back(std::move(copy));
    }
    const double total = totalLength();
    std::vector<CarpStaffa> stirrups = zones;
    if (!stirrups.empty()) {
        auto deepest =
            std::min_element(stirrups.begin(), stirrups.end(),
                             [](const CarpStaffa& a, const CarpStaffa& b) { return a.zLower < b.zLower; });
        if (std::fabs(deepest->zLower + total) * 100.0 <= deepest->spacing * 0.5) // m -> cm
            deepest->zLower = -total - 1e-8;
        auto topmost =
            std::max_element(stirrups.begin(), stirrups.end(),
                             [](const CarpStaffa& a, const CarpStaffa& b) { return a.zUpper < b.zUpper; });
        if (std::fabs(topmost->zUpper) * 100.0 <= topmost->spacing * 0.5) // m -> cm
            topmost->zUpper = 1e-8;
    }
    // A bar counts at the sections from its lower end up to below its upper end, so that the
    // two pieces of a split bar never count twice at their joint; the upper end of a run that is
    // no joint (the run ends there, anchored above) counts too, as the bar passes that section.
    std::vector<bool> closedTop(placed.size(), true);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        double top = -1e300;
        for (const Point2d& p : placed[i].polyline)
            top = std::max(top, p.y);
        for (std::size_t j = 0; j < placed.size(); ++j)
            if (j != i && placed[j].mark == placed[i].mark && placed[j].left == placed[i].left &&
                placed[j].corner == placed[i].corner && !placed[j].polyline.empty() &&
                std::fabs(placed[j].polyline.front().y - top) < 1e-8)
                closedTop[i] = false;
    }
    for (xReinfCrossSection* s : sections) {
        s->zeroAf();
        double z = elevationOf(s);
        if (std::fabs(z) < tol)
            z = -1.001 * tol;
        else if (std::fabs(z + total) < tol)
            z = 1.001 * tol - total;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const CarpFerro& bar = placed[i];
            if (!crosses(bar.polyline, z, closedTop[i]))
                continue;
            const TipoFerro2d position = bar.corner ? FERRO_VERTICE : (bar.left ? FERRO_VALLE : FERRO_MONTE);
            groupAt(s, position).addArm(bar.count, bar.diameter);
        }
        // A section in no zone keeps the stirrups it has.
        for (const CarpStaffa& zone : stirrups)
            if (zone.zLower - 1e-8 <= z && z <= zone.zUpper + 1e-8) {
                s->setBracket(xBracket(zone.diameter, zone.legs, zone.spacing * 10.0)); // cm -> mm
                break;
            }
    }
}
