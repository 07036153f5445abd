#pragma once
// A layer of working grids. It offers "iGridGroup" as the class its objects are made of and adds
// nothing else to the geometrics layer.

#include "korrin_export.h"

#include "framework/scene/document/iGeometricsLayer.h"

class KORRIN_EXPORT iGridsLayer : public iGeometricsLayer {
    KORRIN_CLASS(iGridsLayer, iGeometricsLayer, 1)

public:
    iGridsLayer();
    iGridsLayer(const iGridsLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

protected:
    ~iGridsLayer() override;
};
