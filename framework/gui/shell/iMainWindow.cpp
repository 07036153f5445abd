/*
 * Hosts the UI modes and switches between them. Tab i of the tab bar stands for m_uis[i], and
 * addUi() keeps the two in step. Choosing a tab and calling setCurrentUI() both end in
 * curUIChanged(), which puts the leaving mode away before it sets up the arriving one. The modes'
 * status bar signals lead to removeStatusWidget() and insertStatusWidget(), which exchange the bar
 * above the tabs. The window also owns the installed translators and, when the application quits,
 * deinitialises the modes before the layers are freed.
 */
#include "framework/gui/shell/iMainWindow.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/shell/iExceptionWidget.h"
#include "framework/gui/shell/iMainUI.h"
#include "framework/gui/shell/iProgressGadget.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QTranslator>
#include <QVBoxLayout>

AMBREL_REGISTER(iMainWindow)

namespace {
QPointer<iMainWindow>& s_instance() {
    static QPointer<iMainWindow> window;
    return window;
}
} // namespace

iMainWindow::iMainWindow(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {
    // After the application's own connection (made in its constructor): the settings file is
    // written before the layers are freed here.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &iMainWindow::aboutToQuit);
    s_instance() = this;
    m_checkDialog = new iExceptionWidget(this);
    m_checkDialog->hide();
    iMainUI::setMainWindow(this);
    // A virtual call from a constructor runs this class's initialize(), even when a derived class
    // overrides it.
    initialize();
}

iMainWindow::~iMainWindow() {
    const QList<iMainUI*> uis = m_uis;
    // The list is emptied first, so code that runs while the modes are deleted finds no
    // half-deleted entries in it. The modes go before the window is unset below, because their
    // destructors remove their event filters from it.
    m_uis.clear();
    for (iMainUI* ui : uis)
        delete ui;
    removeAllTranslators();
    // A window constructed later may have taken over as the host, and it must then stay set.
    if (iMainUI::mainWindow() == this)
        iMainUI::setMainWindow(nullptr);
}

iMainWindow* iMainWindow::getInstance() {
    return s_instance();
}

void iMainWindow::initialize() {
    m_tabBar = new QTabBar;
    m_tabBar->setShape(QTabBar::RoundedSouth);
    m_tabBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_tabBar, &QTabBar::currentChanged, this, &iMainWindow::curUIChanged);

    auto* container = new QWidget;
    m_bottomLayout = new QVBoxLayout(container);
    m_bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_bottomLayout->setSpacing(0);
    m_bottomLayout->setAlignment(Qt::AlignBottom);
    m_bottomLayout->addWidget(m_tabBar);

    m_modesToolBar = new QToolBar(this);
    m_modesToolBar->setMovable(false);
    m_modesToolBar->setWindowTitle(tr("Viste"));
    m_modesToolBar->addWidget(container);
    addToolBar(Qt::BottomToolBarArea, m_modesToolBar);
}

QMenu* iMainWindow::createPopupMenu() {
    auto* menu = new QMenu(this);
    // Without a current mode the menu comes back empty, not null.
    if (iMainUI* ui = getCurMainUI())
        ui->fillViewMenuItems(menu);
    return menu;
}

void iMainWindow::postInitialize() {
    for (iMainUI* ui : m_uis)
        ui->postInitialize();
}

void iMainWindow::addUi(iMainUI* ui, const QString& title, const QString& id, const QIcon& icon) {
    // A mode registered twice would get two tabs and be deleted twice by the destructor.
    if (!ui || m_uis.contains(ui))
        return;
    if (ui->getMainUIID().isEmpty())
        ui->setProperty(iMainUI::IdProperty, id);
    // The tab is added before the mode is listed. The first tab becomes current at once and emits
    // currentChanged(0), but curUIChanged() returns because m_uis is still empty. Registering a
    // mode therefore never activates it; the first switch has to be asked for.
    m_tabBar->addTab(icon, title);
    m_uis.append(ui);
    ui->hide(true);
    // A bar the mode set in its constructor was announced before these connections existed;
    // curUIChanged() inserts it when the mode arrives.
    connect(ui, &iMainUI::beginStatusBarChange, this, &iMainWindow::removeStatusWidget);
    connect(ui, &iMainUI::statusBarChanged, this, &iMainWindow::insertStatusWidget);
}

void iMainWindow::setCurrentUI(int index) {
    if (m_uis.isEmpty())
        return;
    {
        // The tab follows, so that getCurMainUI() tells the mode shown; the switch runs once.
        const QSignalBlocker block(m_tabBar);
        m_tabBar->setCurrentIndex(index);
    }
    // Called directly because the blocker held back the tab bar's signal. It is also needed for
    // the first start: tab 0 is already current then, so setting it would emit nothing, while
    // m_curUI is still -1.
    curUIChanged(index);
}

// Goes by the current tab, not by m_curUI. After the first addUi() and before any switch it
// returns mode 0, while currentUIIndex() is still -1.
iMainUI* iMainWindow::getCurMainUI() const {
    const int index = m_tabBar->currentIndex();
    return index >= 0 && index < m_uis.size() ? m_uis[index] : nullptr;
}

std::string iMainWindow::getCurMainUIID() const {
    const iMainUI* ui = getCurMainUI();
    return ui ? ui->getMainUIID().toStdString() : std::string();
}

iMainUI* iMainWindow::getMainUI(const QString& id) const {
    for (iMainUI* ui : m_uis)
        if (ui->getMainUIID() == id)
            return ui;
    return nullptr;
}

void iMainWindow::curUIChanged(int index) {
    // An index that names no mode (the tab bar reports -1 once emptied) switches nothing.
    if (index == m_curUI || m_uis.isEmpty() || index < 0 || index >= m_uis.size())
        return;
    if (m_curUI == -1) {
        // The first mode plays the leaving one: it was hidden at registration.
        m_curUI = 0;
        m_uis[0]->m_curLayer.clear();
    } else {
        iMainUI* leaving = m_uis[m_curUI];
        iNodeLayer* current = iLayersManager::getCurrentLayer();
        // The layer is remembered by its id and not by pointer, so deleting it while another mode
        // is shown leaves nothing dangling. Without a current layer the id is empty.
        leaving->m_curLayer = current ? current->getModelId() : std::string();
        if (leaving->statusBar())
            removeStatusWidget(leaving);
        if (iInteractorManager* interactors = iInteractorManager::getInteractorManager())
            interactors->slotCancelAllInteractors();
        leaving->hide(false);
        leaving->deactivated();
    }

    // Set before the arriving mode is touched, so a nested call with the same index returns at
    // once.
    m_curUI = index;
    iMainUI* arriving = m_uis[index];
    // The bar goes into the layout before show() makes it visible, since a bar without a parent
    // would appear as a separate window.
    if (arriving->statusBar())
        insertStatusWidget(arriving);
    if (m_layersManager) {
        // Done before setCurrentLayer(), so the manager already holds the arriving mode's gadget
        // when the layer changes.
        m_layersManager->setProgressInterface(arriving->progressGadget());
        m_layersManager->setExceptionManagerInterface(m_checkDialog);
    }
    // On a mode's first arrival the id is empty, as it is filled only on leaving.
    iLayersManager::setCurrentLayer(arriving->m_curLayer);
    iGeometryRenderer::forceGeometricLayerUpdate();
    // Runs before show(), so menus and docks the mode adds here are still picked up by it.
    arriving->activated();
    arriving->show();
}

void iMainWindow::removeStatusWidget(iMainUI* ui) {
    if (!ui || !ui->statusBar())
        return;
    // The bar leaves the layout but keeps its parent and visibility; hiding it is left to hide(),
    // beginProgress() or endProgress().
    m_bottomLayout->removeWidget(ui->statusBar());
    // The "Viste" tool bar shrinks to what is left in it.
    m_modesToolBar->resize(1, 1);
}

void iMainWindow::insertStatusWidget(iMainUI* ui) {
    if (!ui || !ui->statusBar())
        return;
    // Never twice in the layout.
    m_bottomLayout->removeWidget(ui->statusBar());
    // Index 0 puts the bar above the tab bar, which was added first.
    m_bottomLayout->insertWidget(0, ui->statusBar());
}

void iMainWindow::aboutToQuit() {
    for (iMainUI* ui : m_uis)
        ui->postDeinitialize();
    if (iLayersManager* manager = iLayersManager::getInstance())
        manager->freeLayerObjects();
}

// ---- translations ----------------------------------------------------------------------------

QString iMainWindow::getTranslationPath(const QString& domain, const QString& locale) const {
    // The domain "ambrel" and the locale "it" give <application folder>/locale/ambrel/ambrel_it;
    // QTranslator adds the suffix when it loads.
    return QCoreApplication::applicationDirPath() + "/locale/" + domain + "/" + domain + "_" + locale;
}

bool iMainWindow::installTranslator(const QString& path) {
    auto* translator = new QTranslator(this);
    if (!translator->load(path)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    m_translators.append(translator);
    return true;
}

void iMainWindow::removeAllTranslators() {
    for (QTranslator* translator : m_translators) {
        QCoreApplication::removeTranslator(translator);
        // The window is the parent and would free the translators only at its own end; deleting
        // them here keeps them from piling up with each language change.
        delete translator;
    }
    m_translators.clear();
}

void iMainWindow::changeLanguage(const QString& locale) {
    // Removal comes first, so a locale without catalogues shows the source texts and not the
    // previous language. The two installs are independent: if one file is missing, the other is
    // still used.
    removeAllTranslators();
    installTranslator(getTranslationPath("ambrel", locale));
    installTranslator(getTranslationPath("qt", locale));
}
