#pragma once
// The document of the layout tests: the check document of the pile-wall plug-in (a wall of piles
// with drawing parameters and a rectangular criterion, a selected calculation) whose calculation
// holds, as a run would leave them, the engine wall of the document's wall (10 m of rectangular
// 0.8 x 0.6 piles 1 m apart, no beam, the design's covers 35 mm to the bar centres) and a valid
// flag. Each test adds the reinforcement it
// needs, in the engine's units (mm).

#include "plugins/Tolvar/tests/TolvarCheckDocument.h"
#include "plugins/Virrel/reinforcement/CarpParatia.h"

#include "engine/utilities/CrossSecProp.h"
#include "engine/wall/model/xReinforcementSettings.h"
#include "engine/wall/model/xSheetpiling.h"

namespace layout_test {

inline osg::ref_ptr<xCrossSecProp> rectangle(double width, double depth) {
    osg::ref_ptr<xRectSecProp> s = new xRectSecProp;
    s->setWidth(width);
    s->setDepth(depth);
    return s;
}

inline osg::ref_ptr<xCrossSecProp> circle(double radius) {
    osg::ref_ptr<xCircSecProp> s = new xCircSecProp;
    s->setRadius(radius);
    return s;
}

class LayoutDocument : public tolvar_test::CheckDocument {
public:
    static constexpr double designCover = 35.0; // mm

    LayoutDocument() { describe(rectangle(800.0, 600.0), 1000.0, 10000.0); }

    void describe(osg::ref_ptr<xCrossSecProp> section, double spacing, double length) {
        osg::ref_ptr<DispData> display = new DispData;
        display->wall = new xPile_Sheetpiling;
        display->wall->setIdObj(wall->getUniqueId());
        display->wall->setSpacing(spacing);
        display->wall->setLength(length);
        display->wall->set_NumPiles(3);
        display->wall->section = section;
        // The section design's covers, to the bar centres.
        osg::ref_ptr<xReinforcement_Settings> design = new xRectReinfSettings;
        design->setCover(designCover);
        design->traveSettings.cover = designCover;
        display->wall->checkSettings.reinfSettings = design;
        calculation->getDispData() = display;
        calculation->set_isValid(true);
    }
    iNodeLayer* drawingLayer() { return reinforcements; }
    xPile_Sheetpiling* engineWall() { return calculation->getDispData()->wall.get(); }
    xReinforcement& designed() { return calculation->getUlsCheckRes().structural.designReinf; }
    xReinforcement& placed() { return calculation->getUlsCheckRes().structural.checkReinf; }

    xReinfRectSection* addRect(double z, xReinforcementBar vertex, xReinforcementBar valle,
                               xReinforcementBar monte, xBracket stirrups) {
        osg::ref_ptr<xReinfRectSection> s = new xReinfRectSection;
        s->z = z;
        s->vertex = vertex;
        s->valle = valle;
        s->monte = monte;
        s->setBracket(stirrups);
        designed().sections.push_back(s);
        return s.get();
    }
    void addBeam(xReinforcementBar vertex) {
        TraveResults& beam = calculation->getUlsCheckRes().trave;
        beam.Btrave = 600.0;
        beam.Htrave = 800.0;
        beam.checkReinf = new xReinfRectSection;
        beam.checkReinf->vertex = vertex;
        beam.checkReinf->valle = {3, 20};
        beam.checkReinf->monte = {3, 20};
        beam.checkReinf->setBracket(xBracket(10, 2, 200));
        engineWall()->setHtrave(800.0);
        engineWall()->setBtrave(600.0);
    }
};

} // namespace layout_test
