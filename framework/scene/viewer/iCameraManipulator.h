#pragma once
// The trackball camera manipulator of the free perspective view: the right mouse button
// rotates, the right button with Ctrl zooms, the middle button pans, and space sends the
// camera home. A release while the cursor still moves fast throws the camera: every frame
// event then repeats the last movement until the next push, drag or release.
//
// The camera looks at a centre from a distance along the rotated z axis. Its matrix (view to
// world, row-vector order) is translate(0, 0, distance) * rotate(rotation) * translate(centre).
//
// A manipulator bound to a viewer (init with the viewer as the action adapter) lets the
// viewer's current lookup refuse movements; without a viewer every movement is allowed.
//
// The viewer creates it and attaches it to the camera only while the free view is current; it
// keeps its centre, rotation and distance between attachments. GUI thread only.

#include "korrin_export.h"

#include <osg/Matrixd>
#include <osg/Quat>
#include <osg/Vec3d>
#include <osgGA/CameraManipulator>

class iViewer;

class KORRIN_EXPORT iCameraManipulator : public osgGA::CameraManipulator {
public:
    iCameraManipulator();
    // Every field; the recorded events and the node are shared.
    iCameraManipulator(const iCameraManipulator& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // A copy or a default manipulator of this class (not a plain event handler).
    osg::Object* cloneType() const override { return new iCameraManipulator(); }
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new iCameraManipulator(*this, copyop); }
    bool isSameKindAs(const osg::Object* object) const override {
        return dynamic_cast<const iCameraManipulator*>(object) != nullptr;
    }
    const char* className() const override { return "iCameraManipulator"; }

    // "Trackball: Space", "Trackball: +" and "Trackball: -" with their texts.
    void getUsage(osg::ApplicationUsage& usage) const override;
    bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) override;
    using osgGA::CameraManipulator::handle;

    // centre = (0, 0, -distance) * matrix; rotation = the rotation of the matrix.
    void setByMatrix(const osg::Matrixd& matrix) override;
    void setByInverseMatrix(const osg::Matrixd& matrix) override { setByMatrix(osg::Matrixd::inverse(matrix)); }
    osg::Matrixd getMatrix() const override;
    osg::Matrixd getInverseMatrix() const override;

    // The fusion distance is the camera distance.
    osgUtil::SceneView::FusionDistanceMode getFusionDistanceMode() const override {
        return osgUtil::SceneView::USE_FUSION_DISTANCE_VALUE;
    }
    float getFusionDistanceValue() const override { return float(_distance); }

    // The model scale becomes the radius of the node's bounding sphere.
    void setNode(osg::Node* node) override;
    const osg::Node* getNode() const override { return _node.get(); }
    osg::Node* getNode() override { return _node.get(); }

    // Places the camera at the home position (computed first when that is automatic).
    void home(double currentTime) override;
    // home(time), then a redraw and no continuous update.
    void home(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) override;
    // Binds the viewer when the action adapter is one; forgets the recorded events.
    void init(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) override;

    const osg::Vec3d& getCenter() const { return _center; }
    void setCenter(const osg::Vec3d& center) { _center = center; }
    const osg::Quat& getRotation() const { return _rotation; }
    void setRotation(const osg::Quat& rotation) { _rotation = rotation; }
    double getDistance() const { return _distance; }
    void setDistance(double distance) { _distance = distance; }
    double getMinimumZoomScale() const { return _minimumZoomScale; }
    void setMinimumZoomScale(double scale) { _minimumZoomScale = scale; }
    float getTrackballSize() const { return _trackballSize; }
    // Kept within [0.1, 1.0]; a value outside is clamped with a warning on the scene graph's
    // notify stream.
    void setTrackballSize(float size);

    // The viewer bound by init, or null.
    iViewer* getViewer() const { return _viewer; }

protected:
    ~iCameraManipulator() override;

    // The latest event becomes the previous one and ea the latest.
    void addMouseEvent(const osgGA::GUIEventAdapter& ea);
    void flushMouseEventStack();
    // Whether the cursor moved faster than 0.1 normalised units per second between the two
    // recorded events.
    bool isMouseMoving() const;
    // Applies the movement between the two recorded events (buttons and modifiers of the
    // previous one); false, changing nothing, when it moves nothing.
    bool calcMovement();
    // centre, distance and rotation that look from eye at centre with up upwards.
    void computePosition(const osg::Vec3d& eye, const osg::Vec3d& centre, const osg::Vec3d& up);
    // The rotation that drags the point (p1x, p1y) of the virtual trackball to (p2x, p2y).
    void trackball(osg::Vec3& axis, float& angle, float p1x, float p1y, float p2x, float p2y);
    // Height of (x, y) on the trackball of radius r: a sphere near the centre, a hyperbola
    // beyond r / sqrt(2).
    float tb_project_to_sphere(float r, float x, float y);

    osg::ref_ptr<const osgGA::GUIEventAdapter> _ga_t1; // previous event
    osg::ref_ptr<const osgGA::GUIEventAdapter> _ga_t0; // latest event
    osg::ref_ptr<osg::Node> _node;
    double _modelScale;
    double _minimumZoomScale;
    bool _thrown = false;
    osg::Vec3d _center;
    osg::Quat _rotation;
    double _distance = 1.0;
    float _trackballSize = 0.5f;
    iViewer* _viewer = nullptr;

private:
    // Whether the bound viewer's current lookup is at most `lastRefused`.
    bool refusedByViewer(int lastRefused) const;
};
