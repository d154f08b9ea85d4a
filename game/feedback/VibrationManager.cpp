/*
 * Turns game events into haptic presets, which all pass one gate that reads the stored switch at
 * the moment of the request. Continuous taps are also thinned by a flag that closes after each
 * accepted request and opens again when its delay ends. The handlers stay subscribed from creation
 * to destruction.
 */
#include "game/feedback/VibrationManager.h"

#include "engine/haptics/Haptics.h"
#include "engine/store/KeyValueStore.h"
#include "framework/core/Events.h"

namespace lh {

bool VibrationManager::IsVibrationEnabled() const {
    // A stored value other than 1 reads as off: with 2 in the store vibration is off, and the next
    // toggle writes 1.
    return KeyValueStore::Main().GetInt(VibrationKey, 1) == 1;
}

void VibrationManager::ToogleVibration() {
    KeyValueStore::Main().SetInt(VibrationKey, IsVibrationEnabled() ? 0 : 1);
}

void VibrationManager::Haptic(HapticPreset preset) {
    if (IsVibrationEnabled()) Haptics::PlayPreset(preset);
}

void VibrationManager::AndroidFix() { Haptics::Vibrate(); }

void VibrationManager::OnRequestContiniousRigidVibration() {
    // Dropped requests do not lengthen the window. With a delay of 0.15 seconds, requests at 0,
    // 0.1 and 0.2 seconds let the first and third through.
    if (!isContiniousRigidImpactAvailable) return;
    Haptic(HapticPreset::RigidImpact);
    // The window is taken even with vibration off, so switching on mid-burst keeps the spacing.
    // It reopens however the delay ends: a manager disabled mid-window must not stay mute.
    isContiniousRigidImpactAvailable = false;
    Sequence({Delay(continiousRigidImpactDelay)}).OnKill([this] { isContiniousRigidImpactAvailable = true; });
}

void VibrationManager::OnCreate() {
    BaseSingleton<VibrationManager>::OnCreate();
    isContiniousRigidImpactAvailable = true;
    Events::RequestRigidVibration.Subscribe(this, &VibrationManager::OnRequestRigidVibration);
    Events::RequestContiniousRigidVibration.Subscribe(this,
                                                      &VibrationManager::OnRequestContiniousRigidVibration);
    Events::GameSucceed.Subscribe(this, &VibrationManager::OnGameSucceed);
    Events::GameLosed.Subscribe(this, &VibrationManager::OnGameLosed);
}

void VibrationManager::OnDestroy() {
    Events::RequestRigidVibration.Unsubscribe(this, &VibrationManager::OnRequestRigidVibration);
    Events::RequestContiniousRigidVibration.Unsubscribe(this,
                                                        &VibrationManager::OnRequestContiniousRigidVibration);
    Events::GameSucceed.Unsubscribe(this, &VibrationManager::OnGameSucceed);
    Events::GameLosed.Unsubscribe(this, &VibrationManager::OnGameLosed);
    BaseSingleton<VibrationManager>::OnDestroy();
}

}  // namespace lh
