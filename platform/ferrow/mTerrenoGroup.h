#pragma once
// A soil of the family (the objects of the layer "mTerreniLayer"): its name is the object name,
// its values are registry properties of type "double", each with get_/set_ of the same name:
//   "specweight"    unit weight, kg/m3             (1800 for a new soil)
//   "satspecweight" saturated unit weight, kg/m3   (2000)
//   "Kperm"         permeability, m/s              (1e-5)
//   "cohesion"      cohesion, kg/m2                (0)
//   "phi"           friction angle, degrees        (30)
//   "phisoilwall"   soil-wall friction angle, deg. (20)
// A new soil passes the stratigraphy check as it stands.
//
// The record (class version 1): the six values as doubles, in the order above.

#include "framework/scene/document/iNodeGroup.h"
#include "platform/ferrow/mFerrowClass.h"

#include "ferrow_export.h"

class FERROW_EXPORT mTerrenoGroup : public iNodeGroup {
    FERROW_CLASS(mTerrenoGroup, iNodeGroup, 1)
    KESTRUM_PROPERTY(double, specweight)
    KESTRUM_PROPERTY(double, satspecweight)
    KESTRUM_PROPERTY(double, Kperm)
    KESTRUM_PROPERTY(double, cohesion)
    KESTRUM_PROPERTY(double, phi)
    KESTRUM_PROPERTY(double, phisoilwall)

public:
    mTerrenoGroup();
    mTerrenoGroup(const mTerrenoGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mTerrenoGroup() override;

private:
    void registerProperties();
};
