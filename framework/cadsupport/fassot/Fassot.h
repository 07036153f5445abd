#pragma once
// The entry point of the library Fassot. Calling Fassot_init() (it does nothing) makes sure the
// library is loaded, and with it the registrations of its renderers and panels; the caller then
// registers iLinearQuoteRenderer and iLeaderRenderer for the dimension classes it uses.
extern "C" __attribute__((visibility("default"))) void Fassot_init();
