/*
 * Shapes the soil layer on the excavation side again on each run and cuts away what the wall
 * occupies. finalizeImplementation() drives the work: it finds or makes the layer, places it,
 * gives it a sloping top over a level bottom, then has computeClippingPolygon() build the allowed
 * region and clip() intersect the layer with it. The wall's reach is measured in the
 * stratigraphy's frame, the region is built in world coordinates, and the intersection runs in the
 * layer's frame, so the layer must be placed before its inverse world matrix is taken. The class
 * has no fields; results live in the layer and the stratigraphy's list.
 */
#include "plugins/Lorvin/mStratigrafiaValleGroupCallback.h"

#include "plugins/Lorvin/mLorvinProperties.h"
#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"
#include "plugins/Lorvin/mStratigrafiaValleGroup.h"
#include "plugins/Lorvin/mStratoRettilineoGroup.h"

#include "family/model/mRetainingStructureGroup.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iLayersManager.h"
#include "platform/quillon/Quillon.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <numbers>

using lorvin::writeIfPresent;

mStratigrafiaValleGroupCallback::mStratigrafiaValleGroupCallback() = default;
mStratigrafiaValleGroupCallback::~mStratigrafiaValleGroupCallback() = default;

double mStratigrafiaValleGroupCallback::uphillExtent() {
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    if (!layer)
        return 3.0;
    // Both paths through the body return, so a later stratigraphy is not consulted even if the
    // first has no live wall. A key point at (0, 4, 0) with a "lungvalle" of 1.5 gives 6.
    for (mStratigrafiaMonteGroup* uphill : korrin::objectsOf<mStratigrafiaMonteGroup>(layer)) {
        osg::ref_ptr<mRetainingStructureGroup> wall;
        osg::Vec3d key;
        if (uphill->get_wall().lock(wall) && wall->getKeyPoint(key))
            return key.length() * uphill->get_lungvalle();
        return 3.0;
    }
    return 3.0;
}

void mStratigrafiaValleGroupCallback::setProprietaStrato(mStratoBaseGroup* layer, mStratigrafiaValleGroup* strat) {
    layer->set_quota(strat->get_quota());
    osg::ref_ptr<mRetainingStructureGroup> wall;
    if (strat->get_wall().lock(wall))
        layer->setWidth(wall->getWidth());
    // The layer names its inclination "angle", the stratigraphy "angolo"; a rename on either side
    // must keep this pair in step.
    writeIfPresent<double>(layer, "angle", strat->get_angolo());
    writeIfPresent<mTerrenoObserver>(layer, "terreno", strat->get_terreno());
}

mStratigrafiaValleGroupCallback::ClipRegion
mStratigrafiaValleGroupCallback::computeClippingPolygon(std::vector<osg::ref_ptr<osg::Vec2dArray>>& polygons,
                                                        mGeometricVolumeGroup* wall, const osg::Matrixd& toLayer) {
    if (!wall)
        return NoWall;
    const osg::Matrixd wallWorld = wall->getWorldMatrix();
    osg::ref_ptr<osg::Vec2dArray> outline = new osg::Vec2dArray;
    double maxX = -9e9, maxY = -9e9;
    for (const osg::Vec3d& p : wall->getBoundary()) {
        const osg::Vec3d w = p * wallWorld;
        outline->push_back(osg::Vec2d(w.x(), w.y()));
        maxX = std::max(maxX, w.x());
        maxY = std::max(maxY, w.y());
    }
    // Starts 0.001 beyond the extent, so that the region's left edge does not coincide with the
    // layer's own left edge.
    const double xL = -uphillExtent() - 0.001;
    osg::ref_ptr<osg::Vec2dArray> rectangle = new osg::Vec2dArray;
    // The lower and upper edges are tilted by 1e-5, so neither is collinear with a level wall edge
    // at height 0 or maxY.
    rectangle->push_back(osg::Vec2d(xL, 0.0));
    rectangle->push_back(osg::Vec2d(maxX, 1e-5));
    rectangle->push_back(osg::Vec2d(maxX, maxY - 1e-5));
    rectangle->push_back(osg::Vec2d(xL, maxY));

    Quillon quillon(1000000);
    quillon.addSubject(rectangle.get());
    quillon.addClip(outline.get());
    Quillon::Polygons pieces;
    if (!quillon.execute(Quillon::Difference, pieces, Quillon::EvenOdd, Quillon::EvenOdd))
        return Failed;
    for (const auto& piece : pieces) {
        // Tells the ground left of the wall from pockets cut off between the wall and the
        // rectangle. With an extent of 3, xL is -3.001, and a piece counts when one of its
        // vertices has x between -3.002 and -3.
        const bool reachesLeftEnd =
            std::any_of(piece->begin(), piece->end(), [xL](const osg::Vec2d& p) { return std::abs(p.x() - xL) < 0.001; });
        if (!reachesLeftEnd)
            continue;
        osg::ref_ptr<osg::Vec2dArray> inLayer = new osg::Vec2dArray;
        for (const osg::Vec2d& p : *piece) {
            const osg::Vec3d q = osg::Vec3d(p.x(), p.y(), 0.0) * toLayer;
            inLayer->push_back(osg::Vec2d(q.x(), q.y()));
        }
        polygons.push_back(inLayer);
    }
    return Pieces;
}

// The polygons must already be in the layer's frame, as computeClippingPolygon() leaves them.
// Results are appended, so the caller has to empty the clipped boundary first or pieces of an
// earlier run would remain.
bool mStratigrafiaValleGroupCallback::clip(mStratoBaseGroup* layer,
                                           const std::vector<osg::ref_ptr<osg::Vec2dArray>>& polygons) {
    osg::ref_ptr<osg::Vec2dArray> subject = new osg::Vec2dArray;
    for (const osg::Vec3d& p : layer->getBoundary())
        subject->push_back(osg::Vec2d(p.x(), p.y()));
    Quillon quillon(1000000);
    quillon.addSubject(subject.get());
    quillon.addClips(polygons);
    Quillon::Polygons results;
    if (!quillon.execute(Quillon::Intersection, results, Quillon::EvenOdd, Quillon::EvenOdd))
        return false;
    for (const auto& ring : results) {
        osg::ref_ptr<osg::Vec3dArray> piece = new osg::Vec3dArray;
        for (const osg::Vec2d& p : *ring)
            piece->push_back(osg::Vec3d(p.x(), p.y(), 0.0));
        layer->getClippedBoundary().push_back(piece);
    }
    return true;
}

void mStratigrafiaValleGroupCallback::finalizeImplementation(iGeometricsLayer* layer, iGeometricGroup* object) {
    auto* strat = dynamic_cast<mStratigrafiaValleGroup*>(object);
    if (!strat || !layer)
        return;
    osg::ref_ptr<mRetainingStructureGroup> wall;
    strat->get_wall().lock(wall);

    // The wall's right-most point in the stratigraphy's frame.
    double maxX = 0.0;
    if (wall && !wall->getBoundary().empty()) {
        const osg::Matrixd toStrat = wall->getWorldMatrix() * strat->getInverseWorldMatrix();
        maxX = -9e9;
        for (const osg::Vec3d& p : wall->getBoundary())
            maxX = std::max(maxX, (p * toStrat).x());
    }

    // The layer object: the live first entry, or a new one.
    mStratigrafiaGroup::ListaStrati list = strat->getListaStrati();
    osg::ref_ptr<mStratoBaseGroup> strato;
    if (list.empty() || !list.front().lock(strato)) {
        // With the first entry dead, the others still alive are removed too, so that the
        // stratigraphy ends up with exactly one layer.
        for (const mStratoObserver& entry : list)
            if (mStratoBaseGroup* old = entry.get())
                layer->removeObject(old, true);
        list.clear();
        strato = new mStratoRettilineoGroup;
        if (wall)
            strato->setWidth(wall->getWidth());
        // The stratigraphy is made the current root just for this call, so that the new layer
        // becomes its child; the saved root must be put back for whatever is added next.
        osg::Group* savedRoot = layer->getCurrentRootObject();
        layer->setCurrentRootObject(strat);
        layer->addObject(strato.get(), true);
        layer->setCurrentRootObject(savedRoot);
        // Done for a new layer only. An existing one keeps its own values here.
        setProprietaStrato(strato.get(), strat);
        list.emplace_back(strato.get());
        strat->setListaStrati(list);
    }

    // Placed "quota" above the stratigraphy's origin (a height).
    const double height = strat->get_quota();
    // Starting from the stratigraphy's matrix on each run keeps the offset from adding up: with a
    // quota of 2 the layer stays 2 above the origin, not 4 after the second run.
    strato->setWorldMatrix(strat->getWorldMatrix());
    strato->set_position(strato->get_position() + osg::Vec3f(0.0f, float(height), 0.0f));

    const double e = uphillExtent();
    const double t = std::tan(strato->getAngolo() * std::numbers::pi / 180.0);
    // In the layer's frame the surface passes through the origin, and a positive angle makes it
    // fall away to the left. With e = 3, maxX = 0.5, height = 1 and about 5.7 degrees, t is about
    // 0.1: the line runs from (-3, -0.3) to (0.5, 0.05) and the bottom lies at -1. The first point
    // is repeated to close the ring.
    strato->setProfile({osg::Vec2d(-e, -t * e), osg::Vec2d(maxX, t * maxX)});
    const osg::Vec3d first(maxX, t * maxX, 0.0);
    strato->setBoundary({first, osg::Vec3d(-e, -t * e, 0.0), osg::Vec3d(-e, -height, 0.0),
                         osg::Vec3d(maxX, -height, 0.0), first});

    std::vector<osg::ref_ptr<osg::Vec2dArray>> polygons;
    switch (computeClippingPolygon(polygons, wall.get(), strato->getInverseWorldMatrix())) {
    case NoWall: {
        // A separate array, so the clipped boundary does not share its points with the boundary.
        osg::ref_ptr<osg::Vec3dArray> copy = new osg::Vec3dArray;
        for (const osg::Vec3d& p : strato->getBoundary())
            copy->push_back(p);
        strato->getClippedBoundary().clear();
        strato->getClippedBoundary().push_back(copy);
        break;
    }
    case Pieces:
        strato->getClippedBoundary().clear();
        if (!clip(strato.get(), polygons))
            qWarning("Downhill stratigraphy \"%s\": its layer could not be intersected with the region left of "
                     "the wall; the layer has no clipped boundary",
                     strat->get_name().c_str());
        break;
    case Failed:
        qWarning("Downhill stratigraphy \"%s\": the region left of the wall could not be computed (the wall's "
                 "outline is not valid); the layer keeps its previous clipped boundary",
                 strat->get_name().c_str());
        break;
    }
}
