#include "framework/scene/entities/iGeometryRendererManager.h"

#include <algorithm>
#include <map>
#include <vector>

KESTRUM_REGISTER(iGeometryRendererManager)

namespace {

// Renderer classes by object class name, in registration order.
std::map<std::string, std::vector<std::string>>& rendererClasses() {
    static std::map<std::string, std::vector<std::string>> map;
    return map;
}

iGeometryRendererManager*& instance() {
    static iGeometryRendererManager* first = nullptr;
    return first;
}

// The process-wide instance, made when the library is loaded.
iGeometryRendererManager g_rendererManager;

} // namespace

iGeometryRendererManager::iGeometryRendererManager() {
    if (!instance())
        instance() = this;
}

iGeometryRendererManager::iGeometryRendererManager(const iGeometryRendererManager& other) : Kestrum(other) {}

iGeometryRendererManager::~iGeometryRendererManager() {
    if (instance() == this)
        instance() = nullptr;
}

iGeometryRendererManager* iGeometryRendererManager::getInstance() {
    return instance();
}

bool iGeometryRendererManager::registerGeometricRenderer(const char* objectClass, const char* rendererClass,
                                                         int) {
    if (!objectClass || !rendererClass || !Kestrum::findClass(objectClass) ||
        !Kestrum::findClass(rendererClass))
        return false;
    std::vector<std::string>& list = rendererClasses()[objectClass];
    if (std::find(list.begin(), list.end(), rendererClass) != list.end())
        return false;
    list.push_back(rendererClass);
    return true;
}

bool iGeometryRendererManager::hasAttachedRenderer(const char* objectClass) {
    if (!objectClass || !Kestrum::findClass(objectClass))
        return false;
    auto it = rendererClasses().find(objectClass);
    return it != rendererClasses().end() && !it->second.empty();
}

bool iGeometryRendererManager::getRenderClasses(const char* objectClass, std::list<std::string>& out) {
    out.clear();
    if (!objectClass || !Kestrum::findClass(objectClass))
        return false;
    auto it = rendererClasses().find(objectClass);
    if (it == rendererClasses().end())
        return false;
    for (auto name = it->second.rbegin(); name != it->second.rend(); ++name)
        if (Kestrum::findClass(*name))
            out.push_back(*name);
    return !out.empty();
}

// Renderers whose mask lies outside bits 0 and 1 are drawn only by viewers that enable it. The
// viewers are not part of the library yet, so no viewer can show such a mask: this answers
// false until the viewer manager answers here.
bool iGeometryRendererManager::canRender(int) {
    return false;
}
