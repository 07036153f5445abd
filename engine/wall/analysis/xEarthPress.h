#pragma once
// Pressure diagrams along the wall: one per soil layer (xLayerPress), the active earth
// pressure of the retained soil from the head down to the toe (xEarthPress) and the net water
// pressure on the wall (xHydrostaticPress). Depths in mm, pressures in N/mm²; a diagram
// value is a pressure times the pile spacing, a load per unit length of wall (N/mm).

#include "dastel_export.h"

#include "engine/wall/model/xCombFactors.h"
#include "engine/wall/model/xDiagram.h"
#include "engine/wall/model/xFemData.h"
#include "engine/wall/model/xNameTables.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xPoint2d.h"
#include "engine/wall/model/xSoil.h"

#include <armadillo>

#include <vector>

// The pressure diagram of one layer: start and end point on the wall axis, (0, -depth) and
// (0, -(depth + thickness)); point abscissas measured from the start point.
class DASTEL_EXPORT xLayerPress {
public:
    xLayerPress() = default;
    virtual ~xLayerPress() = default;

    // Both points (0, 0), no diagram points, resultant 0.
    virtual void reset();

    DASTEL_IO_CLASS()

    // The resultant R of the diagram (trapezoid by trapezoid) and its abscissa M/R (the middle
    // of the abscissas when R is 0); its components -cos(angle)·R and -sin(angle)·R.
    void computeResultant(double angle);
    // The point at abscissa *a along the base line; the resultant's point when a is null.
    xPoint2d getGlobalPos(const double* a) const;
    // The abscissa of P projected on the base line.
    double getLocalPos(const xPoint2d& P) const;
    // The diagram value at abscissa a, interpolated in the first pair of points that holds a;
    // 0 outside the diagram.
    double getPressAt(double a) const;

    double getResultantX() const { return resultantX; }
    double getResultantY() const { return resultantY; }
    double getResultantPos() const { return resultantPos; }

    xPoint2d startPoint;
    xPoint2d endPoint;
    std::vector<diag_Point> points;

private:
    double resultantX = 0.0;
    double resultantY = 0.0;
    double resultantPos = 0.0;
};

// Merges a list of diagrams into the first one (the others are dropped); fewer than two
// diagrams stay as they are.
DASTEL_EXPORT void packLayerPress(std::vector<xLayerPress>& v);

// The earth pressure of the retained soil, one diagram per layer from the ground down to the
// wall toe: the retained soil pushes with its active pressure below the excavation level too,
// while the soil in front of the wall resists through the springs (Blum's net pressure where
// the springs reach their passive limit).
class DASTEL_EXPORT xEarthPress {
public:
    xEarthPress() = default;
    virtual ~xEarthPress() = default;

    virtual void reset() { layerPress.clear(); }

    DASTEL_IO_CLASS()

    // Appends the active diagrams of the layers that start above the toe depth zToe (above the
    // excavation depth D when zToe is not below it), from the top of the first layer, with the
    // partial factors of side t, the load factor f, the formulation, the wall inclination
    // theta, the seismic coefficients k = (kh, kv) and the spacing s. Wood's seismic pressure
    // is that of the retained height D, uniform down to the last diagram. Without layers
    // nothing is appended.
    DastelErrorType computeActiveEarthPress(geoFactorType t, const std::vector<GeoCombFactor>& factors,
                                            double f, formulType formulation, double theta,
                                            const std::vector<xSoilLayer>& layers,
                                            const arma::Col<double>::fixed<2>& k, double D, double s,
                                            double zToe = 0.0);

    // The diagrams of the layers between zTop and zBottom, active or passive (passive always
    // with Coulomb). The effective vertical stress grows by gamma'·dz per step, gamma' the
    // unit weight (submerged under water) times (1 - kv), on sloping ground as on level ground
    // (the slope is in K); the pressure is max(0, K·sigma -/+ 2c·sqrt(K))·f.
    // Formulation 4 (Wood) takes the at-rest pressure plus a seismic pressure kh·sigma_H that
    // is uniform down to zBottom (sigma_H the vertical stress there), both times f.
    static DastelErrorType compute_EarthPress(geoFactorType t, const std::vector<GeoCombFactor>& factors,
                                              double f, formulType formulation, double theta,
                                              const std::vector<xSoilLayer>& layers,
                                              const arma::Col<double>::fixed<2>& k, double s, bool active,
                                              double zTop, double zBottom, std::vector<xLayerPress>& out);

    std::vector<xLayerPress> layerPress;

private:
    // compute_EarthPress with Wood's vertical stress sigma_H taken at zSeismic.
    static DastelErrorType earthPressDiagrams(geoFactorType t, const std::vector<GeoCombFactor>& factors,
                                              double f, formulType formulation, double theta,
                                              const std::vector<xSoilLayer>& layers,
                                              const arma::Col<double>::fixed<2>& k, double s, bool active,
                                              double zTop, double zBottom, double zSeismic,
                                              std::vector<xLayerPress>& out);
};

// The net water pressure on the wall: the water behind it less the water in front of it,
// each hydrostatic from its own level, from the higher level down to the wall toe.
class DASTEL_EXPORT xHydrostaticPress {
public:
    xHydrostaticPress() = default;
    virtual ~xHydrostaticPress() = default;

    virtual void reset() { layerPress.clear(); }

    DASTEL_IO_CLASS()

    // Appends a diagram for every layer above the toe depth zToe that reaches below the
    // higher of the two water depths wUp (retained side) and wDown (excavation side):
    // (max(0, p - wUp) - max(0, p - wDown))·1e-5·s·f at each of its levels p. A water depth
    // at or below the toe puts no water on its side; wDown above wUp gives a negative
    // (excavation-side) pressure. When the higher level lies above the first layer (water
    // standing on the ground), a first diagram covers the wall from that level (or from the
    // head) down to the ground. Returns 0.
    int computeHydroPress(double wUp, double wDown, double f, const std::vector<xSoilLayer>& layers,
                          double zToe, double s);

    // The hydrodynamic pressure of the free water of the retained soil in a seismic combination
    // (EN 1998-5, E.7, Westergaard's distribution): in every layer below the retained water depth
    // wUp whose soil is highly pervious (isHighlyPervious of its permeability), down to the toe
    // depth zToe, 7/8·kh·gammaW·sqrt(H'·z)·s·f, z the depth below wUp and H' = zToe - wUp the
    // water height against the wall, sampled at the layer's levels and scaled so that the
    // layer's linear diagram carries the exact force of the distribution over the layer; over
    // the whole height the resultant is 7/12·kh·gammaW·H'² at 0.6·H' below the water level. It
    // pushes towards the excavation, as the seismic thrust does. One diagram per such layer,
    // appended to out.
    static void computeHydrodynamicPress(double kh, double wUp, double f,
                                         const std::vector<xSoilLayer>& layers, double zToe, double s,
                                         std::vector<xLayerPress>& out);
    // Adds computeHydrodynamicPress to the diagrams of layerPress of the same layers (the
    // hydrostatic diagram of a layer holds its levels), so that each layer keeps one water
    // diagram; a layer without a diagram gets its own.
    void addHydrodynamicPress(double kh, double wUp, double f, const std::vector<xSoilLayer>& layers,
                              double zToe, double s);

    std::vector<xLayerPress> layerPress;
};

// Two soil force records (not used by the calculation).
class DASTEL_EXPORT ResPassiva {
public:
    Fsoil first;
    Fsoil second;
};
