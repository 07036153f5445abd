#pragma once
// The uphill stratigraphy: the soil profile of the model, bound to the wall. It owns its layer
// records ("layersdataarray", type "mStratigraphy", top layer first) and keeps the layer objects
// of its list in step with them: a change of the records is pushed into the layers (when their
// numbers match; otherwise the geometry callback rebuilds the lower layers), and a change made
// on a layer flows back into the records through the layer hook.
//  - "lungvalle" (category "Geometria", default 5): the model's extent left of the wall's origin,
//    as a multiple of the wall's length; never below 0.
//  - "profondita" (category "Geometria", default 5): the model's bottom below the wall's key
//    point, as a multiple of the wall's length; never below 0.5.
//  - Beside the records, one soil unique id per record (-1 for none), rebuilt with the records,
//    which resolveLinks() turns back into the records' soil links after loading and which
//    updateTargetUid() re-targets when ids are renumbered (an import).
//
// Writing the whole record list pushes every record into its layer with the layer hook
// suspended, then puts the quotas in order once from the top down (a quota is at least the
// quota above it) and rebuilds the records from the layers once; a layer edited on its own is
// clamped between its neighbours by the hook.
//
// The record (class version 1): "profondita" and "lungvalle" as doubles; the record count as an
// int32, then per record quota and angle as doubles, the profile's point count as an int32 and
// the points as two doubles each; the soil id count as an int32 and the ids as int32. A count
// that cannot be in the record fails the read.

#include "plugins/Lorvin/mLorvinClass.h"
#include "plugins/Lorvin/mStratoPerPuntiGroup.h"
#include "family/model/mStratigrafiaGroup.h"

#include <osg/observer_ptr>

#include <cstdint>
#include <vector>

class mTerrenoGroup;

// One uphill layer: its quota (metres below the stratigraphy's origin, positive downwards), the
// inclination of a straight layer's top in degrees, its soil and (first record only) the point
// profile of the top layer.
struct mLayerData {
    double quota = 0.0;
    double angle = 0.0;
    osg::observer_ptr<mTerrenoGroup> terreno;
    mPointsArray profile = {osg::Vec2d(0.0, 0.0), osg::Vec2d(15.0, 0.0)};

    // Quota and angle equal (a NaN never is), the same soil (or none) and the same points.
    bool operator==(const mLayerData& other) const;
    bool operator!=(const mLayerData& other) const { return !(*this == other); }
};

using mStratigraphy = std::vector<mLayerData>;

class mStratigrafiaMonteGroup : public mStratigrafiaGroup {
    LORVIN_CLASS(mStratigrafiaMonteGroup, mStratigrafiaGroup, 1)
    KESTRUM_PROPERTY(double, lungvalle)
    KESTRUM_PROPERTY(double, profondita)
    KESTRUM_PROPERTY(mStratigraphy, layersdataarray)

public:
    mStratigrafiaMonteGroup();
    // The source's wall link, then its records, "profondita" and "lungvalle" through the setters,
    // then the source's soil ids.
    mStratigrafiaMonteGroup(const mStratigrafiaMonteGroup& source,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    const std::vector<std::int32_t>& getSoilUids() const { return _soilUids; }

    void resolveLinks() override;
    // The base's ids, then every stored soil id equal to oldUid.
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    void slotstratoPropertyChanged(Kestrum* layer, const char* name) override;
    void updateFromWall() override;

    void slotprofonditaChanged(Kestrum* sender, double value);
    void slotlungvalleChanged(Kestrum* sender, double value);
    void slotlayersdataarrayChanged(Kestrum* sender, mStratigraphy records);

    // The records as the layer objects of the list hold them.
    mStratigraphy recordsFromLayers() const;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mStratigrafiaMonteGroup() override;
    void initialize() override;

private:
    void registerProperties();
    void rebuildSoilUids(const mStratigraphy& records);

    std::vector<std::int32_t> _soilUids;
    bool _pushing = false; // the layer hook is suspended while the records are pushed
};
