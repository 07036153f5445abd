#pragma once
// The entry point of the library Wendal, the option panels of the transform and mirror tools.
// Calling Wendal_init() (it does nothing) makes sure the library is loaded, and with it the
// registrations of its two panels; they are created by class name, and a caller that wants them
// shown for a tool pairs them with the tool class in the control bar itself.
extern "C" __attribute__((visibility("default"))) void Wendal_init();
