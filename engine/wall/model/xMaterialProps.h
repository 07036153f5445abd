#pragma once
// Concrete and reinforcing-steel properties of the reinforced-concrete design, and the pair
// of both with the modular ratio. Stresses and moduli in N/mm², strains as plain numbers.

#include "dastel_export.h"

#include "engine/wall/model/xPersistent.h"

// Concrete defined by its characteristic cube strength; the design values follow the
// Eurocode 2 / NTC 2018 relations and are recomputed on every call.
class DASTEL_EXPORT xConcreteProps {
public:
    xConcreteProps() = default;
    virtual ~xConcreteProps() = default;

    virtual void reset();

    DASTEL_IO_CLASS()

    double getRck() const { return m_Rck; }
    void setRck(double v) { m_Rck = v; }
    double getEc2() const { return m_Ec2; }
    void setEc2(double v) { m_Ec2 = v; }
    double getEcu() const { return m_Ecu; }
    void setEcu(double v) { m_Ecu = v; }
    double getAlfaCC() const { return m_AlfaCC; }
    void setAlfaCC(double v) { m_AlfaCC = v; }
    double getGammaC() const { return m_GammaC; }
    void setGammaC(double v) { m_GammaC = v; }
    double getEta() const { return m_Eta; }
    void setEta(double v) { m_Eta = v; }

    double Fck() const;  // characteristic cylinder strength 0.83 Rck
    double Fcm() const;  // mean strength Fck + 8
    double Fcd() const;  // design strength Fck AlfaCC / GammaC
    double Ecm() const;  // secant modulus 22000 (Fcm / 10)^0.3
    double Fctm() const; // mean tensile strength
    double Fctk() const; // characteristic tensile strength 0.7 Fctm
    double Fcfm() const; // mean flexural tensile strength 1.2 Fctm
    double Fctd() const; // design tensile strength Fctk / GammaC
    double Fbk() const;  // characteristic bond strength 2.25 Eta Fctk
    double Fbd() const;  // design bond strength Fbk / GammaC

private:
    double m_Rck = 30.0;
    double m_Ec2 = 0.002;
    double m_Ecu = 0.0035;
    double m_AlfaCC = 0.85;
    double m_GammaC = 1.5;
    double m_Eta = 1.0;
};

// Reinforcing steel with a bilinear diagram and a hardening branch. GammaS has no usable
// default: the owner sets it before asking for a design value.
class DASTEL_EXPORT xSteelProps {
public:
    xSteelProps() = default;
    virtual ~xSteelProps() = default;

    void reset();

    DASTEL_IO_CLASS()

    void setFyk(double v) { m_Fyk = v; }
    void setEs(double v) { m_Es = v; }
    void setEuk(double v) { m_Euk = v; }
    void setK(double v) { m_K = v; }
    void setGammaS(double v) { m_GammaS = v; }
    double getGammaS() const { return m_GammaS; }
    double Fyk() const { return m_Fyk; }
    double Es() const { return m_Es; }
    double K() const { return m_K; }

    double Fyd() const; // design yield strength Fyk / GammaS
    double Eyd() const; // yield strain Fyd / Es
    double Eud() const; // design ultimate strain 0.9 Euk
    // Slope of the hardening branch (K - 1) Fyd / (Eud - Eyd), 0 when negative.
    double getEpostYeld() const;

private:
    double m_Fyk = 450.0;
    double m_Es = 210000.0;
    double m_Euk = 0.075;
    double m_K = 1.2;
    double m_GammaS = 0.0;
};

class DASTEL_EXPORT xMaterialProps {
public:
    xMaterialProps() { xMaterialProps::reset(); }
    virtual ~xMaterialProps() = default;

    // AlfaC 15, concrete and steel at their defaults.
    virtual void reset();

    DASTEL_IO_CLASS()

    double getAlfaC() const { return m_AlfaC; }
    void setAlfaC(double v) { m_AlfaC = v; }

    xConcreteProps concrete;
    xSteelProps steel;

private:
    double m_AlfaC = 15.0;
};
