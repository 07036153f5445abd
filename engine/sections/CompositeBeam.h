#pragma once
// A steel–concrete composite beam: a reinforced-concrete slab with an optional trapezoidal haunch
// and its longitudinal bars, over a steel beam of one or more parts. Lengths in the caller's unit,
// y upwards; the finished section has its lowest fibre on y = 0.

#include "marvish_export.h"

#include "engine/sections/ClsSLUModel.h"
#include "engine/sections/MarvishArrays.h"
#include "engine/sections/Section.h"
#include "engine/sections/SteelSLUModel.h"

namespace marvish {

class Dominio;

struct MARVISH_EXPORT ClsAGeom {
    double slabWidth = 0.0;      // B
    double slabThickness = 0.0;  // hs
    double haunchHeight = 0.0;   // hr (0: none)
    double haunchWidth = 0.0;    // br, at the bottom of the haunch
    double cornerBarsArea = 0.0; // the four corner bars together
    double topBarsArea = 0.0;    // top bars between the corner bars
    double bottomBarsArea = 0.0;
    double cover = 0.0;        // distance of the bar centres from the concrete faces
    double barArea = 0.0;      // area of one distributed bar
    double haunchAngle = 45.0; // degrees from the horizontal
};

// The outline and holes of one steel part.
class MARVISH_EXPORT sectionAccComponent {
public:
    MyArrayNoCopy<Vec3d> outer;
    MyArrayNoCopy<MyArray<Vec3d>> holes; // one point list per hole

    sectionAccComponent() = default;
    sectionAccComponent(const sectionAccComponent& o) { *this = o; }
    sectionAccComponent& operator=(const sectionAccComponent& o);
    sectionAccComponent(sectionAccComponent&&) noexcept = default;
    sectionAccComponent& operator=(sectionAccComponent&&) noexcept = default;

    // The outline becomes all points of the polygon (closing point included).
    void SetExb(const Dominio& d);
    void AddForo(const Dominio& d);
    void Clear();
};

class MARVISH_EXPORT ClsABeamData {
public:
    ClsAGeom geometry;
    ClsAData concrete;
    SteelData steel;
    MyArrayNoCopy<sectionAccComponent> components; // the steel parts, in their own coordinates
    double steelOffsetX = 0.0;                     // horizontal position of the steel beam's centre
    double steelOffsetY = 0.0;                     // vertical shift of the steel beam, upwards
    double nHom = 15.0;                            // homogenisation coefficient of the steel parts

    ClsABeamData() = default;
    ClsABeamData(const ClsABeamData& o) { *this = o; }
    ClsABeamData& operator=(const ClsABeamData& o);
    ClsABeamData(ClsABeamData&&) noexcept = default;
    ClsABeamData& operator=(ClsABeamData&&) noexcept = default;

    bool IsValid() const { return geometry.slabWidth > 0.0 && geometry.barArea > 0.0; }
};

class MARVISH_EXPORT CompositeBeamSLU : public Section {
public:
    CompositeBeamSLU() = default;
    explicit CompositeBeamSLU(const ClsABeamData& d);
    // 0 (nothing changes) for invalid data; otherwise rebuilds and returns 1.
    int setData(const ClsABeamData& d);
    ClsABeamData& getData() { return m_data; }

private:
    int build();
    void makeCls();
    int makeSteel();

    ClsABeamData m_data;
};

// Centres the parts' box (over the outlines) on the origin, moving outlines and holes; min and
// max receive the centred box, (0, 0, 0) for no parts.
MARVISH_EXPORT void UpateSectionToBox(MyArrayNoCopy<sectionAccComponent>& parts, Vec3d& min, Vec3d& max);

} // namespace marvish
