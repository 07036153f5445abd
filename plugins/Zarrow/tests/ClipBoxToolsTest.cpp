// The clip-box tools and the extents panel on a real viewer (its own display), under the real
// interactor manager and control bar, with points typed into the manager's input handler. The
// state file of the panel is read back by Python's xml.etree; one test renders two quads and
// probes the pixels of the one outside the box.

#include "plugins/Zarrow/iClipBoxTools.h"
#include "plugins/Zarrow/iMakeBoxFrom1PointIACBItem.h"

#include "framework/gui/shell/iApplication.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iSettings.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/interaction/iInteractorInputHandler.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/iViewerManager.h"
#include "framework/scene/viewer/tests/ViewerTestSupport.h"

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Shape>
#include <osg/ShapeDrawable>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sstream>

// A flat 2 x 2 quad about the object's position, in the object's colour, without lighting.
class zQuadRenderer : public iGeometryRenderer {
    KORRIN_CLASS(zQuadRenderer, iGeometryRenderer, 1)

public:
    zQuadRenderer() = default;
    zQuadRenderer(const zQuadRenderer& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometryRenderer(s, c) {}

protected:
    ~zQuadRenderer() override = default;
    void rebuildGeometry(iGeometricGroup* object) override {
        // The ref_ptr keeps the geode alive until addChild takes its own reference; after that the
        // renderer holds it.
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        osg::Geometry* quad =
            osg::createTexturedQuadGeometry(osg::Vec3(-1, -1, 0), osg::Vec3(2, 0, 0), osg::Vec3(0, 2, 0));
        osg::ref_ptr<osg::Vec4Array> colour = new osg::Vec4Array;
        // The colour is copied into the array here, so an object's colour has to be set before its
        // geometry is rebuilt. A later setColor does not reach this array.
        colour->push_back(object->getColor());
        quad->setColorArray(colour.get(), osg::Array::BIND_OVERALL);
        geode->addDrawable(quad);
        // PROTECTED keeps a parent state set that uses OVERRIDE from turning lighting back on,
        // which would change the pixel values the rendering test compares.
        geode->getOrCreateStateSet()->setMode(GL_LIGHTING,
                                              osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
        addChild(geode.get());
    }
};

class zQuad : public iGeometricGroup {
    KORRIN_CLASS(zQuad, iGeometricGroup, 1)

public:
    zQuad() = default;
    zQuad(const zQuad& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iGeometricGroup(s, c) {}

protected:
    ~zQuad() override = default;
};

KORRIN_REGISTER(zQuadRenderer)
KORRIN_REGISTER(zQuad)

namespace {

// The settings name is the panel class and the tool class joined by an underscore; the test with
// zOtherIA builds its name the same way.
const char* const StateName = "iMakeBoxFrom1PointIACBItem_iMakeBoxFrom1PointIA";

// The using-declaration makes dataAccepted public, so a test can feed text to the manager's
// handler without any keyboard events.
class zTyped : public iInteractorInputHandler {
public:
    using iInteractorInputHandler::dataAccepted;
};

std::string typed(double x, double y, double z) {
    std::ostringstream out;
    // The classic locale keeps the point as decimal separator whatever the global locale is.
    // typed(-1.5, 2, 0) gives "-1.5 2 0", where a comma locale could give "-1,5".
    out.imbue(std::locale::classic());
    out << x << " " << y << " " << z;
    return out.str();
}

void expectMatrixNear(const osg::Matrixd& a, const osg::Matrixd& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a(r, c), b(r, c), 1e-6) << "(" << r << ", " << c << ")";
}

void expectBox(const osg::BoundingBoxf& box, const osg::Vec3f& low, const osg::Vec3f& high) {
    // The tolerance is absolute. For the default extents of 6e6 it amounts to an exact comparison,
    // because neighbouring floats of that size are 0.5 apart.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(box._min[i], low[i], 1e-5) << "min " << i;
        EXPECT_NEAR(box._max[i], high[i], 1e-5) << "max " << i;
    }
}

// A tool of another class, for the panel that finds no one-point tool.
class zOtherIA : public iInteractor {
    KESTRUM_DECLARE(zOtherIA, iInteractor, 1)

public:
    zOtherIA() {
        setNumSteps(1);
        addStep("altro");
    }
};

} // namespace

KESTRUM_REGISTER(zOtherIA)

namespace {

class ClipBoxTools : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before each test, but the registrations belong to the process, so the static
        // initialiser makes them once, on the first test.
        static const bool registered = [] {
            iControlBarManager::registerInteractorItemClass("iMakeBoxFrom1PointIA",
                                                            "iMakeBoxFrom1PointIACBItem");
            // zOtherIA gets the same panel class as the one-point tool, so that a test can open
            // the panel over a tool it does not know.
            iControlBarManager::registerInteractorItemClass("zOtherIA", "iMakeBoxFrom1PointIACBItem");
            iGeometryRendererManager::registerGeometricRenderer("zQuad", "zQuadRenderer", 1);
            Kestrum::setClassAlias("iMakeBoxFrom1PointIA", "Per 1 punto");
            return true;
        }();
        (void)registered;
        ASSERT_TRUE(home.isValid());
        previousHome = qgetenv("HOME");
        // HOME points to a fresh temporary directory before the managers are made, and TearDown
        // puts the former value back. Extents saved by one test must not become the starting
        // values of the next.
        qputenv("HOME", QFile::encodeName(home.path()));
        layers = std::make_unique<iLayersManager>();
        // The cast gives null when no layer came back or it is of another class. The fixture keeps
        // a plain pointer and does not delete the layer itself.
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        tools = std::make_unique<iInteractorManager>();
        tools->setLayersManager(layers.get());
        tools->setInputHandler(&input);
        bar = std::make_unique<iControlBarManager>();
        // The bar follows the tools through these two signals. panel() depends on them, as it asks
        // the bar for its current item after a tool has been pushed.
        tools->sigInteractorStarted.connect(bar.get(), &iControlBarManager::interactorStarted);
        tools->sigInteractorFinished.connect(bar.get(), &iControlBarManager::interactorFinished);
        bar->resize(900, 80);
        viewer = viewer_test::makeSettledViewer(layer, 400, 300);
        tools->setCurrentViewer(viewer.get());
        // The undo history is emptied last, after the layer and the viewer are set up, so that a
        // later canUndo() tells about the tools alone.
        layers->getUndoRedoManager()->flush();
    }
    void TearDown() override {
        // The order matters: the manager lets go of the viewer before the viewer is destroyed,
        // leftover tools are popped while the layers still exist, and the layers go last.
        tools->setCurrentViewer(nullptr);
        bar.reset();
        // A test that stopped at a failed ASSERT can leave a tool on the manager, so the stack is
        // emptied here rather than taken to be empty.
        while (tools->getCount() > 0)
            tools->popInteractor();
        tools.reset();
        viewer.reset();
        // No event loop runs between tests, so objects waiting on deleteLater are deleted here,
        // while the layers are still there. The null receiver means every object with such an
        // event pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        layers->freeLayerObjects();
        layers.reset();
        qputenv("HOME", previousHome);
    }

    // This is the path of the file on disk, so that a test can check it without going through
    // iSettings.
    static QString statePath() {
        return iApplication::getSettingsDirPath() + "/" + iSettings::fileNameFor(StateName);
    }
    // A tool that is not immediate is started and given one motion at a default point, so it is
    // ready for typed points when this returns. An immediate tool gets neither call from here.
    template <class Tool> Tool* push() {
        auto* tool = new Tool;
        EXPECT_TRUE(tools->pushInteractor(tool, false));
        if (!tool->isImmediate()) {
            tool->start();
            tool->move(iIAPoint());
        }
        return tool;
    }
    // The loop() after the text lets the manager act on the point, so a test can check the viewer
    // or the tool count as soon as type() returns.
    void type(double x, double y, double z) {
        input.dataAccepted(typed(x, y, z));
        tools->loop();
    }
    // The result is null when the bar has no current item or the item is of another class, so
    // tests that keep the pointer assert on it first.
    iMakeBoxFrom1PointIACBItem* panel() const {
        return dynamic_cast<iMakeBoxFrom1PointIACBItem*>(bar->getCurrentControlItem());
    }
    // A box that is not the viewer's default, switched on.
    void placeKnownBox() {
        viewer->setClipBoxData(known, knownMatrix);
        viewer->setClipBoxEnabled(true);
    }
    void expectKnownBox() {
        expectBox(viewer->getClipBoxBounds(), known._min, known._max);
        expectMatrixNear(viewer->getClipBoxMatrix(), knownMatrix);
    }

    QTemporaryDir home;
    QByteArray previousHome;
    std::unique_ptr<iLayersManager> layers;
    iGeometricsLayer* layer = nullptr;
    std::unique_ptr<iInteractorManager> tools;
    std::unique_ptr<iControlBarManager> bar;
    std::unique_ptr<iViewer> viewer;
    zTyped input;
    // The six bounds differ in size and the matrix both turns and shifts, so a swapped axis, a
    // swapped minimum and maximum or a lost transform would show in expectKnownBox.
    const osg::BoundingBoxf known{-1, -2, -3, 4, 5, 6};
    // OSG multiplies row vectors from the left, so this product turns by 0.3 radians about Z first
    // and then moves to (7, 8, 9).
    const osg::Matrixd knownMatrix =
        osg::Matrixd::rotate(0.3, osg::Vec3d(0, 0, 1)) * osg::Matrixd::translate(7, 8, 9);
};

TEST_F(ClipBoxTools, ToggleTwiceGivesTheFormerStateAndLeavesTheBox) {
    placeKnownBox();
    // The box starts switched on, so the first push must switch it off and the second must switch
    // it on again, with bounds and matrix untouched both times.
    for (bool expected : {false, true}) {
        push<iActivateBoxIA>();
        EXPECT_EQ(tools->getCount(), 0);
        EXPECT_EQ(viewer->getClipBoxEnabled(), expected);
        expectKnownBox();
    }
    EXPECT_FALSE(layers->getUndoRedoManager()->canUndo());
}

TEST_F(ClipBoxTools, ResetPutsBackTheTwentyUnitCubeSwitchedOff) {
    // The known box differs from the reset state in its switch, its bounds and its matrix, so a
    // reset that skipped one of them would fail.
    placeKnownBox();
    push<iResetClipBoxIA>();
    EXPECT_FALSE(viewer->getClipBoxEnabled());
    expectBox(viewer->getClipBoxBounds(), {-10, -10, -10}, {10, 10, 10});
    expectMatrixNear(viewer->getClipBoxMatrix(), osg::Matrixd::identity());
    EXPECT_FALSE(layers->getUndoRedoManager()->canUndo());
}

TEST_F(ClipBoxTools, BoxToolsSwitchTheBoxOffAndCancelLeavesItOff) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        // The box is placed again on each pass because the first pass leaves it switched off, and
        // the second tool must also be seen to switch it off.
        placeKnownBox();
        if (which == 0)
            push<iMakeBoxFrom1PointIA>();
        else {
            push<iMakeBoxFrom2PointsIA>();
            type(1, 1, 0); // a first corner, then give up
        }
        EXPECT_FALSE(viewer->getClipBoxEnabled());
        tools->cancelCurrentInteractor();
        tools->loop();
        EXPECT_EQ(tools->getCount(), 0);
        // The box was on before the tool came, yet cancelling does not switch it on again; bounds
        // and matrix are still those of the known box.
        EXPECT_FALSE(viewer->getClipBoxEnabled());
        expectKnownBox();
    }
}

// The default extents: a slab 2 units thick through the clicked point, along the working plane,
// here the front plane (turned 90 degrees about X).
TEST_F(ClipBoxTools, OnePointPlacesTheDefaultSlabAtTheClickedOrigin) {
    viewer->setViewLookup(iView::Front);
    // The plane is read after the change of view, because the view decides which way the working
    // plane lies.
    const osg::Matrixd plane = viewer->getIPlane()->getWorldMatrix();
    push<iMakeBoxFrom1PointIA>();
    type(1, 2, 0);
    EXPECT_EQ(tools->getCount(), 0);
    EXPECT_TRUE(viewer->getClipBoxEnabled());
    expectBox(viewer->getClipBoxBounds(), {-6e6f, -6e6f, -1}, {6e6f, 6e6f, 1});
    // The typed point is in plane coordinates: the shift by (1, 2, 0) comes first and the plane's
    // matrix then carries it into the world. In the opposite order the shift would run along the
    // world axes.
    expectMatrixNear(viewer->getClipBoxMatrix(), osg::Matrixd::translate(1, 2, 0) * plane);
    EXPECT_FALSE(layers->getUndoRedoManager()->canUndo());
}

TEST_F(ClipBoxTools, TwoPointsGiveTheSpanTenPerCentLarger) {
    auto* tool = push<iMakeBoxFrom2PointsIA>();
    type(0, 0, 0);
    EXPECT_EQ(tool->getFirstCorner(), osg::Vec3f(0, 0, 0));
    // The preview while the pointer is at the opposite corner: exactly the span.
    tool->move(iIAPoint({0, 0, 0}, {0, 0, 0}, {10, 4, 2}, {10, 4, 2}));
    iTransformGroup* preview = tool->getPreview();
    ASSERT_EQ(preview->getNumChildren(), 1u);
    EXPECT_TRUE(tool->getILayer()->containsNode(preview));
    auto* geode = dynamic_cast<osg::Geode*>(preview->getChild(0));
    ASSERT_NE(geode, nullptr);
    auto* drawable = dynamic_cast<osg::ShapeDrawable*>(geode->getDrawable(0));
    ASSERT_NE(drawable, nullptr);
    auto* box = dynamic_cast<const osg::Box*>(drawable->getShape());
    ASSERT_NE(box, nullptr);
    // The corners (0, 0, 0) and (10, 4, 2) have their middle at (5, 2, 1). The lengths checked
    // next are the full 10, 4 and 2, without the ten per cent that the finished box gets.
    EXPECT_EQ(box->getCenter(), osg::Vec3(5, 2, 1));
    EXPECT_EQ(box->getHalfLengths() * 2.0f, osg::Vec3(10, 4, 2));
    EXPECT_EQ(drawable->getColor(), osg::Vec4(0.1f, 0.9f, 0.0f, 0.3f));
    // A second motion replaces the box rather than adding one.
    tool->move(iIAPoint({0, 0, 0}, {0, 0, 0}, {10, 4, 2}, {10, 4, 2}));
    EXPECT_EQ(preview->getNumChildren(), 1u);
    // The second point ends the tool, so the group and the preview are held by references here.
    // Without them the check that the preview has left the group could read freed objects.
    osg::ref_ptr<osg::Group> group = tool->getILayer();
    osg::ref_ptr<iTransformGroup> kept = preview;

    type(10, 4, 2);
    EXPECT_EQ(tools->getCount(), 0);
    EXPECT_FALSE(group->containsNode(kept.get()));
    EXPECT_TRUE(viewer->getClipBoxEnabled());
    // Centre (5, 2, 1), half extents 0.55 x (10, 4, 2) = (5.5, 2.2, 1.1).
    expectBox(viewer->getClipBoxBounds(), {-0.5f, -0.2f, -0.1f}, {10.5f, 4.2f, 2.1f});
    // Unlike the one-point tool, this one leaves the plane's matrix as it is and puts the offset
    // from the origin into the bounds.
    expectMatrixNear(viewer->getClipBoxMatrix(), viewer->getIPlane()->getWorldMatrix());
}

// Two corners on the working plane give a box of no thickness (as specified).
TEST_F(ClipBoxTools, TwoCornersOnThePlaneGiveAFlatBox) {
    push<iMakeBoxFrom2PointsIA>();
    type(-3, -1, 0);
    type(3, 1, 0);
    // The span is (6, 2, 0) about the origin, and 0.55 times that gives half extents of (3.3, 1.1,
    // 0). Ten per cent of no thickness is still none.
    expectBox(viewer->getClipBoxBounds(), {-3.3f, -1.1f, 0}, {3.3f, 1.1f, 0});
}

// Without a viewer the tools change nothing and end.
TEST_F(ClipBoxTools, WithoutAViewerNothingChanges) {
    placeKnownBox();
    // The viewer leaves the manager but stays alive in the fixture, so its box can still be
    // compared after the four tools have run.
    tools->setCurrentViewer(nullptr);
    push<iActivateBoxIA>();
    push<iResetClipBoxIA>();
    push<iMakeBoxFrom1PointIA>();
    type(1, 2, 0);
    push<iMakeBoxFrom2PointsIA>();
    type(0, 0, 0);
    type(1, 1, 1);
    EXPECT_EQ(tools->getCount(), 0);
    EXPECT_TRUE(viewer->getClipBoxEnabled());
    expectKnownBox();
}

TEST_F(ClipBoxTools, PanelFollowsTheToolBothWays) {
    auto* tool = push<iMakeBoxFrom1PointIA>();
    iMakeBoxFrom1PointIACBItem* item = panel();
    ASSERT_NE(item, nullptr);
    // The fields go in the order xmax, xmin, ymax, ymin, zmax, zmin. That is why set_zmax shows in
    // field 4 and set_ymin in field 3 below.
    const double defaults[6] = {6e6, -6e6, 6e6, -6e6, 1, -1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(item->field(i)->value(), defaults[i]) << i;
    // A setter called from elsewhere shows at once.
    tool->set_zmax(3.5);
    EXPECT_EQ(item->field(4)->value(), 3.5);
    tool->set_ymin(-12);
    EXPECT_EQ(item->field(3)->value(), -12);
    // A value typed and committed reaches the tool.
    bar->show();
    // The setter checks above work on a bar that is not shown, but the typed keys go to a field
    // with focus, so the window has to be exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    QLineEdit* edit = item->field(0)->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    item->field(0)->setFocus();
    // Selecting the whole text makes the keys replace the default value instead of being inserted
    // into it.
    edit->selectAll();
    QTest::keyClicks(edit, "250.5");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(tool->get_xmax(), 250.5);
    EXPECT_EQ(item->field(0)->value(), 250.5);
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(bar->grab().save(folder + "/zarrow-extents-panel.png"));
    tools->cancelCurrentInteractor();
    tools->loop();
}

// The six keys written when the tool finishes (and nothing else), read by an outside XML parser, and
// read back by the next tool; a key missing from the file reads 0.
TEST_F(ClipBoxTools, ExtentsRoundTripThroughTheStateFile) {
    auto* tool = push<iMakeBoxFrom1PointIA>();
    // The values are all different, which shows up swapped keys, and each is exact in binary, so
    // the text in the file and the EXPECT_EQ checks need no tolerance.
    const double values[6] = {5, -4, 3.25, -2, 1.5, -0.5};
    tool->set_xmax(values[0]);
    tool->set_xmin(values[1]);
    tool->set_ymax(values[2]);
    tool->set_ymin(values[3]);
    tool->set_zmax(values[4]);
    tool->set_zmin(values[5]);
    // One point finishes the tool, and finishing is what writes the file that is looked for next.
    type(0, 0, 0);
    ASSERT_TRUE(QFile::exists(statePath()));
    QProcess python;
    // The script prints the named attributes and then the count of all attributes, so the closing
    // 6 proves there is no seventh key. A missing key raises an error in Python and shows as a
    // non-zero exit code.
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys, xml.etree.ElementTree as E\n"
                  "r = E.parse(sys.argv[1]).getroot()\n"
                  "print(' '.join(k + '=' + r.attrib[k] for k in sys.argv[2:]), len(r.attrib))",
                  statePath(), "xmax", "xmin", "ymax", "ymin", "zmax", "zmin"});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed().toStdString(),
              "xmax=5 xmin=-4 ymax=3.25 ymin=-2 zmax=1.5 zmin=-0.5 6");

    // This tool is a new object, so 5 instead of the default 6e6 for xmax can only have come from
    // the file.
    auto* again = push<iMakeBoxFrom1PointIA>();
    EXPECT_EQ(again->get_xmax(), 5);
    EXPECT_EQ(again->get_ymax(), 3.25);
    EXPECT_EQ(again->get_zmin(), -0.5);
    EXPECT_EQ(panel()->field(2)->value(), 3.25);
    tools->cancelCurrentInteractor();
    tools->loop();

    {
        // The inner block ends the life of this settings object before the next tool is pushed and
        // reads the file.
        iSettings settings(StateName, iSettings::iOpenWrite);
        settings.write("xmax", 8.0);
        settings.write("zmin", -2.0);
        ASSERT_TRUE(settings.save());
    }
    auto* partial = push<iMakeBoxFrom1PointIA>();
    // The four keys left out read 0, neither the tool's defaults nor the values saved earlier in
    // this test.
    const double expected[6] = {8, 0, 0, 0, 0, -2};
    const double read[6] = {partial->get_xmax(), partial->get_xmin(), partial->get_ymax(),
                            partial->get_ymin(), partial->get_zmax(), partial->get_zmin()};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(read[i], expected[i]) << i;
        EXPECT_EQ(panel()->field(i)->value(), expected[i]) << i;
    }
    tools->cancelCurrentInteractor();
    tools->loop();
}

TEST_F(ClipBoxTools, PanelOfAnotherToolStaysAtZeroAndInert) {
    {
        iSettings settings("iMakeBoxFrom1PointIACBItem_zOtherIA", iSettings::iOpenWrite);
        // The planted 8 would appear in field 0 if the panel loaded extents for a tool that is not
        // the one-point tool.
        settings.write("xmax", 8.0);
        ASSERT_TRUE(settings.save());
    }
    push<zOtherIA>();
    iMakeBoxFrom1PointIACBItem* item = panel();
    ASSERT_NE(item, nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(item->field(i)->value(), 0.0) << i;
    item->field(0)->setValue(42);
    EXPECT_EQ(item->field(0)->value(), 42);
    tools->cancelCurrentInteractor();
    tools->loop();
    // The panel wrote no extents into the file the control bar rewrote.
    iSettings settings("iMakeBoxFrom1PointIACBItem_zOtherIA", iSettings::iOpenRead);
    // An invalid QVariant as the default tells a missing key from a stored 0. The planted xmax
    // must be gone as well.
    for (const char* key : {"xmax", "xmin", "ymax", "ymin", "zmax", "zmin"})
        EXPECT_FALSE(settings.read(key, QVariant()).isValid()) << key;
}

// Rendered: a red quad at (-4, 0, 0) and a green one at the origin; a box around the green one
// leaves the red one's pixels at the background.
TEST_F(ClipBoxTools, BoxHidesWhatLiesOutside) {
    osg::ref_ptr<zQuad> quads[2] = {new zQuad, new zQuad};
    const osg::Vec3f places[2] = {{-4, 0, 0}, {0, 0, 0}};
    const osg::Vec4f colours[2] = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    for (int i = 0; i < 2; ++i) {
        // Colour and position are set before updateGeometry, since the renderer copies the colour
        // while it builds the quad.
        quads[i]->setColor(colours[i]);
        quads[i]->setPosition(places[i]);
        layer->addObject(quads[i].get(), false);
        quads[i]->updateGeometry(true);
    }
    viewer->setViewLookup(iView::Top);
    // Both quads are brought into view, because their pixels are read from the window by world
    // position.
    viewer->zoomBounds({quads[0].get(), quads[1].get()});
    // The picture is grabbed from the screen after painting, so the test sees what the window
    // shows. RGB32 gives the images one known pixel format.
    const auto frame = [&] {
        for (int i = 0; i < 2; ++i)
            iViewerManager::getInstance()->paintViewers();
        viewer->updateGL();
        QWindow* window = viewer->getGLWindow();
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto pixelOf = [&](const QImage& image, const osg::Vec3d& world) {
        const osg::Vec3d w = viewer_test::windowPosition(*viewer, world);
        // The window position counts y from the bottom and QImage counts rows from the top. In an
        // image 300 pixels high, y = 10 is row 289.
        return QColor(image.pixel(int(w.x()), image.height() - 1 - int(w.y())));
    };
    QImage before = frame();
    // Both quads must be visible before clipping; otherwise a missing red pixel later would prove
    // nothing.
    ASSERT_GT(pixelOf(before, {-4, 0, 0}).red(), 200);
    ASSERT_GT(pixelOf(before, {0, 0, 0}).green(), 200);
    const QColor background = [&] {
        // The point (-2, 2.5, 0) lies in the gap between the quads, which cover x from -5 to -3
        // and from -1 to 1, and above their top edge at y = 1.
        const osg::Vec3d corner = viewer_test::windowPosition(*viewer, {-2, 2.5, 0});
        return QColor(before.pixel(int(corner.x()), before.height() - 1 - int(corner.y())));
    }();

    push<iMakeBoxFrom2PointsIA>();
    // The span (3, 3, 2) gives half extents of (1.65, 1.65, 1.1). That holds the green quad, which
    // reaches 1, and leaves out the red one, which ends at x = -3.
    type(-1.5, -1.5, -1);
    type(1.5, 1.5, 1);
    ASSERT_TRUE(viewer->getClipBoxEnabled());
    QImage clipped = frame();
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    clipped.save(folder + "/zarrow-clipped-view.png");
    const QColor outside = pixelOf(clipped, {-4, 0, 0});
    EXPECT_NEAR(outside.red(), background.red(), 3);
    EXPECT_NEAR(outside.green(), background.green(), 3);
    EXPECT_NEAR(outside.blue(), background.blue(), 3);
    EXPECT_GT(pixelOf(clipped, {0, 0, 0}).green(), 200);

    push<iResetClipBoxIA>();
    // The red quad comes back once the box is reset, so it was the clipping that hid it and not a
    // lost object.
    EXPECT_GT(pixelOf(frame(), {-4, 0, 0}).red(), 200);
    for (auto& q : quads)
        layer->removeObject(q.get(), false);
}

} // namespace
