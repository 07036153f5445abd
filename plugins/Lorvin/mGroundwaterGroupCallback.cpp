#include "plugins/Lorvin/mGroundwaterGroupCallback.h"

#include "plugins/Lorvin/mGroundwaterGroup.h"
#include "plugins/Lorvin/mStratigrafiaGroupCallback.h"
#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"

#include "family/model/mRetainingStructureGroup.h"

#include <osg/Matrixd>

#include <algorithm>

mGroundwaterGroupCallback::mGroundwaterGroupCallback() = default;
mGroundwaterGroupCallback::~mGroundwaterGroupCallback() = default;

void mGroundwaterGroupCallback::finalizeImplementation(iGeometricsLayer* layer, iGeometricGroup* object) {
    auto* water = dynamic_cast<mGroundwaterGroup*>(object);
    if (!water)
        return;
    osg::ref_ptr<mStratigrafiaGroup> target;
    if (!water->get_target().lock(target))
        return;
    auto* strat = dynamic_cast<mStratigrafiaMonteGroup*>(target.get());
    if (!strat)
        return;
    // The first listed layer (the top one) gives the right end; gone, or without a profile, it
    // leaves nothing to compute.
    const mStratigrafiaGroup::ListaStrati& list = strat->getListaStrati();
    mStratoBaseGroup* top = list.empty() ? nullptr : list.front().get();
    if (!top || top->getProfile().empty())
        return;

    osg::ref_ptr<mRetainingStructureGroup> wall;
    strat->get_wall().lock(wall);
    osg::Vec3d key;
    if (wall && !wall->getKeyPoint(key))
        wall = nullptr; // a key point that names no vertex: no wall

    const double xEnd = double(float(top->getProfile().back().x()));
    const osg::Matrixd stratInverse = strat->getInverseWorldMatrix();
    double extent = 3.0;
    double x0 = 0.0;
    double depth = 0.0;
    if (wall) {
        extent = key.length() * strat->get_lungvalle();
        const osg::Vec3d o = osg::Vec3d() * wall->getWorldMatrix() * stratInverse;
        x0 = o.x() - extent;
        depth = mStratigrafiaUtils::computeDepth(strat, wall.get());
    } else {
        const osg::Vec3d o = osg::Vec3d() * stratInverse;
        x0 = o.x() - 3.0;
        depth = 1.0 - o.y();
        // Down to the model's bottom as the stratigraphy's callback left it, which lies deeper
        // when a layer top reaches 1 below the origin: the lowest point of the layers' polygons.
        for (const auto& entry : list)
            if (mStratoBaseGroup* strato = entry.get())
                for (const osg::Vec3d& p : strato->getBoundary())
                    depth = std::max(depth, -(p * strato->getMatrix()).y());
    }

    const double level = water->get_quota(); // depth of the water table, positive downwards
    water->setProfile({osg::Vec2d(x0, 0.0), osg::Vec2d(xEnd, 0.0)});
    water->set_position(osg::Vec3f(0.0f, float(-level), 0.0f));
    water->setBoundary({osg::Vec3d(xEnd, 0.0, 0.0), osg::Vec3d(x0, 0.0, 0.0), osg::Vec3d(x0, level - depth, 0.0),
                        osg::Vec3d(xEnd, level - depth, 0.0), osg::Vec3d(xEnd, 0.0, 0.0)});
    mStratigrafiaUtils::clip(layer, {mStratoObserver(water)}, extent);
}
