#pragma once
// A soil layer: a layer linked to its soil, the property "terreno" (type
// "osg::observer_ptr<mTerrenoGroup>"), with the soil's unique id beside it (-1 for none), as
// the family's links keep it (iLinkUid): resolveLinks() makes the link from the id, and an id
// that names no soil leaves the link empty.
//
// The record (class version 1): the soil's unique id as an int32.

#include "framework/scene/document/iLinkUid.h"
#include "family/model/mStratoBaseGroup.h"

#include <osg/observer_ptr>

class mTerrenoGroup;

using mTerrenoObserver = osg::observer_ptr<mTerrenoGroup>;

class FERROW_EXPORT mStratoTerrenoGroup : public mStratoBaseGroup {
    FERROW_CLASS(mStratoTerrenoGroup, mStratoBaseGroup, 1)
    KESTRUM_PROPERTY(mTerrenoObserver, terreno)

public:
    mStratoTerrenoGroup();
    mStratoTerrenoGroup(const mStratoTerrenoGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    std::int32_t getTerrenoUid() const { return _terrenoUid.get(); }

    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mStratoTerrenoGroup() override;

    void slotterrenoChanging(Kestrum* sender, mTerrenoObserver value);
    void slotterrenoChanged(Kestrum* sender, mTerrenoObserver value);
    // A value of the linked soil changed: the layer's drawings (its info text with the soil's
    // values among them) are rebuilt.
    void slotSoilPropertyChanged(Kestrum* soil, const char* property);

private:
    void registerProperties();
    void connectSlots();

    iLinkUid<mTerrenoGroup> _terrenoUid;
};
