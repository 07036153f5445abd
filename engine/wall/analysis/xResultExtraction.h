#pragma once
// Extraction of the results of one combination from its FEM solution (xFemResults::getData,
// defined with this file), and the nodal resultants of the limit soil pressure.

#include "dastel_export.h"

#include "engine/wall/model/xFemData.h"
#include "engine/wall/model/xFemResults.h"

#include <map>

class xPile_Sheetpiling;

namespace dastel {

// The limit soil reaction of every spring node (getDyLim · ks · spacing), taken as a diagram
// linear between the nodes, turned into consistent nodal forces and moments and added to the
// third and fourth values of the spring forces. Fewer than two spring nodes add nothing.
DASTEL_EXPORT void addLimitSoilForces(const xCombRes& output, const std::map<int, NodeModulus>& springs,
                        const xPile_Sheetpiling& wall, std::map<int, Fsoil>& forces);

} // namespace dastel

using dastel::addLimitSoilForces;
