/*
 * Places a point object with a single click. start() puts a preview point into the tool's group,
 * move() carries it along in working-plane coordinates, and end() takes it out and adds it to the
 * geometrics layer at its world position. Each end() gives up the preview point, so start() has to
 * run again before another can be placed.
 */
#include "framework/cadsupport/tobrek/iCreatePointIA.h"

#include "framework/cadsupport/tobrek/iPointGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "translation/LingweText.h"

#include <osg/Group>

iCreatePointIA::iCreatePointIA() {
    using lingwe::tr8;
    setNumSteps(1);
    addStep(tr8("Cliccare col pulsante sinistro per creare il punto"), IaPoint3D);
    addStep(tr8("Punto creato"), IaPoint3D);
    setContinuos(true);
}

iCreatePointIA::iCreatePointIA(const iCreatePointIA& other) : iInteractor(other), _point(other._point) {}

iCreatePointIA& iCreatePointIA::operator=(const iCreatePointIA& other) {
    if (this != &other)
        _point = other._point;
    return *this;
}

iCreatePointIA::~iCreatePointIA() = default;

void iCreatePointIA::start() {
    iInteractor::start();
    // A point still waiting is reused, so a repeated start does not put a second one into the
    // preview group.
    if (_point)
        return;
    _point = new iPointGroup;
    if (osg::Group* preview = getILayer())
        preview->addChild(_point.get());
    _point->updateGeometry(false);
}

bool iCreatePointIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    if (_point)
        _point->setPosition(p.getLocalPos());
    return true;
}

bool iCreatePointIA::release(const iIAPoint& p) {
    iInteractor::release(p);
    return true;
}

void iCreatePointIA::end() {
    iInteractor::end();
    osg::ref_ptr<iPointGroup> point = _point;
    // Cleared at once so that the next start() makes a fresh point; the local reference keeps this
    // one alive.
    _point = nullptr;
    if (!point)
        return;
    storeForUndo(getClassAlias());
    if (osg::Group* preview = getILayer())
        preview->removeChild(point.get());
    if (iGeometricsLayer* layer = getGeometricsLayer()) {
        layer->addObject(point.get(), true);
        // The preview position was relative to the working plane, while the layer's point needs
        // the world position.
        point->setPosition(getCurrentPos().getGlobalPos());
    }
}

// ---- iCreatePointIAControlBarItem ---------------------------------------------------------------

iCreatePointIAControlBarItem::iCreatePointIAControlBarItem() = default;

iCreatePointIAControlBarItem::~iCreatePointIAControlBarItem() = default;
