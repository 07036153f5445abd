/*
 * Lays out the candidate circle centres and restores the search settings; origin, step and counts
 * must be set before the grid is built.
 */
#include "engine/wall/model/xSlopeSettings.h"

void xCentersGrid::clear() {
    origin.zeros();
    points.clear();
    reset();
}

// With xsteps 2 and ysteps 1 it adds 3 * 2 = 6 points; a second call without clear() lists them
// twice.
void xCentersGrid::buildCentersGrid() {
    xGridPoint p;
    p.centre = origin;
    // The abscissa is advanced by repeated addition, row by row.
    for (int j = 0; j <= ysteps; ++j) {
        for (int i = 0; i <= xsteps; ++i) {
            points.push_back(p);
            p.centre(0) += step;
        }
        p.centre(0) = origin(0);
        p.centre(1) += step;
    }
}

void xSlopeStabilitySettings::reset() {
    m_formulation = 0;
    m_widthstripe = 0.0;
    m_stepradius = 0.0;
    centersGrid.clear();
}
