/*
 * Runs the main window's process-wide behaviour: skin, periodic loop, starting of tools, dynamic
 * help dock and start-up dialogs. The constructor saves the application palette before the first
 * skin is applied, registers the window as the current instance and starts the loop timer. Skin
 * changes pass through a zero-delay timer to currentSkinChanged, which builds its palettes on the
 * saved one. The first show applies the skin again and queues the tip of the day, then the
 * start-up chooser. The choices made in those two dialogs are written to iSettings and read back
 * at the next start.
 */
#include "framework/mainui/SarnetMainWindow.h"

#include "framework/mainui/Sarnet.h"
#include "framework/mainui/iMapListSarnet_currentskingui.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iMozilla.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/shell/iStartUpWidget.h"
#include "framework/gui/shell/iTipOfTheDay.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewerManager.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QDockWidget>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QStylePlugin>
#include <QTimer>
#include <QToolTip>

#include <utility>
#include <QUrl>
#include "translation/LingweText.h"

namespace {

// The pointer lives in a function-local static, returned by reference so that the constructor and
// destructor can assign it. It is null until a window is constructed.
SarnetMainWindow*& instance() {
    static SarnetMainWindow* window = nullptr;
    return window;
}

// Holds the application palette from before any skin. The skin palettes start as copies of it, so
// roles a skin does not set keep their original colours.
QPalette& savedPalette() {
    static QPalette palette;
    return palette;
}

// One flag for the whole process, not one per window: once any window has been shown, the
// first-show work is not repeated.
bool& firstShow() {
    static bool first = true;
    return first;
}

using lingwe::tr8;

const char* const StyleKey = "istyle";

// The value of the current entry of the skin setting; 0 without the setting.
int currentSkin() {
    // The cast also covers a missing node: dynamic_cast of null gives null, and the function falls
    // through to 0, which currentSkinChanged treats as the dark skin.
    iNodeGroup* node = iSettingsManagerBase::getSettingsLayer()->findObjectByName(
        iMapListSarnet_currentskingui::PropertyName);
    if (auto* setting = dynamic_cast<iMapListSarnet_currentskingui*>(node))
        return setting->get_Sarnet_currentskin().current;
    return 0;
}

// The style plug-in "istyle" of the first library path that has it, loaded once; null when
// none has it.
QStylePlugin* loadStylePlugin() {
    // A QPointer resets itself when the plug-in object is destroyed, so a later call searches
    // again instead of returning a dangling pointer.
    static QPointer<QObject> loaded;
    if (loaded)
        return qobject_cast<QStylePlugin*>(loaded.data());
    for (const QString& path : QCoreApplication::libraryPaths()) {
        const QDir styles(path + "/styles");
        for (const QString& file : styles.entryList(QDir::Files)) {
            QPluginLoader loader(styles.filePath(file));
            // Reading the metadata does not load the library, so files in the styles folder that
            // do not declare the key are passed over without running their code.
            const QJsonObject meta = loader.metaData().value("MetaData").toObject();
            bool hasKey = false;
            for (const QJsonValue key : meta.value("Keys").toArray())
                hasKey = hasKey || key.toString().compare(StyleKey, Qt::CaseInsensitive) == 0;
            if (!hasKey)
                continue;
            if (auto* plugin = qobject_cast<QStylePlugin*>(loader.instance())) {
                loaded = plugin;
                return plugin;
            }
        }
    }
    return nullptr;
}

// The style of that name; null when it cannot be made.
QStyle* makeStyle(const QString& name, bool loadPlugin) {
    // The plug-in is consulted only when the factory does not already offer the name. If it is not
    // found or creates nothing, control falls through to the factory, whose result may be null.
    if (loadPlugin && !QStyleFactory::keys().contains(name, Qt::CaseInsensitive))
        if (QStylePlugin* plugin = loadStylePlugin())
            if (QStyle* style = plugin->create(name)) {
                // QStyleFactory::create names its styles by the lower-case key; a style made
                // directly by the plug-in gets the same kind of name here.
                style->setObjectName(name.toLower());
                return style;
            }
    return QStyleFactory::create(name);
}

// The disabled texts of a skin stand halfway between their text colour and the colour they are
// drawn on, so that a command that cannot run looks so (setColor gives every colour group the
// same colour, the disabled one included).
QColor halfway(const QColor& text, const QColor& background) {
    return QColor((text.red() + background.red()) / 2, (text.green() + background.green()) / 2,
                  (text.blue() + background.blue()) / 2);
}

// Must run after a skin has set its colours, because it reads the Active group and overwrites only
// the Disabled one. In the grey skin, window text 210 on window 72 gives (210 + 72) / 2 = 141 per
// channel, and text 0 on base (144, 152, 160) gives (72, 76, 80).
void dimDisabledTexts(QPalette& palette) {
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::Text, QPalette::Base}};
    for (const auto& [text, background] : pairs)
        palette.setColor(QPalette::Disabled, text,
                         halfway(palette.color(QPalette::Active, text), palette.color(QPalette::Active, background)));
}

QPalette darkPalette() {
    const QColor base(50, 59, 78);
    const QColor light(180, 180, 180);
    QPalette palette = savedPalette();
    // A darker() factor above 100 darkens and one below 100 lightens. With the base (50, 59, 78),
    // 120 divides the brightness by 1.2, giving about (42, 49, 65) for the window, while 80 on the
    // button acts like lighter(125) and gives roughly (62, 74, 97).
    palette.setColor(QPalette::Window, base.darker(120));
    palette.setColor(QPalette::WindowText, light);
    palette.setColor(QPalette::Button, base.darker(80));
    palette.setColor(QPalette::ButtonText, light.lighter(100));
    palette.setColor(QPalette::Text, light);
    palette.setColor(QPalette::HighlightedText, QColor(20, 20, 20));
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Highlight, QColor(244, 156, 28));
    dimDisabledTexts(palette);
    return palette;
}

QPalette greyPalette() {
    QPalette palette = savedPalette();
    palette.setColor(QPalette::Window, QColor(72, 72, 72));
    palette.setColor(QPalette::Button, QColor(96, 96, 96));
    palette.setColor(QPalette::WindowText, QColor(210, 210, 210));
    palette.setColor(QPalette::ButtonText, QColor(190, 190, 190));
    palette.setColor(QPalette::Text, QColor(0, 0, 0));
    palette.setColor(QPalette::HighlightedText, QColor(0, 0, 0));
    palette.setColor(QPalette::Base, QColor(144, 152, 160));
    palette.setColor(QPalette::Highlight, QColor(244, 156, 28));
    dimDisabledTexts(palette);
    return palette;
}

} // namespace

SarnetMainWindow::SarnetMainWindow(QWidget* parent, Qt::WindowFlags flags) : iMainWindow(parent, flags) {
    // Has to precede the first currentSkinChanged, which replaces the application palette; taken
    // later, the saved palette would already hold a skin's colours.
    savedPalette() = QApplication::palette();

    // The setting's notification comes while a node read from the settings file is not in the
    // layer yet: the skin is applied once the event loop has come back, from the node in place.
    m_skinTimer = new QTimer(this);
    // Starting a single-shot timer that is already pending restarts it, so several notifications
    // in a row lead to one application of the skin.
    m_skinTimer->setSingleShot(true);
    m_skinTimer->setInterval(0);
    connect(m_skinTimer, &QTimer::timeout, this, &SarnetMainWindow::currentSkinChanged);
    // The property is watched only when the setting's node exists at this moment; without it, the
    // skin is still applied by the direct calls below and at the first show.
    if (dynamic_cast<iSettingNodeBase*>(iSettingsManagerBase::getSettingsLayer()->findObjectByName(
            iMapListSarnet_currentskingui::PropertyName)))
        if (iProperty* property = iMapListSarnet_currentskingui::descriptor())
            property->sigChanged.connect(this, &SarnetMainWindow::skinSettingChanged);

    setWindowTitle("Sarnet");
    instance() = this;

    m_dynamicHelp = new iDynamicHelp(this);
    const QString index = QCoreApplication::applicationDirPath() + "/help/" + iApplication::helpLanguage() +
                          "/dhelp/Indice.html";
    m_dynamicHelp->setCurrentURL(QUrl::fromLocalFile(index).toString());
    // The help view stays hidden, without a dock, until showHideDynHelp first runs and places it
    // in one.
    m_dynamicHelp->hide();

    QAction* help = Sarnet::addAction("dynamicHelp", tr8("Help dinamico..."), tr8("Help dinamico"), QString(),
                                      tr8("Visualizza/nasconde l'help dinamico"), QString(), QString());
    help->setParent(this);
    help->setCheckable(true);
    connect(help, &QAction::triggered, this, &SarnetMainWindow::showHideDynHelp);

    auto* grab = new QShortcut(QKeySequence(Qt::Key_F7), this);
    // With the application context the key works whichever of the application's windows is active,
    // not just this one.
    grab->setContext(Qt::ApplicationShortcut);
    connect(grab, &QShortcut::activated, this, &SarnetMainWindow::grabActiveWidget);

    currentSkinChanged();

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &SarnetMainWindow::iMainLoop);
    m_timer->start(LoopInterval);
}

SarnetMainWindow::~SarnetMainWindow() {
    // Only the registered window clears the pointer, so destroying an older window leaves a newer
    // one registered.
    if (instance() == this)
        instance() = nullptr;
}

SarnetMainWindow* SarnetMainWindow::getInstance() {
    return instance();
}

// The palette from before any skin, not the one in use. Until a window has been constructed it is
// just a default-constructed QPalette.
QPalette SarnetMainWindow::defaultPalette() {
    return savedPalette();
}

QDockWidget* SarnetMainWindow::helpDock() const {
    return m_helpDock;
}

iTipOfTheDay* SarnetMainWindow::tipOfTheDay() const {
    return m_tipOfTheDay;
}

iStartUpWidget* SarnetMainWindow::startupWidget() const {
    return m_startupWidget;
}

QWidget* SarnetMainWindow::findWidgetById(int id) const {
    // Only direct children are searched, and the first match wins. Children without the property
    // are skipped by isValid; otherwise their value would convert to 0 and match an id of 0.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant value = child->property("iuniqueid");
        if (value.isValid() && value.toInt() == id)
            return child;
    }
    return nullptr;
}

// ---- main loop ---------------------------------------------------------------------------------

void SarnetMainWindow::iMainLoop() {
    iLayersManager* layers = getLayersManager();
    // A locked loop skips the whole tick, tools and painting included; the repeating timer simply
    // tries again at the next one.
    if (!layers || !m_interactorManager || layers->isLoopLocked())
        return;
    m_interactorManager->loop();
    layers->loop();
    // The tool and layer loops above still run while a modal dialog is open or the window is
    // hidden; only the painting of the viewers is left out. Painting comes last so that it follows
    // this tick's changes.
    if (QApplication::activeModalWidget() || !isVisible())
        return;
    if (iViewerManager* viewers = iViewerManager::getInstance())
        viewers->paintViewers();
}

void SarnetMainWindow::interactorActionTriggered() {
    // The slot serves any action that carries the class name in its "interactorClass" property. It
    // relies on sender(), so a direct call, outside a signal, does nothing.
    auto* action = qobject_cast<QAction*>(sender());
    if (!m_interactorManager || !action)
        return;
    const QString name = action->property("interactorClass").toString();
    if (name.isEmpty())
        return;
    // Only a tool class is made: a name that is no tool makes nothing at all.
    Kestrum* object = Kestrum::newClassOf(name.toLatin1().toStdString(), "iInteractor");
    auto* tool = dynamic_cast<iInteractor*>(object);
    if (!tool) {
        // Reached with a null object as well, when no class was made; deleting null has no effect.
        delete object;
        return;
    }
    // Without a geometrics layer the manager would refuse the tool and leave it with us.
    if (!tool->getGeometricsLayer()) {
        delete tool;
        return;
    }
    m_interactorManager->pushInteractor(tool, true);
}

// ---- skin --------------------------------------------------------------------------------------

void SarnetMainWindow::skinSettingChanged() {
    m_skinTimer->start();
}

// Picks style and palette from the setting's current index. An index outside 0 to 4 returns before
// anything is changed, so the present look stays.
void SarnetMainWindow::currentSkinChanged() {
    const int skin = currentSkin();
    QPalette palette;
    QStyle* style = nullptr;
    switch (skin) {
    case 0:
        style = makeStyle(StyleKey, true);
        palette = darkPalette();
        break;
    case 1:
        style = makeStyle(StyleKey, false);
        palette = greyPalette();
        break;
    case 2:
        style = makeStyle("WindowsXP", false);
        palette = savedPalette();
        break;
    case 3:
        style = makeStyle("WindowsVista", false);
        palette = savedPalette();
        break;
    case 4:
        style = makeStyle("Fusion", false);
        palette = savedPalette();
        break;
    default:
        return;
    }
    // A style that could not be made leaves the current one in place while the palette still
    // changes. The style comes before the palettes because setStyle may put the application
    // palette back to its defaults. QApplication takes ownership of the style.
    if (style)
        QApplication::setStyle(style);
    QPalette tips = QToolTip::palette();
    // Tool tips are drawn with the Inactive group, since their windows are never active. Skins 0
    // and 1 use their highlight colour (244, 156, 28) as background; the others go back to the
    // saved one, undoing what an earlier dark or grey skin set.
    tips.setColor(QPalette::Inactive, QPalette::ToolTipBase,
                  skin <= 1 ? palette.color(QPalette::Highlight)
                            : savedPalette().color(QPalette::ToolTipBase));
    QToolTip::setPalette(tips);
    QApplication::setPalette(palette);
}

void SarnetMainWindow::showEvent(QShowEvent* event) {
    iMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown, so everything below is
    // limited to the first.
    if (!firstShow())
        return;
    firstShow() = false;
    currentSkinChanged();
    initTipOfTheDay();
}

void SarnetMainWindow::closeEvent(QCloseEvent* event) {
    // The base class decides first whether the close is accepted. The other top-level windows are
    // closed only after that, so a refused close leaves them open.
    iMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != this && widget->isVisible() && !widget->testAttribute(Qt::WA_DontShowOnScreen))
            widget->close();
}

// ---- dynamic help ------------------------------------------------------------------------------

void SarnetMainWindow::showHideDynHelp() {
    // The first call finds no dock with the id and builds one; later calls find it by its
    // "iuniqueid" property and switch between hidden and shown. The dock is hidden, not destroyed,
    // so the help view inside it is kept.
    auto* dock = qobject_cast<QDockWidget*>(findWidgetById(m_helpDockId));
    if (!dock) {
        dock = new QDockWidget(tr8("Help Dinamico"), this);
        dock->setWidget(m_dynamicHelp);
        dock->setMinimumWidth(400);
        m_dynamicHelp->setMinimumWidth(400);
        addDockWidget(Qt::RightDockWidgetArea, dock);
        m_helpDockId = 1;
        dock->setProperty("iuniqueid", m_helpDockId);
        iApplication::installHelpHandler(m_dynamicHelp);
        dock->installEventFilter(this);
        m_dynamicHelp->show();
        dock->show();
        m_helpDock = dock;
    } else if (!dock->isHidden()) {
        dock->setFloating(true);
        dock->hide();
    } else {
        // Hiding left the dock floating, so it is docked again before being shown.
        dock->setFloating(false);
        dock->show();
    }
    // A dock that has just become visible is stacked as a tab on the first other visible, docked
    // one in the right area, instead of sharing the height with it.
    if (!dock->isHidden())
        for (QDockWidget* other : findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (other != dock && !other->isHidden() && !other->isFloating() &&
                dockWidgetArea(other) == Qt::RightDockWidgetArea) {
                tabifyDockWidget(other, dock);
                break;
            }
    // The trigger has already toggled the checkable action, so its mark is set from the dock's
    // real state. setChecked does not emit triggered, so this slot is not entered again.
    if (QAction* action = Sarnet::getMainActionsMap().value("dynamicHelp"))
        action->setChecked(!dock->isHidden());
}

// ---- F7 ----------------------------------------------------------------------------------------

void SarnetMainWindow::grabActiveWidget() {
    // The widget under the mouse cursor is copied, not the one with the focus. There is none when
    // the cursor is outside the application's windows, and the clipboard is then left alone.
    QWidget* widget = QApplication::widgetAt(QCursor::pos());
    if (!widget)
        return;
    QApplication::clipboard()->setImage(widget->grab().toImage());
}

// ---- start-up chooser and tip of the day -------------------------------------------------------

void SarnetMainWindow::showStartupWidget() {
    const std::vector<iStartupCBItem>& entries = Sarnet::getStartupCbItems();
    if (entries.empty())
        return;
    // The chooser is created on the first call that has entries and reused afterwards, so its
    // signal is connected only once.
    if (!m_startupWidget) {
        m_startupWidget = new iStartUpWidget(this, entries);
        m_startupWidget->setWindowTitle(tr8("Scelta tipo di progetto"));
        connect(m_startupWidget, &iStartUpWidget::visibleAtStartupChanged, this,
                &SarnetMainWindow::startupVisibleAtStartupChanged);
    }
    m_startupWidget->open();
}

void SarnetMainWindow::curTipChanged(int index) {
    iSettings settings("TipOfTheDay", iSettings::iOpenReadWrite);
    // Stores the position after the tip shown, so the next start continues from there: after tip 4
    // the file holds 5, which showTipOfTheDayAtStartup passes to setCurrentTip.
    settings.write("currentTip", index + 1);
}

void SarnetMainWindow::tipVisibleAtStartupChanged(bool visible) {
    iSettings settings("TipOfTheDay", iSettings::iOpenReadWrite);
    settings.write("showAtStartup", visible);
}

void SarnetMainWindow::startupVisibleAtStartupChanged(bool visible) {
    iSettings settings("StartupWidget", iSettings::iOpenReadWrite);
    settings.write("showAtStartup", visible);
}

void SarnetMainWindow::initTipOfTheDay() {
    if (!m_tipOfTheDay) {
        m_tipOfTheDay = new iTipOfTheDay(this);
        m_tipOfTheDay->hide();
        connect(m_tipOfTheDay, &iTipOfTheDay::curTipChanged, this, &SarnetMainWindow::curTipChanged);
        connect(m_tipOfTheDay, &iTipOfTheDay::visibleAtStartupChanged, this,
                &SarnetMainWindow::tipVisibleAtStartupChanged);
        m_tipOfTheDay->setTipSource(QCoreApplication::applicationDirPath() + "/tips/totd.txt");
    }
    // Delayed until the event loop runs again, so the show event finishes before any dialog
    // appears. With this window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        showTipOfTheDayAtStartup();
        showStartupWidgetAtStartup();
    });
}

void SarnetMainWindow::showTipOfTheDayAtStartup() {
    if (!m_tipOfTheDay)
        return;
    QVariant visible;
    int current = 0;
    {
        // The inner scope closes the read-only settings before the tip widget is touched, because
        // that widget's signals are connected to slots that open the same group for writing.
        iSettings settings("TipOfTheDay", iSettings::iOpenRead);
        visible = settings.read("showAtStartup", true);
        // With no stored tip, the empty value converts to 0 and the first index is used.
        current = settings.read("currentTip").toInt();
    }
    if (visible.isNull())
        return;
    const bool show = visible.toBool();
    m_tipOfTheDay->setVisibleAtStartup(show);
    m_tipOfTheDay->setCurrentTip(current);
    if (show && !m_tipOfTheDay->getTips().isEmpty()) {
        m_tipOfTheDay->show();
        m_tipOfTheDay->raise();
    }
}

void SarnetMainWindow::showStartupWidgetAtStartup() {
    bool show = true;
    {
        iSettings settings("StartupWidget", iSettings::iOpenRead);
        show = settings.read("showAtStartup", true).toBool();
    }
    if (show) {
        showStartupWidget();
        // The chooser is still null when there were no start-up entries. Raising it after the tip
        // of the day puts it on top when both appear.
        if (m_startupWidget)
            m_startupWidget->raise();
    }
}

void showHideTipOfTheDay() {
    // Does nothing before the window is constructed or after it is destroyed. Otherwise it follows
    // the start-up path, so the stored "showAtStartup" value decides whether the tip appears.
    if (SarnetMainWindow* window = SarnetMainWindow::getInstance())
        window->showTipOfTheDayAtStartup();
}
