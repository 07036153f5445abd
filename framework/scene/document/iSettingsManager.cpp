/*
 * Keeps the application's settings in one process-wide layer and moves that layer to and from a
 * file. The layer is made on first demand and held through a plain global pointer, and settings
 * are matched by object name. Writing serialises the layer to memory and then replaces the file;
 * reading parses the file into a temporary layer and then swaps matching settings into the live
 * one, so the node behind a name can change. The notifier lock therefore looks its setting up by
 * name both when it starts and when it ends.
 */
#include "framework/scene/document/iSettingsManager.h"

#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <exception>
#include <set>
#include <sstream>

KORRIN_REGISTER(iSettingNodeBase)

const char* const iSettingsManagerBase::FileId = "iSettingsManager::12122011";

namespace {

// The settings layer, held by one reference from creation until the library is unloaded.
// Plain pointers (never destroyed themselves), so that settings destroyed with the layer at
// unload find it gone instead of a half-destroyed holder.
iNodeLayer* g_settingsLayer = nullptr;

struct SettingsLayerRelease {
    ~SettingsLayerRelease() {
        iNodeLayer* layer = g_settingsLayer;
        g_settingsLayer = nullptr; // settings removing themselves while it goes find nothing
        if (layer)
            layer->unref();
    }
};

// One text shared by write() and read(). Both clear it on entry, so the reference handed out by
// getLastError() shows the outcome of the latest call, and a caller who needs the words later must
// copy them.
std::string& lastError() {
    static std::string text;
    return text;
}

// Clears the layers manager's progress-enabled flag for its lifetime.
class SettingsProgressOff {
public:
    SettingsProgressOff() : _manager(iLayersManager::getInstance()) {
        if (_manager)
            _previous = _manager->setProgressInterfaceEnabled(false);
    }
    ~SettingsProgressOff() {
        if (_manager)
            _manager->setProgressInterfaceEnabled(_previous);
    }
    SettingsProgressOff(const SettingsProgressOff&) = delete;
    SettingsProgressOff& operator=(const SettingsProgressOff&) = delete;

private:
    iLayersManager* _manager;
    bool _previous = true;
};

// Sets the deletable flag whatever the flag lock says, so that a removal cannot skip the node.
void makeDeletable(iNodeGroup* node) {
    std::bitset<32> flags = node->getFlags();
    if (!flags.test(iNodeFlag::Deletable)) {
        flags.set(iNodeFlag::Deletable);
        node->setFlags(flags);
    }
}

// The first setting of the layer with this name, or null.
iSettingNodeBase* findSetting(iNodeLayer* layer, const std::string& name) {
    // The notifier lock passes the global as it is, which is null before the layer exists and
    // after it has been released.
    if (!layer)
        return nullptr;
    iNodeList objects;
    layer->getObjectsList(layer->getObjects(), objects);
    for (const osg::ref_ptr<osg::Node>& node : objects) {
        iSettingNodeBase* setting = dynamic_cast<iSettingNodeBase*>(node.get());
        if (setting && setting->get_name() == name)
            return setting;
    }
    return nullptr;
}

iProperty* settingProperty(iSettingNodeBase* setting, const std::string& name) {
    iClass* cls = setting ? setting->getClass() : nullptr;
    return cls ? cls->getProperty(name, true) : nullptr;
}

} // namespace

// ---- iSettingNodeBase -------------------------------------------------------------------------

iSettingNodeBase::iSettingNodeBase() = default;
iSettingNodeBase::iSettingNodeBase(const iSettingNodeBase& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop) {}
iSettingNodeBase::~iSettingNodeBase() = default;

void iSettingNodeBase::restoreDefaultValue() {}
void iSettingNodeBase::copyFrom(iSettingNodeBase*) {}

// ---- iSettingsManagerBase ---------------------------------------------------------------------

iSettingsManagerBase::iSettingsManagerBase() {
    getSettingsLayer();
}

iNodeLayer* iSettingsManagerBase::getSettingsLayer() {
    if (!g_settingsLayer) {
        static SettingsLayerRelease release;
        g_settingsLayer = new iNodeLayer;
        g_settingsLayer->ref();
    }
    return g_settingsLayer;
}

bool iSettingsManagerBase::addNewPropertyObject(iSettingNodeBase* node) {
    if (!node)
        return false;
    iNodeLayer* layer = getSettingsLayer();
    // Lookups take the first setting with a given name, so a second one could not be reached; the
    // first to register wins and the newcomer is left with the caller.
    if (layer->findObjectByName(node->get_name()))
        return false;
    layer->addObject(node, true);
    return true;
}

void iSettingsManagerBase::removePropertyObject(iSettingNodeBase* node) {
    // No layer is made here: at unload the layer is already gone when its settings go.
    if (node && g_settingsLayer)
        g_settingsLayer->removeObject(node, true);
}

void iSettingsManagerBase::restoreDefaultValues() {
    iNodeLayer* layer = getSettingsLayer();
    iNodeList objects;
    layer->getObjectsList(layer->getObjects(), objects);
    for (const osg::ref_ptr<osg::Node>& node : objects)
        if (iSettingNodeBase* setting = dynamic_cast<iSettingNodeBase*>(node.get()))
            setting->restoreDefaultValue();
}

const std::string& iSettingsManagerBase::getLastError() {
    return lastError();
}

bool iSettingsManagerBase::write(const char* path) {
    lastError().clear();
    const QString fileName = QFile::decodeName(path ? path : "");
    std::string bytes;
    try {
        std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
        iOutStream out(&buffer);
        out.writeString(FileId);
        {
            SettingsProgressOff progressOff;
            getSettingsLayer()->write(out);
        }
        if (!out.good()) {
            lastError() = "the settings could not be written";
            return false;
        }
        // Up to here the disk has not been touched, so an exception or a failed stream leaves the
        // existing file alone.
        bytes = buffer.str();
    } catch (const std::exception& e) {
        lastError() = std::string("the settings could not be written: ") + e.what();
        return false;
    } catch (...) {
        lastError() = "the settings could not be written";
        return false;
    }

    // Written beside the file and renamed over it only once complete, so that a write that fails
    // part-way (a full disk) leaves the old file as it was. Unbuffered, so that a short write
    // shows in the count here rather than in a final flush the rename would not see.
    const std::string failed = "the settings file " + std::string(path ? path : "") + " could not be written";
    QSaveFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        lastError() = failed;
        return false;
    }
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        file.commit(); // removes the partial copy
        lastError() = failed;
        return false;
    }
    if (!file.commit()) {
        lastError() = failed;
        return false;
    }
    return true;
}

bool iSettingsManagerBase::read(const char* path) {
    lastError().clear();
    const std::string pathText = path ? path : "";
    QFile file(QFile::decodeName(pathText.c_str()));
    if (pathText.empty() || !file.open(QIODevice::ReadOnly)) {
        lastError() = "the settings file " + pathText + " cannot be opened";
        return false;
    }
    const QByteArray content = file.readAll();
    file.close();

    try {
        std::stringbuf buffer(std::string(content.constData(), std::size_t(content.size())),
                              std::ios::in | std::ios::binary);
        iInStream in(&buffer);
        const std::string id = in.readString();
        // A file too short to hold the id fails the stream and is refused with the same message as
        // one with a foreign id.
        if (in.fail() || id != FileId) {
            lastError() = "the file " + pathText + " is not a settings file";
            return false;
        }

        osg::ref_ptr<iNodeLayer> read = new iNodeLayer;
        {
            SettingsProgressOff progressOff;
            read->read(in, iNodeLayer::staticClassVersion());
        }
        // Thrown so that a truncated record ends in the handler below with the damaged-file
        // message, before the live layer has been changed.
        if (in.fail())
            throw KestrumReadError("the settings file is cut short");

        // Ghosts go first, so that the lookup by name below cannot pick one in place of the real
        // setting.
        removeGhostNodes();

        iClassNameSet settingClasses = korrin::classFamily(iSettingNodeBase::staticClassName());
        iNodeList stored;
        read->getObjectsList(read->getObjects(), stored, &settingClasses);

        iNodeLayer* layer = getSettingsLayer();
        for (const osg::ref_ptr<osg::Node>& node : stored) {
            iSettingNodeBase* setting = dynamic_cast<iSettingNodeBase*>(node.get());
            if (!setting)
                continue;
            // Looked up afresh for every stored setting: when the file holds a name twice, the
            // second finds the first already in place and replaces it, so the last one stays. The
            // reference keeps the replaced node alive until the end of the turn, after it has left
            // the layer.
            osg::ref_ptr<iSettingNodeBase> registered = findSetting(layer, setting->get_name());
            if (!registered)
                continue; // dropped with the temporary layer
            // The direction matters: the stored node keeps the value from the file and takes the
            // default from the running program. With a registered default of 10, a current value
            // of 12 and 20 in the file, the layer ends up with value 20 and default 10.
            setting->copyFrom(registered.get());
            makeDeletable(registered.get());
            layer->removeObject(registered.get(), true);
            layer->addObject(setting, true);
        }
    } catch (const std::exception& e) {
        lastError() = "the settings file " + pathText + " is damaged: " + e.what();
        return false;
    } catch (...) {
        lastError() = "the settings file " + pathText + " is damaged";
        return false;
    }
    return true;
}

void iSettingsManagerBase::removeGhostNodes() {
    iNodeLayer* layer = getSettingsLayer();
    // The walk runs over a separate list of references, so removing a ghost from the layer neither
    // disturbs the loop nor destroys the object before removeObject() has returned.
    iNodeList objects;
    layer->getObjectsList(layer->getObjects(), objects);
    for (const osg::ref_ptr<osg::Node>& node : objects) {
        iNodeGroup* object = dynamic_cast<iNodeGroup*>(node.get());
        if (object && object->asGhost()) {
            makeDeletable(object);
            layer->removeObject(object, true);
        }
    }
}

std::string iSettingsManagerBase::settingsFilePath(const std::string& applicationName,
                                                   const std::string& version) {
    // "Viewer" with version "3.2" gives the folder name "Viewer3" and so the file
    // .Viewer3/Viewer3_Settings.ift under the home folder. The test for an empty version also
    // guards front(), which needs at least one character.
    const QString folderName = (applicationName.empty() || version.empty())
                                   ? QCoreApplication::applicationName()
                                   : QString::fromStdString(applicationName + version.front());
    const QString folder = QDir::homePath() + "/." + folderName;
    if (!QDir(folder).exists())
        QDir().mkdir(folder);
    return (folder + "/" + folderName + "_Settings.ift").toStdString();
}

// ---- iSettingsManagerNotifierLock -------------------------------------------------------------

iSettingsManagerNotifierLock::iSettingsManagerNotifierLock(const char* name) {
    if (!name)
        return;
    try {
        // The setting's object and the property holding its value share one name, so `name` serves
        // for both lookups. The global is used directly, so a lock does not create the layer.
        iSettingNodeBase* setting = findSetting(g_settingsLayer, name);
        iProperty* property = settingProperty(setting, name);
        if (!property)
            return;
        property->lock();
        // block() returns the state it replaces. When two locks on one property nest, the inner
        // one saves true and puts true back, and the outer one puts back the false it found, so
        // notifications resume only after the outer one ends.
        _valueChangedBlocked = property->sigValueChanged.block(true);
        _objectChangedBlocked = property->sigObjectChanged.block(true);
        _changedBlocked = property->sigChanged.block(true);
        property->unlock();
        // Set last: a non-empty name tells the destructor that the three saved states are valid
        // and have to be put back.
        _name = name;
    } catch (...) {
        _name.clear();
    }
}

iSettingsManagerNotifierLock::~iSettingsManagerNotifierLock() {
    if (_name.empty())
        return;
    try {
        // Found again by name and not through a kept pointer, since read() may have put another
        // node in the setting's place meanwhile.
        iProperty* property = settingProperty(findSetting(g_settingsLayer, _name), _name);
        if (!property)
            return;
        property->lock();
        property->sigValueChanged.block(_valueChangedBlocked);
        property->sigObjectChanged.block(_objectChangedBlocked);
        property->sigChanged.block(_changedBlocked);
        property->unlock();
    } catch (...) {
    }
}
