/*
 * Throttles starts by using a running sequence as the mark of a closed window; stopping leaves
 * that window running.
 */
#include "game/feedback/DelayAudioSource.h"

namespace lh {

void DelayAudioSource::Play() {
    if (ContainsSequence(DelayStringId)) return;
    Sequence({Delay(delay)}).SetId(DelayStringId);
    if (AudioSource* source = GetAudioSource()) source->Play();
}

void DelayAudioSource::Stop() {
    if (AudioSource* source = GetAudioSource()) source->Stop();
}

}  // namespace lh
