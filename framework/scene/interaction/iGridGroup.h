#pragma once
// The working grid a viewer shows in its view layer, laid on the viewer's input plane. Only the
// class is here: the viewer keeps, shows and places a grid through it; its properties, drawing,
// record and registration come with the working grids.

#include "framework/scene/document/iGeometricGroup.h"

#include "korrin_export.h"

class KORRIN_EXPORT iGridGroup : public iGeometricGroup {
public:
    iGridGroup() = default;
    iGridGroup(const iGridGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iGeometricGroup(source, copyop) {}

protected:
    ~iGridGroup() override = default;
};
