#pragma once
// The transform tools move, rotate, scale and mirror the selected objects of the geometrics
// layer. They never touch vertices: every selected object whose class derives from
// "iTransformGroup" is repositioned through its world matrix.
//
// iTransformIA is their base: at start it stores one undo step (named by the tool's class
// alias) and takes the selected transformable objects with their world matrices; cancel puts
// every object back to its start matrix and withdraws the undo step. With "makecopy" on (or
// Ctrl alone held at the first point) copies of the selected objects are transformed instead;
// they are shown in the tool's preview group while it runs and join the layer at the end.
//
// Three translation tools:
// - iTranslateIA: from a point to a point; the objects follow the cursor by the difference of
//   the points' world positions.
// - iTranslate1DIA: a drag along a line, given in the first object's local frame; the point of
//   the line nearest the camera ray under the cursor is followed.
// - iTranslate2DIA: a drag on a plane, given in the first object's local frame; the point where
//   the camera ray meets the plane is followed.
// The line and plane drags are the drag tools of the translation manipulators: push the tool,
// start() it and release(press point); the drag follows with move and the mouse release ends it.
//
// GUI thread only.

#include "framework/scene/interaction/iInteractor.h"

#include "korrin_export.h"

#include <osg/Matrixd>
#include <osg/Vec3f>
#include <osg/ref_ptr>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace osg {
class Node;
}

// The points of the line p0-p1 and of the line q0-q1 that are closest to each other. False,
// outputs untouched, for parallel lines (only an exactly zero denominator counts as parallel).
KORRIN_EXPORT bool closestPointsBetweenLines(const osg::Vec3f& p0, const osg::Vec3f& p1, const osg::Vec3f& q0,
                                             const osg::Vec3f& q1, osg::Vec3f& onFirst, osg::Vec3f& onSecond);

class KORRIN_EXPORT iTransformIA : public iInteractor {
    KESTRUM_DECLARE(iTransformIA, iInteractor, 1)

public:
    iTransformIA();
    // Option, objects and start matrices copied; signals without connections.
    iTransformIA(const iTransformIA& other);
    ~iTransformIA() override;

    // ---- "makecopy" (registry property, category "Options") ---------------------------------
    sigslot::signal2<Kestrum*, bool> sigMakecopyChanging;
    sigslot::signal2<Kestrum*, bool> sigMakecopyChanged;
    bool get_makecopy() const { return m_makecopy; }
    void set_makecopy(bool value);
    void set_makecopy(Kestrum*, bool value) { set_makecopy(value); }

    // ---- the tool's operations ---------------------------------------------------------------
    // Back to the first point the run begins again: the objects return to their start
    // matrices, copies leave the preview group and the undo step is withdrawn (the restart of
    // the idle tool stores it again).
    void goBack() override;
    void start() override;
    bool release(const iIAPoint& p) override;
    void cancel() override;
    void end() override;
    void close() override;
    // Applies the current transformation to the objects; nothing here.
    virtual void applyTransform();

    // The objects being transformed (the selected transformable objects, or their copies) and
    // the world matrix of each when the transformation began.
    const std::vector<osg::ref_ptr<osg::Node>>& getObjects() const { return _objects; }
    const std::vector<osg::Matrixd>& getStartMatrices() const { return _startMatrices; }

    // The classes derived from "iTransformGroup" (that class included).
    static std::set<std::string> transformableClasses();

protected:
    void beginTransform();
    void endTransform();
    void cancelTransform();
    // True while the tool exists: a slot of the end signal may delete the tool, so an operation
    // that calls a base operation which may end the tool checks this afterwards.
    std::shared_ptr<bool> aliveFlag() const { return _alive; }

    std::vector<osg::Matrixd> _startMatrices;
    std::vector<osg::ref_ptr<osg::Node>> _objects;
    bool m_makecopy = false;

private:
    void registerProperties();

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Steps: 0 "Dal punto", 1 "Al punto", done "Oggetti spostati".
class KORRIN_EXPORT iTranslateIA : public iTransformIA {
    KESTRUM_DECLARE(iTranslateIA, iTransformIA, 1)

public:
    iTranslateIA();
    iTranslateIA(const iTranslateIA& other);
    ~iTranslateIA() override;

    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;

private:
    // The last input point: the objects move by the step from it to the next one.
    iIAPoint _lastPoint;
};

// What the line and plane drags share (not a registered class): the constraint's two vectors
// in the first object's local frame, the start point, the translation and the first object's
// world matrix taken at the first point.
class KORRIN_EXPORT iTranslateDragIA : public iTransformIA {
public:
    ~iTranslateDragIA() override;

    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    // Every object i gets start matrix i followed by the translation.
    void applyTransform() override;

    // The current translation.
    osg::Vec3f getDelta() const { return _delta; }
    osg::Vec3f getStartPoint() const { return _startPoint; }

protected:
    iTranslateDragIA() = default;
    iTranslateDragIA(const iTranslateDragIA& other) = default;
    // The constrained world point on the camera ray near-far; false when there is none.
    virtual bool constrainedPoint(const osg::Vec3f& nearPoint, const osg::Vec3f& farPoint, osg::Vec3f& out) = 0;
    // The camera ray under the point's world position; false without viewer, viewport or ray.
    bool cameraRay(const iIAPoint& p, osg::Vec3f& nearPoint, osg::Vec3f& farPoint);

    osg::Vec3f _origin{0, 0, 0};
    osg::Vec3f _direction{1, 0, 0};
    osg::Vec3f _startPoint{0, 0, 0};
    osg::Vec3f _delta{0, 0, 0};
    osg::Matrixd _objectMatrix;
};

// Steps as iTranslateIA. The line runs through origin and direction (a second point of the line;
// with origin 0 the axis direction), both in the first object's local frame.
class KORRIN_EXPORT iTranslate1DIA : public iTranslateDragIA {
    KESTRUM_DECLARE(iTranslate1DIA, iTransformIA, 1)

public:
    iTranslate1DIA();
    iTranslate1DIA(const iTranslate1DIA& other);
    ~iTranslate1DIA() override;

    void setOrigin(const osg::Vec3f& origin) { _origin = origin; }
    void setDirection(const osg::Vec3f& direction) { _direction = direction; }
    osg::Vec3f getOrigin() const { return _origin; }
    osg::Vec3f getDirection() const { return _direction; }

protected:
    bool constrainedPoint(const osg::Vec3f& nearPoint, const osg::Vec3f& farPoint, osg::Vec3f& out) override;
};

// Steps as iTranslateIA. The plane is given by a point and a normal in the first object's local
// frame.
class KORRIN_EXPORT iTranslate2DIA : public iTranslateDragIA {
    KESTRUM_DECLARE(iTranslate2DIA, iTransformIA, 1)

public:
    iTranslate2DIA();
    iTranslate2DIA(const iTranslate2DIA& other);
    ~iTranslate2DIA() override;

    void setPlane(const osg::Vec3f& point, const osg::Vec3f& normal) {
        _origin = point;
        _direction = normal;
    }
    osg::Vec3f getPlanePoint() const { return _origin; }
    osg::Vec3f getPlaneNormal() const { return _direction; }

protected:
    bool constrainedPoint(const osg::Vec3f& nearPoint, const osg::Vec3f& farPoint, osg::Vec3f& out) override;
};
