"""Textbook method of slices for a circle through level ground, as an outside reference.

Ground at y = 0, soil for x >= 0 (a vertical free face at x = 0) and below; the circle has
centre (xc, yc) above the ground and leaves the ground at x_e = xc + sqrt(R^2 - yc^2).
The sliding mass between x = max(0, xc - ...) and x_e is cut into many thin vertical slices:

  Fellenius: F = sum[c l + (W cos a - u l) tan phi] / sum W sin a
  Bishop:    F = sum[(c b + (W - u b) tan phi) / m] / sum W sin a,
             m = cos a (1 + tan a tan phi / F), iterated from F = 1 until two passes
             differ by at most 0.005.

W is the total weight (unit weight above the water level hw, saturated below it) and
u = gamma_w (hw - y) at the base below the water level. All per thickness s.

Usage: slope_reference.py xc yc R c phi gamma gamma_sat hw|none gamma_w s
Prints: fellenius bishop
"""

import sys

import numpy as np


def main():
    xc, yc, R, c, phi, gamma, gsat = (float(v) for v in sys.argv[1:8])
    hw = None if sys.argv[8] == "none" else float(sys.argv[8])
    gw, s = float(sys.argv[9]), float(sys.argv[10])

    x_e = xc + np.sqrt(R * R - yc * yc)
    x0 = max(0.0, xc)
    n = 400000
    edges = np.linspace(x0, x_e, n + 1)
    xm = 0.5 * (edges[1:] + edges[:-1])
    b = np.diff(edges)
    y_base = yc - np.sqrt(R * R - (xm - xc) ** 2)
    depth = -y_base
    if hw is None:
        W = gamma * depth * b * s
        u = np.zeros_like(xm)
    else:
        below = np.clip(hw - y_base, 0.0, depth)
        W = (gamma * (depth - below) + gsat * below) * b * s
        u = gw * np.clip(hw - y_base, 0.0, None)
    a = np.arcsin((xm - xc) / R)
    l = b / np.cos(a)
    tp = np.tan(phi)
    driving = np.sum(W * np.sin(a))

    fel = np.sum(c * l * s + np.maximum(W * np.cos(a) - u * l * s, 0.0) * tp) / driving

    F = 1.0
    for _ in range(101):
        m = np.cos(a) * (1.0 + np.tan(a) * tp / F)
        sf = np.sum((c * b * s + np.maximum(W - u * b * s, 0.0) * tp) / m) / driving
        if abs(F - sf) <= 0.005:
            break
        F = sf
    print(f"{fel:.12g} {sf:.12g}")


if __name__ == "__main__":
    main()
