/*
 * Holds the parameters of the two linear materials and derives everything else from them on
 * demand: limit strains, stresses and tangents are computed at each call and nothing is cached.
 * Strains and stresses are positive in tension, while the permissible stresses are stored as
 * positive magnitudes. In both models yielding and breaking coincide, so the yield queries forward
 * to the breaking ones. The reinforced concrete model reuses the plain linear material for its
 * concrete.
 */
#pragma once
// Linear elastic materials: one with different moduli in tension and compression and permissible
// stresses, and reinforced concrete under permissible stresses (a concrete of modulus Es/n with
// linear bars).

#include "marvish_export.h"

#include "engine/sections/BaseMaterialModel.h"

namespace marvish {

struct MARVISH_EXPORT LinearMaterialModelData {
    double Et = 0.0;    // modulus for positive strains
    double Ec = 0.0;    // modulus for negative strains
    double ftMax = 0.0; // permissible tensile stress
    double fcMax = 0.0; // permissible compressive stress, positive
};

class MARVISH_EXPORT LinearMaterialModel : public BaseMaterialModel {
public:
    LinearMaterialModel();

    // Values are stored unchecked; a modulus of zero is allowed and means that side carries no
    // stress.
    void setModel(const LinearMaterialModelData& d) { m_data = d; }
    void setModel(double Et, double Ec, double ftMax, double fcMax) { m_data = {Et, Ec, ftMax, fcMax}; }
    // Edits through this reference act at once, since no derived value is stored.
    LinearMaterialModelData& getModel() { return m_data; }
    const LinearMaterialModelData& getModel() const { return m_data; }
    // Without a tensile modulus the limit strain is 0 instead of a division by zero, so a caller
    // must not read 0 as a real strain limit.
    double epsyt() const { return m_data.Et > 0.0 ? m_data.ftMax / m_data.Et : 0.0; }
    // Negative by convention: fcMax 100 with Ec 100000 gives -0.001.
    double epsyc() const { return m_data.Ec > 0.0 ? -m_data.fcMax / m_data.Ec : 0.0; }

    // The copy is allocated with new, so whoever receives it has to delete it.
    BaseMaterialModel* getCopy() const override { return new LinearMaterialModel(*this); }
    MaterialModelTypes getType() const override { return mmLinear; }
    void caratteristiche(const Deform& d, BaseDomain* c, double& N, double& Mx, double& My,
                         double* K) const override;
    int IsBroken(const Deform& d, BaseDomain* c) const override;
    bool supportsBars() const override { return false; }
    using BaseMaterialModel::sigma;
    // With both set, the two strains are passed through the law separately and the stresses added.
    // This differs from the stress of the summed strain when the signs differ: with Et 0 and Ec
    // 1000, strains -0.002 and 0.001 give -2, whereas their sum would give -1.
    double sigma(double e1, double e2, bool both) const override { return law(e1) + (both ? law(e2) : 0.0); }
    bool get_EpsilonRettaLimite(BaseDomain* c, EpsilonRetta& l, int tensionSide) const override;
    void get_CondizioneRottura(BaseDomain* c, EpsilonRetta& l, double pivot) const override;
    void get_CondizioneSnerv(BaseDomain* c, EpsilonRetta& l, double pivot) const override {
        get_CondizioneRottura(c, l, pivot);
    }
    double getERef() const override;
    void getConstantDeforms(double& epsMin, double& epsMax, BaseDomain* c) const override;
    void getConstantSnervDeforms(double& epsMin, double& epsMax, BaseDomain* c) const override {
        getConstantDeforms(epsMin, epsMax, c);
    }
    double getJnn(BaseDomain* c, const Deform& d, const Retta& axis, double wC, double wT,
                  double wB) const override;

    // Zero strain takes the tensile modulus. The stress is 0 either way, but the stiffness in
    // caratteristiche treats that point separately.
    double ModuloE(double e) const { return e >= 0.0 ? m_data.Et : m_data.Ec; }
    double law(double e) const { return ModuloE(e) * e; }

private:
    LinearMaterialModelData m_data;
};

// The concrete has no modulus of its own: it follows from Es, so changing the steel modulus
// changes the concrete's as well.
struct MARVISH_EXPORT ClsALinearData {
    double fct;             // permissible tensile stress of the concrete
    double fcc = 97.5;      // permissible compressive stress of the concrete, positive
    double Es = 2100000.0;  // modulus of the bars
    double sigmaS = 2600.0; // permissible stress of the bars
    double nHom = 15.0;     // homogenisation coefficient: concrete modulus Es/n
    double kTraz = 0.0;     // tensile / compressive modulus of the concrete (0: no tension)

    // fct = 0.4872·Rck^(2/3) of Rck 300, truncated to two decimals (21.83).
    ClsALinearData();

    // nHom is a divisor and must not be zero. The defaults give 2100000 / 15 = 140000.
    double Ecc() const { return Es / nHom; }
    // With kTraz at its default of 0 this is 0, which removes the concrete's tensile stress and
    // switches off its tensile strain limit, whatever fct holds.
    double Ect() const { return Es / nHom * kTraz; }
};

class MARVISH_EXPORT ClsALinearModel : public BaseClsAModel {
public:
    ClsALinearModel();

    void setModel(const ClsALinearData& d) { m_data = d; }
    ClsALinearData& getModel() { return m_data; }
    const ClsALinearData& getModel() const { return m_data; }

    // Each limit strain falls back to 0 when its modulus is not positive. With the defaults the
    // concrete reaches -97.5 / 140000 = -0.000696 and the bars 2600 / 2100000 = 0.00124.
    double epsycc() const { return m_data.Ecc() > 0.0 ? -m_data.fcc / m_data.Ecc() : 0.0; }
    double epsyct() const { return m_data.Ect() > 0.0 ? m_data.fct / m_data.Ect() : 0.0; }
    double epsyfc() const { return m_data.Es > 0.0 ? -m_data.sigmaS / m_data.Es : 0.0; }
    double epsyft() const { return m_data.Es > 0.0 ? m_data.sigmaS / m_data.Es : 0.0; }
    // Zero strain takes the compressive modulus here, unlike LinearMaterialModel::ModuloE.
    double ModuloEcls(double e) const { return e > 0.0 ? m_data.Ect() : m_data.Ecc(); }

    BaseMaterialModel* getCopy() const override { return new ClsALinearModel(*this); }
    MaterialModelTypes getType() const override { return mmClsALinear; }
    void caratteristiche(const Deform& d, BaseDomain* c, double& N, double& Mx, double& My,
                         double* K) const override;
    int IsBroken(const Deform& d, BaseDomain* c) const override;
    bool get_EpsilonRettaLimite(BaseDomain* c, EpsilonRetta& l, int tensionSide) const override;
    void get_CondizioneRottura(BaseDomain* c, EpsilonRetta& l, double pivot) const override;
    void get_CondizioneSnerv(BaseDomain* c, EpsilonRetta& l, double pivot) const override {
        get_CondizioneRottura(c, l, pivot);
    }
    double getERef() const override;
    void getConstantDeforms(double& epsMin, double& epsMax, BaseDomain* c) const override;
    void getConstantSnervDeforms(double& epsMin, double& epsMax, BaseDomain* c) const override {
        getConstantDeforms(epsMin, epsMax, c);
    }
    double getJnn(BaseDomain* c, const Deform& d, const Retta& axis, double wC, double wT,
                  double wB) const override;

    double ModuloEAcc(double) const override { return m_data.Es; }
    double sigma_C(double e1, double e2, bool both) const override {
        return concrete(e1) + (both ? concrete(e2) : 0.0);
    }
    // The bar law has no yield plateau: stress keeps growing past sigmaS, and only IsBroken and
    // the limit lines enforce the permissible value.
    double sigma_F(double e1, double e2, bool both) const override {
        return m_data.Es * e1 + (both ? m_data.Es * e2 : 0.0);
    }
    double fydAcc() const override { return m_data.sigmaS; }
    // Tests the ratio kTraz alone, not fct.
    bool trazioneAttiva() const override { return m_data.kTraz != 0.0; }

    double concrete(double e) const { return e > 0.0 ? m_data.Ect() * e : m_data.Ecc() * e; }

private:
    // The concrete as a linear material.
    LinearMaterialModel concreteModel() const;

    ClsALinearData m_data;
};

} // namespace marvish
