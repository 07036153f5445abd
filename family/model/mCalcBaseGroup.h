#pragma once
// The base of the family's calculation objects (the objects of the layer "mCalcoliLayer"). It
// links the grid of failure-circle centres that the calculation uses: the registry property
// "centergrid" (type "mCenterGridGroupObserver", the type the centre-grid chooser serves;
// category "Generici"), with its changing and changed signals, and beside it the grid's unique id (-1 for none), which is what
// the record stores. The id follows the link: setting the link clears the id, and a link to a
// live grid then takes that grid's id. resolveLinks() makes the link from the id after loading;
// an id that names no grid (or an object of another class) leaves the link empty and keeps the
// id, so it is written back unchanged. A copy keeps the link and the id.
//
// The record (class version 1): the grid's unique id as an int32.

#include "framework/scene/document/iNodeGroup.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

#include <osg/observer_ptr>

#include <cstdint>

class mCenterGridGroup;

using mCenterGridObserver = osg::observer_ptr<mCenterGridGroup>;

class FERROW_EXPORT mCalcBaseGroup : public iNodeGroup {
    FERROW_CLASS(mCalcBaseGroup, iNodeGroup, 1)
    KESTRUM_PROPERTY(mCenterGridObserver, centergrid)

public:
    // No grid, id -1.
    mCalcBaseGroup();
    mCalcBaseGroup(const mCalcBaseGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Unique id of the linked grid as the record stores it, -1 for none.
    std::int32_t getCenterGridUid() const { return _centergridUid; }

    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCalcBaseGroup() override;

    // Stores the grid's id as an older record of a derived class holds it, leaving the link
    // alone (resolveLinks makes it).
    void setCenterGridUid(std::int32_t uid) { _centergridUid = uid; }

    void slotcentergridChanging(Kestrum* sender, mCenterGridObserver value);
    void slotcentergridChanged(Kestrum* sender, mCenterGridObserver value);

private:
    void registerProperties();
    void connectSlots();

    std::int32_t _centergridUid = -1;
};
