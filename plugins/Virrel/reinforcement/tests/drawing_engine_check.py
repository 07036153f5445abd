"""Reads the test drawing of the reinforcement drawing engine (TestDrawing.cpp) back from its DXF
file with ezdxf: the auditor must report no error and fix nothing, and the entities must be the
ones the drawing calls make, layer by layer in the order the engine numbered the layer names,
each in the colour of its pen. The entity kinds, in order, must also be those that the scene
canvas made of the same drawing (one kind per line in the second file).

The expected values are worked out by hand from the drawing calls (see the comments), not taken
from the writer's output. The file holds numbers to 6 significant digits (the writer's "%g"), so
coordinates are compared within 1e-6 where the hand values have few digits, 1e-5 otherwise.

Usage: drawing_engine_check.py <drawing.dxf> <scene kinds file>
"""

import math
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment as TA

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def close(a, b, tol=1e-6):
    return len(a) == len(b) and all(abs(x - y) <= tol for x, y in zip(a, b))


def xy(v):
    return (v[0], v[1])


R45 = 0.1 / math.sqrt(2.0)  # half a tick (0.2) or half a splice mark (0.2) at 45 degrees

# Layer numbers in order of first use and the ACI colour of each layer's pen.
LAYERS = [
    ("1", 5),  # pen 3 "ferriparatia": the bar, its hooks, labels and splice mark
    ("2", 0),  # pen 2 "quote": the dimension chain
    ("3", 1),  # pen 6 "staffesez": the dashed line
    ("4", 5),  # pen 7 "ferrisez": the circle
    ("5", 0),  # pen 11 "solver_txt_materiali": the framed text
]
COLOURS = dict(LAYERS)

# Entity kinds per layer.
COUNTS = {
    # the bar polyline; two hooks and one splice mark; four segment labels and the main label
    "1": {"POLYLINE": 1, "LINE": 3, "TEXT": 5},
    # two dimensions, each a line, two ticks and a text
    "2": {"LINE": 6, "TEXT": 2},
    # length 5, gap 0.5, dash 1: period 1.5, rest 5 - 3 x 1.5 = 0.5, so five pieces
    "3": {"LINE": 5},
    "4": {"CIRCLE": 1},
    "5": {"TEXT": 1, "POLYLINE": 1},
}

# The dashed line from (-0.5, 2.6) to (4.5, 2.6): a first dash of 0.5 / 2, then dashes of 1
# separated by 0.5, and the end piece from the last full dash to the end.
DASHES = [((-0.5, 2.6), (-0.25, 2.6)), ((0.25, 2.6), (1.25, 2.6)), ((1.75, 2.6), (2.75, 2.6)),
          ((3.25, 2.6), (4.25, 2.6)), ((4.25, 2.6), (4.5, 2.6))]

# Texts: insertion point, height, rotation in degrees, alignment.
TEXTS = {
    # Left leg (0, 2)-(0, 0): folded angle 90, up = (-1, 0). At offset 0.1 the 0.2 text would
    # cross the leg, so it is pushed to x = 0.3, where its top (0.1, 1) is inside the U; it goes
    # out: outward normal (-1, 0), which agrees with up, so x = -0.1.
    "2.00": ((-0.1, 1.0), 0.2, 90.0, TA.BOTTOM_CENTER),
    # The bottom, the longest segment: its label above it at the offset (no outside rule).
    "4.00": ((2.0, 0.1), 0.2, 0.0, TA.BOTTOM_CENTER),
    # Main label below the bottom: at -0.1 the 0.25 text would cross the bar, so -0.35.
    "5\u00d816 L=8.00": ((2.0, -0.35), 0.25, 0.0, TA.BOTTOM_CENTER),
    # The dimensions (4, -1)-(1, -1) and (1, -1)-(0, -1) read at 0 degrees (pi folded), their
    # texts 0.1 above the middles.
    "3.00": ((2.5, -0.9), 0.2, 0.0, TA.BOTTOM_CENTER),
    "1.00 dimension": ((0.5, -0.9), 0.2, 0.0, TA.BOTTOM_CENTER),
    "Acciaio: B450C": ((6.0, 0.0), 0.2, 0.0, TA.BOTTOM_LEFT),
}
# Right leg, two pieces of 1 (4, 0)-(4, 1)-(4, 2): up = (-1, 0) points into the U, outward
# (1, 0) against it, so each label is pushed out by offset + height: x = 4.3.
RIGHT_LEG = [(4.3, 0.5), (4.3, 1.5)]


def check_file(path, scene_kinds):
    doc = ezdxf.readfile(path)
    check(doc.dxfversion == "AC1009", f"version {doc.dxfversion}")
    check(doc.encoding == "cp1252", f"encoding {doc.encoding}")
    auditor = doc.audit()
    for error in auditor.errors:
        failures.append(f"auditor error {error.code}: {error.message}")
    for fix in auditor.fixes:
        failures.append(f"auditor fix {fix.code}: {fix.message}")

    msp = doc.modelspace()
    entities = list(msp)

    # One code path: the same kinds in the same order as the scene canvas.
    kinds = [e.dxftype() for e in entities]
    check(kinds == scene_kinds, f"DXF kinds {kinds} differ from the scene's {scene_kinds}")
    for kind in ("LINE", "POLYLINE", "CIRCLE", "TEXT"):
        check(kinds.count(kind) == scene_kinds.count(kind),
              f"{kinds.count(kind)} {kind} in the file, {scene_kinds.count(kind)} on the scene")

    # Layers in order of first use, counts per layer and kind, the pen colour of every entity.
    first_use = []
    for e in entities:
        if e.dxf.layer not in first_use:
            first_use.append(e.dxf.layer)
    check(first_use == [name for name, _ in LAYERS], f"layers in order of use {first_use}")
    for name, expected in COUNTS.items():
        got = {}
        for e in entities:
            if e.dxf.layer == name:
                got[e.dxftype()] = got.get(e.dxftype(), 0) + 1
        check(got == expected, f"layer {name}: {got}, expected {expected}")
    for e in entities:
        check(e.dxf.color == COLOURS.get(e.dxf.layer), f"{e.dxftype()} on layer {e.dxf.layer}: colour {e.dxf.color}")
        if e.dxftype() == "POLYLINE":
            check(all(v.dxf.layer == e.dxf.layer for v in e.vertices), "vertex layers")

    # The bar line and the hooks, which turn inward at both ends (left of the direction of
    # travel: +x going down the left leg, -x going up the right one).
    polylines = list(msp.query("POLYLINE"))
    if len(polylines) == 2:
        bar = [xy(p) for p in polylines[0].points()]
        check(all(close(p, q) for p, q in zip(bar, [(0, 2), (0, 0), (4, 0), (4, 1), (4, 2)])) and len(bar) == 5,
              f"bar {bar}")
        frame = [xy(p) for p in polylines[1].points()]
        # 14 characters x 0.2 wide, 0.2 tall, closed by repeating the first corner.
        expected = [(6, 0), (8.8, 0), (8.8, 0.2), (6, 0.2), (6, 0)]
        check(len(frame) == 5 and all(close(p, q) for p, q in zip(frame, expected)), f"text frame {frame}")

    bar_lines = [e for e in msp.query("LINE") if e.dxf.layer == "1"]
    if len(bar_lines) == 3:
        start, end, splice = bar_lines
        check(close(xy(start.dxf.start), (0, 2)) and close(xy(start.dxf.end), (0.3, 2)),
              f"start hook {start.dxf.start} {start.dxf.end}")
        check(close(xy(end.dxf.start), (4, 2)) and close(xy(end.dxf.end), (3.7, 2)),
              f"end hook {end.dxf.start} {end.dxf.end}")
        # At (4, 1), where the right leg runs straight on: the bar direction (0, 1) turned by -45.
        check(close(xy(splice.dxf.start), (4 - R45, 1 - R45), 1e-5) and
              close(xy(splice.dxf.end), (4 + R45, 1 + R45), 1e-5),
              f"splice mark {splice.dxf.start} {splice.dxf.end}")

    dashes = [e for e in msp.query("LINE") if e.dxf.layer == "3"]
    got = [(xy(e.dxf.start), xy(e.dxf.end)) for e in dashes]
    check(len(got) == len(DASHES) and all(close(a, c) and close(b, d) for (a, b), (c, d) in zip(got, DASHES)),
          f"dash pieces {got}")

    dimension_lines = [e for e in msp.query("LINE") if e.dxf.layer == "2"]
    if len(dimension_lines) == 6:
        check(close(xy(dimension_lines[0].dxf.start), (4, -1)) and close(xy(dimension_lines[0].dxf.end), (1, -1)),
              "first dimension line")
        check(close(xy(dimension_lines[3].dxf.start), (1, -1)) and close(xy(dimension_lines[3].dxf.end), (0, -1)),
              "second dimension line")
        # Ticks: phi = 0 - pi/4, from p + (sin phi, -cos phi) x 0.1 to p - (...) x 0.1.
        for index, x in ((1, 4), (2, 1), (4, 1), (5, 0)):
            tick = dimension_lines[index]
            check(close(xy(tick.dxf.start), (x - R45, -1 - R45), 1e-5) and
                  close(xy(tick.dxf.end), (x + R45, -1 + R45), 1e-5),
                  f"tick {index}: {tick.dxf.start} {tick.dxf.end}")

    circles = list(msp.query("CIRCLE"))
    if circles:
        check(close(xy(circles[0].dxf.center), (2, 1.2)), f"circle centre {circles[0].dxf.center}")
        check(abs(circles[0].dxf.radius - 0.25) <= 1e-6, f"circle radius {circles[0].dxf.radius}")

    right_leg = list(RIGHT_LEG)
    seen = set()
    for e in msp.query("TEXT"):
        text = e.dxf.text
        key = text
        if text == "1.00":
            if e.dxf.layer == "2":
                key = "1.00 dimension"
            else:
                position = xy(e.dxf.insert)
                matched = [p for p in right_leg if close(position, p)]
                check(matched and e.dxf.rotation == 90 and abs(e.dxf.height - 0.2) < 1e-9,
                      f"right leg label at {position}, rotation {e.dxf.rotation}")
                for p in matched:
                    right_leg.remove(p)
                continue
        if key not in TEXTS:
            failures.append(f"unexpected text {text!r} on layer {e.dxf.layer}")
            continue
        seen.add(key)
        insert, height, rotation, alignment = TEXTS[key]
        check(close(xy(e.dxf.insert), insert), f"{key!r}: insert {e.dxf.insert}")
        check(abs(e.dxf.height - height) < 1e-9, f"{key!r}: height {e.dxf.height}")
        check(abs(e.dxf.rotation - rotation) <= 1e-6, f"{key!r}: rotation {e.dxf.rotation}")
        check(e.get_align_enum() == alignment, f"{key!r}: alignment {e.get_align_enum()}")
    check(seen == set(TEXTS), f"missing texts {sorted(set(TEXTS) - seen)}")
    check(not right_leg, f"right leg labels missing at {right_leg}")
    # The diameter sign comes back as U+00D8 from the file's code page.
    check(any("\u00d816 L=" in e.dxf.text for e in msp.query("TEXT")), "no text holds \u00d816 L=")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[2], encoding="ascii") as f:
        scene_kinds = [line.strip() for line in f if line.strip()]
    check_file(sys.argv[1], scene_kinds)
    if failures:
        print("\n".join(failures))
        print(f"drawing_engine_check: {len(failures)} mismatches")
        sys.exit(1)
    print(f"ezdxf {ezdxf.__version__}: the engine's drawing reads back as drawn, "
          f"{len(scene_kinds)} entities as on the scene")


if __name__ == "__main__":
    main()
