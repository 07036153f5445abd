/*
 * Adds a wall type and a link to the pile rows to a retaining structure. The two slots keep the
 * stored id in step with the link, and the id is what goes into the record. As with the other
 * links of the family, read() restores only the id and resolveLinks() has to run afterwards.
 */
#include "family/model/mWallGroup.h"

#include "family/model/mPileRowsGroup.h"

mWallGroup::mWallGroup() {
    registerProperties();
    connectSlots();
}

mWallGroup::mWallGroup(const mWallGroup& source, const osg::CopyOp& copyop) : mRetainingStructureGroup(source, copyop) {
    registerProperties();
    m_walltype = source.m_walltype;
    _pilerowsUid.copyFrom(this, &mWallGroup::set_pilerows, source.m_pilerows, source._pilerowsUid);
    // Connected only after the link is copied. Nothing more is needed, because this class follows
    // no signal of the pile rows.
    connectSlots();
}

mWallGroup::~mWallGroup() = default;

void mWallGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "int", "walltype", "Generici", &mWallGroup::get_walltype,
                              &mWallGroup::set_walltype);
        __register_property__(staticClass(), "osg::observer_ptr<mPileRowsGroup>", "pilerows", "Generici",
                              &mWallGroup::get_pilerows, &mWallGroup::set_pilerows);
    });
}

void mWallGroup::connectSlots() {
    pilerowsChanging.connect(this, &mWallGroup::slotpilerowsChanging);
    pilerowsChanged.connect(this, &mWallGroup::slotpilerowsChanged);
}

void mWallGroup::slotpilerowsChanging(Kestrum*, mPileRowsObserver) {
    _pilerowsUid.linkChanging();
}

void mWallGroup::slotpilerowsChanged(Kestrum*, mPileRowsObserver value) {
    _pilerowsUid.linkChanged(value);
}

void mWallGroup::resolveLinks() {
    mRetainingStructureGroup::resolveLinks();
    // The base class resolves its own links first, then this one is set through the property's
    // setter, which also runs the slots above.
    _pilerowsUid.resolve(this, &mWallGroup::set_pilerows);
}

void mWallGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    mRetainingStructureGroup::updateTargetUid(oldUid, newUid);
    _pilerowsUid.updateTargetUid(oldUid, newUid);
}

void mWallGroup::read(iInStream& in, int) {
    const std::int32_t type = in.readInt();
    const std::int32_t uid = in.readInt();
    // Both integers are read before either is used, so a record that ends after the wall type
    // changes nothing.
    if (in.fail())
        return;
    set_walltype(type);
    _pilerowsUid.set(uid);
}

void mWallGroup::write(iOutStream& out) {
    out.writeInt(m_walltype);
    out.writeInt(_pilerowsUid.get());
}
