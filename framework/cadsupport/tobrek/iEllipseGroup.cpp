/*
 * Keeps an ellipse as two semi-axes and derives everything else from them: outline() computes the
 * points, and the renderer uses it for the drawing as well as for the entity, so the two agree.
 * Changes arrive through the property setters, whether from a dragged handle, a stream or a
 * caller; their signals reach the slots, which clamp the value and rebuild the geometry.
 */
#include "framework/cadsupport/tobrek/iEllipseGroup.h"

#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricBuilder.h"
#include "framework/scene/entities/iGeometricEntity.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/PolygonMode>

#include <cmath>
#include <numbers>

namespace {

// One segment spans 12 degrees, whatever the size of the ellipse.
constexpr int EllipseSegmentsPerTurn = 30;

} // namespace

// ---- iEllipseGroup ------------------------------------------------------------------------------

iEllipseGroup::iEllipseGroup() {
    registerProperties();
    // The order matters: the next line copies m_semiaxis2, which has to hold its 0 by then. The
    // slots are connected last, so neither call starts a rebuild through them.
    set_semiaxis2(0.0);
    set_semiaxis1(m_semiaxis2);
    setColor(osg::Vec4f(0.f, 0.1f, 0.1f, 1.f));
    connectSlots();
}

iEllipseGroup::iEllipseGroup(const iEllipseGroup& source, const osg::CopyOp& copyop)
    : iPrimitiveGroup(source, copyop) {
    registerProperties();
    // The copied values are set while the slots of this object are still unconnected; source's own
    // connections are not relied on, hence connectSlots() at the end.
    if (&source != this) {
        set_semiaxis1(source.get_semiaxis1());
        set_semiaxis2(source.get_semiaxis2());
    }
    connectSlots();
}

iEllipseGroup::~iEllipseGroup() = default;

void iEllipseGroup::connectSlots() {
    semiaxis1Changed.connect(this, &iEllipseGroup::slotsemiaxis1Changed);
    semiaxis2Changed.connect(this, &iEllipseGroup::slotsemiaxis2Changed);
}

void iEllipseGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "double", "semiaxis1", "Geometry", &iEllipseGroup::get_semiaxis1,
                              &iEllipseGroup::set_semiaxis1);
        __register_property__(cls, "double", "semiaxis2", "Geometry", &iEllipseGroup::get_semiaxis2,
                              &iEllipseGroup::set_semiaxis2);
    });
}

void iEllipseGroup::slotsemiaxis1Changed(Kestrum*, double) {
    // Setting -3 stores 0 through a nested call of the setter, whose signal may enter this slot
    // again. That inner pass ends the recursion, since 0 is not below 0, and the outer one then
    // goes on to its own update.
    if (m_semiaxis1 < 0.0)
        set_semiaxis1(0.0);
    updateGeometry(false);
}

void iEllipseGroup::slotsemiaxis2Changed(Kestrum*, double) {
    if (m_semiaxis2 < 0.0)
        set_semiaxis2(0.0);
    updateGeometry(false);
}

void iEllipseGroup::read(iInStream& in, int) {
    // Both doubles are taken in the order write() puts them out. The setters are used so that a
    // negative value in the stream is clamped by the slots like any other.
    const double a = in.readDouble();
    const double b = in.readDouble();
    set_semiaxis1(a);
    set_semiaxis2(b);
}

void iEllipseGroup::write(iOutStream& out) {
    out.writeDouble(m_semiaxis1);
    out.writeDouble(m_semiaxis2);
}

bool iEllipseGroup::outline(osg::Vec3Array& points) const {
    osg::ref_ptr<osg::Vec2Array> arc = new osg::Vec2Array;
    const double a = m_semiaxis1;
    const double b = m_semiaxis2;
    // On failure the function leaves before points is cleared, so the caller's array keeps its
    // contents.
    if (!iGeometricBuilder::makeArc(arc.get(), a, b, 0.0, 2.0 * std::numbers::pi, EllipseSegmentsPerTurn))
        return false;
    // The builder centres the ellipse at (a, b).
    points.clear();
    // Moves the centre to the origin: with a = 3 and b = 2 the rightmost point comes as (6, 2) and
    // is stored as (3, 0, 0). The subtraction is done in double and narrowed afterwards.
    for (const osg::Vec2f& p : *arc)
        points.push_back(osg::Vec3f(float(double(p.x()) - a), float(double(p.y()) - b), 0.f));
    return true;
}

// ---- iEllipseGroupHandler -----------------------------------------------------------------------

iEllipseGroupHandler::iEllipseGroupHandler() = default;

iEllipseGroupHandler::iEllipseGroupHandler(const iEllipseGroupHandler& source, const osg::CopyOp& copyop)
    : iGeometryHandler(source, copyop) {}

iEllipseGroupHandler::~iEllipseGroupHandler() = default;

bool iEllipseGroupHandler::getHandles(iGeometricGroup* object, osg::Vec3Array& handles) {
    iEllipseGroup* ellipse = dynamic_cast<iEllipseGroup*>(object);
    if (!ellipse)
        return false;
    handles.resize(2);
    // The handles sit where the outline crosses the positive local axes; setHandle() relies on the
    // same numbering.
    handles[0] = osg::Vec3f(float(ellipse->get_semiaxis1()), 0.f, 0.f);
    handles[1] = osg::Vec3f(0.f, float(ellipse->get_semiaxis2()), 0.f);
    return true;
}

void iEllipseGroupHandler::setHandle(iGeometricGroup* object, int index, const osg::Vec3f& position) {
    iEllipseGroup* ellipse = dynamic_cast<iEllipseGroup*>(object);
    if (!ellipse)
        return;
    // Only the coordinate along the handle's own axis counts. Dragging handle 0 across the centre
    // to x = -4 gives a semi-axis of 4, so the slots never see a negative value from here. Other
    // indices change nothing.
    if (index == 0)
        ellipse->set_semiaxis1(double(std::fabs(position.x())));
    else if (index == 1)
        ellipse->set_semiaxis2(double(std::fabs(position.y())));
}

bool iEllipseGroupHandler::canDeleteHandle(iGeometricGroup*, int) {
    // An ellipse needs both semi-axes, so neither handle can go.
    return false;
}

// ---- iEllipseGroupRenderer ----------------------------------------------------------------------

iEllipseGroupRenderer::iEllipseGroupRenderer() = default;

iEllipseGroupRenderer::iEllipseGroupRenderer(const iEllipseGroupRenderer& source, const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {}

iEllipseGroupRenderer::~iEllipseGroupRenderer() = default;

void iEllipseGroupRenderer::rebuildGeometry(iGeometricGroup* object) {
    iEllipseGroup* ellipse = dynamic_cast<iEllipseGroup*>(object);
    if (!ellipse)
        return;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    // A semi-axis of 0 ends here, before a child is added.
    if (!ellipse->outline(*vertices))
        return;
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(vertices.get());
    osg::ref_ptr<osg::DrawElementsUInt> polygon = new osg::DrawElementsUInt(GL_POLYGON);
    for (unsigned int i = 0; i < vertices->size(); ++i)
        polygon->push_back(i);
    geometry->addPrimitiveSet(polygon.get());
    osg::ref_ptr<osg::Vec3Array> normal = new osg::Vec3Array;
    // The outline lies in the plane z = 0, so one normal serves all its points.
    normal->push_back(osg::Vec3f(0, 0, 1));
    geometry->setNormalArray(normal.get(), osg::Array::BIND_OVERALL);
    geometry->setColorArray(ellipse->getSharedColorArray(), osg::Array::BIND_OVERALL);
    // Line mode reduces the filled GL_POLYGON to its edge, for both faces, so the outline shows
    // from either side.
    geometry->getOrCreateStateSet()->setAttributeAndModes(
        new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE),
        osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    addChild(geode.get());
}

bool iEllipseGroupRenderer::getGeometricEntities(std::vector<iEntityGroup>& groups) {
    iEllipseGroup* ellipse = dynamic_cast<iEllipseGroup*>(getGeometryGroup());
    if (!ellipse)
        return false;
    osg::ref_ptr<osg::Vec3Array> points = new osg::Vec3Array;
    // With no outline, groups is left as it was and the caller gets false.
    if (!ellipse->outline(*points))
        return false;
    osg::ref_ptr<iPolygonEntity> entity = new iPolygonEntity;
    for (const osg::Vec3f& p : *points)
        entity->pushVertex(p);
    entity->setColor(ellipse->getColor());
    iEntityGroup group;
    group.pushEntity(entity.get());
    groups.push_back(group);
    return true;
}
