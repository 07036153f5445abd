#pragma once
// The renderer of file references: it draws the scene imported from the referenced file when
// that scene is plain geometry. A scene whose first node is a geometric document object joins
// the geometrics layer instead (its objects draw themselves), so the renderer stays empty then,
// and also when the reference holds no imported scene.

#include "framework/scene/entities/iGeometryRenderer.h"

#include "korrin_export.h"

class KORRIN_EXPORT iFileReferenceGroupRenderer : public iGeometryRenderer {
    KORRIN_CLASS(iFileReferenceGroupRenderer, iGeometryRenderer, 1)

public:
    iFileReferenceGroupRenderer();
    iFileReferenceGroupRenderer(const iFileReferenceGroupRenderer& source,
                                const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~iFileReferenceGroupRenderer() override;

    void rebuildGeometry(iGeometricGroup* object) override;
};
