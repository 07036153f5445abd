"""Reads the DXF files of FassotDxfSamples.cpp with ezdxf, audits them and checks the entities of
a 3-4-5 dimension (three LINEs, a TEXT "5" aligned bottom-centre, red) and of a leader (two
LINEs, a TEXT "(1.5, 2, 0)" aligned bottom-left, or bottom-right when flipped, blue).

Usage: fassot_dxf_check.py <sample program> <folder>
"""

import os
import subprocess
import sys

import ezdxf
from ezdxf.colors import aci2rgb
from ezdxf.enums import TextEntityAlignment as TA

program, folder = sys.argv[1], sys.argv[2]
os.makedirs(folder, exist_ok=True)
subprocess.run([program, folder], check=True)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def read(name, lines, text, alignment, colour):
    doc = ezdxf.readfile(os.path.join(folder, name))
    auditor = doc.audit()
    check(not auditor.has_errors, f"{name}: audit errors {[str(e) for e in auditor.errors]}")
    space = list(doc.modelspace())
    kinds = [e.dxftype() for e in space]
    check(kinds.count("LINE") == lines and kinds.count("TEXT") == 1 and len(kinds) == lines + 1,
          f"{name}: entities {kinds}")
    for e in space:
        rgb = tuple(aci2rgb(e.dxf.color)) if 0 < e.dxf.color < 256 else None
        check(rgb == colour, f"{name}: {e.dxftype()} colour {e.dxf.color} ({rgb})")
        if e.dxftype() == "TEXT":
            check(e.dxf.text == text, f"{name}: text {e.dxf.text!r}")
            check(e.get_placement()[0] == alignment, f"{name}: alignment {e.get_placement()[0]}")


# The objects' colours, red and blue, as the standard palette gives them back.
read("dimension.dxf", 3, "5", TA.BOTTOM_CENTER, (255, 0, 0))
read("leader.dxf", 2, "(1.5, 2, 0)", TA.BOTTOM_LEFT, (0, 0, 255))
read("leader_flipped.dxf", 2, "(1.5, 2, 0)", TA.BOTTOM_RIGHT, (0, 0, 255))

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
