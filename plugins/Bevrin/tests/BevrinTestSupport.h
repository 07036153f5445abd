#pragma once
// Fixtures of the anchors plug-in's tests: walls that offer the two properties the anchor
// renderers read by name (and one that offers them with other types), and renderers with their
// rebuild in reach.

#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "family/model/tests/FerrowFixtures.h"

#include <vector>

namespace bevrin_test {

// A wall of piles as far as the anchors see it: "pilesdistance" (double) and "numpiles" (int).
class tPileRowWall : public ferrow_test::tTestWall {
    KORRIN_CLASS(tPileRowWall, tTestWall, 1)
    KESTRUM_PROPERTY(double, pilesdistance)
    KESTRUM_PROPERTY(int, numpiles)

public:
    tPileRowWall() { registerProperties(); }
    tPileRowWall(const tPileRowWall& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : tTestWall(source, copyop) {
        registerProperties();
    }

protected:
    ~tPileRowWall() override = default;

private:
    static void registerProperties() {
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "double", "pilesdistance", "Geometry", &tPileRowWall::get_pilesdistance,
                                  &tPileRowWall::set_pilesdistance);
            __register_property__(staticClass(), "int", "numpiles", "Geometry", &tPileRowWall::get_numpiles,
                                  &tPileRowWall::set_numpiles);
        });
    }
};

// A wall whose "numpiles" is a double.
class tOddWall : public ferrow_test::tTestWall {
    KORRIN_CLASS(tOddWall, tTestWall, 1)
    KESTRUM_PROPERTY(double, pilesdistance)
    KESTRUM_PROPERTY(double, numpiles)

public:
    tOddWall() { registerProperties(); }
    tOddWall(const tOddWall& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : tTestWall(source, copyop) {
        registerProperties();
    }

protected:
    ~tOddWall() override = default;

private:
    static void registerProperties() {
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "double", "pilesdistance", "Geometry", &tOddWall::get_pilesdistance,
                                  &tOddWall::set_pilesdistance);
            __register_property__(staticClass(), "double", "numpiles", "Geometry", &tOddWall::get_numpiles,
                                  &tOddWall::set_numpiles);
        });
    }
};

// A renderer with its rebuild in reach.
template <class R> class tOpen : public R {
public:
    void rebuild(iGeometricGroup* object) { R::rebuildGeometry(object); }
};

// The renderers an object holds in its renderer container, in order.
inline std::vector<iGeometryRenderer*> renderersOf(osg::Group* object) {
    std::vector<iGeometryRenderer*> out;
    for (unsigned int i = 0; i < object->getNumChildren(); ++i)
        if (osg::Group* container = object->getChild(i)->asGroup())
            for (unsigned int j = 0; j < container->getNumChildren(); ++j)
                if (auto* renderer = dynamic_cast<iGeometryRenderer*>(container->getChild(j)))
                    out.push_back(renderer);
    return out;
}

} // namespace bevrin_test
