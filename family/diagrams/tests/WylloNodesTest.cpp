// The diagram nodes without a window: their class descriptors, the children their rebuild
// leaves, the label, the shared colour range and the diagram holder.
#include "family/diagrams/m3DGraphicDiagram.h"
#include "family/diagrams/mDiagram2D.h"
#include "family/diagrams/mDiagramsBuilder.h"
#include "family/diagrams/mSafetyFactorsDiagram.h"
#include "framework/scene/document/iTransformGroup.h"

#include <osg/Geode>
#include <osg/Geometry>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A drawable that counts how often its display list is marked dirty.
class DirtyCounter : public osg::Geometry {
public:
    // Counts the call first and then passes it on, so the drawable still behaves as an ordinary
    // geometry. Because the method is virtual, a caller that holds only an osg::Drawable reaches
    // the counter too.
    void dirtyGLObjects() override {
        ++count;
        osg::Geometry::dirtyGLObjects();
    }
    int count = 0;
};

// The safety-factor node with its rebuild opened for the tests (the framework calls it).
mSafetyFactorsDiagram* filledMap(int nx, int ny, double step, osg::Vec2d origin) {
    // The map is returned with a reference count of zero, so the caller has to put it into an
    // osg::ref_ptr at once. It also has no geometry yet: forceGeometryUpdate() is left to the
    // caller.
    auto* map = new mSafetyFactorsDiagram;
    mcentergriddata& grid = map->getCenterGrid();
    // nx and ny count the steps between centres, not the centres. filledMap(2, 3, ...) therefore
    // makes 3 columns and 4 rows, 12 centres in all, which is why the loops below run up to and
    // including nx and ny.
    grid.nxSteps = nx;
    grid.nySteps = ny;
    grid.step = step;
    for (int iy = 0; iy <= ny; ++iy)
        for (int ix = 0; ix <= nx; ++ix) {
            // Centres and values are appended in the same pass, row by row with x running fastest,
            // so that the value at an index belongs to the centre at that index. Changing the
            // order of one means changing the other.
            grid.centers.push_back(origin + osg::Vec2d(ix * step, iy * step));
            map->getValues().push_back(1.0 + 0.1 * (ix + iy));
        }
    // With 2 by 3 steps the values run from 1.0 to 1.0 + 0.1 × 5 = 1.5, inside this range. The
    // node holds the range by reference count, so nothing here deletes it.
    map->setColorRange(new iColorRange(1.0f, 2.0f));
    return map;
}

} // namespace

TEST(WylloClasses, NamesParentsAndVersionsAreTheRegistrysAndTheSceneGraphs) {
    struct Row {
        // A counted reference, because building the vector from a braced list copies each row. The
        // copies share one diagram, which goes when the last row does.
        osg::ref_ptr<mBaseDiagram> object;
        const char* name;
        const char* parent;
        iClass* descriptor;
    };
    const std::vector<Row> rows{
        {new mBaseDiagram, "mBaseDiagram", "iGeometricGroup", &mBaseDiagram::getClassStatic()},
        {new mDiagram2D, "mDiagram2D", "mBaseDiagram", &mDiagram2D::getClassStatic()},
        {new mSollDiagram, "mSollDiagram", "mDiagram2D", &mSollDiagram::getClassStatic()},
        {new m3DGraphicDiagram, "m3DGraphicDiagram", "mBaseDiagram", &m3DGraphicDiagram::getClassStatic()},
        {new m3DSollDiagram, "m3DSollDiagram", "m3DGraphicDiagram", &m3DSollDiagram::getClassStatic()},
        {new mSafetyFactorsDiagram, "mSafetyFactorsDiagram", "mBaseDiagram",
         &mSafetyFactorsDiagram::getClassStatic()}};
    for (const Row& row : rows) {
        EXPECT_STREQ(row.object->getClassName(), row.name);
        EXPECT_STREQ(row.object->className(), row.name); // the scene graph's name is the registry's
        EXPECT_STREQ(row.object->getParentClassName(), row.parent);
        EXPECT_EQ(row.object->getClassVersion(), 1) << row.name;
        // Compares addresses, not contents: the virtual getter and the static one must give the
        // same descriptor object.
        EXPECT_EQ(row.object->getClass(), row.descriptor) << row.name;
        EXPECT_EQ(row.descriptor->getName(), row.name);
        EXPECT_EQ(row.descriptor->getParentName(), row.parent);
        EXPECT_EQ(row.descriptor->getVersion(), 1) << row.name;
        // An ASSERT rather than an EXPECT, since the next check goes through this pointer.
        ASSERT_NE(row.descriptor->getSuper(), nullptr) << row.name;
        EXPECT_EQ(row.descriptor->getSuper()->getName(), row.parent);
        EXPECT_STREQ(row.object->libraryName(), "Wyllo");
        // No registration record: the registry cannot make a diagram by name.
        EXPECT_FALSE(row.descriptor->isRegistered()) << row.name;
        EXPECT_EQ(Kestrum::newClass(row.name), nullptr) << row.name;
        // A clone keeps its kind.
        osg::ref_ptr<osg::Object> clone = row.object->clone(osg::CopyOp::SHALLOW_COPY);
        EXPECT_STREQ(clone->className(), row.name);
        EXPECT_TRUE(row.object->isSameKindAs(clone.get())) << row.name;
    }
    EXPECT_STREQ(mSollDiagram::staticGetClassName(), "mSollDiagram");
    EXPECT_STREQ(mSollDiagram::staticGetParentClassName(), "mDiagram2D");
    EXPECT_EQ(mSollDiagram::staticGetClassVersion(), 1);
}

// What asking for the stem diagram's descriptor first makes, in a fresh process: its parents
// too, once, and nothing else; the exit code 0 when all holds.
namespace {

[[noreturn]] void askForTheStemDiagramDescriptorFirst() {
    // findClass() only looks a name up and gives null when it is absent, so it can ask whether a
    // descriptor exists without making it. The result is gathered in ok, because the parent
    // process sees nothing but the exit code.
    const char* own[] = {"mBaseDiagram",      "mDiagram2D",     "mSollDiagram",
                         "m3DGraphicDiagram", "m3DSollDiagram", "mSafetyFactorsDiagram"};
    bool ok = iClass::findClass("iGeometricGroup") != nullptr;
    for (const char* name : own)
        ok = ok && iClass::findClass(name) == nullptr; // nothing made when the library loaded
    // This must be the first getClassStatic() call in the process. The parents are then fetched by
    // name only; asking them for their own descriptors here would make them and prove nothing.
    iClass* soll = &mSollDiagram::getClassStatic();
    iClass* diagram2d = iClass::findClass("mDiagram2D");
    iClass* base = iClass::findClass("mBaseDiagram");
    ok = ok && diagram2d && base && iClass::findClass("mSollDiagram") == soll;
    // The short-circuit matters: ok is already false if diagram2d or base came back null, so
    // getSuper() is not called through a null pointer.
    ok = ok && soll->getSuper() == diagram2d && diagram2d->getSuper() == base &&
         base->getSuper() == iClass::findClass("iGeometricGroup");
    ok = ok && iClass::findClass("m3DGraphicDiagram") == nullptr &&
         iClass::findClass("m3DSollDiagram") == nullptr &&
         iClass::findClass("mSafetyFactorsDiagram") == nullptr;
    // Asking again makes nothing new.
    ok = ok && &mSollDiagram::getClassStatic() == soll && &mDiagram2D::getClassStatic() == diagram2d &&
         &mBaseDiagram::getClassStatic() == base;
    std::exit(ok ? 0 : 1);
}

} // namespace

// Descriptors are made on first use: the check runs in a fresh process of its own (the
// "threadsafe" style starts the test program again), whatever ran before it in this one.
TEST(WylloClassesDeathTest, AskingForTheStemDiagramDescriptorMakesItsParentsOnceAndNothingElse) {
    // Has to be set before EXPECT_EXIT. A child merely forked from this process would inherit
    // descriptors that earlier tests had made, and the check that none exists yet would fail.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(askForTheStemDiagramDescriptorFirst(), ::testing::ExitedWithCode(0), "");
}

TEST(WylloClasses, ThreadsAskingAtOnceGetOneDescriptor) {
    std::vector<std::thread> threads;
    // Sized before the threads start and not resized afterwards. Each thread writes only its own
    // element, so no lock is needed, and the elements are read only after the joins.
    std::vector<iClass*> seen(8, nullptr);
    std::atomic<bool> go{false};
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            // The threads wait here until all eight have been started, which makes their calls
            // overlap as closely as possible. The index is captured by value because the loop goes
            // on changing it.
            while (!go)
                std::this_thread::yield();
            seen[i] = &m3DSollDiagram::getClassStatic();
        });
    go = true;
    for (std::thread& t : threads)
        t.join();
    for (iClass* cls : seen)
        EXPECT_EQ(cls, seen.front());
    EXPECT_EQ(seen.front()->getSuper(), &m3DGraphicDiagram::getClassStatic());
}

// The blank is put in even when one part or both are missing: no symbol with the unit kN gives a
// label that starts with a blank.
TEST(WylloNodes, LabelIsSymbolBlankUnit) {
    struct Case {
        const char* symbol;
        const char* unit;
        const char* label;
    };
    for (const Case& c :
         {Case{"M", "", "M "}, Case{"M", "kN·m", "M kN·m"}, Case{"", "kN", " kN"}, Case{"", "", " "}}) {
        osg::ref_ptr<mSollDiagram> d = new mSollDiagram;
        d->setSymbol(c.symbol);
        d->setUnitMeasurement(c.unit);
        EXPECT_EQ(d->buildLabel(), c.label) << c.symbol << "|" << c.unit;
    }
}

TEST(WylloNodes, TheSameColourRangeSetTwiceIsHeldOnceAndStillDirtiesTheDrawables) {
    osg::ref_ptr<mBaseDiagram> d = new mBaseDiagram;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<DirtyCounter> drawable = new DirtyCounter;
    geode->addDrawable(drawable.get());
    d->addChild(geode.get());
    // Building the scene may already have dirtied the drawable, so the checks below use only the
    // difference from this count.
    const int before = drawable->count;

    osg::ref_ptr<iColorRange> range = new iColorRange(0.0f, 1.0f);
    d->setColorRange(range.get());
    // Setting the held range again must neither add a reference nor drop the last one, yet it has
    // to reach the drawable through the geode again, as the range's colours may have changed in
    // between.
    d->setColorRange(range.get());
    EXPECT_EQ(d->getColorRange(), range.get());
    EXPECT_EQ(range->referenceCount(), 2); // the test's and the node's
    EXPECT_EQ(drawable->count - before, 2);

    // Another range: the first is let go; a copy of the node shares the range.
    osg::ref_ptr<iColorRange> other = new iColorRange(0.0f, 2.0f);
    d->setColorRange(other.get());
    EXPECT_EQ(range->referenceCount(), 1);
    EXPECT_EQ(drawable->count - before, 3);
    {
        osg::ref_ptr<mBaseDiagram> copy = new mBaseDiagram(*d);
        EXPECT_EQ(copy->getColorRange(), other.get());
        // The three holders are the test, the node and its copy. When the copy goes at the end of
        // the block, its reference goes with it and two are left.
        EXPECT_EQ(other->referenceCount(), 3);
    }
    EXPECT_EQ(other->referenceCount(), 2);
    // Null is a valid argument: the node lets its range go and is then without one.
    d->setColorRange(nullptr);
    EXPECT_EQ(other->referenceCount(), 1);
    EXPECT_EQ(d->getColorRange(), nullptr);
}

TEST(WylloNodes, BandAndSurfaceRebuildsReplaceTheChildrenWithOneGroup) {
    osg::ref_ptr<mSollDiagram> band = new mSollDiagram;
    mDiagramValue a, b;
    a.value = 1.0;
    a.direction = osg::Vec3f(0, 1, 0);
    b = a;
    b.position = osg::Vec3f(2, 0, 0);
    band->getValues() = {a, b};
    band->setScale(0.5);
    band->forceGeometryUpdate();
    ASSERT_EQ(band->getNumChildren(), 1u);
    // Holding the first group keeps it alive through the next rebuild. Otherwise the new group
    // could be allocated at the freed address, and the comparison of pointers below would fail by
    // chance.
    osg::ref_ptr<osg::Node> first = band->getChild(0);
    ASSERT_NE(first->asGroup(), nullptr);
    EXPECT_EQ(first->asGroup()->getNumChildren(), 2u);
    band->forceGeometryUpdate();
    ASSERT_EQ(band->getNumChildren(), 1u); // nothing of the earlier build is kept
    EXPECT_NE(band->getChild(0), first.get());

    // The copy copies the stations; one station gives one empty group.
    osg::ref_ptr<mSollDiagram> copy = static_cast<mSollDiagram*>(band->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(copy->getValues().size(), 2u);
    EXPECT_EQ(copy->getScale(), 0.5);
    // Two stations gave a group with two children. With one left there is no stretch to draw
    // between, so the rebuild still leaves its group, but empty.
    band->getValues().pop_back();
    band->forceGeometryUpdate();
    ASSERT_EQ(band->getNumChildren(), 1u);
    EXPECT_EQ(band->getChild(0)->asGroup()->getNumChildren(), 0u);

    osg::ref_ptr<m3DSollDiagram> surface = new m3DSollDiagram;
    surface->getXSteps() = {0, 1, 2};
    surface->getYSteps() = {0, 1};
    // 3 x steps by 2 y steps need 6 values. One too few must give an empty group, not a partly
    // drawn surface; the sixth value, added further down, completes it.
    surface->getValues() = {1, 2, 3, 4, 5};
    surface->forceGeometryUpdate();
    ASSERT_EQ(surface->getNumChildren(), 1u);
    EXPECT_EQ(surface->getChild(0)->asGroup()->getNumChildren(), 0u); // 5 values for 6 nodes
    surface->getValues().push_back(6);
    surface->forceGeometryUpdate();
    ASSERT_EQ(surface->getNumChildren(), 1u);
    EXPECT_EQ(surface->getChild(0)->asGroup()->getNumChildren(), 2u);
}

TEST(WylloNodes, SafetyMapWithoutACompleteGridOrAColourRangeHasNoChildren) {
    struct Case {
        const char* name;
        std::function<void(mSafetyFactorsDiagram&)> spoil;
    };
    // Each case breaks one condition of a complete map with 12 centres. Unlike the band and the
    // surface, which keep an empty group, the map is left with no child at all.
    const std::vector<Case> cases{
        {"11 values for 12 centres", [](mSafetyFactorsDiagram& m) { m.getValues().pop_back(); }},
        {"11 centres for 12 values", [](mSafetyFactorsDiagram& m) { m.getCenterGrid().centers.pop_back(); }},
        {"no centre",
         [](mSafetyFactorsDiagram& m) {
             // Both lists are emptied so that their sizes still agree, at 0 and 0. A check that
             // only compared the two sizes would let this case through.
             m.getCenterGrid().centers.clear();
             m.getValues().clear();
         }},
        {"no column", [](mSafetyFactorsDiagram& m) { m.getCenterGrid().nxSteps = 0; }},
        {"no colour range", [](mSafetyFactorsDiagram& m) { m.setColorRange(nullptr); }}};
    for (const Case& c : cases) {
        osg::ref_ptr<mSafetyFactorsDiagram> map = filledMap(2, 3, 1.0, {0.0, 0.0});
        map->forceGeometryUpdate();
        ASSERT_EQ(map->getNumChildren(), 1u) << c.name; // complete, before it is spoilt
        // Spoilt only after a successful build, so finding no children afterwards also shows that
        // the rebuild removed the earlier ones.
        c.spoil(*map);
        EXPECT_NO_THROW(map->forceGeometryUpdate()) << c.name;
        EXPECT_EQ(map->getNumChildren(), 0u) << c.name;
    }
}

TEST(WylloNodes, SafetyMapStandsAtItsFirstCentreWithTheGridOverIt) {
    osg::ref_ptr<mSafetyFactorsDiagram> map = filledMap(2, 3, 1.5, {10.0, -4.0});
    map->forceGeometryUpdate();
    ASSERT_EQ(map->getNumChildren(), 1u);
    auto* transform = dynamic_cast<iTransformGroup*>(map->getChild(0));
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->getPosition(), osg::Vec3f(10.0f, -4.0f, 0.0f));
    // The qualified call reads the position kept by the scene graph's own transform, in doubles.
    // It must agree with the one iTransformGroup reports, as the base class places the children by
    // its own.
    EXPECT_EQ(transform->osg::PositionAttitudeTransform::getPosition(), osg::Vec3d(10.0, -4.0, 0.0));
    // The order counts: the map comes first and the grid second. The grid's depth test is off, so
    // its lines are not hidden by the map lying in the same plane.
    ASSERT_EQ(transform->getNumChildren(), 2u);
    osg::Geode* mapGeode = transform->getChild(0)->asGeode();
    ASSERT_NE(mapGeode, nullptr);
    EXPECT_EQ(mapGeode->getNumDrawables(), 1u);
    osg::Geode* grid = transform->getChild(1)->asGeode();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->getStateSet(), nullptr);
    EXPECT_EQ(grid->getStateSet()->getMode(GL_DEPTH_TEST), osg::StateAttribute::OFF);
    // The grid in grid-local coordinates: 2 × 1.5 by 3 × 1.5 from the origin, in grey.
    osg::Geometry* lines = grid->getDrawable(0)->asGeometry();
    osg::BoundingBox box;
    for (const osg::Vec3f& p : *static_cast<osg::Vec3Array*>(lines->getVertexArray()))
        box.expandBy(p);
    EXPECT_FLOAT_EQ(box.xMax(), 3.0f);
    EXPECT_FLOAT_EQ(box.yMax(), 4.5f);
    EXPECT_FLOAT_EQ(box.xMin(), 0.0f);
    EXPECT_EQ((*static_cast<osg::Vec4Array*>(lines->getColorArray()))[0], osg::Vec4f(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST(WylloBuilder, MakesItsGroupAndSharesItWithCopies) {
    osg::ref_ptr<mDiagramsBuilder> builder = new mDiagramsBuilder;
    EXPECT_EQ(builder->getViewer(), nullptr);
    ASSERT_NE(builder->getDiagram(), nullptr);
    osg::ref_ptr<mDiagramsBuilder> copy = new mDiagramsBuilder(*builder);
    EXPECT_EQ(copy->getDiagram(), builder->getDiagram());
    // The reference count belongs to the object and is not copied: the new builder starts with its
    // own, held here by one ref_ptr.
    EXPECT_EQ(copy->referenceCount(), 1);
    osg::ref_ptr<mDiagramsBuilder> other = new mDiagramsBuilder;
    *other = *builder;
    EXPECT_EQ(other->getDiagram(), builder->getDiagram());
    EXPECT_EQ(other->referenceCount(), 1);
    // One reference each from builder, copy and other. The assignment made other give up the group
    // it was built with and share this one.
    EXPECT_EQ(builder->getDiagram()->referenceCount(), 3);
    builder->rebuildDiagram(); // nothing in the holder itself
    EXPECT_EQ(builder->getDiagram()->getNumChildren(), 0u);
}
