#include "framework/scene/document/iImportExportManager.h"

#include <osg/Node>
#include <osg/ref_ptr>
#include <osgDB/FileNameUtils>
#include <osgDB/FileUtils>
#include <osgDB/PluginQuery>
#include <osgDB/ReadFile>
#include <osgDB/Registry>
#include <osgDB/WriteFile>

#include <algorithm>
#include <list>
#include <set>

KESTRUM_REGISTER(iImportExportCallBack)
KESTRUM_REGISTER(iImportExportManager)

namespace {

std::vector<std::string>& callbackNames() {
    static std::vector<std::string> names;
    return names;
}

// The OpenSceneGraph plug-in libraries, as osgDB::listAllAvailablePlugins lists them. Some
// builds of that function recognise no file (they compare the extension without its dot with
// one that has it); then the plug-in folders of the library path are listed here the same way:
// every "osgdb_*" shared library, folder by folder, names in ascending order.
std::list<std::string> availablePlugins() {
    std::list<std::string> plugins = osgDB::listAllAvailablePlugins();
    if (!plugins.empty())
        return plugins;
    std::set<std::string> seen;
    for (const std::string& folder : osgDB::getLibraryFilePathList()) {
        osgDB::DirectoryContents files = osgDB::getDirectoryContents(folder);
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            if (file.rfind("osgdb_", 0) != 0 || osgDB::getFileExtension(file) != "so")
                continue;
            const std::string path = osgDB::concatPaths(folder, file);
            if (seen.insert(osgDB::getRealPath(path)).second)
                plugins.push_back(path);
        }
    }
    return plugins;
}

iImportExportManager*& recordedInstance() {
    static iImportExportManager* instance = nullptr;
    return instance;
}

} // namespace

// ---- iImportExportCallBack ----------------------------------------------------------------------

iImportExportCallBack::iImportExportCallBack() = default;
iImportExportCallBack::~iImportExportCallBack() = default;

std::vector<std::string> iImportExportCallBack::getHandledFileExtesions() {
    return {};
}

osg::Node* iImportExportCallBack::importFromFile(const std::string&) {
    return nullptr;
}

bool iImportExportCallBack::exportToFile(osg::Node*, const std::string&) {
    return false;
}

// ---- iImportExportManager -----------------------------------------------------------------------

iImportExportManager::iImportExportManager() {
    if (!recordedInstance())
        recordedInstance() = this;
}

iImportExportManager::iImportExportManager(const iImportExportManager& other) : Kestrum(other) {}

iImportExportManager::~iImportExportManager() {
    // The record must not outlive its manager.
    if (recordedInstance() == this)
        recordedInstance() = nullptr;
}

iImportExportManager* iImportExportManager::getInstance() {
    return recordedInstance();
}

const std::vector<std::string>& iImportExportManager::getCallbackNames() {
    return callbackNames();
}

bool iImportExportManager::registerNewImportExportCallback(const char* className) {
    if (!className)
        return false;
    std::vector<std::string>& names = callbackNames();
    for (const std::string& name : names)
        if (name == className)
            return false;
    names.emplace_back(className);
    return true;
}

iImportExportCallBack* iImportExportManager::getCallBackInstance(const char* className) {
    Kestrum* object = Kestrum::newClass(className);
    if (!object)
        return nullptr;
    if (auto* callback = dynamic_cast<iImportExportCallBack*>(object))
        return callback;
    // A registered class that is no handler: not usable here.
    if (auto* referenced = dynamic_cast<osg::Referenced*>(object)) {
        referenced->ref();
        referenced->unref();
    } else {
        delete object;
    }
    return nullptr;
}

osg::Node* iImportExportManager::importFromFile(const std::string& fileName) {
    // A copy: a handler may register further handlers while it runs.
    const std::vector<std::string> names = callbackNames();
    for (const std::string& name : names) {
        osg::ref_ptr<iImportExportCallBack> callback = getCallBackInstance(name.c_str());
        if (!callback)
            continue;
        if (osg::Node* scene = callback->importFromFile(fileName))
            return scene;
    }
    if (fileName.empty())
        return nullptr;
    osg::ref_ptr<osg::Node> scene = osgDB::readRefNodeFile(fileName, osgDB::Registry::instance()->getOptions());
    return scene.release();
}

bool iImportExportManager::exportToFile(osg::Node* node, const std::string& fileName) {
    const std::vector<std::string> names = callbackNames();
    for (const std::string& name : names) {
        osg::ref_ptr<iImportExportCallBack> callback = getCallBackInstance(name.c_str());
        if (!callback)
            continue;
        if (callback->exportToFile(node, fileName))
            return true;
    }
    if (!node || fileName.empty())
        return false;
    return osgDB::writeObjectFile(*node, fileName, osgDB::Registry::instance()->getOptions());
}

std::vector<std::string> iImportExportManager::getHandledFileExtensions() {
    std::vector<std::string> filters;
    const std::vector<std::string> names = callbackNames();
    for (const std::string& name : names) {
        osg::ref_ptr<iImportExportCallBack> callback = getCallBackInstance(name.c_str());
        if (!callback)
            continue;
        for (const std::string& filter : callback->getHandledFileExtesions())
            filters.push_back(filter);
    }
    // osgDB::queryPlugin reports only the reader/writers that the plug-in adds to the registry
    // as it is loaded: those of plug-ins loaded before (by reading a file, say) would be missing.
    // They are listed after the queried ones, in registry order, so that the list does not
    // depend on what was read before.
    const osgDB::Registry::ReaderWriterList loadedBefore = osgDB::Registry::instance()->getReaderWriterList();
    for (const std::string& plugin : availablePlugins()) {
        osgDB::ReaderWriterInfoList infos;
        if (!osgDB::queryPlugin(plugin, infos))
            continue;
        for (const osg::ref_ptr<osgDB::ReaderWriterInfo>& info : infos) {
            if (!info)
                continue;
            // The extension table is a std::map: ascending order of extension.
            for (const auto& entry : info->extensions)
                filters.push_back(entry.second + " (*." + entry.first + ")");
        }
    }
    for (const osg::ref_ptr<osgDB::ReaderWriter>& readerWriter : loadedBefore) {
        if (!readerWriter)
            continue;
        for (const auto& entry : readerWriter->supportedExtensions())
            filters.push_back(entry.second + " (*." + entry.first + ")");
    }
    return filters;
}
