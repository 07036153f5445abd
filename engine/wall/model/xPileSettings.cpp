/*
 * Gives the area, perimeter and equivalent diameter of a pile section, where shape 0 is a circle
 * on dim1 and any other value a rectangle.
 */
#include "engine/wall/model/xPileSettings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double bearSecPile::getArea() const {
    if (shape == 0)
        return std::numbers::pi * dim1 * dim1 * 0.25;
    return dim1 * dim2;
}

double bearSecPile::getPerim() const {
    if (shape == 0)
        return std::numbers::pi * dim1;
    return 2.0 * (dim1 + dim2);
}

double bearSecPile::getEqvDiam() const {
    if (shape == 0)
        return dim1;
    // Sides 300 and 500 give 300, 500 or, by default, 437: the square root of 4 · 150000 / π.
    switch (diamMethod) {
    case DIAM_MIN_SIDE:
        return std::min(dim1, dim2);
    case DIAM_MAX_SIDE:
        return std::max(dim1, dim2);
    default:
        return std::sqrt(4.0 * dim1 * dim2 / std::numbers::pi);
    }
}

void xBearCapacityPileSettings::reset() {
    m_DiamMethod = bearSecPile::DIAM_EQUAL_AREA;
    m_TechnologyType = TECH_PILES_0;
    m_ApplyKishida = false;
    m_Eta = 0.0;
    m_Csi3 = 0.0;
    m_Csi4 = 0.0;
    m_ValueType = 0;
}
