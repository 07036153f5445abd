#pragma once
// The material of an anchor tendon (the objects of the layer "mMaterialsLayer" that anchors
// link to): Young's modulus "young" (kg/m², 2.1e10 when new) and Poisson's ratio "poisson"
// (0.3 when new). Any value is stored; no slot reacts to a change.
//
// The record (class version 1): young, poisson (doubles), read through the setters.

#include "framework/scene/document/iNodeGroup.h"
#include "product/model/pBrenmoClass.h"

#include "brenmo_export.h"

class BRENMO_EXPORT pAnchorMaterialGroup : public iNodeGroup {
    BRENMO_CLASS(pAnchorMaterialGroup, iNodeGroup, 1, "Brenmo")
    KESTRUM_PROPERTY(double, young)
    KESTRUM_PROPERTY(double, poisson)

public:
    pAnchorMaterialGroup();
    pAnchorMaterialGroup(const pAnchorMaterialGroup& source,
                         const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~pAnchorMaterialGroup() override;

private:
    void registerProperties();
};
