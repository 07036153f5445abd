#pragma once
// Every result class of the cantilever-wall solver.

#include "engine/cantilever/data/ResultsRoot.h"
