/*
 * Gives the section-check inputs their defaults through initialiser lists, the rectangular and
 * circular records taking the common ones from the base constructor. A reused record keeps earlier
 * values until they are set again.
 */
#include "engine/cantilever/data/SectionData.h"

verDataGroup::verDataGroup()
    : m_Cfc(50.0), m_RCK(20.0), m_FYK(375.0), m_XN(0.0), m_Es(210000.0), m_EC0(0.002), m_ECU(0.0035),
      m_EYU(1000.0), m_K(1.0), m_N(0.0), m_Mult(0.0), m_GAMMAC(1.5), m_GAMMAS(1.15), m_ALFACC(0.85),
      m_VRds(0.0), m_VRdmax(0.0), m_Alpha(1.570796), m_Asw(100.53), m_S(250.0) {}

verSezRett::verSezRett()
    : m_FibreTeseInf(true), m_B(300.0), m_H(600.0), m_Nsup(2), m_Ninf(4), m_Nmonc(0), m_Nlat(0), m_FIsup(16),
      m_FImonc(0), m_FIinf(14), m_FIlat(12), m_FIsupver(20), m_FIinfver(20) {}

verSezCirc::verSezCirc() : m_D(400.0), m_Nton(8), m_FIton(20) {}
