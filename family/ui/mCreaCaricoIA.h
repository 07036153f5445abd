#pragma once
// The base of the load-creation tools: a pick-selection tool (iSelectIA) whose press, move and
// release are those of the pick tool, with
//  - the load condition that new loads receive (get_condition, set_condition and its slot form,
//    the signal conditionChanged(sender, condition) after every change). A new tool starts on
//    the first load condition (mLoadConditionGroup) of the layer "mLoadConditionsLayer", or on
//    none. start() lets go of a condition that is no longer in that layer, so that no load is
//    given a condition the document does not hold;
//  - the protected set of target class names, which subclasses fill in their constructors:
//    only objects of these classes, or of classes derived from them, can be targets.
//
// init, start, end, cancel and close are virtual; the subclasses call them first (init, start)
// or last (close). The tools keep nothing in project files: the stream part is empty.
//
// Registered as "mCreaCaricoIA" (parent "iSelectIA", version 1). GUI thread only.

#include "framework/scene/interaction/iSelectIA.h"

#include "ferrowui_export.h"

#include <osg/observer_ptr>

#include <set>
#include <string>

class iInStream;
class iOutStream;
class mLoadConditionGroup;

using mLoadConditionObserver = osg::observer_ptr<mLoadConditionGroup>;

class FERROWUI_EXPORT mCreaCaricoIA : public iSelectIA {
    KESTRUM_DECLARE(mCreaCaricoIA, iSelectIA, 1)

public:
    mCreaCaricoIA();
    // The condition and the target classes; no connections.
    mCreaCaricoIA(const mCreaCaricoIA& other);
    mCreaCaricoIA& operator=(const mCreaCaricoIA& other) = delete;
    ~mCreaCaricoIA() override;

    sigslot::signal2<Kestrum*, mLoadConditionObserver> conditionChanged;

    void start() override;
    bool move(const iIAPoint& p) override;
    bool click(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void end() override;
    void cancel() override;
    void close() override;

    // The condition for new loads; empty for none (also once the condition is deleted).
    mLoadConditionObserver get_condition() const { return _condition; }
    // Stores the condition and emits conditionChanged when it differs from the stored one.
    void set_condition(const mLoadConditionObserver& condition);
    void set_condition(Kestrum* sender, mLoadConditionObserver condition);

    // The first load condition of "mLoadConditionsLayer"; empty without layer or condition.
    static mLoadConditionObserver firstCondition();
    // Whether the condition is an object of "mLoadConditionsLayer".
    static bool isListedCondition(const mLoadConditionGroup* condition);

    const std::set<std::string>& getTargetClasses() const { return _targetClasses; }
    // Whether the object's class is a target class or derives from one.
    bool isTarget(const Kestrum* object) const;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    void init() override;

    std::set<std::string> _targetClasses;

private:
    mLoadConditionObserver _condition;
};
