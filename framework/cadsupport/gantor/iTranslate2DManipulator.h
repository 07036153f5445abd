#pragma once
// The plane manipulator of Gantor (see iTranslate1DManipulator.h for the three).
#include "framework/cadsupport/gantor/iGantorClass.h"
#include "framework/scene/document/iCoordinateSystem.h"
#include "framework/scene/interaction/iBaseManipulator.h"

#include "gantor_export.h"

#include <osg/Vec4f>

namespace osg {
class Node;
}

class GANTOR_EXPORT iTranslate2DManipulator : public iBaseManipulator {
    GANTOR_CLASS(iTranslate2DManipulator, iBaseManipulator, 1)

public:
    // The plane through the origin with right X, up Y and normal Z.
    iTranslate2DManipulator();
    // The base manipulator's copy, with the source's plane and colour.
    iTranslate2DManipulator(const iTranslate2DManipulator& source,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The square lies in the plane of the right and normal directions; the drag moves the
    // targets in the plane perpendicular to the up direction (the same plane).
    const iCoordinateSystem& getPlaneCoordSys() const { return _plane; }
    void setPlaneCoordSys(const iCoordinateSystem& plane) { _plane = plane; }
    const osg::Vec4f& setPlaneColor() const { return _planeColor; }
    void setPlaneColor(const osg::Vec4f& color) { _planeColor = color; }

    // The square (replacing the one drawn before): 30 by 30 from the plane's origin, unlit, in
    // the plane colour and blended (the colour's alpha makes it translucent), in a screen-scaled
    // transform.
    void buildGeometry() override;
    // Pushes and starts an iTranslate2DIA on the plane through the origin with the up direction
    // as normal (in the first target's frame) and gives it the pressed point; null when no tool
    // could be pushed.
    iInteractor* execute(const iIAPoint& point, unsigned int keyModifiers) override;

    // Takes away what buildGeometry drew.
    void clearGeometry();

protected:
    ~iTranslate2DManipulator() override;

private:
    iCoordinateSystem _plane{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    osg::Vec4f _planeColor{1.f, 0.4f, 0.4f, 0.3f};
    osg::ref_ptr<osg::Node> _drawn;
};
