#pragma once
// The rich tool tip of the user interface: a bold title, a line break and a paragraph with the
// description. Ribbon actions, property labels, settings rows, the view container and the layer
// history buttons all use it, so their tool tips read alike.

#include "ambrel_export.h"

#include <QString>

namespace ambrel {
// "<b>%1</b></br><p>%2</p>" with %1 replaced by the title and then %2 by the description
// (one QString::arg call, so a "%2" inside the title stays as it is). The texts go in as they
// are: they are rich text.
AMBREL_EXPORT QString makeExtendedToolTip(const QString& title, const QString& description);
} // namespace ambrel

using ambrel::makeExtendedToolTip;
