#pragma once
// Reinforced concrete at the ultimate limit state: a parabola–rectangle concrete law, optionally
// enhanced by confinement, an optional tensile law for the concrete, and bars of elastic steel with
// optional linear hardening. The concrete is integrated in closed form over the polygon, the bars
// one by one.

#include "marvish_export.h"

#include "engine/sections/BaseMaterialModel.h"

#include <cmath>
#include <cstdint>

namespace marvish {

// Effectiveness factors and lateral pressure of a rectangular stirrup cage.
struct MARVISH_EXPORT conf_result {
    double alphaS = 0.0; // effectiveness of the stirrup spacing
    double alphaN = 0.0; // effectiveness of the leg arrangement
    double sigmaL = 0.0; // lateral pressure before the effectiveness factors
};

class MARVISH_EXPORT ClsAData {
public:
    double Es = 2100000.0; // modulus of the bars
    double gammaC = 1.5;
    double gammaS = 1.15;
    double Rck = 300.0; // characteristic cube strength
    double alphaCC = 0.85;
    double fyk = 4500.0;
    double confK = 1.0; // confinement ratio fck,c / fck
    double epsC2 = 0.002;
    double epsCU = 0.0035;
    double kHard = 0.0;                   // bar post-yield modulus / Es
    std::int32_t accPlastic = 1;          // with kHard = 0: bars perfectly plastic, no strain limit
    double epsSU = 0.01;                  // ultimate tensile strain of the bars
    double epsSC = 0.01;                  // ultimate compressive strain of the bars, positive
    std::int32_t resistenteATrazione = 0; // the concrete resists tension
    double ftu = 110.0;                   // residual tensile strength at epsTU
    double epsTU = 0.01;                  // ultimate tensile strain of the concrete
    double fts;                           // tensile strength at epsCT
    double epsCT;                         // strain at which fts is reached
    double gammaCT = 1.5;

    // fts is the flexural tensile strength 1.2·0.7·0.3·fck^(2/3) of fck = 24.9 MPa, in kg/cm²;
    // epsCT is its design value over Ecm = 22000·(fcm/10)^0.3 MPa.
    ClsAData();

    double Fck() const { return confK * 0.83 * Rck; }
    double Fcd() const { return confK * 0.83 * Rck * alphaCC / factor(gammaC); }
    double Eps0() const { return confK * epsC2 * confK; }
    double EpsCu() const;
    double Fyd() const { return fyk / factor(gammaS); }
    double Epsfy() const { return Fyd() / Es; }
    double Ftds() const { return fts / factor(gammaCT); }
    double Ftdu() const { return ftu / factor(gammaCT); }
    std::int32_t isAccPlastic() const { return std::abs(kHard) < 1e-9 ? accPlastic : 0; }
    std::int32_t isResistenteATrazione() const { return resistenteATrazione; }

    // The confinement ratio of a rectangular stirrup cage (core bx × by, stirrups of diameter phiW
    // and strength fyw at spacing sW, nLegsX and nLegsY legs), to be put in confK.
    static double calcolaConfinamento(double fck, double bx, double by, double cover, double fyw, double phiW,
                                      double sW, int nLegsX, int nLegsY, conf_result* out = nullptr);

private:
    static double factor(double g) { return g > 1.0 ? g : 1.0; }
};

class MARVISH_EXPORT ClsSLUModel : public BaseClsAModel {
public:
    ClsSLUModel();

    void setModel(const ClsAData& d) { m_data = d; }
    ClsAData& getModel() { return m_data; }
    const ClsAData& getModel() const { return m_data; }

    BaseMaterialModel* getCopy() const override { return new ClsSLUModel(*this); }
    MaterialModelTypes getType() const override { return mmClsSLU; }
    void caratteristiche(const Deform& d, BaseDomain* c, double& N, double& Mx, double& My,
                         double* K) const override;
    int IsBroken(const Deform& d, BaseDomain* c) const override;
    bool get_EpsilonRettaLimite(BaseDomain* c, EpsilonRetta& l, int tensionSide) const override;
    void get_CondizioneRottura(BaseDomain* c, EpsilonRetta& l, double pivot) const override;
    void get_CondizioneSnerv(BaseDomain* c, EpsilonRetta& l, double pivot) const override;
    // The initial slope of the parabola, 2·fcd/εc2.
    double getERef() const override;
    void getConstantDeforms(double& epsMin, double& epsMax, BaseDomain* c) const override;
    void getConstantSnervDeforms(double& epsMin, double& epsMax, BaseDomain* c) const override;
    double getJnn(BaseDomain* c, const Deform& d, const Retta& axis, double wC, double wT,
                  double wB) const override;

    double ModuloEAcc(double e) const override;
    double sigma_C(double e1, double e2, bool both) const override {
        return concrete(e1) + (both ? concrete(e2) : 0.0);
    }
    double sigma_F(double e1, double e2, bool both) const override {
        return bar(e1) + (both ? bar(e2) : 0.0);
    }
    double fydAcc() const override { return m_data.Fyd(); }
    bool trazioneAttiva() const override { return m_data.resistenteATrazione == 1; }

    // Point laws of the concrete and of the bars.
    double concrete(double e) const;
    double bar(double e) const;

private:
    // Resultants and tangent of the concrete in tension over a region.
    void addTension(const Deform& d, BaseDomain* r, double& N, double& Mx, double& My, double* K) const;

    ClsAData m_data;
};

} // namespace marvish
