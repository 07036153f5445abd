/*
 * Materials are constructed, copied and destroyed wholly through iNodeGroup, with no work added.
 */
#include "platform/ferrow/mMaterialGroup.h"

mMaterialGroup::mMaterialGroup() = default;

mMaterialGroup::mMaterialGroup(const mMaterialGroup& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop) {}

mMaterialGroup::~mMaterialGroup() = default;
