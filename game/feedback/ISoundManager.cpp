/*
 * Reads the sound switch from the store on each request and lets a sound start only while it is
 * on, so there is no cached value to keep in step.
 */
#include "game/feedback/ISoundManager.h"

#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "framework/utils/PlayerPrefsX.h"
#include "game/feedback/IAudioSource.h"
#include "game/feedback/IPoolableAudioSource.h"

namespace lh {

bool ISoundManager::IsEnabled() const { return PlayerPrefsX::GetBool(SoundKey, defaultEnabled); }

void ISoundManager::ToogleSound() {
    PlayerPrefsX::SetBool(SoundKey, !IsEnabled());
    // Read back after the write, so the event raised agrees with what its handlers get from
    // IsEnabled.
    if (IsEnabled())
        Events::SoundEnabled.Call();
    else
        Events::SoundDisabled.Call();
}

void ISoundManager::PlaySound(IAudioSource* source) {
    if (source != nullptr && IsEnabled()) source->Play();
}

void ISoundManager::PlaySound(IPoolableAudioSource* source) {
    if (source == nullptr) return;
    if (IsEnabled())
        source->Play();
    else
        PoolsManager::ReturnElement(*source);
}

void ISoundManager::StopSound(IAudioSource* source) {
    if (source != nullptr && IsEnabled()) source->Stop();
}

}  // namespace lh
