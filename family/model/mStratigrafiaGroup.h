#pragma once
// The base of stratigraphies: an ordered list of layers and a link to the retaining structure
// the layers meet, with two hooks that the stratigraphies override.
//  - The layer list (getListaStrati, setListaStrati): weak links to layers. The property-changed
//    signal of every listed layer is connected to the layer hook
//    slotstratoPropertyChanged(layer, name), which thus runs synchronously, inside the layer's
//    setter. A copy starts with an empty list: it never shares the source's layers.
//  - The wall: the property "wall" (type "osg::observer_ptr<mRetainingStructureGroup>"). The wall
//    hook updateFromWall() runs when the link is set and whenever the wall's geometry is
//    updated (the wall's geometry-updated signal).
//  - After each updateGeometry of its own the stratigraphy announces the step
//    "nullcallbackid" (finalize) once, so that its geometry callback runs; after resolveLinks
//    it announces it once as well, since the boundaries the callback computes are not stored.
// Links are kept as unique ids beside the links (-1 for none); an id that names nothing, or an
// object of another class, gives no link and stays as it was read.
//
// The record (class version 1): the layer count as an int32 and the layers' unique ids as
// int32, then the wall's unique id as an int32. A count that cannot be in the record fails
// the read.

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iLinkUid.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

#include <osg/observer_ptr>

#include <vector>

class mRetainingStructureGroup;
class mStratoBaseGroup;

using mRetainingStructureObserver = osg::observer_ptr<mRetainingStructureGroup>;
using mStratoObserver = osg::observer_ptr<mStratoBaseGroup>;

class FERROW_EXPORT mStratigrafiaGroup : public iGeometricGroup {
    FERROW_CLASS(mStratigrafiaGroup, iGeometricGroup, 1)
    KESTRUM_PROPERTY(mRetainingStructureObserver, wall)

public:
    using ListaStrati = std::vector<mStratoObserver>;

    mStratigrafiaGroup();
    // The source's wall link; an empty layer list.
    mStratigrafiaGroup(const mStratigrafiaGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    const ListaStrati& getListaStrati() const { return _strati; }
    // Replaces the list (and the stored ids): the hooks of the old layers are disconnected, those
    // of the new ones connected.
    void setListaStrati(const ListaStrati& strati);
    const std::vector<std::int32_t>& getListaStratiUids() const { return _stratiUids; }
    std::int32_t getWallUid() const { return _wallUid.get(); }

    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    // The layer hook: a property of a listed layer changed; nothing here.
    virtual void slotstratoPropertyChanged(Kestrum* layer, const char* name);
    // The wall hook: the wall link was set or the wall's geometry changed; nothing here.
    virtual void updateFromWall();

    void slotwallChanging(Kestrum* sender, mRetainingStructureObserver value);
    void slotwallChanged(Kestrum* sender, mRetainingStructureObserver value);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mStratigrafiaGroup() override;

private:
    void registerProperties();
    void connectSlots();
    void connectLayers(const ListaStrati& strati);
    void disconnectLayers();
    void slotOwnGeometryUpdated(iGeometricGroup* object);
    void slotWallGeometryUpdated(iGeometricGroup* wall);

    ListaStrati _strati;
    std::vector<std::int32_t> _stratiUids;
    iLinkUid<mRetainingStructureGroup> _wallUid;
};
