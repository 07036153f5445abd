/*
 * Gives a renderer its view by setting the class's mask in the default constructor; the copy
 * constructors set none and leave that state to iGeometryRenderer's copying.
 */
#include "family/ui/m2DBaseRenderer.h"
#include "family/ui/m3DBaseRenderer.h"

m3DBaseRenderer::m3DBaseRenderer() {
    setRenderMask(RenderMask);
}

m3DBaseRenderer::m3DBaseRenderer(const m3DBaseRenderer& source, const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {}

m3DBaseRenderer::~m3DBaseRenderer() = default;

m2DBaseRenderer::m2DBaseRenderer() {
    setRenderMask(RenderMask);
}

m2DBaseRenderer::m2DBaseRenderer(const m2DBaseRenderer& source, const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {}

m2DBaseRenderer::~m2DBaseRenderer() = default;
