#pragma once
// The base of the family's grids of failure-circle centres (the objects that a calculation's
// "centergrid" links): a rectangular grid of nxsteps by nysteps cells of side step, whose
// origin (its lowest, leftmost centre) is given relative to the top point of the retaining
// structure, in metres. Registry properties (category "Generici"), get_/set_ of the same name:
//   "orig"    osg::Vec2d, the origin                     ((0, 1) for a new grid)
//   "step"    double, the spacing of the centres, m      (1.0)
//   "nxsteps" int, the number of steps along x           (10)
//   "nysteps" int, the number of steps along y           (10)
//
// The record (class version 2; version 1 was empty): orig x, orig y and step as doubles, then
// nxsteps and nysteps as int32. A version 1 record keeps the defaults.

#include "framework/scene/document/iGeometricGroup.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

#include <osg/Vec2d>

class FERROW_EXPORT mCenterGridGroup : public iGeometricGroup {
    FERROW_CLASS(mCenterGridGroup, iGeometricGroup, 2)
    KESTRUM_PROPERTY(osg::Vec2d, orig)
    KESTRUM_PROPERTY(double, step)
    KESTRUM_PROPERTY(int, nxsteps)
    KESTRUM_PROPERTY(int, nysteps)

public:
    mCenterGridGroup();
    mCenterGridGroup(const mCenterGridGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCenterGridGroup() override;

private:
    void registerProperties();
};
