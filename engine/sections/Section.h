#pragma once
// A cross-section: an owning list of components. It gives the section properties of the
// homogenised section and finds, by Newton iterations inside a halving load ramp, the strain plane
// whose stress resultants equal a given (N, Mx, My).

#include "engine/sections/BaseDomain.h"
#include "engine/sections/MarvishArrays.h"
#include "engine/sections/MarvishGeometry.h"

namespace marvish {

class BaseMaterialModel;

class Section {
protected:
    // Initial strain plane: the linear solution at the zero plane's tangent.
    virtual void StartIterData(Deform& d, Vec3d forces, double tol, int maxIter);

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

    PtrArray<BaseDomain> m_components;
    double m_epsDim = -1.0;
    Vec3d m_bbMin, m_bbMax;
};

// Gaussian elimination with partial pivoting on the n×n matrix A and the n×m right-hand sides B
// (both row-major, both overwritten; B receives the solution). 0 when a pivot column is not above
// eps while its right-hand side is.
int gaussSolve(int n, double* A, int m, double* B, double eps);
// v[0..n−1] = value (nothing for a null v).
void fillValues(int n, double* v, double value);
// y[i] = a·y[i] + b·x[i] (nothing when either is null).
void scaleAdd(int n, double* y, const double* x, double a, double b);

// The handle of the loaded library (its base address).
void* Marvish_GetInstance();

} // namespace marvish
