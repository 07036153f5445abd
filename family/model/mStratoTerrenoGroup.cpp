/*
 * Ties a layer to its soil and rebuilds the layer's geometry when a value of that soil changes.
 * The changing and changed slots move the property signal connection from the old soil to the new
 * one and keep the stored id in step. After read() only the id is known; resolveLinks() makes the
 * link.
 */
#include "family/model/mStratoTerrenoGroup.h"

#include "family/model/mTerrenoGroup.h"

mStratoTerrenoGroup::mStratoTerrenoGroup() {
    registerProperties();
    connectSlots();
}

mStratoTerrenoGroup::mStratoTerrenoGroup(const mStratoTerrenoGroup& source, const osg::CopyOp& copyop)
    : mStratoBaseGroup(source, copyop) {
    registerProperties();
    _terrenoUid.copyFrom(this, &mStratoTerrenoGroup::set_terreno, source.m_terreno, source._terrenoUid);
    connectSlots();
    // The link was copied before the slots were connected, so slotterrenoChanged() did not run for
    // it and the soil's signal has to be connected by hand.
    if (m_terreno.valid())
        m_terreno->sigPropertyChanged.connect(this, &mStratoTerrenoGroup::slotSoilPropertyChanged);
}

mStratoTerrenoGroup::~mStratoTerrenoGroup() = default;

void mStratoTerrenoGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "osg::observer_ptr<mTerrenoGroup>", "terreno", "Generici",
                              &mStratoTerrenoGroup::get_terreno, &mStratoTerrenoGroup::set_terreno);
    });
}

void mStratoTerrenoGroup::connectSlots() {
    terrenoChanging.connect(this, &mStratoTerrenoGroup::slotterrenoChanging);
    terrenoChanged.connect(this, &mStratoTerrenoGroup::slotterrenoChanged);
}

void mStratoTerrenoGroup::slotterrenoChanging(Kestrum*, mTerrenoObserver) {
    _terrenoUid.linkChanging();
    // The soil linked until now (still the stored value) is no longer followed.
    if (m_terreno.valid())
        m_terreno->sigPropertyChanged.disconnect(this);
}

void mStratoTerrenoGroup::slotterrenoChanged(Kestrum*, mTerrenoObserver value) {
    // An empty value is allowed: the id is updated all the same, and there is just no soil to
    // follow.
    _terrenoUid.linkChanged(value);
    if (value.valid())
        value->sigPropertyChanged.connect(this, &mStratoTerrenoGroup::slotSoilPropertyChanged);
}

void mStratoTerrenoGroup::slotSoilPropertyChanged(Kestrum*, const char*) {
    updateGeometry(false);
}

void mStratoTerrenoGroup::resolveLinks() {
    mStratoBaseGroup::resolveLinks();
    // Goes through set_terreno with the slots already connected, so a soil found by its id is also
    // followed from here on.
    _terrenoUid.resolve(this, &mStratoTerrenoGroup::set_terreno);
}

void mStratoTerrenoGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    mStratoBaseGroup::updateTargetUid(oldUid, newUid);
    _terrenoUid.updateTargetUid(oldUid, newUid);
}

void mStratoTerrenoGroup::read(iInStream& in, int) {
    const std::int32_t uid = in.readInt();
    // On a failed read the previous id stays.
    if (!in.fail())
        _terrenoUid.set(uid);
}

void mStratoTerrenoGroup::write(iOutStream& out) {
    out.writeInt(_terrenoUid.get());
}
