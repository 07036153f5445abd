/*
 * Two macros generate the classes the tests need: R_RENDERER makes renderers whose protected steps
 * are opened to the tests, and R_SHAPE makes bare object classes. When an object asks such a
 * renderer to rebuild, the renderer writes its class name to one shared log and hangs a box below
 * itself. Tests then compare three traces: the log for the order of rebuilds, the counter live for
 * creation and destruction, and the placedRenderer helpers for what really hangs under the object.
 * The log and the counters are global state that nothing here resets, so a test has to clear them
 * or compare with earlier values.
 */
#pragma once
// Small object and renderer classes for the renderer registry's tests. Renderers count the
// instances alive and log their rebuilds as "<renderer class>"; rMaskRenderer<M> has render
// mask M. Each test registers its renderers for object classes of its own, because
// registrations last for the process.

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricEntity.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"

#include <osg/Geode>
#include <osg/ShapeDrawable>

#include <string>
#include <vector>

// An inline function with a static local gives one log for the whole test program, even when
// several source files include this header. The reference lets a test clear the log as well as
// read it.
inline std::vector<std::string>& rendererLog() {
    static std::vector<std::string> log;
    return log;
}

// A renderer with a priority and a mask, that adds one box geode per rebuild and hands out one
// entity group with one point entity named by its class in the point's x (the class's number).
#define R_RENDERER(Name, Parent, Priority, Mask, Number)                                                     \
    class Name : public Parent {                                                                             \
        KORRIN_CLASS(Name, Parent, 1)                                                                        \
                                                                                                             \
    public:                                                                                                  \
        Name() {                                                                                             \
            ++live;                                                                                          \
            setPriority(Priority);                                                                           \
            setRenderMask(Mask);                                                                             \
        }                                                                                                    \
        Name(const Name& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)                      \
            : Parent(source, copyop) {                                                                       \
            ++live;                                                                                          \
        }                                                                                                    \
        static inline int live = 0;                                                                          \
        using iGeometryRenderer::applyRenderMask;                                                            \
        using iGeometryRenderer::getCylinderEntities;                                                        \
        using iGeometryRenderer::getExtrudedPolygonEntities;                                                 \
        using iGeometryRenderer::getGeometryGroup;                                                           \
        using iGeometryRenderer::getRenderMask;                                                              \
        using iGeometryRenderer::setGeometryGroup;                                                           \
        using iGeometryRenderer::setRenderMask;                                                              \
        using iGeometryRenderer::dirtyDisplayList;                                                           \
        bool getGeometricEntities(std::vector<iEntityGroup>& out) override {                                 \
            iEntityGroup group;                                                                              \
            group.pushEntity(new iPointEntity(osg::Vec3f(Number, 0.f, 0.f)));                              \
            out.push_back(group);                                                                            \
            return true;                                                                                     \
        }                                                                                                    \
                                                                                                             \
    protected:                                                                                               \
        ~Name() override {                                                                                   \
            --live;                                                                                          \
        }                                                                                                    \
        void rebuildGeometry(iGeometricGroup*) override {                                                    \
            rendererLog().push_back(#Name);                                                                  \
            osg::ref_ptr<osg::Geode> geode = new osg::Geode;                                                 \
            geode->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3(0.f, 0.f, 0.f), 1.f)));         \
            addChild(geode.get());                                                                           \
        }                                                                                                    \
    };

// The numbers 1 to 9 come back as the x of each renderer's point entity, so a result tells which
// renderer gave it. Pairs with equal priority, such as rFirst0 and rSecond0 at 0, leave the order
// to the registration, while rHigh at 7 stands apart. The masks 1, 2 and 4 are single bits, so
// each can be enabled alone. rDerived runs the rPlain constructor first: one rDerived raises live
// in both classes, but its rebuild replaces the parent's and logs only "rDerived". A rebuild adds
// a box and removes nothing, so two rebuilds without clearing the children leave two boxes.
R_RENDERER(rPlain, iGeometryRenderer, -1, 1, 1)
R_RENDERER(rSecond, iGeometryRenderer, -1, 1, 2)
R_RENDERER(rDerived, rPlain, -1, 1, 3)
R_RENDERER(rFirst0, iGeometryRenderer, 0, 1, 4)
R_RENDERER(rSecond0, iGeometryRenderer, 0, 1, 5)
R_RENDERER(rHigh, iGeometryRenderer, 7, 1, 6)
R_RENDERER(rMask1, iGeometryRenderer, -1, 1, 7)
R_RENDERER(rMask2, iGeometryRenderer, -1, 2, 8)
R_RENDERER(rMask4, iGeometryRenderer, -1, 4, 9)

#define R_SHAPE(Name, Parent)                                                                                \
    class Name : public Parent {                                                                             \
        KORRIN_CLASS(Name, Parent, 1)                                                                        \
                                                                                                             \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        Name(const Name& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)                      \
            : Parent(source, copyop) {}                                                                      \
                                                                                                             \
    protected:                                                                                               \
        ~Name() override = default;                                                                          \
    };

// The renderers placed under an object, in child order.
inline std::vector<std::string> placedRenderers(osg::Group* object) {
    std::vector<std::string> names;
    // An object without children gives an empty list, the same answer as for a first child that is
    // no group or has another name.
    if (object->getNumChildren() == 0)
        return names;
    osg::Group* container = object->getChild(0)->asGroup();
    // The container's name is spelled out here, so the helper returns an empty list if the object
    // names its container differently. Children are listed by class name without a check that they
    // are renderers.
    if (container && container->getName() == "__#iGeometricRendererNodes#__")
        for (unsigned int i = 0; i < container->getNumChildren(); ++i)
            names.push_back(container->getChild(i)->className());
    return names;
}

// Finds the first placed renderer whose class is exactly R, or null. The container's name is not
// checked here, unlike in placedRenderers(). The pointer is not counted: the container owns the
// renderer, so hold it in an osg::ref_ptr if it must outlive a change of the container's children.
template <class R> R* placedRenderer(osg::Group* object) {
    if (object->getNumChildren() == 0 || !object->getChild(0)->asGroup())
        return nullptr;
    osg::Group* container = object->getChild(0)->asGroup();
    // The cast alone would also accept subclasses. Asked for rPlain with an rDerived placed first,
    // the cast succeeds but the names differ, so the search goes on to a real rPlain. Making a
    // std::string compares the text and not the addresses of two literals.
    for (unsigned int i = 0; i < container->getNumChildren(); ++i)
        if (R* r = dynamic_cast<R*>(container->getChild(i)))
            if (std::string(r->className()) == R::staticClassName())
                return r;
    return nullptr;
}
