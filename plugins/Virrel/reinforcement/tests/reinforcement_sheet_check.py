"""Reads the reinforcement sheet that the drawing tool exported back with ezdxf: the auditor must
report no error and fix nothing; the legend, the first cut and the beam cut must be there, and a
bar text with its diameter and length; the layers must be "0" and the numbers the drawing engine
gave its layer names, numbered 1, 2, 3, ... in the order of their first entity; every entity of a
layer must have one colour, the ACI colour of that layer's pen (0, 1 or 5 in the default pen
table); and the entity kinds, in order, must be those of the scene canvas for the same drawing
(one kind per line in the second file).

Usage: reinforcement_sheet_check.py <sheet.dxf> <scene kinds file>
       reinforcement_sheet_check.py <sheet.dxf> - [texts ...]
The second form (a sheet drawn in the running program) compares no scene and checks the texts
given instead of the fixture's.
"""

import re
import sys

import ezdxf

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


# The pen colours of the default pen table.
PEN_COLOURS = {0, 1, 5}


FIXTURE_TEXTS = ("Materiali:", "Calcestruzzo: C25/30", "Acciaio: B450C", "Sezione A", "Sezione Trave")


def check_file(path, scene_kinds, expected_texts):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    for error in auditor.errors:
        failures.append(f"auditor error {error.code}: {error.message}")
    for fix in auditor.fixes:
        failures.append(f"auditor fix {fix.code}: {fix.message}")
    msp = doc.modelspace()
    entities = list(msp)
    kinds = [e.dxftype() for e in entities]
    if scene_kinds is not None:
        check(kinds == scene_kinds,
              f"entity kinds differ from the scene: {len(kinds)} in the file, {len(scene_kinds)} on the scene")
        for kind in ("LINE", "POLYLINE", "CIRCLE", "TEXT"):
            check(kinds.count(kind) == scene_kinds.count(kind),
                  f"{kind}: {kinds.count(kind)} in the file, {scene_kinds.count(kind)} on the scene")

    texts = [e.dxf.text for e in msp.query("TEXT")]
    for expected in expected_texts:
        check(expected in texts, f"missing text {expected!r}")
    check(any(re.search("\u00d8[0-9]+.* L=", t) for t in texts), "no text holds \u00d8<diameter> ... L=")

    order = []
    colours = {}
    for e in entities:
        layer = e.dxf.layer
        if layer != "0" and layer not in order:
            order.append(layer)
        colours.setdefault(layer, set()).add(e.dxf.color)
    check(order == [str(i) for i in range(1, len(order) + 1)], f"layers in order of first use: {order}")
    check(len(order) >= 5, f"only {len(order)} numbered layers")
    for layer, used in colours.items():
        check(len(used) == 1, f"layer {layer}: colours {sorted(used)}")
        check(used <= PEN_COLOURS, f"layer {layer}: colours {sorted(used)} not pen colours")
    return len(entities), len(order)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    if sys.argv[2] == "-":
        scene_kinds = None
        expected_texts = sys.argv[3:]
    else:
        with open(sys.argv[2], encoding="ascii") as f:
            scene_kinds = [line.strip() for line in f if line.strip()]
        expected_texts = FIXTURE_TEXTS
    count, layers = check_file(sys.argv[1], scene_kinds, expected_texts)
    if failures:
        print("\n".join(failures))
        print(f"reinforcement_sheet_check: {len(failures)} mismatches")
        sys.exit(1)
    print(f"ezdxf {ezdxf.__version__}: the sheet reads back clean, {count} entities on {layers} layers "
          f"and layer 0" + (", as on the scene" if scene_kinds is not None else ""))


if __name__ == "__main__":
    main()
