#pragma once
// A user text translated, as a QString: the one helper of the sources that show texts.

#include "translation/Lingwe.h"

#include <QString>

namespace lingwe {

// The catalogues hold UTF-8.
inline QString tr8(const char* text) {
    return QString::fromUtf8(iTranslate(text));
}

} // namespace lingwe
