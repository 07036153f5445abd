"""Reference values of FemSolver.ThreeElementModelMatchesNumpyAssembly.

A plane beam of three unequal elements (depths 0, 1000, 1600, 3000 mm) assembled from the
textbook Euler-Bernoulli element matrices, with the consistent loads of linearly varying
transverse loads and a uniform axial load integrated over the shape functions by Gauss
quadrature, an inclined anchor spring at the head, lumped soil springs on nodes 1-3 and the
axial degree of freedom of the toe held. Run with /usr/bin/python3 (numpy).
"""
import numpy as np

L = [1000.0, 600.0, 1400.0]
E, A, J = 30000.0, 5e5, 4e9
s, redfac = 1000.0, 0.9
ks = {1: 0.01, 2: 0.015, 3: 0.02}
ne, ndof = 3, 12


def element_stiffness(L):
    k = np.zeros((6, 6))
    k[np.ix_([0, 3], [0, 3])] = E * A / L * np.array([[1, -1], [-1, 1]])
    bend = [1, 2, 4, 5]
    k[np.ix_(bend, bend)] = E * J / L**3 * np.array(
        [[12, 6 * L, -12, 6 * L], [6 * L, 4 * L * L, -6 * L, 2 * L * L],
         [-12, -6 * L, 12, -6 * L], [6 * L, 2 * L * L, -6 * L, 4 * L * L]])
    return k


def consistent_loads(L, a1, a2, b1, b2):
    x, w = np.polynomial.legendre.leggauss(8)
    xi, w = (x + 1) / 2, w / 2 * L
    q, p = a1 + (a2 - a1) * xi, b1 + (b2 - b1) * xi
    hermite = [1 - 3 * xi**2 + 2 * xi**3, L * (xi - 2 * xi**2 + xi**3), 3 * xi**2 - 2 * xi**3,
               L * (-xi**2 + xi**3)]
    return np.array([np.sum(w * p * (1 - xi)), np.sum(w * q * hermite[0]), np.sum(w * q * hermite[1]),
                     np.sum(w * p * xi), np.sum(w * q * hermite[2]), np.sum(w * q * hermite[3])])


ke = [element_stiffness(l) for l in L]
fe = [consistent_loads(L[0], 2.0, 5.0, 0.2, 0.2), np.zeros(6), consistent_loads(L[2], -1.0, 0.5, 0.0, 0.0)]
K = np.zeros((ndof, ndof))
F = np.zeros(ndof)
for e in range(ne):
    K[3 * e:3 * e + 6, 3 * e:3 * e + 6] += ke[e]
    F[3 * e:3 * e + 6] += fe[e]
F[6:9] += [1e3, -2e4, 3e6]

Ks = K.copy()
alpha, ka = 0.25, 5e3
Ks[0:2, 0:2] += ka * np.array([[np.sin(alpha)**2, np.sin(alpha) * np.cos(alpha)],
                               [np.sin(alpha) * np.cos(alpha), np.cos(alpha)**2]])
# Lumped springs: first embedded node, inner node over its two elements, toe.
springs = {1: (7 * ks[1] + 6 * ks[2] - ks[3]) * redfac * L[1] * s / 24,
           2: ((5 * ks[2] + ks[1]) * L[1] + (5 * ks[2] + ks[3]) * L[2]) * s / 12,
           3: (7 * ks[3] + 6 * ks[2] - ks[1]) * L[2] * s / 24}
for n, v in springs.items():
    Ks[3 * n + 1, 3 * n + 1] += v
rhs = F.copy()
Ks[9, :] = 0.0
Ks[9, 9] = 1.0
rhs[9] = 0.0
u = np.linalg.solve(Ks, rhs)

np.set_printoptions(precision=17)
print("u", repr(u))
for e in range(ne):
    print("element", e, repr(ke[e] @ u[3 * e:3 * e + 6] - fe[e]))
print("springs", springs)
print("reactions of the beam", repr(K @ u - F))
