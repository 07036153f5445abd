// The centre grids of the selected calculations, drawn by the centre-grids plug-in as the
// application's loader loads it: the node trees the renderer builds (no GL context), the setting
// that switches them, the wiring of the display manager at post-init and the calculation's grid
// row. MORWEL_WITH_CALCULATIONS says whether the host has a layer "mCalcoliLayer".

#include "plugins/tests/PluginHost.h"

#include "family/model/calculation/centregrid/mCenterGridGeometryManager.h"
#include "framework/gui/shell/iPluginInterface.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "family/model/mCalcBaseGroup.h"
#include "family/model/mCenterGridGroup.h"
#include "family/model/mRetainingStructureGroup.h"
#include "family/ui/mDrawingHelpers.h"
#include "translation/Lingwe.h"

#include <gtest/gtest.h>

#include <QLibrary>
#include <QTemporaryDir>

#include <osg/AutoTransform>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineStipple>
#include <osg/PositionAttitudeTransform>
#include <osg/observer_ptr>

#include <string>
#include <vector>

namespace {

// A wall of length 10 whose top point is the boundary vertex `top` (0 unless a case says).
class tGridWall : public mRetainingStructureGroup {
    // The registration macro puts the type in the class registry, whose names the framework uses
    // to look classes up.
    KORRIN_CLASS(tGridWall, mRetainingStructureGroup, 1)

public:
    tGridWall() = default;
    tGridWall(const tGridWall& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : mRetainingStructureGroup(s, c) {}
    // The drawing's root stands at -L/2 along z, so a length of 10 gives the -5 that the placement
    // test expects.
    double getLength() const override { return 10.0; }
    int getTopPointIndex() const override { return top; }
    void read(iInStream&, int) {}
    void write(iOutStream&) {}
    // Public so that a case can move it past the last vertex: the boundary from addWall has
    // indices 0 to 3, so 4 is the first one with no vertex.
    int top = 0;

protected:
    ~tGridWall() override = default;
};

// An object of the calculations layer that is no calculation.
class tNotACalculation : public iNodeGroup {
    KORRIN_CLASS(tNotACalculation, iNodeGroup, 1)

public:
    tNotACalculation() = default;
    tNotACalculation(const tNotACalculation& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(s, c) {}
    void read(iInStream&, int) {}
    void write(iOutStream&) {}

protected:
    ~tNotACalculation() override = default;
};

const char* const Key = "Morwel_visualizzagriglia";

// Looked up by name at each call instead of being kept, because reading a settings file puts
// another node in the layer. A pointer from before such a read no longer names the node in force.
iSettingNodeBase* settingNode() {
    return dynamic_cast<iSettingNodeBase*>(iSettingsManagerBase::getSettingsLayer()->findObjectByName(Key));
}

// Sets the value through the registry's typed property, as the test knows the node only by its
// base class. The assertion returns from this helper alone: the calling test records the failure
// but runs on.
void setSetting(bool on) {
    iSettingNodeBase* node = settingNode();
    ASSERT_NE(node, nullptr);
    node->getClass()->getProperty(Key, true)->setValue<bool>(node, on);
}

// Reads through the same registry property that setSetting writes. The node must be in the
// settings layer, since it is used here without a check.
bool settingValue() {
    iSettingNodeBase* node = settingNode();
    return node->getClass()->getProperty(Key, true)->getValue<bool>(node);
}

// Collects the direct children that are a T or derive from it, in child order, so that out[1] is
// the second one drawn. Deeper nodes are not searched, and a null group gives an empty list.
template <class T> std::vector<T*> childrenOf(osg::Group* group) {
    std::vector<T*> out;
    for (unsigned i = 0; group && i < group->getNumChildren(); ++i)
        if (auto* child = dynamic_cast<T*>(group->getChild(i)))
            out.push_back(child);
    return out;
}

// What one rebuild drew, read back from the renderer's node tree.
struct Drawing {
    // The pointers own nothing. They hold for as long as the node tree they were read from, which
    // a later rebuild replaces.
    osg::PositionAttitudeTransform* root = nullptr;
    std::vector<iTransformGroup*> grids;
    std::vector<osg::Geode*> dottedLines;
    std::vector<osg::PositionAttitudeTransform*> axisPlaces;
};

// Takes the first child of the renderer as the root and sorts the root's children by type. A null
// renderer, or one without children, gives a Drawing with a null root and empty lists, so tests
// can check "nothing drawn" without a special case.
Drawing read(iGeometryRenderer* renderer) {
    Drawing d;
    if (!renderer || renderer->getNumChildren() == 0)
        return d;
    d.root = dynamic_cast<osg::PositionAttitudeTransform*>(renderer->getChild(0));
    d.grids = childrenOf<iTransformGroup>(d.root);
    // Only the dotted segments are found here. The geode of the grid lines hangs one level lower,
    // inside its iTransformGroup, and so is not counted.
    d.dottedLines = childrenOf<osg::Geode>(d.root);
    for (osg::PositionAttitudeTransform* place : childrenOf<osg::PositionAttitudeTransform>(d.root))
        if (!dynamic_cast<iTransformGroup*>(place)) // a document transform is one too
            d.axisPlaces.push_back(place);
    return d;
}

// Used only by the drawing tests, which are compiled when MORWEL_WITH_CALCULATIONS is set. The
// attribute keeps the other build free of an unused-function warning.
[[maybe_unused]] void expectNear(const osg::Vec3d& actual, const osg::Vec3d& expected,
                                 double tolerance = 1e-6) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

class CentreGrids : public testing::Test {
protected:
    // The layers and the manager belong to the running host and are shared by the tests, so the
    // setting is put back to on here instead of relying on what an earlier test left.
    void SetUp() override {
        geometrics = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
        grids = iLayersManager::getLayer("mCenterGridsLayer");
        calculations = iLayersManager::getLayer("mCalcoliLayer");
        ASSERT_NE(geometrics, nullptr);
        ASSERT_NE(grids, nullptr);
        setSetting(true);
        manager = mCenterGridGeometryManager::getInstance();
        ASSERT_NE(manager, nullptr);
    }
    // Takes back what the test put into the shared layers. NothingIsDrawnWhenSomethingIsMissing
    // also calls it by hand between its cases, and then empties the lists and the wall itself,
    // because this method leaves them filled.
    void TearDown() override {
        if (calculations) {
            // The selection goes first, so that no object is removed from the layer while it is
            // still selected.
            calculations->clearObjectSelection();
            for (osg::ref_ptr<osg::Node> node : added)
                calculations->removeObject(node.get(), true);
        }
        for (osg::ref_ptr<mCenterGridGroup> grid : gridsAdded)
            grids->removeObject(grid.get(), true);
        if (wall.valid())
            geometrics->removeObject(wall.get(), true);
        setSetting(true);
    }
    void addWall() {
        wall = new tGridWall;
        // Vertex 0, the default top point, is (0, 0, 0). With a wall that has not been moved, P is
        // therefore the world origin, and a grid's expected position equals its own origin.
        wall->setBoundary({{0, 0, 0}, {1, 0, 0}, {1, -8, 0}, {0, -8, 0}});
        geometrics->addObject(wall.get(), true);
    }
    // Makes a grid and puts it in the grids layer. gridsAdded keeps a reference for TearDown, so a
    // test that wants the grid gone must drop that reference as well as remove the grid from the
    // layer.
    mCenterGridGroup* addGrid(osg::Vec2d origin, double step, int nx, int ny) {
        osg::ref_ptr<mCenterGridGroup> grid = new mCenterGridGroup;
        grid->set_orig(origin);
        grid->set_step(step);
        grid->set_nxsteps(nx);
        grid->set_nysteps(ny);
        grids->addObject(grid.get(), true);
        gridsAdded.push_back(grid);
        return grid.get();
    }
    // Links the grid through an observer and adds the calculation without selecting it; the test
    // selects it when it wants a drawing. A null grid gives a calculation with an empty link.
    mCalcBaseGroup* addCalculation(mCenterGridGroup* grid) {
        osg::ref_ptr<mCalcBaseGroup> calc = new mCalcBaseGroup;
        calc->set_centergrid(mCenterGridObserver(grid));
        calculations->addObject(calc.get(), true);
        added.push_back(calc.get());
        return calc.get();
    }
    // Walks from the manager's drawing object to its first child, the container, and returns the
    // first renderer in there. A missing step on the way gives null, which read() accepts.
    iGeometryRenderer* renderer() const {
        iGeometricGroup* drawing = manager->getCenterGridsManager();
        if (!drawing || drawing->getNumChildren() == 0)
            return nullptr;
        osg::Group* container = drawing->getChild(0)->asGroup();
        for (unsigned i = 0; container && i < container->getNumChildren(); ++i)
            if (auto* r = dynamic_cast<iGeometryRenderer*>(container->getChild(i)))
                return r;
        return nullptr;
    }
    // Forces an update before reading. Tests that must show the manager redrawing by itself call
    // read(renderer()) instead, as a forced update would hide a missed signal.
    Drawing rebuild() {
        if (iGeometricGroup* drawing = manager->getCenterGridsManager())
            drawing->updateGeometry(true);
        return read(renderer());
    }

    iGeometricsLayer* geometrics = nullptr;
    iNodeLayer* grids = nullptr;
    iNodeLayer* calculations = nullptr;
    mCenterGridGeometryManager* manager = nullptr;
    // Kept as the test type, so that cases can change its boundary, matrix or top index after it
    // has joined the layer.
    osg::ref_ptr<tGridWall> wall;
    std::vector<osg::ref_ptr<osg::Node>> added;
    std::vector<osg::ref_ptr<mCenterGridGroup>> gridsAdded;
};

} // namespace

KORRIN_REGISTER(tGridWall)
KORRIN_REGISTER(tNotACalculation)

// ---- the grid lines (the family's helper) ----------------------------------------------------

TEST(DrawGrid, OneLinePerGridLineAndNoneForAGridWithoutCells) {
    struct Case {
        int nx, ny;
        unsigned lines; // (nx + 1) + (ny + 1), none when a count is 0
    };
    // Each line has two vertices: 4 x 3 cells make 5 + 4 = 9 lines and 18 vertices. The case -2 x
    // 3 shows that the formula alone is not enough: it would give -1 + 4 = 3 lines, where none are
    // expected.
    for (Case c : {Case{4, 3, 5 + 4}, Case{1, 1, 2 + 2}, Case{0, 3, 0}, Case{4, 0, 0}, Case{-2, 3, 0}}) {
        SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
        osg::ref_ptr<osg::Geode> geode =
            ferrowui::drawGrid(c.nx, c.ny, 1.0, osg::Vec4f(0.2f, 0.2f, 0.2f, 1.0f));
        // A grid without cells still gives a geode, only one that has nothing to draw.
        ASSERT_TRUE(geode.valid());
        unsigned vertices = 0;
        unsigned primitives = 0;
        for (unsigned i = 0; i < geode->getNumDrawables(); ++i)
            if (osg::Geometry* g = geode->getDrawable(i)->asGeometry()) {
                primitives += g->getNumPrimitiveSets();
                vertices += g->getVertexArray()->getNumElements();
            }
        EXPECT_EQ(vertices, 2 * c.lines);
        // One primitive set for the whole grid, however many lines it has; none when there are no
        // lines.
        EXPECT_EQ(primitives, c.lines ? 1u : 0u);
    }
}

// ---- the setting -----------------------------------------------------------------------------

TEST(GridSetting, OneStaticNodeWithItsTexts) {
    iNodeLayer* settings = iSettingsManagerBase::getSettingsLayer();
    iNodeList nodes;
    const iClassNameSet classes{"boolMorwel_visualizzagrigliageometry"};
    // Filters the settings layer by class name, which would also show a second node of the class
    // that the search by name in settingNode() would miss.
    settings->getObjectsList(settings->getObjects(), nodes, &classes);
    ASSERT_EQ(nodes.size(), 1u);
    iSettingNodeBase* node = settingNode();
    ASSERT_EQ(node, nodes.front().get());
    EXPECT_STREQ(node->getClassName(), "boolMorwel_visualizzagrigliageometry");
    EXPECT_STREQ(node->libraryName(), "Korrin");
    iProperty* property = node->getClass()->getProperty(Key, true);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->getType(), "bool");
    EXPECT_EQ(property->getCategory(), "geometry");
    EXPECT_EQ(property->getAlias(), "Visualizza la griglia dei centri");
    EXPECT_EQ(property->getCategoryAlias(), "Geometria");
    node->restoreDefaultValue();
    EXPECT_TRUE(settingValue()); // the default
}

TEST(GridSetting, AFileWrittenWithFalseReadsBackFalse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("settings.ift").toStdString();
    setSetting(false);
    ASSERT_TRUE(iSettingsManagerBase::write(path.c_str())) << iSettingsManagerBase::getLastError();
    // The live value is turned back to true after writing, so that the false found after the read
    // can only have come from the file.
    setSetting(true);
    iSettingNodeBase* before = settingNode();
    ASSERT_TRUE(iSettingsManagerBase::read(path.c_str())) << iSettingsManagerBase::getLastError();
    // Comparing addresses is sound while the plug-in's static node is the one replaced: MorwelLoad
    // holds a reference to it, so its memory cannot be given to the new node.
    EXPECT_NE(settingNode(), before); // the node read from the file took its place
    EXPECT_FALSE(settingValue());
    // Also leaves the node now in the layer at true, the value that later tests without the
    // fixture start from.
    settingNode()->restoreDefaultValue(); // the default came over with copyFrom
    EXPECT_TRUE(settingValue());
}

TEST(GridSetting, CopyFromTakesTheDefaultOfItsOwnClassOnly) {
    // Made by class name through the registry, because the class itself lives in the plug-in,
    // which is loaded at run time.
    osg::ref_ptr<iSettingNodeBase> made =
        Kestrum::create<iSettingNodeBase>("boolMorwel_visualizzagrigliageometry");
    iSettingNodeBase* fresh = made.get();
    ASSERT_NE(fresh, nullptr);
    iProperty* property = fresh->getClass()->getProperty(Key, true);
    // A node whose default is false (a default is only ever set through copyFrom).
    osg::ref_ptr<iSettingNodeBase> source =
        Kestrum::create<iSettingNodeBase>("boolMorwel_visualizzagrigliageometry");
    iSettingNodeBase* other = source.get();
    ASSERT_NE(other, nullptr);
    fresh->copyFrom(other);
    // The value is set to false first, so that the true read afterwards comes from the restored
    // default and not from the value the node was made with.
    property->setValue<bool>(fresh, false);
    fresh->restoreDefaultValue();
    EXPECT_TRUE(property->getValue<bool>(fresh));

    // A node of another class changes nothing.
    osg::ref_ptr<iSettingNodeBase> stranger = new iSettingNodeBase;
    // The base class is not the node's own class, so its default must not be taken over. The
    // restore below still gives true.
    fresh->copyFrom(stranger.get());
    property->setValue<bool>(fresh, false);
    fresh->restoreDefaultValue();
    EXPECT_TRUE(property->getValue<bool>(fresh));
    EXPECT_EQ(settingNode() == fresh, false); // later nodes never join the settings by themselves
}

#if MORWEL_WITH_CALCULATIONS

// ---- the drawing -----------------------------------------------------------------------------

TEST_F(CentreGrids, TheGridStandsAtItsOriginFromTheTopPoint) {
    addWall();
    mCalcBaseGroup* calc = addCalculation(addGrid({2.0, -3.0}, 1.0, 4, 3));
    calculations->addObjectSelection(calc); // the manager redraws on the selection
    // No rebuild() here: the tree must already be there from the selection alone.
    Drawing d = read(renderer());
    ASSERT_NE(d.root, nullptr) << "the selection did not reach the drawing";
    expectNear(d.root->getPosition(), {0.0, 0.0, -5.0}); // -L / 2
    ASSERT_EQ(d.grids.size(), 1u);
    // z is 0 because the grid's position is relative to the root, which already carries the -5.
    expectNear(osg::Vec3d(d.grids[0]->get_position()), {2.0, -3.0, 0.0});

    ASSERT_EQ(d.grids[0]->getNumChildren(), 1u);
    osg::Geode* lines = d.grids[0]->getChild(0)->asGeode();
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(iNodeGroup::getNodeFlags(lines).test(1));
    EXPECT_FALSE(iNodeGroup::getNodeFlags(lines).test(4));
    osg::Geometry* gridLines = lines->getDrawable(0)->asGeometry();
    EXPECT_EQ(gridLines->getVertexArray()->getNumElements(), 2u * (5 + 4));
    // getMode returns the whole flag value, so PROTECTED has to be part of the comparison. It
    // keeps a parent's OVERRIDE from switching lighting back on for the lines.
    EXPECT_EQ(lines->getStateSet()->getMode(GL_LIGHTING),
              osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);

    ASSERT_EQ(d.dottedLines.size(), 1u);
    osg::Geometry* dotted = d.dottedLines[0]->getDrawable(0)->asGeometry();
    auto* vertices = static_cast<osg::Vec3Array*>(dotted->getVertexArray());
    ASSERT_EQ(vertices->size(), 2u);
    // The segment runs from P = (0, 0, 0) to P + origin = (2, -3, 0), so the order of the two
    // vertices matters in these checks.
    EXPECT_NEAR((*vertices)[0].x(), 0.0f, 1e-6f);
    EXPECT_NEAR((*vertices)[0].y(), 0.0f, 1e-6f);
    EXPECT_NEAR((*vertices)[1].x(), 2.0f, 1e-6f);
    EXPECT_NEAR((*vertices)[1].y(), -3.0f, 1e-6f);
    EXPECT_NEAR((*vertices)[1].z(), 0.0f, 1e-6f);
    auto* stipple = dynamic_cast<osg::LineStipple*>(
        dotted->getStateSet()->getAttribute(osg::StateAttribute::LINESTIPPLE));
    ASSERT_NE(stipple, nullptr);
    EXPECT_EQ(stipple->getFactor(), 1);
    EXPECT_EQ(stipple->getPattern(), 0x00FF);
    EXPECT_EQ(dotted->getStateSet()->getMode(GL_LINE_STIPPLE),
              osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);

    // Blending is set on the renderer's own state set, from which the nodes below it inherit.
    EXPECT_EQ(renderer()->getStateSet()->getMode(GL_BLEND),
              osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);

    // The axis marker at the top point: X red, Y green, per primitive set.
    ASSERT_EQ(d.axisPlaces.size(), 1u);
    // The place is a transform around the marker: the marker is shared between rebuilds, so the
    // position belongs to its parent.
    expectNear(d.axisPlaces[0]->getPosition(), {0.0, 0.0, 0.0});
    auto* axis = dynamic_cast<osg::AutoTransform*>(d.axisPlaces[0]->getChild(0));
    ASSERT_NE(axis, nullptr);
    // Scaling to the screen keeps the marker the same size at each zoom.
    EXPECT_TRUE(axis->getAutoScaleToScreen());
    osg::Geode* marker = axis->getChild(0)->asGeode();
    ASSERT_EQ(marker->getNumDrawables(), 3u); // two labels, then the lines
    osg::Geometry* axisLines = marker->getDrawable(2)->asGeometry();
    ASSERT_EQ(axisLines->getNumPrimitiveSets(), 2u);
    // With one colour per primitive set, colour 0 belongs to the first axis and colour 1 to the
    // second. Another binding would spread the same two colours over the vertices differently.
    EXPECT_EQ(axisLines->getColorArray()->getBinding(), osg::Array::BIND_PER_PRIMITIVE_SET);
    auto* colours = static_cast<osg::Vec4Array*>(axisLines->getColorArray());
    EXPECT_EQ((*colours)[0], osg::Vec4f(1, 0, 0, 1));
    EXPECT_EQ((*colours)[1], osg::Vec4f(0, 1, 0, 1));
}

TEST_F(CentreGrids, AMovedWallCarriesTheGridAlong) {
    addWall();
    // The top vertex (0, 0, 0) times this matrix is (5, 1, 0), so P is the translation itself, and
    // both the grid and the marker must follow it.
    wall->setMatrix(osg::Matrixd::translate(5.0, 1.0, 0.0));
    mCalcBaseGroup* calc = addCalculation(addGrid({2.0, -3.0}, 1.0, 4, 3));
    calculations->addObjectSelection(calc);
    Drawing d = rebuild();
    ASSERT_EQ(d.grids.size(), 1u);
    expectNear(osg::Vec3d(d.grids[0]->get_position()), {7.0, -2.0, 0.0}); // (5 + 2, 1 - 3, 0)
    ASSERT_EQ(d.axisPlaces.size(), 1u);
    expectNear(d.axisPlaces[0]->getPosition(), {5.0, 1.0, 0.0});
}

TEST_F(CentreGrids, TwoCalculationsShareOneAxisMarker) {
    addWall();
    mCalcBaseGroup* a = addCalculation(addGrid({2.0, -3.0}, 1.0, 4, 3));
    mCalcBaseGroup* b = addCalculation(addGrid({-4.0, 1.0}, 0.5, 2, 2));
    // Selection order sets drawing order: a becomes grids[0] and b becomes grids[1], which is the
    // one checked for (-4, 1, 0) below.
    calculations->addObjectSelection(a);
    calculations->addObjectSelection(b);
    Drawing d = rebuild();
    ASSERT_EQ(d.grids.size(), 2u);
    EXPECT_EQ(d.dottedLines.size(), 2u);
    ASSERT_EQ(d.axisPlaces.size(), 1u);
    expectNear(osg::Vec3d(d.grids[1]->get_position()), {-4.0, 1.0, 0.0});
    // The pointer may be compared after the next rebuild because the plug-in keeps its own
    // reference to the marker, so the node outlives the tree it was read from.
    osg::Node* marker = d.axisPlaces[0]->getChild(0);
    Drawing again = rebuild();
    ASSERT_EQ(again.axisPlaces.size(), 1u);
    EXPECT_EQ(again.axisPlaces[0]->getChild(0), marker); // built once
}

// The application's end (the plug-in's free entry point) lets the shared marker go while the
// scene still exists, so that nothing of it is left to the library's static destruction; a
// drawing after that builds a new one.
TEST_F(CentreGrids, TheApplicationsEndLetsTheSharedAxisMarkerGo) {
    addWall();
    mCalcBaseGroup* calc = addCalculation(addGrid({2.0, -3.0}, 1.0, 4, 3));
    calculations->addObjectSelection(calc);
    Drawing d = rebuild();
    ASSERT_EQ(d.axisPlaces.size(), 1u);
    // An observer does not keep the marker alive and turns invalid when it is destroyed, which is
    // what the test has to see. A ref_ptr here would itself prevent the destruction.
    osg::observer_ptr<osg::Node> marker = d.axisPlaces[0]->getChild(0);
    ASSERT_TRUE(marker.valid());
    // Emptying the drawing first drops the scene's reference to the marker. Otherwise the marker
    // would live on in the tree after the plug-in had let go of it.
    calculations->clearObjectSelection();
    EXPECT_TRUE(rebuild().axisPlaces.empty());
    EXPECT_TRUE(marker.valid()); // the plug-in still holds it

    // Opening the path of the library the host has already loaded gives access to that same
    // instance, so the call below reaches the very marker that was drawn. Destroying the QLibrary
    // object does not unload the library.
    QLibrary plugin(pluginHost().pluginPath);
    auto freePlugin = reinterpret_cast<iPluginFreeFunction>(plugin.resolve("iPluginFree"));
    ASSERT_NE(freePlugin, nullptr) << plugin.errorString().toStdString();
    freePlugin();
    EXPECT_FALSE(marker.valid());

    calculations->addObjectSelection(calc);
    Drawing again = rebuild();
    ASSERT_EQ(again.axisPlaces.size(), 1u);
    // Only the presence of a marker is checked. Comparing it with the old address would prove
    // nothing, as the new node may be given the freed memory.
    EXPECT_NE(again.axisPlaces[0]->getChild(0), nullptr);
}

TEST_F(CentreGrids, NothingIsDrawnWhenSomethingIsMissing) {
    enum Case { DeletedGrid, EmptyLink, NotACalculation, NoWall, SettingOff, EmptyBoundary, TopPastTheEnd };
    // Each case takes away one thing from a setup that otherwise draws a grid, and expects the
    // tree to hold no grid, no segment and no marker.
    for (Case c :
         {DeletedGrid, EmptyLink, NotACalculation, NoWall, SettingOff, EmptyBoundary, TopPastTheEnd}) {
        SCOPED_TRACE(int(c));
        if (c != NoWall)
            addWall();
        if (c == EmptyBoundary)
            wall->setBoundary({});
        // An index equal to the vertex count is the nearest one out of range, so it catches a
        // bounds check that is off by one.
        if (c == TopPastTheEnd)
            wall->top = 4; // the boundary has vertices 0 to 3
        if (c == SettingOff)
            setSetting(false);
        mCenterGridGroup* grid = addGrid({2.0, -3.0}, 1.0, 4, 3);
        if (c == NotACalculation) {
            osg::ref_ptr<tNotACalculation> other = new tNotACalculation;
            calculations->addObject(other.get(), true);
            added.push_back(other.get());
            // The selection is not empty in this case: it holds an object that the renderer has to
            // pass over because it is no calculation.
            calculations->addObjectSelection(other.get());
        } else {
            mCalcBaseGroup* calc = addCalculation(c == EmptyLink ? nullptr : grid);
            calculations->addObjectSelection(calc);
        }
        // Removing the grid from the layer and clearing gridsAdded drops both the layer's and the
        // fixture's reference, while the calculation keeps its link. The raw pointer in grid must
        // not be used after this.
        if (c == DeletedGrid) {
            grids->removeObject(grid, true);
            gridsAdded.clear();
        }
        Drawing d = rebuild();
        EXPECT_TRUE(d.grids.empty());
        EXPECT_TRUE(d.dottedLines.empty());
        EXPECT_TRUE(d.axisPlaces.empty());
        // Clears the shared layers and turns the setting on again for the next case. The lists and
        // the wall are then emptied, so that the next TearDown, the one after the test included,
        // does not remove the same objects twice.
        TearDown();
        added.clear();
        gridsAdded.clear();
        wall = nullptr;
    }
}

TEST_F(CentreGrids, SwitchingTheSettingOffAndOnRedraws) {
    addWall();
    mCalcBaseGroup* calc = addCalculation(addGrid({2.0, -3.0}, 1.0, 4, 3));
    calculations->addObjectSelection(calc);
    ASSERT_EQ(read(renderer()).grids.size(), 1u);
    // No rebuild() after either switch, so the tree can change only if the manager hears of the
    // new value.
    setSetting(false); // the manager follows the setting
    // The renderer stays in place and loses its root as well, so nothing at all hangs under it.
    EXPECT_EQ(renderer()->getNumChildren(), 0u);
    setSetting(true);
    EXPECT_EQ(read(renderer()).grids.size(), 1u);
}

TEST_F(CentreGrids, ACalculationsGridRowHasTheCentreGridChooser) {
    // The calculation has no grid: the row must be offered for an empty link too, since that is
    // where a grid gets chosen.
    mCalcBaseGroup* calc = addCalculation(nullptr);
    calculations->addObjectSelection(calc);
    iPropertyEditor grid;
    grid.setViewModel(calculations);
    grid.buildOrUpdate(true);
    QWidget* row = grid.findWidgetByProperty("mCalcBaseGroup::centergrid");
    ASSERT_NE(row, nullptr);
    // The widget is cast across from QWidget to Kestrum to ask for its registered class name. The
    // chooser is found through the item type "mCenterGridGroupObserver", which the plug-in's
    // catalogue ties to this class.
    EXPECT_STREQ(dynamic_cast<Kestrum*>(row)->getClassName(), "mPropertyEditorItemCenterGridSelector");
}

TEST(GridWiring, BothLayersBindTheManager) {
    mCenterGridGeometryManager* manager = mCenterGridGeometryManager::getInstance();
    ASSERT_NE(manager, nullptr);
    // These links come from iPluginPostInit, which the host has already run; the test sets nothing
    // itself.
    EXPECT_EQ(manager->getGeometricsLayer(), iLayersManager::getLayer("iGeometricsLayer"));
    EXPECT_EQ(manager->getCalcsLayer(), iLayersManager::getLayer("mCalcoliLayer"));
    ASSERT_NE(manager->getCenterGridsManager(), nullptr);
    // Class and library name together show that the drawing object was made from the plug-in's
    // registered class.
    EXPECT_STREQ(manager->getCenterGridsManager()->getClassName(), "mCentersGridGeometryGroup");
    EXPECT_STREQ(manager->getCenterGridsManager()->libraryName(), "Morwel");
}

#else

// ---- without the calculations layer --------------------------------------------------------

TEST(GridWiring, WithoutTheCalculationsLayerNothingIsWired) {
    mCenterGridGeometryManager* manager = mCenterGridGeometryManager::getInstance();
    ASSERT_NE(manager, nullptr);
    // The geometrics layer exists in this host, yet it is not bound: iPluginPostInit returns
    // before both setters when either layer is missing, so the manager is not left half wired.
    EXPECT_EQ(manager->getGeometricsLayer(), nullptr);
    EXPECT_EQ(manager->getCalcsLayer(), nullptr);
    EXPECT_EQ(manager->getCenterGridsManager(), nullptr);
}

TEST(GridWiring, ARendererWithoutTheCalculationsLayerDrawsNothing) {
    // The drawing object made by name, as the manager would make it, with a wall and the setting on.
    auto* geometrics = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    ASSERT_NE(geometrics, nullptr);
    osg::ref_ptr<tGridWall> wall = new tGridWall;
    wall->setBoundary({{0, 0, 0}, {1, 0, 0}});
    geometrics->addObject(wall.get(), true);
    osg::ref_ptr<iGeometricGroup> drawing = Kestrum::create<iGeometricGroup>("mCentersGridGeometryGroup");
    ASSERT_TRUE(drawing.valid());
    // The update makes the container and, by the pairing registered in iPluginInit, the renderer
    // for this class. No manager takes part.
    drawing->updateGeometry(true);
    ASSERT_GT(drawing->getNumChildren(), 0u);
    osg::Group* container = drawing->getChild(0)->asGroup();
    ASSERT_NE(container, nullptr);
    // Exactly one renderer must be there; without this check the empty result below could also
    // mean that no renderer was made.
    ASSERT_EQ(container->getNumChildren(), 1u);
    EXPECT_EQ(container->getChild(0)->asGroup()->getNumChildren(), 0u);
    // This test has no fixture to clean up after it, so the wall is taken out of the shared layer
    // here.
    geometrics->removeObject(wall.get(), true);
}

#endif
