#pragma once
// The complete input of one wall calculation, and the settings of the calculation. The product
// fills the members directly before it runs the driver. Not persistent.

#include "dastel_export.h"

#include "engine/wall/model/xAnchor.h"
#include "engine/wall/model/xLoadComb.h"
#include "engine/wall/model/xLoads.h"
#include "engine/wall/model/xNameTables.h"
#include "engine/wall/model/xRestriction.h"
#include "engine/wall/model/xSheetpiling.h"
#include "engine/wall/model/xSlopeSettings.h"
#include "engine/wall/model/xSoil.h"

#include <osg/ref_ptr>

#include <string>
#include <utility>
#include <vector>

// Settings of one calculation.
class DASTEL_EXPORT xCalcSettings {
public:
    xCalcSettings() { xCalcSettings::reset(); }
    virtual ~xCalcSettings() = default;

    // No name, formulations at rest (not seismic) and Mononobe - Okabe (seismic), StepMolle
    // 250, DispLim 25.4, slope settings reset.
    virtual void reset();

    const std::string& getCalcName() const { return CalcName; }
    void setCalcName(const std::string& v) { CalcName = v; }
    // The earth-pressure formulation of seismic combinations when seismic is true, of every
    // other combination when false.
    formulType get_EpFormuls(bool seismic) const { return EpFormuls[seismic ? 1 : 0]; }
    void setEpFormuls(bool seismic, formulType f) { EpFormuls[seismic ? 1 : 0] = f; }
    double getStepMolle() const { return StepMolle; }
    void setStepMolle(double v) { StepMolle = v; }
    double getDispLim() const { return DispLim; }
    void setDispLim(double v) { DispLim = v; }

    xSlopeStabilitySettings slopeSettings; // global-stability settings

private:
    std::string CalcName;
    formulType EpFormuls[2] = {FORMUL_AT_REST, FORMUL_MONONOBE_OKABE}; // not seismic, seismic
    double StepMolle = 250.0; // spacing of the FEM nodes and their soil springs, mm
    double DispLim = 25.4;    // limit displacement of the spring stiffnesses, mm
};

// The input of one calculation. Copies share the wall object.
class DASTEL_EXPORT xSheetpilingData {
public:
    xSheetpilingData() { xSheetpilingData::reset(); }
    virtual ~xSheetpilingData() = default;

    // Releases the wall, empties the soil layers, load conditions, combinations and anchors
    // and resets the boundary layer, ground surface, water table, constraints and calculation
    // settings. The spring intervals keep their content.
    virtual void reset();

    osg::ref_ptr<xSheetpiling_Props> wall;        // always an xPile_Sheetpiling
    std::vector<xSpringInterval> springIntervals; // limit-pressure rule of the soil springs
    std::vector<xBoundSoilLayer> soilLayers;      // in the product's order
    xBoundSoilLayer boundaryLayer;                // polygons the stability check takes first
    xEmbankmentSurface groundSurface;             // behind the wall
    xWaterTable waterTable;
    std::vector<xLoadCond> loadConds;
    std::vector<xLoadComb> loadCombs;
    xRestriction restriction; // constraints and springs of the wall
    std::vector<xAnchor> anchors;
    xCalcSettings calcSettings;
};
