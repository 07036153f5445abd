#pragma once
// Hand-built beam models for the FEM solver tests and the benchmark.

#include "engine/wall/analysis/xFemSolver.h"
#include "engine/wall/model/xFemData.h"

#include <cmath>
#include <map>
#include <vector>

namespace dastel::testing {

// A straight beam from depth 0 with the given element lengths; element e joins nodes e and e + 1.
inline xFemData straightBeam(const std::vector<double>& lengths, double E, double A, double J) {
    xFemData fem;
    double y = 0.0;
    fem.nodes.push_back(xPoint2d(0.0, 0.0));
    for (std::size_t e = 0; e < lengths.size(); ++e) {
        y += lengths[e];
        fem.nodes.push_back(xPoint2d(0.0, y));
        xElemData el;
        el.setStartNode(static_cast<int>(e));
        el.setEndNode(static_cast<int>(e + 1));
        el.setL(lengths[e]);
        el.setE(E);
        el.setArea(A);
        el.setJ(J);
        fem.elements.push_back(el);
    }
    return fem;
}

inline xFemData uniformBeam(int elements, double length, double E, double A, double J) {
    return straightBeam(std::vector<double>(static_cast<std::size_t>(elements), length), E, A, J);
}

// Elastic spring laws of modulus ks on the nodes first..last, limit displacement dyLim.
inline std::map<int, NodeModulus> uniformModuli(const xFemData& fem, int first, int last, double ks,
                                                double dyLim = 1e9) {
    std::map<int, NodeModulus> moduli;
    for (int n = first; n <= last; ++n) {
        NodeModulus m;
        m.rule = xSpringInterval::QLIM_ULTIMATE;
        m.node = n;
        m.position = fem.nodes[static_cast<std::size_t>(n)].y;
        m.dyUlt = dyLim;
        m.dyPass = dyLim;
        m.ks = ks;
        moduli[n] = m;
    }
    return moduli;
}

// The secant iteration of the springs, made with the solver's own steps: each solution takes
// the stiffnesses of build_SkSpring at the displacements of the last one (a spring at its
// limit force the stiffness limit / |u|, which rescales that force by u / uPrev), from the
// elastic moduli (or from the displacements `start`), until two solutions differ by at most
// `tolerance` summed over the spring nodes (`change`), or `maxSolutions` were made. The state
// it settles in is the one the solver must return; near the wall's limit equilibrium it takes
// thousands of solutions to get there.
struct SecantState {
    DastelErrorType code = DASTEL_OK;
    int solutions = 0;
    bool settled = false;
    double change = 0.0;
    std::vector<double> u;
};

inline SecantState secantIteration(const xFemData& fem, const std::vector<info_Fem_anchor>& anchors,
                                   const std::map<int, NodeModulus>& moduli,
                                   const std::vector<xFemLoadCond>& loads, double spacing, double tolerance,
                                   int maxSolutions, const std::vector<double>& start = {}) {
    SecantState r;
    xFemSolver solver;
    xFemSolverOptions linear;
    linear.linearOnly = true;
    xCombRes scratch;
    // One linear solve assembles the stiffness and the load vector.
    if ((r.code = solver.solve(linear, anchors, fem, moduli, loads, scratch, spacing)) != DASTEL_OK)
        return r;
    std::vector<double> uPrev = start;
    uPrev.resize(solver.getNp(), 0.0);
    std::map<int, double> springs;
    while (r.solutions < maxSolutions) {
        if ((r.code = solver.build_SkSpring(fem, moduli, spacing, &uPrev, springs)) != DASTEL_OK)
            return r;
        dastel::xBandMatrix K = solver.getStiffness();
        std::vector<double> u = solver.getLoadVector();
        if ((r.code = solver.appBoundCond(anchors, fem, springs, K, u)) != DASTEL_OK ||
            (r.code = solver.solveEQ(K, u)) != DASTEL_OK)
            return r;
        ++r.solutions;
        int code = 0;
        r.settled = dastel::checkConvergence(tolerance, moduli, uPrev, u, code);
        r.change = 0.0;
        for (const auto& [n, m] : moduli) {
            (void)m;
            r.change += std::fabs(dastel::dofValue(n, 1, &u) - dastel::dofValue(n, 1, &uPrev));
        }
        r.u = u;
        if (r.settled)
            break;
        uPrev = std::move(u);
    }
    return r;
}

inline void clamp(xFemData& fem, int node) {
    for (int c = 0; c < 3; ++c)
        fem.prescribedDisp[static_cast<std::size_t>(c)][node] = 0.0;
}

} // namespace dastel::testing
