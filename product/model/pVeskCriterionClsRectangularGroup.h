#pragma once
// The design criterion of a wall of rectangular sections: the criterion of the wall with the
// limits of the reinforcement ratio of the downhill ("Valle") and uphill ("Monte") faces,
// "percMinValle" 0.5, "percMaxValle" 3.0, "percMinMonte" 0.5, "percMaxMonte" 3.0, the smallest
// ratio of compressed to tensioned reinforcement "percCompTesa" 100.0 (all %, each kept within
// 0 to 100 by a slot on its changed signal), and "diamMethod", how the bearing-capacity check
// derives an equivalent pile diameter from the rectangle: a choice in getDiamMethods(),
//   "Inscritto" 0, "Circoscritto" 1, "Diametro equivalente" 2 (the default),
// labels translated when the map is first built; every rectangular criterion points to it.
//
// The record (class version 1), after the base's: percMinValle, percMaxValle, percMinMonte,
// percMaxMonte, percCompTesa (doubles), the key of diamMethod (int32; stored as read).

#include "product/model/pVeskCriterionClsBaseGroup.h"

#include "brenmo_export.h"

class BRENMO_EXPORT pVeskCriterionClsRectangularGroup : public pVeskCriterionClsBaseGroup {
    BRENMO_CLASS(pVeskCriterionClsRectangularGroup, pVeskCriterionClsBaseGroup, 1, "Brenmo")
    KESTRUM_PROPERTY(iSimpleMapListPtr, diamMethod)
    KESTRUM_PROPERTY(double, percMinValle)
    KESTRUM_PROPERTY(double, percMaxValle)
    KESTRUM_PROPERTY(double, percMinMonte)
    KESTRUM_PROPERTY(double, percMaxMonte)
    KESTRUM_PROPERTY(double, percCompTesa)

public:
    // Keys of getDiamMethods().
    enum DiamMethod { Inscribed = 0, Circumscribed = 1, Equivalent = 2 };

    pVeskCriterionClsRectangularGroup();
    pVeskCriterionClsRectangularGroup(const pVeskCriterionClsRectangularGroup& source,
                                      const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Never null; built once, never changed afterwards.
    static const iSimpleMapList* getDiamMethods();

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~pVeskCriterionClsRectangularGroup() override;

private:
    void registerProperties();
    void connectSlots();

    void slotpercMinValleChanged(Kestrum* sender, double value);
    void slotpercMaxValleChanged(Kestrum* sender, double value);
    void slotpercMinMonteChanged(Kestrum* sender, double value);
    void slotpercMaxMonteChanged(Kestrum* sender, double value);
    void slotpercCompTesaChanged(Kestrum* sender, double value);
};
