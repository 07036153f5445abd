// Rotate, scale and mirror without a viewer (the working plane is the XY plane at the world
// origin): tables of transforms with their matrices worked out by hand, going back, cancel,
// copies of the mirror and a selection the copies do not match.
#include "framework/scene/interaction/iRotateScaleMirrorIA.h"
#include "framework/scene/interaction/tests/TransformTestSupport.h"

#include <osg/Geode>
#include <osg/Group>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace transform_test;

namespace {

// A matrix from its rows (OpenSceneGraph's row-vector order: the last row is the translation).
osg::Matrixd rows(std::initializer_list<double> values) {
    std::vector<double> v(values);
    return osg::Matrixd(v.data());
}

// Opens the protected init, as the interactor manager calls it at the push.
template <class Tool> class tOpen : public Tool {
public:
    using Tool::init;
};

class RotateScaleMirrorTest : public LayerFixture {};

struct IntSpy : sigslot::has_slots<> {
    std::vector<std::string> log;
    void changing(Kestrum*, int value) { log.push_back("changing " + std::to_string(value)); }
    void changed(Kestrum*, int value) { log.push_back("changed " + std::to_string(value)); }
    void property(Kestrum*, const char* name) { log.push_back(std::string("property ") + name); }
};

} // namespace

TEST_F(RotateScaleMirrorTest, StepsAndMessages) {
    struct Case {
        iTransformIA* tool;
        int steps;
        std::vector<std::string> messages;
    };
    iRotateIA rotate;
    iScaleIA scale;
    iMirrorIA mirror;
    const Case cases[] = {
        {&rotate, 3, {"Origine", "Asse di rotazione", "Angolo", "Oggetti ruotati"}},
        {&scale, 2, {"Origine", "Fattore di scala", "Oggetti scalati"}},
        {&mirror, -1, {"Origine del piano"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool->getClassName());
        EXPECT_TRUE(Kestrum::isClassOf(c.tool->getClassName(), "iTransformIA"));
        EXPECT_EQ(c.tool->getNumSteps(), c.steps);
        ASSERT_EQ(c.tool->getSteps().size(), c.messages.size());
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(c.tool->getSteps()[i].message.toStdString(), c.messages[i]);
            EXPECT_EQ(c.tool->getSteps()[i].type, iInteractor::IaPoint3D);
        }
    }
}

// Origin, second point and cursor, and the matrix of an object that stood at (2, 0, 0).
TEST_F(RotateScaleMirrorTest, RotateTable) {
    struct Case {
        osg::Vec3f origin, second, cursor;
        osg::Matrixd expected;
    } cases[] = {
        // +90 degrees about z through the origin: (2,0,0) to (0,2,0).
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, rows({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1})},
        // -90 degrees: (2,0,0) to (0,-2,0).
        {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, rows({0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, -2, 0, 1})},
        // From y to -x is +90 degrees too.
        {{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, rows({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1})},
        // +90 degrees about (1,1,0): (2,0,0) to (2,2,0).
        {{1, 1, 0}, {3, 1, 0}, {1, 5, 0}, rows({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 2, 2, 0, 1})},
        // 180 degrees: (2,0,0) to (-2,0,0).
        {{0, 0, 0}, {1, 0, 0}, {-3, 0, 0}, rows({-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, -2, 0, 0, 1})},
    };
    iGeometricGroup* a = add("A", osg::Matrixd::translate(2, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor.x() * 10 + c.cursor.y());
        a->setMatrix(osg::Matrixd::translate(2, 0, 0));
        iRotateIA tool;
        tool.setGeometricsLayer(layer);
        tool.start();
        tool.release(at(c.origin.x(), c.origin.y()));
        tool.move(at(c.second.x(), c.second.y()));
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(2, 0, 0))); // not yet
        tool.release(at(c.second.x(), c.second.y()));
        tool.move(at(c.cursor.x(), c.cursor.y()));
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), c.expected));
        tool.release(at(c.cursor.x(), c.cursor.y()));
        EXPECT_EQ(tool.getState(), iInteractor::StateEnded);
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), c.expected));
    }
}

// A continuous tool starts again after its end: the next run turns from where the objects are.
TEST_F(RotateScaleMirrorTest, RotateTwiceInARow) {
    iGeometricGroup* a = add("A", osg::Matrixd::translate(2, 0, 0));
    iRotateIA tool;
    tool.setGeometricsLayer(layer);
    for (int run = 0; run < 2; ++run) {
        tool.start();
        tool.release(at(0, 0));
        tool.release(at(1, 0));
        tool.move(at(0, 1));
        tool.release(at(0, 1));
    }
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), rows({-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, -2, 0, 0, 1})));
}

TEST_F(RotateScaleMirrorTest, RotateCancelAndGoBack) {
    iGeometricGroup* a = add("A", osg::Matrixd::translate(2, 0, 0));
    const osg::Matrixd start = a->getWorldMatrix();
    tOpen<iRotateIA> tool;
    tool.setGeometricsLayer(layer);
    tool.init();
    EXPECT_TRUE(tool.getILayer()->containsNode(tool.getDirectionPreview()));
    EXPECT_TRUE(tool.getILayer()->containsNode(tool.getAnglePreview()));
    tool.start();
    tool.release(at(0, 0));
    tool.move(at(1, 0));
    EXPECT_EQ(tool.getDirectionPreview()->getNumDrawables(), 1u);
    tool.release(at(1, 0));
    tool.move(at(0, 1));
    EXPECT_EQ(tool.getAnglePreview()->getNumDrawables(), 1u);
    EXPECT_FALSE(matricesNear(a->getWorldMatrix(), start));
    // Back from step 2 the angle line goes, the direction line stays, and the object no longer
    // shows an angle that is chosen again.
    tool.goBack();
    EXPECT_EQ(tool.getCurrentStep(), 1);
    EXPECT_EQ(tool.getAnglePreview()->getNumDrawables(), 0u);
    EXPECT_EQ(tool.getDirectionPreview()->getNumDrawables(), 1u);
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), start, 1e-9));
    tool.release(at(0, 1));
    tool.move(at(-1, 0));
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), rows({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 1})));
    // Back to step 1 and to step 0: the direction line goes; the run begins again, so its undo
    // step is withdrawn (the restart stores it again).
    tool.goBack();
    tool.goBack();
    EXPECT_EQ(tool.getCurrentStep(), 0);
    EXPECT_EQ(tool.getDirectionPreview()->getNumDrawables(), 0u);
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), start, 1e-9));
    EXPECT_FALSE(canUndo());

    // Cancel at step 2 puts the object back and withdraws the undo step.
    tool.start();
    tool.release(at(0, 0));
    tool.release(at(1, 0));
    tool.move(at(-1, 1));
    EXPECT_FALSE(matricesNear(a->getWorldMatrix(), start));
    tool.cancel();
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), start, 1e-9));
    EXPECT_FALSE(canUndo());
}

TEST_F(RotateScaleMirrorTest, ScaleAboutTheOrigin) {
    struct Case {
        osg::Vec3f cursor;
        osg::Matrixd expected;
    } cases[] = {
        // Factors (3, 2, 1) about (2,2,0): (3,3,1) goes to (5,4,1), z untouched.
        {{4, 3, 0}, rows({3, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 4, 1, 1})},
        // The cursor at the origin: factor 1.
        {{2, 2, 0}, osg::Matrixd::translate(3, 3, 1)},
        // A cursor's z is never a factor.
        {{3, 2, 7}, rows({2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 3, 1, 1})},
    };
    iGeometricGroup* a = add("A", osg::Matrixd::translate(3, 3, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cursor.x());
        a->setMatrix(osg::Matrixd::translate(3, 3, 1));
        tOpen<iScaleIA> tool;
        tool.setGeometricsLayer(layer);
        tool.init();
        tool.start();
        tool.release(at(2, 2));
        tool.move(at(c.cursor.x(), c.cursor.y(), c.cursor.z()));
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), c.expected));
        EXPECT_EQ(tool.getPreview()->getNumDrawables(), 1u);
        tool.release(at(c.cursor.x(), c.cursor.y(), c.cursor.z()));
        EXPECT_EQ(tool.getState(), iInteractor::StateEnded);
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), c.expected));
    }
    // Back from step 1 the line goes.
    tOpen<iScaleIA> tool;
    tool.setGeometricsLayer(layer);
    tool.start();
    tool.release(at(0, 0));
    tool.move(at(1, 1));
    tool.goBack();
    EXPECT_EQ(tool.getPreview()->getNumDrawables(), 0u);
}

// "axis" 1 and a click at (0,5,0): (0,7,0) to (0,3,0); "axis" 0 then reflects the starting
// position across x = 0: (2,7,0) to (-2,7,0).
TEST_F(RotateScaleMirrorTest, MirrorAboutTheClickedPoint) {
    iGeometricGroup* a = add("A", osg::Matrixd::translate(0, 7, 0));
    iGeometricGroup* b = add("B", osg::Matrixd::translate(2, 7, 0));
    iMirrorIA tool;
    tool.setGeometricsLayer(layer);
    tool.set_axis(1);
    tool.start();
    // At start: across the plane through the world origin.
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), rows({1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, -7, 0, 1})));
    ASSERT_EQ(tool.getCopies().size(), 2u);
    EXPECT_TRUE(tool.getILayer()->containsNode(tool.getCopies()[0].get()));
    tool.release(at(0, 5));
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), rows({1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 3, 0, 1})));
    EXPECT_TRUE(matricesNear(b->getWorldMatrix(), rows({1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 2, 3, 0, 1})));
    tool.set_axis(0);
    EXPECT_TRUE(matricesNear(a->getWorldMatrix(), rows({-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 7, 0, 1})));
    EXPECT_TRUE(matricesNear(b->getWorldMatrix(), rows({-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -2, 7, 0, 1})));
    // Any value but 1 acts as 0.
    tool.set_axis(5);
    EXPECT_TRUE(matricesNear(b->getWorldMatrix(), rows({-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -2, 7, 0, 1})));
    // A second click places the plane again, from the starting position.
    tool.set_axis(1);
    tool.release(at(4, 4));
    EXPECT_TRUE(matricesNear(b->getWorldMatrix(), rows({1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 2, 1, 0, 1})));
    EXPECT_NE(tool.getState(), iInteractor::StateEnded); // clicks never end it
    tool.close();
    EXPECT_EQ(tool.getState(), iInteractor::StateClosed);
    EXPECT_TRUE(matricesNear(b->getWorldMatrix(), rows({1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 2, 1, 0, 1})));
    EXPECT_EQ(layerObjects().size(), 2u);
    // One undo puts both back.
    layersManager->undo(0, true);
    ASSERT_NE(find("B"), nullptr);
    EXPECT_TRUE(matricesNear(find("B")->getWorldMatrix(), osg::Matrixd::translate(2, 7, 0)));
}

TEST_F(RotateScaleMirrorTest, MirrorWithCopiesAndCancel) {
    iGeometricGroup* a = add("A", osg::Matrixd::translate(2, 7, 0));
    {
        iMirrorIA tool;
        tool.setGeometricsLayer(layer);
        tool.set_makecopy(true);
        tool.start();
        tool.release(at(0, 5));
        tool.close();
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(2, 7, 0)));
        const std::vector<iGeometricGroup*> objects = layerObjects();
        ASSERT_EQ(objects.size(), 2u);
        iGeometricGroup* copy = objects[0] == a ? objects[1] : objects[0];
        EXPECT_NE(copy->getUniqueId(), a->getUniqueId());
        EXPECT_TRUE(matricesNear(copy->getWorldMatrix(), rows({-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -2, 7, 0, 1})));
        EXPECT_EQ(copy->getNumParents(), 1u);
    }
    for (bool makecopy : {false, true}) {
        SCOPED_TRACE(makecopy);
        const std::size_t before = layerObjects().size();
        const bool couldUndo = canUndo();
        iMirrorIA tool;
        tool.setGeometricsLayer(layer);
        tool.set_makecopy(makecopy);
        tool.start();
        tool.release(at(1, 1));
        tool.set_axis(1);
        tool.cancel();
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(2, 7, 0), 1e-9));
        EXPECT_EQ(layerObjects().size(), before);
        EXPECT_EQ(canUndo(), couldUndo);
        // After cancel an axis change moves nothing.
        tool.set_axis(0);
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(2, 7, 0), 1e-9));
    }
}

// A selection of a copyable object that is not transformable, a transformable one that may not
// be copied and a plain one: the copies and the objects differ in number and order, and every
// object is reflected from its own place.
TEST_F(RotateScaleMirrorTest, MirrorOfASelectionTheCopiesDoNotMatch) {
    osg::ref_ptr<iNodeGroup> plain = new iNodeGroup;
    plain->set_name("N");
    layer->addObject(plain.get(), true);
    layer->addObjectSelection(plain.get());
    iGeometricGroup* fixed = add("U", osg::Matrixd::translate(3, 1, 0));
    iNodeGroup::setNodeFlag(fixed, iNodeFlag::Unlocked, true);
    iNodeGroup::setNodeFlag(fixed, iNodeFlag::Cloneable, false);
    iNodeGroup::setNodeFlag(fixed, iNodeFlag::Unlocked, false);
    ASSERT_FALSE(iNodeGroup::isNodeFlagSet(fixed, iNodeFlag::Cloneable));
    iGeometricGroup* a = add("A", osg::Matrixd::translate(5, 2, 0));

    for (bool makecopy : {false, true}) {
        SCOPED_TRACE(makecopy);
        iMirrorIA tool;
        tool.setGeometricsLayer(layer);
        tool.set_makecopy(makecopy);
        tool.start();
        ASSERT_EQ(tool.getObjects().size(), 2u); // U and A
        ASSERT_EQ(tool.getCopies().size(), 2u);  // N and A
        tool.release(at(1, 0));
        EXPECT_TRUE(matricesNear(fixed->getWorldMatrix(), rows({-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1})));
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), rows({-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -3, 2, 0, 1})));
        tool.set_axis(1);
        EXPECT_TRUE(matricesNear(fixed->getWorldMatrix(), rows({1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 3, -1, 0, 1})));
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), rows({1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 5, -2, 0, 1})));
        tool.set_axis(0);
        if (!makecopy) {
            tool.cancel();
            EXPECT_TRUE(matricesNear(fixed->getWorldMatrix(), osg::Matrixd::translate(3, 1, 0), 1e-9));
            EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(5, 2, 0), 1e-9));
            continue;
        }
        tool.close();
        // Both back; one copy, of A, at A's reflected place; U may not be copied.
        EXPECT_TRUE(matricesNear(fixed->getWorldMatrix(), osg::Matrixd::translate(3, 1, 0)));
        EXPECT_TRUE(matricesNear(a->getWorldMatrix(), osg::Matrixd::translate(5, 2, 0)));
        std::vector<iGeometricGroup*> copies;
        for (iGeometricGroup* object : layerObjects())
            if (object != fixed && object != a)
                copies.push_back(object);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(copies[0]->get_name().find("A"), std::string::npos); // a copy of A, not of U
        EXPECT_TRUE(matricesNear(copies[0]->getWorldMatrix(), rows({-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -3, 2, 0, 1})));
    }
}

TEST_F(RotateScaleMirrorTest, AxisSetterSignals) {
    iMirrorIA tool;
    IntSpy spy;
    tool.sigAxisChanging.connect(&spy, &IntSpy::changing);
    tool.sigAxisChanged.connect(&spy, &IntSpy::changed);
    tool.sigPropertyChanged.connect(&spy, &IntSpy::property);
    EXPECT_EQ(tool.get_axis(), 0);
    tool.set_axis(1);
    tool.set_axis(1);
    tool.set_axis(nullptr, 0);
    const std::vector<std::string> expected = {"changing 1", "changed 1", "property axis",
                                               "changing 0", "changed 0", "property axis"};
    EXPECT_EQ(spy.log, expected);
    tool.setPropertyValue<int>("axis", 1);
    EXPECT_EQ(tool.get_axis(), 1);
    const iProperty* property = iMirrorIA::staticClass()->getProperty("axis", true);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->getCategory(), "None");
}

// Each transform tool names its undo step with its own alias, the name the user sees in the undo
// list, never its class name.
TEST_F(RotateScaleMirrorTest, EachToolNamesItsUndoStepWithItsAlias) {
    add("A", osg::Matrixd::identity());
    const std::pair<const char*, const char*> tools[] = {
        {"iTranslateIA", "Sposta"},
        {"iTranslate1DIA", "Sposta lungo un asse"},
        {"iTranslate2DIA", "Sposta su un piano"},
        {"iRotateIA", "Ruota"},
        {"iScaleIA", "Scala"},
        {"iMirrorIA", "Specchia"}};
    for (const auto& [className, alias] : tools) {
        SCOPED_TRACE(className);
        std::unique_ptr<Kestrum> made(Kestrum::newClass(className));
        auto* tool = dynamic_cast<iTransformIA*>(made.get());
        ASSERT_NE(tool, nullptr);
        tool->setGeometricsLayer(layer);
        tool->start();
        const auto& steps = layersManager->getUndoRedoManager()->getUndoList();
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front()->getName(), alias);
        tool->cancel();
    }
}
