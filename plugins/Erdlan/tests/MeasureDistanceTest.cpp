// The distance measurement under the real interactor manager, with points typed into the
// manager's input handler and pointer motions sent to the tool: the live text and the final
// message, the shared preview, Escape, and the tool it runs over.

#include "plugins/Erdlan/iMeasureDistanceIA.h"

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/entities/iBaseQuote.h"
#include "framework/scene/interaction/iInteractorInputHandler.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <gtest/gtest.h>

#include <osg/Geometry>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <sstream>

namespace {

// The using-declaration makes dataAccepted public, so that type() can feed in text as if the user
// had entered it.
class eTyped : public iInteractorInputHandler {
public:
    using iInteractorInputHandler::dataAccepted;
};

// Keeps the messages in order of arrival: back() is the newest, front() the first since the last
// clear(). The has_slots base is what sigslot needs to connect a member function.
struct eMessages : sigslot::has_slots<> {
    std::vector<std::string> texts;
    void message(QString text, iInteractor::MessageType) { texts.push_back(text.toStdString()); }
};

// A two-point tool standing for a drawing tool in progress.
class eTwoPointIA : public iInteractor {
    KESTRUM_DECLARE(eTwoPointIA, iInteractor, 1)

public:
    // Two steps take points; the third text, "fatto", is the message shown on completion.
    eTwoPointIA() {
        setNumSteps(2);
        addStep("primo");
        addStep("secondo");
        addStep("fatto");
    }
};

} // namespace

KESTRUM_REGISTER(eTwoPointIA)

namespace {

// The last two triples are equal, so a test need not distinguish between the coordinate systems of
// a point.
iIAPoint at(float x, float y, float z) {
    return iIAPoint({0, 0, 0}, {0, 0, 0}, {x, y, z}, {x, y, z});
}

class MeasureDistance : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        // Set before the managers are made, so that whatever they look up through HOME falls into
        // the temporary directory.
        qputenv("HOME", QFile::encodeName(home.path()));
        layers = std::make_unique<iLayersManager>();
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        tools = std::make_unique<iInteractorManager>();
        tools->setLayersManager(layers.get());
        tools->setInputHandler(&input);
        tools->sigMessageChanged.connect(&messages, &eMessages::message);
        // Empties the undo history left by the set-up, so that a later canUndo() tells only of
        // what the test did.
        layers->getUndoRedoManager()->flush();
    }
    // Takes things down in reverse: tools first, then their manager, then the layers manager that
    // it points to. HOME is put back last.
    void TearDown() override {
        while (tools->getCount() > 0)
            tools->popInteractor();
        tools.reset();
        layers->freeLayerObjects();
        layers.reset();
        qputenv("HOME", previousHome);
    }
    iMeasureDistanceIA* push() {
        auto* tool = new iMeasureDistanceIA;
        EXPECT_TRUE(tools->pushInteractor(tool, false));
        tool->start();
        return tool;
    }
    // The classic locale gives a decimal point and no digit grouping, whatever the global locale
    // is. After loop() the tests expect a completed tool to be gone from the manager.
    void type(double x, double y, double z) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << x << " " << y << " " << z;
        input.dataAccepted(out.str());
        tools->loop();
    }
    // Reads the node mask, which setNodeFlag changes. Being in the layer is a separate matter:
    // after start() the group is in the layer but not shown.
    static bool shown() { return iMeasureDistanceIA::previewGroup()->getNodeMask() != 0; }
    static osg::Vec3 lineEnd(unsigned i) {
        auto* vertices = dynamic_cast<osg::Vec3Array*>(iMeasureDistanceIA::previewLine()->getVertexArray());
        // If there are not exactly two vertices, the odd value (-99, -99, -99) makes the
        // comparison fail instead of reading out of range.
        return vertices && vertices->size() == 2 ? (*vertices)[i] : osg::Vec3(-99, -99, -99);
    }

    QTemporaryDir home;
    QByteArray previousHome;
    std::unique_ptr<iLayersManager> layers;
    iGeometricsLayer* layer = nullptr;
    std::unique_ptr<iInteractorManager> tools;
    eTyped input;
    eMessages messages;
};

// The 3-4-5 triangle: while moving, then as the result.
TEST_F(MeasureDistance, ShowsTheDistanceWhileMovingAndAsTheResult) {
    auto* tool = push();
    // Held by a ref_ptr because the layer is examined again after the tool has finished.
    osg::ref_ptr<osg::Group> previewLayer = tool->getILayer();
    EXPECT_TRUE(previewLayer->containsNode(iMeasureDistanceIA::previewGroup()));
    EXPECT_FALSE(shown());
    type(0, 0, 0);
    // Goes straight to the tool and accepts no point, so the step stays at 1 and only the live
    // text changes.
    tool->move(at(3, 4, 0));
    EXPECT_TRUE(shown());
    iPointQuote* quote = iMeasureDistanceIA::previewQuote();
    EXPECT_EQ(quote->getText(), "Distanza: 5 m (3, 4, 0)");
    EXPECT_EQ(quote->get_position(), osg::Vec3f(1.5f, 2, 0));
    EXPECT_EQ(quote->getColor(), osg::Vec4f(1, 1, 0, 1));
    EXPECT_EQ(lineEnd(0), osg::Vec3(0, 0, 0));
    EXPECT_EQ(lineEnd(1), osg::Vec3(3, 4, 0));
    // Counted before the second point, so that an object added on completion would show up in the
    // comparison below.
    const unsigned objects = layer->getObjects()->getNumChildren();
    type(3, 4, 0);
    EXPECT_EQ(tools->getCount(), 0);
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_EQ(messages.texts.back(), "Distanza misurata: 5 m (3, 4, 0)");
    EXPECT_FALSE(previewLayer->containsNode(iMeasureDistanceIA::previewGroup()));
    EXPECT_FALSE(shown());
    EXPECT_EQ(layer->getObjects()->getNumChildren(), objects);
    EXPECT_FALSE(layers->getUndoRedoManager()->canUndo());
}

// Going from (1,1,0) to (0,0,0) gives 0 - 1 = -1 on both axes, while the distance stays positive.
// The live text has the stream's default six significant digits, hence 1.41421.
TEST_F(MeasureDistance, ComponentsAreSigned) {
    auto* tool = push();
    type(1, 1, 0);
    tool->move(at(0, 0, 0));
    EXPECT_EQ(iMeasureDistanceIA::previewQuote()->getText(), "Distanza: 1.41421 m (-1, -1, 0)");
    type(0, 0, 0);
    ASSERT_FALSE(messages.texts.empty());
    // sqrt(2) in single precision, widened: 1.41421353816986083984375.
    EXPECT_EQ(messages.texts.back(),
              "Distanza misurata: " + QString::number(double(std::sqrt(2.0f))).toStdString() +
                  " m (-1, -1, 0)");
}

// The result is the distance between the two accepted points, whatever the last motion was.
TEST_F(MeasureDistance, ResultComesFromTheAcceptedPoints) {
    {
        // The last motion alone would give 5; the accepted points give sqrt(36 + 64) = 10.
        auto* tool = push();
        type(0, 0, 0);
        tool->move(at(3, 4, 0));
        type(6, 8, 0);
        EXPECT_EQ(messages.texts.back(), "Distanza misurata: 10 m (6, 8, 0)");
    }
    {
        // A press and release away from the last motion, as a snapped click gives.
        auto* tool = push();
        type(0, 0, 0);
        tool->move(at(3, 4, 0));
        // Bypasses the input handler: the press and release go directly to the tool, with no
        // motion to (0,12,5) before them. The result is sqrt(144 + 25) = 13, not the 5 of the last
        // motion.
        tool->click(at(0, 12, 5));
        tool->release(at(0, 12, 5));
        tools->loop();
        EXPECT_EQ(messages.texts.back(), "Distanza misurata: 13 m (0, 12, 5)");
    }
}

TEST_F(MeasureDistance, EscapeAfterTheFirstPointTakesThePreviewAway) {
    auto* tool = push();
    osg::ref_ptr<osg::Group> previewLayer = tool->getILayer();
    type(2, 2, 0);
    tool->move(at(5, 6, 0));
    ASSERT_TRUE(shown());
    const unsigned objects = layer->getObjects()->getNumChildren();
    // Cancelled in step 1 with the preview visible, the case where cancel() has to both hide the
    // group and take it out of the layer.
    tools->cancelCurrentInteractor();
    tools->loop();
    EXPECT_EQ(tools->getCount(), 0);
    EXPECT_FALSE(previewLayer->containsNode(iMeasureDistanceIA::previewGroup()));
    EXPECT_FALSE(shown());
    EXPECT_EQ(layer->getObjects()->getNumChildren(), objects);
    EXPECT_FALSE(layers->getUndoRedoManager()->canUndo());
}

TEST_F(MeasureDistance, SecondMeasurementReusesThePreviewAndShowsNothingBeforeItsMotion) {
    auto* first = push();
    iGeometricGroup* group = iMeasureDistanceIA::previewGroup();
    iPointQuote* quote = iMeasureDistanceIA::previewQuote();
    osg::Geometry* line = iMeasureDistanceIA::previewLine();
    type(0, 0, 0);
    first->move(at(3, 4, 0));
    type(3, 4, 0);

    auto* second = push();
    EXPECT_EQ(iMeasureDistanceIA::previewGroup(), group);
    EXPECT_EQ(iMeasureDistanceIA::previewQuote(), quote);
    EXPECT_EQ(iMeasureDistanceIA::previewLine(), line);
    // The label and the line's geode; a second build into the same group would make it four.
    EXPECT_EQ(group->getNumChildren(), 2u);
    EXPECT_TRUE(second->getILayer()->containsNode(group));
    // The first tool's end() hid the group, and start() adds it to the layer without showing it.
    EXPECT_FALSE(shown());
    // The typed first point moves the pointer there, before the step it completes.
    type(10, 0, 0);
    // That motion arrives in step 0, where move() returns before it touches the preview.
    EXPECT_FALSE(shown());
    // Measured from the new first point: (10,1,0) - (10,0,0) = (0,1,0), so nothing of the first
    // measurement remains.
    second->move(at(10, 1, 0));
    EXPECT_TRUE(shown());
    EXPECT_EQ(quote->getText(), "Distanza: 1 m (0, 1, 0)");
    tools->cancelCurrentInteractor();
    tools->loop();
}

// Stacked: a drawing tool half-way through its points takes them up again afterwards.
TEST_F(MeasureDistance, RunsOverTheCurrentToolWhichContinues) {
    auto* drawing = new eTwoPointIA;
    ASSERT_TRUE(tools->pushInteractor(drawing, false));
    drawing->start();
    type(1, 0, 0);
    // The drawing tool has taken one point and waits for its second when the measurement is pushed
    // on top.
    ASSERT_EQ(drawing->getCurrentStep(), 1);
    auto* tool = push();
    EXPECT_EQ(tools->getCount(), 2);
    type(0, 0, 0);
    tool->move(at(0, 2, 0));
    // Drops the prompts so far, so that the checks below see only what the second measured point
    // brings about.
    messages.texts.clear();
    type(0, 2, 0);
    // The result stays on show when the resumed tool is current again, until the user's next
    // action: the next typed point shows the resumed tool's prompt before it takes the point.
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_EQ(messages.texts.back(), "Distanza misurata: 2 m (0, 2, 0)");
    ASSERT_EQ(tools->getCount(), 1);
    EXPECT_EQ(tools->getCurrentInteractor(), drawing);
    // The points typed for the measurement did not count as points of the drawing tool.
    EXPECT_EQ(drawing->getCurrentStep(), 1);
    EXPECT_EQ(messages.texts.back(), "Distanza misurata: 2 m (0, 2, 0)");
    messages.texts.clear();
    // This is the drawing tool's second point: its prompt "secondo" comes first, then the point
    // completes it, so "fatto" is last and no tool remains.
    type(4, 0, 0);
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_EQ(messages.texts.front(), "secondo");
    EXPECT_EQ(tools->getCount(), 0);
    EXPECT_EQ(messages.texts.back(), "fatto");
}

} // namespace
