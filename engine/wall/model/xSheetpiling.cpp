/*
 * Resets, stores and reloads the wall and its settings. A pile wall writes its general part first,
 * then its section as a kind number with dimensions, then the pile data. Each Read takes the
 * fields back in the order of its Write, so the two must change together. DispData stores such a
 * wall behind its class name, has classFactory build it again on reading, and derives the drawing
 * dimensions from it.
 */
#include "engine/wall/model/xSheetpiling.h"

#include <vector>

namespace {

// Section kinds of the wall's stream.
enum SectionKind : int {
    // These numbers are written to the stream, so changing one would make stored walls come back
    // with another section.
    SECTION_NONE = 0,
    SECTION_CIRCULAR = 1,
    SECTION_RECTANGULAR = 2,
};

} // namespace

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xCheckSettings)

void xCheckSettings::reset() {
    reinfSettings = nullptr;
    HeadDispLim = 0.0;
    JtsDispLim = 0.0;
    pileSettings.reset();
}

// The reinforcement settings are written as their class name and, when there are some, as a
// list holding that one object.
void xCheckSettings::Write(outstream& os) const {
    xDescription::pub_write(os);
    // The name is written even without settings, because it tells Read whether a list follows.
    os << ioClass(reinfSettings.get());
    if (reinfSettings.valid())
        write_vec_refptr(std::vector<osg::ref_ptr<xReinforcement_Settings>>{reinfSettings}, os);
}

// A stream without settings ("NullIoClass") leaves the current ones.
void xCheckSettings::Read(instream& is, int) {
    xDescription::pub_read(is);
    std::string name;
    is >> name;
    // No list follows the null name; reading one here would consume the values that come after
    // these settings.
    if (name == dastel::kNullIoClass)
        return;
    std::vector<osg::ref_ptr<xReinforcement_Settings>> list;
    read_vec_refptr(list, is, [](const std::string& className) {
        return osg::ref_ptr<xReinforcement_Settings>(xReinforcement_Settings::newSett(className));
    });
    // An empty list clears the settings, whereas the null name above keeps them.
    reinfSettings = list.empty() ? nullptr : list.front();
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xSheetpiling_Props)

void xSheetpiling_Props::reset() {
    Length = 0.0;
    Depth = 0.0;
    Extension = 1.0;
    material.reset();
    checkSettings.reset();
}

void xSheetpiling_Props::Write(outstream& os) const {
    material.pub_write(os);
    checkSettings.pub_write(os);
    os << Length << Depth << Extension;
}

void xSheetpiling_Props::Read(instream& is, int) {
    material.pub_read(is);
    checkSettings.pub_read(is);
    is >> Length >> Depth >> Extension;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xPile_Sheetpiling)

void xPile_Sheetpiling::reset() {
    section = nullptr;
    NumPiles = 0;
    IdObj = -1;
    Spacing = 0.0;
    Htrave = 0.0;
    Btrave = 0.0;
    xSheetpiling_Props::reset();
}

// The new object has no reference yet and its destructor is protected, so the caller has to hold
// it in a ref_ptr.
xPile_Sheetpiling* xPile_Sheetpiling::clone() const {
    return new xPile_Sheetpiling(*this);
}

xPile_Sheetpiling* xPile_Sheetpiling::classFactory(const std::string& name) {
    if (name == "xPile_Sheetpiling")
        return new xPile_Sheetpiling;
    return nullptr;
}

void xPile_Sheetpiling::Write(outstream& os) const {
    xSheetpiling_Props::pub_write(os);
    // The kind goes before the dimensions because it decides how many follow: two for a rectangle,
    // one for a circle. A section of another class is stored as none and comes back null.
    if (const auto* rect = dynamic_cast<const xRectSecProp*>(section.get()))
        os << int(SECTION_RECTANGULAR) << rect->getWidth() << rect->getDepth();
    else if (const auto* circ = dynamic_cast<const xCircSecProp*>(section.get()))
        os << int(SECTION_CIRCULAR) << circ->getRadius();
    else
        os << int(SECTION_NONE);
    os << NumPiles << Spacing << IdObj;
    // Width goes before height; both are doubles, so a swap on one side only would pass unnoticed.
    os << Btrave << Htrave;
}

void xPile_Sheetpiling::Read(instream& is, int version) {
    xSheetpiling_Props::pub_read(is);
    int kind = SECTION_NONE;
    is >> kind;
    if (kind == SECTION_CIRCULAR) {
        osg::ref_ptr<xCircSecProp> circ = new xCircSecProp;
        double radius = 0.0;
        is >> radius;
        circ->setRadius(radius);
        // Only the radius is stored, so computeProp has to run again, after the radius is set.
        circ->computeProp();
        section = circ;
    } else if (kind == SECTION_RECTANGULAR) {
        osg::ref_ptr<xRectSecProp> rect = new xRectSecProp;
        double width = 0.0, depth = 0.0;
        is >> width >> depth;
        rect->setWidth(width);
        rect->setDepth(depth);
        rect->computeProp();
        section = rect;
    } else {
        section = nullptr;
    }
    is >> NumPiles >> Spacing >> IdObj;
    // A stream below version 2 has no capping beam, and the wall keeps the Btrave and Htrave it
    // already had.
    if (version >= 2)
        is >> Btrave >> Htrave;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(DispData)

void DispData::getInfoPali(double f, double* sectionSize, double* length, double* spacing) const {
    if (!wall.valid())
        return;
    if (length)
        *length = f * wall->getLength();
    if (spacing)
        *spacing = f * wall->getSpacing();
    if (sectionSize) {
        // With f = 0.001 a circle of radius 300 mm gives 0.001 * 2 * 300 = 0.6, its diameter in
        // metres.
        if (const auto* rect = dynamic_cast<const xRectSecProp*>(wall->section.get()))
            *sectionSize = f * rect->getWidth();
        else if (const auto* circ = dynamic_cast<const xCircSecProp*>(wall->section.get()))
            *sectionSize = f * 2.0 * circ->getRadius();
        else
            *sectionSize = 0.0;
    }
}

bool DispData::isParete() const {
    if (!wall.valid())
        return false;
    // The cast gives null for a circle and for a missing section, so neither counts as continuous.
    // A rectangle 1000 wide at spacing 1000 does; one 600 wide does not.
    const auto* rect = dynamic_cast<const xRectSecProp*>(wall->section.get());
    return rect && rect->getWidth() >= wall->getSpacing();
}

void DispData::Write(outstream& os) const {
    write_refptr(wall, os);
}

void DispData::Read(instream& is, int) {
    std::string name;
    is >> name;
    // Any name the factory does not know releases the wall held before, and no content is read.
    wall = xPile_Sheetpiling::classFactory(name);
    if (wall.valid())
        wall->pub_read(is);
}
