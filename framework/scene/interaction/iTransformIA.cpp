/*
 * Moves the selected objects, or copies of them, between two clicked points. Starting the tool
 * stores the undo state and records the objects with their world matrices; the first release fixes
 * the start point and, in copy mode, swaps the objects for clones in the preview group; moves then
 * rewrite world matrices until the tool ends or is cancelled. iTranslateIA adds up the steps
 * between cursor points, while the drag tools compute a total offset along a line or in a plane
 * and apply it to the recorded matrices. The object and matrix lists are matched by index and must
 * change together.
 */
#include "framework/scene/interaction/iTransformIA.h"

#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/viewer/iViewer.h"

#include "translation/Lingwe.h"

#include <osg/Group>
#include "translation/LingweText.h"

KESTRUM_REGISTER(iTransformIA)
KESTRUM_REGISTER(iTranslateIA)
KESTRUM_REGISTER(iTranslate1DIA)
KESTRUM_REGISTER(iTranslate2DIA)

namespace {

using lingwe::tr8;

} // namespace

// Solves for the distances s and t along the unit directions at which the joining segment is
// perpendicular to both lines. For the x axis and the line through (3, -2, 1) and (3, 0, 1): b is
// 0, e1 is -3, e2 is 2, so s is 3 and t is 2, giving (3, 0, 0) and (3, 0, 1). On false neither
// output is written.
bool closestPointsBetweenLines(const osg::Vec3f& p0, const osg::Vec3f& p1, const osg::Vec3f& q0,
                               const osg::Vec3f& q1, osg::Vec3f& onFirst, osg::Vec3f& onSecond) {
    osg::Vec3f d1 = p1 - p0;
    osg::Vec3f d2 = q1 - q0;
    // Normalizing is skipped for coincident points; the zero direction then makes den 0 and the
    // call returns false.
    if (d1.length() > 0.f)
        d1.normalize();
    if (d2.length() > 0.f)
        d2.normalize();
    const double a = d1 * d1;
    const double b = d1 * d2;
    const double c = d2 * d2;
    const osg::Vec3f w = p0 - q0;
    const double e1 = d1 * w;
    const double e2 = d2 * w;
    // For unit directions this is the squared sine of the angle between the lines, which vanishes
    // as they become parallel.
    const double den = a * c - b * b;
    if (den == 0.0)
        return false;
    const double s = (b * e2 - c * e1) / den;
    const double t = (a * e2 - b * e1) / den;
    onFirst = p0 + d1 * float(s);
    onSecond = q0 + d2 * float(t);
    return true;
}

// ---- iTransformIA -------------------------------------------------------------------------------

iTransformIA::iTransformIA() {
    registerProperties();
}

// The copy shares the object nodes with the original. The alive flag is left out of the list, so
// destroying one tool does not mark the other as dead.
iTransformIA::iTransformIA(const iTransformIA& other)
    : iInteractor(other), _startMatrices(other._startMatrices), _objects(other._objects),
      m_makecopy(other.m_makecopy) {
    registerProperties();
}

// A release still on the stack holds its own reference to this flag and reads it to learn that the
// tool is gone.
iTransformIA::~iTransformIA() {
    *_alive = false;
}

// Both constructors call this; the registration itself runs once for the class.
void iTransformIA::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "bool", "makecopy", "Options", &iTransformIA::get_makecopy,
                              &iTransformIA::set_makecopy);
    });
}

void iTransformIA::set_makecopy(bool value) {
    setPropertyMember("makecopy", m_makecopy, value, sigMakecopyChanging, sigMakecopyChanged);
}

// The class filter used both for reading the selection and for cloning it, so the two agree on
// what can be moved.
std::set<std::string> iTransformIA::transformableClasses() {
    iClassNameSet classes = korrin::classFamily(iTransformGroup::staticClassName());
    return classes;
}

// The undo state is stored before any matrix can change.
void iTransformIA::start() {
    iInteractor::start();
    storeForUndo(getClassAlias());
    beginTransform();
}

// Without a layer both lists stay empty and later moves have nothing to act on.
void iTransformIA::beginTransform() {
    _objects.clear();
    _startMatrices.clear();
    iGeometricsLayer* layer = getGeometricsLayer();
    if (!layer)
        return;
    const std::set<std::string> classes = transformableClasses();
    layer->getSelectionList(_objects, &classes);
    for (const osg::ref_ptr<osg::Node>& node : _objects) {
        auto* object = dynamic_cast<iTransformGroup*>(node.get());
        // A node that is no iTransformGroup still gets an entry, which keeps the two lists aligned
        // by index.
        _startMatrices.push_back(object ? object->getWorldMatrix() : osg::Matrixd::identity());
    }
}

// The base release advances the step, so the test for step 1 below picks out the moment after the
// first point, when the clones are made.
bool iTransformIA::release(const iIAPoint& p) {
    // Read before the base release: the last release ends the tool, and a slot of its end
    // signal may delete it.
    const bool ctrlAlone = getKeyModifiers() == 1;
    // This copy of the shared pointer keeps the flag readable even after the tool itself has been
    // deleted.
    const std::shared_ptr<bool> alive = _alive;
    iInteractor::release(p);
    if (!*alive)
        return false;
    // Ctrl held at any one release turns copying on, and later releases without Ctrl leave it on.
    if (m_makecopy || ctrlAlone)
        set_makecopy(true);
    if (getCurrentStep() != 1 || !m_makecopy || getState() == StateEnded)
        return true;
    iGeometricsLayer* layer = getGeometricsLayer();
    if (!layer)
        return true;
    const std::set<std::string> classes = transformableClasses();
    iNodeList copies;
    if (!layer->cloneSelectedObjects(copies, false, &classes, true) || copies.empty())
        return true;
    // From here the moves act on the clones, and the originals stay where they are. The start
    // matrices are rebuilt to match the new list.
    _objects = copies;
    _startMatrices.clear();
    osg::Group* preview = getILayer();
    for (const osg::ref_ptr<osg::Node>& node : _objects) {
        auto* copy = dynamic_cast<iTransformGroup*>(node.get());
        // Read before the clone gets its new parent, since adding it to the preview group changes
        // what its local matrix means in the world.
        const osg::Matrixd world = copy ? copy->getWorldMatrix() : osg::Matrixd::identity();
        _startMatrices.push_back(world);
        if (preview) {
            preview->addChild(node.get());
            // The preview group follows the working plane: the copy keeps its world place.
            if (copy)
                copy->setWorldMatrix(world);
        }
    }
    return true;
}

// Without copying there is nothing to do: the moved objects never left the layer.
void iTransformIA::endTransform() {
    if (!m_makecopy)
        return;
    iGeometricsLayer* layer = getGeometricsLayer();
    if (!layer)
        return;
    osg::Group* preview = getILayer();
    for (const osg::ref_ptr<osg::Node>& node : _objects) {
        if (!node)
            continue;
        // Out of the preview group, into the layer, at the same world place.
        auto* object = dynamic_cast<iTransformGroup*>(node.get());
        // The world matrix must be read while the preview group is still the parent. The reference
        // in _objects keeps the node alive between its removal there and its arrival in the layer.
        const osg::Matrixd world = object ? object->getWorldMatrix() : osg::Matrixd::identity();
        if (preview)
            preview->removeChild(node.get());
        layer->addObject(node.get(), true);
        if (object)
            object->setWorldMatrix(world);
        if (auto* geometric = dynamic_cast<iGeometricGroup*>(node.get()))
            geometric->updateGeometry(false);
    }
}

// Writes the recorded matrices back as absolute values, so a second call changes nothing more.
void iTransformIA::cancelTransform() {
    const std::size_t n = std::min(_objects.size(), _startMatrices.size());
    for (std::size_t i = 0; i < n; ++i)
        if (auto* object = dynamic_cast<iTransformGroup*>(_objects[i].get()))
            object->setWorldMatrix(_startMatrices[i]);
}

// Stepping back from the second point undoes the move, and in copy mode also takes the clones out
// of the preview group, before the base class changes the step.
void iTransformIA::goBack() {
    if (getCurrentStep() == 1) {
        cancelTransform();
        if (m_makecopy)
            if (osg::Group* preview = getILayer())
                for (const osg::ref_ptr<osg::Node>& node : _objects)
                    preview->removeChild(node.get());
        cancelUndoStore();
    }
    iInteractor::goBack();
}

void iTransformIA::cancel() {
    cancelUndoStore();
    cancelTransform();
    iInteractor::cancel();
}

// The objects are put in place first, because a slot of the base class's end signal may delete the
// tool.
void iTransformIA::end() {
    endTransform();
    iInteractor::end();
}

void iTransformIA::close() {
    endTransform();
    iInteractor::close();
}

void iTransformIA::applyTransform() {}

// ---- iTranslateIA -------------------------------------------------------------------------------

namespace {

// Replaces the contents of out, so the three move tools show the same prompts.
void addMoveSteps(std::vector<QString>& out) {
    out = {tr8("Dal punto"), tr8("Al punto"), tr8("Oggetti spostati")};
}

} // namespace

iTranslateIA::iTranslateIA() {
    setNumSteps(2);
    std::vector<QString> messages;
    addMoveSteps(messages);
    for (const QString& m : messages)
        addStep(m, IaPoint3D);
}

iTranslateIA::iTranslateIA(const iTranslateIA& other) : iTransformIA(other), _lastPoint(other._lastPoint) {}

iTranslateIA::~iTranslateIA() = default;

// Applies just the difference from the previous cursor point: positions 0, 2 and 5 along x give
// steps of 2 and 3. Each matrix therefore already holds the earlier steps.
bool iTranslateIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    if (getCurrentStep() == 1) {
        // World positions: on a working plane that is not the XY plane a difference of plane
        // positions is no world translation.
        const osg::Vec3d d = osg::Vec3d(p.getGlobalPos()) - osg::Vec3d(_lastPoint.getGlobalPos());
        for (const osg::ref_ptr<osg::Node>& node : _objects)
            if (auto* object = dynamic_cast<iTransformGroup*>(node.get()))
                object->setWorldMatrix(object->getWorldMatrix() * osg::Matrixd::translate(d));
    }
    // Updated before the first click too, so no stale point enters the first difference.
    _lastPoint = p;
    return true;
}

bool iTranslateIA::release(const iIAPoint& p) {
    const std::shared_ptr<bool> alive = aliveFlag();
    iTransformIA::release(p);
    // After the base release the tool may be deleted; members are touched only if it is still
    // alive. The clicked point becomes the base for the next move.
    if (*alive)
        _lastPoint = p;
    return true;
}

// ---- line and plane drags -----------------------------------------------------------------------

iTranslateDragIA::~iTranslateDragIA() = default;

// Projects the point to the window and takes the line of sight through that pixel, so the ray does
// not depend on how far away the cursor's point lies.
bool iTranslateDragIA::cameraRay(const iIAPoint& p, osg::Vec3f& nearPoint, osg::Vec3f& farPoint) {
    osg::Vec3f window;
    if (!project3DTo2D(p.getGlobalPos(), window))
        return false;
    iViewer* viewer = getViewer();
    return viewer && viewer->computeCameraLineIntersector(window.x(), window.y(), nearPoint, farPoint);
}

// After the first click this fixes the anchor of the drag: the object matrix and the constrained
// start point. In copy mode the base release has already put the clones in _objects.
bool iTranslateDragIA::release(const iIAPoint& p) {
    const std::shared_ptr<bool> alive = aliveFlag();
    iTransformIA::release(p);
    if (!*alive)
        return false;
    osg::Vec3f window;
    if (!project3DTo2D(p.getGlobalPos(), window))
        return false;
    if (getCurrentStep() != 1 || _objects.empty() || !getViewer())
        return true;
    osg::Vec3f nearPoint, farPoint;
    if (!cameraRay(p, nearPoint, farPoint))
        return true;
    // The first object's matrix places the line or plane for the whole drag. It is not refreshed
    // during moves, so the constraint does not travel with the object.
    auto* first = dynamic_cast<iTransformGroup*>(_objects.front().get());
    _objectMatrix = first ? first->getWorldMatrix() : osg::Matrixd::identity();
    osg::Vec3f hit;
    if (constrainedPoint(nearPoint, farPoint, hit)) {
        _startPoint = hit;
        _delta = osg::Vec3f(0, 0, 0);
    }
    return true;
}

bool iTranslateDragIA::move(const iIAPoint& p) {
    iInteractor::move(p);
    osg::Vec3f window;
    if (!project3DTo2D(p.getGlobalPos(), window))
        return false;
    if (getCurrentStep() != 1 || _objects.empty() || !getViewer())
        return true;
    osg::Vec3f nearPoint, farPoint;
    if (!cameraRay(p, nearPoint, farPoint))
        return true;
    osg::Vec3f hit;
    // Where the ray gives no constrained point, the objects stay at their last offset.
    if (!constrainedPoint(nearPoint, farPoint, hit))
        return true;
    // The total offset since the anchor, not the step since the last move.
    _delta = hit - _startPoint;
    applyTransform();
    return true;
}

// Starts again from the recorded matrices: an object at x = 10 with offsets 2 and then 5 goes to
// 12 and then 15, not 17. Multiplying on the right translates along world axes even for a rotated
// object.
void iTranslateDragIA::applyTransform() {
    const osg::Matrixd t = osg::Matrixd::translate(osg::Vec3d(_delta));
    const std::size_t n = std::min(_objects.size(), _startMatrices.size());
    for (std::size_t i = 0; i < n; ++i)
        if (auto* object = dynamic_cast<iTransformGroup*>(_objects[i].get()))
            object->setWorldMatrix(_startMatrices[i] * t);
}

iTranslate1DIA::iTranslate1DIA() {
    setNumSteps(2);
    std::vector<QString> messages;
    addMoveSteps(messages);
    for (const QString& m : messages)
        addStep(m, IaPoint3D);
}

iTranslate1DIA::iTranslate1DIA(const iTranslate1DIA& other) = default;

iTranslate1DIA::~iTranslate1DIA() = default;

// The line runs through the images of _origin and _direction under the matrix fixed at the anchor.
// The result is its point nearest the line of sight; the matching point on the ray is discarded.
bool iTranslate1DIA::constrainedPoint(const osg::Vec3f& nearPoint, const osg::Vec3f& farPoint, osg::Vec3f& out) {
    const osg::Vec3f a = osg::Vec3f(osg::Vec3d(_origin) * _objectMatrix);
    const osg::Vec3f b = osg::Vec3f(osg::Vec3d(_direction) * _objectMatrix);
    osg::Vec3f onRay;
    return closestPointsBetweenLines(a, b, nearPoint, farPoint, out, onRay);
}

iTranslate2DIA::iTranslate2DIA() {
    setNumSteps(2);
    std::vector<QString> messages;
    addMoveSteps(messages);
    for (const QString& m : messages)
        addStep(m, IaPoint3D);
}

iTranslate2DIA::iTranslate2DIA(const iTranslate2DIA& other) = default;

iTranslate2DIA::~iTranslate2DIA() = default;

// Intersects the line of sight with the plane. For the plane z = 0 with normal (0, 0, 1), near (1,
// 1, 10) and far (1, 1, -10): nd is -20, the numerator -10, the ratio 0.5 and the result (1, 1,
// 0). The ratio is not limited to 0 to 1, so the plane may be met outside the segment.
bool iTranslate2DIA::constrainedPoint(const osg::Vec3f& nearPoint, const osg::Vec3f& farPoint, osg::Vec3f& out) {
    const osg::Vec3d point = osg::Vec3d(_origin) * _objectMatrix;
    // The normal is a direction, so the matrix's translation is left out; its length cancels in
    // the ratio below.
    const osg::Vec3d normal = osg::Matrixd::transform3x3(osg::Vec3d(_direction), _objectMatrix);
    const osg::Vec3d d = osg::Vec3d(farPoint) - osg::Vec3d(nearPoint);
    const double nd = normal * d;
    // The ray runs parallel to the plane, or one of the vectors is zero; out is not written.
    if (nd == 0.0)
        return false;
    out = osg::Vec3f(osg::Vec3d(nearPoint) + d * ((normal * (point - osg::Vec3d(nearPoint))) / nd));
    return true;
}
