#pragma once
// VibrationManager: haptic feedback behind the player's vibration switch ("vibro": on exactly
// when it holds 1; 1 while absent). A win plays the success preset, a loss the failure preset,
// and the two tap requests the rigid-impact preset — the continuous one at most once per
// `continiousRigidImpactDelay` seconds, for effects that fire in bursts (staff bursting).
#include "engine/haptics/HapticPreset.h"
#include "framework/core/BaseSingleton.h"

namespace lh {

class VibrationManager : public BaseSingleton<VibrationManager> {
public:
    static constexpr const char* VibrationKey = "vibro";

    /// Shortest spacing of two rate-limited taps, seconds.
    float continiousRigidImpactDelay = 0.15f;

    bool IsVibrationEnabled() const;
    /// Stores 0 when vibration is on, else 1; raises no event.
    void ToogleVibration();
    /// Plays `preset` when vibration is on.
    void Haptic(HapticPreset preset);
    /// The device's plain vibration, ungated; for content to bind, nothing in code calls it.
    void AndroidFix();

    void OnRequestRigidVibration() { Haptic(HapticPreset::RigidImpact); }
    void OnRequestContiniousRigidVibration();
    void OnGameSucceed() { Haptic(HapticPreset::Success); }
    void OnGameLosed() { Haptic(HapticPreset::Failure); }

    /// Whether a rate-limited tap may play now.
    bool IsContiniousRigidImpactAvailable() const { return isContiniousRigidImpactAvailable; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool isContiniousRigidImpactAvailable = true;
};

}  // namespace lh
