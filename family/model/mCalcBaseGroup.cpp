#include "family/model/mCalcBaseGroup.h"

#include "family/model/mCenterGridGroup.h"

#include <osg/ref_ptr>

mCalcBaseGroup::mCalcBaseGroup() {
    registerProperties();
    connectSlots();
}

mCalcBaseGroup::mCalcBaseGroup(const mCalcBaseGroup& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop) {
    registerProperties();
    // Before the slots are connected, so that the id is copied as it stands (a link that was
    // never resolved keeps its id).
    set_centergrid(source.m_centergrid);
    _centergridUid = source._centergridUid;
    connectSlots();
}

mCalcBaseGroup::~mCalcBaseGroup() = default;

void mCalcBaseGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "mCenterGridGroupObserver", "centergrid", "Generici",
                              &mCalcBaseGroup::get_centergrid, &mCalcBaseGroup::set_centergrid);
    });
}

void mCalcBaseGroup::connectSlots() {
    centergridChanging.connect(this, &mCalcBaseGroup::slotcentergridChanging);
    centergridChanged.connect(this, &mCalcBaseGroup::slotcentergridChanged);
}

void mCalcBaseGroup::slotcentergridChanging(Kestrum*, mCenterGridObserver) {
    _centergridUid = -1;
}

void mCalcBaseGroup::slotcentergridChanged(Kestrum*, mCenterGridObserver value) {
    osg::ref_ptr<mCenterGridGroup> grid;
    if (value.lock(grid))
        _centergridUid = grid->getUniqueId();
}

void mCalcBaseGroup::resolveLinks() {
    iNodeGroup::resolveLinks();
    // An id that finds no grid gives an empty link: after reading the link is empty already, so
    // the setter changes nothing and the id stays as it was read.
    mCenterGridGroup* grid = dynamic_cast<mCenterGridGroup*>(findObjectByUniqueId(_centergridUid));
    set_centergrid(mCenterGridObserver(grid));
}

void mCalcBaseGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    iNodeGroup::updateTargetUid(oldUid, newUid);
    if (_centergridUid == oldUid)
        _centergridUid = newUid;
}

void mCalcBaseGroup::read(iInStream& in, int) {
    const std::int32_t uid = in.readInt();
    if (!in.fail())
        _centergridUid = uid;
}

void mCalcBaseGroup::write(iOutStream& out) {
    out.writeInt(_centergridUid);
}
