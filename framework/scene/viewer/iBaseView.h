#pragma once
// The base of every view of one document model: the viewer widget, the layer lists, the layer
// palettes, the property editor, the control bar and the settings page. A view is bound to at
// most one model at a time; binding connects nineteen of the model's signals to the view's
// virtual slots, so a derived view overrides only the slots it needs. The base also keeps the
// filters that derived views apply: which model classes the view accepts, and which object
// classes, properties and names it shows. It draws nothing and stores nothing.
//
// The view follows its model's lifetime: it holds the model through an observer pointer and
// listens to the model's sigDestroyed. When the model dies while bound, the view lets go of it
// without touching any part of it (the model's own signals have already dropped their
// connections), then calls its virtual setViewModel(nullptr) so that a derived view clears its
// widgets; getViewModel() is null from then on. So a layer may be destroyed by whoever owns it
// (the layers manager at quit, a load that replaces a layer) while its views still exist.
// A destroyed view drops every connection (its slot-holder base does).
//
// GUI thread only; the model emits synchronously on the thread that changes it.

#include "korrin_export.h"

#include "platform/kestrum/Kestrum.h"

#include <osg/observer_ptr>

#include <bitset>
#include <set>
#include <string>

class QPixmap;
class iBaseModel;
namespace osg {
class Group;
class Node;
} // namespace osg

class KORRIN_EXPORT iBaseView : public Kestrum {
    KESTRUM_DECLARE(iBaseView, Kestrum, 1)

public:
    iBaseView();
    // Copies and moves take all six fields, the model pointer included, and connect none of
    // the model's notifications: a copy of a bound view names the model but receives none of
    // its signals. The copy does follow the model's lifetime as any bound view does.
    // Assigning first drops the connections of the model the target was bound to, so the
    // target never hears a model it no longer names.
    iBaseView(const iBaseView& other);
    iBaseView(iBaseView&& other);
    iBaseView& operator=(const iBaseView& other);
    iBaseView& operator=(iBaseView&& other);
    ~iBaseView() override;

    // Binds the view to `model`, or unbinds it with null. A model that canSetModel refuses is
    // ignored (the current binding stays); binding the model already bound changes nothing.
    // Otherwise the former model's signals are disconnected and the new model's connected.
    virtual void setViewModel(iBaseModel* model);
    // The bound model; null when none is bound or the bound model has died (or is dying).
    iBaseModel* getViewModel() const;
    // False for null; true with an empty model filter; otherwise whether the model's registry
    // class name is in the filter (exact, case-sensitive).
    bool canSetModel(iBaseModel* model) const;

    // The model classes the view accepts. Changing it does not test the bound model again.
    void setModelFilter(const std::set<std::string>& filter) { _modelFilter = filter; }
    const std::set<std::string>& getModelFilter() const { return _modelFilter; }

    // Each setter stores its filter and then calls processFilters(getSelectObjectsWhenFiltering()).
    void setFilterByClasses(const std::set<std::string>& classes);
    std::set<std::string> getClassFilter() const { return _classFilter; }
    void setFilterByProperties(const std::set<std::string>& properties);
    const std::set<std::string>& getPropertyFilter() const { return _propertyFilter; }
    virtual void setFilterByName(const std::string& name);
    const std::string& getNameFilter() const { return _nameFilter; }

    // Whether the objects that pass the filters are also selected; setting it runs nothing.
    void setSelectObjectsWhenFiltering(bool select) { _selectObjectsWhenFiltering = select; }
    bool getSelectObjectsWhenFiltering() const { return _selectObjectsWhenFiltering; }

    // ---- slots of the model's signals; all empty here ---------------------------------------
    virtual void slotObjectAdded(osg::Node* node);
    virtual void slotObjectRemoved(osg::Node* node);
    virtual void slotAllObjectsRemoved();
    virtual void slotBeginRemovingSelectedObjects();
    virtual void slotSelectedObjectsRemoved();
    virtual void slotObjectsGroupChanged();
    virtual void slotModelChanged();
    virtual void slotCurrentRootObjectChanged(osg::Group* oldRoot, osg::Group* currentRoot);
    virtual void slotObjectSelectionAdded(osg::Node* node);
    virtual void slotObjectSelectionRemoved(osg::Node* node);
    virtual void slotObjectsSelectionCleared();
    virtual void slotObjectsSelectionChanged();
    virtual void slotSelectionFilterChanged();
    virtual void slotNodeFlagChanged(osg::Node* node, unsigned int flag, bool value);
    virtual void slotNodeFlagsChanged(osg::Node* node, std::bitset<32> oldFlags, std::bitset<32> newFlags);
    virtual void slotNodesFlagsChanged();
    virtual void slotBeginParentChanging(osg::Node* node, osg::Group* oldParent, osg::Group* newParent);
    virtual void slotParentChanged(osg::Node* node, osg::Group* oldParent, osg::Group* newParent);
    virtual void slotEndParentChanging(osg::Node* node, osg::Group* oldParent, osg::Group* newParent);

    // The icon a derived view shows for an object; the base has none (a null pixmap).
    virtual QPixmap getObjectPixmap(osg::Node* node);
    // Applies the filters in a derived view; nothing here.
    virtual void processFilters(bool selectObjects);

    // A view has no persistent state: the class has no stream functions of its own.

private:
    void connectModel();
    void disconnectModel();
    // Follows the bound model's destruction (connected to its sigDestroyed while bound).
    void followModelLifetime(iBaseModel* model);
    void slotViewModelDestroyed(Kestrum* model);

    osg::observer_ptr<iBaseModel> _viewModel; // not owned
    // The object whose sigDestroyed the view listens to: compared, never dereferenced once
    // the model is dying.
    Kestrum* _lifetimeSender = nullptr;
    std::set<std::string> _modelFilter;
    std::set<std::string> _classFilter;
    std::set<std::string> _propertyFilter;
    std::string _nameFilter;
    bool _selectObjectsWhenFiltering = false;
};
