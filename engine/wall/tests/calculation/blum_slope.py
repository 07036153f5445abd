#!/usr/bin/env python3
"""Least length of the 10 m cantilever's family (excavation 4 m, sand 18 kN/m3, phi 30 deg)
under Rankine's pressure of a backfill rising at beta, Ka(beta) * gamma * z (the vertical stress
gamma * z times the slope's coefficient; the beam takes the whole pressure across), acting to
the toe, against springs in front limited by Kp = 3: Blum's condition, that the moment of the
pressures about every depth below the excavation lies within the springs' limit forces about
it, and the thrust within their sum. Prints beta, the coefficient and the least length (m);
then the same for level ground behind (K = 1/3) and the ground in front falling at alpha,
Coulomb's passive coefficient without wall friction."""
import math

import numpy

G, H, PHI = 18.0, 4.0, math.radians(30)


def rankine(b):
    c = math.cos(b)
    r = math.sqrt(c * c - math.cos(PHI) ** 2)
    return c * (c - r) / (c + r)


def holds(L, K, Kp=3.0, n=1500):
    dz = (L - H) / n
    zs = H + (numpy.arange(n) + 0.5) * dz
    forces = Kp * G * (zs - H) * dz
    P = K * G * L * L / 2
    if P > forces.sum():
        return False
    moments = K * G * L ** 3 / 3 - P * zs
    resisting = numpy.abs(zs[:, None] - zs[None, :]) @ forces
    return bool(numpy.all(numpy.abs(moments) <= resisting))


# The least lengths the calculation tests quote (SlopesAndLoadsTest.cpp).
QUOTED = {("behind", 20): 8.7, ("behind", 29): 10.5, ("front", 10): 9.0, ("front", 20): 10.4}
failed = False


def report(kind, angle, K, L):
    global failed
    print(f"{kind} {angle:2d}: K {K:.4f}, least length {L:.1f} m")
    if (kind, angle) in QUOTED and abs(QUOTED[(kind, angle)] - L) > 0.05:
        print(f"  quoted {QUOTED[(kind, angle)]} m")
        failed = True


for beta in (0, 10, 20, 29):
    b = math.radians(beta)
    K = rankine(b)
    L = 8.0
    while not holds(L, K):
        L += 0.1
    report("behind", beta, K, L)


def coulomb_kp(b):
    r = math.sqrt(math.sin(PHI) * math.sin(PHI + b) / math.cos(b))
    return math.cos(PHI) ** 2 / (1 - r) ** 2


for alpha in (0, 10, 20):
    Kp = coulomb_kp(-math.radians(alpha))
    L = 8.0
    while not holds(L, 1 / 3, Kp):
        L += 0.1
    report("front", alpha, Kp, L)

raise SystemExit(1 if failed else 0)
