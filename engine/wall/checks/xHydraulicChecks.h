#pragma once
// Hydraulic checks at the bottom of the excavation, for water seeping under the wall from the
// retained side to the excavation side: piping (the exit gradient against the critical
// gradient of the soil) and uplift (the excess pore pressure on the base of the soil prism in
// front of the wall against its submerged weight). Both use one seepage model: the path runs
// down the retained side of the wall to its toe and up the excavation side, its pieces in
// series (Darcy). Units: mm, N, N/mm³; levels are elevations, negative below the wall top.

#include "dastel_export.h"

#include "engine/wall/model/xCheckCombID.h"
#include "engine/wall/model/xCheckInfo.h"
#include "engine/wall/model/xLoadComb.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xPersistent.h"
#include "engine/wall/model/xSoil.h"

#include <cstdint>
#include <string>
#include <vector>

// Message of a failed piping or uplift check.
class DASTEL_EXPORT HydroCheckInfo : public xCheckInfo {
public:
    HydroCheckInfo() = default;
    HydroCheckInfo(const HydroCheckInfo&) = default;
    HydroCheckInfo& operator=(const HydroCheckInfo&) = default;

    HydroCheckInfo* clone() const override;
    // "Verifica a sollevamento|sifonamento non soddisfatta comb=<name>, sf=<sf>", translated,
    // the number as "%g".
    std::string getString() const override;

    bool isUplift = false; // uplift (true) or piping (false)

protected:
    ~HydroCheckInfo() override = default;
};

// Piping result of one combination.
class DASTEL_EXPORT verificaSifonamento : public xCheckCombID {
public:
    verificaSifonamento() = default;
    verificaSifonamento(const verificaSifonamento&) = default;
    verificaSifonamento& operator=(const verificaSifonamento&) = default;

    // Identification reset, the four numbers 0.
    void reset() override;

    DASTEL_IO_CLASS()

    // Exit gradient headLoss / pathLength; 0 for a record without a path.
    double iE() const;
    // CalculateSF(iE, iCrit / gammaR).
    double getSf() const;

    double headLoss = 0.0;   // head at the toe minus the downstream level
    double pathLength = 0.0; // excavation-side length of the path
    double iCrit = 0.0;      // critical gradient of the excavation-side soil column
    double gammaR = 0.0;     // resistance factor of the piping group
};

// Uplift result of one combination.
class DASTEL_EXPORT verificaSollevamento : public xCheckCombID {
public:
    verificaSollevamento() = default;
    verificaSollevamento(const verificaSollevamento&) = default;
    verificaSollevamento& operator=(const verificaSollevamento&) = default;

    // Identification reset, the eight numbers 0.
    void reset() override;

    DASTEL_IO_CLASS()

    // CalculateSF(gammaDst upliftForce, gammaStb prismWeight).
    double getSf() const;

    double upliftForce = 0.0; // i γw D² / 2 on the base of the prism
    double prismWeight = 0.0; // submerged weight of the prism of width D / 2
    double reserved = 0.0;    // always 0
    double gammaStb = 0.0;    // factor of the stabilising weight
    double gammaDst = 0.0;    // factor of the destabilising force
    double gammaR = 0.0;      // resistance factor of the uplift group (stored only)
    double gradient = 0.0;    // mean gradient along the excavation-side path
    double iCrit = 0.0;       // critical gradient
};

// The hydraulic results of a calculation, one record per combination that enables the check.
class DASTEL_EXPORT verificheIdrauliche {
public:
    verificheIdrauliche() = default;
    verificheIdrauliche(const verificheIdrauliche&) = default;
    verificheIdrauliche(verificheIdrauliche&&) noexcept = default;
    verificheIdrauliche& operator=(const verificheIdrauliche&) = default;
    verificheIdrauliche& operator=(verificheIdrauliche&&) noexcept = default;
    virtual ~verificheIdrauliche() = default;

    DASTEL_IO_CLASS()

    // Empties both lists.
    void reset();

    // The smallest safety factor of the uplift records, then the piping records (1e10 for
    // none). A record that lowers the running minimum below 1 adds its message to messages
    // when it is not null.
    double getSfMin(xCheckInfoList* messages) const;

    std::vector<verificaSollevamento> upliftChecks;
    std::vector<verificaSifonamento> pipingChecks;
};

namespace dastel {

// One piece of the seepage path: abscissae along the path, permeability, saturated unit
// weight.
struct DASTEL_EXPORT SeepageSegment {
    double s0 = 0.0;
    double s1 = 0.0;
    double k = 0.0;
    double gammaSat = 0.0;
};

// The seepage path of one combination.
struct DASTEL_EXPORT SeepagePath {
    double gammaW = 1e-5;
    double hUp = 0.0;   // upstream (retained-side) level
    double hDown = 0.0; // downstream (excavation-side) level
    double Lup = 0.0;   // abscissa of the wall toe along the path
    std::vector<SeepageSegment> segments;
};

// Piezometric heads at the ends of one segment.
struct DASTEL_EXPORT SeepageHead {
    double h0 = 0.0;
    double h1 = 0.0;
    double s0 = 0.0;
    double s1 = 0.0;
    double k = 0.0;
    double gammaSat = 0.0;
};

// The path of one combination: the retained side (probe x = +1) from its water level down to
// zToe, then the excavation side (x = -1) from zToe up to its water level, the soils divided
// by the combination's permeability and unit-weight factors. 4 when a side crosses no soil.
DASTEL_EXPORT DastelErrorType buildSeepagePath(const xWaterTable& wt, const std::vector<xBoundSoilLayer>& soil,
                                 const xLoadComb& comb, double zToe, SeepagePath& path);

// Heads along the path for a flow through the segments in series. A segment of zero
// permeability is taken as the limit of a vanishing permeability: such segments take the
// whole head loss, in proportion to their length.
DASTEL_EXPORT std::vector<SeepageHead> seepageHeads(const SeepagePath& path);

// The piping and uplift checks of every combination that enables them. Empties out first;
// 0 without a water table, with levels that drive no flow under the wall or without
// combinations; 4 (the records made so far stay) when a path crosses no soil.
DASTEL_EXPORT DastelErrorType hyDroCheck(std::int64_t idObj, const xWaterTable& wt,
                           const std::vector<xBoundSoilLayer>& soil, const std::vector<xLoadComb>& combs,
                           double zToe, double zExc, verificheIdrauliche& out);

} // namespace dastel

using dastel::hyDroCheck;
