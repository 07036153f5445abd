/*
 * Draws an arrow along an axis and turns a press on it into a drag along that axis. buildGeometry
 * makes shaft and tip in pixel units under one screen-scaled transform and keeps that transform in
 * _drawn, which is how clearGeometry finds it again. The setters only store values, so a new axis
 * or colour shows after the next buildGeometry, while execute reads the axis at the moment of the
 * press.
 */
#include "framework/cadsupport/gantor/iTranslate1DManipulator.h"

#include "framework/cadsupport/gantor/GantorSupport.h"
#include "framework/scene/interaction/iTransformIA.h"

#include <osg/AutoTransform>
#include <osg/Geode>
#include <osg/Quat>
#include <osg/Shape>
#include <osg/ShapeDrawable>

KESTRUM_REGISTER(iTranslate1DManipulator)

iTranslate1DManipulator::iTranslate1DManipulator() = default;

// _drawn stays null in the copy, so its clearGeometry takes away only what the copy itself has
// built.
iTranslate1DManipulator::iTranslate1DManipulator(const iTranslate1DManipulator& source,
                                                 const osg::CopyOp& copyop)
    : iBaseManipulator(source, copyop), _axis(source._axis), _axisColor(source._axisColor) {}

iTranslate1DManipulator::~iTranslate1DManipulator() = default;

void iTranslate1DManipulator::clearGeometry() {
    if (_drawn)
        removeChild(_drawn.get());
    _drawn = nullptr;
}

void iTranslate1DManipulator::buildGeometry() {
    clearGeometry();
    osg::Vec3f direction = _axis;
    // normalize returns the length from before the call, so 0 means a zero axis. The old arrow is
    // already gone by then and none replaces it.
    if (direction.normalize() == 0.f)
        return;
    // The shapes' own length runs along their z axis; the cone's tip at +z.
    osg::Quat along;
    along.makeRotate(osg::Vec3f(0, 0, 1), direction);

    // A cylinder is placed by its middle: centre 25 and height 50 make the shaft run from 0 to 50.
    osg::ref_ptr<osg::Cylinder> shaft = new osg::Cylinder(direction * 25.f, 2.f, 50.f);
    shaft->setRotation(along);
    osg::ref_ptr<osg::ShapeDrawable> shaftDrawable = new osg::ShapeDrawable(shaft.get());
    shaftDrawable->setColor(_axisColor);

    // A cone's centre lies a quarter of its height above its base, so the tip runs from 45.5 to
    // 63.5 along the axis and overlaps the end of the shaft.
    osg::ref_ptr<osg::Cone> tip = new osg::Cone(direction * 50.f, 6.f, 18.f);
    tip->setRotation(along);
    osg::ref_ptr<osg::ShapeDrawable> tipDrawable = new osg::ShapeDrawable(tip.get());
    tipDrawable->setColor(osg::Vec4f(0.5f, 0.5f, 0.f, 1.f));

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(shaftDrawable.get());
    geode->addDrawable(tipDrawable.get());

    osg::ref_ptr<osg::AutoTransform> transform = gantor::screenScaled();
    // The screen scale also stretches the normals; rescaling them keeps the arrow's lighting the
    // same at every zoom.
    transform->getOrCreateStateSet()->setMode(GL_RESCALE_NORMAL, osg::StateAttribute::ON);
    transform->addChild(geode.get());
    addChild(transform.get());
    _drawn = transform;
}

// The tool must be fully set up before startDrag, which pushes, starts and feeds it in one go.
// startDrag also takes over the tool, so it must not be touched here when null comes back.
iInteractor* iTranslate1DManipulator::execute(const iIAPoint& point, unsigned int keyModifiers) {
    auto* tool = new iTranslate1DIA;
    tool->setGeometricsLayer(getGeometricsLayer());
    tool->setKeyModifiers(keyModifiers);
    tool->setOrigin(osg::Vec3f(0, 0, 0));
    tool->setDirection(_axis);
    tool->setAllowConstructionLines(false);
    return gantor::startDrag(tool, point);
}
