#pragma once
// One downhill layer record: its quota (metres), the inclination of its top in degrees and its
// soil, with no profile. "mLinearLayersVector" is the property type name of a list of them,
// which the downhill layer table and its property item edit.

#include <osg/observer_ptr>

#include <vector>

class mTerrenoGroup;

struct mLinearLayer {
    double quota = 0.0;
    double angle = 0.0;
    osg::observer_ptr<mTerrenoGroup> terreno;

    // Quota and angle equal (a NaN never is) and the same soil (or none).
    bool operator==(const mLinearLayer& other) const {
        return quota == other.quota && angle == other.angle && terreno.get() == other.terreno.get();
    }
    bool operator!=(const mLinearLayer& other) const { return !(*this == other); }
};

using mLinearLayersVector = std::vector<mLinearLayer>;
