"""Checks the slip-circle slicing and the simplified Bishop method against outside references.

Usage: check_slope_stability.py <probe executable>

- Weight: the probe's total slice weight of a circle equals the unit weight times the area of
  the circle's part below the ground, found here by shapely on a 10,000-gon of the circle.
- Bishop: from the probe's slices (W, alpha, l, u, c, phi), the simplified Bishop method as the
  textbooks write it (e.g. Craig, Soil Mechanics):
      F = sum[(c b + (W - u b) tan phi) / m_alpha] / sum[W sin alpha],
      m_alpha = cos alpha (1 + tan alpha tan phi / F),  b = l cos alpha,
  iterated from F = 1 until two values differ by 0.005 or less. The solver takes |alpha| in
  m_alpha; the script computes both forms: the solver must match the |alpha| form, and on a
  circle whose slices all have alpha >= 0 the two forms must agree.
"""
import json
import math
import subprocess
import sys

try:
    import numpy as np
    from shapely.geometry import Polygon
except ImportError:
    sys.exit("FAIL: numpy or shapely is missing (Debian packages python3-numpy, python3-shapely)")


def circle_polygon(cx, cy, r, n=10000):
    t = np.linspace(0.0, 2.0 * math.pi, n, endpoint=False)
    return Polygon(np.column_stack((cx + r * np.cos(t), cy + r * np.sin(t))))


def bishop(slices, L, signed_alpha):
    W = np.array([s["W"] for s in slices])
    a = np.array([s["alpha"] for s in slices])
    l = np.array([s["l"] for s in slices])
    u = np.array([s["u"] for s in slices])
    c = np.array([s["c"] for s in slices])
    tphi = np.tan(np.array([s["phi"] for s in slices]))
    b = l * np.cos(a)
    ta = np.tan(a) if signed_alpha else np.tan(np.abs(a))
    driving = np.sum(W * np.sin(a))
    F, passes = 1.0, 0
    while True:
        m = np.cos(a) * (1.0 + ta * tphi / F)
        X = W - u * b * L
        resisting = np.sum(c * b * L / m) + np.sum(np.where(X > 0.0, tphi * X / m, 0.0))
        Fnew = abs(resisting / driving)
        passes += 1
        if passes > 100 or abs(Fnew - F) <= 0.005:
            return Fnew, passes
        F = Fnew


def main():
    probe = sys.argv[1]
    data = json.loads(subprocess.run([probe], check=True, capture_output=True, text=True).stdout)
    failures = 0

    for case in data["weight"]:
        cx, cy = case["centre"]
        area = circle_polygon(cx, cy, case["radius"]).intersection(Polygon(case["ground"])).area
        expected = case["gamma"] * area
        got = case["weight"]
        ok = case["code"] == 0 and math.isclose(got, expected, rel_tol=case["tolerance"])
        print(f"{case['name']}: slices {got:.3f}, shapely {expected:.3f} ({'ok' if ok else 'FAIL'})")
        failures += 0 if ok else 1

    for case in data["bishop"]:
        slices = case["slices"]
        if case["code"] != 0 or not slices:
            print(f"FAIL {case['name']}: code {case['code']}, {len(slices)} slices")
            failures += 1
            continue
        F_abs, passes_abs = bishop(slices, case["L"], signed_alpha=False)
        F_signed, _ = bishop(slices, case["L"], signed_alpha=True)
        ok = math.isclose(case["F"], F_abs, rel_tol=0.0, abs_tol=1e-6) and case["passes"] == passes_abs
        all_positive = all(s["alpha"] >= 0.0 for s in slices)
        if all_positive:
            ok = ok and math.isclose(F_abs, F_signed, rel_tol=0.0, abs_tol=1e-12)
        elif math.isclose(F_abs, F_signed, rel_tol=1e-6):
            print(f"FAIL {case['name']}: the two forms of m_alpha should differ on this circle")
            ok = False
        # The base of a slice that spans its whole width: b = l cos alpha is the slice width.
        widths = [abs(s["l"] * math.cos(s["alpha"]) - s["width"]) for s in slices]
        print(f"{case['name']}: solver {case['F']:.9f} in {case['passes']} passes, script {F_abs:.9f} in "
              f"{passes_abs} passes, signed-alpha form {F_signed:.9f}, all alpha >= 0: {all_positive}, "
              f"largest |l cos a - width| {max(widths):.2e} ({'ok' if ok else 'FAIL'})")
        failures += 0 if ok else 1
    negative = [s for s in data["bishop"][0]["slices"] if s["alpha"] < 0.0]
    if not negative:
        print("FAIL: the fixture circle should have slices with alpha < 0")
        failures += 1

    if failures:
        sys.exit(1)
    print("slicing and Bishop agree with the outside references")


if __name__ == "__main__":
    main()
