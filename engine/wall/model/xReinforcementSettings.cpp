/*
 * Resets, streams, copies and creates the reinforcement rules of the wall section and its capping
 * beam. The base settings hold the material, stirrup and capping-beam blocks by value and pass
 * reset, writing and reading on to them; the rectangular and circular forms add their own ratios
 * to that base part. Each Read takes the values in the order its Write puts them, so the two must
 * change together.
 */
#include "engine/wall/model/xReinforcementSettings.h"

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xReinforcement_SettingsTrave)

void xReinforcement_SettingsTrave::reset() {
    cover = 0.0;
    barsStep = 0;
    barDiameter = 0;
    minPercent = 0.0;
    maxPercent = 0.0;
    stirrups.reset();
}

void xReinforcement_SettingsTrave::Write(outstream& os) const {
    os << cover << barsStep << barDiameter << minPercent << maxPercent;
    stirrups.pub_write(os);
}

void xReinforcement_SettingsTrave::Read(instream& is, int) {
    is >> cover >> barsStep >> barDiameter >> minPercent >> maxPercent;
    stirrups.pub_read(is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xReinforcement_Settings)

void xReinforcement_Settings::reset() {
    barDiam = 0.0;
    cover = 0.0;
    step = 0;
    materials.reset();
    bracketSettings.reset();
    traveSettings.reset();
}

// The name must match exactly, and callers have to test for null. A new object starts with a
// reference count of zero and has a protected destructor, so an osg::ref_ptr should take it.
xReinforcement_Settings* xReinforcement_Settings::newSett(const std::string& className) {
    if (className == "xCircularReinfSettings")
        return new xCircularReinfSettings;
    if (className == "xRectReinfSettings")
        return new xRectReinfSettings;
    return nullptr;
}

void xReinforcement_Settings::Write(outstream& os) const {
    os << barDiam << cover << step;
    materials.pub_write(os);
    bracketSettings.pub_write(os);
    traveSettings.pub_write(os);
}

void xReinforcement_Settings::Read(instream& is, int) {
    is >> barDiam >> cover >> step;
    materials.pub_read(is);
    bracketSettings.pub_read(is);
    traveSettings.pub_read(is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xRectReinfSettings)

void xRectReinfSettings::reset() {
    percMinValle = 0.0;
    percMaxValle = 0.0;
    percMinMonte = 0.0;
    percMaxMonte = 0.0;
    // 100 is also the value in a new object. cornerBars is left as it is here, as it is in Read.
    percCompTesa = 100.0;
    // The qualified name matters: a plain reset() would call this override again without end.
    xReinforcement_Settings::reset();
}

xReinforcement_Settings* xRectReinfSettings::clone() const {
    return new xRectReinfSettings(*this);
}

void xRectReinfSettings::Write(outstream& os) const {
    xReinforcement_Settings::pub_write(os);
    os << percMinValle << percMaxValle << percMinMonte << percMaxMonte << percCompTesa;
}

void xRectReinfSettings::Read(instream& is, int) {
    // The base values stand first in the stream, so they are taken before the ratios.
    xReinforcement_Settings::pub_read(is);
    is >> percMinValle >> percMaxValle >> percMinMonte >> percMaxMonte >> percCompTesa;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xCircularReinfSettings)

void xCircularReinfSettings::reset() {
    percMinArmCls = 0.0;
    percMaxArmCls = 0.0;
    xReinforcement_Settings::reset();
}

xReinforcement_Settings* xCircularReinfSettings::clone() const {
    return new xCircularReinfSettings(*this);
}

void xCircularReinfSettings::Write(outstream& os) const {
    xReinforcement_Settings::pub_write(os);
    os << percMinArmCls << percMaxArmCls;
}

void xCircularReinfSettings::Read(instream& is, int) {
    xReinforcement_Settings::pub_read(is);
    is >> percMinArmCls >> percMaxArmCls;
}
