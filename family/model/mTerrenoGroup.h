#pragma once
// A soil of the family (the objects of the layer "mTerreniLayer"): its name is the object name,
// its values are registry properties of type "double", each with get_/set_ of the same name:
//   "specweight"    unit weight, kg/m3             (1800 for a new soil)
//   "satspecweight" saturated unit weight, kg/m3   (2000)
//   "Kperm"         permeability, m/s              (1e-5)
//   "cohesion"      cohesion, kg/cm2               (0)
//   "phi"           friction angle, degrees        (30)
//   "phisoilwall"   soil-wall friction angle, deg. (20)
// and the values of the wall calculation:
//   "youngmod"      Young's modulus, kg/cm2        (200)
//   "shearmod"      shear modulus, kg/cm2          (80)
//   "poisson"       Poisson's ratio                (0.25)
//   "adhesionsoilwall" soil-wall adhesion, kg/cm2  (0)
//   "dense"         bool: dense soil               (false)
//   "ocr"           over-consolidation ratio       (1)
//   "edometricmod"  constrained modulus, kg/cm2    (300)
// and the bool "calcolaG" of type "mCalcElasticProperties" (category "Calcolo"), which holds no
// value of the soil: it gives the soil's grid the row of the elastic-moduli calculator and is
// not stored.
// A new soil passes the stratigraphy check as it stands.
//
// The record (class version 2): the six values and then youngmod, shearmod, poisson,
// adhesionsoilwall as doubles, dense as one byte, ocr and edometricmod as doubles. A version 1
// record holds the first six and keeps the defaults of the others.

#include "framework/scene/document/iNodeGroup.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

class FERROW_EXPORT mTerrenoGroup : public iNodeGroup {
    FERROW_CLASS(mTerrenoGroup, iNodeGroup, 2)
    KESTRUM_PROPERTY(double, specweight)
    KESTRUM_PROPERTY(double, satspecweight)
    KESTRUM_PROPERTY(double, Kperm)
    KESTRUM_PROPERTY(double, cohesion)
    KESTRUM_PROPERTY(double, phi)
    KESTRUM_PROPERTY(double, phisoilwall)
    KESTRUM_PROPERTY(double, youngmod)
    KESTRUM_PROPERTY(double, shearmod)
    KESTRUM_PROPERTY(double, poisson)
    KESTRUM_PROPERTY(double, adhesionsoilwall)
    KESTRUM_PROPERTY(bool, dense)
    KESTRUM_PROPERTY(double, ocr)
    KESTRUM_PROPERTY(double, edometricmod)
    KESTRUM_PROPERTY(bool, calcolaG)

public:
    mTerrenoGroup();
    mTerrenoGroup(const mTerrenoGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mTerrenoGroup() override;

private:
    void registerProperties();
    void copyCalculationValues(const mTerrenoGroup& source);
};
