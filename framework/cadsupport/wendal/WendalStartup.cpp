// The start-up of the library Wendal: the last source of the library, so that its static
// initialiser runs after both panels have registered. It binds the text domain "Vorlak".
#include "framework/cadsupport/wendal/Wendal.h"

#include "translation/Lingwe.h"

void Wendal_init() {}

namespace {

const bool started = (iBindLocale("Vorlak"), true);

} // namespace
