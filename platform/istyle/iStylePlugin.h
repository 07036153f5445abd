#pragma once
// The style plug-in "istyle": a proxy over Qt's Fusion style. The window skins that use it set
// their own palettes.

#include <QProxyStyle>
#include <QStylePlugin>

class iStyle : public QProxyStyle {
    Q_OBJECT

public:
    iStyle();
};

class iStylePlugin : public QStylePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "istyle.json")

public:
    // An iStyle for the key "istyle" (any case), null for any other key.
    QStyle* create(const QString& key) override;
};
