/*
 * Drives a game controller's motors from a pattern player. Play hands the pulses to the player and
 * rumbles whatever command comes back. Update, which must run regularly, asks the player for the
 * next command and ends a rumble whose time is over. Requests pass through EnsureController first,
 * which drops a detached controller and looks for another, so Rumble can count on an open handle.
 */
#include "engine/platform/SdlRumbleHaptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace lh {

SdlRumbleHaptics::SdlRumbleHaptics(ClockMs clock) : clock_(clock) {
    sdlReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (sdlReady_) EnsureController();
}

SdlRumbleHaptics::~SdlRumbleHaptics() {
    // The motors are stopped while the handle is still open, and the handle is closed before the
    // subsystem that owns it goes away.
    if (controller_) {
        SDL_GameControllerRumble(controller_, 0, 0, 0);
        SDL_GameControllerClose(controller_);
    }
    if (sdlReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

uint64_t SdlRumbleHaptics::Now() const { return clock_ ? clock_() : SDL_GetTicks64(); }

bool SdlRumbleHaptics::EnsureController() {
    if (!sdlReady_) return false;
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        // The old controller's rumble went with it, so Update has nothing left to stop.
        rumbling_ = false;
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count && !controller_; ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller_ = SDL_GameControllerOpen(i);
        if (controller_) {
            const char* name = SDL_GameControllerName(controller_);
            Log::Info(std::string("haptics: using the rumble of controller \"") + (name ? name : "?") + "\"");
        }
    }
    return controller_ != nullptr;
}

void SdlRumbleHaptics::Rumble(float intensity, int durationMs, uint64_t nowMs) {
    // Intensity is clamped before scaling to 16 bits: 0.5 gives 32768, and 1.7 gives 65535 instead
    // of wrapping round.
    const auto strength = static_cast<Uint16>(std::lround(std::clamp(intensity, 0.0f, 1.0f) * 65535.0f));
    // A controller without motors answers -1; that is the quiet no-op this backend promises.
    (void)SDL_GameControllerRumble(controller_, strength, strength,
                                   static_cast<Uint32>(std::max(durationMs, 0)));
    rumbling_ = strength != 0;
    rumbleEndMs_ = nowMs + static_cast<uint64_t>(std::max(durationMs, 0));
}

void SdlRumbleHaptics::Play(HapticPreset, std::span<const HapticPulse> pulses) {
    if (!EnsureController()) return;
    const uint64_t now = Now();
    if (std::optional<RumbleCommand> c = player_.Start(pulses, now)) Rumble(c->intensity, c->durationMs, now);
}

void SdlRumbleHaptics::Vibrate() {
    if (!EnsureController()) return;
    // A pattern still in progress would otherwise cut into the plain buzz at its next pulse.
    player_.Stop();
    Rumble(1.0f, kVibrateMs, Now());
}

void SdlRumbleHaptics::Update() {
    if (!controller_) return;
    const uint64_t now = Now();
    if (std::optional<RumbleCommand> c = player_.Advance(now)) {
        if (!EnsureController()) return;
        Rumble(c->intensity, c->durationMs, now);
        return;
    }
    // SDL ends a timed rumble only while someone pumps its joystick events; stop the motors here so
    // a buzz never outlasts its pulse when nobody does.
    if (rumbling_ && now >= rumbleEndMs_) {
        if (EnsureController()) SDL_GameControllerRumble(controller_, 0, 0, 0);
        rumbling_ = false;
    }
}

}  // namespace lh
