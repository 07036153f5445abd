/*
 * Keeps pairs of object class and renderer class in one process-wide map and answers queries from
 * it. Registration checks both names with the class registry before it writes, and
 * getRenderClasses() reads the list backwards for an object that creates its renderers. The map
 * and the instance pointer are function-local statics, so they exist as soon as a static
 * initializer asks for them, whatever the order of initialisation among source files. Nothing here
 * removes a pair.
 */
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "platform/kestrum/KestrumExpected.h"

#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/viewer/iViewerManager.h"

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

iGeometryRendererManager*& rendererManagerSlot() {
    static iGeometryRendererManager* first = nullptr;
    return first;
}

// The process-wide instance, made when the library is loaded.
iGeometryRendererManager g_rendererManager;

} // namespace

iGeometryRendererManager::iGeometryRendererManager() {
    if (!rendererManagerSlot())
        rendererManagerSlot() = this;
}

// A copy does not claim the instance slot, even when the slot is empty.
iGeometryRendererManager::iGeometryRendererManager(const iGeometryRendererManager& other) : Kestrum(other) {}

iGeometryRendererManager::~iGeometryRendererManager() {
    // Only the instance clears the slot. Afterwards the next default-constructed manager fills it;
    // one that exists already is not promoted.
    if (rendererManagerSlot() == this)
        rendererManagerSlot() = nullptr;
}

iGeometryRendererManager* iGeometryRendererManager::getInstance() {
    return rendererManagerSlot();
}

bool iGeometryRendererManager::registerGeometricRenderer(const char* objectClass, const char* rendererClass,
                                                         int) {
    if (!objectClass || !rendererClass)
        return false;
    // The object class result is kept, not acted on at once, so both names are checked even when
    // the first is unknown.
    const bool object = kestrum::expectClass(objectClass, "renderer (object class)", true);
    if (!kestrum::expectClass(rendererClass, "renderer", true) || !object)
        return false;
    // operator[] creates the list on first use. It comes after the checks, so a refused class
    // leaves no empty entry behind.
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
    // Classes registered as A, B, C come out as C, B, A.
    for (auto name = it->second.rbegin(); name != it->second.rend(); ++name)
        if (Kestrum::findClass(*name))
            out.push_back(*name);
    return !out.empty();
}

bool iGeometryRendererManager::canRender(int mask) {
    return iViewerManager::isMaskEnabled(mask);
}

bool iGeometryRendererManager::getGeometricEntities(iGeometricGroup* object, const char* rendererClass,
                                                    std::vector<iEntityGroup>& out) {
    // The renderers hang in a named container that must be the object's first child. Entities are
    // added to what out holds already and true means that out is not empty, so pass an empty
    // vector to learn whether this object gave any.
    if (object && rendererClass && object->getNumChildren() > 0) {
        osg::Group* container = object->getChild(0)->asGroup();
        if (container && container->getName() == iBaseModel::RendererContainerName)
            for (unsigned int i = 0; i < container->getNumChildren(); ++i) {
                iGeometryRenderer* renderer = dynamic_cast<iGeometryRenderer*>(container->getChild(i));
                if (renderer && Kestrum::isClassOf(renderer->getClassName(), rendererClass))
                    renderer->getGeometricEntities(out);
            }
    }
    return !out.empty();
}

void iGeometryRendererManager::slotForceGeometricLayerUpdate() {
    iGeometryRenderer::forceGeometricLayerUpdate();
}
