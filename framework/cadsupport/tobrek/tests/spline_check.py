"""Recomputes every point written by tobrek_spline_dump with SciPy and compares them.

Interpolating, open: CubicSpline(t = 0..n, x, bc_type='natural') at t = i + j/density.
Interpolating, closed: CubicSpline(t = 0..n+1, x + [x0], bc_type='periodic'), n + 1 pieces.
Approximating: BSpline(knots 0,0,0,1,...,n-1,n-1,n-1, control points, k=2) at
v = i (n-1)/(res-1) for i < res - 1; the last point is the last control point.
The dump is single precision: 1e-5 relative (absolute below 1)."""

import subprocess
import sys

import numpy as np
from scipy.interpolate import BSpline, CubicSpline


def cases(text):
    block = None
    for line in text.splitlines():
        parts = line.split()
        if parts[0] == "case":
            block = {"interpolate": parts[1] == "1", "closed": parts[2] == "1",
                     "density": int(parts[3]), "c": [], "p": []}
        elif parts[0] in ("c", "p"):
            block[parts[0]].append([float(v) for v in parts[1:]])
        elif parts[0] == "end":
            yield block
        else:
            raise SystemExit("unexpected line: " + line)


def reference(case):
    c = np.array(case["c"])
    n = len(c) - 1
    d = case["density"]
    if case["interpolate"]:
        if case["closed"]:
            spline = CubicSpline(np.arange(n + 2), np.vstack([c, c[:1]]), bc_type="periodic")
            pieces = n + 1
        else:
            spline = CubicSpline(np.arange(n + 1), c, bc_type="natural")
            pieces = n
        t = [0.0] + [i + j / d for i in range(pieces) for j in range(1, d + 1)]
        return spline(np.array(t))
    res = 5 * d if d > 0 else 5 * len(c)
    knots = [0, 0, 0] + list(range(1, n - 1)) + [n - 1, n - 1, n - 1]
    spline = BSpline(np.array(knots, dtype=float), c, 2)
    v = [i * (n - 1) / (res - 1) for i in range(res - 1)]
    return np.vstack([spline(np.array(v)), c[-1:]])


def main():
    text = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures = 0
    count = 0
    for case in cases(text):
        count += 1
        got = np.array(case["p"])
        want = reference(case)
        label = "%s %s, %d points, density %d" % (
            "interpolating" if case["interpolate"] else "approximating",
            "closed" if case["closed"] else "open", len(case["c"]), case["density"])
        if got.shape != want.shape:
            print("FAIL %s: %s points, SciPy %s" % (label, got.shape, want.shape))
            failures += 1
            continue
        error = np.abs(got - want) / np.maximum(1.0, np.abs(want))
        worst = error.max()
        print("%s %s: %d points, worst relative difference %.2e" % (
            "ok  " if worst <= 1e-5 else "FAIL", label, len(got), worst))
        failures += worst > 1e-5
    if count != 10:
        print("FAIL: %d cases instead of 10" % count)
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
