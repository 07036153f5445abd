// The transform tools without a viewer (the working plane is the XY plane at the world origin):
// the move tool and its undo step, copies made with Ctrl, cancel, an empty selection, the
// "makecopy" setter and the closest points of two lines.
#include "framework/scene/interaction/iTransformIA.h"
#include "framework/scene/interaction/tests/TransformTestSupport.h"

#include <osg/Group>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace transform_test;

namespace {

const double kPi = 3.14159265358979323846;

class TranslateTest : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        a = add("A", osg::Matrixd::translate(1, 2, 3));
        // Turned by 90 degrees about z and scaled by 2, at (-4, 0, 0).
        b = add("B", osg::Matrixd::scale(2, 2, 2) * osg::Matrixd::rotate(kPi / 2, osg::Vec3d(0, 0, 1)) *
                         osg::Matrixd::translate(-4, 0, 0),
                false);
        tool.setGeometricsLayer(layer);
    }

    iTranslateIA tool;
    iGeometricGroup* a = nullptr;
    iGeometricGroup* b = nullptr;
};

struct SetterSpy : sigslot::has_slots<> {
    std::vector<std::string> log;
    void changing(Kestrum*, bool value) { log.push_back(std::string("changing ") + (value ? "1" : "0")); }
    void changed(Kestrum*, bool value) { log.push_back(std::string("changed ") + (value ? "1" : "0")); }
    void property(Kestrum*, const char* name) { log.push_back(std::string("property ") + name); }
};

} // namespace

TEST_F(TranslateTest, StepsAndMessages) {
    EXPECT_EQ(tool.getNumSteps(), 2);
    ASSERT_EQ(tool.getSteps().size(), 3u);
    const char* messages[] = {"Dal punto", "Al punto", "Oggetti spostati"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tool.getSteps()[i].message.toStdString(), messages[i]);
        EXPECT_EQ(tool.getSteps()[i].type, iInteractor::IaPoint3D);
    }
    EXPECT_TRUE(tool.getAcceptSnap());
    EXPECT_TRUE(tool.getAllowConstructionLines());
    EXPECT_FALSE(tool.get_makecopy());
    EXPECT_TRUE(Kestrum::isClassOf("iTranslateIA", "iTransformIA"));
    EXPECT_TRUE(Kestrum::isClassOf("iTranslate1DIA", "iTransformIA"));
    EXPECT_TRUE(Kestrum::isClassOf("iTranslate2DIA", "iTransformIA"));
}

// From (0,0,0) to (10,5,0) the object is translated by (10,5,0); one undo puts it back.
TEST_F(TranslateTest, MoveTranslatesAndOneUndoRestores) {
    EXPECT_FALSE(canUndo());
    tool.start();
    EXPECT_TRUE(canUndo()); // the step is stored at start
    ASSERT_EQ(tool.getObjects().size(), 1u);
    EXPECT_EQ(tool.getObjects()[0].get(), a);
    tool.release(at(0, 0, 0));
    tool.move(at(3, 1, 0));
    tool.move(at(10, 5, 0));
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(11, 7, 3)));
    tool.release(at(10, 5, 0));
    EXPECT_EQ(tool.getState(), iInteractor::StateEnded);
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(11, 7, 3)));
    // The unselected object did not move.
    EXPECT_TRUE(matricesNear(b->getWorldMatrix(), osg::Matrixd::scale(2, 2, 2) *
                                                      osg::Matrixd::rotate(kPi / 2, osg::Vec3d(0, 0, 1)) *
                                                      osg::Matrixd::translate(-4, 0, 0)));

    layersManager->undo(0, true);
    iGeometricGroup* restored = find("A");
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(matricesNear(restored->getWorldMatrix(), osg::Matrixd::translate(1, 2, 3)));
    EXPECT_FALSE(canUndo());
}

// A turned and scaled object is translated in world coordinates: its frame is kept.
TEST_F(TranslateTest, MoveKeepsTheObjectsFrame) {
    layer->clearObjectSelection();
    layer->addObjectSelection(b);
    tool.start();
    tool.release(at(1, 1, 0));
    tool.move(at(2, 4, 1));
    tool.release(at(2, 4, 1));
    EXPECT_TRUE(matricesNear(b->getWorldMatrix(), osg::Matrixd::scale(2, 2, 2) *
                                                      osg::Matrixd::rotate(kPi / 2, osg::Vec3d(0, 0, 1)) *
                                                      osg::Matrixd::translate(-3, 3, 1)));
}

// Ctrl alone at the first release makes copies that move; any other mask moves the objects.
TEST_F(TranslateTest, CtrlAloneAtTheFirstPointMovesCopies) {
    struct Case {
        unsigned int modifiers;
        bool copies;
    } cases[] = {{1, true}, {1 | 2, false}, {2, false}, {4, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        a->setMatrix(osg::Matrixd::translate(1, 2, 3));
        for (iGeometricGroup* object : layerObjects())
            if (object != a && object != b)
                layer->removeObject(object, true);
        tool.set_makecopy(false);
        tool.start();
        tool.setKeyModifiers(c.modifiers);
        tool.release(at(0, 0, 0));
        EXPECT_EQ(tool.get_makecopy(), c.copies);
        ASSERT_EQ(tool.getObjects().size(), 1u);
        iGeometricGroup* moved = dynamic_cast<iGeometricGroup*>(tool.getObjects()[0].get());
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved == a, !c.copies);
        if (c.copies) {
            EXPECT_TRUE(tool.getILayer()->containsNode(moved)); // drawn while the tool runs
        }
        tool.setKeyModifiers(0);
        tool.move(at(5, 0, 0));
        tool.release(at(5, 0, 0));
        EXPECT_TRUE(matricesNear(moved->getWorldMatrix(), osg::Matrixd::translate(6, 2, 3)));
        const std::vector<iGeometricGroup*> objects = layerObjects();
        if (c.copies) {
            EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(1, 2, 3)));
            ASSERT_EQ(objects.size(), 3u);
            EXPECT_NE(std::find(objects.begin(), objects.end(), moved), objects.end());
            EXPECT_FALSE(tool.getILayer()->containsNode(moved));
            EXPECT_NE(moved->getUniqueId(), a->getUniqueId());
        } else {
            EXPECT_EQ(objects.size(), 2u);
        }
    }
}

// "makecopy" keeps its value from one run to the next.
TEST_F(TranslateTest, MakecopyKeepsItsValueBetweenRuns) {
    tool.set_makecopy(true);
    for (int run = 0; run < 2; ++run) {
        tool.start();
        tool.release(at(0, 0, 0));
        tool.move(at(0, 1, 0));
        tool.release(at(0, 1, 0));
        EXPECT_TRUE(tool.get_makecopy());
    }
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(1, 2, 3)));
    EXPECT_EQ(layerObjects().size(), 4u);
}

// Cancel after a few moves puts every object back to its start matrix and withdraws the step.
TEST_F(TranslateTest, CancelRestoresEveryStartMatrixAndWithdrawsTheUndoStep) {
    layer->addObjectSelection(b);
    const osg::Matrixd startA = a->getWorldMatrix();
    const osg::Matrixd startB = b->getWorldMatrix();
    tool.start();
    ASSERT_EQ(tool.getObjects().size(), 2u);
    tool.release(at(0, 0, 0));
    tool.move(at(1, 2, 0));
    tool.move(at(-7, 0.5f, 3));
    tool.move(at(100, 0, 0));
    EXPECT_FALSE(matricesNear(a->getWorldMatrix(), startA));
    tool.cancel();
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), startA, 1e-9));
    EXPECT_TRUE(matricesNear(b->getWorldMatrix(), startB, 1e-9));
    EXPECT_FALSE(canUndo());
    EXPECT_EQ(tool.getState(), iInteractor::StateCanceled);
}

// With nothing (or nothing transformable) selected nothing moves; the step is still stored.
TEST_F(TranslateTest, NothingSelectedMovesNothing) {
    layer->clearObjectSelection();
    osg::ref_ptr<iNodeGroup> plain = new iNodeGroup;
    plain->set_name("plain");
    layer->addObject(plain.get(), true);
    for (bool selectPlain : {false, true}) {
        SCOPED_TRACE(selectPlain);
        if (selectPlain)
            layer->addObjectSelection(plain.get());
        tool.start();
        EXPECT_TRUE(tool.getObjects().empty());
        EXPECT_TRUE(canUndo());
        tool.release(at(0, 0, 0));
        tool.move(at(4, 4, 4));
        tool.release(at(4, 4, 4));
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(1, 2, 3)));
    }
}

// The setter convention: before and after signals, then the property-changed signal.
TEST_F(TranslateTest, MakecopySetterSignals) {
    SetterSpy spy;
    tool.sigMakecopyChanging.connect(&spy, &SetterSpy::changing);
    tool.sigMakecopyChanged.connect(&spy, &SetterSpy::changed);
    tool.sigPropertyChanged.connect(&spy, &SetterSpy::property);
    tool.set_makecopy(true);
    tool.set_makecopy(true); // unchanged: nothing
    tool.set_makecopy(nullptr, false);
    const std::vector<std::string> expected = {"changing 1", "changed 1", "property makecopy",
                                               "changing 0", "changed 0", "property makecopy"};
    EXPECT_EQ(spy.log, expected);
    // Through the registry as well.
    tool.setPropertyValue<bool>("makecopy", true);
    EXPECT_TRUE(tool.get_makecopy());
    const iProperty* property = iTransformIA::staticClass()->getProperty("makecopy", true);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->getCategory(), "Options");
}

TEST(ClosestPointsBetweenLines, CrossingAndParallelLines) {
    osg::Vec3f onFirst(9, 9, 9), onSecond(9, 9, 9);
    ASSERT_TRUE(closestPointsBetweenLines({0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, onFirst, onSecond));
    EXPECT_TRUE(pointsNear(osg::Vec3d(onFirst), {1, 0, 0}, 1e-6));
    EXPECT_TRUE(pointsNear(osg::Vec3d(onSecond), {1, 0, 0}, 1e-6));
    // Skew lines: x axis and the line through (3, 0, 2) along y; the closest points are one
    // above the other.
    ASSERT_TRUE(closestPointsBetweenLines({0, 0, 0}, {5, 0, 0}, {3, 7, 2}, {3, 8, 2}, onFirst, onSecond));
    EXPECT_TRUE(pointsNear(osg::Vec3d(onFirst), {3, 0, 0}, 1e-5));
    EXPECT_TRUE(pointsNear(osg::Vec3d(onSecond), {3, 0, 2}, 1e-5));
    // Parallel (and opposite) lines: false, outputs untouched.
    onFirst = onSecond = osg::Vec3f(9, 9, 9);
    EXPECT_FALSE(closestPointsBetweenLines({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {-3, 1, 0}, onFirst, onSecond));
    EXPECT_EQ(onFirst, osg::Vec3f(9, 9, 9));
    EXPECT_EQ(onSecond, osg::Vec3f(9, 9, 9));
}

// Back to the first point the run begins again: the object returns, the copies leave the
// preview and the undo step is withdrawn; the restart stores one step again.
TEST_F(TranslateTest, GoingBackToTheFirstPointBeginsTheRunAgain) {
    for (bool makecopy : {false, true}) {
        SCOPED_TRACE(makecopy);
        tool.set_makecopy(makecopy);
        tool.start();
        tool.release(at(0, 0, 0));
        osg::ref_ptr<osg::Node> moved = tool.getObjects()[0];
        tool.move(at(3, 3, 0));
        tool.goBack();
        EXPECT_EQ(tool.getCurrentStep(), 0);
        EXPECT_EQ(tool.getState(), iInteractor::StateIdle);
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(1, 2, 3), 1e-9));
        EXPECT_FALSE(tool.getILayer()->containsNode(moved.get()));
        EXPECT_FALSE(canUndo());
        tool.start();
        EXPECT_TRUE(canUndo());
        tool.cancel();
    }
}
