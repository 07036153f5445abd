// The line and point tools under the real interactor manager and control bar: points typed into
// the manager's input handler (as if clicked there), the manager's loop between inputs, the
// document and its undo history afterwards, and the panels' state files read back by Python's
// xml.etree. Without a viewer the working plane is the world XY plane; one test puts the tool on
// a viewer whose working plane is turned 90 degrees about X.

#include "framework/cadsupport/tobrek/iArcGroup.h"
#include "framework/cadsupport/tobrek/iCircleGroup.h"
#include "framework/cadsupport/tobrek/iCreateArcIA.h"
#include "framework/cadsupport/tobrek/iCreateCircleIA.h"
#include "framework/cadsupport/tobrek/iCreateLineIA.h"
#include "framework/cadsupport/tobrek/iCreateNGonsIA.h"
#include "framework/cadsupport/tobrek/iCreatePointIA.h"
#include "framework/cadsupport/tobrek/iCreatePolygonIA.h"
#include "framework/cadsupport/tobrek/iCreateRectangleIA.h"
#include "framework/cadsupport/tobrek/iCurveGroup.h"
#include "framework/cadsupport/tobrek/iEllipseGroup.h"
#include "framework/cadsupport/tobrek/iLineGroup.h"
#include "framework/cadsupport/tobrek/iNGonsGroup.h"
#include "framework/cadsupport/tobrek/iPointGroup.h"
#include "framework/cadsupport/tobrek/iPolygonGroup.h"
#include "framework/cadsupport/tobrek/iRectangleGroup.h"
#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/interaction/iInteractorInputHandler.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <set>
#include <sstream>

namespace {

// The typed-input side: each text is a point typed and confirmed, which the manager feeds to
// the current tool as a move, a press and a release at that point.
class tTyped : public iInteractorInputHandler {
public:
    using iInteractorInputHandler::dataAccepted;
};

struct MessageSpy : sigslot::has_slots<> {
    std::vector<std::pair<std::string, int>> messages;
    void message(QString text, iInteractor::MessageType type) {
        messages.push_back({text.toStdString(), int(type)});
    }
};

std::string typed(double x, double y, double z = 0) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << x << " " << y << " " << z;
    return out.str();
}

osg::Vec3d world(iTransformGroup* object, const osg::Vec3f& local) {
    return osg::Vec3d(local) * object->getWorldMatrix();
}

class Tools : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool registered = [] {
            iControlBarManager::registerInteractorItemClass("iCreateLineIA", "iCreateLineIAControlBarItem");
            iControlBarManager::registerInteractorItemClass("iCreatePointIA", "iCreatePointIAControlBarItem");
            iGeometryRendererManager::registerGeometricRenderer("iLineGroup", "iLineGroupRenderer", 1);
            iGeometryRendererManager::registerGeometricRenderer("iPointGroup", "iPointGroupRenderer", 1);
            Kestrum::setClassAlias("iCreateLineIA", "Crea una linea");
            Kestrum::setClassAlias("iCreatePointIA", "Crea un punto");
            iControlBarManager::registerInteractorItemClass("iCreatePolygonIA",
                                                            "iCreatePolygonIAControlBarItem");
            iControlBarManager::registerInteractorItemClass("iCreateCurveIA", "iCreateCurveIAControlBarItem");
            iControlBarManager::registerInteractorItemClass("iCreateArcIA", "iCreateArcIAControlBarItem");
            iGeometryRendererManager::registerGeometricRenderer("iPolygonGroup", "iPolygonGroupRenderer", 1);
            iGeometryRendererManager::registerGeometricRenderer("iCurveGroup", "iCurveGroupRenderer", 1);
            iGeometryRendererManager::registerGeometricRenderer("iArcGroup", "iArcGroupRenderer", 1);
            Kestrum::setClassAlias("iCreatePolygonIA", "Crea una polilinea");
            Kestrum::setClassAlias("iCreateCurveIA", "Crea una curva");
            Kestrum::setClassAlias("iCreateArcIA", "Crea un arco");
            const char* const shapes[][4] = {
                {"iCreateCircleIA", "iCreateCircleIAControlBarItem", "Crea un cerchio", "iCircleGroup"},
                {"iCreateEllipseIA", "iCreateEllipseIAControlBarItem", "Crea un'ellisse", "iEllipseGroup"},
                {"iCreateNGonsIA", "iCreateNGonsIAControlBarItem", "Crea un poligono", "iNGonsGroup"},
                {"iCreateRectangleIA", "iCreateRectangleIAControlBarItem", "Crea un rettangolo",
                 "iRectangleGroup"},
            };
            for (const auto& row : shapes) {
                iControlBarManager::registerInteractorItemClass(row[0], row[1]);
                Kestrum::setClassAlias(row[0], row[2]);
                iGeometryRendererManager::registerGeometricRenderer(
                    row[3], (std::string(row[3]) + "Renderer").c_str(), 1);
            }
            return true;
        }();
        (void)registered;
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        layers = std::make_unique<iLayersManager>();
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        tools = std::make_unique<iInteractorManager>();
        tools->setLayersManager(layers.get());
        tools->setInputHandler(&input);
        tools->sigMessageChanged.connect(&spy, &MessageSpy::message);
        bar = std::make_unique<iControlBarManager>();
        tools->sigInteractorStarted.connect(bar.get(), &iControlBarManager::interactorStarted);
        tools->sigInteractorFinished.connect(bar.get(), &iControlBarManager::interactorFinished);
        bar->resize(1200, 80);
        bar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
        layers->getUndoRedoManager()->flush();
    }
    void TearDown() override {
        bar.reset();
        while (tools->getCount() > 0)
            tools->popInteractor();
        tools.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        layers->freeLayerObjects();
        layers.reset();
        qputenv("HOME", previousHome);
    }

    template <class Tool> Tool* push() {
        auto* tool = new Tool;
        EXPECT_TRUE(tools->pushInteractor(tool, false));
        // What a view does with an idle tool at the first input: start, then the cursor point.
        tool->start();
        tool->move(iIAPoint());
        return tool;
    }
    // One typed point, then the manager's loop (which restarts a continuous tool that ended).
    void type(const std::string& text) {
        input.dataAccepted(text);
        tools->loop();
    }
    void finish(bool accept) {
        if (accept)
            tools->closeCurrentInteractor();
        else
            tools->cancelCurrentInteractor();
        tools->loop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The objects of the class in the document (not in a tool's preview), in order.
    template <class T> std::vector<T*> objects() {
        std::vector<T*> out;
        osg::Group* root = layer->getCurrentRootObject();
        for (unsigned int i = 0; root && i < root->getNumChildren(); ++i)
            if (T* t = dynamic_cast<T*>(root->getChild(i)))
                out.push_back(t);
        return out;
    }
    std::vector<std::string> undoSteps() {
        std::vector<std::string> names;
        for (const auto& step : layers->getUndoRedoManager()->getUndoList())
            names.push_back(step->getName());
        return names;
    }
    static QString statePath(const char* panel, const char* tool) {
        return iApplication::getSettingsDirPath() + "/" + iSettings::fileNameFor(QString(panel) + "_" + tool);
    }
    // The attributes of the state file's root, as Python's xml.etree reads them: "key=value" lines.
    static std::string stateKeys(const QString& file) {
        QProcess python;
        python.start(QString::fromLocal8Bit(qgetenv("VESK_PYTHON")),
                     {"-c",
                      "import sys, xml.etree.ElementTree as E\n"
                      "r = E.parse(sys.argv[1]).getroot()\n"
                      "print(';'.join(k + '=' + r.attrib[k] for k in sorted(r.attrib)))",
                      file});
        EXPECT_TRUE(python.waitForFinished(30000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return QString::fromUtf8(python.readAllStandardOutput()).trimmed().toStdString();
    }

    QTemporaryDir home;
    QByteArray previousHome;
    std::unique_ptr<iLayersManager> layers;
    iGeometricsLayer* layer = nullptr;
    std::unique_ptr<iInteractorManager> tools;
    std::unique_ptr<iControlBarManager> bar;
    tTyped input;
    MessageSpy spy;
};

} // namespace

TEST_F(Tools, LineFromTwoPointsWithOneUndoStep) {
    auto* tool = push<iCreateLineIA>();
    EXPECT_EQ(tool->getNumSteps(), 2);
    EXPECT_TRUE(tool->isContinuos());
    EXPECT_FALSE(tool->isLinked());
    ASSERT_EQ(tool->getSteps().size(), 3u);
    const char* prompts[] = {"Cliccare col pulsante sinistro del mouse per creare il punto iniziale",
                             "Cliccare col pulsante sinistro del mouse per creare il punto finale",
                             "Linea creata"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tool->getSteps()[i].message.toStdString(), prompts[i]);
        EXPECT_EQ(tool->getSteps()[i].type, iInteractor::IaPoint3D);
    }

    type(typed(0, 0));
    ASSERT_NE(tool->getLine(), nullptr);
    EXPECT_TRUE(tool->getILayer()->containsNode(tool->getLine()));
    EXPECT_TRUE(objects<iLineGroup>().empty());
    type(typed(3, 4));
    EXPECT_EQ(tool->getCurrentStep(), 0);
    EXPECT_EQ(tool->getLine(), nullptr);
    EXPECT_EQ(tool->getILayer()->getNumChildren(), 0u);
    const auto lines = objects<iLineGroup>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->get_p1(), osg::Vec3f(0, 0, 0));
    // |(3, 4)| = 5 along the line's own x axis.
    EXPECT_NEAR(lines[0]->get_p2().x(), 5.0, 1e-6);
    EXPECT_EQ(lines[0]->get_p2().y(), 0.f);
    EXPECT_EQ(lines[0]->get_p2().z(), 0.f);
    const osg::Vec3d start = world(lines[0], lines[0]->get_p1());
    const osg::Vec3d end = world(lines[0], lines[0]->get_p2());
    EXPECT_NEAR(start.length(), 0.0, 1e-6);
    EXPECT_NEAR(end.x(), 3.0, 1e-5);
    EXPECT_NEAR(end.y(), 4.0, 1e-5);
    EXPECT_NEAR(end.z(), 0.0, 1e-6);
    EXPECT_EQ(undoSteps(), std::vector<std::string>{"Crea una linea"});
    EXPECT_EQ(spy.messages.back(),
              std::make_pair(
                  std::string("Cliccare col pulsante sinistro del mouse per creare il punto iniziale"), 0));
}

TEST_F(Tools, LineRefusesAnEndOnItsStart) {
    auto* tool = push<iCreateLineIA>();
    type(typed(1, 1));
    spy.messages.clear();
    type(typed(1, 1));
    ASSERT_FALSE(spy.messages.empty());
    EXPECT_EQ(spy.messages.back(),
              std::make_pair(
                  std::string("Impossibile creare la linea, lunghezza inferiore al minimo consentito"), 1));
    EXPECT_EQ(tool->getCurrentStep(), 1);
    EXPECT_TRUE(objects<iLineGroup>().empty());
    type(typed(1, 3));
    const auto lines = objects<iLineGroup>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->get_p2().x(), 2.0, 1e-6);
    const osg::Vec3d start = world(lines[0], lines[0]->get_p1());
    EXPECT_NEAR(start.x(), 1.0, 1e-6);
    EXPECT_NEAR(start.y(), 1.0, 1e-6);
    EXPECT_EQ(undoSteps().size(), 1u);
}

TEST_F(Tools, LinkedLinesChainFromThePreviousEnd) {
    auto* tool = push<iCreateLineIA>();
    tool->setLinked(true);
    type(typed(0, 0)); // a
    type(typed(2, 0)); // b
    // The chained line waits at b with zero length.
    ASSERT_NE(tool->getLine(), nullptr);
    EXPECT_TRUE(tool->isChainPending());
    EXPECT_EQ(tool->getCurrentStep(), 1);
    EXPECT_EQ(tool->getLine()->get_p2(), osg::Vec3f(0, 0, 0));
    type(typed(2, 3)); // c
    auto lines = objects<iLineGroup>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(world(lines[1], lines[1]->get_p1()).x(), 2.0, 1e-6);
    EXPECT_NEAR(world(lines[1], lines[1]->get_p1()).y(), 0.0, 1e-6);
    EXPECT_NEAR(world(lines[1], lines[1]->get_p2()).x(), 2.0, 1e-5);
    EXPECT_NEAR(world(lines[1], lines[1]->get_p2()).y(), 3.0, 1e-5);
    EXPECT_EQ(undoSteps(), (std::vector<std::string>{"Crea una linea", "Crea una linea"}));

    // Switching the link off drops the chained line: the tool waits for a new start point.
    osg::ref_ptr<iLineGroup> chained = tool->getLine();
    ASSERT_TRUE(chained.valid());
    auto* panel = dynamic_cast<iCreateLineIAControlBarItem*>(bar->getCurrentControlItem());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->linkCheckBox()->isChecked());
    panel->linkCheckBox()->click();
    EXPECT_FALSE(tool->isLinked());
    EXPECT_EQ(tool->getCurrentStep(), 0);
    EXPECT_EQ(tool->getLine(), nullptr);
    EXPECT_FALSE(tool->isChainPending());
    EXPECT_EQ(tool->getILayer()->getNumChildren(), 0u);
    // The next point starts a new line, not one from c.
    type(typed(5, 5));
    type(typed(6, 5));
    lines = objects<iLineGroup>();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(world(lines[2], lines[2]->get_p1()).x(), 5.0, 1e-6);
}

TEST_F(Tools, GoingBackAtTheEndPointRemovesThePreview) {
    auto* tool = push<iCreateLineIA>();
    type(typed(1, 0));
    osg::ref_ptr<iLineGroup> preview = tool->getLine();
    ASSERT_TRUE(preview.valid());
    tool->goBack(); // Backspace in the view
    EXPECT_EQ(tool->getCurrentStep(), 0);
    EXPECT_EQ(tool->getLine(), nullptr);
    EXPECT_FALSE(tool->getILayer()->containsNode(preview.get()));
    // After a chained line the next point is a new start; the link stays on.
    tool->setLinked(true);
    type(typed(0, 0));
    type(typed(1, 0));
    ASSERT_TRUE(tool->isChainPending());
    tool->goBack();
    EXPECT_EQ(tool->getILayer()->getNumChildren(), 0u);
    EXPECT_TRUE(tool->isLinked());
    type(typed(4, 4));
    type(typed(4, 6));
    const auto lines = objects<iLineGroup>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(world(lines[1], lines[1]->get_p1()).y(), 4.0, 1e-6);
}

TEST_F(Tools, LinkedWithoutRepeatGoesAwayWithItsPreview) {
    auto* tool = push<iCreateLineIA>();
    tool->setLinked(true);
    tool->setContinuos(false);
    osg::ref_ptr<osg::Group> preview = tool->getILayer();
    type(typed(0, 0));
    input.dataAccepted(typed(1, 1));
    // The commit started a chained line in the preview; the loop removes the tool with it.
    EXPECT_EQ(preview->getNumChildren(), 1u);
    tools->loop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tools->getCount(), 0);
    EXPECT_EQ(preview->getNumChildren(), 0u);
    EXPECT_EQ(objects<iLineGroup>().size(), 1u);
    EXPECT_EQ(undoSteps().size(), 1u);
}

TEST_F(Tools, PointsOnePerClickEachWithItsUndoStep) {
    auto* tool = push<iCreatePointIA>();
    EXPECT_EQ(tool->getNumSteps(), 1);
    ASSERT_EQ(tool->getSteps().size(), 2u);
    EXPECT_EQ(tool->getSteps()[0].message.toStdString(),
              "Cliccare col pulsante sinistro per creare il punto");
    EXPECT_EQ(tool->getSteps()[1].message.toStdString(), "Punto creato");
    ASSERT_NE(tool->getPoint(), nullptr);
    EXPECT_TRUE(tool->getILayer()->containsNode(tool->getPoint()));
    type(typed(2, 3, 0));
    // Restarted by the loop: the next preview point follows at once.
    ASSERT_NE(tool->getPoint(), nullptr);
    type(typed(2, 3, 0));
    const auto points = objects<iPointGroup>();
    ASSERT_EQ(points.size(), 2u);
    for (iPointGroup* point : points)
        EXPECT_EQ(point->getPosition(), osg::Vec3f(2, 3, 0));
    EXPECT_NE(points[0], points[1]);
    EXPECT_EQ(undoSteps(), (std::vector<std::string>{"Crea un punto", "Crea un punto"}));
    // Going back leaves the preview point alone.
    iPointGroup* preview = tool->getPoint();
    tool->goBack();
    EXPECT_EQ(tool->getPoint(), preview);
}

TEST_F(Tools, CancellingThePointToolLeavesTheDocumentAlone) {
    auto* tool = push<iCreatePointIA>();
    auto* panel = dynamic_cast<iCreatePointIAControlBarItem*>(bar->getCurrentControlItem());
    ASSERT_NE(panel, nullptr);
    osg::ref_ptr<osg::Group> preview = tool->getILayer();
    ASSERT_EQ(preview->getNumChildren(), 1u);
    panel->cancelAction()->trigger(); // "Annulla"
    tools->loop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tools->getCount(), 0);
    EXPECT_EQ(preview->getNumChildren(), 0u);
    EXPECT_TRUE(objects<iPointGroup>().empty());
    EXPECT_TRUE(undoSteps().empty());
}

TEST_F(Tools, PanelsKeepRepeatAndLinkBetweenUses) {
    auto* tool = push<iCreateLineIA>();
    auto* panel = dynamic_cast<iCreateLineIAControlBarItem*>(bar->getCurrentControlItem());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->linkCheckBox()->isChecked());
    EXPECT_TRUE(panel->linkCheckBox()->isEnabled());
    panel->linkCheckBox()->click();
    EXPECT_TRUE(tool->isLinked());
    panel->repeatAction()->trigger(); // "Ripeti" off
    EXPECT_FALSE(tool->isContinuos());
    EXPECT_FALSE(panel->linkCheckBox()->isEnabled());
    finish(true);
    ASSERT_EQ(tools->getCount(), 0);
    const QString file = statePath("iCreateLineIAControlBarItem", "iCreateLineIA");
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_TRUE(file.endsWith("iCreateLineIAControlBarItem_iCreateLineIA.xml")) << file.toStdString();
    const std::string keys = stateKeys(file);
    EXPECT_NE(keys.find("aggancia="), std::string::npos) << keys;
    EXPECT_NE(keys.find("ripeti="), std::string::npos) << keys;

    // The next push restores both before the tool starts.
    auto* again = new iCreateLineIA;
    ASSERT_TRUE(again->isContinuos());
    ASSERT_TRUE(tools->pushInteractor(again, false));
    EXPECT_EQ(again->getState(), iInteractor::StateIdle);
    EXPECT_TRUE(again->isLinked());
    EXPECT_FALSE(again->isContinuos());
    finish(false);

    // The point tool's panel keeps "ripeti".
    auto* point = push<iCreatePointIA>();
    auto* pointPanel = dynamic_cast<iCreatePointIAControlBarItem*>(bar->getCurrentControlItem());
    ASSERT_NE(pointPanel, nullptr);
    pointPanel->repeatAction()->trigger();
    EXPECT_FALSE(point->isContinuos());
    // One click places one point and ends the tool.
    type(typed(1, 2));
    tools->loop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tools->getCount(), 0);
    EXPECT_EQ(objects<iPointGroup>().size(), 1u);
    const std::string pointKeys = stateKeys(statePath("iCreatePointIAControlBarItem", "iCreatePointIA"));
    EXPECT_NE(pointKeys.find("ripeti="), std::string::npos) << pointKeys;
    EXPECT_EQ(pointKeys.find("aggancia"), std::string::npos) << pointKeys;
}

// A viewer whose working plane is the front plane (the plan turned 90 degrees about X).
TEST_F(Tools, LineLiesInATurnedWorkingPlane) {
    iViewer viewer;
    viewer.resize(400, 300);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    viewer.init();
    viewer.setViewModel(layer);
    viewer.setLookupSwitchAnimate(false);
    viewer.setViewLookup(iView::Front);
    while (viewer.isLookupAnimationRunning())
        viewer.lookupAnimation();
    iInputPlane* plane = viewer.getIPlane();
    ASSERT_NE(plane, nullptr);
    const osg::Matrixd toWorld = plane->getWorldMatrix();
    // The plane's normal is horizontal: the plane is vertical.
    const osg::Vec3d normal = osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), toWorld);
    ASSERT_NEAR(normal.z(), 0.0, 1e-9);

    tools->setCurrentViewer(&viewer);
    auto* tool = push<iCreateLineIA>();
    ASSERT_EQ(tool->getViewer(), &viewer);
    // A slanted line and one along the plane's y axis (upwards in the front view).
    type(typed(1, 2));
    type(typed(4, 6));
    type(typed(-2, 0));
    type(typed(-2, 3));
    tools->setCurrentViewer(nullptr);
    const auto lines = objects<iLineGroup>();
    ASSERT_EQ(lines.size(), 2u);
    const osg::Vec3d ends[][2] = {{{1, 2, 0}, {4, 6, 0}}, {{-2, 0, 0}, {-2, 3, 0}}};
    const double lengths[] = {5.0, 3.0};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(lines[i]->get_p2().x(), lengths[i], 1e-5);
        // Both ends are where the two plane points lie in the world.
        EXPECT_LT((world(lines[i], lines[i]->get_p1()) - ends[i][0] * toWorld).length(), 1e-5);
        EXPECT_LT((world(lines[i], lines[i]->get_p2()) - ends[i][1] * toWorld).length(), 1e-5);
        // The line's own z axis is the plane's normal: the line lies in the plane.
        const osg::Vec3d z = osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), lines[i]->getWorldMatrix());
        EXPECT_NEAR(z * normal, 1.0, 1e-6);
    }
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// ---- polyline and curve tools -------------------------------------------------------------------

namespace {
std::vector<osg::Vec3f> vertsOf(iPolygonGroup* polygon) {
    return std::vector<osg::Vec3f>(polygon->getVerts()->begin(), polygon->getVerts()->end());
}
bool near(const osg::Vec3f& a, const osg::Vec3f& b, float tolerance = 1e-5f) {
    return (a - b).length() < tolerance;
}
} // namespace

TEST_F(Tools, PolylineThroughThreePointsInTheFrameOfItsFirstEdge) {
    // Counter-clockwise: the normal is the plane's z, the frame the identity at the first point.
    // Clockwise: the normal points down, so the frame turns half a turn about x and the local
    // vertices are the same.
    struct Case {
        double thirdY;
        osg::Vec3f yAxis, zAxis; // the frame's axes in the world
    };
    const Case cases[] = {{5, {0, 1, 0}, {0, 0, 1}}, {-5, {0, -1, 0}, {0, 0, -1}}};
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thirdY);
        auto* tool = push<iCreatePolygonIA>();
        EXPECT_EQ(tool->getNumSteps(), -1);
        EXPECT_TRUE(tool->get_closed());
        EXPECT_FALSE(tool->isContinuos());
        ASSERT_EQ(tool->getSteps().size(), 2u);
        EXPECT_EQ(tool->getSteps()[1].message.toStdString(), "Polilinea creata");
        type(typed(2, 1));
        EXPECT_FALSE(tool->canAccept());
        ASSERT_NE(tool->getPolygon(), nullptr);
        EXPECT_TRUE(tool->getILayer()->containsNode(tool->getPolygon()));
        type(typed(12, 1));
        EXPECT_TRUE(tool->canAccept());
        type(typed(12, 1 + c.thirdY));
        finish(true);
        const auto polygons = objects<iPolygonGroup>();
        ASSERT_EQ(polygons.size(), std::size_t(++made));
        iPolygonGroup* polygon = polygons.back();
        EXPECT_TRUE(polygon->get_closed());
        const auto local = vertsOf(polygon);
        ASSERT_EQ(local.size(), 3u);
        EXPECT_TRUE(near(local[0], {0, 0, 0}));
        EXPECT_TRUE(near(local[1], {10, 0, 0}));
        EXPECT_TRUE(near(local[2], {10, 5, 0})) << local[2].x() << " " << local[2].y() << " " << local[2].z();
        const osg::Matrixd m = polygon->getWorldMatrix();
        EXPECT_TRUE(near(osg::Vec3f(m.getTrans()), {2, 1, 0}));
        EXPECT_TRUE(near(osg::Vec3f(osg::Matrixd::transform3x3(osg::Vec3d(1, 0, 0), m)), {1, 0, 0}));
        EXPECT_TRUE(near(osg::Vec3f(osg::Matrixd::transform3x3(osg::Vec3d(0, 1, 0), m)), c.yAxis));
        EXPECT_TRUE(near(osg::Vec3f(osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), m)), c.zAxis));
        EXPECT_TRUE(near(osg::Vec3f(osg::Vec3d(local[2]) * m), {12, float(1 + c.thirdY), 0}));
        EXPECT_EQ(tools->getCount(), 0);
    }
    EXPECT_EQ(undoSteps(), (std::vector<std::string>{"Crea una polilinea", "Crea una polilinea"}));
}

TEST_F(Tools, PolylineRefusesARepeatedPointAndEscapeLeavesNothing) {
    auto* tool = push<iCreatePolygonIA>();
    type(typed(1, 1));
    spy.messages.clear();
    type(typed(1, 1));
    ASSERT_FALSE(spy.messages.empty());
    EXPECT_EQ(
        spy.messages.back(),
        std::make_pair(std::string("Impossibile aggiungere il vertice, distanza dal precedente inferiore al "
                                   "minimo consentito"),
                       1));
    EXPECT_EQ(tool->getCurrentStep(), 1);
    EXPECT_EQ(tool->getPoints()->size(), 2u);
    type(typed(4, 1));
    type(typed(4, 3));
    EXPECT_EQ(tool->getCurrentStep(), 3);
    // Backspace: one placed point less, the last following the pointer again.
    tool->goBack();
    EXPECT_EQ(tool->getCurrentStep(), 2);
    EXPECT_EQ(tool->getPoints()->size(), 3u);
    // Back to the first point, then to idle: the preview goes.
    tool->goBack();
    EXPECT_EQ(tool->getCurrentStep(), 1);
    EXPECT_TRUE(tool->getILayer()->containsNode(tool->getPolygon()));
    tool->goBack();
    EXPECT_EQ(tool->getCurrentStep(), 0);
    EXPECT_FALSE(tool->getILayer()->containsNode(tool->getPolygon()));
    // The next pointer event starts it afresh.
    type(typed(2, 2));
    type(typed(5, 2));
    EXPECT_EQ(tool->getPoints()->size(), 3u);
    EXPECT_EQ((*tool->getPoints())[0], osg::Vec3f(2, 2, 0));
    finish(false); // Escape
    EXPECT_TRUE(objects<iPolygonGroup>().empty());
    EXPECT_TRUE(undoSteps().empty());
    EXPECT_EQ(tools->getCount(), 0);
}

TEST_F(Tools, AcceptingWithOnePointCommitsNothing) {
    push<iCreatePolygonIA>();
    type(typed(1, 1));
    finish(true);
    EXPECT_TRUE(objects<iPolygonGroup>().empty());
    EXPECT_TRUE(undoSteps().empty());
}

TEST_F(Tools, CurveWithInterpolanteOffAndThePanelKeys) {
    auto* tool = push<iCreateCurveIA>();
    EXPECT_EQ(tool->getSteps()[1].message.toStdString(), "Curva creato");
    auto* panel = dynamic_cast<iCreateCurveIAControlBarItem*>(bar->getCurrentControlItem());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->interpolatedCheckBox()->isChecked());
    EXPECT_TRUE(panel->closedCheckBox()->isChecked());
    type(typed(0, 0));
    type(typed(3, 2));
    auto* curve = dynamic_cast<iCurveGroup*>(tool->getPolygon());
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->get_interpolated());
    // The check boxes act on the preview at once.
    panel->interpolatedCheckBox()->click();
    EXPECT_FALSE(tool->get_interpolated());
    EXPECT_FALSE(curve->get_interpolated());
    panel->closedCheckBox()->click();
    EXPECT_FALSE(curve->get_closed());
    type(typed(6, 0));
    finish(true);
    const auto curves = objects<iCurveGroup>();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_FALSE(curves[0]->get_interpolated());
    EXPECT_FALSE(curves[0]->get_closed());
    EXPECT_EQ(curves[0]->getVerts()->size(), 3u);
    EXPECT_EQ(undoSteps(), std::vector<std::string>{"Crea una curva"});

    const QString file = statePath("iCreateCurveIAControlBarItem", "iCreateCurveIA");
    EXPECT_EQ(stateKeys(file), "closed=false;interpolated=false");

    // The next push restores both.
    auto* again = new iCreateCurveIA;
    ASSERT_TRUE(tools->pushInteractor(again, false));
    EXPECT_FALSE(again->get_interpolated());
    EXPECT_FALSE(again->get_closed());
    finish(false);

    // A state file without the keys: both read false.
    {
        iSettings settings("iCreatePolygonIAControlBarItem_iCreatePolygonIA", iSettings::iOpenWrite);
        settings.write("other", 1);
        ASSERT_TRUE(settings.save());
    }
    auto* polyline = new iCreatePolygonIA;
    ASSERT_TRUE(polyline->get_closed());
    ASSERT_TRUE(tools->pushInteractor(polyline, false));
    EXPECT_FALSE(polyline->get_closed());
    finish(false);
}

// ---- arc tool -----------------------------------------------------------------------------------

namespace {
osg::Vec3f worldCentre(iArcGroup* arc) {
    return osg::Vec3f(arc->getWorldMatrix().getTrans());
}
} // namespace

TEST_F(Tools, ArcByCentreRadiusAndAngle) {
    struct Case {
        double x, y;
        double end;
    };
    const Case cases[] = {{0, 5, 90}, {0, -5, 270}};
    std::size_t made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        auto* tool = push<iCreateArcIA>();
        EXPECT_EQ(tool->get_creationmode(), iCreateArcIA::CSAMode);
        EXPECT_EQ(tool->getSteps()[0].message.toStdString(),
                  "Cliccare col pulsante sinistro per selezionare la posizione del centro");
        type(typed(0, 0));
        ASSERT_NE(tool->getArc(), nullptr);
        spy.messages.clear();
        type(typed(0, 0)); // the radius on the centre
        ASSERT_FALSE(spy.messages.empty());
        EXPECT_EQ(
            spy.messages.back(),
            std::make_pair(
                std::string("Impossibile definire il raggio. Lunghezza inferiore al minimo consentito"), 1));
        EXPECT_EQ(tool->getCurrentStep(), 1);
        type(typed(5, 0));
        type(typed(c.x, c.y));
        const auto arcs = objects<iArcGroup>();
        ASSERT_EQ(arcs.size(), ++made);
        EXPECT_NEAR(arcs.back()->get_radius(), 5.0, 1e-6);
        EXPECT_EQ(arcs.back()->get_startangle(), 0.0);
        EXPECT_NEAR(arcs.back()->get_endangle(), c.end, 1e-4);
        EXPECT_TRUE(near(worldCentre(arcs.back()), {0, 0, 0}));
        finish(false);
    }
    EXPECT_EQ(undoSteps(), (std::vector<std::string>{"Crea un arco", "Crea un arco"}));
}

// Chord from A(-1, 0) to B(1, 0), the tangent at B along (1, 1): the tangent-chord angle is
// theta = 45 degrees, so R = |AB| / (2 sin theta) = 2 / sqrt(2) = sqrt(2); the centre lies on
// the normal to the tangent at B, on the side of A: B + sqrt(2) (-1, 1) / sqrt(2) = (0, 1). The
// arc spans 2 (180 - 45) = 270 degrees about its frame (x along the chord): -45 to 225, stored
// 315 and 225. Mirrored, the tangent (1, -1) gives the centre (0, -1) and 135 to 405 (45).
TEST_F(Tools, ArcByChordAndTangent) {
    struct Case {
        double cursorY;
        osg::Vec3f centre;
        double start, end;
    };
    const Case cases[] = {{1, {0, 1, 0}, 315, 225}, {-1, {0, -1, 0}, 135, 45}};
    std::size_t made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursorY);
        auto* tool = push<iCreateArcIA>();
        tool->set_creationmode(iCreateArcIA::SETMode);
        type(typed(-1, 0));
        EXPECT_FALSE(tool->getArc()->get_visible());
        type(typed(1, 0));
        EXPECT_TRUE(tool->getArc()->get_visible());
        type(typed(2, c.cursorY));
        const auto arcs = objects<iArcGroup>();
        ASSERT_EQ(arcs.size(), ++made);
        iArcGroup* arc = arcs.back();
        EXPECT_NEAR(arc->get_radius(), std::sqrt(2.0), 1e-6);
        EXPECT_TRUE(near(worldCentre(arc), c.centre)) << worldCentre(arc).x() << " " << worldCentre(arc).y();
        EXPECT_NEAR(arc->get_startangle(), c.start, 1e-3);
        EXPECT_NEAR(arc->get_endangle(), c.end, 1e-3);
        // The arc's ends are the chord's ends.
        osg::ref_ptr<iArcGroupHandler> handler = new iArcGroupHandler;
        osg::ref_ptr<osg::Vec3Array> ends = new osg::Vec3Array;
        ASSERT_TRUE(handler->getHandles(arc, *ends));
        const osg::Vec3f a(osg::Vec3d((*ends)[0]) * arc->getWorldMatrix());
        const osg::Vec3f b(osg::Vec3d((*ends)[1]) * arc->getWorldMatrix());
        EXPECT_TRUE(near(a, {-1, 0, 0}) || near(a, {1, 0, 0}));
        EXPECT_TRUE(near(b, {-1, 0, 0}) || near(b, {1, 0, 0}));
        EXPECT_FALSE(near(a, b));
        finish(false);
    }
}

TEST_F(Tools, ArcByChordAndTangentRefusals) {
    auto* tool = push<iCreateArcIA>();
    tool->set_creationmode(iCreateArcIA::SETMode);
    type(typed(-1, 0));
    spy.messages.clear();
    type(typed(-1 + 5e-6, 0));
    ASSERT_FALSE(spy.messages.empty());
    EXPECT_EQ(spy.messages.back(),
              std::make_pair(std::string("Lunghezza della corda inferiore al minimo consentito"), 1));
    EXPECT_EQ(tool->getCurrentStep(), 1);
    type(typed(1, 0));
    // The angle APB seen from P = (0, h) on the chord's bisector is 2 atan(1 / h).
    const std::string tooFlat =
        "Impossibile creare l'arco: lunghezza del raggio superiore al massimo consentito";
    const std::string onAnEnd = "Impossibile creare l'arco, impossibile determinare il raggio";
    const struct {
        std::string point;
        std::string message;
    } refused[] = {
        {typed(3, 0), tooFlat},                              // on the line AB
        {typed(0, 1 / std::tan(0.2 * M_PI / 180)), tooFlat}, // 0.4 degrees from parallel
        {typed(-1, 0), onAnEnd},                             // on A
        {typed(1, 0), onAnEnd},                              // on B
    };
    for (const auto& r : refused) {
        spy.messages.clear();
        type(r.point);
        ASSERT_FALSE(spy.messages.empty()) << r.point;
        EXPECT_EQ(spy.messages.back(), std::make_pair(r.message, 1)) << r.point;
        EXPECT_EQ(tool->getCurrentStep(), 2) << r.point;
    }
    EXPECT_TRUE(objects<iArcGroup>().empty());
    // 0.6 degrees from parallel is accepted. The tangent at B points to P = (0, h): with
    // theta its angle to the chord, sin theta = h / |P - B| and R = |AB| / (2 sin theta).
    const double h = 1 / std::tan(0.3 * M_PI / 180);
    type(typed(0, h));
    ASSERT_EQ(objects<iArcGroup>().size(), 1u);
    EXPECT_NEAR(objects<iArcGroup>()[0]->get_radius(), std::sqrt(1 + h * h) / h, 1e-5);
}

TEST_F(Tools, ArcPanelChoosesTheModeOnlyBeforeTheFirstPointAndKeepsIt) {
    auto* tool = push<iCreateArcIA>();
    auto* panel = dynamic_cast<iCreateArcIAControlBarItem*>(bar->getCurrentControlItem());
    ASSERT_NE(panel, nullptr);
    QComboBox* combo = panel->modeComboBox();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0).toStdString(), "Centro - Inizio - Angolo");
    EXPECT_EQ(combo->itemText(1).toStdString(), "Inizio - Fine - Tangente");
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(combo->isEnabled());
    combo->setCurrentIndex(1);
    EXPECT_EQ(tool->get_creationmode(), iCreateArcIA::SETMode);
    type(typed(0, 0));
    EXPECT_FALSE(combo->isEnabled());
    tool->goBack();
    EXPECT_EQ(tool->getCurrentStep(), 0);
    EXPECT_TRUE(combo->isEnabled());
    // The tool's own change shows in the combo box.
    tool->set_creationmode(iCreateArcIA::CSAMode);
    EXPECT_EQ(combo->currentIndex(), 0);
    tool->set_creationmode(iCreateArcIA::SETMode);
    panel->repeatAction()->trigger(); // "Ripeti" on
    finish(false);

    const std::string keys = stateKeys(statePath("iCreateArcIAControlBarItem", "iCreateArcIA"));
    EXPECT_EQ(keys, "mode=1;ripeti=true");
    auto* again = new iCreateArcIA;
    ASSERT_EQ(again->get_creationmode(), iCreateArcIA::CSAMode);
    ASSERT_TRUE(tools->pushInteractor(again, false));
    EXPECT_EQ(again->getState(), iInteractor::StateIdle);
    EXPECT_EQ(again->get_creationmode(), iCreateArcIA::SETMode);
    EXPECT_TRUE(again->isContinuos());
    again->start();
    EXPECT_EQ(again->getSteps()[0].message.toStdString(),
              "Cliccare col pulsante sinistro per selezionare il primo punto");
    finish(false);
}

// On the front plane (the plan turned 90 degrees about X) the arc by chord and tangent and the
// polyline lie in that plane, with their points where the plane's points are in the world.
TEST_F(Tools, ArcAndPolylineLieInATurnedWorkingPlane) {
    iViewer viewer;
    viewer.resize(400, 300);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    viewer.init();
    viewer.setViewModel(layer);
    viewer.setLookupSwitchAnimate(false);
    viewer.setViewLookup(iView::Front);
    while (viewer.isLookupAnimationRunning())
        viewer.lookupAnimation();
    const osg::Matrixd toWorld = viewer.getIPlane()->getWorldMatrix();
    const osg::Vec3d normal = osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), toWorld);
    ASSERT_NEAR(normal.z(), 0.0, 1e-9);
    tools->setCurrentViewer(&viewer);

    auto* arcTool = push<iCreateArcIA>();
    arcTool->set_creationmode(iCreateArcIA::SETMode);
    type(typed(-1, 0));
    type(typed(1, 0));
    type(typed(2, 1));
    auto* polyline = push<iCreatePolygonIA>();
    (void)polyline;
    type(typed(0, 0));
    type(typed(10, 0));
    type(typed(10, 5));
    finish(true);
    tools->setCurrentViewer(nullptr);

    const auto arcs = objects<iArcGroup>();
    ASSERT_EQ(arcs.size(), 1u);
    // The centre (0, 1) of the plane, and the arc's own z axis along the plane's normal.
    EXPECT_LT((osg::Vec3d(arcs[0]->getWorldMatrix().getTrans()) - osg::Vec3d(0, 1, 0) * toWorld).length(),
              1e-5);
    EXPECT_NEAR(osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), arcs[0]->getWorldMatrix()) * normal, 1.0,
                1e-6);
    osg::ref_ptr<iArcGroupHandler> handler = new iArcGroupHandler;
    osg::ref_ptr<osg::Vec3Array> ends = new osg::Vec3Array;
    ASSERT_TRUE(handler->getHandles(arcs[0], *ends));
    for (const osg::Vec3f& end : *ends) {
        const osg::Vec3d w = osg::Vec3d(end) * arcs[0]->getWorldMatrix();
        const bool onA = (w - osg::Vec3d(-1, 0, 0) * toWorld).length() < 1e-5;
        const bool onB = (w - osg::Vec3d(1, 0, 0) * toWorld).length() < 1e-5;
        EXPECT_TRUE(onA || onB);
    }

    std::vector<iPolygonGroup*> polylines = objects<iPolygonGroup>();
    ASSERT_EQ(polylines.size(), 1u);
    const osg::Vec3d corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}};
    for (int i = 0; i < 3; ++i) {
        const osg::Vec3d w = osg::Vec3d((*polylines[0]->getVerts())[i]) * polylines[0]->getWorldMatrix();
        EXPECT_LT((w - corners[i] * toWorld).length(), 1e-5) << i;
    }
}

TEST_F(Tools, ArcEdgeCasesOfBothModes) {
    // Centre, radius, angle: a third point within 0.01 degrees of the plane's x gives a full turn.
    auto* tool = push<iCreateArcIA>();
    type(typed(0, 0));
    type(typed(5, 0));
    type(typed(5, 5 * std::tan(0.005 * M_PI / 180)));
    auto arcs = objects<iArcGroup>();
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0]->get_endangle(), 360.0);
    finish(false);

    // Chord and tangent: stepping back from step 2 resets the angles and shows the chord again.
    tool = push<iCreateArcIA>();
    tool->set_creationmode(iCreateArcIA::SETMode);
    type(typed(-1, 0));
    EXPECT_TRUE(iNodeGroup::isNodeFlagSet(tool->getChordLine(), 0));
    type(typed(1, 0));
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(tool->getChordLine(), 0));
    // The cursor at (2, 1): the preview arc of 270 degrees (stored 315 to 225).
    const osg::Vec3f cursor(2, 1, 0);
    tool->move(iIAPoint(osg::Vec3f(), osg::Vec3f(), cursor, cursor));
    ASSERT_NE(tool->getArc(), nullptr);
    EXPECT_NEAR(tool->getArc()->get_startangle(), 315.0, 1e-3);
    EXPECT_TRUE(tool->getArc()->get_visible());
    tool->goBack();
    EXPECT_EQ(tool->getCurrentStep(), 1);
    EXPECT_EQ(tool->getArc()->get_startangle(), 0.0);
    EXPECT_EQ(tool->getArc()->get_endangle(), 360.0);
    EXPECT_TRUE(iNodeGroup::isNodeFlagSet(tool->getChordLine(), 0));
    EXPECT_FALSE(tool->getArc()->get_visible());
    // Back to step 0: the arc leaves the preview.
    osg::ref_ptr<iArcGroup> arc = tool->getArc();
    tool->goBack();
    EXPECT_FALSE(tool->getILayer()->containsNode(arc.get()));
    finish(false);
    EXPECT_EQ(objects<iArcGroup>().size(), 1u);
}

// The frame of two points whose first edge runs along the plane's normal: no Newell normal, so
// the rotation of -90 degrees about Y at the first point (local x goes to the plane's z).
TEST(PolygonFrame, AFirstEdgeAlongTheNormalTurnsAboutY) {
    osg::ref_ptr<osg::Vec3Array> points = new osg::Vec3Array;
    points->push_back(osg::Vec3f(1, 2, 0));
    points->push_back(osg::Vec3f(1, 2, 5));
    const osg::Matrixd frame = iCreatePolygonBaseIA::polygonFrame(*points);
    const osg::Vec3d x = osg::Matrixd::transform3x3(osg::Vec3d(1, 0, 0), frame);
    EXPECT_NEAR(x.z(), 1.0, 1e-9);
    EXPECT_NEAR((frame.getTrans() - osg::Vec3d(1, 2, 0)).length(), 0.0, 1e-9);
    EXPECT_NEAR((osg::Vec3d(5, 0, 0) * frame - osg::Vec3d(1, 2, 5)).length(), 0.0, 1e-6);
    // Coincident points: the translation alone.
    (*points)[1] = (*points)[0];
    EXPECT_EQ(iCreatePolygonBaseIA::polygonFrame(*points), osg::Matrixd::translate(1, 2, 0));
}

// ---- circle, ellipse, regular-polygon and rectangle tools ----------------------------------------

namespace {
osg::Vec3f shapeWorldOrigin(iTransformGroup* object) {
    return osg::Vec3f(object->getWorldMatrix().getTrans());
}
// A cursor point at `at` in working-plane and world coordinates (the plan).
iIAPoint cursorAt(const osg::Vec3f& p) {
    return iIAPoint(osg::Vec3f(), osg::Vec3f(), p, p);
}
std::vector<std::string> stepMessages(iInteractor* tool) {
    std::vector<std::string> out;
    for (const auto& step : tool->getSteps())
        out.push_back(step.message.toStdString());
    return out;
}
} // namespace

TEST_F(Tools, CircleByCentreAndAPointOfItsCircumference) {
    auto* tool = push<iCreateCircleIA>();
    EXPECT_EQ(tool->getNumSteps(), 2);
    EXPECT_FALSE(tool->isContinuos());
    EXPECT_EQ(stepMessages(tool),
              (std::vector<std::string>{
                  "Cliccare col pulsante sinistro per selezionare la posizione del centro",
                  "Cliccare col pulsante sinistro per definire il raggio", "Cerchio creato"}));
    EXPECT_NE(dynamic_cast<iCreateCircleIAControlBarItem*>(bar->getCurrentControlItem()), nullptr);
    type(typed(1, 2));
    ASSERT_NE(tool->getCircle(), nullptr);
    EXPECT_TRUE(tool->getILayer()->containsNode(tool->getCircle()));
    EXPECT_EQ(tool->getCircle()->get_radius(), 0.0);
    // The preview follows the cursor: |(4, 6) - (1, 2)| = 5.
    tool->move(cursorAt(osg::Vec3f(1, 5, 0)));
    EXPECT_NEAR(tool->getCircle()->get_radius(), 3.0, 1e-6);
    osg::ref_ptr<osg::Group> preview = tool->getILayer();
    input.dataAccepted(typed(4, 6));
    EXPECT_EQ(preview->getNumChildren(), 0u);
    tools->loop();
    EXPECT_EQ(tools->getCount(), 0); // repeat off: one circle and the tool is gone
    const auto circles = objects<iCircleGroup>();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0]->get_radius(), 5.0, 1e-6);
    EXPECT_TRUE(near(shapeWorldOrigin(circles[0]), {1, 2, 0}));
    EXPECT_EQ(undoSteps(), std::vector<std::string>{"Crea un cerchio"});
}

// The ellipse's frame is a translation: its first semi-axis lies along the plane's x axis
// whatever the direction of the second click, which gives only the length; the third click's
// distance from that axis is the second semi-axis.
TEST_F(Tools, EllipseByCentreAndTwoSemiAxes) {
    auto* tool = push<iCreateEllipseIA>();
    EXPECT_EQ(tool->getNumSteps(), 3);
    EXPECT_FALSE(tool->isContinuos());
    EXPECT_EQ(stepMessages(tool),
              (std::vector<std::string>{
                  "Cliccare col pulsante sinistro per selezionare la posizione del centro",
                  "Cliccare col pulsante sinistro per definire il primo semiasse",
                  "Cliccare col pulsante sinistro per definire il secondo semiasse", "Ellisse creata"}));
    type(typed(1, 1));
    ASSERT_NE(tool->getEllipse(), nullptr);
    // Step 1: a = the distance, b = a / 2.
    tool->move(cursorAt(osg::Vec3f(1, 5, 0)));
    EXPECT_NEAR(tool->getEllipse()->get_semiaxis1(), 4.0, 1e-6);
    EXPECT_NEAR(tool->getEllipse()->get_semiaxis2(), 2.0, 1e-6);
    type(typed(1, 4)); // on the plane's y axis through the centre: a = 3, still along x
    EXPECT_NEAR(tool->getEllipse()->get_semiaxis1(), 3.0, 1e-6);
    // Step 2: b = |q.y| in the ellipse's frame, q = (7, -1) - (1, 1) = (6, -2).
    tool->move(cursorAt(osg::Vec3f(7, -1, 0)));
    EXPECT_NEAR(tool->getEllipse()->get_semiaxis1(), 3.0, 1e-6);
    EXPECT_NEAR(tool->getEllipse()->get_semiaxis2(), 2.0, 1e-6);
    type(typed(-2, 1.5));
    const auto ellipses = objects<iEllipseGroup>();
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_NEAR(ellipses[0]->get_semiaxis1(), 3.0, 1e-6);
    EXPECT_NEAR(ellipses[0]->get_semiaxis2(), 0.5, 1e-6);
    EXPECT_TRUE(near(shapeWorldOrigin(ellipses[0]), {1, 1, 0}));
    const osg::Vec3d x = osg::Matrixd::transform3x3(osg::Vec3d(1, 0, 0), ellipses[0]->getWorldMatrix());
    EXPECT_NEAR(x.x(), 1.0, 1e-9);
    EXPECT_EQ(undoSteps(), std::vector<std::string>{"Crea un'ellisse"});
    EXPECT_EQ(tools->getCount(), 0);
}

TEST_F(Tools, RegularPolygonFollowsTheSpinBoxUntilItIsCommitted) {
    auto* tool = push<iCreateNGonsIA>();
    EXPECT_EQ(tool->getNumSteps(), 2);
    EXPECT_FALSE(tool->isContinuos());
    EXPECT_EQ(tool->get_nsegs(), 5);
    EXPECT_EQ(stepMessages(tool),
              (std::vector<std::string>{
                  "Cliccare col pulsante sinistro per selezionare la posizione del centro",
                  "Cliccare col pulsante sinistro per definire il raggio", "Poligono creato"}));
    auto* panel = dynamic_cast<iCreateNGonsIAControlBarItem*>(bar->getCurrentControlItem());
    ASSERT_NE(panel, nullptr);
    QSpinBox* sides = panel->sidesSpinBox();
    EXPECT_EQ(sides->value(), 5);
    EXPECT_EQ(sides->minimum(), 3);
    EXPECT_EQ(sides->maximum(), 99);
    EXPECT_EQ(sides->toolTip(), "Imposta il numero di lati del poligono");
    // The spin box keeps to 3..99: typing past either end gives the end.
    sides->setValue(1);
    EXPECT_EQ(tool->get_nsegs(), 3);
    sides->setValue(500);
    EXPECT_EQ(tool->get_nsegs(), 99);
    sides->setValue(5);

    type(typed(0, 0));
    iNGonsGroup* preview = tool->getPolygon();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->get_nsegs(), 5);
    EXPECT_EQ(preview->get_radius(), 0.0);
    // Live: the spin box changes the preview's sides at once.
    sides->setValue(8);
    EXPECT_EQ(preview->get_nsegs(), 8);
    sides->setValue(5);
    EXPECT_EQ(preview->get_nsegs(), 5);
    type(typed(3, 4));
    const auto polygons = objects<iNGonsGroup>();
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_NEAR(polygons[0]->get_radius(), 5.0, 1e-6);
    EXPECT_EQ(polygons[0]->get_nsegs(), 5);
    EXPECT_TRUE(near(shapeWorldOrigin(polygons[0]), {0, 0, 0}));
    EXPECT_EQ(undoSteps(), std::vector<std::string>{"Crea un poligono"});
}

TEST_F(Tools, RegularPolygonNoLongerFollowsAfterTheCommitAndMissingSidesGiveThree) {
    auto* tool = push<iCreateNGonsIA>();
    tool->setContinuos(true);
    auto* panel = dynamic_cast<iCreateNGonsIAControlBarItem*>(bar->getCurrentControlItem());
    ASSERT_NE(panel, nullptr);
    // A radius with a z offset from a snap: the full 3D distance, |(2, 3, 6)| = 7.
    type(typed(1, 1, 0));
    type(typed(3, 4, 6));
    auto polygons = objects<iNGonsGroup>();
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_NEAR(polygons[0]->get_radius(), 7.0, 1e-5);
    panel->sidesSpinBox()->setValue(6);
    EXPECT_EQ(polygons[0]->get_nsegs(), 5);
    // The next polygon takes the new count.
    type(typed(10, 0));
    type(typed(12, 0));
    polygons = objects<iNGonsGroup>();
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[1]->get_nsegs(), 6);
    EXPECT_EQ(polygons[0]->get_nsegs(), 5);
    finish(true);
    const QString file = statePath("iCreateNGonsIAControlBarItem", "iCreateNGonsIA");
    const std::string keys = stateKeys(file);
    EXPECT_NE(keys.find("nsegs=6"), std::string::npos) << keys;
    EXPECT_NE(keys.find("ripeti="), std::string::npos) << keys;

    // The count set last is offered again.
    auto* again = new iCreateNGonsIA;
    ASSERT_TRUE(tools->pushInteractor(again, false));
    EXPECT_EQ(again->get_nsegs(), 6);
    EXPECT_TRUE(again->isContinuos());
    finish(false);

    // A state file without "nsegs": 0 for the tool, raised to 3 by the spin box.
    {
        iSettings settings(QString("iCreateNGonsIAControlBarItem_iCreateNGonsIA"), iSettings::iOpenWrite);
        ASSERT_TRUE(settings.isOpen());
        settings.write("ripeti", false);
    }
    ASSERT_EQ(stateKeys(file).find("nsegs"), std::string::npos);
    auto* third = new iCreateNGonsIA;
    ASSERT_TRUE(tools->pushInteractor(third, false));
    EXPECT_EQ(third->get_nsegs(), 3);
    auto* thirdPanel = dynamic_cast<iCreateNGonsIAControlBarItem*>(bar->getCurrentControlItem());
    ASSERT_NE(thirdPanel, nullptr);
    EXPECT_EQ(thirdPanel->sidesSpinBox()->value(), 3);
    // The same when the spin box shows 3 already: the tool does not keep a count below 3.
    third->set_nsegs(0);
    EXPECT_EQ(third->get_nsegs(), 3);
    finish(false);
}

TEST_F(Tools, RectangleSpansItsTwoCorners) {
    struct Case {
        osg::Vec3f first, second;
        osg::Vec3f origin;
        double base, height;
    };
    const Case cases[] = {
        {{2, 3, 0}, {5, 7, 0}, {2, 3, 0}, 3, 4},
        // The second corner below and to the left: the origin at the smaller x and y.
        {{2, 3, 0}, {0, 1, 0}, {0, 1, 0}, 2, 2},
        {{2, 3, 0}, {4, 1, 0}, {2, 1, 0}, 2, 2},
        // A first corner with a z offset from a snap: parallel to the plane at that height.
        {{1, 1, 0.5f}, {3, 2, 0.9f}, {1, 1, 0.5f}, 2, 1},
        // On the first: base and height 0.
        {{6, 6, 0}, {6, 6, 0}, {6, 6, 0}, 0, 0},
    };
    std::size_t made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.second.x() << ", " << c.second.y());
        auto* tool = push<iCreateRectangleIA>();
        EXPECT_FALSE(tool->isContinuos());
        EXPECT_EQ(stepMessages(tool),
                  (std::vector<std::string>{"Cliccare col pulsante sinistro per definire l'origine",
                                            "Cliccare col pulsante sinistro per definire il secondo punto",
                                            "Rettangolo creato"}));
        type(typed(c.first.x(), c.first.y(), c.first.z()));
        ASSERT_NE(tool->getRectangle(), nullptr);
        EXPECT_EQ(tool->getRectangle()->get_base(), 0.0);
        // The preview follows the same rule as the commit.
        tool->move(cursorAt(c.second));
        EXPECT_TRUE(near(tool->getRectangle()->get_position(), c.origin));
        type(typed(c.second.x(), c.second.y(), c.second.z()));
        const auto rectangles = objects<iRectangleGroup>();
        ASSERT_EQ(rectangles.size(), ++made);
        iRectangleGroup* r = rectangles.back();
        EXPECT_NEAR(r->get_base(), c.base, 1e-6);
        EXPECT_NEAR(r->get_height(), c.height, 1e-6);
        EXPECT_TRUE(near(shapeWorldOrigin(r), c.origin));
        const osg::Vec3d z = osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), r->getWorldMatrix());
        EXPECT_NEAR(z.z(), 1.0, 1e-9);
        // Both clicks are corners of the drawn rectangle.
        const osg::Vec3f far = c.origin + osg::Vec3f(float(c.base), float(c.height), 0);
        for (const osg::Vec3f& click : {c.first, c.second}) {
            EXPECT_TRUE(std::fabs(click.x() - c.origin.x()) < 1e-5f ||
                        std::fabs(click.x() - far.x()) < 1e-5f);
            EXPECT_TRUE(std::fabs(click.y() - c.origin.y()) < 1e-5f ||
                        std::fabs(click.y() - far.y()) < 1e-5f);
        }
        tools->loop();
        EXPECT_EQ(tools->getCount(), 0);
    }
    EXPECT_EQ(undoSteps(), std::vector<std::string>(std::size(cases), "Crea un rettangolo"));
}

// With "Ripeti" on every tool waits for a new first point after a commit, without a preview;
// Backspace at the second step removes the preview; Escape at the second step commits nothing.
TEST_F(Tools, ShapeToolsRepeatGoBackAndCancel) {
    struct Row {
        const char* name;
        std::function<iInteractor*()> make;
        std::function<osg::Node*(iInteractor*)> preview;
        int clicks;
        std::function<std::size_t()> count;
    };
    const Row rows[] = {
        {"circle", [this] { return push<iCreateCircleIA>(); },
         [](iInteractor* t) -> osg::Node* { return static_cast<iCreateCircleIA*>(t)->getCircle(); }, 2,
         [this] { return objects<iCircleGroup>().size(); }},
        {"ellipse", [this] { return push<iCreateEllipseIA>(); },
         [](iInteractor* t) -> osg::Node* { return static_cast<iCreateEllipseIA*>(t)->getEllipse(); }, 3,
         [this] { return objects<iEllipseGroup>().size(); }},
        {"polygon", [this] { return push<iCreateNGonsIA>(); },
         [](iInteractor* t) -> osg::Node* { return static_cast<iCreateNGonsIA*>(t)->getPolygon(); }, 2,
         [this] { return objects<iNGonsGroup>().size(); }},
        {"rectangle", [this] { return push<iCreateRectangleIA>(); },
         [](iInteractor* t) -> osg::Node* { return static_cast<iCreateRectangleIA*>(t)->getRectangle(); }, 2,
         [this] { return objects<iRectangleGroup>().size(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        layers->getUndoRedoManager()->flush();
        iInteractor* tool = row.make();
        auto* panel = dynamic_cast<iContControlBarItem*>(bar->getCurrentControlItem());
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->repeatAction()->isChecked());
        panel->repeatAction()->trigger(); // "Ripeti" on
        ASSERT_TRUE(tool->isContinuos());
        for (int i = 0; i < row.clicks; ++i)
            type(typed(1 + i, 2 + 2 * i));
        EXPECT_EQ(row.count(), 1u);
        ASSERT_EQ(tools->getCount(), 1);
        EXPECT_EQ(tool->getCurrentStep(), 0);
        EXPECT_EQ(tool->getILayer()->getNumChildren(), 0u);
        EXPECT_EQ(row.preview(tool), nullptr);

        // Backspace after the first click: the preview goes, the next click is a new first point.
        type(typed(5, 5));
        osg::ref_ptr<osg::Node> first = row.preview(tool);
        ASSERT_TRUE(first.valid());
        tool->goBack();
        EXPECT_EQ(tool->getCurrentStep(), 0);
        EXPECT_FALSE(tool->getILayer()->containsNode(first.get()));
        tool->start();
        type(typed(7, 7));
        ASSERT_NE(row.preview(tool), nullptr);
        EXPECT_NE(row.preview(tool), first.get());
        EXPECT_TRUE(near(osg::Vec3f(static_cast<iTransformGroup*>(row.preview(tool))->getMatrix().getTrans()),
                         {7, 7, 0}));

        // Escape now: nothing more in the document, no undo step.
        osg::ref_ptr<osg::Group> preview = tool->getILayer();
        finish(false);
        EXPECT_EQ(tools->getCount(), 0);
        EXPECT_EQ(preview->getNumChildren(), 0u);
        EXPECT_EQ(row.count(), 1u);
        EXPECT_EQ(undoSteps().size(), 1u);
    }
}
