#include "engine/wall/analysis/xFemSolver.h"

#include "engine/wall/analysis/xSubgradeReactionModulus.h"

#include <algorithm>
#include <cmath>

namespace dastel {

double dofValue(int n, int c, const std::vector<double>* u) {
    if (n < 0 || !u)
        return 0.0;
    const std::size_t i = 3 * static_cast<std::size_t>(n) + static_cast<std::size_t>(c);
    return i < u->size() ? (*u)[i] : 0.0;
}

bool checkConvergence(double tolerance, const std::map<int, NodeModulus>& moduli,
                      const std::vector<double>& uPrev, const std::vector<double>& u, int& code) {
    code = DASTEL_OK;
    double sum = 0.0;
    std::size_t beyond = 0;
    for (const auto& [n, m] : moduli) {
        const double un = dofValue(n, 1, &u);
        sum += std::fabs(un - dofValue(n, 1, &uPrev));
        if (std::fabs(un) > getDyLim(m))
            ++beyond;
    }
    if (beyond == moduli.size())
        code = DASTEL_ERR_NONLINEAR_NOT_CONVERGED;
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
    const int jt = fem.getJtsoil();
    const int toe = static_cast<int>(ne);
    // The secant modulus of every node with a spring law, once: each spring reads its node's
    // and its neighbours'.
    secantModuli.assign(nn, 0.0);
    hasModulus.assign(nn, 0);
    for (const auto& [j, m] : moduli)
        if (validNode(j) && j >= 0 && static_cast<std::size_t>(j) < secantModuli.size()) {
            secantModuli[static_cast<std::size_t>(j)] = dastel::getKmolla(m, dastel::dofValue(j, 1, u));
            hasModulus[static_cast<std::size_t>(j)] = 1;
        }
    auto spring = [&](int i) -> double& {
        if (sameNodes)
            return springs.find(i)->second;
        return springs[i];
    };
    for (const auto& [i, m] : moduli) {
        (void)m;
        if (!validNode(i))
            return DASTEL_ERR_FEM_NODE_NOT_FOUND;
        // The secant modulus of node j, or false when j has no spring law.
        auto k = [&](int j, double& value) {
            if (j < 0 || static_cast<std::size_t>(j) >= hasModulus.size() || !hasModulus[static_cast<std::size_t>(j)])
                return false;
            value = secantModuli[static_cast<std::size_t>(j)];
            return true;
        };
        double ki = 0, k1 = 0, k2 = 0;
        if (i == jt && i < toe) {
            if (!k(i, ki) || !k(i + 1, k1) || !k(i + 2, k2))
                return DASTEL_ERR_FEM_NODE_NOT_FOUND;
            spring(i) = (7 * ki + 6 * k1 - k2) * fem.getRedfac() * elemLength[static_cast<std::size_t>(i)] *
                         spacing / 24;
        } else if (i == toe && i > 0) {
            if (!k(i, ki) || !k(i - 1, k1) || !k(i - 2, k2))
                return DASTEL_ERR_FEM_NODE_NOT_FOUND;
            spring(i) = (7 * ki + 6 * k1 - k2) * elemLength[static_cast<std::size_t>(i - 1)] * spacing / 24;
        } else {
            if (!k(i, ki) || !k(i - 1, k1) || !k(i + 1, k2))
                return DASTEL_ERR_FEM_NODE_NOT_FOUND;
            const double above = elemLength[static_cast<std::size_t>(i - 1)];
            const double below = elemLength[static_cast<std::size_t>(i)];
            spring(i) = ((5 * ki + k1) * above + (5 * ki + k2) * below) * spacing / 12;
        }
    }
    return DASTEL_OK;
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
    std::map<int, double> springs;
    for (int iteration = 0;;) {
        if ((code = build_SkSpring(fem, moduli, spacing, &uPrev, springs)) != DASTEL_OK)
            return code;
        if (!isSupported(anchors, fem, springs))
            return DASTEL_ERR_SYSTEM_NOT_SOLVED;
        std::vector<double> rhs = totalLoad;
        if (solveMethod == SolveMethod::band) {
            // One working matrix for every iteration: the assignment reuses its storage, and
            // the factorisation runs in it.
            work = stiffness;
            if ((code = appBoundCond(anchors, fem, springs, work, rhs)) != DASTEL_OK)
                return code;
            if (!work.solveInPlace(rhs, pivots))
                return DASTEL_ERR_SYSTEM_NOT_SOLVED;
        } else {
            arma::mat K = stiffness.toDense();
            if ((code = appBoundCond(anchors, fem, springs, K, rhs)) != DASTEL_OK ||
                (code = solveEQ(K, rhs)) != DASTEL_OK)
                return code;
        }
        ++solutionCount;
        u = std::move(rhs);
        if (options.linearOnly)
            break;
        int convergenceCode = DASTEL_OK;
        const bool converged = dastel::checkConvergence(options.tolerance, moduli, uPrev, u, convergenceCode);
        if (convergenceCode != DASTEL_OK)
            return static_cast<DastelErrorType>(convergenceCode);
        if (converged)
            break;
        if (++iteration >= options.maxIterations) {
            // Running out of iterations is not an error: the last solution stands, and the
            // caller is told so.
            iterationLimitReached = true;
            break;
        }
        uPrev = u;
    }

    getDisplacements(u, result.displacements);
    result.springForces.clear();
    for (const auto& [n, k] : springs)
        result.springForces[n] = Fsoil(-fem.nodes[static_cast<std::size_t>(n)].y,
                                       -u[3 * static_cast<std::size_t>(n) + 1] * k, 0.0, 0.0);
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
