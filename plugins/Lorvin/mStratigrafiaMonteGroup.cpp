/*
 * Keeps a list of layer records and the layer objects in agreement, in both directions. Writing
 * the records runs slotlayersdataarrayChanged(), which pushes them into the layers, orders the
 * quotas and reads the result back. An edit on a layer enters through slotstratoPropertyChanged(),
 * which clamps its quota and rewrites the records. The _pushing flag keeps the second path shut
 * while the first is at work. Soil ids travel beside the records and are rebuilt from the links by
 * the records slot, so code that brings its own ids must store them after writing the records.
 */
#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"

#include "family/model/mFerrowStream.h"
#include "family/model/mRetainingStructureGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "plugins/Lorvin/mLorvinProperties.h"

#include <osg/Matrixd>

#include <algorithm>
#include <cstring>

// The records slot uses this to decide whether the layers hold anything other than the stored
// records. The comparison is exact, with no tolerance, and soils are compared by object identity,
// not by content.
bool mLayerData::operator==(const mLayerData& other) const {
    if (!(quota == other.quota) || !(angle == other.angle))
        return false;
    if (terreno.get() != other.terreno.get())
        return false;
    // Equal sizes are needed before the loop, which indexes both profiles with the same i.
    if (profile.size() != other.profile.size())
        return false;
    for (std::size_t i = 0; i < profile.size(); ++i)
        if (!(profile[i].x() == other.profile[i].x()) || !(profile[i].y() == other.profile[i].y()))
            return false;
    return true;
}

mStratigrafiaMonteGroup::mStratigrafiaMonteGroup() {
    registerProperties();
    // The function is virtual, but inside a constructor the call reaches this class's version,
    // even while a derived object is being built.
    initialize();
}

mStratigrafiaMonteGroup::mStratigrafiaMonteGroup(const mStratigrafiaMonteGroup& source, const osg::CopyOp& copyop)
    : mStratigrafiaGroup(source, copyop) {
    registerProperties();
    initialize();
    // The slots are already connected here, so the source's values pass through the same limits as
    // any other write. The ids come last because the records slot rebuilds them from the links.
    if (&source != this) {
        set_layersdataarray(source.get_layersdataarray());
        set_profondita(source.get_profondita());
        set_lungvalle(source.get_lungvalle());
        // The source's ids, not the ids of its links: a copy of an object read but not yet
        // resolved (an import) must keep the ids that name its soils.
        _soilUids = source._soilUids;
    }
}

mStratigrafiaMonteGroup::~mStratigrafiaMonteGroup() = default;

void mStratigrafiaMonteGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "double", "lungvalle", "Geometria", &mStratigrafiaMonteGroup::get_lungvalle,
                              &mStratigrafiaMonteGroup::set_lungvalle);
        __register_property__(staticClass(), "double", "profondita", "Geometria",
                              &mStratigrafiaMonteGroup::get_profondita, &mStratigrafiaMonteGroup::set_profondita);
        __register_property__(staticClass(), "mStratigraphy", "layersdataarray", "Stratigrafia",
                              &mStratigrafiaMonteGroup::get_layersdataarray,
                              &mStratigrafiaMonteGroup::set_layersdataarray);
    });
}

void mStratigrafiaMonteGroup::initialize() {
    // The defaults are set before the slots are connected, so these two writes run neither the
    // limits nor a geometry update from here. The records get no default at this point.
    set_lungvalle(5.0);
    set_profondita(5.0);
    profonditaChanged.connect(this, &mStratigrafiaMonteGroup::slotprofonditaChanged);
    lungvalleChanged.connect(this, &mStratigrafiaMonteGroup::slotlungvalleChanged);
    layersdataarrayChanged.connect(this, &mStratigrafiaMonteGroup::slotlayersdataarrayChanged);
}

// A value that is too small is replaced through the setter, and the geometry is left to the run
// which that write causes: 0.2 becomes 0.5, and the run for 0.5 updates the geometry.
void mStratigrafiaMonteGroup::slotprofonditaChanged(Kestrum*, double value) {
    if (value < 0.5)
        set_profondita(0.5);
    else
        updateGeometry(false);
}

// Works like the slot above, with 0 as the limit: -1 becomes 0, while 0 itself is accepted.
void mStratigrafiaMonteGroup::slotlungvalleChanged(Kestrum*, double value) {
    if (value < 0.0)
        set_lungvalle(0.0);
    else
        updateGeometry(false);
}

// Adds one id per record, even for a record without a soil, so that index i means the same layer
// in both lists; resolveLinks() depends on this. The lock keeps the soil alive while its id is
// read.
void mStratigrafiaMonteGroup::rebuildSoilUids(const mStratigraphy& records) {
    _soilUids.clear();
    for (const mLayerData& record : records) {
        osg::ref_ptr<mTerrenoGroup> soil;
        _soilUids.push_back(record.terreno.lock(soil) ? soil->getUniqueId() : -1);
    }
}

using lorvin::writeIfPresent; // a property the layer's class does not have is skipped

void mStratigrafiaMonteGroup::slotlayersdataarrayChanged(Kestrum*, mStratigraphy records) {
    // An empty list becomes one default record: quota 0, angle 0, no soil and a flat profile from
    // x = 0 to x = 15.
    if (records.empty()) {
        // Runs this slot once more, with the one-record list, which does the rest.
        set_layersdataarray(mStratigraphy(1));
        return;
    }
    const ListaStrati& list = getListaStrati();
    // With different counts nothing is pushed, since records and layers cannot be paired by index;
    // only the ids and the geometry are updated below.
    if (records.size() == list.size() && !_pushing) {
        // Without the flag, the first setter would send half-updated layers back into the records,
        // and quotas would be clamped against old neighbours. With quotas 0, 2, 4 replaced by 0,
        // 5, 7, the second layer would be held at 4.
        _pushing = true;
        for (std::size_t i = 0; i < records.size(); ++i) {
            mStratoBaseGroup* layer = list[i].get();
            if (!layer)
                continue;
            layer->set_quota(records[i].quota);
            writeIfPresent<mTerrenoObserver>(layer, "terreno", records[i].terreno);
            writeIfPresent<mPointsArray>(layer, "profile", records[i].profile);
            writeIfPresent<double>(layer, "angle", records[i].angle);
        }
        // The quotas in order once, from the top down.
        double above = 0.0;
        // The first live layer has no bound above it, so a negative quota there stays. Below it,
        // 0, 3, 2, 5 becomes 0, 3, 3, 5.
        bool first = true;
        for (const mStratoObserver& entry : list) {
            mStratoBaseGroup* layer = entry.get();
            if (!layer)
                continue;
            if (!first && layer->get_quota() < above)
                layer->set_quota(above);
            above = layer->get_quota();
            first = false;
        }
        // Cleared before the records are written back, so that the nested run makes a full push of
        // its own. That run also updates the ids and the geometry, hence the return after it.
        _pushing = false;
        const mStratigraphy fromLayers = recordsFromLayers();
        if (fromLayers != get_layersdataarray()) {
            set_layersdataarray(fromLayers); // runs this slot again, which then finds nothing to change
            return;
        }
    }
    rebuildSoilUids(get_layersdataarray());
    updateGeometry(false);
}

// A null entry still yields a default record, which keeps the records paired with the list by
// index. A layer whose soil read throws TypeMismatchError gives a record without a soil.
mStratigraphy mStratigrafiaMonteGroup::recordsFromLayers() const {
    mStratigraphy records;
    for (const mStratoObserver& entry : getListaStrati()) {
        mLayerData record;
        if (mStratoBaseGroup* layer = entry.get()) {
            record.quota = layer->get_quota();
            record.angle = layer->getAngolo();
            record.profile = layer->getProfile();
            try {
                record.terreno = layer->getPropertyValue<mTerrenoObserver>("terreno");
            } catch (const TypeMismatchError&) {
            }
        }
        records.push_back(record);
    }
    return records;
}

void mStratigrafiaMonteGroup::slotstratoPropertyChanged(Kestrum* layer, const char* name) {
    if (_pushing || !name)
        return;
    if (std::strcmp(name, "quota") != 0 && std::strcmp(name, "angle") != 0 && std::strcmp(name, "terreno") != 0 &&
        std::strcmp(name, "profile") != 0)
        return;
    // The new quota is held between its neighbours: in 0, 2, 4 the middle layer moved to 6 goes
    // back to 4, and moved to -1 goes to 0. Each correction returns at once and leaves the records
    // to the hook run of the corrected value. Equal quotas pass, so that run does not correct
    // again.
    if (std::strcmp(name, "quota") == 0) {
        const ListaStrati& list = getListaStrati();
        auto* strato = dynamic_cast<mStratoBaseGroup*>(layer);
        // The test of strato stops a sender that is not a layer from matching a null entry of the
        // list.
        auto found = std::find_if(list.begin(), list.end(),
                                  [&](const mStratoObserver& entry) { return strato && entry.get() == strato; });
        if (found != list.end()) {
            const std::size_t i = std::size_t(found - list.begin());
            if (i + 1 < list.size() && list[i + 1].valid() && strato->get_quota() > list[i + 1]->get_quota()) {
                strato->set_quota(list[i + 1]->get_quota());
                return;
            }
            if (i > 0 && list[i - 1].valid() && list[i - 1]->get_quota() > strato->get_quota()) {
                strato->set_quota(list[i - 1]->get_quota());
                return;
            }
        }
    }
    set_layersdataarray(recordsFromLayers());
}

void mStratigrafiaMonteGroup::updateFromWall() {
    osg::ref_ptr<mRetainingStructureGroup> wall;
    if (!get_wall().lock(wall)) {
        updateGeometry(false);
        return;
    }
    // The point is taken into world coordinates, and only a translation to it is set, so a
    // rotation of the wall is not passed on to the stratigraphy.
    const osg::Vec3d top = wall->getTopPoint() * wall->getWorldMatrix();
    setWorldMatrix(osg::Matrixd::translate(top));
    for (const mStratoObserver& entry : getListaStrati())
        if (mStratoBaseGroup* layer = entry.get())
            layer->setWidth(wall->getWidth());
    updateGeometry(false);
}

void mStratigrafiaMonteGroup::resolveLinks() {
    mStratigrafiaGroup::resolveLinks();
    mStratigraphy records = get_layersdataarray();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Cleared first, so an id of -1, a missing id or an object of another class leaves the
        // record without a soil.
        records[i].terreno = nullptr;
        if (i < _soilUids.size() && _soilUids[i] != -1)
            records[i].terreno = dynamic_cast<mTerrenoGroup*>(findObjectByUniqueId(_soilUids[i]));
    }
    // Must follow the loop: the slot rebuilds _soilUids from the links, and the loop still needs
    // the ids as they were loaded.
    set_layersdataarray(records);
}

// Only the ids change, not the links, so the new numbers take effect at the next resolveLinks().
// Records that share a soil are all renumbered.
void mStratigrafiaMonteGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    mStratigrafiaGroup::updateTargetUid(oldUid, newUid);
    for (std::int32_t& uid : _soilUids)
        if (uid == oldUid)
            uid = newUid;
}

void mStratigrafiaMonteGroup::read(iInStream& in, int) {
    const double profondita = in.readDouble();
    const double lungvalle = in.readDouble();
    // Checked before the setters, so values from a truncated stream do not reach the properties.
    if (in.fail())
        throw KestrumReadError("mStratigrafiaMonteGroup: the record ends early");
    set_profondita(profondita);
    set_lungvalle(lungvalle);
    // A record takes at least quota, angle and a point count: 20 bytes.
    const std::int32_t n = ferrow::readCount(in, 20);
    if (n < 0)
        throw KestrumReadError("mStratigrafiaMonteGroup: the layer count does not fit the record");
    mStratigraphy records(static_cast<std::size_t>(n));
    for (mLayerData& record : records) {
        record.quota = in.readDouble();
        record.angle = in.readDouble();
        const std::int32_t np = ferrow::readCount(in, 16);
        if (np < 0)
            throw KestrumReadError("mStratigrafiaMonteGroup: a profile's point count does not fit the record");
        // A new record starts with the two default points; without this the points read would be
        // added after them.
        record.profile.clear();
        for (std::int32_t j = 0; j < np; ++j) {
            const double x = in.readDouble();
            const double y = in.readDouble();
            record.profile.emplace_back(x, y);
        }
        if (in.fail())
            throw KestrumReadError("mStratigrafiaMonteGroup: the record ends early");
    }
    const std::int32_t m = ferrow::readCount(in, 4);
    if (m < 0)
        throw KestrumReadError("mStratigrafiaMonteGroup: the soil id count does not fit the record");
    std::vector<std::int32_t> uids(static_cast<std::size_t>(m));
    for (std::int32_t& uid : uids)
        uid = in.readLong();
    if (in.fail())
        throw KestrumReadError("mStratigrafiaMonteGroup: the record ends early");
    // The slot run by this write fills _soilUids from links that are still empty, so the ids from
    // the stream are stored after it.
    set_layersdataarray(records);
    _soilUids = uids;
}

// The order of the fields must match read(). The ids come from _soilUids, not from the links, so
// an object saved before its links are resolved keeps them.
void mStratigrafiaMonteGroup::write(iOutStream& out) {
    out.writeDouble(get_profondita());
    out.writeDouble(get_lungvalle());
    const mStratigraphy& records = get_layersdataarray();
    out.writeInt(std::int32_t(records.size()));
    for (const mLayerData& record : records) {
        out.writeDouble(record.quota);
        out.writeDouble(record.angle);
        out.writeInt(std::int32_t(record.profile.size()));
        for (const osg::Vec2d& p : record.profile) {
            out.writeDouble(p.x());
            out.writeDouble(p.y());
        }
    }
    out.writeInt(std::int32_t(_soilUids.size()));
    for (std::int32_t uid : _soilUids)
        out.writeLong(uid);
}
