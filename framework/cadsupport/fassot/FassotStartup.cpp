// The start-up of the library Fassot: the last source of the library, so that its static
// initialiser runs after every class of the library has registered. It binds the text domain
// "Vorlak".
#include "framework/cadsupport/fassot/Fassot.h"

#include "translation/Lingwe.h"

void Fassot_init() {}

namespace {

void fassotStartup() {
    iBindLocale("Vorlak");
}

const bool started = (fassotStartup(), true);

} // namespace
