#pragma once
// The design criterion of an anchor (the objects of the layer "mCriterionsLayer" that anchors
// link to): the tendon's nominal strength "fyk" (N/mm², 1860.0 when new) and partial factor
// "gammas" (1.15), the number of investigated soil profiles "numeroProfili" (a choice in
// getProfiles(), key 4 ">=5" when new), the correlation factors "csi3" and "csi4" (1.6 and
// 1.55), which of the two the pull-out check applies, "csiType" (a choice in getCsiTypes():
// the engine's names, "Valori medi" 0 and "Valori minimi" 1), and the earth-pressure
// coefficient behind the bulb's capacity, "soilcoefftype" (a choice in getSoilCoeffTypes():
// "Coefficiente di spinta a riposo K0" 0, "Coefficiente di spinta attiva Ka" 1, "Valore medio
// tra K0 e Ka" 2). A new criterion takes the first label, in label order, of the last two.
// No limits are enforced.
//
// Choosing a number of profiles sets csi3 and csi4 from the correlation table
// (getCsiFactors(), the anchors' table of the NTC building code):
//   "1" 1.80 / 1.80, "2" 1.75 / 1.70, "3" 1.70 / 1.65, "4" 1.65 / 1.60, ">=5" 1.60 / 1.55;
// a key outside the table leaves them. A factor edited afterwards is kept until the number of
// profiles changes again. A copy has the source's factors.
//
// The record (class version 2): fyk, gammas, csi3, csi4 (doubles), the keys of csiType and
// soilcoefftype (int32), then (version 2) the key of numeroProfili (int32). Only keys are stored;
// a read value keeps the object's list. Reading the number of profiles does not re-derive the
// factors: the factors just read are the ones the user had, whatever the number of profiles.
// A version 1 record leaves the number of profiles as it was.

#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iPropertyTypes.h"
#include "product/model/pBrenmoClass.h"

#include "brenmo_export.h"

class BRENMO_EXPORT pAnchorCriterionGroup : public iNodeGroup {
    BRENMO_CLASS(pAnchorCriterionGroup, iNodeGroup, 2, "Brenmo")
    KESTRUM_PROPERTY(double, fyk)
    KESTRUM_PROPERTY(double, gammas)
    KESTRUM_PROPERTY(iSimpleMapListPtr, numeroProfili)
    KESTRUM_PROPERTY(double, csi3)
    KESTRUM_PROPERTY(double, csi4)
    KESTRUM_PROPERTY(iSimpleMapListPtr, csiType)
    KESTRUM_PROPERTY(iSimpleMapListPtr, soilcoefftype)

public:
    // One row of the correlation table.
    struct CsiFactors {
        int key;
        const char* label;
        double csi3;
        double csi4;
    };
    // The key of ">=5", a new criterion's number of profiles.
    static constexpr int DefaultProfilesKey = 4;

    pAnchorCriterionGroup();
    pAnchorCriterionGroup(const pAnchorCriterionGroup& source,
                          const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The row of the table for a profile key, or null.
    static const CsiFactors* getCsiFactors(int key);
    // The process-wide lists of the three choices; never null, built on first use (the labels of
    // the last two translated then), never changed afterwards.
    static const iSimpleMapList* getProfiles();
    static const iSimpleMapList* getCsiTypes();
    static const iSimpleMapList* getSoilCoeffTypes();

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~pAnchorCriterionGroup() override;

    void slotnumeroProfiliChanged(Kestrum* sender, iSimpleMapListPtr value);

private:
    void registerProperties();
    void connectSlots();

    // True while a record is read: the number of profiles then leaves the factors alone.
    bool m_reading = false;
};
