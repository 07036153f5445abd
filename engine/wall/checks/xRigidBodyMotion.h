#pragma once
// Rigid-body motion check of the wall: per combination that enables it, the wall is taken as a
// rigid body that may translate or rotate about one level, and the driving actions are
// compared with the resisting ones, once for translation and once for rotation. Levels are
// vertical coordinates with 0 at the wall head, negative downwards (mm); forces in N,
// moments in N·mm.

#include "dastel_export.h"

#include "engine/wall/model/xCheckCombID.h"
#include "engine/wall/model/xCheckInfo.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xPersistent.h"

#include <osg/ref_ptr>

#include <map>
#include <string>
#include <vector>

class Fsoil;
class info_Fem_anchor;
class xCombResults;
class xFemData;
class xSheetpilingData;
class xSheetpilingModel;

// Message of a failed rigid-body check: sf is the translation factor, SfRot the rotation one.
class DASTEL_EXPORT rigidBodyMotionCheckInfo : public xCheckInfo {
public:
    rigidBodyMotionCheckInfo() = default;
    rigidBodyMotionCheckInfo(const rigidBodyMotionCheckInfo&) = default;
    rigidBodyMotionCheckInfo& operator=(const rigidBodyMotionCheckInfo&) = default;

    rigidBodyMotionCheckInfo* clone() const override;
    // "<comb>: Verifica atto di moto rigido non soddisfatta", then ", SF_Trasl. = <sf>" when
    // sf < 1 and ", SF_Rot. = <SfRot>" when SfRot < 1; texts translated, numbers as "%g".
    std::string getString() const override;

    double SfRot = 1e10;

protected:
    ~rigidBodyMotionCheckInfo() override = default;
};

// The actions and resistances of one combination about its rotation level.
class DASTEL_EXPORT rigidBodyMotionCheck : public xCheckCombID {
public:
    rigidBodyMotionCheck() = default;
    rigidBodyMotionCheck(const rigidBodyMotionCheck&) = default;
    rigidBodyMotionCheck& operator=(const rigidBodyMotionCheck&) = default;

    // Identification reset, the five numbers 0.
    void reset() override;

    DASTEL_IO_CLASS()

    double SFTrasl() const; // CalculateSF(forceAct, forceRes)
    double SfRot() const;   // CalculateSF(momentAct, momentRes)
    double getSf() const;   // the smaller of the two
    // A new message with this record's identification and both factors.
    osg::ref_ptr<xCheckInfo> getCheckInfo() const;

    double zRot = 0.0;      // level of the rotation point
    double forceAct = 0.0;  // horizontal force driving a translation
    double forceRes = 0.0;  // horizontal force resisting a translation
    double momentAct = 0.0; // moment about zRot driving a rotation
    double momentRes = 0.0; // moment about zRot resisting a rotation
};

// The rigid-body check of a calculation: one record per combination that enables it and has
// a rotation level, in combination order.
class DASTEL_EXPORT xrigidBodyDesign {
public:
    xrigidBodyDesign() { reset(); }
    xrigidBodyDesign(const xrigidBodyDesign&) = default;
    xrigidBodyDesign(xrigidBodyDesign&&) noexcept = default;
    xrigidBodyDesign& operator=(const xrigidBodyDesign&) = default;
    xrigidBodyDesign& operator=(xrigidBodyDesign&&) noexcept = default;
    virtual ~xrigidBodyDesign() = default;

    // No records.
    virtual void reset();

    DASTEL_IO_CLASS()

    // Appends a record for every combination i that enables the check (type 0) and whose
    // rotation level can be found, from results[i] and the model's FEM anchors. 15 when the
    // numbers of results and of the input's combinations differ (nothing computed).
    DastelErrorType check(xSheetpilingModel& model, const xSheetpilingData& data,
                          const std::vector<xCombResults>& results);

    // The smallest record factor, 1e10 for none. Every record whose factor is below 1 adds its
    // message when messages is not null.
    double getSfMin(xCheckInfoList* messages) const;

    std::vector<rigidBodyMotionCheck> records;
};

namespace dastel {

// The distinct levels of the anchors, in the order first met (two within 1e-4 are one).
DASTEL_EXPORT std::vector<double> anchorLevels(const std::vector<info_Fem_anchor>& femAnchors);
// The distinct levels at which the model holds the wall transversely, in the order first met
// (two within 1e-4 are one): every anchor (at its node's level; its own level without a
// node), every imposed transverse displacement and every transverse spring support.
DASTEL_EXPORT std::vector<double> supportLevels(const xSheetpilingModel& model);

// The rotation level of one combination: the support level when the wall is held at one
// level, none when it is held at two or more; without supports, the level where the spring
// force, walked in node order and interpolated linearly, first changes sign, else the deepest
// spring node; none without supports and spring forces. The walk passes over spring forces of
// at most 1e-3 of the largest one (they change no side); with no spring force at all it is
// the first node's level. False when there is none.
DASTEL_EXPORT bool rigidBodyRotationLevel(const std::vector<double>& supportLevels,
                                          const std::map<int, Fsoil>& springForces, double& zRot);
// The same with the anchors' levels as the support levels.
DASTEL_EXPORT bool rigidBodyRotationLevel(const std::vector<info_Fem_anchor>& femAnchors,
                            const std::map<int, Fsoil>& springForces, double& zRot);

// Fills the actions and resistances of record about record.zRot from the applied loads and
// spring forces of one combination and the tendon resistance of the anchors that pull, each at
// the level of its node in femData (when given and the node is in it), else at its own.
DASTEL_EXPORT void rigidBodyActions(const std::vector<info_Fem_anchor>& femAnchors,
                                    const xSheetpilingData& data, const xCombResults& result,
                                    rigidBodyMotionCheck& record, const xFemData* femData = nullptr);

} // namespace dastel
