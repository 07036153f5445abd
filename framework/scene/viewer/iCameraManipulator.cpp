/*
 * Moves an orbiting camera from mouse and key events. handle keeps the last two mouse events in
 * _ga_t1 and _ga_t0, and calcMovement turns their difference into a change of _rotation, _distance
 * or _center, from which getMatrix and getInverseMatrix build the camera matrices. The home
 * functions and setByMatrix write the same state directly. While _thrown is set, frame events
 * apply the stored pair again. init binds the viewer whose lookup can refuse movements and clears
 * the pair.
 */
#include "framework/scene/viewer/iCameraManipulator.h"

#include "framework/scene/viewer/iViewer.h"

#include <osg/ApplicationUsage>
#include <osg/BoundingSphere>
#include <osg/Node>
#include <osg/Notify>
#include <osgGA/GUIActionAdapter>
#include <osgGA/GUIEventAdapter>

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace {

// The right and middle buttons, and the exact Ctrl mask (either Ctrl key) that turns rotating
// into zooming.
constexpr unsigned int kRightButton = osgGA::GUIEventAdapter::RIGHT_MOUSE_BUTTON;   // 4
constexpr unsigned int kMiddleButton = osgGA::GUIEventAdapter::MIDDLE_MOUSE_BUTTON; // 2
// Compared for equality, so Ctrl with Shift (0x0C + 0x03 = 0x0F) does not match and the right
// button rotates.
constexpr unsigned int kCtrl = osgGA::GUIEventAdapter::MODKEY_CTRL;                 // 0x000C

// The viewer widget is the action adapter that may refuse movements, by its current lookup.
iViewer* asViewer(osgGA::GUIActionAdapter& us) {
    return dynamic_cast<iViewer*>(&us);
}
int currentLookupOf(const iViewer* viewer) {
    return int(viewer->getCurrentViewLookup());
}

// The text is built in its own stream with the classic locale, so 0.05 prints with a point
// whatever the global locale is, and the notify stream's locale stays untouched.
void warnTrackballSize(float size, const char* bound, float clamped) {
    std::ostringstream line;
    line.imbue(std::locale::classic());
    line << "Warning: " << "iCameraManipulator::setTrackballSize(float)" << " of " << size << bound << clamped;
    osg::notify(osg::WARN) << line.str() << std::endl;
}

} // namespace

// The defaults hold the single-precision values widened to double, so they differ slightly from
// the double literals 0.01 and 0.05.
iCameraManipulator::iCameraManipulator()
    : _modelScale(double(0.01f)), _minimumZoomScale(double(0.05f)) {}

iCameraManipulator::iCameraManipulator(const iCameraManipulator& other, const osg::CopyOp& copyop)
    : osg::Object(other, copyop), osg::Callback(other, copyop), osgGA::CameraManipulator(other, copyop),
      _ga_t1(other._ga_t1), _ga_t0(other._ga_t0), _node(other._node), _modelScale(other._modelScale),
      _minimumZoomScale(other._minimumZoomScale), _thrown(other._thrown), _center(other._center),
      _rotation(other._rotation), _distance(other._distance), _trackballSize(other._trackballSize),
      _viewer(other._viewer) {}

iCameraManipulator::~iCameraManipulator() = default;

void iCameraManipulator::getUsage(osg::ApplicationUsage& usage) const {
    usage.addKeyboardMouseBinding("Trackball: Space", "Reset the viewing position to home");
    usage.addKeyboardMouseBinding("Trackball: +", "When in stereo, increase the fusion distance");
    usage.addKeyboardMouseBinding("Trackball: -", "When in stereo, reduce the fusion distance");
}

// ---- node and home --------------------------------------------------------------------------

void iCameraManipulator::setNode(osg::Node* node) {
    // Stored before the home position is computed, because the base class computes it from
    // getNode(). A null node keeps the former model scale.
    _node = node;
    if (_node.valid())
        _modelScale = _node->getBound().radius();
    if (getAutoComputeHomePosition())
        computeHomePosition();
}

void iCameraManipulator::home(double) {
    if (getAutoComputeHomePosition())
        computeHomePosition(nullptr, false);
    computePosition(_homeEye, _homeCenter, _homeUp);
    // Ends a throw, or the next frame event would carry the camera away from home.
    _thrown = false;
}

void iCameraManipulator::home(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) {
    home(ea.getTime());
    us.requestRedraw();
    us.requestContinuousUpdate(false);
}

void iCameraManipulator::init(const osgGA::GUIEventAdapter&, osgGA::GUIActionAdapter& us) {
    _viewer = asViewer(us);
    // With no recorded events, the first one after attachment has no predecessor and cannot make
    // the camera jump.
    flushMouseEventStack();
}

// ---- events -------------------------------------------------------------------------------------

bool iCameraManipulator::handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) {
    using Event = osgGA::GUIEventAdapter;
    // Tested before getHandled, so a throw goes on even if another handler took the frame event.
    // The recorded pair does not change between frames, so the step is per frame, not per second.
    if (ea.getEventType() == Event::FRAME) {
        if (_thrown && calcMovement())
            us.requestRedraw();
        return false;
    }
    if (ea.getHandled())
        return false;

    // What a push does, and a release that is no throw.
    auto restart = [&] {
        // Leaves ea as the only recorded event: a push moves nothing, and the first drag is
        // measured from it.
        flushMouseEventStack();
        addMouseEvent(ea);
        if (calcMovement())
            us.requestRedraw();
        us.requestContinuousUpdate(false);
        _thrown = false;
        return true;
    };

    switch (ea.getEventType()) {
    case Event::PUSH:
        return restart();
    case Event::RELEASE:
        if (ea.getButtonMask() == 0) {
            // A pause of more than 0.02 s before the release cancels the throw: a last drag at
            // 10.000 s and a release at 10.015 s keep the pair, a release at 10.050 s drops it.
            // The release itself is not recorded, so a throw repeats the step before it.
            if (!_ga_t0.valid() || ea.getTime() - _ga_t0->getTime() > 0.02)
                flushMouseEventStack();
            if (isMouseMoving()) {
                if (calcMovement()) {
                    us.requestRedraw();
                    us.requestContinuousUpdate(true);
                    _thrown = true;
                }
                return true;
            }
        }
        return restart();
    case Event::DRAG:
        addMouseEvent(ea);
        if (calcMovement())
            us.requestRedraw();
        us.requestContinuousUpdate(false);
        _thrown = false;
        return true;
    case Event::KEYDOWN:
        if (ea.getKey() == Event::KEY_Space) {
            flushMouseEventStack();
            _thrown = false;
            home(ea, us);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void iCameraManipulator::addMouseEvent(const osgGA::GUIEventAdapter& ea) {
    // Shifted first, or the previous event would be lost. The reference pointers keep both events
    // alive after their dispatch.
    _ga_t1 = _ga_t0;
    _ga_t0 = &ea;
}

void iCameraManipulator::flushMouseEventStack() {
    _ga_t1 = nullptr;
    _ga_t0 = nullptr;
}

bool iCameraManipulator::isMouseMoving() const {
    if (!_ga_t0.valid() || !_ga_t1.valid())
        return false;
    const float dx = _ga_t0->getXnormalized() - _ga_t1->getXnormalized();
    const float dy = _ga_t0->getYnormalized() - _ga_t1->getYnormalized();
    const float length = std::sqrt(dx * dx + dy * dy);
    const double dt = _ga_t0->getTime() - _ga_t1->getTime();
    // Normalised coordinates run from -1 to 1, so for events 0.016 s apart the limit is 0.0016, or
    // 0.8 pixel across a window 1000 pixels wide.
    return length > dt * 0.1;
}

// Relies on the numeric order of the lookup values. Rotating and panning pass 5 and zooming passes
// 6, so lookup 6 still rotates and pans but does not zoom, and from 7 on nothing is refused.
bool iCameraManipulator::refusedByViewer(int lastRefused) const {
    return _viewer && currentLookupOf(_viewer) <= lastRefused;
}

bool iCameraManipulator::calcMovement() {
    if (!_ga_t0.valid() || !_ga_t1.valid())
        return false;
    const float dx = _ga_t0->getXnormalized() - _ga_t1->getXnormalized();
    const float dy = _ga_t0->getYnormalized() - _ga_t1->getYnormalized();
    const float step = std::sqrt(dx * dx + dy * dy);
    // Drops a jump longer than 0.5, a quarter of the window's width for a horizontal move.
    if (step > 0.5f || step == 0.f)
        return false;

    const unsigned int buttons = _ga_t1->getButtonMask();
    const unsigned int modifiers = _ga_t1->getModKeyMask();

    if (buttons == kRightButton && modifiers != kCtrl) {
        // Rotate.
        if (refusedByViewer(5))
            return false;
        osg::Vec3 axis;
        float angle = 0.f;
        trackball(axis, angle, _ga_t1->getXnormalized(), _ga_t1->getYnormalized(), _ga_t0->getXnormalized(),
                  _ga_t0->getYnormalized());
        osg::Quat turn;
        turn.makeRotate(angle, axis);
        // The new turn is applied after the present rotation because trackball gives its axis in
        // world coordinates.
        _rotation = _rotation * turn;
        return true;
    }
    if (buttons == kRightButton && modifiers == kCtrl) {
        // Zoom: scale the distance, or, close to the model, move the centre forward.
        if (refusedByViewer(6))
            return false;
        // The step limit keeps dy within 0.5 either way, so the scale stays between 0.5 and 1.5
        // and the distance cannot change sign.
        const float scale = 1.f + dy;
        // With a model radius of 100 and a minimum scale of 0.05 the limit is 5. At distance 5.2,
        // dy = -0.1 would give 4.68, so the distance stays and the centre moves 0.52 forward
        // instead.
        if (float(_distance) * scale > _modelScale * _minimumZoomScale) {
            _distance *= scale;
        } else {
            const osg::Matrixd rotation(_rotation);
            const osg::Vec3d forward = osg::Vec3d(0.0, 0.0, -1.0) * rotation;
            _center += forward * (-_distance * dy);
        }
        return true;
    }
    if (buttons == kMiddleButton) {
        // Pan in the camera's plane.
        if (refusedByViewer(5))
            return false;
        // Proportional to the distance, so a drag shifts the picture about equally at any zoom. It
        // is negative because the centre moves against the cursor: at distance 10, dx = 0.1 moves
        // it 0.3 to the camera's left.
        const double scale = -0.3 * _distance;
        const osg::Matrixd rotation(_rotation);
        _center += osg::Vec3d(dx * scale, dy * scale, 0.0) * rotation;
        return true;
    }
    return false;
}

// ---- trackball ----------------------------------------------------------------------------------

void iCameraManipulator::trackball(osg::Vec3& axis, float& angle, float p1x, float p1y, float p2x, float p2y) {
    const osg::Matrixd rotation(_rotation);
    const osg::Vec3 uv = osg::Vec3(0.f, 1.f, 0.f) * rotation;
    const osg::Vec3 sv = osg::Vec3(1.f, 0.f, 0.f) * rotation;
    const osg::Vec3 lv = osg::Vec3(0.f, 0.f, -1.f) * rotation;

    const osg::Vec3 p1 = sv * p1x + uv * p1y - lv * tb_project_to_sphere(_trackballSize, p1x, p1y);
    const osg::Vec3 p2 = sv * p2x + uv * p2y - lv * tb_project_to_sphere(_trackballSize, p2x, p2y);

    // This order gives the turn from p2 to p1: the camera turns against the drag, so the scene
    // appears to follow the cursor.
    axis = p2 ^ p1;
    if (axis.length() > 0.f)
        axis.normalize();

    float t = (p2 - p1).length() / (2.f * _trackballSize);
    // Keeps asin within its domain: with a trackball size of 0.1 a chord of 0.5 gives 2.5, which
    // becomes 1, a quarter turn.
    t = std::clamp(t, -1.f, 1.f);
    angle = std::asin(t);
}

float iCameraManipulator::tb_project_to_sphere(float r, float x, float y) {
    const float d = std::sqrt(x * x + y * y);
    // Both branches give r / sqrt(2) at the boundary, so the surface has no step there. For a
    // positive r the centre, d = 0, takes this branch and is not divided by.
    if (d < r * 0.7071067811865476f)
        return std::sqrt(r * r - d * d); // on the sphere
    const float t = r / 1.4142135623730951f; // on the hyperbola
    return t * t / d;
}

void iCameraManipulator::setTrackballSize(float size) {
    _trackballSize = size;
    if (_trackballSize < 0.1f) {
        warnTrackballSize(size, " is below permitted minimum, clamping to ", 0.1f);
        _trackballSize = 0.1f;
    } else if (_trackballSize > 1.0f) {
        warnTrackballSize(size, " is above permitted maximum, clamping to ", 1.0f);
        _trackballSize = 1.0f;
    }
}

// ---- matrices -----------------------------------------------------------------------------------

void iCameraManipulator::computePosition(const osg::Vec3d& eye, const osg::Vec3d& centre, const osg::Vec3d& up) {
    const osg::Vec3d lv = centre - eye;
    osg::Vec3d f = lv;
    if (f.length() > 0.0)
        f.normalize();
    osg::Vec3d s = f ^ up;
    if (s.length() > 0.0)
        s.normalize();
    // Up is rebuilt from side and forward, so the axes are perpendicular even if the given up is
    // tilted.
    osg::Vec3d u = s ^ f;
    if (u.length() > 0.0)
        u.normalize();

    // Columns s, u, -f.
    const osg::Matrixd rotation(s[0], u[0], -f[0], 0.0, s[1], u[1], -f[1], 0.0, s[2], u[2], -f[2], 0.0, 0.0, 0.0,
                                0.0, 1.0);
    _center = centre;
    _distance = lv.length();
    // The matrix turns world into view, while _rotation turns view into world, hence the inverse.
    // Eye (0, 0, 10), centre at the origin and up +y give the identity and distance 10.
    _rotation = rotation.getRotate().inverse();
}

void iCameraManipulator::setByMatrix(const osg::Matrixd& matrix) {
    // A matrix does not tell how far away the centre is, so the present _distance is kept and
    // places the centre that far in front of the eye.
    _center = osg::Vec3d(osg::Vec3f(0.f, 0.f, float(-_distance)) * matrix);
    _rotation = matrix.getRotate();
}

osg::Matrixd iCameraManipulator::getMatrix() const {
    return osg::Matrixd::translate(0.0, 0.0, _distance) * osg::Matrixd::rotate(_rotation) *
           osg::Matrixd::translate(_center);
}

osg::Matrixd iCameraManipulator::getInverseMatrix() const {
    // The factors of getMatrix inverted and in reverse order, which avoids a general matrix
    // inversion.
    return osg::Matrixd::translate(-_center) * osg::Matrixd::rotate(_rotation.inverse()) *
           osg::Matrixd::translate(0.0, 0.0, -_distance);
}
