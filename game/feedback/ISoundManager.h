#pragma once
// ISoundManager: the player's sound switch and the gate every effect goes through. The switch
// lives only in the store ("sound", 1 or 0; `defaultEnabled` while absent), so a change is
// seen by the very next request. Turning sound off stops nothing that already plays except
// the ambient sources, which listen to Events.SoundDisabled and Events.SoundEnabled.
//
// Found as ISoundManager::GetInstance(); the concrete manager decides which requests it
// answers.
#include "framework/core/BaseSingleton.h"

namespace lh {

class IAudioSource;
class IPoolableAudioSource;

class ISoundManager : public BaseSingleton<ISoundManager> {
public:
    static constexpr const char* SoundKey = "sound";

    /// The switch while nothing is stored.
    bool defaultEnabled = true;

    bool IsEnabled() const;
    /// Stores the opposite of the switch, then raises Events.SoundEnabled or SoundDisabled.
    void ToogleSound();

    /// Plays `source` when it exists and sound is on; otherwise nothing.
    void PlaySound(IAudioSource* source);
    /// Plays `source` when sound is on; otherwise gives it back to its pool at once, so that a
    /// silenced effect is not lost to the pool. Nothing for nullptr.
    void PlaySound(IPoolableAudioSource* source);
    /// Stops `source` when it exists and sound is on; otherwise nothing.
    void StopSound(IAudioSource* source);

protected:
    ISoundManager() = default;
};

}  // namespace lh
