/*
 * Draws a flat grid in the plane z = 0, centred on the origin, as three child geodes: background
 * plane, guide lines and centre axes. Both constructors register the properties, set the values,
 * connect the change signal and then build the geometry once. After that, a change signal naming
 * one of the grid properties goes through slotPropertyChanged to updateGeometry. rebuildGeometry
 * fixes the order of the children, and the geode getters rely on it. write and read share one
 * untagged field order and must be changed together.
 */
#include "framework/scene/interaction/iGridGroup.h"

#include "framework/scene/document/iBaseModel.h"

#include <osg/BlendFunc>
#include <osg/Depth>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osg/PolygonMode>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

KORRIN_REGISTER(iGridGroup)

namespace {

// The names whose change asks for new geometry. They must match the strings in registerProperties:
// a property missing here would change without slotPropertyChanged reacting to it.
const char* const GridProperties[] = {"planevisible", "gridvisible", "axisvisible", "bg",   "hstep",
                                      "vstep",        "nhs",         "nvs",         "clrh", "clrv",
                                      "nhq",          "vvq",         "clrvq",       "clrhq"};

// Scales components given as 0 to 255 to the 0 to 1 range; an alpha of 63 becomes about 0.25.
osg::Vec4f color255(float r, float g, float b, float a) {
    return osg::Vec4f(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
}

// Four doubles in the index order of the vector, which readColor relies on. Widening a float to
// double is exact, so a finite component comes back unchanged.
void writeColor(iOutStream& out, const osg::Vec4f& c) {
    for (int i = 0; i < 4; ++i)
        out.writeDouble(double(c[i]));
}

// A double narrowed to float; one beyond the float range becomes an infinity of its sign (a
// plain conversion of such a value is undefined).
float narrow(double d) {
    // NaN and infinities are not finite, so they skip this branch and the plain conversion keeps
    // them. A finite 1e39 lies above the float maximum of about 3.4e38 and becomes +infinity.
    if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max()))
        return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return float(d);
}

// Does not look at the stream state; read() tests it once after the last field and drops
// everything if a read failed.
osg::Vec4f readColor(iInStream& in) {
    osg::Vec4f c;
    for (int i = 0; i < 4; ++i)
        c[i] = narrow(in.readDouble());
    return c;
}

// Whether line k (1-based) is a major line of period `period`; no major lines for a period <= 0.
bool isMajor(int k, int period) {
    return period > 0 && k % period == 0;
}

// The line state: blending off, polygon mode line, a default material, lighting off.
void setLineState(osg::StateSet* state, bool protectDepth) {
    // PROTECTED keeps a state set with OVERRIDE higher in the scene graph from replacing this one;
    // OVERRIDE imposes this one on state further down.
    const auto protectedOff = osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED;
    const auto overrideOn = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE | osg::StateAttribute::PROTECTED;
    state->setMode(GL_BLEND, protectedOff);
    // The depth test is off in both cases. Without protectDepth an ancestor's OVERRIDE can still
    // turn it on; with it the test stays off.
    state->setMode(GL_DEPTH_TEST, protectDepth ? protectedOff : osg::StateAttribute::OFF);
    state->setAttributeAndModes(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE),
                                overrideOn);
    state->setAttributeAndModes(new osg::Material, overrideOn);
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE |
                                    osg::StateAttribute::PROTECTED);
}

} // namespace

iGridGroup::iGridGroup() {
    registerProperties();
    setDefaults();
    setFlag(iNodeFlag::Selectable, false);
    // Connected after the defaults are set, so the slot cannot run once per default value; the
    // single rebuild below draws them all together.
    sigPropertyChanged.connect(this, &iGridGroup::slotPropertyChanged);
    // A new grid is drawn at once, so that a viewer shows it without a first change.
    rebuildGeometry();
}

iGridGroup::iGridGroup(const iGridGroup& source, const osg::CopyOp& copyop) : iGeometricGroup(source, copyop) {
    registerProperties();
    // A copy of the base took the source's geodes along: the copy draws its own.
    removeChildren(0, getNumChildren());
    set_planevisible(source.m_planevisible);
    set_gridvisible(source.m_gridvisible);
    set_axisvisible(source.m_axisvisible);
    set_bg(source.m_bg);
    set_hstep(source.m_hstep);
    set_vstep(source.m_vstep);
    set_nhs(source.m_nhs);
    set_nvs(source.m_nvs);
    set_clrh(source.m_clrh);
    set_clrv(source.m_clrv);
    set_nhq(source.m_nhq);
    set_vvq(source.m_vvq);
    set_clrvq(source.m_clrvq);
    set_clrhq(source.m_clrhq);
    setFlag(iNodeFlag::Selectable, false);
    // As in the default constructor, the connection comes after the values, so the slot sees none
    // of the copied ones and one rebuild draws the finished set.
    sigPropertyChanged.connect(this, &iGridGroup::slotPropertyChanged);
    rebuildGeometry();
}

iGridGroup::~iGridGroup() = default;

void iGridGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "bool", "planevisible", "grid", &iGridGroup::get_planevisible,
                              &iGridGroup::set_planevisible);
        __register_property__(cls, "bool", "gridvisible", "grid", &iGridGroup::get_gridvisible,
                              &iGridGroup::set_gridvisible);
        __register_property__(cls, "bool", "axisvisible", "grid", &iGridGroup::get_axisvisible,
                              &iGridGroup::set_axisvisible);
        __register_property__(cls, "iColor4", "bg", "grid", &iGridGroup::get_bg, &iGridGroup::set_bg);
        __register_property__(cls, "double", "hstep", "grid", &iGridGroup::get_hstep, &iGridGroup::set_hstep);
        __register_property__(cls, "double", "vstep", "grid", &iGridGroup::get_vstep, &iGridGroup::set_vstep);
        __register_property__(cls, "int", "nhs", "grid", &iGridGroup::get_nhs, &iGridGroup::set_nhs);
        __register_property__(cls, "int", "nvs", "grid", &iGridGroup::get_nvs, &iGridGroup::set_nvs);
        __register_property__(cls, "iColor4", "clrh", "grid", &iGridGroup::get_clrh, &iGridGroup::set_clrh);
        __register_property__(cls, "iColor4", "clrv", "grid", &iGridGroup::get_clrv, &iGridGroup::set_clrv);
        __register_property__(cls, "int", "nhq", "quadrant", &iGridGroup::get_nhq, &iGridGroup::set_nhq);
        __register_property__(cls, "int", "vvq", "quadrant", &iGridGroup::get_vvq, &iGridGroup::set_vvq);
        __register_property__(cls, "iColor4", "clrvq", "quadrant", &iGridGroup::get_clrvq,
                              &iGridGroup::set_clrvq);
        __register_property__(cls, "iColor4", "clrhq", "quadrant", &iGridGroup::get_clrhq,
                              &iGridGroup::set_clrhq);
    });
}

// Fifty steps of 1.0 to either side make the grid run from -50 to 50 in x and y, provided MaxLines
// is at least 50. With periods of 10, the major lines lie at 10, 20, 30, 40 and 50 on each side of
// the centre.
void iGridGroup::setDefaults() {
    set_planevisible(true);
    set_gridvisible(true);
    set_axisvisible(true);
    set_bg(color255(77, 92, 123, 63));
    set_hstep(1.0);
    set_vstep(1.0);
    set_nhs(50);
    set_nvs(50);
    set_clrh(color255(58, 69, 92, 255));
    set_clrv(color255(58, 69, 92, 255));
    set_nhq(10);
    set_vvq(10);
    set_clrvq(color255(46, 56, 74, 255));
    set_clrhq(color255(46, 56, 74, 255));
}

void iGridGroup::slotPropertyChanged(Kestrum*, const char* name) {
    if (!name)
        return;
    // Compares the text, not the pointers, so the name may come from any buffer. A name outside
    // the list, such as a property of a base class, leaves the geometry alone.
    for (const char* property : GridProperties)
        if (std::strcmp(property, name) == 0) {
            updateGeometry(false);
            return;
        }
}

// Rejects zero, negative, infinite and NaN steps.
bool iGridGroup::isUsableStep(double step) {
    return std::isfinite(step) && step > 0.0;
}

// Limits only what is drawn: the stored count keeps its value and is written out as it is. A
// negative count draws as 0, one above MaxLines as MaxLines.
int iGridGroup::drawnCount(int count) {
    return std::clamp(count, 0, MaxLines);
}

// Index 0 is the plane because rebuildGeometry adds it first; the lines follow at 1 and the axes
// at 2. The result is null when the child is absent or is no geode. A rebuild replaces the geodes,
// so a pointer obtained earlier no longer refers to the one in the group.
osg::Geode* iGridGroup::getPlaneGeode() const {
    return getNumChildren() > 0 ? const_cast<osg::Node*>(getChild(0))->asGeode() : nullptr;
}

osg::Geode* iGridGroup::getLinesGeode() const {
    return getNumChildren() > 1 ? const_cast<osg::Node*>(getChild(1))->asGeode() : nullptr;
}

osg::Geode* iGridGroup::getAxesGeode() const {
    return getNumChildren() > 2 ? const_cast<osg::Node*>(getChild(2))->asGeode() : nullptr;
}

// Throws the old geodes away and builds new ones from the current values. With hstep 2 and nhs 3,
// X is 6 and the lines of constant x lie at -2, -4, -6, 2, 4 and 6.
void iGridGroup::rebuildGeometry() {
    // The counts and extents drawn: an unusable step, or one whose extent leaves the float
    // range of the vertices, draws no lines in its direction.
    int nx = drawnCount(m_nhs);
    int ny = drawnCount(m_nvs);
    const double h = m_hstep, v = m_vstep;
    double X = nx * h, Y = ny * v;
    const double limit = double(std::numeric_limits<float>::max());
    // The product is formed in double and tested before it is narrowed: 10 steps of 1e38 give
    // 1e39, too large for a float vertex. The extent is zeroed along with the count because it is
    // also the half width of the plane and the half length of the crossing lines.
    if (!isUsableStep(h) || !(X <= limit)) {
        nx = 0;
        X = 0.0;
    }
    if (!isUsableStep(v) || !(Y <= limit)) {
        ny = 0;
        Y = 0.0;
    }
    const float fx = float(X), fy = float(Y);

    // The group must be empty before the three calls of addChild, or the new geodes would not land
    // at the indices 0, 1 and 2 that the getters use.
    removeChildren(0, getNumChildren());
    osg::ref_ptr<osg::Geode> plane = new osg::Geode;
    osg::ref_ptr<osg::Geode> lines = new osg::Geode;
    osg::ref_ptr<osg::Geode> axes = new osg::Geode;
    addChild(plane.get());
    addChild(lines.get());
    addChild(axes.get());
    // A hidden part is still built and added, only flagged, so the child indices do not depend on
    // what is visible.
    iNodeGroup::setNodeFlag(plane.get(), iNodeFlag::Visible, m_planevisible);
    iNodeGroup::setNodeFlag(lines.get(), iNodeFlag::Visible, m_gridvisible);
    iNodeGroup::setNodeFlag(axes.get(), iNodeFlag::Visible, m_axisvisible);

    // The background plane.
    {
        osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        // The corners run counter-clockwise as seen from +z, so the front of the quad faces +z.
        vertices->push_back(osg::Vec3f(-fx, fy, 0.f));
        vertices->push_back(osg::Vec3f(-fx, -fy, 0.f));
        vertices->push_back(osg::Vec3f(fx, -fy, 0.f));
        vertices->push_back(osg::Vec3f(fx, fy, 0.f));
        geometry->setVertexArray(vertices.get());
        osg::ref_ptr<osg::DrawElementsUInt> quad = new osg::DrawElementsUInt(GL_QUADS);
        for (unsigned int i = 0; i < 4; ++i)
            quad->push_back(i);
        geometry->addPrimitiveSet(quad.get());
        osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array;
        colors->push_back(m_bg);
        geometry->setColorArray(colors.get(), osg::Array::BIND_OVERALL);
        osg::StateSet* state = geometry->getOrCreateStateSet();
        state->setMode(GL_BLEND,
                       osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE | osg::StateAttribute::PROTECTED);
        // The plane is tested against the depth buffer but does not write to it, so this
        // translucent surface does not hide what is drawn after it at the same depth or behind it.
        state->setAttributeAndModes(new osg::Depth(osg::Depth::LESS, 0.0, 1.0, false),
                                    osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
        state->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
        plane->addDrawable(geometry.get());
    }

    // The guide lines: lines of constant x at -i*h, then +i*h, then lines of constant y at
    // -j*v, then +j*v; the centre lines belong to the axes.
    {
        osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array;
        // Each step gives two lines, one per sign, of two vertices each, hence the 4: 50 steps in
        // both directions need 400 vertices. The counts are widened before the sum, so it is not
        // formed in int.
        const std::size_t count = 4 * (std::size_t(nx) + std::size_t(ny));
        vertices->reserve(count);
        colors->reserve(count);
        for (int sign : {-1, 1})
            for (int i = 1; i <= nx; ++i) {
                // Each position is computed from its index instead of by adding up steps, so
                // rounding does not build up and the outermost line falls exactly on the edge at
                // fx.
                const float x = float(sign * i * h);
                // Major lines are chosen by index, not by coordinate: with nhq 10 and hstep 0.5
                // they lie at x = 5, 10 and so on, and at the mirrored positions. The h properties
                // belong to the lines of constant x.
                const osg::Vec4f& c = isMajor(i, m_nhq) ? m_clrhq : m_clrh;
                vertices->push_back(osg::Vec3f(x, -fy, 0.f));
                vertices->push_back(osg::Vec3f(x, fy, 0.f));
                colors->push_back(c);
                colors->push_back(c);
            }
        for (int sign : {-1, 1})
            for (int j = 1; j <= ny; ++j) {
                const float y = float(sign * j * v);
                // The v properties belong to the lines of constant y, with their own period vvq,
                // so the two directions can have different major spacing.
                const osg::Vec4f& c = isMajor(j, m_vvq) ? m_clrvq : m_clrv;
                vertices->push_back(osg::Vec3f(-fx, y, 0.f));
                vertices->push_back(osg::Vec3f(fx, y, 0.f));
                colors->push_back(c);
                colors->push_back(c);
            }
        geometry->setVertexArray(vertices.get());
        geometry->setColorArray(colors.get(), osg::Array::BIND_PER_VERTEX);
        osg::ref_ptr<osg::DrawElementsUInt> set = new osg::DrawElementsUInt(GL_LINES);
        set->reserve(vertices->size());
        // Indices follow the push order, so each consecutive pair of vertices is one line; both
        // loops must keep pushing two vertices and two colours per line.
        for (unsigned int i = 0; i < vertices->size(); ++i)
            set->push_back(i);
        geometry->addPrimitiveSet(set.get());
        setLineState(geometry->getOrCreateStateSet(), false);
        lines->addDrawable(geometry.get());
    }

    // The centre axes: x red, y green.
    {
        osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        vertices->push_back(osg::Vec3f(-fx, 0.f, 0.f));
        vertices->push_back(osg::Vec3f(fx, 0.f, 0.f));
        vertices->push_back(osg::Vec3f(0.f, fy, 0.f));
        vertices->push_back(osg::Vec3f(0.f, -fy, 0.f));
        geometry->setVertexArray(vertices.get());
        osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array;
        const osg::Vec4f red(1.f, 0.f, 0.f, 0.6f), green(0.f, 1.f, 0.f, 0.6f);
        colors->push_back(red);
        colors->push_back(red);
        colors->push_back(green);
        colors->push_back(green);
        geometry->setColorArray(colors.get(), osg::Array::BIND_PER_VERTEX);
        osg::ref_ptr<osg::DrawElementsUInt> set = new osg::DrawElementsUInt(GL_LINES);
        for (unsigned int i = 0; i < 4; ++i)
            set->push_back(i);
        geometry->addPrimitiveSet(set.get());
        // Unlike for the guide lines, the depth test is locked off here, so an ancestor's OVERRIDE
        // cannot let nearer geometry hide the axes through it.
        setLineState(geometry->getOrCreateStateSet(), true);
        axes->addDrawable(geometry.get());
    }
}

// The record is 3 bools, 22 doubles and 4 ints with no field names, so position alone identifies a
// value. The stored properties are written, not the limited counts that are drawn.
void iGridGroup::write(iOutStream& out) {
    out.writeBool(m_planevisible);
    out.writeBool(m_gridvisible);
    out.writeBool(m_axisvisible);
    writeColor(out, m_bg);
    out.writeDouble(m_hstep);
    out.writeDouble(m_vstep);
    out.writeInt(m_nhs);
    out.writeInt(m_nvs);
    writeColor(out, m_clrh);
    writeColor(out, m_clrv);
    out.writeInt(m_nhq);
    out.writeInt(m_vvq);
    // clrhq comes before clrvq here, the reverse of the order in registerProperties and
    // setDefaults; read() expects the same.
    writeColor(out, m_clrhq);
    writeColor(out, m_clrvq);
}

// Everything is read into locals first and assigned only after the stream has been tested, so a
// short record leaves the grid as it was instead of half changed.
void iGridGroup::read(iInStream& in, int) {
    const bool planevisible = in.readBool();
    const bool gridvisible = in.readBool();
    const bool axisvisible = in.readBool();
    const osg::Vec4f bg = readColor(in);
    const double hstep = in.readDouble();
    const double vstep = in.readDouble();
    const int nhs = in.readInt();
    const int nvs = in.readInt();
    const osg::Vec4f clrh = readColor(in);
    const osg::Vec4f clrv = readColor(in);
    const int nhq = in.readInt();
    const int vvq = in.readInt();
    const osg::Vec4f clrhq = readColor(in);
    const osg::Vec4f clrvq = readColor(in);
    if (!in)
        return; // a short record: the registry reports the failed read
    set_planevisible(planevisible);
    set_gridvisible(gridvisible);
    set_axisvisible(axisvisible);
    set_bg(bg);
    // Steps and counts are passed on without a range check here; rebuildGeometry copes with
    // unusable ones when it draws.
    set_hstep(hstep);
    set_vstep(vstep);
    set_nhs(nhs);
    set_nvs(nvs);
    set_clrh(clrh);
    set_clrv(clrv);
    set_nhq(nhq);
    set_vvq(vvq);
    set_clrhq(clrhq);
    set_clrvq(clrvq);
}
