#pragma once
// A family wall: a retaining structure with a wall type ("walltype", type "int", 0 for a new
// wall) and a link to its pile rows ("pilerows", type "osg::observer_ptr<mPileRowsGroup>", unique
// id beside it, -1 for none). The depth rule of the uphill stratigraphy reads both.
//
// The record (class version 1): the wall type and the pile rows' unique id, two int32.

#include "framework/scene/document/iLinkUid.h"
#include "family/model/mRetainingStructureGroup.h"

#include <osg/observer_ptr>

class mPileRowsGroup;

using mPileRowsObserver = osg::observer_ptr<mPileRowsGroup>;

class FERROW_EXPORT mWallGroup : public mRetainingStructureGroup {
    FERROW_CLASS(mWallGroup, mRetainingStructureGroup, 1)
    KESTRUM_PROPERTY(int, walltype)
    KESTRUM_PROPERTY(mPileRowsObserver, pilerows)

public:
    mWallGroup();
    mWallGroup(const mWallGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    std::int32_t getPileRowsUid() const { return _pilerowsUid.get(); }

    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mWallGroup() override;

    void slotpilerowsChanging(Kestrum* sender, mPileRowsObserver value);
    void slotpilerowsChanged(Kestrum* sender, mPileRowsObserver value);

private:
    void registerProperties();
    void connectSlots();

    iLinkUid<mPileRowsGroup> _pilerowsUid;
};
