/*
 * Builds the Fusion-based style and hands it out by key, ignoring case.
 */
#include "iStylePlugin.h"

#include <QStyleFactory>

iStyle::iStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

QStyle* iStylePlugin::create(const QString& key) {
    if (key.compare("istyle", Qt::CaseInsensitive) != 0)
        return nullptr;
    return new iStyle;
}
