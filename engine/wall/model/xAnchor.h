#pragma once
// Input of one row of tie-back anchors: tendon, bulb, prestress and the settings of its checks.
// Lengths in mm, forces in N, stresses in N/mm², angles in radians. Not persistent.

#include "dastel_export.h"

#include "engine/wall/model/xElasticProps.h"
#include "engine/wall/model/xNameTables.h"

#include <cstdint>

// Settings of the tendon and pull-out checks of an anchor.
class DASTEL_EXPORT xAnchorSettings {
public:
    xAnchorSettings() { xAnchorSettings::reset(); }
    virtual ~xAnchorSettings() = default;

    // use_soil true, the numbers 0, SoilCoeffType 0 (K0); ValueType 0 (mean values).
    virtual void reset();

    bool getuse_soil() const { return use_soil; }
    void setuse_soil(bool v) { use_soil = v; }
    double getadesione() const { return adesione; }
    void setadesione(double v) { adesione = v; }
    double getattrito() const { return attrito; }
    void setattrito(double v) { attrito = v; }
    double getFyk() const { return Fyk; }
    void setFyk(double v) { Fyk = v; }
    double getGammaS() const { return GammaS; }
    void setGammaS(double v) { GammaS = v; }
    double getCsi3() const { return Csi3; }
    void setCsi3(double v) { Csi3 = v; }
    double getCsi4() const { return Csi4; }
    void setCsi4(double v) { Csi4 = v; }
    AnchorCsiData get_ValueType() const { return ValueType; }
    void set_ValueType(AnchorCsiData v) { ValueType = v; }
    int getSoilCoeffType() const { return SoilCoeffType; }
    void setSoilCoeffType(int v) { SoilCoeffType = v; }

private:
    bool use_soil = true;  // the bulb takes adhesion and interface friction from the soil layer
    double adesione = 0.0; // bulb-soil adhesion when use_soil is false
    double attrito = 0.0;  // bulb-soil friction angle when use_soil is false
    double Fyk = 0.0;      // characteristic strength of the tendon
    double GammaS = 0.0;   // partial factor of the tendon strength
    double Csi3 = 0.0;     // correlation factor with mean soil values
    double Csi4 = 0.0;     // correlation factor with minimum soil values
    AnchorCsiData ValueType = CSI_MEAN;
    int SoilCoeffType = SOILK_K0; // a SoilCoeffKType
};

// One row of anchors.
class DASTEL_EXPORT xAnchor {
public:
    xAnchor() { xAnchor::reset(); }
    virtual ~xAnchor() = default;

    // Head depth, diameters, angle, lengths and prestress 0; 2 anchors; id -1; flag false;
    // alphaD 1; material and settings reset.
    virtual void reset();

    std::int64_t getIdObj() const { return idObj; }
    void setIdObj(std::int64_t v) { idObj = v; }
    double getcableDiam() const { return cableDiam; }
    void setcableDiam(double v) { cableDiam = v; }
    double getbulbDiam() const { return bulbDiam; }
    void setbulbDiam(double v) { bulbDiam = v; }
    double getAlphaD() const { return alphaD; }
    void setAlphaD(double v) { alphaD = v; }
    double getAngleRad() const { return angleRad; }
    void setAngleRad(double v) { angleRad = v; }
    double getFreeLength() const { return freeLength; }
    void setFreeLength(double v) { freeLength = v; }
    double getBulbLength() const { return bulbLength; }
    void setBulbLength(double v) { bulbLength = v; }
    int getNumber() const { return number; }
    void setNumber(int v) { number = v; }
    double getPreStress() const { return preStress; }
    void setPreStress(double v) { preStress = v; }

    // Area of the tendon, π cableDiam² / 4.
    double CableArea() const;

    xElasticProps material;   // tendon material
    xAnchorSettings settings; // check settings
    double headDepth = 0.0;   // depth of the head below the top of the wall
    // Copied into the FEM anchor record; the rigid-body check counts the anchor for a positive
    // transverse displacement of its node when false, for a negative one when true.
    bool anchorFlag = false;

private:
    std::int64_t idObj = -1; // the product's anchor object
    double cableDiam = 0.0;  // tendon (bar or strand bundle)
    double bulbDiam = 0.0;   // grouted bulb
    double alphaD = 1.0;     // enlargement factor of the bulb's lateral area
    double angleRad = 0.0;   // inclination below the horizontal
    double freeLength = 0.0; // unbonded length from the head to the bulb
    double bulbLength = 0.0; // bonded length
    int number = 2;          // anchors of the row
    double preStress = 0.0;  // added to the FEM anchor force in both checks
};
