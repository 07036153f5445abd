#pragma once
// Records of the plug-in machinery: the information record of the application or of a plug-in,
// the loader's record of one loaded plug-in and the observer of the loader's init pass.

#include "ambrel_export.h"
#include "framework/gui/shell/iPluginInterface.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class QLibrary;

// The information of the application or of one plug-in.
class AMBREL_EXPORT iPluginInfo {
public:
    // A record holding the defaults (see reset).
    iPluginInfo();

    // name and company: the translation of "Sconosciuto"; version "0.0.0"; the other texts
    // empty; pluginId 0.
    void reset();
    // Copies every non-null text of `data` into the same-named field; pluginId and fileName
    // stay as they are.
    void fill(const iPluginInfoData& data);

    std::string name;
    std::string version;
    std::string description;
    std::string company;
    std::string webAddress;
    // A number that tells the plug-ins loaded in this run apart (never 0 for a loaded one).
    std::int32_t pluginId = 0;
    // The name of the folder entry the plug-in was loaded from (UTF-8), without folder.
    std::string fileName;
};

// One loaded plug-in, as the loader keeps it (in load order).
struct AMBREL_EXPORT iPlugin {
    // The loaded library. Destroying the record leaves the library loaded.
    std::shared_ptr<QLibrary> module;
    // The plug-in identifier (see iPluginInfo::pluginId).
    std::int32_t id = 0;
    // The folder entry the library was loaded from, without folder.
    QString fileName;
    iPluginPreInitFunction preInit = nullptr;
    iPluginInitFunction init = nullptr;
    // Null when the library has none.
    iPluginPostInitFunction postInit = nullptr;
    iPluginInformationsFunction informations = nullptr;
    iPluginFreeFunction free = nullptr;
};

// The observer of the loader's init and post-init passes (the launcher's splash screen). Each
// notification does nothing here.
class AMBREL_EXPORT iPluginsLoadCallBack {
public:
    virtual ~iPluginsLoadCallBack() = default;

    // Before the plug-in's init.
    virtual void beginInitPlugin(const QString& fileName);
    // After it, with its result.
    virtual void endInitPlugin(const QString& fileName, bool ok);
    // Before the plug-in's post-init (only for plug-ins that have one).
    virtual void postInitPlugin(const QString& fileName);
};
