/*
 * Registers the coin, staff, trigger and pop-up components under text names, with a member pointer
 * for each field that is exposed by name.
 */
#include "game/economy/RegisterEconomyContent.h"

#include "engine/content/TypeRegistry.h"
#include "game/economy/Coin.h"
#include "game/economy/CoinSpawner.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/CrashParticle.h"
#include "game/economy/Staff.h"
#include "game/economy/StaffDestroyTrigger.h"
#include "game/economy/StaffParticleTrigger.h"
#include "game/economy/StaffRewardInfo.h"
#include "game/economy/StaffRewardTrigger.h"
#include "game/economy/WorldSpaceCanvas.h"

namespace lh {

void RegisterEconomyContent(TypeRegistry& registry) {
    registry.Component<CoinsManager>("CoinsManager");
    registry.Component<Coin>("Coin");
    registry.Component<CoinSpawner>("CoinSpawner");
    // The triggers read both fields from the Staff on the entering collider: reward is paid and
    // shown, color tints the crash burst.
    registry.Component<Staff>("Staff").Field("reward", &Staff::reward).Field("color", &Staff::color);
    registry.Component<StaffDestroyTrigger>("StaffDestroyTrigger");
    registry.Component<StaffParticleTrigger>("StaffParticleTrigger");
    // Only the per-instance settings are listed; isAttemptDecided is a static hook that code
    // installs.
    registry.Component<StaffRewardTrigger>("StaffRewardTrigger")
        .Field("animateDelay", &StaffRewardTrigger::animateDelay)
        .Field("offset", &StaffRewardTrigger::offset);
    registry.Component<CrashParticle>("CrashParticle");
    registry.Component<WorldSpaceCanvas>("WorldSpaceCanvas");
    // The durations are compile-time constants and stay out. Without textComponent a pop-up goes
    // straight back to its pool.
    registry.Component<StaffRewardInfo>("StaffRewardInfo")
        .Field("textComponent", &StaffRewardInfo::textComponent)
        .Field("translateOffset", &StaffRewardInfo::translateOffset);
}

}  // namespace lh
