#pragma once
// The result containers of the limit-state checks of one calculation: the ultimate checks
// (the structural design of the wall and seven groups of geotechnical and structural checks)
// and the serviceability check of the displacements. Also the structural design of the wall:
// internal forces per combination, reinforcement design along the wall, bending and shear
// check at every point.

#include "dastel_export.h"

#include "engine/wall/checks/xAnchorChecks.h"
#include "engine/wall/checks/xHydraulicChecks.h"
#include "engine/wall/checks/xRigidBodyMotion.h"
#include "engine/wall/checks/xServiceLimitDisplacements.h"
#include "engine/wall/checks/xSlopeStability.h"
#include "engine/wall/model/xAnchorResults.h"
#include "engine/wall/model/xBearCapacityPile.h"
#include "engine/wall/model/xBendShearResults.h"
#include "engine/wall/model/xCheckCombID.h"
#include "engine/wall/model/xCheckInfo.h"
#include "engine/wall/model/xLoadComb.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xPersistent.h"
#include "engine/wall/model/xReinforcement.h"
#include "engine/wall/model/xReinforcementSettings.h"
#include "engine/wall/model/xTraveResults.h"


#include <osg/ref_ptr>

#include <cstdint>
#include <array>
#include <map>
#include <vector>

class xCombResults;
class xCrossSecProp;

// Internal forces at one point of the wall: z (depth of the node), N, T, M.
class DASTEL_EXPORT xSollVector {
public:
    xSollVector() = default;
    xSollVector(double z, double N, double T, double M) : v{z, N, T, M} {}
    xSollVector(const xSollVector&) = default;
    xSollVector& operator=(const xSollVector&) = default;
    virtual ~xSollVector() = default;

    DASTEL_IO_CLASS()

    // Component i for 0..3; any other index gives a spare value set to 0 on every call.
    double& operator[](int i);
    double operator[](int i) const;
    static int xsize() { return 4; }
    void zero() { v[0] = v[1] = v[2] = v[3] = 0.0; }

    double z() const { return v[0]; }
    double N() const { return v[1]; }
    double T() const { return v[2]; }
    double M() const { return v[3]; }

private:
    double v[4] = {0.0, 0.0, 0.0, 0.0};
};

// The internal forces of one combination at every element end along the wall (two per
// element, start then end). The identity is not part of the stream form.
class DASTEL_EXPORT xStructCombRes : public xCheckCombID {
public:
    xStructCombRes() = default;
    xStructCombRes(const xStructCombRes&) = default;
    xStructCombRes(xStructCombRes&&) = default;
    xStructCombRes& operator=(const xStructCombRes&) = default;
    xStructCombRes& operator=(xStructCombRes&&) = default;

    void reset() override;

    DASTEL_IO_CLASS()

    std::vector<xSollVector> stressPoints;
};

// Structural design of the wall: the internal forces of every combination that enables the
// wall check, the reinforcement designed for them and the bending and shear check of every
// point with the reinforcement to check.
class DASTEL_EXPORT xStructuralDesign {
public:
    xStructuralDesign() = default;
    xStructuralDesign(const xStructuralDesign& other);
    // Moves too deep-copy the reinforcements.
    xStructuralDesign(xStructuralDesign&& other);
    xStructuralDesign& operator=(const xStructuralDesign& other);
    xStructuralDesign& operator=(xStructuralDesign&& other);
    virtual ~xStructuralDesign() = default;

    virtual void reset();

    DASTEL_IO_CLASS()

    // Appends one xStructCombRes per combination enabling the wall check. 15 when the counts
    // of combinations and results differ or a result's N, T, M diagrams differ in length, 19
    // for a combination without any check flag.
    DastelErrorType collectStress(std::int64_t idWall, const std::vector<xLoadComb>& combs,
                                  const std::vector<xCombResults>& results);
    // Designs designReinf along the wall and copies it into checkReinf. 23 without a section.
    DastelErrorType design(const xCrossSecProp* section, osg::ref_ptr<xReinforcement_Settings>& settings);
    // Checks every point of every combination with checkReinf into bendShearRes. 23 without a
    // section, 22 without a reinforcement section at a point, 21 for one of the wrong kind.
    DastelErrorType check(const xCrossSecProp* section, osg::ref_ptr<xReinforcement_Settings>& settings);

    double getSfMin(xCheckInfoList* messages) { return bendShearRes.getSfMin(messages); }
    // Point of a combination; the zero point for indices out of range.
    const xSollVector* getSoll(unsigned comb, unsigned point);
    // Points of a combination; 1 for a combination out of range.
    unsigned getNumSez(unsigned comb) const;

    xSollVector zeroSoll;
    std::vector<xStructCombRes> combStress;
    xBendShearResults bendShearRes;
    xReinforcement designReinf;
    xReinforcement checkReinf;

private:
    // The resisting moments the last design found, by bar layout (diameter and count of the
    // three bar groups), axial force and side (1 positive), with the section and settings
    // they belong to. The check that follows with the same section and settings takes them
    // instead of searching again, and empties them. Not stored, not copied.
    struct KnownMoments {
        const xCrossSecProp* section = nullptr;
        const xReinforcement_Settings* settings = nullptr;
        std::map<std::array<double, 8>, double> values;
    };
    KnownMoments knownMoments;
};

// The ultimate-limit-state checks of one calculation, in the order they run.
class DASTEL_EXPORT xUltimateLimitStates {
public:
    xUltimateLimitStates() = default;
    xUltimateLimitStates(const xUltimateLimitStates&) = default;
    xUltimateLimitStates(xUltimateLimitStates&&) = default;
    xUltimateLimitStates& operator=(const xUltimateLimitStates&) = default;
    xUltimateLimitStates& operator=(xUltimateLimitStates&&) = default;
    virtual ~xUltimateLimitStates() = default;

    virtual void reset();

    DASTEL_IO_CLASS()

    // Smallest safety factor of all groups (1e10 without results); every group's messages go
    // to messages (may be null), in the group order.
    double getSfMin(xCheckInfoList* messages);
    // Appends the anchor ids of the tendon (structural) or pull-out results, then sorts ids
    // and removes duplicates.
    void getAnchorsID(bool structural, std::vector<std::int64_t>& ids) const;

    xStructuralDesign structural;
    xSlopeStabilityDesign slope;
    xStructuralAnchorDesign structAnchor;
    xGeotechnicalAnchorDesign geoAnchor;
    xGeotechnicalPileDesign pile;
    xrigidBodyDesign rigidBody;
    TraveResults trave;
    verificheIdrauliche hydraulic;
};

// The serviceability check of one calculation.
class DASTEL_EXPORT xServiceabilityLimitStates {
public:
    xServiceabilityLimitStates() = default;
    xServiceabilityLimitStates(const xServiceabilityLimitStates&) = default;
    xServiceabilityLimitStates(xServiceabilityLimitStates&&) = default;
    xServiceabilityLimitStates& operator=(const xServiceabilityLimitStates&) = default;
    xServiceabilityLimitStates& operator=(xServiceabilityLimitStates&&) = default;
    virtual ~xServiceabilityLimitStates() = default;

    virtual void reset() { displacements.reset(); }

    DASTEL_IO_CLASS()

    double getSfMin(xCheckInfoList* messages);

    xServiceLimitDisplacements displacements;
};
