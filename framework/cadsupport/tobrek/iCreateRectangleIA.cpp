/*
 * Builds a rectangle from two clicks on the working plane. The first release() creates it without
 * size and hangs it in the preview group, move() then resizes it through spanTo(), and end() hands
 * it over to the geometrics layer. These methods share _rectangle, and a null there means that
 * nothing is previewed or committed.
 */
#include "framework/cadsupport/tobrek/iCreateRectangleIA.h"

#include "framework/cadsupport/tobrek/iRectangleGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "translation/LingweText.h"

#include <osg/Group>

#include <algorithm>
#include <cmath>

iCreateRectangleIA::iCreateRectangleIA() {
    using lingwe::tr8;
    setNumSteps(2);
    addStep(tr8("Cliccare col pulsante sinistro per definire l'origine"), IaPoint3D);
    addStep(tr8("Cliccare col pulsante sinistro per definire il secondo punto"), IaPoint3D);
    addStep(tr8("Rettangolo creato"), IaPoint3D);
    setContinuos(false);
}

iCreateRectangleIA::iCreateRectangleIA(const iCreateRectangleIA& other)
    : iInteractor(other), _firstCorner(other._firstCorner), _rectangle(other._rectangle) {}

iCreateRectangleIA& iCreateRectangleIA::operator=(const iCreateRectangleIA& other) {
    if (this != &other) {
        _firstCorner = other._firstCorner;
        _rectangle = other._rectangle;
    }
    return *this;
}

iCreateRectangleIA::~iCreateRectangleIA() = default;

void iCreateRectangleIA::spanTo(const osg::Vec3f& corner) {
    const osg::Vec3f d = corner - _firstCorner;
    // The first click need not be the lower left one: clicks at (5, 2) and (1, 6) give d = (-4,
    // 4), so the origin becomes (1, 2) with base 4 and height 4.
    const osg::Vec3f origin(std::min(_firstCorner.x(), corner.x()), std::min(_firstCorner.y(), corner.y()),
                            _firstCorner.z());
    _rectangle->setMatrix(osg::Matrixd::translate(osg::Vec3d(origin)));
    _rectangle->set_base(double(std::fabs(d.x())));
    _rectangle->set_height(double(std::fabs(d.y())));
}

bool iCreateRectangleIA::release(const iIAPoint& p) {
    iInteractor::release(p);
    // Tested after the base call has handled the click, so step 1 stands for the first corner just
    // placed.
    if (getCurrentStep() == 1) {
        _firstCorner = p.getLocalPos();
        _rectangle = new iRectangleGroup;
        _rectangle->set_base(0.0);
        _rectangle->set_height(0.0);
        if (osg::Group* preview = getILayer())
            preview->addChild(_rectangle.get());
        _rectangle->setMatrix(osg::Matrixd::translate(osg::Vec3d(_firstCorner)));
        _rectangle->updateGeometry(false);
    }
    return true;
}

bool iCreateRectangleIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    if (_rectangle && getCurrentStep() == 1)
        spanTo(p.getLocalPos());
    return true;
}

void iCreateRectangleIA::goBack() {
    // Comes before the base call, which may change the step this test reads.
    if (_rectangle && getCurrentStep() == 1)
        if (osg::Group* preview = getILayer())
            preview->removeChild(_rectangle.get());
    iInteractor::goBack();
}

void iCreateRectangleIA::end() {
    iInteractor::end();
    // Keeps the rectangle alive once the preview group and _rectangle have let go of it.
    osg::ref_ptr<iRectangleGroup> rectangle = _rectangle;
    if (!rectangle)
        return;
    // Stored before the layer changes; the return above leaves no undo step when there is no
    // rectangle.
    storeForUndo(getClassAlias());
    if (iGeometricsLayer* layer = getGeometricsLayer())
        layer->addObject(rectangle.get(), true);
    if (osg::Group* preview = getILayer())
        preview->removeChild(rectangle.get());
    // OSG multiplies row vectors, so the placement on the working plane applies first and the
    // plane's own transform second.
    rectangle->setWorldMatrix(rectangle->getMatrix() * getLocalToWorldMatrix());
    _rectangle = nullptr;
}

// ---- iCreateRectangleIAControlBarItem -----------------------------------------------------------

iCreateRectangleIAControlBarItem::iCreateRectangleIAControlBarItem() = default;

iCreateRectangleIAControlBarItem::~iCreateRectangleIAControlBarItem() = default;
