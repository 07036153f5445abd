/*
 * Models a circular arc about the local origin in the XY plane, given by a radius and two angles
 * in degrees, and supplies its editing handles, its drawn lines and its output entities. Changed
 * values pass through slots that bring them into range and then ask for new geometry. Both
 * renderer paths take their points from tessellate, which works on the angles from
 * getDrawingAngles, and fall back to a straight chord when it fails. The handler turns a dragged
 * point back into an angle and stores it through the same setters.
 */
#include "framework/cadsupport/tobrek/iArcGroup.h"

#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricBuilder.h"
#include "framework/scene/entities/iGeometricEntity.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/PolygonMode>

#include <cmath>
#include <numbers>

namespace {

// At 30 segments to a full turn, one segment spans 12 degrees.
constexpr int SegmentsPerTurn = 30;
constexpr double DegToRad = std::numbers::pi / 180.0;

// Takes radians, so callers holding the stored degrees multiply by DegToRad first.
osg::Vec3f polarPoint(double radius, double angle) {
    return osg::Vec3f(float(radius * std::cos(angle)), float(radius * std::sin(angle)), 0.f);
}

// An angle brought into 0..360 (both included), as fmod with the sign of the value.
double wrapped(double angle) {
    // fmod keeps the sign of its argument: 450 gives 90, while -90 stays -90 and needs the added
    // turn to become 270. An exact 360 gives 0. A tiny negative such as -1e-20 rounds up to 360
    // when the turn is added, which is still within range.
    double rest = std::fmod(angle, 360.0);
    if (rest < 0.0)
        rest += 360.0;
    return rest;
}

} // namespace

// ---- iArcGroup ----------------------------------------------------------------------------------

iArcGroup::iArcGroup() {
    // Runs for every object, but the property list belongs to the class, so registerPropertiesOnce
    // lets only the first construction fill it.
    registerProperties();
    m_endangle = 0.0;
    set_radius(0.0);
    set_startangle(0.0);
    set_endangle(360.0);
    setColor(osg::Vec4f(0.f, 0.1f, 0.1f, 1.f));
    // Connected last, so the defaults set above do not trigger this object's slots and no geometry
    // update is requested through them during construction.
    connectSlots();
}

iArcGroup::iArcGroup(const iArcGroup& source, const osg::CopyOp& copyop) : iPrimitiveGroup(source, copyop) {
    registerProperties();
    m_endangle = 360.0;
    if (&source != this) {
        set_radius(source.get_radius());
        set_startangle(source.get_startangle());
        set_endangle(source.get_endangle());
    }
    // The copy connects its own signals to its own slots, again only after the values have been
    // taken over.
    connectSlots();
}

iArcGroup::~iArcGroup() = default;

void iArcGroup::connectSlots() {
    radiusChanged.connect(this, &iArcGroup::slotradiusChanged);
    startangleChanged.connect(this, &iArcGroup::slotstartangleChanged);
    endangleChanged.connect(this, &iArcGroup::slotendangleChanged);
}

void iArcGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "double", "radius", "Geometry", &iArcGroup::get_radius,
                              &iArcGroup::set_radius);
        __register_property__(cls, "double", "startangle", "Geometry", &iArcGroup::get_startangle,
                              &iArcGroup::set_startangle);
        __register_property__(cls, "double", "endangle", "Geometry", &iArcGroup::get_endangle,
                              &iArcGroup::set_endangle);
    });
}

void iArcGroup::slotradiusChanged(Kestrum*, double) {
    // Tests the stored member, not the signal's argument. A negative radius is replaced by 0,
    // which leaves a point at the origin.
    if (m_radius < 0.0)
        set_radius(0.0);
    updateGeometry(false);
}

void iArcGroup::slotstartangleChanged(Kestrum*, double value) {
    // 360 must pass unchanged, because wrapped would turn it into 0 and an arc from 0 to 360 would
    // lose its whole span. The end angle follows the same rule.
    if (value < 0.0 || value > 360.0)
        set_startangle(wrapped(value));
    updateGeometry(false);
}

void iArcGroup::slotendangleChanged(Kestrum*, double value) {
    if (value < 0.0 || value > 360.0)
        set_endangle(wrapped(value));
    updateGeometry(false);
}

// The order radius, start, end must match write. Values go in through the setters, so the range
// rules of the slots apply to loaded data too. The version argument is not used.
void iArcGroup::read(iInStream& in, int) {
    const double radius = in.readDouble();
    const double start = in.readDouble();
    const double end = in.readDouble();
    set_radius(radius);
    set_startangle(start);
    set_endangle(end);
}

void iArcGroup::write(iOutStream& out) {
    out.writeDouble(m_radius);
    out.writeDouble(m_startangle);
    out.writeDouble(m_endangle);
}

// Gives radians with start not above end, so the arc always runs counter-clockwise. A start of 270
// and an end of 90 become -90 to 90 degrees, the half turn through the positive X axis. Equal
// angles give an empty span. The stored degrees are not changed.
void iArcGroup::getDrawingAngles(double& start, double& end) const {
    const double s = m_startangle > m_endangle ? m_startangle - 360.0 : m_startangle;
    start = s * DegToRad;
    end = m_endangle * DegToRad;
}

// Returns false without touching points when the builder fails or yields fewer than two points, so
// callers can add their chord to the same array.
bool iArcGroup::tessellate(osg::Vec3Array& points) const {
    double s = 0.0, e = 0.0;
    getDrawingAngles(s, e);
    osg::ref_ptr<osg::Vec2Array> outline = new osg::Vec2Array;
    if (!iGeometricBuilder::makeArc(outline.get(), m_radius, m_radius, s, e, SegmentsPerTurn) ||
        outline->size() < 2)
        return false;
    // The builder centres the circle at (r, r) and repeats the first point at the end.
    const float r = float(m_radius);
    points.clear();
    // Leaves out the repeated last point, so a line strip does not close across the arc, and moves
    // the centre back to the origin: with radius 2, the builder's (4, 2) becomes (2, 0).
    for (std::size_t i = 0; i + 1 < outline->size(); ++i)
        points.push_back(osg::Vec3f((*outline)[i].x() - r, (*outline)[i].y() - r, 0.f));
    return true;
}

// ---- iArcGroupHandler ---------------------------------------------------------------------------

iArcGroupHandler::iArcGroupHandler() = default;

iArcGroupHandler::iArcGroupHandler(const iArcGroupHandler& source, const osg::CopyOp& copyop)
    : iGeometryHandler(source, copyop) {}

iArcGroupHandler::~iArcGroupHandler() = default;

// Handle 0 is the start and handle 1 the end, the numbering setHandle expects. On a full circle
// from 0 to 360 both lie at the same place.
bool iArcGroupHandler::getHandles(iGeometricGroup* object, osg::Vec3Array& handles) {
    iArcGroup* arc = dynamic_cast<iArcGroup*>(object);
    if (!arc)
        return false;
    handles.resize(2);
    handles[0] = polarPoint(arc->get_radius(), arc->get_startangle() * DegToRad);
    handles[1] = polarPoint(arc->get_radius(), arc->get_endangle() * DegToRad);
    return true;
}

// Only the direction of the position counts: the radius stays as it is, however far the handle is
// dragged. The position is expected in the arc's plane, since its length includes z.
void iArcGroupHandler::setHandle(iGeometricGroup* object, int index, const osg::Vec3f& position) {
    iArcGroup* arc = dynamic_cast<iArcGroup*>(object);
    if (!arc || (index != 0 && index != 1))
        return;
    // The polar angle in single precision.
    float x = position.x();
    float y = position.y();
    const float n = position.length();
    if (n > 0.f) {
        x /= n;
        y /= n;
    }
    // acos covers only 0 to 180 degrees, so the sign of y picks the half. For (0, -5) the result
    // is -90, which the slot wraps to 270. A position at the origin skips the division and also
    // ends at -90.
    float angle = y > 0.f ? std::acos(x) : -std::acos(x);
    angle = angle * 180.f / float(std::numbers::pi);
    if (index == 0)
        arc->set_startangle(double(angle));
    else
        arc->set_endangle(double(angle));
}

// Both ends are needed to define the arc, so neither handle can be removed.
bool iArcGroupHandler::canDeleteHandle(iGeometricGroup*, int) {
    return false;
}

// ---- iArcGroupRenderer --------------------------------------------------------------------------

iArcGroupRenderer::iArcGroupRenderer() = default;

iArcGroupRenderer::iArcGroupRenderer(const iArcGroupRenderer& source, const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {}

iArcGroupRenderer::~iArcGroupRenderer() = default;

void iArcGroupRenderer::rebuildGeometry(iGeometricGroup* object) {
    iArcGroup* arc = dynamic_cast<iArcGroup*>(object);
    if (!arc)
        return;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    if (arc->tessellate(*vertices)) {
        osg::ref_ptr<osg::DrawElementsUInt> strip = new osg::DrawElementsUInt(GL_LINE_STRIP);
        for (unsigned int i = 0; i < vertices->size(); ++i)
            strip->push_back(i);
        geometry->setVertexArray(vertices.get());
        geometry->addPrimitiveSet(strip.get());
        // The arc is flat, so a single normal along Z serves all its vertices.
        osg::ref_ptr<osg::Vec3Array> normal = new osg::Vec3Array;
        normal->push_back(osg::Vec3f(0, 0, 1));
        geometry->setNormalArray(normal.get(), osg::Array::BIND_OVERALL);
        geometry->getOrCreateStateSet()->setAttributeAndModes(
            new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE),
            osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    } else {
        // Without a tessellation the two end points are joined by one line. With radius 0 both
        // points fall on the origin.
        double s = 0.0, e = 0.0;
        arc->getDrawingAngles(s, e);
        vertices->push_back(polarPoint(arc->get_radius(), s));
        vertices->push_back(polarPoint(arc->get_radius(), e));
        osg::ref_ptr<osg::DrawElementsUInt> segment = new osg::DrawElementsUInt(GL_LINES);
        segment->push_back(0);
        segment->push_back(1);
        geometry->setVertexArray(vertices.get());
        geometry->addPrimitiveSet(segment.get());
    }
    // One colour for the whole geometry, taken from the array the arc itself hands out, in both
    // branches.
    geometry->setColorArray(arc->getSharedColorArray(), osg::Array::BIND_OVERALL);
    geode->addDrawable(geometry.get());
    addChild(geode.get());
}

bool iArcGroupRenderer::getGeometricEntities(std::vector<iEntityGroup>& groups) {
    iArcGroup* arc = dynamic_cast<iArcGroup*>(getGeometryGroup());
    if (!arc)
        return false;
    osg::ref_ptr<osg::Vec3Array> points = new osg::Vec3Array;
    if (!arc->tessellate(*points)) {
        // An arc shorter than one segment keeps its chord in the line output; no radius or no
        // span gives nothing.
        double s = 0.0, e = 0.0;
        arc->getDrawingAngles(s, e);
        // Written as negated comparisons so that NaN is refused as well. On this return groups is
        // left as it was; on success exactly one group with one entity is appended.
        if (!(arc->get_radius() > 0.0) || !(s < e))
            return false;
        points->clear();
        points->push_back(polarPoint(arc->get_radius(), s));
        points->push_back(polarPoint(arc->get_radius(), e));
    }
    osg::ref_ptr<iPolygonEntity> entity =
        new iPolygonEntity(std::vector<osg::Vec3f>(points->begin(), points->end()));
    entity->setColor(arc->getColor());
    iEntityGroup group;
    group.pushEntity(entity.get());
    groups.push_back(group);
    return true;
}
