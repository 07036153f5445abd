/*
 * Shows a file reference by adding the referenced node itself, not a copy, as a child of the
 * renderer. Nothing is added when the object is no file reference or its node is missing or has no
 * children.
 */
#include "framework/scene/entities/iFileReferenceGroupRenderer.h"

#include "framework/scene/document/iFileReferenceGroup.h"

KORRIN_REGISTER(iFileReferenceGroupRenderer)

iFileReferenceGroupRenderer::iFileReferenceGroupRenderer() = default;

iFileReferenceGroupRenderer::iFileReferenceGroupRenderer(const iFileReferenceGroupRenderer& source,
                                                         const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {}

iFileReferenceGroupRenderer::~iFileReferenceGroupRenderer() = default;

void iFileReferenceGroupRenderer::rebuildGeometry(iGeometricGroup* object) {
    iFileReferenceGroup* reference = dynamic_cast<iFileReferenceGroup*>(object);
    if (!reference)
        return;
    iTransformGroup* referenced = reference->getReferencedNode();
    if (!referenced || referenced->getNumChildren() == 0)
        return;
    // The first child alone decides: if it is a geometric group, the referenced node is not added
    // here.
    if (dynamic_cast<iGeometricGroup*>(referenced->getChild(0)))
        return;
    addChild(referenced);
}
