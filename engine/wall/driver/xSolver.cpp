#include "engine/wall/driver/xSolver.h"

#include "engine/wall/analysis/xEarthPress.h"
#include "engine/wall/analysis/xFemSolver.h"
#include "engine/wall/analysis/xGroundSlopes.h"
#include "engine/wall/analysis/xResultExtraction.h"
#include "engine/wall/analysis/xSubgradeReactionModulus.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/model/xFormat.h"
#include "translation/Lingwe.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The three predefined load conditions take the first three actions of a combination.
constexpr std::size_t kPredefinedActions = 3;
// A combination that has not settled is said to be near its limit equilibrium below this
// factor of safety on the soil's resistance (the 5 % its message names).
constexpr double kNearLimitFactor = 1.05;

xPile_Sheetpiling* pileWall(const xSheetpilingData& data) {
    return dynamic_cast<xPile_Sheetpiling*>(data.wall.get());
}

formulType formulationOf(const xSheetpilingData& data, const xLoadComb& comb) {
    return data.calcSettings.get_EpFormuls(comb.getCombType() == COMB_SEISMIC);
}

// The first element whose end node lies at or below y (within 0.001 mm); -1 when none.
int elementAt(const xFemData& fem, double y) {
    for (std::size_t e = 0; e < fem.elements.size(); ++e) {
        const int end = fem.elements[e].getEndNode();
        if (end >= 0 && static_cast<std::size_t>(end) < fem.nodes.size() && fem.nodes[end].y >= y - 0.001)
            return static_cast<int>(e);
    }
    return -1;
}

} // namespace

xSolver::xSolver() {
    model.reset();
    data.reset();
}

void xSolver::reset() {
    model.reset();
    data.reset();
}

xParaErrorsType xSolver::solveCombinations(xSheetpilingRes& results, std::vector<xParaError>& messages) {
    // The run works on a copy of the input: the caller's data come back as they were given.
    const dastel::InputKeeper keep(data);
    return analyseCombinations(results, messages);
}

xParaErrorsType xSolver::analyseCombinations(xSheetpilingRes& results, std::vector<xParaError>& messages) {
    // Every run builds its model afresh, so that a second run on one solver repeats the first.
    model.reset();
    xPile_Sheetpiling* wall = pileWall(data);
    // Without a wall nothing can be built; the model build would say the same with code 5.
    if (!wall) {
        messages.push_back(xParaError(DASTEL_ERR_NO_PILE_WALL, -1));
        return PARAERR_ERROR;
    }
    const std::int64_t id = wall->getIdObj();

    DastelErrorType code = model.create_Stratigraphy(&data);
    if (code != DASTEL_OK) {
        messages.push_back(xParaError(code, id));
        return PARAERR_ERROR;
    }
    // The axial support at the wall toe: the only restraint of the axial motion the run adds.
    xConstraint toe;
    toe.setPosition(wall->getLength());
    toe.vertical.setActive(true);
    toe.vertical.setValue(0.0);
    data.restriction.constraints.push_back(toe);
    code = model.create_FemModel(&data);
    if (code != DASTEL_OK) {
        messages.push_back(xParaError(code, id));
        return PARAERR_ERROR;
    }

    // Nothing to calculate is no calculation: a run without combinations is refused.
    if (data.loadCombs.empty()) {
        messages.push_back(xParaError(DASTEL_ERR_NO_COMBINATIONS, id));
        return PARAERR_ERROR;
    }

    // The ground in front as the soil regions draw it: the springs' passive pressure takes its
    // inclination.
    const double frontAngle = dastel::frontGround(data, model.layers).angle;

    bool failed = false;
    // Room for every combination's results at once: they are large, and a growing list would
    // copy them all again each time it moves.
    results.combinations.reserve(results.combinations.size() + data.loadCombs.size());
    for (xLoadComb& comb : data.loadCombs) {
        if (comb.actions.size() != data.loadConds.size() + kPredefinedActions) {
            messages.push_back(xParaError(DASTEL_ERR_CONDITION_LIST_COUNT, -1));
            return PARAERR_ERROR;
        }
        const std::string prefix = "Combinazione '" + comb.getCombName() + "': ";
        xCombResults r;
        // The springs' passive limit is the passive pressure of the diagrams: Coulomb's, whatever
        // the formulation of the active side; a seismic combination takes the pseudo-static
        // passive coefficient with its seismic coefficients, as its earth pressure will see
        // them.
        const bool seismic = comb.getCombType() == COMB_SEISMIC;
        arma::Col<double>::fixed<2> k = {0.0, 0.0};
        if (seismic) {
            k = comb.seismicAction.k;
            k(1) *= -1.0; // the sign the combination's analysis gives it below
        }
        // Ground steeper than its friction on either side has no limit pressure: refused,
        // with the side, the layer and the angles named.
        failureDetail.clear();
        code = dastel::checkGroundSlopes(model.layers, frontAngle, wall->getDepth(), wall->getLength(),
                                         GEO_FACTOR_ACTION, GEO_FACTOR_RESISTANCE, comb.geoFactors,
                                         failureDetail);
        if (code == DASTEL_OK)
            code = r.springs.compute_SkSpring(
                model.femData.getJtsoil(), seismic ? FORMUL_MONONOBE_OKABE : FORMUL_COULOMB, 0.0,
                data.springIntervals, GEO_FACTOR_RESISTANCE, comb.geoFactors, model.layers, wall->getDepth(),
                wall->getLength(), wall->getSpacing(), data.calcSettings.getDispLim(), k, frontAngle);
        // A spring limit that is not a number must not reach the solver, where the rule of the
        // smaller of two limits would quietly take the other one.
        double badSpringDepth = 0.0;
        if (code == DASTEL_OK)
            code = dastel::checkFiniteSpringLimits(r.springs.moduli, &badSpringDepth);
        if (code == DASTEL_OK) {
            r.setCombName(comb.getCombName());
            r.setcombIndex(comb.getcombIndex());
            comb.seismicAction.switchSign();
            code = solveForCombination(&comb, r);
        }
        if (code != DASTEL_OK) {
            xParaError message(code, id, prefix.c_str());
            // The soil at fault is named.
            if (code == DASTEL_ERR_SOIL_OCR && !badSoil.empty())
                message = xParaError(code, message.getText() + " (" + badSoil + ")", id, xParaError::TYPE_ERROR);
            // A slope too steep names its layer and angles, a load in front of the wall the load.
            if ((code == DASTEL_ERR_SLOPE_TOO_STEEP || code == DASTEL_ERR_LOAD_ON_EXCAVATION_SIDE) &&
                !failureDetail.empty())
                message = xParaError(code, message.getText() + " (" + failureDetail + ")", id,
                                     xParaError::TYPE_ERROR);
            // The depth of the first spring at fault is named.
            if (code == DASTEL_ERR_SPRING_LIMIT_NOT_FINITE)
                message = xParaError(code,
                                     message.getText() + " (" + iTranslate("profondita' ") +
                                         dastel::formatFixed(badSpringDepth / 1000.0, 2) + " m)",
                                     id, xParaError::TYPE_ERROR);
            // A spring state that has not settled is no result: the iterations made are named,
            // and where their limit is set; a wall within a few per cent of its limit
            // equilibrium is said to be so, with its factor of safety on the soil's resistance.
            if (code == DASTEL_ERR_NONLINEAR_NOT_SETTLED) {
                std::string text = prefix + iTranslate("calcolo non lineare non convergente dopo ") +
                                   std::to_string(unconvergedIterations) +
                                   iTranslate(" iterazioni: nessun risultato, aumentare il numero massimo di "
                                              "iterazioni del solutore non lineare (\"Iterazioni max\" nel "
                                              "gruppo \"Solutore\" del calcolo)");
                if (unconvergedLimitFactor < kNearLimitFactor)
                    text += iTranslate("; la paratia e' entro il 5% dal suo equilibrio limite (fattore di "
                                       "sicurezza sulla resistenza del terreno ") +
                            dastel::formatFixed(unconvergedLimitFactor, 3) +
                            iTranslate("): aumentare l'infissione o i vincoli");
                message = xParaError(code, text, id, xParaError::TYPE_ERROR);
            }
            messages.push_back(message);
            failed = true;
            continue;
        }
        results.combinations.push_back(std::move(r));
    }
    // The limit-state checks over the combination results follow the analysis; they run
    // only when every combination succeeded.
    return failed ? PARAERR_ERROR : PARAERR_NONE;
}

DastelErrorType xSolver::solveForCombination(xLoadComb* comb, xCombResults& out) {
    xPile_Sheetpiling* wall = pileWall(data);
    if (!wall)
        return DASTEL_ERR_NO_PILE_WALL;
    if (comb->actions.size() < kPredefinedActions + data.loadConds.size())
        return DASTEL_ERR_CONDITION_LIST_COUNT;
    const double s = wall->getSpacing();
    const double D = wall->getDepth();
    const arma::Col<double>::fixed<2> k = comb->seismicAction.k;
    const formulType formulation = formulationOf(data, *comb);
    DastelErrorType code = DASTEL_OK;

    // Self weight of the wall and of the capping beam.
    xAction& structural = comb->actions[0];
    if (structural.getIsActive()) {
        xFemLoadCond cond(structural.getCondName());
        double w = wall->material.getUnitWeight() * structural.getFactor(ACT_FAVOURABLE) * (1.0 - k(1));
        if ((code = applyDeadLoad_new(&model.femData, w, s, cond.elementLoads, cond.nodalLoads)) != DASTEL_OK)
            return code;
        out.femLoadConds.push_back(cond);
    }
    // Earth pressure of the retained soil, from the ground down to the toe: below the excavation
    // level it still pushes on the wall, against the springs of the soil in front.
    xAction& geotechnical = comb->actions[1];
    if (geotechnical.getIsActive()) {
        // The at-rest coefficient of a frictional soil grows with the root of its OCR: an OCR
        // that is not positive gives no pressure at all, which is no soil.
        if (formulation == FORMUL_AT_REST || formulation == FORMUL_WOOD)
            for (const xSoilLayer& layer : model.layers)
                if (std::fabs(layer.soil.getInternalFriction()) >= 1e-6 && !(layer.soil.getOCR() > 0.0)) {
                    badSoil = layer.soil.getName();
                    return DASTEL_ERR_SOIL_OCR;
                }
        xFemLoadCond cond(geotechnical.getCondName());
        if ((code = out.earthPress.computeActiveEarthPress(
                 GEO_FACTOR_ACTION, comb->geoFactors, geotechnical.getFactor(ACT_UNFAVOURABLE), formulation,
                 0.0, model.layers, k, D, s, wall->getLength())) != DASTEL_OK)
            return code;
        if ((code = applyPress(out.earthPress.layerPress, cond.elementLoads)) != DASTEL_OK)
            return code;
        out.femLoadConds.push_back(cond);
    }
    // Water pressure, only with a water table.
    xAction& hydrostatic = comb->actions[2];
    if (hydrostatic.getIsActive() && data.waterTable.getIsDefined()) {
        xFemLoadCond cond(hydrostatic.getCondName());
        // The net pressure of the water on both sides, each from its own level (elevations,
        // negative below the head), down to the toe; the factor multiplies the whole of it.
        out.hydroPress.computeHydroPress(
            -data.waterTable.getLivelloMonte(), -data.waterTable.getLivelloValle(),
            hydrostatic.getFactor(ACT_UNFAVOURABLE), model.layers, wall->getLength(), s);
        // In a seismic combination the free water of a highly pervious retained soil adds its
        // hydrodynamic pressure.
        if (comb->getCombType() == COMB_SEISMIC)
            out.hydroPress.addHydrodynamicPress(k(0), -data.waterTable.getLivelloMonte(),
                                                hydrostatic.getFactor(ACT_UNFAVOURABLE), model.layers,
                                                wall->getLength(), s);
        if ((code = applyPress(out.hydroPress.layerPress, cond.elementLoads)) != DASTEL_OK)
            return code;
        out.femLoadConds.push_back(cond);
    }
    // The load conditions of the input.
    for (std::size_t i = 0; i < data.loadConds.size(); ++i) {
        xAction& action = comb->actions[kPredefinedActions + i];
        if (!action.getIsActive())
            continue;
        const xLoadCond& loadCond = data.loadConds[i];
        xFemLoadCond cond(action.getCondName());
        xLoadCondPress condPress;
        condPress.setObjectID(loadCond.getID(), loadCond.getName());
        for (const osg::ref_ptr<xSoilLoad>& load : loadCond.soilLoads) {
            // A load on the excavation side (a negative position, or a strip reaching in front
            // of the wall) is no load behind the wall: refused, the load named.
            double position = 0.0;
            if (const auto* placed = dynamic_cast<const xLocalizedLoad*>(load.get()))
                position = placed->getPosition();
            else if (const auto* strip = dynamic_cast<const xNastriformLoad*>(load.get()))
                position = strip->getPosition();
            if (position < 0.0) {
                failureDetail =
                    "'" + load->getName() + "', posizione " + dastel::formatGeneral(position / 1000.0) + " m";
                return DASTEL_ERR_LOAD_ON_EXCAVATION_SIDE;
            }
            xLoadPress p = computeLoadPress(action, comb, load.get(), s);
            if (p.layerPress.empty())
                return DASTEL_ERR_LOAD_UNDEFINED;
            if ((code = applyPress(p.layerPress, cond.elementLoads)) != DASTEL_OK)
                return code;
            condPress.loadPress.push_back(std::move(p));
        }
        out.loadCondPress.push_back(condPress);
        for (const osg::ref_ptr<xShpileLoad>& load : loadCond.wallLoads)
            if ((code = applyShpileLoads(s, action, &model.femData, load.get(), cond.nodalLoads)) !=
                DASTEL_OK)
                return code;
        out.femLoadConds.push_back(cond);
    }

    xFemSolver solver;
    xCombRes res;
    unconvergedIterations = 0;
    unconvergedLimitFactor = 0.0;
    code = solver.solve(options, model.femAnchors, model.femData, out.springs.moduli, out.femLoadConds, res, s);
    if (solver.reachedIterationLimit()) {
        unconvergedIterations = solver.getSolutionCount();
        unconvergedLimitFactor = solver.getLimitLoadFactor();
    }
    if (code != DASTEL_OK)
        return code;
    if ((code = out.femResults.getData(data, model.femAnchors, model.femData, res)) != DASTEL_OK)
        return code;
    addLimitSoilForces(res, out.springs.moduli, *wall, out.femResults.springForces);
    return DASTEL_OK;
}

DastelErrorType xSolver::applyDeadLoad_new(xFemData* fem, double& w, double s,
                                           std::map<int, PressAtEnds>& elementLoads,
                                           std::map<int, xFemNodeData>& nodalLoads) {
    elementLoads.clear();
    int top = -1;
    double topMid = 0.0;
    for (std::size_t e = 0; e < fem->elements.size(); ++e) {
        const xElemData& el = fem->elements[e];
        PressAtEnds& p = elementLoads[static_cast<int>(e)];
        p.axialStart = el.getArea() * w;
        p.axialEnd = el.getArea() * w;
        const double mid = (fem->nodes[el.getStartNode()].y + fem->nodes[el.getEndNode()].y) / 2.0;
        if (top < 0 || mid < topMid) {
            top = static_cast<int>(e);
            topMid = mid;
        }
    }
    nodalLoads.clear();
    xPile_Sheetpiling* wall = pileWall(data);
    if (!wall)
        return DASTEL_ERR_NO_PILE_WALL;
    // A model without elements has no head node to carry the capping beam.
    if (top < 0)
        return DASTEL_OK;
    const xElemData& el = fem->elements[static_cast<std::size_t>(top)];
    const int start = el.getStartNode(), end = el.getEndNode();
    const int head = fem->nodes[start].y < fem->nodes[end].y ? start : end;
    const double N = std::max(0.0, (s * wall->getBtrave() - el.getArea()) * wall->getHtrave() * w);
    nodalLoads[head] = xFemNodeData(N, 0.0, 0.0);
    return DASTEL_OK;
}

DastelErrorType xSolver::applyDeadLoad_old(xFemData* fem, double& w,
                                           std::map<int, xFemNodeData>& nodalLoads) {
    for (const xElemData& el : fem->elements) {
        const double half = 0.5 * el.getArea() * el.getL() * w;
        nodalLoads[el.getStartNode()][0] += half;
        nodalLoads[el.getEndNode()][0] += half;
    }
    return DASTEL_OK;
}

DastelErrorType xSolver::applyPress(const std::vector<xLayerPress>& press,
                                    std::map<int, PressAtEnds>& elementLoads) {
    // Each pair of consecutive points goes to the elements at its own depths: the diagram of
    // a layer starts at the layer's top (its start point), wherever that lies below the head.
    const xFemData& fem = model.femData;
    const std::size_t ne = fem.elements.size();
    auto depth = [&](int node) {
        return node >= 0 && static_cast<std::size_t>(node) < fem.nodes.size()
                   ? fem.nodes[static_cast<std::size_t>(node)].y
                   : std::numeric_limits<double>::quiet_NaN();
    };
    auto endDepth = [&](std::size_t e) { return depth(fem.elements[e].getEndNode()); };
    constexpr double tol = 0.001; // mm: a diagram point and a node at one depth
    for (const xLayerPress& layer : press) {
        const double top = -layer.startPoint.y;
        for (std::size_t i = 1; i < layer.points.size(); ++i) {
            const double za = top + layer.points[i - 1].x, zb = top + layer.points[i].x;
            const double va = layer.points[i - 1].y, vb = layer.points[i].y;
            if (!(zb > za))
                continue;
            // The pressure of the pair at depth z, and its own end values at an element's
            // start at (or above) its top and at an element's end at its bottom.
            auto at = [&](double z) { return va + (vb - va) * (z - za) / (zb - za); };
            auto atStart = [&](double z) { return z <= za + tol ? va : at(z); };
            auto atEnd = [&](double z) { return z >= zb - tol ? vb : at(z); };
            // The elements ordered by depth: the first one that ends below the pair's top,
            // then every element that ends within the pair. The model's diagrams have one
            // point per node (the model has a node at the ground and at the water levels
            // above it), so this is the one element between the pair's points; an element
            // that starts above the pair's top takes the pair's top value at its start.
            std::size_t lo = 0, hi = ne;
            while (lo < hi) {
                const std::size_t mid = (lo + hi) / 2;
                if (endDepth(mid) > za + tol)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            for (std::size_t e = lo; e < ne && endDepth(e) <= zb + tol; ++e) {
                PressAtEnds& p = elementLoads[static_cast<int>(e)];
                p.transStart -= atStart(depth(fem.elements[e].getStartNode()));
                p.transEnd -= atEnd(endDepth(e));
            }
        }
    }
    return DASTEL_OK;
}

DastelErrorType xSolver::applyShpileLoads(double s, xAction& action, xFemData* fem, xShpileLoad* load,
                                          std::map<int, xFemNodeData>& nodalLoads) {
    const double factor = action.getFactor(ACT_UNFAVOURABLE);
    // The fixed-end forces of element e for a load at depth y.
    auto span = [&](int e, double y, double& L, double& a, double& b) {
        const xElemData& el = fem->elements[static_cast<std::size_t>(e)];
        L = el.getL();
        a = y - fem->nodes[el.getStartNode()].y;
        b = L - a;
        return std::pair<int, int>(el.getStartNode(), el.getEndNode());
    };
    if (auto* force = dynamic_cast<xConcenterdLoad*>(load)) {
        const int e = elementAt(*fem, force->getPosition());
        if (e >= 0) {
            const double c = dynamic_cast<xDistribuitedLoad*>(load) ? s : 1.0;
            const double Q = c * force->force(0) * factor;
            const double P = c * force->force(1) * factor;
            double L, a, b;
            const auto [n0, n1] = span(e, force->getPosition(), L, a, b);
            nodalLoads[n0] +=
                xFemNodeData(Q * b / L, P * b * b * (2 * a + L) / (L * L * L), P * a * b * b / (L * L));
            nodalLoads[n1] +=
                xFemNodeData(Q * a / L, P * a * a * (3 * L - 2 * a) / (L * L * L), -P * a * a * b / (L * L));
            return DASTEL_OK;
        }
    }
    if (auto* torque = dynamic_cast<xTorqueLoad*>(load)) {
        const int e = elementAt(*fem, torque->getPosition());
        if (e < 0)
            return DASTEL_ERR_LOAD_UNDEFINED;
        const double c = dynamic_cast<xDistribuitedTorque*>(load) ? s : 1.0;
        const double M = c * torque->getValue() * factor;
        double L, a, b;
        const auto [n0, n1] = span(e, torque->getPosition(), L, a, b);
        nodalLoads[n0] += xFemNodeData(0.0, 6 * M * a * b / (L * L * L), M * b * (2 * a - b) / (L * L));
        nodalLoads[n1] += xFemNodeData(0.0, -6 * M * a * b / (L * L * L), M * a * (2 * b - a) / (L * L));
        return DASTEL_OK;
    }
    return DASTEL_ERR_LOAD_UNDEFINED;
}

xLoadPress xSolver::computeLoadPress(xAction& action, xLoadComb* comb, xSoilLoad* load, double s) {
    const double f = action.getFactor(ACT_UNFAVOURABLE);
    const arma::Col<double>::fixed<2> k = comb->seismicAction.k;
    const xPile_Sheetpiling* wall = pileWall(data);
    const double D = wall ? wall->getDepth() : 0.0;
    // A surcharge pushes on the whole wall, down to the toe.
    const double toe = wall ? wall->getLength() : 0.0;
    if (auto* uniform = dynamic_cast<xUniformLoad*>(load))
        return xUniform().compute_LoadPress(uniform, GEO_FACTOR_ACTION, comb->geoFactors, f,
                                            formulationOf(data, *comb), 0.0, model.layers, k, D, s, toe);
    if (auto* strip = dynamic_cast<xNastriformLoad*>(load))
        return xNastriform().computeLoadPress(strip, f, 0.0, model.layers, k, D, s, toe);
    if (auto* line = dynamic_cast<xLinearLoad*>(load))
        return xLinear().computeLoadPress(line, f, 0.0, model.layers, k, D, s, toe);
    if (auto* point = dynamic_cast<xPuntiformLoad*>(load))
        return xPuntiform().computeLoadPress(point, f, 0.0, model.layers, k, D, s, toe);
    return xLoadPress();
}
