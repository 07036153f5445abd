#pragma once
// The base of soil layers and of the groundwater: a volume with
//  - "quota" (type "double"): the depth of the layer's top below the stratigraphy's origin, in
//    metres, positive downwards, with get_quota, set_quota(double), the slot form
//    set_quota(Kestrum*, double) and the signals quotaChanging and quotaChanged;
//  - the inclination in degrees (getAngolo, setAngolo), a plain value;
//  - the top profile: points (x, y) in the layer's frame, in order along x. setProfile() raises
//    no notification: the stratigraphy's callback re-profiles layers on every run, and a
//    notification would request the callback again. The profile is the line along which loads
//    on the layer are placed.
//
// The record (class version 1): the quota and the inclination as doubles, the profile's point
// count as an int32 and the points as two doubles each. A count that cannot be in the record
// fails the read.

#include "family/model/mGeometricVolumeGroup.h"

#include <osg/Vec2d>

class FERROW_EXPORT mStratoBaseGroup : public mGeometricVolumeGroup {
    FERROW_CLASS(mStratoBaseGroup, mGeometricVolumeGroup, 1)
    KESTRUM_PROPERTY(double, quota)

public:
    using Profile = std::vector<osg::Vec2d>;

    // Quota 0, inclination 0, no profile.
    mStratoBaseGroup();
    mStratoBaseGroup(const mStratoBaseGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    double getAngolo() const { return _angolo; }
    void setAngolo(double degrees) { _angolo = degrees; }

    const Profile& getProfile() const { return _profile; }
    void setProfile(const Profile& profile) { _profile = profile; }

    // The profile as points (x, y, 0); false with fewer than two points.
    bool getReferenceLine(std::vector<osg::Vec3d>& line) const override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mStratoBaseGroup() override;

private:
    void registerProperties();

    double _angolo = 0.0;
    Profile _profile;
};
