/*
 * Combines three arrows and three squares into one manipulator whose visible parts depend on how
 * the first target may move. The constructors make the parts and hand them to the base class
 * through adopt; buildGeometry then lets each part draw or clear itself. Only drawing is
 * overridden here: a drag begins in the execute of the part that was pressed.
 */
#include "framework/cadsupport/gantor/iTranslate3DManipulator.h"

#include "framework/cadsupport/gantor/iTranslate1DManipulator.h"
#include "framework/cadsupport/gantor/iTranslate2DManipulator.h"
#include "framework/scene/document/iDegreeOfFreedom.h"
#include "framework/scene/document/iTransformGroup.h"

KESTRUM_REGISTER(iTranslate3DManipulator)

namespace {

osg::ref_ptr<iTranslate1DManipulator> arrow(const osg::Vec3f& axis, const osg::Vec4f& color) {
    osg::ref_ptr<iTranslate1DManipulator> m = new iTranslate1DManipulator;
    m->setAxis(axis);
    m->setAxisColor(color);
    return m;
}

// The parameters come in the order right, up, normal. The square is drawn over right and normal,
// so up is the direction the drag leaves unchanged.
osg::ref_ptr<iTranslate2DManipulator> square(const osg::Vec3f& right, const osg::Vec3f& up,
                                             const osg::Vec3f& normal) {
    osg::ref_ptr<iTranslate2DManipulator> m = new iTranslate2DManipulator;
    m->setPlaneCoordSys(iCoordinateSystem(osg::Vec3f(0, 0, 0), right, up, normal));
    return m;
}

} // namespace

iTranslate3DManipulator::iTranslate3DManipulator() {
    _axes = {arrow({1, 0, 0}, {1, 0, 0, 1}), arrow({0, 1, 0}, {0, 1, 0, 1}), arrow({0, 0, 1}, {0, 0, 1, 1})};
    // XY, YZ and XZ: each square spans its right and normal directions and moves the targets in
    // the plane perpendicular to its up direction.
    _planes = {square({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), square({0, 1, 0}, {1, 0, 0}, {0, 0, 1}),
               square({1, 0, 0}, {0, 1, 0}, {0, 0, 1})};
    adopt();
}

// The parts are made anew whatever copyop says, so that changing an axis or plane of the copy
// leaves the source alone. adopt must wait until both arrays are filled.
iTranslate3DManipulator::iTranslate3DManipulator(const iTranslate3DManipulator& source,
                                                 const osg::CopyOp& copyop)
    : iBaseManipulator(source, copyop) {
    for (std::size_t i = 0; i < _axes.size(); ++i)
        _axes[i] = new iTranslate1DManipulator(*source._axes[i], copyop);
    for (std::size_t i = 0; i < _planes.size(); ++i)
        _planes[i] = new iTranslate2DManipulator(*source._planes[i], copyop);
    adopt();
}

// Defined here because the header only declares the part classes, and releasing the references
// needs their full types.
iTranslate3DManipulator::~iTranslate3DManipulator() = default;

// The order fixes the child indices: arrows at 0 to 2, squares at 3 to 5.
void iTranslate3DManipulator::adopt() {
    for (const auto& m : _axes)
        addManipulator(m.get());
    for (const auto& m : _planes)
        addManipulator(m.get());
}

void iTranslate3DManipulator::buildGeometry() {
    const TargetList* targets = getTargets();
    if (!targets || targets->empty())
        return;
    // The first target decides for the whole selection; the others are not asked.
    auto* first = dynamic_cast<iTransformGroup*>(targets->front().get());
    if (!first)
        return;
    constexpr unsigned int X = iDegreeOfFreedom::TranslateX;
    constexpr unsigned int Y = iDegreeOfFreedom::TranslateY;
    constexpr unsigned int Z = iDegreeOfFreedom::TranslateZ;
    const bool x = first->testDOF(X);
    const bool y = first->testDOF(Y);
    const bool z = first->testDOF(Z);
    const bool axes[] = {x, y, z};
    // Same order as _planes: XY, YZ, XZ. With X and Y free, axes is {true, true, false} and planes
    // is {true, false, false}.
    const bool planes[] = {x && y, y && z, z && x};
    // Parts that are not allowed are cleared rather than skipped, so that arrows and squares drawn
    // for an earlier target disappear.
    for (std::size_t i = 0; i < _axes.size(); ++i)
        axes[i] ? _axes[i]->buildGeometry() : _axes[i]->clearGeometry();
    for (std::size_t i = 0; i < _planes.size(); ++i)
        planes[i] ? _planes[i]->buildGeometry() : _planes[i]->clearGeometry();
}
