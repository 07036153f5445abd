#pragma once
// A soil together with its last computed earth-pressure coefficient.

#include "dastel_export.h"

#include "engine/wall/model/xNameTables.h"
#include "engine/wall/model/xSoil.h"

#include <armadillo>

class DASTEL_EXPORT xDesignSoil {
public:
    xDesignSoil() = default;
    explicit xDesignSoil(const xSoilProps& soil) : soil(soil) {}
    virtual ~xDesignSoil() = default;

    // Soil reset, K 0.
    virtual void reset();

    DASTEL_IO_CLASS()

    // K of formulation f for a wall back inclined by theta and ground inclined by beta:
    // 0 at rest, 1 Rankine, 2 Coulomb, any other value (3 Mononobe-Okabe, 4 Wood) Mononobe-
    // Okabe with the seismic coefficients k = (kh, kv). Stores and returns it.
    double compute_Coeff(formulType f, double theta, double beta, const arma::Col<double>::fixed<2>& k,
                         bool active);

    double getK() const { return m_K; }
    void setK(double K) { m_K = K; }

    xSoilProps soil;

protected:
    double steady(double theta, double beta) const;
    double rankine(bool active, double beta) const;
    double coulomb(bool active, double theta, double beta) const;
    double mononobeOkabe(bool active, double theta, double beta, const arma::Col<double>::fixed<2>& k) const;

private:
    double m_K = 0.0;
};

namespace dastel {

// The seismic coefficients (kh, kv) whose Mononobe-Okabe angle is the layer's: k itself above the
// water table; below it kh times submergedSeismicRatio of the layer's soil (its unit weights
// and its permeability as given: the partial factors scale both weights alike, and whether
// the water moves with the skeleton is the soil's, not the combination's). Wood's seismic
// pressure takes the combination's kh, not these.
DASTEL_EXPORT arma::Col<double>::fixed<2> layerSeismicCoeffs(const arma::Col<double>::fixed<2>& k,
                                                             const xSoilLayer& layer);

} // namespace dastel
