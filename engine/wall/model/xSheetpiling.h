#pragma once
// The wall: its check settings, the wall in general, the row of piles or continuous wall, and
// the wall record a stored calculation keeps for drawing displacements. Lengths in mm.

#include "dastel_export.h"

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/model/xElasticProps.h"
#include "engine/wall/model/xObjectID.h"
#include "engine/wall/model/xPersistent.h"
#include "engine/wall/model/xPileSettings.h"
#include "engine/wall/model/xReinforcementSettings.h"

#include <osg/Referenced>
#include <osg/ref_ptr>

#include <cstdint>
#include <string>

// The check settings of the wall. Copies share the reinforcement settings.
class DASTEL_EXPORT xCheckSettings : public xDescription {
public:
    xCheckSettings() = default;
    xCheckSettings(const xCheckSettings&) = default;
    xCheckSettings& operator=(const xCheckSettings&) = default;

    // No reinforcement settings, limits 0, pile bearing settings reset; the description stays.
    void reset() override;

    DASTEL_IO_CLASS()

    double getHeadDispLim() const { return HeadDispLim; }
    void setHeadDispLim(double v) { HeadDispLim = v; }
    double getJtsDispLim() const { return JtsDispLim; }
    void setJtsDispLim(double v) { JtsDispLim = v; }

    // How the wall section is reinforced and verified (an xRectReinfSettings or an
    // xCircularReinfSettings); null when not set.
    osg::ref_ptr<xReinforcement_Settings> reinfSettings;
    // Options of the pile bearing-capacity check; not stored.
    xBearCapacityPileSettings pileSettings;

private:
    double HeadDispLim = 0.0; // admissible displacement of the wall head; not stored
    double JtsDispLim = 0.0;  // admissible displacement at the excavation level; not stored
};

// The wall in general.
class DASTEL_EXPORT xSheetpiling_Props : public osg::Referenced {
public:
    xSheetpiling_Props() = default;
    xSheetpiling_Props(const xSheetpiling_Props&) = default;
    xSheetpiling_Props& operator=(const xSheetpiling_Props&) = default;

    // Length and Depth 0, Extension 1, material and check settings reset.
    virtual void reset();

    DASTEL_IO_CLASS()

    double getLength() const { return Length; }
    void setLength(double v) { Length = v; }
    double getDepth() const { return Depth; }
    void setDepth(double v) { Depth = v; }
    double getExtension() const { return Extension; }
    void setExtension(double v) { Extension = v; }

    xSheetpilingMaterial material;
    xCheckSettings checkSettings;

protected:
    ~xSheetpiling_Props() override = default;

private:
    double Length = 0.0;    // length of the piles or wall
    double Depth = 0.0;     // excavation depth from the wall top
    double Extension = 1.0; // length of the wall in plan
};

// The wall as a row of piles or a continuous wall, with an optional capping beam. Copies share
// the section object.
class DASTEL_EXPORT xPile_Sheetpiling : public xSheetpiling_Props {
public:
    xPile_Sheetpiling() = default;
    xPile_Sheetpiling(const xPile_Sheetpiling&) = default;
    xPile_Sheetpiling& operator=(const xPile_Sheetpiling&) = default;

    // No section, NumPiles 0, IdObj -1, Spacing and capping beam 0, then the base reset.
    void reset() override;

    DASTEL_IO_CLASS()

    virtual xPile_Sheetpiling* clone() const;

    // A new default wall for "xPile_Sheetpiling", null for any other name.
    static xPile_Sheetpiling* classFactory(const std::string& name);

    int getNumPiles() const { return NumPiles; }
    void set_NumPiles(int v) { NumPiles = v; }
    std::int64_t getIdObj() const { return IdObj; }
    void setIdObj(std::int64_t v) { IdObj = v; }
    double getSpacing() const { return Spacing; }
    void setSpacing(double v) { Spacing = v; }
    double getHtrave() const { return Htrave; }
    void setHtrave(double v) { Htrave = v; }
    double getBtrave() const { return Btrave; }
    void setBtrave(double v) { Btrave = v; }

    // The cross-section of one pile or wall panel: an xCircSecProp, or an xRectSecProp of
    // width along the wall and depth across it; null when not set.
    osg::ref_ptr<xCrossSecProp> section;

protected:
    ~xPile_Sheetpiling() override = default;

private:
    xlong32 NumPiles = 0;
    std::int64_t IdObj = -1; // the product's wall object; the driver's messages carry it
    double Spacing = 0.0;    // centre-to-centre spacing of the piles
    double Htrave = 0.0;     // height of the capping beam
    double Btrave = 0.0;     // width of the capping beam
};

// The wall of a stored calculation, kept beside its results to draw displacements. Not
// copyable: a copy starts without a wall and assignment does nothing.
class DASTEL_EXPORT DispData : public osg::Referenced {
public:
    DispData() = default;

    // Releases the wall.
    virtual void reset() { wall = nullptr; }

    DASTEL_IO_CLASS()

    // Each non-null output receives a dimension times f: the pile size (2 r of a circle, the
    // width of a rectangle: the size along the wall, 0 for no or another section), the wall
    // length and the pile spacing. Without a wall nothing is written.
    void getInfoPali(double f, double* sectionSize, double* length, double* spacing) const;
    // A rectangular section at least as wide as the pile spacing: a continuous wall.
    bool isParete() const;

    osg::ref_ptr<xPile_Sheetpiling> wall;

protected:
    DispData(const DispData&) : osg::Referenced() {}
    DispData& operator=(const DispData&) { return *this; }
    ~DispData() override = default;
};
