#pragma once
// An anchor of the beam model: its node, its elastic stiffness per pile split into the
// beam's degrees of freedom, and the factor that turns a force per pile into a force per anchor.

#include "dastel_export.h"

#include <cstdint>

class DASTEL_EXPORT info_Fem_anchor {
public:
    // The anchor force -(a·sinA + b·cosA)·(kxx + kyy)·forceFactor from the axial displacement a
    // and the transverse displacement b of the anchor node: the elongation along the anchor
    // times the stiffness per pile, for one anchor.
    double get_Force(double a, double b) const { return -(a * sinA + b * cosA) * (kxx + kyy) * forceFactor; }

    double y = 0.0;          // level of the anchor head: the negated anchor depth
    std::int32_t index = -1; // index of the input anchor
    std::int32_t node = 0;   // FEM node of the anchor head; -1 when none was found
    bool anchorFlag = false; // the input anchor's flag
    double kxx = 0.0;        // k sin²alpha, on the axial degree of freedom
    double kyy = 0.0;        // k cos²alpha, on the transverse degree of freedom
    double kxy = 0.0;        // k sin alpha cos alpha, the coupling
    double cosA = 1.0;
    double sinA = 0.0;
    double forceFactor = 1.0; // piles per anchor
};
