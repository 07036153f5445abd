/*
 * Holds one quota, one angle and one soil, and writes each of them into every live layer of the
 * list. In the other direction, a change on a layer makes the hook read all three back from the
 * first layer. The placement follows the origin of the wall. The soil is stored as an id, which
 * becomes a link again in resolveLinks().
 */
#include "plugins/Lorvin/mStratigrafiaValleGroup.h"
#include "plugins/Lorvin/mLorvinProperties.h"

#include "family/model/mRetainingStructureGroup.h"
#include "family/model/mTerrenoGroup.h"

#include <osg/Matrixd>

#include <cstring>

using lorvin::writeIfPresent;

mStratigrafiaValleGroup::mStratigrafiaValleGroup() {
    registerProperties();
    initialize();
}

mStratigrafiaValleGroup::mStratigrafiaValleGroup(const mStratigrafiaValleGroup& source, const osg::CopyOp& copyop)
    : mStratigrafiaGroup(source, copyop) {
    registerProperties();
    // Connects the slots before the source's values are written, so those values pass through the
    // slots.
    initialize();
    if (&source != this) {
        set_quota(source.get_quota());
        set_angolo(source.get_angolo());
        // The source's id, not its link's: a copy of an object read but not yet resolved (an
        // import) must keep the id that names its soil.
        _terrenoUid = source._terrenoUid;
        set_terreno(source.get_terreno());
    }
}

mStratigrafiaValleGroup::~mStratigrafiaValleGroup() = default;

void mStratigrafiaValleGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "double", "quota", "Geometry", &mStratigrafiaValleGroup::get_quota,
                              &mStratigrafiaValleGroup::set_quota);
        __register_property__(staticClass(), "double", "angolo", "Geometry", &mStratigrafiaValleGroup::get_angolo,
                              &mStratigrafiaValleGroup::set_angolo);
        __register_property__(staticClass(), "osg::observer_ptr<mTerrenoGroup>", "terreno", "Generic",
                              &mStratigrafiaValleGroup::get_terreno, &mStratigrafiaValleGroup::set_terreno);
    });
}

void mStratigrafiaValleGroup::initialize() {
    set_quota(0.0);
    set_angolo(0.0);
    // Set by hand because no soil is written here and the slot that derives the id is not
    // connected yet.
    _terrenoUid = -1;
    quotaChanged.connect(this, &mStratigrafiaValleGroup::slotquotaChanged);
    angoloChanged.connect(this, &mStratigrafiaValleGroup::slotangoloChanged);
    terrenoChanged.connect(this, &mStratigrafiaValleGroup::slotterrenoChanged);
}

// A negative quota is replaced before it reaches the layers: -2 becomes 0, and the layers are
// written by the run for 0. The geometry is finalized once all layers have the new quota.
void mStratigrafiaValleGroup::slotquotaChanged(Kestrum*, double quota) {
    if (quota < 0.0) {
        set_quota(0.0); // runs this slot again, which does the rest
        return;
    }
    for (const mStratoObserver& entry : getListaStrati())
        if (mStratoBaseGroup* layer = entry.get())
            layer->set_quota(quota);
    finalize("nullcallbackid");
}

void mStratigrafiaValleGroup::slotangoloChanged(Kestrum*, double angolo) {
    for (const mStratoObserver& entry : getListaStrati())
        if (mStratoBaseGroup* layer = entry.get())
            writeIfPresent<double>(layer, "angle", angolo);
    finalize("nullcallbackid");
}

// The id is taken from the soil while a lock keeps it alive, and is -1 without a live soil. Unlike
// the quota and angle slots, this one does not call finalize().
void mStratigrafiaValleGroup::slotterrenoChanged(Kestrum*, mTerrenoObserver soil) {
    osg::ref_ptr<mTerrenoGroup> live;
    _terrenoUid = soil.lock(live) ? live->getUniqueId() : -1;
    for (const mStratoObserver& entry : getListaStrati())
        if (mStratoBaseGroup* layer = entry.get())
            writeIfPresent<mTerrenoObserver>(layer, "terreno", soil);
}

// Whichever layer sent the change, the values come from the first one. A quota of -1 set on it
// goes through set_quota(), is raised to 0 there and is written back to the layers as 0.
void mStratigrafiaValleGroup::slotstratoPropertyChanged(Kestrum*, const char* name) {
    if (!name || (std::strcmp(name, "quota") != 0 && std::strcmp(name, "angle") != 0 &&
                  std::strcmp(name, "terreno") != 0))
        return;
    const ListaStrati& list = getListaStrati();
    // Holds the layer for the whole function, since the setters below run slots that write to the
    // layers and finalize the geometry.
    osg::ref_ptr<mStratoBaseGroup> layer;
    if (list.empty() || !list.front().lock(layer))
        return;
    set_quota(layer->get_quota());
    set_angolo(layer->getAngolo());
    // If the layer's soil cannot be read as this type, the soil held here stays as it was.
    try {
        set_terreno(layer->getPropertyValue<mTerrenoObserver>("terreno"));
    } catch (const TypeMismatchError&) {
    }
}

void mStratigrafiaValleGroup::updateFromWall() {
    osg::ref_ptr<mRetainingStructureGroup> wall;
    if (get_wall().lock(wall)) {
        // In single precision, as the placement of the wall's drawing.
        const osg::Vec3f origin = wall->getWorldMatrix().preMult(osg::Vec3f(0.0f, 0.0f, 0.0f));
        osg::Matrixd placement;
        placement.makeTranslate(origin);
        setWorldMatrix(placement);
        for (const mStratoObserver& entry : getListaStrati())
            if (mStratoBaseGroup* layer = entry.get())
                layer->setWidth(wall->getWidth());
    }
    // Runs without a wall too; the placement and the widths then stay as they are.
    finalize("nullcallbackid");
}

void mStratigrafiaValleGroup::resolveLinks() {
    mStratigrafiaGroup::resolveLinks();
    // An id of -1 is not looked up, and an object of another class counts as no soil. The link is
    // written through the setter, whose slot passes it on to the layers.
    auto* soil = _terrenoUid != -1 ? dynamic_cast<mTerrenoGroup*>(findObjectByUniqueId(_terrenoUid)) : nullptr;
    set_terreno(mTerrenoObserver(soil));
}

// Changes the stored id only; the link follows when resolveLinks() runs.
void mStratigrafiaValleGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    mStratigrafiaGroup::updateTargetUid(oldUid, newUid);
    if (_terrenoUid == oldUid)
        _terrenoUid = newUid;
}

void mStratigrafiaValleGroup::read(iInStream& in, int) {
    const double quota = in.readDouble();
    const double angolo = in.readDouble();
    const std::int32_t uid = in.readLong();
    // All three values are read before this test, so a short record changes nothing in the object.
    if (in.fail())
        throw KestrumReadError("mStratigrafiaValleGroup: the record ends early");
    set_quota(quota);
    set_angolo(angolo);
    // Stored last: the setters above write to the layers, whose hook can write the soil and with
    // it the id. The link itself waits for resolveLinks().
    _terrenoUid = uid;
}

void mStratigrafiaValleGroup::write(iOutStream& out) {
    out.writeDouble(get_quota());
    out.writeDouble(get_angolo());
    // The stored id is written, not one taken from the link, so it survives a save made before the
    // link is resolved.
    out.writeLong(_terrenoUid);
}
