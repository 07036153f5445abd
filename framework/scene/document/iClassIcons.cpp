/*
 * Keeps two process-wide maps keyed by class name, one for icon paths and one for group labels,
 * behind free functions that write entries and return them.
 */
#include "framework/scene/document/iClassIcons.h"
#include "platform/kestrum/KestrumExpected.h"

namespace {

QMap<QString, QString>& classIcons() {
    // Built on the first call, so a registration made during another file's static initialisation
    // already finds a constructed map.
    static QMap<QString, QString> icons;
    return icons;
}

QMap<QString, QString>& virtualRootItems() {
    static QMap<QString, QString> labels;
    return labels;
}

} // namespace

namespace korrin {

void iAddClassIcon(const QString& className, const QString& iconPath) {
    kestrum::expectClass(className.toStdString(), "class icon");
    classIcons()[className] = iconPath;
}

void iOverrideClassIcon(const QString& className, const QString& iconPath) {
    classIcons()[className] = iconPath;
}

QString iGetClassIcon(const QString& className) {
    return classIcons()[className];
}

const QMap<QString, QString>& iGetClassIconsMap() {
    return classIcons();
}

void iAddVirtualRootItemClass(const QString& className, const QString& label) {
    virtualRootItems()[className] = label;
}

const QMap<QString, QString>& iGetVirtualItemMap() {
    return virtualRootItems();
}

} // namespace korrin
