#pragma once
// Test classes for geometric objects and their renderers. Every call of interest is written to
// one log, as "<what>:<name>", so that tests compare what happened, in order, as a list; the
// log outlives the objects, so a test can also tell that a destroyed object was never touched.
//
// Renderers (registered for the object classes by the tests that use them):
//   tRenderer    priority -1, mask 1     tRendererB    priority -1, mask 1
//   tPriority5   priority 5, mask 1      tAppended     priority -1, mask 1
//   tMask2       mask 2                  tMask4        mask 4      tMask0    mask 0
// Each rebuild logs "rebuild:<renderer class>" and adds a geode with a 2 x 2 x 2 box centred on
// the origin; the update signal before it logs "update:<renderer class>".
// Objects: tShape and tShapeChild (derived from tShape) log "object:<name>" when their own
// rebuildGeometry() runs, then call onRebuild when it is set.

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"

#include <osg/Geode>
#include <osg/ShapeDrawable>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

inline std::vector<std::string>& geomLog() {
    static std::vector<std::string> log;
    return log;
}

inline std::size_t logCount(const std::string& entry) {
    return std::size_t(std::count(geomLog().begin(), geomLog().end(), entry));
}

#define T_RENDERER(Name, Priority, Mask)                                                                     \
    class Name : public iGeometryRenderer {                                                                  \
        KORRIN_CLASS(Name, iGeometryRenderer, 1)                                                             \
                                                                                                             \
    public:                                                                                                  \
        Name() {                                                                                             \
            setPriority(Priority);                                                                           \
            setRenderMask(Mask);                                                                             \
            sigUpdate.connect(this, &Name::onUpdate);                                                        \
        }                                                                                                    \
        Name(const Name& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)                      \
            : iGeometryRenderer(source, copyop) {}                                                           \
        using iGeometryRenderer::getGeometryGroup;                                                           \
        using iGeometryRenderer::getRenderMask;                                                              \
                                                                                                             \
    protected:                                                                                               \
        ~Name() override = default;                                                                          \
        void onUpdate(iGeometricGroup* object) {                                                             \
            geomLog().push_back(std::string("update:") + #Name +                                             \
                                (getGeometryGroup() == object ? "" : ":wrong target"));                      \
        }                                                                                                    \
        void rebuildGeometry(iGeometricGroup*) override {                                                    \
            geomLog().push_back(std::string("rebuild:") + #Name);                                            \
            osg::ref_ptr<osg::Geode> geode = new osg::Geode;                                                 \
            geode->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3(0.f, 0.f, 0.f), 2.f)));         \
            addChild(geode.get());                                                                           \
        }                                                                                                    \
    };

T_RENDERER(tRenderer, -1, 1)
T_RENDERER(tRendererB, -1, 1)
T_RENDERER(tPriority5, 5, 1)
T_RENDERER(tAppended, -1, 1)
T_RENDERER(tMask2, -1, 2)
T_RENDERER(tMask4, -1, 4)
T_RENDERER(tMask0, -1, 0)

class tShape : public iGeometricGroup {
    KORRIN_CLASS(tShape, iGeometricGroup, 1)

public:
    tShape() = default;
    tShape(const tShape& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iGeometricGroup(source, copyop) {}

    using iGeometricGroup::getCachedRenderer;
    using iGeometricGroup::invalidateRenderer;

    std::function<void()> onRebuild;

protected:
    ~tShape() override = default;
    void rebuildGeometry() override {
        geomLog().push_back("object:" + get_name());
        if (onRebuild)
            onRebuild();
    }
};

class tShapeChild : public tShape {
    KORRIN_CLASS(tShapeChild, tShape, 1)

public:
    tShapeChild() = default;
    tShapeChild(const tShapeChild& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : tShape(source, copyop) {}

protected:
    ~tShapeChild() override = default;
};

// An object class of its own for each test that registers renderers, so that registrations (which
// last for the process) do not meet.
#define T_SHAPE_CLASS(Name)                                                                                  \
    class Name : public tShape {                                                                             \
        KORRIN_CLASS(Name, tShape, 1)                                                                        \
                                                                                                             \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        Name(const Name& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)                      \
            : tShape(source, copyop) {}                                                                      \
                                                                                                             \
    protected:                                                                                               \
        ~Name() override = default;                                                                          \
    };

T_SHAPE_CLASS(tPlacedShape)
T_SHAPE_CLASS(tMaskedShape)
T_SHAPE_CLASS(tLateShape)
T_SHAPE_CLASS(tBoxShape)
T_SHAPE_CLASS(tRegisteredShape)

class tRegisteredChild : public tRegisteredShape {
    KORRIN_CLASS(tRegisteredChild, tRegisteredShape, 1)

public:
    tRegisteredChild() = default;
    tRegisteredChild(const tRegisteredChild& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : tRegisteredShape(source, copyop) {}

protected:
    ~tRegisteredChild() override = default;
};

// Registers the renderer class for the object class (once per process; a second call is refused
// and changes nothing).
inline void useRenderer(const char* objectClass, const char* rendererClass) {
    iGeometryRendererManager::registerGeometricRenderer(objectClass, rendererClass, 1);
}

// The renderer container of an object (its child 0), or null.
inline osg::Group* rendererContainer(osg::Group* object) {
    if (!object || object->getNumChildren() == 0)
        return nullptr;
    osg::Group* container = object->getChild(0)->asGroup();
    return container && container->getName() == "__#iGeometricRendererNodes#__" ? container : nullptr;
}

// Class names of the renderers in the container, in child order.
inline std::vector<std::string> rendererOrder(osg::Group* object) {
    std::vector<std::string> names;
    if (osg::Group* container = rendererContainer(object))
        for (unsigned int i = 0; i < container->getNumChildren(); ++i)
            names.push_back(container->getChild(i)->className());
    return names;
}
