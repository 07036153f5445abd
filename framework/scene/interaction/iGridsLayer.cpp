/*
 * Registers the grid group's class name as instantiable in the layer; the default and copy
 * constructors each do this for themselves.
 */
#include "framework/scene/interaction/iGridsLayer.h"

#include "framework/scene/interaction/iGridGroup.h"

KORRIN_REGISTER(iGridsLayer)

iGridsLayer::iGridsLayer() {
    registerInstantiableClass(iGridGroup::staticClassName());
}

iGridsLayer::iGridsLayer(const iGridsLayer& source, const osg::CopyOp& copyop) : iGeometricsLayer(source, copyop) {
    registerInstantiableClass(iGridGroup::staticClassName());
}

iGridsLayer::~iGridsLayer() = default;
