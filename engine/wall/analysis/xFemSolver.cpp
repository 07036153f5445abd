#include "engine/wall/analysis/xFemSolver.h"

#include "engine/wall/analysis/xSubgradeReactionModulus.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dastel {

double dofValue(int n, int c, const std::vector<double>* u) {
    if (n < 0 || !u)
        return 0.0;
    const std::size_t i = 3 * static_cast<std::size_t>(n) + static_cast<std::size_t>(c);
    return i < u->size() ? (*u)[i] : 0.0;
}

bool checkConvergence(double tolerance, const std::map<int, NodeModulus>& moduli,
                      const std::vector<double>& uPrev, const std::vector<double>& u, int& code) {
    // Springs beyond their limits are no failure of their own: whether the loads can be
    // balanced at all is decided before the iteration, by the limit forces.
    code = DASTEL_OK;
    double sum = 0.0;
    for (const auto& [n, m] : moduli) {
        (void)m;
        sum += std::fabs(dofValue(n, 1, &u) - dofValue(n, 1, &uPrev));
    }
    return sum <= tolerance;
}

} // namespace dastel

namespace {

constexpr std::size_t kHalfBand = 5; // an element couples the six degrees of freedom of its two nodes
constexpr double kReportedLength = 1e-4;

void addTo(dastel::xBandMatrix& K, std::size_t i, std::size_t j, double v) {
    K.add(i, j, v);
}

void addTo(arma::mat& K, std::size_t i, std::size_t j, double v) {
    K(i, j) += v;
}

void constrainRow(dastel::xBandMatrix& K, std::size_t d) {
    K.zeroRow(d);
    K.set(d, d, 1.0);
}

void constrainRow(arma::mat& K, std::size_t d) {
    K.row(d).zeros();
    K(d, d) = 1.0;
}

template <class Matrix>
DastelErrorType nodalSprings(std::uint32_t nn, int dof, const std::map<int, double>& values, Matrix& K) {
    for (const auto& [n, value] : values) {
        if (n < 0 || static_cast<std::uint32_t>(n) >= nn)
            return DASTEL_ERR_FEM_NODE_NOT_FOUND;
        const std::size_t d = 3 * static_cast<std::size_t>(n) + static_cast<std::size_t>(dof);
        addTo(K, d, d, value);
    }
    return DASTEL_OK;
}

template <class Matrix>
DastelErrorType nodalConstr(std::uint32_t nn, int dof, const std::map<int, double>& values, Matrix& K,
                            std::vector<double>& rhs) {
    for (const auto& [n, value] : values) {
        if (n < 0 || static_cast<std::uint32_t>(n) >= nn)
            return DASTEL_ERR_FEM_NODE_NOT_FOUND;
        const std::size_t d = 3 * static_cast<std::size_t>(n) + static_cast<std::size_t>(dof);
        constrainRow(K, d);
        rhs[d] = value;
    }
    return DASTEL_OK;
}

xFemNodeData triple(const std::vector<double>& v, std::size_t n) {
    return xFemNodeData(v[3 * n], v[3 * n + 1], v[3 * n + 2]);
}

} // namespace

xFemSolver::xFemSolver() {
    reset();
}

void xFemSolver::reset() {
    elemLength.clear();
    topology.clear();
    loadVectors.clear();
    stiffness = dastel::xBandMatrix();
    elemStiffness.clear();
    elemLoads.clear();
    nn = ne = np = nlc = 0;
    embedLength = 0.0;
    totalLoad.clear();
    totalElemLoads.clear();
    solutionCount = 0;
    iterationLimitReached = false;
    noEquilibrium = false;
    unbalanced = false;
    limitFactor = 0.0;
}

DastelErrorType xFemSolver::buildTopologyMat() {
    topology.assign(ne, std::vector<int>(6));
    for (std::uint32_t e = 0; e < ne; ++e)
        for (int k = 0; k < 6; ++k)
            topology[e][static_cast<std::size_t>(k)] = static_cast<int>(3 * e) + k;
    return DASTEL_OK;
}

DastelErrorType xFemSolver::buildLoadMat(const xFemData& fem, const std::vector<xFemLoadCond>& loadConds) {
    loadVectors.assign(nlc, std::vector<double>(np, 0.0));
    elemLoads.assign(nlc, std::vector<arma::vec::fixed<6>>(ne, arma::vec::fixed<6>(arma::fill::zeros)));
    for (std::uint32_t c = 0; c < nlc; ++c) {
        const xFemLoadCond& cond = loadConds[c];
        std::vector<double>& F = loadVectors[c];
        for (const auto& [e, p] : cond.elementLoads) {
            if (e < 0 || static_cast<std::uint32_t>(e) >= ne)
                return DASTEL_ERR_FEM_NODE_NOT_FOUND;
            const double L = fem.elements[static_cast<std::size_t>(e)].getL();
            const double a1 = p.transStart, a2 = p.transEnd, b1 = p.axialStart, b2 = p.axialEnd;
            // Consistent nodal loads of a transverse and an axial load varying linearly.
            arma::vec::fixed<6> f;
            f(0) = (7 * b1 + 3 * b2) * L / 20;
            f(1) = (7 * a1 + 3 * a2) * L / 20;
            f(2) = (a1 * 0.5 + a2 / 3) * L * L / 10;
            f(3) = (3 * b1 + 7 * b2) * L / 20;
            f(4) = (3 * a1 + 7 * a2) * L / 20;
            f(5) = (a1 / 3 + a2 * 0.5) * L * L / (-10);
            elemLoads[c][static_cast<std::size_t>(e)] = f;
            for (std::size_t k = 0; k < 6; ++k)
                F[static_cast<std::size_t>(topology[static_cast<std::size_t>(e)][k])] += f(k);
        }
        for (const auto& [n, load] : cond.nodalLoads) {
            if (!validNode(n))
                return DASTEL_ERR_FEM_NODE_NOT_FOUND;
            for (int k = 0; k < 3; ++k)
                F[3 * static_cast<std::size_t>(n) + static_cast<std::size_t>(k)] += load[k];
        }
    }
    return DASTEL_OK;
}

DastelErrorType xFemSolver::buildBStif(const xFemData& fem) {
    stiffness = dastel::xBandMatrix(np, kHalfBand);
    elemStiffness.assign(ne, arma::mat::fixed<6, 6>(arma::fill::zeros));
    for (std::uint32_t e = 0; e < ne; ++e) {
        const xElemData& el = fem.elements[e];
        const double L = elemLength[e];
        const double EA = el.getE() * el.getArea() / L;
        const double EJ = el.getE() * el.getJ();
        const double k1 = 12 * EJ / (L * L * L), k2 = 6 * EJ / (L * L), k3 = 4 * EJ / L, k4 = 2 * EJ / L;
        arma::mat::fixed<6, 6>& k = elemStiffness[e];
        k = {{EA, 0, 0, -EA, 0, 0}, {0, k1, k2, 0, -k1, k2},   {0, k2, k3, 0, -k2, k4},
             {-EA, 0, 0, EA, 0, 0}, {0, -k1, -k2, 0, k1, -k2}, {0, k2, k4, 0, -k2, k3}};
        for (std::size_t r = 0; r < 6; ++r)
            for (std::size_t c = 0; c < 6; ++c)
                stiffness.add(static_cast<std::size_t>(topology[e][r]),
                              static_cast<std::size_t>(topology[e][c]), k(r, c));
    }
    return DASTEL_OK;
}

bool xFemSolver::lumpAtNode(const xFemData& fem, int i, const std::vector<double>& v, double spacing,
                            double& out) const {
    // The value of node j, or false when j has no spring law.
    auto at = [&](int j, double& value) {
        if (j < 0 || static_cast<std::size_t>(j) >= hasModulus.size() || !hasModulus[static_cast<std::size_t>(j)])
            return false;
        value = v[static_cast<std::size_t>(j)];
        return true;
    };
    const int jt = fem.getJtsoil();
    const int toe = static_cast<int>(ne);
    double vi = 0, v1 = 0, v2 = 0;
    // An end node's share of its one element (times factor: Redfac at the excavation node, 1
    // at the toe): the hat function against the parabola through the node and its next two
    // when they are equally spaced; against the straight line through the node and its
    // neighbour otherwise, or where the parabola would take the share below zero (a value
    // rising steeply past the element). So a node's share never reads past its element and
    // is never below zero.
    auto endShare = [&](std::size_t own, std::size_t next, double factor) {
        const double L = elemLength[own], Ln = elemLength[next];
        const double parabola = 7 * vi + 6 * v1 - v2;
        if (std::fabs(L - Ln) <= 1e-9 * std::max(L, Ln) && parabola >= 0.0)
            return parabola * factor * L * spacing / 24;
        return (2 * vi + v1) * factor * L * spacing / 6;
    };
    if (i == jt && i < toe) {
        if (!at(i, vi) || !at(i + 1, v1) || !at(i + 2, v2))
            return false;
        const std::size_t e = static_cast<std::size_t>(i);
        out = endShare(e, e + 1, fem.getRedfac());
    } else if (i == toe && i > 0) {
        if (!at(i, vi) || !at(i - 1, v1) || !at(i - 2, v2))
            return false;
        const std::size_t e = static_cast<std::size_t>(i - 1);
        out = endShare(e, e - 1, 1.0);
    } else {
        if (!at(i, vi) || !at(i - 1, v1) || !at(i + 1, v2))
            return false;
        const double above = elemLength[static_cast<std::size_t>(i - 1)];
        const double below = elemLength[static_cast<std::size_t>(i)];
        out = ((5 * vi + v1) * above + (5 * vi + v2) * below) * spacing / 12;
    }
    return true;
}

void xFemSolver::nodeValues(const std::map<int, NodeModulus>& moduli, const std::vector<double>* u) const {
    secantModuli.assign(nn, 0.0);
    limitPressures.assign(nn, 0.0);
    hasModulus.assign(nn, 0);
    for (const auto& [j, m] : moduli)
        if (validNode(j)) {
            const std::size_t k = static_cast<std::size_t>(j);
            secantModuli[k] = dastel::getKmolla(m, dastel::dofValue(j, 1, u));
            limitPressures[k] = m.ks * dastel::getDyLim(m);
            hasModulus[k] = 1;
        }
}

DastelErrorType xFemSolver::build_SkSpring(const xFemData& fem, const std::map<int, NodeModulus>& moduli,
                                           double spacing, const std::vector<double>* u,
                                           std::map<int, double>& springs) const {
    // The springs of the last iteration have the same nodes: their entries are overwritten
    // instead of being freed and made again.
    bool sameNodes = springs.size() == moduli.size();
    if (sameNodes) {
        auto s = springs.begin();
        for (auto m = moduli.begin(); m != moduli.end(); ++m, ++s)
            if (s->first != m->first) {
                sameNodes = false;
                break;
            }
    }
    if (!sameNodes)
        springs.clear();
    // The secant modulus and the limit pressure of every node with a spring law, once: each
    // spring reads its node's and its neighbours'.
    nodeValues(moduli, u);
    auto spring = [&](int i) -> double& {
        if (sameNodes)
            return springs.find(i)->second;
        return springs[i];
    };
    for (const auto& [i, m] : moduli) {
        if (!validNode(i))
            return DASTEL_ERR_FEM_NODE_NOT_FOUND;
        double k = 0.0, limit = 0.0;
        if (!lumpAtNode(fem, i, secantModuli, spacing, k) || !lumpAtNode(fem, i, limitPressures, spacing, limit))
            return DASTEL_ERR_FEM_NODE_NOT_FOUND;
        // The force of the spring never exceeds the node's limit force: the lumping of the
        // neighbours' moduli would let a node at its limit beside an elastic one carry any
        // force at a large enough displacement.
        const double ui = std::fabs(dastel::dofValue(i, 1, u));
        if (ui > 0.0) {
            const double capped = std::max(0.0, limit) / ui;
            if (k > capped)
                k = capped;
        }
        (void)m;
        spring(i) = k;
    }
    return DASTEL_OK;
}

DastelErrorType xFemSolver::build_LimitForces(const xFemData& fem, const std::map<int, NodeModulus>& moduli,
                                              double spacing, std::map<int, double>& limits) const {
    limits.clear();
    nodeValues(moduli, nullptr);
    for (const auto& [i, m] : moduli) {
        (void)m;
        double limit = 0.0;
        if (!validNode(i) || !lumpAtNode(fem, i, limitPressures, spacing, limit))
            return DASTEL_ERR_FEM_NODE_NOT_FOUND;
        limits[i] = std::max(0.0, limit);
    }
    return DASTEL_OK;
}

bool xFemSolver::springTangent(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                               const std::map<int, NodeModulus>& moduli, const std::map<int, double>& limits,
                               double spacing, const std::vector<double>& u,
                               const std::map<int, double>& springs, std::map<int, double>& tangent,
                               std::vector<SpringCoupling>& couplings,
                               std::map<int, double>& constantForces) const {
    tangent = springs;
    couplings.clear();
    constantForces.clear();
    // The secant moduli s_j of the nodes beyond their limit displacement, 0 elsewhere: the
    // part of the lumped moduli that changes with the displacements (by -s_j / u_j).
    plasticModuli.assign(nn, 0.0);
    for (const auto& [j, m] : moduli) {
        const double uj = dastel::dofValue(j, 1, &u);
        if (validNode(j) && std::fabs(uj) > dastel::getDyLim(m))
            plasticModuli[static_cast<std::size_t>(j)] = dastel::getKmolla(m, uj);
    }
    unitValues.assign(nn, 0.0);
    for (auto& [i, k] : tangent) {
        const std::size_t row = 3 * static_cast<std::size_t>(i) + 1;
        const double ui = dastel::dofValue(i, 1, &u);
        const auto limit = limits.find(i);
        // build_SkSpring capped the stiffness at limit / |u|: the force is the limit force,
        // whatever the displacement.
        if (ui != 0.0 && limit != limits.end() && k * std::fabs(ui) >= limit->second * (1.0 - 1e-12)) {
            constantForces[i] = ui > 0.0 ? limit->second : -limit->second;
            k = 0.0;
            continue;
        }
        if (ui == 0.0)
            continue;
        // The force k u_i = u_i Σ w_ij s_j(u_j) of a spring below its limit force (w_ij the
        // lumping weights of build_SkSpring) changes by d_j du_j = u_i w_ij (-s_j / u_j) du_j
        // with the displacement of a node j of its stencil beyond its limit displacement.
        // Linearised at u, the force for the displacements u' is k u_i + Σ d_j (u'_j - u_j):
        // k + d_i on the diagonal, d_j beside it and the constant -Σ d_j u_j. The farther
        // neighbour of the first and the last node (i ± 2) couples outside the band and is
        // left out of the tangent; the settled state, where u' = u, is the same.
        const std::size_t first = couplings.size();
        double diagonal = k, constant = 0.0;
        for (int j = i - 1; j <= i + 1; ++j) {
            if (!validNode(j) || plasticModuli[static_cast<std::size_t>(j)] == 0.0)
                continue;
            unitValues[static_cast<std::size_t>(j)] = 1.0;
            double w = 0.0;
            const bool lumped = lumpAtNode(fem, i, unitValues, spacing, w);
            unitValues[static_cast<std::size_t>(j)] = 0.0;
            if (!lumped || w == 0.0)
                continue;
            const double uj = dastel::dofValue(j, 1, &u);
            const double d = -ui * w * plasticModuli[static_cast<std::size_t>(j)] / uj;
            if (j == i)
                diagonal += d;
            else
                couplings.push_back({row, 3 * static_cast<std::size_t>(j) + 1, d});
            constant -= d * uj;
        }
        if (!(diagonal > 0.0)) {
            // No tangent that holds the node alone: its secant stiffness.
            couplings.resize(first);
            continue;
        }
        k = diagonal;
        if (constant != 0.0)
            constantForces[i] = constant;
    }
    return isSupported(anchors, fem, tangent);
}

bool xFemSolver::hasLimitEquilibrium(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                                     const std::map<int, double>& limits, const std::vector<double>& F) const {
    auto depth = [&](int n) { return fem.nodes[static_cast<std::size_t>(n)].y; };
    // The load as the two resultants that a rigid motion of the wall (t + r·y transverse,
    // rotation r) does work on: the transverse force and its moment about the head.
    double P = 0.0, M = 0.0, scale = 0.0;
    for (std::uint32_t n = 0; n < nn; ++n) {
        const double y = depth(static_cast<int>(n));
        P += F[3 * n + 1];
        M += F[3 * n + 1] * y + F[3 * n + 2];
        scale = std::max(scale, std::fabs(y));
    }
    // The supports that carry any force: transverse ones at their depths, rotational ones.
    std::vector<double> held;
    bool rotationHeld = false;
    for (const info_Fem_anchor& a : anchors)
        if (validNode(a.node) && a.kyy > 0.0)
            held.push_back(depth(a.node));
    for (const auto& [n, v] : fem.prescribedDisp[1])
        if (validNode(n))
            held.push_back(depth(n));
    for (const auto& [n, v] : fem.addedSprings[1])
        if (validNode(n) && v > 0.0)
            held.push_back(depth(n));
    for (const auto& [n, v] : fem.prescribedDisp[2])
        rotationHeld = rotationHeld || validNode(n);
    for (const auto& [n, v] : fem.addedSprings[2])
        rotationHeld = rotationHeld || (validNode(n) && v > 0.0);
    const bool twoLevels =
        !held.empty() && std::any_of(held.begin(), held.end(), [&](double y) {
            return std::fabs(y - held.front()) > 1e-9 * std::max(1.0, scale);
        });
    if (twoLevels || (rotationHeld && !held.empty()))
        return true;

    // The springs at their limits give every force f_j within ±limit_j at depth y_j: the
    // loads can be balanced when (P, M) lies in the set of (Σ f_j, Σ f_j y_j), a polygon whose
    // sides are normal to (y_k, -1): the moment of the loads about each spring depth y_k
    // must not exceed the largest moment the springs give about it, Σ limit_j |y_j - y_k|
    // (Blum's condition on every rotation point). One transverse support at depth a leaves
    // the condition about a; a rotational one the transverse force.
    double total = 0.0, totalMoment = 0.0;
    for (const auto& [n, f] : limits) {
        total += f;
        totalMoment += f * depth(n);
    }
    auto holds = [&](double demand, double capacity, double size) {
        return demand <= capacity * (1.0 + 1e-9) + 1e-9 * size;
    };
    if (rotationHeld)
        return holds(std::fabs(P), total, std::fabs(P));
    auto capacityAbout = [&](double a) {
        double c = 0.0;
        for (const auto& [n, f] : limits)
            c += f * std::fabs(depth(n) - a);
        return c;
    };
    if (!held.empty()) {
        const double a = held.front();
        return holds(std::fabs(a * P - M), capacityAbout(a), std::fabs(a * P) + std::fabs(M));
    }
    if (!holds(std::fabs(P), total, std::fabs(P)))
        return false;
    // About each spring depth, the capacity from running sums of the limits and of their
    // moments above and below it.
    std::vector<std::pair<double, double>> byDepth; // (depth, limit)
    byDepth.reserve(limits.size());
    for (const auto& [n, f] : limits)
        byDepth.emplace_back(depth(n), f);
    if (!std::is_sorted(byDepth.begin(), byDepth.end())) // the nodes of a wall are in depth order
        std::sort(byDepth.begin(), byDepth.end());
    double above = 0.0, aboveMoment = 0.0;
    for (const auto& [y, f] : byDepth) {
        const double below = total - above - f, belowMoment = totalMoment - aboveMoment - f * y;
        const double capacity = (y * above - aboveMoment) + (belowMoment - y * below);
        if (!holds(std::fabs(y * P - M), capacity, std::fabs(y * P) + std::fabs(M)))
            return false;
        above += f;
        aboveMoment += f * y;
    }
    return true;
}

double xFemSolver::limitLoadFactor(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                                   const std::map<int, double>& limits, const std::vector<double>& F) const {
    // hasLimitEquilibrium is a condition on the loads that scales with them: the factor is
    // found by bisection on the scaled loads, to 1e-6.
    auto holds = [&](double factor) {
        std::vector<double> scaled = F;
        for (double& f : scaled)
            f *= factor;
        return hasLimitEquilibrium(anchors, fem, limits, scaled);
    };
    constexpr double kUnbounded = 1e6;
    if (holds(kUnbounded))
        return std::numeric_limits<double>::infinity();
    double lo = 0.0, hi = kUnbounded;
    while (hi - lo > 1e-6 * hi) {
        const double mid = hi > 16 * (lo + 1e-3) ? std::sqrt((lo + 1e-3) * hi) : (lo + hi) / 2;
        (holds(mid) ? lo : hi) = mid;
    }
    return lo;
}

bool xFemSolver::isSupported(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                             const std::map<int, double>& springs) const {
    for (const xElemData& el : fem.elements)
        if (!(el.getL() > 0.0 && el.getE() > 0.0 && el.getArea() > 0.0 && el.getJ() > 0.0) ||
            !std::isfinite(el.getE() * el.getArea() * el.getJ() / el.getL()))
            return false;
    // Every support is a linear form on the rigid-body motion (a, t, r) of the beam, whose
    // transverse displacement at depth y is t + r·y (depths scaled by the deepest node). The
    // beam is held when these forms span all three motions.
    double scale = 0.0;
    for (const xPoint2d& p : fem.nodes)
        scale = std::max(scale, std::fabs(p.y));
    if (scale == 0.0)
        scale = 1.0;
    arma::mat::fixed<3, 3> G(arma::fill::zeros);
    auto add = [&](int n, double axial, double transverse, double rotation) {
        if (!validNode(n))
            return;
        const double y = fem.nodes[static_cast<std::size_t>(n)].y / scale;
        const arma::vec::fixed<3> r = {axial, transverse, transverse * y + rotation};
        const double len = arma::norm(r);
        if (len > 0.0 && std::isfinite(len)) {
            // G += (r / len) (r / len)ᵀ: each entry one product of two quotients, as the
            // matrix product of a column and a row forms it, without its library call.
            const double v[3] = {r(0) / len, r(1) / len, r(2) / len};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    G(i, j) += v[i] * v[j];
        }
    };
    for (const info_Fem_anchor& a : anchors) {
        add(a.node, a.kxx, a.kxy, 0.0);
        add(a.node, a.kxy, a.kyy, 0.0);
    }
    for (const auto& [n, v] : fem.prescribedDisp[0])
        add(n, 1.0, 0.0, 0.0);
    for (const auto& [n, v] : fem.prescribedDisp[1])
        add(n, 0.0, 1.0, 0.0);
    for (const auto& [n, v] : fem.prescribedDisp[2])
        add(n, 0.0, 0.0, 1.0);
    for (const auto& [n, v] : fem.addedSprings[0])
        add(n, v > 0.0 ? 1.0 : 0.0, 0.0, 0.0);
    for (const auto& [n, v] : fem.addedSprings[1])
        add(n, 0.0, v > 0.0 ? 1.0 : 0.0, 0.0);
    for (const auto& [n, v] : springs)
        add(n, 0.0, v > 0.0 ? 1.0 : 0.0, 0.0);
    for (const auto& [n, v] : fem.addedSprings[2])
        add(n, 0.0, 0.0, v > 0.0 ? 1.0 : 0.0);
    arma::vec eigenvalues;
    if (!arma::eig_sym(eigenvalues, arma::mat(G)))
        return false;
    return eigenvalues.min() > 1e-12 * eigenvalues.max();
}

double xFemSolver::imbalance(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                             const std::map<int, double>& springs, const std::vector<double>& u,
                             const std::vector<double>* extraForces) const {
    if (u.size() != np || totalLoad.size() != np || fem.nodes.size() != nn ||
        (extraForces && extraForces->size() != np))
        return std::numeric_limits<double>::infinity();
    // The forces on every degree of freedom: the loads and the supports by their laws (anchors,
    // added springs, soil springs); where a displacement is imposed, the reaction, the force
    // the beam's stiffness needs there.
    std::vector<double> T = totalLoad;
    if (extraForces)
        for (std::size_t d = 0; d < np; ++d)
            T[d] -= (*extraForces)[d];
    for (const info_Fem_anchor& a : anchors) {
        if (!validNode(a.node))
            continue;
        const std::size_t ax = 3 * static_cast<std::size_t>(a.node), tr = ax + 1;
        T[ax] -= a.kxx * u[ax] + a.kxy * u[tr];
        T[tr] -= a.kxy * u[ax] + a.kyy * u[tr];
    }
    auto springsOn = [&](int dof, const std::map<int, double>& values) {
        for (const auto& [n, k] : values)
            if (validNode(n)) {
                const std::size_t d = 3 * static_cast<std::size_t>(n) + static_cast<std::size_t>(dof);
                T[d] -= k * u[d];
            }
    };
    for (int dof = 0; dof < 3; ++dof)
        springsOn(dof, fem.addedSprings[static_cast<std::size_t>(dof)]);
    springsOn(1, springs);
    const std::vector<double> B = stiffness.multiply(u);
    for (int dof = 0; dof < 3; ++dof)
        for (const auto& [n, v] : fem.prescribedDisp[static_cast<std::size_t>(dof)])
            if (validNode(n)) {
                const std::size_t d = 3 * static_cast<std::size_t>(n) + static_cast<std::size_t>(dof);
                T[d] = B[d];
            }
    // Their resultants on the three rigid-body motions of the wall (axial, transverse, the
    // rotation t = y, r = 1 about the head), each against the sum of the magnitudes it adds.
    double worst = 0.0;
    for (int mode = 0; mode < 3; ++mode) {
        double sum = 0.0, size = 0.0;
        for (std::uint32_t n = 0; n < nn; ++n) {
            const double y = fem.nodes[n].y;
            const double axial[3] = {1.0, 0.0, 0.0}, transverse[3] = {0.0, 1.0, 0.0},
                         rotation[3] = {0.0, y, 1.0};
            const double* w = mode == 0 ? axial : mode == 1 ? transverse : rotation;
            for (std::size_t c = 0; c < 3; ++c) {
                const double f = w[c] * T[3 * n + c];
                sum += f;
                size += std::fabs(f);
            }
        }
        if (!std::isfinite(sum) || !std::isfinite(size))
            return std::numeric_limits<double>::infinity();
        if (size > 0.0)
            worst = std::max(worst, std::fabs(sum) / size);
    }
    return worst;
}

template <class Matrix>
DastelErrorType xFemSolver::boundCond(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                                      const std::map<int, double>& springs, Matrix& K,
                                      std::vector<double>& rhs) const {
    for (const info_Fem_anchor& a : anchors) {
        if (a.node == -1)
            continue;
        if (!validNode(a.node))
            return DASTEL_ERR_FEM_NODE_NOT_FOUND;
        const std::size_t ax = 3 * static_cast<std::size_t>(a.node);
        const std::size_t tr = ax + 1;
        addTo(K, ax, ax, a.kxx);
        addTo(K, ax, tr, a.kxy);
        addTo(K, tr, ax, a.kxy);
        addTo(K, tr, tr, a.kyy);
    }
    DastelErrorType code = DASTEL_OK;
    if ((code = nodalSprings(nn, 0, fem.addedSprings[0], K)) != DASTEL_OK ||
        (code = nodalConstr(nn, 0, fem.prescribedDisp[0], K, rhs)) != DASTEL_OK ||
        (code = nodalSprings(nn, 1, fem.addedSprings[1], K)) != DASTEL_OK ||
        (code = nodalSprings(nn, 1, springs, K)) != DASTEL_OK ||
        (code = nodalConstr(nn, 1, fem.prescribedDisp[1], K, rhs)) != DASTEL_OK ||
        (code = nodalSprings(nn, 2, fem.addedSprings[2], K)) != DASTEL_OK ||
        (code = nodalConstr(nn, 2, fem.prescribedDisp[2], K, rhs)) != DASTEL_OK)
        return code;
    return DASTEL_OK;
}

DastelErrorType xFemSolver::appBoundCond(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                                         const std::map<int, double>& springs, dastel::xBandMatrix& K,
                                         std::vector<double>& rhs) const {
    return boundCond(anchors, fem, springs, K, rhs);
}

DastelErrorType xFemSolver::appBoundCond(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                                         const std::map<int, double>& springs, arma::mat& K,
                                         std::vector<double>& rhs) const {
    return boundCond(anchors, fem, springs, K, rhs);
}

DastelErrorType xFemSolver::appNodalConstr(int dof, const std::map<int, double>& values,
                                           dastel::xBandMatrix& K, std::vector<double>& rhs) const {
    return nodalConstr(nn, dof, values, K, rhs);
}

DastelErrorType xFemSolver::appNodalConstr(int dof, const std::map<int, double>& values, arma::mat& K,
                                           std::vector<double>& rhs) const {
    return nodalConstr(nn, dof, values, K, rhs);
}

DastelErrorType xFemSolver::appNodalSprings(int dof, const std::map<int, double>& values,
                                            dastel::xBandMatrix& K) const {
    return nodalSprings(nn, dof, values, K);
}

DastelErrorType xFemSolver::appNodalSprings(int dof, const std::map<int, double>& values,
                                            arma::mat& K) const {
    return nodalSprings(nn, dof, values, K);
}

DastelErrorType xFemSolver::solveEQ(const dastel::xBandMatrix& K, std::vector<double>& b) const {
    return K.solve(b) ? DASTEL_OK : DASTEL_ERR_SYSTEM_NOT_SOLVED;
}

DastelErrorType xFemSolver::solveEQ(const arma::mat& K, std::vector<double>& b) const {
    return dastel::solveDenseLU(K, b) ? DASTEL_OK : DASTEL_ERR_SYSTEM_NOT_SOLVED;
}

DastelErrorType xFemSolver::checkBalance(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                                         const std::map<int, double>& springs, const std::vector<double>& u,
                                         const std::map<int, double>& constantForces,
                                         const std::vector<SpringCoupling>& couplings) {
    // A solution that does not balance its loads (an ill-conditioned system solved without a
    // condition test) is no solution: no result.
    std::vector<double> extra;
    if (!constantForces.empty() || !couplings.empty()) {
        extra.assign(np, 0.0);
        for (const auto& [n, f] : constantForces)
            if (validNode(n))
                extra[3 * static_cast<std::size_t>(n) + 1] += f;
        for (const SpringCoupling& c : couplings)
            if (c.row < np && c.column < np && c.column < u.size())
                extra[c.row] += c.value * u[c.column];
    }
    if (imbalance(anchors, fem, springs, u, extra.empty() ? nullptr : &extra) <= kEquilibriumTolerance)
        return DASTEL_OK;
    unbalanced = true;
    return DASTEL_ERR_NOT_IN_EQUILIBRIUM;
}

DastelErrorType xFemSolver::solve(xFemSolverOptions& options, const std::vector<info_Fem_anchor>& anchors,
                                  const xFemData& fem, const std::map<int, NodeModulus>& moduli,
                                  const std::vector<xFemLoadCond>& loadConds, xCombRes& result,
                                  double spacing) {
    reset();
    if (fem.elements.empty())
        return DASTEL_ERR_NO_FEM_ELEMENTS;
    if (fem.nodes.size() != fem.elements.size() + 1)
        return DASTEL_ERR_NODE_COUNT_MISMATCH;
    ne = static_cast<std::uint32_t>(fem.elements.size());
    nn = ne + 1;
    np = 3 * nn;
    nlc = static_cast<std::uint32_t>(loadConds.size());
    embedLength = fem.getDembin();
    elemLength.resize(ne);
    for (std::uint32_t e = 0; e < ne; ++e)
        elemLength[e] = fem.elements[e].getL();

    DastelErrorType code = DASTEL_OK;
    if ((code = buildTopologyMat()) != DASTEL_OK || (code = buildLoadMat(fem, loadConds)) != DASTEL_OK ||
        (code = buildBStif(fem)) != DASTEL_OK)
        return code;

    totalLoad.assign(np, 0.0);
    totalElemLoads.assign(ne, arma::vec::fixed<6>(arma::fill::zeros));
    for (std::uint32_t c = 0; c < nlc; ++c) {
        for (std::uint32_t i = 0; i < np; ++i)
            totalLoad[i] += loadVectors[c][i];
        for (std::uint32_t e = 0; e < ne; ++e)
            totalElemLoads[e] += elemLoads[c][e];
    }

    std::vector<double> u(np, 0.0);
    std::vector<double> uPrev(np, 0.0);
    std::map<int, double> springs, limits, tangent, constantForces;
    std::vector<SpringCoupling> couplings;
    // The spring stiffnesses of the system last solved: the secant ones or the tangent ones
    // (with their couplings and constant forces).
    const std::map<int, double>* solved = &springs;
    for (int iteration = 0;;) {
        if ((code = build_SkSpring(fem, moduli, spacing, &uPrev, springs)) != DASTEL_OK)
            return code;
        if (!isSupported(anchors, fem, springs))
            return DASTEL_ERR_SYSTEM_NOT_SOLVED;
        // Springs that stop at their limit forces cannot balance every load: when no set of
        // forces within the limits (with the supports) does, no iteration finds one.
        if (iteration == 0 && !options.linearOnly) {
            if ((code = build_LimitForces(fem, moduli, spacing, limits)) != DASTEL_OK)
                return code;
            if (!hasLimitEquilibrium(anchors, fem, limits, totalLoad)) {
                noEquilibrium = true;
                return DASTEL_ERR_NO_EQUILIBRIUM;
            }
        }
        std::vector<double> rhs = totalLoad;
        // The tangent step: a spring at its limit force carries it as a constant force,
        // without stiffness, and the others take the tangent of their force. (The secant
        // stiffness limit / |u| would only rescale the limit force by u / uPrev at each
        // solution, which settles ever more slowly as the wall nears its limit equilibrium.)
        // Without a spring state to step from, or when the springs left with a stiffness do
        // not hold the wall, the secant stiffnesses.
        solved = &springs;
        if (!options.linearOnly && iteration > 0 &&
            springTangent(anchors, fem, moduli, limits, spacing, uPrev, springs, tangent, couplings,
                          constantForces)) {
            solved = &tangent;
            for (const auto& [n, f] : constantForces)
                rhs[3 * static_cast<std::size_t>(n) + 1] -= f;
        } else {
            couplings.clear();
            constantForces.clear();
        }
        if (solveMethod == SolveMethod::band) {
            // One working matrix for every iteration: the assignment reuses its storage, and
            // the factorisation runs in it.
            work = stiffness;
            for (const SpringCoupling& c : couplings)
                work.add(c.row, c.column, c.value);
            if ((code = appBoundCond(anchors, fem, *solved, work, rhs)) != DASTEL_OK)
                return code;
            if (!work.solveInPlace(rhs, pivots))
                return DASTEL_ERR_SYSTEM_NOT_SOLVED;
        } else {
            arma::mat K = stiffness.toDense();
            for (const SpringCoupling& c : couplings)
                K(c.row, c.column) += c.value;
            if ((code = appBoundCond(anchors, fem, *solved, K, rhs)) != DASTEL_OK ||
                (code = solveEQ(K, rhs)) != DASTEL_OK)
                return code;
        }
        ++solutionCount;
        u = std::move(rhs);
        if ((code = checkBalance(anchors, fem, *solved, u, constantForces, couplings)) != DASTEL_OK)
            return code;
        if (options.linearOnly)
            break;
        int convergenceCode = DASTEL_OK;
        const bool converged = dastel::checkConvergence(options.tolerance, moduli, uPrev, u, convergenceCode);
        if (convergenceCode != DASTEL_OK)
            return static_cast<DastelErrorType>(convergenceCode);
        if (converged)
            break;
        if (++iteration >= options.maxIterations) {
            // A spring state that has not settled is no solution of the wall: no result. How
            // near the wall is to its limit equilibrium says whether the wall or the
            // iterations are the question.
            iterationLimitReached = true;
            limitFactor = limitLoadFactor(anchors, fem, limits, totalLoad);
            return DASTEL_ERR_NONLINEAR_NOT_SETTLED;
        }
        uPrev = u;
    }
    // The state the results are written from balances, too: the system solved last, whose
    // spring forces are the reported ones.
    if ((code = checkBalance(anchors, fem, *solved, u, constantForces, couplings)) != DASTEL_OK)
        return code;

    getDisplacements(u, result.displacements);
    result.springForces.clear();
    // The spring forces of the system solved: its constant part, the diagonal and the
    // couplings times the displacements.
    for (const auto& [n, k] : *solved) {
        const auto c = constantForces.find(n);
        result.springForces[n] = Fsoil(
            -fem.nodes[static_cast<std::size_t>(n)].y,
            -(k * u[3 * static_cast<std::size_t>(n) + 1] + (c == constantForces.end() ? 0.0 : c->second)),
            0.0, 0.0);
    }
    for (const SpringCoupling& c : couplings)
        result.springForces[static_cast<int>(c.row / 3)][1] -= c.value * u[c.column];
    getAppliedNodalForces(totalLoad, result.appliedLoads);
    getSoilReaction(options.linearOnly, moduli, u, result.soilReactions);
    if ((code = getBeamStress(fem, u, totalElemLoads, result.beamStress)) != DASTEL_OK)
        return code;
    getNodalForce(totalLoad, u, result.reactions);
    return DASTEL_OK;
}

void xFemSolver::getDisplacements(const std::vector<double>& u, std::vector<xFemNodeData>& out) const {
    out.resize(nn);
    for (std::uint32_t n = 0; n < nn; ++n)
        out[n] = triple(u, n);
}

void xFemSolver::getAppliedNodalForces(const std::vector<double>& F, std::map<int, xFemNodeData>& out) const {
    out.clear();
    for (std::uint32_t n = 0; n < nn; ++n) {
        const xFemNodeData f = triple(F, n);
        if (f.len() > kReportedLength)
            out[static_cast<int>(n)] = f;
    }
}

void xFemSolver::getSoilReaction(bool linear, const std::map<int, NodeModulus>& moduli,
                                 const std::vector<double>& u, std::map<int, reacTerr>& out) const {
    out.clear();
    for (const auto& [n, m] : moduli) {
        const double p = dastel::dofValue(n, 1, &u);
        const double dyLim = dastel::getDyLim(m);
        double pLim = m.ks * p;
        if (std::fabs(p) >= dyLim)
            pLim = p >= 0.0 ? m.ks * dyLim : -m.ks * dyLim;
        const double pLin = linear ? m.ks * p : pLim;
        out[n] = reacTerr(-pLin, -pLim);
    }
}

DastelErrorType xFemSolver::getBeamStress(const xFemData& fem, const std::vector<double>& u,
                                          const std::vector<arma::vec::fixed<6>>& elementLoads,
                                          std::vector<xBeamStress>& out) const {
    if (elementLoads.size() != ne || u.size() != np || fem.elements.size() != ne)
        return DASTEL_ERR_NO_FEM_ELEMENTS;
    out.assign(ne, xBeamStress());
    for (std::uint32_t e = 0; e < ne; ++e) {
        arma::vec::fixed<6> ue;
        for (std::size_t k = 0; k < 6; ++k)
            ue(k) = u[static_cast<std::size_t>(topology[e][k])];
        const arma::vec::fixed<6> f = elemStiffness[e] * ue - elementLoads[e];
        xBeamStress& s = out[e];
        s.setStartNode(fem.elements[e].getStartNode());
        s.setEndNode(fem.elements[e].getEndNode());
        s.points = {xPointStress(-f(0), f(1), -f(2)), xPointStress(f(3), -f(4), f(5))};
    }
    return DASTEL_OK;
}

void xFemSolver::getNodalForce(const std::vector<double>& F, const std::vector<double>& u,
                               std::map<int, xFemNodeData>& out) const {
    out.clear();
    std::vector<double> R = stiffness.multiply(u);
    if (R.size() != F.size())
        return;
    for (std::size_t i = 0; i < R.size(); ++i)
        R[i] -= F[i];
    for (std::uint32_t n = 0; n < nn; ++n) {
        const xFemNodeData r = triple(R, n);
        if (r.len() > kReportedLength)
            out[static_cast<int>(n)] = r;
    }
}

void xFemSolver::reviseElemLength(const xFemData& fem) {
    embedLength += fem.getDembinc();
    const int jt = fem.getJtsoil();
    const double embedded = static_cast<double>(nn) - jt - 1;
    if (jt < 0 || embedded <= 0)
        return;
    for (std::uint32_t e = static_cast<std::uint32_t>(jt); e < ne && e < elemLength.size(); ++e)
        elemLength[e] = embedLength / embedded;
}
