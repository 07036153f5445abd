// The view tools in the real program: the start-up routine in this process with the real
// plug-ins of <build>/bin/plugins, on an X server of its own with openbox. Real mouse and key
// events go to the main window, its ribbon, its command line and the model view's window:
// three lines drawn, a clip box by two points around two of them (the third disappears) and its
// reset (it comes back), the project saved with the box on and off (the same bytes), a grid made
// in "Griglie" and dropped on the view, a distance measured with the grid snap and over a line
// tool in progress, and a capture of a dragged rectangle with the capture panel. Screenshots of
// the clipped view, the capture panel and the dropped grid.

#include "product/app/veskMain.h"

#include "framework/cadsupport/tobrek/iLineGroup.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/shell/iViewerContainer.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iImageGroup.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iBaseSnap.h"
#include "framework/scene/interaction/iGridGroup.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "family/ui/mKarvoMainUI.h"
#include "plugins/tests/ShotSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const MainUI = "dEdivoru";

// Exposes the viewer's drop entry, which its drop events call: a drag started in this process
// cannot be run by a test, since QDrag::exec runs an event loop of its own.
class rDropViewer : public iViewer {
public:
    using iViewer::processDrag;
};

iGeometricsLayer* geometrics() {
    return dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
}

template <class T> std::vector<T*> objectsOf(iNodeLayer* layer) {
    std::vector<T*> out;
    osg::Group* root = layer ? layer->getObjects() : nullptr;
    for (unsigned int i = 0; root && i < root->getNumChildren(); ++i)
        if (T* t = dynamic_cast<T*>(root->getChild(i)))
            out.push_back(t);
    return out;
}

struct Road {
    SarnetMainWindow* window = nullptr;
    mKarvoMainUI* ui = nullptr;
    iViewer* viewer = nullptr;
    QWindow* view = nullptr;

    void settle(int ms = 150) {
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(ms / 4);
            if (viewer)
                viewer->updateGL();
        }
    }
    QPoint at(double x, double y) const {
        const osg::Vec3d p = viewer_test::windowPosition(*viewer, osg::Vec3d(x, y, 0));
        return QPoint(int(std::lround(p.x())), int(std::lround(view->height() - p.y())));
    }
    void moveTo(double x, double y) {
        QTest::mouseMove(view, at(x, y));
        settle(60);
    }
    void clickAt(double x, double y) {
        QTest::mouseMove(view, at(x, y) + QPoint(3, 3));
        settle(40);
        moveTo(x, y);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(x, y));
        settle();
    }
    std::string currentTool() const {
        iInteractor* tool = Sarnet::getInteractorManager()->getCurrentInteractor();
        return tool ? tool->getClassName() : "";
    }
    // The ribbon button of the action, its tab brought to the front, clicked.
    void press(const char* actionId, const char* tabId) {
        QAction* action = Sarnet::getAction(actionId);
        ASSERT_NE(action, nullptr) << actionId;
        auto* ribbon = window->findChild<iRibbonBar*>();
        ASSERT_NE(ribbon, nullptr);
        const int tab = ribbon->findTabById(tabId);
        ASSERT_GE(tab, 0) << tabId;
        ribbon->tabWidget()->setCurrentIndex(tab);
        settle();
        QToolButton* button = nullptr;
        QToolButton* menuButton = nullptr;
        for (QToolButton* b : ribbon->findChildren<QToolButton*>()) {
            if (!b->isVisible())
                continue;
            if (b->defaultAction() == action)
                button = b;
            else if (b->actions().contains(action) || (b->menu() && b->menu()->actions().contains(action)))
                menuButton = b;
        }
        if (button) {
            QTest::mouseClick(button, Qt::LeftButton);
            settle(300);
            return;
        }
        // An entry of a drop-down button: its popup opened with a click, the entry clicked.
        ASSERT_NE(menuButton, nullptr) << actionId;
        bool picked = false;
        QTimer::singleShot(300, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            picked = true;
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        });
        QTest::mouseClick(menuButton, Qt::LeftButton);
        settle(300);
        ASSERT_TRUE(picked) << actionId;
    }
    QToolButton* statusButton(const QString& text) const {
        for (QToolButton* b : window->findChildren<QToolButton*>())
            if (b->defaultAction() && b->defaultAction()->text() == text && b->defaultAction()->isCheckable())
                return b;
        return nullptr;
    }
    void snapOnly(const QString& text) {
        for (const char* name : {"G", "P", "V", "I", "C"}) {
            QToolButton* b = statusButton(name);
            ASSERT_NE(b, nullptr) << name;
            if (b->defaultAction()->isChecked() != (text == name)) {
                QTest::mouseClick(b, Qt::LeftButton);
                settle(60);
            }
        }
    }
    void finishTool() {
        QTest::keyClick(view, Qt::Key_Escape);
        settle();
        ASSERT_TRUE(QTest::qWaitFor([this] { return currentTool() == "iSelectIA"; }, 5000)) << currentTool();
    }
    // Pixels near a world point that are not the view's background.
    int inkNear(const QImage& image, double x, double y, QRgb background) const {
        const QPoint p = at(x, y);
        int n = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx)
                if (image.valid(p.x() + dx, p.y() + dy) && image.pixel(p.x() + dx, p.y() + dy) != background)
                    ++n;
        return n;
    }
    // The status bar's message line as a person reads it (the tool's name in bold is markup).
    QString statusLine() const {
        QTextDocument document;
        document.setHtml(ui->getMessageLabel()->text());
        return document.toPlainText();
    }
    // The main window's bottom strip with the status bar, saved under `name`.
    bool saveStatusBar(const QString& name) const {
        const QPixmap whole = window->screen()->grabWindow(0);
        const QRect frame = window->frameGeometry();
        const int strip = 60;
        return whole.copy(QRect(frame.left(), frame.bottom() - strip, frame.width(), strip)).save(name);
    }
    // The text of the status bar's message history, opened with its button and closed again.
    QString messageHistory() {
        QPushButton* button = nullptr;
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->toolTip() == "Visualizza la storia dei messaggi")
                button = b;
        if (!button)
            return "(no history button)";
        QString text;
        QTimer::singleShot(300, [&] {
            for (QTextEdit* edit : window->findChildren<QTextEdit*>())
                if (edit->isVisible() && edit->isReadOnly())
                    text = edit->toPlainText();
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
            else if (QWidget* modal = QApplication::activeModalWidget())
                QTest::keyClick(modal, Qt::Key_Escape);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        settle(600);
        return text;
    }
    iLayerCompoundView* showPalette(const char* viewId) {
        const int group = ui->findTabbedGroupById("Hestor::QuorrMainUI::iTabbedViewModelingGroup");
        const int index = group < 0 ? -1 : ui->findTabbedViewById(group, viewId);
        if (index < 0)
            return nullptr;
        ui->getTabbedView()->showView(group, index);
        QTabWidget* tabs = ui->getTabbedView()->groupTabs(group);
        settle(300);
        return tabs ? dynamic_cast<iLayerCompoundView*>(tabs->widget(index)) : nullptr;
    }
};

QByteArray savedBytes(mKarvoMainUI* ui, const QString& path) {
    mKarvoMainUI::prompts().saveFileName = [&](QWidget*, const QString&, const QString&) { return path; };
    ui->saveAsAction()->trigger();
    QTest::qWait(300);
    mKarvoMainUI::prompts() = mKarvoPrompts();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void road() {
    Road r;
    r.window = Sarnet::getMainWindow();
    ASSERT_NE(r.window, nullptr);
    r.ui = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(r.ui, nullptr);
    r.viewer = r.ui->modelView()->getViewer();
    ASSERT_NE(r.viewer, nullptr);
    r.view = r.viewer->getGLWindow();
    ASSERT_NE(r.view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(r.view));
    iGeometricsLayer* layer = geometrics();
    ASSERT_NE(layer, nullptr);
    r.settle(500);
    const QString shots = plugin_test::screenshotPath("");

    // 1. Three vertical lines, at x = -4, 0 and 6, drawn with "Primitive" > "Linea".
    r.snapOnly("");
    r.press("iCreateLineIA", "Sarnet::SarnetMainUI::iRibbonCreateTab");
    ASSERT_EQ(r.currentTool(), "iCreateLineIA");
    for (double x : {-4.0, 0.0, 6.0}) {
        r.clickAt(x, -1.5);
        r.clickAt(x, 1.5);
    }
    r.finishTool();
    ASSERT_EQ(objectsOf<iLineGroup>(layer).size(), 3u);
    QImage image = plugin_test::shot(*r.viewer);
    const QRgb background = image.pixel(r.at(3, 3));
    ASSERT_GT(r.inkNear(image, 6, 1, background), 0);

    // 2. "Vis&ta" > "Box di taglio" > "Per 2 punti": two clicks on the plan, around the first
    // two lines (a box of no thickness, about the plan the lines lie on).
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray unclipped = savedBytes(r.ui, folder.filePath("off.vsk"));
    r.press("iMakeBoxFrom2PointsIA", "Sarnet::SarnetMainUI::iRibbonViewTab");
    ASSERT_EQ(r.currentTool(), "iMakeBoxFrom2PointsIA");
    // The status line names the tool as its button does, never by its class.
    r.settle(200);
    EXPECT_EQ(r.statusLine(),
              "Per 2 punti: Cliccare col pulsante sinistro per definire il primo vertice del box di taglio");
    EXPECT_TRUE(r.saveStatusBar(shots + "clipbox-status.png"));
    r.clickAt(-6, -3);
    r.moveTo(1, 2); // the preview box follows the pointer
    r.clickAt(2, 3);
    EXPECT_EQ(r.currentTool(), "iSelectIA");
    ASSERT_TRUE(r.viewer->getClipBoxEnabled());
    r.settle(300);
    image = plugin_test::shot(*r.viewer);
    // Probed a metre above the X axis, which the view draws through y = 0.
    EXPECT_EQ(r.inkNear(image, 6, 1, background), 0);
    EXPECT_GT(r.inkNear(image, -4, 1, background), 0);
    EXPECT_GT(r.inkNear(image, 0, 1, background), 0);
    EXPECT_TRUE(r.window->screen()->grabWindow(0).save(shots + "clipbox.png"));
    // The clip box is view state: the project file is the same with it on.
    const QByteArray clipped = savedBytes(r.ui, folder.filePath("on.vsk"));
    EXPECT_FALSE(clipped.isEmpty());
    EXPECT_EQ(clipped, unclipped);

    // 3. "Reimposta": the box off, the third line back.
    r.press("iResetClipBoxIA", "Sarnet::SarnetMainUI::iRibbonViewTab");
    EXPECT_FALSE(r.viewer->getClipBoxEnabled());
    image = plugin_test::shot(*r.viewer);
    EXPECT_GT(r.inkNear(image, 6, 1, background), 0);

    // 4. "Griglie": a grid made with "Nuovo", dropped on the view with the list's drag data.
    iNodeLayer* grids = iLayersManager::getLayer("iGridsLayer");
    ASSERT_NE(grids, nullptr);
    iLayerCompoundView* palette = r.showPalette("Plaiden::iGridsView");
    ASSERT_NE(palette, nullptr);
    QToolButton* create = palette->getNewObjectButton();
    ASSERT_NE(create, nullptr);
    QTest::mouseClick(create, Qt::LeftButton);
    r.settle(300);
    const auto made = objectsOf<iGridGroup>(grids);
    ASSERT_EQ(made.size(), 1u);
    made[0]->set_hstep(1.0);
    made[0]->set_vstep(1.0);
    auto* list = dynamic_cast<iLayerListView*>(palette->getLayerView());
    ASSERT_NE(list, nullptr);
    QListWidgetItem* item = list->getObjectItem(made[0]);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
    r.settle();
    ASSERT_TRUE(grids->isObjectSelected(made[0]));
    std::unique_ptr<QMimeData> mime(list->createDragMimeData());
    ASSERT_NE(mime, nullptr);
    auto* target = static_cast<rDropViewer*>(r.viewer);
    EXPECT_EQ(target->processDrag(mime.get(), true, false), 1);
    EXPECT_EQ(target->processDrag(mime.get(), true, true), 1);
    EXPECT_EQ(r.viewer->getGrid(), made[0]);
    QToolButton* gridButton = r.statusButton("Griglia");
    ASSERT_NE(gridButton, nullptr);
    if (!gridButton->defaultAction()->isChecked())
        QTest::mouseClick(gridButton, Qt::LeftButton);
    r.settle(300);
    EXPECT_TRUE(r.window->screen()->grabWindow(0).save(shots + "grid-dropped.png"));

    // 5. "&Strumenti" > "Utilita'" > "Misura distanza", two clicks snapped to grid points 5 m
    // apart.
    r.snapOnly("G");
    r.press("iMeasureDistanceIA", "Sarnet::SarnetMainUI::iRibbonToolsTab");
    ASSERT_EQ(r.currentTool(), "iMeasureDistanceIA");
    r.clickAt(0.1, -0.1);
    r.moveTo(2.9, 4.1);
    r.clickAt(2.9, 4.1);
    // The result stays in the status line over the selection tool that takes over, and is in
    // the message history.
    EXPECT_EQ(r.statusLine(), "Misura distanza: Distanza misurata: 5 m (3, 4, 0)");
    const QString history = r.messageHistory();
    EXPECT_TRUE(history.contains("Misura distanza: Distanza misurata: 5 m (3, 4, 0)"))
        << history.toStdString();
    EXPECT_EQ(r.currentTool(), "iSelectIA");

    // 6. A line tool half-way, a measurement over it, and the line finished.
    r.press("iCreateLineIA", "Sarnet::SarnetMainUI::iRibbonCreateTab");
    r.clickAt(-8, -4);
    r.press("iMeasureDistanceIA", "Sarnet::SarnetMainUI::iRibbonToolsTab");
    ASSERT_EQ(r.currentTool(), "iMeasureDistanceIA");
    r.clickAt(-8, -4);
    r.moveTo(-8, -2);
    r.clickAt(-8, -2);
    EXPECT_EQ(r.currentTool(), "iCreateLineIA");
    r.clickAt(-5, -4);
    r.finishTool();
    r.snapOnly("");
    const auto lines = objectsOf<iLineGroup>(layer);
    ASSERT_EQ(lines.size(), 4u);
    const osg::Vec3d p1 = osg::Vec3d(lines[3]->get_p1()) * lines[3]->getWorldMatrix();
    const osg::Vec3d p2 = osg::Vec3d(lines[3]->get_p2()) * lines[3]->getWorldMatrix();
    EXPECT_NEAR(p1.x(), -8, 1e-5);
    EXPECT_NEAR(p1.y(), -4, 1e-5);
    EXPECT_NEAR(p2.x(), -5, 1e-5);
    EXPECT_NEAR(p2.y(), -4, 1e-5);

    // 7. "Cattura e salva": ".png" and the folder typed in the panel, a rectangle dragged, Return.
    const QString captures = QDir(plugin_test::screenshotPath("captures")).absolutePath();
    QDir(captures).removeRecursively();
    QDir().mkpath(captures);
    r.press("iViewerShotIA", "Sarnet::SarnetMainUI::iRibbonToolsTab");
    ASSERT_EQ(r.currentTool(), "iViewerShotIA");
    // The prompt says what to do.
    r.settle(200);
    EXPECT_EQ(r.statusLine(), "Cattura vista: Trascinare sull'area da catturare, Invio per salvare");
    EXPECT_TRUE(r.saveStatusBar(shots + "capture-status.png"));
    iControlBarManager* bar = r.ui->getControlBar();
    ASSERT_NE(bar, nullptr);
    QComboBox* format = bar->getCurrentControlItem()->findChild<QComboBox*>();
    QLineEdit* path = bar->getCurrentControlItem()->findChild<QLineEdit*>();
    ASSERT_TRUE(format && path);
    format->setFocus();
    QTest::keyClick(format, Qt::Key_Up);
    QTest::keyClick(format, Qt::Key_Down);
    EXPECT_EQ(format->currentText(), ".png");
    path->setFocus();
    path->selectAll();
    QTest::keyClick(path, Qt::Key_Backspace);
    QTest::keyClicks(path, captures);
    r.settle();
    EXPECT_TRUE(r.window->screen()->grabWindow(0).save(shots + "capture-panel.png"));
    // About the line at x = 6, inside the part of the view the palettes leave free.
    const QPoint from = r.at(5, 2), to = from + QPoint(180, 90);
    QTest::mouseMove(r.view, from);
    r.settle(60);
    QTest::mousePress(r.view, Qt::LeftButton, Qt::NoModifier, from);
    r.settle(60);
    QTest::mouseMove(r.view, (from + to) / 2);
    r.settle(60);
    QTest::mouseMove(r.view, to);
    r.settle(60);
    QTest::mouseRelease(r.view, Qt::LeftButton, Qt::NoModifier, to);
    r.settle(200);
    QTest::keyClick(r.view, Qt::Key_Return);
    r.settle(500);
    EXPECT_EQ(r.currentTool(), "iSelectIA");
    const QStringList files = QDir(captures).entryList({"*.png"}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(",").toStdString();
    const QImage captured(QDir(captures).filePath(files[0]));
    EXPECT_EQ(captured.size(), QSize(180, 90));
    // With the panel's plain background (on by default): white, and the line at x = 6 drawn in
    // the file as on screen.
    EXPECT_EQ(captured.pixel(2, 2) & 0xFFFFFFu, 0xFFFFFFu) << std::hex << captured.pixel(2, 2);
    const QPoint lineInFile = r.at(6, 1) - from;
    int ink = 0;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx)
            if (captured.valid(lineInFile + QPoint(dx, dy)) &&
                qGray(captured.pixel(lineInFile + QPoint(dx, dy))) < 128)
                ++ink;
    EXPECT_GT(ink, 0) << "the line at x = 6 is not in the capture";
    QFile raw(QDir(captures).filePath(files[0]));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.read(4), QByteArray("\x89PNG"));
    iNodeLayer* images = iLayersManager::getLayer("iImagesLayer");
    const auto shotsMade = objectsOf<iImageGroup>(images);
    ASSERT_EQ(shotsMade.size(), 1u);
    iLayerCompoundView* imagesPalette = r.showPalette("Pimbo::iImagesView");
    ASSERT_NE(imagesPalette, nullptr);
    auto* imagesList = dynamic_cast<iLayerListView*>(imagesPalette->getLayerView());
    ASSERT_NE(imagesList, nullptr);
    QListWidgetItem* shotItem = imagesList->getObjectItem(shotsMade[0]);
    ASSERT_NE(shotItem, nullptr);
    EXPECT_NE(shotItem->icon().pixmap(50, 50).toImage(),
              QIcon(":/images/image.png").pixmap(50, 50).toImage());

    // 8. The next start shows the same folder and format.
    r.press("iViewerShotIA", "Sarnet::SarnetMainUI::iRibbonToolsTab");
    format = bar->getCurrentControlItem()->findChild<QComboBox*>();
    path = bar->getCurrentControlItem()->findChild<QLineEdit*>();
    ASSERT_TRUE(format && path);
    EXPECT_EQ(path->text(), captures);
    EXPECT_EQ(format->currentText(), ".png");
    r.finishTool();
}

} // namespace

TEST(CadToolsRoad, ClipBoxGridMeasureAndCapture) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));

    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        QTimer::singleShot(0, [&] {
            road();
            QCoreApplication::exit(0);
        });
    };
    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
}
