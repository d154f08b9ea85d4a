/*
 * Passes length changes on to the entity's rope, which does the clamping and the particle work.
 */
#include "engine/rope/RopeCursor.h"

#include "engine/core/Log.h"
#include "engine/rope/Rope.h"

namespace lh {

Rope* RopeCursor::GetRope() const {
    // A failed lookup is not remembered: the next call searches again.
    if (!rope_) rope_ = GetComponent<Rope>();
    return rope_.Get();
}

float RopeCursor::ChangeLength(float newLength) {
    Rope* rope = GetRope();
    if (!rope || !rope->IsBuilt()) {
        Log::Error("RopeCursor: no simulated rope on this entity (is there a RopeSolver above it?)", this);
        return 0.0f;
    }
    return rope->SetRestLength(newLength);
}

}  // namespace lh
