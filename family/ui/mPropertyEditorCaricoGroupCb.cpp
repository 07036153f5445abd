/*
 * Decides from the selected objects whether one property row, picked by its name, is shown.
 * getState walks the selection and stops at the first load whose target fails the element query;
 * nothing is cached, so each call asks the model again.
 */
#include "family/ui/mPropertyEditorCaricoGroupCb.h"

#include "family/model/mGeometricVolumeGroup.h"
#include "family/model/mLoadConstraintBaseGroup.h"

namespace {
// Whether the load's target is alive and offers FEM elements.
bool hasFemElements(mLoadConstraintBaseGroup* load) {
    osg::ref_ptr<mGeometricVolumeGroup> target;
    // Locking fails once the target is gone; on success the ref_ptr keeps it alive while its
    // elements are read.
    if (!load->get_target().lock(target))
        return false;
    std::vector<mFemElement> elements;
    return target->getFemElements(elements) && !elements.empty();
}
} // namespace

mPropertyEditorCaricoGroupCb::mPropertyEditorCaricoGroupCb() = default;
mPropertyEditorCaricoGroupCb::~mPropertyEditorCaricoGroupCb() = default;

unsigned int mPropertyEditorCaricoGroupCb::getState(const iClass*, const iProperty* property,
                                                    const std::vector<Kestrum*>& targets) const {
    if (!property || property->getName() != "femtarget")
        return 0;
    // One failing load is enough: with two loads selected, one with elements and one without, the
    // result is 1. Objects that are not loads are skipped.
    for (Kestrum* object : targets)
        if (auto* load = dynamic_cast<mLoadConstraintBaseGroup*>(object); load && !hasFemElements(load))
            return 1;
    return 0;
}

void mPropertyEditorCaricoGroupCb::read(iInStream&, int) {}
void mPropertyEditorCaricoGroupCb::write(iOutStream&) {}
