#!/usr/bin/python3
"""Hand references for the end-to-end runs of the textbook cantilever wall (TextbookWall.h).

Closed forms only, written from the textbook formulas and not from the solver's code: Coulomb's
active coefficient for an inclined back, Mononobe-Okabe with the consistent pairs (1 - kv) with
atan(kh/(1 - kv)) and (1 + kv) with atan(kh/(1 + kv)), the classical split of the overturning
moments about the toe (each force's horizontal and vertical components as overturning or
stabilising moments), the middle-third base pressures, EN 1997-1 Annex D for the strip's bearing
resistance, and the heel's moment at the stem face from the soil over the heel, the heel's own
weight, a surcharge standing over it and the base pressure. Units: m, daN (the solver's), angles
in degrees where named so.

Run it to print the numbers that EndToEndTest.cpp writes beside its expectations.
"""

import math

DEG = math.pi / 180.0
GAMMA_SOIL = 1800.0
GAMMA_CONCRETE = 2500.0
PHI = 30.0 * DEG
B = 3.0  # base width; toe at x = 0, heel end at x = 3

# The wall's weights (per metre) and their points.
STEM = (0.4 * 4.4 * GAMMA_CONCRETE, 0.9, 2.8)
BASE = (3.0 * 0.6 * GAMMA_CONCRETE, 1.5, 0.3)
SOIL_ON_HEEL = (1.9 * 4.4 * GAMMA_SOIL, 2.05, 2.8)


def coulomb_active(phi, delta, theta, beta=0.0):
    """Coulomb's Ka, theta the inclination of the back from the vertical (towards the soil)."""
    root = math.sqrt(math.sin(phi + delta) * math.sin(phi - beta) /
                     (math.cos(delta + theta) * math.cos(theta - beta)))
    return math.cos(phi - theta) ** 2 / (math.cos(theta) ** 2 * math.cos(delta + theta) * (1 + root) ** 2)


def mononobe_okabe(phi, psi, delta=0.0, theta=0.0, beta=0.0):
    """Mononobe-Okabe's active seismic coefficient (Kramer, Geotechnical Earthquake Engineering,
    eq. 11.8), psi the seismic angle, theta the back's inclination from the vertical."""
    root = math.sqrt(math.sin(phi + delta) * math.sin(phi - psi - beta) /
                     (math.cos(delta + theta + psi) * math.cos(beta - theta)))
    return math.cos(phi - theta - psi) ** 2 / (math.cos(psi) * math.cos(theta) ** 2 *
                                               math.cos(delta + theta + psi) * (1 + root) ** 2)


def split(forces):
    """Classical overturning sums about the toe: (stabilising, overturning) from (Fx, Fy, x, y)
    with x towards the heel, y up, a force towards the toe negative."""
    stab = over = 0.0
    for fx, fy, x, y in forces:
        for m in (-y * fx, x * fy):  # moment turning the wall forward about the toe is positive
            if m > 0:
                over += m
            else:
                stab -= m
    return stab, over


def weights(kv=0.0, kh=0.0):
    return [(-kh * w, -(1 - kv) * w, x, y) for (w, x, y) in (STEM, BASE, SOIL_ON_HEEL)]


def pressures(forces):
    """Base pressures at the toe and the heel and Pmean from the more loaded edge (full contact)."""
    V = -sum(f[1] for f in forces)
    M = sum(f[0] * -f[3] + f[1] * f[2] for f in forces)  # about the toe, negative holds
    x = -M / V  # where the resultant meets the base
    e = x - B / 2.0  # towards the heel positive
    assert abs(e) <= B / 6.0
    p_toe = V / B * (1 - 6 * e / B)
    p_heel = V / B * (1 + 6 * e / B)
    return V, e, p_toe, p_heel, (3 * max(p_toe, p_heel) + min(p_toe, p_heel)) / 4.0


def pressure_line(forces):
    """The base pressure p(x) of the resultant, full contact (linear) or, with the resultant
    outside the middle third, a triangle over Br = 3 (B/2 - |e|) from the more loaded edge."""
    V = -sum(f[1] for f in forces)
    M = sum(f[0] * -f[3] + f[1] * f[2] for f in forces)
    e = -M / V - B / 2.0  # towards the heel positive
    if abs(e) <= B / 6.0:
        p_toe, p_heel = V / B * (1 - 6 * e / B), V / B * (1 + 6 * e / B)
        return V, e, B, (lambda x: p_toe + (p_heel - p_toe) * x / B)
    Br = 3.0 * (B / 2.0 - abs(e))
    peak = 2.0 * V / Br
    if e < 0:
        return V, e, Br, (lambda x: peak * (1 - x / Br) if x <= Br else 0.0)
    return V, e, Br, (lambda x: peak * (x - (B - Br)) / Br if x >= B - Br else 0.0)


def main():
    # Kramer's check value: phi 30 deg, kh 0.1, kv 0: K_AE = 0.3966.
    assert abs(mononobe_okabe(PHI, math.atan(0.1)) - 0.3966) < 5e-5
    H = 5.0
    # 1. The static run: Rankine thrust, horizontal, at H/3.
    Pa = 0.5 * (1.0 / 3.0) * GAMMA_SOIL * H * H
    static = weights() + [(-Pa, 0.0, 3.0, H / 3.0)]
    s, o = split(static)
    print(f"static: Pa {Pa:.1f}, Ms {s:.2f}, Mr {o:.2f}, SF {s / o:.5f}")

    # Bearing resistance of the strip (EN 1997-1 D.4, drained, c' = 0, no embedment, no
    # depth factors): q = 0.5 gamma B' Ngamma igamma with igamma = (1 - H/V)^(m + 1), m = 2.
    V, e, pt, ph, pm = pressures(static)
    Br = B - 2 * abs(e)
    Nq = math.exp(math.pi * math.tan(PHI)) * math.tan(math.pi / 4 + PHI / 2) ** 2
    Ng = 2 * (Nq - 1) * math.tan(PHI)
    ig = (1 - Pa / V) ** 3
    q_strip = 0.5 * GAMMA_SOIL * Br * Ng * ig
    print(f"bearing, sand: V {V:.1f}, e {e:.5f}, Br {Br:.5f}, p toe {pt:.2f}, heel {ph:.2f}, Pmean {pm:.3f}")
    print(f"  strip q {q_strip:.2f}, SF {q_strip / pm:.5f}")
    # The same base as a footing 1 m long (B' = 1, L' = Br): sgamma = 1 - 0.3 B'/L', the power
    # m_L = (2 + L'/B')/(1 + L'/B') for H along the longer side.
    r = 1.0 / Br
    mL = (2 + Br) / (1 + Br)
    q_finite = 0.5 * GAMMA_SOIL * 1.0 * Ng * (1 - 0.3 * r) * (1 - Pa / V) ** (mL + 1)
    print(f"  finite 1 x {Br:.4f} footing q {q_finite:.2f}, SF {q_finite / pm:.5f}")

    # On a c-phi foundation soil (phi' 20 deg, c' 4000, gamma 1900): c and gamma terms, strip.
    phi2, c2, g2 = 20.0 * DEG, 4000.0, 1900.0
    t = math.tan(phi2)
    Nq2 = math.exp(math.pi * t) * math.tan(math.pi / 4 + phi2 / 2) ** 2
    Nc2 = (Nq2 - 1) / t
    Ng2 = 2 * (Nq2 - 1) * t
    Q = 1 - Pa / (V + Br * c2 / t)
    iq, ig2 = Q ** 2, Q ** 3
    ic = iq - (1 - iq) / (Nc2 * t)
    q_strip2 = c2 * Nc2 * ic + 0.5 * g2 * Br * Ng2 * ig2
    sq = 1 + r * math.sin(phi2)
    sc = (sq * Nq2 - 1) / (Nq2 - 1)
    QL = 1 - Pa / (V + Br * 1.0 * c2 / t)
    iqL = QL ** mL
    q_fin2 = c2 * Nc2 * sc * (iqL - (1 - iqL) / (Nc2 * t)) + 0.5 * g2 * 1.0 * Ng2 * (1 - 0.3 * r) * QL ** (mL + 1)
    print(f"bearing, c-phi: strip q {q_strip2:.2f}, SF {q_strip2 / pm:.5f}; finite q {q_fin2:.2f}")

    # 2. Coulomb delta 20 deg on the vertical section through the heel.
    Ka = coulomb_active(PHI, 20 * DEG, 0.0)
    P = 0.5 * Ka * GAMMA_SOIL * H * H
    coulomb = weights() + [(-P * math.cos(20 * DEG), -P * math.sin(20 * DEG), 3.0, H / 3.0)]
    s, o = split(coulomb)
    print(f"coulomb delta 20: Ka {Ka:.5f}, P {P:.2f}, Ms {s:.2f}, Mr {o:.2f}, SF {s / o:.5f}")
    print(f"  Pmean etc {pressures(coulomb)}")
    # The soil's own delta 30 deg: the resultant falls behind the midpoint.
    Ka30 = coulomb_active(PHI, 30 * DEG, 0.0)
    P30 = 0.5 * Ka30 * GAMMA_SOIL * H * H
    coulomb30 = weights() + [(-P30 * math.cos(30 * DEG), -P30 * math.sin(30 * DEG), 3.0, H / 3.0)]
    print(f"coulomb delta 30: Ka {Ka30:.5f}, P {P30:.2f}, (V, e, toe, heel, Pmean) {pressures(coulomb30)}")

    # 3. The inclined section from the top of the stem's back (1.1, 5.0) to the heel's bottom end
    # (3.0, 0.0): theta = atan(1.9/5), delta 30 deg; the soil on it stops at the heel's top (its
    # stretch inside the heel carries nothing), depth 4.4; the wedge over the heel is the
    # triangle (1.1, 5), (1.1, 0.6), (x06, 0.6).
    theta = math.atan(1.9 / 5.0)
    delta = 30 * DEG
    Ki = coulomb_active(PHI, delta, theta)
    h = 4.4
    F = Ki * GAMMA_SOIL * h * h / 2.0 / math.cos(theta)  # pressure K gamma z along s = z / cos theta
    px, py = 1.1 + (2.0 / 3.0) * h * math.tan(theta), 5.0 - (2.0 / 3.0) * h
    x06 = 1.1 + 4.4 * math.tan(theta)
    wedge_area = 0.5 * 4.4 * (x06 - 1.1)
    wedge = (wedge_area * GAMMA_SOIL, (1.1 + 1.1 + x06) / 3.0, (5.0 + 0.6 + 0.6) / 3.0)
    inclined = [(0.0, -STEM[0], STEM[1], STEM[2]), (0.0, -BASE[0], BASE[1], BASE[2]),
                (0.0, -wedge[0], wedge[1], wedge[2]),
                (-F * math.cos(theta + delta), -F * math.sin(theta + delta), px, py)]
    s, o = split(inclined)
    print(f"inclined: theta {theta / DEG:.4f}, K {Ki:.5f}, F {F:.2f} at ({px:.4f}, {py:.4f}), "
          f"wedge {wedge[0]:.2f} at ({wedge[1]:.4f}, {wedge[2]:.4f}); Ms {s:.2f}, Mr {o:.2f}, SF {s / o:.5f}")

    # 4. The heel's moment at the stem face (x = 1.1) in the foundation's diagrams, which take the
    # inclined section: soil 4.4 * 1800 and concrete 0.6 * 2500 per metre down, the base pressure
    # of the same actions up (linear from the toe to the heel end).
    V, e, pt, ph, pm = pressures(inclined)
    q = 4.4 * GAMMA_SOIL + 0.6 * GAMMA_CONCRETE
    a, L = 1.1, 1.9
    p_at = lambda x: pt + (ph - pt) * x / B
    # M = sum of the downward loads' moments about the root minus the pressure's, by Simpson.
    n = 2000
    m = 0.0
    for k in range(n + 1):
        x = a + L * k / n
        w = 1 if k in (0, n) else (4 if k % 2 else 2)
        m += w * (q - p_at(x)) * (x - a)
    m *= L / n / 3.0
    print(f"heel: V {V:.2f}, e {e:.5f}, p toe {pt:.2f}, heel {ph:.2f}; root moment {-m:.2f} (hogging negative)")

    # 4b. The same with a uniform surcharge Q = 1000 daN/m2 (10 kPa) on the whole backfill, its
    # condition's factors Fav 1.0, UnFav 1.5. Its thrust on the inclined section is K Q along the
    # soil's stretch s = 4.4 / cos(theta), at mid-depth, inclined like the soil's; both components
    # point down and towards the toe and its moment about the base middle turns the wall forward,
    # so all take UnFav. Its vertical load does not enter the foundation resultant (the bearing and
    # sliding checks leave it out), but it stands on the heel's top face: the heel carries soil,
    # slab and UnFav * Q above against the base pressure of the resultant below.
    Q, unfav = 1000.0, 1.5
    Fq = unfav * Ki * Q * h / math.cos(theta)
    qx, qy = 1.1 + 0.5 * h * math.tan(theta), 5.0 - 0.5 * h
    mid = B / 2.0
    mq = (qx - mid) * (-Fq * math.sin(theta + delta)) - qy * (-Fq * math.cos(theta + delta))
    assert mq > 0.0  # turns the wall forward: UnFav, as both components
    loaded = inclined + [(-Fq * math.cos(theta + delta), -Fq * math.sin(theta + delta), qx, qy)]
    V2, e2, Br2, p_at2 = pressure_line(loaded)
    q2 = q + unfav * Q
    m2 = 0.0
    for k in range(n + 1):
        x = a + L * k / n
        w = 1 if k in (0, n) else (4 if k % 2 else 2)
        m2 += w * (q2 - p_at2(x)) * (x - a)
    m2 *= L / n / 3.0
    # The parts: the loads above alone, by the cantilever's closed form q L^2 / 2, and the
    # pressure's moment about the root, in closed form for the triangle from the toe (which ends
    # at Br, between the root and the heel's end here).
    m_above = q2 * L * L / 2.0
    assert e2 < -B / 6.0 and a < Br2 < B
    peak = 2.0 * V2 / Br2
    pa, c = peak * (1 - a / Br2), Br2 - a
    m_below = pa * c * c / 6.0  # the triangle from pa at the root to 0 at Br, about the root
    assert abs(m2 - (m_above - m_below)) < 1e-6 * abs(m2)
    print(f"heel under Q {Q:.0f} x {unfav}: thrust {Fq:.2f} at ({qx:.4f}, {qy:.4f}); V {V2:.2f}, e {e2:.5f}, "
          f"Br {Br2:.5f}, p toe {p_at2(0.0):.2f}, root {p_at2(a):.2f}; "
          f"above {m_above:.2f}, below {m_below:.2f}, "
          f"root moment {-m2:.2f} (hogging negative)")

    # 4c. A line load Qy = 5000 daN/m (50 kN/m, a fence or a rail) standing on the backfill 1.0 m
    # behind the stem face (x = 2.1), and 4d. a point load Fy = 5000 daN at the same place, each
    # alone, their condition's factors Fav 1.0, UnFav 1.5. The thrust of each on the inclined
    # section (top T = (1.1, 5.0), H = 5.0, d = X - T.x = 1.0, m = d/H = 0.2 < 0.4): NAVFAC DM-7.02's
    # forms for m <= 0.4, the line load's p = Qy/H * 0.203 n/(0.16 + n^2)^2 and the point load's
    # p = 0.28 Fy/H^2 * n^2/(0.16 + n^2)^3, the latter spread along the wall with cos^2(1.1 zeta),
    # zeta = atan(|L/2 - y|/d), averaged over the wall's length here (L = 1) by Simpson; n = z/H,
    # the soil's stretch z = 0 ... 4.4, integrated along the section (ds = dz/cos(theta)), at the
    # diagram's centroid, inclined theta + delta like the soil's. The load's weight stays out of
    # the foundation resultant in the heel's diagrams (the bearing check takes both arrangements);
    # it stands on the heel's top face as 1.5 * 5000 at 1.0 m from the stem face.
    def simpson(f, a, b, n=4000):
        h = (b - a) / n
        return h / 3.0 * sum((1 if k in (0, n) else (4 if k % 2 else 2)) * f(a + k * h) for k in range(n + 1))

    Hs, dq = 5.0, 1.0
    spread = simpson(lambda y: math.cos(1.1 * math.atan(abs(0.5 - y) / dq)) ** 2, 0.0, 1.0)
    shapes = {
        "line": lambda z: 5000.0 / Hs * 0.203 * (z / Hs) / (0.16 + (z / Hs) ** 2) ** 2,
        "point": lambda z: 0.28 * 5000.0 / Hs ** 2 * (z / Hs) ** 2 / (0.16 + (z / Hs) ** 2) ** 3 * spread,
    }
    for name, pz in shapes.items():
        force = simpson(pz, 0.0, h) / math.cos(theta)
        zbar = simpson(lambda z: pz(z) * z, 0.0, h) / simpson(pz, 0.0, h)
        tx, ty = 1.1 + zbar * math.tan(theta), 5.0 - zbar
        fx, fy = -force * math.cos(theta + delta), -force * math.sin(theta + delta)
        mt = (tx - mid) * fy - (ty - 0.0) * fx
        assert mt > 0.0  # turns the wall forward: UnFav, as both components
        loadedl = inclined + [(unfav * fx, unfav * fy, tx, ty)]
        V3, e3, Br3, p_at3 = pressure_line(loadedl)
        above = q * L * L / 2.0 + unfav * 5000.0 * 1.0
        shear_above = q * L + unfav * 5000.0
        below = simpson(lambda x: p_at3(x) * (x - a), a, B)
        shear_below = simpson(lambda x: p_at3(x), a, B)
        print(f"heel under a {name} load 5000 at x 2.1 x {unfav}: thrust {force:.2f} at ({tx:.4f}, {ty:.4f}) "
              f"(spread {spread:.5f}); V {V3:.2f}, e {e3:.5f}, Br {Br3:.5f}, p toe {p_at3(0.0):.2f}, "
              f"root {p_at3(a):.2f}; moment above {above:.2f}, below {below:.2f}, root moment {above - below:.2f}; "
              f"shear above {shear_above:.2f}, below {shear_below:.2f}, root shear {shear_above - shear_below:.2f}")

    # 5. Seismic kh 0.1, kv 0.05, Rankine's horizontal thrust with Mononobe-Okabe, consistent
    # pairs: the +kv run (1 - kv) with atan(kh/(1 - kv)), the -kv run (1 + kv) with atan(kh/(1 + kv)).
    kh, kv = 0.1, 0.05
    for name, sign in (("+kv", 1.0), ("-kv", -1.0)):
        k = sign * kv
        psi = math.atan(kh / (1 - k))
        K = mononobe_okabe(PHI, psi)
        P = 0.5 * GAMMA_SOIL * H * H * (1 - k) * K
        forces = weights(k, kh) + [(-P, 0.0, 3.0, H / 3.0)]
        s, o = split(forces)
        print(f"seismic {name}: psi {psi / DEG:.4f}, K {K:.5f}, P {P:.2f}, Ms {s:.2f}, Mr {o:.2f}, SF {s / o:.5f}")


if __name__ == "__main__":
    main()
