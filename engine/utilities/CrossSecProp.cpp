/*
 * Evaluates closed formulas for the section properties of a solid rectangle and a solid circle.
 * The base class runs a fixed sequence of virtual steps, and the concrete classes override these
 * to fill the stored values from their own dimensions. Dimensions must be set before the sequence
 * runs, and later changes show only after another run. Copies and clones carry the stored values
 * along without recomputing them.
 */
#include "engine/utilities/CrossSecProp.h"

#include <cmath>
#include <numbers>

namespace {
}

// osg::Referenced's copy constructor starts a fresh reference count of 0.
xCrossSecProp::xCrossSecProp(const xCrossSecProp& other)
    : osg::Referenced(other), area(other.area), Jy(other.Jy), Jz(other.Jz), Ry(other.Ry), Rz(other.Rz),
      Jp(other.Jp), Jt(other.Jt), Wy(other.Wy), Wz(other.Wz) {}

// The reference count is not assigned, since it counts the holders of the target object itself.
xCrossSecProp& xCrossSecProp::operator=(const xCrossSecProp& other) {
    if (this != &other) {
        area = other.area;
        Jy = other.Jy;
        Jz = other.Jz;
        Ry = other.Ry;
        Rz = other.Rz;
        Jp = other.Jp;
        Jt = other.Jt;
        Wy = other.Wy;
        Wz = other.Wz;
    }
    return *this;
}

void xCrossSecProp::clear() {
    reset();
}

// Jy and Jz must come before Jp, because the rectangle adds up those two stored values.
void xCrossSecProp::computeProp() {
    ComputeArea();
    ComputeJy();
    ComputeJz();
    ComputeRy();
    ComputeRz();
    ComputeJp();
    ComputeJt();
    ComputeWy();
    ComputeWz();
}

void xCrossSecProp::reset() {
    area = Jy = Jz = Ry = Rz = Jp = Jt = Wy = Wz = 0;
}

// Rectangle, b = width, h = depth.

xRectSecProp::xRectSecProp(const xRectSecProp& other)
    : xCrossSecProp(other), width(other.width), depth(other.depth) {}

xRectSecProp& xRectSecProp::operator=(const xRectSecProp& other) {
    xCrossSecProp::operator=(other);
    width = other.width;
    depth = other.depth;
    return *this;
}

xRectSecProp* xRectSecProp::clone() const {
    return new xRectSecProp(*this);
}

void xRectSecProp::reset() {
    width = depth = 0;
}

void xRectSecProp::ComputeArea() {
    area = depth * width;
}
void xRectSecProp::ComputeJy() {
    Jy = std::pow(depth, 3.0) * width / 12;
}
void xRectSecProp::ComputeJz() {
    Jz = std::pow(width, 3.0) * depth / 12;
}
void xRectSecProp::ComputeRy() {
    Ry = depth / std::sqrt(12.0);
}
void xRectSecProp::ComputeRz() {
    Rz = width / std::sqrt(12.0);
}
void xRectSecProp::ComputeJp() {
    Jp = Jz + Jy;
}
// Jy over the distance depth/2 to the edge fibre: 30 wide and 50 deep gives 312500 / 25 = 12500.
void xRectSecProp::ComputeWy() {
    Wy = depth * width * depth / 6;
}
void xRectSecProp::ComputeWz() {
    Wz = width * depth * width / 6;
}

// A polynomial below 5, a straight line from 5 to 10, and 1/3 beyond. A square (r = 1) gives
// 0.1409, and r = 5 gives 0.291.
double xRectSecProp::torsionFactor(double r) {
    double alpha = 0.3333333333;
    if (r < 5) {
        alpha = 0.0002 * std::pow(r, 5.0) - 0.0042 * std::pow(r, 4.0) + 0.0359 * std::pow(r, 3.0) -
                0.1543 * r * r + 0.3569 * r - 0.0936;
    } else if (r >= 5 && r <= 10) {
        alpha = 0.0042 * r + 0.27;
    }
    return alpha;
}

// The shorter side is the one cubed, so swapping width and depth changes nothing. Sides 20 and 100
// give r = 5 and Jt = 8000 · 100 · 0.291 = 232800.
void xRectSecProp::ComputeJt() {
    double r, lo, hi;
    if (width > depth) {
        r = width / depth;
        lo = depth;
        hi = width;
    } else {
        r = depth / width;
        lo = width;
        hi = depth;
    }
    Jt = std::pow(lo, 3.0) * hi * torsionFactor(r);
}

// Circle, R = radius.

xCircSecProp::xCircSecProp(const xCircSecProp& other) : xCrossSecProp(other), radius(other.radius) {}

xCircSecProp& xCircSecProp::operator=(const xCircSecProp& other) {
    xCrossSecProp::operator=(other);
    radius = other.radius;
    return *this;
}

xCircSecProp* xCircSecProp::clone() const {
    return new xCircSecProp(*this);
}

void xCircSecProp::reset() {
    radius = 0;
}

void xCircSecProp::ComputeArea() {
    area = radius * radius * std::numbers::pi;
}
void xCircSecProp::ComputeJy() {
    Jy = std::pow(radius, 4.0) * std::numbers::pi * 0.25;
}
void xCircSecProp::ComputeJz() {
    Jz = std::pow(radius, 4.0) * std::numbers::pi * 0.25;
}
void xCircSecProp::ComputeRy() {
    Ry = radius * 0.5;
}
void xCircSecProp::ComputeRz() {
    Rz = radius * 0.5;
}
void xCircSecProp::ComputeJp() {
    Jp = std::pow(radius, 4.0) * std::numbers::pi * 0.5;
}
// For a circle the torsion constant equals the polar moment.
void xCircSecProp::ComputeJt() {
    Jt = std::pow(radius, 4.0) * std::numbers::pi * 0.5;
}
void xCircSecProp::ComputeWy() {
    Wy = std::pow(radius, 3.0) * std::numbers::pi * 0.25;
}
void xCircSecProp::ComputeWz() {
    Wz = std::pow(radius, 3.0) * std::numbers::pi * 0.25;
}
