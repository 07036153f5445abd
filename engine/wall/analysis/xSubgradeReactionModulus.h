#pragma once
// The elasto-plastic soil springs of one combination: per FEM node of the embedded wall the
// modulus of subgrade reaction ks and the limit displacement beyond which the soil pressure
// stays at ks·dyLim.

#include "dastel_export.h"

#include "engine/wall/model/xCombFactors.h"
#include "engine/wall/model/xFemData.h"
#include "engine/wall/model/xNameTables.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xRestriction.h"
#include "engine/wall/model/xSoil.h"

#include <map>
#include <vector>

namespace dastel {

// The limit displacement of a spring law: dyPass for rule 1 (passive), the smaller of dyUlt and
// dyPass otherwise (rule 0, ultimate, and rule 2): the limit pressure ks·dyLim never exceeds
// the passive pressure of the node.
DASTEL_EXPORT double getDyLim(const NodeModulus& m);
// The secant modulus at the displacement u: ks up to the limit displacement, ks·dyLim/|u| beyond.
DASTEL_EXPORT double getKmolla(const NodeModulus& m, double u);
// The soil pressure at the displacement u: ks·u, capped at ±ks·dyLim.
DASTEL_EXPORT double getSoilPressure(const NodeModulus& m, double u);

// Whether every spring law has a finite stiffness and finite limit displacements (dyUlt and
// dyPass both, whatever the rule: a rule that takes the smaller of two must not silently take
// the other one where one has no value). DASTEL_ERR_SPRING_LIMIT_NOT_FINITE at the first law
// that has not, with its depth in *depth; DASTEL_OK otherwise.
DASTEL_EXPORT DastelErrorType checkFiniteSpringLimits(const std::map<int, NodeModulus>& moduli,
                                                      double* depth = nullptr);

} // namespace dastel

class DASTEL_EXPORT xSubgradeReactionModulus {
public:
    xSubgradeReactionModulus() = default;
    virtual ~xSubgradeReactionModulus() = default;

    DASTEL_IO_CLASS()

    // Spring laws of the nodes from firstNode down, one per discretization point of the layers
    // below the excavation depth and above the wall toe: ks = q_ult / dispLim times the
    // coefficient of the spring interval of the node, where q_ult is the bearing capacity of a
    // strip of width spacing at the point (the layer's soil after the combination's partial
    // factors); dyPass = passive pressure / ks. Entries with the same node are overwritten.
    // The passive pressure is that of the given formulation with the seismic coefficients
    // seismicK (kh, kv), which a pseudo-static formulation reads; the bearing capacity does
    // not take them.
    // 24 when no interval holds a node's relative position; a bearing-capacity code as it comes.
    DastelErrorType compute_SkSpring(int firstNode, formulType formulation, double seismic,
                                     const std::vector<xSpringInterval>& intervals, geoFactorType factorType,
                                     const std::vector<GeoCombFactor>& factors,
                                     const std::vector<xSoilLayer>& layers, double excavationDepth,
                                     double wallLength, double spacing, double dispLim,
                                     const arma::Col<double>::fixed<2>& seismicK = {0.0, 0.0},
                                     double frontAngle = 0.0);
    void clear() { moduli.clear(); }

    std::map<int, NodeModulus> moduli; // by FEM node
};
