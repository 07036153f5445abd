#pragma once
// The base of renderers: a registry object and a scene-graph group that a geometric object
// creates by class name for its class (iGeometryRendererManager) and hangs under its renderer
// container. The object drives every renderer in the same steps at each forced update: it sets
// the renderer's target, emits the renderer's sigUpdate with itself, calls applyRenderMask() and,
// when the node mask lets the renderer be seen, rebuildGeometry(object).
//
// A renderer's drawing is never selected as an object: the constructor clears node flag 1
// (selectable) and then node flag 5 (flags unlocked) on the renderer's own node.

#include "framework/scene/document/iKorrinClass.h"

#include "korrin_export.h"

#include <osg/Group>

#include <set>
#include <string>

class iGeometricGroup;

class KORRIN_EXPORT iGeometryRenderer : public Kestrum, public osg::Group {
    KORRIN_CLASS(iGeometryRenderer, Kestrum, 1)

public:
    // Priority -1, render mask 1 (also the node mask), no target.
    iGeometryRenderer();
    // The group part is copied as the copy options say; the copy keeps priority and render mask,
    // gets no target and fresh signals.
    iGeometryRenderer(const iGeometryRenderer& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Position wanted among the renderers of one object; -1 places it after the others.
    int getPriority() const { return _priority; }
    void setPriority(int priority) { _priority = priority; }

    // Emitted by the target object with itself just before it asks the renderer to rebuild.
    sigslot::signal1<iGeometricGroup*> sigUpdate;

    // Object class names whose renderers are hidden (node mask 0); empty at start.
    static std::set<std::string>& getClassFilter();
    // Queues every geometric object of the layer named "iGeometricsLayer" for a rebuild; nothing
    // when there is no such layer.
    static void forceGeometricLayerUpdate();

protected:
    // The object drives its renderers through the protected members below.
    friend class iGeometricGroup;

    ~iGeometryRenderer() override;

    int getRenderMask() const { return _renderMask; }
    // Stores the mask and makes it the node mask.
    void setRenderMask(int mask);
    iGeometricGroup* getGeometryGroup() const { return _target; }
    void setGeometryGroup(iGeometricGroup* object) { _target = object; }

    // Builds the renderer's children from the object's data; nothing here.
    virtual void rebuildGeometry(iGeometricGroup* object);
    // Node mask := render mask, or 0 when the target's class is in the class filter. Nothing
    // without a layer "iGeometricsLayer" or without a target.
    virtual void applyRenderMask();
    // Marks the display lists of every drawable below the renderer dirty.
    void dirtyDisplayList();

private:
    int _priority = -1;
    int _renderMask = 1;
    iGeometricGroup* _target = nullptr;
};
