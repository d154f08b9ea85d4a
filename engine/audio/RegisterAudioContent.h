#pragma once
// Content registration of the audio types.
namespace lh {

class TypeRegistry;

/// Registers the AudioSource component and the AudioClip asset.
void RegisterAudioContent(TypeRegistry& registry);

}  // namespace lh
