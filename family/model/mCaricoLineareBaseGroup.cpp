/*
 * Adds a force to an applied load and leaves the placing to a callback: resolveLinks() and
 * slottargetChanged() run the base step and then call finalize, and the callback class corrects
 * the position and redraws. The force is a plain member, so setting it neither signals nor
 * redraws.
 */
#include "family/model/mCaricoLineareBaseGroup.h"

#include "framework/scene/document/iGeometricsLayer.h"

mCaricoLineareBaseGroup::mCaricoLineareBaseGroup() = default;

mCaricoLineareBaseGroup::mCaricoLineareBaseGroup(const mCaricoLineareBaseGroup& source, const osg::CopyOp& copyop)
    : mCaricoApplicatoGroup(source, copyop), _force(source._force) {}

mCaricoLineareBaseGroup::~mCaricoLineareBaseGroup() = default;

void mCaricoLineareBaseGroup::resolveLinks() {
    mCaricoApplicatoGroup::resolveLinks();
    // Has to follow the base call, because the placement works from the target link.
    finalize("nullcallbackid");
}

void mCaricoLineareBaseGroup::slottargetChanged(Kestrum* sender, mGeometricVolumeObserver value) {
    mCaricoApplicatoGroup::slottargetChanged(sender, value);
    finalize("nullcallbackid");
}

void mCaricoLineareBaseGroup::read(iInStream& in, int) {
    const double fx = in.readDouble();
    const double fy = in.readDouble();
    if (!in.fail())
        _force.set(fx, fy);
}

void mCaricoLineareBaseGroup::write(iOutStream& out) {
    out.writeDouble(_force.x());
    out.writeDouble(_force.y());
}

mCaricoLineareBaseGroupCallback::mCaricoLineareBaseGroupCallback() = default;
mCaricoLineareBaseGroupCallback::~mCaricoLineareBaseGroupCallback() = default;

void mCaricoLineareBaseGroupCallback::finalizeImplementation(iGeometricsLayer*, iGeometricGroup* object) {
    auto* load = dynamic_cast<mCaricoApplicatoGroup*>(object);
    // The cast also yields null for a null object, so anything that is not an applied load is
    // passed over.
    if (!load)
        return;
    load->replace();
    load->updateGeometry(false);
}
