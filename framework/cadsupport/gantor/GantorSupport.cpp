#include "framework/cadsupport/gantor/GantorSupport.h"

#include "framework/cadsupport/gantor/Gantor.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <osg/AutoTransform>

#include <limits>

void Gantor_init() {}

namespace gantor {

osg::ref_ptr<osg::AutoTransform> screenScaled() {
    osg::ref_ptr<osg::AutoTransform> transform = new osg::AutoTransform;
    transform->setAutoRotateMode(osg::AutoTransform::NO_ROTATION);
    transform->setAutoScaleToScreen(true);
    transform->setMinimumScale(0.0);
    transform->setMaximumScale(std::numeric_limits<float>::max());
    return transform;
}

namespace {

// Tells whether a tool was deleted: the manager deletes a tool it refuses in one case and hands
// it back in the other.
struct Watch : sigslot::has_slots<> {
    bool gone = false;
    void destroyed(Kestrum*) { gone = true; }
};

// A tool that never ran: its preview group leaves the layer it was shown in.
void discard(iInteractor* tool) {
    tool->setGeometricsLayer(nullptr);
    delete tool;
}

} // namespace

iInteractor* startDrag(iInteractor* tool, const iIAPoint& point) {
    iInteractorManager* manager = iInteractorManager::getInteractorManager();
    if (!manager) {
        discard(tool);
        return nullptr;
    }
    Watch watch;
    tool->sigDestroyed.connect(&watch, &Watch::destroyed);
    if (!manager->pushInteractor(tool, true)) {
        if (!watch.gone)
            discard(tool);
        return nullptr;
    }
    tool->sigDestroyed.disconnect(&watch);
    tool->start();
    tool->release(point);
    return tool;
}

} // namespace gantor
