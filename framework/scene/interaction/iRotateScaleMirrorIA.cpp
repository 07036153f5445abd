/*
 * Selected objects are turned, scaled or mirrored by a matrix built from picked points. The tools
 * multiply that matrix onto the start matrices in _startMatrices, so a further cursor move or
 * click replaces the last result instead of adding to it. Rotate and scale do this in move, from
 * points released in earlier steps, and draw a line in a preview geode. Mirror does it in start,
 * on a click and when the axis changes, and listens to its own signal from start until cancel, end
 * or close. In OSG's row-vector order the leftmost matrix factor acts first.
 */
#include "framework/scene/interaction/iRotateScaleMirrorIA.h"

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/entities/iGeometricBuilder.h"

#include "translation/Lingwe.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>

#include <algorithm>
#include <cmath>
#include "translation/LingweText.h"

KESTRUM_REGISTER(iRotateIA)
KESTRUM_REGISTER(iScaleIA)
KESTRUM_REGISTER(iMirrorIA)

namespace {

using lingwe::tr8;

const osg::Vec4f kLineColour(0, 0, 0, 1);

// Replaces the geode's drawables by one line from a to b.
void showLine(osg::Geode* geode, const osg::Vec3f& a, const osg::Vec3f& b) {
    if (!geode)
        return;
    geode->removeDrawables(0, geode->getNumDrawables());
    geode->addDrawable(iGeometricBuilder::buildLine(a, b, kLineColour));
}

void clearGeode(osg::Geode* geode) {
    if (geode)
        geode->removeDrawables(0, geode->getNumDrawables());
}

// An osg::Group accepts the same node twice and would then draw it twice, so a repeated init on
// the same layer must find the node already there. A null group, as without a layer, is passed
// over.
void addOnce(osg::Group* group, osg::Node* node) {
    if (group && node && !group->containsNode(node))
        group->addChild(node);
}

} // namespace

// ---- iRotateIA ----------------------------------------------------------------------------------

iRotateIA::iRotateIA() : _directionPreview(new osg::Geode), _anglePreview(new osg::Geode) {
    // Three steps take points; the fourth text, at index 3, belongs to the finished tool.
    setNumSteps(3);
    addStep(tr8("Origine"), IaPoint3D);
    addStep(tr8("Asse di rotazione"), IaPoint3D);
    addStep(tr8("Angolo"), IaPoint3D);
    addStep(tr8("Oggetti ruotati"), IaPoint3D);
}

iRotateIA::iRotateIA(const iRotateIA& other)
    : iTransformIA(other), _origin(other._origin), _reference(other._reference),
      _directionPreview(other._directionPreview), _anglePreview(other._anglePreview) {}

iRotateIA::~iRotateIA() = default;

void iRotateIA::init() {
    addOnce(getILayer(), _directionPreview.get());
    addOnce(getILayer(), _anglePreview.get());
}

// The point is stored before the base release moves the tool on. Step 1 keeps a unit vector from
// the origin, so that in step 2 its dot product with the cursor's unit direction is directly the
// cosine of the angle.
bool iRotateIA::release(const iIAPoint& p) {
    const int step = getCurrentStep();
    if (step == 0) {
        _origin = p.getLocalPos();
    } else if (step == 1) {
        _reference = p.getLocalPos() - _origin;
        if (_reference.length() > 0.f)
            _reference.normalize();
    }
    return iTransformIA::release(p);
}

bool iRotateIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    const osg::Vec3f c = p.getLocalPos();
    const int step = getCurrentStep();
    if (step == 1) {
        showLine(_directionPreview.get(), _origin, c);
    } else if (step == 2) {
        showLine(_anglePreview.get(), _origin, c);
        osg::Vec3f v = c - _origin;
        if (v.length() > 0.f)
            v.normalize();
        // Between 0 and 180 degrees, counter-clockwise seen from the plane's normal when the
        // turn from the reference to v points along it.
        const float cosine = std::clamp(v * _reference, -1.f, 1.f);
        // The clamp keeps a rounded cosine such as 1.0000001 out of acos, which would return NaN.
        // acos cannot tell the side, so the cross product's z gives the sign: with reference
        // (1,0,0), a cursor direction (0,1,0) has z = 1 and stays +90 degrees, while (0,-1,0) has
        // z = -1 and becomes -90.
        float angle = std::acos(cosine);
        if ((_reference ^ v).z() <= 0.f)
            angle = -angle;
        const osg::Vec3d o(_origin);
        // Into the plane's frame, about its z axis through the origin, and back.
        const osg::Matrixd turn = getWorldToLocalMatrix() * osg::Matrixd::translate(-o) *
                                  osg::Matrixd::rotate(double(angle), osg::Vec3d(0, 0, 1)) *
                                  osg::Matrixd::translate(o) * getLocalToWorldMatrix();
        // Objects and start matrices are paired by index; the shorter list sets the limit, so
        // neither is read past its end.
        const std::size_t n = std::min(_objects.size(), _startMatrices.size());
        for (std::size_t i = 0; i < n; ++i)
            if (auto* object = dynamic_cast<iTransformGroup*>(_objects[i].get()))
                object->setWorldMatrix(_startMatrices[i] * turn);
    }
    return true;
}

// The step is read and its preview line removed before the base call, which changes the step.
void iRotateIA::goBack() {
    const int step = getCurrentStep();
    if (step == 1)
        clearGeode(_directionPreview.get());
    else if (step == 2) {
        // The angle is chosen again: the objects no longer show the last one.
        clearGeode(_anglePreview.get());
        cancelTransform();
    }
    iTransformIA::goBack();
}

void iRotateIA::cancel() {
    iTransformIA::cancel();
}

// ---- iScaleIA -----------------------------------------------------------------------------------

iScaleIA::iScaleIA() : _preview(new osg::Geode) {
    setNumSteps(2);
    addStep(tr8("Origine"), IaPoint3D);
    addStep(tr8("Fattore di scala"), IaPoint3D);
    addStep(tr8("Oggetti scalati"), IaPoint3D);
}

// The copy shares the preview geode, so a line drawn by either tool replaces the other's.
iScaleIA::iScaleIA(const iScaleIA& other) : iTransformIA(other), _preview(other._preview) {}

iScaleIA::~iScaleIA() = default;

void iScaleIA::init() {
    addOnce(getILayer(), _preview.get());
}

bool iScaleIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    if (getCurrentStep() != 1)
        return true;
    // In step 1 the last released point is the one from step 0, so the origin needs no field of
    // its own.
    const osg::Vec3d o(getLastReleasedPos().getLocalPos());
    const osg::Vec3d c(p.getLocalPos());
    // The factors are the cursor's offset from the origin plus 1, so a cursor on the origin leaves
    // the objects as they were. With the origin at (2,1) and the cursor at (4,1.5), x grows by 4 -
    // 2 + 1 = 3 and y by 1.5 - 1 + 1 = 1.5.
    const osg::Matrixd scale = getWorldToLocalMatrix() * osg::Matrixd::translate(-o) *
                               osg::Matrixd::scale(c.x() - o.x() + 1.0, c.y() - o.y() + 1.0, 1.0) *
                               osg::Matrixd::translate(o) * getLocalToWorldMatrix();
    const std::size_t n = std::min(_objects.size(), _startMatrices.size());
    for (std::size_t i = 0; i < n; ++i)
        if (auto* object = dynamic_cast<iTransformGroup*>(_objects[i].get()))
            object->setWorldMatrix(_startMatrices[i] * scale);
    showLine(_preview.get(), osg::Vec3f(o), osg::Vec3f(c));
    return true;
}

void iScaleIA::goBack() {
    if (getCurrentStep() == 1)
        clearGeode(_preview.get());
    iTransformIA::goBack();
}

// ---- iMirrorIA ----------------------------------------------------------------------------------

iMirrorIA::iMirrorIA() {
    registerProperties();
    setNumSteps(-1);
    addStep(tr8("Origine del piano"), IaPoint3D);
}

iMirrorIA::iMirrorIA(const iMirrorIA& other)
    : iTransformIA(other), m_axis(other.m_axis), _copies(other._copies), _copyMatrices(other._copyMatrices),
      _planePoint(other._planePoint) {
    registerProperties();
}

iMirrorIA::~iMirrorIA() = default;

// Both constructors call this; the once-guard of the class keeps "axis" from being registered
// again for every instance.
void iMirrorIA::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "int", "axis", "None", &iMirrorIA::get_axis, &iMirrorIA::set_axis);
    });
}

// While the tool runs, the changed signal reaches slotAxisChanged, which reflects the objects
// again about the same point.
void iMirrorIA::set_axis(int value) {
    setPropertyMember("axis", m_axis, value, sigAxisChanging, sigAxisChanged);
}

osg::Vec3d iMirrorIA::reflection(int axis) {
    return axis == 1 ? osg::Vec3d(1, -1, 1) : osg::Vec3d(-1, 1, 1);
}

void iMirrorIA::init() {}

void iMirrorIA::start() {
    iTransformIA::start();
    _copies.clear();
    _copyMatrices.clear();
    osg::Group* preview = getILayer();
    // Copies left in the preview group by an earlier run go first, or they would show beside the
    // new ones.
    if (preview)
        preview->removeChildren(0, preview->getNumChildren());
    // The copies only show where the objects stood: nothing is paired with them.
    if (iGeometricsLayer* layer = getGeometricsLayer()) {
        iNodeList copies;
        layer->cloneSelectedObjects(copies, false, nullptr, true);
        for (const osg::ref_ptr<osg::Node>& node : copies) {
            auto* copy = dynamic_cast<iTransformGroup*>(node.get());
            // The world matrix is read before the copy gets the preview group as parent, whose
            // transform would then count in it. A node that is no iTransformGroup gets the
            // identity, which keeps _copies and _copyMatrices the same length and in step.
            const osg::Matrixd world = copy ? copy->getWorldMatrix() : osg::Matrixd::identity();
            if (preview) {
                preview->addChild(node.get());
                // The preview group follows the working plane: the copy keeps its world place.
                if (copy)
                    copy->setWorldMatrix(world);
            }
            _copies.push_back(node);
            _copyMatrices.push_back(world);
        }
    }
    // The objects appear reflected about the world origin at once, before the first click.
    _planePoint = osg::Vec3f(0, 0, 0);
    applyTransform(_planePoint);
    // Disconnecting first keeps a second start from connecting the slot twice, which would run the
    // reflection twice for each change.
    sigAxisChanged.disconnect(this);
    sigAxisChanged.connect(this, &iMirrorIA::slotAxisChanged);
}

// The point is in world coordinates, so unlike rotate and scale no plane matrix is needed. With
// axis 0 and the point at x = 3, a vertex at x = 5 is moved to 2, flipped to -2 and moved back to
// 1.
void iMirrorIA::applyTransform(const osg::Vec3f& point) {
    const osg::Vec3d p(point);
    const osg::Matrixd reflect =
        osg::Matrixd::translate(-p) * osg::Matrixd::scale(reflection(m_axis)) * osg::Matrixd::translate(p);
    // Each object from its own start matrix, whatever the copies are.
    const std::size_t n = std::min(_objects.size(), _startMatrices.size());
    for (std::size_t i = 0; i < n; ++i)
        if (auto* object = dynamic_cast<iTransformGroup*>(_objects[i].get()))
            object->setWorldMatrix(_startMatrices[i] * reflect);
}

// The global position is taken here because applyTransform works in the world frame; the other two
// tools use the local one.
bool iMirrorIA::release(const iIAPoint& p) {
    iInteractor::release(p);
    _planePoint = p.getGlobalPos();
    applyTransform(_planePoint);
    return true;
}

void iMirrorIA::slotAxisChanged(Kestrum*, int) {
    applyTransform(_planePoint);
}

void iMirrorIA::cancel() {
    sigAxisChanged.disconnect(this);
    iTransformIA::cancel();
}

void iMirrorIA::end() {
    // The tool never ends by its steps; close keeps the result.
    sigAxisChanged.disconnect(this);
    iInteractor::end();
}

// Without m_makecopy the objects simply stay where the last reflection put them. With it, each
// transform group is cloned, the clone receives the reflected matrix and the object its start
// matrix.
void iMirrorIA::close() {
    sigAxisChanged.disconnect(this);
    iGeometricsLayer* layer = getGeometricsLayer();
    if (m_makecopy && layer) {
        const std::size_t n = std::min(_objects.size(), _startMatrices.size());
        for (std::size_t i = 0; i < n; ++i) {
            auto* object = dynamic_cast<iTransformGroup*>(_objects[i].get());
            if (!object)
                continue;
            // The copy takes the reflected place; the object goes back to where it was.
            const osg::Matrixd reflected = object->getWorldMatrix();
            iNodeList copies;
            layer->cloneObjects(iNodeList{_objects[i]}, copies, false, true);
            // The reflected matrix was saved above, since this line overwrites it on the object.
            object->setWorldMatrix(_startMatrices[i]);
            for (const osg::ref_ptr<osg::Node>& node : copies) {
                auto* copy = dynamic_cast<iTransformGroup*>(node.get());
                if (!copy)
                    continue;
                copy->setWorldMatrix(reflected);
                layer->addObject(copy, true);
                if (auto* geometric = dynamic_cast<iGeometricGroup*>(copy))
                    geometric->updateGeometry(false);
            }
        }
    }
    iInteractor::close();
}
