/*
 * Tests a trackball camera manipulator by feeding it hand-made mouse and key events and reading
 * back its centre, distance and rotation. Helpers build events whose raw coordinates are already
 * normalised, and a stub action adapter records the redraws and continuous updates the manipulator
 * asks for. The usual path is a push, a drag and sometimes a release or frames through handle(),
 * then a comparison with numbers worked out by hand or with a separate trackball formula. Movement
 * comes from the difference between two successive events, so a push has to come before the drag
 * that is measured. Most cases start from a new manipulator, because recorded events and a throw
 * carry over between calls.
 */
#include "framework/scene/viewer/iCameraManipulator.h"

#include <gtest/gtest.h>

#include <osg/ApplicationUsage>
#include <osg/Matrixd>
#include <osg/Node>
#include <osg/Notify>
#include <osgGA/GUIActionAdapter>
#include <osgGA/GUIEventAdapter>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using Event = osgGA::GUIEventAdapter;

constexpr int kLeft = Event::LEFT_MOUSE_BUTTON;     // 1
constexpr int kMiddle = Event::MIDDLE_MOUSE_BUTTON; // 2
constexpr int kRight = Event::RIGHT_MOUSE_BUTTON;   // 4
// Both ctrl bits at once. The movement tests show that the whole mask has to match for a zoom:
// 0x0004 alone, or 0x000F with the shift bits added, still rotates.
constexpr int kCtrl = 0x000C;

// Counts what the manipulator asks of its viewer.
class tActionAdapter : public osgGA::GUIActionAdapter {
public:
    void requestRedraw() override { ++redraws; }
    void requestContinuousUpdate(bool needed) override {
        ++continuousRequests;
        // Keeps just the latest request, so a throw that is started and then stopped reads false
        // again. It is also false before any request arrives.
        continuous = needed;
    }
    // Has to be defined because the base declares it pure virtual; the tests expect nothing from
    // pointer warping.
    void requestWarpPointer(float, float) override {}

    // Goes up by one for each request, which lets a test tell an event that moved the camera from
    // one that was merely consumed.
    int redraws = 0;
    int continuousRequests = 0;
    bool continuous = false;
};

// The manipulator with its protected steps reachable.
class tManipulator : public iCameraManipulator {
public:
    using iCameraManipulator::calcMovement;
    using iCameraManipulator::tb_project_to_sphere;
    // True between a fast release and the next push, while frame events go on repeating the last
    // step.
    bool thrown() const { return _thrown; }
    // The length that is multiplied by the minimum zoom scale to give the distance limit for
    // zooming. Setting a node replaces the small default with the radius of the node's bound.
    double modelScale() const { return _modelScale; }
};

// A mouse or key event with the cursor in normalised units (x right, y up, -1 ... 1).
osg::ref_ptr<Event> event(Event::EventType type, float x, float y, double time, int buttons = 0, int modifiers = 0) {
    osg::ref_ptr<Event> e = new Event;
    e->setEventType(type);
    // With a range of -1 to 1 the normalised position equals the raw one: x = 0.1 gives 2 * (0.1 +
    // 1) / 2 - 1 = 0.1. The expected values in the tests can therefore use the coordinates
    // directly.
    e->setInputRange(-1.f, -1.f, 1.f, 1.f);
    // With the opposite orientation normalised y would change sign, and the expected pans and
    // zooms along y would be reversed.
    e->setMouseYOrientation(Event::Y_INCREASING_UPWARDS);
    e->setX(x);
    e->setY(y);
    e->setTime(time);
    e->setButtonMask(buttons);
    e->setModKeyMask(modifiers);
    return e;
}

// The cursor sits at the centre with no button or modifier set, so the key code and the event type
// are all that can decide the answer.
osg::ref_ptr<Event> key(Event::EventType type, int code, double time) {
    osg::ref_ptr<Event> e = event(type, 0.f, 0.f, time);
    e->setKey(code);
    return e;
}

// A tolerance of 0.0 is allowed and demands equal components; some tests use it to show that
// nothing moved at all.
void expectVecNear(const osg::Vec3d& a, const osg::Vec3d& b, double tol, const std::string& what = "") {
    EXPECT_NEAR(a.x(), b.x(), tol) << what;
    EXPECT_NEAR(a.y(), b.y(), tol) << what;
    EXPECT_NEAR(a.z(), b.z(), tol) << what;
}

// The tolerance is absolute and the same for all 16 elements, so it has to suit the translation
// row as well as the rotation part, whose elements stay within -1 and 1.
void expectMatrixNear(const osg::Matrixd& a, const osg::Matrixd& b, double tol) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a(r, c), b(r, c), tol) << "(" << r << "," << c << ")";
}

// Collects the scene graph's notify messages. The notify stream flushes itself with an empty
// message whenever the severity changes; those print nothing and are not kept.
class tNotifyHandler : public osg::NotifyHandler {
public:
    void notify(osg::NotifySeverity severity, const char* message) override {
        // The null test comes first because building a std::string from a null pointer is
        // undefined. The text is copied, so the record does not depend on the pointer once the
        // call returns.
        if (message && *message)
            messages.push_back({severity, message});
    }
    std::vector<std::pair<osg::NotifySeverity, std::string>> messages;
};

// The virtual trackball by hand (an SGI-style trackball of radius r, the camera unrotated):
// the rotation that drags the surface point under p1 to the point under p2.
osg::Quat expectedTrackballTurn(double r, double p1x, double p1y, double p2x, double p2y) {
    // Height of the surface above the screen point: the sphere near the middle, a hyperbola
    // further out. They meet at d = r / sqrt(2), about 0.354 for r = 0.5, and the hyperbola keeps
    // the height defined beyond the sphere's rim, where the square root would have a negative
    // argument.
    auto height = [r](double x, double y) {
        const double d = std::sqrt(x * x + y * y);
        return d < r / std::sqrt(2.0) ? std::sqrt(r * r - d * d) : (r * r / 2.0) / d;
    };
    // Screen right, screen up, and towards the viewer.
    const osg::Vec3d a(p1x, p1y, height(p1x, p1y));
    const osg::Vec3d b(p2x, p2y, height(p2x, p2y));
    // The order b ^ a turns the camera against the drag, so the scene appears to follow the
    // cursor. A drag to the right from the centre gives an axis along -Y.
    osg::Vec3d axis = b ^ a;
    axis.normalize();
    // For r = 0.5 and a drag from (0, 0) to (0.1, 0) the heights are 0.5 and 0.4899, the chord is
    // about 0.1005 and the angle about 0.1007 radians. Points far out on the hyperbola can be more
    // than 2r apart, so the ratio is capped at 1 to stay within the domain of asin.
    const double angle = std::asin(std::min(1.0, (b - a).length() / (2.0 * r)));
    return osg::Quat(angle, axis);
}

} // namespace

TEST(Trackball, MatrixAndInverseAgreeAndSetByMatrixKeepsThePlace) {
    // The fixed seed repeats the same poses on each run of a build, so a failure can be
    // reproduced.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    std::uniform_real_distribution<double> angle(-3.0, 3.0);
    // Stays well above zero, so the eye and the centre never coincide.
    std::uniform_real_distribution<double> distance(0.5, 200.0);
    for (int i = 0; i < 50; ++i) {
        osg::ref_ptr<iCameraManipulator> m = new iCameraManipulator;
        osg::Vec3d axis(coordinate(random), coordinate(random), coordinate(random));
        axis.normalize();
        m->setCenter(osg::Vec3d(coordinate(random), coordinate(random), coordinate(random)));
        m->setRotation(osg::Quat(angle(random), axis));
        m->setDistance(distance(random));

        expectMatrixNear(m->getMatrix() * m->getInverseMatrix(), osg::Matrixd::identity(), 1e-9);

        // The eye is the distance along the rotated z axis from the centre.
        const osg::Vec3d eye = m->getMatrix().getTrans();
        expectVecNear(eye, m->getCenter() + m->getRotation() * osg::Vec3d(0, 0, m->getDistance()), 1e-9);

        const osg::Matrixd before = m->getMatrix();
        const osg::Vec3d centre = m->getCenter();
        // The matrix holds the eye and the orientation but no distance. The centre can come back
        // only because the manipulator still has the distance it was given, and steps that far
        // from the eye along the view direction.
        m->setByMatrix(before);
        // The centre goes through single precision.
        expectVecNear(m->getCenter(), centre, 1e-4 * (1.0 + centre.length() + m->getDistance()));
        expectMatrixNear(m->getMatrix(), before, 1e-3);

        // Same round trip through the view matrix. It starts from the pose already restored above,
        // so the rounding of both conversions has to fit in the tolerance.
        m->setByInverseMatrix(m->getInverseMatrix());
        expectVecNear(m->getCenter(), centre, 1e-4 * (1.0 + centre.length() + m->getDistance()));
    }
}

TEST(Trackball, HomeLooksFromTheHomeEyeAtTheHomeCentre) {
    osg::ref_ptr<iCameraManipulator> m = new iCameraManipulator;
    // Home must use the eye, centre and up vector given below rather than values computed from a
    // node, and no node is set here.
    m->setAutoComputeHomePosition(false);
    const osg::Vec3d eye(-8, -25, 12), centre(0, 0, 0), up(0, 0, 1);
    m->setHomePosition(eye, centre, up, false);
    m->home(0.0);

    expectVecNear(m->getMatrix().getTrans(), eye, 1e-9);
    expectVecNear(m->getCenter(), centre, 0.0);
    // The distance is the length of eye minus centre: sqrt(833), about 28.86.
    EXPECT_NEAR(m->getDistance(), std::sqrt(64.0 + 625.0 + 144.0), 1e-12);
    // The same camera as the scene graph's own look-at.
    expectMatrixNear(m->getInverseMatrix(), osg::Matrixd::lookAt(eye, centre, up), 1e-9);
}

TEST(Trackball, MovementsWithoutAViewer) {
    struct Case {
        const char* name;
        int buttons;
        int modifiers;
        float x0, y0, x1, y1;
        // Whether the drag must ask for a redraw. The events are consumed either way, so the
        // return value of handle() cannot show this.
        bool moves;
        // What the movement must give, from the start below: centre (1, 2, 3), distance 10,
        // no rotation.
        osg::Vec3d centre;
        double distance;
        // When false, the rotation has to remain the identity.
        bool rotates;
    };
    const osg::Vec3d c0(1, 2, 3);
    const Case cases[] = {
        {"right rotates", kRight, 0, 0.f, 0.f, 0.1f, 0.f, true, c0, 10.0, true},
        {"right with shift rotates", kRight, 0x0003, 0.f, 0.f, 0.1f, 0.f, true, c0, 10.0, true},
        {"right with one ctrl key rotates", kRight, 0x0004, 0.f, 0.f, 0.1f, 0.f, true, c0, 10.0, true},
        {"right with ctrl and shift rotates", kRight, 0x000F, 0.f, 0.f, 0.1f, 0.f, true, c0, 10.0, true},
        {"right with ctrl zooms out", kRight, kCtrl, 0.f, 0.f, 0.f, 0.25f, true, c0, 12.5, false},
        {"right with ctrl zooms in", kRight, kCtrl, 0.f, 0.f, 0.f, -0.25f, true, c0, 7.5, false},
        // -0.3 * distance * (dx, dy) = -3 * (0.1, 0.2)
        {"middle pans", kMiddle, 0, 0.f, 0.f, 0.1f, 0.2f, true, c0 + osg::Vec3d(-0.3, -0.6, 0.0), 10.0, false},
        {"middle with ctrl pans", kMiddle, kCtrl, 0.5f, 0.5f, 0.4f, 0.5f, true, c0 + osg::Vec3d(0.3, 0.0, 0.0), 10.0,
         false},
        {"a step of exactly 0.5 moves", kMiddle, 0, 0.f, 0.f, 0.5f, 0.f, true, c0 + osg::Vec3d(-1.5, 0.0, 0.0),
         10.0, false},
        {"a step above 0.5 moves nothing", kMiddle, 0, 0.f, 0.f, 0.4f, 0.31f, false, c0, 10.0, false},
        {"a zero step moves nothing", kRight, 0, 0.2f, 0.2f, 0.2f, 0.2f, false, c0, 10.0, false},
        {"the left button moves nothing", kLeft, 0, 0.f, 0.f, 0.1f, 0.f, false, c0, 10.0, false},
        {"right and middle move nothing", kRight | kMiddle, 0, 0.f, 0.f, 0.1f, 0.f, false, c0, 10.0, false},
        {"no button moves nothing", 0, 0, 0.f, 0.f, 0.1f, 0.f, false, c0, 10.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manipulator for each case, so that no recorded event or changed pose from the
        // previous case enters the next one.
        osg::ref_ptr<tManipulator> m = new tManipulator;
        m->setCenter(c0);
        m->setDistance(10.0);
        tActionAdapter us;
        const osg::ref_ptr<Event> push = event(Event::PUSH, c.x0, c.y0, 1.0, c.buttons, c.modifiers);
        const osg::ref_ptr<Event> drag = event(Event::DRAG, c.x1, c.y1, 1.05, c.buttons, c.modifiers);
        EXPECT_TRUE(m->handle(*push, us));
        EXPECT_EQ(us.redraws, 0) << "a push alone moves nothing";
        EXPECT_TRUE(m->handle(*drag, us));
        EXPECT_EQ(us.redraws, c.moves ? 1 : 0);
        EXPECT_FALSE(us.continuous);

        expectVecNear(m->getCenter(), c.centre, 1e-6);
        EXPECT_NEAR(m->getDistance(), c.distance, 1e-6);
        if (c.rotates) {
            // 0.5 is the default trackball size, which the clamping test checks as well.
            const osg::Quat expected = expectedTrackballTurn(0.5, c.x0, c.y0, c.x1, c.y1);
            // Compared as matrices because a quaternion and its negative describe the same
            // rotation yet differ in each non-zero component.
            const osg::Matrixd a(m->getRotation()), b(expected);
            expectMatrixNear(a, b, 1e-6);
            double angle = 0.0;
            osg::Vec3d axis;
            m->getRotation().getRotate(angle, axis);
            // Makes sure the drag really turned the camera; two near-identity matrices could
            // otherwise agree within the tolerance.
            EXPECT_GT(angle, 1e-3);
        } else {
            EXPECT_TRUE(m->getRotation().zeroRotation());
        }
    }
}

TEST(Trackball, PanAndZoomFollowTheRotatedCamera) {
    // Turned a quarter about Z: screen right is world +Y, screen up world -X.
    osg::ref_ptr<tManipulator> m = new tManipulator;
    m->setRotation(osg::Quat(osg::PI_2, osg::Z_AXIS));
    m->setDistance(10.0);
    tActionAdapter us;
    auto push = event(Event::PUSH, 0.f, 0.f, 0.0, kMiddle);
    auto drag = event(Event::DRAG, 0.1f, 0.f, 0.01, kMiddle);
    m->handle(*push, us);
    m->handle(*drag, us);
    // -0.3 * 10 * 0.1 along screen right.
    expectVecNear(m->getCenter(), osg::Vec3d(0.0, -0.3, 0.0), 1e-6);

    // Pitched a quarter about X the camera looks along world +Y: a zoom below the model scale
    // (0.01 * 0.05 by default) moves the centre that way, by distance * 0.25.
    m = new tManipulator;
    m->setRotation(osg::Quat(osg::PI_2, osg::X_AXIS));
    // Zooming in by 0.25 would give 0.0003, below the limit of 0.0005, so the distance has to stay
    // as it is and the centre moves instead.
    m->setDistance(0.0004);
    push = event(Event::PUSH, 0.f, 0.f, 0.0, kRight, kCtrl);
    drag = event(Event::DRAG, 0.f, -0.25f, 0.01, kRight, kCtrl);
    m->handle(*push, us);
    m->handle(*drag, us);
    EXPECT_EQ(m->getDistance(), 0.0004);
    expectVecNear(m->getCenter(), osg::Vec3d(0.0, 0.0001, 0.0), 1e-12);
}

TEST(Trackball, AZoomAtTheModelScaleMovesTheCentreInstead) {
    // A model of radius 8 and a minimum zoom scale of 1/16: the distance stays above 0.5.
    osg::ref_ptr<osg::Node> model = new osg::Node;
    // Gives an empty node a bound of radius 8 without any geometry. With the scale of 1/16 the
    // limit is 8 * 0.0625 = 0.5, and these values are exact in binary, so the case at the limit
    // really tests equality.
    model->setInitialBound(osg::BoundingSphere(osg::Vec3(0, 0, 0), 8.f));
    struct Case {
        const char* name;
        double distance;
        float dy;
        double expectedDistance;
        osg::Vec3d expectedCentre;
    };
    const Case cases[] = {
        {"above the limit the distance scales", 1.0, -0.25f, 0.75, {0, 0, 0}},
        // 1 * (1 - 0.5) = 0.5 is at the limit: the centre moves forward by distance * 0.5.
        {"at the limit the centre moves", 1.0, -0.5f, 1.0, {0, 0, -0.5}},
        // 0.5 * 0.75 is below: forward by 0.5 * 0.25.
        {"below the limit the centre moves", 0.5, -0.25f, 0.5, {0, 0, -0.125}},
        // Zooming out from below the limit is allowed again once it passes it.
        {"zooming out past the limit scales", 0.5, 0.25f, 0.625, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        osg::ref_ptr<tManipulator> m = new tManipulator;
        m->setNode(model.get());
        EXPECT_EQ(m->modelScale(), 8.0);
        m->setMinimumZoomScale(0.0625);
        m->setDistance(c.distance);
        tActionAdapter us;
        // Starting at y = 0.25 keeps each drag inside the input range; the largest step, -0.5,
        // ends at -0.25 and is just short enough to count as a movement.
        auto push = event(Event::PUSH, 0.f, 0.25f, 0.0, kRight, kCtrl);
        auto drag = event(Event::DRAG, 0.f, 0.25f + c.dy, 0.01, kRight, kCtrl);
        m->handle(*push, us);
        m->handle(*drag, us);
        EXPECT_NEAR(m->getDistance(), c.expectedDistance, 1e-6);
        expectVecNear(m->getCenter(), c.expectedCentre, 1e-6);
    }
}

TEST(Trackball, AFastReleaseThrowsUntilTheNextPush) {
    osg::ref_ptr<tManipulator> m = new tManipulator;
    m->setDistance(10.0);
    tActionAdapter us;
    const double step = -0.3 * 10.0 * 0.1; // one pan step along x
    auto push = event(Event::PUSH, 0.f, 0.f, 0.0, kMiddle);
    auto drag = event(Event::DRAG, 0.1f, 0.f, 0.01, kMiddle);
    // Comes 0.005 s after the drag, inside the 0.02 s window, and the last step ran at 0.1 / 0.01
    // = 10 units per second, far above the throwing limit of 0.1. The button mask is 0 because no
    // button is held any more.
    auto release = event(Event::RELEASE, 0.1f, 0.f, 0.015, 0);
    m->handle(*push, us);
    m->handle(*drag, us);
    EXPECT_NEAR(m->getCenter().x(), step, 1e-6);

    EXPECT_TRUE(m->handle(*release, us));
    EXPECT_TRUE(m->thrown());
    EXPECT_TRUE(us.continuous);
    // The release itself applies the last step once more, before any frame arrives.
    EXPECT_NEAR(m->getCenter().x(), 2 * step, 1e-6);

    // The frame's own cursor position of (0, 0) plays no part: each frame repeats the step between
    // the recorded mouse events.
    auto frame = event(Event::FRAME, 0.f, 0.f, 0.03);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(m->handle(*frame, us)) << "frames are never consumed";
    EXPECT_NEAR(m->getCenter().x(), 5 * step, 1e-6);
    // One redraw for the drag, one for the release and one for each of the three frames.
    EXPECT_EQ(us.redraws, 5);

    // A push ends the throw and withdraws the continuous update. The frames after it must leave
    // the centre at five steps, although the push is at a different position.
    auto stop = event(Event::PUSH, 0.5f, 0.5f, 0.1, kMiddle);
    EXPECT_TRUE(m->handle(*stop, us));
    EXPECT_FALSE(m->thrown());
    EXPECT_FALSE(us.continuous);
    m->handle(*frame, us);
    m->handle(*frame, us);
    EXPECT_NEAR(m->getCenter().x(), 5 * step, 1e-6);
}

TEST(Trackball, ASlowOrLateReleaseDoesNotThrow) {
    struct Case {
        const char* name;
        double dragTime;
        double releaseTime;
    };
    const Case cases[] = {
        // 0.02 s after the drag the events are forgotten.
        {"late release", 0.01, 0.05},
        // 0.1 normalised units in 2 s: slower than 0.1 units per second.
        {"slow drag", 2.0, 2.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        osg::ref_ptr<tManipulator> m = new tManipulator;
        m->setDistance(10.0);
        tActionAdapter us;
        auto push = event(Event::PUSH, 0.f, 0.f, 0.0, kMiddle);
        auto drag = event(Event::DRAG, 0.1f, 0.f, c.dragTime, kMiddle);
        auto release = event(Event::RELEASE, 0.1f, 0.f, c.releaseTime, 0);
        m->handle(*push, us);
        m->handle(*drag, us);
        const osg::Vec3d afterDrag = m->getCenter();
        EXPECT_TRUE(m->handle(*release, us));
        EXPECT_FALSE(m->thrown());
        EXPECT_FALSE(us.continuous);
        // Without a throw a later frame has nothing to repeat, so the centre must be exactly where
        // the drag left it.
        auto frame = event(Event::FRAME, 0.f, 0.f, 3.0);
        m->handle(*frame, us);
        expectVecNear(m->getCenter(), afterDrag, 0.0);
    }
}

TEST(Trackball, SpaceSendsTheCameraHomeOtherEventsAnswerFalse) {
    osg::ref_ptr<tManipulator> m = new tManipulator;
    m->setAutoComputeHomePosition(false);
    m->setHomePosition(osg::Vec3d(-8, -25, 12), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 0, 1), false);
    m->home(0.0);
    const osg::Matrixd home = m->getMatrix();
    // Moves the camera away from home, so that a reset can be told apart from an ignored key.
    m->setCenter(osg::Vec3d(5, 5, 5));
    m->setDistance(3.0);

    tActionAdapter us;
    EXPECT_FALSE(m->handle(*key(Event::KEYDOWN, 'a', 1.0), us));
    EXPECT_FALSE(m->handle(*key(Event::KEYUP, Event::KEY_Space, 1.0), us));
    EXPECT_FALSE(m->handle(*event(Event::MOVE, 0.1f, 0.1f, 1.0), us));
    EXPECT_FALSE(m->handle(*event(Event::SCROLL, 0.1f, 0.1f, 1.0), us));
    EXPECT_EQ(m->getDistance(), 3.0);

    // An event already handled by someone else is left alone.
    auto handled = key(Event::KEYDOWN, Event::KEY_Space, 1.0);
    handled->setHandled(true);
    EXPECT_FALSE(m->handle(*handled, us));
    EXPECT_EQ(m->getDistance(), 3.0);

    EXPECT_TRUE(m->handle(*key(Event::KEYDOWN, Event::KEY_Space, 1.0), us));
    expectMatrixNear(m->getMatrix(), home, 1e-9);
    // The single redraw belongs to the accepted space key; the events refused above must not have
    // asked for any.
    EXPECT_EQ(us.redraws, 1);
    EXPECT_FALSE(us.continuous);
}

TEST(Trackball, InitForgetsTheRecordedEventsAndBindsNoPlainAdapter) {
    osg::ref_ptr<tManipulator> m = new tManipulator;
    m->setDistance(10.0);
    tActionAdapter us;
    auto push = event(Event::PUSH, 0.f, 0.f, 0.0, kMiddle);
    auto drag = event(Event::DRAG, 0.1f, 0.f, 0.01, kMiddle);
    m->handle(*push, us);
    // Init drops the push recorded just before it. The drag that follows is then the first event
    // known, and one event alone gives no movement.
    m->init(*push, us);
    // The stub is an action adapter but not a viewer, so there is nothing to bind.
    EXPECT_EQ(m->getViewer(), nullptr);
    EXPECT_FALSE(m->calcMovement());
    m->handle(*drag, us);
    expectVecNear(m->getCenter(), osg::Vec3d(0, 0, 0), 0.0);
}

TEST(Trackball, ProjectionOntoTheTrackballIsContinuous) {
    osg::ref_ptr<tManipulator> m = new tManipulator;
    const float r = 0.8f;
    // About 0.566 for r = 0.8. The samples just inside and just outside it would expose a jump
    // where the sphere passes into the hyperbola.
    const double edge = r / std::sqrt(2.0);
    // At the centre the sphere's top.
    EXPECT_NEAR(m->tb_project_to_sphere(r, 0.f, 0.f), r, 1e-6);
    // At d = r / sqrt(2) both the sphere and the hyperbola give r / sqrt(2), on either side.
    EXPECT_NEAR(m->tb_project_to_sphere(r, float(edge * (1 - 1e-5)), 0.f), edge, 1e-4);
    EXPECT_NEAR(m->tb_project_to_sphere(r, float(edge * (1 + 1e-5)), 0.f), edge, 1e-4);
    // The same distance from the centre taken along the diagonal, which shows that the height
    // depends on the distance and not on a single coordinate.
    EXPECT_NEAR(m->tb_project_to_sphere(r, float(edge * (1 + 1e-5) / std::sqrt(2.0)),
                                        float(edge * (1 + 1e-5) / std::sqrt(2.0))),
                edge, 1e-4);
    // Far out, the hyperbola (r^2 / 2) / d.
    EXPECT_NEAR(m->tb_project_to_sphere(r, 0.f, 2.f * r), r / 4.0, 1e-6);
}

TEST(Trackball, TrackballSizeIsClampedWithOneWarningEach) {
    osg::ref_ptr<tNotifyHandler> handler = new tNotifyHandler;
    // The handler and the level are global to the scene graph library. Holding a reference keeps
    // the old handler alive while another one is installed.
    osg::ref_ptr<osg::NotifyHandler> previous = osg::getNotifyHandler();
    const osg::NotifySeverity previousLevel = osg::getNotifyLevel();
    osg::setNotifyLevel(osg::WARN);
    osg::setNotifyHandler(handler.get());

    struct Case {
        float size;
        float stored;
        const char* warning; // null: none
    };
    const Case cases[] = {
        {0.05f, 0.1f,
         "Warning: iCameraManipulator::setTrackballSize(float) of 0.05 is below permitted minimum, clamping to 0.1"},
        {2.0f, 1.0f,
         "Warning: iCameraManipulator::setTrackballSize(float) of 2 is above permitted maximum, clamping to 1"},
        {0.1f, 0.1f, nullptr},
        {1.0f, 1.0f, nullptr},
        {0.3f, 0.3f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Cleared before the manipulator is created, so the count covers its construction as well
        // as the size change. The limits 0.1 and 1.0 themselves are accepted without a warning.
        handler->messages.clear();
        osg::ref_ptr<iCameraManipulator> m = new iCameraManipulator;
        EXPECT_EQ(m->getTrackballSize(), 0.5f);
        m->setTrackballSize(c.size);
        EXPECT_EQ(m->getTrackballSize(), c.stored);
        if (c.warning) {
            ASSERT_EQ(handler->messages.size(), 1u);
            EXPECT_EQ(handler->messages[0].first, osg::WARN);
            // The whole line arrives as one message with its newline. The sizes appear in default
            // stream format, which is why 2.0f reads as 2.
            EXPECT_EQ(handler->messages[0].second, std::string(c.warning) + "\n");
        } else {
            EXPECT_TRUE(handler->messages.empty());
        }
    }

    osg::setNotifyHandler(previous.get());
    osg::setNotifyLevel(previousLevel);
}

TEST(Trackball, UsageListsTheThreeKeyBindings) {
    osg::ref_ptr<iCameraManipulator> m = new iCameraManipulator;
    osg::ref_ptr<osg::ApplicationUsage> usage = new osg::ApplicationUsage;
    m->getUsage(*usage);
    const osg::ApplicationUsage::UsageMap expected = {
        {"Trackball: Space", "Reset the viewing position to home"},
        {"Trackball: +", "When in stereo, increase the fusion distance"},
        {"Trackball: -", "When in stereo, reduce the fusion distance"},
    };
    // Comparing whole maps also fails on an extra binding, while the order in which the bindings
    // were added does not matter.
    EXPECT_EQ(usage->getKeyboardMouseBindings(), expected);
}

TEST(Trackball, DefaultsIdentityAndCopies) {
    osg::ref_ptr<tManipulator> m = new tManipulator;
    EXPECT_STREQ(m->className(), "iCameraManipulator");
    // The default is the float value widened to double. 0.01f and 0.01 differ as doubles, so an
    // exact comparison needs the float literal here and in the next check.
    EXPECT_EQ(m->modelScale(), double(0.01f));
    EXPECT_EQ(m->getMinimumZoomScale(), double(0.05f));
    EXPECT_EQ(m->getDistance(), 1.0);
    EXPECT_EQ(m->getCenter(), osg::Vec3d(0, 0, 0));
    EXPECT_TRUE(m->getRotation().zeroRotation());
    EXPECT_EQ(m->getFusionDistanceMode(), osgUtil::SceneView::USE_FUSION_DISTANCE_VALUE);
    EXPECT_EQ(m->getNode(), nullptr);

    m->setCenter(osg::Vec3d(1, 2, 3));
    m->setDistance(7.5);
    m->setTrackballSize(0.25f);
    // In the default mode the fusion distance value follows the camera distance; 7.5 is exact in
    // float, so equality is allowed.
    EXPECT_EQ(m->getFusionDistanceValue(), 7.5f);

    // The test subclass defines no clone of its own, so the copy is made by the manipulator class
    // and is checked through that type.
    osg::ref_ptr<osg::Object> copy = m->clone(osg::CopyOp::SHALLOW_COPY);
    const iCameraManipulator* manipulator = dynamic_cast<const iCameraManipulator*>(copy.get());
    ASSERT_NE(manipulator, nullptr);
    EXPECT_EQ(manipulator->getCenter(), osg::Vec3d(1, 2, 3));
    EXPECT_EQ(manipulator->getDistance(), 7.5);
    EXPECT_EQ(manipulator->getTrackballSize(), 0.25f);
    EXPECT_TRUE(m->isSameKindAs(copy.get()));
}
