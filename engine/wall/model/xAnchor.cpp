#include "engine/wall/model/xAnchor.h"

#include <numbers>

// ValueType is set as well, so that a settings object never holds an undefined choice.
void xAnchorSettings::reset() {
    use_soil = true;
    adesione = 0.0;
    attrito = 0.0;
    Fyk = 0.0;
    GammaS = 0.0;
    Csi3 = 0.0;
    Csi4 = 0.0;
    ValueType = CSI_MEAN;
    SoilCoeffType = SOILK_K0;
}

// alphaD is set as well, so that an anchor never holds an undefined enlargement factor.
void xAnchor::reset() {
    headDepth = 0.0;
    cableDiam = 0.0;
    bulbDiam = 0.0;
    angleRad = 0.0;
    freeLength = 0.0;
    bulbLength = 0.0;
    preStress = 0.0;
    number = 2;
    idObj = -1;
    anchorFlag = false;
    alphaD = 1.0;
    material.reset();
    settings.reset();
}

double xAnchor::CableArea() const {
    return std::numbers::pi * cableDiam * cableDiam * 0.25;
}
