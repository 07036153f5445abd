#include "framework/gui/shell/tests/plugins/PluginLog.h"

namespace {
// Never destroyed: plug-ins still loaded at exit write to it from their static destructors.
std::vector<std::string>& lines() {
    static auto* log = new std::vector<std::string>;
    return *log;
}
} // namespace

void pluginLog(const char* line) {
    lines().emplace_back(line);
}

std::vector<std::string> pluginLogLines() {
    return lines();
}

void clearPluginLog() {
    lines().clear();
}
