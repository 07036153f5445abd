#pragma once
// Drawing entities: renderer-independent primitives (point, line, polyline, triangle, quad,
// polygon, circle, text, dimension) with their vertices, colour, placement matrix and
// visibility. Renderers describe what they draw as lists of entities (iEntityGroup), which
// line outputs (DXF, scene canvases) turn into their own primitives.
//
// Every entity is a registry object and an osg::Object, reference counted: hold it in an
// osg::ref_ptr. Points are transformed in the row-vector convention: p under the entity's
// matrix M and then under m is (p x M) x m.
//
// As an osg::Object every kind is an iGeometricEntity: cloneType, clone, className and
// libraryName are the base's, so clone() of any kind gives a plain iGeometricEntity with the
// base fields (type, vertices, colour, matrices, visibility). iEntityGroup::cloneEntity makes
// a copy of the same kind.
//
// Records (registry streams; layout in framework/scene/design.md, "Drawing entities"): the base part
// holds type, vertices, colour, matrix, inverse matrix and visibility; a circle adds its
// radius (not its segment count), a text its text, size and alignment, a dimension its text,
// size, offset and alignment; the other kinds add nothing.

#include "korrin_export.h"

#include "platform/kestrum/Kestrum.h"

#include <osg/Matrixd>
#include <osg/Object>
#include <osg/Vec3f>
#include <osg/Vec4f>

#include <cstdint>
#include <string>
#include <vector>

class KORRIN_EXPORT iGeometricEntity : public Kestrum, public osg::Object {
    KESTRUM_DECLARE(iGeometricEntity, Kestrum, 1)

public:
    // The kind of an entity, stored in its record.
    enum iGeometryRendererType : std::int32_t {
        GENERIC_ENTITY = 0,
        TRIANGLE_ENTITY = 1,
        QUAD_ENTITY = 2,
        POLYGON_ENTITY = 3,
        POINT_ENTITY = 4,
        LINE_ENTITY = 5,
        CIRCLE_ENTITY = 6,
        TEXT_ENTITY = 7,
        QUOTE_ENTITY = 8,
        POLYLINE_ENTITY = 9,
    };
    // Text alignment; entities store, copy and write it and give it no meaning of their own.
    enum iAlignment : std::int32_t {
        ALIGN_LEFT_BOTTOM = 0,
        ALIGN_CENTER_BOTTOM = 1,
        ALIGN_RIGHT_BOTTOM = 2,
        ALIGN_LEFT_CENTER = 3,
        ALIGN_CENTER_CENTER = 4,
        ALIGN_RIGHT_CENTER = 5,
        ALIGN_LEFT_TOP = 6,
        ALIGN_CENTER_TOP = 7,
        ALIGN_RIGHT_TOP = 8,
    };

    // A generic entity (type 0) without vertices.
    iGeometricEntity();
    iGeometricEntity(iGeometryRendererType type, const std::vector<osg::Vec3f>& vertices);
    // Copies every field; the registry part is a fresh one (a new unique id).
    iGeometricEntity(const iGeometricEntity& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // osg::Object: the same for every kind.
    osg::Object* cloneType() const override;
    osg::Object* clone(const osg::CopyOp& copyop) const override;
    bool isSameKindAs(const osg::Object* object) const override;
    const char* libraryName() const override { return "Korrin"; }
    const char* className() const override { return "iGeometricEntity"; }

    iGeometryRendererType getType() const { return _type; }
    std::vector<osg::Vec3f>& getVertices() { return _vertices; }
    const std::vector<osg::Vec3f>& getVertices() const { return _vertices; }
    void setVertices(const std::vector<osg::Vec3f>& vertices) { _vertices = vertices; }
    void pushVertex(const osg::Vec3f& vertex) { _vertices.push_back(vertex); }
    const osg::Vec4f& getColor() const { return _color; }
    void setColor(const osg::Vec4f& color) { _color = color; }
    bool getVisible() const { return _visible; }
    void setVisible(int visible) { _visible = visible != 0; }
    osg::Matrixd getMatrix() const { return _matrix; }
    osg::Matrixd getInverseMatrix() const { return _inverseMatrix; }
    // Sets the matrix and its inverse.
    void setMatrix(const osg::Matrixd& m);

    // Newell's normal of the vertices as a closed loop, normalised, then turned by the upper
    // 3x3 part of the matrix (not normalised again); (0,0,0) without vertices.
    virtual osg::Vec3f getNormal() const;
    // The axis-aligned box of the entity's points under its matrix and then m (float
    // arithmetic). Without vertices: false, min = max = (0,0,0).
    virtual bool getBounds(osg::Vec3f& min, osg::Vec3f& max, const osg::Matrixd& m) const;
    // Every vertex v becomes v x m; the matrix does not change.
    virtual void applyTransform(const osg::Matrixd& m);
    // The drawing's points under the matrix and then m (the vertices for most kinds).
    virtual std::vector<osg::Vec3f> getGeometry(const osg::Matrixd& m) const;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~iGeometricEntity() override;

    // Vertex i, or (0,0,0) when the entity has fewer vertices (a damaged record); and the
    // setter that grows the list as needed.
    osg::Vec3f vertexAt(std::size_t i) const;
    void setVertexAt(std::size_t i, const osg::Vec3f& p);
    // Box of some points in the entity's frame, under its matrix and then m.
    bool boxOf(std::initializer_list<osg::Vec3f> points, osg::Vec3f& min, osg::Vec3f& max,
               const osg::Matrixd& m) const;

    iGeometryRendererType _type;
    std::vector<osg::Vec3f> _vertices;
    osg::Vec4f _color{1.0f, 1.0f, 1.0f, 1.0f};
    osg::Matrixd _matrix;
    osg::Matrixd _inverseMatrix;
    bool _visible = true;
};

class KORRIN_EXPORT iTriangleEntity : public iGeometricEntity {
    KESTRUM_DECLARE(iTriangleEntity, iGeometricEntity, 1)

public:
    iTriangleEntity();
    explicit iTriangleEntity(const std::vector<osg::Vec3f>& vertices);
    iTriangleEntity(const iTriangleEntity& source);
    iTriangleEntity(iTriangleEntity&& source);

protected:
    ~iTriangleEntity() override;
};

class KORRIN_EXPORT iQuadEntity : public iGeometricEntity {
    KESTRUM_DECLARE(iQuadEntity, iGeometricEntity, 1)

public:
    iQuadEntity();
    explicit iQuadEntity(const std::vector<osg::Vec3f>& vertices);
    iQuadEntity(const iQuadEntity& source);
    iQuadEntity(iQuadEntity&& source);

protected:
    ~iQuadEntity() override;
};

class KORRIN_EXPORT iPolygonEntity : public iGeometricEntity {
    KESTRUM_DECLARE(iPolygonEntity, iGeometricEntity, 1)

public:
    iPolygonEntity();
    explicit iPolygonEntity(const std::vector<osg::Vec3f>& vertices);
    iPolygonEntity(const iPolygonEntity& source);
    iPolygonEntity(iPolygonEntity&& source);

protected:
    ~iPolygonEntity() override;
};

// An open polyline through its vertices. It can be created by name and is read back in a
// group, but iEntityGroup::cloneEntity does not copy it.
class KORRIN_EXPORT iPolyLineEntity : public iGeometricEntity {
    KESTRUM_DECLARE(iPolyLineEntity, iGeometricEntity, 1)

public:
    iPolyLineEntity();
    explicit iPolyLineEntity(const std::vector<osg::Vec3f>& vertices);
    iPolyLineEntity(const iPolyLineEntity& source);
    iPolyLineEntity(iPolyLineEntity&& source);

protected:
    ~iPolyLineEntity() override;
};

class KORRIN_EXPORT iPointEntity : public iGeometricEntity {
    KESTRUM_DECLARE(iPointEntity, iGeometricEntity, 1)

public:
    // At (0,0,0).
    iPointEntity();
    explicit iPointEntity(const osg::Vec3f& position);
    iPointEntity(const iPointEntity& source);
    iPointEntity(iPointEntity&& source);

    osg::Vec3f getPos() const { return vertexAt(0); }
    void setPos(const osg::Vec3f& p) { setVertexAt(0, p); }

protected:
    ~iPointEntity() override;
};

class KORRIN_EXPORT iLineEntity : public iGeometricEntity {
    KESTRUM_DECLARE(iLineEntity, iGeometricEntity, 1)

public:
    // From (0,0,0) to (0,0,0).
    iLineEntity();
    iLineEntity(const osg::Vec3f& p1, const osg::Vec3f& p2);
    iLineEntity(const iLineEntity& source);
    iLineEntity(iLineEntity&& source);

    osg::Vec3f getP1() const { return vertexAt(0); }
    osg::Vec3f getP2() const { return vertexAt(1); }
    void setP1(const osg::Vec3f& p) { setVertexAt(0, p); }
    void setP2(const osg::Vec3f& p) { setVertexAt(1, p); }

    // The box of its two points.
    bool getBounds(osg::Vec3f& min, osg::Vec3f& max, const osg::Matrixd& m) const override;

protected:
    ~iLineEntity() override;
};

// A circle around the entity's origin. Its centre is vertex 0 and also the translation of its
// matrix (setPos keeps the two together); the outline is built around the origin.
class KORRIN_EXPORT iCircleEntity : public iGeometricEntity {
    KESTRUM_DECLARE(iCircleEntity, iGeometricEntity, 1)

public:
    // Centre (0,0,0), radius 1, 8 segments.
    iCircleEntity();
    iCircleEntity(const osg::Vec3f& centre, double radius, int segments);
    iCircleEntity(const iCircleEntity& source);
    iCircleEntity(iCircleEntity&& source);

    osg::Vec3f getPos() const { return vertexAt(0); }
    // Vertex 0 and the matrix translation become p; the inverse matrix follows.
    void setPos(const osg::Vec3f& p);
    double getRadius() const { return _radius; }
    void setRadius(double radius) { _radius = radius; }
    // Segments of the outline over the full turn (not stored in the record).
    int getSegments() const { return _segments; }
    void setSegments(int segments) { _segments = segments; }

    // The box of centre -/+ (r, r, 0).
    bool getBounds(osg::Vec3f& min, osg::Vec3f& max, const osg::Matrixd& m) const override;
    // The closed outline of `segments` segments around the entity's origin (segments + 2
    // points); empty when the radius is not above 0 or there are fewer than 3 segments.
    std::vector<osg::Vec3f> getGeometry(const osg::Matrixd& m) const override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~iCircleEntity() override;

    std::int32_t _segments = 8;
    double _radius = 1.0;
};

class KORRIN_EXPORT iTextEntity : public iGeometricEntity {
    KESTRUM_DECLARE(iTextEntity, iGeometricEntity, 1)

public:
    // "" at (0,0,0), size 1, alignment 0.
    iTextEntity();
    iTextEntity(const std::string& text, const osg::Vec3f& position, double size, iAlignment alignment);
    iTextEntity(const iTextEntity& source);
    iTextEntity(iTextEntity&& source);

    osg::Vec3f getPos() const { return vertexAt(0); }
    void setPos(const osg::Vec3f& p) { setVertexAt(0, p); }
    const std::string& getText() const { return _text; }
    void setText(const std::string& text) { _text = text; }
    double getSize() const { return _size; }
    void setSize(double size) { _size = size; }
    iAlignment getAlignment() const { return _alignment; }
    void setAlignment(iAlignment alignment) { _alignment = alignment; }

    // The box of p and p + (bytes of the text x size, size, 0).
    bool getBounds(osg::Vec3f& min, osg::Vec3f& max, const osg::Matrixd& m) const override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~iTextEntity() override;

    std::string _text;
    double _size = 1.0;
    iAlignment _alignment = ALIGN_LEFT_BOTTOM;
};

// A dimension: the measured segment from the first to the second point, with a text.
class KORRIN_EXPORT iQuoteEntity : public iGeometricEntity {
    KESTRUM_DECLARE(iQuoteEntity, iGeometricEntity, 1)

public:
    // (0,0,0) to (0,0,0), size 1, offset 0.1, "", alignment 0.
    iQuoteEntity();
    iQuoteEntity(const osg::Vec3f& p1, const osg::Vec3f& p2, double size, double offset, const std::string& text,
                 iAlignment alignment);
    iQuoteEntity(const iQuoteEntity& source);
    iQuoteEntity(iQuoteEntity&& source);

    osg::Vec3f getP1() const { return vertexAt(0); }
    osg::Vec3f getP2() const { return vertexAt(1); }
    void setP1(const osg::Vec3f& p) { setVertexAt(0, p); }
    void setP2(const osg::Vec3f& p) { setVertexAt(1, p); }
    const std::string& getText() const { return _text; }
    void setText(const std::string& text) { _text = text; }
    double getSize() const { return _size; }
    void setSize(double size) { _size = size; }
    double getOffset() const { return _offset; }
    void setOffset(double offset) { _offset = offset; }
    iAlignment getAlignment() const { return _alignment; }
    void setAlignment(iAlignment alignment) { _alignment = alignment; }

    // The text, " - " when it is not empty, and the distance of the two points (default
    // stream formatting: 6 significant digits, a dot as decimal separator).
    std::string getFullText() const;

    // The box of (p1.x, p1.y - (offset + 0.05), p1.z) and (p2.x, p2.y + max(size + offset,
    // 0.05), p2.z).
    bool getBounds(osg::Vec3f& min, osg::Vec3f& max, const osg::Matrixd& m) const override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~iQuoteEntity() override;

    std::string _text;
    double _size = 1.0;
    double _offset = 0.1;
    iAlignment _alignment = ALIGN_LEFT_BOTTOM;
};
