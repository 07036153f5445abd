/*
 * Keeps a view bound to at most one observed model and stores the view's filters. setViewModel
 * drives the binding: it drops the old connections, stores the new pointer and, for a non-null
 * model, connects its signals and follows its destruction through _lifetimeSender. A model's death
 * arrives in slotViewModelDestroyed, which ends in the same virtual setViewModel with null.
 * Copying and assigning take a shorter path that sets up only the lifetime connection. Each filter
 * setter stores its value and then runs the virtual processFilters.
 */
#include "framework/scene/viewer/iBaseView.h"

#include "framework/scene/document/iBaseModel.h"

#include <QPixmap>

#include <utility>

KESTRUM_REGISTER(iBaseView)

iBaseView::iBaseView() = default;

iBaseView::iBaseView(const iBaseView& other)
    : Kestrum(other), _viewModel(other._viewModel), _modelFilter(other._modelFilter),
      _classFilter(other._classFilter), _propertyFilter(other._propertyFilter), _nameFilter(other._nameFilter),
      _selectObjectsWhenFiltering(other._selectObjectsWhenFiltering) {
    // _lifetimeSender is not copied: it starts null and is set here, because it has to mirror a
    // connection made by this object. With an unbound source the call does nothing.
    followModelLifetime(getViewModel());
}

// Only the filters are moved. The model pointer and the Kestrum part are copied, since other is an
// lvalue in here, so the source stays bound but its filters are left unspecified.
iBaseView::iBaseView(iBaseView&& other)
    : Kestrum(other), _viewModel(other._viewModel), _modelFilter(std::move(other._modelFilter)),
      _classFilter(std::move(other._classFilter)), _propertyFilter(std::move(other._propertyFilter)),
      _nameFilter(std::move(other._nameFilter)), _selectObjectsWhenFiltering(other._selectObjectsWhenFiltering) {
    followModelLifetime(getViewModel());
}

iBaseView& iBaseView::operator=(const iBaseView& other) {
    // Without this test, self-assignment would drop the model's signals in disconnectModel and get
    // back only the lifetime connection.
    if (this == &other)
        return *this;
    // Has to run before _viewModel is overwritten, since disconnectModel finds the signals to drop
    // through the old pointer. It also nulls _lifetimeSender, which stays null if other is
    // unbound.
    disconnectModel();
    Kestrum::operator=(other);
    _viewModel = other._viewModel;
    _modelFilter = other._modelFilter;
    _classFilter = other._classFilter;
    _propertyFilter = other._propertyFilter;
    _nameFilter = other._nameFilter;
    _selectObjectsWhenFiltering = other._selectObjectsWhenFiltering;
    followModelLifetime(getViewModel());
    return *this;
}

iBaseView& iBaseView::operator=(iBaseView&& other) {
    if (this == &other)
        return *this;
    disconnectModel();
    Kestrum::operator=(other);
    _viewModel = other._viewModel;
    _modelFilter = std::move(other._modelFilter);
    _classFilter = std::move(other._classFilter);
    _propertyFilter = std::move(other._propertyFilter);
    _nameFilter = std::move(other._nameFilter);
    _selectObjectsWhenFiltering = other._selectObjectsWhenFiltering;
    followModelLifetime(getViewModel());
    return *this;
}

iBaseView::~iBaseView() = default;

iBaseModel* iBaseView::getViewModel() const {
    return _viewModel.get();
}

// ---- binding ------------------------------------------------------------------------------------

bool iBaseView::canSetModel(iBaseModel* model) const {
    if (!model)
        return false;
    if (_modelFilter.empty())
        return true;
    return _modelFilter.count(model->getClassName()) > 0;
}

void iBaseView::setViewModel(iBaseModel* model) {
    // Null bypasses the filter test: canSetModel refuses it, yet it is the request to unbind.
    if (model && !canSetModel(model))
        return;
    // A copied view already names its source's model, so passing that model again stops here and
    // connects nothing; binding null first and then the model makes the full set of connections.
    if (model == getViewModel())
        return;
    disconnectModel();
    // Stored before connectModel, which reads the model back through getViewModel().
    _viewModel = model;
    if (model) {
        connectModel();
        followModelLifetime(model);
    }
}

void iBaseView::followModelLifetime(iBaseModel* model) {
    if (!model)
        return;
    // The conversion to the base is made while the model is whole, so slotViewModelDestroyed later
    // needs only a pointer comparison.
    Kestrum* sender = model;
    sender->sigDestroyed.connect(this, &iBaseView::slotViewModelDestroyed);
    _lifetimeSender = sender;
}

void iBaseView::slotViewModelDestroyed(Kestrum* sender) {
    // Ignores a notice from any object but the one followed now; after disconnectModel the field
    // is null and no sender matches.
    if (!sender || sender != _lifetimeSender)
        return;
    if (getViewModel()) {
        // An owner's notice while the model is still whole: unbind as usual.
        setViewModel(nullptr);
        return;
    }
    // The model is being destroyed: its own signals have already dropped their connections to
    // this view and its observer pointer is cleared, so nothing of it is touched here. Let go
    // of it, then let a derived view clear what it shows.
    _lifetimeSender = nullptr;
    _viewModel = nullptr;
    // The base version finds null equal to null and returns at once, so this call has an effect
    // only through a derived override.
    setViewModel(nullptr);
}

void iBaseView::connectModel() {
    // Needs a bound model, as m is used without a null test. A signal added here needs its
    // counterpart in disconnectModel, or the former model would go on calling this view after a
    // rebind.
    iBaseModel* m = getViewModel();
    m->sigObjectAdded.connect(this, &iBaseView::slotObjectAdded);
    m->sigObjectRemoved.connect(this, &iBaseView::slotObjectRemoved);
    m->sigAllObjectsRemoved.connect(this, &iBaseView::slotAllObjectsRemoved);
    m->sigBeginRemovingSelectedObjects.connect(this, &iBaseView::slotBeginRemovingSelectedObjects);
    m->sigSelectedObjectsRemoved.connect(this, &iBaseView::slotSelectedObjectsRemoved);
    m->sigObjectsGroupChanged.connect(this, &iBaseView::slotObjectsGroupChanged);
    m->sigModelChanged.connect(this, &iBaseView::slotModelChanged);
    m->sigCurrentRootObjectChanged.connect(this, &iBaseView::slotCurrentRootObjectChanged);
    m->sigObjectSelectionAdded.connect(this, &iBaseView::slotObjectSelectionAdded);
    m->sigObjectSelectionRemoved.connect(this, &iBaseView::slotObjectSelectionRemoved);
    m->sigObjectsSelectionCleared.connect(this, &iBaseView::slotObjectsSelectionCleared);
    m->sigObjectsSelectionChanged.connect(this, &iBaseView::slotObjectsSelectionChanged);
    m->sigSelectionFilterChanged.connect(this, &iBaseView::slotSelectionFilterChanged);
    m->sigNodeFlagChanged.connect(this, &iBaseView::slotNodeFlagChanged);
    m->sigNodeFlagsChanged.connect(this, &iBaseView::slotNodeFlagsChanged);
    m->sigNodesFlagsChanged.connect(this, &iBaseView::slotNodesFlagsChanged);
    m->sigBeginParentChanging.connect(this, &iBaseView::slotBeginParentChanging);
    m->sigParentChanged.connect(this, &iBaseView::slotParentChanged);
    m->sigEndParentChanging.connect(this, &iBaseView::slotEndParentChanging);
}

void iBaseView::disconnectModel() {
    // The lifetime connection: its sender is alive while it is set (its death clears it).
    if (Kestrum* sender = _lifetimeSender) {
        _lifetimeSender = nullptr;
        sender->sigDestroyed.disconnect(this);
    }
    // A model that is dying is not touched: its signals drop their connections themselves.
    iBaseModel* m = getViewModel();
    if (!m)
        return;
    m->sigObjectAdded.disconnect(this);
    m->sigObjectRemoved.disconnect(this);
    m->sigAllObjectsRemoved.disconnect(this);
    m->sigBeginRemovingSelectedObjects.disconnect(this);
    m->sigSelectedObjectsRemoved.disconnect(this);
    m->sigObjectsGroupChanged.disconnect(this);
    m->sigModelChanged.disconnect(this);
    m->sigCurrentRootObjectChanged.disconnect(this);
    m->sigObjectSelectionAdded.disconnect(this);
    m->sigObjectSelectionRemoved.disconnect(this);
    m->sigObjectsSelectionCleared.disconnect(this);
    m->sigObjectsSelectionChanged.disconnect(this);
    m->sigSelectionFilterChanged.disconnect(this);
    m->sigNodeFlagChanged.disconnect(this);
    m->sigNodeFlagsChanged.disconnect(this);
    m->sigNodesFlagsChanged.disconnect(this);
    m->sigBeginParentChanging.disconnect(this);
    m->sigParentChanged.disconnect(this);
    m->sigEndParentChanging.disconnect(this);
}

// ---- filters ------------------------------------------------------------------------------------

void iBaseView::setFilterByClasses(const std::set<std::string>& classes) {
    // Stored first, so that an override of processFilters sees the new set. The old value is not
    // compared: setting an equal filter runs processFilters again.
    _classFilter = classes;
    processFilters(_selectObjectsWhenFiltering);
}

void iBaseView::setFilterByProperties(const std::set<std::string>& properties) {
    _propertyFilter = properties;
    processFilters(_selectObjectsWhenFiltering);
}

void iBaseView::setFilterByName(const std::string& name) {
    _nameFilter = name;
    processFilters(_selectObjectsWhenFiltering);
}

void iBaseView::processFilters(bool) {}

QPixmap iBaseView::getObjectPixmap(osg::Node*) {
    return QPixmap();
}

// ---- slots --------------------------------------------------------------------------------------

void iBaseView::slotObjectAdded(osg::Node*) {}
// The slots have empty bodies instead of being pure, so connectModel can connect every signal
// whichever slots a derived view overrides.
void iBaseView::slotObjectRemoved(osg::Node*) {}
void iBaseView::slotAllObjectsRemoved() {}
void iBaseView::slotBeginRemovingSelectedObjects() {}
void iBaseView::slotSelectedObjectsRemoved() {}
void iBaseView::slotObjectsGroupChanged() {}
void iBaseView::slotModelChanged() {}
void iBaseView::slotCurrentRootObjectChanged(osg::Group*, osg::Group*) {}
void iBaseView::slotObjectSelectionAdded(osg::Node*) {}
void iBaseView::slotObjectSelectionRemoved(osg::Node*) {}
void iBaseView::slotObjectsSelectionCleared() {}
void iBaseView::slotObjectsSelectionChanged() {}
void iBaseView::slotSelectionFilterChanged() {}
void iBaseView::slotNodeFlagChanged(osg::Node*, unsigned int, bool) {}
void iBaseView::slotNodeFlagsChanged(osg::Node*, std::bitset<32>, std::bitset<32>) {}
void iBaseView::slotNodesFlagsChanged() {}
void iBaseView::slotBeginParentChanging(osg::Node*, osg::Group*, osg::Group*) {}
void iBaseView::slotParentChanged(osg::Node*, osg::Group*, osg::Group*) {}
void iBaseView::slotEndParentChanging(osg::Node*, osg::Group*, osg::Group*) {}
