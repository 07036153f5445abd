/*
 * Keeps the shape of a cross-section and the properties computed from it in step. A changed size
 * runs a slot that turns negative values into 0 and then calls shapeChanged(), which recomputes
 * the properties if autorecalc is on and updates the geometry. Subclasses supply the shape through
 * two overrides: rebuildDomain() for the outline and builCrossSectionObj() for the property
 * calculation. The recalculate property works as a button: setting it to true forces one
 * recomputation and sets it back to false.
 */
#include "family/model/mSectionGroup.h"

#include "engine/utilities/CrossSecProp.h"
#include "framework/scene/entities/iGeometricBuilder.h"

#include <algorithm>
#include <cmath>

// --- mSectionGroup -----------------------------------------------------------------------------

mSectionGroup::mSectionGroup() {
    registerProperties();
    m_autorecalc = true;
    recalculateChanged.connect(this, &mSectionGroup::slotrecalculateChanged);
}

mSectionGroup::mSectionGroup(const mSectionGroup& source, const osg::CopyOp& copyop)
    : iGeometricGroup(source, copyop) {
    registerProperties();
    // The values are copied, not recomputed: with autorecalc off they may differ from what the
    // shape would give.
    m_area = source.m_area;
    m_ix = source.m_ix;
    m_iy = source.m_iy;
    m_rx = source.m_rx;
    m_ry = source.m_ry;
    m_wx = source.m_wx;
    m_wy = source.m_wy;
    m_autorecalc = source.m_autorecalc;
    recalculateChanged.connect(this, &mSectionGroup::slotrecalculateChanged);
}

mSectionGroup::~mSectionGroup() = default;

void mSectionGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "bool", "autorecalc", "Geometria",
                              &mSectionGroup::get_autorecalc, &mSectionGroup::set_autorecalc);
        __register_property__(staticClass(), "mRecalculate", "recalculate", "Geometria",
                              &mSectionGroup::get_recalculate, &mSectionGroup::set_recalculate);
        __register_property__(staticClass(), "double", "area", "Proprieta'", &mSectionGroup::get_area,
                              &mSectionGroup::set_area);
        __register_property__(staticClass(), "double", "ix", "Proprieta'", &mSectionGroup::get_ix,
                              &mSectionGroup::set_ix);
        __register_property__(staticClass(), "double", "iy", "Proprieta'", &mSectionGroup::get_iy,
                              &mSectionGroup::set_iy);
        __register_property__(staticClass(), "double", "rx", "Proprieta'", &mSectionGroup::get_rx,
                              &mSectionGroup::set_rx);
        __register_property__(staticClass(), "double", "ry", "Proprieta'", &mSectionGroup::get_ry,
                              &mSectionGroup::set_ry);
        __register_property__(staticClass(), "double", "wx", "Proprieta'", &mSectionGroup::get_wx,
                              &mSectionGroup::set_wx);
        __register_property__(staticClass(), "double", "wy", "Proprieta'", &mSectionGroup::get_wy,
                              &mSectionGroup::set_wy);
    });
}

bool mSectionGroup::rebuildDomain(osg::Vec2dArray&) {
    return false;
}

bool mSectionGroup::computeBounds(osg::Vec2d& first, osg::Vec2d& second) {
    osg::ref_ptr<osg::Vec2dArray> outline = new osg::Vec2dArray;
    rebuildDomain(*outline);
    // The base's rebuildDomain() adds no points, so a section without an outline ends here, with
    // first and second left as the caller had them.
    if (outline->empty())
        return false;
    // Starting from a real vertex instead of 0 keeps the box right for an outline that lies wholly
    // to one side of the origin. A centred 0.3 by 0.3 square gives (-0.15, -0.15) and (0.15,
    // 0.15).
    osg::Vec2d low = outline->front(), high = outline->front();
    for (const osg::Vec2d& p : *outline) {
        low.x() = std::min(low.x(), p.x());
        low.y() = std::min(low.y(), p.y());
        high.x() = std::max(high.x(), p.x());
        high.y() = std::max(high.y(), p.y());
    }
    first = low;
    second = high;
    return true;
}

// Null means that there is nothing to compute. An override returns a new object that nobody owns
// yet, so the caller must put it in a ref_ptr, as recalcProperties() does.
xCrossSecProp* mSectionGroup::builCrossSectionObj() const {
    return nullptr;
}

void mSectionGroup::recalcProperties(bool force) {
    if (!force && !m_autorecalc)
        return;
    osg::ref_ptr<xCrossSecProp> properties = builCrossSectionObj();
    // These zeros are the result when there is no property object, so old values do not linger.
    double area = 0, ix = 0, iy = 0, rx = 0, ry = 0, wx = 0, wy = 0;
    if (properties) {
        properties->computeProp();
        area = properties->getArea();
        // The property object calls its axes y and z where this class says x and y: Jy goes to ix
        // and Jz to iy, and the r and w values shift the same way.
        ix = properties->getJy();
        iy = properties->getJz();
        rx = properties->getRy();
        ry = properties->getRz();
        wx = properties->getWy();
        wy = properties->getWz();
    }
    set_area(area);
    set_ix(ix);
    set_iy(iy);
    set_rx(rx);
    set_ry(ry);
    set_wx(wx);
    set_wy(wy);
}

// Passing false leaves the recomputation to autorecalc; the geometry update is called in either
// case.
void mSectionGroup::shapeChanged() {
    recalcProperties(false);
    updateGeometry(false);
}

void mSectionGroup::slotrecalculateChanged(Kestrum*, bool value) {
    // Resetting the property below runs this slot again with false, and this return ends the
    // cycle.
    if (!value)
        return;
    // Forced, so that the button also works while autorecalc is off.
    recalcProperties(true);
    set_recalculate(false);
}

void mSectionGroup::read(iInStream& in, int) {
    // Writes straight to the fields, so no changed slot runs. The order must match write();
    // recalculate is not part of the record.
    for (double* value : {&m_area, &m_ix, &m_iy, &m_rx, &m_ry, &m_wx, &m_wy})
        *value = in.readDouble();
    m_autorecalc = in.readBool();
}

void mSectionGroup::write(iOutStream& out) {
    for (double value : {m_area, m_ix, m_iy, m_rx, m_ry, m_wx, m_wy})
        out.writeDouble(value);
    out.writeBool(m_autorecalc);
}

// --- mRectangularSectionGroup ------------------------------------------------------------------

mRectangularSectionGroup::mRectangularSectionGroup() {
    registerProperties();
    m_base = 0.3;
    m_height = 0.3;
    // This must run in the subclass's constructor: during the base's constructor the virtual call
    // would reach the base's builCrossSectionObj() and give only zeros. The slots are connected
    // afterwards, so the first computation happens once.
    recalcProperties(true);
    connectSlots();
}

mRectangularSectionGroup::mRectangularSectionGroup(const mRectangularSectionGroup& source,
                                                   const osg::CopyOp& copyop)
    : mSectionGroup(source, copyop) {
    registerProperties();
    // The slots are not connected yet, so these calls do not recompute anything and the properties
    // copied by the base stay as they are.
    set_base(source.m_base);
    set_height(source.m_height);
    connectSlots();
}

mRectangularSectionGroup::~mRectangularSectionGroup() = default;

void mRectangularSectionGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "double", "base", "Geometria",
                              &mRectangularSectionGroup::get_base, &mRectangularSectionGroup::set_base);
        __register_property__(staticClass(), "double", "height", "Geometria",
                              &mRectangularSectionGroup::get_height, &mRectangularSectionGroup::set_height);
    });
}

void mRectangularSectionGroup::connectSlots() {
    baseChanged.connect(this, &mRectangularSectionGroup::slotbaseChanged);
    heightChanged.connect(this, &mRectangularSectionGroup::slotheightChanged);
}

void mRectangularSectionGroup::slotbaseChanged(Kestrum*, double value) {
    // With -0.2 the nested call does the update for 0, and the return keeps the outer call from
    // doing it a second time.
    if (value < 0) {
        set_base(0.0); // passes through here again with 0
        return;
    }
    shapeChanged();
}

void mRectangularSectionGroup::slotheightChanged(Kestrum*, double value) {
    if (value < 0) {
        set_height(0.0);
        return;
    }
    shapeChanged();
}

bool mRectangularSectionGroup::rebuildDomain(osg::Vec2dArray& outline) {
    // Half sizes centre the outline on the origin: 0.3 by 0.5 gives corners at ±0.15 and ±0.25.
    // The points run counter-clockwise, and the fifth repeats the first to close the outline.
    const double x = m_base / 2, y = m_height / 2;
    outline.resize(5);
    outline[0].set(-x, -y);
    outline[1].set(x, -y);
    outline[2].set(x, y);
    outline[3].set(-x, y);
    outline[4].set(-x, -y);
    // Marks the array as modified, which OSG needs in order to notice new contents.
    outline.dirty();
    return true;
}

xCrossSecProp* mRectangularSectionGroup::builCrossSectionObj() const {
    auto* properties = new xRectSecProp;
    properties->setWidth(m_base);
    properties->setDepth(m_height);
    return properties;
}

void mRectangularSectionGroup::read(iInStream& in, int) {
    const double base = in.readDouble();
    const double height = in.readDouble();
    // With the slots connected, a size from the record is treated like an edited one: a negative
    // value becomes 0, and the properties follow if autorecalc is on.
    set_base(base);
    set_height(height);
}

void mRectangularSectionGroup::write(iOutStream& out) {
    out.writeDouble(m_base);
    out.writeDouble(m_height);
}

// --- mCircularSectionGroup ---------------------------------------------------------------------

mCircularSectionGroup::mCircularSectionGroup() {
    registerProperties();
    m_radius = 0.3;
    recalcProperties(true);
    connectSlots();
}

mCircularSectionGroup::mCircularSectionGroup(const mCircularSectionGroup& source, const osg::CopyOp& copyop)
    : mSectionGroup(source, copyop) {
    registerProperties();
    // Set before the slots are connected, so the copied properties are not recomputed.
    set_radius(source.m_radius);
    connectSlots();
}

mCircularSectionGroup::~mCircularSectionGroup() = default;

void mCircularSectionGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "double", "radius", "Geometria",
                              &mCircularSectionGroup::get_radius, &mCircularSectionGroup::set_radius);
    });
}

void mCircularSectionGroup::connectSlots() {
    radiusChanged.connect(this, &mCircularSectionGroup::slotradiusChanged);
}

void mCircularSectionGroup::slotradiusChanged(Kestrum*, double value) {
    if (value < 0) {
        set_radius(0.0);
        return;
    }
    shapeChanged();
}

bool mCircularSectionGroup::rebuildDomain(osg::Vec2dArray& outline) {
    const double r = m_radius;
    osg::ref_ptr<osg::Vec2Array> arc = new osg::Vec2Array;
    // On failure the outline is left as it was passed in; for computeBounds() that means empty,
    // hence no bounds.
    if (!iGeometricBuilder::makeArc(*arc, r, r, 0.0, 2.0 * M_PI, 16))
        return false;
    // Taking the radius off both coordinates moves the arc from around (r, r) to around the
    // origin: with 0.3, the point (0.6, 0.3) becomes (0.3, 0). The shift is a float, like the
    // arc's coordinates.
    const float shift = static_cast<float>(r);
    outline.resize(arc->size());
    for (std::size_t i = 0; i < arc->size(); ++i)
        outline[i].set(static_cast<double>((*arc)[i].x() - shift),
                       static_cast<double>((*arc)[i].y() - shift));
    outline.dirty();
    return true;
}

xCrossSecProp* mCircularSectionGroup::builCrossSectionObj() const {
    auto* properties = new xCircSecProp;
    properties->setRadius(m_radius);
    return properties;
}

void mCircularSectionGroup::read(iInStream& in, int) {
    // Goes through the setter so that slotradiusChanged() can correct a negative radius and update
    // the section.
    set_radius(in.readDouble());
}

void mCircularSectionGroup::write(iOutStream& out) {
    out.writeDouble(m_radius);
}
