// The settings file: read from a file on disk while a document is open. Whatever it holds,
// the reader answers true or false, and the open document, its manager and the registered
// settings stay.

#include "fuzz/FuzzTarget.h"

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"

#include <QDir>

#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

// A class named as long as "iLayersManager", so that a saved record can be renamed in place.
class fForgedSetting : public iSettingNodeBase {
    KORRIN_CLASS(fForgedSetting, iSettingNodeBase, 1)

public:
    fForgedSetting() = default;
    fForgedSetting(const fForgedSetting& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iSettingNodeBase(source, copyop) {}
    // The class holds no value, so there is nothing to reset or copy; it exists for the name that
    // its record carries in the file.
    void restoreDefaultValue() override {}
    void copyFrom(iSettingNodeBase*) override {}

protected:
    ~fForgedSetting() override = default;
};

struct Open {
    std::unique_ptr<iLayersManager> manager;
    iNodeLayer* layer = nullptr;
    // This reference keeps the node alive even if the layer drops it, so its address cannot be
    // reused by another object and the comparison after a read stays meaningful.
    osg::ref_ptr<iNodeGroup> object;
    std::string path;
};

Open& open() {
    // Built once and shared by all runs, which is why a read that disturbs the document must be
    // noticed in the run that made it.
    static Open o = [] {
        Open d;
        d.manager.reset(new iLayersManager);
        d.layer = iLayersManager::registerNodeLayerClass("iNodeLayer", "A");
        d.object = new iNodeGroup;
        d.object->set_name("open");
        d.layer->addObject(d.object.get(), true);
        // The process id keeps fuzzers running side by side from overwriting each other's file.
        // Within one process all inputs use the same path.
        d.path = (QDir::tempPath() + "/vesk-fuzz-settings-" + QString::number(getpid()) + ".ift").toStdString();
        return d;
    }();
    return o;
}

// Truncation matters because the path is reused: a short input must not keep the tail of a longer
// one. The file is closed when the function returns, so the bytes can be read by name afterwards.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

KORRIN_REGISTER(fForgedSetting)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Open& o = open();
    writeFile(o.path, std::string(reinterpret_cast<const char*>(data), size));
    const bool read = iSettingsManagerBase::read(o.path.c_str());
    // Both answers are accepted, but false has to come with an error text.
    veskfuzz::check(read || !iSettingsManagerBase::getLastError().empty(), "a refused settings file without an error");
    veskfuzz::check(iLayersManager::getInstance() == o.manager.get(), "the manager was replaced");
    veskfuzz::check(iLayersManager::getLayer("A") == o.layer, "the open layer was replaced");
    veskfuzz::check(o.layer->findObjectByName("open") == o.object.get(), "the open object is gone");
    std::remove(o.path.c_str());
    return 0;
}

namespace veskfuzz {

std::vector<Input> inputs() {
    Open& o = open();
    std::vector<Input> list;
    osg::ref_ptr<fForgedSetting> setting = new fForgedSetting;
    setting->set_name("forged");
    // Registered only so that write() has a forged record to put in the file, and removed again
    // below so that the target does not run with it among the settings.
    iSettingsManagerBase::addNewPropertyObject(setting.get());
    iSettingsManagerBase::write(o.path.c_str());
    const std::string written = readFile(o.path);
    list.push_back({"seed-settings", written});
    // Half of the file, rounded down: 301 bytes give 150.
    list.push_back({"seed-cut", written.substr(0, written.size() / 2)});
    std::string forged = written;
    // Both names have 14 characters, so the renamed record keeps its length, and the search
    // resumes 14 further on, behind the new name.
    for (std::size_t at = forged.find("fForgedSetting"); at != std::string::npos;
         at = forged.find("fForgedSetting", at + 14))
        forged.replace(at, 14, "iLayersManager");
    list.push_back({"repro-manager-class", forged});
    // Done after the bytes were read back, when the setting is no longer needed.
    iSettingsManagerBase::removePropertyObject(setting.get());
    std::remove(o.path.c_str());
    return list;
}

} // namespace veskfuzz
