#pragma once
// The polyline primitive: an ordered list of vertices in the object's own frame, drawn as an
// open chain or, with "closed", as a closed outline. The polyline and curve tools store the
// vertices relative to the first one, in the frame of the first edge and the points' normal.
//
// - iPolygonGroup: the document object; the vertices have no property and no signal: whoever
//   changes them (setVerts does it itself) asks for the rebuild. Record: closed (bool), the
//   vertex count n (int), then x, y, z of every vertex as doubles (floats widened). A count
//   below 1 leaves the list as it was; a count the rest of the stream cannot hold (24 bytes a
//   vertex) is a read failure of the object, before anything is allocated.
// - iPolygonGroupHandler: handle i is vertex i; every handle can be deleted. Also the handler
//   of the curve, whose vertices are its control points.
// - iPolygonGroupRenderer: GL_LINE_LOOP (closed) or GL_LINE_STRIP over the vertices, drawn as
//   lines front and back; nothing below two vertices. As entities one iPolygonEntity, the first
//   vertex repeated at the end when closed.

#include "framework/cadsupport/tobrek/iPrimitiveGroup.h"
#include "framework/scene/entities/iGeometryHandler.h"
#include "framework/scene/entities/iGeometryRenderer.h"

#include <osg/Array>
#include <osg/ref_ptr>

class TOBREK_EXPORT iPolygonGroup : public iPrimitiveGroup {
    TOBREK_CLASS(iPolygonGroup, iPrimitiveGroup, 1)
    KESTRUM_PROPERTY(bool, closed)

public:
    // No vertex, closed, colour (0, 0.1, 0.1, 1).
    iPolygonGroup();
    // A deep copy of the vertices and the closed flag.
    iPolygonGroup(const iPolygonGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The object's own vertices, to read or to change in place (then call updateGeometry).
    osg::Vec3Array* getVerts() { return _vertices.get(); }
    const osg::Vec3Array* getVerts() const { return _vertices.get(); }
    // Replaces the vertices by a copy of `vertices`, then rebuilds.
    void setVerts(const osg::Vec3Array& vertices);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

    // Rebuilds the drawing (every value of closed is valid).
    void slotclosedChanged(Kestrum* sender, bool value);

protected:
    ~iPolygonGroup() override;

private:
    static void registerProperties();

    osg::ref_ptr<osg::Vec3Array> _vertices;
};

class TOBREK_EXPORT iPolygonGroupHandler : public iGeometryHandler {
    TOBREK_CLASS(iPolygonGroupHandler, iGeometryHandler, 1)

public:
    iPolygonGroupHandler();
    iPolygonGroupHandler(const iPolygonGroupHandler& source,
                         const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // A copy of the vertex list; false and the array untouched for an object that is no polyline.
    bool getHandles(iGeometricGroup* object, osg::Vec3Array& handles) override;
    // Stores the position as vertex `index`; std::out_of_range, nothing changed, for an index
    // outside the list.
    void setHandle(iGeometricGroup* object, int index, const osg::Vec3f& position) override;
    // Removes vertex `index`; an index outside the list changes nothing.
    void deleteHandle(iGeometricGroup* object, int index) override;

protected:
    ~iPolygonGroupHandler() override;
};

class TOBREK_EXPORT iPolygonGroupRenderer : public iGeometryRenderer {
    TOBREK_CLASS(iPolygonGroupRenderer, iGeometryRenderer, 1)

public:
    iPolygonGroupRenderer();
    iPolygonGroupRenderer(const iPolygonGroupRenderer& source,
                          const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    bool getGeometricEntities(std::vector<iEntityGroup>& groups) override;

protected:
    ~iPolygonGroupRenderer() override;
    void rebuildGeometry(iGeometricGroup* object) override;
};

namespace tobrek {
// One geode holding one geometry over `points` with the elements 0..n-1 in `mode`, the normal
// (0, 0, 1) and the object's shared colour, drawn as lines front and back (override).
osg::Geode* makeLineGeode(iGeometricGroup* object, osg::Vec3Array* points, osg::PrimitiveSet* elements);
} // namespace tobrek
