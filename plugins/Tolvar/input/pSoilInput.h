#pragma once
// The engine input's soils, stratigraphy and water: the soil layers of the stratigraphy with
// their soils, and the water table (pCalcInput.h gives the run's order).

#include "plugins/Tolvar/input/pEngineInputSupport.h"

class iGeometricsLayer;
class mGroundwaterBaseGroup;
class mStratigrafiaGroup;
class mTerrenoGroup;
class pPileSheetPilingGroup;
class xSheetpilingData;
class xSoilProps;

namespace tolvar {

// The soil layers of the stratigraphy in the wall's frame, the ground surface from the first
// layer's profile; false (with error records) for a layer that is no soil layer or has no soil.
bool mapSoilLayers(const mStratigrafiaGroup& stratigraphy, pPileSheetPilingGroup* wall, xSheetpilingData& data,
                   ErrorList& errors);

// The soil's values in the engine's units.
void mapSoil(mTerrenoGroup& soil, xSoilProps& props);

// The water table: the levels of the first groundwater (computeWaterLevels), or none.
void mapWaterTable(iGeometricsLayer& layer, pPileSheetPilingGroup* wall, xSheetpilingData& data);

// Water levels upstream (x >= 0) and downstream of the wall, in the wall's frame, metres: the
// highest vertex of the groundwater's outline on each side. A side without a vertex has no
// water: its level stays at -1e99, far below any wall toe. A groundwater without any vertex
// puts both levels at the depth of the groundwater object.
void computeWaterLevels(pPileSheetPilingGroup* wall, mGroundwaterBaseGroup* groundwater, double& upstream,
                        double& downstream);

} // namespace tolvar
