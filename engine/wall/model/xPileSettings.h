#pragma once
// The pile cross-section as the bearing-capacity check sees it, and the options of that check.
// Lengths in mm. Not persistent.

#include "dastel_export.h"

#include <cstdint>

// Pile construction technology; it selects the Kishida rule, the adhesion table and the
// earth-pressure coefficient table of the bearing-capacity check (the product owns the labels).
enum xtechPiles : std::int32_t {
    TECH_PILES_0 = 0,
    TECH_PILES_1 = 1,
    TECH_PILES_2 = 2,
};

class DASTEL_EXPORT bearSecPile {
public:
    // How a rectangular pile gets an equivalent diameter.
    enum evalDiamMethod : std::int32_t {
        DIAM_MIN_SIDE = 0,   // the smaller side
        DIAM_MAX_SIDE = 1,   // the larger side
        DIAM_EQUAL_AREA = 2, // the circle of equal area
    };

    bearSecPile() { reset(); }

    // Circle, equal-area method, dimensions 0.
    void reset() {
        shape = 0;
        diamMethod = DIAM_EQUAL_AREA;
        dim1 = 0.0;
        dim2 = 0.0;
    }

    // Rectangle dim1·dim2, circle π·dim1²/4.
    double getArea() const;
    // Rectangle 2·(dim1 + dim2), circle π·dim1.
    double getPerim() const;
    // Circle dim1; rectangle by diamMethod: the smaller side, the larger side, or (any other
    // value) the diameter of the circle of equal area.
    double getEqvDiam() const;

    int shape = 0; // 0 circular; 1 and 2 rectangular
    evalDiamMethod diamMethod = DIAM_EQUAL_AREA;
    double dim1 = 0.0; // diameter, or first side (width) of a rectangle
    double dim2 = 0.0; // second side (depth) of a rectangle
};

class DASTEL_EXPORT xBearCapacityPileSettings {
public:
    xBearCapacityPileSettings() = default;
    virtual ~xBearCapacityPileSettings() = default;

    virtual void reset();

    bearSecPile::evalDiamMethod getDiamMethod() const { return m_DiamMethod; }
    void setDiamMethod(bearSecPile::evalDiamMethod v) { m_DiamMethod = v; }
    xtechPiles getTechnologyType() const { return m_TechnologyType; }
    void setTechnologyType(xtechPiles v) { m_TechnologyType = v; }
    bool getApplyKishida() const { return m_ApplyKishida; }
    void setApplyKishida(bool v) { m_ApplyKishida = v; }
    double getEta() const { return m_Eta; }
    void setEta(double v) { m_Eta = v; }
    double getCsi3() const { return m_Csi3; }
    void setCsi3(double v) { m_Csi3 = v; }
    double getCsi4() const { return m_Csi4; }
    void setCsi4(double v) { m_Csi4 = v; }
    int getValueType() const { return m_ValueType; }
    void setValueType(int v) { m_ValueType = v; }

private:
    bearSecPile::evalDiamMethod m_DiamMethod = bearSecPile::DIAM_EQUAL_AREA;
    xtechPiles m_TechnologyType = TECH_PILES_0;
    bool m_ApplyKishida = false; // Kishida correction of the friction angle at the tip
    double m_Eta = 0.0;          // group coefficient, carried only
    double m_Csi3 = 0.0;         // correlation factor with mean soil values
    double m_Csi4 = 0.0;         // correlation factor with minimum soil values
    int m_ValueType = 0;         // 0 mean values (Csi3), otherwise minimum values (Csi4)
};
