#pragma once
// Forwards progress reports to the progress interface of a layers manager (the process-wide
// one when made with null). Ends the progress when it goes away.

#include "korrin_export.h"

#include <string>

class iLayersManager;

class KORRIN_EXPORT iProgressHandler {
public:
    explicit iProgressHandler(iLayersManager* manager = nullptr);
    iProgressHandler(const iProgressHandler&) = default;
    iProgressHandler& operator=(const iProgressHandler&) = default;
    ~iProgressHandler();

    void setRange(int min, int max);
    void setInfoText(std::string text);
    void begin();
    void setValue(int value);
    void end();
    void setRefreshInterval(int interval);
    bool canceled();
    bool progressing();

    // t*t*t with t the natural logarithm of n truncated to an int (0 for n <= 2).
    static int calcOptimalRefreshInterval(int n);

private:
    iLayersManager* _manager;
};
