// The centre grid in the real program: the start-up routine in this process with the real
// plug-ins of <build>/bin/plugins, on an X server of its own with openbox. The engineer opens a
// project with a wall of piles, a centre grid and a calculation linked to it, clicks the
// calculation in "Calcoli": the grid is drawn beside the wall (screenshot centre-grid.png under
// <build>/screenshots). With the setting "Morwel_visualizzagriglia" switched off the grid goes.

#include "platform/os/tests/TestPaths.h"
#include "product/app/veskMain.h"

#include "family/model/calculation/centregrid/mCenterGridGeometryManager.h"
#include "framework/gui/shell/iSettingsView.h"
#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "family/model/mCalcBaseGroup.h"
#include "family/model/mRetainingStructureGroup.h"
#include "family/ui/mKarvoMainUI.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// The name both getMainUI() lookups in this test use. Each result is then cast to the type that
// part of the test needs.
const char* const MainUI = "dEdivoru";
const char* const Key = "Morwel_visualizzagriglia";

SarnetMainUI* mainUI() {
    return dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI(MainUI));
}

// The first wall in the order of the layer's object list, or null when the layer is absent or
// holds none. The pointer is borrowed. road() also uses its address as the document's identity:
// the same address after a second open means the wall was not replaced.
mRetainingStructureGroup* theWall() {
    iNodeLayer* layer = iLayersManager::getLayer("iGeometricsLayer");
    iNodeList nodes;
    if (layer)
        layer->getObjectsList(layer->getObjects(), nodes);
    for (const auto& node : nodes)
        if (auto* wall = dynamic_cast<mRetainingStructureGroup*>(node.get()))
            return wall;
    return nullptr;
}

// The drawing's renderer, null when there is none.
osg::Group* gridRenderer() {
    // The way down is manager, drawing, first child as container, then the first iGeometryRenderer
    // among the container's children. Any step may be missing, so each is tested before the next
    // is taken.
    mCenterGridGeometryManager* manager = mCenterGridGeometryManager::getInstance();
    iGeometricGroup* drawing = manager ? manager->getCenterGridsManager() : nullptr;
    if (!drawing || drawing->getNumChildren() == 0 || !drawing->getChild(0)->asGroup())
        return nullptr;
    osg::Group* container = drawing->getChild(0)->asGroup();
    for (unsigned i = 0; i < container->getNumChildren(); ++i)
        if (auto* renderer = dynamic_cast<iGeometryRenderer*>(container->getChild(i)))
            return renderer;
    return nullptr;
}

// The viewer's part of the screen.
QImage viewerShot(iViewer* viewer, const QString& file = QString()) {
    // The wait runs the event loop, so that pending repaints reach the screen before it is
    // grabbed.
    QTest::qWait(700);
    SarnetMainWindow* window = Sarnet::getMainWindow();
    const QRect frame = window->frameGeometry();
    // Window id 0 grabs the screen itself, so the picture holds what is really visible there,
    // including any other window lying over the frame.
    QImage whole =
        window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    if (!file.isEmpty()) {
        EXPECT_TRUE(whole.save(file)) << file.toStdString();
    }
    // Global position less the frame's corner gives the place inside the grab: a frame at (100,
    // 50) and a viewer at (400, 250) make the area start at (300, 200).
    const QRect area(viewer->mapToGlobal(QPoint(0, 0)) - frame.topLeft(), viewer->size());
    return whole.copy(area).convertToFormat(QImage::Format_RGB32);
}

// Pixels of the grid's colour, (0.2, 0.2, 0.2) give or take the blending: an even dark grey
// (the view's background is blue-grey).
int gridPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // The comparison adds 1 or 0. 0.2 * 255 is 51, so (51, 51, 51) counts, while (60, 70,
            // 90) does not, its red and green being 10 apart. Bounds on red are enough because
            // green and blue are tied to it.
            n += std::abs(qRed(c) - qGreen(c)) <= 6 && std::abs(qGreen(c) - qBlue(c)) <= 6 && qRed(c) >= 30 &&
                 qRed(c) <= 75;
        }
    return n;
}

// Writes through the property of the setting's own class, without any widget. A failed ASSERT
// leaves this function alone; the caller goes on.
void setGridSetting(bool on) {
    auto* node =
        dynamic_cast<iSettingNodeBase*>(iSettingsManagerBase::getSettingsLayer()->findObjectByName(Key));
    ASSERT_NE(node, nullptr);
    node->getClass()->getProperty(Key, true)->setValue<bool>(node, on);
}

// The steps build on each other: the selection, the renderer and the picture "before" are used
// down to the end. A failed ASSERT returns from here, and the caller then still ends the program.
void road(const QString& folder) {
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);

    // The project opened with "Apri".
    const QString path = QDir(folder).filePath("paratia.vsk");
    // A copy in the temporary folder keeps the source project untouched. QFile::copy does not
    // overwrite, so the folder must not hold the file yet.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(vesk_test::sourcePath(MORWEL_ROAD_PROJECT)), path));
    auto* karvo = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(karvo, nullptr);
    // These answers stand in for the dialogs, which nobody would be there to close. The file name
    // lambda refers to a local of this function, so the default prompts are put back at the end.
    mKarvoMainUI::prompts().saveChanges = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) { return path; };
    karvo->openAction()->trigger();
    QTest::qWait(300);
    mRetainingStructureGroup* wall = theWall();
    ASSERT_NE(wall, nullptr);
    iNodeLayer* calculations = iLayersManager::getLayer("mCalcoliLayer");
    ASSERT_NE(calculations, nullptr);

    iViewer* viewer = Sarnet::getInteractorManager()->getCurrentViewer();
    ASSERT_NE(viewer, nullptr);
    // The wall and the grid beside it in view: the wheel turned towards the engineer twice.
    QWindow* gl = viewer->getGLWindow();
    ASSERT_NE(gl, nullptr);
    const QPointF centre(gl->width() / 2.0, gl->height() / 2.0);
    for (int notch = 0; notch < 2; ++notch) {
        // An angle delta of -120 is one wheel notch. sendEvent delivers before it returns, so the
        // event may live on the stack.
        QWheelEvent wheel(centre, gl->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(gl, &wheel);
        QTest::qWait(200);
    }
    // Starts from an empty selection, so that the count of 1 checked later comes from the click.
    calculations->clearObjectSelection();

    // The calculation clicked in "Calcoli".
    SarnetMainUI* ui = mainUI();
    const int group = ui->findTabbedGroupById("Ferrow::mKarvoMainUI::mTabbedViewAnalysisGroup");
    ASSERT_GE(group, 0);
    const int index = ui->findTabbedViewById(group, "Virrel::pCalculationsView");
    ASSERT_GE(index, 0) << "no palette \"Calcoli\"";
    ui->getTabbedView()->showView(group, index);
    auto* palette = dynamic_cast<iLayerCompoundView*>(ui->getTabbedView()->groupTabs(group)->widget(index));
    ASSERT_NE(palette, nullptr);
    QTest::qWait(300);
    auto* list = palette->findChild<iLayerBaseListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), 1);
    // The baseline of the later counts: grey pixels that have nothing to do with the grid cancel
    // out when it is subtracted.
    const QImage before = viewerShot(viewer); // the palette shown, nothing selected
    // An item view takes its mouse events on the viewport, and visualItemRect() is in viewport
    // coordinates too.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(0)).center());
    QTest::qWait(300);
    ASSERT_EQ(calculations->getSelectionCount(), 1u);
    iNodeList selected;
    calculations->getSelectionList(selected);
    ASSERT_EQ(selected.size(), 1u);
    auto* calculation = dynamic_cast<mCalcBaseGroup*>(selected[0].get());
    ASSERT_NE(calculation, nullptr);
    // Checked apart from the drawing, so that a project without the link is not mistaken for a
    // grid that failed to draw.
    ASSERT_TRUE(calculation->get_centergrid().valid()) << "the project's calculation links no grid";

    osg::Group* renderer = gridRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_GT(renderer->getNumChildren(), 0u) << "the selection drew no grid";
    const QImage shown = viewerShot(viewer, shots + "/centre-grid.png");
    // With 1200 matching pixels before and 2000 now, drawn is 800. It is also the measure for the
    // check with the setting off.
    const int drawn = gridPixels(shown) - gridPixels(before);
    EXPECT_GT(drawn, 300) << "the grid is not to be seen in the view";

    // The setting off with a click on its check box in the settings view: the grid goes, the view
    // is as it was.
    iSettingsView settingsView;
    // Leaves the row of this one setting in the view.
    settingsView.setPropertyFilter({Key});
    settingsView.setViewModel(iSettingsManagerBase::getSettingsLayer());
    settingsView.resize(420, 160);
    settingsView.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settingsView));
    auto row = settingsView.getRowWidgets().find(Key);
    ASSERT_NE(row, settingsView.getRowWidgets().end())
        << "the settings view shows no row of the grid setting";
    QCheckBox* box = nullptr;
    // The check box may be the row's widget itself or a child of it; the first one found is kept.
    for (QWidget* widget : row->second)
        if (!box)
            box = qobject_cast<QCheckBox*>(widget) ? qobject_cast<QCheckBox*>(widget)
                                                   : widget->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isChecked());
    // Clicked near the left edge, on the indicator: a check box wider than its label does not
    // react to clicks in the empty part.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
    QTest::qWait(300);
    // Hidden before the next shot, which would otherwise show this window wherever it covers the
    // viewer.
    settingsView.hide();
    EXPECT_EQ(renderer->getNumChildren(), 0u);
    const QImage hidden = viewerShot(viewer, shots + "/centre-grid-off.png");
    // With drawn at 800 the count may differ from the baseline by at most 79.
    EXPECT_LT(std::abs(gridPixels(hidden) - gridPixels(before)), drawn / 10)
        << "the grid's pixels did not go";
    // Switched on again without a new click: the calculation is still selected, so the grid has to
    // come back by the setting alone.
    setGridSetting(true);
    QTest::qWait(300);
    EXPECT_GT(renderer->getNumChildren(), 0u);

    // "Apri..." of a copy of the project cut to 5000 bytes: refused with the damaged-file message;
    // the open document, its selection and its grid stay as they were, drawn.
    const QImage kept = viewerShot(viewer);
    const int keptGrid = gridPixels(kept);
    // The grid must really be in the reference picture, or finding it unchanged later would prove
    // nothing.
    ASSERT_GT(keptGrid - gridPixels(before), 300);
    const QString cut = QDir(folder).filePath("paratia-troncata.vsk");
    {
        // The block closes both files at its end, so the 5000 bytes are written out before the
        // program opens the cut copy.
        QFile whole(path);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile part(cut);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(whole.read(5000));
    }
    QStringList warnings;
    // Collects the text instead of showing a message box. The answer for unsaved changes set above
    // still holds.
    mKarvoMainUI::prompts().warning = [&](QWidget*, const QString& text) { warnings << text; };
    mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) { return cut; };
    karvo->openAction()->trigger();
    QTest::qWait(300);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains("danneggiato o incompleto")) << warnings.front().toStdString();
    EXPECT_EQ(theWall(), wall) << "the open document was not kept";
    EXPECT_EQ(QString::fromStdString(iLayersManager::getInstance()->getCurrentFileName()), path);
    EXPECT_EQ(calculations->getSelectionCount(), 1u);
    EXPECT_EQ(renderer, gridRenderer());
    EXPECT_GT(renderer->getNumChildren(), 0u) << "the refused file took the grid's drawing";
    const QImage after = viewerShot(viewer, shots + "/refused-open-keeps-view.png");
    // The same tenth as before: with keptGrid at 2000 and a baseline of 1200 the count may move by
    // at most 79.
    EXPECT_LT(std::abs(gridPixels(after) - keptGrid), (keptGrid - gridPixels(before)) / 10)
        << "the grid is no longer drawn as it was before the refused file";
    // The same pixels as before, but for a few at the edges of lines.
    int changed = 0;
    // Compares position by position, which notices a moved or zoomed view that the grid count
    // alone could miss. For a view of 800 by 600 fewer than 2400 pixels may differ.
    for (int y = 0; y < kept.height() && y < after.height(); ++y)
        for (int x = 0; x < kept.width() && x < after.width(); ++x)
            changed += kept.pixel(x, y) != after.pixel(x, y);
    EXPECT_LT(changed, kept.width() * kept.height() / 200) << "the view changed under the refused file";
    mKarvoMainUI::prompts() = mKarvoPrompts();
}

} // namespace

TEST(CentreGridRoad, TheSelectedCalculationShowsItsGridBesideTheWall) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Set before the program starts, so that whatever looks up HOME finds the temporary folder,
    // which is removed when the test ends.
    qputenv("HOME", QFile::encodeName(home.path()));
    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        // The hook runs before the event loop, where exit() would have no effect. The zero timer
        // puts the scenario off until the loop is running.
        QTimer::singleShot(0, [&] {
            road(home.path());
            QCoreApplication::exit(0);
        });
    };
    // The running binary's own path serves as argv[0]. The byte array has to outlive the call,
    // since argv points into it.
    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
}
