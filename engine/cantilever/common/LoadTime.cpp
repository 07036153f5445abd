#include "engine/cantilever/common/LoadTime.h"

#include "engine/cantilever/stability/SlopeStability.h"
#include "translation/Lingwe.h"

namespace fennic {

namespace {

std::vector<std::string>& loadTimeStepList() {
    static std::vector<std::string> steps;
    return steps;
}

// Runs `fill` the first time it is asked for with this flag, and records its name.
template <class Fill> void fillOnce(bool& filled, const char* name, Fill fill) {
    if (filled) {
        return;
    }
    fill();
    filled = true;
    recordLoadTimeStep(name);
}

// The load-time initialisation: one object of this class lives in the library.
struct LoadTimeInitialiser {
    LoadTimeInitialiser() {
        iBindLocale("Fennic");
        loadTimeStepList().emplace_back("Fennic");
        initChoiceType();
        execVerType();
        execVerTypeComb();
        choiceCoeff();
        choicePushSection();
        choiceGSform();
    }
};

const LoadTimeInitialiser loadTimeInitialiser;

} // namespace

const std::vector<std::string>& loadTimeSteps() {
    return loadTimeStepList();
}

void recordLoadTimeStep(const char* step) {
    loadTimeStepList().emplace_back(step);
}

// The slice methods are filled here from stability/SlopeStability.cpp; the earth-pressure
// coefficients, the thrust sections, the bearing-capacity formulas and the verification maps fill
// theirs in geotechnics/EarthPressure.cpp, geotechnics/ThrustSection.cpp,
// capacity/BearingCapacity.cpp and driver/VerifyTypes.cpp.
void choiceGSform() {
    static bool filled = false;
    fillOnce(filled, "choiceGSform", [] { fillSliceMethodTable(); });
}

} // namespace fennic
