// The diagrams in the real program: the start-up routine in this process with the real plug-ins
// of <build>/bin/plugins, on an X server of its own with openbox. The cantilever in dry sand,
// computed with its global stability and saved by the engine tests, is opened; its calculation is
// selected, "Diagrammi" starts the diagrams tool and its properties are set through their setters,
// as the option panel sets them. Saves diagrams-moment.png, diagrams-earth-thrust.png and
// diagrams-safety-map.png under <build>/screenshots; each picture has its legend and its diagram
// on the wall. The program lives in <build>/bin beside Vesk.

#include "platform/os/tests/TestPaths.h"
#include "plugins/Virrel/pDiagrammiIA.h"

#include "plugins/tests/ProgramRun.h"
#include "product/app/veskMain.h"

#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "family/ui/mKarvoMainUI.h"
#include "product/model/pCalculationGroup.h"

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osgText/Text>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const char* const MainUI = "dEdivoru";

pCalculationGroup* theCalculation() {
    iNodeLayer* layer = iLayersManager::getLayer("mCalcoliLayer");
    if (!layer)
        return nullptr;
    iClassNameSet classes{"pCalculationGroup"};
    iNodeList nodes;
    layer->getObjectsList(layer->getObjects(), nodes, &classes);
    return nodes.size() == 1 ? dynamic_cast<pCalculationGroup*>(nodes.front().get()) : nullptr;
}

void collectTexts(osg::Node* node, std::vector<std::string>& out) {
    if (!node)
        return;
    if (auto* geode = node->asGeode()) {
        for (unsigned int i = 0; i < geode->getNumDrawables(); ++i)
            if (auto* text = dynamic_cast<osgText::Text*>(geode->getDrawable(i)))
                out.push_back(text->getText().createUTF8EncodedString());
    } else if (auto* group = node->asGroup()) {
        for (unsigned int i = 0; i < group->getNumChildren(); ++i)
            collectTexts(group->getChild(i), out);
    }
}

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 16 && std::abs(qGreen(a) - qGreen(b)) < 16 &&
           std::abs(qBlue(a) - qBlue(b)) < 16;
}

// A colour of the diagrams' range: a strong blue, green or orange, which neither the background,
// the outlines nor the grey wall have.
bool diagramColour(QRgb c) {
    const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
    const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
    return hi - lo > 90;
}

class Pictures {
public:
    explicit Pictures(pDiagrammiIA* tool) : tool(tool), viewer(tool->currentViewer) {}

    // Zooms to the diagrams (the group after the outlines), draws a few frames and grabs the
    // viewer's window.
    QImage frame(osg::Node* zoomTo) {
        viewer->zoomBounds({osg::ref_ptr<osg::Node>(zoomTo)});
        while (viewer->isLookupAnimationRunning())
            viewer->lookupAnimation();
        for (int i = 0; i < 5; ++i) {
            viewer->updateGL();
            QTest::qWait(60);
        }
        QWindow* window = viewer->getGLWindow();
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The whole screen, saved under <build>/screenshots.
    void save(const QString& name) {
        const QString dir = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
        QDir().mkpath(dir);
        EXPECT_TRUE(viewer->screen()->grabWindow(0).save(dir + "/" + name));
    }
    // The window pixel of a world point.
    QPoint pixelOf(const osg::Vec3d& world) {
        osg::Camera* camera = viewer->getCamera();
        const osg::Matrixd m = camera->getViewMatrix() * camera->getProjectionMatrix() *
                               camera->getViewport()->computeWindowMatrix();
        const osg::Vec3d w = world * m;
        return QPoint(int(std::lround(w.x())), int(std::lround(camera->getViewport()->height() - w.y())));
    }
    // The legend bar (at 50 pixels from the right edge, 300 high, centred) is not background.
    void expectLegend(const QImage& image, const std::string& title) {
        ASSERT_TRUE(tool->legendCamera.valid());
        std::vector<std::string> texts;
        collectTexts(tool->legendCamera.get(), texts);
        EXPECT_NE(std::find(texts.begin(), texts.end(), title), texts.end()) << title;
        const QRgb background = image.pixel(8, image.height() - 8);
        int differing = 0;
        for (int y = image.height() / 2 - 100; y <= image.height() / 2 + 100; y += 5)
            for (int x = image.width() - 48; x <= image.width() - 22; x += 2)
                differing += !near(image.pixel(x, y), background);
        EXPECT_GT(differing, 100) << "legend region";
    }
    // Pixels of the diagrams' colours on the horizontal line through the world point, within
    // `reach` metres either side of it.
    int colouredAround(const QImage& image, const osg::Vec3d& world, double reach) {
        const QPoint left = pixelOf(world - osg::Vec3d(reach, 0, 0));
        const QPoint right = pixelOf(world + osg::Vec3d(reach, 0, 0));
        int n = 0;
        for (int x = std::max(0, left.x()); x <= std::min(image.width() - 1, right.x()); ++x)
            if (left.y() >= 0 && left.y() < image.height())
                n += diagramColour(image.pixel(x, left.y()));
        return n;
    }

    pDiagrammiIA* tool;
    iViewer* viewer;
};

void pictures(const QString& folder) {
    // The project the engine tests compute and save.
    const QString project = QDir(folder).filePath("cantilever.vsk");
    QProcess engine;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VESK_DIAGRAMS_PROJECT", project);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    engine.setProcessEnvironment(environment);
    engine.start(QString::fromStdString(vesk_test::binaryPath(VIRREL_ENGINE_TESTS)),
                 {"--gtest_filter=DiagramsProject.*"});
    ASSERT_TRUE(engine.waitForFinished(120000));
    ASSERT_EQ(engine.exitCode(), 0) << engine.readAllStandardOutput().toStdString();
    ASSERT_TRUE(QFileInfo::exists(project));

    auto* karvo = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(karvo, nullptr);
    mKarvoMainUI::prompts().saveChanges = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    mKarvoMainUI::prompts().openFileName = [=](QWidget*, const QString&, const QString&) { return project; };
    karvo->openAction()->trigger();
    QTest::qWait(300);
    mKarvoMainUI::prompts() = mKarvoPrompts();
    pCalculationGroup* calculation = theCalculation();
    ASSERT_NE(calculation, nullptr);
    ASSERT_TRUE(calculation->get_isValid());
    ASSERT_EQ(calculation->getCalcResults().combinations.size(), 1u);
    iNodeLayer* calculations = iLayersManager::getLayer("mCalcoliLayer");
    calculations->clearObjectSelection();
    calculations->addObjectSelection(calculation);
    QTest::qWait(200);

    QAction* diagrams = Sarnet::getAction("Virrel::diagrammi");
    ASSERT_NE(diagrams, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return diagrams->isEnabled(); }, 5000));
    diagrams->trigger();
    QTest::qWait(200);
    iInteractorManager* tools = Sarnet::getInteractorManager();
    // The tool's class lives in the plug-in: checked by its registry name.
    iInteractor* current = tools->getCurrentInteractor();
    ASSERT_NE(current, nullptr);
    ASSERT_STREQ(current->getClassName(), "pDiagrammiIA");
    auto* tool = static_cast<pDiagrammiIA*>(current);
    ASSERT_NE(tool->currentViewer, nullptr);
    // Opened for the first time (no saved panel state): the first combination and the first
    // kind, drawn.
    EXPECT_EQ(tool->get_combinazione(), 0);
    EXPECT_EQ(tool->get_tipodiagramma(), pDiagrammiIA::SpintaTerreno);
    EXPECT_GT(tool->getRedrawCount(), 0);
    Pictures shots(tool);

    // The moment along the wall: the largest values lie at 5.5 to 6.5 m down (the retained soil
    // pushes down to the toe; Blum's point of no shear lies 2 m below the excavation), drawn
    // beside the axis.
    tool->set_combinazione(0);
    tool->set_tipo_diag_pila(pDiagrammiIA::Flessione);
    tool->set_tipodiagramma(pDiagrammiIA::Sollecitazioni);
    ASSERT_GE(tool->overlayGroup->getNumChildren(), 2u);
    QImage image = shots.frame(tool->overlayGroup->getChild(1));
    shots.save("diagrams-moment.png");
    shots.expectLegend(image, "M [Kg*m]");
    const osg::Matrixd wall = tool->overlayGroup->getWorldMatrix();
    EXPECT_GT(shots.colouredAround(image, osg::Vec3d(0, -6.0, 0) * wall, 3.0), 5);
    EXPECT_GT(shots.colouredAround(image, osg::Vec3d(0, -3.0, 0) * wall, 3.0), 5);

    // The earth pressure of the sand from the head down to the toe (two diagrams, above and
    // below the excavation), with their resultants.
    tool->set_tipodiagramma(pDiagrammiIA::SpintaTerreno);
    ASSERT_GE(tool->overlayGroup->getNumChildren(), 3u); // outlines, diagrams, arrow
    image = shots.frame(tool->overlayGroup->getChild(1));
    shots.save("diagrams-earth-thrust.png");
    shots.expectLegend(image, "p [Kg/m]");
    EXPECT_GT(shots.colouredAround(image, osg::Vec3d(0, -3.0, 0) * wall, 3.0), 5);

    // The safety-factor map over the centre grid.
    tool->set_tipodiagramma(pDiagrammiIA::MappaSicurezza);
    ASSERT_EQ(tool->overlayGroup->getNumChildren(), 2u);
    image = shots.frame(tool->overlayGroup->getChild(1));
    shots.save("diagrams-safety-map.png");
    shots.expectLegend(image, "SF");
    // The middle of the grid (origin (-8, 1) from the wall head, 6 × 5 cells of 1 m).
    EXPECT_GT(shots.colouredAround(image, osg::Vec3d(-5.0, 3.5, 0) * wall, 3.0), 5);

    tool->cancel();
    QTest::qWait(200);
    EXPECT_EQ(tools->getCount(), 1); // the program's selection tool alone
}

using plugin_test::runProgram;

} // namespace

TEST(DiagramsScreenshots, MomentEarthThrustAndSafetyMapOfTheCantileverInTheProgram) {
    runProgram(pictures);
}
