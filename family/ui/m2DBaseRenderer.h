#pragma once
// The base of the family's renderers that draw in the 2D section views: render mask 32. The
// model view shows them when its mask item "2D" (32) is on; the results tools switch that mask
// off.

#include "framework/scene/entities/iGeometryRenderer.h"
#include "family/model/mFerrowClass.h"

#include "ferrowui_export.h"

class FERROWUI_EXPORT m2DBaseRenderer : public iGeometryRenderer {
    FERROW_CLASS(m2DBaseRenderer, iGeometryRenderer, 1)

public:
    static constexpr int RenderMask = 32;

    m2DBaseRenderer();
    m2DBaseRenderer(const m2DBaseRenderer& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~m2DBaseRenderer() override;
};
