// Manipulators without a viewer: the registry of manipulator classes, the placement of the
// manipulator on the selection of a geometrics layer, and the drags it starts and ends.
#include "framework/scene/interaction/iBaseManipulator.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iBaseSnap.h"
#include "framework/scene/interaction/iInteractor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The class that SetUp registers with tManipulator. It adds nothing to the transform group but a
// class name, which is what the registry goes by.
class tBox : public iTransformGroup {
    KORRIN_CLASS(tBox, iTransformGroup, 1)
public:
    tBox() = default;
    tBox(const tBox& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iTransformGroup(s, c) {}

protected:
    ~tBox() override = default;
};

// No test registers a manipulator for this class. It serves as the class that falls back to the
// default, as the second class in a mixed selection, and as a class name that is no manipulator.
class tBeam : public iTransformGroup {
    KORRIN_CLASS(tBeam, iTransformGroup, 1)
public:
    tBeam() = default;
    tBeam(const tBeam& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iTransformGroup(s, c) {}

protected:
    ~tBeam() override = default;
};

// Only used by the registry test, so that its first registration is the first one.
class tRegistered : public iTransformGroup {
    KORRIN_CLASS(tRegistered, iTransformGroup, 1)
public:
    tRegistered() = default;
    tRegistered(const tRegistered& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iTransformGroup(s, c) {}

protected:
    ~tRegistered() override = default;
};

// Adds no behaviour of its own. The tests finish a drag by calling end() or cancel() on it
// directly.
class tDragTool : public iInteractor {
    KESTRUM_DECLARE(tDragTool, iInteractor, 1)
};

// The drag tools that the manipulators made, deleted by the fixture.
std::vector<std::unique_ptr<iInteractor>>& madeTools() {
    // execute() hands out a bare pointer, so the tools are owned here until TearDown clears the
    // list. Each new tool goes to the back, which is why back() is the tool of the latest drag.
    static std::vector<std::unique_ptr<iInteractor>> tools;
    return tools;
}

// Stands in for a real manipulator and records what it was given, so that the tests can see the
// state at the moment the tool is asked for. The using lines make start and stop callable from the
// tests.
class tManipulator : public iBaseManipulator {
    KORRIN_CLASS(tManipulator, iBaseManipulator, 1)
public:
    tManipulator() = default;
    tManipulator(const tManipulator& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iBaseManipulator(s, c) {}

    using iBaseManipulator::start;
    using iBaseManipulator::stop;

    void buildGeometry() override { ++built; }
    // Everything is recorded before the decision about the tool, so a refused drag leaves its
    // traces too. Returning null is what makes start() answer false.
    iInteractor* execute(const iIAPoint& point, unsigned int keyMask) override {
        ++executed;
        executedAt = point.getGlobalPos();
        executedMask = keyMask;
        // What the exclusion list held when the tool was made.
        excludedAtExecute = iBaseSnap::getExclusionList().size();
        layerAtExecute = getGeometricsLayer();
        if (!giveTool)
            return nullptr;
        madeTools().emplace_back(new tDragTool);
        return madeTools().back().get();
    }

    // Static because the manager creates the manipulators itself from a class name, and a test has
    // no instance to set up beforehand. The value outlives a test, so SetUp puts it back to true.
    static inline bool giveTool = true;
    int built = 0;
    int executed = 0;
    osg::Vec3f executedAt;
    unsigned int executedMask = 0;
    std::size_t excludedAtExecute = 0;
    iGeometricsLayer* layerAtExecute = nullptr;

protected:
    ~tManipulator() override = default;
};

// Behaves like its base and differs only in class name. A cast to tManipulator succeeds for both,
// so tests that must tell them apart compare getClassName().
class tOtherManipulator : public tManipulator {
    KORRIN_CLASS(tOtherManipulator, tManipulator, 1)
public:
    tOtherManipulator() = default;
    tOtherManipulator(const tOtherManipulator& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : tManipulator(s, c) {}

protected:
    ~tOtherManipulator() override = default;
};

KORRIN_REGISTER(tBox)
KORRIN_REGISTER(tBeam)
KORRIN_REGISTER(tRegistered)
KESTRUM_REGISTER(tDragTool)
KORRIN_REGISTER(tManipulator)
KORRIN_REGISTER(tOtherManipulator)

struct SignalSpy : sigslot::has_slots<> {
    // Both signals write into one list, so their order can be checked as well as their number.
    std::vector<std::string> log;
    void executed(iBaseManipulator*) { log.push_back("executed"); }
    void stopped(iBaseManipulator*) { log.push_back("stopped"); }
};

class ManipulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The exclusion list, the default class and the registry are static and keep their
        // contents from one test to the next, so each test starts by setting them again.
        iBaseSnap::clearExclusionList();
        GantorManager::setDefaultObjectManipulator("");
        // The result is left unchecked: true is the answer for a new entry only, and from the
        // second test in the same process on, this one already exists.
        GantorManager::registerObjectManipulator("tBox", "tManipulator", "");
        tManipulator::giveTool = true;
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        manager = std::make_unique<GantorManager>();
        // Constructing the manager is enough to make it the instance.
        ASSERT_EQ(GantorManager::getInstance(), manager.get());
        manager->setGeometricsLayer(layer);
    }
    void TearDown() override {
        // The manager goes first, so that emptying the selection and the layer below no longer
        // makes it rebuild a manipulator.
        manager.reset();
        layer->clearObjectSelection();
        layer->removeAllObjects();
        madeTools().clear();
        iBaseSnap::clearExclusionList();
    }
    // The local reference ends with the function, so the layer's reference is what keeps the
    // returned object alive. The pointer may be used only while the object is in the layer.
    template <class T> T* add(const osg::Vec3f& position) {
        osg::ref_ptr<T> object = new T;
        object->setPosition(position);
        layer->addObject(object.get(), false);
        return object.get();
    }
    // Null if there is no manipulator or it is of another type. The manager can go on answering a
    // manipulator that has left the scene, so use shown() to learn whether it is there.
    tManipulator* current() { return dynamic_cast<tManipulator*>(manager->getCurrentManipulator()); }
    osg::Group* interactive() { return layer->getInteractiveLayer(); }
    bool shown(iBaseManipulator* m) { return interactive()->containsNode(m); }
    // Separate from shown(): a drag clears this flag, whereas a change of selection takes the node
    // out of the interactive layer.
    bool visible(iBaseManipulator* m) { return iNodeGroup::isNodeFlagSet(m, iNodeFlag::Visible); }

    // Built with the fixture, so it already exists when SetUp asks for a layer. Being declared
    // first, it is also destroyed last.
    std::unique_ptr<iLayersManager> layersManager{new iLayersManager};
    iGeometricsLayer* layer = nullptr;
    std::unique_ptr<GantorManager> manager;
};

TEST_F(ManipulatorTest, RegistryRefusesUnknownAndForeignClassesAndReplacesAnEntry) {
    EXPECT_TRUE(GantorManager::registerObjectManipulator("tRegistered", "tManipulator", ""));
    // False here does not mean refused: the entry existed and has been replaced, as the class name
    // checked further down shows.
    EXPECT_FALSE(GantorManager::registerObjectManipulator("tRegistered", "tOtherManipulator", ""));
    // Unknown classes, and a class that is no manipulator, change nothing.
    EXPECT_FALSE(GantorManager::registerObjectManipulator("tNoSuchClass", "tManipulator", ""));
    EXPECT_FALSE(GantorManager::registerObjectManipulator("tRegistered", "tNoSuchManipulator", ""));
    EXPECT_FALSE(GantorManager::registerObjectManipulator("tRegistered", "tBeam", ""));
    // Another key is another entry.
    EXPECT_TRUE(GantorManager::registerObjectManipulator("tRegistered", "tManipulator", "edit"));

    tRegistered* object = add<tRegistered>({0, 0, 0});
    layer->addObjectSelection(object);
    ASSERT_NE(manager->getCurrentManipulator(), nullptr);
    // This one check covers all the calls above: the replacement took effect, the three refusals
    // left it alone, and the entry under "edit" did not disturb the one under the empty key.
    EXPECT_STREQ(manager->getCurrentManipulator()->getClassName(), "tOtherManipulator");

    // A selected class without a manipulator: the default class, unless it is no manipulator.
    layer->clearObjectSelection();
    tBeam* beam = add<tBeam>({0, 0, 0});
    // The class exists but is no manipulator, so selecting the beam puts nothing into the
    // interactive layer.
    GantorManager::setDefaultObjectManipulator("tBeam");
    layer->addObjectSelection(beam);
    EXPECT_EQ(interactive()->getNumChildren(), 0u);
    GantorManager::setDefaultObjectManipulator("tManipulator");
    // The selection has not changed since the default was set, so the rebuild is asked for
    // explicitly.
    manager->updateCurrentManipulator();
    ASSERT_NE(current(), nullptr);
    EXPECT_STREQ(current()->getClassName(), "tManipulator");
    EXPECT_TRUE(shown(current()));
    GantorManager::setDefaultObjectManipulator("");
}

TEST_F(ManipulatorTest, OneManipulatorForTheSelectionOfOneClassSitsOnTheFirstObject) {
    // A group of one: the manipulator goes before that child.
    osg::ref_ptr<osg::Group> last = new osg::Group;
    // Added before anything is selected, this group makes the insertion point visible: the
    // manipulator must come to index 0 and push it to index 1.
    interactive()->addChild(last.get());
    tBox* first = add<tBox>({1, 2, 3});
    tBox* second = add<tBox>({-5, 0, 0});
    layer->addObjectSelection(first);
    layer->addObjectSelection(second);

    tManipulator* m = current();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(interactive()->getNumChildren(), 2u);
    EXPECT_EQ(interactive()->getChild(0), m);
    EXPECT_EQ(interactive()->getChild(1), last.get());
    ASSERT_NE(m->getTargets(), nullptr);
    ASSERT_EQ(m->getTargets()->size(), 2u);
    // The targets keep the order of selection, and element 0 is the one that gives the manipulator
    // its place.
    EXPECT_EQ((*m->getTargets())[0].get(), first);
    EXPECT_EQ((*m->getTargets())[1].get(), second);
    // The counter belongs to the instance, so it says that this manipulator was built once,
    // whatever the first selection step created before it.
    EXPECT_EQ(m->built, 1);
    // The midpoint of the two boxes would be (-2, 1, 1.5), so this position can only come from the
    // first object.
    EXPECT_NEAR((m->getMatrix().getTrans() - osg::Vec3d(1, 2, 3)).length(), 0.0, 1e-6);

    // Only the first is followed.
    second->setPosition({7, 7, 7});
    EXPECT_NEAR((current()->getMatrix().getTrans() - osg::Vec3d(1, 2, 3)).length(), 0.0, 1e-6);

    // Objects of two classes: no manipulator in the scene.
    iBaseManipulator* before = current();
    // The two boxes stay selected, and the beam makes the selection a mixed one. Of the two
    // children only the group added at the start is left.
    layer->addObjectSelection(add<tBeam>({0, 0, 0}));
    EXPECT_FALSE(shown(before));
    EXPECT_EQ(interactive()->getNumChildren(), 1u);

    // An empty selection takes the node out; the manager still answers the old manipulator.
    layer->clearObjectSelection();
    layer->addObjectSelection(first);
    // Held by reference so that the pointer stays valid for the comparisons after the selection is
    // emptied.
    osg::ref_ptr<iBaseManipulator> old = manager->getCurrentManipulator();
    ASSERT_TRUE(shown(old.get()));
    layer->clearObjectSelection();
    EXPECT_FALSE(shown(old.get()));
    EXPECT_EQ(manager->getCurrentManipulator(), old.get());
    EXPECT_TRUE(manager->getTargets().empty());
}

TEST_F(ManipulatorTest, TheFirstPlacementKeepsTheScaleAndFollowingDropsIt) {
    tBox* box = add<tBox>({1, 0, 0});
    box->setScale({2, 2, 2});
    layer->addObjectSelection(box);
    tManipulator* m = current();
    ASSERT_NE(m, nullptr);
    // transform3x3 leaves out the translation, so the length of the transformed unit vector is the
    // scale alone, here 2.
    const osg::Vec3d axis = osg::Matrixd::transform3x3(osg::Vec3d(1, 0, 0), m->getMatrix());
    EXPECT_NEAR(axis.length(), 2.0, 1e-6);

    // A quarter turn about z and a move: x goes to y, at unit length, from the new position.
    box->setRotation({0, 0, float(osg::PI_2)});
    // The box is still selected, so these setters move the manipulator without a new selection.
    box->setPosition({4, 5, 6});
    const osg::Vec3d origin = osg::Vec3d(0, 0, 0) * m->getMatrix();
    // The origin maps to (4, 5, 6) and the tip to (4, 6, 6). Their difference (0, 1, 0) has length
    // 1, although the box itself is still scaled by 2.
    const osg::Vec3d tip = osg::Vec3d(1, 0, 0) * m->getMatrix();
    EXPECT_NEAR((origin - osg::Vec3d(4, 5, 6)).length(), 0.0, 1e-5);
    EXPECT_NEAR((tip - origin - osg::Vec3d(0, 1, 0)).length(), 0.0, 1e-5);
}

TEST_F(ManipulatorTest, StartAndStopOfADrag) {
    tBox* a = add<tBox>({0, 0, 0});
    tBox* b = add<tBox>({1, 0, 0});
    layer->addObjectSelection(a);
    layer->addObjectSelection(b);
    // The reference is needed because the end of the drag replaces the manager's manipulator, and
    // this one is still examined afterwards.
    osg::ref_ptr<tManipulator> m = current();
    ASSERT_NE(m, nullptr);
    SignalSpy spy;
    m->sigExecuted.connect(&spy, &SignalSpy::executed);
    m->sigStopped.connect(&spy, &SignalSpy::stopped);
    // Only the last of the four points is not zero, so the (3, 4, 5) recorded by execute() shows
    // that getGlobalPos() answers that one.
    const iIAPoint at({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {3, 4, 5});

    // Inactive: nothing happens.
    m->setActive(false);
    // An inactive manipulator refuses before execute() is called, hence the count of 0.
    EXPECT_FALSE(m->start(at, 2));
    EXPECT_EQ(m->executed, 0);
    EXPECT_TRUE(visible(m.get()));
    EXPECT_TRUE(iBaseSnap::getExclusionList().empty());
    m->setActive(true);

    // No tool: the manipulator stays shown and the targets snappable.
    tManipulator::giveTool = false;
    EXPECT_FALSE(m->start(at, 2));
    EXPECT_EQ(m->executed, 1);
    // Both targets were already excluded from snapping when the tool was asked for. The empty list
    // just below shows that start() takes this back when no tool comes.
    EXPECT_EQ(m->excludedAtExecute, 2u);
    EXPECT_TRUE(visible(m.get()));
    EXPECT_TRUE(iBaseSnap::getExclusionList().empty());
    EXPECT_FALSE(m->inProgress());
    EXPECT_TRUE(spy.log.empty());
    tManipulator::giveTool = true;

    // A drag: hidden, targets excluded, the layer bound, the tool made, then the signal.
    ASSERT_TRUE(m->start(at, 2));
    EXPECT_EQ(m->executedAt, osg::Vec3f(3, 4, 5));
    EXPECT_EQ(m->executedMask, 2u);
    EXPECT_EQ(m->layerAtExecute, layer);
    EXPECT_FALSE(visible(m.get()));
    EXPECT_TRUE(iBaseSnap::isExcluded(a));
    EXPECT_TRUE(iBaseSnap::isExcluded(b));
    EXPECT_TRUE(m->inProgress());
    // One entry only: the two refused attempts sent no signal.
    EXPECT_EQ(spy.log, std::vector<std::string>{"executed"});

    // The tool's end stops the drag: all undone, and a new manipulator for the selection.
    madeTools().back()->end();
    EXPECT_TRUE(iBaseSnap::getExclusionList().empty());
    EXPECT_FALSE(m->inProgress());
    EXPECT_EQ(spy.log, (std::vector<std::string>{"executed", "stopped"}));
    EXPECT_TRUE(visible(m.get()));
    ASSERT_NE(current(), nullptr);
    // The old manipulator is still held here, so the new one cannot have been given its address
    // and the comparison is meaningful.
    EXPECT_NE(current(), m.get());
    EXPECT_FALSE(shown(m.get()));
    EXPECT_TRUE(shown(current()));
    EXPECT_EQ(current()->built, 1);
}

TEST_F(ManipulatorTest, AParentMirrorsItsChildsDrag) {
    tBox* box = add<tBox>({0, 0, 0});
    layer->addObjectSelection(box);
    osg::ref_ptr<tManipulator> parent = current();
    ASSERT_NE(parent, nullptr);
    // Made by hand and attached to the parent, so the manager has given it neither targets nor a
    // layer.
    osg::ref_ptr<tManipulator> child = new tManipulator;
    parent->addManipulator(child.get());
    EXPECT_TRUE(parent->containsNode(child.get()));

    // The child has no targets of its own: it excludes its parent's.
    ASSERT_TRUE(child->start(iIAPoint(), 0));
    // start() was called on the child alone, so the parent's state comes from the child's drag.
    EXPECT_TRUE(parent->inProgress());
    EXPECT_TRUE(iBaseSnap::isExcluded(box));
    // Cancelling is tried here where the test before used end(): it too stops the drag and lifts
    // the exclusions.
    madeTools().back()->cancel();
    EXPECT_FALSE(parent->inProgress());
    EXPECT_FALSE(iBaseSnap::isExcluded(box));
}

TEST_F(ManipulatorTest, RebindingAndALayerThatIsGone) {
    tBox* box = add<tBox>({0, 0, 0});
    layer->addObjectSelection(box);
    osg::ref_ptr<iBaseManipulator> m = manager->getCurrentManipulator();
    ASSERT_TRUE(shown(m.get()));

    osg::ref_ptr<iGeometricsLayer> other = new iGeometricsLayer;
    // Changing the layer removes the manipulator from the old layer's interactive group at once,
    // before anything is selected in the new one.
    manager->setGeometricsLayer(other.get());
    EXPECT_FALSE(shown(m.get()));
    EXPECT_EQ(manager->getGeometricsLayer(), other.get());
    // The old layer's selection is not watched any more.
    layer->clearObjectSelection();
    layer->addObjectSelection(box);
    // The same pointer after two selection changes on the old layer means that neither caused a
    // rebuild.
    EXPECT_EQ(manager->getCurrentManipulator(), m.get());

    osg::ref_ptr<tBox> elsewhere = new tBox;
    other->addObject(elsewhere.get(), false);
    other->addObjectSelection(elsewhere.get());
    osg::ref_ptr<iBaseManipulator> onOther = manager->getCurrentManipulator();
    EXPECT_NE(onOther.get(), m.get());
    EXPECT_TRUE(other->getInteractiveLayer()->containsNode(onOther.get()));

    // The layer goes: the rebuild does nothing.
    other->removeAllObjects();
    other = nullptr;
    // Dropping the test's reference was enough to destroy the layer, so the manager does not keep
    // its layer alive and answers null once it is gone.
    EXPECT_EQ(manager->getGeometricsLayer(), nullptr);
    manager->updateCurrentManipulator();
    // Without a layer the update leaves the last manipulator in place, so the getter still answers
    // it.
    EXPECT_EQ(manager->getCurrentManipulator(), onOther.get());
}

} // namespace
