#pragma once
// A cross-section: an owning list of components. It gives the section properties of the
// homogenised section and finds, by Newton iterations inside a halving load ramp, the strain plane
// whose stress resultants equal a given (N, Mx, My).

#include "marvish_export.h"

#include "engine/sections/BaseDomain.h"
#include "engine/sections/MarvishArrays.h"
#include "engine/sections/MarvishGeometry.h"

namespace marvish {

class BaseMaterialModel;
class sectionRettaCallBack;
class GraphicEngine;
class DrawOpt;

class MARVISH_EXPORT Section {
protected:
    // Initial strain plane: the linear solution at the zero plane's tangent.
    virtual void StartIterData(Deform& d, Vec3d forces, double tol, int maxIter);
    // The interaction curve of one direction with the failure or first-yield callback.
    virtual bool calcola_CurvaRottura(double angle, int n, Vec3d* out, int twoSided,
                                      sectionRettaCallBack& cb);

public:
    Section();
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;
    // Deletes every component.
    virtual ~Section();

    // Deletes every component and empties the list.
    virtual void reset();
    // The strain plane carrying (N, Mx, My): 1 on success, 0 on failure (d then holds the last
    // plane reached).
    virtual int solve(double N, double Mx, double My, Deform& d, double tol, int maxIter);

    // ---- resisting moment, failure and yield curves (SectionResistance.cpp)
    // The resisting moment in the present frame: tension on the +y side.
    virtual bool getMxResistente(double N, double& Mx, double& My, double tol, Deform* d, int maxIter,
                                 sectionRettaCallBack& cb);
    // Extreme stresses and strains under d1 (+ d2 when both), over the components whose model is
    // `model` (any model when null).
    virtual void MinMaxSigma(double& min, double& max, const Deform& d1, const Deform& d2,
                             BaseMaterialModel* model, int scaleByDrawFactor, bool both);
    virtual void MinMaxSigmaBarre(double& min, double& max, const Deform& d1, const Deform& d2,
                                  BaseMaterialModel* model, bool both);
    virtual void MinMaxEps(double& min, double& max, const Deform& d1, const Deform& d2,
                           BaseMaterialModel* model, bool both);
    virtual void MinMaxEpsBarre(double& min, double& max, const Deform& d1, const Deform& d2,
                                BaseMaterialModel* model, bool both);
    // Limit lines of the section: side 1 stretched (neutral axis below), side 0 shortened.
    virtual bool get_EpsilonRettaLimite(EpsilonRetta& l, int side);
    // The governing failure line for the neutral axis at y = yn.
    virtual void get_CondizioneRottura(EpsilonRetta& l, double yn);
    virtual bool getEpsilonRettaSnerv(EpsilonRetta& l, int side);
    virtual bool getCondizioneSnerv(EpsilonRetta& l, double yn);
    virtual bool calcola_CurvaUltima(double angle, int n, Vec3d* out, int twoSided);
    virtual bool calcolaCurvaSnerv(double angle, int n, Vec3d* out, int twoSided);
    // The resisting moment M1 about the axis through the centroid in the direction `angle`, with
    // tension on the side to the left of that direction, and the companion moment M2.
    virtual bool get_MResistente(double N, double angle, double& M1, double& M2, double tol, Deform* d,
                                 int maxIter, bool toGlobal);
    virtual void get_MinMaxN(double& Nmin, double& Nmax);
    // Draws the section and the diagrams DrawOpt asks for (SectionDraw.cpp).
    virtual void Draw(GraphicEngine* g, DrawOpt& opt, const char* layer, int colour, double N, double Mx,
                      double My);
    virtual bool get_DeformLimiti(double N, double angle, Deform& dYield, Deform& dUlt, Vec3d& pYield,
                                  Vec3d& pUlt, bool toGlobal, int maxIter, double tol);

    double GetNLimite(int side, Deform* d);
    double GetNSnerv(int side, Deform* d);
    bool haveDomain();
    bool DominioRottura_3D(Vec3d* out, int count, int step);
    void MomentoCurvatura(MyArrayNoCopy<Vec3d>& out, int n, double angle, double N, Deform* dYield,
                          Deform* dUlt, double* MyYield, double* MuUlt);
    double calcPreferredSigmaScale(const Deform& d);

    // Appends the component and takes ownership of it; null is ignored.
    void Add_Domain(BaseDomain* c);
    int getNumComponents() const { return m_components.getCount(); }
    BaseDomain* getComponent(int i) const { return m_components.get(i); }
    void resetEpsDimension() { m_epsDim = -1.0; }
    // Length of the diagonal of the box of all outer boundaries; handed to every component.
    double getEpsDimension();
    // The box of the outer boundaries, or with dir the box aligned with dir.
    void getBBox(Vec3d& min, Vec3d& max, const Vec3d* dir = nullptr);

    // Properties of the homogenised section (bars excluded), about the origin.
    double Area() const;
    Vec3d Baricentro() const;
    double Ix() const;
    double Iy() const;
    double Ixy() const;
    // Principal second moments about the centroid (I1 ≥ I2) and the angle of the first axis, degrees.
    void inertia(double& I1, double& I2, double& angleDeg) const;

    // Resultants under d and, when K is not null, the 3×3 tangent.
    void caratteristiche(const Deform& d, double& N, double& Mx, double& My, double* K) const;
    bool Contain(const Vec3d& p, bool onEdge) const;
    // Appends the crossings of the line with every outer boundary and hole.
    void Intersect(const Retta& l, MyArrayNoCopy<Vec3d>& out) const;
    void getMinMaxDist(const Retta& l, double& dmin, double& dmax) const;
    void getModels(IndirectPtrArray<BaseMaterialModel>& out) const;
    // Moves and turns every component (see PTrasformer::tranform).
    void tranform(double x0, double y0, double angle, int toLocal);

protected:
    // 1 when some component has no material model or its model reports a failure under d.
    int IsBroken(const Deform& d) const;
    bool CurvaRottura_X(int n, Vec3d* out, sectionRettaCallBack& cb);
    // The uniform-strain limit with the failure (snerv false) or the first-yield strains.
    double uniformLimit(int side, Deform* d, bool snerv);

    void DrawAxes(GraphicEngine* g, const char* layer, int colour);
    void DrawNN(GraphicEngine* g, DrawOpt& opt, const char* layer, int colour);
    void DrawSigma(GraphicEngine* g, double sigmaScale, int stressOffset, const Deform& plane,
                   const char* layer, int colour);
    void DrawDres(GraphicEngine* g, double angle, int n, const char* layer, int colour, double scale,
                  double N, double Mx, double My, bool failure, bool yield);
    void DrawMcurv(GraphicEngine* g, double angle, int n, const char* layer, int colour, double scale,
                   double N);

    PtrArray<BaseDomain> m_components;
    double m_epsDim = -1.0;
    Vec3d m_bbMin, m_bbMax;
};

// Gaussian elimination with partial pivoting on the n×n matrix A and the n×m right-hand sides B
// (both row-major, both overwritten; B receives the solution). 0 when a pivot column is not above
// eps while its right-hand side is.
MARVISH_EXPORT int gaussSolve(int n, double* A, int m, double* B, double eps);
// v[0..n−1] = value (nothing for a null v).
MARVISH_EXPORT void fillValues(int n, double* v, double value);
// y[i] = a·y[i] + b·x[i] (nothing when either is null).
MARVISH_EXPORT void scaleAdd(int n, double* y, const double* x, double a, double b);

// The handle of the loaded library (its base address).
MARVISH_EXPORT void* Marvish_GetInstance();

} // namespace marvish
