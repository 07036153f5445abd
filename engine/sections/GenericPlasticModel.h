#pragma once
// An elastic–plastic material with separate tension and compression branches, integrated through
// two steel models (one per branch) over the parts on each side of the neutral axis.

#include "marvish_export.h"

#include "engine/sections/BaseMaterialModel.h"
#include "engine/sections/SteelSLUModel.h"

#include <cstdint>

namespace marvish {

struct MARVISH_EXPORT GenericPlasticModelData {
    double Et = 2300000.0; // tensile modulus
    double Ec = 0.0;       // compressive modulus
    double fyt = 25000.0;  // tensile yield stress
    double fyc = 0.0;      // compressive yield stress, positive
    double kt = 0.0;       // tensile hardening ratio
    double kc = 0.0;       // compressive hardening ratio
    double epsUT = 1.3;    // ultimate tensile strain
    double epsUC = 0.0;    // ultimate compressive strain, positive
    std::int32_t perfPlasticT = 0;
    std::int32_t perfPlasticC = 0;

    double EpsyT() const { return Et > 0.0 ? fyt / Et : 0.0; }
    double EpsyC() const { return Ec > 0.0 ? fyc / Ec : 0.0; }
    bool plasticT() const { return perfPlasticT != 0 || fyt == 0.0; }
    bool plasticC() const { return perfPlasticC != 0 || fyc == 0.0; }
    // The two branches as steels with γM = 1.
    void getAsSteel(SteelData& tension, SteelData& compression) const;
};

class MARVISH_EXPORT GenericPlasticModel : public BaseMaterialModel {
public:
    GenericPlasticModel();

    void setModel(const GenericPlasticModelData& d) { m_data = d; }
    GenericPlasticModelData& getModel() { return m_data; }
    const GenericPlasticModelData& getModel() const { return m_data; }

    BaseMaterialModel* getCopy() const override { return new GenericPlasticModel(*this); }
    MaterialModelTypes getType() const override { return mmGenericPlastic; }
    void caratteristiche(const Deform& d, BaseDomain* c, double& N, double& Mx, double& My,
                         double* K) const override;
    int IsBroken(const Deform& d, BaseDomain* c) const override;
    bool supportsBars() const override { return false; }
    using BaseMaterialModel::sigma;
    double sigma(double e1, double e2, bool both) const override {
        return sigma1(e1) + (both ? sigma1(e2) : 0.0);
    }
    bool get_EpsilonRettaLimite(BaseDomain* c, EpsilonRetta& l, int tensionSide) const override;
    void get_CondizioneRottura(BaseDomain* c, EpsilonRetta& l, double pivot) const override;
    void get_CondizioneSnerv(BaseDomain* c, EpsilonRetta& l, double pivot) const override;
    double getERef() const override;
    void getConstantDeforms(double& epsMin, double& epsMax, BaseDomain* c) const override;
    void getConstantSnervDeforms(double& epsMin, double& epsMax, BaseDomain* c) const override;
    double getJnn(BaseDomain* c, const Deform& d, const Retta& axis, double wC, double wT,
                  double wB) const override;

    // Yield strains capped by the ultimate strains; epsyc is negative.
    double epsyt() const;
    double epsyc() const;
    double ModuloE(double e) const;

protected:
    double sigma1(double e) const;
    double ModuloEImp(double e) const;
    bool _isBroken(double e) const;

private:
    GenericPlasticModelData m_data;
};

} // namespace marvish
