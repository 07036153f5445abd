#pragma once
// Results of the bending and shear check of the wall: one point, all points of one
// combination, all combinations, and the message of a failed point.

#include "dastel_export.h"

#include "engine/wall/model/xBaseResults.h"
#include "engine/wall/model/xCheckCombID.h"
#include "engine/wall/model/xCheckInfo.h"
#include "engine/wall/model/xPersistent.h"
#include "engine/wall/model/xShear.h"

#include <string>
#include <vector>

// Message of a failed point of the wall check: shear (isShear) or bending with axial force.
class DASTEL_EXPORT concreteCheckInfo : public xCheckInfo {
public:
    concreteCheckInfo() = default;
    concreteCheckInfo(const concreteCheckInfo&) = default;
    concreteCheckInfo& operator=(const concreteCheckInfo&) = default;

    concreteCheckInfo* clone() const override;
    // "Verifica a taglio|pressoflessione non soddisfatta: comb=<name>, sf=<sf>, sezione=<z>",
    // translated, numbers with six significant digits.
    std::string getString() const override;

    bool isShear = false; // the shear safety factor is the smaller one at the point
    double z = 0.0;       // position of the point

protected:
    ~concreteCheckInfo() override = default;
};

// Bending with axial force at one point.
class DASTEL_EXPORT xFlexCheck {
public:
    xFlexCheck() = default;
    virtual ~xFlexCheck() = default;

    virtual void reset() {
        N = 0.0;
        M = 0.0;
        Mres = 0.0;
    }

    DASTEL_IO_CLASS()

    // CalculateSF(M, Mres).
    double getSf() const;

    double N = 0.0;    // acting axial force
    double M = 0.0;    // acting bending moment
    double Mres = 0.0; // resisting moment for N on the side of M, a magnitude
};

// Bending and shear at one point of the wall.
class DASTEL_EXPORT xSectionCheck {
public:
    xSectionCheck() = default;
    virtual ~xSectionCheck() = default;

    // z 0, shear and bending reset.
    virtual void reset();

    DASTEL_IO_CLASS()

    // The smaller of the shear and the bending safety factor.
    double getSf() const;

    xShear shear;
    xFlexCheck flex;
    double z = 0.0; // position of the point along the wall
};

// The checks of all points of one combination.
class DASTEL_EXPORT xBendShearCombResults : public xBaseResults, public xCheckCombID {
public:
    xBendShearCombResults() = default;
    xBendShearCombResults(const xBendShearCombResults&) = default;
    xBendShearCombResults& operator=(const xBendShearCombResults&) = default;

    // No point, both bases reset.
    void reset() override;

    DASTEL_IO_CLASS()

    // The smallest safety factor of the points (the first of equal values) and its index; a
    // point that strictly lowers the running minimum below 1 adds a message to messages.
    double getSfMin(xCheckInfoList* messages);
    double computeSfMin() { return getSfMin(nullptr); }

    std::vector<xSectionCheck> sectionChecks; // one per point, in the order of the points
};

// The checks of every combination for which the wall check ran.
class DASTEL_EXPORT xBendShearResults : public xBaseResults {
public:
    xBendShearResults() = default;
    xBendShearResults(const xBendShearResults&) = default;
    xBendShearResults(xBendShearResults&&) = default;
    xBendShearResults& operator=(const xBendShearResults&) = default;
    xBendShearResults& operator=(xBendShearResults&&) = default;

    void reset() override;

    DASTEL_IO_CLASS()

    // The smallest of the combinations' minima; on equal values the later combination gives
    // the index. Every combination's messages go to messages.
    double getSfMin(xCheckInfoList* messages);
    double computeSfMin() { return getSfMin(nullptr); }

    std::vector<xBendShearCombResults> combResults; // in combination order
};
