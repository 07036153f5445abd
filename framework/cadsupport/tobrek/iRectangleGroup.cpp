/*
 * Keeps a rectangle as two sizes, lets one corner handle edit them, and turns them into a drawn
 * outline or a list of entities. Once an object is constructed, a drag or a record changes the
 * sizes through the two setters, whose signals reach slots that clamp and then update the
 * geometry. Handler and renderer hold no sizes of their own: they downcast the object and read its
 * current values. Drawing and entity output take their corners from one helper, so the two agree.
 */
#include "framework/cadsupport/tobrek/iRectangleGroup.h"

#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricEntity.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/PolygonMode>

#include <vector>

namespace {

// The corners (0, 0), (base, 0), (base, height), (0, height), sizes narrowed to floats.
std::vector<osg::Vec3f> rectangleCorners(const iRectangleGroup& rectangle) {
    const float b = float(rectangle.get_base());
    const float h = float(rectangle.get_height());
    return {osg::Vec3f(0, 0, 0), osg::Vec3f(b, 0, 0), osg::Vec3f(b, h, 0), osg::Vec3f(0, h, 0)};
}

} // namespace

// ---- iRectangleGroup ----------------------------------------------------------------------------

iRectangleGroup::iRectangleGroup() {
    registerProperties();
    setColor(osg::Vec4f(0.f, 0.1f, 0.1f, 1.f));
    set_base(1.0);
    set_height(1.0);
    // Connected last, so the assignments above emit their signals with no slot of this class
    // attached: construction neither clamps nor calls updateGeometry.
    connectSlots();
}

iRectangleGroup::iRectangleGroup(const iRectangleGroup& source, const osg::CopyOp& copyop)
    : iPrimitiveGroup(source, copyop) {
    registerProperties();
    if (&source != this) {
        // The base copy constructor knows nothing of these two sizes. A further property would
        // need a line here and a place in read and write.
        set_base(source.get_base());
        set_height(source.get_height());
    }
    connectSlots();
}

iRectangleGroup::~iRectangleGroup() = default;

void iRectangleGroup::connectSlots() {
    baseChanged.connect(this, &iRectangleGroup::slotbaseChanged);
    heightChanged.connect(this, &iRectangleGroup::slotheightChanged);
}

// Both constructors call this, so the class gets its properties whichever way its first object is
// made.
void iRectangleGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        __register_property__(cls, "double", "base", "Geometry", &iRectangleGroup::get_base,
                              &iRectangleGroup::set_base);
        __register_property__(cls, "double", "height", "Geometry", &iRectangleGroup::get_height,
                              &iRectangleGroup::set_height);
    });
}

// The slot runs after the value is stored. For -2 the inner set_base(0) runs this slot again with
// 0 and updates the geometry, then the outer call updates it once more.
void iRectangleGroup::slotbaseChanged(Kestrum*, double value) {
    if (value < 0.0)
        set_base(0.0);
    updateGeometry(false);
}

void iRectangleGroup::slotheightChanged(Kestrum*, double value) {
    if (value < 0.0)
        set_height(0.0);
    updateGeometry(false);
}

// The order must match write: base, then height. Going through the setters lets the slots clamp a
// negative size from a record.
void iRectangleGroup::read(iInStream& in, int) {
    const double base = in.readDouble();
    const double height = in.readDouble();
    set_base(base);
    set_height(height);
}

void iRectangleGroup::write(iOutStream& out) {
    out.writeDouble(m_base);
    out.writeDouble(m_height);
}

// ---- iRectangleGroupHandler ---------------------------------------------------------------------

iRectangleGroupHandler::iRectangleGroupHandler() = default;

iRectangleGroupHandler::iRectangleGroupHandler(const iRectangleGroupHandler& source,
                                               const osg::CopyOp& copyop)
    : iGeometryHandler(source, copyop) {}

iRectangleGroupHandler::~iRectangleGroupHandler() = default;

// A null or foreign object gives false and leaves the array alone; otherwise resize(1) drops
// whatever it held before.
bool iRectangleGroupHandler::getHandles(iGeometricGroup* object, osg::Vec3Array& handles) {
    iRectangleGroup* rectangle = dynamic_cast<iRectangleGroup*>(object);
    if (!rectangle)
        return false;
    handles.resize(1);
    handles[0] = osg::Vec3f(float(rectangle->get_base()), float(rectangle->get_height()), 0.f);
    return true;
}

// The index is ignored because there is one handle, and z is dropped. A drag to (-2, 3, 5) ends as
// base 0, height 3, each setter running its own update.
void iRectangleGroupHandler::setHandle(iGeometricGroup* object, int, const osg::Vec3f& position) {
    iRectangleGroup* rectangle = dynamic_cast<iRectangleGroup*>(object);
    if (!rectangle)
        return;
    rectangle->set_base(double(position.x()));
    rectangle->set_height(double(position.y()));
}

bool iRectangleGroupHandler::canDeleteHandle(iGeometricGroup*, int) {
    return false;
}

// ---- iRectangleGroupRenderer --------------------------------------------------------------------

iRectangleGroupRenderer::iRectangleGroupRenderer() = default;

iRectangleGroupRenderer::iRectangleGroupRenderer(const iRectangleGroupRenderer& source,
                                                 const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {}

iRectangleGroupRenderer::~iRectangleGroupRenderer() = default;

// Only adds a child and removes none, so an earlier drawing has to be gone before the call.
void iRectangleGroupRenderer::rebuildGeometry(iGeometricGroup* object) {
    iRectangleGroup* rectangle = dynamic_cast<iRectangleGroup*>(object);
    if (!rectangle)
        return;
    const std::vector<osg::Vec3f> corners = rectangleCorners(*rectangle);
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(new osg::Vec3Array(corners.begin(), corners.end()));
    osg::ref_ptr<osg::DrawElementsUInt> quad = new osg::DrawElementsUInt(GL_QUADS);
    for (unsigned int i = 0; i < 4; ++i)
        quad->push_back(i);
    geometry->addPrimitiveSet(quad.get());
    osg::ref_ptr<osg::Vec3Array> normal = new osg::Vec3Array;
    normal->push_back(osg::Vec3f(0, 0, 1));
    geometry->setNormalArray(normal.get(), osg::Array::BIND_OVERALL);
    geometry->setColorArray(rectangle->getSharedColorArray(), osg::Array::BIND_OVERALL);
    geode->addDrawable(geometry.get());
    osg::StateSet* state = geode->getOrCreateStateSet();
    auto* mode = dynamic_cast<osg::PolygonMode*>(state->getAttribute(osg::StateAttribute::POLYGONMODE));
    if (!mode)
        mode = new osg::PolygonMode;
    // Both faces are set to lines, so the outline also shows from behind. OVERRIDE makes this win
    // over polygon modes set further down the graph, unless those are PROTECTED.
    mode->setMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE);
    state->setAttributeAndModes(mode, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    addChild(geode.get());
}

// Works on the group set on the renderer, not on an argument, and appends to the list without
// clearing it.
bool iRectangleGroupRenderer::getGeometricEntities(std::vector<iEntityGroup>& groups) {
    iRectangleGroup* rectangle = dynamic_cast<iRectangleGroup*>(getGeometryGroup());
    if (!rectangle)
        return false;
    std::vector<osg::Vec3f> outline = rectangleCorners(*rectangle);
    // Repeats the first corner to close the outline: 2 by 1 gives (0,0), (2,0), (2,1), (0,1),
    // (0,0).
    outline.push_back(outline.front());
    osg::ref_ptr<iQuadEntity> entity = new iQuadEntity(outline);
    entity->setColor(rectangle->getColor());
    iEntityGroup group;
    group.pushEntity(entity.get());
    groups.push_back(group);
    return true;
}
