/*
 * Builds the scene nodes of linear, point, strip, uniform and couple loads. Each rebuildGeometry
 * casts the object to its load class, locks the target, reads the display scale from the settings,
 * takes bounded sizes from the quendo geometry functions and adds the finished nodes under the
 * renderer; an object of another class, or a load without a live target, adds nothing. Local z
 * runs across the section, from 0 at the front to minus the target's depth. The 2D constructors
 * add a render mask and depth state to the 3D renderer they derive from.
 */
#include "plugins/Quendo/mCaricoRenderers.h"

#include "plugins/Quendo/mCaricoRendererGeometry.h"
#include "plugins/Quendo/mQuendoLoads.h"

#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"
#include "family/model/mStratoBaseGroup.h"

#include <osg/Depth>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osg/MatrixTransform>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>
#include <osg/PositionAttitudeTransform>
#include <osg/ShapeDrawable>

#include <cmath>
#include <typeinfo>

using namespace quendo;

namespace {

const osg::Vec4f arrowBlack(0.0f, 0.0f, 0.0f, 0.6f);
constexpr double halfPi = 1.57079632679489661923;
constexpr double pi = 3.14159265358979323846;

// OVERRIDE makes a setting win over the state sets further down the graph, except where those are
// PROTECTED.
constexpr auto onOverride = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
// PROTECTED makes a setting hold against an OVERRIDE from further up the graph.
constexpr auto onProtected = osg::StateAttribute::ON | osg::StateAttribute::PROTECTED;

osg::ref_ptr<osg::DrawElementsUInt> elements(GLenum mode, std::initializer_list<unsigned int> list) {
    osg::ref_ptr<osg::DrawElementsUInt> set = new osg::DrawElementsUInt(mode);
    for (unsigned int i : list)
        set->push_back(i);
    return set;
}

osg::ref_ptr<osg::Vec3Array> oneNormal(const osg::Vec3f& normal = osg::Vec3f(0.0f, 0.0f, 1.0f)) {
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    normals->push_back(normal);
    return normals;
}

// A geometry over `vertices` with one colour and the normal (0, 0, 1), both bound overall.
osg::ref_ptr<osg::Geometry> blackGeometry(osg::Vec3Array* vertices) {
    // Only the vertices and the overall bindings are set here; the caller still has to add a
    // primitive set, or nothing is drawn.
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(arrowBlack);
    geometry->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    geometry->setNormalArray(oneNormal().get(), osg::Array::BIND_OVERALL);
    return geometry;
}

// A geode holding one quad in arrow black.
osg::Geode* blackQuad(const osg::Vec3f& a, const osg::Vec3f& b, const osg::Vec3f& c, const osg::Vec3f& d) {
    // The corners must go round the outline in order; exchanging two neighbours would fold the
    // quad over itself.
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    for (const osg::Vec3f& p : {a, b, c, d})
        vertices->push_back(p);
    osg::ref_ptr<osg::Geometry> geometry = blackGeometry(vertices.get());
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    auto* geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    return geode;
}

// (c2 - c1) x (c3 - c1), normalised unless it has no length.
osg::Vec3f faceNormal(const osg::Vec3f& c1, const osg::Vec3f& c2, const osg::Vec3f& c3) {
    // The order of the corners decides which way the normal points. Corners that coincide or lie
    // on one line give a zero vector, which is returned as it is instead of being divided by its
    // length.
    osg::Vec3f normal = (c2 - c1) ^ (c3 - c1);
    if (normal.length() > 0.0f)
        normal.normalize();
    return normal;
}

osg::PositionAttitudeTransform* placed(osg::Node* child, const osg::Vec3d& position,
                                       const osg::Quat& attitude = osg::Quat()) {
    // The attitude is applied before the position, so the child turns about its own origin and is
    // then moved. A null child gives an empty transform, and one child may be placed under several
    // transforms.
    auto* transform = new osg::PositionAttitudeTransform;
    transform->setPosition(position);
    transform->setAttitude(attitude);
    if (child)
        transform->addChild(child);
    return transform;
}

// The depth attribute of the translucent parts: less, range 0 to 1, no depth writing.
osg::Depth* readOnlyDepth() {
    return new osg::Depth(osg::Depth::LESS, 0.0, 1.0, false);
}

// The target's depth across the section, through single precision.
float depthOf(const mGeometricVolumeGroup& target) {
    return float(target.getWidth());
}

// The target beams of a load, drawn over the model.
void addTargetBeams(osg::Group* renderer, osg::Geode* beams) {
    // Depth testing is off so that the dashed lines show through solids in front of them. The
    // geode must not be null; makeTargetFemBeams meets this on each of its paths.
    beams->getOrCreateStateSet()->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    renderer->addChild(beams);
}

// The point marker of a couple, when the point class is registered: a new object at each
// rebuild, held by the renderer alone.
void addPointMarker(osg::Group* renderer) {
    if (!Kestrum::findClass("iPointGroup"))
        return;
    // The local reference holds the marker until addChild has taken its own, after which the
    // renderer keeps it alive.
    osg::ref_ptr<iGeometricGroup> marker = Kestrum::create<iGeometricGroup>("iPointGroup");
    if (!marker)
        return;
    marker->setFlag(6, false);
    renderer->addChild(marker.get());
    marker->updateGeometry(false);
}

// The 2D state of a renderer node: render mask 32 is set by the caller; depth testing off.
void set2DState(osg::Node* node, bool opaqueBin) {
    // PROTECTED keeps a parent from switching depth testing on again. Without depth testing the
    // drawing order decides what ends up on top, and the opaque bin is drawn before the
    // transparent one.
    osg::StateSet* state = node->getOrCreateStateSet();
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    if (opaqueBin)
        state->setRenderingHint(osg::StateSet::OPAQUE_BIN);
}

// The live target of a load, or null.
mGeometricVolumeGroup* liveTarget(mCaricoGroup* load, osg::ref_ptr<mGeometricVolumeGroup>& target) {
    // The null test also covers an object of the wrong class, since the callers pass the result of
    // their dynamic_cast; after a non-null return they use the load without testing it again. The
    // caller's ref_ptr holds the target, so the returned pointer is good only as long as that
    // reference.
    if (!load || !load->get_target().lock(target))
        return nullptr;
    return target.get();
}

osg::Geode* outerArrowHead() {
    // Built at the first call and shared by the linear loads from then on: a triangle with its tip
    // at the origin, 0.4 wide at y = 0.2, where the shaft begins.
    static const osg::ref_ptr<osg::Geode> head = [] {
        const float a = float(LinearArrowSize);
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        vertices->push_back(osg::Vec3f(0.0f, 0.0f, 0.0f));
        vertices->push_back(osg::Vec3f(a, a, 0.0f));
        vertices->push_back(osg::Vec3f(-a, a, 0.0f));
        osg::ref_ptr<osg::Geometry> geometry = blackGeometry(vertices.get());
        geometry->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, 3));
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(geometry.get());
        return geode;
    }();
    return head.get();
}

osg::Geode* pointHead() {
    static const osg::ref_ptr<osg::Geode> head = [] {
        const float radius = 0.15f;
        const float height = 3.0f * radius;
        // OSG puts a cone's centre a quarter of the height above its base. The height is 0.45, so
        // the centre lies 0.3375 from the tip and 0.1125 from the base.
        osg::ref_ptr<osg::Cone> cone = new osg::Cone(osg::Vec3f(0.0f, 0.3375f, 0.0f), radius, height);
        // The cone is made along z; this quarter turn about x points its tip along -y. The tip
        // then falls on the origin and the base on y = 0.45, where the shaft of a point load
        // starts.
        cone->setRotation(osg::Quat(halfPi, osg::X_AXIS));
        osg::ref_ptr<osg::ShapeDrawable> drawable = new osg::ShapeDrawable(cone.get());
        drawable->setColor(osg::Vec4f(1.0f, 1.0f, 1.0f, 1.0f));
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(drawable.get());
        return geode;
    }();
    return head.get();
}

} // namespace

// Follows the chain from layer to node, class and property, and a missing link gives the fallback.
// The renderers call it at each rebuild, so a changed setting takes effect with the next redraw of
// the load.
double quendo::displayScale(const std::string& key, double fallback) {
    iNodeLayer* layer = iSettingsManagerBase::getSettingsLayer();
    iNodeGroup* node = layer ? layer->findObjectByName(key) : nullptr;
    iClass* cls = node ? node->getClass() : nullptr;
    iProperty* property = cls ? cls->getProperty(key, true) : nullptr;
    // The stored type is compared first because the value is then read as a double; a property of
    // another type, float included, gives the fallback.
    if (!property || !(property->getValueType() == typeid(double)))
        return fallback;
    // The class only describes the property; the value belongs to the node, so the node is passed
    // in.
    return property->getValue<double>(node);
}

// ---- linear loads --------------------------------------------------------------------------

mCaricoLineareGroup3DRenderer::mCaricoLineareGroup3DRenderer() = default;
mCaricoLineareGroup3DRenderer::mCaricoLineareGroup3DRenderer(const mCaricoLineareGroup3DRenderer& source,
                                                             const osg::CopyOp& copyop)
    : mCaricoGroup3DRenderer(source, copyop) {}
mCaricoLineareGroup3DRenderer::~mCaricoLineareGroup3DRenderer() = default;

// The shared head with a flat shaft above it, from y = 0.2 to the length. The length has to exceed
// 0.2 for the shaft to stand above the head; the linear minimum of 0.25 leaves at least 0.05.
osg::Group* mCaricoLineareGroup3DRenderer::buildExternalArrow(double width, double length) {
    auto* group = new osg::Group;
    group->addChild(outerArrowHead());
    const float a = float(LinearArrowSize);
    const float w = float(width / 2.0);
    const float l = float(length);
    group->addChild(blackQuad({w, a, 0.0f}, {w, l, 0.0f}, {-w, l, 0.0f}, {-w, a, 0.0f}));
    // The colour has an alpha of 0.6, but with blending off the outer arrows come out solid, and
    // PROTECTED keeps a parent from turning blending on.
    group->getOrCreateStateSet()->setMode(GL_BLEND, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    return group;
}

void mCaricoLineareGroup3DRenderer::rebuildGeometry(iGeometricGroup* object) {
    auto* load = dynamic_cast<mCaricoLineareGroup*>(object);
    osg::ref_ptr<mGeometricVolumeGroup> target;
    if (!liveTarget(load, target))
        return;
    const double scale = displayScale("Quendo_scalalineari", 0.002);
    // At the default scale of 0.002 a force of 500 gives an arrow of 1.0, while 50 gives 0.1 and
    // is raised to 0.25. A zero force is therefore still drawn, along +y.
    const double length = arrowLength(load->get_forza(), scale, LinearMinimumLength);
    const DirectionFrame frame = directionFrame(load->getForceVector());
    const float depth = depthOf(*target);
    const float l = float(length);

    // What goes under root is built in the arrow's own frame, with the tip at the origin and the
    // tail up local y; this one matrix turns it onto the force.
    osg::ref_ptr<osg::MatrixTransform> root = new osg::MatrixTransform(frame.rotation);
    root->getOrCreateStateSet()->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);

    // One arrow is built and placed twice, at the front and at the back of the target's depth.
    osg::ref_ptr<osg::Group> outer = buildExternalArrow(LinearArrowSize, length);
    // The offset of 0.001 puts the arrow just outside the span from 0 to -depth, so that it does
    // not share a plane with a face ending there; the back arrow is moved out by the same amount.
    root->addChild(placed(outer.get(), osg::Vec3d(0.0, 0.0, 0.001f)));
    root->addChild(placed(outer.get(), osg::Vec3d(0.0, 0.0, -depth - 0.001f)));

    const float h = float(LinearArrowSize / 2.0);
    // Joins the tails of the two outer arrows with a flat strip at y = l, as wide as their shafts.
    root->addChild(blackQuad({h, l, 0.0f}, {h, l, -depth + 0.002f}, {-h, l, -depth + 0.002f}, {-h, l, 0.0f}));

    // The length is at least 0.25 here, so makeArrow does not return null.
    osg::ref_ptr<osg::Geode> inner = makeArrow(length, arrowBlack);
    // One geode is placed nine times, at each tenth of the depth; for a depth of 5 that is z =
    // -0.5 to -4.5. The two ends are left to the outer arrows.
    for (int i = 1; i <= 9; ++i)
        root->addChild(placed(inner.get(), osg::Vec3d(0.0, 0.0, float(i) * (-depth / 10.0f))));

    // The sheet stands in the plane x = 0, through the tips and tails of the inner arrows and over
    // the whole depth.
    osg::ref_ptr<osg::Vec3Array> corners = new osg::Vec3Array;
    for (const osg::Vec3f& p : {osg::Vec3f(0.0f, 0.0f, 0.0f), osg::Vec3f(0.0f, l, 0.0f), osg::Vec3f(0.0f, l, -depth),
                                osg::Vec3f(0.0f, 0.0f, -depth)})
        corners->push_back(p);
    osg::ref_ptr<osg::Geometry> sheet = new osg::Geometry;
    sheet->setVertexArray(corners.get());
    sheet->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    // The sheet refers to the load's own colour array instead of holding a copy of the colour.
    sheet->setColorArray(load->getSharedColorArray(), osg::Array::BIND_OVERALL);
    // With these corners the cross product is (-l * depth, 0, 0), so the normal is (-1, 0, 0) for
    // a positive depth.
    sheet->setNormalArray(oneNormal(faceNormal((*corners)[0], (*corners)[1], (*corners)[2])).get(),
                          osg::Array::BIND_OVERALL);
    osg::ref_ptr<osg::Geode> sheetGeode = new osg::Geode;
    sheetGeode->addDrawable(sheet.get());
    osg::StateSet* state = sheetGeode->getOrCreateStateSet();
    state->setMode(GL_BLEND, onOverride);
    // The sheet is tested against the depth buffer but does not write to it, so the arrows behind
    // it can still be drawn.
    state->setAttributeAndModes(readOnlyDepth(), onOverride);
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    root->addChild(sheetGeode.get());

    addChild(root.get());
    // The beams go under the renderer and not under root: their points are already in the load's
    // frame, and the rotation of root would turn them away from the target.
    addTargetBeams(this, makeTargetFemBeams(load));
}

mCaricoLineareGroup2DRenderer::mCaricoLineareGroup2DRenderer() {
    // Replaces the 8 that the base constructor has set; applyRenderMask later gives this mask to
    // the loads that are shown.
    setRenderMask(32);
    set2DState(this, false);
}
mCaricoLineareGroup2DRenderer::mCaricoLineareGroup2DRenderer(const mCaricoLineareGroup2DRenderer& source,
                                                             const osg::CopyOp& copyop)
    : mCaricoLineareGroup3DRenderer(source, copyop) {}
mCaricoLineareGroup2DRenderer::~mCaricoLineareGroup2DRenderer() = default;

// ---- point loads ---------------------------------------------------------------------------

mCaricoPuntiformeGroup3DRenderer::mCaricoPuntiformeGroup3DRenderer() = default;
mCaricoPuntiformeGroup3DRenderer::mCaricoPuntiformeGroup3DRenderer(const mCaricoPuntiformeGroup3DRenderer& source,
                                                                   const osg::CopyOp& copyop)
    : mCaricoGroup3DRenderer(source, copyop) {}
mCaricoPuntiformeGroup3DRenderer::~mCaricoPuntiformeGroup3DRenderer() = default;

void mCaricoPuntiformeGroup3DRenderer::rebuildGeometry(iGeometricGroup* object) {
    auto* load = dynamic_cast<mCaricoPuntiformeGroup*>(object);
    osg::ref_ptr<mGeometricVolumeGroup> target;
    if (!liveTarget(load, target))
        return;
    const double scale = displayScale("Quendo_scalapuntiformi", 0.002);
    // The minimum of 0.5 is larger than the head's 0.45, so the shaft below has a length of at
    // least 0.05 and not a negative one.
    const double length = arrowLength(load->get_forza(), scale, PointMinimumLength);
    const DirectionFrame frame = directionFrame(load->getForceVector());
    const float depth = depthOf(*target);

    // Must equal the height of the cone in pointHead, or the shaft would overlap the head or leave
    // a gap.
    const double headHeight = 0.45;
    const double shaftLength = length - headHeight;
    // The cylinder is given by its centre. For a length of 0.8 the shaft is 0.35 long with its
    // centre at 0.625, and so runs from 0.45 to 0.8.
    osg::ref_ptr<osg::Cylinder> cylinder =
        new osg::Cylinder(osg::Vec3f(0.0f, float(shaftLength / 2.0 + headHeight), 0.0f), 0.05f, float(shaftLength));
    // A cylinder is made along z too; the quarter turn lays it along local y, in line with the
    // head.
    cylinder->setRotation(osg::Quat(halfPi, osg::X_AXIS));
    osg::ref_ptr<osg::ShapeDrawable> shaft = new osg::ShapeDrawable(cylinder.get());
    shaft->setColor(load->getColor());
    osg::ref_ptr<osg::Geode> shaftGeode = new osg::Geode;
    shaftGeode->addDrawable(shaft.get());

    osg::Quat attitude;
    // side, u and z form a right-handed set of unit vectors, so the matrix is a pure rotation and
    // a quaternion can carry it.
    attitude.set(frame.rotation);
    // The arrow stands at half the depth. The head is the shared node, while the shaft is made
    // anew because its length and colour belong to the load; it is added to the transform so that
    // the shared head stays unchanged.
    osg::ref_ptr<osg::PositionAttitudeTransform> arrow = placed(pointHead(), osg::Vec3d(0.0, 0.0, -depth / 2.0f), attitude);
    arrow->addChild(shaftGeode.get());
    addChild(arrow.get());
    addTargetBeams(this, makeTargetFemBeams(load));
}

mCaricoPuntiformeGroup2DRenderer::mCaricoPuntiformeGroup2DRenderer() {
    setRenderMask(32);
    set2DState(this, true);
}
mCaricoPuntiformeGroup2DRenderer::mCaricoPuntiformeGroup2DRenderer(const mCaricoPuntiformeGroup2DRenderer& source,
                                                                   const osg::CopyOp& copyop)
    : mCaricoPuntiformeGroup3DRenderer(source, copyop) {}
mCaricoPuntiformeGroup2DRenderer::~mCaricoPuntiformeGroup2DRenderer() = default;

// ---- strip and uniform loads ---------------------------------------------------------------

mCaricoNastriformeBaseGroup3DRenderer::mCaricoNastriformeBaseGroup3DRenderer() = default;
mCaricoNastriformeBaseGroup3DRenderer::mCaricoNastriformeBaseGroup3DRenderer(
    const mCaricoNastriformeBaseGroup3DRenderer& source, const osg::CopyOp& copyop)
    : mCaricoGroup3DRenderer(source, copyop) {}
mCaricoNastriformeBaseGroup3DRenderer::~mCaricoNastriformeBaseGroup3DRenderer() = default;

// One end face of a strip, drawn along local x from 0 to depth with its height along y; the caller
// turns it across the section.
osg::Group* mCaricoNastriformeBaseGroup3DRenderer::buildFace(double height, double depth) {
    auto* group = new osg::Group;
    const int n = samplingIntervals(std::abs(depth));
    // A depth below 0.005 gives no interval. The group comes back empty rather than null, and the
    // count is not used as a divisor.
    if (n == 0)
        return group;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    // Base points take the indices 0 to n, top points n + 1 to 2n + 1. A depth of 1.2 gives n = 2
    // and x = 0, 0.6 and 1.2.
    for (int k = 0; k <= n; ++k)
        vertices->push_back(osg::Vec3f(float(k * depth / n), 0.0f, 0.0f));
    for (int k = 0; k <= n; ++k)
        vertices->push_back(osg::Vec3f(float(k * depth / n), float(height), 0.0f));
    for (int k = 0; k <= n; ++k)
        group->addChild(placed(makeArrowHead(), osg::Vec3d((*vertices)[k])));

    osg::ref_ptr<osg::DrawElementsUInt> lines = new osg::DrawElementsUInt(GL_LINES);
    const unsigned int count = unsigned(n) + 1;
    for (unsigned int k = 0; k < count; ++k) {
        lines->push_back(k);
        lines->push_back(count + k);
    }
    // One line along the top, from the first top point to the last; the loop above has drawn only
    // the uprights.
    lines->push_back(count);
    lines->push_back(2 * count - 1);
    osg::ref_ptr<osg::Geometry> geometry = blackGeometry(vertices.get());
    geometry->addPrimitiveSet(lines.get());
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    group->addChild(geode.get());
    return group;
}

// Builds the translucent body over the profile: front, back, top and two end caps. The underside
// along the profile is not built. The heights run linearly from the first x to the last, so a
// profile of two or more points must not start and end at the same x.
osg::Group* mCaricoNastriformeBaseGroup3DRenderer::buildExtrudedGeometry(const std::vector<osg::Vec2d>& profile,
                                                                         osg::Vec4Array* colours, double depth,
                                                                         double startHeight, double endHeight) {
    auto* group = new osg::Group;
    const unsigned int n = profile.size();
    if (n == 0)
        return group;
    const double x0 = profile.front().x();
    const double xn = profile.back().x();
    // Four runs of n points: front base, front top, back base and back top. The index arithmetic
    // below depends on this order.
    osg::ref_ptr<osg::Vec3Array> v = new osg::Vec3Array(4 * n);
    for (unsigned int i = 0; i < n; ++i) {
        const osg::Vec2d& p = profile[i];
        const double top = p.y() + stripHeight(p.x(), x0, xn, startHeight, endHeight);
        (*v)[i] = osg::Vec3f(float(p.x()), float(p.y()), 0.0f);
        (*v)[n + i] = osg::Vec3f(float(p.x()), float(top), 0.0f);
        (*v)[2 * n + i] = osg::Vec3f(float(p.x()), float(p.y()), float(depth));
        (*v)[3 * n + i] = osg::Vec3f(float(p.x()), float(top), float(depth));
    }
    // Each quad is a primitive set of its own because the normals are bound per primitive set. A
    // profile of three points gives eight: two in front, two behind, two caps and two on top.
    std::vector<osg::ref_ptr<osg::DrawElementsUInt>> quads;
    for (unsigned int i = 0; i + 1 < n; ++i)
        quads.push_back(elements(GL_QUADS, {i, i + 1, n + i + 1, n + i}));
    for (unsigned int i = 0; i + 1 < n; ++i)
        quads.push_back(elements(GL_QUADS, {2 * n + i, 2 * n + i + 1, 3 * n + i + 1, 3 * n + i}));
    // The cap at the first profile point; the next one closes the last point.
    quads.push_back(elements(GL_QUADS, {2 * n, 0, n, 3 * n}));
    quads.push_back(elements(GL_QUADS, {3 * n - 1, n - 1, 2 * n - 1, 4 * n - 1}));
    for (unsigned int i = 0; i + 1 < n; ++i)
        quads.push_back(elements(GL_QUADS, {n + i, n + i + 1, 3 * n + i + 1, 3 * n + i}));

    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(v.get());
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    for (const osg::ref_ptr<osg::DrawElementsUInt>& quad : quads) {
        geometry->addPrimitiveSet(quad.get());
        // The normals are added in the same pass as the primitive sets, so normal i belongs to set
        // i. Where the profile repeats a point the quad has no width and its normal stays zero.
        normals->push_back(faceNormal((*v)[(*quad)[0]], (*v)[(*quad)[1]], (*v)[(*quad)[2]]));
    }
    geometry->setNormalArray(normals.get(), osg::Array::BIND_PER_PRIMITIVE_SET);
    geometry->setColorArray(colours, osg::Array::BIND_OVERALL);
    osg::StateSet* state = geometry->getOrCreateStateSet();
    state->setMode(GL_BLEND, onProtected);
    // With no depth written, the translucent body does not hide what is drawn behind it
    // afterwards.
    state->setAttributeAndModes(readOnlyDepth(), onProtected);

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    group->addChild(geode.get());
    return group;
}

void mCaricoNastriformeBaseGroup3DRenderer::rebuildGeometry(iGeometricGroup* object) {
    auto* load = dynamic_cast<mCaricoNastriformeBaseGroup*>(object);
    osg::ref_ptr<mGeometricVolumeGroup> target;
    if (!liveTarget(load, target))
        return;
    // Only a stratum has a profile to follow; a load on another kind of volume draws nothing.
    auto* stratum = dynamic_cast<mStratoBaseGroup*>(target.get());
    if (!stratum || stratum->getProfile().empty())
        return;

    // The profile in the load's frame.
    const osg::Matrixd toLoad = stratum->getWorldMatrix() * load->getInverseWorldMatrix();
    std::vector<osg::Vec2d> profile;
    profile.reserve(stratum->getProfile().size());
    for (const osg::Vec2d& p : stratum->getProfile()) {
        const osg::Vec3d q = osg::Vec3d(p.x(), p.y(), 0.0) * toLoad;
        profile.emplace_back(q.x(), q.y());
    }
    const StripLine strip = clipStrip(profile, load->getExtension());
    // Pairs of points closer than 0.005 in x give no samples. If that holds for the whole line,
    // there is nothing to put arrows on and the method ends below.
    const std::vector<osg::Vec2d> samples = sampleLine(strip.line);
    if (samples.empty())
        return;
    // The arrows are spread between the first and last sample, while the body built at the end
    // uses the ends of the clipped line. The two ranges can differ slightly when a short pair at
    // an end has given no samples, so the width of each is tested.
    const double x0 = samples.front().x();
    const double x1 = samples.back().x();
    // A profile that turns back in x may leave the samples, or the clipped line, without width:
    // the heights are not defined then, and nothing is drawn.
    if (!(std::abs(x1 - x0) > 0.0) || !(std::abs(strip.line.back().x() - strip.line.front().x()) > 0.0))
        return;

    // A class derived from the strip load takes the strip scale as well; the remaining classes of
    // this base take the uniform one.
    const char* key =
        Kestrum::isClassOf(load->getClassName(), "mCaricoNastriformeGroup") ? "Quendo_scalanastriformi" : "Quendo_scalauniformi";
    const double scale = stripScale(displayScale(key, 0.002));
    // Only the y component counts, and its sign is kept: -100 at scale 0.002 gives -0.2, which
    // puts the top below the profile.
    const double h0 = load->getInitialVector().y() * scale;
    const double h1 = load->getFinalVector().y() * scale;
    const float depth = depthOf(*target);

    const unsigned int count = samples.size();
    // The first half holds the points on the profile, the second half the points above them, so
    // sample k has its top at count + k.
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array(2 * count);
    for (unsigned int k = 0; k < count; ++k) {
        const osg::Vec2d& q = samples[k];
        (*vertices)[k] = osg::Vec3f(float(q.x()), float(q.y()), 0.0f);
        (*vertices)[count + k] = osg::Vec3f(float(q.x()), float(q.y() + stripHeight(q.x(), x0, x1, h0, h1)), 0.0f);
    }
    osg::ref_ptr<osg::Group> arrows = new osg::Group;
    for (unsigned int k = 0; k < count; ++k)
        arrows->addChild(placed(makeArrowHead(), osg::Vec3d((*vertices)[k])));
    osg::ref_ptr<osg::DrawElementsUInt> lines = new osg::DrawElementsUInt(GL_LINES);
    for (unsigned int k = 0; k < count; ++k) {
        lines->push_back(k);
        lines->push_back(count + k);
    }
    // Joins neighbouring tops into one line. A sample shared by two stretches comes twice and
    // gives a segment of no length.
    for (unsigned int k = 0; k + 1 < count; ++k) {
        lines->push_back(count + k);
        lines->push_back(count + k + 1);
    }
    osg::ref_ptr<osg::Geometry> lineGeometry = blackGeometry(vertices.get());
    lineGeometry->addPrimitiveSet(lines.get());
    osg::ref_ptr<osg::Geode> lineGeode = new osg::Geode;
    lineGeode->addDrawable(lineGeometry.get());
    arrows->addChild(lineGeode.get());

    // A quarter turn about y takes local x to -z, so a face built from 0 to depth ends up between
    // z = 0 and -depth.
    const osg::Quat faceTurn(halfPi, osg::Y_AXIS);
    const osg::Vec2d& start = strip.line.front();
    osg::ref_ptr<osg::Group> root = new osg::Group;
    // The same arrows are used at the front and at the back, so an edit to the group shows in both
    // places.
    root->addChild(placed(arrows.get(), osg::Vec3d(0.0, 0.0, 0.0)));
    root->addChild(placed(arrows.get(), osg::Vec3d(0.0, 0.0, -depth)));
    root->addChild(placed(buildFace(h0, depth), osg::Vec3d(start.x(), start.y(), 0.0), faceTurn));
    root->addChild(placed(buildFace(h1, depth), osg::Vec3d(strip.end.x(), strip.end.y(), 0.0), faceTurn));

    osg::StateSet* state = root->getOrCreateStateSet();
    // The negative offset pulls the filled arrow heads towards the viewer, so that they win over
    // the face of the body lying in the same plane.
    state->setAttributeAndModes(new osg::PolygonOffset(-2.0f, -2.0f), onOverride);
    osg::ref_ptr<osg::Material> material = new osg::Material;
    // With the colour mode off, vertex colours do not reach the material. Under the lighting
    // switched on below, the black components then make the arrows and lines black whatever their
    // colour arrays hold.
    material->setColorMode(osg::Material::OFF);
    const osg::Vec4f black(0.0f, 0.0f, 0.0f, 1.0f);
    material->setAmbient(osg::Material::FRONT_AND_BACK, black);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, black);
    material->setSpecular(osg::Material::FRONT_AND_BACK, black);
    material->setEmission(osg::Material::FRONT_AND_BACK, black);
    state->setAttributeAndModes(material.get(), onOverride);
    state->setMode(GL_LIGHTING, onOverride);
    state->setTextureMode(0, GL_TEXTURE_2D, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);

    addChild(root.get());
    // Added to the renderer and not to root, as the black material there would override the load's
    // colour. The depth is negative so that the body extends to the same back plane as the second
    // set of arrows.
    osg::ref_ptr<osg::Group> solid = buildExtrudedGeometry(strip.line, load->getSharedColorArray(), -depth, h0, h1);
    addChild(solid.get());
}

mCaricoNastriformeBaseGroup2DRenderer::mCaricoNastriformeBaseGroup2DRenderer() {
    setRenderMask(32);
    set2DState(this, false);
}
mCaricoNastriformeBaseGroup2DRenderer::mCaricoNastriformeBaseGroup2DRenderer(
    const mCaricoNastriformeBaseGroup2DRenderer& source, const osg::CopyOp& copyop)
    : mCaricoNastriformeBaseGroup3DRenderer(source, copyop) {}
mCaricoNastriformeBaseGroup2DRenderer::~mCaricoNastriformeBaseGroup2DRenderer() = default;

// ---- couples -------------------------------------------------------------------------------

namespace {
osg::Quat coupleTurn(const CoupleSymbol& symbol) {
    // The ribbon is drawn anticlockwise as seen from +z; a half turn about y shows its other side,
    // so a negative couple appears clockwise.
    return osg::Quat(symbol.turned ? pi : 0.0, osg::Y_AXIS);
}
} // namespace

mCoppiaConcentrataGroup3DRenderer::mCoppiaConcentrataGroup3DRenderer() = default;
mCoppiaConcentrataGroup3DRenderer::mCoppiaConcentrataGroup3DRenderer(const mCoppiaConcentrataGroup3DRenderer& source,
                                                                     const osg::CopyOp& copyop)
    : mCaricoGroup3DRenderer(source, copyop) {}
mCoppiaConcentrataGroup3DRenderer::~mCoppiaConcentrataGroup3DRenderer() = default;

void mCoppiaConcentrataGroup3DRenderer::rebuildGeometry(iGeometricGroup* object) {
    auto* couple = dynamic_cast<mCoppiaConcentrataGroup*>(object);
    osg::ref_ptr<mGeometricVolumeGroup> target;
    if (!liveTarget(couple, target))
        return;
    const double scale = displayScale("Quendo_scalacoppieconcentrate", 0.001);
    // At the default scale of 0.001 a couple of 250 gives a radius of 0.25; anything up to 100 in
    // size gives the minimum of 0.1.
    const CoupleSymbol symbol = coupleSymbol(couple->get_coppia(), scale);
    const float depth = depthOf(*target);
    // A single ribbon stands at half the depth. The turn is about the ribbon's own centre and
    // leaves that position unchanged.
    addChild(placed(makeRibbon(symbol.radius), osg::Vec3d(0.0, 0.0, -depth / 2.0f), coupleTurn(symbol)));
    // The marker goes under the renderer itself, so neither the shift to half depth nor the half
    // turn applies to it.
    addPointMarker(this);
    addTargetBeams(this, makeTargetFemBeams(couple));
}

mCoppiaConcentrataGroup2DRenderer::mCoppiaConcentrataGroup2DRenderer() {
    setRenderMask(32);
    set2DState(this, true);
}
mCoppiaConcentrataGroup2DRenderer::mCoppiaConcentrataGroup2DRenderer(const mCoppiaConcentrataGroup2DRenderer& source,
                                                                     const osg::CopyOp& copyop)
    : mCoppiaConcentrataGroup3DRenderer(source, copyop) {}
mCoppiaConcentrataGroup2DRenderer::~mCoppiaConcentrataGroup2DRenderer() = default;

mCoppiaDistribuitaGroup3DRenderer::mCoppiaDistribuitaGroup3DRenderer() = default;
mCoppiaDistribuitaGroup3DRenderer::mCoppiaDistribuitaGroup3DRenderer(const mCoppiaDistribuitaGroup3DRenderer& source,
                                                                     const osg::CopyOp& copyop)
    : mCaricoGroup3DRenderer(source, copyop) {}
mCoppiaDistribuitaGroup3DRenderer::~mCoppiaDistribuitaGroup3DRenderer() = default;

void mCoppiaDistribuitaGroup3DRenderer::rebuildGeometry(iGeometricGroup* object) {
    auto* couple = dynamic_cast<mCoppiaDistribuitaGroup*>(object);
    osg::ref_ptr<mGeometricVolumeGroup> target;
    if (!liveTarget(couple, target))
        return;
    const double scale = displayScale("Quendo_scalacoppiedistribuite", 0.001);
    const CoupleSymbol symbol = coupleSymbol(couple->get_coppia(), scale);
    const float depth = depthOf(*target);
    const double r = symbol.radius;

    osg::ref_ptr<osg::Group> root = new osg::Group;
    addChild(root.get());

    // The band: a ring of 40 stations closed by a 41st, at z = 0 and at z = depth.
    osg::ref_ptr<osg::Vec3Array> v = new osg::Vec3Array;
    // Each ring has 41 points, so the front one takes the indices 0 to 40 and the back one 41 to
    // 81.
    for (float z : {0.0f, depth}) {
        for (int i = 0; i < 40; ++i) {
            const double a = i * pi / 20.0;
            v->push_back(osg::Vec3f(float(r * std::cos(a)), float(r * std::sin(a)), z));
        }
        // The closing point repeats the first one exactly. Computing it from the full angle could
        // leave a small gap through rounding in the sine.
        v->push_back(osg::Vec3f(float(r), 0.0f, z));
    }
    osg::ref_ptr<osg::DrawElementsUInt> triangles = new osg::DrawElementsUInt(GL_TRIANGLES);
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    const auto triangle = [&](unsigned int a, unsigned int b, unsigned int c) {
        triangles->push_back(a);
        triangles->push_back(b);
        triangles->push_back(c);
        normals->push_back(faceNormal((*v)[a], (*v)[b], (*v)[c]));
    };
    for (unsigned int k = 0; k < 40; ++k) {
        // Points k and k + 1 lie on one ring, k + 41 and k + 42 opposite them on the other; the
        // two triangles fill that cell. The last pass, k = 39, reaches index 81, the end of the
        // array.
        triangle(k, k + 42, k + 41);
        triangle(k + 1, k + 42, k);
    }
    osg::ref_ptr<osg::Geometry> band = new osg::Geometry;
    band->setVertexArray(v.get());
    band->addPrimitiveSet(triangles.get());
    band->setNormalArray(normals.get(), osg::Array::BIND_PER_PRIMITIVE_SET);
    band->setColorArray(couple->getSharedColorArray(), osg::Array::BIND_OVERALL);
    osg::StateSet* bandState = band->getOrCreateStateSet();
    bandState->setMode(GL_BLEND, onProtected);
    bandState->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    bandState->setAttributeAndModes(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::FILL),
                                    onOverride);
    osg::ref_ptr<osg::Geode> bandGeode = new osg::Geode;
    bandGeode->addDrawable(band.get());
    // The band is built from 0 to depth and then moved back: for a depth of 2 it covers z = -2.001
    // to -0.001, behind the front ribbon.
    root->addChild(placed(bandGeode.get(), osg::Vec3d(0.0, 0.0, -depth - 0.001f)));

    // One ribbon serves both ends; the reference keeps it alive until the two transforms hold it.
    osg::ref_ptr<osg::Geode> ribbon = makeRibbon(r);
    const osg::Quat turn = coupleTurn(symbol);
    osg::ref_ptr<osg::PositionAttitudeTransform> front = placed(ribbon.get(), osg::Vec3d(0.0, 0.0, 0.001f), turn);
    // The state is set on the front transform and not on the shared ribbon, so the back one keeps
    // normal depth testing and can be hidden by what stands in front of it.
    osg::StateSet* frontState = front->getOrCreateStateSet();
    frontState->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    frontState->setRenderingHint(osg::StateSet::OPAQUE_BIN);
    root->addChild(front.get());
    root->addChild(placed(ribbon.get(), osg::Vec3d(0.0, 0.0, -depth - 0.001f), turn));

    addPointMarker(this);
    addTargetBeams(this, makeTargetFemBeams(couple));
}

mCoppiaDistribuitaGroup2DRenderer::mCoppiaDistribuitaGroup2DRenderer() {
    // Set after the base constructors have run, so this 32 replaces their 8.
    setRenderMask(32);
    set2DState(this, false);
}
mCoppiaDistribuitaGroup2DRenderer::mCoppiaDistribuitaGroup2DRenderer(const mCoppiaDistribuitaGroup2DRenderer& source,
                                                                     const osg::CopyOp& copyop)
    : mCoppiaDistribuitaGroup3DRenderer(source, copyop) {}
mCoppiaDistribuitaGroup2DRenderer::~mCoppiaDistribuitaGroup2DRenderer() = default;
