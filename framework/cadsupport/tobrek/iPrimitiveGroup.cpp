/*
 * Forwards construction and copying to iGeometricGroup, adding no steps of its own here.
 */
#include "framework/cadsupport/tobrek/iPrimitiveGroup.h"

iPrimitiveGroup::iPrimitiveGroup() = default;

iPrimitiveGroup::iPrimitiveGroup(const iPrimitiveGroup& source, const osg::CopyOp& copyop)
    : iGeometricGroup(source, copyop) {}

iPrimitiveGroup::~iPrimitiveGroup() = default;
