#include "engine/sections/SteelProfiles.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace marvish {

namespace {
using Outline = std::vector<Vec3d>;

bool isClosed(const Outline& p) {
    return p.size() >= 2 && equals(p.front(), p.back());
}

// Replaces point k by 10 points on the arc of radius r that touches both edges meeting at k. The
// corner stays sharp when a tangent point would fall beyond the end of its edge.
void fillet(Outline& p, int k, double r) {
    if (!(r > 0.0))
        return;
    const int n = static_cast<int>(p.size());
    const bool closed = isClosed(p);
    if (k < 0 || k >= n)
        return;
    int ia = k - 1, ib = k + 1;
    if (closed && k == 0)
        ia = n - 2;
    if (ia < 0 || ib >= n || (closed && k == n - 1))
        return; // the ends of an open outline are never rounded
    const Vec3d V = p[k];
    const Vec3d da = p[ia] - V, db = p[ib] - V;
    const double la = da.length(), lb = db.length();
    if (la < geomTol || lb < geomTol)
        return;
    const Vec3d ua = da * (1.0 / la), ub = db * (1.0 / lb);
    const double alpha = std::acos(std::max(-1.0, std::min(1.0, ua.dot(ub))));
    if (alpha < geomTol || PI - alpha < geomTol)
        return; // no corner
    const double half = alpha / 2.0;
    Vec3d w = ua + ub;
    w = w * (1.0 / w.length());
    const double dc = r / std::sin(half);
    const double c2 = std::cos(half) * std::cos(half);
    if (dc > std::min(da.dot(w), db.dot(w)) / c2)
        return;
    const Vec3d C = V + w * dc;
    const double t = r / std::tan(half);
    const Vec3d Ta = V + ua * t, Tb = V + ub * t;
    const double fa = std::atan2(Ta.y - C.y, Ta.x - C.x);
    double sweep = std::atan2(Tb.y - C.y, Tb.x - C.x) - fa;
    while (sweep > PI)
        sweep -= 2.0 * PI;
    while (sweep <= -PI)
        sweep += 2.0 * PI;
    Outline arc;
    for (int i = 0; i < 10; ++i) {
        const double f = fa + sweep * i / 9.0;
        arc.emplace_back(C.x + r * std::cos(f), C.y + r * std::sin(f));
    }
    p.erase(p.begin() + k);
    p.insert(p.begin() + k, arc.begin(), arc.end());
    if (closed && k == 0)
        p.back() = p.front();
}

// Fillets in the order given, highest index first, so that the indices refer to the outline
// before any fillet.
void fillets(Outline& p, std::initializer_list<std::pair<int, double>> list) {
    for (const auto& [k, r] : list)
        fillet(p, k, r);
}

Outline closedOf(std::initializer_list<Vec3d> pts) {
    Outline p(pts);
    p.push_back(p.front());
    return p;
}

Outline circle(double r, int n) {
    Outline p;
    for (int i = 0; i < n; ++i) {
        const double t = i * 2.0 * PI / n;
        p.emplace_back(r * std::cos(t), r * std::sin(t));
    }
    p.push_back(p.front());
    return p;
}

// I shape: first (lower) flange a × t1, second (upper) flange a2 × t2, height H, web w.
Outline iShape(double a, double t1, double a2, double t2, double H, double w, double r1, double r2) {
    const Vec3d P[7] = {Vec3d(-a / 2, 0),     Vec3d(a / 2, 0),       Vec3d(a / 2, t1), Vec3d(w / 2, t1),
                        Vec3d(w / 2, H - t2), Vec3d(a2 / 2, H - t2), Vec3d(a2 / 2, H)};
    Outline p(P, P + 7);
    for (int i = 6; i >= 0; --i) {
        p[i].y -= H / 2;
        p.emplace_back(-p[i].x, p[i].y);
    }
    fillets(p, {{11, r2}, {10, r1}, {9, r1}, {8, r2}, {5, r2}, {4, r1}, {3, r1}, {2, r2}});
    return p;
}

// Angle with legs a along x and H along y, thicknesses t1 (x leg) and t2 (y leg).
Outline angle(double a, double H, double t1, double t2, double r1, double r2) {
    Outline p = closedOf({Vec3d(0, 0), Vec3d(a, 0), Vec3d(a, t1), Vec3d(t2, t1), Vec3d(t2, H), Vec3d(0, H)});
    fillets(p, {{4, r2}, {3, r1}, {2, r2}});
    return p;
}

// Channel with flanges sloping by 8 %: flange width a, height H, flange thickness c at
// mid-flange, web d.
Outline taperedChannel(double a, double H, double c, double d, double r1, double r2) {
    const double s = std::tan(std::atan(0.08));
    const double y2 = c - s * a / 2, y3 = c + s * (a / 2 - d);
    Outline p = closedOf({Vec3d(0, 0), Vec3d(a, 0), Vec3d(a, y2), Vec3d(d, y3), Vec3d(d, H - y3),
                          Vec3d(a, H - y2), Vec3d(a, H), Vec3d(0, H)});
    fillets(p, {{5, r2}, {4, r1}, {3, r1}, {2, r2}});
    return p;
}

Outline rectangle(double a, double H) {
    return closedOf({Vec3d(-a / 2, -H / 2), Vec3d(a / 2, -H / 2), Vec3d(a / 2, H / 2), Vec3d(-a / 2, H / 2)});
}

Outline mirrored(Outline p) {
    for (Vec3d& q : p)
        q.x = -q.x;
    return p;
}

Outline moved(Outline p, double dx) {
    for (Vec3d& q : p)
        q.x += dx;
    return p;
}

sectionAccComponent part(const Outline& outer, const std::vector<Outline>& holes = {}) {
    sectionAccComponent c;
    for (const Vec3d& q : outer)
        c.outer.push(q);
    for (const Outline& h : holes) {
        MyArray<Vec3d> ph;
        for (const Vec3d& q : h)
            ph.push(q);
        c.holes.push(ph);
    }
    return c;
}
} // namespace

int MakeSection(const GeomSezAcciaio& g, MyArrayNoCopy<sectionAccComponent>& parts, Vec3d& min, Vec3d& max,
                double scale) {
    const double b = g.b() * scale, h = g.h() * scale, tw = g.tw() * scale, tf = g.tf() * scale;
    const double b2 = g.b2() * scale, tf2 = g.tf2() * scale, r1 = g.r1() * scale, r2 = g.r2() * scale;
    parts.assign(MyArrayNoCopy<sectionAccComponent>());
    switch (g.type) {
    case 2:
    case 3:
    case 13:
    case 15:
        parts.push(part(iShape(b, tf, b, tf, h, tw, r1, r2)));
        break;
    case 16:
        parts.push(part(iShape(b2, tf2, b, tf, h, tw, r1, r2)));
        break;
    case 17:
    case -3:
        parts.push(part(angle(b, h, tw, tw, r1, r2)));
        break;
    case 1:
        parts.push(part(mirrored(angle(b, h, tw, tw, r1, r2))));
        break;
    case 12:
        parts.push(part(taperedChannel(b, h, tw, tw, r1, r2)));
        break;
    case 14:
        parts.push(part(taperedChannel(b, h, tf, tw, r1, r2)));
        break;
    case 18:
    case 19: {
        // Two channels across the gap tf2: flanges facing each other (18) or webs (19).
        const double gap = tf2, a1 = (b - gap) / 2;
        const Outline one =
            moved(taperedChannel(a1, h, tf, tf, r1, r2), g.type == 18 ? -a1 - gap / 2 : gap / 2);
        parts.push(part(mirrored(one)));
        parts.push(part(one));
        break;
    }
    case 6:
    case 7: {
        const double H = g.type == 6 ? b : h;
        Outline outer = rectangle(b, H), hole = rectangle(b - 2 * tw, H - 2 * tw);
        if (r1 > 0.0) {
            fillets(outer, {{3, tw + r1 / 2}, {2, tw + r1 / 2}, {1, tw + r1 / 2}, {0, tw + r1 / 2}});
            fillets(hole, {{3, r1 / 2}, {2, r1 / 2}, {1, r1 / 2}, {0, r1 / 2}});
        }
        parts.push(part(outer, {hole}));
        break;
    }
    case 8:
        parts.push(part(circle(b, 64), {circle(b - tw, 64)}));
        break;
    case 9:
    case -1:
        parts.push(part(rectangle(b, h)));
        break;
    case -4:
        parts.push(part(circle(b, 32)));
        break;
    case 11: {
        // Hat: width a, height H, thickness c, lips d, radius e.
        const double a = b, H = h, c = tw, d = tf, e = r1;
        const Vec3d P[6] = {Vec3d(a / 2 - c, H - c), Vec3d(a / 2 - c, 0), Vec3d(a / 2 + d, 0),
                            Vec3d(a / 2 + d, c),     Vec3d(a / 2, c),     Vec3d(a / 2, H)};
        Outline p(P, P + 6);
        for (int i = 5; i >= 0; --i)
            p.emplace_back(-P[i].x, P[i].y);
        p.push_back(p.front());
        fillets(p, {{10, e}, {6, e}, {5, e}, {1, e}});
        parts.push(part(p));
        break;
    }
    case 23: {
        const double a = b, H = h, c = tw;
        Outline p = closedOf({Vec3d(0, 0), Vec3d(a, 0), Vec3d(a, H - c), Vec3d(2 * a - c, H - c),
                              Vec3d(2 * a - c, H), Vec3d(a - c, H), Vec3d(a - c, c), Vec3d(0, c)});
        fillets(p, {{5, r1}, {1, r1}});
        parts.push(part(p));
        break;
    }
    case -2: {
        // T: web a = tf wide up to d = h − tw, flange c = b wide and s = tw thick.
        const double a = tf, d = h - tw, c = b, s = tw;
        Outline p = {Vec3d(-c / 2, -(d / 2 + s)), Vec3d(c / 2, -(d / 2 + s)), Vec3d(c / 2, -d / 2),
                     Vec3d(a / 2, -d / 2),        Vec3d(a / 2, d / 2),        Vec3d(-a / 2, d / 2),
                     Vec3d(-a / 2, -d / 2),       Vec3d(-c / 2, -d / 2),      Vec3d(-c / 2, -(d / 2 + s))};
        p.push_back(p.front());
        fillets(p, {{7, r1}, {6, r2}, {3, r2}, {2, r1}});
        parts.push(part(p));
        break;
    }
    default:
        min = max = Vec3d();
        return 0;
    }
    UpateSectionToBox(parts, min, max);
    return 1;
}

} // namespace marvish
