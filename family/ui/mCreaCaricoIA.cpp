/*
 * Adds a current load condition and a set of target classes to the pick tool; the mouse handling
 * goes to iSelectIA unchanged, and of the life cycle only start() does more. The condition is held
 * by an observer pointer, so the tool does not keep it alive. Both setters end in the one that
 * compares, stores and then signals, so a listener already reads the new value from the tool.
 */
#include "family/ui/mCreaCaricoIA.h"

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mLoadConditionGroup.h"

namespace {
const char* const ConditionsLayer = "mLoadConditionsLayer";
}

mCreaCaricoIA::mCreaCaricoIA() : _condition(firstCondition()) {}

mCreaCaricoIA::mCreaCaricoIA(const mCreaCaricoIA& other)
    : iSelectIA(other), _targetClasses(other._targetClasses), _condition(other._condition) {}

mCreaCaricoIA::~mCreaCaricoIA() = default;

void mCreaCaricoIA::init() {
    iSelectIA::init();
}

void mCreaCaricoIA::start() {
    iSelectIA::start();
    // The lock holds a strong reference during the check. A condition already deleted fails to
    // lock and reads as none, so it needs no reset.
    osg::ref_ptr<mLoadConditionGroup> condition;
    if (_condition.lock(condition) && !isListedCondition(condition.get()))
        set_condition(mLoadConditionObserver());
}

bool mCreaCaricoIA::move(const iIAPoint& p) {
    return iSelectIA::move(p);
}

bool mCreaCaricoIA::click(const iIAPoint& p) {
    return iSelectIA::click(p);
}

bool mCreaCaricoIA::release(const iIAPoint& p) {
    return iSelectIA::release(p);
}

void mCreaCaricoIA::end() {
    iSelectIA::end();
}

void mCreaCaricoIA::cancel() {
    iSelectIA::cancel();
}

void mCreaCaricoIA::close() {
    iSelectIA::close();
}

void mCreaCaricoIA::set_condition(const mLoadConditionObserver& condition) {
    // An equal value emits nothing, so a listener that sets the same condition back from its slot
    // cannot start an endless loop.
    if (condition.get() == _condition.get())
        return;
    _condition = condition;
    conditionChanged(this, _condition);
}

void mCreaCaricoIA::set_condition(Kestrum*, mLoadConditionObserver condition) {
    set_condition(condition);
}

mLoadConditionObserver mCreaCaricoIA::firstCondition() {
    iNodeLayer* layer = iLayersManager::getLayer(ConditionsLayer);
    if (!layer)
        return {};
    iNodeList objects;
    layer->getObjectsList(layer->getObjects(), objects);
    for (const auto& node : objects)
        if (auto* condition = dynamic_cast<mLoadConditionGroup*>(node.get()))
            return mLoadConditionObserver(condition);
    return {};
}

bool mCreaCaricoIA::isListedCondition(const mLoadConditionGroup* condition) {
    iNodeLayer* layer = iLayersManager::getLayer(ConditionsLayer);
    if (!layer || !condition)
        return false;
    // Comparing the pointer as well as looking up the id rejects a condition that has left the
    // layer while another object there carries its id.
    return layer->findObjectByUniqueId(condition->getUniqueId()) == condition;
}

bool mCreaCaricoIA::isTarget(const Kestrum* object) const {
    if (!object)
        return false;
    for (const std::string& name : _targetClasses)
        if (Kestrum::isClassOf(object->getClassName(), name.c_str()))
            return true;
    return false;
}

void mCreaCaricoIA::read(iInStream&, int) {}
void mCreaCaricoIA::write(iOutStream&) {}
