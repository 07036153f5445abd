// Hit testing and the selection tools on a real viewer (Xvfb, Mesa's software renderer), driven by
// OpenSceneGraph events through the viewers' event handler. One fixture: a 400 x 300 top view over
// a geometrics layer with three quads drawn by a test renderer: A and B overlap, C has a second
// renderer under a mask that the viewer disables. Tests hide one of them where they need it.
#include "framework/scene/viewer/tests/ViewerTestSupport.h"

#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/interaction/iSelectIA.h"
#include "framework/scene/interaction/iSelectionHelpers.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/iViewerEventHandler.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osgFX/Scribe>
#include <osgGA/EventQueue>
#include <osgViewer/GraphicsWindow>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QOpenGLContext>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using EA = osgGA::GUIEventAdapter;

osg::Geometry* square(float cx, float cy, float size, float z = 0.f) {
    return osg::createTexturedQuadGeometry(osg::Vec3(cx - size / 2, cy - size / 2, z), osg::Vec3(size, 0, 0),
                                           osg::Vec3(0, size, 0));
}

// A 2 x 2 quad about the object's origin, with a 1 x 1 quad a little above its middle: two
// drawables under the cursor at the object's centre.
class tSelQuadRenderer : public iGeometryRenderer {
    KORRIN_CLASS(tSelQuadRenderer, iGeometryRenderer, 1)
public:
    tSelQuadRenderer() = default;
    tSelQuadRenderer(const tSelQuadRenderer& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometryRenderer(s, c) {}

protected:
    ~tSelQuadRenderer() override = default;
    void rebuildGeometry(iGeometricGroup*) override {
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(square(0, 0, 2));
        geode->addDrawable(square(0, 0, 1, 0.01f));
        addChild(geode.get());
    }
};

// Under render mask 2: a 1 x 1 square 2.2 above the object's origin.
class tMaskTwoRenderer : public iGeometryRenderer {
    KORRIN_CLASS(tMaskTwoRenderer, iGeometryRenderer, 1)
public:
    tMaskTwoRenderer() { setRenderMask(2); }
    tMaskTwoRenderer(const tMaskTwoRenderer& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometryRenderer(s, c) {}

protected:
    ~tMaskTwoRenderer() override = default;
    void rebuildGeometry(iGeometricGroup*) override {
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(square(0, 2.2f, 1));
        addChild(geode.get());
    }
};

class tSelQuad : public iGeometricGroup {
    KORRIN_CLASS(tSelQuad, iGeometricGroup, 1)
public:
    tSelQuad() = default;
    tSelQuad(const tSelQuad& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iGeometricGroup(s, c) {}

protected:
    ~tSelQuad() override = default;
};

class tMaskedQuad : public iGeometricGroup {
    KORRIN_CLASS(tMaskedQuad, iGeometricGroup, 1)
public:
    tMaskedQuad() = default;
    tMaskedQuad(const tMaskedQuad& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iGeometricGroup(s, c) {}

protected:
    ~tMaskedQuad() override = default;
};

KORRIN_REGISTER(tSelQuadRenderer)
KORRIN_REGISTER(tMaskTwoRenderer)
KORRIN_REGISTER(tSelQuad)
KORRIN_REGISTER(tMaskedQuad)

const bool registered = [] {
    iAddClassIcon("tSelQuad", ":/images/grid.png");
    return iGeometryRendererManager::registerGeometricRenderer("tSelQuad", "tSelQuadRenderer", 1) &&
           iGeometryRendererManager::registerGeometricRenderer("tMaskedQuad", "tSelQuadRenderer", 1) &&
           iGeometryRendererManager::registerGeometricRenderer("tMaskedQuad", "tMaskTwoRenderer", 2);
}();

QString screenshotPath(const QString& name) {
    const char* binary = std::getenv("VESK_BINARY_DIR");
    const QString dir = QString::fromLocal8Bit(binary ? binary : ".") + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

struct SelectionSpy : sigslot::has_slots<> {
    int changed = 0;
    void onChanged() { ++changed; }
};

// What the popup showed and what the selection looked like while an entry was hovered.
struct PopupRecord {
    bool shown = false;
    bool answered = false;
    QStringList texts;
    std::vector<bool> iconNull;
    std::vector<std::set<std::string>> hoveredSelection;
    std::vector<int> changedWhileHovered;
    bool hadContext = false;
};

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registered);
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        a = add<tSelQuad>("A", {-2, 0, 0});
        // B above A: nearer to the top camera, so its hits come first.
        b = add<tSelQuad>("B", {-1, 0.5f, 0.5f});
        c = add<tMaskedQuad>("C", {3, 0, 0});

        viewer = viewer_test::makeSettledViewer(layer);
        ASSERT_FALSE(HasFailure());
        ASSERT_EQ(viewer->getCurrentViewLookup(), iView::Top);
        viewer->addRendererMask(2, "second", "");
        viewer->setRendererMaskEnabled(2, false);
        // Closer, so that the quads are some 40 pixels wide.
        viewer->zoomFactor(-0.3);
        // Every point the tests use lies in the window.
        for (const osg::Vec3d& p : {osg::Vec3d(-4.5, -2.5, 0), osg::Vec3d(4.5, 3.5, 0)}) {
            const osg::Vec3d w = project(p);
            ASSERT_TRUE(w.x() > 0 && w.x() < 400 && w.y() > 0 && w.y() < 300) << w.x() << " " << w.y();
        }

        manager = std::make_unique<iInteractorManager>();
        manager->setCurrentViewer(viewer.get());
        tool = new iSelectIA;
        tool->setPersistent(true);
        ASSERT_TRUE(manager->pushInteractor(tool));
        handler = new iViewerEventHandler;
        layer->sigObjectsSelectionChanged.connect(&spy, &SelectionSpy::onChanged);
    }
    void TearDown() override {
        layer->sigObjectsSelectionChanged.disconnect(&spy);
        while (manager->getCount() > 0) {
            manager->getCurrentInteractor()->setPersistent(false);
            manager->popInteractor();
        }
        manager.reset();
        viewer.reset();
        layer->clearObjectSelection();
        layer->removeAllObjects();
    }

    template <class T> T* add(const std::string& name, const osg::Vec3f& position) {
        osg::ref_ptr<T> object = new T;
        object->set_name(name);
        object->setPosition(position);
        layer->addObject(object.get(), false);
        object->updateGeometry(true);
        return object.get();
    }
    osg::Vec3d project(const osg::Vec3d& world) { return viewer_test::windowPosition(*viewer, world); }
    osg::ref_ptr<EA> event(EA::EventType type, const osg::Vec3d& world, int buttonMask = 0, int modifiers = 0) {
        const osg::Vec3d w = project(world);
        osg::ref_ptr<EA> ea = new EA;
        ea->setEventType(type);
        ea->setInputRange(0, 0, 400, 300);
        ea->setMouseYOrientation(EA::Y_INCREASING_UPWARDS);
        ea->setX(float(w.x()));
        ea->setY(float(w.y()));
        ea->setButton(type == EA::PUSH || type == EA::RELEASE ? EA::LEFT_MOUSE_BUTTON : 0);
        ea->setButtonMask(buttonMask);
        ea->setModKeyMask(modifiers);
        return ea;
    }
    bool send(const osg::ref_ptr<EA>& ea) { return handler->handle(*ea, *viewer, nullptr, nullptr); }
    void press(const osg::Vec3d& world, int modifiers = 0) {
        send(event(EA::MOVE, world, 0, modifiers));
        send(event(EA::PUSH, world, EA::LEFT_MOUSE_BUTTON, modifiers));
    }
    void release(const osg::Vec3d& world, int modifiers = 0) {
        send(event(EA::RELEASE, world, 0, modifiers));
        manager->loop(); // the ended tool is made ready again (persistent) or popped
    }
    void clickAt(const osg::Vec3d& world, int modifiers = 0) {
        press(world, modifiers);
        release(world, modifiers);
    }
    // A drag of the left button from `from` to `to`, released there.
    void dragWindow(const osg::Vec3d& from, const osg::Vec3d& to, int modifiers = 0,
                    const std::function<void()>& during = {}) {
        press(from, modifiers);
        send(event(EA::DRAG, (from + to) * 0.5, EA::LEFT_MOUSE_BUTTON, modifiers));
        send(event(EA::DRAG, to, EA::LEFT_MOUSE_BUTTON, modifiers));
        if (during)
            during();
        release(to, modifiers);
        manager->loop();
    }
    std::set<std::string> selection() {
        std::set<std::string> names;
        iNodeList nodes;
        layer->getSelectionList(nodes);
        for (const auto& n : nodes)
            names.insert(dynamic_cast<Kestrum*>(n.get())->get_name());
        return names;
    }
    void select(const std::set<std::string>& names) {
        layer->clearObjectSelection();
        for (iGeometricGroup* o : {static_cast<iGeometricGroup*>(a), static_cast<iGeometricGroup*>(b),
                                   static_cast<iGeometricGroup*>(c)})
            if (names.count(o->get_name()))
                layer->addObjectSelection(o);
    }
    // Hovers every entry of the next popup, then triggers entry `choice` (-1: closes it).
    void drivePopup(PopupRecord& record, int choice, QTimer& timer, QElapsedTimer& clock) {
        clock.start();
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [this, &record, choice, &timer, &clock] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                if (record.shown || clock.elapsed() > 10000) {
                    record.answered = record.shown;
                    timer.stop();
                }
                return;
            }
            if (!record.shown) {
                record.shown = true;
                menu->grab().save(screenshotPath("selection-popup.png"));
                for (QAction* action : menu->actions()) {
                    record.texts << action->text();
                    record.iconNull.push_back(action->icon().isNull());
                }
                for (QAction* action : menu->actions()) {
                    const int before = spy.changed;
                    menu->setActiveAction(action);
                    record.hoveredSelection.push_back(selection());
                    record.changedWhileHovered.push_back(spy.changed - before);
                }
                // Leave no context current: the tool must make the viewer's current again.
                if (QOpenGLContext* context = QOpenGLContext::currentContext())
                    context->doneCurrent();
            }
            if (choice >= 0 && choice < menu->actions().size()) {
                menu->setActiveAction(menu->actions().at(choice));
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        timer.start();
    }
    // Runs the viewer's own event traversal with the handler installed: events posted into the
    // graphics window's queue reach the tool.
    void traverse() {
        viewer->addEventHandler(handler.get());
        viewer->advance();
        viewer->eventTraversal();
        viewer->removeEventHandler(handler.get());
    }
    bool glCurrentOnViewer() {
        QOpenGLContext* context = QOpenGLContext::currentContext();
        return context && context->surface() == viewer->getGLWindow();
    }

    std::unique_ptr<iLayersManager> layersManager{new iLayersManager};
    iGeometricsLayer* layer = nullptr;
    tSelQuad* a = nullptr;
    tSelQuad* b = nullptr;
    tMaskedQuad* c = nullptr;
    std::unique_ptr<iViewer> viewer;
    std::unique_ptr<iInteractorManager> manager;
    iSelectIA* tool = nullptr;
    osg::ref_ptr<iViewerEventHandler> handler;
    SelectionSpy spy;

    // Places of the fixture, away from the view's global axes: inside C only, A and B
    // overlapping, empty space, C's mask-2 square.
    const osg::Vec3d onC{3, 0.6, 0};
    const osg::Vec3d overlap{-1.5, 0.6, 0};
    const osg::Vec3d empty{1, -2.5, 0};
    const osg::Vec3d onMaskTwo{3, 2.2, 0};
};

// ---- pick rules ---------------------------------------------------------------------------------

TEST_F(SelectionTest, PickRules) {
    auto hit = [this](const osg::Vec3d& world) {
        const osg::Vec3d w = project(world);
        std::vector<osg::ref_ptr<osg::Node>> out;
        iHitGeometries(layer, viewer.get(), int(w.x()), int(w.y()), out);
        std::set<std::string> names;
        for (const auto& n : out)
            names.insert(dynamic_cast<Kestrum*>(n.get()) ? dynamic_cast<Kestrum*>(n.get())->get_name() : "?");
        return std::make_pair(out.size(), names);
    };
    // Two drawables of A under the cursor give A once.
    const osg::Vec3d centreOfA(-2.2, -0.4, 0);
    const osg::Vec3d w = project(centreOfA);
    EXPECT_GE(iPolytopePick(layer, viewer.get(), w.x() - 5, w.y() - 5, w.x() + 5, w.y() + 5).size(), 2u);
    EXPECT_EQ(hit(centreOfA), std::make_pair(std::size_t(1), std::set<std::string>{"A"}));
    EXPECT_EQ(hit(overlap).second, (std::set<std::string>{"A", "B"}));
    EXPECT_EQ(hit(empty).first, 0u);

    // C's own quad is picked, its square under the disabled mask is not, though the intersector
    // reaches it.
    EXPECT_EQ(hit(onC).second, std::set<std::string>{"C"});
    const osg::Vec3d m = project(onMaskTwo);
    EXPECT_FALSE(iPolytopePick(layer, viewer.get(), m.x() - 5, m.y() - 5, m.x() + 5, m.y() + 5).empty());
    EXPECT_EQ(hit(onMaskTwo).first, 0u);
    viewer->setRendererMaskEnabled(2, true);
    EXPECT_EQ(hit(onMaskTwo).second, std::set<std::string>{"C"});
    viewer->setRendererMaskEnabled(2, false);

    // Working planes and the interactive group are never hit, and keep their masks.
    struct Case {
        const char* what;
        osg::Group* group;
        osg::Node::NodeMask mask;
    };
    const Case groups[] = {{"working planes", layer->getIPlanes(), 0x5u},
                           {"interactive group", layer->getInteractiveLayer(), 0x7u}};
    for (const Case& g : groups) {
        SCOPED_TRACE(g.what);
        osg::ref_ptr<osg::Geode> plate = new osg::Geode;
        plate->addDrawable(square(1, -2.5, 1));
        g.group->addChild(plate.get());
        const osg::Node::NodeMask before = g.group->getNodeMask();
        g.group->setNodeMask(g.mask);
        EXPECT_EQ(hit(empty).first, 0u);
        EXPECT_EQ(g.group->getNodeMask(), g.mask);
        g.group->setNodeMask(before);
        g.group->removeChild(plate.get());
    }

    // The clip box: A lies outside it, drawn or not.
    viewer->setClipBoxData(osg::BoundingBoxf(-1.5f, -5, -1, 5, 5, 1), osg::Matrixd::identity());
    viewer->setClipBoxEnabled(true);
    EXPECT_EQ(hit(centreOfA).first, 0u);
    EXPECT_EQ(hit(onC).second, std::set<std::string>{"C"});
    viewer->setClipBoxEnabled(false);
    EXPECT_EQ(hit(centreOfA).first, 1u);
}

TEST_F(SelectionTest, PairsAndContainers) {
    osg::Group* object = nullptr;
    osg::Node* drawable = nullptr;
    // A path of one node: no pair.
    osg::ref_ptr<osg::Geode> loose = new osg::Geode;
    loose->addDrawable(square(0, 0, 1));
    std::vector<osg::Node*> single{loose.get()};
    EXPECT_FALSE(findSelectablePairs(single, layer, viewer.get(), object, drawable));
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(drawable, nullptr);
    // No renderer container above: the drawable's parent group is the object.
    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->addChild(loose.get());
    std::vector<osg::Node*> path{group.get(), loose.get(), loose->getDrawable(0)};
    EXPECT_TRUE(findSelectablePairs(path, layer, viewer.get(), object, drawable));
    EXPECT_EQ(object, loose.get());
    EXPECT_EQ(drawable, loose->getDrawable(0));
    // No viewer or no layer: no pair.
    EXPECT_FALSE(findSelectablePairs(path, layer, nullptr, object, drawable));
    EXPECT_FALSE(findSelectablePairs(path, nullptr, viewer.get(), object, drawable));

    // One geode drawn by renderer nodes of A and of B: the first node's parent is the first of
    // its parents on the path.
    osg::Group* containerA = a->getChild(0)->asGroup();
    osg::Group* containerB = b->getChild(0)->asGroup();
    ASSERT_STREQ(containerA->getName().c_str(), "__#iGeometricRendererNodes#__");
    osg::ref_ptr<osg::Group> rendererA = new osg::Group, rendererB = new osg::Group;
    osg::ref_ptr<osg::Geode> shared = new osg::Geode;
    rendererA->addChild(shared.get());
    rendererB->addChild(shared.get());
    containerA->addChild(rendererA.get());
    containerB->addChild(rendererB.get());
    struct Case {
        const char* what;
        std::vector<osg::Node*> path;
        osg::Group* owner;
        osg::Node* renderer;
    };
    const Case cases[] = {
        {"through B", {layer->getObjects(), b, containerB, rendererB.get(), shared.get()}, b, rendererB.get()},
        {"through A", {layer->getObjects(), a, containerA, rendererA.get(), shared.get()}, a, rendererA.get()},
        {"off the path", {shared.get()}, nullptr, nullptr},
    };
    for (Case k : cases) {
        SCOPED_TRACE(k.what);
        osg::Node* renderer = nullptr;
        EXPECT_EQ(findParentGeometricContainer(layer, shared.get(), k.path, &renderer), k.owner);
        EXPECT_EQ(renderer, k.renderer);
    }
    // A container of another model is no container of this layer.
    osg::ref_ptr<iGeometricsLayer> other = new iGeometricsLayer;
    std::vector<osg::Node*> throughB{layer->getObjects(), b, containerB, rendererB.get(), shared.get()};
    EXPECT_EQ(findParentGeometricContainer(other.get(), shared.get(), throughB), nullptr);
    containerA->removeChild(rendererA.get());
    containerB->removeChild(rendererB.get());

    iComputeSelBoundsVisitor bounds(viewer.get());
    EXPECT_STREQ(bounds.className(), "\"iComputeSelBoundsVisitor\"");
    // C's bounds under the viewer's masks leave out its square under the disabled mask.
    c->accept(bounds);
    EXPECT_NEAR(bounds.getBoundingBox().yMax(), 1.0, 1e-5);
    iComputeSelBoundsVisitor all(viewer.get());
    viewer->setRendererMaskEnabled(2, true);
    c->accept(all);
    EXPECT_NEAR(all.getBoundingBox().yMax(), 2.7, 1e-5);
    viewer->setRendererMaskEnabled(2, false);
}

// ---- the pick tool ------------------------------------------------------------------------------

TEST_F(SelectionTest, PressesWithoutPopup) {
    const int ctrl = EA::MODKEY_CTRL, altShift = EA::MODKEY_ALT | EA::MODKEY_SHIFT;
    struct Case {
        const char* what;
        std::set<std::string> before;
        osg::Vec3d at;
        int modifiers;
        bool withRelease;
        std::set<std::string> after;
    };
    const Case cases[] = {
        {"a plain press selects only the object", {"A"}, onC, 0, true, {"C"}},
        {"Ctrl adds", {"A"}, onC, ctrl, true, {"A", "C"}},
        {"Ctrl on a selected object removes it", {"A", "C"}, onC, ctrl, true, {"A"}},
        {"empty space clears", {"A", "C"}, empty, 0, true, {}},
        {"empty space with Ctrl keeps", {"A", "C"}, empty, ctrl, true, {"A", "C"}},
        {"Alt and Shift pick nothing", {"A"}, onC, altShift, false, {"A"}},
        {"a square under a disabled mask is empty space", {"A"}, onMaskTwo, 0, true, {}},
        // The last selectable hit (A, below B) is the one chosen.
        {"one selected and one not: no popup", {"A"}, overlap, 0, true, {"A"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        select(k.before);
        PopupRecord record;
        QTimer timer;
        QElapsedTimer clock;
        drivePopup(record, 0, timer, clock);
        press(k.at, k.modifiers);
        EXPECT_FALSE(record.shown);
        if (k.withRelease)
            release(k.at, k.modifiers);
        EXPECT_EQ(selection(), k.after);
        timer.stop();
        if (!k.withRelease) {
            manager->cancelCurrentInteractor();
            manager->loop();
        }
        ASSERT_EQ(manager->getCurrentInteractor(), tool);
    }
}

TEST_F(SelectionTest, PopupOverOverlappingObjects) {
    struct Case {
        const char* what;
        std::set<std::string> before;
        int modifiers;
        int choice; // entry index, -1: closed without a choice
    };
    const Case cases[] = {
        {"a choice selects it alone", {"C"}, 0, 1},
        {"with Ctrl a choice is added", {"C"}, EA::MODKEY_CTRL, 0},
        {"closing without a choice restores the selection", {"C"}, 0, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        select(k.before);
        spy.changed = 0;
        PopupRecord record;
        QTimer timer;
        QElapsedTimer clock;
        drivePopup(record, k.choice, timer, clock);
        press(overlap, k.modifiers);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !timer.isActive(); }, 15000));
        ASSERT_TRUE(record.shown);
        EXPECT_TRUE(record.answered);
        // One entry per candidate, in the order of the candidates, with name and class icon.
        const QMap<osg::Node*, osg::Node*> candidates = tool->getCandidates();
        ASSERT_EQ(candidates.size(), 2);
        QStringList names;
        for (osg::Node* n : candidates.keys())
            names << QString::fromStdString(dynamic_cast<Kestrum*>(n)->get_name());
        EXPECT_EQ(record.texts, names);
        EXPECT_EQ(record.iconNull, (std::vector<bool>{false, false}));
        // Hovering an entry shows its object selected, and only it of the candidates, without
        // telling the application.
        ASSERT_EQ(record.hoveredSelection.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            std::set<std::string> expected = k.before;
            expected.insert(names[i].toStdString());
            EXPECT_EQ(record.hoveredSelection[i], expected) << i;
            EXPECT_EQ(record.changedWhileHovered[i], 0) << i;
        }
        // The viewer's context is current again after the popup.
        EXPECT_TRUE(glCurrentOnViewer());
        std::set<std::string> after = k.before;
        if (k.choice >= 0) {
            if (k.modifiers == 0)
                after.clear();
            after.insert(names[k.choice].toStdString());
        }
        EXPECT_EQ(selection(), after);
        if (k.choice >= 0) {
            // The release that the popup took is posted to the viewer: the tool gets it.
            EXPECT_EQ(tool->getHitCount(), 1);
            traverse();
            EXPECT_EQ(tool->getState(), iInteractor::StateEnded);
            const osg::Vec3d pressed = project(overlap);
            EXPECT_NEAR(tool->getLastReleasedPos().getWindowPos().x(), pressed.x(), 1.0);
            EXPECT_NEAR(tool->getLastReleasedPos().getWindowPos().y(), pressed.y(), 1.0);
            EXPECT_EQ(selection(), after);
            manager->loop();
        } else {
            // The press is over: the next move drags nothing, and the tool stays alone.
            EXPECT_FALSE(tool->getClicked());
            send(event(EA::DRAG, empty, EA::LEFT_MOUSE_BUTTON));
            EXPECT_EQ(manager->getCount(), 1);
            EXPECT_FALSE(tool->getDragging());
            EXPECT_EQ(selection(), after);
            manager->cancelCurrentInteractor();
            manager->loop();
        }
        ASSERT_EQ(manager->getCurrentInteractor(), tool);
    }
}

// ---- the rectangle tool -------------------------------------------------------------------------

TEST_F(SelectionTest, ADragFromEmptySpaceRunsTheRectangleTool) {
    press(empty);
    send(event(EA::DRAG, osg::Vec3d(1, -1, 0), EA::LEFT_MOUSE_BUTTON));
    ASSERT_EQ(manager->getCount(), 2);
    auto* window = dynamic_cast<iSelectWindowIA*>(manager->getCurrentInteractor());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(tool->getState(), iInteractor::StateIdle);
    EXPECT_EQ(window->getViewer(), viewer.get());
    EXPECT_EQ(window->getGeometricsLayer(), layer);
    // The band starts at the press point, and follows the drag.
    const iRubberBand& band = window->getRubberBand();
    ASSERT_TRUE(band.camera.valid());
    EXPECT_TRUE(viewer->getViewLayer()->containsNode(band.camera.get()));
    const osg::Vec3d p = project(empty), q = project(osg::Vec3d(4.5, 2, 0));
    send(event(EA::DRAG, osg::Vec3d(4.5, 2, 0), EA::LEFT_MOUSE_BUTTON));
    const osg::Vec3Array& v = *band.vertices;
    EXPECT_NEAR(v[0].x(), p.x(), 1e-3);
    EXPECT_NEAR(v[0].y(), q.y(), 1e-3);
    EXPECT_NEAR(v[2].x(), q.x(), 1e-3);
    EXPECT_NEAR(v[2].y(), p.y(), 1e-3);
    // Light green at 30 %, grey outline, never picked.
    const auto* colours = dynamic_cast<const osg::Vec4Array*>(band.geometry->getColorArray());
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ((*colours)[0], osg::Vec4(0.763f, 1.0f, 0.249f, 0.3f));
    auto* scribe = dynamic_cast<osgFX::Scribe*>(band.camera->getChild(0));
    ASSERT_NE(scribe, nullptr);
    EXPECT_EQ(scribe->getWireframeColor(), osg::Vec4(0.7f, 0.7f, 0.7f, 0.3f));
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(scribe, iNodeFlag::Selectable));

    // A picture of the band over the fixture: inside it the background turns greener.
    // The outline effect picks its technique while the first frame is drawn and shows from the
    // second.
    viewer->updateGL();
    viewer->updateGL();
    QWindow* glWindow = viewer->getGLWindow();
    ASSERT_NE(glWindow, nullptr);
    const QImage shot =
        glWindow->screen()->grabWindow(glWindow->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    shot.save(screenshotPath("selection-window-band.png"));
    const QColor inside = shot.pixelColor(int(p.x() + 10), int(300 - p.y() - 10));
    const QColor outside = shot.pixelColor(int(p.x() - 10), int(300 - p.y() - 10));
    EXPECT_GT(inside.green() - inside.blue(), outside.green() - outside.blue() + 20)
        << inside.name().toStdString() << " " << outside.name().toStdString();

    // Cancelled: the band goes, and the pick tool is current again.
    osg::ref_ptr<osg::Camera> camera = band.camera;
    manager->cancelCurrentInteractor();
    EXPECT_FALSE(viewer->getViewLayer()->containsNode(camera.get()));
    manager->loop();
    EXPECT_EQ(manager->getCurrentInteractor(), tool);
    EXPECT_EQ(manager->getCount(), 1);
}

TEST_F(SelectionTest, RectangleSelections) {
    const int ctrl = EA::MODKEY_CTRL;
    const osg::Vec3d lowLeft(-4.5, -2.5, 0), highRight(4.5, 2.2, 0);
    struct Case {
        const char* what;
        std::set<std::string> before;
        osg::Vec3d from, to;
        int modifiers;
        std::set<std::string> after;
    };
    const Case cases[] = {
        // C's square under the disabled mask sticks out of the rectangle: it does not count.
        {"left to right: everything inside", {}, lowLeft, highRight, 0, {"A", "B", "C"}},
        {"left to right: only what lies entirely inside", {"C"}, {-3.5, -1.5, 0}, {-0.5, 1.2, 0}, 0, {"A"}},
        {"right to left: everything touched", {"C"}, {-0.5, -1.5, 0}, {-3.5, 1.2, 0}, 0, {"A", "B"}},
        {"right to left with Ctrl: added and toggled", {"A", "C"}, {-0.5, -1.5, 0}, {-3.5, 1.2, 0}, ctrl, {"B", "C"}},
        {"right to left over a disabled mask only", {"A"}, {4.2, 1.5, 0}, {2.2, 3.0, 0}, 0, {}},
        {"an empty rectangle clears", {"A", "C"}, {0.2, -2.5, 0}, {1.5, -1.5, 0}, 0, {}},
        {"an empty rectangle with Ctrl keeps", {"A", "C"}, {0.2, -2.5, 0}, {1.5, -1.5, 0}, ctrl, {"A", "C"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        select(k.before);
        spy.changed = 0;
        int changedAtRelease = -1;
        osg::ref_ptr<osg::Camera> band;
        dragWindow(k.from, k.to, k.modifiers, [&] {
            auto* window = dynamic_cast<iSelectWindowIA*>(manager->getCurrentInteractor());
            ASSERT_NE(window, nullptr);
            band = window->getRubberBand().camera;
            changedAtRelease = spy.changed;
        });
        EXPECT_EQ(selection(), k.after);
        // The release tells the application once.
        EXPECT_EQ(spy.changed - changedAtRelease, 1);
        ASSERT_TRUE(band.valid());
        EXPECT_FALSE(viewer->getViewLayer()->containsNode(band.get()));
        ASSERT_EQ(manager->getCurrentInteractor(), tool);
    }

    // A hidden object is never selected by the inside mode.
    b->setFlag(iNodeFlag::Visible, false);
    select({});
    dragWindow(lowLeft, highRight);
    EXPECT_EQ(selection(), (std::set<std::string>{"A", "C"}));
    b->setFlag(iNodeFlag::Visible, true);

    // The clip box keeps C out, in both modes.
    viewer->setClipBoxData(osg::BoundingBoxf(-5, -5, -1, 1, 5, 1), osg::Matrixd::identity());
    viewer->setClipBoxEnabled(true);
    select({});
    dragWindow(lowLeft, highRight);
    EXPECT_EQ(selection(), (std::set<std::string>{"A", "B"}));
    select({});
    dragWindow(highRight, lowLeft);
    EXPECT_EQ(selection(), (std::set<std::string>{"A", "B"}));
    viewer->setClipBoxEnabled(false);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
