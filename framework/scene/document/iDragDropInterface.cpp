/*
 * Looks up what a drop means in a map from an ordered pair of class names, source first and target
 * second, to the name of a handler class. The two entry points canDrop and drop share
 * createHandler, which turns that name into a new instance through the class registry. Since the
 * instance dies at the end of each call, a handler cannot carry anything over from canDrop to
 * drop; the map is the only lasting state.
 */
#include "framework/scene/document/iDragDropInterface.h"
#include "platform/kestrum/KestrumExpected.h"

#include "framework/scene/document/iLayersManager.h"

#include "translation/Lingwe.h"

#include <map>
#include <memory>
#include <utility>

KESTRUM_REGISTER(iDropCallback)

namespace {

using PairKey = std::pair<std::string, std::string>;

std::map<PairKey, std::string>& dropRegistry() {
    // Constructed on the first call, so a registration that runs during static initialisation
    // finds a ready map.
    static std::map<PairKey, std::string> registry;
    return registry;
}

std::unique_ptr<iDropCallback> createHandler(const char* sourceClass, const char* targetClass) {
    const std::string name = iDragDropInterface::getCallbackClass(sourceClass, targetClass);
    if (name.empty())
        return nullptr;
    std::unique_ptr<Kestrum> object(Kestrum::newClass(name));
    if (!object)
        return nullptr;
    // The unique_ptr still owns the object here, so an instance of some other class is deleted on
    // the early return; release() comes only after the cast has succeeded, which leaves exactly
    // one owner.
    auto* callback = dynamic_cast<iDropCallback*>(object.get());
    if (!callback)
        return nullptr;
    object.release();
    return std::unique_ptr<iDropCallback>(callback);
}

} // namespace

iDropCallback::iDropCallback() = default;
iDropCallback::~iDropCallback() = default;

bool iDropCallback::canDrop(Kestrum*, const std::vector<osg::ref_ptr<osg::Node>>&) {
    return false;
}

bool iDropCallback::drop(Kestrum*, const std::vector<osg::ref_ptr<osg::Node>>&) {
    return false;
}

bool iDragDropInterface::registerCallback(const char* sourceClass, const char* targetClass,
                                          const char* callbackClass) {
    // Building a std::string from a null pointer is undefined, so null names are refused before
    // the pair key is made. The map keeps its own copies of the three names.
    if (!sourceClass || !targetClass || !callbackClass)
        return false;
    kestrum::expectClass(sourceClass, "drop callback (source class)");
    kestrum::expectClass(targetClass, "drop callback (target class)");
    kestrum::expectClass(callbackClass, "drop callback");
    return dropRegistry().emplace(PairKey(sourceClass, targetClass), callbackClass).second;
}

std::string iDragDropInterface::getCallbackClass(const char* sourceClass, const char* targetClass) {
    if (!sourceClass || !targetClass)
        return {};
    const auto& registry = dropRegistry();
    auto it = registry.find(PairKey(sourceClass, targetClass));
    return it == registry.end() ? std::string() : it->second;
}

bool iDragDropInterface::canDrop(Kestrum* target, const char* sourceClass, const char* targetClass,
                                 const std::vector<osg::ref_ptr<osg::Node>>& nodes) {
    std::unique_ptr<iDropCallback> handler = createHandler(sourceClass, targetClass);
    return handler && handler->canDrop(target, nodes);
}

bool iDragDropInterface::drop(Kestrum* target, const char* sourceClass, const char* targetClass,
                              const std::vector<osg::ref_ptr<osg::Node>>& nodes) {
    std::unique_ptr<iDropCallback> handler = createHandler(sourceClass, targetClass);
    if (!handler)
        return false;
    // The undo step must be stored before the handler changes the document. With no layers manager
    // the drop still takes place, just without an undo step.
    if (iLayersManager* manager = iLayersManager::getInstance())
        manager->storeForUndo(iTranslate("Rilascia oggetto"));
    return handler->drop(target, nodes);
}
