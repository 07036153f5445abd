#pragma once
// Constants of the engine's units (millimetres and newtons) shared by its sources.

namespace dastel {

// The unit weight of water, N/mm³ (10 kN/m³).
inline constexpr double kWaterUnitWeight = 1e-5;

// Depths closer than this (mm) are one depth when layers are walked.
inline constexpr double kDepthTol = 1e-6;

} // namespace dastel
