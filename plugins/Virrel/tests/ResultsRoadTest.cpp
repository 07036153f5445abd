// The results road in the real program: the start-up routine in this process with the real
// plug-ins of <build>/bin/plugins, on an X server of its own with openbox. The engineer opens the
// calculated project of the calculation road (a wall of piles in sand, a centre grid, one
// combination with every check on), selects the calculation in "Calcoli" and clicks "Diagrammi";
// in the diagrams panel they look at the moment, the shear, the displacements and the earth
// pressure along the wall and at the safety-factor map, open "Valori numerici" and close the tool
// with "Chiudi". Saves results-road-opened.png (the tool as it opens), results-road-moment.png, results-road-shear.png,
// results-road-displacement.png, results-road-earth.png, results-road-safety-map.png and
// results-road-numeric.png under <build>/screenshots.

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

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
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
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using plugin_test::AnalysisGroup;
using plugin_test::buttonOf;
using plugin_test::documentObjectCount;
using plugin_test::mainUI;
using plugin_test::MainUI;
using plugin_test::settle;
using plugin_test::shownPanel;
using plugin_test::theCalculation;
using plugin_test::theWall;
using plugin_test::undoCount;

// The diagrams panel, seen through its widgets (the plug-in's classes are its own): the grid
// cells of its selectors and button.
struct DiagramsPanel {
    iControlBarItem* item = nullptr;
    template <class W> W* at(int row, int column) const {
        auto* grid = item ? item->findChild<QGridLayout*>() : nullptr;
        QLayoutItem* cell = grid ? grid->itemAtPosition(row, column) : nullptr;
        return cell ? qobject_cast<W*>(cell->widget()) : nullptr;
    }
    QComboBox* combination() const { return at<QComboBox>(0, 1); }
    QComboBox* kind() const { return at<QComboBox>(1, 1); }
    QPushButton* numericValues() const { return at<QPushButton>(0, 2); }
    QComboBox* component() const { return at<QComboBox>(0, 9); }
    QCheckBox* labels() const { return at<QCheckBox>(0, 10); }
    QToolButton* close() const {
        auto* panel = dynamic_cast<iOCControlBarItem*>(item);
        return panel ? buttonOf(panel, panel->acceptAction()) : nullptr;
    }
};

iInteractor* currentTool() {
    iInteractor* tool = Sarnet::getInteractorManager()->getCurrentInteractor();
    return tool && std::string(tool->getClassName()) == "pDiagrammiIA" ? tool : nullptr;
}

iTextEditor* numericValuesWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<iTextEditor*>(widget); editor && editor->isVisible())
            return editor;
    return nullptr;
}

// Opens the list of the selector with the mouse and picks the entry with the keyboard.
void choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    QTest::mouseClick(combo, Qt::LeftButton);
    settle(150);
    QWidget* list = combo->view();
    if (combo->currentIndex() < 0)
        QTest::keyClick(list, Qt::Key_Home);
    int guard = 0;
    while (list->isVisible() && guard++ < 20) {
        const int current = combo->view()->currentIndex().row();
        if (current == index)
            break;
        QTest::keyClick(list, current < index ? Qt::Key_Down : Qt::Key_Up);
    }
    QTest::keyClick(list, Qt::Key_Return);
    settle(150);
    if (combo->currentIndex() != index) {
        // A list that did not open: the keys on the closed selector.
        combo->setFocus();
        while (combo->currentIndex() < index)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index)
            QTest::keyClick(combo, Qt::Key_Up);
    }
    ASSERT_EQ(combo->currentIndex(), index) << text.toStdString();
}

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

// A point of the scene in the screenshot of the main window.
QPoint onScreen(iViewer* viewer, const osg::Vec3d& world) {
    osg::Camera* camera = viewer->getCamera();
    const osg::Matrixd toWindow = camera->getViewMatrix() * camera->getProjectionMatrix() *
                                  camera->getViewport()->computeWindowMatrix();
    const osg::Vec3d w = world * toWindow;
    const double ratio = viewer->devicePixelRatioF();
    const QPoint local(int(std::lround(w.x() / ratio)), int(std::lround(viewer->height() - w.y() / ratio)));
    const QPoint global = viewer->mapToGlobal(local);
    return global - Sarnet::getMainWindow()->frameGeometry().topLeft();
}

bool saturated(QRgb c) {
    const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
    const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
    return hi - lo > 90;
}

// The wheel turned towards the engineer, `notches` times, over the wall's axis at `depth` (m).
void zoomOut(iViewer* viewer, double depth, int notches) {
    pSheetPilingGroup* wall = theWall();
    QWindow* gl = viewer->getGLWindow();
    ASSERT_TRUE(wall && gl);
    const QPoint point = onScreen(viewer, osg::Vec3d(0, depth, 0) * wall->getWorldMatrix()) +
                         Sarnet::getMainWindow()->frameGeometry().topLeft();
    const QPointF at = gl->mapFromGlobal(point);
    for (int notch = 0; notch < notches; ++notch) {
        QWheelEvent wheel(at, gl->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(gl, &wheel);
        settle(200);
    }
}

// The legend stands on the viewer's right: the region there is not the background.
void checkLegend(const QImage& image, iViewer* viewer) {
    const QPoint corner =
        viewer->mapToGlobal(QPoint(0, 0)) - Sarnet::getMainWindow()->frameGeometry().topLeft();
    const QRgb background = image.pixel(corner + QPoint(5, viewer->height() - 5));
    int legend = 0;
    for (int y = viewer->height() / 2 - 150; y < viewer->height() / 2 + 150; ++y)
        for (int x = viewer->width() - 60; x < viewer->width() - 5; ++x)
            legend += image.pixel(corner + QPoint(x, y)) != background;
    EXPECT_GT(legend, 300) << "legend region";
}

// What matters of a picture of a diagram: the legend, and within 3 m of the wall's axis, along
// its whole length, pixels of the diagram's colours that the view did not show before the tool.
void checkPicture(const QImage& image, const QImage& before, iViewer* viewer, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_NE(viewer, nullptr);
    checkLegend(image, viewer);
    pSheetPilingGroup* wall = theWall();
    ASSERT_NE(wall, nullptr);
    // The wall's axis in its own frame: from the head down the piles' length.
    const double length = wall->getPropertyValue<double>("pileslength");
    const osg::Matrixd matrix = wall->getWorldMatrix();
    const QPoint a = onScreen(viewer, osg::Vec3d(0, 0, 0) * matrix);
    const QPoint b = onScreen(viewer, osg::Vec3d(0, -length, 0) * matrix);
    const QPoint side = onScreen(viewer, osg::Vec3d(3.0, 0, 0) * matrix) - a;
    const int reach = std::max(8, int(std::hypot(side.x(), side.y())));
    int coloured = 0;
    for (int k = 0; k <= 40; ++k) {
        const QPoint p = a + (b - a) * (k / 40.0);
        for (int dx = -reach; dx <= reach; dx += 2)
            for (int dy = -2; dy <= 2; ++dy) {
                const QPoint q = p + QPoint(dx, dy);
                if (!image.rect().contains(q))
                    continue;
                coloured += saturated(image.pixel(q)) && image.pixel(q) != before.pixel(q);
            }
    }
    EXPECT_GT(coloured, 100) << "diagram colours along the wall from (" << a.x() << ", " << a.y() << ") to ("
                             << b.x() << ", " << b.y() << ")";
}

QString cellText(QTextTable* table, int row, int column) {
    QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

std::vector<QTextTable*> tablesOf(QTextDocument* document) {
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : document->rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.push_back(table);
    return tables;
}

void everyDataCellHasThreeDecimals(QTextTable* table) {
    for (int r = 1; r < table->rows(); ++r)
        for (int c = 1; c < table->columns(); ++c) {
            const QString text = cellText(table, r, c);
            const int point = text.indexOf('.');
            EXPECT_TRUE(point > 0 && text.size() - point - 1 == 3)
                << r << ", " << c << ": " << text.toStdString();
        }
}

// The calculation chosen in the palette "Calcoli" with the mouse, then "Diagrammi".
DiagramsPanel startDiagrams(pCalculationGroup* calculation) {
    SarnetMainUI* ui = mainUI();
    const int group = ui->findTabbedGroupById(AnalysisGroup);
    const int index = group >= 0 ? ui->findTabbedViewById(group, "Virrel::pCalculationsView") : -1;
    EXPECT_GE(index, 0);
    if (index < 0)
        return {};
    ui->getTabbedView()->showView(group, index);
    settle(200);
    auto* palette = qobject_cast<iLayerCompoundView*>(ui->getTabbedView()->groupTabs(group)->widget(index));
    auto* list = palette ? qobject_cast<iLayerListView*>(palette->getLayerView()) : nullptr;
    EXPECT_NE(list, nullptr);
    if (!list)
        return {};
    QListWidgetItem* entry = list->getObjectItem(calculation);
    EXPECT_NE(entry, nullptr);
    if (!entry)
        return {};
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(entry).center());
    EXPECT_TRUE(entry->isSelected());
    settle(200);
    auto* calcPanel = shownPanel<iControlBarItem>("pCalcControlBarItem");
    EXPECT_NE(calcPanel, nullptr);
    if (!calcPanel)
        return {};
    QToolButton* diagrams = buttonOf(calcPanel, Sarnet::getAction("Virrel::diagrammi"));
    EXPECT_TRUE(diagrams && diagrams->isEnabled());
    if (!diagrams)
        return {};
    QTest::mouseClick(diagrams, Qt::LeftButton);
    return {shownPanel<iControlBarItem>("pDiagrammiIACBItem")};
}

void road(const QString& folder) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);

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
    ASSERT_FALSE(calculation->getUlsCheckRes().slope.results.empty())
        << "the project has no global stability";

    iViewer* viewer = Sarnet::getInteractorManager()->getCurrentViewer();
    ASSERT_NE(viewer, nullptr);
    std::map<unsigned int, bool> masks;
    for (unsigned int mask : {1u, 2u, 4u, 8u, 16u, 32u})
        masks[mask] = viewer->isRendererMaskEnabled(mask);
    // The whole wall and the grid above it in view: the wheel turned towards the engineer over the
    // middle of the wall.
    zoomOut(viewer, -3.0, 2);
    const int objects = documentObjectCount();
    const std::size_t steps = undoCount();
    const QImage before = shot(shots + "/results-road-before.png");
    QFile::remove(shots + "/results-road-before.png");

    // 1, 2. "Diagrammi"; the moment along the wall.
    DiagramsPanel panel = startDiagrams(calculation);
    ASSERT_NE(panel.item, nullptr);
    iInteractor* tool = currentTool();
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(panel.kind() && panel.component() && panel.numericValues() && panel.labels());
    // On the first run there is no saved state: the tool opens with the first combination and
    // the first kind, the earth pressure, chosen and drawn; the status line says what to choose.
    ASSERT_EQ(panel.combination()->count(), 1);
    EXPECT_EQ(tool->getPropertyValue<int>("combinazione"), 0);
    EXPECT_EQ(panel.combination()->currentIndex(), 0);
    EXPECT_EQ(panel.kind()->currentText(), "Spinta del terreno");
    checkPicture(shot(shots + "/results-road-opened.png"), before, viewer, "opened");
    {
        QTextDocument status;
        status.setHtml(dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI(MainUI))->getMessageLabel()->text());
        EXPECT_EQ(status.toPlainText(),
                  "Diagrammi: Scegliere nel pannello la combinazione di carico e il tipo di diagramma");
    }
    choose(panel.kind(), "Sollecitazioni");
    choose(panel.component(), "Momento");
    checkPicture(shot(shots + "/results-road-moment.png"), before, viewer, "moment");

    // 6 (moment). "Valori numerici": the title, three decimals, one row per point of the wall's
    // moment diagram less the points that repeat the one before (the rows merged).
    QTest::mouseClick(panel.numericValues(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return numericValuesWindow() != nullptr; }, 3000));
    EXPECT_FALSE(tool->getPropertyValue<bool>("valorinumerici"));
    {
        // The window is named after its table.
        EXPECT_EQ(numericValuesWindow()->windowTitle(), "Momento[*]");
        QTextDocument* document = numericValuesWindow()->getTextEdit()->document();
        EXPECT_TRUE(document->toPlainText().startsWith("Momento"))
            << document->toPlainText().left(80).toStdString();
        const auto tables = tablesOf(document);
        ASSERT_FALSE(tables.empty());
        everyDataCellHasThreeDecimals(tables[0]);
        EXPECT_EQ(cellText(tables[0], 0, 1), "y [m]");
        EXPECT_EQ(cellText(tables[0], 0, 2), "M [Kg*m]");
        const auto& points = calculation->getCalcResults().combinations[0].femResults.moment.points;
        int distinct = 0;
        for (std::size_t i = 0; i < points.size(); ++i)
            distinct += i == 0 || float(points[i].x * 0.001) != float(points[i - 1].x * 0.001) ||
                        float(points[i].y * 0.0001) != float(points[i - 1].y * 0.0001);
        EXPECT_EQ(tables[0]->rows() - 1, distinct);
        EXPECT_GT(distinct, 10);
    }
    numericValuesWindow()->hide();
    settle(200);

    // 4. Shear, horizontal displacements, earth pressure.
    choose(panel.component(), "Taglio");
    checkPicture(shot(shots + "/results-road-shear.png"), before, viewer, "shear");
    choose(panel.kind(), "Spostamenti");
    choose(panel.component(), "Orizzontali");
    checkPicture(shot(shots + "/results-road-displacement.png"), before, viewer, "displacement");
    choose(panel.kind(), "Spinta del terreno");
    checkPicture(shot(shots + "/results-road-earth.png"), before, viewer, "earth pressure");

    // 5. The map with the slice labels.
    choose(panel.kind(), "Mappa dei coefficienti di sicurezza");
    ASSERT_FALSE(panel.labels()->isHidden());
    if (!panel.labels()->isChecked())
        QTest::mouseClick(panel.labels(), Qt::LeftButton);
    EXPECT_TRUE(tool->getPropertyValue<bool>("visualizzaetichetteconci"));
    {
        // The critical circle is large: the view zoomed out over the wall's head to show it whole.
        zoomOut(viewer, 0.0, 5);
        const QImage map = shot(shots + "/results-road-safety-map.png");
        checkLegend(map, viewer);
        int coloured = 0;
        for (int y = 0; y < map.height(); y += 2)
            for (int x = 0; x < map.width(); x += 2)
                coloured += saturated(map.pixel(x, y)) && map.pixel(x, y) != before.pixel(x, y);
        EXPECT_GT(coloured, 500) << "the coloured map";
    }

    // 6 (map). The table of the centres.
    QTest::mouseClick(panel.numericValues(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return numericValuesWindow() != nullptr; }, 3000));
    {
        QTextDocument* document = numericValuesWindow()->getTextEdit()->document();
        const auto tables = tablesOf(document);
        ASSERT_EQ(tables.size(), 1u);
        const QStringList headers = {cellText(tables[0], 0, 1), cellText(tables[0], 0, 2),
                                     cellText(tables[0], 0, 3), cellText(tables[0], 0, 4)};
        EXPECT_EQ(headers, QStringList({"Xc[m]", "Yc[m]", "R[m]", "SF"}));
        EXPECT_FALSE(numericValuesWindow()->windowTitle().contains("Senza nome"));
        EXPECT_TRUE(numericValuesWindow()->windowTitle().startsWith("Coefficienti di sicurezza"))
            << numericValuesWindow()->windowTitle().toStdString();
        everyDataCellHasThreeDecimals(tables[0]);
        EXPECT_EQ(std::size_t(tables[0]->rows() - 1),
                  calculation->getUlsCheckRes().slope.results[0].get_gridPointRes().size());
        numericValuesWindow()->raise();
        shot(shots + "/results-road-numeric.png");
    }
    numericValuesWindow()->hide();

    // 7. "Chiudi": the view and the document as before; "Diagrammi" again restores the map.
    QToolButton* close = panel.close();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Chiudi");
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            iInteractorManager* tools = Sarnet::getInteractorManager();
            return tools->getCount() == 1 &&
                   std::string(tools->getCurrentInteractor()->getClassName()) == "iSelectIA";
        },
        5000));
    settle();
    for (const auto& [mask, on] : masks)
        EXPECT_EQ(viewer->isRendererMaskEnabled(mask), on) << mask;
    EXPECT_EQ(documentObjectCount(), objects);
    EXPECT_EQ(undoCount(), steps);

    panel = startDiagrams(calculation);
    ASSERT_NE(panel.item, nullptr);
    tool = currentTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->getPropertyValue<int>("combinazione"), 0);
    EXPECT_EQ(panel.kind()->currentText(), "Mappa dei coefficienti di sicurezza");
    QTest::mouseClick(panel.close(), Qt::LeftButton);
    settle();
    mKarvoMainUI::prompts() = mKarvoPrompts();
}

using plugin_test::runProgram;

} // namespace

TEST(ResultsRoad, TheCalculatedWallShowsItsDiagramsMapAndTablesAndCloses) {
    runProgram(road);
}
