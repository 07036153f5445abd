#pragma once
// The FEM solution of the wall as a plane Euler-Bernoulli beam on elasto-plastic soil springs,
// with anchors, added springs and imposed displacements. Degrees of freedom of node n: 3n axial
// (along the wall, downwards), 3n + 1 transverse (the direction of the soil springs), 3n + 2
// rotation; element e joins nodes e and e + 1. The system is banded (half band 5); it is
// solved with LAPACK's band LU, or with the dense LU when asked for (both with partial
// pivoting and without a condition test).

#include "dastel_export.h"

#include "engine/wall/analysis/xBandMatrix.h"
#include "engine/wall/analysis/xFemAnchor.h"
#include "engine/wall/analysis/xFemSolverOptions.h"
#include "engine/wall/model/xFemData.h"
#include "engine/wall/model/xParaError.h"

#include <armadillo>

#include <cstdint>
#include <map>
#include <vector>

namespace dastel {

// u[3n + c], or 0 when n is -1, u is absent or too short.
DASTEL_EXPORT double dofValue(int n, int c, const std::vector<double>* u);
// Sum over the spring nodes of |u - uPrev| on the transverse degree of freedom, compared with
// the tolerance. code is always 0: springs beyond their limits are no failure of their own
// (the solver decides whether the loads can be balanced at all from the limit forces, before
// it iterates).
DASTEL_EXPORT bool checkConvergence(double tolerance, const std::map<int, NodeModulus>& moduli,
                      const std::vector<double>& uPrev, const std::vector<double>& u, int& code);

} // namespace dastel

class DASTEL_EXPORT xFemSolver {
public:
    enum class SolveMethod {
        band,  // band LU of LAPACK's dgbsv: written out up to half band 64, the library above
        dense, // LAPACK dgesv on the full matrix
    };

    xFemSolver();
    virtual ~xFemSolver() = default;

    // Counters 0, everything emptied.
    virtual void reset();

    // The whole analysis: assembly, supports, the linear solution and, unless options say
    // linearOnly, the iteration of the springs until the transverse displacements of the
    // spring nodes settle; then the results. Each solution after the first is a tangent step
    // from the last one (springTangent): the springs at their limit force carry it as a
    // constant force, the others the tangent of their force; the state it settles in is the
    // one where the stiffnesses of build_SkSpring give the forces the beam balances. Each
    // linear solution counts against maxIterations.
    // An empty list of load conditions solves the wall under no load. Codes: 8 without
    // elements, 9 when the nodes do not match the elements, 17, 18;
    // 16 (no equilibrium) before the iteration when the springs at their limit forces with
    // the supports cannot balance the loads (hasLimitEquilibrium), whatever maxIterations;
    // 41 (not settled) when maxIterations solutions were made without meeting the tolerance;
    // 42 (not in equilibrium) when a linear solution, or the state the results would be
    // written from, does not balance (imbalance above kEquilibriumTolerance).
    // With 16, 41 and 42 nothing is written into result. An unsupported wall (a
    // rigid-body motion that no support holds) or an element without positive length,
    // modulus, area and inertia gives 18 before the system is solved: rounding rarely leaves
    // an exactly zero pivot in such a system, and its solution would be meaningless.
    DastelErrorType solve(xFemSolverOptions& options, const std::vector<info_Fem_anchor>& anchors,
                          const xFemData& fem, const std::map<int, NodeModulus>& moduli,
                          const std::vector<xFemLoadCond>& loadConds, xCombRes& result, double spacing);

    // Assembly steps.
    DastelErrorType buildTopologyMat();
    // 17 for a load on an element or node the model does not have.
    DastelErrorType buildLoadMat(const xFemData& fem, const std::vector<xFemLoadCond>& loadConds);
    DastelErrorType buildBStif(const xFemData& fem);
    // Node spring stiffnesses for the displacements u (null or short: 0). The spring of a node
    // gathers a linear distribution of the secant moduli over each of the two elements that
    // meet there, (5k_i + k_j)·L·s/12 from each; the node at the excavation level and the toe
    // take their one element with (7k_i + 6k_j - k_l)·L·s/24 where it and the next element
    // are of one length and that is not below 0, else with (2k_i + k_j)·L·s/6; the first one
    // times Redfac. No stiffness is below zero. The force of a node, stiffness times |u|,
    // never exceeds its limit force (build_LimitForces): the stiffness is at most the limit
    // force over |u|. 17 when a neighbour the formula needs has no spring law or a node is
    // outside the model.
    DastelErrorType build_SkSpring(const xFemData& fem, const std::map<int, NodeModulus>& moduli,
                                   double spacing, const std::vector<double>* u,
                                   std::map<int, double>& springs) const;
    // The limit force of every spring node: the limit pressures ks·dyLim of the node and its
    // neighbours shared out with the weights of build_SkSpring (at least 0). 17 as there.
    DastelErrorType build_LimitForces(const xFemData& fem, const std::map<int, NodeModulus>& moduli,
                                      double spacing, std::map<int, double>& limits) const;
    // Whether spring forces within ±limits together with the supports can balance the load
    // vector F (the transverse force and its moment; the axial support is the model's). Two
    // transverse supports at different depths, or a transverse and a rotational one, balance
    // any load; one transverse support at depth a needs the moment about a within
    // Σ limit_j |y_j - a|; without supports the moment about every spring depth must be
    // within the springs' moment about it and the force within Σ limit_j.
    bool hasLimitEquilibrium(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                             const std::map<int, double>& limits, const std::vector<double>& F) const;
    // How far the displacements u of the last assembled model are from balancing: the loads,
    // the forces of the anchors, added springs and soil springs (springs) by their laws and
    // the reactions where a displacement is imposed, summed on each rigid-body motion of the
    // wall (axial, transverse, rotation about the head); the largest of the three sums over
    // the sum of the magnitudes that enter it (0 for a wall with no force at all, infinite
    // for a solution that is not a number). The band solve leaves a sound wall at rounding
    // level (about 1e-11); the rounding grows with the ratio of the beam's element stiffness
    // to the springs' (6e-6 for a wall a million times stiffer than concrete), while an
    // element a hair long beside normal ones leaves whole percents. `extraForces`, when given,
    // are further spring forces per degree of freedom (the constant forces and the couplings of
    // a linearised spring law), taken like the others.
    double imbalance(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                     const std::map<int, double>& springs, const std::vector<double>& u,
                     const std::vector<double>* extraForces = nullptr) const;
    static constexpr double kEquilibriumTolerance = 1e-4;
    // The largest factor on the load vector F for which hasLimitEquilibrium still holds (to
    // 1e-6): the factor of safety on the springs' limit forces, the passive resistance, with
    // the supports; infinite when the supports balance any load.
    double limitLoadFactor(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                           const std::map<int, double>& limits, const std::vector<double>& F) const;
    // Anchors, added springs, soil springs and imposed displacements, per degree of freedom.
    DastelErrorType appBoundCond(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                                 const std::map<int, double>& springs, dastel::xBandMatrix& K,
                                 std::vector<double>& rhs) const;
    DastelErrorType appBoundCond(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                                 const std::map<int, double>& springs, arma::mat& K,
                                 std::vector<double>& rhs) const;
    // Row 3n + dof of K becomes 0 with 1 on the diagonal, rhs the imposed value.
    DastelErrorType appNodalConstr(int dof, const std::map<int, double>& values, dastel::xBandMatrix& K,
                                   std::vector<double>& rhs) const;
    DastelErrorType appNodalConstr(int dof, const std::map<int, double>& values, arma::mat& K,
                                   std::vector<double>& rhs) const;
    DastelErrorType appNodalSprings(int dof, const std::map<int, double>& values,
                                    dastel::xBandMatrix& K) const;
    DastelErrorType appNodalSprings(int dof, const std::map<int, double>& values, arma::mat& K) const;
    // Replaces b by the solution of K x = b; 18 when a pivot is exactly zero or not finite, or
    // the right-hand side or the solution is not finite.
    DastelErrorType solveEQ(const dastel::xBandMatrix& K, std::vector<double>& b) const;
    DastelErrorType solveEQ(const arma::mat& K, std::vector<double>& b) const;

    // Results.
    void getDisplacements(const std::vector<double>& u, std::vector<xFemNodeData>& out) const;
    void getAppliedNodalForces(const std::vector<double>& F, std::map<int, xFemNodeData>& out) const;
    void getSoilReaction(bool linear, const std::map<int, NodeModulus>& moduli, const std::vector<double>& u,
                         std::map<int, reacTerr>& out) const;
    DastelErrorType getBeamStress(const xFemData& fem, const std::vector<double>& u,
                                  const std::vector<arma::vec::fixed<6>>& elementLoads,
                                  std::vector<xBeamStress>& out) const;
    // What the supports, springs and anchors exert on the wall: stiffness · u - F, per node
    // whose triple is longer than 1e-4.
    void getNodalForce(const std::vector<double>& F, const std::vector<double>& u,
                       std::map<int, xFemNodeData>& out) const;
    // Adds Dembinc to the embedded length and shares it equally among the embedded elements.
    void reviseElemLength(const xFemData& fem);

    std::uint32_t getNn() const { return nn; }
    std::uint32_t getNe() const { return ne; }
    std::uint32_t getNp() const { return np; }
    std::uint32_t getNlc() const { return nlc; }

    void setSolveMethod(SolveMethod method) { solveMethod = method; }
    SolveMethod getSolveMethod() const { return solveMethod; }
    // Linear solutions made by the last solve.
    int getSolutionCount() const { return solutionCount; }
    // True when the last solve stopped at the largest number of iterations without meeting
    // the tolerance (it returned 41 and wrote no result).
    bool reachedIterationLimit() const { return iterationLimitReached; }
    // After a solve that stopped at the largest number of iterations: the springs' limit load
    // factor (limitLoadFactor), the factor of safety on the soil's resistance; else 0.
    double getLimitLoadFactor() const { return limitFactor; }
    // True when the last solve found that the springs at their limits cannot balance the
    // loads (it returned 16 and wrote no result).
    bool foundNoEquilibrium() const { return noEquilibrium; }
    // True when the last solve found a solution out of equilibrium (it returned 42 and wrote
    // no result).
    bool foundUnbalanced() const { return unbalanced; }
    // The assembled beam stiffness, without supports.
    const dastel::xBandMatrix& getStiffness() const { return stiffness; }
    // The applied load vector of the last solve (sum of the load conditions).
    const std::vector<double>& getLoadVector() const { return totalLoad; }

private:
    template <class Matrix>
    DastelErrorType boundCond(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                              const std::map<int, double>& springs, Matrix& K,
                              std::vector<double>& rhs) const;
    bool validNode(int n) const { return n >= 0 && static_cast<std::uint32_t>(n) < nn; }
    // One entry of the spring tangent off the diagonal: row and column degrees of freedom.
    struct SpringCoupling {
        std::size_t row, column;
        double value;
    };
    // The spring forces linearised at the displacements u of the last solution, the force of
    // node n being constantForces[n] + tangent[n]·u'_n + Σ couplings (row 3n + 1)·u': a spring
    // at its limit force (build_SkSpring's stiffness capped at limit / |u|) carries that force
    // with no stiffness; the others their force and its tangent, from the moduli of the nodes
    // beyond their limit displacement. False when the springs left with a stiffness do not
    // hold the wall with the supports.
    bool springTangent(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                       const std::map<int, NodeModulus>& moduli, const std::map<int, double>& limits,
                       double spacing, const std::vector<double>& u, const std::map<int, double>& springs,
                       std::map<int, double>& tangent, std::vector<SpringCoupling>& couplings,
                       std::map<int, double>& constantForces) const;
    // 42 (and foundUnbalanced) when the imbalance of u exceeds kEquilibriumTolerance, else 0:
    // the system as solved, the springs' stiffnesses with, for a tangent step, their constant
    // forces and couplings.
    DastelErrorType checkBalance(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                                 const std::map<int, double>& springs, const std::vector<double>& u,
                                 const std::map<int, double>& constantForces = {},
                                 const std::vector<SpringCoupling>& couplings = {});
    // Whether the elements are sound and the supports hold the three rigid-body motions of
    // the beam (axial and transverse translation, rotation).
    bool isSupported(const std::vector<info_Fem_anchor>& anchors, const xFemData& fem,
                     const std::map<int, double>& springs) const;
    // The secant moduli at u, the limit pressures and the nodes with a spring law.
    void nodeValues(const std::map<int, NodeModulus>& moduli, const std::vector<double>* u) const;
    // The lumping of build_SkSpring applied to the node values v at node i; false when a
    // neighbour it needs has no spring law.
    bool lumpAtNode(const xFemData& fem, int i, const std::vector<double>& v, double spacing,
                    double& out) const;

    std::vector<double> elemLength;
    std::vector<std::vector<int>> topology;
    std::vector<std::vector<double>> loadVectors;
    dastel::xBandMatrix stiffness;
    // The working copy of the stiffness with the supports, factorised in place, and its
    // pivots: kept by the solver so that its iterations do not allocate them again.
    dastel::xBandMatrix work;
    std::vector<arma::blas_int> pivots;
    std::vector<arma::mat::fixed<6, 6>> elemStiffness;
    std::vector<std::vector<arma::vec::fixed<6>>> elemLoads; // [condition][element]
    // build_SkSpring's secant modulus per node and whether the node has a spring law, kept so
    // that its iterations do not allocate them again.
    mutable std::vector<double> secantModuli;
    mutable std::vector<double> limitPressures;
    mutable std::vector<char> hasModulus;
    // springTangent's moduli of the nodes beyond their limit displacement and its unit values.
    mutable std::vector<double> plasticModuli;
    mutable std::vector<double> unitValues;
    std::uint32_t nn = 0;
    std::uint32_t ne = 0;
    std::uint32_t np = 0;
    std::uint32_t nlc = 0;
    double embedLength = 0.0;

    std::vector<double> totalLoad;
    std::vector<arma::vec::fixed<6>> totalElemLoads; // per element, summed over the conditions
    SolveMethod solveMethod = SolveMethod::band;
    int solutionCount = 0;
    bool iterationLimitReached = false;
    bool noEquilibrium = false;
    bool unbalanced = false;
    double limitFactor = 0.0;
};
