/*
 * Stores shapes as a vertex list with a colour, a visibility flag and a local matrix kept beside
 * its inverse, and derives bounds, normals and points from them. For bounds and points, a vertex
 * passes first through the entity's own matrix and then through the one the caller hands in.
 * Lines, circles, texts and dimensions work out their own bounds, and the circle also its own
 * points. Each read takes the fields in the order its write puts them; circle, text and dimension
 * stream their own values without calling the base versions.
 */
#include "framework/scene/entities/iGeometricEntity.h"

#include "framework/scene/entities/iGeometricBuilder.h"

#include "framework/scene/document/iPropertyTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace {

constexpr double entityTwoPi = 2.0 * 3.14159265358979323846;

// Start values of a box that folds points in (9e9 held as a float: 8999999488).
constexpr float entityFarAway = 9e9f;

// The box starts inside out, so the first folded point replaces both corners: after (2,3,4) min
// and max are both (2,3,4). This works for coordinates between the two start values.
void startBox(osg::Vec3f& min, osg::Vec3f& max) {
    min.set(entityFarAway, entityFarAway, entityFarAway);
    max.set(-entityFarAway, -entityFarAway, -entityFarAway);
}

// The running value is the first argument of std::min and std::max, so a NaN coordinate, which
// compares false, leaves the box as it was.
void fold(osg::Vec3f& min, osg::Vec3f& max, const osg::Vec3f& p) {
    for (int k = 0; k < 3; ++k) {
        min[k] = std::min(min[k], p[k]);
        max[k] = std::max(max[k], p[k]);
    }
}

void writeVec3(iOutStream& out, const osg::Vec3f& v) {
    out.writeDouble(v.x());
    out.writeDouble(v.y());
    out.writeDouble(v.z());
}

void writeMatrix(iOutStream& out, const osg::Matrixd& m) {
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            out.writeDouble(m(row, col));
}

void readMatrix(iInStream& in, osg::Matrixd& m) {
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            m(row, col) = in.readDouble();
}

} // namespace

// --- iGeometricEntity -------------------------------------------------------------------------

iGeometricEntity::iGeometricEntity() : iGeometricEntity(GENERIC_ENTITY, {}) {}

iGeometricEntity::iGeometricEntity(iGeometryRendererType type, const std::vector<osg::Vec3f>& vertices)
    : _type(type), _vertices(vertices) {}

// copyop reaches only the osg::Object part. The vertices are copied by value even for a shallow
// copy, so the two entities never share a list, and the Kestrum base starts afresh.
iGeometricEntity::iGeometricEntity(const iGeometricEntity& source, const osg::CopyOp& copyop)
    : Kestrum(), osg::Object(source, copyop), _type(source._type), _vertices(source._vertices),
      _color(source._color), _matrix(source._matrix), _inverseMatrix(source._inverseMatrix),
      _visible(source._visible) {}

iGeometricEntity::~iGeometricEntity() = default;

osg::Object* iGeometricEntity::cloneType() const {
    return new iGeometricEntity();
}

osg::Object* iGeometricEntity::clone(const osg::CopyOp& copyop) const {
    return new iGeometricEntity(*this, copyop);
}

bool iGeometricEntity::isSameKindAs(const osg::Object* object) const {
    return dynamic_cast<const iGeometricEntity*>(object) != nullptr;
}

// The two matrices have to change together, so m must be invertible. Code that writes to _matrix
// directly has to renew the inverse itself, as iCircleEntity::setPos does.
void iGeometricEntity::setMatrix(const osg::Matrixd& m) {
    _matrix = m;
    _inverseMatrix = osg::Matrixd::inverse(m);
}

// An index past the end gives the origin, which a caller cannot tell from a vertex that really
// lies there.
osg::Vec3f iGeometricEntity::vertexAt(std::size_t i) const {
    return i < _vertices.size() ? _vertices[i] : osg::Vec3f();
}

// Grows the list when needed and fills the gap with origins: index 3 on a list of one vertex gives
// four, with 1 and 2 at (0,0,0).
void iGeometricEntity::setVertexAt(std::size_t i, const osg::Vec3f& p) {
    if (_vertices.size() <= i)
        _vertices.resize(i + 1);
    _vertices[i] = p;
}

// Covers just the points passed in, and returns true without looking at their number. Callers must
// pass at least one, or the box stays inside out; the overrides therefore check _vertices first.
bool iGeometricEntity::boxOf(std::initializer_list<osg::Vec3f> points, osg::Vec3f& min, osg::Vec3f& max,
                             const osg::Matrixd& m) const {
    startBox(min, max);
    for (const osg::Vec3f& p : points)
        fold(min, max, (p * _matrix) * m);
    return true;
}

osg::Vec3f iGeometricEntity::getNormal() const {
    const std::size_t n = _vertices.size();
    if (n == 0)
        return osg::Vec3f();
    // Newell's sum over all edges, the last one closing back to vertex 0. The triangle (0,0,0),
    // (2,0,0), (0,2,0) gives (0,0,4), twice its area, and then (0,0,1). One or two vertices, or
    // collinear ones, give a zero vector, and there is no separate sign of failure.
    double nx = 0.0, ny = 0.0, nz = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const osg::Vec3f& a = _vertices[i];
        const osg::Vec3f& b = _vertices[(i + 1) % n];
        nx += (double(a.z()) + b.z()) * (double(a.y()) - b.y());
        ny += (double(a.x()) + b.x()) * (double(a.z()) - b.z());
        nz += (double(a.x()) - b.x()) * (double(a.y()) + b.y());
    }
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length > 0.0) {
        nx /= length;
        ny /= length;
        nz /= length;
    }
    const osg::Vec3f normal(static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz));
    // Uses only the upper 3x3 part, so a translation has no effect. The result is not normalised
    // again: a matrix that scales by 2 returns a normal of length 2.
    return osg::Matrixd::transform3x3(normal, _matrix);
}

bool iGeometricEntity::getBounds(osg::Vec3f& min, osg::Vec3f& max, const osg::Matrixd& m) const {
    if (_vertices.empty()) {
        min.set(0.0f, 0.0f, 0.0f);
        max.set(0.0f, 0.0f, 0.0f);
        return false;
    }
    startBox(min, max);
    // The order of the two products matters. With _matrix moving by 1 along x and m scaling by 2,
    // the vertex (1,0,0) goes to (2,0,0) and then (4,0,0); the other way round it would end at
    // (3,0,0).
    for (const osg::Vec3f& v : _vertices)
        fold(min, max, (v * _matrix) * m);
    return true;
}

// Changes the stored vertices themselves and leaves _matrix alone, so getBounds and getGeometry
// still apply _matrix on top of the moved points.
void iGeometricEntity::applyTransform(const osg::Matrixd& m) {
    for (osg::Vec3f& v : _vertices)
        v = v * m;
}

std::vector<osg::Vec3f> iGeometricEntity::getGeometry(const osg::Matrixd& m) const {
    std::vector<osg::Vec3f> points;
    points.reserve(_vertices.size());
    for (const osg::Vec3f& v : _vertices)
        points.push_back((v * _matrix) * m);
    return points;
}

// read must follow this order exactly, and it ignores its version argument, so a field added here
// needs its counterpart at the same place there. The type goes out as a number, which ties stored
// records to the enum's present values.
void iGeometricEntity::write(iOutStream& out) {
    out.writeInt(_type);
    out.writeInt(static_cast<std::int32_t>(_vertices.size()));
    for (const osg::Vec3f& v : _vertices)
        writeVec3(out, v);
    for (int k = 0; k < 4; ++k)
        out.writeDouble(_color[k]);
    writeMatrix(out, _matrix);
    writeMatrix(out, _inverseMatrix);
    out.writeBool(_visible);
}

namespace {
// Tested before the cast because converting a double outside float's range is undefined behaviour.
// 1e38 passes; 1e39, infinity and NaN do not.
bool fitsAFloat(double d) {
    return std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max());
}
} // namespace

// Failure shows only in the stream's state, which the caller has to check. An early return leaves
// the entity partly changed: the type is already replaced and the vertex list holds what was read
// so far, while the matrices and visibility keep their old values. A count of zero or less gives
// an empty list, and reading goes on with the colour.
void iGeometricEntity::read(iInStream& in, int /*version*/) {
    _type = static_cast<iGeometryRendererType>(in.readInt());
    const std::int32_t count = in.readInt();
    _vertices.clear();
    if (count > 0) {
        // Three doubles a vertex: a count the stream cannot hold is a damaged record.
        if (!in.canHold(count, 3 * 8)) {
            in.setstate(std::ios::failbit);
            return;
        }
        for (std::int32_t i = 0; i < count && in; ++i) {
            const double x = in.readDouble();
            const double y = in.readDouble();
            const double z = in.readDouble();
            // Checked before the vertex is added, so one cut off halfway by the end of the data is
            // not kept.
            if (!in)
                break;
            // A coordinate no float holds is a damaged record.
            if (!fitsAFloat(x) || !fitsAFloat(y) || !fitsAFloat(z)) {
                in.setstate(std::ios::failbit);
                return;
            }
            _vertices.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        }
    }
    // A colour component that is not a number or infinite fails the read; the others are
    // clamped to 0 ... 1.
    osg::Vec4f color = _color;
    // Reads into the local copy, so a bad third component does not leave _color half replaced.
    for (int k = 0; k < 4; ++k)
        if (!readColorComponent(in, color[k]))
            return;
    _color = color;
    // Both matrices as stored: the inverse is not recomputed.
    readMatrix(in, _matrix);
    readMatrix(in, _inverseMatrix);
    _visible = in.readBool();
}

KESTRUM_REGISTER(iGeometricEntity)

// --- Kinds without fields of their own --------------------------------------------------------

#define KORRIN_VERTEX_LIST_ENTITY(Name, Type)                                                                \
    Name::Name() : iGeometricEntity(Type, {}) {}                                                             \
    Name::Name(const std::vector<osg::Vec3f>& vertices) : iGeometricEntity(Type, vertices) {}                \
    Name::Name(const Name& source) : iGeometricEntity(source) {}                                             \
    Name::Name(Name&& source) : iGeometricEntity(source) {}                                                  \
    Name::~Name() = default;                                                                                 \
    KESTRUM_REGISTER(Name)

KORRIN_VERTEX_LIST_ENTITY(iTriangleEntity, TRIANGLE_ENTITY)
KORRIN_VERTEX_LIST_ENTITY(iQuadEntity, QUAD_ENTITY)
KORRIN_VERTEX_LIST_ENTITY(iPolygonEntity, POLYGON_ENTITY)
KORRIN_VERTEX_LIST_ENTITY(iPolyLineEntity, POLYLINE_ENTITY)

#undef KORRIN_VERTEX_LIST_ENTITY

iPointEntity::iPointEntity() : iPointEntity(osg::Vec3f()) {}
iPointEntity::iPointEntity(const osg::Vec3f& position) : iGeometricEntity(POINT_ENTITY, {position}) {}
iPointEntity::iPointEntity(const iPointEntity& source) : iGeometricEntity(source) {}
// source is a named variable and so an lvalue: the base is copied, not moved, and the source keeps
// its vertex.
iPointEntity::iPointEntity(iPointEntity&& source) : iGeometricEntity(source) {}
iPointEntity::~iPointEntity() = default;
KESTRUM_REGISTER(iPointEntity)

// --- Line ------------------------------------------------------------------------------------

iLineEntity::iLineEntity() : iLineEntity(osg::Vec3f(), osg::Vec3f()) {}
iLineEntity::iLineEntity(const osg::Vec3f& p1, const osg::Vec3f& p2) : iGeometricEntity(LINE_ENTITY, {p1, p2}) {}
iLineEntity::iLineEntity(const iLineEntity& source) : iGeometricEntity(source) {}
iLineEntity::iLineEntity(iLineEntity&& source) : iGeometricEntity(source) {}
iLineEntity::~iLineEntity() = default;

bool iLineEntity::getBounds(osg::Vec3f& min, osg::Vec3f& max, const osg::Matrixd& m) const {
    if (_vertices.size() < 2) // a damaged record: the points it has
        return iGeometricEntity::getBounds(min, max, m);
    return boxOf({_vertices[0], _vertices[1]}, min, max, m);
}

KESTRUM_REGISTER(iLineEntity)

// --- Circle ----------------------------------------------------------------------------------

iCircleEntity::iCircleEntity() : iCircleEntity(osg::Vec3f(), 1.0, 8) {}

iCircleEntity::iCircleEntity(const osg::Vec3f& centre, double radius, int segments)
    : iGeometricEntity(CIRCLE_ENTITY, {centre}), _segments(segments), _radius(radius) {}

iCircleEntity::iCircleEntity(const iCircleEntity& source)
    : iGeometricEntity(source), _segments(source._segments), _radius(source._radius) {}

iCircleEntity::iCircleEntity(iCircleEntity&& source)
    : iGeometricEntity(source), _segments(source._segments), _radius(source._radius) {}

iCircleEntity::~iCircleEntity() = default;

// The position is held twice, as vertex 0 and as the matrix's translation, which the row-vector
// convention puts in row 3. Rotation and scale stay as they are, and the inverse is renewed to
// match.
void iCircleEntity::setPos(const osg::Vec3f& p) {
    setVertexAt(0, p);
    _matrix(3, 0) = p.x();
    _matrix(3, 1) = p.y();
    _matrix(3, 2) = p.z();
    _inverseMatrix = osg::Matrixd::inverse(_matrix);
}

bool iCircleEntity::getBounds(osg::Vec3f& min, osg::Vec3f& max, const osg::Matrixd& m) const {
    if (_vertices.empty())
        return iGeometricEntity::getBounds(min, max, m);
    const osg::Vec3f& c = _vertices[0];
    // The local box is a flat square round vertex 0, given by two opposite corners. With centre
    // (5,5,0), radius 2 and identity matrices it runs from (3,3,0) to (7,7,0).
    const float r = static_cast<float>(_radius);
    return boxOf({c + osg::Vec3f(-r, -r, 0.0f), c + osg::Vec3f(r, r, 0.0f)}, min, max, m);
}

std::vector<osg::Vec3f> iCircleEntity::getGeometry(const osg::Matrixd& m) const {
    std::vector<osg::Vec3f> points;
    osg::ref_ptr<osg::Vec2Array> arc = new osg::Vec2Array;
    // A radius of zero or less, or fewer than 3 segments, gives an empty list. With 8 segments the
    // list has ten points: nine along the full turn and the closing copy.
    if (!iGeometricBuilder::makeArc(arc.get(), _radius, _radius, 0.0, entityTwoPi, _segments))
        return points;
    // The arc lies around (r, r): shift it onto the entity's origin.
    const float r = static_cast<float>(_radius);
    points.reserve(arc->size());
    for (const osg::Vec2f& p : *arc)
        points.push_back((osg::Vec3f(p.x() - r, p.y() - r, 0.0f) * _matrix) * m);
    return points;
}

void iCircleEntity::write(iOutStream& out) {
    out.writeDouble(_radius);
}

void iCircleEntity::read(iInStream& in, int /*version*/) {
    _radius = in.readDouble();
}

KESTRUM_REGISTER(iCircleEntity)

// --- Text ------------------------------------------------------------------------------------

iTextEntity::iTextEntity() : iTextEntity(std::string(), osg::Vec3f(), 1.0, ALIGN_LEFT_BOTTOM) {}

iTextEntity::iTextEntity(const std::string& text, const osg::Vec3f& position, double size, iAlignment alignment)
    : iGeometricEntity(TEXT_ENTITY, {position}), _text(text), _size(size), _alignment(alignment) {}

iTextEntity::iTextEntity(const iTextEntity& source)
    : iGeometricEntity(source), _text(source._text), _size(source._size), _alignment(source._alignment) {}

// Only the text is really moved. The base part is copied, so the source keeps its vertices and
// matrices but must not be relied on for its text.
iTextEntity::iTextEntity(iTextEntity&& source)
    : iGeometricEntity(source), _text(std::move(source._text)), _size(source._size),
      _alignment(source._alignment) {}

iTextEntity::~iTextEntity() = default;

bool iTextEntity::getBounds(osg::Vec3f& min, osg::Vec3f& max, const osg::Matrixd& m) const {
    if (_vertices.empty())
        return iGeometricEntity::getBounds(min, max, m);
    const osg::Vec3f& p = _vertices[0];
    const float size = static_cast<float>(_size);
    // An estimate that takes each character as `size` wide: "abc" with size 2 at (1,1,0) reaches
    // to (7,3,0) under identity matrices. std::string counts bytes, so a character of several
    // UTF-8 bytes counts more than once.
    const float width = static_cast<float>(_text.size()) * size;
    return boxOf({p, p + osg::Vec3f(width, size, 0.0f)}, min, max, m);
}

void iTextEntity::write(iOutStream& out) {
    out.writeString(_text);
    out.writeDouble(_size);
    out.writeInt(_alignment);
}

void iTextEntity::read(iInStream& in, int /*version*/) {
    _text = in.readString();
    _size = in.readDouble();
    _alignment = static_cast<iAlignment>(in.readInt());
}

KESTRUM_REGISTER(iTextEntity)

// --- Dimension -------------------------------------------------------------------------------

iQuoteEntity::iQuoteEntity() : iQuoteEntity(osg::Vec3f(), osg::Vec3f(), 1.0, 0.1, std::string(), ALIGN_LEFT_BOTTOM) {}

iQuoteEntity::iQuoteEntity(const osg::Vec3f& p1, const osg::Vec3f& p2, double size, double offset,
                           const std::string& text, iAlignment alignment)
    : iGeometricEntity(QUOTE_ENTITY, {p1, p2}), _text(text), _size(size), _offset(offset), _alignment(alignment) {}

iQuoteEntity::iQuoteEntity(const iQuoteEntity& source)
    : iGeometricEntity(source), _text(source._text), _size(source._size), _offset(source._offset),
      _alignment(source._alignment) {}

iQuoteEntity::iQuoteEntity(iQuoteEntity&& source)
    : iGeometricEntity(source), _text(std::move(source._text)), _size(source._size), _offset(source._offset),
      _alignment(source._alignment) {}

iQuoteEntity::~iQuoteEntity() = default;

std::string iQuoteEntity::getFullText() const {
    std::ostringstream os;
    // The classic locale keeps the point as decimal sign and leaves out digit grouping, whatever
    // locale the program has set globally.
    os.imbue(std::locale::classic());
    os << _text;
    if (!_text.empty())
        os << " - ";
    const float distance = (getP2() - getP1()).length();
    // Written with the stream's default six significant digits: a distance of 1234.567 appears as
    // 1234.57. With the text "Width" and a distance of 2.5 the result is "Width - 2.5"; without a
    // text it is "2.5".
    os << distance;
    return os.str();
}

bool iQuoteEntity::getBounds(osg::Vec3f& min, osg::Vec3f& max, const osg::Matrixd& m) const {
    if (_vertices.size() < 2)
        return iGeometricEntity::getBounds(min, max, m);
    const osg::Vec3f& p1 = _vertices[0];
    const osg::Vec3f& p2 = _vertices[1];
    // For size 1, offset 0.1, p1 (0,0,0) and p2 (4,0,0) under identity matrices, the box runs from
    // (0,-0.15,0) to (4,1.1,0). The lower bound of 0.05 on `above` keeps some height over p2 when
    // size and offset are tiny or negative.
    const float below = static_cast<float>(_offset + 0.05);
    const float above = static_cast<float>(std::max(_size + _offset, 0.05));
    return boxOf({osg::Vec3f(p1.x(), p1.y() - below, p1.z()), osg::Vec3f(p2.x(), p2.y() + above, p2.z())}, min, max,
                 m);
}

void iQuoteEntity::write(iOutStream& out) {
    out.writeString(_text);
    // Size and offset are both doubles, so swapping them here but not in read would raise no error
    // and just exchange the two values.
    out.writeDouble(_size);
    out.writeDouble(_offset);
    out.writeInt(_alignment);
}

void iQuoteEntity::read(iInStream& in, int /*version*/) {
    _text = in.readString();
    _size = in.readDouble();
    _offset = in.readDouble();
    _alignment = static_cast<iAlignment>(in.readInt());
}

KESTRUM_REGISTER(iQuoteEntity)
