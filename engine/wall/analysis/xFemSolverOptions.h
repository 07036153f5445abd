#pragma once
// Options of the FEM solution of one combination.

#include "dastel_export.h"

#include <cstdint>
#include <string>

class DASTEL_EXPORT xFemSolverOptions {
public:
    bool linearOnly = false;          // one linear solution, no spring iteration
    double tolerance = 0.001;         // convergence tolerance of the spring iteration (mm)
    std::int32_t maxIterations = 100; // largest number of linear solutions
    std::string fileName;             // project file name; not read by the calculation
};
