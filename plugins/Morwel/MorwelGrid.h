#pragma once
// The drawing of the centre grids in the model view.
//
// mCentersGridGeometryGroup is the drawing object (no data of its own; the display manager of the
// calculation library makes it in the geometrics layer's input planes and redraws it). Its
// renderer draws, for each selected calculation of the layer "mCalcoliLayer" that links a live
// grid, in selection order:
//   - the grid lines (drawGrid, colour (0.2, 0.2, 0.2, 1), unlit, not selectable, no snaps) in a
//     transform at P + (origin.x, origin.y, 0), where P is the wall's top boundary point taken
//     into the world by the wall's world matrix (point × matrix);
//   - a dotted black segment from P to the grid origin;
//   - for the first drawn grid only, the X/Y axis marker at P (shared by every rebuild).
// All of it hangs under one position-attitude transform at (0, 0, -L/2), L the wall's length.
// The wall is the first retaining structure of the layer "iGeometricsLayer".
//
// Nothing is drawn (and nothing is said) with the setting "Morwel_visualizzagriglia" off, without
// the geometrics layer, a wall or the calculations layer, or for a wall whose boundary is empty or
// has no vertex at its top-point index.
//
// boolMorwel_visualizzagrigliageometry is the setting node of the switch: key
// "Morwel_visualizzagriglia", type "bool", category "geometry", default true. The first node made
// in the process names itself after the key, gives the registry its texts ("Visualizza la griglia
// dei centri", group "Geometria") and joins the settings layer; later nodes (those the settings
// reader makes) only start at true. The record is the value through the "bool" stream handler.
//
// GUI thread only.

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/document/iSettingsManager.h"
#include "framework/scene/entities/iGeometryRenderer.h"

#include <osg/AutoTransform>
#include <osg/Geode>
#include <osg/Vec3f>

class mCentersGridGeometryGroup : public iGeometricGroup {
    KESTRUM_DECLARE(mCentersGridGeometryGroup, iGeometricGroup, 1)

public:
    mCentersGridGeometryGroup();
    mCentersGridGeometryGroup(const mCentersGridGeometryGroup& source,
                              const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    osg::Object* cloneType() const override { return new mCentersGridGeometryGroup(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override {
        return new mCentersGridGeometryGroup(*this, copyop);
    }
    bool isSameKindAs(const osg::Object* object) const override {
        return dynamic_cast<const mCentersGridGeometryGroup*>(object) != nullptr;
    }
    const char* libraryName() const override { return "Morwel"; }
    const char* className() const override { return staticClassName(); }

    void read(iInStream&, int) {}
    void write(iOutStream&) {}

protected:
    ~mCentersGridGeometryGroup() override;
};

class mCentersGridGeometryGroupRenderer : public iGeometryRenderer {
    KORRIN_CLASS(mCentersGridGeometryGroupRenderer, iGeometryRenderer, 1)

public:
    mCentersGridGeometryGroupRenderer();
    mCentersGridGeometryGroupRenderer(const mCentersGridGeometryGroupRenderer& source,
                                      const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The drawing from the layers as they are now (the group is not used).
    void rebuildGeometry(iGeometricGroup* group) override;

    // A new geode of one black segment, stipple factor 1 and pattern 0x00FF.
    static osg::ref_ptr<osg::Geode> buildDottedLine(const osg::Vec3f& from, const osg::Vec3f& to);
    // The shared axis marker, built at the first call.
    static osg::AutoTransform* buildLocalAxis();
    // The shared axis marker, null before the first grid is drawn.
    static osg::AutoTransform* localAxis();
    // Lets the shared marker go (at the application's end); the next drawing builds a new one.
    static void releaseLocalAxis();

    // The setting "Morwel_visualizzagriglia" as the settings layer holds it; `fallback` when it
    // cannot be read.
    static bool gridSetting(bool fallback);

    void read(iInStream&, int) {}
    void write(iOutStream&) {}

protected:
    ~mCentersGridGeometryGroupRenderer() override;
};

class boolMorwel_visualizzagrigliageometry : public iSettingNodeBase {
    KORRIN_CLASS(boolMorwel_visualizzagrigliageometry, iSettingNodeBase, 1)

public:
    static const char* const Key; // "Morwel_visualizzagriglia"

    sigslot::signal2<Kestrum*, bool> visualizzagrigliaChanging;
    sigslot::signal2<Kestrum*, bool> visualizzagrigliaChanged;

    boolMorwel_visualizzagrigliageometry();
    boolMorwel_visualizzagrigliageometry(const boolMorwel_visualizzagrigliageometry& source,
                                         const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    bool getValue() const { return _value; }
    void setValue(bool value);
    bool getDefaultValue() const { return _default; }

    // The default through the registry's typed setter (lookup errors are swallowed).
    void restoreDefaultValue() override;
    // The default of another node of this class; anything else changes nothing.
    void copyFrom(iSettingNodeBase* other) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    // Leaves the settings layer when the layer holds this very node (no layer is made for it).
    ~boolMorwel_visualizzagrigliageometry() override;

private:
    void registerProperty();
    iProperty* descriptor() const;

    bool _value = true;
    bool _default = true;
};
