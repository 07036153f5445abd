#pragma once
// The document of the geometry and check tests: the family layers, the geometry callbacks of
// the two stratigraphies and the groundwater bound as the plug-in's init binds them, frames run
// by hand, and shoelace areas of the polygons the callbacks leave.

#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "family/model/tests/FerrowFixtures.h"
#include "family/model/tests/FerrowTestSupport.h"

#include <cmath>

namespace lorvin_test {

// Shoelace area of a ring (x, y); the closing vertex may be repeated.
inline double area(const osg::Vec3dArray& ring) {
    double twice = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const osg::Vec3d& a = ring[i];
        const osg::Vec3d& b = ring[(i + 1) % ring.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) / 2.0;
}

inline double clippedArea(const mGeometricVolumeGroup* object) {
    double sum = 0.0;
    for (const auto& ring : object->getClippedBoundary())
        sum += area(*ring);
    return sum;
}

inline osg::ref_ptr<osg::Vec3dArray> ring(std::initializer_list<osg::Vec2d> points) {
    osg::ref_ptr<osg::Vec3dArray> array = new osg::Vec3dArray;
    for (const osg::Vec2d& p : points)
        array->push_back(osg::Vec3d(p.x(), p.y(), 0.0));
    return array;
}

class LorvinDocument : public ferrow_test::Document {
protected:
    LorvinDocument() {
        static const bool bound = [] {
            iGeometricsLayer::registerGeometryCallback("mStratigrafiaMonteGroup", "mStratigrafiaGroupCallback",
                                                       "nullcallbackid");
            iGeometricsLayer::registerGeometryCallback("mStratigrafiaValleGroup", "mStratigrafiaValleGroupCallback",
                                                       "nullcallbackid");
            iGeometricsLayer::registerGeometryCallback("mGroundwaterGroup", "mGroundwaterGroupCallback",
                                                       "nullcallbackid");
            return true;
        }();
        (void)bound;
        layer = dynamic_cast<iGeometricsLayer*>(geometrics);
    }

    // An uphill stratigraphy with the given records, on the wall when there is one.
    mStratigrafiaMonteGroup* addUphill(mRetainingStructureGroup* wall, const mStratigraphy& records = mStratigraphy(1)) {
        auto* strat = add<mStratigrafiaMonteGroup>(geometrics, "uphill");
        strat->set_layersdataarray(records);
        if (wall)
            strat->set_wall(mRetainingStructureObserver(wall));
        return strat;
    }

    void frames() {
        for (int i = 0; i < 3; ++i) {
            layer->beginFrame();
            layer->finalizeAll();
        }
    }

    iGeometricsLayer* layer = nullptr;
};

} // namespace lorvin_test
