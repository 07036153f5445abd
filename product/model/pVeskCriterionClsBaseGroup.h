#pragma once
// The reinforced-concrete design criterion of a wall (the objects of the layer
// "mCriterionsLayer"): the checks' parameters of the piles (bar diameter, shear reinforcement),
// of the capping beam (names ending "_trave"), the concrete's eta, the serviceability limits of
// the displacements and the bearing-capacity parameters. The base of the circular and the
// rectangular criterion; it is registered but offered in no layer.
//
// Properties (defaults; units as stored; the limit a slot on the changed signal enforces):
//   etaCls 1.0; diamFerri 16 mm (>= 6); diamstaffepalo 12 mm (>= 0); narms 2 legs (>= 2);
//   stepminstaffepalo 10.0, stepmaxstaffepalo 20.0, stepinstaffever 1.0 cm (>= 0);
//   tecnologia: the family's pile-technology map (mPilesCriterionGroup::getTechPiles), key 1;
//   eta (1.0, 1.0), each component >= 0; valoriterreno ("Medi", "Minimi" translated), index 0;
//   applykishida true; xi3 1.5, xi4 1.34 (>= 1); calcolacoeffcorr true (type name
//   "mCalcCoeffCorrelazione", not stored); jtsDispLim 3.0, headDispLim 1.5 cm;
//   copriFerroCalcolo_trave 5.0 cm (>= 0); stepArmVerifiche_trave 1 (>= 1); diamFerri_trave
//   16 mm (>= 6); percMinArmCls_trave 0.2, percMaxArmCls_trave 4.0 % (0 to 100);
//   diamstaffe_trave 12 mm (>= 0); narms_trave 2 (>= 2); stepminstaffe_trave 10.0,
//   stepmaxstaffe_trave 30.0, stepinstaffever_trave 1.0 cm (>= 0).
// Comparisons are strict and a NaN passes; no minimum is tied to its maximum. The slot sets the
// bound through the setter inside the changed signal of the out-of-range value, so observers see
// the raw value and then the bound, and values read from a stream are clamped too.
//
// The record (class version 2), in this order (int32, double, one-byte bool): etaCls, diamFerri,
// narms, diamstaffepalo, stepmaxstaffepalo, stepminstaffepalo, stepinstaffever, the key of
// tecnologia, applykishida, jtsDispLim, headDispLim, eta x, eta y, xi3, xi4, the index of
// valoriterreno; then (version 2) copriFerroCalcolo_trave, stepArmVerifiche_trave,
// diamFerri_trave, percMinArmCls_trave, percMaxArmCls_trave, diamstaffe_trave, narms_trave,
// stepminstaffe_trave, stepmaxstaffe_trave, stepinstaffever_trave. Reading keeps the map and the
// list and takes only the key and the index; a version 1 record leaves the capping beam's values.

#include "framework/scene/document/iPropertyTypes.h"
#include "family/model/mCriterionGroup.h"
#include "product/model/pBrenmoClass.h"

#include "brenmo_export.h"

#include <osg/Vec2d>

class BRENMO_EXPORT pVeskCriterionClsBaseGroup : public mCriterionGroup {
    BRENMO_CLASS(pVeskCriterionClsBaseGroup, mCriterionGroup, 2, "Brenmo")
    KESTRUM_PROPERTY(double, etaCls)
    KESTRUM_PROPERTY(int, diamFerri)
    KESTRUM_PROPERTY(int, diamstaffepalo)
    KESTRUM_PROPERTY(int, narms)
    KESTRUM_PROPERTY(double, stepminstaffepalo)
    KESTRUM_PROPERTY(double, stepmaxstaffepalo)
    KESTRUM_PROPERTY(double, stepinstaffever)
    KESTRUM_PROPERTY(iSimpleMapListPtr, tecnologia)
    KESTRUM_PROPERTY(osg::Vec2d, eta)
    KESTRUM_PROPERTY(iStringList, valoriterreno)
    KESTRUM_PROPERTY(bool, applykishida)
    KESTRUM_PROPERTY(double, xi3)
    KESTRUM_PROPERTY(double, xi4)
    KESTRUM_PROPERTY(bool, calcolacoeffcorr)
    KESTRUM_PROPERTY(double, jtsDispLim)
    KESTRUM_PROPERTY(double, headDispLim)
    KESTRUM_PROPERTY(double, copriFerroCalcolo_trave)
    KESTRUM_PROPERTY(int, stepArmVerifiche_trave)
    KESTRUM_PROPERTY(int, diamFerri_trave)
    KESTRUM_PROPERTY(double, percMinArmCls_trave)
    KESTRUM_PROPERTY(double, percMaxArmCls_trave)
    KESTRUM_PROPERTY(int, diamstaffe_trave)
    KESTRUM_PROPERTY(int, narms_trave)
    KESTRUM_PROPERTY(double, stepminstaffe_trave)
    KESTRUM_PROPERTY(double, stepmaxstaffe_trave)
    KESTRUM_PROPERTY(double, stepinstaffever_trave)

public:
    pVeskCriterionClsBaseGroup();
    pVeskCriterionClsBaseGroup(const pVeskCriterionClsBaseGroup& source,
                               const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~pVeskCriterionClsBaseGroup() override;

    void connect_slots();

private:
    void registerProperties();

    void slotdiamFerriChanged(Kestrum* sender, int value);
    void slotnarmsChanged(Kestrum* sender, int value);
    void slotdiamstaffepaloChanged(Kestrum* sender, int value);
    void slotstepmaxstaffepaloChanged(Kestrum* sender, double value);
    void slotstepminstaffepaloChanged(Kestrum* sender, double value);
    void slotstepinstaffeverChanged(Kestrum* sender, double value);
    void slotapplykishidaChanged(Kestrum* sender, bool value);
    void slotjtsDispLimChanged(Kestrum* sender, double value);
    void slotheadDispLimChanged(Kestrum* sender, double value);
    void slotetaChanged(Kestrum* sender, osg::Vec2d value);
    void slotxi3Changed(Kestrum* sender, double value);
    void slotxi4Changed(Kestrum* sender, double value);
    void slotcopriFerroCalcolo_traveChanged(Kestrum* sender, double value);
    void slotstepArmVerifiche_traveChanged(Kestrum* sender, int value);
    void slotdiamFerri_traveChanged(Kestrum* sender, int value);
    void slotpercMinArmCls_traveChanged(Kestrum* sender, double value);
    void slotpercMaxArmCls_traveChanged(Kestrum* sender, double value);
    void slotdiamstaffe_traveChanged(Kestrum* sender, int value);
    void slotnarms_traveChanged(Kestrum* sender, int value);
    void slotstepminstaffe_traveChanged(Kestrum* sender, double value);
    void slotstepmaxstaffe_traveChanged(Kestrum* sender, double value);
    void slotstepinstaffever_traveChanged(Kestrum* sender, double value);
};
