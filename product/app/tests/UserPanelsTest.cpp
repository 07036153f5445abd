// Panels in a user's hands: the start-up routine in this process with every plug-in of
// <build>/bin/plugins, on an X server of its own with openbox, then real X events sent with
// xdotool. Positions are taken from the X server (xwininfo), not from the program, so that a
// window the program believes elsewhere is found where the user sees it.
//
// The pile-wall panel "Crea una paratia di pali" in a main window of 1280 x 800: every label and
// field is inside the control bar's height, and along its width inside the bar or within reach
// of the horizontal scroll bar, which shows whole inside the bar; dragged to its end it shows the
// last column. Screenshots user-pile-wall-panel.png and user-pile-wall-panel-end.png.
//
// "Crea stratigrafia monte": "Valori strati" opens the layer table beside the pointer; "Strato 1"
// clicked, then the soil field clicked, the field's list opens right under the field (its
// top-left corner within 2 pixels of the field's bottom-left one), round after round, as the
// window manager maps the table each time anew. Screenshot user-soil-dropdown.png. The program
// lives in <build>/bin beside Vesk.

#include "product/app/tests/UserModel.h"
#include "product/app/veskMain.h"
#include "family/ui/mTerreniSelectorWidget.h"
#include "framework/gui/shell/iPopupWidget.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

using namespace user_model;

namespace {

QString panelShotsFolder() {
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);
    return shots;
}

// The top-left corner of a window's inside, as the X server has it; (-1, -1) when xwininfo
// cannot tell.
QPoint serverCorner(QWidget* window) {
    QProcess info;
    info.start("xwininfo", {"-id", QString::number(window->winId())});
    if (!info.waitForFinished(5000))
        return QPoint(-1, -1);
    const QString text = QString::fromLocal8Bit(info.readAllStandardOutput());
    const auto x = QRegularExpression("Absolute upper-left X:\\s+(-?\\d+)").match(text);
    const auto y = QRegularExpression("Absolute upper-left Y:\\s+(-?\\d+)").match(text);
    if (!x.hasMatch() || !y.hasMatch())
        return QPoint(-1, -1);
    return QPoint(x.captured(1).toInt(), y.captured(1).toInt());
}

// Where a point of a widget is on the screen, from its window's corner on the X server.
QPoint onScreen(QWidget* widget, const QPoint& local) {
    return serverCorner(widget->window()) + widget->mapTo(widget->window(), local);
}

void soilDropDown() {
    addTo("mTerreniLayer", new mTerrenoGroup, "Sabbia");
    addTo("mTerreniLayer", new mTerrenoGroup, "Argilla");
    QAction* uphill = Sarnet::getAction("mCreateStratMonteIA");
    ASSERT_NE(uphill, nullptr);
    uphill->trigger();
    iOCControlBarItem* panel = shownPanel("mCreateStratMonteIACBItem");
    ASSERT_NE(panel, nullptr);
    QTest::qWait(300);
    QPushButton* values = nullptr;
    for (QPushButton* button : panelWidgets<QPushButton>(panel))
        if (button->text() == "Valori strati")
            values = button;
    ASSERT_NE(values, nullptr);
    auto* table = panel->findChild<iPopupWidget*>();
    ASSERT_NE(table, nullptr);
    auto* soil = table->findChild<mTerreniSelectorWidget*>();
    auto* layers = table->findChild<QListWidget*>();
    ASSERT_TRUE(soil && layers && layers->count() > 0);
    QComboBox* field = soil->getComboBox();

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // The table opens at the pointer, a little further right each round.
        clickAt(onScreen(values, values->rect().center() + QPoint(8 * round - 12, 0)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return table->isVisible(); }, 3000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table, 3000));
        QTest::qWait(300);
        // The program places the table where the X server has it.
        const QPoint shown = serverCorner(table);
        EXPECT_EQ(table->pos(), shown) << table->x() << "," << table->y() << " " << shown.x() << "," << shown.y();

        clickAt(onScreen(layers->viewport(), layers->visualItemRect(layers->item(0)).center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->isEnabled(); }, 3000));
        clickAt(onScreen(field, field->rect().center()));
        QWidget* list = field->view()->window();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 3000));
        QTest::qWait(200);
        const QPoint under = onScreen(field, QPoint(0, field->height()));
        const QPoint corner = serverCorner(list);
        EXPECT_LE(std::abs(corner.x() - under.x()), 2) << corner.x() << " " << under.x();
        EXPECT_LE(std::abs(corner.y() - under.y()), 2) << corner.y() << " " << under.y();
        if (round == 0) {
            EXPECT_TRUE(Sarnet::getMainWindow()->screen()->grabWindow(0).save(panelShotsFolder() +
                                                                             "/user-soil-dropdown.png"));
        }

        // Escape closes the list and the table.
        xdo({"key", "Escape"}, 400);
        (void)QTest::qWaitFor([&] { return !list->isVisible(); }, 2000);
        if (table->isVisible())
            xdo({"key", "Escape"}, 400);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !table->isVisible(); }, 3000));
    }
}

// The pile-wall panel in a main window of 1280 x 800 (its frame included).
void pileWallPanel() {
    QWidget* window = Sarnet::getMainWindow();
    window->showNormal();
    QTest::qWait(500);
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    window->setGeometry(QRect(inside.topLeft() - frame.topLeft(),
                              QSize(1280 - (frame.width() - inside.width()), 800 - (frame.height() - inside.height()))));
    QTest::qWait(800);
    QAction* create = Sarnet::getAction("pCreatePileSheetPilingIA");
    ASSERT_NE(create, nullptr);
    create->trigger();
    iOCControlBarItem* panel = shownPanel("pCreatePileSheetPilingIACBItem");
    ASSERT_NE(panel, nullptr);
    QTest::qWait(500);
    EXPECT_TRUE(window->screen()->grabWindow(0, 0, 0, 1280, 800).save(panelShotsFolder() + "/user-pile-wall-panel.png"));

    // Every label and field lies inside the bar's view across the panel's height, and along its
    // width within the reach of the horizontal scroll bar, which shows whole inside the bar.
    iControlBarManager* bar = mainUI()->getControlBar();
    QScrollBar* scroll = bar->scrollWidget()->horizontalScrollBar();
    QWidget* viewport = bar->scrollWidget()->widget()->parentWidget();
    const int reach = scroll->isVisible() ? scroll->maximum() : 0;
    if (panel->width() > viewport->width()) {
        EXPECT_TRUE(scroll->isVisible());
        const QRect shown(scroll->mapTo(bar, QPoint(0, 0)), scroll->size());
        EXPECT_TRUE(bar->rect().contains(shown)) << shown.y() << "+" << shown.height() << " in " << bar->height();
    }
    std::vector<QWidget*> fields;
    for (QWidget* widget : panelWidgets<QWidget>(panel))
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
            qobject_cast<mNodeGroupSelectorWidget*>(widget))
            fields.push_back(widget);
    EXPECT_GE(fields.size(), 20u); // ten labels, ten fields
    scroll->setValue(0);
    QTest::qWait(100);
    for (QWidget* field : fields) {
        if (!field->isVisibleTo(panel))
            continue;
        const QRect at(field->mapTo(viewport, QPoint(0, 0)), field->size());
        const std::string what = qobject_cast<QLabel*>(field) ? qobject_cast<QLabel*>(field)->text().toStdString()
                                                               : field->metaObject()->className();
        EXPECT_GE(at.left(), 0) << what;
        EXPECT_LE(at.right(), viewport->width() - 1 + reach) << what;
        EXPECT_GE(at.top(), 0) << what;
        EXPECT_LE(at.bottom(), viewport->height() - 1) << what;
    }
    // The scroll bar's far end shows the last column whole.
    if (reach > 0) {
        const QPoint handle = onScreen(scroll, QPoint(scroll->width() / 8, scroll->height() / 2));
        dragFromTo(handle, handle + QPoint(scroll->width(), 0));
        EXPECT_EQ(scroll->value(), scroll->maximum());
        EXPECT_TRUE(window->screen()->grabWindow(0, 0, 0, 1280, 800).save(panelShotsFolder() + "/user-pile-wall-panel-end.png"));
    }
}

} // namespace

TEST(UserPanels, SoilDropDownUnderItsField) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));

    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        QTimer::singleShot(0, [&] {
            if (Sarnet::getMainWindow())
                soilDropDown(), pileWallPanel();
            else
                ADD_FAILURE() << "no main window";
            QCoreApplication::exit(0);
        });
    };
    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
}
