/*
 * Keeps one tolerance set for the whole process, replaced by copying, and computes capped safety
 * factors.
 */
#include "engine/wall/model/xTolerances.h"

#include <algorithm>
#include <cmath>

namespace {

xTolerances& processTolerances() {
    static xTolerances instance;
    return instance;
}

} // namespace

namespace dastel {

const xTolerances* getTolerances() {
    return &processTolerances();
}

void setTolerances(const xTolerances& tolerances) {
    xTolerances& instance = processTolerances();
    if (&tolerances != &instance)
        instance = tolerances;
}

double CalculateSF(double action, double resistance) {
    constexpr double kMaxSF = 1e10;
    if (action == 0.0)
        return kMaxSF;
    // The sign drops out: resistance 100 against action -50 gives 2. Very small actions end at the
    // cap.
    return std::min(kMaxSF, std::fabs(resistance / action));
}

} // namespace dastel
