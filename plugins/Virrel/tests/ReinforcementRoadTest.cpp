// The reinforcement road in the real program: the start-up routine in this process with the real
// plug-ins of <build>/bin/plugins, on an X server of its own with openbox. The engineer opens the
// calculated project of the calculation road, selects the calculation in "Calcoli" and clicks
// "Armatura": the reinforcement sheet is shown framed on a blank white view
// (reinforcement-opened.png), and after three notches of the wheel (reinforcement-road.png). "Esporta DXF..." writes it through the save dialog to
// <build>/exports/reinforcement-road.dxf, which ezdxf reads back clean
// (reinforcement_sheet_check.py); "Chiudi" gives the model view back with its grid and axis
// (reinforcement-road-after.png).

#include "platform/os/tests/TestPaths.h"
#include "plugins/tests/ProgramRun.h"
#include "plugins/tests/RoadSupport.h"
#include "product/app/veskMain.h"

#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/shell/iTextEditor.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/iObjectSelectorWidgets.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "family/ui/mKarvoMainUI.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pSheetPilingGroup.h"

#include <gtest/gtest.h>

#include <osg/ComputeBoundsVisitor>
#include <osg/Viewport>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using plugin_test::AnalysisGroup;
using plugin_test::buttonOf;
using plugin_test::closeButton;
using plugin_test::documentObjectCount;
using plugin_test::mainUI;
using plugin_test::MainUI;
using plugin_test::settle;
using plugin_test::shownPanel;
using plugin_test::theCalculation;
using plugin_test::undoCount;

// The main window at its size, as the screen shows it.
QImage shot(const QString& file) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    QTest::qWait(700);
    const QRect frame = window->frameGeometry();
    QImage image = window->screen()
                       ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                       .toImage()
                       .convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(image.save(file)) << file.toStdString();
    return image;
}

// The calculation chosen in the palette "Calcoli" with the mouse, then "Armatura".
iControlBarItem* startReinforcement(pCalculationGroup* calculation) {
    SarnetMainUI* ui = mainUI();
    const int group = ui->findTabbedGroupById(AnalysisGroup);
    const int index = group >= 0 ? ui->findTabbedViewById(group, "Virrel::pCalculationsView") : -1;
    EXPECT_GE(index, 0);
    if (index < 0)
        return nullptr;
    ui->getTabbedView()->showView(group, index);
    settle(200);
    auto* palette = qobject_cast<iLayerCompoundView*>(ui->getTabbedView()->groupTabs(group)->widget(index));
    auto* list = palette ? qobject_cast<iLayerListView*>(palette->getLayerView()) : nullptr;
    EXPECT_NE(list, nullptr);
    if (!list)
        return nullptr;
    QListWidgetItem* entry = list->getObjectItem(calculation);
    EXPECT_NE(entry, nullptr);
    if (!entry)
        return nullptr;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(entry).center());
    EXPECT_TRUE(entry->isSelected());
    settle(200);
    auto* calcPanel = shownPanel<iControlBarItem>("pCalcControlBarItem");
    EXPECT_NE(calcPanel, nullptr);
    if (!calcPanel)
        return nullptr;
    QToolButton* reinforcement = buttonOf(calcPanel, Sarnet::getAction("Virrel::armatura"));
    EXPECT_TRUE(reinforcement && reinforcement->isEnabled());
    if (!reinforcement)
        return nullptr;
    QTest::mouseClick(reinforcement, Qt::LeftButton);
    return shownPanel<iControlBarItem>("pSetReinforcementIACBItem");
}

QPushButton* buttonNamed(QWidget* parent, const QString& text) {
    for (QPushButton* button : parent->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

bool ink(QRgb c) {
    return qRed(c) < 140 || qGreen(c) < 140 || qBlue(c) < 140;
}

// The share of the viewer's pixels that are not the white sheet.
double inkedShare(const QImage& image, iViewer* viewer) {
    const QPoint corner =
        viewer->mapToGlobal(QPoint(0, 0)) - Sarnet::getMainWindow()->frameGeometry().topLeft();
    int inked = 0, white = 0, all = 0;
    for (int y = 10; y < viewer->height() - 10; y += 2)
        for (int x = 10; x < viewer->width() - 10; x += 2) {
            const QRgb c = image.pixel(corner + QPoint(x, y));
            ++all;
            inked += ink(c);
            white += qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245;
        }
    EXPECT_GT(white, all / 2) << "the sheet's background is white";
    return all ? double(inked) / all : 0.0;
}

// The window rectangle (x, y from the view's bottom left) of the tool's drawing: the bounds of
// what the tool shows in its preview group, projected through the view's camera.
QRectF drawingInView(iInteractor* tool, iViewer* viewer) {
    osg::Group* preview = tool->getILayer();
    if (!preview)
        return {};
    // Only the parts the view's renderer masks show, as the view's own framing counts them.
    struct ShownBounds : osg::ComputeBoundsVisitor {
        explicit ShownBounds(iViewer* v) : osg::ComputeBoundsVisitor(TRAVERSE_ALL_CHILDREN), viewer(v) {}
        using osg::ComputeBoundsVisitor::apply;
        void apply(osg::Node& node) override {
            if (viewer->isRendererMaskNodeEnabled(&node))
                traverse(node);
        }
        iViewer* viewer;
    } bounds(viewer);
    preview->accept(bounds);
    const osg::BoundingBox& box = bounds.getBoundingBox();
    if (!box.valid())
        return {};
    const osg::MatrixList worlds = preview->getWorldMatrices();
    const osg::Matrixd world = worlds.empty() ? osg::Matrixd::identity() : worlds.front();
    osg::Camera* camera = viewer->getCamera();
    const osg::Matrixd toWindow = world * camera->getViewMatrix() * camera->getProjectionMatrix() *
                                  camera->getViewport()->computeWindowMatrix();
    QRectF out;
    for (unsigned int corner = 0; corner < 8; ++corner) {
        const osg::Vec3d at = osg::Vec3d(box.corner(corner)) * toWindow;
        out |= QRectF(at.x(), at.y(), 1e-9, 1e-9);
    }
    return out;
}

void road(const QString& folder) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    const QString build = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR"));
    const QString shots = build + "/screenshots";
    const QString exports = build + "/exports";
    QDir().mkpath(shots);
    QDir().mkpath(exports);

    // The calculated project of the calculation road, opened with "Apri".
    const QString path = QDir(folder).filePath("paratia.vsk");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(vesk_test::sourcePath(VIRREL_ROAD_PROJECT)), path));
    auto* karvo = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(karvo, nullptr);
    mKarvoMainUI::prompts().saveChanges = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) { return path; };
    karvo->openAction()->trigger();
    settle();
    pCalculationGroup* calculation = theCalculation();
    ASSERT_NE(calculation, nullptr);
    ASSERT_TRUE(calculation->get_isValid());

    iViewer* viewer = Sarnet::getInteractorManager()->getCurrentViewer();
    ASSERT_NE(viewer, nullptr);
    auto* grid = viewer->getGrid();
    const osg::Vec4 clear = viewer->getCamera()->getClearColor();
    const bool axis = viewer->isGlobalAxisVisible();
    const int objects = documentObjectCount();
    const std::size_t steps = undoCount();

    iControlBarItem* panel = startReinforcement(calculation);
    ASSERT_NE(panel, nullptr);
    iInteractor* tool = Sarnet::getInteractorManager()->getCurrentInteractor();
    ASSERT_TRUE(tool && std::string(tool->getClassName()) == "pSetReinforcementIA");
    EXPECT_NE(viewer->getGrid(), grid);
    EXPECT_FALSE(viewer->isGlobalAxisVisible());
    // The sheet opens framed as "Zoom tutto" frames: the drawing's bounds, projected into the
    // view, lie inside it about its centre and span more than half of it one way or the other.
    {
        settle(300);
        const QImage opened = shot(shots + "/reinforcement-opened.png");
        EXPECT_GT(inkedShare(opened, viewer), 0.005) << "the sheet is drawn";
        const QRectF frame = drawingInView(tool, viewer);
        const osg::Viewport* port = viewer->getCamera()->getViewport();
        ASSERT_FALSE(frame.isEmpty());
        EXPECT_GE(frame.left(), -1.0);
        EXPECT_GE(frame.top(), -1.0);
        EXPECT_LE(frame.right(), port->width() + 1.0);
        EXPECT_LE(frame.bottom(), port->height() + 1.0);
        EXPECT_TRUE(frame.width() > 0.5 * port->width() || frame.height() > 0.5 * port->height())
            << frame.width() << " x " << frame.height() << " of " << port->width() << " x " << port->height();
        EXPECT_NEAR(frame.center().x(), port->width() / 2.0, 0.05 * port->width());
        EXPECT_NEAR(frame.center().y(), port->height() / 2.0, 0.05 * port->height());
    }
    // The wheel turned towards the engineer over the view's centre: the sheet smaller, still there.
    QWindow* gl = viewer->getGLWindow();
    ASSERT_NE(gl, nullptr);
    const QPointF centre(gl->width() / 2.0, gl->height() / 2.0);
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(centre, gl->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(gl, &wheel);
        settle(200);
    }
    const QImage sheet = shot(shots + "/reinforcement-road.png");
    EXPECT_GT(inkedShare(sheet, viewer), 0.005) << "the sheet is drawn";

    // "Esporta DXF...": the path typed into the save dialog, then Enter.
    QPushButton* exportButton = buttonNamed(panel, "Esporta DXF...");
    ASSERT_NE(exportButton, nullptr);
    ASSERT_NE(buttonNamed(panel, "Impostazioni..."), nullptr);
    const QString file = exports + "/reinforcement-road.dxf";
    QFile::remove(file);
    bool typed = false;
    QTimer typing;
    typing.setInterval(100);
    QObject::connect(&typing, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QLineEdit* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!name) {
            typing.stop();
            dialog->reject();
            return;
        }
        if (!typed) {
            name->setFocus();
            QTest::keyClicks(name, file);
            typed = true;
        }
        // Keys the completer's list took are typed again.
        if (name->text() != file) {
            name->selectAll();
            QTest::keyClicks(name, file);
        }
        // The file-name completer's list would take the Enter: Enter again until the dialog
        // takes it.
        if (QCompleter* completer = name->completer(); completer && completer->popup())
            completer->popup()->hide();
        QTest::keyClick(name, Qt::Key_Return);
    });
    typing.start();
    QTest::mouseClick(exportButton, Qt::LeftButton);
    typing.stop();
    settle();
    EXPECT_TRUE(typed) << "no save dialog of Qt's own";
    ASSERT_TRUE(QFile::exists(file));

    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QString::fromLocal8Bit(qgetenv("VESK_PYTHON")),
                {QString::fromStdString(vesk_test::sourcePath(VIRREL_SHEET_CHECK)), file, "-",
                 "Materiali:", "Sezione A"});
    ASSERT_TRUE(check.waitForStarted(10000));
    ASSERT_TRUE(check.waitForFinished(120000));
    const std::string output = check.readAll().toStdString();
    EXPECT_EQ(check.exitCode(), 0) << output;
    std::printf("%s", output.c_str());

    // "Chiudi": the model view with its grid, clear colour and axis.
    QToolButton* close = closeButton(panel);
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            iInteractorManager* tools = Sarnet::getInteractorManager();
            return tools->getCount() == 1 &&
                   std::string(tools->getCurrentInteractor()->getClassName()) == "iSelectIA";
        },
        5000));
    settle();
    EXPECT_EQ(viewer->getGrid(), grid);
    EXPECT_EQ(viewer->getCamera()->getClearColor(), clear);
    EXPECT_EQ(viewer->isGlobalAxisVisible(), axis);
    EXPECT_EQ(documentObjectCount(), objects);
    EXPECT_EQ(undoCount(), steps);
    shot(shots + "/reinforcement-road-after.png");
    mKarvoMainUI::prompts() = mKarvoPrompts();
}

using plugin_test::runProgram;

} // namespace

TEST(ReinforcementRoad, TheCalculatedWallShowsItsSheetExportsItAndCloses) {
    runProgram(road);
}
