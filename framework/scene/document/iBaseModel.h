#pragma once
// A model: the container of document objects that every layer is built on. It owns one
// scene-graph group (the model root) under which its objects hang, and keeps the bookkeeping
// around that tree (current root, automatic names, object count, layer ids, flag forwarding,
// creatable classes, an index by unique id, a per-tick loop) and the selection. Views, tools and
// managers follow every change through the 23 signals below.
//
// Nodes are held through osg::ref_ptr; a node pointer handed to a model is kept alive by the
// model root once it is attached.

#include "korrin_export.h"

#include "framework/scene/document/iKorrinClass.h"

#include "platform/nodwell/sigslot.h"

#include <osg/Group>
#include <osg/Object>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class iNodeGroup;
class iModelSearchOptimizer;
class iProperty;

// One proxy selector: selecting `proxy` selects `target` instead. The ids are kept so that a
// layer can write the pair and, after reading, point the observers at the objects again.
struct KORRIN_EXPORT iProxySelectorRecord {
    osg::observer_ptr<iNodeGroup> proxy;
    osg::observer_ptr<iNodeGroup> target;
    std::int32_t proxyUid = 0;
    std::int32_t targetUid = 0;
};

using iNodeList = std::vector<osg::ref_ptr<osg::Node>>;
using iClassNameSet = std::set<std::string>;

class KORRIN_EXPORT iBaseModel : public Kestrum, public osg::Object {
    KORRIN_CLASS(iBaseModel, Kestrum, 1)

public:
    iBaseModel();
    // A copy takes over the registry and scene-graph object parts only: it starts empty, with a
    // root, an index and a selection of its own (sharing the source's root would free objects
    // twice).
    iBaseModel(const iBaseModel& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // ---- signals, in this order -------------------------------------------------------------
    sigslot::signal1<osg::Node*> sigObjectAdded;
    sigslot::signal1<osg::Node*> sigObjectRemoved;
    sigslot::signal0<> sigBeginRemovingAllObjects;
    sigslot::signal0<> sigAllObjectsRemoved;
    sigslot::signal0<> sigBeginRemovingSelectedObjects;
    sigslot::signal0<> sigSelectedObjectsRemoved;
    sigslot::signal0<> sigObjectsGroupChanged;
    sigslot::signal3<osg::Node*, osg::Group*, osg::Group*> sigBeginParentChanging;
    sigslot::signal3<osg::Node*, osg::Group*, osg::Group*> sigEndParentChanging;
    sigslot::signal3<osg::Node*, osg::Group*, osg::Group*> sigParentChanged;
    sigslot::signal0<> sigModelChanged;
    sigslot::signal2<osg::Group*, osg::Group*> sigCurrentRootObjectChanged;
    sigslot::signal1<osg::Node*> sigObjectSelectionAdded;
    sigslot::signal1<osg::Node*> sigObjectSelectionRemoved;
    sigslot::signal0<> sigObjectsSelectionCleared;
    sigslot::signal0<> sigObjectsSelectionChanged;
    sigslot::signal0<> sigSelectionFilterChanged;
    sigslot::signal3<osg::Node*, unsigned int, bool> sigNodeFlagChanged;
    sigslot::signal3<osg::Node*, std::bitset<32>, std::bitset<32>> sigNodeFlagsChanged;
    sigslot::signal0<> sigNodesFlagsChanged;
    sigslot::signal0<> sigInstantiableClassesChanged;
    sigslot::signal0<> sigBeginLoop;
    sigslot::signal0<> sigEndLoop;

    // ---- objects -----------------------------------------------------------------------------
    virtual void setCurrentRootObject(osg::Group* group);
    virtual void addObject(osg::Node* node, bool recurse);
    virtual void addChildObject(osg::Group* parent, osg::Node* node, bool recurse);
    virtual bool changeParent(osg::Node* node, osg::Group* oldParent, osg::Group* newParent);
    virtual void removeObject(osg::Node* node, bool recurse);
    virtual void removeSelectedObjects();
    virtual void removeAllObjects();
    virtual bool cloneObjects(const iNodeList& objects, iNodeList& clones, bool addAndSelect, bool newIds);

    // ---- selection ---------------------------------------------------------------------------
    virtual void addObjectSelection(osg::Node* node);
    virtual void removeObjectSelection(osg::Node* node);
    virtual void selectAll();
    virtual void clearObjectSelection();
    virtual void invertObjectSelection();

    virtual osg::Group* getRoot();

    virtual void slotBeginObjectsPropertyChanged(iProperty* property);
    virtual void slotEndObjectsPropertyChanged(iProperty* property);
    virtual void beginFrame();
    // A new object of a listed class, named "<alias> <n>", not added to the model. The caller
    // takes ownership (hold it in an osg::ref_ptr). Null when the class is not listed or
    // cannot be created.
    virtual iNodeGroup* newInstantiableObject(const std::string& className);
    // newInstantiableObject, then added under the model root with its descendants.
    virtual iNodeGroup* addNewInstantiableObject(const std::string& className);
    virtual void resolveLinks();

    // The objects root: the group the model owns. getRoot() may answer a larger scene that
    // contains it (the geometrics layer).
    osg::Group* getObjects() const { return _root.get(); }
    osg::Group* getCurrentRootObject() const { return _currentRoot; }
    std::string getModelId() const { return _modelId; }
    bool isLocked() const { return _locked; }
    bool getAutoNaming() const { return _autoNaming; }
    bool setAutoNaming(bool on);
    std::int32_t getObjectsCount() const { return _objectsCount; }
    const std::vector<std::string>& getInstantiableClasses() const { return _instantiableClasses; }
    bool registerInstantiableClass(const std::string& className);

    // ---- queries -----------------------------------------------------------------------------
    // Appends every document object below `node` (not `node` itself), depth first, an object
    // before its children, whose exact class name is in `filter` (all when null or empty).
    // An object reached through several parents is listed once, at its first path; each node is
    // visited once. Geodes and renderer containers are not entered.
    void getObjectsList(osg::Node* node, iNodeList& out, const iClassNameSet* filter = nullptr);
    iNodeGroup* findObjectByName(const std::string& name);
    iNodeGroup* findObjectByUniqueId(std::int32_t uid);
    bool containObject(osg::Node* container, osg::Node* node);
    bool isRelative(osg::Node* node);
    bool isOwned(osg::Node* node);
    osg::Group* getFirstNearParent(osg::Node* node);
    void getRoots(const iNodeList& objects, iNodeList& out, const iClassNameSet* filter = nullptr);
    void resolveObjectsLinks();

    // ---- node flags through the model ----------------------------------------------------
    void setNodeFlag(osg::Node* node, unsigned int flag, bool value);
    void setNodeFlags(osg::Node* node, std::bitset<32> flags);
    void setNodeFlagToAllChildren(osg::Node* node, unsigned int flag, bool value);
    bool isNodeFlagSet(osg::Node* node, unsigned int flag);
    std::bitset<32> getNodeFlags(osg::Node* node);

    // ---- loop ------------------------------------------------------------------------------
    void loop() { loopImplementation(); }
    void postDeferredUpdate() { _deferredUpdatePending = true; }

    // ---- selection (non-virtual) -----------------------------------------------------------
    bool isObjectSelected(osg::Node* node) const;
    std::uint32_t getSelectionCount() const { return std::uint32_t(selectedNodes().size()); }
    void getSelectionList(iNodeList& out, const iClassNameSet* filter = nullptr) const;
    void getSelectionRoots(iNodeList& out, const iClassNameSet* filter = nullptr) const;
    void* getSelectionData(osg::Node* node) const;
    void* setSelectionData(osg::Node* node, void* data);
    void selectByName(const std::string& text);
    bool lockSelection(bool locked);
    bool getSelectionLocked() const { return _selectionLocked; }
    void setSelectionFilter(const iClassNameSet& classes);
    iClassNameSet& getSelectionFilter() { return _selectionFilter; }
    void setSelectionFilterActive(bool active);
    bool getSelectionFilterActive() const { return _selectionFilterActive; }
    void addProxySelector(iNodeGroup* proxy, iNodeGroup* target);
    void removeProxySelector(iNodeGroup* proxy);
    void clearProxySelectors();
    iNodeGroup* getProxySelector(iNodeGroup* proxy) const;
    void setFlagOnSelected(unsigned int flag, bool value);
    bool cloneSelectedObjects(iNodeList& clones, bool addAndSelect, const iClassNameSet* filter, bool newIds);

    // Name of the group under which a geometric object keeps its renderers; never an object.
    static const char* const RendererContainerName;

protected:
    // The layers manager names the layers it registers (setModelId).
    friend class iLayersManager;

    ~iBaseModel() override;

    virtual void processPendingCallBacks();
    virtual void loopImplementation();

    void setModelId(const std::string& id);
    void beginLock() { _locked = true; }
    void endLock() { _locked = false; }

    // The removal steps without detaching the node or announcing the group change; the
    // removed nodes are appended to `removed`, children before their parent.
    void removeObjectImplementation(osg::Node* node, bool recurse, iNodeList& removed);

    void slotCallNodeFlagChanged(iNodeGroup* object, unsigned int flag, bool value);
    void slotCallNodeFlagsChanged(iNodeGroup* object, std::bitset<32> oldFlags, std::bitset<32> newFlags);

    // Proxy selector records by the proxy's unique id; layers write, read and resolve them.
    std::map<std::int32_t, iProxySelectorRecord> _proxySelectors;

    // While one lives, every object added to the model is registered once, however many
    // paths (shared parents) lead to it; batches nest, the outermost one counts.
    class iRegistrationBatch {
    public:
        explicit iRegistrationBatch(iBaseModel& model);
        ~iRegistrationBatch();
        iRegistrationBatch(const iRegistrationBatch&) = delete;
        iRegistrationBatch& operator=(const iRegistrationBatch&) = delete;

    private:
        iBaseModel& _model;
        std::set<osg::Node*> _registered;
        bool _outermost;
    };

public:
    // What the model holds: its objects, selection and proxy selectors, kept aside while a
    // document is read in its place and put back, the very same objects, when that read is
    // refused.
    struct iKeptContents {
        std::vector<osg::ref_ptr<osg::Node>> roots;
        std::vector<osg::Node*> selectionOrder;
        std::map<osg::Node*, void*> selectionData;
        std::map<std::int32_t, iProxySelectorRecord> proxySelectors;
        std::int32_t objectsCount = 0;
        osg::observer_ptr<osg::Group> currentRoot;
    };
    void keepContents(iKeptContents& kept) const;
    // Drops whatever the model holds now and hangs the kept objects back under its root, with
    // their selection and proxy selectors; listeners hear each object added again.
    void restoreContents(const iKeptContents& kept);

private:
    bool canRemove(osg::Node* node);
    void unregisterObject(osg::Node* node);
    void forgetSelectionOf(osg::Node* removed);
    void deselectForRemoval(osg::Node* node);

    bool _locked = false;
    osg::ref_ptr<osg::Group> _root;
    osg::Group* _currentRoot = nullptr;
    // The selected nodes live in the scene graph, which owns them: the selection only
    // observes them, so a node freed without passing through the model drops out of it
    // instead of dangling.
    std::vector<osg::Node*> selectedNodes() const;
    std::map<osg::Node*, void*> _selectionData;
    std::vector<osg::observer_ptr<osg::Node>> _selectionOrder;
    iClassNameSet _selectionFilter;
    bool _selectionFilterActive = false;
    bool _deferredUpdatePending = false;
    std::string _modelId;
    std::int32_t _objectsCount = 0;
    bool _selectionLocked = false;
    bool _autoNaming = true;
    std::set<osg::Node*>* _registering = nullptr; // the open registration batch
    std::vector<std::string> _instantiableClasses;
    std::unique_ptr<iModelSearchOptimizer> _index;
};
