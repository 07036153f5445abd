#pragma once
// The groundwater level: no properties of its own. Its level is the base "quota" (the depth of
// the water table below its stratigraphy's origin) and its stratigraphy the base "target". A
// negative level becomes 0; every change of the level announces the step "nullcallbackid", under
// which its geometry callback is registered. Linked to a stratigraphy on a wall, it takes the
// wall's out-of-plane width. It follows its stratigraphy: every geometry update of the linked
// stratigraphy (its layers, its wall, its placement) announces "nullcallbackid" again, so that the
// water is recomputed from the stratigraphy as it now is. No record of its own. Default colour
// (0.163, 0.635, 0.635, 0.5).

#include "plugins/Lorvin/mLorvinClass.h"
#include "family/model/mGroundwaterBaseGroup.h"

class mGroundwaterGroup : public mGroundwaterBaseGroup {
    LORVIN_CLASS(mGroundwaterGroup, mGroundwaterBaseGroup, 1)

public:
    mGroundwaterGroup();
    mGroundwaterGroup(const mGroundwaterGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The wall's out-of-plane width, when the target and its wall are alive.
    void updateFromTarget() override;

    void slotquotaChanged(Kestrum* sender, double quota);

    // Follow the geometry of the linked stratigraphy (see above).
    void slottargetChanging(Kestrum* sender, mStratigrafiaObserver value) override;
    void slottargetChanged(Kestrum* sender, mStratigrafiaObserver value) override;
    void slotTargetGeometryUpdated(iGeometricGroup* stratigraphy);

protected:
    ~mGroundwaterGroup() override;
};
