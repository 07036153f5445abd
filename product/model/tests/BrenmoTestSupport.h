#pragma once
// What the product tests share: the family tests' byte helpers and document (a layers manager
// with "iGeometricsLayer", "mMaterialsLayer", "mCriterionsLayer" and the other family layers),
// and a slot holder that records what an object announces, in order.

#include "family/model/tests/FerrowTestSupport.h"

#include "framework/scene/document/iGeometricGroup.h"

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace brenmo_test {

using namespace ferrow_test;

struct Recorder : sigslot::has_slots<sigslot::multi_threaded_local> {
    std::vector<std::string> events;

    // "changing" / "changed", with the value when it is a double.
    template <class T> void onChanging(Kestrum*, T value) { events.push_back("changing" + text(value)); }
    template <class T> void onChanged(Kestrum*, T value) { events.push_back("changed" + text(value)); }
    template <class T> static std::string text(const T& value) {
        if constexpr (std::is_same_v<T, double>) {
            std::ostringstream out;
            out << ' ' << value;
            return out.str();
        } else {
            return {};
        }
    }

    void onProperty(Kestrum*, const char* name) { events.push_back(std::string("property ") + name); }
    void onDescriptor(Kestrum*, iProperty* p) { events.push_back("descriptor " + p->getName()); }
    void onObject(Kestrum*) { events.push_back("object"); }
    void onGeometry(iGeometricGroup*) { events.push_back("geometry"); }

    // The generic notification and the two notifications of the descriptor `property`.
    void listen(Kestrum* object, const std::string& property) {
        object->sigPropertyChanged.connect(this, &Recorder::onProperty);
        listenDescriptor(object, property);
    }
    // The two notifications of the descriptor `property` only.
    void listenDescriptor(Kestrum* object, const std::string& property) {
        iProperty* descriptor = object->getClass()->getProperty(property, true);
        descriptor->sigValueChanged.connect(this, &Recorder::onDescriptor);
        descriptor->sigObjectChanged.connect(this, &Recorder::onObject);
    }
    void listenGeometry(iGeometricGroup* object) {
        object->sigGeometryUpdated.connect(this, &Recorder::onGeometry);
    }
    int count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events)
            n += e == event;
        return n;
    }
};


} // namespace brenmo_test
