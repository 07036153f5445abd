#pragma once
// A constraint applied to a wall: the constraint base with a class of its own, so that
// tools, renderers and the calculation tell the kinds apart. It stores nothing of its own
// (an empty record, class version 1).

#include "product/model/pConstraintBaseGroup.h"

class BRENMO_EXPORT pConstraintGroup : public pConstraintBaseGroup {
    BRENMO_CLASS(pConstraintGroup, pConstraintBaseGroup, 1, "Brenmo")

public:
    pConstraintGroup();
    pConstraintGroup(const pConstraintGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~pConstraintGroup() override;
};
