#pragma once
// Degree-of-freedom mask of a transform node: bit 0 allows translation along X, bit 1 along Y,
// bit 2 along Z. The value iDegreeOfFreedom::Free (24 bits set) switches every restriction off.
// A type of its own, so that the property editor finds its editor by the type name
// "iDegreeOfFreedom".

#include "korrin_export.h"

#include <cstdint>

class KORRIN_EXPORT iDegreeOfFreedom {
public:
    static constexpr std::uint32_t Free = 0xFFFFFF;
    static constexpr std::uint32_t TranslateX = 1;
    static constexpr std::uint32_t TranslateY = 2;
    static constexpr std::uint32_t TranslateZ = 4;

    constexpr iDegreeOfFreedom(std::uint32_t mask = Free) : _mask(mask) {}
    constexpr operator std::uint32_t() const { return _mask; }
    constexpr std::uint32_t mask() const { return _mask; }
    constexpr bool isFree() const { return _mask == Free; }

    friend constexpr bool operator==(iDegreeOfFreedom a, iDegreeOfFreedom b) { return a._mask == b._mask; }

private:
    std::uint32_t _mask;
};
