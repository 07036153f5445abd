"""Prints the texts of a reinforcement sheet exported as DXF, as ezdxf reads them, one per line
and sorted: the bar schedule (marks, counts, diameters, lengths), the cuts and the legend. Two
sheets of the same bars print the same lines. The auditor must find no error.

Usage: sheet_texts.py <sheet.dxf>
"""

import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
if auditor.errors:
    for error in auditor.errors:
        print(f"auditor error {error.code}: {error.message}", file=sys.stderr)
    sys.exit(1)
texts = sorted(e.dxf.text for e in doc.modelspace() if e.dxftype() == "TEXT")
if not texts:
    print("no text in the sheet", file=sys.stderr)
    sys.exit(1)
for text in texts:
    print(text)
