/*
 * Checks that audio clips and sources can be described in content files. The tests write JSON and
 * WAV files into a temporary content tree, load the resources, and then look assets up by name.
 * Audio types must be registered before any load, and resources loaded before a scene that names a
 * clip.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudioContent.h"
#include "engine/content/ResourceStore.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

// Adds the audio types on top of the engine fixture. The registry is global, so registration is
// not tied to one engine.
class AudioContentTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterAudioContent(TypeRegistry::Global());
    }
    // Reads whatever is in the directory at the time of the call, so a test writes its files
    // first.
    LoadResult LoadResources() {
        return GetEngine().Resources().LoadDirectory(Temp().Path() + "/content/resources");
    }
};

TEST_F(AudioContentTest, ClipsComeFromTonesOrWavFilesBesideTheContent) {
    // A 4-frame mono 8-bit file: RIFF header, 16-byte format chunk, data chunk.
    const unsigned char wav[] = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                                 'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                 0x40, 0x1F, 0,   0,   0x40, 0x1F, 0, 0, 1,   0,   8,   0,
                                 'd',  'a',  't', 'a', 4,    0,    0, 0, 128, 255, 128, 0};
    std::string wavPath = Temp().Path() + "/content/resources/sounds/blip.wav";
    // An ofstream does not create directories, so this empty file is written first to put the
    // sounds folder in place.
    Temp().Write("content/resources/sounds/blip.wav", "");
    // Written in binary mode, since the bytes include zeros and must not be translated. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // load.
    std::ofstream(wavPath, std::ios::binary).write(reinterpret_cast<const char*>(wav), sizeof(wav));
    Temp().Write("content/resources/blip.json",
                 R"({"asset": "AudioClip", "name": "Blip", "fields": {"file": "sounds/blip.wav"}})");
    Temp().Write("content/resources/click.json", R"({"asset": "AudioClip", "name": "Click", "fields": {
        "tone": {"waveform": "Square", "frequency": 1200, "duration": 0.05, "volume": 0.3,
                 "sampleRate": 22050}}})");
    ASSERT_TRUE(LoadResources().IsOk());
    // The cast gives null both when the name is unknown and when the asset is of another type; the
    // next check covers both.
    auto* blip = dynamic_cast<AudioClip*>(GetEngine().Resources().FindAsset("Blip"));
    ASSERT_NE(blip, nullptr);
    // The header bytes 40 1F, low byte first, are 0x1F40 = 8000.
    EXPECT_EQ(blip->Frequency(), 8000);
    EXPECT_EQ(blip->FrameCount(), 4);
    // Frame 2 holds the byte 128, the midpoint of unsigned 8-bit sound, and so reads as silence.
    EXPECT_FLOAT_EQ(blip->Sample(2, 0), 0.0f);
    auto* click = dynamic_cast<AudioClip*>(GetEngine().Resources().FindAsset("Click"));
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->FrameCount(), 1103);  // 0.05 s at 22050 Hz, rounded

    std::string scene = Temp().Write("content/scenes/s.json", R"({"scene": "S", "objects": [
      {"name": "Sfx", "components": [{"type": "AudioSource", "clip": "Click", "volume": 0.7, "loop": true,
                                      "playOnAwake": true}]}]})");
    // The scene refers to the clip by name alone, which works because "Click" is already loaded.
    LoadResult r = SceneLoader::LoadFile(GetWorld(), scene);
    ASSERT_TRUE(r.IsOk()) << r.Error();
    auto* source = GetWorld().FindEntity("Sfx")->GetComponent<AudioSource>();
    // The same object as in the resource store, not a copy.
    EXPECT_EQ(source->Clip(), click);
    EXPECT_FLOAT_EQ(source->volume, 0.7f);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->IsPlaying()) << "plays on awake once the scene is built";
}

TEST_F(AudioContentTest, UnreadableClipStopsTheLoadWithTheReason) {
    // Passes as a RIFF WAVE file by its first 12 bytes, but the 4 that follow are too few for a
    // chunk header, so no format is found.
    Temp().Write("content/resources/broken.wav", "RIFF....WAVEnope");
    Temp().Write("content/resources/bad.json",
                 R"({"asset": "AudioClip", "name": "Bad", "fields": {"file": "broken.wav"}})");
    LoadResult r = LoadResources();
    ASSERT_FALSE(r.IsOk());
    // The error points both at the JSON field that named the file and at what is wrong inside that
    // file.
    EXPECT_NE(r.Error().find("/fields/file"), std::string::npos) << r.Error();
    EXPECT_NE(r.Error().find("broken.wav: no format chunk"), std::string::npos) << r.Error();
    EXPECT_EQ(GetEngine().Resources().FindAsset("Bad"), nullptr) << "nothing is half-loaded";
}

}  // namespace
}  // namespace lh
