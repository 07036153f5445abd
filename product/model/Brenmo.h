#pragma once
// The product core library's start-up.
//
// When the library is loaded its classes register with the class registry and the product's
// text domain "Vesk" is bound. Brenmo_Init() then gives, once per process, what the user
// interface shows of the product's classes: six class aliases, three class icons (resource
// paths of the executable) and the display texts (label, category text, description) of 87
// properties, also of classes that register later (the registry applies texts when a property
// registers). Every text passes through translation when it is set, except two labels shown as
// they stand: "&eta" of "etaCls" and the one blank of "calcolacoeffcorr".
//
// Brenmo_Init returns true once the texts are in place (at once on every later call) and false
// when it is entered again while it runs. The plug-ins that put product objects into a document
// call it first in their initialisation.

#include "brenmo_export.h"

#include <cstddef>

extern "C" BRENMO_EXPORT bool Brenmo_Init();

namespace brenmo {

// One display-text record of Brenmo_Init, in the order they are set.
struct BRENMO_EXPORT pPropertyTextRecord {
    const char* className;
    const char* property;
    const char* label;
    const char* categoryText;
    const char* description;
    bool translateLabel;
};

// The records (87) and their count.
BRENMO_EXPORT const pPropertyTextRecord* propertyTextRecords();
BRENMO_EXPORT std::size_t propertyTextRecordCount();

} // namespace brenmo
