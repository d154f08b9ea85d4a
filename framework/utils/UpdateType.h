#pragma once
// The update phase that content picks for a motion helper with its `updateType`:
// 0 every frame, 1 late in every frame, 2 every physics step; any other value never acts.
namespace lh::UpdateType {

inline constexpr int Frame = 0;
inline constexpr int Late = 1;
inline constexpr int PhysicsStep = 2;

}  // namespace lh::UpdateType
