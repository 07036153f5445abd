/*
 * Keeps a stratigraphy in step with the objects it depends on: a list of layers and one retaining
 * wall, held as weak links with unique ids beside them. Setting the list or the wall moves the
 * signal connections from the old objects to the new, and later changes arrive at two virtual
 * hooks that do nothing here. Loading has two phases: read() brings in ids only, and
 * resolveLinks() must follow to turn them into links. write() stores the ids, not the links, so an
 * id that found no object survives a save.
 */
#include "family/model/mStratigrafiaGroup.h"

#include "family/model/mFerrowStream.h"
#include "family/model/mRetainingStructureGroup.h"
#include "family/model/mStratoBaseGroup.h"

#include <osg/ref_ptr>

mStratigrafiaGroup::mStratigrafiaGroup() {
    registerProperties();
    connectSlots();
}

mStratigrafiaGroup::mStratigrafiaGroup(const mStratigrafiaGroup& source, const osg::CopyOp& copyop)
    : iGeometricGroup(source, copyop) {
    registerProperties();
    _wallUid.copyFrom(this, &mStratigrafiaGroup::set_wall, source.m_wall, source._wallUid);
    connectSlots();
    // The wall's geometry signal reaches the copy too (the link was set before the slots).
    osg::ref_ptr<mRetainingStructureGroup> wall;
    if (m_wall.lock(wall))
        wall->sigGeometryUpdated.connect(this, &mStratigrafiaGroup::slotWallGeometryUpdated);
}

mStratigrafiaGroup::~mStratigrafiaGroup() = default;

void mStratigrafiaGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "osg::observer_ptr<mRetainingStructureGroup>", "wall", "Generici",
                              &mStratigrafiaGroup::get_wall, &mStratigrafiaGroup::set_wall);
    });
}

void mStratigrafiaGroup::connectSlots() {
    wallChanging.connect(this, &mStratigrafiaGroup::slotwallChanging);
    wallChanged.connect(this, &mStratigrafiaGroup::slotwallChanged);
    sigGeometryUpdated.connect(this, &mStratigrafiaGroup::slotOwnGeometryUpdated);
}

void mStratigrafiaGroup::connectLayers(const ListaStrati& strati) {
    _strati = strati;
    for (const mStratoObserver& link : _strati) {
        osg::ref_ptr<mStratoBaseGroup> layer;
        if (link.lock(layer))
            layer->sigPropertyChanged.connect(this, &mStratigrafiaGroup::slotstratoPropertyChanged);
    }
}

void mStratigrafiaGroup::disconnectLayers() {
    for (const mStratoObserver& link : _strati) {
        osg::ref_ptr<mStratoBaseGroup> layer;
        if (link.lock(layer))
            layer->sigPropertyChanged.disconnect(this);
    }
    // The ids stay untouched here: resolveLinks() relies on that, while setListaStrati() clears
    // them itself.
    _strati.clear();
}

void mStratigrafiaGroup::setListaStrati(const ListaStrati& strati) {
    const ListaStrati keep = strati; // the argument may be the list itself
    disconnectLayers();
    _stratiUids.clear();
    for (const mStratoObserver& link : keep) {
        osg::ref_ptr<mStratoBaseGroup> layer;
        // An expired link still takes its place in both lists, with -1 as its id: 12, -1, 15 when
        // the second of three layers is gone.
        _stratiUids.push_back(link.lock(layer) ? layer->getUniqueId() : -1);
    }
    connectLayers(keep);
}

void mStratigrafiaGroup::slotstratoPropertyChanged(Kestrum*, const char*) {}

void mStratigrafiaGroup::updateFromWall() {}

// Runs while m_wall still holds the old wall, so this is where its signal can be let go.
void mStratigrafiaGroup::slotwallChanging(Kestrum*, mRetainingStructureObserver) {
    osg::ref_ptr<mRetainingStructureGroup> wall;
    if (m_wall.lock(wall))
        wall->sigGeometryUpdated.disconnect(this);
    _wallUid.linkChanging();
}

void mStratigrafiaGroup::slotwallChanged(Kestrum*, mRetainingStructureObserver value) {
    _wallUid.linkChanged(value);
    osg::ref_ptr<mRetainingStructureGroup> wall;
    if (value.lock(wall))
        wall->sigGeometryUpdated.connect(this, &mStratigrafiaGroup::slotWallGeometryUpdated);
    // Runs for an emptied link too, so an override must cope with having no wall.
    updateFromWall();
}

void mStratigrafiaGroup::slotWallGeometryUpdated(iGeometricGroup*) {
    updateFromWall();
}

void mStratigrafiaGroup::slotOwnGeometryUpdated(iGeometricGroup*) {
    finalize("nullcallbackid");
}

void mStratigrafiaGroup::resolveLinks() {
    iGeometricGroup::resolveLinks();
    ListaStrati strati;
    // Ids that find no layer are skipped: with 12, 57, 15 stored and 57 unknown, the list gets two
    // layers beside three ids. Going through setListaStrati() would rebuild the ids from the links
    // and lose 57.
    for (std::int32_t uid : _stratiUids)
        if (auto* layer = dynamic_cast<mStratoBaseGroup*>(findObjectByUniqueId(uid)))
            strati.emplace_back(layer);
    disconnectLayers();
    connectLayers(strati); // the ids stay as read
    // The wall comes after the layers, so that a wall hook run by setting the link finds the list
    // filled.
    _wallUid.resolve(this, &mStratigrafiaGroup::set_wall);
    finalize("nullcallbackid");
}

void mStratigrafiaGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    iGeometricGroup::updateTargetUid(oldUid, newUid);
    for (std::int32_t& uid : _stratiUids)
        if (uid == oldUid)
            uid = newUid;
    _wallUid.updateTargetUid(oldUid, newUid);
}

void mStratigrafiaGroup::read(iInStream& in, int) {
    const std::int32_t count = ferrow::readCount(in, 4);
    // A bad count must stop here, before it reaches reserve().
    if (in.fail())
        return;
    std::vector<std::int32_t> uids;
    uids.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        uids.push_back(in.readInt());
    const std::int32_t wallUid = in.readInt();
    if (in.fail())
        return;
    // Nothing has been changed up to this point, so a failed read leaves the object as it was. The
    // old layer links go because they no longer match the new ids.
    disconnectLayers();
    _stratiUids = std::move(uids);
    _wallUid.set(wallUid);
}

void mStratigrafiaGroup::write(iOutStream& out) {
    out.writeInt(static_cast<std::int32_t>(_stratiUids.size()));
    for (std::int32_t uid : _stratiUids)
        out.writeInt(uid);
    out.writeInt(_wallUid.get());
}
