// Drawing of components, sections and their diagrams through a GraphicEngine.
#include "engine/sections/BaseMaterialModel.h"
#include "engine/sections/GraphicEngine.h"
#include "engine/sections/SectionResistance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace marvish {

// ---------------------------------------------------------------- components

void BaseDomain::Draw(GraphicEngine* g, const char* layer, int colour) {
    if (!g)
        return;
    // Hands over one point fewer than the contour stores, so a contour with fewer than two points
    // draws nothing.
    auto draw = [&](Dominio& d) {
        if (d.getCount() > 1)
            g->PolyLine(d.getCount() - 1, d.points(), layer, colour, 1, nullptr);
    };
    draw(m_outer);
    for (int i = 0; i < m_holes.getCount(); ++i)
        draw(m_holes[i]);
}

void BaseDomain::DrawBars(GraphicEngine* g, const char* layer, int colour) {
    if (!g)
        return;
    int n = 0;
    SteelBar* bars = nullptr;
    getSteelBars(n, &bars);
    // The loop also tests the pointer, so a count without an array draws nothing. The given colour
    // applies to every bar here; the yield colouring belongs to Section::Draw.
    for (int i = 0; i < n && bars; ++i)
        g->Circle(bars[i].pos.x, bars[i].pos.y, bars[i].r, layer, colour);
}

// ---------------------------------------------------------------- section

namespace {
// The neutral axis of the plane over the reference length s, directed so that its dominant
// component is positive.
Retta drawingAxis(const Deform& plane, double s, Deform::AsseResult* result = nullptr) {
    Retta axis;
    const Deform::AsseResult r = plane.AsseNeutro(axis, s);
    if (result)
        *result = r;
    const Vec3d& u = axis.u;
    // Fixing the direction keeps the diagrams on the same side whichever way AsseNeutro orients
    // the line. For u = (-0.8, 0.6) the dominant part is -0.8, so the axis becomes (0.8, -0.6).
    const double dominant = std::abs(u.x) > std::abs(u.y) ? u.x : u.y;
    if (dominant < 0.0)
        axis.u = -axis.u;
    return axis;
}

// Least and greatest coordinate along the line of the outer-boundary points of all components.
void alongRange(Section& s, const Retta& l, double& amin, double& amax) {
    // The limits start inverted, so the first point sets both. If they are still inverted at the
    // end there were no points, and the range collapses to 0.
    amin = std::numeric_limits<double>::infinity();
    amax = -amin;
    for (int i = 0; i < s.getNumComponents(); ++i) {
        const Dominio* d = s.getComponent(i)->getExternBoundary();
        for (int k = 0; k < d->getCount(); ++k) {
            const double t = l.u.dot(d->points()[k] - l.p0);
            amin = std::min(amin, t);
            amax = std::max(amax, t);
        }
    }
    if (amin > amax)
        amin = amax = 0.0;
}

// Axis data for values in [lo, hi] drawn with `scale` length per unit.
MarvishGraphAaxisData axisData(double lo, double hi, double scale, double labelAngle, double size) {
    MarvishGraphAaxisData a;
    // Widens the range by its own magnitude, but by at least 1: a range flat at 50 becomes 0 to
    // 100, and one flat at 0 becomes -1 to 1.
    if (!(hi > lo)) { // a flat range still gets an axis
        const double w = std::max(std::abs(lo), 1.0);
        lo -= w;
        hi += w;
    }
    double step = 0.0;
    niceAxisScale(lo, hi, step, a.power, a.format);
    a.vmin = lo;
    a.vmax = hi;
    a.scale = scale;
    // The step is in units of the values and is divided into five ticks, then turned into a drawn
    // length: step 100 at scale 0.02 gives ticks 0.4 apart.
    a.tick = step / 5.0 * scale;
    a.labelAngle = labelAngle;
    a.length = size;
    a.labelOffset = -size / 5.0;
    return a;
}
} // namespace

void Section::Draw(GraphicEngine* g, DrawOpt& opt, const char* layer, int colour, double N, double Mx,
                   double My) {
    if (!g)
        return;
    // Paired with popMinMax at the end; the only early return comes before it, so the two stay
    // balanced.
    g->pushMinMax();
    for (int i = 0; i < getNumComponents(); ++i) {
        BaseDomain* c = getComponent(i);
        c->Draw(g, layer, colour);
        int n = 0;
        SteelBar* bars = nullptr;
        c->getSteelBars(n, &bars);
        auto* cls = dynamic_cast<BaseClsAModel*>(c->getMatModel());
        // Bars are drawn only for models derived from BaseClsAModel, because the colour choice
        // needs both fydAcc and sigma_F. Components with other models show just their contours.
        if (n <= 0 || !bars || !cls)
            continue;
        const double fyd = cls->fydAcc();
        for (int k = 0; k < n; ++k) {
            // The bar's stress follows from the strain of opt.plane at its centre. The absolute
            // value below makes yielding in tension and in compression count alike.
            const double s = cls->sigma_F(opt.plane.eps(bars[k].pos), 0.0, false);
            // Yielded bars in colour 1.
            g->Circle(bars[k].pos.x, bars[k].pos.y, bars[k].r, layer, std::abs(s) >= fyd ? 1 : colour);
        }
    }
    if (opt.drawCentroid) {
        const Vec3d G = Baricentro();
        const double s = getEpsDimension();
        g->Text(layer, colour, G, 0.0, s * opt.scale, 0, "G", -1);
        g->Cross(G.x, G.y, s * opt.scale * 0.6, layer, colour);
    }
    if (opt.drawStress) {
        DrawNN(g, opt, layer, colour);
        DrawSigma(g, opt.sigmaScale, opt.stressOffset, opt.plane, layer, colour);
    }
    if (opt.drawAxes)
        DrawAxes(g, layer, colour);
    // Any nonzero option enters DrawDres, but only the value 1 asks for a curve; without a curve
    // it returns before drawing.
    if (opt.drawFailure != 0 || opt.drawYield != 0)
        DrawDres(g, opt.angle, opt.points, layer, colour, opt.scale, N, Mx, My, opt.drawFailure == 1,
                 opt.drawYield == 1);
    if (opt.drawMomentCurvature)
        DrawMcurv(g, opt.angle, opt.points, layer, colour, opt.scale, N);
    g->popMinMax();
}

void Section::DrawAxes(GraphicEngine* g, const char* layer, int) {
    const double a = getEpsDimension() / 3.0;
    // The head is a/8 wide and a·√3/16 deep, which makes it an equilateral triangle.
    const double h = a * std::sqrt(3.0) / 16.0;
    // One continuous stroke: from the tail behind the origin to the tip, then around the head and
    // back to the tip.
    Vec3d arrow[5] = {Vec3d(-a / 8.0, 0.0), Vec3d(a, 0.0), Vec3d(a - h, a / 16.0), Vec3d(a - h, -a / 16.0),
                      Vec3d(a, 0.0)};
    g->PolyLine(5, arrow, layer, 1, 0, nullptr);
    // The same points serve for the second axis: (x, y) becomes (-y, x), so the tip (a, 0) moves
    // to (0, a).
    for (Vec3d& p : arrow)
        p = Vec3d(-p.y, p.x); // turned by +90°
    g->PolyLine(5, arrow, layer, 5, 0, nullptr);
}

void Section::DrawNN(GraphicEngine* g, DrawOpt& opt, const char* layer, int colour) {
    const double s = getEpsDimension();
    Deform::AsseResult r;
    const Retta axis = drawingAxis(opt.plane, s, &r);
    // The plane may have no neutral axis to draw, so anything but asseFound stops here.
    if (r != Deform::asseFound)
        return;
    double dmin, dmax;
    getMinMaxDist(axis, dmin, dmax);
    // An axis with a part of the section more than two diagonals away would stretch the drawing
    // far beyond the outline, so it is left out.
    if (std::abs(dmin) > 2.0 * s || std::abs(dmax) > 2.0 * s)
        return;
    double A, B;
    alongRange(*this, axis, A, B);
    // The line overshoots the outline by 5% of its extent at each end: a range of 0 to 2 is drawn
    // from -0.1 to 2.1.
    const double m = 0.05 * (B - A);
    const Vec3d p1 = axis.p0 + axis.u * (A - m), p2 = axis.p0 + axis.u * (B + m);
    g->Line(layer, colour, p1, p2, 0.0, 0.0);
}

void Section::DrawSigma(GraphicEngine* g, double sigmaScale, int stressOffset, const Deform& plane,
                        const char* layer, int colour) {
    const double s = getEpsDimension();
    const Retta axis = drawingAxis(plane, s);
    const Vec3d& u = axis.u;
    // v is u turned by +90°. Distances t across the axis run along v, while stresses are plotted
    // along u.
    const Vec3d v(-u.y, u.x, 0.0);
    double amin, amax;
    alongRange(*this, axis, amin, amax);
    // The diagram stands beside the section, beyond it along the axis.
    Vec3d base = axis.p0 + u * (amax + 0.05 * (amax - amin));
    // With stressOffset all components share one baseline, moved out once by the greatest
    // compression. For m = -10 and sigmaScale = 0.02 it moves by 0.2, which keeps the negative
    // side of the diagram clear of the section.
    if (stressOffset) {
        double m, M;
        MinMaxSigma(m, M, plane, Deform(), nullptr, 1, false);
        if (m < 0.0)
            base += u * (-m * sigmaScale);
    }
    for (int i = 0; i < getNumComponents(); ++i) {
        BaseDomain* c = getComponent(i);
        BaseMaterialModel* model = c->getMatModel();
        if (!model)
            continue;
        double dmin, dmax;
        c->getMinMaxDist(axis, dmin, dmax);
        // A component without depth across the axis has nothing to sample.
        if (dmin == dmax)
            continue;
        const double delta = (dmax - dmin) / 30.0;
        const double f = c->getSigmaDrawFctor() * sigmaScale;
        std::vector<Vec3d> pts; // (σ, t)
        // The outline starts at zero stress, and the point added after the loop ends it there, so
        // the diagram closes on its baseline.
        pts.emplace_back(0.0, dmin);
        double last = dmin;
        for (int k = 0;; ++k) {
            const double t = dmin + k * delta;
            // The half-interval margin keeps the last sample despite rounding. From 0 to 3 the
            // interval is 0.1: t = 3.0 passes the limit of 3.05 and 3.1 stops the loop, giving 31
            // samples.
            if (!(t < dmax + delta / 2.0))
                break;
            // The samples rarely fall on the neutral axis itself, so the zero point is inserted
            // where t changes sign; otherwise a straight segment would cut across it.
            if (k > 0 && last < 0.0 && t >= 0.0)
                pts.emplace_back(0.0, 0.0);
            const double sig = model->sigma(plane.eps(axis.p0 + v * t), 0.0, false) * f;
            pts.emplace_back(sig, t);
            last = t;
        }
        pts.emplace_back(0.0, last);
        // Starting from 0 keeps the baseline within the measured width.
        double smin = 0.0, smax = 0.0;
        for (const Vec3d& p : pts) {
            smin = std::min(smin, p.x);
            smax = std::max(smax, p.x);
        }
        // Without stressOffset each component has its own diagram, shifted so that its lowest
        // stress lies on base. With smin = -0.3 and smax = 0.1 the shift is 0.3, the diagram
        // covers 0 to 0.4, and base then advances by 0.42 for the next one.
        const double shift = (!stressOffset && smin < 0.0) ? -smin : 0.0;
        MyArrayNoCopy<Vec3d> poly;
        for (const Vec3d& p : pts)
            poly.push(base + u * (p.x + shift) + v * p.y);
        g->PolyLine(poly, layer, colour, 1, nullptr);
        if (!stressOffset)
            base += u * (1.05 * (smax - smin));
    }
}

void Section::DrawDres(GraphicEngine* g, double angle, int n, const char* layer, int colour, double scale,
                       double N, double Mx, double My, bool failure, bool yield) {
    (void)colour;
    // Fewer than two points make no curve.
    if (n < 2)
        return;
    Vec3d lo, hi;
    getBBox(lo, hi);
    const double size = std::max(hi.x - lo.x, hi.y - lo.y);
    const double s = getEpsDimension();
    std::vector<std::vector<Vec3d>> curves;
    for (int family = 0; family < 2; ++family) {
        if ((family == 0 && !failure) || (family == 1 && !yield))
            continue;
        // The buffer has three entries more than the n points kept; the resize below drops them
        // once the curve is computed.
        std::vector<Vec3d> pts(static_cast<std::size_t>(n + 3));
        bool ok;
        if (family == 0) {
            sectionRettaUltimaCallBack cb(this);
            ok = calcola_CurvaRottura(angle, n, pts.data(), 1, cb);
        } else {
            sectionRettaSnervCallBack cb(this);
            ok = calcola_CurvaRottura(angle, n, pts.data(), 1, cb);
        }
        // A curve that cannot be computed is left out, and the other family can still be drawn.
        if (!ok)
            continue;
        pts.resize(static_cast<std::size_t>(n));
        std::vector<Vec3d> clean;
        // Removes exact repeats of the preceding point only, so the order of the curve and any
        // later return to the same point are kept.
        for (const Vec3d& p : pts)
            if (clean.empty() || !(clean.back().x == p.x && clean.back().y == p.y && clean.back().z == p.z))
                clean.push_back(p);
        curves.push_back(clean);
    }
    if (curves.empty())
        return;
    // Coordinates negligible against the greatest of their kind become 0.
    double big[3] = {0.0, 0.0, 0.0};
    for (const auto& c : curves)
        for (const Vec3d& p : c) {
            big[0] = std::max(big[0], std::abs(p.x));
            big[1] = std::max(big[1], std::abs(p.y));
            big[2] = std::max(big[2], std::abs(p.z));
        }
    // The applied forces and zero moment belong to the ranges, so the load markers and the N axis
    // fall inside the diagram even when the curves do not reach them.
    double nMin = N, nMax = N, mMin = std::min({Mx, My, 0.0}), mMax = std::max({Mx, My, 0.0});
    for (auto& c : curves)
        for (Vec3d& p : c) {
            if (std::abs(p.x) < 1e-8 * big[0])
                p.x = 0.0;
            if (std::abs(p.y) < 1e-8 * big[1])
                p.y = 0.0;
            if (std::abs(p.z) < 1e-8 * big[2])
                p.z = 0.0;
            nMin = std::min(nMin, p.x);
            nMax = std::max(nMax, p.x);
            mMin = std::min({mMin, p.y, p.z});
            mMax = std::max({mMax, p.y, p.z});
        }
    // Compression to the right, moments upwards, both ranges about the section's size.
    const double H = nMax > nMin ? size / (nMax - nMin) : 1.0;
    const double F = mMax > mMin ? size / (mMax - mMin) : 1.0;
    const double x0 = g->getXOrigin(), y0 = g->getYOrigin();
    const MinMax& box = g->getMinMax();
    // An inverted box holds nothing yet, so the section's own right edge is used instead.
    const double right = box.xmax >= box.xmin ? std::max(box.xmax, hi.x) : hi.x;
    // Forces are plotted as -H·N, so the leftmost point lies at -H·nMax, and adding H·nMax puts it
    // a quarter of the size beyond what is already drawn. With size 1 and N from -1500 to 500, H =
    // 1/2000 and the reference moves a further 0.25.
    g->SetRef(right + size / 4.0 + H * nMax, (lo.y + hi.y) / 2.0);
    int family = 0;
    for (const auto& c : curves) {
        MyArrayNoCopy<Vec3d> pm, pq;
        for (const Vec3d& p : c) {
            pm.push(Vec3d(-H * p.x, F * p.y));
            pq.push(Vec3d(-H * p.x, F * p.z));
        }
        g->setMinMax(pm);
        g->setMinMax(pq);
        g->PolyLine(pm, layer, family == 0 ? 1 : 3, 1, nullptr);
        g->PolyLine(pq, layer, family == 0 ? 2 : 4, 1, nullptr);
        ++family;
    }
    // The applied loads go through the same scaling as the curves, so a marker's place relative to
    // them can be read directly; its colour matches the moment it stands for.
    g->Circle(-H * N, F * Mx, s * scale / 6.0, layer, 1);
    g->Circle(-H * N, F * My, s * scale / 6.0, layer, 2);
    // Negating N also swaps its limits: -1500 to 500 becomes -500 to 1500.
    MarvishGraphAaxisData ax = axisData(-nMax, -nMin, H, PI / 2.0, s);
    MarvishGraphAaxisData ay = axisData(mMin, mMax, F, -PI / 2.0, s);
    g->DrawAsse(0.0, 0.0, 0.0, layer, 1, &ax, 0);
    g->DrawAsse(0.0, 0.0, PI / 2.0, layer, 5, &ay, 0);
    // The reference found on entry is put back, since later drawing, DrawMcurv included, starts
    // from it.
    g->SetRef(x0, y0);
}

void Section::DrawMcurv(GraphicEngine* g, double angle, int n, const char* layer, int colour, double scale,
                        double N) {
    if (n < 2)
        return;
    MyArrayNoCopy<Vec3d> curve;
    Deform dY, dU;
    double mY = 0.0, mU = 0.0;
    MomentoCurvatura(curve, n, angle, N, &dY, &dU, &mY, &mU);
    // No line can be drawn through fewer than two points; returning here leaves the reference
    // untouched.
    if (curve.getCount() < 2)
        return;
    Vec3d lo, hi;
    getBBox(lo, hi);
    const double size = std::max(hi.x - lo.x, hi.y - lo.y);
    const double s = getEpsDimension();
    // Starting the limits at 0 keeps the origin, where the two axes cross, inside the diagram.
    double kMin = 0.0, kMax = 0.0, mMin = 0.0, mMax = 0.0;
    for (int i = 0; i < curve.getCount(); ++i) {
        kMin = std::min(kMin, curve[i].x);
        kMax = std::max(kMax, curve[i].x);
        mMin = std::min(mMin, curve[i].y);
        mMax = std::max(mMax, curve[i].y);
    }
    const double H = kMax > kMin ? size / (kMax - kMin) : 1.0;
    const double F = mMax > mMin ? size / (mMax - mMin) : 1.0;
    const double x0 = g->getXOrigin(), y0 = g->getYOrigin();
    const MinMax& box = g->getMinMax();
    const double right = box.xmax >= box.xmin ? std::max(box.xmax, hi.x) : hi.x;
    // Curvature is not mirrored, so the leftmost point is H·kMin; subtracting it leaves a gap of a
    // quarter of the size for negative curvatures too.
    g->SetRef(right + size / 4.0 - H * kMin, (lo.y + hi.y) / 2.0);
    MyArrayNoCopy<Vec3d> pts;
    for (int i = 0; i < curve.getCount(); ++i)
        pts.push(Vec3d(H * curve[i].x, F * curve[i].y));
    g->setMinMax(pts);
    g->PolyLine(pts, layer, colour, 0, nullptr);
    // The yield and ultimate states are marked with the curve's own scales, taking the curvature
    // from each plane's kx.
    g->Circle(H * dY.kx, F * mY, s * scale / 6.0, layer, 1);
    g->Circle(H * dU.kx, F * mU, s * scale / 6.0, layer, 2);
    MarvishGraphAaxisData ax = axisData(kMin, kMax, H, PI / 2.0, s);
    MarvishGraphAaxisData ay = axisData(mMin, mMax, F, -PI / 2.0, s);
    g->DrawAsse(0.0, 0.0, 0.0, layer, 1, &ax, 0);
    g->DrawAsse(0.0, 0.0, PI / 2.0, layer, 5, &ay, 0);
    g->SetRef(x0, y0);
}

} // namespace marvish
