/*
 * Adds only construction and destruction; the base copies and stores the three components.
 */
#include "product/model/pConstraintGroup.h"

pConstraintGroup::pConstraintGroup() = default;

pConstraintGroup::pConstraintGroup(const pConstraintGroup& source, const osg::CopyOp& copyop)
    : pConstraintBaseGroup(source, copyop) {}

pConstraintGroup::~pConstraintGroup() = default;
