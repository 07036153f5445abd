#pragma once
// The combined manipulator of Gantor (see iTranslate1DManipulator.h for the three).
#include "framework/cadsupport/gantor/iGantorClass.h"
#include "framework/scene/interaction/iBaseManipulator.h"

#include "gantor_export.h"

#include <osg/ref_ptr>

#include <array>

class iTranslate1DManipulator;
class iTranslate2DManipulator;

class GANTOR_EXPORT iTranslate3DManipulator : public iBaseManipulator {
    GANTOR_CLASS(iTranslate3DManipulator, iBaseManipulator, 1)

public:
    // Six child manipulators, in this order: the arrows X (red), Y (green) and Z (blue), then the
    // squares XY, YZ and XZ.
    iTranslate3DManipulator();
    // The base manipulator's copy with six child manipulators of its own, copies of the
    // source's.
    iTranslate3DManipulator(const iTranslate3DManipulator& source,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Draws the children the first target may move by: arrow X with translation along X, Y along
    // Y, Z along Z; square XY with X and Y, YZ with Y and Z, XZ with X and Z. The others are left
    // empty. Nothing without a target, or when the first target is no transform node.
    void buildGeometry() override;

    iTranslate1DManipulator* getAxisManipulator(int i) const { return _axes.at(i).get(); }
    iTranslate2DManipulator* getPlaneManipulator(int i) const { return _planes.at(i).get(); }

protected:
    ~iTranslate3DManipulator() override;

private:
    void adopt();

    std::array<osg::ref_ptr<iTranslate1DManipulator>, 3> _axes;
    std::array<osg::ref_ptr<iTranslate2DManipulator>, 3> _planes;
};
