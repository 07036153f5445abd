/*
 * Draws a translucent square in a plane and turns a press on it into a drag within that plane. The
 * drawing is nested: a frame places the plane, a screen-scaled transform inside it keeps the size
 * in pixels, and the geode holds the quad. The frame is kept in _drawn, so removing that one node
 * removes the whole drawing. Plane and colour are only stored by their setters and reach the
 * screen with the next buildGeometry.
 */
#include "framework/cadsupport/gantor/iTranslate2DManipulator.h"

#include "framework/cadsupport/gantor/GantorSupport.h"
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/interaction/iTransformIA.h"

#include <osg/AutoTransform>
#include <osg/BlendFunc>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/PrimitiveSet>

KESTRUM_REGISTER(iTranslate2DManipulator)

iTranslate2DManipulator::iTranslate2DManipulator() = default;

iTranslate2DManipulator::iTranslate2DManipulator(const iTranslate2DManipulator& source,
                                                 const osg::CopyOp& copyop)
    : iBaseManipulator(source, copyop), _plane(source._plane), _planeColor(source._planeColor) {}

iTranslate2DManipulator::~iTranslate2DManipulator() = default;

void iTranslate2DManipulator::clearGeometry() {
    if (_drawn)
        removeChild(_drawn.get());
    _drawn = nullptr;
}

void iTranslate2DManipulator::buildGeometry() {
    clearGeometry();
    osg::ref_ptr<osg::Geometry> square = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back({0, 0, 0});
    vertices->push_back({30, 0, 0});
    vertices->push_back({30, 30, 0});
    vertices->push_back({0, 30, 0});
    square->setVertexArray(vertices.get());
    // The primitive set copies these indices, so the array may end with this method.
    const GLubyte indices[] = {0, 1, 2, 3};
    square->addPrimitiveSet(new osg::DrawElementsUByte(osg::PrimitiveSet::QUADS, 4, indices));
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    normals->push_back({0, 0, 1});
    // The quad is the only primitive set, so one normal serves all four corners.
    square->setNormalArray(normals.get(), osg::Array::BIND_PER_PRIMITIVE_SET);
    osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array;
    colors->push_back(_planeColor);
    square->setColorArray(colors.get(), osg::Array::BIND_OVERALL);

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(square.get());
    // Blended after the opaque scene, so that the object under the square shows through.
    osg::StateSet* blended = geode->getOrCreateStateSet();
    // This call also switches GL_BLEND on; setting the attribute alone would not enable blending.
    blended->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
                                  osg::StateAttribute::ON);
    blended->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);

    osg::ref_ptr<osg::AutoTransform> transform = gantor::screenScaled();
    transform->addChild(geode.get());

    // Local x to right, local y to the normal, local z to up: the square spans right and normal.
    osg::ref_ptr<iTransformGroup> frame = new iTransformGroup;
    // For the YZ square (right Y, up X, normal Z) the far corner (30, 30, 0) becomes 30 along Y
    // and 30 along Z, that is (0, 30, 30).
    frame->setCoordinateSystem(_plane);
    // PROTECTED keeps a state set further up from forcing lighting back on with OVERRIDE, so the
    // square shows its plain colour.
    frame->getOrCreateStateSet()->setMode(GL_LIGHTING,
                                          osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    frame->addChild(transform.get());
    addChild(frame.get());
    _drawn = frame;
}

iInteractor* iTranslate2DManipulator::execute(const iIAPoint& point, unsigned int keyModifiers) {
    auto* tool = new iTranslate2DIA;
    tool->setGeometricsLayer(getGeometricsLayer());
    tool->setKeyModifiers(keyModifiers);
    // The up direction is passed as the plane's normal because the square spans the other two.
    // Passing getNormal() would drag in a plane that stands upright on the drawn square.
    tool->setPlane(_plane.getOrigin(), _plane.getUp());
    tool->setAllowConstructionLines(false);
    return gantor::startDrag(tool, point);
}
