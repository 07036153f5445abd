#pragma once
// Load combinations: the partial factors of each load condition (xAction), the soil partial
// factors, the resistance factors per check group, the enabled checks and the seismic
// action of the combination. The seismic actions are persistent; the combination is not.

#include "dastel_export.h"

#include "engine/wall/model/xCombFactors.h"
#include "engine/wall/model/xNameTables.h"
#include "engine/wall/model/xObjectID.h"

#include <armadillo>

#include <map>
#include <string>
#include <utility>
#include <vector>

// Seismic coefficients of a combination: k(0) horizontal (kh), k(1) vertical (kv). The
// description is not part of the stream.
class DASTEL_EXPORT xSeismicAction : public xDescription {
public:
    xSeismicAction() { k.zeros(); }

    // k (0, 0), adimensAcc and St 0, description and soil type empty.
    void reset() override;

    DASTEL_IO_CLASS()

    const std::string& getSoilType() const { return m_soilType; }
    void setSoilType(std::string soilType) { m_soilType = std::move(soilType); }
    double getAdimensAcc() const { return m_adimensAcc; }
    void setAdimensAcc(double v) { m_adimensAcc = v; }
    double getSt() const { return m_St; }
    void setSt(double v) { m_St = v; }

    // kv = -kv.
    void switchSign() { k(1) *= -1.0; }

    arma::Col<double>::fixed<2> k;

protected:
    std::string m_soilType;
    double m_adimensAcc = 0.0; // dimensionless acceleration
    double m_St = 0.0;         // topographic factor
};

// Parameters of the EC8 kind; values only, nothing is derived from them.
class DASTEL_EXPORT xSeismicActionEC8 : public xSeismicAction {
public:
    xSeismicActionEC8() = default;

    // Own fields only; the base part keeps its values.
    void reset() override;

    DASTEL_IO_CLASS()

    double getAg() const { return m_ag; }
    void setAg(double v) { m_ag = v; }
    double getAgR() const { return m_agR; }
    void setAgR(double v) { m_agR = v; }
    double getGammaI() const { return m_gammaI; }
    void setGammaI(double v) { m_gammaI = v; }
    double getLambda() const { return m_lambda; }
    void setLambda(double v) { m_lambda = v; }
    double getR() const { return m_R; }
    void setR(double v) { m_R = v; }
    const std::string& getSpectrumType() const { return m_spectrumType; }
    void setSpectrumType(std::string v) { m_spectrumType = std::move(v); }
    void setTypeWall(std::string v) { m_typeWall = std::move(v); }
    // The wall type (there is no getTypeWall).
    std::string setTypeWall() const { return m_typeWall; }

private:
    std::string m_spectrumType;
    double m_agR = 0.0;
    double m_gammaI = 0.0;
    double m_ag = 0.0;
    std::string m_typeWall;
    double m_R = 0.0;
    double m_lambda = 0.0;
};

// Parameters of the NTC 2008 kind; values only. siteVector is not streamed.
class DASTEL_EXPORT xSeismicActionNTC2008 : public xSeismicAction {
public:
    xSeismicActionNTC2008() { xSeismicActionNTC2008::reset(); }

    // Own fields only; the base part keeps its values.
    void reset() override;

    DASTEL_IO_CLASS()

    const std::string& getLocation() const { return m_location; }
    void setLocation(std::string v) { m_location = std::move(v); }
    const std::string& getTopographicType() const { return m_topographicType; }
    void setTopographicType(std::string v) { m_topographicType = std::move(v); }
    const std::string& getBuildingType() const { return m_buildingType; }
    void setBuildingType(std::string v) { m_buildingType = std::move(v); }
    double getVn() const { return m_Vn; }
    void setVn(double v) { m_Vn = v; }
    const std::string& getUseClass() const { return m_useClass; }
    void setUseClass(std::string v) { m_useClass = std::move(v); }
    double getVr() const { return m_Vr; }
    void setVr(double v) { m_Vr = v; }
    const std::string& getLimitState() const { return m_limitState; }
    void setLimitState(std::string v) { m_limitState = std::move(v); }
    double getPvr() const { return m_Pvr; }
    void setPvr(double v) { m_Pvr = v; }
    double getTr() const { return m_Tr; }
    void setTr(double v) { m_Tr = v; }
    double getF0() const { return m_F0; }
    void setF0(double v) { m_F0 = v; }
    double getSs() const { return m_Ss; }
    void setSs(double v) { m_Ss = v; }
    double getAlpha() const { return m_alpha; }
    void setAlpha(double v) { m_alpha = v; }
    double getBeta() const { return m_beta; }
    void setBeta(double v) { m_beta = v; }

    arma::Col<double>::fixed<2> siteVector;

private:
    std::string m_location;
    std::string m_topographicType;
    std::string m_buildingType;
    double m_Vn = 0.0;
    std::string m_useClass;
    double m_Vr = 0.0;
    std::string m_limitState;
    double m_Pvr = 0.0;
    double m_Tr = 0.0;
    double m_F0 = 0.0;
    double m_Ss = 0.0;
    double m_alpha = 0.0;
    double m_beta = 0.0;
};

// The part a load condition takes in a combination. Not persistent.
class DASTEL_EXPORT xAction {
public:
    xAction() = default;
    virtual ~xAction() = default;

    // Factors 1.0, inactive, no condition name.
    virtual void reset();

    void set(const std::string& condName, const bool& isActive, const double& favFactor,
             const double& unfavFactor);
    // favFactor for 0, unfavFactor for every other value.
    double getFactor(actType t) const { return t == ACT_FAVOURABLE ? m_favFactor : m_unfavFactor; }
    bool getIsActive() const { return m_isActive; }
    void setIsActive(bool v) { m_isActive = v; }
    std::string getCondName() const { return m_condName; }
    void setCondName(const std::string& v) { m_condName = v; }

private:
    double m_favFactor = 1.0;
    double m_unfavFactor = 1.0;
    bool m_isActive = false;
    std::string m_condName;
};

// A load combination. actions[0..2] belong to the three predefined load conditions, actions[3
// + i] to the i-th load condition of the input; geoFactors holds six entries when filled
// (tan phi, tan delta, cohesion, undrained cohesion, unit weights, permeability). Not
// persistent.
class DASTEL_EXPORT xLoadComb {
public:
    xLoadComb() { xLoadComb::reset(); }

    // seismFact 1.0, type 0, index 0, empty name, seismic action reset, every map and list
    // emptied.
    virtual void reset();

    // Empties checks, then enters every check of xGetChecksTypeMap as false.
    static void initChecks(std::map<pCheckTypes, bool>& checks);
    // The value stored for t; false when t is absent.
    bool checkActive(pCheckTypes t) const;

    std::string getCombName() const { return m_combName; }
    void setCombName(std::string v) { m_combName = std::move(v); }
    pCombinationTypes getCombType() const { return m_combType; }
    void setCombType(pCombinationTypes v) { m_combType = v; }
    int getcombIndex() const { return m_combIndex; }
    void setcombIndex(int v) { m_combIndex = v; }
    double getSeismFact() const { return m_seismFact; }
    void setSeismFact(double v) { m_seismFact = v; }

    xSeismicAction seismicAction;
    std::map<pCheckTypes, bool> checks;
    std::vector<GeoCombFactor> geoFactors;
    std::map<checkUlsFactors, double> ulsFactors;
    std::vector<xAction> actions;

private:
    int m_combIndex = 0;
    std::string m_combName;
    pCombinationTypes m_combType = COMB_NON_SEISMIC_SLU;
    double m_seismFact = 1.0;
};
