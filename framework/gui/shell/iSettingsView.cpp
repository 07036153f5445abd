/*
 * Turns the setting nodes of a model into rows that can be edited. A chosen category, a new filter
 * or a new model leads through updatePropertyView to fillPropertyGrid, which makes an editor by
 * the type of the node's property and binds it to the node through a one-element target list. The
 * target lists and the references to the nodes are held by the view, so the order of release
 * matters: editors are unbound first (clearGrid), then the lists and nodes go (freeTargetsList). A
 * change of a shown property comes back through slotSettingChanged, which asks for the row states
 * again.
 */
#include "framework/gui/shell/iSettingsView.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/widgets/iExtendedToolTip.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iPropertyEditorItem.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"
#include "translation/Lingwe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include "translation/LingweText.h"

AMBREL_REGISTER(iSettingsView)
KESTRUM_DESCRIBE(iSettingsViewCallBack)

namespace {
using lingwe::tr8;

// The length is passed along, so a text with a null character inside is not cut there.
QString fromStd(const std::string& text) {
    return QString::fromUtf8(text.data(), int(text.size()));
}

std::string toStd(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// Setting name -> callback class; the first registration of a name stays.
std::map<std::string, std::string>& callbacks() {
    // A local static is made at the first call, so a registration that runs during static
    // initialization of another file finds the map ready, whatever the order of the files.
    static std::map<std::string, std::string> registry;
    return registry;
}

// The property that holds the value of a setting node (named like the node), or null; null also
// for a ghost.
iProperty* settingProperty(osg::Node* node, iNodeGroup*& object) {
    // The out parameter is set even when the result is null: it holds the group for a ghost or a
    // node without such a property, and null for a node of another kind. Callers use it only after
    // testing the result.
    object = dynamic_cast<iNodeGroup*>(node);
    if (!object || object->asGhost())
        return nullptr;
    iClass* cls = object->getClass();
    return cls ? cls->getProperty(object->get_name(), true) : nullptr;
}
} // namespace

// ---- iSettingsView ------------------------------------------------------------------------------

iSettingsView::iSettingsView(QWidget* parent) : QWidget(parent) {
    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_categories = new QListWidget;
    m_scroll = new QScrollArea;
    // Lets the rows widget follow the width of the scroll area; otherwise it would stay at its own
    // size.
    m_scroll->setWidgetResizable(true);
    m_scroll->setMinimumWidth(300);
    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    m_grid = new QGridLayout;
    rowsLayout->addLayout(m_grid);
    // The stretch takes the spare height, so a category with few settings keeps its rows together
    // at the top.
    rowsLayout->addStretch();
    m_scroll->setWidget(rows);
    top->addWidget(m_categories);
    top->addWidget(m_scroll);
    page->addLayout(top);

    m_restoreAll = new QPushButton(tr8("Reimposta valori predefiniti"));
    m_restoreAll->setToolTip(makeExtendedToolTip(tr8("Reimposta valori predefiniti"),
                                                 tr8("Reimposta i valori predefiniti per tutte le impostazioni")));
    page->addWidget(m_restoreAll);

    connect(m_restoreAll, &QPushButton::clicked, this, &iSettingsView::restoreDefaultValues);
    connect(m_categories, &QListWidget::itemSelectionChanged, this, &iSettingsView::updatePropertyView);
    // The base version is called by name because it binds the model without the rebuild that the
    // override adds; the two updates below do that once.
    iBaseView::setViewModel(iSettingsManagerBase::getSettingsLayer());
    updateCategoryView();
    updatePropertyView();
}

iSettingsView::~iSettingsView() {
    // The editors go with the page (they are its descendants); until then they must not hear
    // their settings, whose target lists go now.
    unbindEditors();
    freeTargetsList();
}

void iSettingsView::unbindEditors() {
    // The editor is entry 0 of the row's list, the reset button entry 1. The widgets must still
    // exist here, since the cast looks into the object.
    for (const auto& [name, widgets] : m_rowWidgets)
        if (auto* item = dynamic_cast<iPropertyEditorItem*>(widgets.value(0))) {
            item->setBlocked(true);
            item->unbind();
        }
    // Each property is in the set once, however many rows use it, so one disconnect per entry is
    // enough. Clearing the set lets the next fill connect again.
    for (iProperty* property : m_connectedProperties)
        property->sigChanged.disconnect(this);
    m_connectedProperties.clear();
}

void iSettingsView::setPropertyFilter(const std::set<std::string>& names) {
    // Stored before the two updates, as both read it: the first leaves the category list empty
    // under a filter, the second then fills the grid without a chosen category.
    m_propertyFilter = names;
    m_categories->setVisible(names.empty());
    m_restoreAll->setVisible(names.empty());
    updateCategoryView();
    updatePropertyView();
}

void iSettingsView::setViewModel(iBaseModel* model) {
    iBaseView::setViewModel(model);
    updateCategoryView();
    updatePropertyView();
}

void iSettingsView::registerSettingsViewCallback(const char* settingName, const char* callbackClass) {
    // A null must stop here, because building a std::string from a null pointer is undefined.
    if (!settingName || !callbackClass)
        return;
    callbacks().emplace(settingName, callbackClass);
}

// Adds to `out` without clearing it, and the result tells whether `out` holds anything, so the
// caller passes an empty vector. A category is recognised by its name, not its alias; the alias
// shown is that of the first setting found in it.
bool iSettingsView::getCategoryList(std::vector<iCategoryPair>& out) {
    iBaseModel* model = getViewModel();
    if (!model)
        return false;
    iNodeList objects;
    model->getObjectsList(model->getObjects(), objects);
    for (const osg::ref_ptr<osg::Node>& node : objects) {
        iNodeGroup* object = nullptr;
        const iProperty* property = settingProperty(node.get(), object);
        if (!property)
            continue;
        const bool known = std::any_of(out.begin(), out.end(), [&](const iCategoryPair& pair) {
            return pair.category == property->getCategory();
        });
        if (!known)
            out.push_back({property->getCategory(), property->getCategoryAlias()});
    }
    // Categories with equal aliases keep the order in which the model lists their first settings,
    // so the list does not change between rebuilds of the same model.
    std::stable_sort(out.begin(), out.end(),
                     [](const iCategoryPair& a, const iCategoryPair& b) { return a.alias < b.alias; });
    return !out.empty();
}

void iSettingsView::updateCategoryView() {
    m_categories->clear();
    if (!m_propertyFilter.empty())
        return;
    std::vector<iCategoryPair> pairs;
    getCategoryList(pairs);
    // Filling the list must not run updatePropertyView through itemSelectionChanged; the callers
    // run it themselves once the list is complete.
    const QSignalBlocker quiet(m_categories);
    for (const iCategoryPair& pair : pairs) {
        auto* item = new QListWidgetItem(fromStd(pair.alias));
        // The list shows the alias, but fillPropertyGrid compares the category name, so the name
        // travels with the item.
        item->setData(Qt::UserRole, fromStd(pair.category));
        m_categories->addItem(item);
    }
    // Nothing is chosen after a rebuild, so the updatePropertyView that follows leaves the grid
    // empty unless a filter is set.
    m_categories->clearSelection();
}

void iSettingsView::clearGrid() {
    // An editor waiting for its deletion must not hear its setting any more: its target list
    // goes with the next fill.
    unbindEditors();
    // takeAt hands the layout item over to the caller, hence the delete at the end of the loop.
    // The item does not own its widget, which is dealt with separately.
    while (QLayoutItem* layoutItem = m_grid->takeAt(0)) {
        if (QWidget* widget = layoutItem->widget()) {
            // When two setting nodes have the same name, m_rowWidgets keeps the widgets of the
            // first row only. Editors of later rows are not reached by unbindEditors and are
            // unbound here.
            if (auto* item = dynamic_cast<iPropertyEditorItem*>(widget)) {
                item->setBlocked(true);
                item->unbind();
            }
            widget->hide();
            widget->setParent(nullptr);
            // Deletion waits for the event loop, so a widget whose own signal led to this rebuild
            // is not destroyed while its code is still running.
            widget->deleteLater();
        }
        delete layoutItem;
    }
    m_rowWidgets.clear();
}

void iSettingsView::updatePropertyView() {
    clearGrid();
    const QList<QListWidgetItem*> selected = m_categories->selectedItems();
    if (selected.isEmpty() && m_propertyFilter.empty())
        return;
    // first() needs a non-empty selection, which the test above guarantees when there is no
    // filter. With a filter the category stays empty, which fillPropertyGrid takes as no
    // restriction by category.
    const std::string category =
        m_propertyFilter.empty() ? toStd(selected.first()->data(Qt::UserRole).toString()) : std::string();
    fillPropertyGrid(category);
}

// Call it only after the editors are unbound: the lists hold plain pointers to the nodes, and
// m_shownNodes may hold the last reference to a node that has left the model.
void iSettingsView::freeTargetsList() {
    m_targetsList.clear();
    m_shownNodes.clear();
}

void iSettingsView::fillPropertyGrid(const std::string& category) {
    iBaseModel* model = getViewModel();
    if (!model)
        return;
    iClassNameSet classes = korrin::classFamily(iSettingNodeBase::staticClassName());
    iNodeList nodes;
    model->getObjectsList(model->getObjects(), nodes, &classes);
    const QMap<QString, QStringList>& items = iPropertyEditor::getPropertyItemsMap();
    // The order counts: clearGrid makes the old editors let go of their target lists, and only
    // then may freeTargetsList destroy these. The nodes about to be shown are held by the local
    // list meanwhile.
    clearGrid();
    freeTargetsList();

    int row = 0;
    for (const osg::ref_ptr<osg::Node>& node : nodes) {
        iNodeGroup* object = nullptr;
        iProperty* property = settingProperty(node.get(), object);
        if (!property)
            continue;
        const std::string name = object->get_name();
        if (!m_propertyFilter.empty() && !m_propertyFilter.count(name))
            continue;
        if (!category.empty() && property->getCategory() != category)
            continue;
        // The map leads from a property type to a list of texts whose first entry is the editor
        // class. A type without an entry, or with an empty first one, gets no row.
        const auto entry = items.find(fromStd(property->getType()));
        if (entry == items.end() || entry->value(0).isEmpty())
            continue;
        // The object is made by class name and has to be both an editor item and a widget. Until
        // release() below the pointer owns it, so each `continue` on the way destroys it.
        std::unique_ptr<Kestrum> created(Kestrum::newClassOf(entry->value(0).toLatin1().toStdString(),
                                                             "iPropertyEditorItem"));
        auto* item = dynamic_cast<iPropertyEditorItem*>(created.get());
        auto* editor = dynamic_cast<QWidget*>(created.get());
        if (!item || !editor)
            continue;

        // The list is a heap object of its own because the editor is given its address: when
        // m_targetsList grows, the owning pointers move but the list stays where it is.
        auto targets = std::make_unique<std::vector<Kestrum*>>(1, object);
        item->setBlocked(true);
        try {
            item->setProperty(property, targets.get());
        } catch (const TypeMismatchError&) {
            // The setting's value is not of the type its editor reads: no row.
            item->unbind();
            // Locals are destroyed in reverse order, so the target list goes before the editor
            // does; the unbind above keeps the editor from holding a dead list in between.
            continue;
        }
        item->setBlocked(false);
        // From here the editor belongs to its Qt parent, which it gets when it is placed in the
        // grid or, in the default case, put under the view.
        created.release();
        m_targetsList.push_back(std::move(targets));
        m_shownNodes.push_back(node);

        const QString alias = fromStd(property->getAlias());
        const QString tip = makeExtendedToolTip(alias, fromStd(property->getShortDescription()));
        auto* label = new QLabel("    " + alias);
        label->setTextFormat(Qt::RichText);
        label->setToolTip(tip);
        editor->setToolTip(tip);

        auto* reset = new QToolButton;
        reset->setMaximumSize(20, 20);
        reset->setToolTip(makeExtendedToolTip(tr8("Reimposta predefinito"),
                                              tr8("Reimposta il valore predefinito per questa impostazione")));
        reset->setIcon(QIcon(":/images/win/editundo.png"));
        // The address is taken from an iNodeGroup pointer, and restoreDefaultValue casts to the
        // same type before comparing: pointers to different bases of one object may differ in
        // value.
        reset->setProperty("_iSettingNodeBaseObj", qlonglong(reinterpret_cast<quintptr>(object)));
        connect(reset, &QToolButton::clicked, this, &iSettingsView::restoreDefaultValue);

        switch (item->getWidgetDirection()) {
        case iPropertyEditorItem::iHorizontal:
            m_grid->addWidget(label, row, 0, Qt::AlignLeft);
            m_grid->addWidget(editor, row, 1);
            m_grid->addWidget(reset, row, 2);
            break;
        case iPropertyEditorItem::iVertical:
            m_grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
            // A vertical setting takes two grid rows. With row at 4 the label stands in row 4, the
            // editor and the button in row 5, and the increment at the end of the loop puts the
            // next setting in row 6.
            ++row;
            m_grid->addWidget(editor, row, 0, 1, 2);
            m_grid->addWidget(reset, row, 3);
            break;
        default:
            // Nothing is placed; the widgets belong to the view meanwhile.
            label->setParent(this);
            label->hide();
            editor->setParent(this);
            editor->hide();
            reset->setParent(this);
            reset->hide();
            break;
        }

        m_rowWidgets.emplace(name, QList<QWidget*>{editor, reset});
        // Nodes may share one property object; connecting only on the first insertion keeps a
        // single change from calling the slot several times.
        if (m_connectedProperties.insert(property).second)
            property->sigChanged.connect(this, &iSettingsView::slotSettingChanged);
        ++row;
    }
    updateWidgetsState();
}

unsigned int iSettingsView::getPropertyState(const std::string& settingName) {
    const auto found = callbacks().find(settingName);
    if (found == callbacks().end())
        return 0;
    // A class that cannot be made, or is not a callback class, counts as state 0, just like a
    // setting without a registration.
    std::unique_ptr<Kestrum> created(Kestrum::newClassOf(found->second, "iSettingsViewCallBack"));
    auto* callback = dynamic_cast<iSettingsViewCallBack*>(created.get());
    return callback ? callback->getState(settingName.c_str()) : 0;
}

void iSettingsView::updateWidgetsState() {
    for (const auto& [name, widgets] : m_rowWidgets) {
        const unsigned int state = getPropertyState(name);
        for (QWidget* widget : widgets) {
            // Enabling undoes an earlier state 2. It does not show the widget again, so a row
            // hidden by state 1 stays hidden until the next fill.
            if (state == 0)
                widget->setEnabled(true);
            else if (state == 1)
                widget->hide();
            else if (state == 2)
                widget->setEnabled(false);
        }
    }
}

void iSettingsView::restoreDefaultValue() {
    // sender() is set only while a signal is being delivered, so a direct call of this slot does
    // nothing.
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button)
        return;
    const qlonglong address = button->property("_iSettingNodeBaseObj").toLongLong();
    iBaseModel* model = getViewModel();
    if (!address || !model)
        return;
    // The address is used only once it is found among the live settings of the model.
    iNodeList nodes;
    model->getObjectsList(model->getObjects(), nodes);
    for (const osg::ref_ptr<osg::Node>& node : nodes)
        if (qlonglong(reinterpret_cast<quintptr>(dynamic_cast<iNodeGroup*>(node.get()))) == address) {
            if (auto* setting = dynamic_cast<iSettingNodeBase*>(node.get()))
                setting->restoreDefaultValue();
            return;
        }
}

void iSettingsView::restoreDefaultValues() {
    iSettingsManagerBase::restoreDefaultValues();
}

// Asks for the states of the whole grid, not just the changed setting, because a callback may make
// one row depend on the value of another.
void iSettingsView::slotSettingChanged() {
    updateWidgetsState();
}

// ---- iSettingsViewCallBack ----------------------------------------------------------------------

unsigned int iSettingsViewCallBack::getState(const char*) const {
    return 0;
}
