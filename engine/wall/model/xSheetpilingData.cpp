/*
 * Returns the input of a calculation to its starting state, member by member.
 */
#include "engine/wall/model/xSheetpilingData.h"

void xCalcSettings::reset() {
    CalcName.clear();
    EpFormuls[0] = FORMUL_AT_REST;
    EpFormuls[1] = FORMUL_MONONOBE_OKABE;
    StepMolle = 250.0;
    DispLim = 25.4;
    slopeSettings.reset();
}

void xSheetpilingData::reset() {
    // This drops one reference; the wall lives on while another ref_ptr holds it.
    wall = nullptr;
    soilLayers.clear();
    loadConds.clear();
    loadCombs.clear();
    anchors.clear();
    boundaryLayer.reset();
    groundSurface.reset();
    waterTable.reset();
    restriction.reset();
    calcSettings.reset();
}
