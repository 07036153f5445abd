"""Reads the sample DXF drawings with ezdxf, runs its auditor and compares what ezdxf finds with
the drawing that DxfSamples.cpp makes: entity kinds and counts, layers, colours, coordinates,
radii, text rotations and alignments, and texts in and outside the file's code page.

The expected values below are worked out by hand from the drawing calls (translations added,
text directions from the two points), not taken from the writer's output.

Usage: dxf_check.py <sample program> <folder>
"""

import math
import os
import subprocess
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment as TA

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def close(a, b, tol=1e-6):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


def same_angle(a, b, tol=1e-4):
    return abs(math.remainder(a - b, 360.0)) <= tol


BYLAYER = 256

LINES = [
    # layer, colour, start, end
    ("0", BYLAYER, (0, 0, 0), (100, 50, 0)),
    ("3", 1, (-10, 5, 0), (10, -5, 2.5)),
]
CIRCLES = [
    # layer, colour, centre, radius: the first is drawn at (0, 0, 0) under a translation by
    # (1000, 2000, 0), which moves the centre and leaves the radius alone.
    ("3", 1, (1000, 2000, 0), 250),
    ("0", BYLAYER, (5, 5, 0), 0.5),
]
POLYLINES = [
    ("0", BYLAYER, [(1000, 2000, 0), (1100, 2000, 0), (1100, 2050, 0), (1000, 2050, 0)]),
]
# The text alignment names of the drawing entities (0..8) and what DXF readers call them.
ALIGNMENTS = [
    TA.BOTTOM_LEFT,    # 0 left bottom
    TA.BOTTOM_CENTER,  # 1 centre bottom
    TA.BOTTOM_RIGHT,   # 2 right bottom
    TA.MIDDLE_LEFT,    # 3 left centre
    TA.MIDDLE_CENTER,  # 4 centre centre
    TA.MIDDLE_RIGHT,   # 5 right centre
    TA.TOP_LEFT,       # 6 left top
    TA.TOP_CENTER,     # 7 centre top
    TA.TOP_RIGHT,      # 8 right top
    TA.LEFT,           # 9, not an alignment: the baseline at the left
]
TEXTS = {
    # text: layer, colour, insertion point, height, rotation in degrees, alignment
    **{f"A{a}": ("3", 1, (20 * a, -100, 0), 2.5, 0, ALIGNMENTS[a]) for a in range(10)},
    # Between (0, 0) and (0, 10): the midpoint, running up the y axis.
    "up": ("0", BYLAYER, (0, 5, 0), 1.5, 90, TA.BOTTOM_CENTER),
    "diagonal": ("0", BYLAYER, (5, 5, 0), 1.5, 45, TA.BOTTOM_CENTER),
    "back": ("0", BYLAYER, (5, 0, 0), 1.5, 180, TA.BOTTOM_CENTER),
    "thirty": ("0", BYLAYER, (0, -50, 0), 1, 30, TA.BOTTOM_LEFT),
    "\u00d8 20": ("0", BYLAYER, (0, -200, 0), 2.5, 0, TA.BOTTOM_LEFT),
    "90\u00b0": ("0", BYLAYER, (0, -210, 0), 2.5, 0, TA.BOTTOM_LEFT),
    "\u03a9 \u2264 5": ("0", BYLAYER, (0, -220, 0), 2.5, 0, TA.BOTTOM_LEFT),
    "pi\u00f9 \u20ac": ("0", BYLAYER, (0, -230, 0), 2.5, 0, TA.BOTTOM_LEFT),
}


def check_entities(path):
    doc = ezdxf.readfile(path)
    check(doc.dxfversion == "AC1009", f"version {doc.dxfversion}")
    check(doc.encoding == "cp1252", f"encoding {doc.encoding}")

    auditor = doc.audit()
    for error in auditor.errors:
        failures.append(f"auditor error {error.code}: {error.message}")
    for fix in auditor.fixes:
        print(f"auditor fix {fix.code}: {fix.message}")

    msp = doc.modelspace()
    kinds = sorted({e.dxftype() for e in msp})
    check(kinds == ["CIRCLE", "LINE", "POLYLINE", "TEXT"], f"entity kinds {kinds}")
    check({e.dxf.layer for e in msp} == {"0", "3"}, f"layers {sorted({e.dxf.layer for e in msp})}")

    lines = list(msp.query("LINE"))
    check(len(lines) == len(LINES), f"{len(lines)} lines")
    for e, (layer, colour, start, end) in zip(lines, LINES):
        check(e.dxf.layer == layer and e.dxf.color == colour, f"line layer/colour {e.dxf.layer} {e.dxf.color}")
        check(close(e.dxf.start, start) and close(e.dxf.end, end), f"line {e.dxf.start} {e.dxf.end}")

    circles = list(msp.query("CIRCLE"))
    check(len(circles) == len(CIRCLES), f"{len(circles)} circles")
    for e, (layer, colour, centre, radius) in zip(circles, CIRCLES):
        check(e.dxf.layer == layer and e.dxf.color == colour, f"circle layer/colour {e.dxf.layer} {e.dxf.color}")
        check(close(e.dxf.center, centre), f"circle centre {e.dxf.center}")
        check(abs(e.dxf.radius - radius) < 1e-9, f"circle radius {e.dxf.radius}")

    polylines = list(msp.query("POLYLINE"))
    check(len(polylines) == len(POLYLINES), f"{len(polylines)} polylines")
    for e, (layer, colour, points) in zip(polylines, POLYLINES):
        check(e.dxf.layer == layer and e.dxf.color == colour, f"polyline layer/colour {e.dxf.layer} {e.dxf.color}")
        check(e.get_mode() == "AcDb2dPolyline", f"polyline mode {e.get_mode()}")
        check(not e.is_closed, "polyline is closed")
        got = list(e.points())
        check(len(got) == len(points) and all(close(p, q) for p, q in zip(got, points)), f"polyline {got}")
        check(all(v.dxf.layer == layer for v in e.vertices), "vertex layers")

    texts = list(msp.query("TEXT"))
    check(len(texts) == len(TEXTS), f"{len(texts)} texts")
    seen = set()
    for e in texts:
        text = ezdxf.decode_dxf_unicode(e.dxf.text)
        seen.add(text)
        if text not in TEXTS:
            failures.append(f"unexpected text {text!r} (raw {e.dxf.text!r})")
            continue
        layer, colour, insert, height, rotation, alignment = TEXTS[text]
        where = f"text {text!r}"
        check(e.dxf.layer == layer and e.dxf.color == colour, f"{where}: layer/colour {e.dxf.layer} {e.dxf.color}")
        check(close(e.dxf.insert, insert, 1e-5), f"{where}: insert {e.dxf.insert}")
        check(abs(e.dxf.height - height) < 1e-9, f"{where}: height {e.dxf.height}")
        check(same_angle(e.dxf.rotation, rotation), f"{where}: rotation {e.dxf.rotation}")
        check(e.get_align_enum() == alignment, f"{where}: alignment {e.get_align_enum()}")
        check(close(e.dxf.align_point, insert, 1e-5), f"{where}: alignment point {e.dxf.align_point}")
    check(seen == set(TEXTS), f"missing texts {sorted(set(TEXTS) - seen)}")


# The osgText alignment names as the DXF TEXT's groups 72 (0 left, 1 centre, 2 right) and 73
# (0 baseline, 1 bottom, 2 middle, 3 top).
SCREEN_HORIZONTAL = {"LEFT": 0, "CENTER": 1, "RIGHT": 2}
SCREEN_VERTICAL = {"BASE_LINE": 0, "BOTTOM": 1, "CENTER": 2, "TOP": 3}


def screen_placement(name):
    horizontal, _, vertical = name.partition("_")
    if horizontal not in SCREEN_HORIZONTAL or vertical not in SCREEN_VERTICAL:
        return None
    return SCREEN_HORIZONTAL[horizontal], SCREEN_VERTICAL[vertical]


def check_screen_alignments(dxf_path, screen_path):
    """Each text of the alignment row sits on screen as the DXF reader places it."""
    msp = ezdxf.readfile(dxf_path).modelspace()
    in_dxf = {ezdxf.decode_dxf_unicode(e.dxf.text): (e.dxf.halign, e.dxf.valign) for e in msp.query("TEXT")}
    rows = 0
    with open(screen_path, encoding="ascii") as f:
        for line in f:
            text, name = line.split()
            rows += 1
            check(text in in_dxf, f"screen text {text} is not in the DXF")
            if text in in_dxf:
                check(screen_placement(name) == in_dxf[text],
                      f"{text}: on screen {name}, in the DXF 72/73 = {in_dxf[text]}")
    check(rows == 10, f"{rows} screen alignments")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    subprocess.run([program, folder], check=True)
    check_entities(os.path.join(folder, "entities.dxf"))
    check_screen_alignments(os.path.join(folder, "entities.dxf"), os.path.join(folder, "screen_alignments.txt"))
    if failures:
        print("\n".join(failures))
        print(f"dxf_check: {len(failures)} mismatches")
        sys.exit(1)
    print(f"ezdxf {ezdxf.__version__}: the sample drawing reads back as drawn")


if __name__ == "__main__":
    main()
