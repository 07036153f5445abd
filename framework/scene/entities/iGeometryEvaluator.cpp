/*
 * Finds the evaluator class recorded for an object's class, creates an instance through the class
 * registry and forwards area, volume and load requests to it. Registration fills one process-wide
 * map of class names, and the lookup searches that map for the object's class first and then
 * climbs its ancestors. A wrapper does this lookup once, in its constructor, so a later
 * registration reaches only wrappers constructed from an object after it.
 */
#include "framework/scene/entities/iGeometryEvaluator.h"

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iLayersManager.h"

#include <map>
#include <string>

KESTRUM_REGISTER(iGeometryEvaluatorObject)

namespace {

// Evaluator class by object class name.
std::map<std::string, std::string>& evaluatorClasses() {
    // Built on the first call, so a registration that runs during static initialisation of another
    // source file already finds a usable map.
    static std::map<std::string, std::string> map;
    return map;
}

iGeometryEvaluatorObject* makeEvaluator(const std::string& evaluatorClass) {
    Kestrum* made = Kestrum::newClass(evaluatorClass);
    // The cast also gives null when newClass returned null, and deleting null below is harmless.
    if (iGeometryEvaluatorObject* evaluator = dynamic_cast<iGeometryEvaluatorObject*>(made))
        return evaluator;
    delete made; // a recorded class that is no evaluator
    return nullptr;
}

} // namespace

iGeometryEvaluatorObject::iGeometryEvaluatorObject() = default;
iGeometryEvaluatorObject::iGeometryEvaluatorObject(const iGeometryEvaluatorObject& other) : Kestrum(other) {}
iGeometryEvaluatorObject::~iGeometryEvaluatorObject() = default;

// These defaults let an evaluator class override just the quantities it can compute.
double iGeometryEvaluatorObject::_computeAreaImpl(iLayersManager*, iGeometricGroup*) {
    return 0.0;
}

double iGeometryEvaluatorObject::_computeVolumeImpl(iLayersManager*, iGeometricGroup*) {
    return 0.0;
}

double iGeometryEvaluatorObject::_computeLoadImpl(iLayersManager*, iGeometricGroup*) {
    return 0.0;
}

iGeometryEvaluator::iGeometryEvaluator(iGeometricGroup* object)
    : _object(object), _layers(iLayersManager::getInstance()) {
    // With a null object the evaluator stays empty, and the compute methods then answer 0.0
    // without touching the object.
    if (object)
        _evaluator.reset(getEvaluatorForClass(object->getClassName()));
}

iGeometryEvaluator::iGeometryEvaluator(const iGeometryEvaluator& other) = default;
iGeometryEvaluator& iGeometryEvaluator::operator=(const iGeometryEvaluator& other) = default;
iGeometryEvaluator::~iGeometryEvaluator() = default;

double iGeometryEvaluator::computeArea() {
    return _evaluator ? _evaluator->_computeAreaImpl(_layers, _object.get()) : 0.0;
}

double iGeometryEvaluator::computeVolume() {
    return _evaluator ? _evaluator->_computeVolumeImpl(_layers, _object.get()) : 0.0;
}

double iGeometryEvaluator::computeLoad() {
    return _evaluator ? _evaluator->_computeLoadImpl(_layers, _object.get()) : 0.0;
}

bool iGeometryEvaluator::registerNewEvaluator(const char* evaluatorClass, const char* objectClass) {
    if (!evaluatorClass || !objectClass || !Kestrum::findClass(evaluatorClass) ||
        !Kestrum::findClass(objectClass) || !Kestrum::isClassOf(objectClass, "iGeometricGroup"))
        return false;
    // emplace keeps an existing entry, so the first evaluator recorded for a class stays and a
    // second attempt answers false.
    return evaluatorClasses().emplace(objectClass, evaluatorClass).second;
}

iGeometryEvaluatorObject* iGeometryEvaluator::getEvaluatorForClass(const char* className) {
    if (!className)
        return nullptr;
    const auto& map = evaluatorClasses();
    std::string name = className;
    auto it = map.find(name);
    if (it != map.end())
        return makeEvaluator(it->second);
    // The ancestors, from the parent upward, ending with "iGeometricGroup".
    while (name != "iGeometricGroup") {
        std::string parent;
        // If only "iGeometricGroup" has an evaluator, a class two levels below it misses on its
        // own name and on its parent, then hits on the second pass. A class outside that hierarchy
        // runs out of parents and gives null here.
        if (!Kestrum::getParentClassName(name, parent) || parent.empty())
            return nullptr;
        name = parent;
        it = map.find(name);
        if (it != map.end())
            return makeEvaluator(it->second);
    }
    return nullptr;
}
