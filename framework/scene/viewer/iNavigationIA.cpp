/*
 * Turns mouse events into camera changes for a viewer, with one small tool per kind of navigation.
 * In the dragging tools a click records the starting state and later moves turn the pointer
 * position into a view change: pan and interactive zoom work in increments from the last event,
 * rotation from the state saved at the click. The window zoom draws a rubber band during the drag
 * and changes the view at the release. Click and move call the base class first, while release
 * takes what it needs from the tool before the base call. Zoom all and zoom selection work in
 * end() instead.
 */
#include "framework/scene/viewer/iNavigationIA.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/viewer/iViewer.h"

#include "translation/Lingwe.h"
#include "translation/LingweText.h"

#include <osg/Geode>
#include <osg/Viewport>
#include <osg/observer_ptr>
#include <osgFX/Scribe>

#include <cmath>
#include <vector>

KESTRUM_REGISTER(iPanIA)
KESTRUM_REGISTER(iRotateViewIA)
KESTRUM_REGISTER(iZoomInteractiveIA)
KESTRUM_REGISTER(iZoomWindowIA)
KESTRUM_REGISTER(iZoomInIA)
KESTRUM_REGISTER(iZoomOutIA)
KESTRUM_REGISTER(iZoomAllIA)
KESTRUM_REGISTER(iZoomSelectedIA)

namespace {

constexpr const char* kPanMessage =
    "Cliccare col pulsante sinistro del mouse e trascinare spostare il punto di vista";
constexpr const char* kRotateMessage =
    "Cliccare col pulsante sinistro del mouse e trascinare per ruotare la vista";
constexpr const char* kZoomInteractiveMessage =
    "Cliccare col pulsante sinistro del mouse e trascinare per lo zoom interattivo";
// Shared by the window zoom, zoom in and zoom out constructors, so an edit here changes the prompt
// of all three.
constexpr const char* kZoomWindowMessage =
    "Cliccare col pulsante sinistro del mouse e trascinare per definire la finestra di zoom";
constexpr const char* kZoomAllMessage = "Zoom tutto eseguito";
constexpr const char* kZoomSelectedMessage = "Zoom selezione eseguito";

} // namespace

// ---- pan ------------------------------------------------------------------------------------

iPanIA::iPanIA() {
    setNumSteps(1);
    setAcceptSnap(false);
    setAllowConstructionLines(false);
    addStep(lingwe::tr8(kPanMessage), IaPoint3D);
}

iPanIA::~iPanIA() = default;

// Seeds the last position with the press, so that the first move pans by the distance from the
// press and not from a stale position of an earlier drag.
bool iPanIA::click(const iIAPoint& p) {
    iInteractor::click(p);
    _lastX = static_cast<std::int32_t>(p.getWindowPos().x());
    _lastY = static_cast<std::int32_t>(p.getWindowPos().y());
    return true;
}

bool iPanIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    if (!getDragging())
        return true;
    const std::int32_t x = static_cast<std::int32_t>(p.getWindowPos().x());
    const std::int32_t y = static_cast<std::int32_t>(p.getWindowPos().y());
    if (iViewer* viewer = getViewer())
        viewer->pan(_lastX, _lastY, x, y);
    // The next move starts where this one ended. With a press at x 100 and moves to 110 and 125,
    // the pans run 100 to 110 and 110 to 125; without this step the first 10 pixels would be
    // applied twice. Both ends are truncated alike, so lost fractions do not add up over a drag.
    _lastX = x;
    _lastY = y;
    return true;
}

// ---- rotate view ------------------------------------------------------------------------------

iRotateViewIA::iRotateViewIA() {
    setNumSteps(1);
    setAcceptSnap(false);
    setAllowConstructionLines(false);
    addStep(lingwe::tr8(kRotateMessage), IaPoint3D);
}

iRotateViewIA::~iRotateViewIA() = default;

bool iRotateViewIA::click(const iIAPoint& p) {
    iInteractor::click(p);
    iViewer* viewer = getViewer();
    if (!viewer || !viewer->getCamera())
        return true;
    // The inverse view matrix maps camera space to world space, so its translation is the eye
    // position and its rotation is the camera's orientation.
    const osg::Matrixd inverse = viewer->getCamera()->getInverseViewMatrix();
    osg::Vec3d translation, scale;
    osg::Quat rotation, scaleOrientation;
    inverse.decompose(translation, rotation, scale, scaleOrientation);
    _eye = osg::Vec3f(translation);
    _rotation = rotation;
    // The camera looks along its own negative z axis, so this world-space axis points from the
    // scene back to the eye. Stepping from the eye against it by the view distance gives the
    // pivot: an unrotated eye at (0, 0, 10) with distance 10 has its centre at the origin.
    const osg::Vec3f axis = osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), inverse);
    const float d = static_cast<float>(viewer->getCurrentView()->state.distance);
    _centre = _eye - axis * d;
    return true;
}

// Rebuilds the whole view from the rotation and centre saved at the click plus the total drag
// since then, so rounding does not build up from move to move and returning to the press position
// restores the starting angles.
bool iRotateViewIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    iViewer* viewer = getViewer();
    if (!getDragging() || !viewer)
        return true;
    const double x = _rotation.x(), y = _rotation.y(), z = _rotation.z(), w = _rotation.w();
    // Splits the saved rotation into a turn about x (pitch) followed by a turn about the world z
    // axis (heading). A roll has no place in these two angles, so a rolled view comes out level on
    // the first move of a drag.
    const double pitch0 = std::atan2(2 * (x * w + z * y), w * w - x * x - y * y + z * z);
    const double heading0 = std::atan2(2 * (z * w + x * y), w * w + x * x - y * y - z * z);
    const float dx = p.getWindowPos().x() - getFirstPos().getWindowPos().x();
    const float dy = p.getWindowPos().y() - getFirstPos().getWindowPos().y();
    // The scale is 0.01 radian per pixel: a drag of 50 pixels to the right lowers the heading by
    // 0.5 radian, about 29 degrees, and 20 pixels upward raise the pitch by 0.2.
    const osg::Quat qp(pitch0 + 0.01 * dy, osg::Vec3d(1, 0, 0));
    const osg::Quat qh(heading0 - 0.01 * dx, osg::Vec3d(0, 0, 1));
    const osg::Matrixd r = osg::Matrixd::rotate(qp * qh);
    const double d = viewer->getCurrentView()->state.distance;
    // OpenSceneGraph applies the left factor first: the eye is set back by d on its own z axis,
    // turned, then moved to the centre. With d 10, pitch 90 degrees and heading 0, the eye lands
    // 10 units from the centre on the negative y side, looking along positive y. Another order
    // would swing the centre out of the middle of the view.
    const osg::Matrixd world =
        osg::Matrixd::translate(0, 0, d) * r * osg::Matrixd::translate(osg::Vec3d(_centre));
    // The product places the camera in the world; a view matrix maps the other way, hence the
    // inverse.
    viewer->setViewMatrix(osg::Matrixd::inverse(world));
    return true;
}

// ---- interactive zoom -------------------------------------------------------------------------

iZoomInteractiveIA::iZoomInteractiveIA() {
    setNumSteps(1);
    setAcceptSnap(false);
    setAllowConstructionLines(false);
    addStep(lingwe::tr8(kZoomInteractiveMessage), IaPoint3D);
}

iZoomInteractiveIA::~iZoomInteractiveIA() = default;

bool iZoomInteractiveIA::click(const iIAPoint& p) {
    iInteractor::click(p);
    _lastY = p.getWindowPos().y();
    return true;
}

bool iZoomInteractiveIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    if (!getDragging())
        return true;
    // Window positions grow upward: dragging up widens the extents (zoom out), down narrows them.
    const double y = p.getWindowPos().y();
    // Each pixel counts 0.003, so a move of 10 pixels up gives 0.03 and 10 pixels down gives
    // -0.03. The position stays a double, so fractions of a pixel count too.
    const double factor = (y - _lastY) * 0.003;
    if (iViewer* viewer = getViewer())
        viewer->zoomFactor(factor);
    _lastY = y;
    return true;
}

// ---- rubber band ------------------------------------------------------------------------------

void iRubberBand::show(iViewer* viewer, const osg::Vec3f& windowPos) {
    if (!viewer || !viewer->getViewLayer())
        return;
    osg::Group* viewLayer = viewer->getViewLayer();
    // A second show while the overlay is still attached keeps the existing rectangle instead of
    // stacking another camera on it.
    if (camera.valid() && viewLayer->containsNode(camera.get()))
        return;
    double width = viewer->framebufferSize().width(), height = viewer->framebufferSize().height();
    if (const osg::Viewport* viewport = viewer->getCamera() ? viewer->getCamera()->getViewport() : nullptr) {
        width = viewport->width();
        height = viewport->height();
    }
    camera = new osg::Camera;
    // One unit equals one pixel with the origin at the lower left, so window positions serve
    // directly as vertices: in an 800 by 600 viewport, (400, 300) is the middle.
    camera->setProjectionMatrix(osg::Matrixd::ortho2D(0, width, 0, height));
    // The absolute frame ignores the transforms above this camera, so the rectangle stays fixed to
    // the screen whatever the scene's view is.
    camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    camera->setViewMatrix(osg::Matrixd::identity());
    // Clearing depth alone keeps the scene's colours while removing the depths that could hide the
    // rectangle; this relies on drawing after the scene, as set next.
    camera->setClearMask(GL_DEPTH_BUFFER_BIT);
    camera->setRenderOrder(osg::Camera::POST_RENDER);
    camera->setAllowEventFocus(false);

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::StateSet* state = geode->getOrCreateStateSet();
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    state->setMode(GL_BLEND, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);

    geometry = new osg::Geometry;
    vertices = new osg::Vec3Array(4);
    for (int i = 0; i < 4; ++i)
        (*vertices)[i] = windowPos;
    geometry->setVertexArray(vertices.get());
    osg::ref_ptr<osg::DrawElementsUInt> quad = new osg::DrawElementsUInt(osg::PrimitiveSet::QUADS);
    for (unsigned int i = 0; i < 4; ++i)
        quad->push_back(i);
    geometry->addPrimitiveSet(quad.get());
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(osg::Vec4(0.f, 0.f, 0.9f, 0.3f));
    geometry->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    // The corners change during the drag, and a compiled display list would go on drawing the old
    // ones.
    geometry->setUseDisplayList(false);
    geode->addDrawable(geometry.get());

    osg::ref_ptr<osgFX::Scribe> scribe = new osgFX::Scribe;
    scribe->setWireframeColor(osg::Vec4(0.7f, 0.7f, 0.7f, 0.3f));
    scribe->addChild(geode.get());
    camera->addChild(scribe.get());
    viewLayer->addChild(camera.get());
}

void iRubberBand::follow(const osg::Vec3f& first, const osg::Vec3f& current) {
    if (!vertices.valid() || vertices->size() < 4)
        return;
    const float x0 = first.x(), y0 = first.y(), x1 = current.x(), y1 = current.y();
    // The corners run around the perimeter, as the quad needs. From (10, 20) to (110, 70) they are
    // (10, 70), (110, 70), (110, 20) and (10, 20); dragging in another direction changes the
    // winding but still gives a rectangle.
    osg::Vec3Array& v = *vertices;
    v[0].set(x0, y1, v[0].z());
    v[1].set(x1, y1, v[1].z());
    v[2].set(x1, y0, v[2].z());
    v[3].set(x0, y0, v[3].z());
    // Marks the array as modified. The bound must be recomputed as well, since it started as the
    // single press point and culling could otherwise drop the grown rectangle.
    vertices->dirty();
    if (geometry.valid())
        geometry->dirtyBound();
}

// The band keeps its camera reference after the removal, but the layer no longer contains it, so a
// later show builds a new overlay. A repeated call finds no child to remove and changes nothing.
void iRubberBand::remove(iViewer* viewer) {
    if (viewer && viewer->getViewLayer() && camera.valid())
        viewer->getViewLayer()->removeChild(camera.get());
}

// ---- window zoom ------------------------------------------------------------------------------

iZoomWindowIA::iZoomWindowIA() {
    setNumSteps(1);
    setAcceptSnap(false);
    setAllowConstructionLines(false);
    addStep(lingwe::tr8(kZoomWindowMessage), IaPoint3D);
}

iZoomWindowIA::~iZoomWindowIA() = default;

bool iZoomWindowIA::click(const iIAPoint& p) {
    iInteractor::click(p);
    if (getCurrentStep() == 0)
        _band.show(getViewer(), p.getWindowPos());
    return true;
}

bool iZoomWindowIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    _band.follow(getFirstPos().getWindowPos(), p.getWindowPos());
    return true;
}

bool iZoomWindowIA::release(const iIAPoint& p) {
    // The base release ends the tool, and a slot of its end may delete it: what follows uses
    // copies only.
    // Observed, not referenced: a viewer is owned by its widget parent, not by reference counts.
    osg::observer_ptr<iViewer> viewer(getViewer());
    // The copy shares the same nodes through its reference pointers, which keeps the camera alive
    // for the removal below even if the tool is gone.
    iRubberBand band = _band;
    const osg::Vec3f first = getFirstPos().getWindowPos();
    iInteractor::release(p);
    // Tested after the base release, because the observer pointer becomes null if the viewer was
    // destroyed meanwhile.
    if (viewer.valid()) {
        viewer->zoomWindow(static_cast<int>(first.x()), static_cast<int>(first.y()),
                           static_cast<int>(p.getWindowPos().x()), static_cast<int>(p.getWindowPos().y()));
        band.remove(viewer.get());
    }
    return true;
}

void iZoomWindowIA::cancel() {
    // The view layer holds its own reference to the camera, so without this the rectangle would
    // stay on screen after a cancelled drag.
    _band.remove(getViewer());
    iInteractor::cancel();
}

// ---- zoom in and zoom out -----------------------------------------------------------------------

iZoomInIA::iZoomInIA() {
    setNumSteps(1);
    setAcceptSnap(false);
    addStep(lingwe::tr8(kZoomWindowMessage), IaPoint3D);
}

iZoomInIA::~iZoomInIA() = default;

bool iZoomInIA::click(const iIAPoint& p) {
    iInteractor::click(p);
    return true;
}

bool iZoomInIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    return true;
}

bool iZoomInIA::release(const iIAPoint& p) {
    // One wheel notch in, before the base release ends (and may delete) the tool.
    if (iViewer* viewer = getViewer())
        viewer->zoomFactor(-0.1);
    iInteractor::release(p);
    return true;
}

iZoomOutIA::iZoomOutIA() {
    setNumSteps(1);
    setAcceptSnap(false);
    addStep(lingwe::tr8(kZoomWindowMessage), IaPoint3D);
}

iZoomOutIA::~iZoomOutIA() = default;

bool iZoomOutIA::click(const iIAPoint& p) {
    iInteractor::click(p);
    return true;
}

bool iZoomOutIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    return true;
}

// Positive factors widen the extents, the reverse of zoom in. The view changes first because the
// base release may delete the tool, and getViewer() needs it alive.
bool iZoomOutIA::release(const iIAPoint& p) {
    if (iViewer* viewer = getViewer())
        viewer->zoomFactor(0.1);
    iInteractor::release(p);
    return true;
}

// ---- zoom all and zoom selection ------------------------------------------------------------------

iZoomAllIA::iZoomAllIA() {
    setAllowConstructionLines(false);
    addStep(lingwe::tr8(kZoomAllMessage), IaPoint3D);
}

iZoomAllIA::~iZoomAllIA() = default;

void iZoomAllIA::end() {
    iGeometricsLayer* layer = getGeometricsLayer();
    iViewer* viewer = getViewer();
    if (!layer || !viewer)
        return;
    std::vector<osg::ref_ptr<osg::Node>> nodes;
    // Both calls fill the same list, so that a single zoomBounds frames the two groups together.
    layer->getObjectsList(layer->getObjects(), nodes);
    layer->getObjectsList(layer->getInteractiveLayer(), nodes);
    viewer->zoomBounds(nodes);
}

iZoomSelectedIA::iZoomSelectedIA() {
    setAllowConstructionLines(false);
    addStep(lingwe::tr8(kZoomSelectedMessage), IaPoint3D);
}

iZoomSelectedIA::~iZoomSelectedIA() = default;

void iZoomSelectedIA::end() {
    iGeometricsLayer* layer = getGeometricsLayer();
    iViewer* viewer = getViewer();
    if (!layer || !viewer)
        return;
    std::vector<osg::ref_ptr<osg::Node>> nodes;
    layer->getSelectionList(nodes);
    if (!nodes.empty())
        viewer->zoomBounds(nodes);
}
