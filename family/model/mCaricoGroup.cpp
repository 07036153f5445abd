/*
 * Ties a load to its load condition in two forms, the weak link in the property and the unique id
 * in _conditionUid. The two slots report every change of the link to the id holder, while read()
 * fills only the id and resolveLinks() later turns it into a link through set_loadcondition. The
 * overrides run the base class's version first, so that the links held there are treated as well.
 */
#include "family/model/mCaricoGroup.h"

#include "family/model/mLoadConditionGroup.h"

mCaricoGroup::mCaricoGroup() {
    registerProperties();
    connectSlots();
}

mCaricoGroup::mCaricoGroup(const mCaricoGroup& source, const osg::CopyOp& copyop)
    : mLoadConstraintBaseGroup(source, copyop) {
    registerProperties();
    // Done before connectSlots(), so a setter call made while copying does not come back into
    // _conditionUid through the slots.
    _conditionUid.copyFrom(this, &mCaricoGroup::set_loadcondition, source.m_loadcondition, source._conditionUid);
    connectSlots();
}

mCaricoGroup::~mCaricoGroup() = default;

void mCaricoGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "osg::observer_ptr<mLoadConditionGroup>", "loadcondition", "Generici",
                              &mCaricoGroup::get_loadcondition, &mCaricoGroup::set_loadcondition);
    });
}

void mCaricoGroup::connectSlots() {
    loadconditionChanging.connect(this, &mCaricoGroup::slotloadconditionChanging);
    loadconditionChanged.connect(this, &mCaricoGroup::slotloadconditionChanged);
}

void mCaricoGroup::slotloadconditionChanging(Kestrum*, mLoadConditionObserver) {
    _conditionUid.linkChanging();
}

void mCaricoGroup::slotloadconditionChanged(Kestrum*, mLoadConditionObserver value) {
    _conditionUid.linkChanged(value);
}

void mCaricoGroup::resolveLinks() {
    mLoadConstraintBaseGroup::resolveLinks();
    _conditionUid.resolve(this, &mCaricoGroup::set_loadcondition);
}

void mCaricoGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    mLoadConstraintBaseGroup::updateTargetUid(oldUid, newUid);
    _conditionUid.updateTargetUid(oldUid, newUid);
}

void mCaricoGroup::read(iInStream& in, int) {
    const std::int32_t uid = in.readInt();
    // A failed read keeps the previous id.
    if (!in.fail())
        _conditionUid.set(uid);
}

void mCaricoGroup::write(iOutStream& out) {
    out.writeInt(_conditionUid.get());
}
