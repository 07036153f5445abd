#pragma once
// The base of the family's renderers that draw in 3D views: render mask 8. The model view
// shows them when its mask item "3D" (8) is on; the results tools switch that mask off.

#include "framework/scene/entities/iGeometryRenderer.h"
#include "family/model/mFerrowClass.h"

#include "ferrowui_export.h"

class FERROWUI_EXPORT m3DBaseRenderer : public iGeometryRenderer {
    FERROW_CLASS(m3DBaseRenderer, iGeometryRenderer, 1)

public:
    static constexpr int RenderMask = 8;

    m3DBaseRenderer();
    m3DBaseRenderer(const m3DBaseRenderer& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~m3DBaseRenderer() override;
};
