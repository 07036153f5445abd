/*
 * Joins the Qt widget, the OpenSceneGraph viewer and the document's model into one 3D view. The
 * constructor builds the node skeleton, init() adds what needs the GL window (camera, overlay,
 * buttons, masks), and setSceneData() rebuilds the root around the model's node. Camera changes
 * run between two places that have to agree: the state kept in the current iView and the matrices
 * of the OpenSceneGraph camera; the lookup, zoom and pan methods write one and then bring the
 * other into line. The on-screen buttons do not move the camera themselves but push navigation
 * tools on the interactor manager. The triad and the global axis are nodes shared by the viewers
 * of the process.
 */
#include "framework/scene/viewer/iViewer.h"

#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iCoordinateSystem.h"
#include "framework/scene/document/iDragDropInterface.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/entities/iGeometricBuilder.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/interaction/iGridGroup.h"
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iCameraManipulator.h"
#include "framework/scene/viewer/iNavigationIA.h"
#include "framework/scene/viewer/iViewerButtons.h"
#include "framework/scene/viewer/iViewerManager.h"

#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <osg/ComputeBoundsVisitor>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Light>
#include <osg/LightSource>
#include <osg/LineWidth>
#include <osg/MatrixTransform>
#include <osg/PositionAttitudeTransform>
#include <osgText/Text>
#include <osgUtil/IntersectionVisitor>
#include <osgViewer/ViewerEventHandlers>

#include <QCoreApplication>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTimer>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <set>

KESTRUM_REGISTER(iViewer)

osg::ref_ptr<osg::Geode> iViewer::globalaxis;

namespace {

constexpr unsigned int kKeyF12 = 0xFFC9;
constexpr unsigned int kGlBack = 0x405;
constexpr const char* kDragDropFormat = "iapplication/dragdrop.data";

// Holds the one triad that the viewers share. It is empty until buildAxisTriad() has run, and
// since it is shared, its attitude is set anew in renderingTraversals() for the viewer about to
// draw.
osg::ref_ptr<iGeometricGroup>& axisTriad() {
    static osg::ref_ptr<iGeometricGroup> triad;
    return triad;
}

// The group comes back without a reference; the ref_ptr member it initialises becomes its owner.
osg::Group* newUnselectableGroup() {
    osg::Group* group = new osg::Group;
    iNodeGroup::setNodeFlag(group, 1, false);
    return group;
}

// The bounds of the parts of a node that the viewer's enabled renderer masks show.
class iComputeBoundsVisitor : public osg::ComputeBoundsVisitor {
public:
    // Children are visited even where a switch or level-of-detail node would not show them, so the
    // box does not depend on their present state.
    explicit iComputeBoundsVisitor(const iViewer* viewer)
        : osg::ComputeBoundsVisitor(osg::NodeVisitor::TRAVERSE_ALL_CHILDREN), _viewer(viewer) {}
    using osg::ComputeBoundsVisitor::apply;
    // A node whose mask shares no bit with an enabled mask item ends the descent here, and its
    // subtree adds nothing to the box.
    void apply(osg::Node& node) override {
        if (_viewer->isRendererMaskNodeEnabled(&node))
            traverse(node);
    }

private:
    const iViewer* _viewer;
};

// Gives every line a primitive set of its own, because the colours are bound per primitive set:
// colour n belongs to line n, so there have to be as many colours as lines. In the triad, line {0,
// 2} runs to (0, 0, 40) and takes the second colour, blue. The geometry is returned without a
// reference, for addDrawable() to take.
osg::Geometry* linesGeometry(const std::vector<osg::Vec3>& points,
                             const std::vector<std::pair<int, int>>& lines,
                             const std::vector<osg::Vec4>& colours) {
    osg::Geometry* geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array(points.begin(), points.end());
    geometry->setVertexArray(vertices.get());
    osg::ref_ptr<osg::Vec4Array> colourArray = new osg::Vec4Array(colours.begin(), colours.end());
    geometry->setColorArray(colourArray.get(), osg::Array::BIND_PER_PRIMITIVE_SET);
    for (const auto& line : lines) {
        osg::ref_ptr<osg::DrawElementsUInt> set = new osg::DrawElementsUInt(GL_LINES);
        set->push_back(line.first);
        set->push_back(line.second);
        geometry->addPrimitiveSet(set.get());
    }
    return geometry;
}

osgText::Text* axisLabel(const char* text, const osg::Vec3& position, float size,
                         osgText::Text::AlignmentType alignment) {
    osgText::Text* label = new osgText::Text;
    if (osgText::Font* font = korrin::labelFont())
        label->setFont(font);
    // The size is in screen pixels, so a label stays as large when the view zooms; the screen
    // alignment below keeps it facing the user.
    label->setCharacterSizeMode(osgText::Text::SCREEN_COORDS);
    label->setCharacterSize(size);
    label->setColor(osg::Vec4(1.f, 1.f, 1.f, 1.f));
    label->setAlignment(alignment);
    label->setAxisAlignment(osgText::Text::SCREEN);
    label->setPosition(position);
    label->setText(text);
    return label;
}

// Builds the triad for the first viewer that is initialised and returns at once for later ones,
// which hang the same node under their own group.
void buildAxisTriad() {
    osg::ref_ptr<iGeometricGroup>& triad = axisTriad();
    if (triad.valid())
        return;
    triad = new iGeometricGroup;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(linesGeometry({{0, 0, 0}, {40, 0, 0}, {0, 0, 40}, {0, 40, 0}},
                                     {{0, 1}, {0, 2}, {0, 3}}, {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}}));
    const std::pair<const char*, osg::Vec3> labels[] = {
        {"X", {40, 0, 0}}, {"Y", {0, 40, 0}}, {"Z", {0, 0, 40}}};
    for (const auto& l : labels) {
        osgText::Text* text = axisLabel(l.first, l.second, 22.f, osgText::Text::CENTER_BOTTOM_BASE_LINE);
        text->setBackdropType(osgText::Text::DROP_SHADOW_BOTTOM_RIGHT);
        geode->addDrawable(text);
    }
    triad->addChild(geode.get());
    // These are units of the overlay camera, where one unit is one pixel: the triad's origin sits
    // 40 pixels from the left and bottom edges, and its arms are 40 long.
    triad->setPosition(osg::Vec3d(40, 40, -100));
}

} // namespace

// Null until the first viewer has run init().
iGeometricGroup* iViewer::getAxisTriad() {
    return axisTriad().get();
}

// ---- construction ----------------------------------------------------------------------------

iViewer::iViewer(QWidget* parent, Qt::WindowFlags flags)
    : iOpenGLAdapterWidget(parent),
      _clipBoxBounds(-6000000.f, -6000000.f, -6000000.f, 6000000.f, 6000000.f, 6000000.f),
      _root(new osg::Group), _uiLayer(new osg::Group), _viewLayer(new osg::Group),
      _axisTriadGroup(newUnselectableGroup()), _globalAxisGroup(newUnselectableGroup()) {
    if (flags != Qt::WindowFlags())
        setWindowFlags(flags);
    for (iView& view : _views)
        view.setViewLookup(iView::Parallel);
    iNodeGroup::setNodeFlag(_viewLayer.get(), 1, false);
    _root->addChild(_viewLayer.get());
    _root->addChild(_uiLayer.get());
    // The base class is named because iViewer::setSceneData() means something else: the base gets
    // the whole root, while the override hangs a model's node below that root.
    osgViewer::Viewer::setSceneData(_root.get());
    _buttonsLayout = new iViewerButtonsLayout(this);
}

iViewer::~iViewer() {
    // The interactor manager lets go of this view before any of its members goes.
    if (iInteractorManager* manager = iInteractorManager::getInteractorManager())
        if (manager->getCurrentViewer() == this)
            manager->setCurrentViewer(nullptr);
    // The timer was made without a parent, so nothing else deletes it.
    if (_animationTimer) {
        _animationTimer->stop();
        delete _animationTimer;
    }
    delete _buttonsLayout;
    // resizeGL() tests this pointer, so it must not keep the address of the deleted layout.
    _buttonsLayout = nullptr;
    // Detaches the manipulator while camera and manipulator both still exist.
    setCameraManipulator(nullptr, false);
    // The scene's GL objects go while this view's context is current: the viewer's own
    // destructor closes the graphics window later, when no context is current any more, and the
    // next view made in the process would then find stale per-context objects under the same
    // context number.
    if (osg::GraphicsContext* context = getCamera() ? getCamera()->getGraphicsContext() : nullptr) {
        makeGLCurrent();
        context->close();
    }
}

iCameraManipulator* iViewer::getManipulator() const {
    return _manipulator.get();
}

void iViewer::init() {
    // _uiCamera doubles as the mark that init() has got this far; paintGL() and resizeGL() test it
    // as well, so it must not be created earlier than the camera and views they use.
    if (_uiCamera.valid())
        return; // once
    iOpenGLAdapterWidget::initGL();

    osg::ref_ptr<osgViewer::StatsHandler> stats = new osgViewer::StatsHandler;
    stats->setKeyEventTogglesOnScreenStats(int(kKeyF12));
    addEventHandler(stats.get());
    // Without this, Escape, the default key of OpenSceneGraph viewers, would set the viewer to
    // done.
    setKeyEventSetsDone(0);

    // Covers the orthographic lookups Left to Parallel. Perspective keeps the Parallel frame from
    // the constructor, as its camera follows the manipulator, and Spare is set further down.
    for (int i = 0; i <= 6; ++i)
        _views[i].setViewLookup(iView::iViewLookup(i));
    iView& parallel = _views[iView::Parallel];
    parallel.state.left = -10.0;
    parallel.state.top = 10.0;
    parallel.state.right = 10.0;
    parallel.state.bottom = -10.0;
    // Turns the plan camera into the axonometric one: step back 100 along z, tilt 70 degrees about
    // X, then turn -45 degrees about Z. The eye (0, 0, 100) goes to about (0, -94, 34.2) and then
    // to (-66.4, -66.4, 34.2), so the view looks at the origin from 20 degrees above the horizon.
    parallel.state.cameraMatrix = osg::Matrixd::translate(osg::Vec3d(parallel.state.eye)) *
                                  osg::Matrixd::rotate(1.2217304763960306, osg::X_AXIS) *
                                  osg::Matrixd::rotate(-0.7853981633974483, osg::Z_AXIS);
    parallel.state.viewMatrix = osg::Matrixd::inverse(parallel.state.cameraMatrix);
    // setViewLookup() has saved the plain plan frame as home; without saving again, resetToHome()
    // would bring that back instead of the axonometric view.
    parallel.saveAsHome();
    // Any value but 1 makes updateProjection() build a perspective matrix, and 0 also keeps the
    // buttons hidden in mouseEnterEvent().
    _views[iView::Perspective].projectionType = 0;
    _views[iView::Spare].setViewLookup(iView::Spare);

    osg::Camera* camera = getCamera();
    // The viewport is in device pixels, the unit in which mouse positions reach the event queue,
    // so picking needs no conversion on scaled displays.
    const QSize device = framebufferSize();
    camera->setViewport(0, 0, device.width(), device.height());
    camera->setGraphicsContext(getGraphicsWindow());
    camera->setClearColor(iViewerManager::backgroundColor());
    camera->setDrawBuffer(kGlBack);
    camera->setReadBuffer(kGlBack);

    _manipulator = new iCameraManipulator;
    // The home position is fixed on the next line; with automatic computation on, the manipulator
    // would work one out from the scene's bounds instead.
    _manipulator->setAutoComputeHomePosition(false);
    _manipulator->setHomePosition(osg::Vec3d(-8, -25, 12), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 0, 1), false);
    _manipulator->home(0.0);

    setViewLookup(iView::Top);

    _uiCamera = new osg::Camera;
    const osg::Viewport* viewport = camera->getViewport();
    const double w = viewport ? viewport->width() : device.width();
    const double h = viewport ? viewport->height() : device.height();
    _uiCamera->setViewport(0, 0, int(w), int(h));
    // One unit of the overlay is one pixel with the origin at the bottom left; resizeGL() renews
    // this projection to keep it so.
    _uiCamera->setProjectionMatrix(osg::Matrixd::ortho2D(0, w, 0, h));
    _uiCamera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    _uiCamera->setViewMatrix(osg::Matrixd::identity());
    // The overlay is drawn after the scene and clears depth but not colour, so the triad lies over
    // the model without being hidden by it and without wiping it.
    _uiCamera->setClearMask(GL_DEPTH_BUFFER_BIT);
    _uiCamera->setRenderOrder(osg::Camera::POST_RENDER);
    // Keeps mouse events with the main camera although the overlay covers the same window.
    _uiCamera->setAllowEventFocus(false);
    osg::StateSet* uiState = _uiCamera->getOrCreateStateSet();
    uiState->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    uiState->setAttribute(new osg::LineWidth(2.f));

    buildAxisTriad();
    _axisTriadGroup->addChild(axisTriad().get());
    _uiCamera->addChild(_axisTriadGroup.get());
    _uiLayer->addChild(_uiCamera.get());

    createViewButtons();
    // createViewButtons() ends with the flags at 0, so the buttons have to be enabled here.
    setViewerButtonsFlags(0xFFFFFFFFu);

    // Culling and drawing stay on the thread that calls frame(), where updateGL() has made the
    // context current. A screenshot relies on it too: the image is filled when
    // renderingTraversals() returns.
    setThreadingModel(osgViewer::ViewerBase::SingleThreaded);
    // The camera's cull mask is built from the mask items, so geometry with node mask 1 needs this
    // entry to be drawn.
    addRendererMask(1, lingwe::tr8("Geometrie"), "");
    setupGlobalAxis(this);

    if (!iViewerManager::getInstance())
        new iViewerManager(QCoreApplication::instance());
    iViewerManager::getInstance()->addViewer(this);
}

// ---- scene -----------------------------------------------------------------------------------

void iViewer::setViewModel(iBaseModel* model) {
    iBaseView::setViewModel(model);
    setSceneData(model ? model->getRoot() : nullptr);
}

osg::Node* iViewer::getSceneData() {
    return _sceneData.get();
}

const osg::Node* iViewer::getSceneData() const {
    return _sceneData.get();
}

// Rebuilds everything under the root, also for an unchanged node, which is how the clip box
// setters wrap or unwrap the model. The viewer keeps a weak reference and the root drops its
// children first, so the node has to be held by someone else, normally the model. Null leaves a
// scene with the layers and lights but no model.
void iViewer::setSceneData(osg::Node* node) {
    _root->removeChildren(0, _root->getNumChildren());
    _root->addChild(_viewLayer.get());
    _root->addChild(_uiLayer.get());
    _sceneData = node;
    osg::ref_ptr<osg::Node> live;
    // A node that has been deleted meanwhile cannot be locked, and the scene then stays without a
    // model.
    if (_sceneData.lock(live) && live.valid())
        _root->addChild(processClipBox(live.get()));

    const osg::Vec3d places[4] = {{0, 0, 200}, {0, 0, -200}, {-200, 0, 0}, {200, 0, 200}};
    // The lights take numbers 1 to 4, leaving light 0 alone. They are made anew on each call
    // because removeChildren() has just dropped the former ones, so they do not pile up. Each sits
    // at the origin of its own transform, which gives it its place; setting the modes on the
    // root's state lets them light the whole tree.
    osg::StateSet* rootState = _root->getOrCreateStateSet();
    for (int i = 0; i < 4; ++i) {
        osg::ref_ptr<osg::Light> light = new osg::Light(i + 1);
        light->setPosition(osg::Vec4(0, 0, 0, 1));
        light->setDiffuse(osg::Vec4(0.45f, 0.45f, 0.45f, 1.f));
        light->setSpecular(osg::Vec4(0, 0, 0, 1));
        light->setAmbient(osg::Vec4(0, 0, 0, 1));
        osg::ref_ptr<osg::LightSource> source = new osg::LightSource;
        source->setLight(light.get());
        source->setStateSetModes(*rootState, osg::StateAttribute::ON);
        source->setLocalStateSetModes(osg::StateAttribute::ON);
        osg::ref_ptr<osg::PositionAttitudeTransform> place = new osg::PositionAttitudeTransform;
        place->setPosition(places[i]);
        place->addChild(source.get());
        _root->addChild(place.get());
    }
    osgViewer::Viewer::setSceneData(_root.get());
}

// frame() runs the event, update and rendering traversals. Before init() has made the overlay
// camera, or while the widget is hidden, nothing is drawn.
void iViewer::paintGL() {
    if (isVisible() && _uiCamera.valid())
        frame();
}

void iViewer::resizeGL(int w, int h) {
    // A window without width or height changes nothing: the base would have the graphics
    // window rescale the camera's projection to an infinite one.
    if (w == 0 || h == 0)
        return;
    iOpenGLAdapterWidget::resizeGL(w, h);
    // Qt may resize while init still runs: only what exists already is touched.
    if (_uiCamera.valid()) {
        // Comes after the base call, which lets the graphics window rescale the camera's
        // projection; the matrix computed from the view's own extents then replaces that result.
        updateProjection(w, h);
        getCamera()->setProjectionMatrix(getCurrentView()->state.projectionMatrix);
        _uiCamera->setViewport(0, 0, w, h);
        _uiCamera->setProjectionMatrix(osg::Matrixd::ortho2D(0, w, 0, h));
    }
    if (_buttonsLayout)
        _buttonsLayout->relayout();
}

// The triad takes the rotation of this viewer's view matrix, so its arms point on the screen as
// the world axes do: in plan the rotation is the identity, with X to the right and Y up. This has
// to happen before every frame, as another viewer may have turned the shared node since.
void iViewer::renderingTraversals() {
    if (iGeometricGroup* triad = axisTriad().get()) {
        triad->setPosition(osg::Vec3d(40, 40, -100));
        triad->setAttitude(getCamera()->getViewMatrix().getRotate());
    }
    osgViewer::Viewer::renderingTraversals();
}

// ---- input plane -------------------------------------------------------------------------------

iInputPlane* iViewer::getIPlane() {
    if (_inputPlane.valid())
        return _inputPlane.get();
    return getCurrentView()->getInputPlane();
}

// The grid is moved before the signal goes out, so listeners find it on the new plane.
void iViewer::setIPlane(iInputPlane* plane) {
    _inputPlane = plane;
    updateGrid();
    sigViewChanged.emit();
}

void iViewer::resetIPlane() {
    _inputPlane = nullptr;
    updateGrid();
    sigViewChanged.emit();
}

// Returns the former setting, so a caller can put it back and nested locks do not release one
// another.
bool iViewer::lockInteractors(bool lock) {
    const bool previous = _lockInteractors;
    _lockInteractors = lock;
    return previous;
}

// ---- buttons -----------------------------------------------------------------------------------

void iViewer::createViewButtons() {
    _zoomAllButton = new iViewerButton(this, QImage(":/images/viewer/zoom_limits.png"));
    _zoomSelectedButton = new iViewerButton(this, QImage(":/images/viewer/zoom_selected.png"));
    _zoomWindowButton = new iViewerButton(this, QImage(":/images/viewer/zoom_window.png"));
    _panButton = new iViewerSliderButton(this, QImage(":/images/viewer/pan.png"));
    _orbitButton = new iViewerSliderButton(this, QImage(":/images/viewer/view_orbit.png"));
    _zoomButton = new iViewerSliderButton(this, QImage(":/images/viewer/zoom.png"));

    // Each button tells, while the pointer rests on it, the tool it starts.
    const std::pair<iViewerBaseButton*, const char*> tips[] = {
        {_zoomAllButton.get(), "iZoomAllIA"},       {_zoomSelectedButton.get(), "iZoomSelectedIA"},
        {_zoomWindowButton.get(), "iZoomWindowIA"}, {_panButton.get(), "iPanIA"},
        {_orbitButton.get(), "iRotateViewIA"},      {_zoomButton.get(), "iZoomInteractiveIA"}};
    for (const auto& tip : tips)
        tip.first->setToolClass(tip.second);

    // The first three buttons act once, on release. The slider buttons below start their tool on
    // press, feed it with the moves and end it on release, so pan, orbit and zoom last as long as
    // the button is held.
    _zoomAllButton->sigReleased.connect(this, &iViewer::slotZoomAll);
    _zoomSelectedButton->sigReleased.connect(this, &iViewer::slotZoomSelected);
    _zoomWindowButton->sigReleased.connect(this, &iViewer::slotZoomWindow);
    _panButton->sigSliderPressed.connect(this, &iViewer::slotPanInteractive);
    _panButton->sigSliderMoved.connect(this, &iViewer::slotPanInteractiveMoved);
    _panButton->sigReleased.connect(this, &iViewer::slotPanInteractiveReleased);
    _orbitButton->sigSliderPressed.connect(this, &iViewer::slotRotateInteractive);
    _orbitButton->sigSliderMoved.connect(this, &iViewer::slotRotateInteractiveMoved);
    _orbitButton->sigReleased.connect(this, &iViewer::slotRotateInteractiveReleased);
    _zoomButton->sigSliderPressed.connect(this, &iViewer::slotZoomInteractive);
    _zoomButton->sigSliderMoved.connect(this, &iViewer::slotZoomInteractiveMoved);
    _zoomButton->sigReleased.connect(this, &iViewer::slotZoomInteractiveReleased);

    _buttonsLayout->addButton(_zoomAllButton.get(), iViewerButtonsLayout::TopLeft);
    _buttonsLayout->addButton(_zoomSelectedButton.get(), iViewerButtonsLayout::TopLeft);
    _buttonsLayout->addButton(_zoomWindowButton.get(), iViewerButtonsLayout::TopLeft);
    _buttonsLayout->addButton(_panButton.get(), iViewerButtonsLayout::TopRight);
    _buttonsLayout->addButton(_orbitButton.get(), iViewerButtonsLayout::TopRight);
    _buttonsLayout->addButton(_zoomButton.get(), iViewerButtonsLayout::TopRight);
    setViewerButtonsFlags(0);
}

// The flags are kept because hiding the buttons on mouse leave does not clear them:
// mouseEnterEvent() passes the stored value back in here to restore the same selection.
void iViewer::setViewerButtonsFlags(unsigned int flags) {
    _buttonsFlags = flags;
    // The buttons do not exist before createViewButtons(), hence the null tests in both loops.
    const std::pair<iViewerBaseButton*, unsigned int> buttons[] = {
        {_panButton.get(), PanButton},
        {_orbitButton.get(), OrbitButton},
        {_zoomButton.get(), ZoomButton},
        {_zoomAllButton.get(), ZoomAllButton},
        {_zoomSelectedButton.get(), ZoomSelectedButton},
        {_zoomWindowButton.get(), ZoomWindowButton}};
    for (const auto& b : buttons)
        if (b.first)
            b.first->setVisible((flags & b.second) != 0);
    _buttonsLayout->setButtonsVisible(0, flags != 0);
    _buttonsLayout->setButtonsVisible(1, flags != 0);
    // A row made visible shows only the buttons that the flags enable.
    if (flags != 0)
        for (const auto& b : buttons)
            if (b.first && !(flags & b.second))
                b.first->setVisible(false);
}

// Runs on every hover tick, so repeating it must do no harm. Showing all buttons also brings up
// those that the flags disable; the call after it narrows the choice again. A perspective view,
// with projection type 0, shows none.
void iViewer::mouseEnterEvent() {
    const bool show = _buttonsFlags != 0 && getCurrentView()->projectionType != 0;
    _buttonsLayout->setAllButtonsVisible(show);
    if (show)
        setViewerButtonsFlags(_buttonsFlags);
}

void iViewer::mouseLeaveEvent() {
    _buttonsLayout->setAllButtonsVisible(false);
}

// The on-screen buttons push the navigation tools on the interactor manager.
namespace {

// Pushes a tool the caller has just made. The manager takes it, or deletes it when it refuses a
// second stacked tool of the running class; only when it finds no layer is the tool still the
// caller's, and then it is deleted here.
bool pushNavigationTool(iInteractorManager* manager, iInteractor* tool, iViewer* viewer) {
    // A press on a button of this view is mouse input of this view: the manager's viewer, which
    // the pushed tool gets, is this one (before the pointer has moved over it, none).
    manager->setCurrentViewer(viewer);
    // Worked out before the push, because the manager may already have deleted a refused tool when
    // pushInteractor() returns, and the tool could then no longer be asked for its layer.
    const bool layerFound =
        (manager->getCurrentViewer() && !manager->getGeometricsLayer() &&
         dynamic_cast<iGeometricsLayer*>(manager->getCurrentViewer()->getViewModel())) ||
        tool->getGeometricsLayer();
    if (manager->pushInteractor(tool, true))
        return true;
    if (!layerFound)
        delete tool;
    return false;
}

// Of the four vectors of the point, just the second carries data, the window position with z 0;
// the other three are zero.
iIAPoint windowPoint(int x, int y) {
    const osg::Vec3f zero(0, 0, 0);
    return iIAPoint(zero, osg::Vec3f(float(x), float(y), 0.f), zero, zero);
}

} // namespace

// The result of the push can be ignored: accepted or refused, the tool is no longer this method's
// to delete.
void iViewer::slotZoomAll() {
    if (iInteractorManager* manager = iInteractorManager::getInteractorManager())
        pushNavigationTool(manager, new iZoomAllIA, this);
}

void iViewer::slotZoomSelected() {
    if (iInteractorManager* manager = iInteractorManager::getInteractorManager())
        pushNavigationTool(manager, new iZoomSelectedIA, this);
}

void iViewer::slotZoomWindow() {
    iInteractorManager* manager = iInteractorManager::getInteractorManager();
    if (!manager)
        return;
    iInteractor* tool = new iZoomWindowIA;
    tool->setViewer(this);
    // The tool may be touched after the push only when it was accepted; after a refusal it has
    // been deleted.
    if (pushNavigationTool(manager, tool, this))
        tool->start();
}

// Takes ownership of the tool in every case, including the one without a manager, where it is
// deleted here. The order is viewer, push, start, click: the click passes the press position to
// the started tool as its first point, from which the later moves are followed.
void iViewer::startDragTool(iInteractor* tool, int x, int y) {
    iInteractorManager* manager = iInteractorManager::getInteractorManager();
    if (!manager) {
        delete tool;
        return;
    }
    tool->setViewer(this);
    if (!pushNavigationTool(manager, tool, this))
        return;
    tool->start();
    tool->click(windowPoint(x, y));
}

// The slider reports the press point and the offset from it, while the tool expects a position: a
// press at (100, 50) moved by (-20, 5) gives (80, 55).
void iViewer::moveDragTool(int x0, int y0, int dx, int dy) {
    iInteractorManager* manager = iInteractorManager::getInteractorManager();
    if (manager && manager->getCurrentInteractor())
        manager->getCurrentInteractor()->move(windowPoint(x0 + dx, y0 + dy));
}

// Pops the current interactor only when its class is the one the button started. If the push was
// refused, or another tool is running by now, that one stays. The names passed in therefore have
// to equal what getClassName() returns for the tools.
void iViewer::endDragTool(const char* className) {
    iInteractorManager* manager = iInteractorManager::getInteractorManager();
    if (manager && manager->getCurrentInteractor() &&
        std::strcmp(manager->getCurrentInteractor()->getClassName(), className) == 0)
        manager->popInteractor();
}

void iViewer::slotPanInteractive(int x, int y) {
    startDragTool(new iPanIA, x, y);
}
void iViewer::slotRotateInteractive(int x, int y) {
    startDragTool(new iRotateViewIA, x, y);
}
void iViewer::slotZoomInteractive(int x, int y) {
    startDragTool(new iZoomInteractiveIA, x, y);
}
void iViewer::slotPanInteractiveMoved(int x0, int y0, int dx, int dy) {
    moveDragTool(x0, y0, dx, dy);
}
void iViewer::slotRotateInteractiveMoved(int x0, int y0, int dx, int dy) {
    moveDragTool(x0, y0, dx, dy);
}
void iViewer::slotZoomInteractiveMoved(int x0, int y0, int dx, int dy) {
    moveDragTool(x0, y0, dx, dy);
}
void iViewer::slotPanInteractiveReleased() {
    endDragTool("iPanIA");
}
void iViewer::slotRotateInteractiveReleased() {
    endDragTool("iRotateViewIA");
}
void iViewer::slotZoomInteractiveReleased() {
    endDragTool("iZoomInteractiveIA");
}

// ---- picking ----------------------------------------------------------------------------------

bool iViewer::computeCameraLineIntersector(float x, float y, osg::Vec3f& start, osg::Vec3f& end) {
    if (!getCamera())
        return false;
    float localX = x, localY = y;
    const osg::Camera* camera = getCameraContainingPosition(x, y, localX, localY);
    if (!camera) {
        camera = getCamera();
        localX = x;
        localY = y;
    }
    osg::Matrixd m = camera->getViewMatrix() * camera->getProjectionMatrix();
    double zNear = -1.0;
    if (const osg::Viewport* viewport = camera->getViewport()) {
        m = m * viewport->computeWindowMatrix();
        // The window matrix maps depth from -1..1 to 0..1, so the near plane is at 0 with a
        // viewport and at -1 without one; the far plane is at 1 either way.
        zNear = 0.0;
    }
    const osg::Matrixd inverse = osg::Matrixd::inverse(m);
    start = osg::Vec3d(localX, localY, zNear) * inverse;
    end = osg::Vec3d(localX, localY, 1.0) * inverse;
    return true;
}

// Intersects the ray through a window position with a plane and leaves the point untouched when it
// returns false. With s = (3, 4, 100), d = (0, 0, -1) and the plane z = 0, the denominator is -1,
// t = -100 / -1 = 100 and the point is (3, 4, 0).
bool iViewer::computeIPlaneIntersection(const iCoordinateSystem& plane, float x, float y, osg::Vec3f& point) {
    osg::Vec3f s, e;
    if (!computeCameraLineIntersector(x, y, s, e))
        return false;
    osg::Vec3f d = e - s;
    if (d.length() > 0.f)
        d.normalize();
    const osg::Vec3f& origin = plane.getOrigin();
    const osg::Vec3f& normal = plane.getNormal();
    const float denominator = normal * d;
    // A ray almost parallel to the plane has no usable intersection; dividing by such a value
    // would throw the point far away.
    if (std::fabs(double(denominator)) < 1e-6)
        return false;
    const float t = ((origin - s) * normal) / denominator;
    // The plane lies behind the start of the ray, on the user's side of the near plane.
    if (t < 0.f)
        return false;
    osg::Vec3f p = s + d * t;
    // Takes off the small distance from the plane that single precision leaves when t is large.
    // This step needs a normal of unit length.
    p -= normal * (normal * (p - origin));
    point = p;
    return true;
}

bool iViewer::normalisedToWindow(const osg::Vec2f& pos, double& wx, double& wy) const {
    const osg::Camera* camera = getCamera();
    const osg::Viewport* viewport = camera ? camera->getViewport() : nullptr;
    if (!viewport)
        return false;
    // Maps -1..1 to pixels of the viewport: at a width of 800, x = 0.25 gives 0.625 * 800 = 500,
    // to which the viewport's own offset is added.
    wx = std::trunc((pos.x() * 0.5 + 0.5) * viewport->width()) + viewport->x();
    wy = std::trunc((pos.y() * 0.5 + 0.5) * viewport->height()) + viewport->y();
    return true;
}

// The traversal starts at the camera, so the window coordinates pass through its matrices. The
// hits are written only when there are some; on false the caller's set keeps its former content.
bool iViewer::getLineSegmentIntersections(const osg::Vec2f& pos,
                                          std::multiset<osgUtil::LineSegmentIntersector::Intersection>& hits) {
    double wx = 0, wy = 0;
    if (!normalisedToWindow(pos, wx, wy))
        return false;
    osg::ref_ptr<osgUtil::LineSegmentIntersector> picker =
        new osgUtil::LineSegmentIntersector(osgUtil::Intersector::WINDOW, wx, wy);
    osgUtil::IntersectionVisitor visitor(picker.get());
    getCamera()->accept(visitor);
    if (!picker->containsIntersections())
        return false;
    hits = picker->getIntersections();
    return true;
}

// Picks with a rectangle around the position instead of a single ray. The halves are in pixels: a
// centre of 400 with a half width of 4 covers 396 to 404. As with the line pick, the result set is
// left alone when nothing is hit.
bool iViewer::getPolytotypeIntersections(const osg::Vec2f& pos, double halfWidth, double halfHeight,
                                         std::set<osgUtil::PolytopeIntersector::Intersection>& hits) {
    double wx = 0, wy = 0;
    if (!normalisedToWindow(pos, wx, wy))
        return false;
    osg::ref_ptr<osgUtil::PolytopeIntersector> picker = new osgUtil::PolytopeIntersector(
        osgUtil::Intersector::WINDOW, wx - halfWidth, wy - halfHeight, wx + halfWidth, wy + halfHeight);
    osgUtil::IntersectionVisitor visitor(picker.get());
    getCamera()->accept(visitor);
    if (!picker->containsIntersections())
        return false;
    hits = picker->getIntersections();
    return true;
}

// ---- renderer masks ---------------------------------------------------------------------------

bool iViewer::addRendererMask(unsigned int mask, const QString& label, const char* optClass) {
    iRenderererMaskItem item(mask, label, optClass ? std::string(optClass) : std::string(), true);
    const int index = isValidRendererMask(mask);
    if (index >= 0)
        _maskItems[std::size_t(index)] = item;
    else
        _maskItems.push_back(item);
    buildAndSetRendererMask();
    return true;
}

// Joins the bits of the enabled items: with 1 and 4 enabled and 2 disabled the cull mask is 5. It
// has to run after each change to the items, since the camera knows only this sum.
void iViewer::buildAndSetRendererMask() {
    unsigned int mask = 0;
    for (const iRenderererMaskItem& item : _maskItems)
        if (item.enabled)
            mask |= item.mask;
    _cullMask = mask;
    getCamera()->setCullMask(mask);
}

// Works on the first item that shares a bit with the mask and returns false, without a signal,
// when there is none. The signal is sent even if the item already had that setting.
bool iViewer::setRendererMaskEnabled(unsigned int mask, bool enabled) {
    const int index = isValidRendererMask(mask);
    if (index < 0)
        return false;
    _maskItems[std::size_t(index)].enabled = enabled;
    buildAndSetRendererMask();
    sigRendererMasksChanged.emit();
    return true;
}

// One enabled item sharing a bit is enough, even if a disabled item shares one too.
bool iViewer::isRendererMaskEnabled(unsigned int mask) const {
    for (const iRenderererMaskItem& item : _maskItems)
        if ((item.mask & mask) != 0 && item.enabled)
            return true;
    return false;
}

bool iViewer::isRendererMaskNodeEnabled(osg::Node* node) const {
    return node && isRendererMaskEnabled(node->getNodeMask());
}

// Gives the index of the first item that shares a bit with the mask, enabled or not, or -1. Mask 0
// matches no item.
int iViewer::isValidRendererMask(unsigned int mask) const {
    for (std::size_t i = 0; i < _maskItems.size(); ++i)
        if ((_maskItems[i].mask & mask) != 0)
            return int(i);
    return -1;
}

bool iViewer::isValidRendererMaskNode(osg::Node* node) const {
    return node && isValidRendererMask(node->getNodeMask()) != -1;
}

// ---- clip box, grid, axis ---------------------------------------------------------------------

void iViewer::setClipBoxData(const osg::BoundingBoxf& box, const osg::Matrixd& matrix) {
    _clipBoxBounds = box;
    _clipBoxMatrix = matrix;
    if (_clipBoxEnabled)
        setSceneData(getSceneData());
    sigClipBoxChanged.emit();
}

void iViewer::setClipBoxEnabled(bool on) {
    _clipBoxEnabled = on;
    setSceneData(getSceneData());
    sigClipBoxChanged.emit();
}

// Builds two branches: the clip node under the box's matrix, and the model under a group that uses
// the clip node's state set. The matrix thus places the planes without moving the model. With
// clipping off the node itself is returned; otherwise the new group has no reference yet and the
// root takes it.
osg::Node* iViewer::processClipBox(osg::Node* node) {
    if (!_clipBoxEnabled)
        return node;
    osg::Group* result = new osg::Group;
    osg::ref_ptr<osg::MatrixTransform> place = new osg::MatrixTransform(_clipBoxMatrix);
    if (!_clipNode.valid())
        _clipNode = new osg::ClipNode;
    // An invalid box is replaced by the cube around the model's bounding sphere: centre (10, 0, 0)
    // and radius 5 give (5, -5, -5) to (15, 5, 5). The result is stored, so the next model is
    // clipped by the same cube until setClipBoxData() changes it.
    if (!_clipBoxBounds.valid()) {
        const osg::BoundingSphere& sphere = node->getBound();
        if (sphere.radius() >= 0.f) {
            const osg::Vec3f c = sphere.center();
            const float r = sphere.radius();
            _clipBoxBounds.set(c - osg::Vec3f(r, r, r), c + osg::Vec3f(r, r, r));
        }
    }
    _clipNode->createClipBox(osg::BoundingBox(_clipBoxBounds), 0);
    // The clip node has to be reached by the cull even when its box is out of sight, since the
    // planes are positioned during that traversal.
    _clipNode->setCullingActive(false);
    for (unsigned int i = 0; i < _clipNode->getNumParents(); ++i)
        ; // the clip node may hang under former chains: they are dropped with the former root
    place->addChild(_clipNode.get());
    result->addChild(place.get());
    osg::ref_ptr<osg::Group> clipped = new osg::Group;
    // Sharing the state set switches the planes on for the model's branch alone; the grid, the
    // axes and the overlay hang outside it and stay whole.
    clipped->setStateSet(_clipNode->getOrCreateStateSet());
    clipped->addChild(node);
    result->addChild(clipped.get());
    return result;
}

bool iViewer::isPointClipped(const osg::Vec3f& p) const {
    if (!_clipBoxEnabled || !_clipNode.valid())
        return false;
    // The planes are stored in the box's own frame, so the world point is taken there first.
    const osg::Vec3f q = p * osg::Matrixd::inverse(_clipBoxMatrix);
    for (unsigned int i = 0; i < _clipNode->getNumClipPlanes(); ++i) {
        const osg::Vec4d plane = _clipNode->getClipPlane(i)->getClipPlane();
        const float a = float(plane[0]), b = float(plane[1]), c = float(plane[2]), d = float(plane[3]);
        // The inner side of a plane is the positive one, and a point on the plane counts as
        // inside: for (1, 0, 0, 5), x = -7 gives -2 and is clipped, while x = -5 gives 0 and is
        // not.
        if (a * q.x() + b * q.y() + c * q.z() + d < 0.f)
            return true;
    }
    return false;
}

// Null takes the present grid away. The grid hangs in the view layer, beside the model, so
// setSceneData() keeps it and the clip box does not cut it.
void iViewer::setGrid(iGridGroup* grid) {
    if (_grid.valid())
        _viewLayer->removeChild(_grid.get());
    _grid = grid;
    if (_grid.valid()) {
        _viewLayer->addChild(_grid.get());
        updateGrid();
    }
}

iGridGroup* iViewer::getGrid() const {
    return _grid.get();
}

// Needed after each change of plane or lookup. A grid whose behaviour is not GridFollowsPlane
// keeps the matrix it has.
void iViewer::updateGrid() {
    if (!_grid.valid() || _gridBehavior != GridFollowsPlane)
        return;
    if (iInputPlane* plane = getIPlane())
        _grid->setMatrix(plane->getMatrix());
}

// The geometry is built once for the process and hung under each viewer's own group, which lets
// every viewer show or hide it separately. The containsNode() tests make a second call for the
// same viewer harmless.
void iViewer::setupGlobalAxis(iViewer* viewer) {
    if (!globalaxis.valid()) {
        globalaxis = new osg::Geode;
        osg::StateSet* state = globalaxis->getOrCreateStateSet();
        state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
        state->setMode(GL_BLEND, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
        // With the depth test off and a render bin after the default one, the axes are drawn over
        // the model. PROTECTED keeps an overriding state further up from switching the test or the
        // blending back on.
        state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
        state->setAttribute(new osg::LineWidth(1.f));
        state->setRenderBinDetails(1, "RenderBin");
        const std::vector<osg::Vec3> points = {{-20, 0, 0}, {20, 0, 0},  {0, -20, 0},
                                               {0, 20, 0},  {0, 0, -20}, {0, 0, 20}};
        globalaxis->addDrawable(
            linesGeometry(points, {{0, 1}, {2, 3}, {4, 5}}, {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}));
        const char* names[6] = {"-X", "+X", "-Y", "+Y", "-Z", "+Z"};
        // Label i stands at point i, so the names have to stay in the order of the points.
        for (int i = 0; i < 6; ++i)
            globalaxis->addDrawable(
                axisLabel(names[i], points[std::size_t(i)], 20.f, osgText::Text::LEFT_CENTER));
    }
    if (!viewer->_globalAxisGroup->containsNode(globalaxis.get()))
        viewer->_globalAxisGroup->addChild(globalaxis.get());
    if (!viewer->_viewLayer->containsNode(viewer->_globalAxisGroup.get()))
        viewer->_viewLayer->addChild(viewer->_globalAxisGroup.get());
}

// The flag is set on this viewer's groups and not on the shared nodes below them, which would
// change the other viewers as well.
void iViewer::showGlobalAxis(bool show) {
    if (_axisTriadGroup.valid())
        iNodeGroup::setNodeFlag(_axisTriadGroup.get(), 0, show);
    if (_globalAxisGroup.valid())
        iNodeGroup::setNodeFlag(_globalAxisGroup.get(), 0, show);
}

bool iViewer::isGlobalAxisVisible() const {
    return iNodeGroup::isNodeFlagSet(_globalAxisGroup.get(), 0);
}

// ---- camera ----------------------------------------------------------------------------------

void iViewer::updateProjection(int w, int h) {
    iView& view = *getCurrentView();
    iView::iViewState& s = view.state;
    if (view.projectionType != 1) {
        const double aspect = height() > 0 ? double(width()) / double(height()) : 1.0;
        s.projectionMatrix = osg::Matrixd::perspective(30.0, aspect, 1.0, 10000.0);
        return;
    }
    const double hw = (s.right - s.left) / 2.0;
    const double hh = (s.top - s.bottom) / 2.0;
    // A window without width or height gives a square window.
    const double a = (w > 0 && h > 0) ? double(w) / double(h) : 1.0;
    double left, right, bottom, top;
    // The extents fit the shorter side and the longer one shows more, so nothing is distorted.
    // With extents of 8 each way, a window of 800 x 400 shows 16 by 8 from the centre, and one of
    // 400 x 800 shows 8 by 16. Since only the ratio matters, widget and device pixels serve
    // equally.
    if (a < 1.0) {
        left = -hw;
        right = hw;
        bottom = -hh / a;
        top = hh / a;
    } else {
        left = -hw * a;
        right = hw * a;
        bottom = -hh;
        top = hh;
    }
    s.projectionMatrix = osg::Matrixd::ortho(left, right, bottom, top, s.zNear, s.zFar);
}

// Copies from the camera into the state, for use after a tool or manipulator has changed the
// camera; otherwise the next lookup switch would return to the old position.
void iViewer::updateViewMatrix() {
    iView::iViewState& s = getCurrentView()->state;
    s.viewMatrix = getCamera()->getViewMatrix();
    s.cameraMatrix = getCamera()->getInverseViewMatrix();
}

void iViewer::setViewLookup(iView::iViewLookup lookup) {
    if (int(lookup) < 0 || int(lookup) >= iView::LookupCount)
        return;
    // These have to be set before the rest: updateProjection() works on the current view, and the
    // animation runs from the previous lookup to the target one.
    _previousLookup = _currentLookup;
    _targetLookup = lookup;
    _currentLookup = lookup;
    if (lookup == iView::Perspective) {
        if (_animationTimer)
            _animationTimer->stop();
        if (_manipulator.valid()) {
            // Read before the manipulator is attached, because attaching with a reset sends it to
            // its home position; setting the matrix afterwards returns the user to where the
            // perspective view was left.
            const osg::Matrixd inverse = _manipulator->getInverseMatrix();
            setCameraManipulator(_manipulator.get(), true);
            _manipulator->setByInverseMatrix(inverse);
        }
    } else {
        if (_animate) {
            // The rest of the switch, including detaching the manipulator, moving the grid and
            // sending the signal, happens at the last animation step.
            startLookupSwithAnimation();
            return;
        }
        // A switch without animation ends a running one.
        if (_animationTimer)
            _animationTimer->stop();
        getCamera()->setViewMatrix(_views[lookup].state.viewMatrix);
    }
    updateProjection(width(), height());
    getCamera()->setProjectionMatrix(_views[lookup].state.projectionMatrix);
    // An attached manipulator would overwrite the view matrix at the next update, so the
    // orthographic lookups run without one.
    if (int(lookup) <= 6)
        setCameraManipulator(nullptr, true);
    updateGrid();
    sigViewChanged.emit();
}

void iViewer::startLookupSwithAnimation() {
    if (!_animationTimer) {
        _animationTimer = new QTimer;
        _animationTimer->setInterval(15);
        connect(_animationTimer, &QTimer::timeout, this, &iViewer::lookupAnimation);
    }
    _animationTimer->stop();
    _animationProgress = 0.0;
    // Both ends are copied because the animation writes the extents of the target view itself on
    // its way; without the copies it would chase values it is changing.
    iView::copyViewState(_fromState, _views[_previousLookup].state);
    iView::copyViewState(_toState, _views[_targetLookup].state);
    _animationTimer->start();
}

bool iViewer::isLookupAnimationRunning() const {
    return _animationTimer && _animationTimer->isActive();
}

// One timer step: blends rotation, position and extents by t between the two lookups and gives the
// result to the camera. The extents go into the current view, which is the target already, and at
// t = 1 they are back at the values it had before the animation.
void iViewer::lookupAnimation() {
    const double t = std::min(_animationProgress, 1.0);
    osg::Vec3d t1, s1, t0, s0;
    osg::Quat q1, so1, q0, so0;
    _views[_targetLookup].state.viewMatrix.decompose(t1, q1, s1, so1);
    _views[_previousLookup].state.viewMatrix.decompose(t0, q0, s0, so0);
    // The quaternions are blended component by component, so the result is not of unit length in
    // between; setRotate() allows for that.
    const osg::Quat q = q0 + (q1 - q0) * t;
    const osg::Vec3f translation = osg::Vec3f(t0) + (osg::Vec3f(t1) - osg::Vec3f(t0)) * float(t);
    osg::Matrixd m;
    m.setRotate(q);
    m.setTrans(translation);
    getCamera()->setViewMatrix(m);

    iView::iViewState& s = getCurrentView()->state;
    s.left = _fromState.left + (_toState.left - _fromState.left) * t;
    s.top = _fromState.top + (_toState.top - _fromState.top) * t;
    s.right = _fromState.right + (_toState.right - _fromState.right) * t;
    s.bottom = _fromState.bottom + (_toState.bottom - _fromState.bottom) * t;
    s.distance = _fromState.distance + (_toState.distance - _fromState.distance) * t;
    updateProjection(width(), height());
    getCamera()->setProjectionMatrix(_views[_targetLookup].state.projectionMatrix);

    // Progress runs 0, 0.125, ... 1.0, which makes nine steps of 15 ms, about 135 ms. The
    // comparison is with greater than 1, so the step at exactly 1.0 is still drawn and the view
    // ends on the target.
    _animationProgress += 0.125;
    if (_animationProgress > 1.0) {
        if (_animationTimer)
            _animationTimer->stop();
        if (int(_targetLookup) <= 6)
            setCameraManipulator(nullptr, true);
        updateGrid();
        sigViewChanged.emit();
    }
}

// Selecting the same lookup again is what carries the restored state into the camera; it also
// sends sigViewChanged, at once or when the animation ends.
void iViewer::resetToHome() {
    getCurrentView()->resetToHome();
    setViewLookup(_currentLookup);
}

void iViewer::setViewMatrix(const osg::Matrixd& m) {
    getCamera()->setViewMatrix(m);
    updateViewMatrix();
}

// A positive f enlarges the orthographic window and so shows more, a negative one shows less. The
// view matrix is not touched, so the middle of the view stays where it is.
void iViewer::zoomFactor(double f) {
    iView::iViewState& s = getCurrentView()->state;
    const double L = s.left, T = s.top, R = s.right, B = s.bottom;
    const double L2 = L - (R - L) * f;
    const double T2 = T + (T - B) * f;
    const double R2 = R + (R - L2) * f;
    const double B2 = B - (T2 - B) * f;
    // An extent that would become zero or negative keeps its old value.
    if (!(L2 >= R2)) {
        s.left = L2;
        s.right = R2;
    }
    if (!(B2 >= T2)) {
        s.top = T2;
        s.bottom = B2;
    }
    updateProjection(width(), height());
    getCamera()->setProjectionMatrix(s.projectionMatrix);
}

void iViewer::zoomWindow(int x0, int y0, int x1, int y1) {
    const int xmin = std::min(x0, x1), xmax = std::max(x0, x1);
    const int ymin = std::min(y0, y1), ymax = std::max(y0, y1);
    const int w = xmax - xmin, h = ymax - ymin;
    // A rectangle under 5 pixels in either direction is taken as no rectangle, which also avoids
    // an extent near zero.
    if (w < 5 || h < 5)
        return;
    osg::Camera* camera = getCamera();
    const osg::Viewport* viewport = camera->getViewport();
    if (!viewport)
        return;
    const osg::Matrixd pw = camera->getProjectionMatrix() * viewport->computeWindowMatrix();
    const osg::Matrixd inverse = osg::Matrixd::inverse(camera->getViewMatrix() * pw);
    // The middle of the rectangle and that of the viewport are taken into the world at the same
    // depth, so their difference is a shift parallel to the screen. Both have to be computed
    // before the projection changes below.
    const osg::Vec3d r = osg::Vec3d(xmin + w / 2.0, ymin + h / 2.0, 0) * inverse;
    const osg::Vec3d c =
        osg::Vec3d(std::round(viewport->width() / 2.0), std::round(viewport->height() / 2.0), 0) * inverse;
    const osg::Matrixd pwInverse = osg::Matrixd::inverse(pw);
    const osg::Vec3d a = osg::Vec3d(xmin, ymax, 0) * pwInverse;
    const osg::Vec3d b = osg::Vec3d(xmax, ymin, 0) * pwInverse;
    // Half of the larger side plus a margin of 2 percent: a rectangle of 10 x 4 view units gives
    // 5.1, a window 10.2 wide. The sides are measured in view space, through the inverse of
    // projection and window alone, so the camera's rotation does not affect them.
    const double e = std::max(std::fabs(b.x() - a.x()) * 0.51, std::fabs(b.y() - a.y()) * 0.51);
    iView::iViewState& s = getCurrentView()->state;
    s.left = -e;
    s.top = e;
    s.right = e;
    s.bottom = -e;
    updateProjection(width(), height());
    camera->setProjectionMatrix(s.projectionMatrix);
    // Moves the camera in world space by the offset between the two centres, which puts the middle
    // of the rectangle in the middle of the view.
    const osg::Matrixd cameraMatrix = camera->getInverseViewMatrix() * osg::Matrixd::translate(r - c);
    setViewMatrix(osg::Matrixd::inverse(cameraMatrix));
}

// Frames the given nodes without turning the camera: it unites their world boxes, places the
// camera on the line through the common centre, and fits the extents to the box as seen from
// there. Null nodes, nodes without a visible part and nodes without a parent path are passed over;
// if none is left, the view does not change.
void iViewer::zoomBounds(const std::vector<osg::ref_ptr<osg::Node>>& nodes) {
    osg::Vec3f bmin(8999999488.0f, 8999999488.0f, 8999999488.0f);
    osg::Vec3f bmax(-8999999488.0f, -8999999488.0f, -8999999488.0f);
    bool any = false;
    for (const osg::ref_ptr<osg::Node>& node : nodes) {
        if (!node.valid())
            continue;
        iComputeBoundsVisitor visitor(this);
        node->accept(visitor);
        const osg::BoundingBox& box = visitor.getBoundingBox();
        // The visitor has applied the node's own transform already: the box goes into the world
        // through the node's parents only.
        const osg::NodePathList paths = node->getParentalNodePaths();
        if (paths.empty() || !box.valid())
            continue;
        osg::NodePath parents = paths.front();
        parents.pop_back();
        const osg::Matrixd world = osg::computeLocalToWorld(parents);
        const osg::Vec3f p = box._min * world;
        const osg::Vec3f q = box._max * world;
        for (int i = 0; i < 3; ++i) {
            // Both corners are compared each way, because a rotation or mirroring in the parents
            // can swap which one is smaller.
            bmin[i] = std::min({bmin[i], p[i], q[i]});
            bmax[i] = std::max({bmax[i], p[i], q[i]});
        }
        any = true;
    }
    if (!any)
        return;
    const osg::Vec3f centre = (bmin + bmax) / 2.f;
    const osg::Vec3f extent(std::fabs(bmax.x() - bmin.x()), std::fabs(bmax.y() - bmin.y()),
                            std::fabs(bmax.z() - bmin.z()));
    const double m = std::max({extent.x(), extent.y(), extent.z()});
    iView::iViewState& s = getCurrentView()->state;
    // The eye stands off five times the largest side: 20 gives 100. In an orthographic view this
    // does not change the scale, but it keeps the eye outside the box.
    s.distance = m * 0.5 * 10.0;
    osg::Camera* camera = getCamera();
    // Read from left to right: step back along the camera's z, keep the present rotation, then
    // move to the centre of the box, so the centre falls on the view axis.
    const osg::Matrixd cameraMatrix = osg::Matrixd::translate(0, 0, s.distance) *
                                      osg::Matrixd::rotate(camera->getInverseViewMatrix().getRotate()) *
                                      osg::Matrixd::translate(osg::Vec3d(centre));
    setViewMatrix(osg::Matrixd::inverse(cameraMatrix));
    const osg::Vec3d z = osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), camera->getInverseViewMatrix());
    osg::Vec3d pmin(9e9, 9e9, 9e9), pmax(-9e9, -9e9, -9e9);
    for (int i = 0; i < 8; ++i) {
        const osg::Vec3d p((i & 1) ? bmax.x() : bmin.x(), (i & 2) ? bmax.y() : bmin.y(),
                           (i & 4) ? bmax.z() : bmin.z());
        // Removes the part of the corner along the viewing direction, so depth does not count in
        // the size. For a box of 20 x 10 x 5 seen in plan, 20 x 10 remains; its diagonal is 22.36
        // and the extent 11.18. The three low bits of i choose the corner.
        const osg::Vec3d onPlane = p - z * (p * z);
        for (int k = 0; k < 3; ++k) {
            pmin[k] = std::min(pmin[k], onPlane[k]);
            pmax[k] = std::max(pmax[k], onPlane[k]);
        }
    }
    const double e = (pmax - pmin).length() / 2.0;
    s.left = -e;
    s.top = e;
    s.right = e;
    s.bottom = -e;
    updateProjection(width(), height());
    camera->setProjectionMatrix(s.projectionMatrix);
}

// Takes both window positions into the world at the same depth and moves the scene by their
// difference, so that in an orthographic view the point under (x0, y0) ends under (x1, y1). The
// state is then renewed from the camera.
void iViewer::pan(int x0, int y0, int x1, int y1) {
    osg::Camera* camera = getCamera();
    osg::Matrixd m = camera->getViewMatrix() * camera->getProjectionMatrix();
    if (const osg::Viewport* viewport = camera->getViewport())
        m = m * viewport->computeWindowMatrix();
    const osg::Matrixd inverse = osg::Matrixd::inverse(m);
    const osg::Vec3f p0 = osg::Vec3d(x0, y0, 0) * inverse;
    const osg::Vec3f p1 = osg::Vec3d(x1, y1, 0) * inverse;
    const osg::Vec3f d = p1 - p0;
    camera->setViewMatrix(osg::Matrixd::translate(osg::Vec3d(d)) * camera->getViewMatrix());
    updateViewMatrix();
}

// ---- drag and drop -----------------------------------------------------------------------------

bool iViewer::event(QEvent* e) {
    if (e->type() == QEvent::Show)
        setAcceptDrops(true);
    return QWidget::event(e);
}

// Reads a class name followed by one decimal address per object and collects the live objects that
// match. Returns false when the format is absent, the class name cannot be read or no object
// matches. The collected references keep the objects alive for the caller.
bool iViewer::decodeData(const QMimeData* mime, QString& sourceClass,
                         std::vector<osg::ref_ptr<osg::Node>>& nodes) {
    if (!mime || !mime->hasFormat(kDragDropFormat))
        return false;
    QByteArray bytes = mime->data(kDragDropFormat);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    in >> sourceClass;
    if (in.status() != QDataStream::Ok)
        return false;
    // The live document objects: those of the registered layers, the source layer's first. A
    // number from the payload is compared with their addresses and never used as a pointer.
    std::vector<iNodeLayer*> layers;
    iLayersManager::getLayersList(layers);
    // The source layer's objects come first, so they are found before those of other layers.
    std::stable_partition(layers.begin(), layers.end(), [&](iNodeLayer* layer) {
        return layer && QString::fromLatin1(layer->getClassName()) == sourceClass;
    });
    std::vector<osg::ref_ptr<osg::Node>> live;
    for (iNodeLayer* layer : layers)
        if (layer && layer->getRoot())
            layer->getObjectsList(layer->getRoot(), live, nullptr);
    while (!in.atEnd()) {
        QString entry;
        in >> entry;
        // Data that breaks off ends the reading, but the objects found so far are kept.
        if (in.status() != QDataStream::Ok)
            break;
        bool ok = false;
        const qlonglong address = entry.toLongLong(&ok, 10);
        if (!ok)
            continue;
        for (const osg::ref_ptr<osg::Node>& candidate : live) {
            // The layer views may write the object's scene-node, registry or full address.
            osg::Node* node = candidate.get();
            // With several base classes the same object can have a different address through each
            // of them, so all three are compared. A node that is not a Kestrum gives null for the
            // second, which the test below leaves out so that an entry of 0 matches nothing.
            const quintptr addresses[3] = {reinterpret_cast<quintptr>(node),
                                           reinterpret_cast<quintptr>(dynamic_cast<Kestrum*>(node)),
                                           reinterpret_cast<quintptr>(dynamic_cast<void*>(node))};
            if (std::any_of(std::begin(addresses), std::end(addresses),
                            [&](quintptr a) { return a != 0 && qlonglong(a) == address; })) {
                nodes.push_back(candidate);
                break;
            }
        }
    }
    return !nodes.empty();
}

// Answers -1 when there is nothing to decode, 0 for a refusal and 1 for consent. With drop set it
// carries the drop out; otherwise it merely asks, so it can run on every drag move.
int iViewer::processDrag(const QMimeData* mime, bool fromThisApplication, bool drop) {
    QString sourceClass;
    std::vector<osg::ref_ptr<osg::Node>> nodes;
    // A drag from another application carries no objects.
    if (!fromThisApplication || !decodeData(mime, sourceClass, nodes))
        return -1;
    Kestrum* target = static_cast<iBaseView*>(this);
    // Kept in a variable because the calls below use its character pointer.
    const QByteArray source = sourceClass.toLatin1();
    if (drop)
        return iDragDropInterface::drop(target, source.constData(), "iViewer", nodes) ? 1 : 0;
    return iDragDropInterface::canDrop(target, source.constData(), "iViewer", nodes) ? 1 : 0;
}

void iViewer::dragEnterEvent(QDragEnterEvent* e) {
    dragMoveEvent(e);
}

void iViewer::dragMoveEvent(QDragMoveEvent* e) {
    const int answer = processDrag(e->mimeData(), e->source() != nullptr, false);
    if (answer == 1)
        e->acceptProposedAction();
    else if (answer == 0)
        e->ignore();
    // Nothing decoded: the event is left as it is.
}

void iViewer::dropEvent(QDropEvent* e) {
    if (processDrag(e->mimeData(), e->source() != nullptr, true) >= 0)
        e->acceptProposedAction();
    else
        e->ignore();
}

// Looks for an enabled mask that the viewer manager does not report as enabled, and does so before
// the base class handles the show. If there is one, the geometry layers are updated once the base
// has finished; a view that brings no such mask is spared the update.
void iViewer::showEvent(QShowEvent* event) {
    bool bringsAMask = false;
    for (const iRenderererMaskItem& item : _maskItems)
        if (item.enabled && !iViewerManager::isMaskEnabled(int(item.mask), this))
            bringsAMask = true;
    iOpenGLAdapterWidget::showEvent(event);
    if (bringsAMask)
        iGeometryRenderer::forceGeometricLayerUpdate();
}
