/*
 * Implements a layer that follows one stratigraphy, holding both an observing link and the
 * stratigraphy's id. Setting the link runs two slots: the changing slot drops the old geometry
 * connection, the changed slot records the id and connects to the new stratigraphy. Only the id is
 * saved, so after a read the link is empty until resolveLinks() finds the object, and any
 * renumbering has to come before that.
 */
#include "plugins/Lorvin/mFillLayerGroup.h"

#include "family/model/mStratigrafiaGroup.h"

mFillLayerGroup::mFillLayerGroup() {
    registerProperties();
    connectSlots();
    setColor(osg::Vec4f(0.65f, 0.84f, 0.48f, 0.47f));
}

mFillLayerGroup::mFillLayerGroup(const mFillLayerGroup& source, const osg::CopyOp& copyop)
    : mStratoBaseGroup(source, copyop) {
    registerProperties();
    // Before the slots are connected, so that the id is copied as it stands: an imported layer is
    // copied before its links are resolved and keeps the id of its stratigraphy.
    _stratigraphyUid.copyFrom(this, &mFillLayerGroup::set_stratigraphy, source.m_stratigraphy,
                              source._stratigraphyUid);
    connectSlots();
    // The stratigraphy's geometry signal reaches the copy too (the link was set before the slots).
    osg::ref_ptr<mStratigrafiaGroup> stratigraphy;
    if (m_stratigraphy.lock(stratigraphy))
        stratigraphy->sigGeometryUpdated.connect(this, &mFillLayerGroup::slotstratGeometryChanged);
}

mFillLayerGroup::~mFillLayerGroup() = default;

void mFillLayerGroup::registerProperties() {
    // Every constructor calls this, but the properties belong to the class, so the lambda runs
    // only once.
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "osg::observer_ptr<mStratigrafiaGroup>", "stratigraphy", "Generic",
                              &mFillLayerGroup::get_stratigraphy, &mFillLayerGroup::set_stratigraphy);
    });
}

void mFillLayerGroup::connectSlots() {
    stratigraphyChanging.connect(this, &mFillLayerGroup::slotstratigraphyChanging);
    stratigraphyChanged.connect(this, &mFillLayerGroup::slotstratigraphyChanged);
}

void mFillLayerGroup::slotstratGeometryChanged(iGeometricGroup*) {}

// Takes the old stratigraphy from m_stratigraphy, not from the argument. Without the disconnect, a
// layer moved to another stratigraphy would go on receiving updates from the first.
void mFillLayerGroup::slotstratigraphyChanging(Kestrum*, mStratigrafiaObserver) {
    _stratigraphyUid.linkChanging();
    osg::ref_ptr<mStratigrafiaGroup> current;
    if (m_stratigraphy.lock(current))
        current->sigGeometryUpdated.disconnect(this);
}

void mFillLayerGroup::slotstratigraphyChanged(Kestrum*, mStratigrafiaObserver link) {
    osg::ref_ptr<mStratigrafiaGroup> stratigraphy;
    // A cleared link, or one whose object is already gone, stops here: there is nothing to connect
    // to and no id to record.
    if (!link.lock(stratigraphy))
        return;
    _stratigraphyUid.linkChanged(link);
    stratigraphy->sigGeometryUpdated.connect(this, &mFillLayerGroup::slotstratGeometryChanged);
    // Called at once because the slot is virtual: an override sees the current geometry on linking
    // instead of waiting for the next update.
    slotstratGeometryChanged(stratigraphy.get());
}

void mFillLayerGroup::resolveLinks() {
    mStratoBaseGroup::resolveLinks();
    // When no object is found for the stored id, the link is left as it is. Otherwise the setter
    // is used, so the slots above make the connection.
    if (mStratigrafiaGroup* stratigraphy = _stratigraphyUid.find(this))
        set_stratigraphy(mStratigrafiaObserver(stratigraphy));
}

void mFillLayerGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    mStratoBaseGroup::updateTargetUid(oldUid, newUid);
    _stratigraphyUid.updateTargetUid(oldUid, newUid);
}

void mFillLayerGroup::read(iInStream& in, int) {
    const std::int32_t uid = in.readLong();
    // A failed read leaves the id held so far in place instead of storing an unreliable value.
    if (!in.fail())
        _stratigraphyUid.set(uid);
}

void mFillLayerGroup::write(iOutStream& out) {
    out.writeLong(_stratigraphyUid.get());
}
