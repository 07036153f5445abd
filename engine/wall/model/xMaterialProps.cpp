/*
 * Computes the design values of concrete and steel and streams both sets of inputs with the
 * modular ratio. In the concrete chain Fck feeds Fcm, Fcd and Fctm, and Fctk passes Fctm on to the
 * design tensile and bond strengths, so a new m_Rck shifts them all. Each Read takes the fields in
 * the order its Write puts them, so the two must change together.
 */
#include "engine/wall/model/xMaterialProps.h"

#include <cmath>

DASTEL_IO_DEFINE(xConcreteProps)

void xConcreteProps::reset() {
    *this = xConcreteProps();
}

double xConcreteProps::Fck() const {
    return 0.83 * m_Rck;
}

double xConcreteProps::Fcm() const {
    return Fck() + 8.0;
}

double xConcreteProps::Fcd() const {
    return Fck() * m_AlfaCC / m_GammaC;
}

double xConcreteProps::Ecm() const {
    return 22000.0 * std::pow(Fcm() / 10.0, 0.3);
}

double xConcreteProps::Fctm() const {
    const double fck = Fck();
    // The default m_Rck of 30 gives fck 24.9 and takes this branch: about 2.56 N/mm². Above 50 the
    // logarithmic relation on Fcm applies.
    if (fck <= 50.0)
        return 0.3 * std::pow(fck, 2.0 / 3.0);
    return 2.12 * std::log(1.0 + Fcm() / 10.0);
}

double xConcreteProps::Fctk() const {
    return 0.7 * Fctm();
}

double xConcreteProps::Fcfm() const {
    return 1.2 * Fctm();
}

double xConcreteProps::Fctd() const {
    return Fctk() / m_GammaC;
}

double xConcreteProps::Fbk() const {
    return 2.25 * m_Eta * Fctk();
}

double xConcreteProps::Fbd() const {
    return 2.25 * m_Eta * Fctk() / m_GammaC;
}

void xConcreteProps::Write(outstream& os) const {
    os << m_Rck << m_Ec2 << m_Ecu << m_AlfaCC << m_GammaC << m_Eta;
}

void xConcreteProps::Read(instream& is, int) {
    is >> m_Rck >> m_Ec2 >> m_Ecu >> m_AlfaCC >> m_GammaC >> m_Eta;
}

DASTEL_IO_DEFINE(xSteelProps)

void xSteelProps::reset() {
    *this = xSteelProps();
}

double xSteelProps::Fyd() const {
    return m_Fyk / m_GammaS;
}

double xSteelProps::Eyd() const {
    return Fyd() / m_Es;
}

double xSteelProps::Eud() const {
    return 0.9 * m_Euk;
}

double xSteelProps::getEpostYeld() const {
    // With the default steel and GammaS 1.15, Fyd is 391.3, Eyd 0.00186 and Eud 0.0675, so the
    // slope is about 1192 N/mm².
    const double slope = (m_K - 1.0) * Fyd() / (Eud() - Eyd());
    return slope < 0.0 ? 0.0 : slope;
}

// GammaS stands third in the stream.
void xSteelProps::Write(outstream& os) const {
    os << m_Fyk << m_Es << m_GammaS << m_Euk << m_K;
}

void xSteelProps::Read(instream& is, int) {
    is >> m_Fyk >> m_Es >> m_GammaS >> m_Euk >> m_K;
}

DASTEL_IO_DEFINE(xMaterialProps)

void xMaterialProps::reset() {
    m_AlfaC = 15.0;
    concrete.reset();
    steel.reset();
}

void xMaterialProps::Write(outstream& os) const {
    os << m_AlfaC;
    concrete.pub_write(os);
    steel.pub_write(os);
}

void xMaterialProps::Read(instream& is, int) {
    is >> m_AlfaC;
    concrete.pub_read(is);
    steel.pub_read(is);
}
