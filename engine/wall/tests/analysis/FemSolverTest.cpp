#include "engine/wall/analysis/xFemSolver.h"
#include "engine/wall/analysis/xSubgradeReactionModulus.h"

#include "FemTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using namespace dastel::testing;
using Method = xFemSolver::SolveMethod;

constexpr Method kMethods[] = {Method::band, Method::dense};

const char* name(Method m) {
    return m == Method::band ? "band" : "dense";
}

xFemSolverOptions linearOptions() {
    xFemSolverOptions o;
    o.linearOnly = true;
    return o;
}

xFemLoadCond nodalLoad(int node, double axial, double transverse, double moment) {
    xFemLoadCond c("load");
    c.nodalLoads[node] = xFemNodeData(axial, transverse, moment);
    return c;
}

// Equilibrium of the solved wall: the applied loads and the reactions (what supports, springs
// and anchors exert on the wall) balance, and at every node that is neither constrained nor
// anchored the reaction is the node's spring force -k·u alone: a free node carries no reaction.
void expectEquilibrium(const xFemData& fem, const std::vector<info_Fem_anchor>& anchors, const xCombRes& r) {
    double sum[3] = {0, 0, 0};
    double scale = 1.0;
    for (const auto& [n, f] : r.appliedLoads)
        for (int c = 0; c < 3; ++c) {
            sum[c] += f[c];
            scale = std::max(scale, std::fabs(f[c]));
        }
    for (const auto& [n, f] : r.reactions)
        for (int c = 0; c < 2; ++c)
            sum[c] += f[c];
    EXPECT_NEAR(sum[0], 0.0, 1e-6 * scale);
    EXPECT_NEAR(sum[1], 0.0, 1e-6 * scale);

    for (std::size_t n = 0; n < fem.nodes.size(); ++n) {
        const int node = static_cast<int>(n);
        bool held = false;
        for (const auto& dof : fem.prescribedDisp)
            held = held || dof.count(node);
        for (const auto& dof : fem.addedSprings)
            held = held || dof.count(node);
        for (const info_Fem_anchor& a : anchors)
            held = held || a.node == node;
        if (held)
            continue;
        const auto it = r.reactions.find(node);
        const double reaction = it == r.reactions.end() ? 0.0 : it->second[1];
        const auto spring = r.springForces.find(node);
        const double springForce = spring == r.springForces.end() ? 0.0 : spring->second[1];
        EXPECT_NEAR(reaction, springForce, 1e-6 * scale) << "node " << n;
        if (it != r.reactions.end()) {
            EXPECT_NEAR(it->second[0], 0.0, 1e-6 * scale) << "node " << n;
            EXPECT_NEAR(it->second[2], 0.0, 1e-3 * scale) << "node " << n;
        }
    }
}

// Cantilever clamped at the toe under a tip load at the head: tip deflection PL³/3EI and
// rotation PL²/2EI (Timoshenko & Gere, Mechanics of Materials, cantilever table); the
// clamp takes -P and the moment P·L.
TEST(FemSolver, ClampedCantileverMatchesPL3Over3EI) {
    const double E = 30000, A = 1e6, J = 2e10, P = 1e5, h = 250;
    const int n = 40;
    const double L = n * h;
    xFemData fem = uniformBeam(n, h, E, A, J);
    clamp(fem, n);
    for (Method m : kMethods) {
        xFemSolver solver;
        solver.setSolveMethod(m);
        xFemSolverOptions options = linearOptions();
        xCombRes r;
        ASSERT_EQ(solver.solve(options, {}, fem, {}, {nodalLoad(0, 0, P, 0)}, r, 1000), DASTEL_OK) << name(m);
        EXPECT_EQ(solver.getSolutionCount(), 1);
        const double delta = P * L * L * L / (3 * E * J);
        EXPECT_NEAR(r.displacements[0][1], delta, 1e-9 * delta) << name(m);
        EXPECT_NEAR(std::fabs(r.displacements[0][2]), P * L * L / (2 * E * J),
                    1e-9 * P * L * L / (2 * E * J));
        // Free nodes keep only round-off reactions (checked with the equilibrium below).
        ASSERT_EQ(r.reactions.count(n), 1u);
        EXPECT_NEAR(r.reactions.at(n)[1], -P, 1e-6 * P);
        EXPECT_NEAR(std::fabs(r.reactions.at(n)[2]), P * L, 1e-6 * P * L);
        // The moment grows linearly from the head: P·y at the end of element e.
        EXPECT_NEAR(std::fabs(r.beamStress[n - 1].points[1].M), P * L, 1e-6 * P * L);
        EXPECT_NEAR(std::fabs(r.beamStress[9].points[1].M), P * 10 * h, 1e-6 * P * L);
        expectEquilibrium(fem, {}, r);
    }
}

// One element with all six degrees of freedom fixed: the end forces are the fixed-end actions
// of its load (standard fixed-end action tables): uniform q gives qL/2 and qL²/12 at both ends,
// a load rising from 0 to q gives 3qL/20, qL²/30 at the start and 7qL/20, qL²/20 at the end,
// an axial load p gives pL/2 at each end.
TEST(FemSolver, FixedFixedElementEndForces) {
    const double L = 2000, q = 3.0, p = 1.5;
    xFemData fem = uniformBeam(1, L, 30000, 1e5, 1e9);
    clamp(fem, 0);
    clamp(fem, 1);
    struct Case {
        PressAtEnds load;
        xPointStress start, end;
    };
    PressAtEnds axial;
    axial.axialStart = axial.axialEnd = p;
    const Case cases[] = {
        {PressAtEnds(q, q), {0, -q * L / 2, q * L * L / 12}, {0, q * L / 2, q * L * L / 12}},
        {PressAtEnds(0, q), {0, -3 * q * L / 20, q * L * L / 30}, {0, 7 * q * L / 20, q * L * L / 20}},
        {axial, {p * L / 2, 0, 0}, {-p * L / 2, 0, 0}},
    };
    for (const Case& c : cases) {
        for (Method m : kMethods) {
            xFemLoadCond cond("q");
            cond.elementLoads[0] = c.load;
            xFemSolver solver;
            solver.setSolveMethod(m);
            xFemSolverOptions options = linearOptions();
            xCombRes r;
            ASSERT_EQ(solver.solve(options, {}, fem, {}, {cond}, r, 1000), DASTEL_OK);
            ASSERT_EQ(r.beamStress.size(), 1u);
            const xBeamStress& s = r.beamStress[0];
            EXPECT_EQ(s.getStartNode(), 0);
            EXPECT_EQ(s.getEndNode(), 1);
            const double tol = 1e-9 * q * L * L;
            EXPECT_NEAR(s.points[0].N, c.start.N, tol);
            EXPECT_NEAR(s.points[0].T, c.start.T, tol);
            EXPECT_NEAR(s.points[0].M, c.start.M, tol);
            EXPECT_NEAR(s.points[1].N, c.end.N, tol);
            EXPECT_NEAR(s.points[1].T, c.end.T, tol);
            EXPECT_NEAR(s.points[1].M, c.end.M, tol);
            expectEquilibrium(fem, {}, r);
        }
    }
}

// Beams on uniform elastic springs of k = ks·s per unit length (Hetényi, Beams on Elastic
// Foundation, 1946), lambda = (k / 4EI)^(1/4):
//   infinite beam, point load P:      y0 = P·lambda / 2k,  M_max = P / (4 lambda) under the load;
//   semi-infinite beam, end load P:   y0 = 2P·lambda / k,  M_max = 0.3224 P / lambda at pi/(4 lambda).
// A 60 m beam of 100 mm elements is long for both (lambda·30 m ≈ 16).
TEST(FemSolver, BeamOnElasticSpringsMatchesHetenyi) {
    const double E = 30000, J = 1e9, ks = 0.01, s = 1000, P = 1e5, h = 100;
    const int n = 600;
    const double k = ks * s;
    const double lambda = std::pow(k / (4 * E * J), 0.25);
    struct Case {
        const char* what;
        int loadNode;
        double y0, mMax;
    };
    const Case cases[] = {
        {"infinite beam, load at the middle", n / 2, P * lambda / (2 * k), P / (4 * lambda)},
        {"semi-infinite beam, load at the end", 0, 2 * P * lambda / k, 0.3224 * P / lambda},
    };
    for (const Case& c : cases) {
        xFemData fem = uniformBeam(n, h, E, 1e6, J);
        fem.setJtsoil(0);
        fem.setRedfac(1.0);
        fem.prescribedDisp[0][n] = 0.0; // axial support
        const std::map<int, NodeModulus> moduli = uniformModuli(fem, 0, n, ks);
        xFemSolver solver;
        xFemSolverOptions options = linearOptions();
        xCombRes r;
        ASSERT_EQ(solver.solve(options, {}, fem, moduli, {nodalLoad(c.loadNode, 0, P, 0)}, r, s), DASTEL_OK);
        EXPECT_NEAR(r.displacements[static_cast<std::size_t>(c.loadNode)][1], c.y0, 0.01 * c.y0) << c.what;
        double mMax = 0;
        for (const xBeamStress& b : r.beamStress)
            for (const xPointStress& p : b.points)
                mMax = std::max(mMax, std::fabs(p.M));
        EXPECT_NEAR(mMax, c.mMax, 0.01 * c.mMax) << c.what;
        expectEquilibrium(fem, {}, r);
        // The springs carry the whole load.
        double springs = 0;
        for (const auto& [node, f] : r.springForces)
            springs += f[1];
        EXPECT_NEAR(springs, -P, 1e-6 * P);
    }
}

// Lumped springs of equal moduli k: the first embedded node takes 12k·Redfac·L·s/24, an inner
// node k·L·s, the toe 12k·L·s/24; with unequal elements an inner node takes its tributary
// length (L1 + L2)/2.
TEST(FemSolver, LumpedSpringsUseBothElementLengths) {
    const double ks = 0.02, s = 800;
    struct Case {
        std::vector<double> lengths;
        double expected[3]; // springs at nodes 1, 2 and 3 (the toe)
    };
    const Case cases[] = {
        {{500, 500, 500}, {12 * ks * 0.9 * 500 * s / 24, ks * 500 * s, 12 * ks * 500 * s / 24}},
        {{500, 300, 700}, {12 * ks * 0.9 * 300 * s / 24, ks * (300 + 700) / 2 * s, 12 * ks * 700 * s / 24}},
    };
    for (const Case& c : cases) {
        xFemData fem = straightBeam(c.lengths, 30000, 1e5, 1e9);
        fem.setJtsoil(1);
        clamp(fem, 0);
        const std::map<int, NodeModulus> moduli = uniformModuli(fem, 1, 3, ks);
        xFemSolver solver;
        xFemSolverOptions options = linearOptions();
        xCombRes r;
        ASSERT_EQ(solver.solve(options, {}, fem, moduli, {}, r, s), DASTEL_OK);
        std::map<int, double> springs;
        ASSERT_EQ(solver.build_SkSpring(fem, moduli, s, nullptr, springs), DASTEL_OK);
        ASSERT_EQ(springs.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(springs.at(i + 1), c.expected[i], 1e-9 * c.expected[i]) << i;
    }

    // Moduli growing with depth over unequal elements: an inner node takes (5k_i + k_j)·L·s/12
    // from each of its two elements, the share of one element in the three-node formula above
    // (not the integral of a linear k against the hat function, which is (2k_i + k_j)·L·s/6).
    const std::vector<double> lengths = {400, 600, 200, 800};
    xFemData fem = straightBeam(lengths, 30000, 1e5, 1e9);
    fem.setJtsoil(0);
    fem.setRedfac(1.0);
    std::map<int, NodeModulus> moduli = uniformModuli(fem, 0, 4, 0.0);
    for (auto& [n, m] : moduli)
        m.ks = 0.01 + 1e-5 * m.position;
    xFemSolver solver;
    xFemSolverOptions options = linearOptions();
    xCombRes r;
    clamp(fem, 0);
    ASSERT_EQ(solver.solve(options, {}, fem, moduli, {}, r, s), DASTEL_OK);
    std::map<int, double> springs;
    ASSERT_EQ(solver.build_SkSpring(fem, moduli, s, nullptr, springs), DASTEL_OK);
    const auto k = [&](int n) { return moduli.at(n).ks; };
    EXPECT_NEAR(springs.at(2), ((5 * k(2) + k(1)) * 600 + (5 * k(2) + k(3)) * 200) * s / 12,
                1e-9 * springs.at(2));
}

// An end node's share never reads past its element. The excavation node beside a 10 mm element
// (then 240 mm), moduli rising from 0 there, k(z) = a z: the parabola through the node and its
// next two would give (7·0 + 6·10a - 250a)·10·s/24 < 0. The share is the hat function against
// k over the node's own element, ∫0^10 (1 - z/10) a z dz · s = (50/3) a s, exact for a linear
// k; the limit force likewise. Equal elements under a value that rises steeply past the
// element (0.001, 0.001, 0.1) take the same straight-line share, (2·0.001 + 0.001)·L·s/6,
// instead of (7·0.001 + 6·0.001 - 0.1)·L·s/24 < 0; so does the toe. No stiffness or limit
// force is below zero.
TEST(FemSolver, EndSharesStayWithinTheirElement) {
    const double a = 1e-5, s = 1000;
    {
        xFemData fem = straightBeam({500, 10, 240, 250, 250}, 30000, 1e5, 1e9);
        fem.setJtsoil(1);
        fem.setRedfac(1.0);
        clamp(fem, 0);
        std::map<int, NodeModulus> moduli = uniformModuli(fem, 1, 5, 0.0, 2.0);
        for (auto& [n, m] : moduli)
            m.ks = a * (m.position - 500);
        xFemSolver solver;
        xFemSolverOptions options = linearOptions();
        xCombRes r;
        ASSERT_EQ(solver.solve(options, {}, fem, moduli, {}, r, s), DASTEL_OK);
        std::map<int, double> springs, limits;
        ASSERT_EQ(solver.build_SkSpring(fem, moduli, s, nullptr, springs), DASTEL_OK);
        ASSERT_EQ(solver.build_LimitForces(fem, moduli, s, limits), DASTEL_OK);
        EXPECT_NEAR(springs.at(1), 50.0 / 3 * a * s, 1e-12);
        EXPECT_NEAR(limits.at(1), 50.0 / 3 * a * s * 2.0, 1e-12); // limit pressure ks·dyLim
        for (const auto& [n, k] : springs) {
            EXPECT_GE(k, 0.0) << n;
            EXPECT_GE(limits.at(n), 0.0) << n;
        }
    }
    {
        xFemData fem = uniformBeam(6, 250, 30000, 1e5, 1e9);
        fem.setJtsoil(1);
        fem.setRedfac(1.0);
        clamp(fem, 0);
        std::map<int, NodeModulus> moduli = uniformModuli(fem, 1, 6, 0.001);
        moduli.at(3).ks = 0.1;
        moduli.at(4).ks = 0.1;
        xFemSolver solver;
        xFemSolverOptions options = linearOptions();
        xCombRes r;
        ASSERT_EQ(solver.solve(options, {}, fem, moduli, {}, r, s), DASTEL_OK);
        std::map<int, double> springs;
        ASSERT_EQ(solver.build_SkSpring(fem, moduli, s, nullptr, springs), DASTEL_OK);
        EXPECT_NEAR(springs.at(1), 3 * 0.001 * 250 * s / 6, 1e-9);
        // The toe: 0.001, 0.001 and 0.1 above it as well.
        moduli.at(3).ks = 0.001;
        moduli.at(4).ks = 0.1;
        ASSERT_EQ(solver.build_SkSpring(fem, moduli, s, nullptr, springs), DASTEL_OK);
        EXPECT_NEAR(springs.at(6), 3 * 0.001 * 250 * s / 6, 1e-9);
        // A value that rises gently keeps the parabola: (7 + 6·2 - 3)·0.001·250·s/24.
        for (auto& [n, m] : moduli)
            m.ks = 0.001 * n;
        ASSERT_EQ(solver.build_SkSpring(fem, moduli, s, nullptr, springs), DASTEL_OK);
        EXPECT_NEAR(springs.at(1), (7 * 1 + 6 * 2 - 3) * 0.001 * 250 * s / 24, 1e-9);
    }
}

// Three unequal elements with an inclined anchor, soil springs of three moduli, linearly
// varying transverse loads, a uniform axial load and a nodal load, against an independent
// numpy assembly of the textbook element matrices with consistent loads integrated by Gauss
// quadrature (fem_three_elements.py beside this file prints the values below).
TEST(FemSolver, ThreeElementModelMatchesNumpyAssembly) {
    xFemData fem = straightBeam({1000, 600, 1400}, 30000, 5e5, 4e9);
    fem.setJtsoil(1);
    fem.setRedfac(0.9);
    fem.prescribedDisp[0][3] = 0.0;
    std::map<int, NodeModulus> moduli = uniformModuli(fem, 1, 3, 0.0);
    moduli[1].ks = 0.01;
    moduli[2].ks = 0.015;
    moduli[3].ks = 0.02;
    info_Fem_anchor anchor;
    anchor.node = 0;
    anchor.cosA = std::cos(0.25);
    anchor.sinA = std::sin(0.25);
    anchor.kxx = 5e3 * anchor.sinA * anchor.sinA;
    anchor.kyy = 5e3 * anchor.cosA * anchor.cosA;
    anchor.kxy = 5e3 * anchor.sinA * anchor.cosA;
    xFemLoadCond cond = nodalLoad(2, 1e3, -2e4, 3e6);
    PressAtEnds trapezoid(2.0, 5.0);
    trapezoid.axialStart = 0.2;
    trapezoid.axialEnd = 0.2;
    cond.elementLoads[0] = trapezoid;
    cond.elementLoads[2] = PressAtEnds(-1.0, 0.5);
    const double u[12] = {2.7175727481484121e-04,  -6.0533797379491083e-01,
                          4.4612099302603804e-05,  2.1672707209903594e-04,
                          -5.5587711846359344e-01, 6.0269478499855619e-05,
                          1.7970895046955275e-04,  -5.1077613967351909e-01,
                          9.4113176098975867e-05,  0.0,
                          -3.4488170866275969e-01, 1.3073508406521460e-04};
    // Element end forces K_e·u_e - f_e (start: axial, shear, moment; end likewise).
    const double f[3][6] = {{7.2545304073707894e+02, 2.8411043406738027e+03, 0.0, -9.2545304073707894e+02,
                             -6.3411043406738027e+03, 4.3411043406737950e+06},
                            {9.2545304073707939e+02, 8.0921172638340795e+03, -4.3411043406739160e+06,
                             -9.2545304073707939e+02, -8.0921172638340795e+03, 9.1963746989741474e+06},
                            {1.9254530407370773e+03, -4.0759819278388095e+03, -6.1963746989742471e+06,
                             -1.9254530407370773e+03, 4.4259819278388095e+03, 0.0}};
    const double springs[3] = {3150.0, 15333.333333333334, 12833.333333333334};
    for (Method m : kMethods) {
        xFemSolver solver;
        solver.setSolveMethod(m);
        xFemSolverOptions options = linearOptions();
        xCombRes r;
        ASSERT_EQ(solver.solve(options, {anchor}, fem, moduli, {cond}, r, 1000), DASTEL_OK) << name(m);
        for (std::size_t n = 0; n < 4; ++n)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(r.displacements[n][c], u[3 * n + static_cast<std::size_t>(c)],
                            1e-9 * std::fabs(u[1]))
                    << name(m) << " node " << n << " dof " << c;
        for (std::size_t e = 0; e < 3; ++e) {
            const xPointStress& a = r.beamStress[e].points[0];
            const xPointStress& b = r.beamStress[e].points[1];
            const double got[6] = {-a.N, a.T, -a.M, b.N, -b.T, b.M};
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR(got[k], f[e][k], 1e-9 * std::fabs(f[e][k]) + 1e-6)
                    << name(m) << " element " << e << " " << k;
        }
        for (int n = 1; n <= 3; ++n)
            EXPECT_NEAR(r.springForces.at(n)[1], -springs[n - 1] * u[3 * n + 1], 1e-6) << n;
        expectEquilibrium(fem, {anchor}, r);
    }
}

// The secant law: at twice the limit displacement the modulus halves and the pressure stays
// at ks·dyLim; the rule picks the limit displacement. The ultimate rule never passes the
// passive pressure: with the passive limit below the ultimate one it takes the passive one,
// with the passive limit above it the ultimate one.
TEST(FemSolver, SecantSpringLaw) {
    NodeModulus m;
    m.ks = 0.04;
    m.dyUlt = 25.4;
    m.dyPass = 10.0;
    m.rule = xSpringInterval::QLIM_ULTIMATE;
    EXPECT_EQ(dastel::getDyLim(m), 10.0);
    m.dyPass = 30.0;
    EXPECT_EQ(dastel::getDyLim(m), 25.4);
    m.dyPass = 10.0;
    m.rule = xSpringInterval::QLIM_PASSIVE;
    EXPECT_EQ(dastel::getDyLim(m), 10.0);
    m.rule = xSpringInterval::QLIM_MIN_PASSIVE_ULTIMATE;
    EXPECT_EQ(dastel::getDyLim(m), 10.0);
    EXPECT_EQ(dastel::getKmolla(m, 5.0), 0.04);
    EXPECT_EQ(dastel::getKmolla(m, -10.0), 0.04);
    EXPECT_DOUBLE_EQ(dastel::getKmolla(m, 20.0), 0.02);
    EXPECT_DOUBLE_EQ(dastel::getKmolla(m, -20.0), 0.02);
    EXPECT_DOUBLE_EQ(dastel::getSoilPressure(m, 20.0), 0.4);
    EXPECT_DOUBLE_EQ(dastel::getSoilPressure(m, -20.0), -0.4);
    EXPECT_DOUBLE_EQ(dastel::getSoilPressure(m, 5.0), 0.2);
}

// A stiff two-element beam on three spring nodes pushed at its middle translates by u. The
// middle spring yields (limit 1 mm), the outer ones stay elastic; with the lumping of equal
// elements L and spacing s the springs carry L·s·(2 ks·u/3 + 4 ks·dyLim/3) = P, so
// u = (P/(L s) - 4 ks dyLim/3)·3/(2 ks) (hand calculation of the discrete model).
TEST(FemSolver, YieldingSpringIterationConverges) {
    const double L = 1000, s = 1000, ks = 0.01, dyLim = 1.0;
    const double u = 5.0;
    const double P = L * s * (2 * ks * u / 3 + 4 * ks * dyLim / 3);
    xFemData fem = uniformBeam(2, L, 2e5, 1e6, 1e13);
    fem.setJtsoil(0);
    fem.setRedfac(1.0);
    std::map<int, NodeModulus> moduli = uniformModuli(fem, 0, 2, ks, 100.0);
    moduli[1].dyUlt = dyLim;
    fem.prescribedDisp[0][0] = 0.0; // axial support
    for (Method m : kMethods) {
        xFemSolver solver;
        solver.setSolveMethod(m);
        xFemSolverOptions options;
        options.tolerance = 1e-6;
        xCombRes r;
        ASSERT_EQ(solver.solve(options, {}, fem, moduli, {nodalLoad(1, 0, P, 0)}, r, s), DASTEL_OK);
        EXPECT_GT(solver.getSolutionCount(), 2);
        EXPECT_LT(solver.getSolutionCount(), options.maxIterations);
        for (int n = 0; n < 3; ++n)
            EXPECT_NEAR(r.displacements[static_cast<std::size_t>(n)][1], u, 1e-5) << n;
        // The yielded spring reports the capped reaction on both sides of its record.
        EXPECT_DOUBLE_EQ(r.soilReactions.at(1).second, -ks * dyLim);
        EXPECT_DOUBLE_EQ(r.soilReactions.at(1).first, -ks * dyLim);
        EXPECT_NEAR(r.soilReactions.at(0).second, -ks * u, 1e-7);
        expectEquilibrium(fem, {}, r);

        // The linear solution alone takes the elastic moduli: u = P / (2 ks L s).
        xFemSolver linear;
        linear.setSolveMethod(m);
        xFemSolverOptions once = linearOptions();
        once.maxIterations = 50;
        xCombRes rl;
        ASSERT_EQ(linear.solve(once, {}, fem, moduli, {nodalLoad(1, 0, P, 0)}, rl, s), DASTEL_OK);
        EXPECT_EQ(linear.getSolutionCount(), 1);
        EXPECT_NEAR(rl.displacements[1][1], P / (2 * ks * L * s), 1e-6);
        EXPECT_DOUBLE_EQ(rl.soilReactions.at(1).first, -ks * rl.displacements[1][1]);
        EXPECT_DOUBLE_EQ(rl.soilReactions.at(1).second, -ks * dyLim);
    }
}

// A wall with an inclined anchor, added springs, an imposed displacement, soil springs that
// partly yield and several load conditions: the band and the dense solution agree to
// round-off, iteration by iteration.
TEST(FemSolver, BandAndDenseSolutionsAgree) {
    const int n = 60, jt = 24;
    xFemData fem = uniformBeam(n, 250, 30000, 6e5, 1.8e10);
    fem.setJtsoil(jt);
    fem.prescribedDisp[0][n] = 0.0;
    fem.prescribedDisp[1][0] = 2.0;
    fem.addedSprings[2][10] = 1e9;
    std::map<int, NodeModulus> moduli = uniformModuli(fem, jt, n, 0.0);
    for (auto& [node, m] : moduli) {
        m.ks = 0.005 + 2e-6 * (m.position - 6000);
        m.rule = xSpringInterval::QLIM_MIN_PASSIVE_ULTIMATE;
        m.dyUlt = 25.4;
        m.dyPass = 2.0 + 1e-3 * (m.position - 6000);
    }
    info_Fem_anchor anchor;
    anchor.node = 8;
    const double alpha = 0.3, k = 2e4;
    anchor.cosA = std::cos(alpha);
    anchor.sinA = std::sin(alpha);
    anchor.kxx = k * anchor.sinA * anchor.sinA;
    anchor.kyy = k * anchor.cosA * anchor.cosA;
    anchor.kxy = k * anchor.sinA * anchor.cosA;
    std::vector<xFemLoadCond> loads(2);
    for (int e = 0; e < jt; ++e)
        loads[0].elementLoads[e] = PressAtEnds(-0.1 * e, -0.1 * (e + 1));
    loads[1].nodalLoads[3] = xFemNodeData(1e4, -5e4, 2e6);

    xCombRes results[2];
    int counts[2];
    for (int i = 0; i < 2; ++i) {
        xFemSolver solver;
        solver.setSolveMethod(kMethods[i]);
        xFemSolverOptions options;
        ASSERT_EQ(solver.solve(options, {anchor}, fem, moduli, loads, results[i], 1000), DASTEL_OK);
        counts[i] = solver.getSolutionCount();
    }
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_GT(counts[0], 1);
    double umax = 0;
    for (const xFemNodeData& d : results[1].displacements)
        umax = std::max(umax, d.len());
    for (std::size_t i = 0; i < results[0].displacements.size(); ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(results[0].displacements[i][c], results[1].displacements[i][c], 1e-9 * umax) << i;
    EXPECT_NEAR(results[0].displacements[0][1], 2.0, 1e-9);
    for (int i = 0; i < 2; ++i) {
        expectEquilibrium(fem, {anchor}, results[i]);
        // The anchor node's reaction is the anchor's spring force.
        const xFemNodeData& d = results[i].displacements[8];
        const xFemNodeData& reaction = results[i].reactions.at(8);
        const double springForce = results[i].springForces.count(8) ? results[i].springForces.at(8)[1] : 0.0;
        EXPECT_NEAR(reaction[0], -(anchor.kxx * d[0] + anchor.kxy * d[1]), 1e-6 * k);
        EXPECT_NEAR(reaction[1], -(anchor.kxy * d[0] + anchor.kyy * d[1]) + springForce, 1e-6 * k);
    }
}

TEST(FemSolver, ErrorCodes) {
    xFemSolverOptions linear = linearOptions();
    xFemSolverOptions iterating;
    xCombRes r;

    // A wall held axially at the toe but by nothing transversely: an exactly zero pivot.
    xFemData loose = uniformBeam(8, 500, 30000, 1e5, 1e9);
    loose.prescribedDisp[0][8] = 0.0;
    for (Method m : kMethods) {
        xFemSolver solver;
        solver.setSolveMethod(m);
        EXPECT_EQ(solver.solve(linear, {}, loose, {}, {nodalLoad(0, 0, 1e4, 0)}, r, 1000),
                  DASTEL_ERR_SYSTEM_NOT_SOLVED)
            << name(m);
    }

    // Unsupported motions: springs alone leave the axial motion free; one transverse support
    // leaves the rotation free; an element without inertia is a hinge.
    xFemData springsOnly = uniformBeam(8, 500, 30000, 1e5, 1e9);
    springsOnly.setJtsoil(0);
    const std::map<int, NodeModulus> soil = uniformModuli(springsOnly, 0, 8, 0.01);
    xFemData oneSupport = springsOnly;
    oneSupport.prescribedDisp[0][8] = 0.0;
    oneSupport.prescribedDisp[1][8] = 0.0;
    xFemData hinge = oneSupport;
    hinge.prescribedDisp[2][8] = 0.0;
    hinge.elements[3].setJ(0.0);
    xFemData held = hinge;
    held.elements[3].setJ(1e9);
    struct Case {
        const xFemData* fem;
        const std::map<int, NodeModulus>* moduli;
        DastelErrorType expected;
    };
    const std::map<int, NodeModulus> none;
    const Case cases[] = {
        {&springsOnly, &soil, DASTEL_ERR_SYSTEM_NOT_SOLVED},
        {&oneSupport, &none, DASTEL_ERR_SYSTEM_NOT_SOLVED},
        {&hinge, &none, DASTEL_ERR_SYSTEM_NOT_SOLVED},
        {&held, &none, DASTEL_OK},
    };
    for (const Case& c : cases) {
        xFemSolver s;
        EXPECT_EQ(s.solve(linear, {}, *c.fem, *c.moduli, {nodalLoad(0, 0, 1e4, 0)}, r, 1000), c.expected);
    }

    // Iterating without any spring law: the clamp holds the wall, there is no spring to
    // settle, so the first solution is the result, PL³/3EI at the head (4000 mm, EJ 3e13).
    xFemData cantilever = uniformBeam(8, 500, 30000, 1e5, 1e9);
    clamp(cantilever, 8);
    xFemSolver solver;
    EXPECT_EQ(solver.solve(iterating, {}, cantilever, {}, {nodalLoad(0, 0, 1e4, 0)}, r, 1000), DASTEL_OK);
    EXPECT_EQ(solver.getSolutionCount(), 1);
    EXPECT_NEAR(r.displacements[0][1], 1e4 * 4000.0 * 4000 * 4000 / (3 * 30000 * 1e9), 1e-9);
    // Linear only, the same model is solved.
    EXPECT_EQ(solver.solve(linear, {}, cantilever, {}, {}, r, 1000), DASTEL_OK);

    // A spring node without the neighbours its lumping needs.
    xFemData fem = uniformBeam(8, 500, 30000, 1e5, 1e9);
    fem.setJtsoil(4);
    clamp(fem, 0);
    std::map<int, NodeModulus> moduli = uniformModuli(fem, 4, 8, 0.01);
    moduli.erase(6);
    EXPECT_EQ(solver.solve(linear, {}, fem, moduli, {}, r, 1000), DASTEL_ERR_FEM_NODE_NOT_FOUND);
    moduli = uniformModuli(fem, 4, 8, 0.01);
    moduli.erase(8); // the toe's own law missing: node 7 misses its lower neighbour
    EXPECT_EQ(solver.solve(linear, {}, fem, moduli, {}, r, 1000), DASTEL_ERR_FEM_NODE_NOT_FOUND);
    moduli = uniformModuli(fem, 4, 8, 0.01);
    moduli[9] = moduli[8]; // beyond the model
    EXPECT_EQ(solver.solve(linear, {}, fem, moduli, {}, r, 1000), DASTEL_ERR_FEM_NODE_NOT_FOUND);

    // Loads, constraints and anchors on nodes or elements the model does not have.
    EXPECT_EQ(solver.solve(linear, {}, cantilever, {}, {nodalLoad(9, 0, 1, 0)}, r, 1000),
              DASTEL_ERR_FEM_NODE_NOT_FOUND);
    xFemLoadCond beyond;
    beyond.elementLoads[8] = PressAtEnds(1, 1);
    EXPECT_EQ(solver.solve(linear, {}, cantilever, {}, {beyond}, r, 1000), DASTEL_ERR_FEM_NODE_NOT_FOUND);
    info_Fem_anchor anchor;
    anchor.node = 12;
    EXPECT_EQ(solver.solve(linear, {anchor}, cantilever, {}, {}, r, 1000), DASTEL_ERR_FEM_NODE_NOT_FOUND);
    anchor.node = -1; // an anchor without a node is left out
    EXPECT_EQ(solver.solve(linear, {anchor}, cantilever, {}, {}, r, 1000), DASTEL_OK);
    xFemData wrongKey = cantilever;
    wrongKey.prescribedDisp[1][20] = 0.0;
    EXPECT_EQ(solver.solve(linear, {}, wrongKey, {}, {}, r, 1000), DASTEL_ERR_FEM_NODE_NOT_FOUND);

    // A model without elements, or whose nodes do not match its elements.
    EXPECT_EQ(solver.solve(linear, {}, xFemData(), {}, {}, r, 1000), DASTEL_ERR_NO_FEM_ELEMENTS);
    xFemData extraNode = cantilever;
    extraNode.nodes.push_back(xPoint2d(0, 9999));
    EXPECT_EQ(solver.solve(linear, {}, extraNode, {}, {}, r, 1000), DASTEL_ERR_NODE_COUNT_MISMATCH);
}

// A solution that does not balance is no solution. A cantilever clamped at the toe, its
// elements 500 mm long but for one of 1e-7 mm: the element's bending stiffness, 12EJ/L³ =
// 3.6e34 N/mm against 2.9e6 for the others, leaves the band solve (which has no condition
// test) with a displacement field whose loads and reactions do not balance: code 42, nothing
// written into the result, for the band and the dense solve, linear or iterating. The same
// cantilever without the sliver balances to rounding (imbalance below 1e-12) and gives the
// tip deflection PL³/3EI; half its displacements are a third out of balance.
TEST(FemSolver, UnbalancedSolutionIsNoResult) {
    std::vector<double> lengths(8, 500.0);
    lengths.insert(lengths.begin() + 3, 1e-7);
    xFemData sliver = straightBeam(lengths, 30000, 1e5, 1e9);
    clamp(sliver, 9);
    xFemData sound = uniformBeam(8, 500, 30000, 1e5, 1e9);
    clamp(sound, 8);
    xFemSolverOptions iterating;
    for (Method m : kMethods)
        for (bool linear : {true, false}) {
            SCOPED_TRACE(std::string(name(m)) + (linear ? " linear" : " iterating"));
            xFemSolverOptions options = linear ? linearOptions() : iterating;
            xFemSolver solver;
            solver.setSolveMethod(m);
            xCombRes r;
            EXPECT_EQ(solver.solve(options, {}, sliver, {}, {nodalLoad(0, 0, 1e4, 0)}, r, 1000),
                      DASTEL_ERR_NOT_IN_EQUILIBRIUM);
            EXPECT_TRUE(solver.foundUnbalanced());
            EXPECT_TRUE(r.displacements.empty());
            EXPECT_TRUE(r.reactions.empty());
            EXPECT_TRUE(r.beamStress.empty());

            ASSERT_EQ(solver.solve(options, {}, sound, {}, {nodalLoad(0, 0, 1e4, 0)}, r, 1000), DASTEL_OK);
            EXPECT_FALSE(solver.foundUnbalanced());
            std::vector<double> u;
            for (const xFemNodeData& d : r.displacements)
                for (int c = 0; c < 3; ++c)
                    u.push_back(d[c]);
            EXPECT_LT(solver.imbalance({}, sound, {}, u), 1e-12);
            EXPECT_NEAR(r.displacements[0][1], 1e4 * 4000.0 * 4000 * 4000 / (3 * 30000 * 1e9), 1e-9);
            // Half those displacements: the clamp takes half the tip load, -5e3 against 1e4,
            // and the transverse forces miss balance by 5e3 out of 1.5e4 (their moments about
            // the head still balance: -5e3·4000 + 2e7).
            std::vector<double> half = u;
            for (double& v : half)
                v *= 0.5;
            EXPECT_NEAR(solver.imbalance({}, sound, {}, half), 1.0 / 3, 1e-9);
        }
}

// The force of a spring, its stiffness times |u|, never exceeds the node's limit force: the
// limit pressures ks·dyLim shared out like the moduli (equal elements L, spacing s, Redfac 1,
// one limit pressure p = ks·dyLim: p·L·s/2 at the ends, p·L·s inside). Five nodes, ks 0.01,
// dyLim 1 mm, displacements (10, 10, 0.5, 0.5, 0.5) mm, secant moduli ks/10 at the two nodes
// beyond their limit. By hand, in units of ks·L·s:
//  - node 0 (first): (7/10 + 6/10 - 1)/24 · 10 = 0.125, below its limit 0.5: the lumping stays;
//  - node 1: (10/10 + 1/10 + 1)/12 · 10 = 1.75, above its limit 1 (the elastic node 2 beside it
//    would let it carry any force at a large enough displacement): the force is 1;
//  - node 2: (10 + 1/10 + 1)/12 · 0.5 = 0.4625, node 3: 0.5, node 4 (toe): 12/24 · 0.5 = 0.25,
//    all elastic, the lumping unchanged.
TEST(FemSolver, SpringForceStopsAtTheNodesLimitForce) {
    const double ks = 0.01, dyLim = 1.0, L = 500, s = 1000;
    xFemData fem = uniformBeam(4, L, 30000, 1e5, 1e9);
    fem.setJtsoil(0);
    fem.setRedfac(1.0);
    const std::map<int, NodeModulus> moduli = uniformModuli(fem, 0, 4, ks, dyLim);
    std::vector<double> u(15, 0.0);
    const double disp[5] = {10, 10, 0.5, 0.5, 0.5};
    for (int n = 0; n < 5; ++n)
        u[3 * static_cast<std::size_t>(n) + 1] = disp[n];
    const double unit = ks * L * s;
    const double force[5] = {0.125, 1.0, 0.4625, 0.5, 0.25};
    const double limit[5] = {0.5, 1.0, 1.0, 1.0, 0.5};
    xFemSolver solver;
    xFemSolverOptions options = linearOptions();
    xCombRes r;
    fem.prescribedDisp[0][4] = 0.0;
    ASSERT_EQ(solver.solve(options, {}, fem, moduli, {}, r, s), DASTEL_OK);
    std::map<int, double> springs, limits;
    ASSERT_EQ(solver.build_SkSpring(fem, moduli, s, &u, springs), DASTEL_OK);
    ASSERT_EQ(solver.build_LimitForces(fem, moduli, s, limits), DASTEL_OK);
    for (int n = 0; n < 5; ++n) {
        EXPECT_NEAR(springs.at(n) * disp[n], force[n] * unit, 1e-9 * unit) << n;
        EXPECT_NEAR(limits.at(n), limit[n] * dyLim * unit, 1e-9 * unit) << n;
    }
    // Far beyond the limit the force stays there.
    u[4] = 1000;
    ASSERT_EQ(solver.build_SkSpring(fem, moduli, s, &u, springs), DASTEL_OK);
    EXPECT_NEAR(springs.at(1) * 1000, unit, 1e-9 * unit);
}

// A stiff free pile embedded from its head over d = 10 m, springs of one limit pressure p
// (ks 0.01 N/mm³ up to 10 mm: p s = 100 N/mm at s = 1000), pushed at the head by P, with only
// the axial support at the toe. At the limit it turns about the depth z, the springs at p
// against the motion on both sides of it: P = p s (2z - d) from the force and z² = d²/2 from
// the moment about the head, so P_lim = p s d (√2 - 1) = 414.2 kN (Broms' rigid free-head pile
// in a soil of uniform resistance). Beyond it no spring state holds the pile: code 16 before
// any solution, whatever the number of iterations; below it the iteration settles with every
// spring force within its limit force. With the head held transversely the moment about the
// head decides, P a ≤ p s d²/2 (P at a = d/2: P_lim = p s d = 1000 kN); with the rotation held
// at the head the force, P ≤ p s d = 1000 kN.
TEST(FemSolver, NoEquilibriumIsFoundBeforeIterating) {
    const int n = 40;
    const double h = 250, d = n * h, ks = 0.01, dyLim = 10, s = 1000, ps = ks * dyLim * s;
    xFemData fem = uniformBeam(n, h, 30000, 1e6, 1e14);
    fem.setJtsoil(0);
    fem.setRedfac(1.0);
    fem.prescribedDisp[0][n] = 0.0;
    const std::map<int, NodeModulus> moduli = uniformModuli(fem, 0, n, ks, dyLim);
    const double freeHead = ps * d * (std::sqrt(2.0) - 1);
    EXPECT_NEAR(freeHead, 414214, 1);
    xFemData headHeld = fem;
    headHeld.prescribedDisp[1][0] = 0.0;
    xFemData rotationHeld = fem;
    rotationHeld.addedSprings[2][0] = 1e15;
    struct Case {
        const char* what;
        const xFemData* fem;
        int node;      // where P acts
        double limit;  // P_lim
        double margin; // the fraction of P_lim below which it settles (the discrete springs)
    };
    const Case cases[] = {{"free head", &fem, 0, freeHead, 0.01},
                          {"head held", &headHeld, n / 2, ps * d, 1e-6},
                          {"rotation held", &rotationHeld, 0, ps * d, 1e-6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int iterations : {100, 500, 20000}) {
            xFemSolver solver;
            xFemSolverOptions options;
            options.maxIterations = iterations;
            xCombRes r;
            EXPECT_EQ(solver.solve(options, {}, *c.fem, moduli, {nodalLoad(c.node, 0, 1.02 * c.limit, 0)}, r, s),
                      DASTEL_ERR_NO_EQUILIBRIUM)
                << iterations;
            EXPECT_TRUE(solver.foundNoEquilibrium());
            EXPECT_EQ(solver.getSolutionCount(), 0);
            EXPECT_TRUE(r.displacements.empty());
        }
        xFemSolver solver;
        xFemSolverOptions options;
        options.maxIterations = 5000;
        xCombRes r;
        const double P = (0.97 - c.margin) * c.limit;
        ASSERT_EQ(solver.solve(options, {}, *c.fem, moduli, {nodalLoad(c.node, 0, P, 0)}, r, s), DASTEL_OK);
        EXPECT_FALSE(solver.foundNoEquilibrium());
        std::map<int, double> limits;
        ASSERT_EQ(solver.build_LimitForces(*c.fem, moduli, s, limits), DASTEL_OK);
        // The force is the one but last solution's secant stiffness times the settled u, which
        // differs from that solution's by at most the tolerance t: at most limit·|u| / (|u| - t).
        for (const auto& [node, f] : r.springForces) {
            const double u = std::fabs(r.displacements[static_cast<std::size_t>(node)][1]);
            EXPECT_LE(std::fabs(f[1]), limits.at(node) * u / std::max(u - options.tolerance, 0.0) * (1 + 1e-12))
                << node;
        }
        expectEquilibrium(*c.fem, {}, r);
    }
}

// With no load condition the wall is solved under no load.
TEST(FemSolver, NoLoadConditionSolvesTheUnloadedWall) {
    xFemData fem = uniformBeam(4, 500, 30000, 1e5, 1e9);
    clamp(fem, 4);
    xFemSolver solver;
    xFemSolverOptions options = linearOptions();
    xCombRes r;
    ASSERT_EQ(solver.solve(options, {}, fem, {}, {}, r, 1000), DASTEL_OK);
    ASSERT_EQ(r.displacements.size(), 5u);
    for (const xFemNodeData& d : r.displacements)
        EXPECT_EQ(d.len(), 0.0);
    EXPECT_TRUE(r.reactions.empty());
    EXPECT_TRUE(r.appliedLoads.empty());
    EXPECT_EQ(r.beamStress.size(), 4u);
}

} // namespace

namespace {

// A free pile like that of NoEquilibriumIsFoundBeforeIterating (EJ 3e16 N·mm², short and
// rigid beside its springs: λd ≈ 1), embedded from its head over d = 10 m, springs of one limit
// pressure p (ks 0.01 N/mm³ up to 10 mm, p s = 100 N/mm), the axial support at the toe.
// - The springs' limit load factor of a head load P is P_lim / P: Broms' P_lim = p s d (√2 - 1)
//   with the head free (within 1 %: the discrete springs), p s d with the head held against
//   rotation, and p s d²/(2a) with the head held transversely and P at depth a (both exact);
//   a second transverse support holds any load (an infinite factor).
// - At 1/1.001 of the discrete limit load the iteration settles within the default 100
//   solutions, to the state of the secant iteration given up to 50 000 solutions (within
//   0.01 mm at the head), a state that the secant iteration's own test takes as settled (one
//   secant solution from it moves the spring nodes by at most the tolerance), in equilibrium;
//   the springs at their limit carry their limit force, the others less.
TEST(FemSolver, AtTheLimitLoadFactorOf1001TheIterationSettlesWithinTheDefaultIterations) {
    const int n = 40;
    const double h = 250, d = n * h, ks = 0.01, dyLim = 10, s = 1000, ps = ks * dyLim * s;
    xFemData fem = uniformBeam(n, h, 30000, 1e6, 1e12);
    fem.setJtsoil(0);
    fem.setRedfac(1.0);
    fem.prescribedDisp[0][n] = 0.0;
    const std::map<int, NodeModulus> moduli = uniformModuli(fem, 0, n, ks, dyLim);
    xFemData headHeld = fem;
    headHeld.prescribedDisp[1][0] = 0.0;
    xFemData rotationHeld = fem;
    rotationHeld.addedSprings[2][0] = 1e15;
    xFemData twoSupports = headHeld;
    twoSupports.addedSprings[1][n / 2] = 1e5;
    struct Case {
        const char* what;
        const xFemData* fem;
        int node;         // where P acts
        double limit;     // P_lim by hand (infinite: none)
        double tolerance; // of the factor against it
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {{"free head", &fem, 0, ps * d * (std::sqrt(2.0) - 1), 0.01},
                          {"rotation held", &rotationHeld, 0, ps * d, 1e-6},
                          {"head held", &headHeld, n / 4, ps * d * d / (2 * d / 4), 1e-6},
                          {"two supports", &twoSupports, n / 4, inf, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double P = 1e5;
        xFemSolver solver;
        std::map<int, double> limits;
        xFemSolverOptions linear = linearOptions();
        xCombRes scratch;
        ASSERT_EQ(solver.solve(linear, {}, *c.fem, moduli, {nodalLoad(c.node, 0, P, 0)}, scratch, s),
                  DASTEL_OK);
        ASSERT_EQ(solver.build_LimitForces(*c.fem, moduli, s, limits), DASTEL_OK);
        const double factor = solver.limitLoadFactor({}, *c.fem, limits, solver.getLoadVector());
        if (std::isinf(c.limit)) {
            EXPECT_TRUE(std::isinf(factor)) << factor;
            continue;
        }
        EXPECT_NEAR(factor, c.limit / P, c.tolerance * c.limit / P);

        const std::vector<xFemLoadCond> loads = {nodalLoad(c.node, 0, factor * P / 1.001, 0)};
        xFemSolverOptions defaults;
        xCombRes r;
        ASSERT_EQ(solver.solve(defaults, {}, *c.fem, moduli, loads, r, s), DASTEL_OK);
        EXPECT_LE(solver.getSolutionCount(), defaults.maxIterations);
        const dastel::testing::SecantState secant =
            secantIteration(*c.fem, {}, moduli, loads, s, 1e-6, 50000);
        ASSERT_EQ(secant.code, DASTEL_OK);
        EXPECT_NEAR(r.displacements[0][1], secant.u[1], 0.01) << secant.solutions << " secant solutions";
        // The state is settled by the secant iteration's own test: one secant solution from
        // it moves the spring nodes by at most the tolerance.
        std::vector<double> settled;
        for (const xFemNodeData& dn : r.displacements)
            for (int k = 0; k < 3; ++k)
                settled.push_back(dn[k]);
        const dastel::testing::SecantState step =
            secantIteration(*c.fem, {}, moduli, loads, s, 0.0, 1, settled);
        EXPECT_LE(step.change, defaults.tolerance);
        expectEquilibrium(*c.fem, {}, r);
        int atLimit = 0;
        for (const auto& [node, f] : r.springForces) {
            EXPECT_LE(std::fabs(f[1]), limits.at(node) * (1 + 1e-9)) << node;
            atLimit += std::fabs(f[1]) >= limits.at(node) * (1 - 1e-9);
        }
        EXPECT_GT(atLimit, n / 2);
    }
}

} // namespace
