/*
 * Adds no state to iGeometricGroup, so the copy constructor only passes its arguments on.
 */
#include "platform/ferrow/mCenterGridGroup.h"

mCenterGridGroup::mCenterGridGroup() = default;

mCenterGridGroup::mCenterGridGroup(const mCenterGridGroup& source, const osg::CopyOp& copyop)
    : iGeometricGroup(source, copyop) {}

mCenterGridGroup::~mCenterGridGroup() = default;
