#pragma once
// A layer of working planes. It offers "iInputPlane" as the class its objects are made of and
// adds nothing else to the node layer. Nothing registers it with the layers manager; it is
// available by class name.

#include "korrin_export.h"

#include "framework/scene/document/iNodeLayer.h"

class KORRIN_EXPORT iInputPlanesLayer : public iNodeLayer {
    KORRIN_CLASS(iInputPlanesLayer, iNodeLayer, 1)

public:
    iInputPlanesLayer();
    iInputPlanesLayer(const iInputPlanesLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

protected:
    ~iInputPlanesLayer() override;
};
