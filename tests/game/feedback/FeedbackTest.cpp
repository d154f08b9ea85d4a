/*
 * Drives the sound and vibration managers mostly by raising Events, and reads the outcome from the
 * child AudioSources, the key-value store and a recording haptics backend. The fixture installs
 * that backend, boots an engine and spawns both managers from their templates; a test can call
 * Boot again to act out a restart on the same save folder. Tests move time with StepFrames, so
 * requests with no step between them fall at the same moment. The last test needs no engine and
 * checks note synthesis alone.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ResourceStore.h"
#include "engine/content/Template.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/scene/Entity.h"
#include "engine/store/KeyValueStore.h"
#include "framework/core/Events.h"
#include "framework/core/PoolsManager.h"
#include "game/GameContent.h"
#include "game/feedback/AmbientAudioSource.h"
#include "game/feedback/IPoolableAudioSource.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/VibrationManager.h"
#include "tests/support/EngineFixture.h"

namespace lh {
namespace {

class PopSound : public IPoolableAudioSource {};

// The counters are static because the handlers are plain functions with no object to write to;
// they outlive each fixture, so SetUp zeroes them.
struct SwitchEvents {
    static inline int enabled = 0;
    static inline int disabled = 0;
    static void OnEnabled() { ++enabled; }
    static void OnDisabled() { ++disabled; }
};

// The shipped sound and vibration templates, in an engine on the checkout's content and a
// save folder of the test's own.
class FeedbackTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        previousBackend_ = Haptics::SetBackend(&haptics_);
        Boot();
        SwitchEvents::enabled = SwitchEvents::disabled = 0;
        Events::SoundEnabled += EventHandler<>(&SwitchEvents::OnEnabled);
        Events::SoundDisabled += EventHandler<>(&SwitchEvents::OnDisabled);
    }
    void TearDown() override {
        Events::SoundEnabled -= EventHandler<>(&SwitchEvents::OnEnabled);
        Events::SoundDisabled -= EventHandler<>(&SwitchEvents::OnDisabled);
        // The engine goes first, while the recorder is still installed. The old backend must be
        // back before the haptics_ member is destroyed, or Haptics would keep a dangling pointer.
        EngineFixture::TearDown();
        Haptics::SetBackend(previousBackend_);
    }
    // A fresh engine (a restart of the program) on the same save folder.
    void Boot() {
        EngineConfig config;
        config.contentDir = "content";  // tests run from the source root
        config.saveDir = Temp().Path() + "/save";
        MakeEngine(config);
        InstallGame(GetEngine());
        // Registered before Start, so that the PopSound component named in Pop.json has a type
        // behind it. That file lies outside contentDir; the pooled test loads it itself.
        GetEngine().AddTypeRegistration([](TypeRegistry& r) { r.Component<PopSound>("PopSound"); });
        // A pooled effect of the test's own beside the shipped content.
        Temp().Write("extra/Pop.json", R"({"template": "Pop", "object": {"name": "Pop", "components": [
            {"type": "AudioSource", "clip": "Click"}, {"type": "PopSound"}]}})");
        LoadResult r = GetEngine().Start();
        ASSERT_TRUE(r.IsOk()) << r.Error();
        sound_ = Spawn<SoundManager>("SoundManager");
        vibration_ = Spawn<VibrationManager>("VibrationManager");
    }
    template <class T>
    T* Spawn(const char* templateName) {
        const Template* t = GetEngine().Resources().FindTemplate(templateName);
        EXPECT_NE(t, nullptr) << templateName;
        return t ? t->Instantiate()->template GetComponent<T>() : nullptr;
    }
    // Looks the child up under the current sound_ on each call, so after a second Boot it finds
    // the new manager's source. The name must be a child that has an AudioSource.
    AudioSource& Child(const char* name) {
        return *sound_->GetTransform().Find(name)->GetEntity().GetComponent<AudioSource>();
    }

    RecordingHapticsBackend haptics_;
    IHapticsBackend* previousBackend_ = nullptr;
    SoundManager* sound_ = nullptr;
    VibrationManager* vibration_ = nullptr;
};

TEST_F(FeedbackTest, TheSwitchTogglesWithItsEventsAndGatesEveryEffect) {
    EXPECT_TRUE(sound_->IsEnabled()) << "nothing stored: defaultEnabled";
    sound_->ToogleSound();
    // The -1 default tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(KeyValueStore::Main().GetInt("sound", -1), 0);
    EXPECT_EQ(SwitchEvents::disabled, 1);
    EXPECT_EQ(SwitchEvents::enabled, 0);

    Events::RequestClickSound.Call();
    Events::RequestSuccessSound.Call();
    Events::RequestCoinCountChangedSound.Call();
    for (const char* name : {"Click", "Success", "CoinTick"}) EXPECT_FALSE(Child(name).IsPlaying()) << name;

    sound_->ToogleSound();
    EXPECT_EQ(KeyValueStore::Main().GetInt("sound", -1), 1);
    EXPECT_EQ(SwitchEvents::enabled, 1);
    Events::RequestClickSound.Call();
    Events::RequestSuccessSound.Call();
    Events::RequestCoinCountChangedSound.Call();
    for (const char* name : {"Click", "Success", "CoinTick"}) EXPECT_TRUE(Child(name).IsPlaying()) << name;
}

TEST_F(FeedbackTest, SoundSwitchedOffStaysOffAfterARestart) {
    sound_->ToogleSound();
    StepFrames(1);  // the store is flushed at the frame's end
    Boot();
    EXPECT_FALSE(sound_->IsEnabled());
    Events::RequestClickSound.Call();
    EXPECT_FALSE(Child("Click").IsPlaying());
    // The ambient source starts with its first frame, so without this step the check below would
    // pass even if the switch were ignored.
    StepFrames(1);
    EXPECT_FALSE(Child("Ambient").IsPlaying()) << "the ambient loop starts silent after the restart";
}

TEST_F(FeedbackTest, AmbientFollowsTheSwitchAtOnce) {
    StepFrames(1);  // the ambient source starts with its first frame
    AudioSource& ambient = Child("Ambient");
    EXPECT_TRUE(ambient.IsPlaying());
    EXPECT_TRUE(ambient.loop);
    sound_->ToogleSound();
    EXPECT_FALSE(ambient.IsPlaying()) << "stopped inside the toggle, not a frame later";
    sound_->ToogleSound();
    EXPECT_TRUE(ambient.IsPlaying());
}

TEST_F(FeedbackTest, CoinTicksStartAtMostOncePerDelay) {
    AudioSource& tick = Child("CoinTick");
    const float delay = sound_->coinsCountChanged.Get()->delay;
    // The window and the clip must both outlast the loop's three frames; otherwise a restart or a
    // finished clip would be correct there and the times checked would mean nothing.
    ASSERT_GT(delay, 3 / 60.0f);
    ASSERT_GT(tick.Clip()->Length(), 3 / 60.0f);
    Events::RequestCoinCountChangedSound.Call();
    // Eleven requests inside the window: the tick keeps playing from its first start.
    for (int frame = 1; frame <= 3; ++frame) {
        StepFrames(1);
        // Four requests, then three and three, make ten on top of the first one above. The check
        // follows them, so a restart at frame 2 would show 0 instead of 2/60 = 0.033.
        for (int i = 0; i < (frame == 1 ? 4 : 3); ++i) Events::RequestCoinCountChangedSound.Call();
        EXPECT_NEAR(tick.Time(), static_cast<float>(frame) / 60.0f, 1e-4f) << "restarted at frame " << frame;
    }
    // Together with the three frames already stepped this passes the window, even though the cast
    // drops a fraction: a delay of 0.11 s gives 6 frames, 9 in all, or 0.15 s.
    StepFrames(static_cast<int>(delay * 60));
    Events::RequestCoinCountChangedSound.Call();
    EXPECT_TRUE(tick.IsPlaying());
    EXPECT_EQ(tick.Time(), 0.0f) << "after the window a request starts it again";
}

TEST_F(FeedbackTest, PooledEffectWithSoundOffGoesBackUnplayed) {
    ASSERT_TRUE(GetEngine().Resources().LoadFiles({Temp().Path() + "/extra/Pop.json"}).IsOk());
    ASSERT_TRUE(PoolsManager::CreatePools().IsOk());
    PopSound* pop = PoolsManager::RetrieveElement<PopSound>();
    ASSERT_NE(pop, nullptr);
    sound_->ToogleSound();
    // PlaySound also sees to the return: with sound off the element is deactivated within this
    // call, with sound on once its clip is over.
    sound_->PlaySound(pop);
    EXPECT_FALSE(pop->GetEntity().ActiveSelf()) << "back in its pool at once";
    EXPECT_FALSE(pop->GetAudioSource()->IsPlaying());

    sound_->ToogleSound();
    PopSound* again = PoolsManager::RetrieveElement<PopSound>();
    sound_->PlaySound(again);
    EXPECT_TRUE(again->GetAudioSource()->IsPlaying());
    const float length = again->GetAudioSource()->Clip()->Length();
    // The cast rounds down, so two frames are added: a clip of 0.11 s gives 6 + 2 = 8 frames, or
    // 0.133 s.
    StepFrames(static_cast<int>(length * 60) + 2);
    EXPECT_FALSE(again->GetEntity().ActiveSelf()) << "returned once its clip has ended";
}

TEST_F(FeedbackTest, VibrationSwitchReadsOnlyOneAsOnAndGatesEveryPreset) {
    EXPECT_TRUE(vibration_->IsVibrationEnabled());
    KeyValueStore::Main().SetInt("vibro", 2);
    EXPECT_FALSE(vibration_->IsVibrationEnabled());
    Events::GameSucceed.Call();
    Events::GameLosed.Call();
    Events::RequestRigidVibration.Call();
    Events::RequestContiniousRigidVibration.Call();
    EXPECT_TRUE(haptics_.Requests().empty());
    // The stored 2 is non-zero but reads as off, so the toggle goes to 1 and not to 0.
    vibration_->ToogleVibration();
    EXPECT_EQ(KeyValueStore::Main().GetInt("vibro"), 1);

    // The continuous request is absent from this round: the one refused above has already taken
    // the delay window, and no frame has passed since.
    Events::GameSucceed.Call();
    Events::GameLosed.Call();
    Events::RequestRigidVibration.Call();
    EXPECT_EQ(haptics_.PlayCount(HapticPreset::Success), 1);
    EXPECT_EQ(haptics_.PlayCount(HapticPreset::Failure), 1);
    EXPECT_EQ(haptics_.PlayCount(HapticPreset::RigidImpact), 1);
    vibration_->ToogleVibration();
    EXPECT_EQ(KeyValueStore::Main().GetInt("vibro"), 0);
}

TEST_F(FeedbackTest, ContinuousTapsAreSpacedByTheDelayEvenWhileSwitchedOff) {
    // Ten requests within 0.1 s: one tap.
    for (int i = 0; i < 10; ++i) {
        Events::RequestContiniousRigidVibration.Call();
        // A frame passes after every second request, so the loop spans five frames and its last
        // request comes 4/60 = 0.067 s after the first.
        if (i % 2 == 1) StepFrames(1);
    }
    EXPECT_EQ(haptics_.PlayCount(HapticPreset::RigidImpact), 1);
    StepFrames(8);  // 0.22 s after the first
    Events::RequestContiniousRigidVibration.Call();
    EXPECT_EQ(haptics_.PlayCount(HapticPreset::RigidImpact), 2);

    // Switched off, a request still takes the window: switching on inside it stays quiet.
    StepFrames(10);
    vibration_->ToogleVibration();
    // No frame passes between the two toggles and the two requests, so the second request falls at
    // the same moment as the refused one, inside the window that one took.
    Events::RequestContiniousRigidVibration.Call();
    vibration_->ToogleVibration();
    Events::RequestContiniousRigidVibration.Call();
    EXPECT_EQ(haptics_.PlayCount(HapticPreset::RigidImpact), 2);
}

TEST(SuccessJingle, IsSeveralNotesEachStartingFromSilence) {
    std::vector<ToneSpec> notes(3);
    for (size_t i = 0; i < notes.size(); ++i) {
        notes[i].frequency = 440.0f * static_cast<float>(i + 1);
        notes[i].duration = 0.1f;
        notes[i].sampleRate = 48000;
    }
    AudioClipResult r = AudioClip::SynthesizeNotes(notes);
    ASSERT_TRUE(r.IsOk()) << r.Error();
    // 0.1 s at 48000 samples a second is 4800 samples a note, so the three notes start at samples
    // 0, 4800 and 9600.
    ASSERT_EQ(r.Value().samples.size(), 3u * 4800u);
    for (size_t start : {size_t{0}, size_t{4800}, size_t{9600}}) EXPECT_EQ(r.Value().samples[start], 0.0f);

    // Notes joined into one clip must share a sample rate. The error counts notes from 0, so the
    // third one is note 2.
    notes[2].sampleRate = 44100;
    AudioClipResult mixed = AudioClip::SynthesizeNotes(notes);
    ASSERT_FALSE(mixed.IsOk());
    EXPECT_NE(mixed.Error().find("note 2"), std::string::npos) << mixed.Error();
    EXPECT_FALSE(AudioClip::SynthesizeNotes({}).IsOk());
}

}  // namespace
}  // namespace lh
