#pragma once
// Elastic material of the wall. Moduli in N/mm², unit weight in N/mm³.

#include "dastel_export.h"

#include "engine/wall/model/xPersistent.h"

#include <string>
#include <utility>

class DASTEL_EXPORT xElasticProps {
public:
    xElasticProps() = default;
    virtual ~xElasticProps() = default;

    // Empty name, all values 0.
    virtual void reset();

    DASTEL_IO_CLASS()

    const std::string& getName() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    double getElasticityModulus() const { return m_E; }
    void setElasticityModulus(double E) { m_E = E; }
    double getShearModulus() const { return m_G; }
    void setShearModulus(double G) { m_G = G; }
    double getPoissonRatio() const { return m_nu; }
    void setPoissonRatio(double nu) { m_nu = nu; }

    // G = E / (2 (1 + nu)).
    void computeShearModulus();

protected:
    std::string m_name;
    double m_E = 0.0;
    double m_G = 0.0;
    double m_nu = 0.0;
};

// The material of the wall: elastic properties and unit weight.
class DASTEL_EXPORT xSheetpilingMaterial : public xElasticProps {
public:
    void reset() override;

    DASTEL_IO_CLASS()

    double getUnitWeight() const { return m_unitWeight; }
    void setUnitWeight(double unitWeight) { m_unitWeight = unitWeight; }

protected:
    double m_unitWeight = 0.0;
};
