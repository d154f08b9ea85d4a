#pragma once
// SoundManager: the game's three effects behind the sound switch — a click for the settings
// controls and toggles, a throttled coin tick for the coin counter's count-up, and a success
// jingle (wired to Events.RequestSuccessSound, which nothing in this game raises yet).
#include "engine/scene/Ref.h"
#include "game/feedback/DelayAudioSource.h"
#include "game/feedback/ISoundManager.h"
#include "game/feedback/SimpleAudioSource.h"

namespace lh {

class SoundManager : public ISoundManager {
public:
    Ref<SimpleAudioSource> click;
    Ref<DelayAudioSource> coinsCountChanged;
    Ref<SimpleAudioSource> success;

    void OnRequestClickSound() { PlaySound(click.Get()); }
    void OnRequestSuccessSound() { PlaySound(success.Get()); }
    void OnRequestCoinCountChangedSound() { PlaySound(coinsCountChanged.Get()); }

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace lh
