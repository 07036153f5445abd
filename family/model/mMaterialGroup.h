#pragma once
// The base of the family's materials (the objects of the layer "mMaterialsLayer"). It stores
// nothing of its own: its record (class version 1) is empty.
//
// mIsotropicMaterialGroup: a linear elastic isotropic material, with the registry properties
// of type "double" (category "Generici"), each with get_/set_ of the same name:
//   "specweight"   unit weight, kg/m3        (2500 for a new material)
//   "youngmod"     Young's modulus, kg/m2    (3e9)
//   "poissonratio" Poisson's ratio           (0.2)
// Its record (class version 1): the three values as doubles, in the order above.

#include "framework/scene/document/iNodeGroup.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

class FERROW_EXPORT mMaterialGroup : public iNodeGroup {
    FERROW_CLASS(mMaterialGroup, iNodeGroup, 1)

public:
    mMaterialGroup();
    mMaterialGroup(const mMaterialGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mMaterialGroup() override;
};

class FERROW_EXPORT mIsotropicMaterialGroup : public mMaterialGroup {
    FERROW_CLASS(mIsotropicMaterialGroup, mMaterialGroup, 1)
    KESTRUM_PROPERTY(double, specweight)
    KESTRUM_PROPERTY(double, youngmod)
    KESTRUM_PROPERTY(double, poissonratio)

public:
    mIsotropicMaterialGroup();
    mIsotropicMaterialGroup(const mIsotropicMaterialGroup& source,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mIsotropicMaterialGroup() override;

private:
    void registerProperties();
};
