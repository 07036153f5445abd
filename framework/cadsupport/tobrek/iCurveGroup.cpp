/*
 * Turns the control points inherited from the polyline into a sampled spline, and offers it both
 * as drawn line segments and as one polygon entity. Both outputs call evaluateCurveGeometry() with
 * the same sample count, so what is drawn and what is reported as an entity follow the same
 * points. The curve adds a single stored flag of its own, which selects the kind of spline.
 */
#include "framework/cadsupport/tobrek/iCurveGroup.h"

#include "framework/cadsupport/tobrek/iSpline.h"
#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricEntity.h"

#include <osg/Geode>

namespace {
// Samples per spline piece, in the drawing and in the line output.
constexpr int CurveSegments = 12;
} // namespace

// ---- iCurveGroup --------------------------------------------------------------------------------

iCurveGroup::iCurveGroup() {
    registerProperties();
    setColor(osg::Vec4f(0.f, 0.1f, 0.1f, 1.f));
    // Written to the member before the slot is connected, so construction triggers no rebuild
    // through it.
    m_interpolated = true;
    // Both signals carry a bool, so the polyline's slot for "closed" can serve this one too.
    interpolatedChanged.connect(static_cast<iPolygonGroup*>(this), &iPolygonGroup::slotclosedChanged);
}

iCurveGroup::iCurveGroup(const iCurveGroup& source, const osg::CopyOp& copyop)
    : iPolygonGroup(source, copyop) {
    registerProperties();
    m_interpolated = true;
    // Copied ahead of the connection below, so this slot does not run for it.
    if (&source != this)
        set_interpolated(source.get_interpolated());
    interpolatedChanged.connect(static_cast<iPolygonGroup*>(this), &iPolygonGroup::slotclosedChanged);
}

iCurveGroup::~iCurveGroup() = default;

void iCurveGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "bool", "interpolated", "Geometry",
                              &iCurveGroup::get_interpolated, &iCurveGroup::set_interpolated);
    });
}

osg::Vec3Array* iCurveGroup::evaluateCurveGeometry(int segments) {
    if (getVerts()->size() <= 1 || segments == 0)
        return nullptr;
    // Starts with no reference; the callers here take it into a ref_ptr, which frees it.
    auto* points = new osg::Vec3Array;
    iSpline::createSpline(getVerts(), get_closed(), get_interpolated(), segments, points);
    return points;
}

void iCurveGroup::read(iInStream& in, int) {
    // Uses the setter rather than the member, so that the change signal can reach the slot.
    set_interpolated(in.readBool());
}

void iCurveGroup::write(iOutStream& out) {
    out.writeBool(m_interpolated);
}

// ---- iCurveGroupRenderer ------------------------------------------------------------------------

iCurveGroupRenderer::iCurveGroupRenderer() = default;

iCurveGroupRenderer::iCurveGroupRenderer(const iCurveGroupRenderer& source, const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {}

iCurveGroupRenderer::~iCurveGroupRenderer() = default;

bool iCurveGroupRenderer::getGeometricEntities(std::vector<iEntityGroup>& groups) {
    iCurveGroup* curve = dynamic_cast<iCurveGroup*>(getGeometryGroup());
    if (!curve)
        return false;
    osg::ref_ptr<osg::Vec3Array> points = curve->evaluateCurveGeometry(CurveSegments);
    if (!points || points->size() < 2)
        return false;
    osg::ref_ptr<iPolygonEntity> entity =
        new iPolygonEntity(std::vector<osg::Vec3f>(points->begin(), points->end()));
    entity->setColor(curve->getColor());
    iEntityGroup group;
    group.pushEntity(entity.get());
    groups.push_back(group);
    return true;
}

void iCurveGroupRenderer::rebuildGeometry(iGeometricGroup* object) {
    iCurveGroup* curve = dynamic_cast<iCurveGroup*>(object);
    if (!curve)
        return;
    osg::ref_ptr<osg::Vec3Array> points = curve->evaluateCurveGeometry(CurveSegments);
    if (!points || points->size() < 2)
        return;
    osg::ref_ptr<osg::DrawElementsUInt> segments = new osg::DrawElementsUInt(GL_LINES);
    // Pairs neighbours: 4 points give 0-1, 1-2 and 2-3. Nothing joins the last point to the first,
    // so a closed curve depends on the evaluated points themselves to close.
    for (unsigned int i = 0; i + 1 < points->size(); ++i) {
        segments->push_back(i);
        segments->push_back(i + 1);
    }
    addChild(tobrek::makeLineGeode(curve, points.get(), segments.get()));
}
