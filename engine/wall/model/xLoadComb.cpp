/*
 * Resets and streams the seismic actions, and resets the combination that holds one of them along
 * with its check switches. The EC8 and NTC 2008 kinds stream the common seismic part first, then
 * their own values. Their resets leave that common part alone, so clearing such an object
 * completely also takes a call of xSeismicAction::reset.
 */
#include "engine/wall/model/xLoadComb.h"

// --- Seismic actions ---------------------------------------------------------------------

DASTEL_IO_DEFINE(xSeismicAction)

void xSeismicAction::reset() {
    xDescription::reset();
    k.zeros();
    m_soilType.clear();
    m_adimensAcc = 0.0;
    m_St = 0.0;
}

// The sign of kv is kept by its value: after switchSign turns k from (0.1, 0.05) into (0.1,
// -0.05), the stream carries -0.05.
void xSeismicAction::Write(outstream& os) const {
    os << k(0) << k(1) << m_soilType << m_adimensAcc << m_St;
}

void xSeismicAction::Read(instream& is, int) {
    is >> k(0) >> k(1) >> m_soilType >> m_adimensAcc >> m_St;
}

DASTEL_IO_DEFINE(xSeismicActionEC8)

void xSeismicActionEC8::reset() {
    m_spectrumType.clear();
    m_agR = 0.0;
    m_gammaI = 0.0;
    m_ag = 0.0;
    m_typeWall.clear();
    m_R = 0.0;
    m_lambda = 0.0;
}

void xSeismicActionEC8::Write(outstream& os) const {
    xSeismicAction::pub_write(os);
    os << m_spectrumType << m_agR << m_gammaI << m_ag << m_typeWall << m_R << m_lambda;
}

void xSeismicActionEC8::Read(instream& is, int) {
    xSeismicAction::pub_read(is);
    is >> m_spectrumType >> m_agR >> m_gammaI >> m_ag >> m_typeWall >> m_R >> m_lambda;
}

DASTEL_IO_DEFINE(xSeismicActionNTC2008)

void xSeismicActionNTC2008::reset() {
    siteVector.zeros();
    m_location.clear();
    m_topographicType.clear();
    m_buildingType.clear();
    m_Vn = 0.0;
    m_useClass.clear();
    m_Vr = 0.0;
    m_limitState.clear();
    m_Pvr = 0.0;
    m_Tr = 0.0;
    m_F0 = 0.0;
    m_Ss = 0.0;
    m_alpha = 0.0;
    m_beta = 0.0;
}

void xSeismicActionNTC2008::Write(outstream& os) const {
    xSeismicAction::pub_write(os);
    os << m_location << m_topographicType << m_buildingType << m_Vn << m_useClass << m_Vr << m_limitState
       << m_Pvr << m_Tr << m_F0 << m_Ss << m_alpha << m_beta;
}

// siteVector keeps whatever it held before the read, since the stream has no value for it.
void xSeismicActionNTC2008::Read(instream& is, int) {
    xSeismicAction::pub_read(is);
    is >> m_location >> m_topographicType >> m_buildingType >> m_Vn >> m_useClass >> m_Vr >> m_limitState >>
        m_Pvr >> m_Tr >> m_F0 >> m_Ss >> m_alpha >> m_beta;
}

// --- Action and combination -------------------------------------------------------------------

void xAction::reset() {
    m_favFactor = 1.0;
    m_unfavFactor = 1.0;
    m_isActive = false;
    m_condName.clear();
}

void xAction::set(const std::string& condName, const bool& isActive, const double& favFactor,
                  const double& unfavFactor) {
    m_condName = condName;
    m_isActive = isActive;
    m_favFactor = favFactor;
    m_unfavFactor = unfavFactor;
}

// The entries of the predefined load conditions go too, so actions must be refilled before
// actions[3 + i] is indexed.
void xLoadComb::reset() {
    m_seismFact = 1.0;
    m_combType = COMB_NON_SEISMIC_SLU;
    m_combIndex = 0;
    m_combName.clear();
    seismicAction.reset();
    checks.clear();
    geoFactors.clear();
    ulsFactors.clear();
    actions.clear();
}

// The parameter hides the member of the same name; being static, the function touches only the map
// it is given.
void xLoadComb::initChecks(std::map<pCheckTypes, bool>& checks) {
    checks.clear();
    for (const auto& [check, name] : *xGetChecksTypeMap())
        checks.emplace(check, false);
}

bool xLoadComb::checkActive(pCheckTypes t) const {
    // find adds no entry, as operator[] would, and works on a const map.
    const auto it = checks.find(t);
    return it != checks.end() && it->second;
}
