#pragma once
// Writes through the class registry that skip a layer class without the property.

#include "platform/kestrum/Kestrum.h"

namespace lorvin {

template <class T> void writeIfPresent(Kestrum* object, const char* name, const T& value) {
    try {
        object->setPropertyValue<T>(name, value);
    } catch (const TypeMismatchError&) {
    }
}

} // namespace lorvin
