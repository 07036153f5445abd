#pragma once
// The base of every load and couple renderer. Besides the framework renderer it
//  - hides the loads whose load condition is not shown: with the layer "mLoadConditionsLayer"
//    present, a load with a live condition is drawn only while the condition's unique id is in
//    the conditions filter (an empty filter hides them all); loads without a condition, and
//    every load while that layer is missing, are drawn;
//  - wires the load of its first attachment to the display-scale setting of the load's class
//    (the settings layer's node named after the key), so that the descriptor's plain change
//    notification of that setting redraws the load (updateGeometryLater);
//  - builds the shapes the per-kind renderers share: the force arrow, the shared arrow head,
//    the couple ribbon and the dashed FEM beams of the load's target.
//
// Render mask 8, priority 1. The conditions filter, the class-to-setting map (filled once, at
// the first attachment of any load renderer) and the arrow head live for the process; GUI
// thread only.

#include "plugins/Quendo/mQuendoClass.h"
#include "framework/scene/entities/iGeometryRenderer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace osg {
class Geode;
}

class iGeometricGroup;
class mCaricoGroup;

class mCaricoGroup3DRenderer : public iGeometryRenderer {
    QUENDO_CLASS(mCaricoGroup3DRenderer, iGeometryRenderer, 1)

public:
    using ConditionsFilter = std::vector<std::int32_t>;

    mCaricoGroup3DRenderer();
    // Copies the framework renderer's part only.
    mCaricoGroup3DRenderer(const mCaricoGroup3DRenderer& source,
                           const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The unique ids of the load conditions whose loads are drawn; edited in place by the
    // options page and the mask manager.
    static ConditionsFilter& getConditionsFilter();
    // Replaces the filter (unless given the filter itself) and queues every object of the
    // geometrics layer for a redraw.
    static void setConditionsFilter(const ConditionsFilter& filter);

    // Load class name -> key of its display-scale setting.
    static const std::map<std::string, std::string>& getSettingsNotifiersMap();

protected:
    ~mCaricoGroup3DRenderer() override;

    void applyRenderMask() override;
    void slotGeometryAttached(iGeometricGroup* object);
    // Rebuilds the class-to-setting map from the registered load classes.
    static void fillSettingsNotifiersMap();

    // A shaft from (0, length) to (0, 0.15) and a head 0.15 long, 0.05 wide, its tip at the
    // origin, in `colour`; null for a length below 1e-6.
    static osg::Geode* makeArrow(double length, const osg::Vec4f& colour);
    // The head alone, (0,0), (0.025,0.15), (-0.025,0.15), dark and translucent: one node shared
    // by every caller.
    static osg::Geode* makeArrowHead();
    // An open circle of the radius, a band 0.08 wide from -180 to 135 degrees, ending in an
    // anticlockwise head whose tip is at 150.75 degrees.
    static osg::Geode* makeRibbon(double radius);
    // The beams of the load's target (every element with an even, non-zero point count, points
    // taken in pairs) as dashed black lines in the load's frame; an empty geode without a
    // target or elements.
    static osg::Geode* makeTargetFemBeams(mCaricoGroup* load);

private:
    static std::map<std::string, std::string>& notifiersMap();

    bool _attached = false;
};
