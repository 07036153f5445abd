#pragma once
// The section resistance library: everything a caller needs in one include.

#include "engine/sections/BaseDomain.h"
#include "engine/sections/BaseMaterialModel.h"
#include "engine/sections/Dominio.h"
#include "engine/sections/GenericPlasticModel.h"
#include "engine/sections/MarvishArrays.h"
#include "engine/sections/MarvishGeometry.h"
#include "engine/sections/Section.h"
#include "engine/sections/SteelSLUModel.h"
