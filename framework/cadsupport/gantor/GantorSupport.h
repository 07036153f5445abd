#pragma once
// What the manipulators of Gantor share (not exported): the screen-scaled transform their parts
// hang in, and the start of their drag tools.
#include <osg/ref_ptr>

namespace osg {
class AutoTransform;
}
class iIAPoint;
class iInteractor;

namespace gantor {

// A transform that keeps its children's size on the screen (one unit a pixel) and never turns
// them: scale to the screen on, no automatic rotation, scale limits 0 and the largest float.
osg::ref_ptr<osg::AutoTransform> screenScaled();

// Pushes the drag tool on the interactor manager, starts it and gives it the pressed point as a
// release, which completes its first step. Null when there is no manager or the manager did not
// take the tool (the tool is gone then).
iInteractor* startDrag(iInteractor* tool, const iIAPoint& point);

} // namespace gantor
