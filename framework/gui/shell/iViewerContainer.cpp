/*
 * Wraps one 3D viewer in a widget with a tab bar, a tool bar and popups for its display options.
 * The tabs do not hold viewers of their own: each stands for an entry in m_lookups, and selecting
 * a tab applies that lookup to the shared viewer. Tab i must therefore match entry i, which fixes
 * the order of steps when views are added or removed. Classes registered by name become tool bar
 * widgets when postInitialize runs. The renderer mask panel, opened in a popup, switches the
 * viewer's masks and opens the option panels that go with them.
 */
#include "framework/gui/shell/iViewerContainer.h"

#include "framework/gui/shell/iFlyMenu.h"
#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/widgets/iExtendedToolTip.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/iViewerEventHandler.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QButtonGroup>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <osg/StateSet>

#include <algorithm>
#include "translation/LingweText.h"

KESTRUM_DESCRIBE(iViewerContainer)

namespace {
using lingwe::tr8;

// The add-view menu: label and view lookup.
struct LookupEntry {
    // Kept untranslated, as the table is static; tr8 is applied when a container builds its menu.
    const char* label;
    iView::iViewLookup lookup;
};
const LookupEntry kLookupMenu[] = {
    {"Sinistra", iView::Left},      {"Destra", iView::Right},
    {"Alto", iView::Top},           {"Basso", iView::Bottom},
    {"Fronte", iView::Front},       {"Dietro", iView::Back},
    {"Parallela", iView::Parallel}, {"Prospettica", iView::Perspective},
};

// A flat 16 x 16 button without focus on a transparent ground.
QPushButton* makeTabButton(QWidget* parent, const char* icon, const char* toolTip) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMaximumSize(16, 16);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, Qt::transparent);
    palette.setColor(QPalette::Highlight, Qt::transparent);
    button->setPalette(palette);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setToolTip(tr8(toolTip));
    return button;
}
} // namespace

// ---- iViewerContainer ---------------------------------------------------------------------------

std::vector<std::string>& iViewerContainer::toolBarWidgetClasses() {
    // Created on the first call, so a registration made during static initialisation in another
    // source file finds a constructed list.
    static std::vector<std::string> classes;
    return classes;
}

const std::vector<std::string>& iViewerContainer::getToolBarWidgetClasses() {
    return toolBarWidgetClasses();
}

// Remembers a class name for the tool bar of containers whose postInitialize runs later. Returns
// false for null and for a name already in the list, which keeps a widget from being added twice
// to one bar. The name is not checked here: a class that does not yield a widget is skipped in
// postInitialize.
bool iViewerContainer::registerToolBarWidget(const char* className) {
    if (!className)
        return false;
    std::vector<std::string>& classes = toolBarWidgetClasses();
    if (std::find(classes.begin(), classes.end(), className) != classes.end())
        return false;
    classes.emplace_back(className);
    return true;
}

iViewerContainer::iViewerContainer(bool showClipBoxSwitch, iViewer* viewer, QWidget* parent)
    : QWidget(parent) {
    // 1. Layouts.
    m_tabBar = new QTabBar(this);
    m_tabBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_toolBar = new QToolBar(this);
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_tabRowLayout = new QHBoxLayout;
    m_tabRowLayout->setAlignment(Qt::AlignLeft);
    m_tabRowLayout->setContentsMargins(0, 0, 0, 0);
    m_tabRowLayout->setSpacing(0);
    m_tabRowLayout->addWidget(m_tabBar);
    m_tabRowLayout->addWidget(m_toolBar);
    m_rightLayout = new QHBoxLayout;
    m_rightLayout->setAlignment(Qt::AlignRight);
    auto* topLayout = new QHBoxLayout;
    topLayout->addLayout(m_tabRowLayout);
    topLayout->addLayout(m_rightLayout);
    m_mainLayout->addLayout(topLayout);

    // 2. Add-view button and its menu of lookups.
    m_addViewButton = makeTabButton(this, ":/images/addtab.png", "Aggiunge una nuova vista");
    auto* menu = new QMenu(m_addViewButton);
    for (const LookupEntry& entry : kLookupMenu) {
        QAction* action = menu->addAction(tr8(entry.label));
        // The action carries its lookup as an int, which addViewMenuTriggered reads back, so a
        // single slot serves the whole menu.
        action->setProperty("_viewlookup", int(entry.lookup));
    }
    m_addViewButton->setMenu(menu);
    connect(menu, &QMenu::triggered, this, &iViewerContainer::addViewMenuTriggered);
    m_rightLayout->addWidget(m_addViewButton);

    // 3. Remove-view button.
    m_removeViewButton = makeTabButton(this, ":/images/closetab.png", "Rimuove la vista corrente");
    connect(m_removeViewButton, &QPushButton::clicked, this, &iViewerContainer::removeCurrentView);
    m_rightLayout->addWidget(m_removeViewButton);

    // 4. Tabs.
    connect(m_tabBar, &QTabBar::currentChanged, this, &iViewerContainer::changeViewTab);

    // 5. View options.
    m_viewOptionsButton = new QPushButton(this);
    m_viewOptionsButton->setFocusPolicy(Qt::NoFocus);
    m_viewOptionsButton->setText(tr8("Opzioni vista..."));
    m_viewOptionsButton->setIcon(QIcon(QStringLiteral(":/images/viewmasks.png")));
    m_viewOptionsButton->setToolTip(makeExtendedToolTip(
        tr8("Opzioni vista"),
        tr8("Permette di impostare le opzioni di visualizzazione per la vista corrente")));
    connect(m_viewOptionsButton, &QPushButton::clicked, this, &iViewerContainer::showRendererMaskWidget);
    m_toolBar->addWidget(m_viewOptionsButton);

    // 6. Viewer.
    if (viewer) {
        // A viewer from the caller is used as it is, without the event handler and init() that the
        // container gives to one it creates.
        m_viewer = viewer;
    } else {
        m_viewer = new iViewer(nullptr, Qt::WindowFlags());
        m_viewer->addEventHandler(new iViewerEventHandler);
        m_viewer->init();
    }
    // The layout makes the viewer a child of this widget, also when the caller passed it in, so Qt
    // deletes it together with the container.
    m_mainLayout->addWidget(m_viewer);

    // 7. Clip-box switch.
    m_clipBoxSwitch = new QPushButton(this);
    m_clipBoxSwitch->setFocusPolicy(Qt::NoFocus);
    m_clipBoxSwitch->setCheckable(true);
    m_clipBoxSwitch->setToolTip(makeExtendedToolTip(
        tr8("Attiva/disattiva box"), tr8("Attiva o disattiva il box di taglio per la vista corrente.")));
    m_clipBoxSwitch->setIcon(QIcon(QStringLiteral(":/images/clipbox.png")));
    m_clipBoxSwitch->setChecked(m_viewer->getClipBoxEnabled());
    // Without a place in the tool bar the switch would still be a child of the container and be
    // drawn over its corner, so it stays hidden unless asked for.
    m_clipBoxSwitch->hide();
    // clicked is not emitted by setChecked, so updating the button from the viewer's state does
    // not switch the clip box again.
    connect(m_clipBoxSwitch, &QPushButton::clicked, this, &iViewerContainer::enableDisableClipBox);
    if (showClipBoxSwitch) {
        // The tool bar shows a widget through its action, which is hidden for a hidden widget.
        m_toolBar->addWidget(m_clipBoxSwitch)->setVisible(true);
        m_clipBoxSwitch->setVisible(true);
    }

    // 8. The viewer's clip box and its keys.
    m_viewer->sigClipBoxChanged.connect(this, &iViewerContainer::slotClipBoxStateChanged);
    // The filter goes on both the widget and its window; eventFilter treats the two alike.
    m_viewer->installEventFilter(this);
    // Keys typed into the viewer arrive at the window it draws into.
    if (QWindow* window = m_viewer->getGLWindow())
        window->installEventFilter(this);
}

iViewerContainer::~iViewerContainer() {
    // The container owns the fly menu and deletes it here, ahead of the child widgets, which the
    // base class destructor removes.
    delete m_flyMenu.data();
    if (m_viewer) {
        m_viewer->removeEventFilter(this);
        if (QWindow* window = m_viewer->getGLWindow())
            window->removeEventFilter(this);
    }
}

iFlyMenu* iViewerContainer::getFlyMenu() const {
    return m_flyMenu.data();
}

// Takes ownership of the menu and deletes the one it replaces. Passing the current menu again must
// return early, as it would otherwise be deleted and then stored. Null just removes the menu,
// after which Tab is no longer intercepted.
void iViewerContainer::setFlyMenu(iFlyMenu* menu) {
    if (menu == m_flyMenu)
        return;
    delete m_flyMenu.data();
    m_flyMenu = menu;
    if (menu)
        menu->setParent(m_viewer);
}

void iViewerContainer::addNewView(iView::iViewLookup lookup, const QString& title, bool makeCurrent) {
    // The lookup has to be stored before the tab exists. For the first view, addTab emits
    // currentChanged(0) at once; with one entry stored, changeViewTab accepts index 0 and sets the
    // lookup. In the reverse order the list would still be empty and the change would be ignored.
    // It also means that the first view is applied even when makeCurrent is false.
    m_lookups.push_back(lookup);
    const int index = m_tabBar->addTab(title); // the first tab becomes current by itself
    if (makeCurrent)
        m_tabBar->setCurrentIndex(index);
}

void iViewerContainer::setAddViewButtonsVisible(bool visible) {
    m_addViewButton->setVisible(visible);
    m_removeViewButton->setVisible(visible);
}

void iViewerContainer::setSceneData(osg::Node* node) {
    m_viewer->setSceneData(node);
}

void iViewerContainer::setViewModel(iBaseModel* model) {
    iBaseView::setViewModel(model);
    m_viewer->setViewModel(model);
}

// Creates the registered tool bar widgets. Classes registered after this call do not appear in
// this container, and a second call would add another separator and another set of widgets.
void iViewerContainer::postInitialize() {
    const std::vector<std::string>& classes = toolBarWidgetClasses();
    if (classes.empty())
        return;
    m_toolBar->addSeparator();
    for (const std::string& name : classes) {
        Kestrum* object = Kestrum::newClass(name.c_str());
        auto* widget = dynamic_cast<QWidget*>(object);
        if (!widget) {
            // An object that is not a widget has no place in the bar and no other owner, so it is
            // deleted. Deleting null does nothing.
            delete object;
            continue;
        }
        m_toolBar->addWidget(widget);
    }
}

void iViewerContainer::addViewMenuTriggered(QAction* action) {
    if (!action)
        return;
    const int lookup = action->property("_viewlookup").toInt();
    // The same lookup may be added more than once; tabs are told apart by position, not by lookup
    // or title.
    addNewView(iView::iViewLookup(lookup), action->text(), true);
}

void iViewerContainer::changeViewTab(int index) {
    // QTabBar reports -1 when no tab is current.
    if (index < 0 || std::size_t(index) >= m_lookups.size())
        return;
    m_viewer->setViewLookup(m_lookups[std::size_t(index)]);
}

void iViewerContainer::removeCurrentView() {
    const int current = m_tabBar->currentIndex();
    // The last tab cannot be removed, so the viewer keeps a view to show.
    if (m_tabBar->count() <= 1 || current < 0 || std::size_t(current) >= m_lookups.size())
        return;
    // The entry first, so that the tab made current next finds its own lookup.
    m_lookups.erase(m_lookups.begin() + current);
    // Emits currentChanged while it runs. With Left, Top and Front and Top current, the erase
    // leaves Left and Front; removing tab 1 makes Front current at index 1, and entry 1 is Front.
    // Without the earlier erase, entry 1 would still be Top.
    m_tabBar->removeTab(current);
}

// Builds a new popup on each call, so its buttons start from the viewer's present masks, and the
// popup deletes itself after closing.
void iViewerContainer::showRendererMaskWidget() {
    auto* popup = new iPopupWidget(this);
    connect(popup, &iPopupWidget::closed, popup, &QObject::deleteLater);
    popup->setWidget(new iRendererMaskWidget(m_viewer));
    QPoint at = QCursor::pos();
    // sender() is set only when a signal started this slot; a direct call opens the popup at the
    // mouse cursor. For a button 24 pixels high at (300, 50) on screen, the popup opens at (300,
    // 73), since QRect's bottom is the last row inside it.
    if (auto* button = qobject_cast<QWidget*>(sender()))
        at = button->mapToGlobal(button->rect().bottomLeft());
    popup->exec(at);
}

// Passes a click on the switch to the viewer. The container's own slot is disconnected during the
// change, because the button already shows the new state, and is connected again afterwards so
// that changes made elsewhere still reach the button.
void iViewerContainer::enableDisableClipBox(bool on) {
    sigslot::signal0<>& signal = m_viewer->sigClipBoxChanged;
    signal.lock();
    signal.disconnect(this);
    signal.unlock();
    m_viewer->setClipBoxEnabled(on);
    signal.lock();
    signal.connect(this, &iViewerContainer::slotClipBoxStateChanged);
    signal.unlock();
}

void iViewerContainer::slotClipBoxStateChanged() {
    const iQSigBreak guard(m_clipBoxSwitch);
    // The signal carries no value, so the state is read from the viewer.
    m_clipBoxSwitch->setChecked(m_viewer->getClipBoxEnabled());
}

void iViewerContainer::enableDisableBlending(bool on) {
    osg::Node* scene = m_viewer->getSceneData();
    if (!scene)
        return; // nothing shown
    // OVERRIDE on the scene's root makes this setting win over the state sets below it, except
    // those marked PROTECTED. Passing false thus forces blending off; it does not give the nodes
    // their own settings back.
    scene->getOrCreateStateSet()->setMode(
        GL_BLEND, (on ? osg::StateAttribute::ON : osg::StateAttribute::OFF) | osg::StateAttribute::OVERRIDE);
}

// Turns the Tab key in the viewer into a call of the fly menu. Returning true consumes the key, so
// Qt does not also use it to move the focus. Without a fly menu the key passes on as usual, and so
// does Shift+Tab, which Qt reports as Key_Backtab. The event type is tested before the cast, which
// is valid only for key events.
bool iViewerContainer::eventFilter(QObject* watched, QEvent* event) {
    const bool onViewer = watched == m_viewer || (m_viewer && watched == m_viewer->getGLWindow());
    if (onViewer && m_flyMenu && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        m_flyMenu->execute();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- iRendererMaskWidget ------------------------------------------------------------------------

iRendererMaskWidget::iRendererMaskWidget(iViewer* viewer) : QGroupBox(tr8("Visualizza")), m_viewer(viewer) {
    // Lays out one row per mask item: a check button in column 0 and, where the item names a known
    // options class, a settings button in column 1. The button groups are not exclusive, so
    // several masks can be on together; they serve to bring the clicks of a column to one slot.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    m_maskButtons = new QButtonGroup(this);
    m_maskButtons->setExclusive(false);
    m_optionButtons = new QButtonGroup(this);
    m_optionButtons->setExclusive(false);

    std::vector<iRenderererMaskItem> items;
    if (viewer)
        items = viewer->getRendererMaskItems();
    // Rows follow the mask value, not the viewer's order: masks 4, 1, 2 appear as 1, 2, 4. Items
    // with equal masks keep the order the viewer gave them.
    std::stable_sort(
        items.begin(), items.end(),
        [](const iRenderererMaskItem& a, const iRenderererMaskItem& b) { return a.getMask() < b.getMask(); });
    int row = 0;
    for (const iRenderererMaskItem& item : items) {
        auto* button = new QPushButton(item.getLabel(), this);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(
            makeExtendedToolTip(tr8("Attiva/Disattiva"), tr8("Attiva o disattiva questa visualizzazione")));
        button->setChecked(item.getEnabled());
        // maskButtonClicked finds out from this property which mask to switch.
        button->setProperty("_rmaskid", item.getMask());
        m_maskButtons->addButton(button);
        grid->addWidget(button, row, 0);
        const std::string& optClass = item.getOptClass();
        // No settings button appears for a class that is not registered, as it would have nothing
        // to open.
        if (!optClass.empty() && Kestrum::findClass(optClass.c_str())) {
            auto* options = new QToolButton(this);
            options->setIcon(QIcon(QStringLiteral(":/images/settings.png")));
            options->setProperty("_rmaskoptclass", QString::fromStdString(optClass));
            options->setToolTip(
                makeExtendedToolTip(tr8("Impostazioni"), tr8("Imposta le opzioni di visualizzazione")));
            m_optionButtons->addButton(options);
            grid->addWidget(options, row, 1);
        }
        // Counted for rows without a settings button too, so each settings button stays beside its
        // own mask.
        ++row;
    }
    connect(m_maskButtons, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
            &iRendererMaskWidget::maskButtonClicked);
    connect(m_optionButtons, qOverload<QAbstractButton*>(&QButtonGroup::buttonClicked), this,
            &iRendererMaskWidget::maskOptButtonClicked);
}

iRendererMaskWidget::~iRendererMaskWidget() = default;

void iRendererMaskWidget::maskButtonClicked(QAbstractButton* button) {
    if (!button || !m_viewer)
        return;
    m_viewer->setRendererMaskEnabled(button->property("_rmaskid").toUInt(), button->isChecked());
    // Comes after the mask change, so the viewer already holds the new mask when the update is
    // requested.
    iGeometryRenderer::forceGeometricLayerUpdate();
}

void iRendererMaskWidget::maskOptButtonClicked(QAbstractButton* button) {
    if (!button)
        return;
    const QVariant optClass = button->property("_rmaskoptclass");
    if (!optClass.isValid())
        return;
    // The panel is created by class name, so this widget needs no knowledge of the option panels.
    // An object that is not a widget is deleted and no popup opens.
    Kestrum* object = Kestrum::newClass(optClass.toString().toStdString().c_str());
    auto* panel = dynamic_cast<QWidget*>(object);
    if (!panel) {
        delete object;
        return;
    }
    auto* popup = new iPopupWidget(this);
    connect(popup, &iPopupWidget::closed, popup, &QObject::deleteLater);
    popup->setWidget(panel);
    // Opens at the button's top right corner: a button 24 pixels wide at (100, 200) on screen puts
    // the popup at (124, 200), leaving the button uncovered.
    popup->exec(button->mapToGlobal(QPoint(0, 0)) + QPoint(button->width(), 0));
}
