#pragma once
// The rules by which the wall section and its capping beam are reinforced: bar diameter,
// cover, bar step, reinforcement ratios, materials and stirrup settings. Lengths in mm.

#include "dastel_export.h"

#include "engine/wall/model/xMaterialProps.h"
#include "engine/wall/model/xPersistent.h"
#include "engine/wall/model/xReinforcement.h"

#include <osg/Referenced>

#include <string>

// How the capping beam is reinforced.
class DASTEL_EXPORT xReinforcement_SettingsTrave {
public:
    xReinforcement_SettingsTrave() = default;
    virtual ~xReinforcement_SettingsTrave() = default;

    DASTEL_IO_CLASS()

    // The five numbers 0, stirrups reset.
    void reset();

    double cover = 0.0;        // concrete cover of the bars
    xlong32 barsStep = 0;      // bars added at each step of the bending design
    xlong32 barDiameter = 0;   // diameter of the longitudinal bars
    double minPercent = 0.0;   // minimum reinforcement, % of the concrete area, both faces
    double maxPercent = 0.0;   // maximum reinforcement, % of the concrete area, both faces
    xBracketSettings stirrups; // stirrup bar, spacings, decrement, legs
};

// The reinforcement settings of the wall section; the concrete forms are xRectReinfSettings
// and xCircularReinfSettings. Shared by the check settings and the design sections.
class DASTEL_EXPORT xReinforcement_Settings : public osg::Referenced {
public:
    xReinforcement_Settings() = default;
    xReinforcement_Settings(const xReinforcement_Settings&) = default;
    xReinforcement_Settings& operator=(const xReinforcement_Settings&) = default;

    // barDiam, cover and step 0; materials, stirrup and capping-beam settings reset.
    virtual void reset();

    DASTEL_IO_CLASS()

    // A new xCircularReinfSettings or xRectReinfSettings for their class names, null for any
    // other name (the base class is not created by name).
    static xReinforcement_Settings* newSett(const std::string& className);

    double getBarDiam() const { return barDiam; }
    void setBarDiam(double v) { barDiam = v; }
    double getCover() const { return cover; }
    void setCover(double v) { cover = v; }
    unsigned int getStep() const { return step; }
    void setStep(unsigned int v) { step = v; }

    xBracketSettings bracketSettings;           // stirrup design of the wall
    xMaterialProps materials;                   // concrete and steel of the wall section
    xReinforcement_SettingsTrave traveSettings; // capping beam

protected:
    ~xReinforcement_Settings() override = default;

private:
    double barDiam = 0.0;  // diameter of the longitudinal bars
    double cover = 0.0;    // from the concrete outline to the bar centres
    unsigned int step = 0; // bars added at each design increment
};

// Settings of a rectangular section: ratios per face, in % of the concrete area.
class DASTEL_EXPORT xRectReinfSettings : public xReinforcement_Settings {
public:
    xRectReinfSettings() = default;
    xRectReinfSettings(const xRectReinfSettings&) = default;
    xRectReinfSettings& operator=(const xRectReinfSettings&) = default;

    // Ratios 0, percCompTesa 100, then the base.
    void reset() override;

    DASTEL_IO_CLASS()

    virtual xReinforcement_Settings* clone() const;

    double percMinValle = 0.0;
    double percMaxValle = 0.0;
    double percMinMonte = 0.0;
    double percMaxMonte = 0.0;
    // Smallest ratio, in %, between the two faces kept by the design increment.
    double percCompTesa = 100.0;
    // New designs place the four corner bars; set by the product, not stored.
    bool cornerBars = false;

protected:
    ~xRectReinfSettings() override = default;
};

// Settings of a circular section: ratio of all bars, in % of the concrete area.
class DASTEL_EXPORT xCircularReinfSettings : public xReinforcement_Settings {
public:
    xCircularReinfSettings() = default;
    xCircularReinfSettings(const xCircularReinfSettings&) = default;
    xCircularReinfSettings& operator=(const xCircularReinfSettings&) = default;

    // Both ratios 0, then the base.
    void reset() override;

    DASTEL_IO_CLASS()

    virtual xReinforcement_Settings* clone() const;

    double getMinRatio() const { return percMinArmCls; }
    void setMinRatio(double v) { percMinArmCls = v; }
    double getMaxRatio() const { return percMaxArmCls; }
    void setMaxRatio(double v) { percMaxArmCls = v; }

    double percMinArmCls = 0.0;
    double percMaxArmCls = 0.0;

protected:
    ~xCircularReinfSettings() override = default;
};
