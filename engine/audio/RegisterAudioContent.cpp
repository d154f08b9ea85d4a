/*
 * Teaches the content system to read and build audio types. RegisterAudioContent names the enum
 * values and fields that content may use, and the codec turns a clip's JSON into PCM by picking a
 * builder from the JSON's kind. The codec relies on the ToneSpec record registered here, since it
 * reads tones through ReadRecord.
 */
#include "engine/audio/RegisterAudioContent.h"

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"

namespace lh {

/// A clip's sound in content: a WAV path (relative to the content file's folder unless absolute),
/// a tone description {"waveform": "Sine", "frequency": 880, "duration": 0.1, ...}, or an array of
/// tones played one after another (a jingle).
template <>
struct FieldCodec<AudioClipData> {
    static void Read(AudioClipData& out, const Json& j, LoadContext& ctx, const std::string& path) {
        // A placeholder: each branch below either replaces it or returns.
        AudioClipResult r = AudioClipResult::Failure("");
        if (j.is_string()) {
            std::filesystem::path file(j.get<std::string>());
            // With "click.wav" in sfx/ui.json this gives sfx/click.wav, whatever the working
            // directory is.
            if (file.is_relative()) file = std::filesystem::path(ctx.File()).parent_path() / file;
            r = AudioClip::LoadWav(file.string());
        } else if (j.is_object()) {
            ToneSpec spec;
            if (!ReadRecord(std::type_index(typeid(ToneSpec)), &spec, j, ctx, path)) return;
            r = AudioClip::Synthesize(spec);
        } else if (j.is_array()) {
            std::vector<ToneSpec> notes(j.size());
            // Each note gets its index in the path, so a problem in the second one is located at
            // path + "/1". The first unreadable note abandons the whole array.
            for (size_t i = 0; i < j.size(); ++i)
                if (!ReadRecord(std::type_index(typeid(ToneSpec)), &notes[i], j[i], ctx,
                                path + "/" + std::to_string(i)))
                    return;
            r = AudioClip::SynthesizeNotes(notes);
        } else {
            return detail::WrongKind(ctx, path, "a WAV file path, a tone object or an array of tones", j);
        }
        if (!r.IsOk()) return ctx.Fail(path, r.Error());
        // Assigned only on success, so a failed read leaves the target as it was. This bypasses
        // SetData; the builders do their own range checks.
        out = std::move(r.Value());
    }
};

// The names below are the content format, so renaming one breaks files that use it. Being a friend
// of both classes gives access to data_ and clip_.
void RegisterAudioContent(TypeRegistry& r) {
    r.Enum<Waveform>("Waveform", {{"Sine", Waveform::Sine},
                                  {"Square", Waveform::Square},
                                  {"Triangle", Waveform::Triangle},
                                  {"Sawtooth", Waveform::Sawtooth},
                                  {"Noise", Waveform::Noise}});
    r.Record<ToneSpec>("Tone")
        .Field("waveform", &ToneSpec::waveform)
        .Field("frequency", &ToneSpec::frequency)
        .Field("endFrequency", &ToneSpec::endFrequency)
        .Field("duration", &ToneSpec::duration)
        .Field("volume", &ToneSpec::volume)
        .Field("attack", &ToneSpec::attack)
        .Field("release", &ToneSpec::release)
        .Field("sampleRate", &ToneSpec::sampleRate)
        .Field("seed", &ToneSpec::seed);
    // The three keys share one member and one codec, which looks at the JSON's kind and not at the
    // key. They are alternatives for a single sound, not parts that add up.
    r.Asset<AudioClip>("AudioClip")
        .Field("file", &AudioClip::data_)
        .Field("tone", &AudioClip::data_)
        .Field("notes", &AudioClip::data_);
    r.Component<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute);
}

}  // namespace lh
