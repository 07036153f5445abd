#pragma once
// Persistent engine classes: the table of their class-name strings and versions, and the
// macros that give a class its frame.
//
// In the class (after reset / copy, which stand before them):
//     DASTEL_IO_CLASS()
// declares the public virtual getIOClass, pub_read, pub_write and the private Read(instream&,
// int version), Write(outstream&) and GetClassVer that the class defines. In its .cpp:
//     DASTEL_IO_DEFINE(xPoint2d)
// defines getIOClass (the class's own name), GetClassVer (from the table below) and the frame:
// pub_write writes begin marker, version, Write, end marker; pub_read checks the begin
// marker, refuses a version below the oldest accepted one by throwing it as an int, calls
// Read with the version and checks the end marker. Marker errors name the most derived class.
// A class derived from a persistent class writes its base part with Base::pub_write(os) and
// reads it with Base::pub_read(is) (qualified calls: the base's own frame and version).
// A class whose payload is its base part alone defines all of it with
//     DASTEL_IO_DEFINE_BASE_PAYLOAD(xLinearLoad, xLocalizedLoad)
// A name that is not in the table does not compile.

#include "dastel_export.h"

#include "engine/wall/model/xStream.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace dastel {

struct DASTEL_EXPORT IoClassVersion {
    const char* name;
    int written;
    int oldest; // 0: every version is read
};

inline constexpr std::size_t kIoClassCount = 102;

// The class-name strings of every persistent class of the engine.
inline constexpr const char* kIoClassNames[kIoClassCount] = {
    "AnchorSoll",
    "diag_Point",
    "DispData",
    "Fsoil",
    "NodeModulus",
    "PressAtEnds",
    "reacTerr",
    "rigidBodyMotionCheck",
    "TraveResults",
    "verificaSifonamento",
    "verificaSollevamento",
    "verificheIdrauliche",
    "xAnchorResults",
    "xBaseLoad",
    "xBaseResults",
    "xBeamStress",
    "xBearCapacityPile",
    "xBendShearCombResults",
    "xBendShearResults",
    "xBoundSoilLayer",
    "xBracket",
    "xBracketSettings",
    "xBulbAnchor",
    "xCheckCombID",
    "xCheckSettings",
    "xCircShear",
    "xCircularReinfSettings",
    "xClipData",
    "xCombRes",
    "xCombResults",
    "xConcenterdLoad",
    "xConcreteProps",
    "xDescription",
    "xDesignSoil",
    "xDiagram",
    "xDistribuitedLoad",
    "xDistribuitedTorque",
    "xEarthPress",
    "xElasticProps",
    "xFemLoadCond",
    "xFemNodeData",
    "xFemNodeData_pos",
    "xFemResults",
    "xFlexCheck",
    "xGeoAnchorCombRes",
    "xGeoAnchorResults",
    "xGeotechnicalAnchorDesign",
    "xGeotechnicalPileDesign",
    "xGridPointResults",
    "xHydrostaticPress",
    "xLayerPress",
    "xLinearLoad",
    "xLoadCond",
    "xLoadCondPress",
    "xLoadPress",
    "xLocalizedLoad",
    "xMaterialProps",
    "xNastriformLoad",
    "xObjectID",
    "xPile_Sheetpiling",
    "xPoint2d",
    "xPointStress",
    "xPuntiformLoad",
    "xRectReinfSettings",
    "xRectShear",
    "xReinfCircSection",
    "xReinfCrossSection",
    "xReinforcement",
    "xReinforcement_Settings",
    "xReinforcement_SettingsTrave",
    "xReinforcementBar",
    "xReinfRectSection",
    "xrigidBodyDesign",
    "xSectionCheck",
    "xSeismicAction",
    "xSeismicActionEC8",
    "xSeismicActionNTC2008",
    "xServiceabilityLimitStates",
    "xServiceLimitDispCombRes",
    "xServiceLimitDisplacements",
    "xShear",
    "xShearCombResults",
    "xShearResults",
    "xSheetpiling_Props",
    "xSheetpilingMaterial",
    "xSheetpilingRes",
    "xShpileLoad",
    "xSlopeStability",
    "xSlopeStabilityDesign",
    "xSoilLoad",
    "xSoilProps",
    "xSollVector",
    "xSteelProps",
    "xStrAnchorCombRes",
    "xStrAnchorResults",
    "xStructCombRes",
    "xStructuralAnchorDesign",
    "xStructuralDesign",
    "xSubgradeReactionModulus",
    "xTorqueLoad",
    "xUltimateLimitStates",
    "xUniformLoad",
};

// Classes that write a version other than 1 or refuse old versions; every other class writes
// version 1 and reads any version.
inline constexpr IoClassVersion kIoClassVersions[] = {
    {"xFemResults", 6, 6},
    {"xStructCombRes", 6, 5},
    {"xCheckSettings", 4, 4},
    {"xReinforcement_Settings", 4, 4},
    {"xUltimateLimitStates", 4, 4},
    {"xCircularReinfSettings", 3, 3},
    {"xStructuralDesign", 3, 3},
    {"Fsoil", 2, 2},
    {"PressAtEnds", 2, 2},
    {"rigidBodyMotionCheck", 2, 2},
    {"xBendShearCombResults", 2, 2},
    {"xBracket", 2, 2},
    {"xClipData", 2, 2},
    {"xCombRes", 2, 2},
    {"xCombResults", 2, 2},
    {"xGridPointResults", 2, 2},
    {"xReinfRectSection", 2, 2},
    {"xReinforcement", 2, 2},
    {"xStrAnchorCombRes", 2, 2},
    {"xPile_Sheetpiling", 2, 0},
    {"xSoilProps", 2, 0},
};

consteval IoClassVersion ioClassVersion(std::string_view name) {
    bool known = false;
    for (const char* n : kIoClassNames)
        known = known || name == n;
    if (!known)
        throw "not a persistent class of the engine";
    for (const IoClassVersion& row : kIoClassVersions)
        if (name == row.name)
            return row;
    return IoClassVersion{nullptr, 1, 0};
}

} // namespace dastel

#define DASTEL_IO_CLASS()                                                                                    \
public:                                                                                                      \
    virtual std::string getIOClass() const;                                                                  \
    virtual void pub_read(instream& is);                                                                     \
    virtual void pub_write(outstream& os) const;                                                             \
                                                                                                             \
private:                                                                                                     \
    void Read(instream& is, int version);                                                                    \
    void Write(outstream& os) const;                                                                         \
    static int GetClassVer();                                                                                \
                                                                                                             \
public:

#define DASTEL_IO_DEFINE(Class)                                                                              \
    std::string Class::getIOClass() const {                                                                  \
        return #Class;                                                                                       \
    }                                                                                                        \
    int Class::GetClassVer() {                                                                               \
        return dastel::ioClassVersion(#Class).written;                                                       \
    }                                                                                                        \
    void Class::pub_write(outstream& os) const {                                                             \
        dastel::writeFrameBegin(os, GetClassVer());                                                          \
        Write(os);                                                                                           \
        dastel::writeFrameEnd(os);                                                                           \
    }                                                                                                        \
    void Class::pub_read(instream& is) {                                                                     \
        const int version = dastel::readFrameBegin(is, getIOClass());                                        \
        dastel::checkVersion(version, dastel::ioClassVersion(#Class).oldest);                                \
        Read(is, version);                                                                                   \
        dastel::readFrameEnd(is, getIOClass());                                                              \
    }

// The frame of a class whose payload is the complete frame of its base class and nothing else.
#define DASTEL_IO_DEFINE_BASE_PAYLOAD(Class, Base)                                                           \
    DASTEL_IO_DEFINE(Class)                                                                                  \
    void Class::Write(outstream& os) const {                                                                 \
        Base::pub_write(os);                                                                                 \
    }                                                                                                        \
    void Class::Read(instream& is, int) {                                                                    \
        Base::pub_read(is);                                                                                  \
    }
