#pragma once
// The units of the engine input: the document holds metres (a few lengths in centimetres),
// kilograms-force and degrees; the wall engine takes millimetres, newtons and radians, with
// 1 kgf = 10 N (the engine's convention, 2 % above 9.80665). Each conversion says what it takes
// and what it gives, so that a line of the input mapping is checked once.

#include <numbers>

namespace tolvar::units {

// Lengths, areas, section moduli and second moments of area.
constexpr double mmFromM(double metres) { return metres * 1000.0; }
constexpr double mmFromCm(double centimetres) { return centimetres * 10.0; }
constexpr double mm2FromM2(double area) { return area * 1e6; }
constexpr double mm3FromM3(double modulus) { return modulus * 1e9; }
constexpr double mm4FromM4(double inertia) { return inertia * 1e12; }

// Angles.
constexpr double radiansPerDegree = std::numbers::pi / 180.0;
constexpr double radiansFromDegrees(double degrees) { return degrees * radiansPerDegree; }

// Forces: kgf to N (x 10); per length kg/m to N/mm (10 N / 1000 mm).
constexpr double nFromKgf(double force) { return force * 10.0; }
constexpr double nPerMmFromKgfPerM(double load) { return load * 0.01; }

// Pressures, strengths and moduli: kg/cm² to N/mm² (10 N / 100 mm²), kg/m² to N/mm²
// (10 N / 1e6 mm²).
constexpr double nPerMm2FromKgfPerCm2(double stress) { return stress * 0.1; }
constexpr double nPerMm2FromKgfPerM2(double stress) { return stress * 1e-5; }

// Unit weights: kg/m³ to N/mm³ (10 N / 1e9 mm³).
constexpr double nPerMm3FromKgfPerM3(double weight) { return weight * 1e-8; }

// Couples: kg·m to N·mm (10 N x 1000 mm), kg·m/m to N·mm/mm (x 10).
constexpr double nmmFromKgfm(double couple) { return couple * 10000.0; }
constexpr double nmmPerMmFromKgfmPerM(double couple) { return couple * 10.0; }

} // namespace tolvar::units
