/*
 * Supplies the constructors and destructors of four renderer nodes that add no behaviour in their
 * bodies. Copying goes up one class at a time: a spring renderer hands source and copy flags to
 * its constraint renderer, which passes them to the 2D or 3D base.
 */
#include "plugins/Bevrin/pConstraintRenderers.h"

pConstraintGroup2DRenderer::pConstraintGroup2DRenderer() = default;
// The class declares no fields of its own, so forwarding to the base is enough; a field added
// later must be copied here too.
pConstraintGroup2DRenderer::pConstraintGroup2DRenderer(const pConstraintGroup2DRenderer& source,
                                                       const osg::CopyOp& copyop)
    : m2DBaseRenderer(source, copyop) {}
pConstraintGroup2DRenderer::~pConstraintGroup2DRenderer() = default;

pConstraintGroup3DRenderer::pConstraintGroup3DRenderer() = default;
pConstraintGroup3DRenderer::pConstraintGroup3DRenderer(const pConstraintGroup3DRenderer& source,
                                                       const osg::CopyOp& copyop)
    : m3DBaseRenderer(source, copyop) {}
pConstraintGroup3DRenderer::~pConstraintGroup3DRenderer() = default;

pSpringGroup2DRenderer::pSpringGroup2DRenderer() = default;
pSpringGroup2DRenderer::pSpringGroup2DRenderer(const pSpringGroup2DRenderer& source, const osg::CopyOp& copyop)
    : pConstraintGroup2DRenderer(source, copyop) {}
pSpringGroup2DRenderer::~pSpringGroup2DRenderer() = default;

pSpringGroup3DRenderer::pSpringGroup3DRenderer() = default;
pSpringGroup3DRenderer::pSpringGroup3DRenderer(const pSpringGroup3DRenderer& source, const osg::CopyOp& copyop)
    : pConstraintGroup3DRenderer(source, copyop) {}
pSpringGroup3DRenderer::~pSpringGroup3DRenderer() = default;
