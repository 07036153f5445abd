/*
 * Builds a ribbon: tabs that each hold a row of framed groups, and groups that each hold a grid of
 * buttons and widgets above a title strip. A tab's row is reached from the tab page through its
 * scroll widget to the container, and the ids of tabs, groups and items live in dynamic properties
 * of the widgets. A tab must exist before insertRibbon can put a group in it, while a group can be
 * filled before or after that. Everything added to a group ends in inserWidget, which picks the
 * cell.
 */
#include "framework/gui/shell/iRibbonBar.h"

#include "framework/gui/shell/AmbrelLibrary.h"
#include "framework/gui/shell/iScrollWidget.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

AMBREL_REGISTER(iRibbonBar)
AMBREL_REGISTER(iRibbonWidget)

const char* const iRibbonBar::TabIdProperty = "_iribbontabid";
const char* const iRibbonWidget::IdProperty = "_iribbonid";
// Marks an item in a group's grid, whereas IdProperty marks the group itself.
const char* const iRibbonWidget::ItemIdProperty = "_iribbonwidid";

namespace {
constexpr qreal Radius = 4.0;

// The widget's rectangle less one pixel at the right and at the bottom.
QRectF frameRect(const QWidget* widget) {
    // The outline is stroked along the edge of the rectangle, so on the full one its right and
    // bottom lines would fall outside the widget. A widget of 100 by 40 gives a frame of 99 by 39.
    return QRectF(widget->rect().adjusted(0, 0, -1, -1));
}
} // namespace

// ---- iRibbonBar ------------------------------------------------------------------------------

iRibbonBar::iRibbonBar(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    layout->addWidget(m_tabs);
}

int iRibbonBar::addTab(const QString& title, const QString& id, const QIcon& icon) {
    Q_UNUSED(icon) // the tabs are text only
    auto* scroll = new iScrollWidget;
    scroll->setFocusPolicy(Qt::NoFocus);
    // The content follows the size of the view, so the stretch at the end of the row takes the
    // spare width and the groups stay at the left.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new iRibbonBarContainer;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(2);
    row->addStretch(0);
    scroll->setWidget(content);
    const int tab = m_tabs->addTab(scroll, title);
    // Possible only now: setTabId finds the container through the tab widget, so the page must
    // already be in it.
    setTabId(tab, id);
    return tab;
}

// The methods that take a tab number come through here. QTabWidget gives null for a number out of
// range and qobject_cast passes null on, so a wrong number ends as null and the callers test for
// that.
iRibbonBarContainer* iRibbonBar::container(int tab) const {
    auto* scroll = qobject_cast<iScrollWidget*>(m_tabs->widget(tab));
    return scroll ? qobject_cast<iRibbonBarContainer*>(scroll->widget()) : nullptr;
}

void iRibbonBar::setTabId(int tab, const QString& id) {
    if (iRibbonBarContainer* box = container(tab))
        box->setProperty(TabIdProperty, id);
}

QString iRibbonBar::getTabId(int tab) const {
    iRibbonBarContainer* box = container(tab);
    return box ? box->property(TabIdProperty).toString() : QString();
}

// When several tabs share an id, the lowest tab number wins.
int iRibbonBar::findTabById(const QString& id) const {
    for (int tab = 0; tab < m_tabs->count(); ++tab)
        if (getTabId(tab) == id)
            return tab;
    return -1;
}

int iRibbonBar::insertRibbon(int tab, int pos, iRibbonWidget* group) {
    iRibbonBarContainer* box = container(tab);
    auto* row = box ? qobject_cast<QBoxLayout*>(box->layout()) : nullptr;
    if (!group || !row || pos < -1)
        return -1;
    // Done after the checks, so a refused group is left untouched.
    group->setRibbonBar(this);
    // The stretch is the last item: inserting before it appends a group.
    const int at = pos != -1 && pos < row->count() ? pos : row->count() - 1;
    row->insertWidget(at, group);
    return at;
}

int iRibbonBar::findRibbonById(int tab, const QString& id) const {
    iRibbonBarContainer* box = container(tab);
    QLayout* row = box ? box->layout() : nullptr;
    if (!row)
        return -1;
    // The stretch has no widget, so the cast gives null and the loop passes over it.
    for (int i = 0; i < row->count(); ++i)
        if (auto* group = qobject_cast<iRibbonWidget*>(row->itemAt(i)->widget());
            group && group->getId() == id)
            return i;
    return -1;
}

iRibbonWidget* iRibbonBar::getRibbon(int tab, int index) const {
    iRibbonBarContainer* box = container(tab);
    QLayout* row = box ? box->layout() : nullptr;
    // itemAt gives null for an index out of range; the index of the stretch gives an item without
    // a widget. Both end as a null result.
    QLayoutItem* item = row ? row->itemAt(index) : nullptr;
    return item ? qobject_cast<iRibbonWidget*>(item->widget()) : nullptr;
}

iRibbonBarContainer::iRibbonBarContainer(QWidget* parent) : QWidget(parent) {}

// ---- iRibbonWidgetTitleBar -------------------------------------------------------------------

iRibbonWidgetTitleBar::iRibbonWidgetTitleBar(const QString& title, iRibbonWidget* group)
    : QWidget(group), m_title(title), m_group(group) {}

QSize iRibbonWidgetTitleBar::sizeHint() const {
    const QFontMetrics metrics(font());
    // Leaves 2 pixels on each side of the text.
    return QSize(metrics.horizontalAdvance(m_title) + 4, metrics.height() + 4);
}

void iRibbonWidgetTitleBar::paintEvent(QPaintEvent*) {
    // The hover state is the group's, so the strip lights up wherever in the group the pointer is.
    const bool hovered = m_group && m_group->isHovered();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QBrush brush = hovered ? palette().highlight() : palette().window();
    painter.setBrush(brush);
    // The pen takes the colour of the fill, so the strip shows no separate outline.
    painter.setPen(brush.color());
    const QRectF box = frameRect(this);
    painter.drawRoundedRect(box, Radius, Radius);
    painter.setPen(hovered ? palette().color(QPalette::HighlightedText)
                           : palette().color(QPalette::ButtonText));
    painter.drawText(box, Qt::AlignCenter, m_title);
}

// ---- iRibbonWidget ---------------------------------------------------------------------------

iRibbonWidget::iRibbonWidget(const QString& title, const QString& id, QWidget* parent) : QWidget(parent) {
    // Without this attribute Qt sends no hover events and event() would never change m_hovered.
    setAttribute(Qt::WA_Hover);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(3, 3, 3, 3);
    m_grid = new QGridLayout;
    m_grid->setSpacing(0);
    m_grid->setContentsMargins(1, 1, 1, 1);
    outer->addLayout(m_grid);
    // Takes the spare height, which keeps the title strip at the bottom of the group.
    outer->addStretch();
    m_titleBar = new iRibbonWidgetTitleBar(title, this);
    outer->addWidget(m_titleBar);
    setId(id);
}

void iRibbonWidget::setId(const QString& id) {
    setProperty(IdProperty, id);
}

QString iRibbonWidget::getId() const {
    return property(IdProperty).toString();
}

void iRibbonWidget::setTitle(const QString& title) {
    m_titleBar->setTitle(title);
}

QString iRibbonWidget::getTitle() const {
    return m_titleBar->title();
}

void iRibbonWidget::setMaxRow(int rows) {
    // At least 1, because inserWidget divides by this number.
    m_maxRow = rows < 1 ? 1 : rows;
    relayout();
}

// The two unnamed numbers are ignored; the cell follows from the order of adding. An action whose
// id already belongs to a tool button joins that button's menu and takes no cell. If the id
// belongs to another kind of widget, the cast fails and the action gets its own button.
void iRibbonWidget::addAction(QAction* action, const QString& id, int, int) {
    if (!action)
        return;
    if (!id.isEmpty()) {
        if (auto* button = qobject_cast<QToolButton*>(findWidgetById(id))) {
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->addAction(action);
            return;
        }
    }
    auto* button = new QToolButton;
    button->setDefaultAction(action);
    // Comes after setDefaultAction, which puts a text of its own on the button.
    button->setText(action->text());
    if (!id.isEmpty())
        button->setProperty(ItemIdProperty, id);
    inserWidget(button);
}

void iRibbonWidget::addWidget(QWidget* w, const QString& id, int, int) {
    if (!w)
        return;
    w->setProperty(ItemIdProperty, id);
    inserWidget(w);
}

// Returns the first match in grid order, so of two items with the same id only the earlier one is
// found.
QWidget* iRibbonWidget::findWidgetById(const QString& id) const {
    for (int i = 0; i < m_grid->count(); ++i) {
        QWidget* w = m_grid->itemAt(i)->widget();
        if (w && w->property(ItemIdProperty).toString() == id)
            return w;
    }
    return nullptr;
}

void iRibbonWidget::inserWidget(QWidget* w) {
    if (auto* button = qobject_cast<QToolButton*>(w)) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        button->setIconSize(QSize(18, 18));
    }
    const int n = m_grid->count();
    // Fills the grid column by column. With m_maxRow 3 the items 0 to 2 take column 0, and item 4
    // goes to row 1 (4 % 3), column 1 (4 / 3).
    m_grid->addWidget(w, n % m_maxRow, n / m_maxRow);
}

void iRibbonWidget::relayout() {
    QList<QWidget*> widgets;
    // The grid is emptied completely before anything is put back, because inserWidget derives the
    // cell from the number of items present. Deleting a layout item leaves its widget alive as a
    // child of the group, and the list keeps the order of adding.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        if (item->widget())
            widgets.append(item->widget());
        delete item;
    }
    for (QWidget* w : widgets)
        inserWidget(w);
}

bool iRibbonWidget::event(QEvent* event) {
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        m_hovered = event->type() == QEvent::HoverEnter;
        // The strip and the frame both read m_hovered when they paint, so both are asked to
        // repaint.
        m_titleBar->update();
        update();
    }
    return QWidget::event(event);
}

void iRibbonWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(palette().button());
    // darker(150) divides the brightness by 1.5, for example 240 to 160, so the resting frame
    // stands out from the window colour.
    painter.setPen(m_hovered ? palette().color(QPalette::Highlight)
                             : palette().color(QPalette::Window).darker(150));
    painter.drawRoundedRect(frameRect(this), Radius, Radius);
}
