#pragma once
// Ultimate resistances of single reinforced-concrete cross-sections: the ultimate moment of a
// rectangle and of a circle that carry a given axial force, the shear resistance of both with
// stirrups (variable-inclination truss), and the total shear resistance of the foundation piles.
//
// The section routines work in mm, N, N·mm and MPa and read the fields of verDataGroup,
// verSezRett and verSezCirc in those units; results leave in daN and daN·m. Materials: fck =
// 0.83·RCK, fcd = ALFACC·fck/GAMMAC, parabola-rectangle concrete (no cut-off above ECU), bilinear
// steel fyd = FYK/GAMMAS with the hardening modulus (K − 1)·fyk/(EYU − fyk/Es) and no cut-off.
// The area of a bar of diameter Φ is Φ²·π/4 with Φ² a whole number.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/SectionData.h"

namespace fennic {

// Ultimate moment (daN·m, N·mm × 0.0001) of the rectangle for the axial force N (newtons,
// tension positive), positive when the edge of the first bar layer (the superior group when
// FibreTeseInf is true, else the inferior one) is compressed. The strain plane sweeps in 1 mm
// steps of the neutral-axis depth from the steel pivot (0.9·EYU in the bars on the tension side)
// to the concrete pivot (ECU at the compressed edge) until the section is in compression with
// no moment left, at most 10000 steps; the moment is interpolated linearly in N between the two
// steps that bracket N. Writes XN, the depth (mm) of the lower of the two steps. 0, with XN
// unchanged, when no two steps bracket N (N beyond the section's range). Allocates nothing.
FENNIC_EXPORT double MuSezRett(verSezRett& section);

// The same for the circle of diameter D with Nton bars of diameter FIton on the ring of radius
// D/2 − Cfc, the first at the compressed edge.
FENNIC_EXPORT double MuSezCirc(verSezCirc& section);

// Shear resistance (daN) of the rectangle: min(VRsd, VRcd) × 0.1 of the truss with web width B
// and lever arm H − 2·Cfc. Writes VRds = VRsd and VRdmax = VRcd, in newtons.
FENNIC_EXPORT double TuSezRett(verSezRett& section);

// The same for the circle: web width D, lever arm 0.6·D.
FENNIC_EXPORT double TuSezCirc(verSezCirc& section);

// Total shear resistance V (daN) of the piles of the wall: the circular section of each row's
// diameter with the pile criteria's concrete, steel, cover and two-legged stirrups of diameter Dsw
// at spacing S, times NpileFile, summed over the rows. Codes: 36 (pile material without a name
// or with a negative unit weight), 39 (pile criteria not valid, or GAMMAC or GAMMAS not above
// 0), 19 (no pile rows); V is
// unchanged on these returns.
FENNIC_EXPORT FennicCode getShearStrengthPile(const FennicData& data, double& V);

} // namespace fennic
