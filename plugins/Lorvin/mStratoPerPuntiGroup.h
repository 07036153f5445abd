#pragma once
// A soil layer whose top is a polyline of points: the property "profile" (type "mPointsArray",
// category "Geometry"), a mirror of the base profile. A profile of fewer than two points never
// reaches the base: it becomes (0, 0), (10, 0), set again through the setter. Each accepted
// profile becomes the base profile and asks for a rebuild.
//
// No record of its own: the base writes the profile, and the read sets "profile" from the base
// profile just read. Default colour (0.24, 0.075, 0.075, 0.5).

#include "plugins/Lorvin/mLorvinClass.h"
#include "family/model/mStratoTerrenoGroup.h"

#include <osg/Vec2d>

#include <vector>

// A point profile: points (x, y) in metres, x horizontal and y upwards, in the layer's frame.
using mPointsArray = std::vector<osg::Vec2d>;

class mStratoPerPuntiGroup : public mStratoTerrenoGroup {
    LORVIN_CLASS(mStratoPerPuntiGroup, mStratoTerrenoGroup, 1)
    KESTRUM_PROPERTY(mPointsArray, profile)

public:
    mStratoPerPuntiGroup();
    mStratoPerPuntiGroup(const mStratoPerPuntiGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The default profile (0, 0), (10, 0) as base profile and "profile", then the slot.
    void initialize() override;

    static mPointsArray defaultProfile();

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mStratoPerPuntiGroup() override;

    void slotprofileChanged(Kestrum* sender, mPointsArray profile);

private:
    void registerProperties();
};
