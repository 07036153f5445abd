#pragma once
// Section components: one material region (a polygon with polygonal holes), its own copy of a
// material model, a homogenisation coefficient, a name and, for reinforced concrete, round bars.

#include "marvish_export.h"

#include "engine/sections/Dominio.h"
#include "engine/sections/MarvishArrays.h"
#include "engine/sections/MarvishGeometry.h"

#include <cstdint>
#include <string>

namespace marvish {

class BaseMaterialModel;
class GraphicEngine;

// A round bar: radius, area (negative: derived from the radius on first use) and position.
class MARVISH_EXPORT SteelBar {
public:
    double r = 0.0;
    Vec3d pos; // position (x, y); z stays 0
    std::int32_t state = 0;

    SteelBar() = default;

    void setPosR(double x, double y, double radius);
    void setPosAf(double x, double y, double area);
    // The area, computed as π·r² and stored when none was given.
    double A();
    double A() const { return m_A < 0.0 ? PI * r * r : m_A; }
    double getR() const { return r; }
    double getX() const { return pos.x; }
    double getY() const { return pos.y; }

    bool operator==(const SteelBar& o) const;

    // Moments of the bar as a point area. Note that Ixxx and Iyyy are the cubes of x and y.
    double Sx() const { return A() * pos.y; }
    double Sy() const { return A() * pos.x; }
    double Ix() const { return A() * pos.y * pos.y; }
    double Iy() const { return A() * pos.x * pos.x; }
    double Ixy() const { return A() * pos.x * pos.y; }
    double Ixxx() const { return A() * pos.x * pos.x * pos.x; }
    double Ixxy() const { return A() * pos.x * pos.y * pos.y; }
    double Iyyx() const { return A() * pos.x * pos.x * pos.y; }
    double Iyyy() const { return A() * pos.y * pos.y * pos.y; }

private:
    double m_A = -1.0;
};

class BaseDomain;

// Result of splitting a component by a line: the parts on the left and on the right.
class MARVISH_EXPORT SplitData {
public:
    Dominio* left = nullptr;
    Dominio* right = nullptr;
    MyArrayNoCopy<Dominio*> holesLeft, holesRight;
    MyArrayNoCopy<SteelBar> barsLeft, barsRight;

    SplitData() = default;
    SplitData(const SplitData&) = delete;
    SplitData& operator=(const SplitData&) = delete;
    // Frees what freeData frees, so a forgotten freeData does not leak.
    ~SplitData() { freeData(); }

    // Turn one side into a component (reset first; a missing side leaves it reset).
    void buildLeft(BaseDomain& target) const;
    void buildRigth(BaseDomain& target) const;
    void freeData();

private:
    void build(BaseDomain& target, const Dominio* poly, const MyArrayNoCopy<Dominio*>& holes,
               const MyArrayNoCopy<SteelBar>& bars) const;
};

class MARVISH_EXPORT BaseDomain : public PTrasformer {
protected:
    void getPoints(IndirectPtrArray<Vec3d>& pts) override;

public:
    BaseDomain();
    // A component of the outline d, as a BaseDomain made and given setExternBoundary(d),
    // taking d's vertices instead of copying them.
    explicit BaseDomain(Dominio&& d);
    BaseDomain(const BaseDomain& o);
    BaseDomain& operator=(const BaseDomain& o);
    ~BaseDomain() override;

    void setEpsDimension(double d) override { m_epsDim = d; }
    virtual BaseDomain* getCopy() const { return new BaseDomain(*this); }
    // Back to the default state: no model, default outer boundary, no holes; name, n and drawing
    // factor stay.
    virtual void reset();
    virtual void getSteelBars(int& n, SteelBar** bars);
    virtual void setBars(int n, const SteelBar* bars);
    virtual bool get_EpsilonRettaLimite(EpsilonRetta& l, int tensionSide);
    virtual void get_CondizioneRottura(EpsilonRetta& l, double yn);
    virtual bool getCondizioneSnerv(EpsilonRetta& l, double yn);
    virtual void getConstantDeforms(double& eMin, double& eMax);
    virtual void getConstantSnervDeforms(double& eMin, double& eMax);
    virtual bool getYeldActive() const;
    // The outer boundary and the holes as closed polylines, and the bars as circles; nothing
    // without a target.
    virtual void Draw(GraphicEngine* g, const char* layer, int colour);
    virtual void DrawBars(GraphicEngine* g, const char* layer, int colour);

    void setExternBoundary(int n, const double* x, const double* y);
    void setExternBoundary(int n, const Vec3d* p);
    void setExternBoundary(const Dominio& d);
    Dominio* getExternBoundary() { return &m_outer; }
    const Dominio* getExternBoundary() const { return &m_outer; }
    MyArrayNoCopy<Dominio>* getHoles() { return &m_holes; }
    const MyArrayNoCopy<Dominio>* getHoles() const { return &m_holes; }
    void addHole(int n, const double* x, const double* y);
    void addHole(int n, const Vec3d* p);
    void addHole(const Dominio& d);

    // The component keeps its own copy of m; null is ignored.
    void setMatModel(const BaseMaterialModel* m);
    BaseMaterialModel* getMatModel() const { return m_model; }
    void setName(const char* name) { m_name = name ? name : ""; }
    const char* getName() const { return m_name.c_str(); }
    void set_Nomg(double n) { m_nomg = n; }
    double getNomg() const { return m_nomg; }
    void setSigmaDrawFactor(double f) { m_sigmaDrawFactor = f; }
    double getSigmaDrawFctor() const { return m_sigmaDrawFactor; }
    // The section's characteristic size once handed down; alone, the diagonal of the outer box.
    double getEpsDimension();

    // Integrals of the outer boundary minus those of the holes (bars not included).
    double Area() const;
    double Sx() const;
    double Sy() const;
    double Ix() const;
    double Iy() const;
    double Ixy() const;
    double Ixxx() const;
    double Ixxy() const;
    double Iyyx() const;
    double Iyyy() const;
    double In(const Retta& l) const;

    bool Contain(const Vec3d& p, bool onEdge) const;
    // Least and greatest signed distance of the outer-boundary vertices (closing point excluded).
    void getMinMaxDist(const Retta& l, double& dmin, double& dmax) const;
    void Translate(const Vec3d& v);
    void splitDomain(const Retta& l, SplitData& data);
    // The outline's part right of l as splitDomain makes data.right (null for none), owned by the caller.
    Dominio* clipRight(const Retta& l) const;

    int IsBroken(const Deform& d);
    void caratteristiche(const Deform& d, double& N, double& Mx, double& My, double* K);
    double getJnn(const Deform& d, const Retta& axis, double wC, double wT, double wB);

private:
    void copyFrom(const BaseDomain& o);

    double m_epsDim = -1.0;
    std::string m_name;
    Dominio m_outer;
    MyArrayNoCopy<Dominio> m_holes;
    BaseMaterialModel* m_model = nullptr;
    double m_nomg = 1.0;
    double m_sigmaDrawFactor = 1.0;
};

// A reinforced-concrete component: a BaseDomain with bars.
class MARVISH_EXPORT ClsDomain : public BaseDomain {
public:
    ClsDomain() = default;
    ClsDomain(const ClsDomain& o);
    ClsDomain& operator=(const ClsDomain& o);
    ~ClsDomain() override;

    BaseDomain* getCopy() const override { return new ClsDomain(*this); }
    void reset() override;
    void getSteelBars(int& n, SteelBar** bars) override;
    // Replaces the bars by copies of the n given ones.
    void setBars(int n, const SteelBar* bars) override;

    void pushBar(const SteelBar& b) { m_bars.push(b); }
    void resetBars();
    MyArrayNoCopy<SteelBar>& getBarArray() { return m_bars; }

private:
    MyArrayNoCopy<SteelBar> m_bars;
};

} // namespace marvish
