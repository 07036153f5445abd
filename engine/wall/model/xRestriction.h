#pragma once
// External constraints and springs of the wall, and the intervals along the embedded wall
// that fix which limit pressure its soil springs take. Not persistent.

#include "dastel_export.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One degree of freedom of a constraint: it takes part only when Active. Value is the
// displacement imposed (constraints) or the stiffness added (springs).
class DASTEL_EXPORT xNodeConstraint {
public:
    xNodeConstraint() = default;
    virtual ~xNodeConstraint() = default;

    virtual void reset() {
        m_Active = false;
        m_Value = 0.0;
    }

    bool getActive() const { return m_Active; }
    void setActive(bool active) { m_Active = active; }
    double getValue() const { return m_Value; }
    void setValue(double value) { m_Value = value; }

private:
    bool m_Active = false;
    double m_Value = 0.0;
};

// A constraint or spring at one position along the wall (mm from the wall head).
class DASTEL_EXPORT xConstraint {
public:
    xConstraint() = default;
    virtual ~xConstraint() = default;

    virtual void reset();

    double getPosition() const { return m_Position; }
    void setPosition(double position) { m_Position = position; }

    xNodeConstraint horizontal;
    xNodeConstraint vertical;
    xNodeConstraint rotation;

private:
    double m_Position = 0.0;
};

class DASTEL_EXPORT xRestriction {
public:
    xRestriction() = default;
    virtual ~xRestriction() = default;

    // Empties both lists.
    virtual void reset();

    std::vector<xConstraint> constraints; // imposed displacements
    std::vector<xConstraint> springs;     // added stiffnesses
};

// One interval of the spring limit rule. from and to are positions along the embedded wall
// as a fraction of the embedded length (0 at the excavation level, 1 at the toe).
class DASTEL_EXPORT xSpringInterval {
public:
    // Which limit pressure the springs of an interval take.
    enum QlimSpring : std::int32_t {
        QLIM_ULTIMATE = 0,
        QLIM_PASSIVE = 1,
        QLIM_MIN_PASSIVE_ULTIMATE = 2,
    };

    xSpringInterval() = default;
    xSpringInterval(double from, double to, QlimSpring rule, double coefficient)
        : rule(rule), from(from), to(to), coefficient(coefficient) {}

    // Rule names, translated at the first call.
    static const std::map<QlimSpring, std::string>* QlimSpringypeMap();

    QlimSpring rule = QLIM_MIN_PASSIVE_ULTIMATE;
    double from = 0.0;
    double to = 1.0;
    double coefficient = 1.0;
};

namespace dastel {

// The first interval, in list order, with from - t <= z <= to + t (t: tolerance 1 of
// getTolerances()); null when none.
DASTEL_EXPORT const xSpringInterval* find_SprInterval(const std::vector<xSpringInterval>& intervals, double z);

} // namespace dastel

using dastel::find_SprInterval;
