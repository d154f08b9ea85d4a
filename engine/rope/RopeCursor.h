#pragma once
// The length cursor of the Rope on the same entity: changes the rope's rest length, adding
// particles between the tip and particle 1 as it grows and removing the most recently added
// ones as it shrinks (see Rope).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace lh {

class Rope;

class RopeCursor : public Component {
public:
    /// Sets the rope's rest length (world units), clamped to what the rope can reach; returns
    /// the length reached. Without a built rope on the entity it logs an error and returns 0.
    float ChangeLength(float newLength);
    /// The rope on the same entity, or nullptr.
    Rope* GetRope() const;

private:
    mutable Ref<Rope> rope_;
};

}  // namespace lh
