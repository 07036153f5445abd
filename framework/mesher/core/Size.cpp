/*
 * Computes the element size wanted at a point and the stretch transform there. H takes the
 * strongest reduction among the density points and combines it with the base size and the hook's
 * value as the mode says. setup_stretch normalises what get_stretching delivers into the shared
 * stretch variables. A nonzero override of the function code goes before the context's code in
 * both paths.
 */
#include "framework/mesher/core/Size.h"

#include "framework/mesher/language/Output.h"

#include <algorithm>
#include <cmath>

namespace omrik {

double H(double x, double y) {
    const Context& c = *context();
    const double base = hmult() * c.glob_h;
    double f = 1.0;
    for (const DensityPoint* p = density_points; p; p = p->next) {
        double far = p->r_far, near = p->r_near;
        if (p->flags & 1) {
            far *= base;
            near *= base;
        }
        const double d2 = (x - p->x) * (x - p->x) + (y - p->y) * (y - p->y);
        double g = 1.0;
        if (d2 < far * far) {
            g = p->factor;
            if (!(near * near >= d2)) {
                // Blends linearly from the factor at near to 1 at far: factor 0.05, near 0.2, far
                // 4 and distance 2.1 give t = 0.5 and g = 0.525.
                const double t = (std::sqrt(d2) - near) / (far - near);
                g = (1.0 - t) * g + t;
            }
        }
        f = std::min(f, g);
    }
    double u = 1.0;
    std::int32_t m = c.hmode;
    const std::int32_t code = hfunc_override() ? hfunc_override() : c.hfunc;
    // The hook may also replace the mode through m, so the switch must come after it.
    if (code > 0 && c.h_hook)
        u = reinterpret_cast<SizeHook>(c.h_hook)(x, y, code, &m);
    switch (m) {
    case -7:
        return u;
    case -6:
        return u * f;
    case -5:
        return u * base;
    case 0:
        return f * base;
    default:
        return f * base * u;
    }
}

void get_stretching(double x, double y, double* c, double* s) {
    const Context& context_now = *context();
    const std::int32_t code = hfunc_override() ? hfunc_override() : context_now.hfunc;
    if (!context_now.stretch_hook) {
        NumericLocale guard;
        out("get_stretching: *ERROR*, no stretching function defined\n");
        return;
    }
    reinterpret_cast<StretchHook>(context_now.stretch_hook)(x, y, code, c, s);
}

void setup_stretch(double x, double y) {
    if (!context()->stretch) {
        stretch_cos = 1.0;
        stretch_sin = 0.0;
        stretch_factor = 1.0;
        return;
    }
    // Seeded with the current direction because get_stretching leaves both values untouched when
    // no hook is set.
    double c = stretch_cos, s = stretch_sin;
    get_stretching(x, y, &c, &s);
    const double k = std::sqrt(s * s + c * c);
    if (k > 0.0) {
        stretch_sin = s / k;
        stretch_cos = c / k;
        stretch_factor = k;
    }
}

} // namespace omrik
