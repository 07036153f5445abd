#pragma once
// The translation manipulators of Gantor, drawn on the selected objects and scaled to the screen
// (their size in pixels stays the same when the view zooms):
// - iTranslate1DManipulator: an arrow along its axis; pressing it starts a drag along the axis
//   (iTranslate1DIA).
// - iTranslate2DManipulator: a translucent square in a plane; pressing it starts a drag in that
//   plane (iTranslate2DIA).
// - iTranslate3DManipulator: three arrows (X red, Y green, Z blue) and three squares (XY, YZ,
//   XZ), of which it draws only those the first target's degrees of freedom allow.
// Each drag tool is pushed on the interactor manager and has its first point ("Dal punto")
// already given, the pressed point; the tool then follows the cursor until the next release.
//
// Registered with parent class "iBaseManipulator", version 1; nothing is stored. GUI thread
// only.
#include "framework/cadsupport/gantor/iGantorClass.h"
#include "framework/scene/interaction/iBaseManipulator.h"

#include "gantor_export.h"

#include <osg/Vec3f>
#include <osg/Vec4f>

namespace osg {
class Node;
}

class GANTOR_EXPORT iTranslate1DManipulator : public iBaseManipulator {
    GANTOR_CLASS(iTranslate1DManipulator, iBaseManipulator, 1)

public:
    iTranslate1DManipulator();
    // The base manipulator's copy, with the source's axis and colour.
    iTranslate1DManipulator(const iTranslate1DManipulator& source,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    const osg::Vec3f& getAxis() const { return _axis; }
    // The arrow follows the direction of the axis; the drag line runs from the origin to the
    // axis as given.
    void setAxis(const osg::Vec3f& axis) { _axis = axis; }
    const osg::Vec4f& getAxisColor() const { return _axisColor; }
    void setAxisColor(const osg::Vec4f& color) { _axisColor = color; }

    // The arrow (replacing the one drawn before): a shaft of radius 2 and length 50 in the axis
    // colour and a tip of radius 6 and height 18 centred at 50, in a screen-scaled transform. A
    // zero axis has no direction and draws nothing.
    void buildGeometry() override;
    // Pushes and starts an iTranslate1DIA along the line from (0, 0, 0) to the axis (in the
    // first target's frame) and gives it the pressed point; null when no tool could be pushed.
    iInteractor* execute(const iIAPoint& point, unsigned int keyModifiers) override;

    // Takes away what buildGeometry drew.
    void clearGeometry();

protected:
    ~iTranslate1DManipulator() override;

private:
    osg::Vec3f _axis{1, 0, 0};
    osg::Vec4f _axisColor{1, 0, 0, 1};
    osg::ref_ptr<osg::Node> _drawn;
};
