#pragma once
// Ready-made circular sections: a solid homogeneous circle of one linear material, and a steel
// tube, optionally filled with concrete, for ultimate-limit-state checks of steel-tube piles.

#include "marvish_export.h"

#include "engine/sections/ClsSLUModel.h"
#include "engine/sections/LinearModels.h"
#include "engine/sections/Section.h"
#include "engine/sections/SteelSLUModel.h"

namespace marvish {

struct MARVISH_EXPORT OmogCircData {
    double radius = 0.0;
    LinearMaterialModelData law;

    bool IsValid() const { return radius > 0.0; }
};

class MARVISH_EXPORT OmogCircular : public Section {
public:
    OmogCircular() = default;
    // Builds the section when the radius is positive.
    explicit OmogCircular(const OmogCircData& d);
    // 0 (nothing changes) when the radius is not positive; otherwise rebuilds and returns 1.
    int setData(const OmogCircData& d);
    OmogCircData& getData() { return m_data; }

private:
    int build();
    OmogCircData m_data;
};

struct MARVISH_EXPORT PaloAccClsGeom {
    double radius = 0.0;    // outer radius of the tube
    double thickness = 0.0; // wall thickness
    bool hollow = true;     // false: filled with concrete
};

struct MARVISH_EXPORT PaloAccClsData {
    PaloAccClsGeom geometry;
    ClsAData concrete;
    SteelData steel;
    double nHom = 15.0; // homogenisation coefficient of the tube

    bool IsValid() const { return geometry.radius > 0.0 && geometry.thickness > 0.0; }
};

class MARVISH_EXPORT CompositePaloSLU : public Section {
public:
    CompositePaloSLU() = default;
    explicit CompositePaloSLU(const PaloAccClsData& d);
    // 0 (nothing changes) for invalid data; otherwise rebuilds and returns 1.
    int setData(const PaloAccClsData& d);
    PaloAccClsData& getData() { return m_data; }

private:
    int build();
    PaloAccClsData m_data;
};

} // namespace marvish
