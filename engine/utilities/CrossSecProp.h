#pragma once
// Geometric properties of solid cross-sections: area, second moments, radii of gyration,
// polar moment, torsion constant and elastic section moduli, in the units of the dimensions.
// Create the concrete object, set its dimensions, call computeProp(), read the values. The
// values are not kept in step with the dimensions: they change only in computeProp() and in
// their own setters.

#include "pellik_export.h"

#include <osg/Referenced>

class PELLIK_EXPORT xCrossSecProp : public osg::Referenced {
public:
    xCrossSecProp() = default;
    xCrossSecProp(const xCrossSecProp& other);
    xCrossSecProp& operator=(const xCrossSecProp& other);

    // A new object of the same concrete class, made by its copy constructor; the caller takes
    // ownership (reference count 0 until the caller takes a reference).
    virtual xCrossSecProp* clone() const = 0;
    // Calls reset(): the base zeroes the nine values, the concrete classes their dimensions.
    virtual void clear();
    // ComputeArea, ComputeJy, ComputeJz, ComputeRy, ComputeRz, ComputeJp, ComputeJt, ComputeWy
    // and ComputeWz, in this order.
    virtual void computeProp();

    double getArea() const { return area; }
    double getJy() const { return Jy; }
    double getJz() const { return Jz; }
    double getRy() const { return Ry; }
    double getRz() const { return Rz; }
    double getJp() const { return Jp; }
    double getJt() const { return Jt; }
    double getWy() const { return Wy; }
    double getWz() const { return Wz; }

    void setArea(double v) { area = v; }
    void setJy(double v) { Jy = v; }
    void setJz(double v) { Jz = v; }
    void setRy(double v) { Ry = v; }
    void setRz(double v) { Rz = v; }
    void setJp(double v) { Jp = v; }
    void setJt(double v) { Jt = v; }
    void setWy(double v) { Wy = v; }
    void setWz(double v) { Wz = v; }

protected:
    ~xCrossSecProp() override = default;

    virtual void reset();
    virtual void ComputeArea() {}
    virtual void ComputeJy() {}
    virtual void ComputeJz() {}
    virtual void ComputeRy() {}
    virtual void ComputeRz() {}
    virtual void ComputeJp() {}
    virtual void ComputeJt() {}
    virtual void ComputeWy() {}
    virtual void ComputeWz() {}

    double area = 0;
    double Jy = 0;
    double Jz = 0;
    double Ry = 0;
    double Rz = 0;
    double Jp = 0;
    double Jt = 0;
    double Wy = 0;
    double Wz = 0;
};

// Solid rectangle: width b measured along the y axis, depth h along the z axis. For a wall
// the width is the size along the wall and the depth the thickness across it, so the wall's
// bending about its own axis uses Jy = b·h³/12.
class PELLIK_EXPORT xRectSecProp : public xCrossSecProp {
public:
    xRectSecProp() = default;
    xRectSecProp(const xRectSecProp& other);
    xRectSecProp& operator=(const xRectSecProp& other);

    xRectSecProp* clone() const override;

    double getWidth() const { return width; }
    double getDepth() const { return depth; }
    void setWidth(double v) { width = v; }
    void setDepth(double v) { depth = v; }

protected:
    ~xRectSecProp() override = default;

    // The factor α of the torsion constant Jt = min³·max·α for the side ratio r = max/min.
    static double torsionFactor(double r);

    void reset() override;
    void ComputeArea() override;
    void ComputeJy() override;
    void ComputeJz() override;
    void ComputeRy() override;
    void ComputeRz() override;
    void ComputeJp() override;
    void ComputeJt() override;
    void ComputeWy() override;
    void ComputeWz() override;

    double width = 0;
    double depth = 0;
};

// Solid circle of the given radius.
class PELLIK_EXPORT xCircSecProp : public xCrossSecProp {
public:
    xCircSecProp() = default;
    xCircSecProp(const xCircSecProp& other);
    xCircSecProp& operator=(const xCircSecProp& other);

    xCircSecProp* clone() const override;

    double getRadius() const { return radius; }
    void setRadius(double v) { radius = v; }

protected:
    ~xCircSecProp() override = default;

    void reset() override;
    void ComputeArea() override;
    void ComputeJy() override;
    void ComputeJz() override;
    void ComputeRy() override;
    void ComputeRz() override;
    void ComputeJp() override;
    void ComputeJt() override;
    void ComputeWy() override;
    void ComputeWz() override;

    double radius = 0;
};
