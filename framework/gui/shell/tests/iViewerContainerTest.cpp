// The view container over a real viewer (Xvfb, Mesa's software renderer): its own or a given
// viewer, the view tabs, the tool-bar widgets, Tab and the fly menu, the clip-box switch,
// blending, and the renderer-mask panel with its option pop-ups.

#include "framework/gui/shell/iViewerContainer.h"
#include "framework/gui/shell/iFlyMenu.h"
#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/tests/WindowTest.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/iViewerEventHandler.h"

#include <QAction>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <osg/Group>
#include <osg/StateSet>

#include <memory>

// ---- test classes ---------------------------------------------------------------------------------

// A viewer that counts the Tab presses it receives.
class tTabViewer : public iViewer {
public:
    int tabs = 0;

protected:
    // The count is taken in event() because QWidget::event() tries Tab as a focus change before it
    // calls keyPressEvent(), which might never see the key. The event is then passed on unchanged.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab)
            ++tabs;
        return iViewer::event(e);
    }
};

// An options panel of a renderer mask and a tool-bar widget, both made by name.
class tMaskOptions : public QLabel, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(tMaskOptions, Kestrum, 1)

public:
    tMaskOptions() : QLabel("Opzioni delle quote") {}
};
// The tool-bar counterpart of tMaskOptions; the caption only tells it apart on screen, and the
// test recognises it by type.
class tToolBarButton : public QPushButton, public Kestrum {
    Q_OBJECT
    KESTRUM_DECLARE(tToolBarButton, Kestrum, 1)

public:
    tToolBarButton() : QPushButton("Griglia") {}
};
// The tests refer to these classes by the strings "tMaskOptions" and "tToolBarButton". The names
// "tNoSuchPanel" and "tNoSuchWidget" are deliberately left without a class.
KESTRUM_REGISTER(tMaskOptions)
KESTRUM_REGISTER(tToolBarButton)

// A geometric object whose renderer counts its rebuilds.
class tCountingRenderer : public iGeometryRenderer {
    KORRIN_CLASS(tCountingRenderer, iGeometryRenderer, 1)

public:
    tCountingRenderer() = default;
    // The counter is not copied: a clone starts again from 0 through the member's initialiser.
    tCountingRenderer(const tCountingRenderer& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometryRenderer(s, c) {}
    int rebuilds = 0;

protected:
    // Protected because OSG objects are reference counted: they live on the heap and go when the
    // last ref_ptr lets go of them.
    ~tCountingRenderer() override = default;
    // Stands in for the real building of geometry, so a test can count the calls without drawing
    // anything.
    void rebuildGeometry(iGeometricGroup*) override { ++rebuilds; }
};
class tShape : public iGeometricGroup {
    KORRIN_CLASS(tShape, iGeometricGroup, 1)

public:
    tShape() = default;
    tShape(const tShape& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iGeometricGroup(s, c) {}
    // Gives -1 while no renderer is cached, to tell "none yet" from "made but never rebuilt",
    // which is 0. The first cached renderer is expected to be a tCountingRenderer, the class
    // SetUp() pairs with tShape.
    int rebuilds() const {
        return getCachedRenderer().empty()
                   ? -1
                   : dynamic_cast<tCountingRenderer*>(getCachedRenderer()[0].get())->rebuilds;
    }

protected:
    ~tShape() override = default;
};
KORRIN_REGISTER(tCountingRenderer)
KORRIN_REGISTER(tShape)

namespace {

// A has_slots object disconnects itself when it is destroyed, so a counter local to a test cannot
// be called by a viewer that outlives it.
struct Counter : public sigslot::has_slots<sigslot::multi_threaded_local> {
    int count = 0;
    void hit() { ++count; }
};

QStringList tabTexts(const QTabBar* bar) {
    QStringList texts;
    for (int i = 0; i < bar->count(); ++i)
        texts << bar->tabText(i);
    return texts;
}

class ViewerContainer : public testing::Test {
protected:
    void TearDown() override { cancelAnswers(); }

    // A container shown on the screen, with its own viewer or the given one.
    std::unique_ptr<iViewerContainer> shown(bool clipSwitch = true, iViewer* viewer = nullptr) {
        // With a null viewer the container makes one of its own. A given one becomes its child, so
        // the caller keeps only a plain pointer that is valid as long as the container.
        auto container = std::make_unique<iViewerContainer>(clipSwitch, viewer);
        container->resize(640, 420);
        container->move(40, 40);
        container->show();
        // EXPECT and not ASSERT, because gtest's fatal assertions can only be used in functions
        // that return void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(container.get()));
        return container;
    }

    // A member of the fixture, so it outlives the containers that are local to a test and the
    // layers are still there when their viewers go.
    std::unique_ptr<iLayersManager> manager{new iLayersManager};
};

TEST_F(ViewerContainer, WithoutAViewerItMakesAndInitialisesItsOwn) {
    auto container = shown();
    iViewer* viewer = container->getViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->parentWidget(), container.get());
    EXPECT_NE(viewer->getUICamera(), nullptr); // init() ran
    int handlers = 0;
    // Each comparison adds 0 or 1. Exactly one handler of this type is wanted, so a second
    // registration would fail as well as a missing one.
    for (const auto& handler : viewer->getEventHandlers())
        handlers += dynamic_cast<iViewerEventHandler*>(handler.get()) != nullptr;
    EXPECT_EQ(handlers, 1);
    EXPECT_EQ(container->getFlyMenu(), nullptr);
    EXPECT_TRUE(container->getViewLookups().empty());

    // A model goes on to the viewer.
    iNodeLayer* layer = iLayersManager::registerNodeLayerClass("iNodeLayer", "Paratie");
    ASSERT_NE(layer, nullptr);
    container->setViewModel(layer);
    EXPECT_EQ(container->getViewModel(), layer);
    EXPECT_EQ(viewer->getViewModel(), layer);
    // Null is accepted as a model and takes the layer off the container before the end of the
    // test.
    container->setViewModel(nullptr);
}

TEST_F(ViewerContainer, AGivenViewerIsUsedUnchanged) {
    auto* viewer = new tTabViewer;
    auto container = shown(true, viewer);
    EXPECT_EQ(container->getViewer(), viewer);
    EXPECT_EQ(viewer->parentWidget(), container.get());
    // The opposite of the container's own viewer: whoever passes a viewer in is responsible for
    // calling init() on it.
    EXPECT_EQ(viewer->getUICamera(), nullptr); // not initialised
    EXPECT_TRUE(viewer->getEventHandlers().empty());
}

TEST_F(ViewerContainer, TheClipBoxSwitchIsShownOnlyWhenAsked) {
    auto without = shown(false);
    EXPECT_FALSE(without->getClipBoxSwitch()->isVisible());
    // isVisible() is also false when only a parent is hidden; isHidden() shows that the switch
    // itself was never shown.
    EXPECT_TRUE(without->getClipBoxSwitch()->isHidden());
    EXPECT_EQ(without->getToolBar()->actions().size(), 1); // the view options only

    auto with = shown(true);
    EXPECT_TRUE(with->getClipBoxSwitch()->isVisible());
    EXPECT_EQ(with->getToolBar()->actions().size(), 2);
    EXPECT_TRUE(with->getClipBoxSwitch()->isCheckable());
    // Without a focus policy a click on the switch leaves the keyboard focus where it was.
    EXPECT_EQ(with->getClipBoxSwitch()->focusPolicy(), Qt::NoFocus);
}

TEST_F(ViewerContainer, TheAddViewMenuAddsACurrentTabWithItsLookup) {
    auto container = shown();
    QMenu* menu = container->getAddViewButton()->menu();
    ASSERT_NE(menu, nullptr);
    QStringList labels;
    // The order is checked as well as the texts, because the test below picks an entry by its
    // position.
    for (QAction* action : menu->actions())
        labels << action->text();
    EXPECT_EQ(labels, (QStringList{"Sinistra", "Destra", "Alto", "Basso", "Fronte", "Dietro", "Parallela",
                                   "Prospettica"}));
    QTabBar* tabs = container->getTabBar();

    // The false asks for the tab not to be made current, but QTabBar selects the first tab added
    // to an empty bar by itself, and the viewer has to follow that too.
    container->addNewView(iView::Left, "Sinistra", false); // the first tab is current anyway
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(container->getViewer()->getCurrentViewLookup(), iView::Left);
    // Counting from 0, "Sinistra" is 0 and "Dietro" is 5. Unlike the call above, the menu makes
    // its new tab current.
    menu->actions().at(5)->trigger(); // "Dietro"
    EXPECT_EQ(tabTexts(tabs), (QStringList{"Sinistra", "Dietro"}));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(container->getViewer()->getCurrentViewLookup(), iView::Back);
    // The lookups are kept in step with the tabs: entry i belongs to tab i.
    EXPECT_EQ(container->getViewLookups(), (std::vector<iView::iViewLookup>{iView::Left, iView::Back}));
}

TEST_F(ViewerContainer, RemovingTheCurrentTabShowsTheLookupOfTheTabThatFollows) {
    auto container = shown();
    QTabBar* tabs = container->getTabBar();
    container->addNewView(iView::Left, "Sinistra", false);
    container->addNewView(iView::Right, "Destra", false);
    container->addNewView(iView::Top, "Alto", false);
    // The two later tabs did not take the selection from the first one.
    EXPECT_EQ(tabs->currentIndex(), 0);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(container->getViewer()->getCurrentViewLookup(), iView::Right);

    QPushButton* remove = container->getRemoveViewButton();
    // Removing tab 1 moves "Alto" from 2 to 1. The current index reads 1 before and after,
    // although the tab behind it is another one, so the viewer needs the new lookup even though
    // the number is the same.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(tabTexts(tabs), (QStringList{"Sinistra", "Alto"}));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(container->getViewer()->getCurrentViewLookup(), iView::Top);
    EXPECT_EQ(container->getViewLookups(), (std::vector<iView::iViewLookup>{iView::Left, iView::Top}));

    // Now the last tab in the row is removed and nothing follows it, so the selection falls back
    // to the one before.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(tabTexts(tabs), QStringList{"Sinistra"});
    EXPECT_EQ(container->getViewer()->getCurrentViewLookup(), iView::Left);
    // The last tab stays.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(tabTexts(tabs), QStringList{"Sinistra"});
    EXPECT_EQ(container->getViewLookups(), std::vector<iView::iViewLookup>{iView::Left});

    container->setAddViewButtonsVisible(false);
    EXPECT_FALSE(remove->isVisible());
    EXPECT_FALSE(container->getAddViewButton()->isVisible());
}

TEST_F(ViewerContainer, RegisteredToolBarWidgetsComeAfterASeparator) {
    // Nothing registered yet in this program: no separator.
    ASSERT_TRUE(iViewerContainer::getToolBarWidgetClasses().empty());
    // The list of classes is static and keeps what it is given, so the assertion above holds only
    // while no earlier test in the program registers a widget.
    auto before = shown();
    // The registered widgets are added in this call, not in the constructor. With none registered
    // the bar keeps its view options and clip-box switch, hence 2.
    before->postInitialize();
    EXPECT_EQ(before->getToolBar()->actions().size(), 2);

    EXPECT_TRUE(iViewerContainer::registerToolBarWidget("tToolBarButton"));
    // A name already in the list is refused and not entered twice; otherwise the bar below would
    // hold two such buttons.
    EXPECT_FALSE(iViewerContainer::registerToolBarWidget("tToolBarButton"));
    // Any new name is accepted here. Since no class answers to it, it adds no action later, and
    // the count stays at 4 instead of 5.
    EXPECT_TRUE(iViewerContainer::registerToolBarWidget("tNoSuchWidget")); // not looked up
    auto container = shown();
    container->postInitialize();
    const QList<QAction*> actions = container->getToolBar()->actions();
    ASSERT_EQ(actions.size(), 4); // view options, clip box, separator, one widget
    EXPECT_TRUE(actions[2]->isSeparator());
    // The bar holds actions, so the widget is reached through the action that wraps it; the cast
    // also proves that the right class was made.
    auto* widget = qobject_cast<tToolBarButton*>(container->getToolBar()->widgetForAction(actions[3]));
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget->isVisible(); }, 5000)); // at the next layout
}

TEST_F(ViewerContainer, TabOpensTheFlyMenuInsteadOfReachingTheViewer) {
    auto* viewer = new tTabViewer;
    auto container = shown(true, viewer);
    // The first press, without a fly menu, sets the base count of 1 that the later checks compare
    // with.
    QTest::keyClick(viewer, Qt::Key_Tab);
    EXPECT_EQ(viewer->tabs, 1); // no fly menu: the viewer has it

    // Created under the container, then moved under the viewer by setFlyMenu(), as the parent
    // check shows.
    auto* fly = new iFlyMenu(container.get());
    QMenu views("Viste");
    views.addAction("Alto");
    fly->setFlyMenu(&views, iFlyMenu::FlyTop, QIcon(":/images/addtab.png"));
    // Without animation the menu and its buttons are in their final state as soon as the key click
    // returns.
    fly->setAnimated(false);
    container->setFlyMenu(fly);
    EXPECT_EQ(fly->parent(), viewer);
    QTest::keyClick(viewer, Qt::Key_Tab);
    // Still 1: the press was taken before it reached the viewer's event().
    EXPECT_EQ(viewer->tabs, 1);
    EXPECT_TRUE(fly->isShown());
    EXPECT_TRUE(fly->getButton(iFlyMenu::FlyTop)->isVisible());
    // Around the viewer's centre.
    EXPECT_EQ(fly->getCentre(), viewer->mapToGlobal(viewer->rect().center()));

    // Replacing the fly menu deletes the one before.
    QPointer<iFlyMenu> old(fly);
    container->setFlyMenu(nullptr);
    // No event loop has run since the call, so the old menu must be deleted at once and not later.
    EXPECT_TRUE(old.isNull());
    QTest::keyClick(viewer, Qt::Key_Tab);
    // With the menu gone Tab is no longer intercepted and reaches the viewer again.
    EXPECT_EQ(viewer->tabs, 2);
}

TEST_F(ViewerContainer, TabTypedIntoTheViewersWindowOpensTheFlyMenu) {
    auto container = shown(); // its own viewer, initialised, draws into a window of its own
    // Keys typed over the drawing arrive at this native window and not at the viewer widget, so
    // catching Tab on the widget alone would miss them.
    QWindow* window = container->getViewer()->getGLWindow();
    ASSERT_NE(window, nullptr);
    auto* fly = new iFlyMenu(container.get());
    QMenu views("Viste");
    views.addAction("Alto");
    fly->setFlyMenu(&views, iFlyMenu::FlyBottom, QIcon());
    fly->setAnimated(false);
    container->setFlyMenu(fly);
    // Sent to the QWindow itself, which takes the route a real key press over the scene would
    // take.
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_TRUE(fly->isShown());
}

TEST_F(ViewerContainer, TheClipBoxSwitchAndTheViewerFollowEachOtherQuietly) {
    auto* viewer = new tTabViewer;
    // Connected before the container: it runs first on every clip-box change and unchecks the
    // switch behind the container's back, so the switch shows whether the container heard it.
    struct Spoiler : sigslot::has_slots<sigslot::multi_threaded_local> {
        QPushButton* clipSwitch = nullptr;
        void changed() {
            if (clipSwitch) {
                // Unchecking must stay silent: a toggled signal from here would reach the
                // container and switch the clip box off again.
                const QSignalBlocker quiet(clipSwitch);
                clipSwitch->setChecked(false);
            }
        }
    } spoiler;
    // sigslot calls its slots in the order they were connected, so this has to come before the
    // container is built on the viewer.
    viewer->sigClipBoxChanged.connect(&spoiler, &Spoiler::changed);
    auto container = shown(true, viewer);
    QPushButton* clipSwitch = container->getClipBoxSwitch();
    EXPECT_FALSE(clipSwitch->isChecked());
    // Armed only once the switch exists; until then the slot does nothing.
    spoiler.clipSwitch = clipSwitch;

    // The click checks the switch, the container enables the clip box, and the viewer's signal
    // lets the spoiler uncheck the switch. Had the container also reacted to that signal, it would
    // have checked it again.
    QTest::mouseClick(clipSwitch, Qt::LeftButton);
    EXPECT_TRUE(viewer->getClipBoxEnabled());
    EXPECT_FALSE(clipSwitch->isChecked()); // the container did not hear its own change

    // A change made on the viewer moves the switch, which emits nothing.
    spoiler.clipSwitch = nullptr;
    QSignalSpy toggled(clipSwitch, &QPushButton::toggled);
    viewer->setClipBoxEnabled(true);
    EXPECT_TRUE(clipSwitch->isChecked());
    viewer->setClipBoxEnabled(false);
    EXPECT_FALSE(clipSwitch->isChecked());
    EXPECT_EQ(toggled.count(), 0);
    // The silence is temporary: signals left blocked would make the user's next click do nothing.
    EXPECT_FALSE(clipSwitch->signalsBlocked());
}

TEST_F(ViewerContainer, BlendingIsSetOnTheSceneAndNothingHappensWithoutOne) {
    auto container = shown();
    iViewer* viewer = container->getViewer();
    ASSERT_EQ(viewer->getSceneData(), nullptr);
    container->enableDisableBlending(true);
    const osg::StateSet* root = viewer->getRootGroup()->getStateSet();
    // Either nothing created a state set on the viewer's own root, or the one there says nothing
    // about blending: the call must not fall back on the root when there is no scene.
    EXPECT_TRUE(!root || root->getMode(GL_BLEND) == osg::StateAttribute::INHERIT);

    osg::ref_ptr<osg::Group> scene = new osg::Group;
    container->setSceneData(scene.get());
    ASSERT_EQ(viewer->getSceneData(), scene.get());
    container->enableDisableBlending(true);
    ASSERT_NE(scene->getStateSet(), nullptr);
    // OVERRIDE makes the scene's setting win over those of the nodes below it, so objects with a
    // state set of their own blend too.
    EXPECT_EQ(scene->getStateSet()->getMode(GL_BLEND),
              osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    // Switching off writes an explicit OFF with OVERRIDE instead of removing the mode, so nodes
    // that turn blending on themselves are held back as well.
    container->enableDisableBlending(false);
    EXPECT_EQ(scene->getStateSet()->getMode(GL_BLEND),
              osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
}

// The renderer-mask panel over a viewer with three masks (1 "Geometrie" from init, then 4 and 2)
// and a geometrics layer of one object.
class RendererMasks : public ViewerContainer {
protected:
    void SetUp() override {
        // A static local, so the pair is registered once for the whole program although SetUp()
        // runs before each test of the fixture.
        static const bool registered =
            iGeometryRendererManager::registerGeometricRenderer("tShape", "tCountingRenderer", 1);
        ASSERT_TRUE(registered);
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        shape = new tShape;
        layer->addObject(shape.get(), false);
        // Lets the layer deal with the new object before any test reads its rebuild count.
        layer->loop();
        container = shown();
        viewer = container->getViewer();
        // Mask 4 is added before mask 2 on purpose, so the panel's order by number can be told
        // from the order of insertion.
        viewer->addRendererMask(4, "Quote", "tMaskOptions");
        // The options class does not exist; the mask must still get its switch, only without an
        // options button.
        viewer->addRendererMask(2, "Carichi", "tNoSuchPanel");
    }
    // The container goes first and takes its viewer along while the layer and its object still
    // exist. The test's own reference to the shape is dropped next, and the base clean-up comes
    // last.
    void TearDown() override {
        container.reset();
        shape = nullptr;
        ViewerContainer::TearDown();
    }

    iGeometricsLayer* layer = nullptr;
    osg::ref_ptr<tShape> shape;
    std::unique_ptr<iViewerContainer> container;
    iViewer* viewer = nullptr;
};

TEST_F(RendererMasks, OneSwitchPerMaskByNumberAndOptionsOnlyForAKnownClass) {
    iRendererMaskWidget panel(viewer);
    EXPECT_EQ(panel.title(), "Visualizza");
    QStringList labels;
    QList<unsigned> masks;
    // A QButtonGroup lists its buttons in the order they were added, so the two lists below also
    // check the order of the switches.
    for (QAbstractButton* button : panel.getMaskButtons()->buttons()) {
        labels << button->text();
        masks << button->property("_rmaskid").toUInt();
        EXPECT_TRUE(button->isChecked());
        EXPECT_TRUE(button->isCheckable());
    }
    EXPECT_EQ(labels, (QStringList{"Geometrie", "Carichi", "Quote"}));
    EXPECT_EQ(masks, (QList<unsigned>{1, 2, 4}));
    const QList<QAbstractButton*> options = panel.getOptionButtons()->buttons();
    // "Quote" alone has options: its class is registered, the one named for "Carichi" is not, and
    // "Geometrie" offers none.
    ASSERT_EQ(options.size(), 1);
    EXPECT_EQ(options[0]->property("_rmaskoptclass").toString(), "tMaskOptions");
    // A QButtonGroup is exclusive unless told otherwise, and then checking one mask would uncheck
    // the others.
    EXPECT_FALSE(panel.getMaskButtons()->exclusive());
}

TEST_F(RendererMasks, ASwitchSetsItsMaskOnTheViewerAndRebuildsTheRenderersOnce) {
    iRendererMaskWidget panel(viewer);
    panel.show();
    Counter changes;
    viewer->sigRendererMasksChanged.connect(&changes, &Counter::hit);
    // Only the difference counts, since setting up the scene may already have caused rebuilds.
    const int before = shape->rebuilds();
    QAbstractButton* loads = panel.getMaskButtons()->buttons().at(1); // "Carichi", mask 2
    QTest::mouseClick(loads, Qt::LeftButton);
    EXPECT_FALSE(viewer->isRendererMaskEnabled(2));
    EXPECT_TRUE(viewer->isRendererMaskEnabled(4));
    // The mask number is itself the bit. If the cull mask were 7 (1 + 2 + 4), clearing 2 would
    // leave 5, and 5 & 2 is 0.
    EXPECT_EQ(viewer->getRendererCullMask() & 2u, 0u);
    EXPECT_EQ(changes.count, 1);
    // The rebuild is looked for after the layer's loop(), and one click must cost one rebuild.
    layer->loop();
    EXPECT_EQ(shape->rebuilds(), before + 1);

    QTest::mouseClick(loads, Qt::LeftButton);
    EXPECT_TRUE(viewer->isRendererMaskEnabled(2));
    EXPECT_EQ(changes.count, 2);
}

TEST_F(RendererMasks, TheOptionsPanelOpensInAPopupThatGoesWhenClosed) {
    iRendererMaskWidget panel(viewer);
    panel.show();
    QAbstractButton* options = panel.getOptionButtons()->buttons().at(0);
    QTest::mouseClick(options, Qt::LeftButton);
    // The pop-up is a child of the panel. A QPointer watches it because it deletes itself after
    // closing.
    QPointer<iPopupWidget> popup = panel.findChild<iPopupWidget*>();
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_NE(popup->findChild<tMaskOptions*>(), nullptr);
    // Just past the top right corner of the options button, in screen coordinates.
    const QPoint corner = options->mapToGlobal(QPoint(options->width(), 0));
    // manhattanLength() adds both differences, so being off by one pixel in x and one in y gives 2
    // and still passes.
    EXPECT_LE((popup->pos() - corner).manhattanLength(), 2);
    popup->closeWidget();
    // The deletion is left to the event loop, so the test has to let events run instead of
    // checking straight away.
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 5000));
}

TEST_F(RendererMasks, ScreenshotWithThreeTabsAndTheMaskPanelOpen) {
    // Made current by the last argument; the two tabs that follow are added behind it without
    // taking over.
    container->addNewView(iView::Top, "Alto", true);
    container->addNewView(iView::Front, "Fronte", false);
    container->addNewView(iView::Perspective, "Prospettica", false);
    container->layout()->activate(); // the wider tab bar moves the tool bar
    QTest::mouseClick(container->getViewOptionsButton(), Qt::LeftButton);
    QPointer<iPopupWidget> popup = container->findChild<iPopupWidget*>();
    ASSERT_FALSE(popup.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup.data()));
    auto* panel = popup->findChild<iRendererMaskWidget*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getMaskButtons()->buttons().size(), 3);
    // At the button's bottom-left corner.
    QPushButton* button = container->getViewOptionsButton();
    // QRect's bottom is the last row inside the rectangle, 29 for a button 30 high, so a pop-up
    // placed just below the button differs by one pixel; the tolerance covers that.
    EXPECT_LE((popup->pos() - button->mapToGlobal(button->rect().bottomLeft())).manhattanLength(), 2);
    viewer->updateGL();
    // Gives the window system time to put the drawn frame on the screen before it is captured.
    QTest::qWait(200);
    // Window 0 is the whole screen, which catches the container, its drawing and the separate
    // pop-up window in a single picture.
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_FALSE(shot.isNull());
    // The smallest rectangle around both windows, frames included, widened by 4 pixels on each
    // side.
    const QRect area = container->frameGeometry().united(popup->frameGeometry()).adjusted(-4, -4, 4, 4);
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    // Saving an image does not create missing folders, so the path is made first.
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.copy(area).save(folder + "/viewer_container_masks.png"));
    popup->closeWidget();
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 5000));
}

} // namespace

#include "iViewerContainerTest.moc"
