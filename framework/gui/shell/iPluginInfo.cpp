/*
 * Gives an information record its defaults, lays the texts a plug-in supplies over them, and holds
 * the do-nothing bodies of the load observer.
 */
#include "framework/gui/shell/iPluginInfo.h"

#include "translation/Lingwe.h"

iPluginInfo::iPluginInfo() {
    reset();
}

void iPluginInfo::reset() {
    name = iTranslate("Sconosciuto");
    version = "0.0.0";
    description.clear();
    company = iTranslate("Sconosciuto");
    webAddress.clear();
    pluginId = 0;
    fileName.clear();
}

void iPluginInfo::fill(const iPluginInfoData& data) {
    // A std::string must not be assigned a null pointer, hence the tests. An empty text is not
    // null and does replace the default.
    if (data.name)
        name = data.name;
    if (data.version)
        version = data.version;
    if (data.description)
        description = data.description;
    if (data.company)
        company = data.company;
    if (data.webAddress)
        webAddress = data.webAddress;
}

void iPluginsLoadCallBack::beginInitPlugin(const QString&) {}
void iPluginsLoadCallBack::endInitPlugin(const QString&, bool) {}
void iPluginsLoadCallBack::postInitPlugin(const QString&) {}
