#pragma once
// The base of the family's materials (the objects of the layer "mMaterialsLayer"). It stores
// nothing of its own yet: its record (class version 1) is empty.

#include "framework/scene/document/iNodeGroup.h"
#include "platform/ferrow/mFerrowClass.h"

#include "ferrow_export.h"

class FERROW_EXPORT mMaterialGroup : public iNodeGroup {
    FERROW_CLASS(mMaterialGroup, iNodeGroup, 1)

public:
    mMaterialGroup();
    mMaterialGroup(const mMaterialGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mMaterialGroup() override;
};
