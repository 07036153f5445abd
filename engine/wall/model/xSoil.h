#pragma once
// Soil profile input: the parameters of a soil, the layers as the product draws them, the
// ground surface behind the wall, the water table, and the horizontal layers along the wall
// that the model build makes of them. Units: N, mm, radians.

#include "dastel_export.h"

#include "engine/wall/model/xCombFactors.h"
#include "engine/wall/model/xElasticProps.h"

#include <armadillo>

#include <vector>

// The parameters of one soil: the elastic part (name, E, G, nu) and its strength, weight and
// permeability.
class DASTEL_EXPORT xSoilProps : public xElasticProps {
public:
    xSoilProps() = default;

    // Every number 0, IsDense false, empty name.
    void reset() override;

    DASTEL_IO_CLASS()

    double getUnitWeight() const { return m_UnitWeight; }
    void setUnitWeight(double v) { m_UnitWeight = v; }
    double getSaturatedUnitWeight() const { return m_SaturatedUnitWeight; }
    void setSaturatedUnitWeight(double v) { m_SaturatedUnitWeight = v; }
    double getInternalFriction() const { return m_InternalFriction; }
    void set_InternalFriction(double v) { m_InternalFriction = v; }
    double getInterfaceFriction() const { return m_InterfaceFriction; }
    void setInterfaceFriction(double v) { m_InterfaceFriction = v; }
    double getCohesion() const { return m_Cohesion; }
    void setCohesion(double v) { m_Cohesion = v; }
    double getAdhesion() const { return m_Adhesion; }
    void setAdhesion(double v) { m_Adhesion = v; }
    double getOCR() const { return m_OCR; }
    void setOCR(double v) { m_OCR = v; }
    double getConstrModulus() const { return m_ConstrModulus; }
    void setConstrModulus(double v) { m_ConstrModulus = v; }
    double getKPerm() const { return m_KPerm; }
    void setKPerm(double v) { m_KPerm = v; }
    bool getIsDense() const { return m_IsDense; }
    void setIsDense(bool v) { m_IsDense = v; }

    // Divides the strength parameters by the combination's soil partial factors taken for
    // side t: f[0] tan(phi), f[1] tan(delta), f[2] cohesion (f[3] instead when the factored
    // phi is below 1e-6), f[4] both unit weights, f[5] the permeability. A factor missing
    // from a shorter list counts as 1.0.
    void applyGeoFactors(geoFactorType t, const std::vector<GeoCombFactor>& f);

protected:
    double m_UnitWeight = 0.0;          // N/mm³
    double m_SaturatedUnitWeight = 0.0; // N/mm³
    double m_InternalFriction = 0.0;    // phi, rad
    double m_InterfaceFriction = 0.0;   // delta, rad
    double m_Cohesion = 0.0;            // N/mm² (undrained when phi is 0)
    double m_Adhesion = 0.0;            // N/mm²
    double m_OCR = 0.0;
    double m_ConstrModulus = 0.0; // N/mm²
    double m_KPerm = 0.0;         // in the product's unit
    bool m_IsDense = false;
};

// One layer of the profile: polygons in the plane of the wall section (x, y in mm), its soil
// and its inclination.
class DASTEL_EXPORT xBoundSoilLayer {
public:
    using Polygon = std::vector<arma::Col<double>::fixed<2>>;

    xBoundSoilLayer() = default;
    virtual ~xBoundSoilLayer() = default;

    // No polygons, Angle 0, soil reset.
    virtual void reset();

    DASTEL_IO_CLASS()

    double getAngle() const { return m_Angle; }
    void setAngle(double angle) { m_Angle = angle; }

    std::vector<Polygon> polygons;
    xSoilProps soil;

protected:
    double m_Angle = 0.0; // rad
};

// The ground surface behind the wall: points (x, y in mm) in the order the product gives
// them; slopes are measured from the origin (0, 0). Not persistent.
class DASTEL_EXPORT xEmbankmentSurface {
public:
    xEmbankmentSurface() = default;
    virtual ~xEmbankmentSurface() = default;

    virtual void reset() { points.clear(); }

    // Slope of the straight line from the origin that encloses the same area under it as the
    // surface up to its last abscissa: atan(2 A / x_last²). 0 for a surface without points
    // or one that ends at x = 0.
    double computeAngle() const;
    // Slope of segment i: from point i-1 to point i, or from the origin to point 0 for i = 0.
    // 0 when there is no point i.
    double _computeAngle(unsigned i) const;

    std::vector<arma::Col<double>::fixed<2>> points;
};

// Water levels, relative to the wall top and negative below it. Not persistent.
class DASTEL_EXPORT xWaterTable {
public:
    xWaterTable() = default;
    virtual ~xWaterTable() = default;

    virtual void reset() {
        m_IsDefined = false;
        m_LivelloMonte = 0.0;
        m_LivelloValle = 0.0;
    }

    bool getIsDefined() const { return m_IsDefined; }
    void setIsDefined(bool v) { m_IsDefined = v; }
    double getLivelloMonte() const { return m_LivelloMonte; }
    void setLivelloMonte(double v) { m_LivelloMonte = v; }
    double getLivelloValle() const { return m_LivelloValle; }
    void setLivelloValle(double v) { m_LivelloValle = v; }

private:
    bool m_IsDefined = false;
    double m_LivelloMonte = 0.0; // retained side, mm
    double m_LivelloValle = 0.0; // excavation side, mm
};

// A horizontal layer along the wall, made by the model build. Depths are positive downwards
// from the wall top. Not persistent.
class DASTEL_EXPORT xSoilLayer {
public:
    xSoilLayer() = default;
    virtual ~xSoilLayer() = default;

    // Defaults, soil reset, no levels.
    virtual void reset();

    double getDepth() const { return m_Depth; }
    void setDepth(double v) { m_Depth = v; }
    double getThickness() const { return m_Thickness; }
    void setThickness(double v) { m_Thickness = v; }
    bool getUnderWater() const { return m_UnderWater; }
    void setUnderWater(bool v) { m_UnderWater = v; }
    double getStepSize() const { return m_StepSize; }
    void setStepSize(double v) { m_StepSize = v; }
    double getAngle() const { return m_Angle; }
    void set_Angle(double v) { m_Angle = v; }

    // Appends Depth, then ceil(Thickness / StepSize) equal steps down to the layer bottom
    // (levels already listed stay). A step size that is not positive adds Depth alone.
    void discretize();

    xSoilProps soil;
    std::vector<double> levels; // mm

private:
    double m_Depth = 0.0;
    double m_Thickness = 0.0;
    bool m_UnderWater = false;
    double m_StepSize = 250.0;
    double m_Angle = 0.0;
};
