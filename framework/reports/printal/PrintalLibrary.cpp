// Work done when the report library is loaded: its texts are looked up in the "Vorlak" domain.

#include "translation/Lingwe.h"

namespace {

struct PrintalLoad {
    PrintalLoad() { iBindLocale("Vorlak"); }
};

const PrintalLoad printalLoad;

} // namespace
