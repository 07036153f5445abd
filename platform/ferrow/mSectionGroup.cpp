/*
 * Turns the outline of a cross-section into its area, moments, radii and moduli. A derived class
 * supplies the outline through rebuildDomain; computeProperties integrates it and computeBounds
 * measures it. A change of base, height or radius goes through slotShapeChanged to shapeChanged,
 * which recomputes if autorecalc is on and then updates the geometry. Copying and reading assign
 * the fields directly, so they bypass that path and keep the seven values as they were, even ones
 * set by hand.
 */
#include "platform/ferrow/mSectionGroup.h"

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
    m_area = source.m_area;
    m_ix = source.m_ix;
    m_iy = source.m_iy;
    m_rx = source.m_rx;
    m_ry = source.m_ry;
    m_wx = source.m_wx;
    m_wy = source.m_wy;
    m_autorecalc = source.m_autorecalc;
    // The connection is bound to this object, so a switch set on the copy recomputes the copy and
    // not the source.
    recalculateChanged.connect(this, &mSectionGroup::slotrecalculateChanged);
}

mSectionGroup::~mSectionGroup() = default;

void mSectionGroup::registerProperties() {
    // Every constructor comes through here; the once-guard keeps later objects from registering
    // the same properties again.
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "bool", "autorecalc", "Geometria", &mSectionGroup::get_autorecalc,
                              &mSectionGroup::set_autorecalc);
        __register_property__(staticClass(), "bool", "recalculate", "Geometria", &mSectionGroup::get_recalculate,
                              &mSectionGroup::set_recalculate);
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
    // The array decides, not the returned flag: the base rebuildDomain leaves it empty, and
    // front() below needs at least one point.
    if (outline->empty())
        return false;
    // Starting from a real point rather than from zero keeps the box right for an outline that
    // does not contain the origin.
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

// For the new 0.6 by 0.6 rectangle each of the four sides gives c = 0.18, so a = 0.36; ix is
// 0.0108, rx about 0.173 and wx 0.0108 / 0.3 = 0.036.
void mSectionGroup::computeProperties() {
    osg::ref_ptr<osg::Vec2dArray> outline = new osg::Vec2dArray;
    rebuildDomain(*outline);
    // Polygon moments about the origin (Green's theorem), moved to the centroid.
    double a = 0, sx = 0, sy = 0, ixx = 0, iyy = 0;
    const std::size_t n = outline->size();
    // Fewer than three points enclose nothing and leave all sums at zero. The modulo closes an
    // open outline; in one that already repeats its first point, the extra side has no length and
    // adds nothing.
    for (std::size_t i = 0; n >= 3 && i < n; ++i) {
        const osg::Vec2d& p = (*outline)[i];
        const osg::Vec2d& q = (*outline)[(i + 1) % n];
        // Twice the signed area of the triangle from the origin to this side: positive when the
        // outline runs counter-clockwise, negative when clockwise.
        const double c = p.x() * q.y() - q.x() * p.y();
        a += c / 2;
        sx += (p.x() + q.x()) * c / 6;
        sy += (p.y() + q.y()) * c / 6;
        ixx += (p.y() * p.y() + p.y() * q.y() + q.y() * q.y()) * c / 12;
        iyy += (p.x() * p.x() + p.x() * q.x() + q.x() * q.x()) * c / 12;
    }
    double area = 0, ix = 0, iy = 0, rx = 0, ry = 0, wx = 0, wy = 0;
    // Keeps a zero area out of the divisions below; such a section gets zeros throughout.
    if (std::abs(a) > 0) {
        // A clockwise outline makes all five sums negative. The sign puts the second moments
        // right, while in sx / a and sy / a it cancels by itself.
        const double sign = a < 0 ? -1.0 : 1.0;
        area = std::abs(a);
        const double cx = sx / a, cy = sy / a;
        // Parallel-axis theorem: the moment about the origin less area times squared distance
        // gives the moment about the centroid.
        ix = sign * ixx - area * cy * cy;
        iy = sign * iyy - area * cx * cx;
        // Rounding can leave a very thin section with a slightly negative moment, which would make
        // the square root not a number.
        rx = std::sqrt(std::max(ix, 0.0) / area);
        ry = std::sqrt(std::max(iy, 0.0) / area);
        osg::Vec2d low, high;
        computeBounds(low, high);
        // The modulus uses the fibre farthest from the centroid, which for an unsymmetrical
        // outline may lie on either side.
        const double ymax = std::max(high.y() - cy, cy - low.y());
        const double xmax = std::max(high.x() - cx, cx - low.x());
        wx = ymax > 0 ? ix / ymax : 0;
        wy = xmax > 0 ? iy / xmax : 0;
    }
    set_area(area);
    set_ix(ix);
    set_iy(iy);
    set_rx(rx);
    set_ry(ry);
    set_wx(wx);
    set_wy(wy);
}

void mSectionGroup::shapeChanged() {
    // The recomputation comes before the geometry update, so whoever reacts to the update reads
    // the new values. With autorecalc off the old values stay, but the update still goes out.
    if (m_autorecalc)
        computeProperties();
    updateGeometry(false);
}

void mSectionGroup::slotrecalculateChanged(Kestrum*, bool value) {
    // Resetting the switch below is itself a change to false; this test ends that second call
    // without another computation.
    if (!value)
        return;
    computeProperties();
    set_recalculate(false);
}

void mSectionGroup::read(iInStream& in, int) {
    // The order of this list is the record's layout and must stay the same as in write.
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
    m_base = 0.6;
    m_height = 0.6;
    // Called here and not in the base constructor, where the virtual rebuildDomain would still be
    // the base's empty one and give zeros.
    computeProperties();
    connectSlots();
}

mRectangularSectionGroup::mRectangularSectionGroup(const mRectangularSectionGroup& source,
                                                   const osg::CopyOp& copyop)
    : mSectionGroup(source, copyop) {
    registerProperties();
    m_base = source.m_base;
    m_height = source.m_height;
    connectSlots();
}

mRectangularSectionGroup::~mRectangularSectionGroup() = default;

void mRectangularSectionGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "double", "base", "Geometria", &mRectangularSectionGroup::get_base,
                              &mRectangularSectionGroup::set_base);
        __register_property__(staticClass(), "double", "height", "Geometria",
                              &mRectangularSectionGroup::get_height, &mRectangularSectionGroup::set_height);
    });
}

void mRectangularSectionGroup::connectSlots() {
    baseChanged.connect(this, &mRectangularSectionGroup::slotShapeChanged);
    heightChanged.connect(this, &mRectangularSectionGroup::slotShapeChanged);
}

void mRectangularSectionGroup::slotShapeChanged(Kestrum*, double) {
    shapeChanged();
}

bool mRectangularSectionGroup::rebuildDomain(osg::Vec2dArray& outline) {
    outline.clear();
    // Written as a negation so that a value that is not a number is refused along with zero and
    // negative ones.
    if (!(m_base > 0) || !(m_height > 0))
        return false;
    const double x = m_base / 2, y = m_height / 2;
    // Counter-clockwise from the lower left corner, which gives computeProperties a positive area.
    outline.push_back(osg::Vec2d(-x, -y));
    outline.push_back(osg::Vec2d(x, -y));
    outline.push_back(osg::Vec2d(x, y));
    outline.push_back(osg::Vec2d(-x, y));
    outline.push_back(osg::Vec2d(-x, -y));
    return true;
}

void mRectangularSectionGroup::read(iInStream& in, int) {
    // Assigned without the setter, so the properties read from the base's record are not
    // recomputed.
    m_base = in.readDouble();
    m_height = in.readDouble();
}

void mRectangularSectionGroup::write(iOutStream& out) {
    out.writeDouble(m_base);
    out.writeDouble(m_height);
}

// --- mCircularSectionGroup ---------------------------------------------------------------------

mCircularSectionGroup::mCircularSectionGroup() {
    registerProperties();
    m_radius = 0.3;
    computeProperties();
    connectSlots();
}

mCircularSectionGroup::mCircularSectionGroup(const mCircularSectionGroup& source, const osg::CopyOp& copyop)
    : mSectionGroup(source, copyop) {
    registerProperties();
    m_radius = source.m_radius;
    connectSlots();
}

mCircularSectionGroup::~mCircularSectionGroup() = default;

void mCircularSectionGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "double", "radius", "Geometria", &mCircularSectionGroup::get_radius,
                              &mCircularSectionGroup::set_radius);
    });
}

void mCircularSectionGroup::connectSlots() {
    radiusChanged.connect(this, &mCircularSectionGroup::slotShapeChanged);
}

void mCircularSectionGroup::slotShapeChanged(Kestrum*, double) {
    shapeChanged();
}

bool mCircularSectionGroup::rebuildDomain(osg::Vec2dArray& outline) {
    outline.clear();
    if (!(m_radius > 0))
        return false;
    // The properties are those of the 36-sided polygon, not of the true circle: for radius 0.3 the
    // area is about 0.2813 against 0.2827.
    const int points = 36;
    for (int i = 0; i < points; ++i) {
        const double angle = 2 * M_PI * i / points;
        outline.push_back(osg::Vec2d(m_radius * std::cos(angle), m_radius * std::sin(angle)));
    }
    // Copies the first point instead of computing the angle of a full turn, whose rounding could
    // leave the outline not exactly closed.
    outline.push_back(outline.front());
    return true;
}

void mCircularSectionGroup::read(iInStream& in, int) {
    m_radius = in.readDouble();
}

void mCircularSectionGroup::write(iOutStream& out) {
    out.writeDouble(m_radius);
}
