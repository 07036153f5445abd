#pragma once
// One soil-spring interval of a wall, from the head to the toe: the rule of the springs' limit
// pressure (0 ultimate, 1 passive, 2 the smaller of the two, as the wall engine numbers them),
// the interval's share of the wall's length (the shares of a wall add up to 1) and the
// reduction factor of the spring stiffness (0 to 1). A plain value; equality compares the three
// fields exactly (so a NaN field never compares equal).
//
// pSpringIntervalDataArray is the list of a wall, head first; it is also the registry type
// name of such a property.

#include <cstdint>
#include <vector>

struct pSpringInterval {
    std::int32_t rule = 2;
    double length = 1.0;
    double factor = 1.0;

    pSpringInterval() = default;
    explicit pSpringInterval(std::int32_t r) : rule(r) {}
    pSpringInterval(std::int32_t r, double l, double f) : rule(r), length(l), factor(f) {}

    bool operator==(const pSpringInterval& other) const {
        return rule == other.rule && length == other.length && factor == other.factor;
    }
    bool operator!=(const pSpringInterval& other) const { return !(*this == other); }
};

using pSpringIntervalDataArray = std::vector<pSpringInterval>;
