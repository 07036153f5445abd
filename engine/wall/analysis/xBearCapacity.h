#pragma once
// Bearing capacity of a shallow foundation by the general trinomial formula: a cohesion, an
// overburden and a self-weight term, each with its bearing factor and a chain of correction
// factors. Formulation 1 follows EN 1997-1 Annex D, every other value the general (Vesić,
// Brinch Hansen) one. Units N, mm, rad; the limit pressure in N/mm².

#include "dastel_export.h"

#include "engine/wall/model/xNameTables.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xSoil.h"

#include <armadillo>

namespace dastel {

// Nq, Nc, Ngamma of a friction angle (taken as 0 below the angle tolerance).
struct DASTEL_EXPORT BearingFactors {
    double Nq;
    double Nc;
    double Ng;
};
// General: Nq = e^(pi tan phi)·(1 + sin phi)/(1 - sin phi), Nc = (Nq - 1)/tan phi (pi + 2 without
// friction), Ngamma = 2 (Nq + 1) tan phi.
DASTEL_EXPORT BearingFactors bearingFactorsGeneral(double phi);
// EN 1997-1 Annex D: Nq = e^(pi tan phi)·tan²(pi/4 + phi/2), Nc as above, Ngamma = 2 (Nq - 1) tan phi.
DASTEL_EXPORT BearingFactors bearingFactorsEC7(double phi);

} // namespace dastel

// Geometry of the foundation: width B, length L, embedment D, base inclination alpha and
// ground inclination beta.
class DASTEL_EXPORT xGeomPropsFound {
public:
    xGeomPropsFound() = default;
    virtual ~xGeomPropsFound() = default;

    virtual void reset() { *this = xGeomPropsFound(); }

    double getWidth() const { return Width; }
    void setWidth(double v) { Width = v; }
    double getLength() const { return Length; }
    void setLength(double v) { Length = v; }
    double getDepth() const { return Depth; }
    void setDepth(double v) { Depth = v; }
    double getAlpha() const { return Alpha; }
    void setAlpha(double v) { Alpha = v; }
    double getBeta() const { return Beta; }
    void setBeta(double v) { Beta = v; }

private:
    double Width = 0.0;
    double Length = 0.0;
    double Depth = 0.0;
    double Alpha = 0.0;
    double Beta = 0.0;
};

// The input of one bearing-capacity computation.
class DASTEL_EXPORT xBearCapacityData {
public:
    xBearCapacityData();
    xBearCapacityData(const xBearCapacityData&) = default;
    xBearCapacityData& operator=(const xBearCapacityData&) = default;
    virtual ~xBearCapacityData() = default;

    // Both pairs (0, 0), the stresses and the formulation 0, every switch off, geometry and soil reset.
    virtual void reset();

    // Passive earth pressure at the foundation level: K·DepthStress + 2c·sqrt(K), K the passive
    // coefficient of the soil for formulation f, compute_Coeff(f, a, b, seismicCoeffs, false),
    // and c its cohesion.
    double getPassivePress(formulType f, double a, double b) const;

    double getDepthStress() const { return DepthStress; }
    void setDepthStress(double v) { DepthStress = v; }
    double getWedgeStress() const { return WedgeStress; }
    void setWedgeStress(double v) { WedgeStress = v; }
    int getFormulation() const { return Formulation; }
    void setFormulation(int v) { Formulation = v; }
    bool getInclinFactIsActive() const { return InclinFactIsActive; }
    void setInclinFactIsActive(bool v) { InclinFactIsActive = v; }
    bool getShapeFactIsActive() const { return ShapeFactIsActive; }
    void setShapeFactIsActive(bool v) { ShapeFactIsActive = v; }
    bool getDepthFactIsActive() const { return DepthFactIsActive; }
    void setDepthFactIsActive(bool v) { DepthFactIsActive = v; }
    bool getBaseFactIsActive() const { return BaseFactIsActive; }
    void setBaseFactIsActive(bool v) { BaseFactIsActive = v; }
    bool getGroundFactIsActive() const { return GroundFactIsActive; }
    void setGroundFactIsActive(bool v) { GroundFactIsActive = v; }
    bool getPunchingFactIsActive() const { return PunchingFactIsActive; }
    void setPunchingFactIsActive(bool v) { PunchingFactIsActive = v; }
    bool getInertialFactIsActive() const { return InertialFactIsActive; }
    void setInertialFactIsActive(bool v) { InertialFactIsActive = v; }
    bool getUnderWater() const { return UnderWater; }
    void setUnderWater(bool v) { UnderWater = v; }

    xGeomPropsFound geom;
    xSoilProps soil;
    arma::Col<double>::fixed<2> seismicCoeffs; // kh, kv
    arma::Col<double>::fixed<2> baseActions;   // H, V

private:
    double DepthStress = 0.0; // overburden q at the foundation level
    double WedgeStress = 0.0; // mean vertical stress of the rigidity index
    int Formulation = 0;
    bool InclinFactIsActive = false;
    bool ShapeFactIsActive = false;
    bool DepthFactIsActive = false;
    bool BaseFactIsActive = false;
    bool GroundFactIsActive = false;
    bool PunchingFactIsActive = false; // punching and seismic-inertia factors
    bool InertialFactIsActive = false; // kept; read by neither formulation
    bool UnderWater = false;
};

// Bearing factors, correction factors and the limit pressure of one computation. A group of
// factors whose switch is off keeps its value (1 after construction and reset).
class DASTEL_EXPORT xBearCapacityFound {
public:
    xBearCapacityFound() = default;
    virtual ~xBearCapacityFound() = default;

    virtual void reset() { *this = xBearCapacityFound(); }

    // The factors of the formulation of data, then the limit pressure
    // c·Nc·Ic·Bc·Sc·Dc·Gc·PSIc·Zc + q·Nq·... + 0.5·gamma'·B·Ng·...; 2 when the load is too
    // inclined (the limit pressure is then not changed).
    DastelErrorType compute_BearCapacity(xBearCapacityData& data);
    // The factors only.
    DastelErrorType compute_Factors(xBearCapacityData& data);

#define DASTEL_BEARING_VALUE(name)                                                                           \
    double get##name() const {                                                                               \
        return name;                                                                                         \
    }                                                                                                        \
    void set##name(double v) {                                                                               \
        name = v;                                                                                            \
    }
    DASTEL_BEARING_VALUE(Nc)
    DASTEL_BEARING_VALUE(Nq)
    DASTEL_BEARING_VALUE(Ng)
    DASTEL_BEARING_VALUE(Ic)
    DASTEL_BEARING_VALUE(Iq)
    DASTEL_BEARING_VALUE(Ig)
    DASTEL_BEARING_VALUE(Bc)
    DASTEL_BEARING_VALUE(Bq)
    DASTEL_BEARING_VALUE(Bg)
    DASTEL_BEARING_VALUE(Sc)
    DASTEL_BEARING_VALUE(Sq)
    DASTEL_BEARING_VALUE(Sg)
    DASTEL_BEARING_VALUE(Dc)
    DASTEL_BEARING_VALUE(Dq)
    DASTEL_BEARING_VALUE(Dg)
    DASTEL_BEARING_VALUE(Gc)
    DASTEL_BEARING_VALUE(Gq)
    DASTEL_BEARING_VALUE(Gg)
    DASTEL_BEARING_VALUE(Irc)
    DASTEL_BEARING_VALUE(Ir)
    DASTEL_BEARING_VALUE(PSIc)
    DASTEL_BEARING_VALUE(PSIq)
    DASTEL_BEARING_VALUE(PSIg)
    DASTEL_BEARING_VALUE(Zc)
    DASTEL_BEARING_VALUE(Zq)
    DASTEL_BEARING_VALUE(Zg)
#undef DASTEL_BEARING_VALUE
    double getLimitLoad_Nmmq() const {
        return LimitLoad;
    }
    void setLimitLoad(double v) {
        LimitLoad = v;
    }

protected:
    // The general formulation (Vesić, Brinch Hansen).
    DastelErrorType terzaghi(xBearCapacityData& data);
    // EN 1997-1 Annex D.
    DastelErrorType eurocode7(xBearCapacityData& data);

private:
    // The steps both formulations share; ec7 selects the Annex D variants.
    DastelErrorType computeFactors(const xBearCapacityData& data, bool ec7);

    double Nc = 1.0, Nq = 1.0, Ng = 1.0;
    double Ic = 1.0, Iq = 1.0, Ig = 1.0;
    double Bc = 1.0, Bq = 1.0, Bg = 1.0;
    double Sc = 1.0, Sq = 1.0, Sg = 1.0;
    double Dc = 1.0, Dq = 1.0, Dg = 1.0;
    double Gc = 1.0, Gq = 1.0, Gg = 1.0;
    double Irc = 0.0, Ir = 0.0;
    double PSIc = 1.0, PSIq = 1.0, PSIg = 1.0;
    double Zc = 1.0, Zq = 1.0, Zg = 1.0;
    double LimitLoad = 0.0;
};
