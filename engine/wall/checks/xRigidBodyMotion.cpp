#include "engine/wall/checks/xRigidBodyMotion.h"

#include "engine/wall/analysis/xFemAnchor.h"
#include "engine/wall/analysis/xSheetpilingModel.h"
#include "engine/wall/model/xAnchor.h"
#include "engine/wall/model/xAnchorResults.h"
#include "engine/wall/model/xFormat.h"
#include "engine/wall/model/xNameTables.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/model/xTolerances.h"
#include "translation/Lingwe.h"

#include <algorithm>
#include <cmath>

namespace {

// Two support levels at most this far apart are one level (mm).
constexpr double kSameAnchorLevel = 0.0001;
// A spring force at most this share of the largest one changes no side (rotation level).
constexpr double kNegligibleSpringForce = 1e-3;

} // namespace

rigidBodyMotionCheckInfo* rigidBodyMotionCheckInfo::clone() const {
    return new rigidBodyMotionCheckInfo(*this);
}

std::string rigidBodyMotionCheckInfo::getString() const {
    std::string text = combName;
    text += iTranslate(": Verifica atto di moto rigido non soddisfatta");
    if (sf < 1.0) {
        text += iTranslate(", SF_Trasl. = ");
        text += dastel::formatGeneral(sf);
    }
    if (SfRot < 1.0) {
        text += iTranslate(", SF_Rot. = ");
        text += dastel::formatGeneral(SfRot);
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(rigidBodyMotionCheck)

void rigidBodyMotionCheck::reset() {
    xCheckCombID::reset();
    zRot = 0.0;
    forceAct = 0.0;
    forceRes = 0.0;
    momentAct = 0.0;
    momentRes = 0.0;
}

double rigidBodyMotionCheck::SFTrasl() const {
    return CalculateSF(forceAct, forceRes);
}

double rigidBodyMotionCheck::SfRot() const {
    return CalculateSF(momentAct, momentRes);
}

double rigidBodyMotionCheck::getSf() const {
    return std::min(SFTrasl(), SfRot());
}

osg::ref_ptr<xCheckInfo> rigidBodyMotionCheck::getCheckInfo() const {
    osg::ref_ptr<rigidBodyMotionCheckInfo> info = new rigidBodyMotionCheckInfo;
    info->idObj = m_idObj;
    info->combIndex = m_combIndex;
    info->combName = m_combName;
    info->sf = SFTrasl();
    info->SfRot = SfRot();
    return info;
}

// The identification as its own frame, the four actions and resistances, the level last.
void rigidBodyMotionCheck::Write(outstream& os) const {
    xCheckCombID::pub_write(os);
    os << forceAct << forceRes << momentAct << momentRes << zRot;
}

void rigidBodyMotionCheck::Read(instream& is, int) {
    xCheckCombID::pub_read(is);
    is >> forceAct >> forceRes >> momentAct >> momentRes >> zRot;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xrigidBodyDesign)

void xrigidBodyDesign::reset() {
    records.clear();
}

DastelErrorType xrigidBodyDesign::check(xSheetpilingModel& model, const xSheetpilingData& data,
                                        const std::vector<xCombResults>& results) {
    if (results.size() != data.loadCombs.size())
        return DASTEL_ERR_RESULT_COUNT;
    const auto* wall = dynamic_cast<const xPile_Sheetpiling*>(data.wall.get());
    for (std::size_t i = 0; i < results.size(); ++i) {
        const xCombResults& result = results[i];
        rigidBodyMotionCheck record;
        if (!data.loadCombs[i].checkActive(CHECK_RIGID_BODY_MOTION))
            continue;
        if (!dastel::rigidBodyRotationLevel(dastel::supportLevels(model), result.femResults.springForces,
                                            record.zRot))
            continue;
        // The orchestration has made sure there is a wall; without one the record keeps id -1.
        record.setCheckID(wall ? wall->getIdObj() : -1, result.getcombIndex(), result.getCombName());
        dastel::rigidBodyActions(model.femAnchors, data, result, record, &model.femData);
        records.push_back(record);
    }
    return DASTEL_OK;
}

double xrigidBodyDesign::getSfMin(xCheckInfoList* messages) const {
    double sfMin = 1e10;
    for (const rigidBodyMotionCheck& r : records) {
        const double s = r.getSf();
        if (s < 1.0 && messages)
            messages->push_back(r.getCheckInfo());
        sfMin = std::min(sfMin, s);
    }
    return sfMin;
}

void xrigidBodyDesign::Write(outstream& os) const {
    dastel::write_vec_obj(records, os);
}

void xrigidBodyDesign::Read(instream& is, int) {
    dastel::read_vec_obj(records, is);
}

// ---------------------------------------------------------------------------------------------
namespace dastel {

namespace {

void addLevel(std::vector<double>& levels, double y) {
    const bool known = std::any_of(levels.begin(), levels.end(),
                                   [&](double l) { return std::fabs(y - l) <= kSameAnchorLevel; });
    if (!known)
        levels.push_back(y);
}

// The level of the node n of the model, or fallback when the model has no such node.
double nodeLevel(const xFemData& fem, int n, double fallback) {
    return n >= 0 && static_cast<std::size_t>(n) < fem.nodes.size()
               ? -fem.nodes[static_cast<std::size_t>(n)].y
               : fallback;
}

} // namespace

std::vector<double> anchorLevels(const std::vector<info_Fem_anchor>& femAnchors) {
    std::vector<double> levels;
    for (const info_Fem_anchor& a : femAnchors)
        addLevel(levels, a.y);
    return levels;
}

std::vector<double> supportLevels(const xSheetpilingModel& model) {
    const xFemData& fem = model.femData;
    std::vector<double> levels;
    for (const info_Fem_anchor& a : model.femAnchors)
        addLevel(levels, nodeLevel(fem, a.node, a.y));
    for (const auto& [n, v] : fem.prescribedDisp[1])
        if (n >= 0 && static_cast<std::size_t>(n) < fem.nodes.size())
            addLevel(levels, nodeLevel(fem, n, 0.0));
    for (const auto& [n, v] : fem.addedSprings[1])
        if (v > 0.0 && n >= 0 && static_cast<std::size_t>(n) < fem.nodes.size())
            addLevel(levels, nodeLevel(fem, n, 0.0));
    return levels;
}

bool rigidBodyRotationLevel(const std::vector<info_Fem_anchor>& femAnchors,
                            const std::map<int, Fsoil>& springForces, double& zRot) {
    return rigidBodyRotationLevel(anchorLevels(femAnchors), springForces, zRot);
}

bool rigidBodyRotationLevel(const std::vector<double>& levels, const std::map<int, Fsoil>& springForces,
                            double& zRot) {
    if (levels.size() >= 2)
        return false;
    if (levels.size() == 1) {
        zRot = levels.front();
        return true;
    }
    if (springForces.empty())
        return false;

    // Without supports the wall turns about the level where the soil reaction changes side.
    // A spring force that is a negligible share of the largest one has no side: a node at the
    // excavation level that carries next to nothing while every spring below it pushes back
    // is no rotation point.
    double largestForce = 0.0, lowest = springForces.begin()->second[0];
    for (const auto& [n, s] : springForces) {
        largestForce = std::max(largestForce, std::fabs(s[1]));
        lowest = std::min(lowest, s[0]);
    }
    if (largestForce == 0.0) {
        // No reaction anywhere: the first node, as the walk would find it.
        zRot = springForces.begin()->second[0];
        return true;
    }
    const double negligible = kNegligibleSpringForce * largestForce;
    bool started = false;
    double zPrev = 0.0, fPrev = 0.0;
    for (const auto& [n, s] : springForces) {
        const double z = s[0], f = s[1];
        if (std::fabs(f) <= negligible)
            continue;
        if (started && fPrev * f < 0.0) {
            zRot = zPrev - (z - zPrev) * fPrev / (f - fPrev);
            return true;
        }
        started = true;
        zPrev = z;
        fPrev = f;
    }
    zRot = lowest;
    return true;
}

void rigidBodyActions(const std::vector<info_Fem_anchor>& femAnchors, const xSheetpilingData& data,
                      const xCombResults& result, rigidBodyMotionCheck& record, const xFemData* femData) {
    const double zRot = record.zRot;
    const xFemResults& fem = result.femResults;
    double forceAct = 0.0, forceRes = 0.0, momentAct = 0.0, momentRes = 0.0;

    // Applied nodal loads: transverse force and moment, at the level of their node.
    for (const xFemNodeData_pos& load : fem.appliedLoads) {
        const double level = -load.position;
        const double F = load.data[1], M = load.data[2];
        forceAct += F;
        momentAct += M - (level - zRot) * F;
    }

    // Springs: where the spring pushes (positive force) the soil resists with its limit
    // pressure; elsewhere the spring force drives and the limit pressure counts on the
    // moment side.
    for (const auto& [node, s] : fem.springForces) {
        const double z = s[0], f = s[1], Fl = s[2], Ml = s[3];
        if (f > 0.0) {
            forceRes += Fl;
            momentRes += Ml - (z - zRot) * Fl;
        } else {
            forceAct += f;
            momentRes += (z - zRot) * Fl + Ml;
        }
    }

    // Anchors whose node moves towards the side the anchor holds resist with their tendon.
    for (const info_Fem_anchor& a : femAnchors) {
        double ua = 0.0, ut = 0.0, r = 0.0;
        const bool valid = fem.getDispNode(a.node, ua, ut, r);
        double R = 0.0;
        const bool pulls = (ut > 0.0 && !a.anchorFlag) || (ut < 0.0 && a.anchorFlag);
        // An index outside the input's anchors names no anchor and gives no resistance.
        if (valid && pulls && a.index >= 0 && static_cast<std::size_t>(a.index) < data.anchors.size()) {
            if (xStrAnchorCombRes::getStructaralResistance(data.anchors[static_cast<std::size_t>(a.index)],
                                                           R) != DASTEL_OK)
                R = 0.0;
        }
        // The anchor holds the wall at its node's level.
        const double y = femData ? nodeLevel(*femData, a.node, a.y) : a.y;
        momentRes -= (y - zRot) * R;
        forceRes += R;
    }

    record.forceAct = forceAct;
    record.forceRes = forceRes;
    record.momentAct = momentAct;
    record.momentRes = momentRes;
}

} // namespace dastel
