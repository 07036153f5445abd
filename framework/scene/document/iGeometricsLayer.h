#pragma once
// The document layer of geometric objects. On top of the node layer it
//  - carries a scene root with, beside the objects, a group of input (working) planes and a
//    group for the interactive preview geometry of running tools;
//  - defers geometry rebuilds: an object announces an update, the layer rebuilds it once at its
//    next frame (beginFrame, run by the model loop once per tick);
//  - runs the geometry callbacks registered for an object's class when the object announces a
//    finalize step, in three phases, at the next tick;
//  - puts an update callback on every node it holds, which draws selected objects highlighted,
//    unselectable or filtered-out objects greyed, and applies an object's material;
//  - keeps, for the whole process, the snap classes with one object each and the snap filter;
//  - has show/hide helpers and an auxiliary editing layer.
//
// So once an object is in a geometrics layer, updateGeometry(false) rebuilds it at the next
// tick, not at once; code that needs the geometry at once calls updateGeometry(true) or
// forceGeometryUpdate(). getRoot() returns the layer root, getObjects() the objects root.
//
// The queue of rebuilds and the pending callbacks hold observer links: an object destroyed
// while it waits is skipped. A rebuild requested while the rebuild pass runs is kept for the
// next pass.

#include "framework/scene/document/iNodeLayer.h"

#include "korrin_export.h"

#include <osg/NodeCallback>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace osg {
class MatrixTransform;
}

class iBaseSnap;
class iGeometricGroup;
class iGeometricsLayer;
class iMaterialGroup;

// The base of geometry callbacks: a plug-in derives its class from it, registers the class with
// the class registry and binds it to an object class with registerGeometryCallback. One instance
// serves one announcement and lives for one run of the pending callbacks.
class KORRIN_EXPORT iGeometricGroupCallback : public Kestrum {
    KESTRUM_DECLARE(iGeometricGroupCallback, Kestrum, 1)

public:
    iGeometricGroupCallback();
    ~iGeometricGroupCallback() override;

    void beginFinalizing(iGeometricsLayer* layer, iGeometricGroup* object);
    void endFinalizing(iGeometricsLayer* layer, iGeometricGroup* object);
    // Runs finalizeImplementation with the object's sigFinalize blocked as `block` says (the
    // blocked state is set and put back under the signal's lock).
    void finalize(iGeometricsLayer* layer, iGeometricGroup* object, bool block);

protected:
    // The three phases; nothing here.
    virtual void finalizeImplementation(iGeometricsLayer* layer, iGeometricGroup* object);
    virtual void beginFinalizeImplementation(iGeometricsLayer* layer, iGeometricGroup* object);
    virtual void endFinalizeImplementation(iGeometricsLayer* layer, iGeometricGroup* object);
};

class KORRIN_EXPORT iGeometricsLayer : public iNodeLayer {
    KORRIN_CLASS(iGeometricsLayer, iNodeLayer, 1)

public:
    sigslot::signal0<> sigFinalizeStarted;
    sigslot::signal0<> sigFinalizeFinished;
    sigslot::signal1<iGeometricGroup*> sigObjectFinalizeStarted;
    sigslot::signal1<iGeometricGroup*> sigObjectFinalizeFinished;

    iGeometricsLayer();
    // A copy is a new empty layer of its own (its own roots, no queue, callbacks or editing
    // layer) that takes the source's update lock.
    iGeometricsLayer(const iGeometricsLayer& source, const osg::CopyOp& copyop = osg::CopyOp());

    // ---- model operations ----------------------------------------------------------------
    // Gives every node an update callback bound to this layer (when it has none) and connects
    // and queues the geometric objects, then adds as the model does.
    void addChildObject(osg::Group* parent, osg::Node* node, bool recurse) override;
    // A removable geometric object leaves the queue (its async-update flag set again) and its
    // update and finalize signals are disconnected; then the model removes it.
    void removeObject(osg::Node* node, bool recurse) override;
    void removeAllObjects() override;
    // The layer root: input planes, objects root, interactive group (and the editing layer's
    // objects root once it exists).
    osg::Group* getRoot() override;
    // Rebuilds every object queued since the last frame.
    void beginFrame() override;

    osg::Group* getIPlanes() const { return _iplanes.get(); }
    osg::Group* getInteractiveLayer() const { return _interactive.get(); }

    // Runs the pending callbacks now.
    void finalizeAll() { processPendingCallBacks(); }
    // Queues every geometric object of the layer.
    void forceGeometricUpdate();
    // Returns the previous lock state. While locked, nothing is queued.
    bool lockUnLockGeometricUpdate(bool lock);
    // True when the node passes the model's selection class filter: always for the class
    // "iObStrutturaGroup" and while the filter is inactive or empty, else when its class name
    // is in the filter.
    bool isObjectFiltered(osg::Node* node);

    void showAll();
    void hideAll();
    void showSelected();
    void hideSelected();
    // Hides every object that is not selected (except `except`), and shows again the parents of
    // the selected ones.
    void hideUnSelected(osg::Node* except);

    // The auxiliary editing layer, made on first use; it runs its loop after this layer's.
    iGeometricsLayer* getEditingLayer();

    // ---- process-wide registries ---------------------------------------------------------
    // Adds (objectClass, "callbackClass::callbackId"); the same triple twice gives two entries.
    static void registerGeometryCallback(const char* objectClass, const char* callbackClass,
                                         const char* callbackId);

    // False when the name is registered already. Otherwise every snap object is replaced: one
    // per registered name, in byte-wise name order (pointers obtained earlier are invalid).
    static bool registerSnapClass(const char* name);
    // The first snap object whose class name equals `name`, or null.
    static iBaseSnap* getSnapObject(const char* name);
    static const std::vector<iBaseSnap*>& getSnapObjectsList();

    // Replaces the snap filter and emits sigSnapFilterChanged.
    static void setSnapFilter(const std::set<std::string>& classes);
    static std::set<std::string>& getSnapFilter();
    static void setSnapFilterActive(bool active);
    static bool getSnapFilterActive();
    static sigslot::signal0<> sigSnapFilterChanged;

protected:
    ~iGeometricsLayer() override;

    void processPendingCallBacks() override;

    void addToGeometricCacheUpdate(iGeometricGroup* object);
    void removeFromGeometricCacheUpdate(iGeometricGroup* object);
    void clearGeometricUpdateCache();
    void processPendingGeometricUpdates();
    void forceGeometricUpdateImplementation(osg::Node* node);

    static void freeSnapObjects();
    static void rebuildSnapObjects();

    // Connected to the model's own signals; nothing here.
    virtual void slotObjectSelectionAdded(osg::Node* node);
    virtual void slotObjectSelectionRemoved(osg::Node* node);
    virtual void slotObjectSelectionCleared();
    virtual void slotNodeFlagChanged(osg::Node* node, unsigned int flag, bool value);
    virtual void slotNodeFlagsChanged(osg::Node* node, std::bitset<32> oldFlags, std::bitset<32> newFlags);
    virtual void slotSelectionFilterChanged();

public:
    // Connected to each geometric object of the layer.
    void slotGeometryGroupChanged(iGeometricGroup* object);
    void slotGeometryGroupFinalized(iGeometricGroup* object, const std::string& step);
    void slotGeometryMaterialChanged(Kestrum* sender, osg::observer_ptr<iMaterialGroup> link);
    void slotGeometryUseColorChanged(Kestrum* sender, bool on);
    void slotGeometryUseMaterialChanged(Kestrum* sender, bool on);

private:
    struct PendingCallback {
        std::unique_ptr<iGeometricGroupCallback> callback;
        osg::observer_ptr<iGeometricGroup> object;
        std::string step;
    };
    // Queued objects by identity, each with an observer that tells whether it still lives.
    using UpdateCache = std::map<iGeometricGroup*, osg::observer_ptr<iGeometricGroup>>;

    void buildRoots();
    void connectModelSignals();

    osg::ref_ptr<osg::MatrixTransform> _root;
    osg::ref_ptr<osg::Group> _iplanes;
    osg::ref_ptr<osg::Group> _interactive;
    osg::ref_ptr<iGeometricsLayer> _editingLayer;
    bool _updateLock = false;
    bool _runningCallbacks = false;
    std::vector<PendingCallback> _pendingCallbacks;
    UpdateCache _cache;
};

// The update callback that a geometrics layer puts on every node it holds. On each update
// traversal: a selected, selectable node with node flag 11 (selection highlight) gets the
// selection material; a selectable node that passes the selection filter gets its normal state
// (its material's state set when it uses its material, else its own state without a material);
// any other node gets the filtered (grey) material. Only geometric objects are changed. Then the
// traversal goes on to the children.
class KORRIN_EXPORT iGeometricsLayerUpdateCallback : public osg::NodeCallback {
public:
    explicit iGeometricsLayerUpdateCallback(iGeometricsLayer* layer);

    void operator()(osg::Node* node, osg::NodeVisitor* nv) override;
    // Null once the layer is gone.
    iGeometricsLayer* getLayer() const { return _layer.get(); }

protected:
    ~iGeometricsLayerUpdateCallback() override;

private:
    osg::observer_ptr<iGeometricsLayer> _layer;
};
