/*
 * Clears the wall's constraints and springs, names the limit-pressure rules and finds the interval
 * that governs a position.
 */
#include "engine/wall/model/xRestriction.h"

#include "engine/wall/model/xTolerances.h"
#include "translation/Lingwe.h"

void xConstraint::reset() {
    horizontal.reset();
    vertical.reset();
    rotation.reset();
    m_Position = 0.0;
}

void xRestriction::reset() {
    constraints.clear();
    springs.clear();
}

const std::map<xSpringInterval::QlimSpring, std::string>* xSpringInterval::QlimSpringypeMap() {
    static std::map<QlimSpring, std::string> table;
    if (table.empty()) {
        table.emplace(QLIM_ULTIMATE, iTranslate("Ultima"));
        table.emplace(QLIM_PASSIVE, iTranslate("Passiva"));
        table.emplace(QLIM_MIN_PASSIVE_ULTIMATE, iTranslate("Minimo tra Passiva e Ultima"));
    }
    return &table;
}

namespace dastel {

const xSpringInterval* find_SprInterval(const std::vector<xSpringInterval>& intervals, double z) {
    const double t = getTolerances()->zero;
    // The tolerance widens both ends, so neighbours overlap where they meet: with 0 to 0.5 listed
    // before 0.5 to 1, z = 0.5 gets the first.
    for (const xSpringInterval& interval : intervals)
        if (interval.from - t <= z && z <= interval.to + t)
            return &interval;
    return nullptr;
}

} // namespace dastel
