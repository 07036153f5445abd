/*
 * Stores a straight segment as two end points in the object's local frame and passes them on
 * unchanged: as two handles, as one GL_LINES pair for drawing, and as one line entity. Handles and
 * stream both write through the property setters, while the renderer reads the current points each
 * time it is asked. The callback at the end answers the property editor for the same two
 * properties.
 */
#include "framework/cadsupport/tobrek/iLineGroup.h"

#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricEntity.h"

#include <osg/Geode>
#include <osg/Geometry>

// ---- iLineGroup ---------------------------------------------------------------------------------

iLineGroup::iLineGroup() {
    registerProperties();
    // Sets the members directly, so no change signal is sent during construction.
    m_p1.set(0, 0, 0);
    m_p2.set(0, 0, 0);
    setColor(osg::Vec4f(0.f, 0.1f, 0.1f, 1.f));
}

iLineGroup::iLineGroup(const iLineGroup& source, const osg::CopyOp& copyop)
    : iPrimitiveGroup(source, copyop) {
    registerProperties();
    // The points go through the setters, unlike in the default constructor.
    if (&source != this) {
        set_p1(source.get_p1());
        set_p2(source.get_p2());
    }
}

iLineGroup::~iLineGroup() = default;

void iLineGroup::registerProperties() {
    // Every constructor calls this function; registerPropertiesOnce() is what keeps the later
    // calls from registering the pair again.
    staticClass()->registerPropertiesOnce([] {
        iClass* cls = staticClass();
        // osg::Vec3 is OSG's alias of Vec3f, so the type name agrees with the accessors.
        __register_property__(cls, "osg::Vec3", "p1", "Geometry", &iLineGroup::get_p1, &iLineGroup::set_p1);
        __register_property__(cls, "osg::Vec3", "p2", "Geometry", &iLineGroup::get_p2, &iLineGroup::set_p2);
    });
}

void iLineGroup::read(iInStream& in, int) {
    // All six numbers are read before either point is set. A line from (1, 2, 3) to (4, 5, 6) is
    // stored as 1 2 3 4 5 6; write() must keep this order.
    double v[6];
    for (double& value : v)
        value = in.readDouble();
    set_p1(osg::Vec3f(float(v[0]), float(v[1]), float(v[2])));
    set_p2(osg::Vec3f(float(v[3]), float(v[4]), float(v[5])));
}

void iLineGroup::write(iOutStream& out) {
    for (const osg::Vec3f& p : {m_p1, m_p2})
        for (int i = 0; i < 3; ++i)
            out.writeDouble(double(p[i]));
}

// ---- iLineGroupHandler --------------------------------------------------------------------------

iLineGroupHandler::iLineGroupHandler() = default;

iLineGroupHandler::iLineGroupHandler(const iLineGroupHandler& source, const osg::CopyOp& copyop)
    : iGeometryHandler(source, copyop) {}

iLineGroupHandler::~iLineGroupHandler() = default;

bool iLineGroupHandler::getHandles(iGeometricGroup* object, osg::Vec3Array& handles) {
    iLineGroup* line = dynamic_cast<iLineGroup*>(object);
    if (!line)
        return false;
    handles.resize(2, osg::Vec3f(0, 0, 0));
    // Index 0 is p1 and index 1 is p2, the numbering setHandle() expects back.
    handles[0] = line->get_p1();
    handles[1] = line->get_p2();
    return true;
}

void iLineGroupHandler::setHandle(iGeometricGroup* object, int index, const osg::Vec3f& position) {
    iLineGroup* line = dynamic_cast<iLineGroup*>(object);
    if (!line)
        return;
    // The position is taken whole, with no constraint to a plane or axis; an index other than 0 or
    // 1 is ignored.
    if (index == 0)
        line->set_p1(position);
    else if (index == 1)
        line->set_p2(position);
}

bool iLineGroupHandler::canDeleteHandle(iGeometricGroup*, int) {
    // A line cannot exist with fewer than its two ends.
    return false;
}

// ---- iLineGroupRenderer -------------------------------------------------------------------------

iLineGroupRenderer::iLineGroupRenderer() = default;

iLineGroupRenderer::iLineGroupRenderer(const iLineGroupRenderer& source, const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {}

iLineGroupRenderer::~iLineGroupRenderer() = default;

void iLineGroupRenderer::rebuildGeometry(iGeometricGroup* object) {
    iLineGroup* line = dynamic_cast<iLineGroup*>(object);
    if (!line)
        return;
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    // Coinciding ends are not filtered out: they still give a segment, of length 0, and likewise
    // an entity in getGeometricEntities().
    vertices->push_back(line->get_p1());
    vertices->push_back(line->get_p2());
    geometry->setVertexArray(vertices.get());
    osg::ref_ptr<osg::DrawElementsUInt> segment = new osg::DrawElementsUInt(GL_LINES);
    segment->push_back(0);
    segment->push_back(1);
    geometry->addPrimitiveSet(segment.get());
    geometry->setColorArray(line->getSharedColorArray(), osg::Array::BIND_OVERALL);
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    addChild(geode.get());
}

bool iLineGroupRenderer::getGeometricEntities(std::vector<iEntityGroup>& groups) {
    iLineGroup* line = dynamic_cast<iLineGroup*>(getGeometryGroup());
    if (!line)
        return false;
    osg::ref_ptr<iLineEntity> entity = new iLineEntity(line->get_p1(), line->get_p2());
    entity->setColor(line->getColor());
    iEntityGroup group;
    group.pushEntity(entity.get());
    groups.push_back(group);
    return true;
}

// ---- iPropertyEditorLineGCb ---------------------------------------------------------------------

iPropertyEditorLineGCb::iPropertyEditorLineGCb() = default;

iPropertyEditorLineGCb::~iPropertyEditorLineGCb() = default;

unsigned int iPropertyEditorLineGCb::getState(const iClass*, const iProperty* property,
                                              const std::vector<Kestrum*>&) const {
    // The answer depends on the property alone; the class and the selected objects play no part,
    // so it is the same for one line or several.
    return (iIsProperty(property, "p1") || iIsProperty(property, "p2")) ? 1u : 0u;
}
