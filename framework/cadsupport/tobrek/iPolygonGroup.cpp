/*
 * Keeps a polyline's vertices, lets a handler edit them by index, and turns them into a drawing or
 * an entity. The object owns its vertex array, and the handler changes that array in place without
 * rebuilding, so its caller must ask for the rebuild. Changing the closed flag or calling setVerts
 * rebuilds at once. Drawing and export both need at least two vertices but close the outline
 * differently: the drawing through its primitive mode, the entity through a repeated first vertex.
 */
#include "framework/cadsupport/tobrek/iPolygonGroup.h"

#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricEntity.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/PolygonMode>

#include <stdexcept>
#include <string>

namespace {
// Bytes of one stored vertex: three doubles.
constexpr std::int64_t VertexBytes = 24;
} // namespace

// Returns a geode that nobody references yet; the caller must attach it or hold it. The geometry
// takes references to points and elements, so later changes to either array reach the drawing's
// data.
osg::Geode* tobrek::makeLineGeode(iGeometricGroup* object, osg::Vec3Array* points,
                                  osg::PrimitiveSet* elements) {
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(points);
    geometry->addPrimitiveSet(elements);
    osg::ref_ptr<osg::Vec3Array> normal = new osg::Vec3Array;
    normal->push_back(osg::Vec3f(0, 0, 1));
    geometry->setNormalArray(normal.get(), osg::Array::BIND_OVERALL);
    // Binds the object's own colour array, not a copy, so the drawing and the object share one
    // colour.
    geometry->setColorArray(object->getSharedColorArray(), osg::Array::BIND_OVERALL);
    auto* geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    osg::StateSet* state = geode->getOrCreateStateSet();
    auto* mode = dynamic_cast<osg::PolygonMode*>(state->getAttribute(osg::StateAttribute::POLYGONMODE));
    if (!mode)
        mode = new osg::PolygonMode;
    mode->setMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE);
    state->setAttributeAndModes(mode, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    return geode;
}

// ---- iPolygonGroup ------------------------------------------------------------------------------

iPolygonGroup::iPolygonGroup() : _vertices(new osg::Vec3Array) {
    registerProperties();
    setColor(osg::Vec4f(0.f, 0.1f, 0.1f, 1.f));
    // Gives the flag a known value before set_closed runs. The slot is connected afterwards, so
    // construction starts no rebuild.
    m_closed = false;
    set_closed(true);
    closedChanged.connect(this, &iPolygonGroup::slotclosedChanged);
}

// The vertices are copied into a new array whatever copyop says, so editing the copy in place
// cannot move the source's vertices.
iPolygonGroup::iPolygonGroup(const iPolygonGroup& source, const osg::CopyOp& copyop)
    : iPrimitiveGroup(source, copyop), _vertices(new osg::Vec3Array) {
    registerProperties();
    if (&source != this) {
        _vertices->assign(source._vertices->begin(), source._vertices->end());
        set_closed(source.get_closed());
    }
    closedChanged.connect(this, &iPolygonGroup::slotclosedChanged);
}

iPolygonGroup::~iPolygonGroup() = default;

void iPolygonGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "bool", "closed", "Geometry", &iPolygonGroup::get_closed,
                              &iPolygonGroup::set_closed);
    });
}

void iPolygonGroup::setVerts(const osg::Vec3Array& vertices) {
    _vertices->assign(vertices.begin(), vertices.end());
    updateGeometry(false);
}

void iPolygonGroup::slotclosedChanged(Kestrum*, bool) {
    updateGeometry(false);
}

// Setting closed can already run the slot, at a time when the old vertices are still in place. The
// vertex loop itself asks for no rebuild, so the drawing needs one after reading.
void iPolygonGroup::read(iInStream& in, int) {
    set_closed(in.readBool());
    const std::int32_t count = in.readInt();
    // One test covers both reads above. On this early return the closed flag has already been
    // stored.
    if (in.fail() || count < 1)
        return;
    // Must come before the resize, so that a damaged count cannot cause a huge allocation:
    // 1,000,000 vertices need 24,000,000 bytes still to come in the stream.
    if (!in.canHold(count, VertexBytes))
        throw KestrumReadError("a polyline claims " + std::to_string(count) +
                               " vertices, more than the file holds after it");
    _vertices->resize(std::size_t(count), osg::Vec3f(0, 0, 0));
    for (osg::Vec3f& vertex : *_vertices) {
        const double x = in.readDouble();
        const double y = in.readDouble();
        const double z = in.readDouble();
        vertex.set(float(x), float(y), float(z));
    }
}

// The order must match read(), and the three doubles per vertex must match VertexBytes. Widening a
// float to double and narrowing it back loses nothing, so ordinary coordinates survive a round
// trip exactly.
void iPolygonGroup::write(iOutStream& out) {
    out.writeBool(m_closed);
    out.writeInt(std::int32_t(_vertices->size()));
    for (const osg::Vec3f& vertex : *_vertices)
        for (int i = 0; i < 3; ++i)
            out.writeDouble(double(vertex[i]));
}

// ---- iPolygonGroupHandler -----------------------------------------------------------------------

iPolygonGroupHandler::iPolygonGroupHandler() = default;

iPolygonGroupHandler::iPolygonGroupHandler(const iPolygonGroupHandler& source, const osg::CopyOp& copyop)
    : iGeometryHandler(source, copyop) {}

iPolygonGroupHandler::~iPolygonGroupHandler() = default;

bool iPolygonGroupHandler::getHandles(iGeometricGroup* object, osg::Vec3Array& handles) {
    iPolygonGroup* polygon = dynamic_cast<iPolygonGroup*>(object);
    if (!polygon)
        return false;
    // If the caller passes the polyline's own array, it already holds the answer; assigning a
    // vector from its own range is not allowed.
    if (&handles == polygon->getVerts())
        return true;
    handles.assign(polygon->getVerts()->begin(), polygon->getVerts()->end());
    return true;
}

void iPolygonGroupHandler::setHandle(iGeometricGroup* object, int index, const osg::Vec3f& position) {
    iPolygonGroup* polygon = dynamic_cast<iPolygonGroup*>(object);
    if (!polygon)
        return;
    osg::Vec3Array* vertices = polygon->getVerts();
    // The negative test comes first, before the cast to an unsigned type. With 4 vertices, index 4
    // throws, so this call cannot append a vertex.
    if (index < 0 || std::size_t(index) >= vertices->size())
        throw std::out_of_range("vertex " + std::to_string(index) + " of a polyline of " +
                                std::to_string(vertices->size()));
    (*vertices)[std::size_t(index)] = position;
}

// Later vertices move down by one: after deleting 1, the former handle 3 is handle 2. To remove
// several, go from the highest index to the lowest. There is no lower limit on the count; a
// polyline left with one vertex is simply not drawn.
void iPolygonGroupHandler::deleteHandle(iGeometricGroup* object, int index) {
    iPolygonGroup* polygon = dynamic_cast<iPolygonGroup*>(object);
    if (!polygon)
        return;
    osg::Vec3Array* vertices = polygon->getVerts();
    if (index < 0 || std::size_t(index) >= vertices->size())
        return;
    vertices->erase(vertices->begin() + index);
}

// ---- iPolygonGroupRenderer ----------------------------------------------------------------------

iPolygonGroupRenderer::iPolygonGroupRenderer() = default;

iPolygonGroupRenderer::iPolygonGroupRenderer(const iPolygonGroupRenderer& source, const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {}

iPolygonGroupRenderer::~iPolygonGroupRenderer() = default;

void iPolygonGroupRenderer::rebuildGeometry(iGeometricGroup* object) {
    iPolygonGroup* polygon = dynamic_cast<iPolygonGroup*>(object);
    if (!polygon)
        return;
    osg::ref_ptr<osg::Vec3Array> source = polygon->getVerts();
    if (source->size() < 2)
        return;
    // The drawing gets its own copy, so in-place edits stay invisible until the next rebuild.
    osg::ref_ptr<osg::Vec3Array> points = new osg::Vec3Array(source->begin(), source->end());
    // GL_LINE_LOOP adds the closing edge itself, so the first index is not repeated: a triangle
    // uses 0, 1, 2.
    osg::ref_ptr<osg::DrawElementsUInt> elements =
        new osg::DrawElementsUInt(polygon->get_closed() ? GL_LINE_LOOP : GL_LINE_STRIP);
    for (unsigned int i = 0; i < points->size(); ++i)
        elements->push_back(i);
    addChild(tobrek::makeLineGeode(polygon, points.get(), elements.get()));
}

bool iPolygonGroupRenderer::getGeometricEntities(std::vector<iEntityGroup>& groups) {
    iPolygonGroup* polygon = dynamic_cast<iPolygonGroup*>(getGeometryGroup());
    if (!polygon || polygon->getVerts()->size() < 2)
        return false;
    osg::ref_ptr<iPolygonEntity> entity = new iPolygonEntity;
    for (const osg::Vec3f& vertex : *polygon->getVerts())
        entity->pushVertex(vertex);
    // The entity is closed by its points alone: a closed triangle A, B, C is exported as A, B, C,
    // A.
    if (polygon->get_closed())
        entity->pushVertex(polygon->getVerts()->front());
    entity->setColor(polygon->getColor());
    iEntityGroup group;
    group.pushEntity(entity.get());
    groups.push_back(group);
    return true;
}
