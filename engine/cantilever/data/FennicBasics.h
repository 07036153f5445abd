#pragma once
// What every input class of the cantilever-wall solver shares: points, the accessor pattern, the
// beam-element keys and the status record of the solver's reports.
//
// Units of the solver: lengths in m, forces in daN, pressures and cohesions in daN/m², unit
// weights in daN/m³ (water 1000), angles in radians; the criteria's strengths and moduli in
// daN/cm², the concrete cover and bar spacings in cm, bar diameters in whole mm. The wall frame
// has the toe of the foundation at the origin, x towards the heel, y upwards.
//
// Every value class has one virtual function, reset(), which sets every member to its default;
// the default constructor calls it, clear() calls it too. A class with a virtual function has a
// virtual destructor (FENNIC_VALUE_CLASS): lists hold these classes by value, and a derived
// record deleted through its base is destroyed whole. Copies and moves are member by member.
// The value -1.0 in a double that must not be negative means "not set"; getIsvalid() reports it.

#include "fennic_export.h"

#include <armadillo>

#include <cstdint>
#include <string>
#include <vector>

// A field with a get/set pair: the getter returns the value, the setter takes the new one. The
// field itself is the protected member m_<Name>; it leaves the class in its protected section.
#define FENNIC_FIELD(type, name)                                                                             \
public:                                                                                                      \
    type get##name() const {                                                                                 \
        return m_##name;                                                                                     \
    }                                                                                                        \
    void set##name(type v) {                                                                                 \
        m_##name = v;                                                                                        \
    }                                                                                                        \
                                                                                                             \
protected:                                                                                                   \
    type m_##name

// The special members of a value class with a virtual function: a virtual destructor, and the
// copies and moves member by member that a declared destructor would otherwise take away.
#define FENNIC_VALUE_CLASS(name)                                                                             \
    virtual ~name() = default;                                                                               \
    name(const name&) = default;                                                                             \
    name(name&&) = default;                                                                                  \
    name& operator=(const name&) = default;                                                                  \
    name& operator=(name&&) = default

// A point (x, y) and a polyline of the solver.
using FennicPoint = arma::vec2;
using FennicPolyline = std::vector<arma::vec2>;

// The beam elements of the wall, the keys of mWallProperty::LineElements.
enum beamElements : int { beamToe = 0, beamHeel = 1, beamStem = 2 };

// Kind of a status message: 0 done or satisfied, 1 not satisfied or disabled, 2 error.
enum mStatusType : std::int32_t { mStatusDone = 0, mStatusNotSatisfied = 1, mStatusError = 2 };

// One status report of the solver, built for one call of the status callback and destroyed after
// it (FennicData::callStatusCallback). Not stored.
struct FENNIC_EXPORT mStatusMessage {
    mStatusType Type = mStatusDone; // kind of the message
    std::string Title;              // where: the progress text at the moment of the report
    std::string Message;            // what: the translated message
    bool Flag = false;              // the message's flag, passed through
    void* UserData = nullptr;       // FennicData::StatusUserData
};

// The solver's callbacks; any result is ignored.
using FennicStatusCallback = void (*)(mStatusMessage* message);
using FennicBeginCallback = void (*)(int stepCount, void* userData);
using FennicStepCallback = void (*)(int step, const std::string& text, void* userData);
using FennicEndCallback = void (*)(void* userData);
