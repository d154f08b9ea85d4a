#pragma once
// The scripted smoke run (--sweep-staff): plays the game scene's levels without a hand. For
// each level it raises Events.RequestGameStart, then moves a kinematic pusher the width of the
// table from the player's side to past the far edge (three passes at most), so that the staff
// fall into the level's trigger volumes. Once the level is won it waits a moment, takes the next-level path
// (Events.ResetAvailable, Events.RequestReset) and sweeps the next level, until `levels`
// levels have been won or a level is not cleared within its time.
//
// It lives in the active world as an object of its own (made when the sweep is made) and
// counts what the game announced: staff destroyed, coins paid, pop-ups and particle bursts.
#include <string>

#include "engine/scene/Ref.h"

namespace lh {
class Engine;
class Entity;
}  // namespace lh

namespace lh::app {

class SweepDriver;

struct StaffSweepSettings {
    /// Levels to win in a row.
    int levels = 3;
    /// Pusher speed, metres per second.
    float speed = 3.0f;
    /// Seconds a level may take after the last pass before it counts as not cleared.
    float settleSeconds = 4.0f;
};

class StaffSweep {
public:
    explicit StaffSweep(Engine& engine, StaffSweepSettings settings = {});
    ~StaffSweep();
    StaffSweep(const StaffSweep&) = delete;
    StaffSweep& operator=(const StaffSweep&) = delete;

    bool Done() const;
    /// Every swept level was cleared and won.
    bool Succeeded() const;
    /// One line per level, then a total.
    std::string Summary() const;

private:
    Ref<Entity> object_;
    SweepDriver* driver_ = nullptr;  // owned by object_
};

}  // namespace lh::app
