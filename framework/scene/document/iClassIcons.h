#pragma once
// Icons and group labels of classes, by class name, for views, selectors and the property
// editor. Plug-ins fill the maps when they initialise. There is no fallback to the entry of a
// parent class. Entries are never removed, only replaced. GUI thread only.

#include "korrin_export.h"

#include <QMap>
#include <QString>

namespace korrin {
// Sets the icon resource path of the class (for example ":/images/grid.png").
KORRIN_EXPORT void iAddClassIcon(const QString& className, const QString& iconPath);
// The same: creates the entry when missing, otherwise replaces the path.
KORRIN_EXPORT void iOverrideClassIcon(const QString& className, const QString& iconPath);
// The path registered for the class; a class without one gets an entry with an empty path.
KORRIN_EXPORT QString iGetClassIcon(const QString& className);
// The map itself: a held reference sees every later change.
KORRIN_EXPORT const QMap<QString, QString>& iGetClassIconsMap();

// Sets the label under which a view may group the objects of the class.
KORRIN_EXPORT void iAddVirtualRootItemClass(const QString& className, const QString& label);
KORRIN_EXPORT const QMap<QString, QString>& iGetVirtualItemMap();
} // namespace korrin

using korrin::iAddClassIcon;
using korrin::iAddVirtualRootItemClass;
using korrin::iGetClassIcon;
using korrin::iGetClassIconsMap;
using korrin::iGetVirtualItemMap;
using korrin::iOverrideClassIcon;
