// The ribbon: grid places of a group's items, split buttons, the hover colours, and finding and
// inserting tabs and groups by id and position.

#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/shell/iScrollWidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHoverEvent>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Place = std::pair<int, int>; // row, column

std::vector<Place> places(iRibbonWidget& group) {
    std::vector<Place> out;
    QGridLayout* grid = group.grid();
    for (int i = 0; i < grid->count(); ++i) {
        int row, column, rows, columns;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        out.emplace_back(row, column);
    }
    return out;
}

// Five buttons, one action each, owned by the group.
void addFive(iRibbonWidget& group) {
    for (int i = 0; i < 5; ++i)
        group.addAction(new QAction(QString("Comando %1").arg(i), &group), QString("cmd%1").arg(i));
}

void sendHover(QWidget* widget, QEvent::Type type) {
    QHoverEvent event(type, QPointF(5, 5), QPointF(-1, -1));
    QApplication::sendEvent(widget, &event);
}

QString screenshotPath(const QString& name) {
    const QString folder = qEnvironmentVariable("VESK_BINARY_DIR", ".") + "/screenshots";
    QDir().mkpath(folder);
    return folder + "/" + name;
}

// The colour of a pixel a little inside a widget's left edge, half way down.
QColor leftEdge(const QImage& image, int inset) {
    return image.pixelColor(inset, image.height() / 2);
}

TEST(RibbonGroup, ItemsFillColumnsFromTopToBottomForTheRowCount) {
    iRibbonWidget group("Disegno", "Vesk::iRibbon::disegno");
    EXPECT_EQ(group.getMaxRow(), 2);
    addFive(group);
    EXPECT_EQ(places(group), (std::vector<Place>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}));

    const struct {
        int asked, rows;
        std::vector<Place> expected;
    } cases[] = {
        {3, 3, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {0, 1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        {-4, 1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        {2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        group.setMaxRow(c.asked);
        EXPECT_EQ(group.getMaxRow(), c.rows);
        EXPECT_EQ(places(group), c.expected);
        // The items keep their order.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(group.grid()->itemAt(i)->widget(), group.findWidgetById(QString("cmd%1").arg(i)));
    }
}

TEST(RibbonGroup, ARepeatedIdMakesASplitButtonAndAnEmptyIdAlwaysANewButton) {
    iRibbonWidget group("Modifica", "g");
    auto* first = new QAction(QIcon(":/images/edit.png"), "Sposta", &group);
    auto* second = new QAction("Ruota", &group);
    group.addAction(first, "move");
    group.addAction(second, "move");
    ASSERT_EQ(group.grid()->count(), 1);
    auto* button = qobject_cast<QToolButton*>(group.findWidgetById("move"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(button->defaultAction(), first);
    EXPECT_EQ(button->text(), "Sposta");
    EXPECT_EQ(button->actions(), (QList<QAction*>{first, second}));
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_TRUE(button->autoRaise());
    EXPECT_EQ(button->iconSize(), QSize(18, 18));

    group.addAction(new QAction("Copia", &group), "");
    group.addAction(new QAction("Copia", &group), "");
    group.addAction(nullptr, "move");
    EXPECT_EQ(group.grid()->count(), 3);
    // Buttons made without id carry none: the empty id finds the first item that has none.
    EXPECT_EQ(group.findWidgetById(""), group.grid()->itemAt(1)->widget());
    EXPECT_EQ(group.findWidgetById("nessuno"), nullptr);

    // A widget takes the next place with its id; a second action with a widget's id is a new
    // button, since only a tool button can become a split button.
    auto* label = new QLabel("Quota");
    group.addWidget(label, "quota");
    group.addAction(new QAction("Altro", &group), "quota");
    EXPECT_EQ(group.grid()->count(), 5);
    EXPECT_EQ(group.findWidgetById("quota"), label);
    EXPECT_EQ(places(group)[3], Place(1, 1));
}

TEST(RibbonGroup, HoverPaintsFrameAndTitleInTheHighlightColours) {
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Highlight, QColor(200, 30, 30));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    palette.setColor(QPalette::Window, QColor(230, 230, 230));
    palette.setColor(QPalette::Button, QColor(240, 240, 240));
    iRibbonWidget group("Strumenti", "g");
    group.setPalette(palette);
    addFive(group);
    group.resize(group.sizeHint());
    iRibbonWidgetTitleBar* title = group.titleBar();

    const QFontMetrics metrics(title->font());
    EXPECT_EQ(title->sizeHint(), QSize(metrics.horizontalAdvance("Strumenti") + 4, metrics.height() + 4));
    EXPECT_EQ(title->minimumSizeHint(), title->sizeHint());
    EXPECT_EQ(group.minimumSizeHint(), group.sizeHint());

    const auto check = [&](bool hovered, const char* shot) {
        SCOPED_TRACE(hovered);
        EXPECT_EQ(group.isHovered(), hovered);
        const QImage image = group.grab().toImage();
        // The frame's left line, half way down: anti-aliased over the background, so only its
        // hue is compared (the highlight is red here, the normal pen a grey).
        const QColor frame = leftEdge(image, 0);
        if (hovered) {
            EXPECT_GT(frame.red() - frame.green(), 40) << frame.name().toStdString();
        } else {
            EXPECT_LT(std::abs(frame.red() - frame.green()), 6) << frame.name().toStdString();
            EXPECT_LT(frame.red(), 230);
        }
        const QImage strip = title->grab().toImage();
        const QColor inside = strip.pixelColor(2, strip.height() / 2);
        EXPECT_EQ(inside, hovered ? QColor(200, 30, 30) : QColor(230, 230, 230));
        if (shot) {
            EXPECT_TRUE(image.save(screenshotPath(shot)));
        }
    };
    check(false, nullptr);
    sendHover(&group, QEvent::HoverEnter);
    check(true, "ribbon_group_hovered.png");
    sendHover(&group, QEvent::HoverLeave);
    check(false, nullptr);
}

// A bar with the tab "Home" holding groups A and B, and a plain second tab.
struct Bar {
    Bar() {
        home = bar.addTab("Home", "Vesk::iRibbonBar::home", QIcon(":/images/new.png"));
        a = new iRibbonWidget("A", "a");
        b = new iRibbonWidget("B", "b");
        EXPECT_EQ(bar.addRibbon(home, a), 0);
        EXPECT_EQ(bar.addRibbon(home, b), 1);
        plain = bar.tabWidget()->addTab(new QLabel("non un nastro"), "Altro");
    }
    // The groups of the tab in layout order (the stretch last, as null).
    std::vector<iRibbonWidget*> row(int tab) {
        std::vector<iRibbonWidget*> out;
        QLayout* layout = qobject_cast<iScrollWidget*>(bar.tabWidget()->widget(tab))->widget()->layout();
        for (int i = 0; i < layout->count(); ++i)
            out.push_back(qobject_cast<iRibbonWidget*>(layout->itemAt(i)->widget()));
        EXPECT_TRUE(layout->itemAt(layout->count() - 1)->spacerItem());
        return out;
    }
    iRibbonBar bar;
    iRibbonWidget* a = nullptr;
    iRibbonWidget* b = nullptr;
    int home = -1;
    int plain = -1;
};
struct BarFixture : testing::Test, Bar {};

TEST_F(BarFixture, TabPagesAreDragScrolledRowsOfGroups) {
    auto* scroll = qobject_cast<iScrollWidget*>(bar.tabWidget()->widget(home));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(scroll->horizontalScrollBar()->isVisibleTo(scroll), false);
    auto* container = qobject_cast<iRibbonBarContainer*>(scroll->widget());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->property("_iribbontabid").toString(), "Vesk::iRibbonBar::home");
    EXPECT_EQ(container->layout()->spacing(), 2);
    EXPECT_EQ(a->ribbonBar(), &bar);
    EXPECT_EQ(bar.getMaxRows(), -1);
    EXPECT_EQ(bar.getMaxColumns(), 3);
    EXPECT_EQ(bar.tabWidget()->tabIcon(home).isNull(), true); // tabs are text only
}

TEST_F(BarFixture, GroupsGoWhereAskedAndNeverAfterTheStretch) {
    const struct {
        int pos, index;
        int at; // where the new group stands among A, B (0 first)
    } cases[] = {{-1, 2, 2}, {0, 0, 0}, {7, 2, 2}, {2, 2, 2}, {1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        Bar fresh;
        auto* g = new iRibbonWidget("N", "n");
        EXPECT_EQ(fresh.bar.insertRibbon(fresh.home, c.pos, g), c.index);
        std::vector<iRibbonWidget*> expected{fresh.a, fresh.b, nullptr};
        expected.insert(expected.begin() + c.at, g);
        EXPECT_EQ(fresh.row(fresh.home), expected);
        EXPECT_EQ(fresh.bar.getRibbon(fresh.home, c.index), g);
        EXPECT_EQ(g->ribbonBar(), &fresh.bar);
    }
    // Refused: a negative position, a page that is not a ribbon page, a tab that is none.
    auto* g = new iRibbonWidget("N", "n");
    EXPECT_EQ(bar.insertRibbon(home, -2, g), -1);
    EXPECT_EQ(bar.addRibbon(plain, g), -1);
    EXPECT_EQ(bar.addRibbon(9, g), -1);
    EXPECT_EQ(bar.addRibbon(home, nullptr), -1);
    EXPECT_EQ(g->ribbonBar(), nullptr);
    EXPECT_EQ(row(home), (std::vector<iRibbonWidget*>{a, b, nullptr}));
    delete g;
}

TEST_F(BarFixture, TabsAndGroupsAreFoundByTheirIds) {
    const int second = bar.addTab("Calcolo", "Vesk::iRibbonBar::calcolo", QIcon());
    EXPECT_EQ(bar.findTabById("Vesk::iRibbonBar::home"), home);
    EXPECT_EQ(bar.findTabById("Vesk::iRibbonBar::calcolo"), second);
    EXPECT_EQ(bar.findTabById("sconosciuto"), -1);
    // A plain page has no id, so the empty id finds it.
    EXPECT_EQ(bar.findTabById(""), plain);
    EXPECT_EQ(bar.getTabId(plain), "");
    EXPECT_EQ(bar.getTabId(42), "");
    bar.setTabId(plain, "x"); // nothing happens
    EXPECT_EQ(bar.findTabById("x"), -1);
    bar.setTabId(second, "Vesk::iRibbonBar::verifiche");
    EXPECT_EQ(bar.getTabId(second), "Vesk::iRibbonBar::verifiche");

    EXPECT_EQ(bar.findRibbonById(home, "b"), 1);
    EXPECT_EQ(bar.findRibbonById(home, "c"), -1);
    EXPECT_EQ(bar.findRibbonById(plain, "a"), -1);
    EXPECT_EQ(bar.findRibbonById(second, "a"), -1);
    EXPECT_EQ(bar.getRibbon(home, 0), a);
    EXPECT_EQ(bar.getRibbon(home, 2), nullptr); // the stretch
    EXPECT_EQ(bar.getRibbon(home, 3), nullptr);
    EXPECT_EQ(bar.getRibbon(plain, 0), nullptr);
    // A plug-in adds its command to the group another library made.
    iRibbonWidget* found =
        bar.getRibbon(home, bar.findRibbonById(bar.findTabById("Vesk::iRibbonBar::home"), "a"));
    ASSERT_EQ(found, a);
    found->addAction(new QAction("Nuovo", found), "new");
    EXPECT_NE(a->findWidgetById("new"), nullptr);
}

TEST(RibbonBar, TwoTabsWithGroupsOneHovered) {
    iRibbonBar bar;
    const int home = bar.addTab("Modello", "Vesk::iRibbonBar::modello", QIcon());
    bar.addTab("Calcolo", "Vesk::iRibbonBar::calcolo", QIcon());
    const char* icons[] = {":/images/new.png", ":/images/edit.png", ":/images/delete.png",
                           ":/images/duplicate.png", ":/images/select.png"};
    const char* names[] = {"Nuovo", "Modifica", "Elimina", "Duplica", "Seleziona"};
    auto* objects = new iRibbonWidget("Oggetti", "objects");
    for (int i = 0; i < 5; ++i)
        objects->addAction(new QAction(QIcon(icons[i]), names[i], objects), names[i]);
    auto* view = new iRibbonWidget("Vista", "view");
    view->addAction(new QAction(QIcon(":/images/layers.png"), "Livelli", view), "layers");
    view->addAction(new QAction(QIcon(":/images/settings.png"), "Opzioni", view), "layers");
    view->addAction(new QAction(QIcon(":/images/search.png"), "Cerca", view), "search");
    bar.addRibbon(home, objects);
    bar.addRibbon(home, view);
    bar.resize(560, 130);
    bar.show();
    sendHover(view, QEvent::HoverEnter);
    QApplication::processEvents();
    EXPECT_TRUE(view->isHovered());
    const QImage shot = bar.grab().toImage();
    EXPECT_TRUE(shot.save(screenshotPath("ribbon_bar.png")));
    // The groups stand side by side from the left, the hovered one framed in the highlight.
    EXPECT_LT(objects->geometry().right(), view->geometry().left());
    const QPoint edge = view->mapTo(&bar, QPoint(0, view->height() / 2));
    const QColor hoveredFrame = shot.pixelColor(edge);
    const QColor normalFrame = shot.pixelColor(objects->mapTo(&bar, QPoint(0, objects->height() / 2)));
    const QColor highlight = bar.palette().color(QPalette::Highlight);
    // Nearer to the highlight than the frame of the group that is not hovered.
    const auto distance = [&](const QColor& c) {
        return std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green()) +
               std::abs(c.blue() - highlight.blue());
    };
    EXPECT_LT(distance(hoveredFrame), distance(normalFrame));
}

} // namespace
