#pragma once
// Hand-built beam models for the FEM solver tests and the benchmark.

#include "engine/wall/analysis/xFemSolver.h"
#include "engine/wall/model/xFemData.h"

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

inline void clamp(xFemData& fem, int node) {
    for (int c = 0; c < 3; ++c)
        fem.prescribedDisp[static_cast<std::size_t>(c)][node] = 0.0;
}

} // namespace dastel::testing
