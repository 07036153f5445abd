/*
 * Gives the solver's input root its default state and forwards the solver's reports to the
 * callbacks of the calling program. A run with no callbacks set goes on silently, because the
 * pointers are tested before each call.
 */
#include "engine/cantilever/data/FennicData.h"

FennicData::FennicData() {
    FennicData::reset();
}

void FennicData::reset() {
    ProfileOrigin.zeros();
    Profile.clear();
    Wall.reset();
    Layers.clear();
    FillValley.reset();
    Options.reset();
    StatusCallback = nullptr;
    StatusUserData = nullptr;
    BeginCallback = nullptr;
    StepCallback = nullptr;
    EndCallback = nullptr;
    ProgressUserData = nullptr;
    m_HasFalda = false;
    m_HasFillValley = false;
    m_ZFalda = 1000000.0;
}

bool FennicData::progressCallbacksSet() const {
    return BeginCallback && StepCallback && EndCallback;
}

void FennicData::callSolverBegin(int stepCount) const {
    if (progressCallbacksSet()) {
        BeginCallback(stepCount, ProgressUserData);
    }
}

void FennicData::callSolverStep(int step, const std::string& text) const {
    if (progressCallbacksSet()) {
        StepCallback(step, text, ProgressUserData);
    }
}

void FennicData::callSolverEnd() const {
    if (progressCallbacksSet()) {
        EndCallback(ProgressUserData);
    }
}

void FennicData::callStatusCallback(mStatusType type, const std::string& title, const std::string& message,
                                    bool flag) const {
    // A null StatusUserData silences the reports even when the callback is set, so a callback with
    // no data of its own still needs a non-null pointer there. Progress calls have no such
    // condition on ProgressUserData.
    if (!StatusCallback || !StatusUserData) {
        return;
    }
    mStatusMessage record{type, title, message, flag, StatusUserData};
    StatusCallback(&record);
}
