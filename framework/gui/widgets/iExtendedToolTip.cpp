#include "framework/gui/widgets/iExtendedToolTip.h"

// Both texts in one arg call: a title that itself holds "%2" (a translated text may) stays as it
// is instead of receiving the description.
QString ambrel::makeExtendedToolTip(const QString& title, const QString& description) {
    return QString("<b>%1</b></br><p>%2</p>").arg(title, description);
}
