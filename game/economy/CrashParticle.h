#pragma once
// CrashParticle: the pooled burst of a staff object entering a particle trigger, tinted with
// the staff's colour; it returns itself to its pool when its main duration has passed.
#include "engine/core/Color.h"
#include "framework/core/AutoReturnablePoolableParticle.h"

namespace lh {

class CrashParticle : public AutoReturnablePoolableParticle {
public:
    using AutoReturnablePoolableParticle::Play;
    /// Sets the start colour to `color` (a constant), then plays.
    void Play(const lh::Color& color);
};

}  // namespace lh
