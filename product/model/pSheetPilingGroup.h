#pragma once
// The product's retaining wall (a wall of piles or sheet piles in the geometrics layer): the
// family's retaining structure with the depth of the excavation bottom below the head of the
// wall ("depth", metres, 3.0 when new), the wall's material ("material", an mMaterialGroup of
// the layer "mMaterialsLayer") and its design criterion ("criterion", an mCriterionGroup of the
// layer "mCriterionsLayer").
//
// The family base keeps the same depth as an excavation level; the wall keeps that level equal
// to minus the depth. A changed depth sets the level, lets the base examine it (checkDepth) and,
// when the base corrected it, sets the depth again from the corrected level; then the geometry
// is updated. So observers see a rejected depth first and then the corrected one.
//
// Each link keeps the linked object's unique id beside it (-1 for none), which the record
// stores; resolveLinks() binds them after loading (an id that names no object of the link's
// class leaves the link empty and the id as read), updateTargetUid() re-targets them.
//
// The record (class version 1): the material id and the criterion id, each an int32. The depth
// is not stored: after reading it is minus the excavation level the base read.
//
// The pile-wall class of the walls plug-in derives from this one.

#include "framework/scene/document/iLinkUid.h"
#include "family/model/mCriterionGroup.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mRetainingStructureGroup.h"
#include "product/model/pBrenmoClass.h"

#include "brenmo_export.h"

#include <osg/observer_ptr>

#include <cstdint>

using pMaterialObserver = osg::observer_ptr<mMaterialGroup>;
using pCriterionObserver = osg::observer_ptr<mCriterionGroup>;

namespace brenmo {
// The registered name of the wall of piles (pPileSheetPilingGroup of the pile-wall plug-in,
// plugins/Tolvar), for the code that finds it by name because it does not link that plug-in.
inline constexpr const char* PileWallClass = "pPileSheetPilingGroup";
} // namespace brenmo

class BRENMO_EXPORT pSheetPilingGroup : public mRetainingStructureGroup {
    BRENMO_CLASS(pSheetPilingGroup, mRetainingStructureGroup, 1, "Brenmo")
    KESTRUM_PROPERTY(double, depth)
    KESTRUM_PROPERTY(pMaterialObserver, material)
    KESTRUM_PROPERTY(pCriterionObserver, criterion)

public:
    // Depth 3.0, excavation level -3.0, no material, no criterion.
    pSheetPilingGroup();
    pSheetPilingGroup(const pSheetPilingGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Unique ids of the links as the record stores them, -1 for none.
    std::int32_t getMaterialUid() const { return _materialUid.get(); }
    std::int32_t getCriterionUid() const { return _criterionUid.get(); }

    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~pSheetPilingGroup() override;

    void slotdepthChanged(Kestrum* sender, double value);
    void slotmaterialChanging(Kestrum* sender, pMaterialObserver value);
    void slotmaterialChanged(Kestrum* sender, pMaterialObserver value);
    void slotcriterionChanging(Kestrum* sender, pCriterionObserver value);
    void slotcriterionChanged(Kestrum* sender, pCriterionObserver value);

private:
    void registerProperties();
    void connectSlots();
    // The level that stands for the depth, and the depth that stands for the level (without a
    // negative zero).
    static double levelOf(double depth) { return 0.0 - depth; }
    static double depthOf(double level) { return 0.0 - level; }

    iLinkUid<mMaterialGroup> _materialUid;
    iLinkUid<mCriterionGroup> _criterionUid;
};
