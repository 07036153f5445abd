"""Checks the resisting moments of the wall's design sections against an independent fibre
model written with numpy.

Sections (as the dump program builds them): a pile, the 40-gon of radius 300 with vertex k at
angle 2πk/40, with 12Ø20 on the circle of radius 300 − 50 at angles 2πk/12; a panel 1000 wide
(along the wall) and 600 thick with 10Ø20 on each face at y = ±(300 − 40), evenly spaced
between x = ±(500 − 40). Materials: fcd = 0.83·30·0.85/1.5, fyd = 450/1.15, Es = 210000,
parabola-rectangle concrete of EN 1992-1-1 3.1.7 (εc2 0.002, εcu 0.0035, no tension),
perfectly plastic bars without a strain limit.

The ultimate state is the strain line through the neutral axis with εcu at the compressed edge
(the axial forces used keep the neutral axis inside the section). The concrete is cut into
0.25 mm strips across the bending direction; the bars are points. For each axial force N
(tension positive) the neutral axis is found by bisection and the moment about the centroid is
compared with the engine's, within 0.5 %. Positive moments have tension on +y; the negative
sign is the same section turned by π.

Usage: rc_fibre_check.py <dump program>
"""

import subprocess
import sys

try:
    import numpy as np
except ImportError:
    sys.exit("rc_fibre_check.py: numpy is missing (Debian package python3-numpy, run with /usr/bin/python3)")

FCD = 0.83 * 30.0 * 0.85 / 1.5
FYD = 450.0 / 1.15
ES = 210000.0
EC2, ECU = 0.002, 0.0035
STRIP = 0.25


def polygon_widths(xs, ys, y):
    """Width of a convex polygon at each height y (edges crossed by the horizontal line)."""
    lo = np.full(y.shape, np.inf)
    hi = np.full(y.shape, -np.inf)
    n = len(xs)
    for i in range(n):
        x1, y1, x2, y2 = xs[i], ys[i], xs[(i + 1) % n], ys[(i + 1) % n]
        if y1 == y2:
            continue
        t = (y - y1) / (y2 - y1)
        ok = (t >= 0) & (t <= 1)
        x = x1 + t * (x2 - x1)
        lo = np.where(ok, np.minimum(lo, x), lo)
        hi = np.where(ok, np.maximum(hi, x), hi)
    return np.where(hi > lo, hi - lo, 0.0)


class Section:
    def __init__(self, xs, ys, bars):
        self.ymin, self.ymax = min(ys), max(ys)
        n = int(round((self.ymax - self.ymin) / STRIP))
        self.y = self.ymin + (np.arange(n) + 0.5) * (self.ymax - self.ymin) / n
        self.a = polygon_widths(np.array(xs), np.array(ys), self.y) * (self.ymax - self.ymin) / n
        self.by = np.array([b[1] for b in bars])
        self.ba = np.array([b[2] for b in bars])
        # Centroid of the concrete (the engine's moments are about the section's barycentre,
        # which for these symmetric sections is the origin).
        self.yc = 0.0

    def flipped(self):
        s = Section.__new__(Section)
        s.ymin, s.ymax = -self.ymax, -self.ymin
        s.y, s.a = -self.y[::-1], self.a[::-1]
        s.by, s.ba, s.yc = -self.by, self.ba, self.yc
        return s

    def forces(self, yn):
        # Tension on +y: compression at the edge ymin with strain -εcu, zero at yn.
        k = ECU / (yn - self.ymin)
        eps = k * (self.y - yn)  # negative where compressed
        ec = np.clip(-eps, 0.0, None)
        sc = np.where(ec < EC2, FCD * (1 - (1 - ec / EC2) ** 2), FCD)
        sc = np.where(ec > 0, sc, 0.0)
        N = -np.sum(sc * self.a)
        M = -np.sum(sc * self.a * (self.y - self.yc))
        es = k * (self.by - yn)
        ss = np.clip(ES * es, -FYD, FYD)
        N += np.sum(ss * self.ba)
        M += np.sum(ss * self.ba * (self.by - self.yc))
        return N, M

    def moment(self, N):
        lo, hi = self.ymin + 1e-6, self.ymax - 1e-6
        for _ in range(200):
            mid = 0.5 * (lo + hi)
            n_mid, _ = self.forces(mid)
            # A deeper neutral axis (larger yn) compresses more: N decreases.
            if n_mid > N:
                lo = mid
            else:
                hi = mid
        return self.forces(0.5 * (lo + hi))[1]


def pile():
    xs = [300.0 * np.cos(2 * np.pi * k / 40) for k in range(40)]
    ys = [300.0 * np.sin(2 * np.pi * k / 40) for k in range(40)]
    area = np.pi * 100.0
    bars = [(250.0 * np.cos(2 * np.pi * k / 12), 250.0 * np.sin(2 * np.pi * k / 12), area) for k in range(12)]
    return Section(xs, ys, bars)


def panel():
    xs, ys = [-500.0, 500.0, 500.0, -500.0], [-300.0, -300.0, 300.0, 300.0]
    area = np.pi * 100.0
    bars = []
    for y in (260.0, -260.0):
        bars += [(-460.0 + 920.0 * k / 11, y, area) for k in range(1, 11)]
    return Section(xs, ys, bars)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    sections = {"circle": pile(), "rect": panel()}
    failures = 0
    lines = 0
    for line in out.split("\n"):
        if not line.strip():
            continue
        lines += 1
        shape, N, positive, M = line.split()
        N, M = float(N), float(M)
        s = sections[shape] if positive == "1" else sections[shape].flipped()
        ref = s.moment(N)
        ok = abs(M - ref) <= 0.005 * abs(ref)
        print(f"{shape} N={N:.0f} {'+' if positive == '1' else '-'}: engine {M:.6g} fibre {ref:.6g} {'ok' if ok else 'FAIL'}")
        failures += 0 if ok else 1
    if lines != 20:
        sys.exit(f"expected 20 cases, got {lines}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
