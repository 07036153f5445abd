/*
 * Builds a regular polygon on top of the circle code: the radius comes from the circle part, and
 * the side count doubles as the number of arc segments. A changed count passes through a slot that
 * enforces the minimum and rebuilds the drawing. The drawn outline comes from the inherited
 * makeCircle, while the exported entity takes its points from corners(), so both must keep using
 * the same radius and count.
 */
#include "framework/cadsupport/tobrek/iNGonsGroup.h"

#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricBuilder.h"
#include "framework/scene/entities/iGeometricEntity.h"

#include <osg/Geode>

#include <numbers>

namespace {

constexpr int NGonDefaultSides = 5;
constexpr int NGonMinimumSides = 3;

} // namespace

// ---- iNGonsGroup --------------------------------------------------------------------------------

iNGonsGroup::iNGonsGroup() {
    registerProperties();
    set_nsegs(NGonDefaultSides);
    nsegsChanged.connect(this, &iNGonsGroup::slotnsegsChanged);
}

// The slot is connected last, so storing the source's count does not start a rebuild in a
// half-built copy.
iNGonsGroup::iNGonsGroup(const iNGonsGroup& source, const osg::CopyOp& copyop)
    : iCircleGroup(source, copyop) {
    registerProperties();
    if (&source != this)
        set_nsegs(source.get_nsegs());
    nsegsChanged.connect(this, &iNGonsGroup::slotnsegsChanged);
}

iNGonsGroup::~iNGonsGroup() = default;

void iNGonsGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "int", "nsegs", "Geometry", &iNGonsGroup::get_nsegs,
                              &iNGonsGroup::set_nsegs);
    });
}

// Tests the stored count, not the argument. With 2 sides, the inner set_nsegs(3) runs this slot
// again, which rebuilds with 3; the outer call then rebuilds once more, also with 3.
void iNGonsGroup::slotnsegsChanged(Kestrum*, int) {
    if (m_nsegs < NGonMinimumSides)
        set_nsegs(NGonMinimumSides);
    updateGeometry(false);
}

void iNGonsGroup::read(iInStream& in, int) {
    set_nsegs(in.readInt());
}

void iNGonsGroup::write(iOutStream& out) {
    out.writeInt(m_nsegs);
}

bool iNGonsGroup::corners(osg::Vec3Array& points) const {
    osg::ref_ptr<osg::Vec2Array> outline = new osg::Vec2Array;
    const double r = get_radius();
    if (!iGeometricBuilder::makeArc(outline.get(), r, r, 0.0, 2.0 * std::numbers::pi, m_nsegs))
        return false;
    // k + 1 points about (r, r) and the first once more: the corners are all but the last.
    const float fr = float(r);
    // Cleared only after the builder has succeeded, so a failure leaves the caller's array alone.
    // The loop moves the centre to the origin: with r = 2, the outline point (4, 2) becomes (2,
    // 0). For 5 sides the outline has 7 points and 6 are kept.
    points.clear();
    for (std::size_t i = 0; i + 1 < outline->size(); ++i)
        points.push_back(osg::Vec3f((*outline)[i].x() - fr, (*outline)[i].y() - fr, 0.f));
    return true;
}

// ---- iNGonsGroupRenderer ------------------------------------------------------------------------

iNGonsGroupRenderer::iNGonsGroupRenderer() = default;

iNGonsGroupRenderer::iNGonsGroupRenderer(const iNGonsGroupRenderer& source, const osg::CopyOp& copyop)
    : iCircleGroupRenderer(source, copyop) {}

iNGonsGroupRenderer::~iNGonsGroupRenderer() = default;

void iNGonsGroupRenderer::rebuildGeometry(iGeometricGroup* object) {
    if (iNGonsGroup* ngon = dynamic_cast<iNGonsGroup*>(object))
        addChild(makeCircle(ngon, ngon->get_nsegs()));
}

bool iNGonsGroupRenderer::getGeometricEntities(std::vector<iEntityGroup>& groups) {
    iNGonsGroup* ngon = dynamic_cast<iNGonsGroup*>(getGeometryGroup());
    if (!ngon)
        return false;
    osg::ref_ptr<osg::Vec3Array> points = new osg::Vec3Array;
    if (!ngon->corners(*points)) {
        // No radius: the polygon has shrunk onto its centre. (A side count the builder cannot
        // draw gives the centre as well.)
        points->clear();
        points->push_back(osg::Vec3f(0, 0, 0));
        points->push_back(osg::Vec3f(0, 0, 0));
    }
    osg::ref_ptr<iPolygonEntity> entity =
        new iPolygonEntity(std::vector<osg::Vec3f>(points->begin(), points->end()));
    entity->setColor(ngon->getColor());
    iEntityGroup group;
    group.pushEntity(entity.get());
    groups.push_back(group);
    return true;
}
