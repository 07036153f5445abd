#pragma once
// The downhill stratigraphy: the soil on the excavation side of the wall, one straight layer
// (an mStratoRettilineoGroup, child of the stratigraphy, made by the geometry callback) whose
// values the stratigraphy holds:
//  - "quota" (category "Geometry", default 0): the height of the downhill ground surface above
//    the stratigraphy's origin at the wall, metres; never below 0. (The uphill layers' quota is
//    a depth; this one is a height.)
//  - "angolo" (category "Geometry", default 0): the inclination of that surface, degrees;
//  - "terreno" (category "Generic"): its soil, with the soil's unique id beside it (-1 for
//    none), which resolveLinks() turns back into the link and updateTargetUid() re-targets.
// A change of "quota" or "angolo" is pushed into the layer and asks for the callback; a change
// of "terreno" only reaches the layer. An edit made on the layer flows back through the layer
// hook. The wall hook places the stratigraphy at the wall's local origin (in single precision)
// and gives the layer the wall's width.
//
// The record (class version 1): "quota" and "angolo" as doubles, the soil id as a 32-bit long.

#include "plugins/Lorvin/mLorvinClass.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoTerrenoGroup.h"

#include <cstdint>

class mStratigrafiaValleGroup : public mStratigrafiaGroup {
    LORVIN_CLASS(mStratigrafiaValleGroup, mStratigrafiaGroup, 1)
    KESTRUM_PROPERTY(double, quota)
    KESTRUM_PROPERTY(double, angolo)
    KESTRUM_PROPERTY(mTerrenoObserver, terreno)

public:
    mStratigrafiaValleGroup();
    // The source's wall link, "quota", "angolo", its soil id and its soil link.
    mStratigrafiaValleGroup(const mStratigrafiaValleGroup& source,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    std::int32_t getTerrenoUid() const { return _terrenoUid; }

    void resolveLinks() override;
    // The base's ids, then the stored soil id when it equals oldUid.
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    void slotstratoPropertyChanged(Kestrum* layer, const char* name) override;
    void updateFromWall() override;

    void slotquotaChanged(Kestrum* sender, double quota);
    void slotangoloChanged(Kestrum* sender, double angolo);
    void slotterrenoChanged(Kestrum* sender, mTerrenoObserver soil);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mStratigrafiaValleGroup() override;
    void initialize() override;

private:
    void registerProperties();

    std::int32_t _terrenoUid = -1;
};
