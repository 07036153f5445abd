#pragma once
// A straight soil layer: the property "angle" (type "double", category "Geometry"), the
// inclination of the layer's top in degrees, default 0. Each change sets the base inclination
// and the base profile (0, 0), (10, 10 tan(angle)): the line through the layer's origin rising
// at that angle, 10 m long horizontally, and asks for a rebuild.
//
// No record of its own: the base writes the inclination, and the read sets "angle" from the
// base inclination just read. Default colour (0.24, 0.075, 0.075, 0.5).

#include "plugins/Lorvin/mLorvinClass.h"
#include "family/model/mStratoTerrenoGroup.h"

class mStratoRettilineoGroup : public mStratoTerrenoGroup {
    LORVIN_CLASS(mStratoRettilineoGroup, mStratoTerrenoGroup, 1)
    KESTRUM_PROPERTY(double, angle)

public:
    mStratoRettilineoGroup();
    mStratoRettilineoGroup(const mStratoRettilineoGroup& source,
                           const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // "angle" 0, base inclination 0, base profile (0, 0), (10, 0), then the slot.
    void initialize() override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mStratoRettilineoGroup() override;

    void slotangleChanged(Kestrum* sender, double angle);

private:
    void registerProperties();
};
