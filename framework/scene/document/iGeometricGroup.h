#pragma once
// The base of every drawable document object: a transform node with a colour, an optional link
// to a material, visibility and selectability. The object holds no drawing code: the renderer
// classes registered for its class name (iGeometryRendererManager) draw it, each a scene-graph
// group under the object's child 0, the renderer container "__#iGeometricRendererNodes#__".
//
// updateGeometry(true) (or forceGeometryUpdate()) rebuilds at once: first rebuildGeometry() of
// the object (subclasses recompute their derived data), then the renderers, placed in the
// container by priority, each given the object as target, sigUpdate, applyRenderMask() and,
// when its node mask can be seen, rebuildGeometry(object). Every updateGeometry call ends with
// sigGeometryUpdated. A geometrics layer clears the object's async-update flag and answers
// sigGeometryUpdated by queuing the object, so inside a layer an unforced update is carried out
// at the layer's next frame.
//
// "visible" and "selectable" mirror node flags 0 and 1 both ways. The material link is kept as
// the material's unique id (-1 for none) and made into a link by resolveLinks() after loading;
// clearing the link resets the id to -1.
//
// The record (class version 3): "clr" as four doubles (red, green, blue, alpha), "usecolor" and
// "usematerial" as bools, the material id as an int. Version 2 holds the colour only; version 1
// a 4x4 matrix (16 doubles, row by row), an int of legacy flags (2: visible, 4: selectable,
// 16: deletable) and the colour.

#include "framework/scene/document/iTransformGroup.h"

#include "korrin_export.h"

#include <osg/Array>
#include <osg/Vec4f>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <cstdint>
#include <string>
#include <vector>

class iMaterialGroup;

using iMaterialGroupObserver = osg::observer_ptr<iMaterialGroup>;

class KORRIN_EXPORT iGeometricGroup : public iTransformGroup {
    KORRIN_CLASS(iGeometricGroup, iTransformGroup, 3)

public:
    // Emitted by finalize with the step announced; the geometrics layer listens to it.
    sigslot::signal2<iGeometricGroup*, const std::string&> sigFinalize;
    // Emitted at the end of every updateGeometry call.
    sigslot::signal1<iGeometricGroup*> sigGeometryUpdated;

    KESTRUM_PROPERTY(bool, usecolor)
    KESTRUM_PROPERTY(osg::Vec4f, clr)
    KESTRUM_PROPERTY(bool, usematerial)
    KESTRUM_PROPERTY(iMaterialGroupObserver, material)
    KESTRUM_PROPERTY(bool, visible)
    KESTRUM_PROPERTY(bool, selectable)

public:
    // Opaque yellow, drawn with its colour, visible and selectable, no material.
    iGeometricGroup();
    // The transform part of the source, then fresh members, then the source's colour, switches,
    // link and flags through the setters; the renderers are not copied (the copy makes its own
    // at its first forced update).
    iGeometricGroup(const iGeometricGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Links the material whose unique id the record stored (when it exists and is a material).
    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    // The object's vertices, for the classes that have some (null here).
    virtual osg::Vec3Array* getVertices();
    virtual void setVertices(const osg::Vec3Array& vertices);

    const osg::Vec4f& getColor() const { return _color; }
    // Colour, shared colour array and "clr" at once; the drawables are marked dirty.
    void setColor(const osg::Vec4f& color);
    // One element, the colour: renderers give it to their drawables, so one write recolours all.
    osg::Vec4Array* getSharedColorArray() const { return _colorArray.get(); }
    // Unique id of the linked material, -1 for none.
    std::int32_t getMaterialUid() const { return _materialUid; }

    // Rebuilds when forced or while the async-update flag is set, then emits sigGeometryUpdated.
    void updateGeometry(bool force);
    void updateGeometryLater() { updateGeometry(false); }
    // Rebuilds at once (without sigGeometryUpdated).
    void forceGeometryUpdate();
    // Announces a step to the geometrics layer (sigFinalize, nothing while it is blocked).
    void finalize(const std::string& step);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

    void slotclrChanged(Kestrum* sender, osg::Vec4f color);
    void slotFlagsChanged(iNodeGroup* sender, std::bitset<32> oldFlags, std::bitset<32> newFlags);
    void slotvisibleChanged(Kestrum* sender, bool value);
    void slotselectableChanged(Kestrum* sender, bool value);
    void slotmaterialChanged(Kestrum* sender, iMaterialGroupObserver link);

protected:
    ~iGeometricGroup() override;

    // Colour, shared array, switches, texture mode and slots of a new object.
    void initialize() override;
    // Derived data of the object, before its renderers rebuild; nothing here.
    virtual void rebuildGeometry();

    // The next forced update puts the container back in place and takes the renderer classes
    // from the registry again.
    void invalidateRenderer() { _rendererValid = false; }
    void validateRenderer() { _rendererValid = true; }
    // Makes (or puts back) the renderer container as child 0; false when no renderer class is
    // registered for the object's class.
    bool initRendererContainer();
    void dirtyDrawables();
    const std::vector<osg::ref_ptr<osg::Node>>& getCachedRenderer() const { return _renderers; }

private:
    void registerProperties();
    void updateRendererCache();

    osg::Vec4f _color;
    osg::ref_ptr<osg::Vec4Array> _colorArray;
    bool _rendererValid = false;
    osg::ref_ptr<osg::Group> _rendererContainer;
    std::int32_t _materialUid = -1;
    std::vector<osg::ref_ptr<osg::Node>> _renderers;
};
