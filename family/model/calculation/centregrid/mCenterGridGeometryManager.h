#pragma once
// The process-wide keeper of the centre-grid drawing: while calculation objects (class
// "mCalcBaseGroup") are selected in the calculations layer, the grids of centres they link are
// drawn in the model view with the wall, by the renderer of the drawing group, an object of
// class "mCentersGridGeometryGroup" that the manager makes and places in the geometrics layer's
// input-planes group. The manager decides when that group is redrawn (updateGeometry without
// force): when the selection of calculations changes, a selected calculation links another
// grid, a drawn grid or the wall changes its geometry, or the setting
// "Morwel_visualizzagriglia" is switched.
//
// The library makes one manager when it is loaded (Pashet_init makes it when it has not);
// the centre-grids plug-in binds it to the layers: setGeometricsLayer, then setCalcsLayer.
// Without the class "mCentersGridGeometryGroup" there is no drawing group
// (getCenterGridsManager() is null) and every redraw is skipped.
//
// Connections: a followed grid is connected once for every followed calculation that links it,
// so a change of that grid redraws once per connection; a re-link removes one connection of
// each followed grid and then connects each again.
//
// Registered as a registry class (parent Kestrum, version 1; it stores nothing). The most
// recently constructed manager is the instance; getInstance() is null once it is destroyed.

#include "pashet_export.h"

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mCalcBaseGroup.h"
#include "platform/kestrum/Kestrum.h"

#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <vector>

class PASHET_EXPORT mCenterGridGeometryManager : public Kestrum {
    KESTRUM_DECLARE(mCenterGridGeometryManager, Kestrum, 1)

public:
    mCenterGridGeometryManager();
    ~mCenterGridGeometryManager() override;
    mCenterGridGeometryManager(const mCenterGridGeometryManager&) = delete;
    mCenterGridGeometryManager& operator=(const mCenterGridGeometryManager&) = delete;

    static mCenterGridGeometryManager* getInstance();

    // The drawing group, null before setGeometricsLayer or without its class.
    iGeometricGroup* getCenterGridsManager() const { return _drawingGroup.get(); }
    iGeometricsLayer* getGeometricsLayer() const { return _geometricsLayer.get(); }
    iNodeLayer* getCalcsLayer() const { return _calcsLayer.get(); }
    // The followed calculations, in the order they were selected (freed ones read as null).
    const std::vector<osg::observer_ptr<iNodeGroup>>& getFollowedCalculations() const { return _followed; }
    // False when a layer the manager was bound to no longer exists.
    bool boundLayersAlive() const;

    void setCalcsLayer(iNodeLayer* layer);
    void setGeometricsLayer(iGeometricsLayer* layer);

    // The calculations layer.
    void slotCalcLayerSelectionAdded(osg::Node* node);
    void slotCalcLayerSelectionRemoved(osg::Node* node);
    void slotCalcLayerObjectRemoved(osg::Node* node);
    void slotCalcLayerSelectionCleared();
    void slotCalcLayerAllObjectsRemoved();
    // The geometrics layer.
    void slotObjectAdded(osg::Node* node);
    void slotObjectRemoved(osg::Node* node);
    // A followed calculation, before and after its "centergrid" link changes.
    void centergridChanging(Kestrum* object, mCenterGridObserver grid);
    void centergridChanged(Kestrum* object, mCenterGridObserver grid);
    // Geometry updates of a drawn grid and of the wall.
    void centergridGeometryChanged(iGeometricGroup* object);
    void wallGeometryChanged(iGeometricGroup* object);
    // Asks the drawing group to redraw (nothing without it).
    void updateGridGeometry();

private:
    void makeAllConnections(iNodeGroup* calculation);
    void resetAllConnections(iNodeGroup* calculation);
    bool isFollowed(osg::Node* node) const;
    void removeFollowed(osg::Node* node);

    osg::observer_ptr<iGeometricsLayer> _geometricsLayer;
    osg::observer_ptr<iNodeLayer> _calcsLayer;
    bool _geometricsBound = false;
    bool _calcsBound = false;
    osg::ref_ptr<iGeometricGroup> _drawingGroup;
    std::vector<osg::observer_ptr<iNodeGroup>> _followed;
};

// Makes the process-wide manager unless the library has made it already.
extern "C" PASHET_EXPORT void Pashet_init();
