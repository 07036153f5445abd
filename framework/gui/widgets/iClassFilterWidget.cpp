/*
 * Builds three panels of toggle buttons, two of which turn classes of scene objects on and off.
 * The first lays out items supplied by the caller and reports the checked ones after each change.
 * The other two make their buttons from the objects found in layers, keep the class name as a
 * property on each button, and pass clicks and the all/none buttons through executeButtonAction,
 * which updates a set of names. The two sets have opposite meanings: the selector's holds the
 * checked classes, while the renderer options edit a set owned by iGeometryRenderer that holds the
 * unchecked ones.
 */
#include "framework/gui/widgets/iClassFilterWidget.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "translation/Lingwe.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QVBoxLayout>
#include "translation/LingweText.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iGeometricGroup.h"

AMBREL_REGISTER(iClassFilterWidget)
AMBREL_REGISTER(iClassSelectorWidget)
AMBREL_REGISTER(iGeometricsRendererOptionsWidget)

namespace {
using lingwe::tr8;

// The row under the group box: "Tutti" and "Nessuno", of fixed size.
void addAllNoneRow(QVBoxLayout* layout, QWidget* parent, QPushButton*& all, QPushButton*& none, int margin) {
    // Both buttons come back through the reference parameters, so callers can connect them only
    // after this call. A negative margin leaves the layout's default margins in place.
    auto* row = new QHBoxLayout;
    if (margin >= 0)
        row->setContentsMargins(margin, margin, margin, margin);
    row->setSpacing(0);
    all = new QPushButton(tr8("Tutti"), parent);
    none = new QPushButton(tr8("Nessuno"), parent);
    all->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    none->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(all);
    row->addWidget(none);
    layout->addLayout(row);
}

// A toggle button for one object class: alias as text and tool tip, the class icon, the class
// name under `property`.
QPushButton* makeClassButton(const std::string& className, const char* property, bool checked,
                             QWidget* parent) {
    const QString alias = QString::fromStdString(Kestrum::getClassAlias(className));
    auto* button = new QPushButton(alias, parent);
    button->setCheckable(true);
    button->setToolTip(alias);
    button->setIcon(QIcon(QPixmap(iGetClassIcon(QString::fromStdString(className)))));
    button->setChecked(checked);
    // The button shows the alias, so the real class name travels in a dynamic property. The click
    // handlers look it up under the same property name; a mismatch would make them ignore the
    // button.
    button->setProperty(property, QString::fromStdString(className));
    return button;
}

// A group box with a vertical layout (margin 3, spacing 0) for the class buttons.
QGroupBox* makeClassGroup(const char* title, QWidget* parent, QVBoxLayout*& inner) {
    auto* group = new QGroupBox(tr8(title), parent);
    inner = new QVBoxLayout(group);
    inner->setContentsMargins(3, 3, 3, 3);
    inner->setSpacing(0);
    return group;
}
} // namespace

// ---- iClassFilterItem ---------------------------------------------------------------------------

iClassFilterItem::iClassFilterItem(QWidget* parent) : QPushButton(parent) {
    // An item starts checked, so it counts as active from the moment it is added until it is
    // switched off.
    setCheckable(true);
    setChecked(true);
}

iClassFilterItem::~iClassFilterItem() = default;

// ---- iClassFilterWidget -------------------------------------------------------------------------

iClassFilterWidget::iClassFilterWidget(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(1);
    m_group = new QGroupBox(tr8("Imposta Filtro"), this);
    m_grid = new QGridLayout(m_group);
    m_grid->setContentsMargins(6, 6, 6, 6);
    m_grid->setSpacing(3);
    layout->addWidget(m_group);
    addAllNoneRow(layout, this, m_all, m_none, 5);
    connect(m_all, &QPushButton::clicked, this, &iClassFilterWidget::allFilters);
    connect(m_none, &QPushButton::clicked, this, &iClassFilterWidget::noFilter);
}

iClassFilterWidget::~iClassFilterWidget() {
    // The items leave the grid before the group box deletes them.
    for (iClassFilterItem* item : m_items)
        m_grid->removeWidget(item);
}

void iClassFilterWidget::addFilterItem(iClassFilterItem* item) {
    // A repeated item is refused because a second connection would emit filtersActive twice for
    // each click.
    if (!item || m_items.contains(item))
        return;
    connect(item, &QAbstractButton::clicked, this, &iClassFilterWidget::itemClicked);
    m_items.append(item);
    // Placing an item in the grid also makes the group box its parent.
    layoutItems();
}

void iClassFilterWidget::layoutItems() {
    // The items are taken out first, so that placing them again does not leave an item in the grid
    // twice. They fill rows of five in the order they were added: the item at position 7 goes to
    // row 1, column 2.
    for (iClassFilterItem* item : m_items)
        m_grid->removeWidget(item);
    for (int k = 0; k < m_items.size(); ++k)
        m_grid->addWidget(m_items[k], k / 5, k % 5);
}

void iClassFilterWidget::setTitle(const QString& title) {
    m_group->setTitle(title);
}

// The result follows the order in which the items were added and is empty when none is checked.
QList<iClassFilterItem*> iClassFilterWidget::getListFiltersActive() const {
    QList<iClassFilterItem*> active;
    for (iClassFilterItem* item : m_items)
        if (item->isChecked())
            active.append(item);
    return active;
}

void iClassFilterWidget::textChanged(QString string) {
    Q_EMIT editTextChanged(string);
}

void iClassFilterWidget::itemClicked() {
    // Qt toggles a checkable button before it emits clicked, so the list already reflects the new
    // state.
    Q_EMIT filtersActive(getListFiltersActive());
}

void iClassFilterWidget::allFilters() {
    // setChecked does not emit clicked, so the loop does not trigger itemClicked and listeners get
    // one signal with the final list.
    for (iClassFilterItem* item : m_items)
        item->setChecked(true);
    Q_EMIT filtersActive(getListFiltersActive());
}

void iClassFilterWidget::noFilter() {
    for (iClassFilterItem* item : m_items)
        item->setChecked(false);
    Q_EMIT filtersActive(getListFiltersActive());
}

// ---- iClassSelectorWidget -----------------------------------------------------------------------

iClassSelectorWidget::iClassSelectorWidget() : QWidget(nullptr) {
    auto* layout = new QVBoxLayout(this);
    m_group = makeClassGroup("Tipo", this, m_groupLayout);
    layout->addWidget(m_group);
    addAllNoneRow(layout, this, m_all, m_none, -1);
    m_buttons = new QButtonGroup(this);
    // Several classes may be checked at once, so the group must not be exclusive.
    m_buttons->setExclusive(false);
    // buttonClicked follows user clicks, not setChecked, so the code can set check states without
    // re-entering the handler.
    connect(m_buttons, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
            &iClassSelectorWidget::buttonGroupClicked);
    connect(m_all, &QPushButton::clicked, this, &iClassSelectorWidget::enableAll);
    connect(m_none, &QPushButton::clicked, this, &iClassSelectorWidget::disableAll);
}

iClassSelectorWidget::~iClassSelectorWidget() = default;

// Rebuilds the class buttons from the given layers. The filter set is kept as it is, including
// names that have no button now, and no stateChange is emitted.
void iClassSelectorWidget::setLayers(const std::vector<iNodeLayer*>& layers) {
    m_layers = layers;

    // takeAt hands over the layout item, which must be deleted here, but not its widget, which is
    // dealt with separately. Stretches have no widget and are simply deleted.
    while (QLayoutItem* item = m_groupLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Once out of the group, an old button is no longer reached by enableAll, disableAll
            // or setClassFilter while it waits for deletion.
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                m_buttons->removeButton(button);
            widget->hide();
            widget->setParent(nullptr);
            // Deferred deletion keeps a button alive until control is back in the event loop,
            // which matters if this call came from that button's own click.
            widget->deleteLater();
        }
        delete item;
    }

    iClassNameSet objectClasses = korrin::classFamily(iNodeGroup::staticClassName());
    for (iNodeLayer* layer : m_layers) {
        if (!layer)
            continue;
        iNodeList objects;
        layer->getObjectsList(layer->getObjects(), objects, &objectClasses);
        // The set starts empty for each layer, so a class present in two layers gets a button
        // under both. Within one layer, objects of classes A, B, A give two buttons, in order of
        // first appearance.
        std::set<std::string> shown;
        for (const osg::ref_ptr<osg::Node>& node : objects) {
            const std::string className = node->className();
            if (!shown.insert(className).second)
                continue;
            QPushButton* button =
                makeClassButton(className, "_classfilterobid", m_classFilter.count(className) > 0, m_group);
            m_buttons->addButton(button);
            m_groupLayout->addWidget(button);
        }
        m_groupLayout->addStretch();
    }
}

void iClassSelectorWidget::setClassFilter(const std::set<std::string>& classes) {
    // The set is replaced before the buttons are updated, since their check states are read from
    // it. Names without a button stay in the set and take effect on the buttons at the next
    // setLayers.
    m_classFilter = classes;
    for (QAbstractButton* button : m_buttons->buttons()) {
        const QVariant className = button->property("_classfilterobid");
        button->setChecked(className.isValid() &&
                           m_classFilter.count(className.toString().toStdString()) > 0);
    }
    Q_EMIT stateChange();
}

void iClassSelectorWidget::buttonGroupClicked(QAbstractButton* button) {
    executeButtonAction(button, true);
}

void iClassSelectorWidget::enableAll() {
    for (QAbstractButton* button : m_buttons->buttons()) {
        // The state must be set before executeButtonAction, which reads it to decide between
        // insert and erase. Passing false holds back the signal, so listeners hear once, after the
        // whole set is updated.
        button->setChecked(true);
        executeButtonAction(button, false);
    }
    Q_EMIT stateChange();
}

void iClassSelectorWidget::disableAll() {
    // Only classes that have a button are erased; other names given to setClassFilter remain in
    // the set.
    for (QAbstractButton* button : m_buttons->buttons()) {
        button->setChecked(false);
        executeButtonAction(button, false);
    }
    Q_EMIT stateChange();
}

void iClassSelectorWidget::executeButtonAction(QAbstractButton* button, bool notify) {
    if (!button)
        return;
    const QVariant className = button->property("_classfilterobid");
    if (className.isValid()) {
        const std::string name = className.toString().toStdString();
        // Checked means included: with the set {A}, checking B gives {A, B} and unchecking A then
        // leaves {B}.
        if (button->isChecked())
            m_classFilter.insert(name);
        else
            m_classFilter.erase(name);
    }
    if (notify)
        Q_EMIT stateChange();
}

// ---- iGeometricsRendererOptionsWidget -----------------------------------------------------------

iGeometricsRendererOptionsWidget::iGeometricsRendererOptionsWidget() : QWidget(nullptr) {
    auto* layout = new QVBoxLayout(this);
    QVBoxLayout* inner = nullptr;
    m_group = makeClassGroup("Visualizza", this, inner);
    layout->addWidget(m_group);
    addAllNoneRow(layout, this, m_all, m_none, 5);
    m_buttons = new QButtonGroup(this);
    m_buttons->setExclusive(false);
    connect(m_all, &QPushButton::clicked, this, &iGeometricsRendererOptionsWidget::enableAll);
    connect(m_none, &QPushButton::clicked, this, &iGeometricsRendererOptionsWidget::disableAll);

    // The cast gives null if the layer is absent or of another type. The panel then has no class
    // buttons, and its all/none buttons do no more than force the layer update.
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    if (!layer)
        return;
    iClassNameSet geometricClasses = korrin::classFamily(iGeometricGroup::staticClassName());
    iNodeList objects;
    layer->getObjectsList(layer->getObjects(), objects, &geometricClasses);
    std::set<std::string> shown;
    const std::set<std::string>& hidden = getClassFilter();
    for (const osg::ref_ptr<osg::Node>& node : objects) {
        const std::string className = node->className();
        // Classes without an attached renderer get no button. They are not added to shown, so the
        // renderer check is repeated for each of their objects.
        if (shown.count(className) || !iGeometryRendererManager::hasAttachedRenderer(className.c_str()))
            continue;
        shown.insert(className);
        // A class starts checked when it is not in the hidden set: with {A} hidden, A's button is
        // up and B's is down.
        QPushButton* button =
            makeClassButton(className, "_geometricfilterobid", hidden.count(className) == 0, m_group);
        m_buttons->addButton(button);
        inner->addWidget(button);
    }
    connect(m_buttons, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
            &iGeometricsRendererOptionsWidget::buttonGroupClicked);
}

iGeometricsRendererOptionsWidget::~iGeometricsRendererOptionsWidget() = default;

std::set<std::string>& iGeometricsRendererOptionsWidget::getClassFilter() {
    // This is a reference to the renderer's own set, so changes apply there directly and a panel
    // built later takes its check states from them.
    return iGeometryRenderer::getClassFilter();
}

void iGeometricsRendererOptionsWidget::buttonGroupClicked(QAbstractButton* button) {
    executeButtonAction(button, true);
}

void iGeometricsRendererOptionsWidget::enableAll() {
    for (QAbstractButton* button : m_buttons->buttons()) {
        button->setChecked(true);
        executeButtonAction(button, false);
    }
    // The loop passes false, so the layer is refreshed once rather than once for each button.
    iGeometryRenderer::forceGeometricLayerUpdate();
}

void iGeometricsRendererOptionsWidget::disableAll() {
    for (QAbstractButton* button : m_buttons->buttons()) {
        button->setChecked(false);
        executeButtonAction(button, false);
    }
    iGeometryRenderer::forceGeometricLayerUpdate();
}

void iGeometricsRendererOptionsWidget::executeButtonAction(QAbstractButton* button, bool update) {
    if (!button)
        return;
    const QVariant className = button->property("_geometricfilterobid");
    // A button without a class name changes nothing, so the update is skipped as well.
    if (!className.isValid())
        return;
    const std::string name = className.toString().toStdString();
    // The sense is the reverse of the selector's: unchecking A adds it to the set of hidden
    // classes, and checking it again removes it.
    if (button->isChecked())
        getClassFilter().erase(name);
    else
        getClassFilter().insert(name);
    if (update)
        iGeometryRenderer::forceGeometricLayerUpdate();
}
