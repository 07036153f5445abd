/*
 * Keeps a reference-counted list of drawing entities with a visible flag, and can measure, save
 * and load it. Saving and loading rely on the object registry: write puts a class name before each
 * record, and read uses that name to create the entity that the record then fills. cloneEntity
 * stands apart from the list and builds a single transformed copy of an entity.
 */
#include "framework/scene/entities/iEntityGroup.h"

#include <algorithm>

namespace {

constexpr float farAway = 9e9f;

// The least bytes one group entry takes: its class name (an empty string: 4 bytes) and an
// object record header (class name, unique id, name, part count: 16 bytes).
constexpr std::int64_t minimumEntrySize = 20;

// A missing point reads as the origin, so cloning an entity with too few vertices does not index
// past the end of its list.
osg::Vec3f vertexOf(const iGeometricEntity& e, std::size_t i) {
    const std::vector<osg::Vec3f>& v = e.getVertices();
    return i < v.size() ? v[i] : osg::Vec3f();
}

} // namespace

iEntityGroup::iEntityGroup() = default;

iEntityGroup::iEntityGroup(const iEntityGroup& other)
    : Kestrum(other), _visible(other._visible), _entities(other._entities) {}

iEntityGroup& iEntityGroup::operator=(const iEntityGroup& other) {
    if (this != &other) {
        Kestrum::operator=(other);
        _visible = other._visible;
        _entities = other._entities;
    }
    return *this;
}

iEntityGroup::~iEntityGroup() {
    clear();
}

void iEntityGroup::pushEntity(iGeometricEntity* entity) {
    if (entity)
        _entities.emplace_back(entity);
}

void iEntityGroup::clear() {
    _entities.clear();
}

bool iEntityGroup::getBounds(osg::Vec3f& min, osg::Vec3f& max, const osg::Matrixd& m) const {
    if (_entities.empty()) {
        min.set(0.0f, 0.0f, 0.0f);
        max.set(0.0f, 0.0f, 0.0f);
        return false;
    }
    min.set(farAway, farAway, farAway);
    max.set(-farAway, -farAway, -farAway);
    for (const osg::ref_ptr<iGeometricEntity>& entity : _entities) {
        osg::Vec3f lo, hi;
        // Both corners start at (0, 0, 0), so using them after a false return would stretch the
        // group's box to the origin.
        if (!entity->getBounds(lo, hi, m))
            continue;
        for (int k = 0; k < 3; ++k) {
            min[k] = std::min(min[k], lo[k]);
            max[k] = std::max(max[k], hi[k]);
        }
    }
    return true;
}

// The type code picks the class to create, while the extra fields come through a dynamic_cast,
// because an entity can report a kind without being of that class. The points are copied first and
// then transformed in the copy, so the source stays unchanged.
iGeometricEntity* iEntityGroup::cloneEntity(iGeometricEntity* source, const osg::Matrixd& m) {
    if (!source)
        return nullptr;
    osg::ref_ptr<iGeometricEntity> copy;
    switch (source->getType()) {
    case iGeometricEntity::TRIANGLE_ENTITY:
        copy = new iTriangleEntity(source->getVertices());
        break;
    case iGeometricEntity::QUAD_ENTITY:
        copy = new iQuadEntity(source->getVertices());
        break;
    case iGeometricEntity::POLYGON_ENTITY:
        copy = new iPolygonEntity(source->getVertices());
        break;
    case iGeometricEntity::POINT_ENTITY:
        copy = new iPointEntity(vertexOf(*source, 0));
        break;
    case iGeometricEntity::LINE_ENTITY:
        copy = new iLineEntity(vertexOf(*source, 0), vertexOf(*source, 1));
        break;
    case iGeometricEntity::CIRCLE_ENTITY: {
        const iCircleEntity* circle = dynamic_cast<const iCircleEntity*>(source);
        copy = new iCircleEntity(vertexOf(*source, 0), circle ? circle->getRadius() : 1.0, 8);
        break;
    }
    case iGeometricEntity::TEXT_ENTITY: {
        const iTextEntity* text = dynamic_cast<const iTextEntity*>(source);
        copy = text ? new iTextEntity(text->getText(), vertexOf(*source, 0), text->getSize(), text->getAlignment())
                    : new iTextEntity(std::string(), vertexOf(*source, 0), 1.0, iGeometricEntity::ALIGN_LEFT_BOTTOM);
        break;
    }
    case iGeometricEntity::QUOTE_ENTITY: {
        const iQuoteEntity* quote = dynamic_cast<const iQuoteEntity*>(source);
        copy = quote ? new iQuoteEntity(vertexOf(*source, 0), vertexOf(*source, 1), quote->getSize(),
                                        quote->getOffset(), quote->getText(), quote->getAlignment())
                     : new iQuoteEntity(vertexOf(*source, 0), vertexOf(*source, 1), 1.0, 0.1, std::string(),
                                        iGeometricEntity::ALIGN_LEFT_BOTTOM);
        break;
    }
    default: // generic entities, polylines and unknown types
        return nullptr;
    }
    copy->applyTransform(m);
    // The source's matrix is assigned after the points are transformed, so m goes into the points
    // and the copy ends up with exactly the source's matrix.
    copy->setMatrix(source->getMatrix());
    copy->setColor(source->getColor());
    // release gives up the reference without deleting, so the entity leaves with a count of zero;
    // the caller should put it into a ref_ptr, for instance through pushEntity.
    return copy.release();
}

void iEntityGroup::write(iOutStream& out) {
    out.writeInt(static_cast<std::int32_t>(_entities.size()));
    for (const osg::ref_ptr<iGeometricEntity>& entity : _entities) {
        // The name has to precede the record because read must create the object before readObject
        // can fill it. The order here and in read must stay the same.
        out.writeString(entity->getClassName());
        Kestrum::writeObject(entity.get(), out);
    }
    out.writeBool(_visible);
}

void iEntityGroup::read(iInStream& in, int /*version*/) {
    const std::int32_t count = in.readInt();
    // Checks the count against the stream before the loop, so a damaged count does not start a
    // long run of reads; 1000 entries, for example, are checked at 20 bytes each. A negative count
    // skips the loop and goes straight on to the flag.
    if (count > 0 && !in.canHold(count, minimumEntrySize)) {
        in.setstate(std::ios::failbit);
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string className = in.readString();
        // A failed stream ends the reading; entities read so far stay in the list and the visible
        // flag keeps its former value.
        if (!in)
            return;
        // Only drawing entities are created from a file; anything else is stepped over.
        osg::ref_ptr<iGeometricEntity> entity =
            Kestrum::isClassOf(className, iGeometricEntity::staticClassName())
                ? Kestrum::create<iGeometricEntity>(className)
                : osg::ref_ptr<iGeometricEntity>();
        if (entity) {
            Kestrum::readObject(entity.get(), in);
            _entities.push_back(entity);
        } else {
            // An unknown class: the registry reads the record into a bare registry object,
            // which takes no class part and skips each one by its stored length.
            Kestrum placeholder;
            Kestrum::readObject(&placeholder, in);
        }
    }
    // The flag follows the last record, so it is only found if each entry, known or not, has been
    // consumed to its exact end.
    _visible = in.readBool();
}

KESTRUM_REGISTER(iEntityGroup)
