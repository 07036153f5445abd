#pragma once
// A list of drawing entities that a renderer hands out (by value, in a
// std::vector<iEntityGroup>), with a visible flag. The group holds one reference to each
// entity; copies of a group share the same entity objects.
//
// The record: the entity count; per entity its class name and its registry object record
// (Kestrum::writeObject); then the visible flag. Reading appends to the present entities.
// An entry whose class this program cannot create as a drawing entity is stepped over whole,
// by the lengths its object record carries, so the entries behind it still read correctly.

#include "korrin_export.h"

#include "framework/scene/entities/iGeometricEntity.h"

#include <osg/ref_ptr>

#include <vector>

class KORRIN_EXPORT iEntityGroup : public Kestrum {
    KESTRUM_DECLARE(iEntityGroup, Kestrum, 1)

public:
    iEntityGroup();
    iEntityGroup(const iEntityGroup& other);
    iEntityGroup& operator=(const iEntityGroup& other);
    ~iEntityGroup() override;

    // Appends the entity and takes a reference to it (a null entity is not added).
    void pushEntity(iGeometricEntity* entity);
    // Releases every entity.
    void clear();
    const std::vector<osg::ref_ptr<iGeometricEntity>>& getEntities() const { return _entities; }
    std::size_t getSize() const { return _entities.size(); }
    bool getVisible() const { return _visible; }
    void setVisible(int visible) { _visible = visible != 0; }

    // The box around the boxes of the entities that have one, under m. An empty group gives
    // false with min = max = (0,0,0); otherwise true, with min (9e9, 9e9, 9e9) and max
    // (-9e9, -9e9, -9e9) (as floats) when no entity has a box.
    bool getBounds(osg::Vec3f& min, osg::Vec3f& max, const osg::Matrixd& m) const;

    // A new entity of the source's kind (types 1 to 8; null for any other type, polylines
    // included) over the source's points transformed by m, with the source's matrix and
    // colour; it is visible. A circle gets 8 segments. Kind fields that the source does not
    // carry (a plain entity of that type) take the kind's defaults. The caller owns the copy.
    static iGeometricEntity* cloneEntity(iGeometricEntity* source, const osg::Matrixd& m);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

private:
    bool _visible = true;
    std::vector<osg::ref_ptr<iGeometricEntity>> _entities;
};
