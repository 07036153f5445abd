"""Reads a reinforcement sheet back with ezdxf and checks that it draws the section the design
checked: in the first circular cut the bars' centres stand the design's cover inside the outline
(measured against the drawn outline, so the cut's scale cancels); in the elevation the two bar
runs stand the design's cover inside both faces and run the wall's length less twice the cover;
and the stirrups counted in the texts, "(N=k)", are the stirrup lines drawn, each zone's lines
never further apart than its spacing.

Usage: reinforcement_cover_check.py <sheet.dxf> <diameter m> <wall length m> <cover m>
           <elevation bars layer> <elevation stirrups layer> <cut bars layer> <cut outline layer>
The layers are the numbers the drawing engine gave them. Exit status 1 on any failure.
"""

import math
import re
import sys

import ezdxf

TOL = 5e-4  # m: half a millimetre
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def points_of(entity):
    if entity.dxftype() == "LWPOLYLINE":
        return [(p[0], p[1]) for p in entity.get_points("xy")]
    return [(v.dxf.location.x, v.dxf.location.y) for v in entity.vertices]


def main():
    path, diameter, length, cover = sys.argv[1], *map(float, sys.argv[2:5])
    bars_layer, stirrups_layer, cut_bars_layer, outline_layer = sys.argv[5:9]
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()

    # The first circular cut: an outline polygon whose vertices all lie on one circle, and the bar
    # circles inside it.
    outlines = []
    for e in msp.query("POLYLINE LWPOLYLINE"):
        if e.dxf.layer != outline_layer:
            continue
        pts = points_of(e)
        if len(pts) > 1 and math.dist(pts[0], pts[-1]) < 1e-12:
            pts = pts[:-1]  # closed by repeating its first vertex
        if len(pts) < 32:
            continue
        cx = sum(p[0] for p in pts) / len(pts)
        cy = sum(p[1] for p in pts) / len(pts)
        radii = [math.hypot(p[0] - cx, p[1] - cy) for p in pts]
        if max(radii) - min(radii) < 1e-3 * max(radii):  # the file keeps a few decimals
            outlines.append((cx, cy, sum(radii) / len(radii)))
    check(outlines, "no circular cut outline on layer " + outline_layer)
    if outlines:
        cx, cy, r = outlines[0]
        circles = [c for c in msp.query("CIRCLE") if c.dxf.layer == cut_bars_layer and
                   math.hypot(c.dxf.center.x - cx, c.dxf.center.y - cy) < r]
        check(circles, "no bar circles inside the first cut")
        scale = (diameter / 2.0) / r  # m of the pile per drawn unit
        for c in circles:
            inside = (r - math.hypot(c.dxf.center.x - cx, c.dxf.center.y - cy)) * scale
            check(abs(inside - cover) <= TOL,
                  f"cut bar {inside * 1000:.2f} mm inside the outline, the design's cover is {cover * 1000:.2f} mm")

    # The elevation: its stirrups are the horizontal lines of their layer, all across the pile and
    # centred on its axis; its bar runs are the long vertical segments between their ends (the
    # bar schedule beside it draws the same runs again, away from the pile).
    stirrups = [e for e in msp.query("LINE") if e.dxf.layer == stirrups_layer and
                abs(e.dxf.start.y - e.dxf.end.y) < 1e-9]
    check(stirrups, "no stirrup line in the elevation")
    if stirrups:
        x0 = min(min(e.dxf.start.x, e.dxf.end.x) for e in stirrups)
        x1 = max(max(e.dxf.start.x, e.dxf.end.x) for e in stirrups)
        verticals = []
        for e in msp.query("POLYLINE LWPOLYLINE"):
            if e.dxf.layer != bars_layer:
                continue
            pts = points_of(e)
            for a, b in zip(pts, pts[1:]):
                if abs(a[0] - b[0]) < 1e-9 and abs(a[1] - b[1]) > 0.5 * length and x0 < a[0] < x1:
                    verticals.append((a[0], min(a[1], b[1]), max(a[1], b[1])))
        check(len(verticals) == 2, f"{len(verticals)} long vertical bar runs inside the elevation")
        if len(verticals) == 2:
            left, right = sorted(v[0] for v in verticals)
            check(abs((right - left) - (diameter - 2.0 * cover)) <= TOL,
                  f"the bar runs {right - left:.5f} m apart, the design's {diameter - 2.0 * cover:.5f}")
            check(abs((left + right) / 2.0 - (x0 + x1) / 2.0) <= TOL, "the bar runs off the pile axis")
            for x, bottom, top in verticals:
                check(abs((top - bottom) - (length - 2.0 * cover)) <= TOL,
                      f"a bar run {top - bottom:.5f} m long, the wall less twice the cover is "
                      f"{length - 2.0 * cover:.5f}")
        levels = sorted(e.dxf.start.y for e in stirrups)
        counted, widest = 0, 0.0
        for t in msp.query("TEXT MTEXT"):
            text = t.dxf.text if t.dxftype() == "TEXT" else t.text
            m = re.search(r"/(\d+(?:\.\d+)?)\s*\(N=(\d+)\)", text)
            if m:
                counted += int(m.group(2))
                widest = max(widest, float(m.group(1)) / 100.0)  # cm -> m
        check(counted > 0, "no stirrup text (N=...)")
        check(len(levels) == counted, f"{len(levels)} stirrup lines drawn, the texts count {counted}")
        gaps = [b - a for a, b in zip(levels, levels[1:])]
        check(not gaps or max(gaps) <= widest + 1e-9,
              f"stirrups drawn {max(gaps) if gaps else 0:.5f} m apart, the spacing is {widest:.5f}")

    if failures:
        print("\n".join(failures))
        return 1
    print(f"{path}: the section and the elevation draw the design's cover; stirrups as counted")
    return 0


if __name__ == "__main__":
    sys.exit(main())
