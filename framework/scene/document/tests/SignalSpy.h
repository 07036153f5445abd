/*
 * Turns signal callbacks into a list of texts that a test can check with one comparison. A slot is
 * not told which signal called it, so the slot templates carry the signal name as a compile-time
 * argument and differ only in the shape of their arguments. The slots end in record(), which
 * appends to the one events list, so the order is kept even across several watched senders.
 */
#pragma once
// Records every signal of a model (and of document objects) as "signal(arguments)" in emission
// order. Nodes are shown by their scene-graph name ("null" for none), flag sets in hex.

#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iNodeGroup.h"

#include "platform/nodwell/sigslot.h"

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace spy {

// A string literal cannot be a template argument itself, so its characters are copied into this
// type, which can. N includes the closing zero ("sigEndLoop" gives 11), so value is a complete C
// string for record(). The array must stay public, or the type could no longer be used as a
// template parameter.
template <std::size_t N> struct Name {
    constexpr Name(const char (&text)[N]) { std::copy_n(text, N, value); }
    char value[N];
};

// Group and document object pointers come here too: the conversion to a base class pointer is
// preferred to the one to bool.
inline std::string show(const osg::Node* node) {
    return node ? node->getName() : std::string("null");
}
// Without leading zeros or prefix: all bits but bit 4 give "ffffffef", the low eight bits alone
// "ff".
inline std::string show(const std::bitset<32>& flags) {
    std::ostringstream s;
    s << std::hex << flags.to_ulong();
    return s.str();
}
inline std::string show(unsigned int n) {
    return std::to_string(n);
}
inline std::string show(bool b) {
    return b ? "1" : "0";
}

} // namespace spy

class SignalSpy : public sigslot::has_slots<> {
public:
    // The texts are made at emission, so renaming or destroying a node later does not change what
    // was recorded.
    std::vector<std::string> events;

    void clear() { events.clear(); }
    // The opening bracket takes part in the comparison, so only the full signal name counts:
    // "sigNodeFlag" does not count sigNodeFlagChanged.
    std::size_t count(const std::string& signal) const {
        return std::size_t(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
            return e.compare(0, signal.size() + 1, signal + "(") == 0;
        }));
    }

    // All 23 model signals.
    void watch(iBaseModel& m) {
        // Nothing ties the text to the signal beside it: a wrong name still compiles when the
        // argument shape fits, so both must be kept equal on each line.
        m.sigObjectAdded.connect(this, &SignalSpy::node<"sigObjectAdded">);
        m.sigObjectRemoved.connect(this, &SignalSpy::node<"sigObjectRemoved">);
        m.sigBeginRemovingAllObjects.connect(this, &SignalSpy::none<"sigBeginRemovingAllObjects">);
        m.sigAllObjectsRemoved.connect(this, &SignalSpy::none<"sigAllObjectsRemoved">);
        m.sigBeginRemovingSelectedObjects.connect(this, &SignalSpy::none<"sigBeginRemovingSelectedObjects">);
        m.sigSelectedObjectsRemoved.connect(this, &SignalSpy::none<"sigSelectedObjectsRemoved">);
        m.sigObjectsGroupChanged.connect(this, &SignalSpy::none<"sigObjectsGroupChanged">);
        m.sigBeginParentChanging.connect(this, &SignalSpy::parents<"sigBeginParentChanging">);
        m.sigEndParentChanging.connect(this, &SignalSpy::parents<"sigEndParentChanging">);
        m.sigParentChanged.connect(this, &SignalSpy::parents<"sigParentChanged">);
        m.sigModelChanged.connect(this, &SignalSpy::none<"sigModelChanged">);
        m.sigCurrentRootObjectChanged.connect(this, &SignalSpy::roots<"sigCurrentRootObjectChanged">);
        m.sigObjectSelectionAdded.connect(this, &SignalSpy::node<"sigObjectSelectionAdded">);
        m.sigObjectSelectionRemoved.connect(this, &SignalSpy::node<"sigObjectSelectionRemoved">);
        m.sigObjectsSelectionCleared.connect(this, &SignalSpy::none<"sigObjectsSelectionCleared">);
        m.sigObjectsSelectionChanged.connect(this, &SignalSpy::none<"sigObjectsSelectionChanged">);
        m.sigSelectionFilterChanged.connect(this, &SignalSpy::none<"sigSelectionFilterChanged">);
        m.sigNodeFlagChanged.connect(this, &SignalSpy::flag<"sigNodeFlagChanged">);
        m.sigNodeFlagsChanged.connect(this, &SignalSpy::flags<"sigNodeFlagsChanged">);
        m.sigNodesFlagsChanged.connect(this, &SignalSpy::none<"sigNodesFlagsChanged">);
        m.sigInstantiableClassesChanged.connect(this, &SignalSpy::none<"sigInstantiableClassesChanged">);
        m.sigBeginLoop.connect(this, &SignalSpy::none<"sigBeginLoop">);
        m.sigEndLoop.connect(this, &SignalSpy::none<"sigEndLoop">);
    }

    // The flag signals and the removal signal of a document object.
    void watch(iNodeGroup& o) {
        // Recorded under the object's own signal names, not the model's sigNode... names, so one
        // list can hold both and still tell them apart.
        o.sigFlagChanged.connect(this, &SignalSpy::objectFlag);
        o.sigFlagsChanged.connect(this, &SignalSpy::objectFlags);
        o.sigRemoved.connect(this, &SignalSpy::removed);
    }

private:
    // Joins the arguments with commas and no blanks: node B, flag 4 and false give
    // "sigNodeFlagChanged(B,4,0)". An empty list leaves just the brackets, as in "sigBeginLoop()".
    // Expected lists in tests must follow this form exactly.
    void record(const char* signal, std::initializer_list<std::string> args) {
        std::string e = std::string(signal) + "(";
        bool first = true;
        for (const std::string& a : args) {
            e += (first ? "" : ",") + a;
            first = false;
        }
        events.push_back(e + ")");
    }

    template <spy::Name S> void none() { record(S.value, {}); }
    template <spy::Name S> void node(osg::Node* n) { record(S.value, {spy::show(n)}); }
    template <spy::Name S> void parents(osg::Node* n, osg::Group* from, osg::Group* to) {
        record(S.value, {spy::show(n), spy::show(from), spy::show(to)});
    }
    template <spy::Name S> void roots(osg::Group* from, osg::Group* to) {
        record(S.value, {spy::show(from), spy::show(to)});
    }
    template <spy::Name S> void flag(osg::Node* n, unsigned int f, bool v) {
        record(S.value, {spy::show(n), spy::show(f), spy::show(v)});
    }
    template <spy::Name S> void flags(osg::Node* n, std::bitset<32> a, std::bitset<32> b) {
        record(S.value, {spy::show(n), spy::show(a), spy::show(b)});
    }
    void objectFlag(iNodeGroup* o, unsigned int f, bool v) {
        record("sigFlagChanged", {spy::show(o), spy::show(f), spy::show(v)});
    }
    void objectFlags(iNodeGroup* o, std::bitset<32> a, std::bitset<32> b) {
        record("sigFlagsChanged", {spy::show(o), spy::show(a), spy::show(b)});
    }
    void removed(iNodeGroup* o) { record("sigRemoved", {spy::show(o)}); }
};
