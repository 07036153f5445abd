/*
 * Defines a constraint group whose copy hands everything to its base.
 */
#include "product/model/pSpringGroup.h"

pSpringGroup::pSpringGroup() = default;

pSpringGroup::pSpringGroup(const pSpringGroup& source, const osg::CopyOp& copyop)
    : pConstraintBaseGroup(source, copyop) {}

pSpringGroup::~pSpringGroup() = default;
