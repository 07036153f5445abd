#pragma once
// The base of renderers: a registry object and a scene-graph group that a geometric object
// creates by class name for its class (iGeometryRendererManager) and hangs under its renderer
// container. The object drives every renderer in the same steps at each forced update: it sets
// the renderer's target, emits the renderer's sigUpdate with itself, calls applyRenderMask() and,
// when the node mask lets the renderer be seen, rebuildGeometry(object).
//
// A renderer's drawing is never selected as an object: the constructor clears node flag 1
// (selectable) and then node flag 5 (flags unlocked) on the renderer's own node.
//
// "visible" mirrors node flag 0 of the renderer's node. While the renderer is hidden its node
// mask stays 0 whatever the updates decide: the mask they decide on (the render mask, or 0 for a
// filtered class) becomes the mask that the node flag record restores when the renderer is shown
// again. Showing a renderer that has a target asks the target for a geometry update, so that the
// renderer comes back with its drawing.

#include "framework/scene/document/iKorrinClass.h"

#include "korrin_export.h"

#include <osg/Array>
#include <osg/Group>
#include <osg/Quat>
#include <osg/Vec3f>
#include <osg/Vec4f>

#include <set>
#include <string>
#include <vector>

class iEntityGroup;
class iGeometricEntity;
class iGeometricGroup;

class KORRIN_EXPORT iGeometryRenderer : public Kestrum, public osg::Group {
    KORRIN_CLASS(iGeometryRenderer, Kestrum, 1)

    KESTRUM_PROPERTY(bool, visible)

public:
    // Priority -1, render mask 1 (also the node mask), no target, visible.
    iGeometryRenderer();
    // The group part is copied as the copy options say; the copy keeps priority, render mask and
    // "visible" (with the node flags), gets no target and fresh signals.
    iGeometryRenderer(const iGeometryRenderer& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Position wanted among the renderers of one object; -1 places it after the others.
    int getPriority() const { return _priority; }
    void setPriority(int priority) { _priority = priority; }

    // Emitted by the target object with itself just before it asks the renderer to rebuild.
    sigslot::signal1<iGeometricGroup*> sigUpdate;

    // The renderer's drawing as entity groups, appended to `out`; false and nothing here.
    virtual bool getGeometricEntities(std::vector<iEntityGroup>& out);

    // Object class names whose renderers are hidden (node mask 0); empty at start. Callers may
    // edit it in place.
    static std::set<std::string>& getClassFilter();
    // Replaces the filter, then forceGeometricLayerUpdate().
    static void setClassFilter(const std::set<std::string>& filter);
    // Queues every geometric object of the layer named "iGeometricsLayer" for a rebuild; nothing
    // when there is no such layer.
    static void forceGeometricLayerUpdate();

protected:
    // The object drives its renderers through the protected members below.
    friend class iGeometricGroup;

    ~iGeometryRenderer() override;

    // Node flag 0 := visible (flag 5 opened around the change); a shown renderer with a target
    // asks it for a geometry update.
    void slotvisibleChanged(Kestrum* sender, bool visible);

    int getRenderMask() const { return _renderMask; }
    // Stores the mask and makes it the node mask (the mask to restore while hidden).
    void setRenderMask(int mask);
    iGeometricGroup* getGeometryGroup() const { return _target; }
    void setGeometryGroup(iGeometricGroup* object) { _target = object; }

    // Builds the renderer's children from the object's data; nothing here.
    virtual void rebuildGeometry(iGeometricGroup* object);
    // Node mask := render mask, or 0 when the target's class is in the class filter (while
    // hidden, the mask to restore). Nothing without a layer "iGeometricsLayer" or without a
    // target.
    virtual void applyRenderMask();
    // Marks the display lists of every drawable below the renderer dirty.
    void dirtyDisplayList();

    // Six new entities (the caller owns them) of a cylinder of radius r and length L on the x
    // axis, centred at the origin, placed by rotation then translation to position: the end cap
    // at +L/2, the end cap at -L/2 (polygons over a 30-segment circle), then four quads, the
    // rectangles through the axis in the xy and the xz planes, each in both orders. True.
    bool getCylinderEntities(double radius, double length, const osg::Vec4f& colour,
                             std::vector<iGeometricEntity*>& out, const osg::Vec3f& position,
                             const osg::Quat& rotation);
    // The polygon extruded by direction x length into the group: the base (reversed), the top,
    // and one quad per edge from vertex i to i+1 (none from the last back to the first; a closed
    // outline repeats its first vertex). False, adding nothing, for an empty polygon.
    bool getExtrudedPolygonEntities(const osg::Vec3Array& polygon, const osg::Vec3f& direction, double length,
                                    const osg::Vec4f& colour, iEntityGroup& group);

private:
    void registerProperties();
    // The node mask, or while the renderer is hidden the mask that showing it restores.
    void setShownMask(unsigned int mask);

    int _priority = -1;
    int _renderMask = 1;
    iGeometricGroup* _target = nullptr;
};
