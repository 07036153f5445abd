/*
 * Ties a circle's one stored value, its radius, to its record, its drag handle and its drawing. A
 * radius read from a record or set by dragging goes through set_radius, whose changed signal runs
 * the slot that removes negative values and asks for new geometry. The renderer draws from the
 * corrected radius, either as an outline of straight segments or as a single point, and separately
 * hands out an exact centre-and-radius entity. All coordinates here are local to the object, so
 * its placement never enters the calculations.
 */
#include "framework/cadsupport/tobrek/iCircleGroup.h"

#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricBuilder.h"
#include "framework/scene/entities/iGeometricEntity.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/PolygonMode>

#include <cmath>
#include <numbers>

namespace {

// The drawn outline and the exported entity have separate segment counts, so changing one leaves
// the other as it is.
constexpr int CircleSegmentsPerTurn = 48;
constexpr int CircleEntitySegments = 8;

} // namespace

// ---- iCircleGroup -------------------------------------------------------------------------------

iCircleGroup::iCircleGroup() {
    // The radius is set before the slot is connected, so construction does not run the correction
    // or ask for a rebuild.
    registerProperties();
    set_radius(0.0);
    setColor(osg::Vec4f(0.f, 0.1f, 0.1f, 1.f));
    radiusChanged.connect(this, &iCircleGroup::slotradiusChanged);
}

iCircleGroup::iCircleGroup(const iCircleGroup& source, const osg::CopyOp& copyop)
    : iPrimitiveGroup(source, copyop) {
    registerProperties();
    // The radius is copied by hand through the setter, and the new object then connects its own
    // slot, which reacts to its own signal and not to the source's.
    if (&source != this)
        set_radius(source.get_radius());
    radiusChanged.connect(this, &iCircleGroup::slotradiusChanged);
}

iCircleGroup::~iCircleGroup() = default;

void iCircleGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "double", "radius", "Geometry", &iCircleGroup::get_radius,
                              &iCircleGroup::set_radius);
    });
}

void iCircleGroup::slotradiusChanged(Kestrum*, double) {
    // For -5 the nested set_radius(0.0) runs this slot again with 0, which updates the geometry,
    // and then the outer pass updates it once more. The second pass finds 0, so the nesting stops
    // there.
    if (m_radius < 0.0)
        set_radius(0.0);
    updateGeometry(false);
}

void iCircleGroup::read(iInStream& in, int) {
    // Reading through the setter lets the slot correct a negative radius in the record. The single
    // double must match what write() puts out; the version is not consulted.
    set_radius(in.readDouble());
}

void iCircleGroup::write(iOutStream& out) {
    out.writeDouble(m_radius);
}

// ---- iCircleGroupHandler ------------------------------------------------------------------------

iCircleGroupHandler::iCircleGroupHandler() = default;

iCircleGroupHandler::iCircleGroupHandler(const iCircleGroupHandler& source, const osg::CopyOp& copyop)
    : iGeometryHandler(source, copyop) {}

iCircleGroupHandler::~iCircleGroupHandler() = default;

bool iCircleGroupHandler::getHandles(iGeometricGroup* object, osg::Vec3Array& handles) {
    iCircleGroup* circle = dynamic_cast<iCircleGroup*>(object);
    if (!circle)
        return false;
    // The resize discards whatever the caller's array held, so index 0 is the one valid handle. A
    // radius of 5 puts it at (5, 0, 0).
    handles.resize(1);
    handles[0] = osg::Vec3f(float(circle->get_radius()), 0.f, 0.f);
    return true;
}

void iCircleGroupHandler::setHandle(iGeometricGroup* object, int, const osg::Vec3f& position) {
    // The full length counts, including z, and the direction is lost: dragging to (3, 4, 0) gives
    // radius 5, and the handle is next reported at (5, 0, 0). A length is never negative, so the
    // slot has nothing to correct here.
    if (iCircleGroup* circle = dynamic_cast<iCircleGroup*>(object))
        circle->set_radius(double(position.length()));
}

bool iCircleGroupHandler::canDeleteHandle(iGeometricGroup*, int) {
    return false;
}

// ---- iCircleGroupRenderer -----------------------------------------------------------------------

iCircleGroupRenderer::iCircleGroupRenderer() = default;

iCircleGroupRenderer::iCircleGroupRenderer(const iCircleGroupRenderer& source, const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {}

iCircleGroupRenderer::~iCircleGroupRenderer() = default;

osg::Geode* iCircleGroupRenderer::makeCircle(iCircleGroup* object, int segments) {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec2Array> outline = new osg::Vec2Array;
    const double r = object->get_radius();
    // The builder's verdict chooses the drawing: true gives the outline, false the single point
    // that keeps a circle without radius visible.
    if (iGeometricBuilder::makeArc(outline.get(), r, r, 0.0, 2.0 * std::numbers::pi, segments)) {
        // The builder centres the circle at (r, r).
        const float fr = float(r);
        osg::ref_ptr<osg::DrawElementsUInt> polygon = new osg::DrawElementsUInt(GL_POLYGON);
        for (std::size_t i = 0; i < outline->size(); ++i) {
            // Subtracting the radius moves the builder's centre to the origin: with r = 2 the
            // point (4, 2) becomes (2, 0).
            vertices->push_back(osg::Vec3f((*outline)[i].x() - fr, (*outline)[i].y() - fr, 0.f));
            polygon->push_back(static_cast<unsigned int>(i));
        }
        geometry->setVertexArray(vertices.get());
        geometry->addPrimitiveSet(polygon.get());
        osg::ref_ptr<osg::Vec3Array> normal = new osg::Vec3Array;
        normal->push_back(osg::Vec3f(0, 0, 1));
        geometry->setNormalArray(normal.get(), osg::Array::BIND_OVERALL);
        // A GL_POLYGON would otherwise be filled; line mode on both faces leaves its edge, seen
        // from either side.
        geometry->getOrCreateStateSet()->setAttributeAndModes(
            new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE),
            osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    } else {
        vertices->push_back(osg::Vec3f(0, 0, 0));
        osg::ref_ptr<osg::DrawElementsUInt> point = new osg::DrawElementsUInt(GL_POINTS);
        point->push_back(0);
        geometry->setVertexArray(vertices.get());
        geometry->addPrimitiveSet(point.get());
    }
    // The array belongs to the object and is referenced, not copied, so object and drawing use the
    // same colour data.
    geometry->setColorArray(object->getSharedColorArray(), osg::Array::BIND_OVERALL);
    geode->addDrawable(geometry.get());
    // release() gives up the local reference without deleting the geode, so the caller receives it
    // with no owner and must attach it or hold it in a ref_ptr. rebuildGeometry() does so by
    // passing it straight to addChild().
    return geode.release();
}

void iCircleGroupRenderer::rebuildGeometry(iGeometricGroup* object) {
    if (iCircleGroup* circle = dynamic_cast<iCircleGroup*>(object))
        addChild(makeCircle(circle, CircleSegmentsPerTurn));
}

bool iCircleGroupRenderer::getGeometricEntities(std::vector<iEntityGroup>& groups) {
    iCircleGroup* circle = dynamic_cast<iCircleGroup*>(getGeometryGroup());
    if (!circle)
        return false;
    // The entity is centred on the local origin and carries the true radius, not the drawn
    // outline's points. The new group is appended, so groups already in the caller's vector stay.
    osg::ref_ptr<iCircleEntity> entity =
        new iCircleEntity(osg::Vec3f(0, 0, 0), circle->get_radius(), CircleEntitySegments);
    entity->setColor(circle->getColor());
    iEntityGroup group;
    group.pushEntity(entity.get());
    groups.push_back(group);
    return true;
}
