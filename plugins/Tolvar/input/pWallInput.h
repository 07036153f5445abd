#pragma once
// The engine input's wall: the wall with its section and material, its soil-spring intervals,
// its constraints and springs, and the anchors, in the order the run takes them (pCalcInput.h).

#include "plugins/Tolvar/input/pEngineInputSupport.h"

#include "engine/wall/model/xRestriction.h"

#include <vector>

class iGeometricsLayer;
class pAnchorGroup;
class pCalculationGroup;
class pConstraintBaseGroup;
class pPileSheetPilingGroup;
class xAnchor;
class xConstraint;
class xSheetpilingData;

namespace tolvar {

// The engine wall (piles, spacing, lengths, capping beam), its section and its material into
// the solver's data and the display data; false (with an error record) without a section, with
// a section class the engine does not take, or without an isotropic material: the run stops.
bool mapWallAndSection(pPileSheetPilingGroup* wall, pCalculationGroup& calculation, xSheetpilingData& data,
                       ErrorList& errors);

// The wall's soil-spring intervals as depth intervals relative to the wall's length; false
// (with error records) when the factors decrease or the lengths do not cover the wall.
bool mapSpringIntervals(pPileSheetPilingGroup* wall, std::vector<xSpringInterval>& out,
                        std::vector<xParaError>& errors);

// The constraints and the springs under the wall, one table.
void mapConstraintsAndSprings(iGeometricsLayer& layer, pPileSheetPilingGroup* wall, xSheetpilingData& data);
void mapConstraint(pConstraintBaseGroup* element, xConstraint& constraint);

// The anchors of the document; false when collecting them recorded an error.
bool mapAnchors(iGeometricsLayer* layer, xSheetpilingData& data, ErrorList& errors);
xAnchor mapAnchor(pAnchorGroup* anchor);

} // namespace tolvar
