#pragma once
// Staff: a standing object of a level that the hand knocks into the trigger volumes. Its
// reward is paid on every entry into a reward trigger and read by the level's clearing rule;
// its colour tints the crash particles. Both are level content; the code never writes them.
// A staff object needs a collider on its own object and a body the hand can push.
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/scene/Component.h"

namespace lh {

class Staff : public Component {
public:
    int32_t reward = 0;
    Color color = Color::White();

    /// Raises Events.StaffDestroyed, then asks for the whole object's destruction, which
    /// happens at the end of the frame: the level still finds this staff while it counts.
    void OnTriggerDestroyTrigger();
};

}  // namespace lh
