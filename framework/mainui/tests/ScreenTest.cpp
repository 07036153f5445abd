// The main window on a real X server: the main-loop tick with a real viewer, the F7 grab of the
// widget under the cursor, and screenshots of the two dark skins.

#include "framework/mainui/tests/SarnetTest.h"

#include "framework/mainui/QStatusIndicator.h"
#include "framework/mainui/SarnetGeomMainUI.h"
#include "framework/mainui/iMapListSarnet_currentskingui.h"

#include "framework/gui/shell/iDockWidget.h"
#include "framework/gui/shell/iMozilla.h"
#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/iTipOfTheDay.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/viewer/iViewer.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDockWidget>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QAction>
#include <QDockWidget>
#include <QTabWidget>

#include <algorithm>
#include <vector>
#include <QToolBar>
#include "framework/gui/shell/iRibbonBar.h"

#include <functional>
#include <string>

// A tool that the loop test cancels, so that the next loop of the interactor manager pops it.
class tLoopTool : public iInteractor {
    KESTRUM_DECLARE(tLoopTool, iInteractor, 1)
};
KESTRUM_REGISTER(tLoopTool)

namespace {

// A viewer that counts its paints.
class tCountingViewer : public iViewer {
public:
    void paintGL() override {
        ++paints;
        iViewer::paintGL();
    }
    int paints = 0;
};

// A palette view: a label that is a view.
class tPaletteView : public QLabel, public iBaseView {
public:
    explicit tPaletteView(const QString& text) : QLabel(text) {}
};

struct Counter : public sigslot::has_slots<> {
    void hit() { ++count; }
    int count = 0;
};

void setSkin(int value) {
    auto* node = dynamic_cast<iMapListSarnet_currentskingui*>(
        iSettingsManagerBase::getSettingsLayer()->findObjectByName("Sarnet_currentskin"));
    ASSERT_NE(node, nullptr);
    iMapList skins = node->get_Sarnet_currentskin();
    skins.current = value;
    node->set_Sarnet_currentskin(skins);
}

class SarnetScreenTest : public SarnetFixture {
protected:
    void SetUp() override {
        SarnetFixture::SetUp();
        makeFacade();
    }

    // A cancelled tool on the interactor manager: the manager's next loop pops it.
    void pushCancelledTool() {
        auto* tool = new tLoopTool;
        ASSERT_TRUE(interactors->pushInteractor(tool, true));
        tool->cancel();
    }
};

TEST_F(SarnetScreenTest, EachTickLoopsToolsAndLayersAndRepaintsOnlyAVisibleWindowWithoutModalDialog) {
    EXPECT_EQ(window->mainLoopTimer()->interval(), 16);
    EXPECT_TRUE(window->mainLoopTimer()->isActive());
    showWindow();
    tCountingViewer viewer;
    viewer.setGeometry(1100, 40, 160, 120);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    viewer.init();
    if (viewer.getGLWindow()) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.getGLWindow()));
    }
    Counter modelChanged;
    geometrics->sigModelChanged.connect(&modelChanged, &Counter::hit);

    // The running timer drives all three.
    pushCancelledTool();
    geometrics->postDeferredUpdate();
    const int paintsBefore = viewer.paints;
    ASSERT_TRUE(waitUntil([&] { return interactors->getCount() == 0; })) << "interactors->getCount()";
    ASSERT_TRUE(waitUntil([&] { return modelChanged.count > 0; })) << "modelChanged.count > 0";
    ASSERT_TRUE(waitUntil([&] { return viewer.paints > paintsBefore; })) << "viewer.paints > paintsBefore";

    // Then one tick at a time, in each situation.
    window->mainLoopTimer()->stop();
    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    struct Case {
        const char* situation;
        std::function<void()> arrange;
        std::function<void()> restore;
        bool loops;
        bool repaints;
    };
    const Case cases[] = {
        {"plain", [] {}, [] {}, true, true},
        {"modal dialog open", [&] { modal.show(); }, [&] { modal.hide(); }, true, false},
        {"window hidden", [&] { window->hide(); }, [&] { window->show(); }, true, false},
        {"loop locked", [&] { layers->lockLoop(true); }, [&] { layers->lockLoop(false); }, false, false},
        {"no interactor manager", [&] { window->setInteractorManager(nullptr); },
         [&] { window->setInteractorManager(interactors.get()); }, false, false},
        {"no layers manager", [&] { window->setLayersManager(nullptr); },
         [&] { window->setLayersManager(layers.get()); }, false, false},
    };
    for (const Case& c : cases) {
        pushCancelledTool();
        geometrics->postDeferredUpdate();
        c.arrange();
        const int paints = viewer.paints;
        const int changes = modelChanged.count;
        window->iMainLoop();
        EXPECT_EQ(interactors->getCount() == 0, c.loops) << c.situation;
        EXPECT_EQ(modelChanged.count > changes, c.loops) << c.situation;
        EXPECT_EQ(viewer.paints - paints, c.repaints ? 1 : 0) << c.situation;
        c.restore();
        // What a skipped tick left behind goes with the next plain one.
        window->iMainLoop();
        EXPECT_EQ(interactors->getCount(), 0) << c.situation;
    }
    geometrics->sigModelChanged.disconnect(&modelChanged);
}

TEST_F(SarnetScreenTest, F7CopiesTheWidgetUnderTheCursorAndNothingElsewhere) {
    auto* central = new QLabel("Sezione");
    central->setAutoFillBackground(true);
    window->setCentralWidget(central);
    showWindow();
    // The tip of the day opens over the window at the first show.
    ASSERT_NE(window->tipOfTheDay(), nullptr);
    window->tipOfTheDay()->close();
    // Shortcuts act only while a window of the application is active.
    ASSERT_TRUE(waitUntil([&] {
        if (QApplication::activeWindow() == window.get())
            return true;
        window->activateWindow();
        return false;
    }));
    ASSERT_TRUE(waitUntil([&] { return central->isVisible() && central->width() > 100; }))
        << "central->isVisible() && central->width() > 100";

    QCursor::setPos(central->mapToGlobal(central->rect().center()));
    ASSERT_TRUE(waitUntil([&] { return QApplication::widgetAt(QCursor::pos()) == central; }))
        << "QApplication::widgetAt(QCursor::pos())";
    QApplication::clipboard()->setText("prima");
    QTest::keyClick(window.get(), Qt::Key_F7);
    ASSERT_TRUE(waitUntil([&] { return QApplication::clipboard()->mimeData()->hasImage(); }))
        << "QApplication::clipboard()->mimeData()->hasImage()";
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), central->size());

    // Outside every window of the application: the clipboard keeps its text.
    QApplication::clipboard()->setText("dopo");
    const QPoint outside = window->frameGeometry().bottomRight() + QPoint(20, 20);
    QCursor::setPos(outside);
    ASSERT_TRUE(waitUntil([&] { return QCursor::pos() == outside; })) << "QCursor::pos()";
    ASSERT_EQ(QApplication::widgetAt(outside), nullptr);
    QTest::keyClick(window.get(), Qt::Key_F7);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::clipboard()->text(), "dopo");
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasImage());
}

TEST_F(SarnetScreenTest, ScreenshotsOfTheDarkAndTheGreySkin) {
    // A central form with the usual controls, a tree dock on the left and the help dock.
    auto* central = new QWidget;
    auto* form = new QFormLayout(central);
    form->addRow("Nome", new QLineEdit("Paratia 1"));
    auto* combo = new QComboBox;
    combo->addItems({"Pali", "Micropali"});
    form->addRow("Tipo", combo);
    auto* check = new QCheckBox("Sismica");
    check->setChecked(true);
    form->addRow("", check);
    form->addRow("", new QPushButton("Calcola"));
    window->setCentralWidget(central);
    auto* treeDock = new QDockWidget("Oggetti", window.get());
    auto* tree = new QTreeWidget;
    tree->setHeaderLabel("Progetto");
    auto* root = new QTreeWidgetItem(tree, {"Paratie"});
    new QTreeWidgetItem(root, {"Paratia 1"});
    tree->expandAll();
    tree->setCurrentItem(root);
    treeDock->setWidget(tree);
    window->addDockWidget(Qt::LeftDockWidgetArea, treeDock);
    window->showHideDynHelp();
    window->setGeometry(0, 0, 1100, 700);
    showWindow();

    struct Case {
        int skin;
        const char* file;
        QColor window;
    };
    for (const Case& c : {Case{0, "sarnet-skin0-dark.png", QColor(50, 59, 78).darker(120)},
                          Case{1, "sarnet-skin1-grey.png", QColor(72, 72, 72)}}) {
        setSkin(c.skin);
        ASSERT_TRUE(waitUntil([&] {
            return QApplication::palette().color(QPalette::Window).rgb() == c.window.rgb();
        })) << "QApplication::palette().color(QPalette::Window)";
        EXPECT_EQ(QApplication::style()->objectName(), "istyle");
        QApplication::processEvents();
        const QImage shot = window->grab().toImage();
        ASSERT_TRUE(shot.save(screenshotFolder() + "/" + c.file)) << c.file;
        // Below the form's rows the central widget shows the window colour.
        const QPoint blank =
            central->mapTo(window.get(), QPoint(central->width() / 2, central->height() - 10));
        EXPECT_EQ(QColor(shot.pixel(blank)).rgb(), c.window.rgb()) << c.file;
    }
}

// The main UI mode with its geometric status bar, as the product shows it: ribbon, control
// bar, property dock, a central view, a status message and the coordinates.
TEST_F(SarnetScreenTest, TheGeometricModeShowsRibbonDockCentralViewAndStatusBar) {
    auto* ui = new SarnetGeomMainUI("iGeometricsLayer", "");
    window->addUi(ui, "Vesk", "dEdivoru", QIcon());
    const int tab = Sarnet::addRibbonTab("dEdivoru", "&Vista", "Sarnet::SarnetMainUI::iRibbonViewTab", QIcon());
    const int group = Sarnet::addRibbon("dEdivoru", tab, "Visualizza", "pOndrelMainWindow::Visualizza");
    for (const char* text : {"Mostra tutto", "Mostra selezionati", "Nascondi tutto"})
        Sarnet::insertRibbonAction("dEdivoru", tab, group, new QAction(QIcon(":/images/settings.png"), text, window.get()),
                                   text, -1, -1);
    auto* central = new QLabel("Vista del modello");
    central->setAlignment(Qt::AlignCenter);
    ui->getCentralTabs()->addTab(central, "Modello");
    window->setCurrentUI(0);
    window->setGeometry(0, 0, 1200, 720);
    showWindow();
    ui->slotWriteStatusMessage("Progetto aperto", 1);
    interactors->sigInteractorMoved.emit(iIAPoint({}, {}, {}, {1.5f, 0.f, -2.25f}));
    ASSERT_TRUE(waitUntil([&] { return ui->snapsIndicator()->isVisible() && ui->getPropertyDock()->isVisible(); }));
    QApplication::processEvents();

    const QImage shot = window->grab().toImage();
    ASSERT_TRUE(shot.save(screenshotFolder() + "/sarnet-main-ui.png"));
    // The ribbon is high enough for its group of two rows and the group's title.
    iRibbonWidget* ribbonGroup = ui->getRibbonBar()->getRibbon(tab, group);
    ASSERT_NE(ribbonGroup, nullptr);
    const QRect groupRect(ribbonGroup->mapTo(ui->getRibbonBar(), QPoint(0, 0)), ribbonGroup->size());
    EXPECT_TRUE(ui->getRibbonBar()->rect().contains(groupRect));
    EXPECT_GE(ribbonGroup->height(), ribbonGroup->sizeHint().height());
    // The status bar's groups lie inside the window, left to right: coordinates, grid,
    // selection, ortho, snaps.
    std::vector<int> lefts;
    for (QWidget* w : {static_cast<QWidget*>(ui->coordinatesLabel()), static_cast<QWidget*>(ui->gridIndicator()),
                       static_cast<QWidget*>(ui->selectionIndicator()), static_cast<QWidget*>(ui->orthoIndicator()),
                       static_cast<QWidget*>(ui->snapsIndicator())}) {
        const QRect r(w->mapTo(window.get(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(window->rect().contains(r)) << w->metaObject()->className();
        lefts.push_back(r.left());
    }
    EXPECT_TRUE(std::is_sorted(lefts.begin(), lefts.end()));

    // The message history and the palettes popup.
    ui->slotWriteStatusMessage("Punto non valido", 2);
    ui->showIaHistory();
    ASSERT_TRUE(waitUntil([&] { return ui->getHistoryPopup()->isVisible(); }));
    QApplication::processEvents();
    ASSERT_TRUE(ui->getHistoryPopup()->grab().save(screenshotFolder() + "/sarnet-main-ui-history.png"));
    ui->getHistoryPopup()->closeWidget();

    const int palette = ui->insertTabbedGroup(-1, "Oggetti", "oggetti", QIcon(), "");
    ui->insertTabbedView(palette, -1, new tPaletteView("Travi"), "Travi", "travi", QIcon(":/images/settings.png"), "");
    ui->insertTabbedView(palette, -1, new tPaletteView("Pilastri"), "Pilastri", "pilastri", QIcon(), "");
    ui->showToolBoxes();
    ASSERT_TRUE(waitUntil([&] { return ui->getPalettesPopup()->isVisible(); }));
    QApplication::processEvents();
    ASSERT_TRUE(ui->getPalettesPopup()->grab().save(screenshotFolder() + "/sarnet-main-ui-palettes.png"));
    ui->getPalettesPopup()->closeWidget();
}

} // namespace
