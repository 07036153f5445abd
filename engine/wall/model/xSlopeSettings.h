#pragma once
// Input of the global-stability search: the grid of failure-circle centres, each with the
// range of radii to try, and the method and discretisation lengths. Lengths in mm. Not
// persistent.

#include "dastel_export.h"

#include <armadillo>

#include <vector>

// One candidate centre.
class DASTEL_EXPORT xGridPoint {
public:
    xGridPoint() { centre.zeros(); }
    virtual ~xGridPoint() = default;

    // Centre (0, 0), both radii 0.
    virtual void reset() {
        centre.zeros();
        minRadius = 0.0;
        maxRadius = 0.0;
    }
    void clear() { reset(); }

    double getMinRadius() const { return minRadius; }
    void setMinRadius(double v) { minRadius = v; }
    double getMaxRadius() const { return maxRadius; }
    void setMaxRadius(double v) { maxRadius = v; }

    arma::Col<double>::fixed<2> centre;
    double minRadius = 0.0;
    double maxRadius = 0.0;
};

// A regular grid of centres from origin (its lower-left corner) with the same step in x and
// y: xsteps + 1 columns and ysteps + 1 rows.
class DASTEL_EXPORT xCentersGrid {
public:
    xCentersGrid() { origin.zeros(); }
    virtual ~xCentersGrid() = default;

    // step, xsteps and ysteps 0; origin and points stay.
    virtual void reset() {
        step = 0.0;
        xsteps = 0;
        ysteps = 0;
    }
    // Origin (0, 0), no points, then reset().
    void clear();

    // Appends the centres row by row from y = origin.y, each row left to right; point (i, j)
    // has centre (origin.x + i·step, origin.y + j·step) and both radii 0. Points already
    // listed stay. A step count below 0 adds nothing.
    void buildCentersGrid();

    double getSteps() const { return step; }
    void setStep(double v) { step = v; }
    int getXsteps() const { return xsteps; }
    void setXsteps(int v) { xsteps = v; }
    int getYsteps() const { return ysteps; }
    void setYsteps(int v) { ysteps = v; }

    arma::Col<double>::fixed<2> origin;
    std::vector<xGridPoint> points;
    double step = 0.0;
    int xsteps = 0;
    int ysteps = 0;
};

class DASTEL_EXPORT xSlopeStabilitySettings {
public:
    xSlopeStabilitySettings() { centersGrid.clear(); }
    virtual ~xSlopeStabilitySettings() = default;

    // Formulation 0, both lengths 0, grid cleared.
    virtual void reset();

    int getFormulation() const { return m_formulation; }
    void setFormulation(int v) { m_formulation = v; }
    double getWidthstripe() const { return m_widthstripe; }
    void setWidthstripe(double v) { m_widthstripe = v; }
    double getStepradius() const { return m_stepradius; }
    void setStepradius(double v) { m_stepradius = v; }

    xCentersGrid centersGrid;

private:
    int m_formulation = 0;      // 0 Fellenius, 1 Bishop
    double m_widthstripe = 0.0; // target width of the strips
    double m_stepradius = 0.0;  // target step between the radii tried at one centre
};
