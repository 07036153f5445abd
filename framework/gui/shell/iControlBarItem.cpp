/*
 * Builds the option panels of the control bar as strips of widgets and ties them to an interactive
 * tool in both directions. A tool panel finds its tool through getInteractor while it is being
 * constructed, subscribes to the tool's signals and shows its modes; clicks travel the other way,
 * from an action or check box to the tool or the interactor manager. Each derived constructor
 * appends its items behind the base's and raises the leading count, which insertWidget uses to
 * keep callers' widgets after them. A panel also owns the callback objects attached to it and
 * deletes them.
 */
#include "framework/gui/shell/iControlBarItem.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "translation/Lingwe.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include "translation/LingweText.h"

// The repeat panel registers before its parent, as the library's registration list has it (the
// registry accepts a parent that comes later).
AMBREL_REGISTER(iContControlBarItem)
AMBREL_REGISTER(iContLinkControlBarItem)
AMBREL_REGISTER(iControlBarItem)
AMBREL_REGISTER(iOCControlBarItem)
KESTRUM_DESCRIBE(iControlBarItemCallBack)

namespace {
// insertWidget writes this property and findWidget reads it. The buttons of addAction and the
// lines of addSeparator go into the layout directly and do not get it.
const char* const WidgetIdProperty = "_icbwidgetid";

using lingwe::tr8;

// Null both without a manager and without a running tool, so callers need a single test.
iInteractor* currentInteractor() {
    iInteractorManager* manager = iInteractorManager::getInteractorManager();
    return manager ? manager->getCurrentInteractor() : nullptr;
}
} // namespace

// ---- iControlBarItemCallBack --------------------------------------------------------------------

iControlBarItemCallBack::iControlBarItemCallBack() = default;
iControlBarItemCallBack::~iControlBarItemCallBack() = default;

// The three hooks are empty rather than pure, so a callback class overrides only those it needs.
void iControlBarItemCallBack::init(iControlBarItem*) {}
void iControlBarItemCallBack::loadState(iControlBarItem*, iSettings&) {}
void iControlBarItemCallBack::saveState(iControlBarItem*, iSettings&) {}

// ---- iControlBarItem ----------------------------------------------------------------------------

iControlBarItem::iControlBarItem() {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // The layout belongs to the panel and makes the panel the parent of each widget added to it,
    // which is why the widgets below are created without one.
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
    m_layout->setAlignment(Qt::AlignLeft);
}

// Letting go of the tool first cuts its sigDestroyed connection. The map is the owner of the
// callbacks, so they are deleted here by hand.
iControlBarItem::~iControlBarItem() {
    setInteractor(nullptr);
    qDeleteAll(m_callBacks);
    m_callBacks.clear();
}

// The button mirrors the action's text, icon, enabled and checked state, so later changes to the
// action show by themselves. The panel takes over the button only; the action stays with its
// owner.
void iControlBarItem::addAction(QAction* action) {
    auto* button = new QToolButton;
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    m_layout->addWidget(button);
}

QAction* iControlBarItem::addAction(const QString& text) {
    auto* action = new QAction(text, this);
    addAction(action);
    return action;
}

QAction* iControlBarItem::addAction(const QIcon& icon, const QString& text) {
    auto* action = new QAction(icon, text, this);
    addAction(action);
    return action;
}

QAction* iControlBarItem::addSeparator() {
    auto* action = new QAction(this);
    action->setSeparator(true);
    auto* line = new QFrame;
    line->setFrameStyle(int(QFrame::VLine) | int(QFrame::Sunken));
    line->addAction(action);
    m_layout->addWidget(line);
    return action;
}

void iControlBarItem::addWidget(QWidget* widget, const QString& id) {
    insertWidget(-1, widget, id);
}

// The index counts from the first position open to callers: with a leading count of 4, index 0
// becomes layout position 4 and index 2 position 6. If the strip holds 5 items, 6 is past the end
// and turns into -1, which the box layout takes as "append".
void iControlBarItem::insertWidget(int index, QWidget* widget, const QString& id) {
    if (!widget)
        return;
    widget->setProperty(WidgetIdProperty, id);
    int at = index < 0 ? -1 : index + m_leadingCount;
    if (at > m_layout->count())
        at = -1;
    m_layout->insertWidget(at, widget);
}

// The search goes in layout order. An iOCControlBarItem adds its head with an empty id, so on such
// a panel the empty id finds the head before a caller's widget.
QWidget* iControlBarItem::findWidget(const QString& id) const {
    for (int i = 0; i < m_layout->count(); ++i) {
        QWidget* widget = m_layout->itemAt(i)->widget();
        if (!widget)
            continue;
        // An invalid value means the property was never set. Without the isValid test such a
        // widget would read as an empty string and match the empty id.
        const QVariant value = widget->property(WidgetIdProperty);
        if (value.isValid() && value.toString() == id)
            return widget;
    }
    return nullptr;
}

void iControlBarItem::loadState(iSettings&) {}
void iControlBarItem::saveState(iSettings&) {}
void iControlBarItem::loadFirstState() {}

void iControlBarItem::cancelCurrentInteractor() {
    if (iInteractorManager* manager = iInteractorManager::getInteractorManager())
        manager->cancelCurrentInteractor();
}

void iControlBarItem::closeCurrentInteractor() {
    if (iInteractorManager* manager = iInteractorManager::getInteractorManager())
        manager->closeCurrentInteractor();
}

// While a panel's constructor runs, m_interactor is still null, so the tool found there is the
// manager's current one. After setInteractor the panel keeps to its own tool even when another
// becomes current.
iInteractor* iControlBarItem::getInteractor() const {
    return m_interactor ? m_interactor : currentInteractor();
}

// The sigDestroyed connection moves together with the pointer: the old tool's is dropped before
// the new tool's is made. The early return keeps a repeated call from connecting twice. The panel
// does not own the tool.
void iControlBarItem::setInteractor(iInteractor* tool) {
    if (tool == m_interactor)
        return;
    if (m_interactor)
        m_interactor->sigDestroyed.disconnect(this);
    m_interactor = tool;
    if (m_interactor)
        m_interactor->sigDestroyed.connect(this, &iControlBarItem::slotInteractorDestroyed);
}

// Only the present tool clears the pointer; a signal from another object is ignored.
void iControlBarItem::slotInteractorDestroyed(Kestrum* object) {
    if (object == m_interactor)
        m_interactor = nullptr;
}

// The key is the object's own class name, whatever name it was requested by. After false the
// caller still owns the object; after true the panel's destructor deletes it.
bool iControlBarItem::addCallBackItem(iControlBarItemCallBack* callBack) {
    if (!callBack)
        return false;
    const std::string name = callBack->getClassName();
    if (m_callBacks.contains(name))
        return false;
    m_callBacks.insert(name, callBack);
    return true;
}

// Null is caught before className is turned into the std::string key, which cannot be built from a
// null pointer.
iControlBarItemCallBack* iControlBarItem::findCallBackItem(const char* className) const {
    if (!className)
        return nullptr;
    return m_callBacks.value(className, nullptr);
}

// ---- iOCCWidgetTitleBar -------------------------------------------------------------------------

iOCCWidgetTitleBar::iOCCWidgetTitleBar(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {}

// A title measured as 80 by 14 asks for 104 by 18, which leaves shownTitle 100 to fit it in.
QSize iOCCWidgetTitleBar::sizeHint() const {
    const QRect text = fontMetrics().boundingRect(m_title);
    return QSize(text.width() + 24, text.height() + 4);
}

QSize iOCCWidgetTitleBar::minimumSizeHint() const {
    return sizeHint();
}

// The 4 is the left inset at which paintEvent draws: a bar 100 wide leaves 96 for the text. The
// lower bound of 0 covers a bar narrower than the inset.
QString iOCCWidgetTitleBar::shownTitle() const {
    return fontMetrics().elidedText(m_title, Qt::ElideRight, std::max(0, width() - 4));
}

void iOCCWidgetTitleBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A difference between the shown and the whole title means it was cut. The empty string
    // removes a tip left over from a narrower width.
    setToolTip(shownTitle() == m_title ? QString() : m_title);
}

void iOCCWidgetTitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor button = palette().color(QPalette::Button);
    painter.setPen(button);
    painter.setBrush(button);
    // The outline is stroked along the far edges, so without the -1 its right and bottom lines
    // would fall outside the widget.
    painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 4, 4);
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawText(rect().adjusted(4, 0, 0, -1), Qt::AlignLeft | Qt::AlignVCenter, shownTitle());
}

// ---- iOCControlBarItem --------------------------------------------------------------------------

iOCControlBarItem::iOCControlBarItem() {
    // Counts the head container and the separator line added at the end of this constructor. The
    // number must match what is added, because insertWidget computes positions from it.
    addLeadingCount(2);
    iInteractor* tool = getInteractor();
    QString title;
    if (tool) {
        title = QString::fromStdString(Kestrum::getClassAlias(tool->getClassName()));
        tool->sigUpdated.connect(this, &iOCControlBarItem::sigIAStateChanged);
    }

    // The block keeps its own width: a tool bar grows along its orientation, and a growing item
    // would stretch the whole strip over the bar instead of packing it to the left.
    auto* container = new QWidget;
    container->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->setAlignment(Qt::AlignTop);

    auto* titleRow = new QHBoxLayout;
    m_titleBar = new iOCCWidgetTitleBar(title);
    m_titleBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    titleRow->addWidget(m_titleBar);
    column->addLayout(titleRow);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(1);
    auto* bar = new QToolBar;
    bar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    bar->setIconSize(QSize(28, 28));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_accept = bar->addAction(QIcon(":/images/accept.png"), tr8("Ok"));
    m_cancel = bar->addAction(QIcon(":/images/cancel.png"), tr8("Annulla"));
    // Accepting means closing the tool in both panel types; setType changes the button's text, not
    // this connection.
    connect(m_accept, &QAction::triggered, this, &iOCControlBarItem::closeCurrentInteractor);
    connect(m_cancel, &QAction::triggered, this, &iOCControlBarItem::cancelCurrentInteractor);
    buttonRow->addWidget(bar);
    column->addLayout(buttonRow);

    // Opaque, so that the fields scrolled under it do not show through (keepHeadInView).
    container->setAutoFillBackground(true);
    // Until this is set, keepHeadInView returns at once, so earlier events do no harm.
    m_head = container;
    addWidget(container, QString());
    addSeparator();
}

iOCControlBarItem::~iOCControlBarItem() = default;

bool iOCControlBarItem::event(QEvent* event) {
    // The layout has placed the strip's items by the time the panel's own handler runs.
    const bool handled = iControlBarItem::event(event);
    switch (event->type()) {
    // The panel's ancestors may have changed, so the nearest enclosing scroll area is looked up
    // again. A panel taken off the bar has no parent, finds none and drops its old connection.
    case QEvent::Show:
    case QEvent::ParentChange: {
        QScrollArea* strip = nullptr;
        for (QWidget* up = parentWidget(); up && !strip; up = up->parentWidget())
            strip = qobject_cast<QScrollArea*>(up);
        // Rewiring only on a change keeps one connection however often the panel is shown. m_strip
        // is a QPointer, so a strip destroyed in the meantime reads as null and is not
        // disconnected from.
        if (strip != m_strip) {
            if (m_strip)
                disconnect(m_strip->horizontalScrollBar(), nullptr, this, nullptr);
            m_strip = strip;
            if (strip)
                connect(strip->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                        &iOCControlBarItem::keepHeadInView);
        }
        keepHeadInView();
        break;
    }
    // Each of these can come with the head laid out at its normal place again, so the shift is
    // worked out anew.
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::LayoutRequest:
        keepHeadInView();
        break;
    default:
        break;
    }
    return handled;
}

// Shifts the head by as much as the panel has scrolled out at the left. With laidOut 2, a panel
// 900 wide and a head 120 wide, a scroll of 300 gives clamp(302, 2, 780), so x is 302. A scroll of
// 800 asks for 802 and is held at 780, where the head ends at the panel's right edge.
void iOCControlBarItem::keepHeadInView() {
    if (!m_head)
        return;
    // Where the strip's layout puts the head: the first item, from the left.
    const QRect contents = contentsRect();
    const int laidOut = contents.left() + stripLayout()->contentsMargins().left();
    int x = laidOut;
    if (m_strip && m_strip->viewport() && isAncestorOf(m_head)) {
        // The viewport's left edge in the panel's coordinates: how far the strip has scrolled
        // the panel past it.
        const int viewLeft = mapFrom(m_strip->viewport(), QPoint(0, 0)).x();
        // The inner max matters when the head is wider than the panel's contents: std::clamp
        // requires an upper bound not below the lower one.
        x = std::clamp(viewLeft + laidOut, laidOut,
                       std::max(laidOut, contents.right() + 1 - m_head->width()));
    }
    if (m_head->x() != x)
        m_head->move(x, m_head->y());
    // A shifted head overlaps the fields beside it and must be painted above them.
    if (x != laidOut)
        m_head->raise();
}

void iOCControlBarItem::setType(iOC_Type type) {
    m_type = type;
    if (type == iOC_OkCancel) {
        m_cancel->setVisible(true);
        m_accept->setText(tr8("Ok"));
    } else if (type == iOC_Close) {
        m_cancel->setVisible(false);
        m_accept->setText(tr8("Chiudi"));
    }
    update();
}

void iOCControlBarItem::sigIAStateChanged() {
    // For another type the buttons keep the enabled state they have.
    if (m_type != iOC_OkCancel)
        return;
    iInteractor* tool = getInteractor();
    if (!tool)
        return;
    m_accept->setEnabled(tool->canAccept());
    m_cancel->setEnabled(tool->canCancel());
}

// ---- iContControlBarItem ------------------------------------------------------------------------

iContControlBarItem::iContControlBarItem() {
    // Adds to the base constructor's 2, so the count is now 4: head, line, repeat button, line.
    addLeadingCount(2);
    m_repeat = new QAction(tr8("Ripeti"), this);
    m_repeat->setCheckable(true);
    connect(m_repeat, &QAction::toggled, this, &iContControlBarItem::continuosChanged);
    addAction(m_repeat);
    addSeparator();
    if (iInteractor* tool = getInteractor()) {
        tool->sigContinuosChanged.connect(this, &iContControlBarItem::slotContinuosChanged);
        // The toggled signal is already connected, so this call can reach continuosChanged; the
        // tool's mode equals the new state there and nothing is set again.
        m_repeat->setChecked(tool->isContinuos());
    }
}

iContControlBarItem::~iContControlBarItem() = default;

void iContControlBarItem::slotContinuosChanged(bool on) {
    const bool wasBlocked = blockSignals(true);
    m_repeat->setChecked(on);
    blockSignals(wasBlocked);
}

void iContControlBarItem::continuosChanged(bool on) {
    iInteractor* tool = getInteractor();
    // The comparison ends the round trip: when the toggle merely follows the tool, the tool
    // already reports this value and is not set again.
    if (tool && tool->isContinuos() != on)
        tool->setContinuos(on);
}

// The value goes to the tool, not to the toggle, which follows when the tool emits
// sigContinuosChanged. Without a tool the value read is dropped.
void iContControlBarItem::loadState(iSettings& settings) {
    iOCControlBarItem::loadState(settings);
    const bool on = settings.read("ripeti", QVariant()).toBool();
    if (iInteractor* tool = getInteractor())
        tool->setContinuos(on);
}

void iContControlBarItem::saveState(iSettings& settings) {
    iOCControlBarItem::saveState(settings);
    iInteractor* tool = getInteractor();
    // The tool's mode takes precedence; the toggle's own state is written only when there is no
    // tool.
    settings.write("ripeti", tool ? tool->isContinuos() : m_repeat->isChecked());
}

// ---- iContLinkControlBarItem --------------------------------------------------------------------

iContLinkControlBarItem::iContLinkControlBarItem() {
    addLeadingCount(2);
    m_link = new QCheckBox(tr8("Aggancia"));
    addWidget(m_link, QString());
    connect(m_link, &QCheckBox::toggled, this, &iContLinkControlBarItem::linkedChanged);
    addSeparator();
    if (iInteractor* tool = getInteractor()) {
        // The base class has its own connection to this signal for the toggle; this one serves the
        // check box.
        tool->sigContinuosChanged.connect(this, &iContLinkControlBarItem::continuosChanged);
        tool->sigLinkedChanged.connect(this, &iContLinkControlBarItem::slotLinkedChanged);
        m_link->setChecked(tool->isLinked());
    }
}

iContLinkControlBarItem::~iContLinkControlBarItem() = default;

// The blocker silences the check box until the end of the scope, so setChecked does not run
// linkedChanged and the value is not sent back to the tool.
void iContLinkControlBarItem::slotLinkedChanged(bool on) {
    const QSignalBlocker blocker(m_link);
    m_link->setChecked(on);
}

void iContLinkControlBarItem::linkedChanged(bool on) {
    iInteractor* tool = getInteractor();
    if (tool && tool->isLinked() != on)
        tool->setLinked(on);
}

// Does not override the base's slot of the same name, which is not virtual and still serves the
// "Ripeti" toggle. This one is driven by the tool's signal.
void iContLinkControlBarItem::continuosChanged(bool on) {
    m_link->setEnabled(on);
}

// The base goes first, so the tool receives its continuous mode before its link mode.
void iContLinkControlBarItem::loadState(iSettings& settings) {
    iContControlBarItem::loadState(settings);
    const bool on = settings.read("aggancia", QVariant()).toBool();
    if (iInteractor* tool = getInteractor())
        tool->setLinked(on);
}

void iContLinkControlBarItem::saveState(iSettings& settings) {
    iContControlBarItem::saveState(settings);
    iInteractor* tool = getInteractor();
    settings.write("aggancia", tool ? tool->isLinked() : m_link->isChecked());
}
