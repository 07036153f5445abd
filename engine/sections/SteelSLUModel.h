#pragma once
// Elastic–plastic steel with optional linear hardening, integrated in closed form over the whole
// polygon of a component.

#include "marvish_export.h"

#include "engine/sections/BaseMaterialModel.h"

#include <cstdint>

namespace marvish {

struct MARVISH_EXPORT SteelData {
    double fyk = 2750.0;  // characteristic yield strength
    double gammaM = 1.05; // partial factor (values below 1 count as 1)
    double Es = 2100000.0;
    std::int32_t plastic = 0; // non-zero: perfectly plastic after yield, no strain limits
    double kHard = 0.0;       // post-yield modulus / Es (ignored when plastic)
    double epsUT = 0.01;      // ultimate tensile strain
    double epsUC = 0.01;      // ultimate compressive strain, positive

    double Fyd() const { return fyk / (gammaM > 1.0 ? gammaM : 1.0); }
    // Yield strain: 0 when fyd = 0, 1000 (never reached) when Es = 0.
    double Epsfy() const;
};

class MARVISH_EXPORT SteelSLUModel : public BaseMaterialModel {
public:
    SteelSLUModel();

    void setModel(const SteelData& d) { m_data = d; }
    SteelData& getModel() { return m_data; }
    const SteelData& getModel() const { return m_data; }

    BaseMaterialModel* getCopy() const override { return new SteelSLUModel(*this); }
    MaterialModelTypes getType() const override { return mmSteelSLU; }
    void caratteristiche(const Deform& d, BaseDomain* c, double& N, double& Mx, double& My,
                         double* K) const override;
    int IsBroken(const Deform& d, BaseDomain* c) const override;
    bool supportsBars() const override { return false; }
    using BaseMaterialModel::sigma;
    double sigma(double e1, double e2, bool both) const override {
        return stress(e1) + (both ? stress(e2) : 0.0);
    }
    bool get_EpsilonRettaLimite(BaseDomain* c, EpsilonRetta& l, int tensionSide) const override;
    void get_CondizioneRottura(BaseDomain* c, EpsilonRetta& l, double pivot) const override;
    void get_CondizioneSnerv(BaseDomain* c, EpsilonRetta& l, double pivot) const override;
    double getERef() const override { return m_data.Es; }
    void getConstantDeforms(double& epsMin, double& epsMax, BaseDomain* c) const override;
    void getConstantSnervDeforms(double& epsMin, double& epsMax, BaseDomain* c) const override;
    double getJnn(BaseDomain* c, const Deform& d, const Retta& axis, double wC, double wT,
                  double wB) const override;

    // Point law and its tangent modulus.
    double stress(double e) const;
    double ModuloE(double e) const;
    // The hardening ratio in use: 0 when plastic, else kHard.
    double getEysuE0() const { return m_data.plastic ? 0.0 : m_data.kHard; }

private:
    SteelData m_data;
};

} // namespace marvish
