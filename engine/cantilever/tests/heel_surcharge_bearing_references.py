#!/usr/bin/python3
"""Hand references for the bearing check of a wall with a uniform surcharge over its heel, in
both arrangements of the surcharge's weight (CheckExecutorsTest.cpp, BearingExecutor).

The wall: a stem 0.35 x 3.5 m on a base 3.2 x 0.5 m (toe 0.5 m, heel 2.35 m), 4.0 m in all, the
front ground 0.8 m above the base's underside (a fill of 19 kN/m3 over the toe: D = 0.8); a level
backfill (phi 32 deg, gamma 18 kN/m3, c 0) under a surcharge Q on the whole backfill; concrete
25 kN/m3; all factors 1. Rankine's horizontal thrust on the vertical through the heel's end,
H = 4.0 m: Ka = tan^2(45 - phi/2), 0.5 Ka gamma H^2 at H/3 and Ka Q H at H/2.

Bearing by EN 1997-1 Annex D for a strip (no shape factors, no depth factors, a level base and a
level ground in front): undrained (D.3) q = (pi + 2) cu ic + gamma1 D with
ic = 0.5 (1 + sqrt(1 - H/(A' cu))); drained (D.4) with c' = 0: q = gamma1 D Nq iq +
0.5 gamma B' Ngamma igamma with iq = (1 - H/V)^2 and igamma = (1 - H/V)^3 (m = 2 for a strip),
Nq = e^(pi tan phi) tan^2(45 + phi/2), Ngamma = 2 (Nq - 1) tan phi. B' = A' = B - 2|e| per metre.
The demand is the pressure a quarter of the base from its more loaded edge,
(3 p_max + p_min)/4 of the middle-third diagram V/B (1 +- 6e/B).

The two arrangements: the surcharge's weight over the heel out of the resultant (its thrust
alone) and in it, Q * 2.35 at the heel band's middle x = 0.85 + 2.35/2 = 2.025.

Units: m, daN (10 daN = 1 kN), daN/m2. Run it to print the numbers written beside the test.
"""

import math

DEG = math.pi / 180.0
B = 3.2
KA = math.tan(math.pi / 4.0 - 16.0 * DEG) ** 2
GAMMA_FILL, D_FILL = 1900.0, 0.8


def resultant(Q, with_weight):
    """(V, H, M about the base middle, e) with V downwards and e towards the heel positive."""
    H = 4.0
    forces = [  # (Fx, Fy, x, y), a force towards the toe or downwards negative
        (0.0, -0.35 * 3.5 * 2500.0, 0.675, 2.25),  # stem
        (0.0, -3.2 * 0.5 * 2500.0, 1.6, 0.25),  # base
        (0.0, -2.35 * 3.5 * 1800.0, 2.025, 2.25),  # backfill over the heel
        (-0.5 * KA * 1800.0 * H * H, 0.0, 3.2, H / 3.0),  # soil thrust
        (-KA * Q * H, 0.0, 3.2, H / 2.0),  # the surcharge's thrust
    ]
    if with_weight:
        forces.append((0.0, -Q * 2.35, 2.025, 4.0))
    V = -sum(f[1] for f in forces)
    Hx = -sum(f[0] for f in forces)
    # The moment about the middle, positive turning the wall towards the toe.
    M = sum(-(x - B / 2.0) * fy + y * fx for fx, fy, x, y in forces) * -1.0
    e = -M / V  # the resultant's offset from the middle, towards the heel positive
    return V, Hx, M, e


def demand(V, e):
    assert abs(e) <= B / 6.0
    p_toe, p_heel = V / B * (1 - 6 * e / B), V / B * (1 + 6 * e / B)
    return p_toe, p_heel, (3 * max(p_toe, p_heel) + min(p_toe, p_heel)) / 4.0


def clay(Q, with_weight, cu=3000.0):
    V, Hx, M, e = resultant(Q, with_weight)
    p_toe, p_heel, pm = demand(V, e)
    Br = B - 2 * abs(e)
    ic = 0.5 * (1 + math.sqrt(1 - Hx / (Br * cu)))
    q = (math.pi + 2) * cu * ic + GAMMA_FILL * D_FILL
    return V, Hx, e, Br, p_toe, p_heel, pm, ic, q, q / pm


def sand(Q, with_weight, phi=30.0 * DEG, gamma=1900.0):
    V, Hx, M, e = resultant(Q, with_weight)
    p_toe, p_heel, pm = demand(V, e)
    Br = B - 2 * abs(e)
    t = math.tan(phi)
    Nq = math.exp(math.pi * t) * math.tan(math.pi / 4 + phi / 2) ** 2
    Ng = 2 * (Nq - 1) * t
    iq, ig = (1 - Hx / V) ** 2, (1 - Hx / V) ** 3
    q = GAMMA_FILL * D_FILL * Nq * iq + 0.5 * gamma * Br * Ng * ig
    return V, Hx, e, Br, p_toe, p_heel, pm, iq, ig, q, q / pm


def main():
    print(f"Ka {KA:.6f}")
    for Q in (2000.0, 1000.0):
        for w in (False, True):
            V, Hx, e, Br, pt, ph, pm, ic, q, sf = clay(Q, w)
            print(f"clay, Q {Q:.0f}, weight {'in ' if w else 'out'}: V {V:.2f}, H {Hx:.2f}, e {e:.5f}, "
                  f"Br {Br:.5f}, p toe {pt:.2f}, heel {ph:.2f}, Pmean {pm:.2f}, ic {ic:.5f}, q {q:.2f}, SF {sf:.5f}")
    for Q in (2000.0, 1000.0):
        for w in (False, True):
            V, Hx, e, Br, pt, ph, pm, iq, ig, q, sf = sand(Q, w)
            print(f"sand, Q {Q:.0f}, weight {'in ' if w else 'out'}: Br {Br:.5f}, Pmean {pm:.2f}, "
                  f"iq {iq:.5f}, ig {ig:.5f}, q {q:.2f}, SF {sf:.5f}")


if __name__ == "__main__":
    main()
