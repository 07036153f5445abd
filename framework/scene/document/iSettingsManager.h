#pragma once
// Application settings as document objects. Each setting is an object of a class derived from
// iSettingNodeBase whose value is a registered property; all settings live in one settings
// layer, a model that the layers manager does not know (it is never part of a project file).
// iSettingsManagerBase adds and removes settings, restores their defaults, and writes the layer
// to the settings file and reads it back. Layout of the file: framework/scene/design.md, "Settings file".
//
// A concrete setting class
//   - names its object after the property that holds the value (unique in the settings layer);
//   - keeps a current value (through the property, with its change signals) and a default;
//   - restoreDefaultValue() sets the default through the property;
//   - copyFrom(other) copies other's default, and nothing else, when other is of its class;
//   - adds itself with addNewPropertyObject(this) and removes itself in its destructor.
// A node read from the settings file takes the place of the registered node of the same name
// and takes its default (copyFrom): code that needs a setting looks it up by name in the
// settings layer every time.
//
// GUI thread only.

#include "korrin_export.h"

#include "framework/scene/document/iNodeGroup.h"

#include <string>

class iNodeLayer;

class KORRIN_EXPORT iSettingNodeBase : public iNodeGroup {
    KORRIN_CLASS(iSettingNodeBase, iNodeGroup, 1)

public:
    iSettingNodeBase();
    iSettingNodeBase(const iSettingNodeBase& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Both do nothing here.
    virtual void restoreDefaultValue();
    virtual void copyFrom(iSettingNodeBase* other);

protected:
    ~iSettingNodeBase() override;
};

class KORRIN_EXPORT iSettingsManagerBase {
public:
    // The id that opens every settings file.
    static const char* const FileId;

    // Creates the settings layer when it does not exist yet.
    iSettingsManagerBase();

    // The settings layer, created on first use; never null.
    static iNodeLayer* getSettingsLayer();
    // False, adding nothing, when the layer already holds an object of the node's name.
    static bool addNewPropertyObject(iSettingNodeBase* node);
    static void removePropertyObject(iSettingNodeBase* node);
    // restoreDefaultValue() of every setting of the layer.
    static void restoreDefaultValues();

    // Writes the id and the settings layer (every object of it) to the file at `path` (8-bit
    // text, UTF-8). The whole file is made in memory first and replaces the old one only once it
    // is complete. False when it cannot be made or written (getLastError() tells why).
    static bool write(const char* path);
    // Reads the settings file at `path`: every stored setting whose name matches a setting of
    // the layer takes that setting's place (with its default) and brings the stored value.
    // Stored settings without a match, or of classes not registered, are dropped. False when
    // the file cannot be opened, is no settings file, or is damaged: the file is read whole
    // before any setting is replaced, so a bad file leaves every setting as it was.
    static bool read(const char* path);
    // Why the last write or read failed, in words ("" after a success).
    static const std::string& getLastError();

    // The settings file of an application: <home>/.<folder>/<folder>_Settings.ift, where the
    // folder name is the application name followed by the first character of its version, or
    // Qt's application name when either is empty. The folder is made when it does not exist.
    static std::string settingsFilePath(const std::string& applicationName, const std::string& version);

private:
    // Takes every ghost out of the settings layer.
    static void removeGhostNodes();
};

// Keeps the property of the named setting from announcing changes while it lives (its
// descriptor's notifications are blocked); the destructor puts the previous blocked states
// back. Does nothing when there is no setting or property of that name.
class KORRIN_EXPORT iSettingsManagerNotifierLock {
public:
    explicit iSettingsManagerNotifierLock(const char* name);
    ~iSettingsManagerNotifierLock();
    iSettingsManagerNotifierLock(const iSettingsManagerNotifierLock&) = delete;
    iSettingsManagerNotifierLock& operator=(const iSettingsManagerNotifierLock&) = delete;

private:
    std::string _name;
    bool _valueChangedBlocked = false;
    bool _objectChangedBlocked = false;
    bool _changedBlocked = false;
};
