#pragma once
// The base of linear and point loads: an applied load with a force vector (Fx horizontal, Fy
// vertical; (0, 1000) for a new load). After resolveLinks and after every change of its target
// it announces the step "nullcallbackid", so that its geometry callback
// ("mCaricoLineareBaseGroupCallback", bound to the load classes by the loads plug-in) places it
// on its target and redraws it.
//
// The record (class version 1): the force vector as two doubles.

#include "framework/scene/document/iGeometricsLayer.h"
#include "family/model/mCaricoApplicatoGroup.h"

#include <osg/Vec2d>

class FERROW_EXPORT mCaricoLineareBaseGroup : public mCaricoApplicatoGroup {
    FERROW_CLASS(mCaricoLineareBaseGroup, mCaricoApplicatoGroup, 1)

public:
    mCaricoLineareBaseGroup();
    mCaricoLineareBaseGroup(const mCaricoLineareBaseGroup& source,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    const osg::Vec2d& getForceVector() const { return _force; }
    void setForceVector(const osg::Vec2d& force) { _force = force; }

    void resolveLinks() override;
    void slottargetChanged(Kestrum* sender, mGeometricVolumeObserver value) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCaricoLineareBaseGroup() override;

private:
    osg::Vec2d _force{0.0, 1000.0};
};

// The geometry callback of linear-base loads (step "nullcallbackid"): places the load on its
// target (mCaricoApplicatoGroup::replace) and redraws it.
class FERROW_EXPORT mCaricoLineareBaseGroupCallback : public iGeometricGroupCallback {
    KESTRUM_DECLARE(mCaricoLineareBaseGroupCallback, iGeometricGroupCallback, 1)

public:
    mCaricoLineareBaseGroupCallback();
    ~mCaricoLineareBaseGroupCallback() override;

protected:
    void finalizeImplementation(iGeometricsLayer* layer, iGeometricGroup* object) override;
};
