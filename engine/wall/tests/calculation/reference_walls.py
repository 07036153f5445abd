#!/usr/bin/python3
"""Hand values of the reference walls (ReferenceWallsTest.cpp), by the textbook methods with the
full pressure diagrams: the retained soil's active pressure Ka·σ'v from the head down to the
toe, the soil in front resisting with at most Kp·σ'v below the excavation, each σ'v at its own
side's depth (Blum's net pressure).

  /usr/bin/python3 reference_walls.py

checks them against the values the test quotes (run by CTest as dastel_reference_walls_hand).

Units: m, kN. Per metre of wall unless said "per pile".
"""
import numpy as np
from scipy.integrate import quad
from scipy.optimize import brentq

gw = 10.0


def sigma(z, top, water, g, gsat):
    """Effective vertical stress at depth z of a ground starting at depth top, water at depth
    water (unit weight g above it, gsat - gw below it)."""
    if z <= top:
        return 0.0
    dry = min(z, max(water, top)) - top
    wet = max(0.0, z - max(water, top))
    return g * dry + (gsat - gw) * wet


def cantilever(H=4.0, g=18.0, Ka=1 / 3, Kp=3.0, f=1.0, s=0.8):
    """Blum's simplified method for a cantilever in dry sand (level ground, no wall friction):
    the moments about the theoretical toe H + d0 balance, Ka·f·(H + d0)³ = Kp·d0³; the largest
    moment where the net pressure's shear vanishes, Ka·f·(H + x)² = Kp·x²."""
    Kf = Ka * f
    d0 = H / ((Kp / Kf) ** (1 / 3) - 1)
    x = H * np.sqrt(Kf) / (np.sqrt(Kp) - np.sqrt(Kf))
    M = g * (Kf * (H + x) ** 3 - Kp * x ** 3) / 6
    # The same by integration of the net diagram (a check of the closed forms).
    net = lambda z: Kf * g * z - (Kp * g * (z - H) if z > H else 0.0)
    Mq = quad(lambda z: net(z) * (H + x - z), 0, H + x, points=[H])[0]
    return d0, x, M, Mq, M * s


def limit_embedment(H=4.0, Ka=1 / 3, Kp=3.0, f=1.0):
    """Blum's full method on the analysis' diagrams for a cantilever in dry sand: the active
    pressure Ka·f·γ·z behind down to the toe H + d, the springs in front at their passive limit
    Kp·γ·(z - H), resisting the wall's motion: towards the retained side above the rotation
    point H + t, towards the excavation below it. The least embedment d at which force and
    moment balance: from the force, t² = (Ka·f·(H + d)² + Kp·d²) / (2 Kp); d from the moment
    about the head (γ cancels). A shorter wall has no equilibrium: no spring state can hold it."""
    Kf = Ka * f

    def t_of(d):
        return np.sqrt((Kf * (H + d) ** 2 + Kp * d * d) / (2 * Kp))

    def moment(d):
        L, zr = H + d, H + t_of(d)
        active = quad(lambda z: Kf * z * z, 0, L)[0]
        above = quad(lambda z: Kp * (z - H) * z, H, zr)[0]
        below = quad(lambda z: Kp * (z - H) * z, zr, L)[0]
        return active + below - above

    d = brentq(moment, 0.1, 50.0)
    return d, t_of(d)


def free_earth(H, a, L, g, gsat, Ka, Kp, wup, wdown, s=1.0):
    """Free earth support: the moments about the anchor (depth a) of the active pressure behind
    (to the toe L), the net water pressure and the passive pressure in front divided by F
    balance; returns F and the anchor force (the thrust less the passive share)."""
    def behind(z):
        return Ka * sigma(z, 0.0, wup, g, gsat) + gw * (max(0.0, z - wup) - max(0.0, z - wdown))

    def front(z):
        return Kp * sigma(z, H, wdown if wdown < 1e9 else 1e12, g, gsat) if z > H else 0.0

    pts = [p for p in (H, wup, wdown) if 0 < p < L]
    Pa = quad(behind, 0, L, points=pts, limit=200)[0]
    Ma = quad(lambda z: behind(z) * (z - a), 0, L, points=pts, limit=200)[0]
    Pp = quad(front, H, L, points=pts, limit=200)[0]
    Mp = quad(lambda z: front(z) * (z - a), H, L, points=pts, limit=200)[0]
    F = Mp / Ma
    return F, (Pa - Pp / F) * s


def anchored(H, a, g, gsat, Ka, Kp, wup, wdown, s):
    d0 = brentq(lambda d: free_earth(H, a, H + d, g, gsat, Ka, Kp, wup, wdown)[0] - 1.0, 0.1, 40.0)
    d = round(1.2 * d0 * 10) / 10
    F, T = free_earth(H, a, H + d, g, gsat, Ka, Kp, wup, wdown, s)
    return d0, d, F, T


# The hand values that ReferenceWallsTest.cpp quotes beside its expectations.
QUOTED_CANTILEVER = {1.0: (3.7034, 2.0000, 115.200), 1.3: (4.4155, 2.4522, 173.186)}  # d0 m, x m, kNm/pile
QUOTED_LIMIT = {4.0: (4.0381, 3.4268), 5.0: (5.0477, 4.2835)}  # H m: d m, t m (cantilever)
QUOTED_ANCHORED_D0 = 1.9023  # dry anchored wall, F = 1 (m)
# The cantilever retaining 4 m with tan φ divided by 1.25 (Ka = tan²(45° - φd/2), Kp = 1/Ka):
# limit embedment (m) and Blum's largest moment (kNm per pile at 0.8 m).
QUOTED_FACTORED = (5.2807, 180.000)
# The factor F on the passive pressure that makes 4.04 m the limit embedment at unit factors.
QUOTED_FS_AT_4_04 = 1.0008
QUOTED_ANCHORED = {"dry": (2.3, 48.154), "water just above the excavation": (3.4, 56.414),
                   "water 2 m below the head": (5.1, 101.435)}  # d m, T kN/m


def main():
    failures = 0

    def check(what, got, quoted, tol):
        nonlocal failures
        ok = abs(got - quoted) <= tol
        failures += not ok
        print(f"{'ok  ' if ok else 'FAIL'} {what}: {got:.4f} (quoted {quoted})")

    for f in (1.0, 1.3):
        d0, x, M, Mq, Mpile = cantilever(f=f)
        print(f"cantilever, soil weight x{f}: d0 = {d0:.4f} m, 1.2 d0 = {1.2 * d0:.4f} m, "
              f"zero shear {x:.4f} m below the excavation, Mmax = {M:.3f} kNm/m "
              f"(integrated {Mq:.3f}), {Mpile:.3f} kNm per pile at 0.8 m")
        qd0, qx, qM = QUOTED_CANTILEVER[f]
        check("  d0", d0, qd0, 1e-4)
        check("  x", x, qx, 1e-4)
        check("  M per pile", Mpile, qM, 1e-3)
        check("  M closed form against the integral", M, Mq, 1e-6)
    for H in (4.0, 5.0):
        d, t = limit_embedment(H=H)
        print(f"cantilever retaining {H} m: limit embedment {d:.4f} m (rotation point {t:.4f} m below "
              f"the excavation)")
        qd, qt = QUOTED_LIMIT[H]
        check("  d", d, qd, 1e-4)
        check("  t", t, qt, 1e-4)
    phi_d = np.arctan(np.tan(np.radians(30.0)) / 1.25)
    Ka_d = np.tan(np.pi / 4 - phi_d / 2) ** 2
    d, t = limit_embedment(H=4.0, Ka=Ka_d, Kp=1 / Ka_d)
    Mpile = cantilever(Ka=Ka_d, Kp=1 / Ka_d)[4]
    print(f"cantilever retaining 4 m, tan phi / 1.25 (Ka = {Ka_d:.4f}, Kp = {1 / Ka_d:.4f}): limit embedment "
          f"{d:.4f} m, Mmax = {Mpile:.3f} kNm per pile")
    check("  d", d, QUOTED_FACTORED[0], 1e-4)
    check("  M per pile", Mpile, QUOTED_FACTORED[1], 1e-3)
    F = brentq(lambda F: limit_embedment(H=4.0, Kp=3.0 / F)[0] - 4.04, 0.9, 1.1)
    print(f"cantilever retaining 4 m with 4.04 m embedment: factor of safety {F:.5f} on the passive pressure")
    check("  F", F, QUOTED_FS_AT_4_04, 1e-4)
    d0 = anchored(5.0, 1.0, 18.0, 20.0, 1 / 3, 3.0, 1e12, 1e12, 1.0)[0]
    check("anchored wall, dry: least embedment d0", d0, QUOTED_ANCHORED_D0, 1e-4)
    for what, wup, wdown in (("dry", 1e12, 1e12), ("water just above the excavation", 4.95, 5.0),
                             ("water 2 m below the head", 2.0, 5.0)):
        d0, d, F, T = anchored(5.0, 1.0, 18.0, 20.0, 1 / 3, 3.0, wup, wdown, 1.0)
        print(f"anchored wall, {what}: d0 = {d0:.4f} m, d = {d:.1f} m, F = {F:.4f}, T = {T:.3f} kN/m")
        qd, qT = QUOTED_ANCHORED[what]
        check("  d", d, qd, 1e-9)
        check("  T", T, qT, 2e-3 * qT)
    return 1 if failures else 0


if __name__ == "__main__":
    raise SystemExit(main())
