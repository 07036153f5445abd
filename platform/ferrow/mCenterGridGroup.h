#pragma once
// The base of the family's grids of failure-circle centres (the objects that a calculation's
// "centergrid" links). A geometric object that stores nothing of its own yet: its record
// (class version 1) is empty.

#include "framework/scene/document/iGeometricGroup.h"
#include "platform/ferrow/mFerrowClass.h"

#include "ferrow_export.h"

class FERROW_EXPORT mCenterGridGroup : public iGeometricGroup {
    FERROW_CLASS(mCenterGridGroup, iGeometricGroup, 1)

public:
    mCenterGridGroup();
    mCenterGridGroup(const mCenterGridGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mCenterGridGroup() override;
};
