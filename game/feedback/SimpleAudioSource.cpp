/*
 * Passes each request straight to the engine source on the same object, and does nothing when
 * there is none.
 */
#include "game/feedback/SimpleAudioSource.h"

namespace lh {

void SimpleAudioSource::Play() {
    if (AudioSource* source = GetAudioSource()) source->Play();
}

void SimpleAudioSource::Pause() {
    if (AudioSource* source = GetAudioSource()) source->Pause();
}

void SimpleAudioSource::Stop() {
    if (AudioSource* source = GetAudioSource()) source->Stop();
}

}  // namespace lh
