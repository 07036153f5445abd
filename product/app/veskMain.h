#pragma once
// The start-up routine of the executable Vesk: builds the framework's process-wide objects,
// loads the plug-ins behind the splash screen, shows the main window and runs the event loop.
// Every object it makes lives on its stack until the event loop returns.

#include <functional>

// Optional callbacks that let a test look at the running program; main passes none.
struct VeskStartHooks {
    // Right after the layers manager exists with the layer "iGeometricsLayer" (before the Qt
    // application object).
    std::function<void()> afterLayers;
    // Just before the event loop runs (the main window is shown).
    std::function<void()> beforeEventLoop;
};

// Returns the event loop's result. argc is passed by reference: Qt removes the arguments it
// handles.
int veskMain(int& argc, char** argv, const VeskStartHooks* hooks = nullptr);
