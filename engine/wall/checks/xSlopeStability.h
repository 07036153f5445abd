#pragma once
// The global-stability check: for every combination that enables it, the search over the
// centre grid and the radii of each centre for the failure circle of lowest safety factor,
// with the best circle of every centre and the slices of the overall worst one. Lengths in
// mm, forces in N.

#include "dastel_export.h"

#include "engine/wall/checks/xSlopeSafetyFactor.h"
#include "engine/wall/checks/xSlopeStripes.h"
#include "engine/wall/model/xBaseResults.h"
#include "engine/wall/model/xCheckCombID.h"
#include "engine/wall/model/xCheckInfo.h"
#include "engine/wall/model/xLoadComb.h"
#include "engine/wall/model/xLoads.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xPersistent.h"
#include "engine/wall/model/xPoint2d.h"
#include "engine/wall/model/xSoil.h"

#include <osg/ref_ptr>

#include <string>
#include <vector>

class xSheetpilingData;
class xSlopeStabilitySettings;

// One failure circle: centre, factor, radius and its two moments.
struct DASTEL_EXPORT stabChekData {
    double xc = 0.0;
    double yc = 0.0;
    double sf = 1e10;
    double radius = 0.0;
    double Mstab = 0.0;   // resisting moment
    double Mdestab = 0.0; // driving moment
};

// The rejected radii of one centre for one reason (not persistent).
struct DASTEL_EXPORT err_circle {
    // Why the circles were left out.
    enum Reason {
        CentreBelowProfile = 0, // a crossing with the soil above the centre
        ModelEdge = 1,          // the arc runs through a side or below the bottom of the model
        TurnsUphill = 2,        // the driving moment turns the soil towards the retained side
    };
    double xc = 0.0;
    double yc = 0.0;
    double rMin = 0.0; // smallest rejected radius
    double rMax = 0.0; // largest rejected radius
    int reason = CentreBelowProfile;
    int edges = 0; // ModelEdge: the SlopeModelEdges::Edge bits crossed
    // ModelEdge: the model's sides and bottom, for the message.
    double xLeft = 0.0, xRight = 0.0, yBottom = 0.0;
    // Every distinct radius rejected (ascending): the number of circles of the entry, however
    // many combinations searched the centre.
    std::vector<double> radii{};
};

// The best circle of one centre.
class DASTEL_EXPORT xGridPointResults {
public:
    xGridPointResults() = default;
    xGridPointResults(double Mstab, double Mdestab, const xPoint2d& centre, double sf, double radius)
        : Mstab(Mstab), Mdestab(Mdestab), centre(centre), sf(sf), radius(radius) {}
    virtual ~xGridPointResults() = default;

    // Moments 0, centre (0, 0), sf 1e10, radius 0.
    virtual void reset();

    DASTEL_IO_CLASS()

    double Mstab = 0.0;
    double Mdestab = 0.0;
    xPoint2d centre;
    double sf = 1e10;
    double radius = 0.0;
};

// The message of a failed global-stability check.
class DASTEL_EXPORT slopeStabilityCheckInfo : public xCheckInfo {
public:
    slopeStabilityCheckInfo() = default;
    slopeStabilityCheckInfo(const slopeStabilityCheckInfo&) = default;

    slopeStabilityCheckInfo* clone() const override;
    // "Verifica a stabilita' non soddisfatta comb=<name>, sf=<sf>, R=<radius>,
    // (xc, yc)=(<xc>,<yc>)", translated; the record's values as "%g", in mm.
    std::string getString() const override;

    stabChekData data;

protected:
    ~slopeStabilityCheckInfo() override = default;
};

// The check of one combination.
class DASTEL_EXPORT xSlopeStability : public xCheckCombID {
public:
    using Point = arma::Col<double>::fixed<2>;

    xSlopeStability() = default;
    xSlopeStability(const xSlopeStability&) = default;
    xSlopeStability(xSlopeStability&&) = default;
    xSlopeStability& operator=(const xSlopeStability&) = default;
    xSlopeStability& operator=(xSlopeStability&&) = default;

    // Record defaults, both vectors empty, identification reset.
    void reset() override;

    DASTEL_IO_CLASS()

    // The circle search of one combination. strips and rejected belong to the caller and are
    // shared by the combinations of one run: the strips are built when empty, rejected
    // collects the radii that could not be evaluated (one entry per centre and reason). A
    // circle is admitted only when its arc enters and leaves the soil through the ground
    // surface (not through a side or the bottom of the model) and its driving moment turns
    // the soil towards the excavation (-x); the others are left out and listed. When only
    // such circles were found, the result holds no centre and no factor (sf 1e10) and 0 is
    // returned. 0, or the code of the first failure (29 radii, 30 partial factor, 31 nothing
    // evaluated nor left out, 32 polygons, 33 formulation; 1 for a strip width that is not a
    // positive number).
    DastelErrorType check(double spacing, double gammaW, const xSlopeStabilitySettings& settings,
                          const std::vector<xBoundSoilLayer>& soilLayers,
                          const xBoundSoilLayer& boundaryLayer, const std::vector<xLoadCond>& conditions,
                          const xLoadComb& comb, const xWaterTable& water, xSliceStrips& strips,
                          std::vector<err_circle>& rejected);

    // A new message with this result's factor, identification and record.
    osg::ref_ptr<slopeStabilityCheckInfo> getCheckInfo() const;

    // The safety factor of one circle (the free functions of xSlopeSafetyFactor.h).
    double bishop_new(const Point& O, double R, double s, double gammaW,
                      const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                      const xWaterTable& water, xSliceStrips& slices, double& Mstab, double& Mdestab);
    double fellenius_new(const Point& O, double R, double s, double gammaW,
                         const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                         const xWaterTable& water, xSliceStrips& slices, double& Mstab, double& Mdestab);
    double calcSafetyFactor_new(int formulation, Point O, double R, double s, double gammaW,
                                const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                                const xWaterTable& water, xSliceStrips& slices, DastelErrorType& err,
                                double& Mstab, double& Mdestab);
    double soil_LoadEffect_new(double s, const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                               sliceSeg& b, actType t);
    void shpileLoadLoadEffect(const Point& O, double s, const std::vector<xLoadCond>& conditions,
                              const xLoadComb& comb, double& X, double& Y);

    double getXC() { return data.xc; }
    double getYC() { return data.yc; }
    double getSf() const { return data.sf; }
    void setSf(double v) { data.sf = v; }
    double getRadius() const { return data.radius; }
    void setRadius(double v) { data.radius = v; }
    double getMstab() const { return data.Mstab; }
    void setMstab(double v) { data.Mstab = v; }
    double getMdestab() const { return data.Mdestab; }
    void setMdestab(double v) { data.Mdestab = v; }

    std::vector<xGridPointResults>& get_gridPointRes() { return gridPointRes; }
    std::vector<std::vector<xClipData>>& getStripesMin() { return stripesMin; }
    stabChekData& getstabChekData() { return data; }

    // The search of several combinations over one set of built strips: each circle is cut
    // once and its factor computed for every combination, as check would compute it for
    // each alone. codes gets the code check would return for each combination; a
    // combination stops at its first failure.
    static void searchCombinations(const std::vector<xSlopeStability*>& results,
                                   const std::vector<const xLoadComb*>& combs, double spacing, double gammaW,
                                   const xSlopeStabilitySettings& settings, const std::vector<xLoadCond>& conditions,
                                   const xWaterTable& water, xSliceStrips& strips, std::vector<err_circle>& rejected,
                                   std::vector<DastelErrorType>& codes);

private:
    // searchCombinations for combinations that differ from each other.
    static void searchDistinct(const std::vector<xSlopeStability*>& results,
                               const std::vector<const xLoadComb*>& combs, double spacing, double gammaW,
                               const xSlopeStabilitySettings& settings, const std::vector<xLoadCond>& conditions,
                               const xWaterTable& water, xSliceStrips& strips, std::vector<err_circle>& rejected,
                               std::vector<DastelErrorType>& codes);
    double calc_sfslope(const Point& O, double R, double s, double gammaW, double F, bool bishop,
                        const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                        const xWaterTable& water, xSliceStrips& slices, double& Mstab, double& Mdestab);
    // stripesMin = a copy of every piece of the slices, one vector per slice.
    void copySlicesToStripesMin(const xSliceStrips& slices);

    std::vector<xGridPointResults> gridPointRes;    // best circle of every evaluated centre
    std::vector<std::vector<xClipData>> stripesMin; // pieces of the worst circle's slices
    stabChekData data;                              // the worst circle
};

// The global-stability results of all combinations.
class DASTEL_EXPORT xSlopeStabilityDesign : public xBaseResults {
public:
    xSlopeStabilityDesign() = default;
    xSlopeStabilityDesign(const xSlopeStabilityDesign&) = default;
    xSlopeStabilityDesign(xSlopeStabilityDesign&&) = default;
    xSlopeStabilityDesign& operator=(const xSlopeStabilityDesign&) = default;
    xSlopeStabilityDesign& operator=(xSlopeStabilityDesign&&) = default;

    // Base reset, no results.
    void reset() override;

    DASTEL_IO_CLASS()

    // Checks every combination of data that enables the global-stability check, appending
    // one result each and the warnings about rejected circles to errors; then the minimum. A
    // combination without any admissible circle gets no result (and no factor), but the
    // warning "Nessun cerchio di crisi ammissibile ..." naming it.
    // 0, 5 without a wall, or the first failing code of a combination (no messages added,
    // the minimum not updated, earlier results kept).
    DastelErrorType check(const xSheetpilingData& data, std::vector<xParaError>& errors);

    // The lowest factor of the results, stored with its index; with a list, the message of
    // each result that lowers the minimum below 1.
    double getSfMin(xCheckInfoList* messages);
    void computeSfMin();

    std::vector<xSlopeStability> results;
};

namespace dastel {

// The warnings about the rejected circles, in the order of the list: one per centre whose
// circles were rejected for lying below the profile or turning the soil uphill, "Il cerchio di
// centro (x,y) di raggio R=..." for a single radius, "I cerchi di centro (x,y) e raggi tra
// [min,max]..." otherwise, followed by the reason; then one per edge of the model that circles
// cross (left side, right side, bottom), with the number of circles and of centres it concerns:
// "312 cerchi di 121 centri ignorati: attraversano il lato destro del modello (x = 15.00 m)"
// (a circle that crosses two edges counts for both). Lengths in m with two decimals.
DASTEL_EXPORT void addIgnoredCircleMessages(const std::vector<err_circle>& rejected, std::vector<xParaError>& errors);
// The warning of a combination for which no admissible circle remained.
DASTEL_EXPORT xParaError noAdmissibleCircleMessage(const std::string& combName);

} // namespace dastel

using dastel::addIgnoredCircleMessages;
