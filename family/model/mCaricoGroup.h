#pragma once
// The base of the family's loads: a load on a target that belongs to a load condition (the
// property "loadcondition", type "osg::observer_ptr<mLoadConditionGroup>", unique id beside it,
// -1 for none).
//
// The record (class version 1): the condition's unique id as an int32.

#include "family/model/mLoadConstraintBaseGroup.h"

class mLoadConditionGroup;

using mLoadConditionObserver = osg::observer_ptr<mLoadConditionGroup>;

class FERROW_EXPORT mCaricoGroup : public mLoadConstraintBaseGroup {
    FERROW_CLASS(mCaricoGroup, mLoadConstraintBaseGroup, 1)
    KESTRUM_PROPERTY(mLoadConditionObserver, loadcondition)

public:
    mCaricoGroup();
    mCaricoGroup(const mCaricoGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    std::int32_t getLoadConditionUid() const { return _conditionUid.get(); }

    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    void slotloadconditionChanging(Kestrum* sender, mLoadConditionObserver value);
    void slotloadconditionChanged(Kestrum* sender, mLoadConditionObserver value);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCaricoGroup() override;

private:
    void registerProperties();
    void connectSlots();

    iLinkUid<mLoadConditionGroup> _conditionUid;
};
