#pragma once
// The entry point of the library Gantor, the translation manipulators. Calling Gantor_init()
// (it does nothing) makes sure the library is loaded, and with it the registrations of its three
// manipulator classes; a caller that wants them shown registers them with the manipulators
// manager itself.
extern "C" __attribute__((visibility("default"))) void Gantor_init();
