// The start-up of the library Fassot: the last source of the library, so that its static
// initialiser runs after every class of the library has registered. It binds the text domain
// "Vorlak" and pairs the two dimension tools with their panels in the control bar (a tool that
// has a panel already keeps it).
#include "framework/cadsupport/fassot/Fassot.h"

#include "framework/gui/shell/iControlBarManager.h"
#include "translation/Lingwe.h"

void Fassot_init() {}

namespace {

void fassotStartup() {
    iBindLocale("Vorlak");
    iControlBarManager::registerInteractorItemClass("iCreateLeaderIA", "iCreateLeaderIAControlBarItem");
    iControlBarManager::registerInteractorItemClass("iCreateLinearQuoteIA", "iCreateLinearQuoteIAControlBarItem");
}

const bool started = (fassotStartup(), true);

} // namespace
