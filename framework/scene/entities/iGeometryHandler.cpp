/*
 * Supplies the neutral base behaviour for editing an object's points and keeps the list of handler
 * classes for each object class. Registration and lookup are static and share one map of names, so
 * they work without a manager instance. The instance slot is separate state: the first
 * default-constructed manager claims it and gives it up when destroyed.
 */
#include "framework/scene/entities/iGeometryHandler.h"

#include <algorithm>
#include <map>

KORRIN_REGISTER(iGeometryHandler)
KESTRUM_REGISTER(iGeometryHandlerManager)

iGeometryHandler::iGeometryHandler() = default;

iGeometryHandler::iGeometryHandler(const iGeometryHandler& source, const osg::CopyOp& copyop)
    : Kestrum(source), osg::Group(source, copyop) {}

iGeometryHandler::~iGeometryHandler() = default;

std::string iGeometryHandler::getEditingHandlerClass() {
    return "iPointHandle";
}

bool iGeometryHandler::getHandles(iGeometricGroup*, osg::Vec3Array&) {
    return false;
}

void iGeometryHandler::setHandle(iGeometricGroup*, int, const osg::Vec3f&) {}

// A derived handler whose points must stay has to override this; one that lets them go has to
// override deleteHandle, since the base version removes nothing.
bool iGeometryHandler::canDeleteHandle(iGeometricGroup*, int) {
    return true;
}

void iGeometryHandler::deleteHandle(iGeometricGroup*, int) {}

void iGeometryHandler::initHandle(iGeometricGroup*, iBaseHandle*) {}

namespace {

// Handler classes by object class name, in registration order.
std::map<std::string, std::vector<std::string>>& handlerClasses() {
    static std::map<std::string, std::vector<std::string>> map;
    return map;
}

iGeometryHandlerManager*& handlerManagerSlot() {
    // A pointer initialised with a constant is null before any constructor runs, so managers
    // constructed during static initialisation can test it in any order.
    static iGeometryHandlerManager* first = nullptr;
    return first;
}

// The process-wide instance, made when the library is loaded.
iGeometryHandlerManager g_handlerManager;

} // namespace

iGeometryHandlerManager::iGeometryHandlerManager() {
    if (!handlerManagerSlot())
        handlerManagerSlot() = this;
}

// A copy does not claim the slot, even when it is empty.
iGeometryHandlerManager::iGeometryHandlerManager(const iGeometryHandlerManager& other) : Kestrum(other) {}

iGeometryHandlerManager::~iGeometryHandlerManager() {
    // Destroying a later manager leaves the instance in place. Once the holder itself is gone,
    // getInstance answers null until another manager is default-constructed.
    if (handlerManagerSlot() == this)
        handlerManagerSlot() = nullptr;
}

iGeometryHandlerManager* iGeometryHandlerManager::getInstance() {
    return handlerManagerSlot();
}

bool iGeometryHandlerManager::registerGeometricHandler(const char* objectClass, const char* handlerClass) {
    if (!objectClass || !handlerClass || !Kestrum::findClass(objectClass) || !Kestrum::findClass(handlerClass))
        return false;
    // The first handler for a class creates its empty list here, after both names have been
    // checked, so a refused name leaves no entry behind.
    std::vector<std::string>& list = handlerClasses()[objectClass];
    if (std::find(list.begin(), list.end(), handlerClass) != list.end())
        return false;
    list.push_back(handlerClass);
    return true;
}

bool iGeometryHandlerManager::getHandlerClasses(const char* objectClass, std::vector<std::string>& out) {
    out.clear();
    if (!objectClass || !Kestrum::findClass(objectClass))
        return false;
    auto it = handlerClasses().find(objectClass);
    if (it == handlerClasses().end())
        return false;
    // Walks the list backwards: handlers registered as A, then B, come out as B, A.
    for (auto name = it->second.rbegin(); name != it->second.rend(); ++name)
        if (Kestrum::findClass(*name))
            out.push_back(*name);
    return !out.empty();
}
