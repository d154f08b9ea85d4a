#pragma once
// A fingerprint of a world's state: every entity's name, whether it is active and its local pose
// (exact float bits), in scene order, persistent entities after the scene. Two runs that made
// the same entities and moved them the same way have the same hash, so a replay can be checked
// against its recording frame for frame; a change of one bit of one pose changes the hash.
#include <cstdint>

namespace lh {

class World;

uint64_t WorldStateHash(const World& world);

}  // namespace lh
