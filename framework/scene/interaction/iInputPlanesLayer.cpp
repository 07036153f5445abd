/*
 * Registers the input plane's class name as instantiable in the layer; the default and copy
 * constructors each make the call, on top of the node layer.
 */
#include "framework/scene/interaction/iInputPlanesLayer.h"

#include "framework/scene/interaction/iInputPlane.h"

KORRIN_REGISTER(iInputPlanesLayer)

iInputPlanesLayer::iInputPlanesLayer() {
    registerInstantiableClass(iInputPlane::staticClassName());
}

iInputPlanesLayer::iInputPlanesLayer(const iInputPlanesLayer& source, const osg::CopyOp& copyop)
    : iNodeLayer(source, copyop) {
    registerInstantiableClass(iInputPlane::staticClassName());
}

iInputPlanesLayer::~iInputPlanesLayer() = default;
