/*
 * Adapts a soil's parameters to the earth-pressure coefficient formulas and keeps the last result
 * beside the soil. A caller first passes the combination's seismic coefficients through the layer
 * correction, then hands them to the dispatcher, which picks a formula and stores its value. The
 * correction is not applied inside the dispatcher, so uncorrected coefficients would be used as
 * they are.
 */
#include "engine/wall/analysis/xDesignSoil.h"

#include "engine/wall/analysis/xEarthPressCoeff.h"

DASTEL_IO_DEFINE(xDesignSoil)

namespace dastel {

arma::Col<double>::fixed<2> layerSeismicCoeffs(const arma::Col<double>::fixed<2>& k,
                                               const xSoilLayer& layer) {
    if (!layer.getUnderWater())
        return k;
    const xSoilProps& soil = layer.soil;
    arma::Col<double>::fixed<2> below = k;
    // Only kh is scaled; kv stays as given. With weights 18e-6 and 20e-6 N/mm³, water at 1e-5 and
    // a soil not highly pervious, the ratio is 20/(20 - 10) = 2, so kh 0.1 becomes 0.2.
    below(0) *= submergedSeismicRatio(soil.getUnitWeight(), soil.getSaturatedUnitWeight(), soil.getKPerm());
    return below;
}

} // namespace dastel

void xDesignSoil::reset() {
    soil.reset();
    m_K = 0.0;
}

double xDesignSoil::compute_Coeff(formulType f, double theta, double beta,
                                  const arma::Col<double>::fixed<2>& k, bool active) {
    switch (f) {
    case FORMUL_AT_REST:
        m_K = steady(theta, beta);
        break;
    case FORMUL_RANKINE:
        m_K = rankine(active, beta);
        break;
    case FORMUL_COULOMB:
        m_K = coulomb(active, theta, beta);
        break;
    default:
        m_K = mononobeOkabe(active, theta, beta, k);
        break;
    }
    return m_K;
}

double xDesignSoil::steady(double theta, double beta) const {
    return dastel::steadyCoeff(soil.getInternalFriction(), soil.getOCR(), soil.getPoissonRatio(), theta,
                               beta);
}

double xDesignSoil::rankine(bool active, double beta) const {
    // Ground steeper than the friction angle makes the root's argument negative, so the result is
    // NaN, which compute_Coeff stores and returns unchecked.
    return dastel::rankineCoeff(active, soil.getInternalFriction(), beta);
}

double xDesignSoil::coulomb(bool active, double theta, double beta) const {
    return dastel::coulombCoeff(active, soil.getInternalFriction(), soil.getInterfaceFriction(), theta, beta);
}

double xDesignSoil::mononobeOkabe(bool active, double theta, double beta,
                                  const arma::Col<double>::fixed<2>& k) const {
    return dastel::mononobeOkabeCoeff(active, soil.getInternalFriction(), soil.getInterfaceFriction(), theta,
                                      beta, k(0), k(1));
}

void xDesignSoil::Write(outstream& os) const {
    os << m_K;
    soil.pub_write(os);
}

// Must take the fields in the order Write puts them: coefficient first, then soil.
void xDesignSoil::Read(instream& is, int) {
    is >> m_K;
    soil.pub_read(is);
}
