#pragma once
// Pressures of the surcharges on the ground behind the wall: one calculator per kind of soil
// load, each giving the load's pressure diagram on the wall layer by layer (xLoadPress), and
// the pressures of all soil loads of one load condition (xLoadCondPress). As for the earth
// pressure, a diagram value is a pressure times the pile spacing, a load per unit length of
// one pile (N/mm); depths in mm, positive downwards.

#include "dastel_export.h"

#include "engine/wall/analysis/xDesignSoil.h"
#include "engine/wall/analysis/xEarthPress.h"
#include "engine/wall/model/xCombFactors.h"
#include "engine/wall/model/xLoads.h"
#include "engine/wall/model/xObjectID.h"
#include "engine/wall/model/xSoil.h"

#include <armadillo>

#include <vector>

// The pressure of one soil load: name and id of the load, one diagram per layer above the
// reference depth, top to bottom.
class DASTEL_EXPORT xLoadPress : public xObjectID {
public:
    xLoadPress() = default;
    xLoadPress(const xLoadPress& other) = default;
    xLoadPress(xLoadPress&& other) noexcept = default;
    xLoadPress& operator=(const xLoadPress& other);
    xLoadPress& operator=(xLoadPress&& other) noexcept;

    // id -1, empty name, no diagram.
    void reset() override;

    DASTEL_IO_CLASS()

    std::vector<xLayerPress> layerPress;
};

// The pressures of the soil loads of one load condition, in the order of its list; name and
// id those of the condition.
class DASTEL_EXPORT xLoadCondPress : public xObjectID {
public:
    xLoadCondPress() = default;
    xLoadCondPress(const xLoadCondPress& other) = default;
    xLoadCondPress(xLoadCondPress&& other) noexcept = default;
    xLoadCondPress& operator=(const xLoadCondPress& other);
    xLoadCondPress& operator=(xLoadCondPress&& other) noexcept;

    // id -1, empty name, no load pressure.
    void reset() override;

    DASTEL_IO_CLASS()

    std::vector<xLoadPress> loadPress;
};

// Common to the four calculators: f the load factor, theta the wall inclination from the
// vertical, k = (kh, kv) the seismic coefficients, H the reference depth (the excavation
// depth), s the pile spacing, zToe the depth of the wall toe. The layers whose top lies above
// the toe get a diagram (above H when zToe is not below it), one point per level of the layer:
// a surcharge pushes on the whole wall, below the excavation level too; a ground inclination beta scales the
// pressures by sin(pi/2 - theta) / sin(pi/2 - theta + beta). Every surcharge is reduced by (1 - kv).

// Uniform surcharge q: p = f·s·r·q·K·(1 - kv), K the active coefficient of the layer's soil
// after the partial factors of side t.
class DASTEL_EXPORT xUniform {
public:
    xUniform() = default;
    virtual ~xUniform() = default;

    virtual void reset() { designSoil.reset(); }

    xLoadPress compute_LoadPress(xUniformLoad* load, geoFactorType t,
                                 const std::vector<GeoCombFactor>& factors, double f, formulType formulation,
                                 double theta, const std::vector<xSoilLayer>& layers,
                                 arma::Col<double>::fixed<2> k, double H, double s, double zToe = 0.0);

    xDesignSoil designSoil; // working storage, one layer at a time
};

// Line load Q at the distance a from the wall, with m = a/H and n = z/H:
// sigma = 0.203·n/(n² + 0.16)²/H for m < 0.4, else 4·m²·n/(pi·H·(n² + m²)²).
class DASTEL_EXPORT xLinear {
public:
    xLoadPress computeLoadPress(xLinearLoad* load, double f, double theta,
                                const std::vector<xSoilLayer>& layers, arma::Col<double>::fixed<2> k,
                                double H, double s, double zToe = 0.0);
};

// Strip load from a to a + b, taken as uniform at the mean of its two values: the elastic
// solution (2/pi)·q·(dAlpha - sin dAlpha·cos 2alpha_m), doubled for the rigid wall.
class DASTEL_EXPORT xNastriform {
public:
    xLoadPress computeLoadPress(xNastriformLoad* load, double f, double theta,
                                const std::vector<xSoilLayer>& layers, const arma::Col<double>::fixed<2>& k,
                                double H, double s, double zToe = 0.0);
};

// Point load P at the distance a from the wall, spread across the width that one pile
// carries: 0.28·n²/(n² + 0.16)³ for m < 0.4, else 1.77·m²·n²/(m² + n²)³, times P/H² and the
// spread width.
class DASTEL_EXPORT xPuntiform {
public:
    xLoadPress computeLoadPress(xPuntiformLoad* load, double f, double theta,
                                const std::vector<xSoilLayer>& layers, arma::Col<double>::fixed<2> k,
                                double H, double s, double zToe = 0.0);
};
