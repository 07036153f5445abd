/*
 * Builds the frame of a main UI mode: ribbon, control bar, dockable palettes, central view tabs,
 * property grid and a status line with its history. The constructor creates the widgets and
 * connects them to the layers, interactor and editing managers, each of which may be absent.
 * Property edits become undo steps only between activated and deactivated, which connect and
 * disconnect the grid and the layers manager as a pair. Tool messages and refused values meet in
 * writeStatusLine, which shows and records them. Palette views are mirrored as buttons in a popup,
 * kept in step through indexes stored as dynamic properties.
 */
#include "framework/mainui/SarnetMainUI.h"

#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetLayersManager.h"
#include "framework/mainui/SarnetMainWindow.h"

#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iDockWidget.h"
#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/shell/iSearchWidget.h"
#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iQSigBreak.h"
#include "framework/gui/widgets/iValueRefusal.h"
#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iEditingManager.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iBaseView.h"
#include "translation/Lingwe.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include "translation/LingweText.h"

KESTRUM_REGISTER(SarnetMainUI)

namespace {

using lingwe::tr8;

// The window the mode's widgets hang under: the facade's, else the shell's.
QWidget* hostWindow() {
    if (QWidget* window = Sarnet::getMainWindow())
        return window;
    return iMainUI::mainWindow();
}

// Dynamic properties of the palettes popup.
const char* const GroupBoxProperty = "_tvbgroup";
// Each action carries the positions of its group and view, not their ids, so an insertion before
// them makes the stored numbers stale until tbvGroupAdded or tbvViewAdded moves them on.
const char* const ActionGroupProperty = "_tbvgroup";
const char* const ActionViewProperty = "_tbvview";

// Writes the refusals of typed values (ambrel::valueRefused) into the mode's status line: those
// of the mode's own grid, and those of another grid in the same window while the mode's status
// bar is shown. A Qt child of the mode: it goes with the mode, and disconnects then.
// The status line: the running tool's prompt, or a message, as rich text. Where the bar gives it
// less width than the line needs (a long prompt at 1280 pixels beside the permanent widgets), the
// line is drawn cut at the last character that fits, followed by "…", with its colours, and the
// whole line is the label's tool tip; text() keeps the whole line. Its minimum width is small, so
// the bar shrinks it instead of cutting it at the window's edge.
class StatusLineLabel : public QLabel {
public:
    QSize minimumSizeHint() const override { return QSize(20, QLabel::minimumSizeHint().height()); }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The text is laid out in a document of its own to measure its natural width.
        // mightBeRichText is also the test QLabel uses in its automatic text format, so both ways
        // of drawing agree on what is markup.
        QTextDocument document;
        document.setDefaultFont(font());
        document.setDocumentMargin(0);
        if (Qt::mightBeRichText(text()))
            document.setHtml(text());
        else
            document.setPlainText(text());
        const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        const bool elided = document.idealWidth() > area.width();
        const QString tip = elided ? text() : QString();
        // Setting a tool tip sends the widget an event, so it is done only when the tip differs
        // and not at every paint. A line that fits clears the tip.
        if (toolTip() != tip)
            setToolTip(tip);
        if (!elided) {
            QLabel::paintEvent(event);
            return;
        }
        std::unique_ptr<QTextDocument> shown = cutToWidth(document, area.width());
        QPainter painter(this);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        // A text document draws uncoloured text in the palette's Text role, while a label uses its
        // foreground role; copying the colour over keeps a cut line in the same colour as a whole
        // one.
        context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
        const qreal top = area.top() + (area.height() - shown->size().height()) / 2.0;
        painter.translate(area.left(), top);
        painter.setClipRect(QRectF(0, 0, area.width(), area.height()));
        shown->documentLayout()->draw(&painter, context);
    }

private:
    // The longest start of the document that, followed by "…", fits into `width`.
    static std::unique_ptr<QTextDocument> cutToWidth(const QTextDocument& document, int width) {
        // Clones the document so that the character formats survive, deletes from position kept to
        // the end and puts the ellipsis there. Font and margin are set again so that the copy is
        // measured on the same terms as the original.
        const auto cut = [&](int kept) {
            std::unique_ptr<QTextDocument> copy(document.clone());
            copy->setDefaultFont(document.defaultFont());
            copy->setDocumentMargin(0);
            QTextCursor cursor(copy.get());
            cursor.setPosition(kept);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            cursor.insertText(QString(QChar(0x2026)));
            return copy;
        };
        int low = 0;
        // characterCount includes the closing paragraph separator, so the last cursor position is
        // one less; an empty document gives 0.
        int high = std::max(0, document.characterCount() - 1);
        while (low < high) {
            // Rounding up is what ends the loop: with low 6 and high 7, rounding down would pick 6
            // again and change nothing. Take 10 characters of which 6 fit: 5 fits, 8 does not, 6
            // fits, 7 does not, and both ends meet at 6. If none fits, low stays 0 and the
            // ellipsis stands alone.
            const int middle = (low + high + 1) / 2;
            if (cut(middle)->idealWidth() <= width)
                low = middle;
            else
                high = middle - 1;
        }
        return cut(low);
    }
};

// QObject gives the relay an owner and has_slots a connection that ends with the object, so its
// creator need not keep the pointer.
class RefusalRelay : public QObject, public sigslot::has_slots<> {
public:
    explicit RefusalRelay(SarnetMainUI* ui) : QObject(ui), m_ui(ui) {
        ambrel::valueRefused().connect(this, &RefusalRelay::refused);
    }

private:
    void refused(iPropertyEditor* editor, const std::string& text) {
        iPropertyEditor* own = m_ui->getPropertyEditor();
        // Three cases pass: the mode's own grid, whether or not the status bar is visible; another
        // grid in the same window while the bar is visible; and a refusal that names no grid,
        // again while the bar is visible. A foreign grid in another window is ignored.
        const bool mine = editor == own;
        const bool sameWindow = editor && own && editor->window() == own->window() && m_ui->statusBar() &&
                                m_ui->statusBar()->isVisible();
        if (mine || sameWindow || (!editor && m_ui->statusBar() && m_ui->statusBar()->isVisible()))
            m_ui->slotWriteStatusMessage(QString::fromStdString(text), iInteractor::MsgError);
    }

    SarnetMainUI* m_ui;
};

} // namespace

SarnetMainUI::SarnetMainUI(const std::string& mainUIId) : iMainUI(mainUIId) {
    m_tabbedViews = new iTabbedViewsGadget(hostWindow(), this);
    setSlidingDockGadget(m_tabbedViews, Qt::LeftToolBarArea);
    connect(m_tabbedViews, &iTabbedViewsGadget::groupAdded, this, &SarnetMainUI::tbvGroupAdded);
    connect(m_tabbedViews, &iTabbedViewsGadget::viewAdded, this, &SarnetMainUI::tbvViewAdded);

    m_palettesPopup = new iPopupWidget(iMainUI::mainWindow());
    m_palettesPopup->setTitle(tr8("Tavolozze"));
    m_palettesContainer = new QWidget;
    m_palettesLayout = new QVBoxLayout(m_palettesContainer);
    m_palettesLayout->setSpacing(1);
    m_palettesLayout->setContentsMargins(1, 1, 1, 1);
    m_palettesPopup->setWidget(m_palettesContainer);

    m_centralTabs = new QTabWidget;
    m_centralTabs->setTabPosition(QTabWidget::South);
    setCentralWidget(m_centralTabs);

    if (iLayersManager* layers = iLayersManager::getInstance())
        layers->currentLayerChanged.connect(this, &SarnetMainUI::slotCurrentLayerChanged);
    connect(m_centralTabs, &QTabWidget::currentChanged, this, &SarnetMainUI::currentTabChanged);

    // The builders set members that later code uses without a null check, such as m_ribbonBar and
    // m_messageLabel. A derived constructor runs after this one and can add to the bars straight
    // away.
    buildRibbonBar();
    buildControlBar();
    buildStatusBar();
    buildPropertyEditor();

    if (iEditingManager* editing = iEditingManager::getInstance()) {
        editing->sigEditingStarted.connect(this, &SarnetMainUI::slotBeginEditingState);
        editing->sigEditingEnded.connect(this, &SarnetMainUI::slotEndEditingState);
    }
}

SarnetMainUI::~SarnetMainUI() {
    // The popups are top-level children of the window, which may outlive the mode.
    delete m_palettesPopup;
    delete m_historyPopup;
}

void SarnetMainUI::buildRibbonBar() {
    m_ribbonToolBar = new QToolBar("Ribbon bar");
    m_ribbonToolBar->setFloatable(false);
    m_ribbonToolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_ribbonToolBar);
    // The break starts a new row, which puts the control bar under the ribbon instead of beside
    // it.
    addToolBarBreak(Qt::TopToolBarArea);
    m_ribbonBar = new iRibbonBar;
    m_ribbonToolBar->addWidget(m_ribbonBar);

    m_searchGroup = new iRibbonWidget(tr8("Ricerca"), QString());
    m_searchWidget = new iSearchWidget;
    m_searchWidget->setLayersManager(iLayersManager::getInstance());
    // The search field only reads the map.
    m_searchWidget->setClassIconsMap(const_cast<QMap<QString, QString>*>(&iGetClassIconsMap()));
    m_searchGroup->addWidget(m_searchWidget, QString(), 0, -1);
    m_ribbonToolBar->addWidget(m_searchGroup);
}

void SarnetMainUI::buildControlBar() {
    m_controlToolBar = new QToolBar("Control bar");
    addToolBar(Qt::TopToolBarArea, m_controlToolBar);
    m_controlBar = new iControlBarManager;
    m_controlToolBar->addWidget(m_controlBar);
    const std::string id = getMainUIID().toStdString();
    if (!id.empty())
        m_controlBar->setMainUIIds({id});
    // These signals go straight to the control bar and not through a slot of the mode;
    // postDeinitialize is what cuts them.
    if (iLayersManager* layers = iLayersManager::getInstance())
        layers->currentLayerChanged.connect(m_controlBar, &iControlBarManager::setViewModel);
    if (iInteractorManager* interactors = iInteractorManager::getInteractorManager()) {
        interactors->sigInteractorStarted.connect(m_controlBar, &iControlBarManager::interactorStarted);
        interactors->sigInteractorFinished.connect(m_controlBar, &iControlBarManager::interactorFinished);
    }
}

void SarnetMainUI::buildStatusBar() {
    auto* bar = new QStatusBar;
    // An explicit minimum replaces the one the bar's layout would demand, so long status contents
    // do not hold the window wide.
    bar->setMinimumWidth(2);
    setStatusBar(bar);

    m_historyPopup = new iPopupWidget(iMainUI::mainWindow());
    m_historyText = new QTextEdit;
    m_historyText->setMinimumWidth(600);
    m_historyText->setReadOnly(true);
    m_historyPopup->setWidget(m_historyText);

    m_historyButton = new QPushButton;
    m_historyButton->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowUp));
    m_historyButton->setToolTip(tr8("Visualizza la storia dei messaggi"));
    connect(m_historyButton, &QPushButton::released, this, &SarnetMainUI::showIaHistory);

    m_messageLabel = new StatusLineLabel;
    m_messageLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    bar->insertWidget(0, m_historyButton);
    bar->insertWidget(1, m_messageLabel, 1); // the width the permanent widgets leave

    if (iInteractorManager* interactors = iInteractorManager::getInteractorManager())
        interactors->sigMessageChanged.connect(this, &SarnetMainUI::slotInteractorMessageChanged);
}

void SarnetMainUI::buildPropertyEditor() {
    m_propertyEditor = new iPropertyEditor;
    iPropertyEditor::setClassIconsMap(&iGetClassIconsMap());
    m_propertyDock = new iDockWidget(tr8("Proprieta'"), m_propertyEditor, hostWindow());
    addDockWidget(Qt::RightDockWidgetArea, m_propertyDock);
    new RefusalRelay(this);
}

// ---- ribbon --------------------------------------------------------------------------------

int SarnetMainUI::addRibbonTab(const QString& title, const QString& id, const QIcon& icon) {
    return m_ribbonBar->addTab(title, id, icon);
}

int SarnetMainUI::findRibbonTab(const QString& id) const {
    return m_ribbonBar->findTabById(id);
}

// Returns the index the ribbon bar gives the new group, negative when there is no such tab. That
// index is what insertRibbonAction and insertRibbonWidget take as group.
int SarnetMainUI::insertRibbon(int tab, int position, const QString& title, const QString& id) {
    auto* group = new iRibbonWidget(title, id);
    // Every position that names no group appends, negative ones included.
    const int index = m_ribbonBar->insertRibbon(tab, position < 0 ? -1 : position, group);
    if (index < 0) {
        delete group; // no such tab: the group would belong to nothing
        return index;
    }
    // The group's size changes with its items and with the style (the skin comes at the first
    // show): each time the ribbon's height follows.
    group->installEventFilter(this);
    fitRibbonHeight();
    return index;
}

int SarnetMainUI::addRibbon(int tab, const QString& title, const QString& id) {
    return insertRibbon(tab, -1, title, id);
}

int SarnetMainUI::findRibbon(int tab, const QString& id) const {
    return m_ribbonBar->findRibbonById(tab, id);
}

bool SarnetMainUI::insertRibbonAction(int tab, int group, QAction* action, const QString& id, int row,
                                      int column) {
    // False means there is no such tab or group and the action was not touched, so it stays the
    // caller's concern. On success the height is fitted at once, as the new item may make its
    // group the tallest.
    iRibbonWidget* ribbon = m_ribbonBar->getRibbon(tab, group);
    if (!ribbon)
        return false;
    ribbon->addAction(action, id, row, column);
    fitRibbonHeight();
    return true;
}

bool SarnetMainUI::insertRibbonWidget(int tab, int group, QWidget* widget, const QString& id, int row,
                                      int column) {
    iRibbonWidget* ribbon = m_ribbonBar->getRibbon(tab, group);
    if (!ribbon)
        return false;
    ribbon->addWidget(widget, id, row, column);
    fitRibbonHeight();
    return true;
}

bool SarnetMainUI::eventFilter(QObject* watched, QEvent* event) {
    // Sees the events of the groups on which insertRibbon installed this filter. These four kinds
    // can go with a new size hint, so the height is computed again. The event is not consumed
    // here: the base class decides what becomes of it.
    switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::Show:
        if (qobject_cast<iRibbonWidget*>(watched))
            fitRibbonHeight();
        break;
    default:
        break;
    }
    return iMainUI::eventFilter(watched, event);
}

// Takes the tallest group over all tabs, not just the current one, so the height stays the same
// when the user changes tabs. With a tab bar of 24, a tallest group of 90 and a frame of 1 the
// minimum is 24 + 90 + 2 * 1 + 2 = 118.
void SarnetMainUI::fitRibbonHeight() {
    QTabWidget* tabs = m_ribbonBar->tabWidget();
    int tallest = 0;
    // The inner loop has no count to go by and ends at the first null from getRibbon, so it relies
    // on group indexes without gaps.
    for (int tab = 0; tab < tabs->count(); ++tab)
        for (int index = 0; iRibbonWidget* group = m_ribbonBar->getRibbon(tab, index); ++index)
            tallest = std::max(tallest, group->sizeHint().height());
    const int frame = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
    m_ribbonBar->setMinimumHeight(tabs->tabBar()->sizeHint().height() + tallest + 2 * frame + 2);
}

QWidget* SarnetMainUI::findRibbonWidget(int tab, int group, const QString& id) const {
    iRibbonWidget* ribbon = m_ribbonBar->getRibbon(tab, group);
    return ribbon ? ribbon->findWidgetById(id) : nullptr;
}

// ---- palettes ------------------------------------------------------------------------------

int SarnetMainUI::insertTabbedGroup(int position, const QString& title, const QString& id, const QIcon& icon,
                                    const QString& toolTip) {
    return m_tabbedViews->insertGroup(position, title, id, icon, toolTip);
}

int SarnetMainUI::insertTabbedView(int group, int position, iBaseView* view, const QString& title,
                                   const QString& id, const QIcon& icon, const QString& toolTip) {
    return m_tabbedViews->insertView(group, position, view, title, id, icon, toolTip);
}

int SarnetMainUI::findTabbedGroupById(const QString& id) const {
    return m_tabbedViews->findGroupById(id);
}

int SarnetMainUI::findTabbedViewById(int group, const QString& id) const {
    return m_tabbedViews->findViewById(group, id);
}

// Matches the index stored on the box, not its place in the layout: a group without a dock gets no
// box, so the two can differ.
QGroupBox* SarnetMainUI::palettesGroupBox(int group) const {
    for (int i = 0; i < m_palettesLayout->count(); ++i) {
        auto* box = qobject_cast<QGroupBox*>(m_palettesLayout->itemAt(i)->widget());
        const QVariant index = box ? box->property(GroupBoxProperty) : QVariant();
        if (index.isValid() && index.toInt() == group)
            return box;
    }
    return nullptr;
}

void SarnetMainUI::tbvGroupAdded(int group) {
    iDockWidget* dock = m_tabbedViews->dockAt(group);
    if (!dock)
        return;
    // A group inserted before others moves them one place on: their boxes and buttons follow,
    // so that every button keeps showing its own view.
    for (int i = 0; i < m_palettesLayout->count(); ++i) {
        QWidget* box = m_palettesLayout->itemAt(i)->widget();
        if (!box || !box->property(GroupBoxProperty).isValid())
            continue;
        const int index = box->property(GroupBoxProperty).toInt();
        if (index < group)
            continue;
        // With groups 0, 1 and 2, an insertion at 1 turns boxes 1 and 2 into 2 and 3, which frees
        // 1 for the new box. The loop must finish before that box is added, or it would be moved
        // as well.
        box->setProperty(GroupBoxProperty, index + 1);
        // Actions are direct children of their box. They must hold the same group number as the
        // box, since the click handler reads it from the action alone.
        for (QAction* action : box->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
            action->setProperty(ActionGroupProperty, index + 1);
    }
    auto* box = new QGroupBox(dock->windowTitle());
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(1);
    layout->setContentsMargins(1, 1, 1, 1);
    box->setProperty(GroupBoxProperty, group);
    m_palettesLayout->insertWidget(std::min(group, m_palettesLayout->count()), box);
}

// Adds a button for the view to its group's box, which tbvGroupAdded must have made before.
// Without that box, or when the dock does not hold a QTabWidget, the view gets no button.
void SarnetMainUI::tbvViewAdded(int group, int view) {
    iDockWidget* dock = m_tabbedViews->dockAt(group);
    auto* tabs = dock ? qobject_cast<QTabWidget*>(dock->widget()) : nullptr;
    QGroupBox* box = tabs ? palettesGroupBox(group) : nullptr;
    if (!box)
        return;
    // A view inserted before others moves their buttons' views one place on.
    for (QAction* other : box->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int index = other->property(ActionViewProperty).toInt();
        // With views 0 and 1, an insertion at 1 moves the old 1 to 2. The new action is created
        // after this loop so that it keeps 1.
        if (index >= view)
            other->setProperty(ActionViewProperty, index + 1);
    }
    auto* action = new QAction(tabs->tabIcon(view), tabs->tabText(view), box);
    action->setProperty(ActionGroupProperty, group);
    action->setProperty(ActionViewProperty, view);
    connect(action, &QAction::triggered, this, &SarnetMainUI::tbvViewActionToggled);

    auto* button = new QPushButton(action->icon(), action->text());
    button->setStatusTip(action->statusTip());
    button->setToolTip(action->toolTip());
    // The click goes through the action so that sender() in tbvViewActionToggled is the action
    // with the stored indexes, not the button. Passing the action as context ends the connection
    // when it is destroyed.
    connect(button, &QPushButton::clicked, action, [action](bool) { action->trigger(); });
    auto* layout = static_cast<QVBoxLayout*>(box->layout());
    layout->insertWidget(std::min(view, layout->count()), button);
}

void SarnetMainUI::tbvViewActionToggled() {
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QVariant group = action->property(ActionGroupProperty);
    const QVariant view = action->property(ActionViewProperty);
    if (group.isValid() && view.isValid())
        m_tabbedViews->showView(group.toInt(), view.toInt());
}

void SarnetMainUI::showToolBoxes() {
    m_palettesPopup->exec(QCursor::pos());
}

// ---- central views -------------------------------------------------------------------------

void SarnetMainUI::addCentralView(iBaseView* view, const QString& title) {
    // A view need not be a widget, hence the cast across the hierarchy; one that is not, or a null
    // view, gets no tab.
    if (auto* widget = dynamic_cast<QWidget*>(view))
        m_centralTabs->addTab(widget, title);
}

void SarnetMainUI::slotCurrentLayerChanged(iBaseModel* model) {
    if (!model)
        return;
    iQSigBreak blocker(m_centralTabs);
    for (int i = 0; i < m_centralTabs->count(); ++i) {
        auto* view = dynamic_cast<iBaseView*>(m_centralTabs->widget(i));
        // Views are matched by model id, not by pointer, and a view without a model is passed
        // over. The first match wins; when no tab shows the model, the current tab stays.
        if (view && view->getViewModel() && view->getViewModel()->getModelId() == model->getModelId()) {
            m_centralTabs->setCurrentIndex(i);
            return;
        }
    }
}

void SarnetMainUI::currentTabChanged(int index) {
    // The view of the tab is looked up; nothing is bound to it.
    [[maybe_unused]] auto* view = dynamic_cast<iBaseView*>(m_centralTabs->widget(index));
}

// ---- status messages -----------------------------------------------------------------------

QString SarnetMainUI::colouredText(const QString& message, int type) {
    switch (type) {
    case iInteractor::MsgWarning:
        return QString("<b><font color=#F7F700>%1</font></b>").arg(message);
    case iInteractor::MsgError:
        return QString("<b><font color=#FF0000>%1</font></b>").arg(message);
    default:
        return message;
    }
}

void SarnetMainUI::writeStatusLine(const QString& line) {
    m_messageLabel->setText(line);
    if (m_history.size() > HistoryLimit)
        m_history.clear();
    // The line is joined on after arg, so a percent sign with a digit in the message is not taken
    // for a place marker.
    m_history.append(QString("<b>%1) </b>").arg(m_history.size()) + line);
}

namespace {

// The name of the tool a person reads before its message: the class alias, else the text of the
// action that starts the tool (without its mnemonic); never the class name itself.
QString toolTitle(const iInteractor* tool) {
    const char* className = tool->getClassName();
    const std::string alias = Kestrum::getClassAlias(className);
    if (!alias.empty() && alias != className)
        return QString::fromStdString(alias);
    const QMap<QString, QAction*>& actions = Sarnet::getMainActionsMap();
    // The first action whose interactorClass property names the tool wins, in key order of the
    // map. An action text of "&Linea" gives "Linea"; text() returns a copy, so the action keeps
    // its mnemonic.
    for (auto it = actions.constBegin(); it != actions.constEnd(); ++it)
        if (it.value() && it.value()->property("interactorClass").toString() == QLatin1String(className))
            return it.value()->text().remove(QLatin1Char('&'));
    return QString();
}

} // namespace

void SarnetMainUI::slotInteractorMessageChanged(QString message, int type) {
    QString title;
    if (iInteractorManager* interactors = iInteractorManager::getInteractorManager())
        if (iInteractor* tool = interactors->getCurrentInteractor())
            title = toolTitle(tool);
    if (title.isEmpty()) {
        writeStatusLine(colouredText(message, type));
        return;
    }
    // Both texts go through a single arg call: with two chained calls, a %2 inside the title would
    // be replaced by the message.
    writeStatusLine(QString("<b><font color=#F49C1C>%1</font></b>: %2").arg(title, colouredText(message, type)));
}

void SarnetMainUI::slotWriteStatusMessage(const QString& message, int type) {
    writeStatusLine(colouredText(message, type));
}

void SarnetMainUI::showIaHistory() {
    m_historyText->setHtml(m_history.join("<br>"));
    m_historyPopup->exec(m_historyButton->mapToGlobal(QPoint(0, 0)));
    m_historyText->moveCursor(QTextCursor::End);
    m_historyText->ensureCursorVisible();
}

// ---- activation ----------------------------------------------------------------------------

void SarnetMainUI::activated() {
    auto* layers = dynamic_cast<SarnetLayersManager*>(iLayersManager::getInstance());
    if (!layers || m_undoManager)
        return; // no undo chain, or connected already (connecting twice would store two steps)
    // Doubles as the mark that the connections exist, which the test above and deactivated rely
    // on.
    m_undoManager = layers;
    layers->currentLayerChanged.connect(m_propertyEditor, &iPropertyEditor::setViewModel);
    m_propertyEditor->signalBeginObjectsPropertyChanged.connect(
        layers, &SarnetLayersManager::slotBeginObjectsPropertyChanged);
    m_propertyEditor->signalEndObjectsPropertyChanged.connect(layers,
                                                               &SarnetLayersManager::slotEndObjectsPropertyChanged);
}

void SarnetMainUI::deactivated() {
    // The member is cleared before the test so that a later activated connects afresh, even when
    // the manager has been replaced meanwhile. In that case the old pointer is only compared, not
    // followed.
    SarnetLayersManager* layers = m_undoManager;
    m_undoManager = nullptr;
    // Only while that manager is still the process-wide one (else it may be gone).
    if (!layers || iLayersManager::getInstance() != layers)
        return;
    // Undoes the three connections of activated one for one. A connection added there needs its
    // counterpart here, or a second activation would double it.
    layers->currentLayerChanged.disconnect(m_propertyEditor);
    m_propertyEditor->signalBeginObjectsPropertyChanged.disconnect(layers);
    m_propertyEditor->signalEndObjectsPropertyChanged.disconnect(layers);
}

void SarnetMainUI::postDeinitialize() {
    // The links are cut first, so that no layer change can give the control bar a model again
    // after it has been set to null.
    if (!m_controlBar)
        return;
    m_controlBar->disconnect_all();
    m_controlBar->setViewModel(nullptr);
}

// ---- editing -------------------------------------------------------------------------------

void SarnetMainUI::slotBeginEditingState() {
    // While an edit runs, the grid shows the working layer in place of the current one;
    // slotEndEditingState turns it back.
    iEditingManager* editing = iEditingManager::getInstance();
    if (m_propertyEditor && editing)
        m_propertyEditor->setViewModel(editing->getWorkingLayer());
}

void SarnetMainUI::slotEndEditingState() {
    // The current layer is asked for only now, not remembered from the start of the edit, so a
    // change made meanwhile is respected.
    iLayersManager* layers = iLayersManager::getInstance();
    if (m_propertyEditor && layers)
        m_propertyEditor->setViewModel(layers->getCurrentLayer());
}
