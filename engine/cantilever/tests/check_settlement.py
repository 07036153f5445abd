"""Checks the footing settlement of the solver against Boussinesq's vertical stress.

Usage: check_settlement.py <probe executable>
Under the centre of a B x L rectangle loaded by q, the vertical stress at depth z is the sum of
Boussinesq's point-load stress 3 P z^3 / (2 pi R^5) over the loaded area, integrated here with
numpy on a 600 x 600 grid of cells (midpoint rule). The settlement is that stress over the
solver's sublayers (n = trunc(H / 0.2 + 1) per layer, at their midpoints), -sum(dsigma dz / Eed),
converted to the solver's unit (x 0.1: daN/m2 m / (daN/cm2) to mm). It must agree within 0.5 %.
"""
import json
import math
import subprocess
import sys

try:
    import numpy as np
except ImportError:
    sys.exit("FAIL: numpy is missing (Debian package python3-numpy)")


def boussinesq_centre(q, B, L, z, cells=600):
    xs = (np.arange(cells) + 0.5) / cells * B - B / 2.0
    ys = (np.arange(cells) + 0.5) / cells * L - L / 2.0
    x, y = np.meshgrid(xs, ys)
    r2 = x * x + y * y + z * z
    area = (B / cells) * (L / cells)
    return float(np.sum(3.0 * q * area * z ** 3 / (2.0 * math.pi * r2 ** 2.5)))


def main():
    data = json.loads(subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout)
    failures = 0
    for c in data["cases"]:
        if c["code"] != 0:
            print(f"FAIL: dispVerExec returned {c['code']}")
            failures += 1
            continue
        n = int(c["H"] / 0.2 + 1.0)
        dz = c["H"] / n
        s = 0.0
        for k in range(n):
            s -= boussinesq_centre(c["q"], c["B"], c["L"], (k + 0.5) * dz) * dz / c["Eed"]
        expected = 0.1 * s
        ok = math.isclose(c["w"], expected, rel_tol=0.005)
        print(f"{'ok' if ok else 'FAIL'} B {c['B']} L {c['L']} H {c['H']}: solver {c['w']:.6f}, "
              f"Boussinesq {expected:.6f}")
        failures += 0 if ok else 1
    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
