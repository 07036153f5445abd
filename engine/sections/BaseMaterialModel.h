#pragma once
// The interface of every material model: it turns a strain plane over a component into stress
// resultants (N, Mx, My) and their 3×3 tangent, tells whether the component has failed, and gives
// the limit strain lines of the failure and first-yield curves. Helpers shared by the models
// integrate regions whose stress is linear in the strain, in closed form over the polygons.

#include "marvish_export.h"

#include "engine/sections/MarvishGeometry.h"

#include <functional>
#include <memory>
#include <string>

namespace marvish {

class BaseDomain;
class SteelBar;

enum MaterialModelTypes {
    mmClsSLU = 1,
    mmSteelSLU = 2,
    mmLinear = 3,
    mmClsALinear = 4,
    mmGenericPlastic = 5,
    mmMultiLinear = 6,
};

class MARVISH_EXPORT BaseMaterialModel {
public:
    // A null name gives "Modello generico"; the user name starts equal to the model name.
    explicit BaseMaterialModel(const char* modelName = nullptr);
    BaseMaterialModel(const BaseMaterialModel&) = default;
    BaseMaterialModel& operator=(const BaseMaterialModel&) = default;
    virtual ~BaseMaterialModel() = default;

    virtual BaseMaterialModel* getCopy() const = 0;
    virtual MaterialModelTypes getType() const = 0;
    // Resultants of component c under d; K (when not null) receives the row-major tangent
    // d(N, Mx, My)/d(e0, kx, ky). All outputs are set, not added to.
    virtual void caratteristiche(const Deform& d, BaseDomain* c, double& N, double& Mx, double& My,
                                 double* K) const = 0;
    virtual int IsBroken(const Deform& d, BaseDomain* c) const = 0;
    virtual bool supportsBars() const = 0;
    // law(e1) + (both ? law(e2) : 0)
    virtual double sigma(double e1, double e2, bool both) const = 0;
    virtual bool get_EpsilonRettaLimite(BaseDomain* c, EpsilonRetta& l, int tensionSide) const = 0;
    virtual void get_CondizioneRottura(BaseDomain* c, EpsilonRetta& l, double pivot) const = 0;
    virtual void get_CondizioneSnerv(BaseDomain* c, EpsilonRetta& l, double pivot) const = 0;
    virtual double getERef() const = 0;
    virtual void getConstantDeforms(double& epsMin, double& epsMax, BaseDomain* c) const = 0;
    virtual void getConstantSnervDeforms(double& epsMin, double& epsMax, BaseDomain* c) const = 0;
    // Second moment of c about axis: compressed material weighted wC, tensioned wT, bars wB.
    virtual double getJnn(BaseDomain* c, const Deform& d, const Retta& axis, double wC, double wT,
                          double wB) const = 0;
    virtual void setYeldActive(bool on) { m_yieldActive = on; }
    virtual bool getYeldActive() const { return m_yieldActive; }

    const char* getModelName() const { return m_modelName.c_str(); }
    const char* getModelUserName() const { return m_userName.c_str(); }
    void setModelUserName(const char* name) { m_userName = name ? name : ""; }

    // The stress of the strains of d1 and d2 at (x, y).
    double sigma(const Deform& d1, const Deform& d2, double x, double y, bool both) const {
        return sigma(d1.eps(x, y), d2.eps(x, y), both);
    }
    // Least and greatest of ε1 + (both ? ε2 : 0) over the outer-boundary vertices of c.
    void MinMaxEpsExb(const Deform& d1, const Deform& d2, BaseDomain* c, double& min, double& max,
                      bool both) const;
    // The same over the bar centres; both 0 when c has no bars.
    void MinMaxEpsSteelBar(const Deform& d1, const Deform& d2, BaseDomain* c, double& min, double& max,
                           bool both) const;
    // Least and greatest stress over the outer-boundary vertices.
    void MinMaxSigma(const Deform& d1, const Deform& d2, BaseDomain* c, double& min, double& max,
                     bool both) const;

private:
    std::string m_modelName;
    std::string m_userName;
    bool m_yieldActive = true;
};

// Base of the reinforced-concrete models: the component's bars count, and the stress law is the
// concrete's.
class MARVISH_EXPORT BaseClsAModel : public BaseMaterialModel {
public:
    explicit BaseClsAModel(const char* modelName) : BaseMaterialModel(modelName) {}

    bool supportsBars() const override { return true; }
    using BaseMaterialModel::sigma;
    double sigma(double e1, double e2, bool both) const override { return sigma_C(e1, e2, both); }

    virtual double ModuloEAcc(double e) const = 0;
    virtual double sigma_C(double e1, double e2, bool both) const = 0;
    virtual double sigma_F(double e1, double e2, bool both) const = 0;
    virtual double fydAcc() const = 0;
    virtual bool trazioneAttiva() const = 0;

    double sigmaC(const Deform& d1, const Deform& d2, double x, double y, bool both) const {
        return sigma_C(d1.eps(x, y), d2.eps(x, y), both);
    }
    double sigmaF(const Deform& d1, const Deform& d2, double x, double y, bool both) const {
        return sigma_F(d1.eps(x, y), d2.eps(x, y), both);
    }
};

// ---------------------------------------------------------------- integration helpers

// N = Mx = My = 0 and, when K is given, K = 0.
MARVISH_EXPORT void clearResultants(double& N, double& Mx, double& My, double* K);
// Adds the resultants of model m over part under d and, when K is given, its tangent.
MARVISH_EXPORT void addResultants(const BaseMaterialModel& m, const Deform& d, BaseDomain* part, double& N, double& Mx,
                   double& My, double* K);
// The reference modulus of a material with a tensile and a compressive modulus: their mean, or the
// one that is not zero.
double meanModulus(double Et, double Ec); // for the models of this library only

// M(R): the symmetric matrix of the integrals over R of [1, y, −x]ᵀ[1, y, −x], row-major.
MARVISH_EXPORT void momentMatrix(const BaseDomain& r, double M[9]);
// K += f·M(R)
MARVISH_EXPORT void addMomentMatrix(const BaseDomain& r, double f, double* K);
// Adds the resultants of the stress σ = a + b·ε over R (not its tangent).
MARVISH_EXPORT void addLinearStress(const BaseDomain& r, const Deform& d, double a, double b, double& N, double& Mx,
                     double& My);
// Adds the resultants of the constant stress σ over R.
inline void addConstantStress(const BaseDomain& r, double s, double& N, double& Mx, double& My) {
    addLinearStress(r, Deform(), s, 0.0, N, Mx, My);
}
// The line parallel to the neutral axis of d on which the strain is eps.
MARVISH_EXPORT Retta strainLine(const Retta& axis, const Deform& d, double eps);
// Side of a line on which c lies: +1 left (positive distances), −1 right, 0 when the line crosses
// it. c lies on one side when the product of its least and greatest vertex distance is ≥ 0; the
// side is the sign of the distance of larger magnitude.
MARVISH_EXPORT int sideOfLine(const BaseDomain& c, const Retta& l);
// Splits c by l into two scratch components (outer boundary and holes; bars are not carried):
// left of the line and right of it, each null when that side holds no area. Without wantLeft
// the left one may be left null: for a c without holes the right one does not depend on it and
// is then made alone.
MARVISH_EXPORT void splitRegions(BaseDomain& c, const Retta& l, std::unique_ptr<BaseDomain>& left,
                                 std::unique_ptr<BaseDomain>& right, bool wantLeft = true);
// Least and greatest y of the outer boundary of c.
MARVISH_EXPORT void outerYRange(const BaseDomain& c, double& ymin, double& ymax);
// The strain line from (pivot, 0) to the far edge: (ymax, tensile limit) when the pivot is at or
// below ymin, (ymin, compressive limit) when at or above ymax; otherwise (ymin, compressive limit),
// switched to (ymax, tensile limit) when switchToTension and the strain at ymax exceeds that limit.
MARVISH_EXPORT void pivotLine(EpsilonRetta& l, double pivot, double ymin, double ymax, double tensileLimit,
               double compressiveLimit, bool switchToTension);

// The limit line from (ymin, e0) to (ymax, e1) over the outer boundary of c. Strains closer than
// geomTol are spread apart, on the tension side by e0 = 0.9·e1, otherwise by e1 = 0.9·e0; false
// (and l untouched) when they are both 0.
MARVISH_EXPORT bool heightLimitLine(const BaseDomain& c, EpsilonRetta& l, double e0, double e1, bool tensionSide);

// ---------------------------------------------------------------- bar helpers

// The bars of a component and the highest and lowest bar centre (ymax and ymin without bars).
struct MARVISH_EXPORT BarRange {
    int n = 0;
    SteelBar* bars = nullptr;
    double top = 0.0;
    double bottom = 0.0;
};
MARVISH_EXPORT BarRange barRange(BaseDomain* c, double ymin, double ymax);
// Adds the resultants of the bars of c as points of stress stress(ε) and, when K is given, their
// tangent A·modulus(ε)·vvᵀ, v = [1, y, −x].
MARVISH_EXPORT void addBarStresses(BaseDomain& c, const Deform& d, const std::function<double(double)>& stress,
                    const std::function<double(double)>& modulus, double& N, double& Mx, double& My,
                    double* K);
// Adds to j the second moment of the bars of c about axis, weighted w.
MARVISH_EXPORT void addBarsJnn(BaseDomain& c, const Retta& axis, double w, double& j);

} // namespace marvish
