#pragma once
// The wall of piles: a row of "numpiles" equal piles of one cross-section ("pilesection"),
// "pilesdistance" apart between centres and "pileslength" long, with a capping beam
// ("baseTrave" wide, "altezzaTrave" high) on their heads, the soil-spring intervals of the
// calculation ("intervals", head first) and the drawing parameters of its reinforcement
// ("paramDis"). Lengths in metres.
//
// In its own frame the head is the origin, the wall runs down the negative y axis, x runs
// across the wall in the drawing plane and the piles follow one another along negative z. The
// boundary is the band of the piles across x (the section's extent, or 0.02 m without a
// section) from the head to the toe, seven points from the head round to the head again; the
// head is vertex 6 and the toe vertex 3. The width of the retaining structure is kept equal to
// numpiles × pilesdistance.
//
// The wall corrects three values through its setters (so a correction notifies like any other
// change): fewer than one pile becomes one; piles shorter than the excavation depth take the
// depth; a capping beam narrower than the section takes the section's width, also when the
// section's own geometry changes.
//
// Each link keeps the linked object's unique id beside it (-1 for none), which the record
// stores; resolveLinks() binds them after loading.
//
// The record (class version 5): section id (long), pilesdistance, pileslength (doubles),
// numpiles (int), the number of intervals (int) and each interval's rule (int), length and
// factor (doubles), the drawing-parameters id (long), baseTrave and altezzaTrave (doubles).
// Older records: version 1 stops after numpiles; version 2 intervals have no factor (1.0);
// version 4 holds one more long after the drawing-parameters id, which is dropped. A count of
// intervals that the rest of the record cannot hold fails the read.

#include "plugins/Tolvar/pSpringInterval.h"
#include "plugins/Tolvar/pTolvarClass.h"

#include "framework/scene/document/iLinkUid.h"
#include "family/model/mReinforcementSetBaseGroup.h"
#include "family/model/mSectionGroup.h"
#include "product/model/pSheetPilingGroup.h"

#include <osg/observer_ptr>

#include <cstdint>
#include <vector>

class pVeskReinforcementSetBaseGroup;

using pParamDisObserver = osg::observer_ptr<mReinforcementSetBaseGroup>;

class pPileSheetPilingGroup : public pSheetPilingGroup {
    TOLVAR_CLASS(pPileSheetPilingGroup, pSheetPilingGroup, 5)
    KESTRUM_PROPERTY(mSectionObserver, pilesection)
    KESTRUM_PROPERTY(double, pilesdistance)
    KESTRUM_PROPERTY(double, pileslength)
    KESTRUM_PROPERTY(std::int32_t, numpiles)
    KESTRUM_PROPERTY(pSpringIntervalDataArray, intervals)
    KESTRUM_PROPERTY(pParamDisObserver, paramDis)
    KESTRUM_PROPERTY(double, baseTrave)
    KESTRUM_PROPERTY(double, altezzaTrave)

public:
    // Three piles 1.0 m apart, 5.0 m long, a 0.6 by 0.8 capping beam, one interval (rule 0,
    // length 1.0, factor 1.0), grey, no section, no drawing parameters.
    pPileSheetPilingGroup();
    // The bases, then every property of this class through its setter and the two ids; the
    // source's signal connections are not copied.
    pPileSheetPilingGroup(const pPileSheetPilingGroup& source,
                          const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Unique ids of the links as the record stores them, -1 for none.
    std::int32_t getSectionUid() const { return _sectionUid.get(); }
    std::int32_t getParamDisUid() const { return _paramDisUid.get(); }

    // The wall's extent across its plane: -(x of the section's upper corner) and -(x of its
    // lower corner), or -0.01 and 0.01 without a live section with bounds.
    void getDim2D(double& left, double& right) const;
    // The drawing parameters when they are alive and of the product's class, else none.
    osg::observer_ptr<pVeskReinforcementSetBaseGroup> getParamDis() const;

    // One beam "Paratia" from the head (0, 0) to the toe (0, -pileslength); always true.
    bool getFemElements(std::vector<mFemElement>& elements) override;
    // numpiles × pilesdistance, the wall's length along its row.
    double getLength() const override;
    int getTopPointIndex() const override;
    int getKeyPointIndex() const override;

    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~pPileSheetPilingGroup() override;

    void rebuildBoundary();
    void connect_slots();

    void slotpilesectionChanging(Kestrum* sender, mSectionObserver value);
    void slotpilesectionChanged(Kestrum* sender, mSectionObserver value);
    void slotSectionGeometryUpdated(iGeometricGroup* section);
    void slotpilesdistanceChanged(Kestrum* sender, double value);
    void slotpileslengthChanged(Kestrum* sender, double value);
    void slotnumpilesChanged(Kestrum* sender, std::int32_t value);
    void slotparamDisChanging(Kestrum* sender, pParamDisObserver value);
    void slotparamDisChanged(Kestrum* sender, pParamDisObserver value);
    void slotbaseTraveChanged(Kestrum* sender, double value);
    void slotaltezzaTraveChanged(Kestrum* sender, double value);

private:
    void registerProperties();
    // A capping beam narrower than the section takes the section's width; otherwise the
    // geometry is updated.
    void applyBeamRule(double base);

    iLinkUid<mSectionGroup> _sectionUid;
    iLinkUid<mReinforcementSetBaseGroup> _paramDisUid;
};
