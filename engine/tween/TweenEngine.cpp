/*
 * Connects the public tween API to the TweenCore that does the work. TweenEngine owns one core and
 * forwards its methods to it, while the free functions in `detail` take an id and look up the
 * current engine afresh on each call. An id carries no engine with it, so it must be used while
 * the engine that made it is current. With no engine, changes are dropped silently, queries return
 * default values, and only making a sequence logs an error.
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/detail/TweenCore.h"

namespace lh {

namespace {

// The list of live engines belonging to the engine context that is current at the time of the
// call.
ContextCurrent<TweenEngine>& Live() { return ContextPart<ContextCurrent<TweenEngine>>::Get(); }

detail::TweenCore* CurrentCore() {
    TweenEngine* e = TweenEngine::CurrentOrNull();
    return e ? &e->Core() : nullptr;
}

}  // namespace

// The core is built before the engine is added to the list, so code that finds the engine there
// can already use Core().
TweenEngine::TweenEngine(const TweenSettings& settings)
    : core_(std::make_unique<detail::TweenCore>(settings)) {
    home_->Add(this);
}

// Runs before core_ is destroyed, so whatever the dying callbacks release can no longer find this
// engine through the list. home_ is the list joined at construction, which stays right even if
// another context is current by now.
TweenEngine::~TweenEngine() { home_->Remove(this); }

TweenEngine& TweenEngine::Current() {
    TweenEngine* e = Live().Get();
    LH_ASSERT(e != nullptr);
    return *e;
}

TweenEngine* TweenEngine::CurrentOrNull() { return Live().Get(); }
// Acts on the engine's own context list, so it does not switch contexts.
void TweenEngine::MakeCurrent() { home_->MakeCurrent(this); }

void TweenEngine::Configure(const TweenSettings& settings) { core_->Configure(settings); }
const TweenSettings& TweenEngine::Settings() const { return core_->Settings(); }

void TweenEngine::Update(UpdatePhase phase, float scaledDelta, float unscaledDelta) {
    core_->Update(phase, scaledDelta, unscaledDelta);
}

int TweenEngine::KillById(std::string_view id, bool complete) { return core_->KillById(id, complete); }
// Pausing and playing share one core function; the flag is true to pause and false to play.
int TweenEngine::PauseById(std::string_view id) { return core_->PauseById(id, true); }
int TweenEngine::PlayById(std::string_view id) { return core_->PauseById(id, false); }
int TweenEngine::CountById(std::string_view id) const { return core_->CountById(id); }
int TweenEngine::KillAll(bool complete) { return core_->KillAll(complete); }

size_t TweenEngine::AliveTweens() const { return core_->LiveTweens(); }
size_t TweenEngine::AliveSequences() const { return core_->LiveSequences(); }
size_t TweenEngine::TweenCapacity() const { return core_->TweenCapacity(); }
size_t TweenEngine::SequenceCapacity() const { return core_->SequenceCapacity(); }

// --- Handle operations: resolve the current engine, then forward ------------------------------

namespace detail {

void SetEase(AnimationId id, Ease ease) {
    if (auto* c = CurrentCore()) c->SetEase(id, ease);
}
void SetLoops(AnimationId id, int loops, LoopType type) {
    if (auto* c = CurrentCore()) c->SetLoops(id, loops, type);
}
void SetId(AnimationId id, std::string_view stringId) {
    if (auto* c = CurrentCore()) c->SetId(id, stringId);
}
void SetUpdatePhase(AnimationId id, UpdatePhase phase) {
    if (auto* c = CurrentCore()) c->SetPhase(id, phase);
}
void SetUnscaled(AnimationId id, bool unscaled) {
    if (auto* c = CurrentCore()) c->SetUnscaled(id, unscaled);
}
void SetAutoKill(AnimationId id, bool autoKill) {
    if (auto* c = CurrentCore()) c->SetAutoKill(id, autoKill);
}
void LinkTo(AnimationId id, const Object* owner) {
    if (auto* c = CurrentCore()) c->SetLink(id, owner);
}
// The callback is moved only when there is a core to take it; without one the caller's object is
// left as it was.
void SetCallback(AnimationId id, CallbackKind kind, TweenCallback&& callback) {
    if (auto* c = CurrentCore()) c->SetCallback(id, kind, std::move(callback));
}
void Play(AnimationId id) {
    if (auto* c = CurrentCore()) c->Play(id);
}
void Pause(AnimationId id) {
    if (auto* c = CurrentCore()) c->Pause(id);
}
void Kill(AnimationId id, bool complete) {
    if (auto* c = CurrentCore()) c->Kill(id, complete);
}
void Complete(AnimationId id) {
    if (auto* c = CurrentCore()) c->Complete(id);
}
void Restart(AnimationId id) {
    if (auto* c = CurrentCore()) c->Restart(id);
}
AnimationState Query(AnimationId id) {
    auto* c = CurrentCore();
    return c ? c->Query(id) : AnimationState{};
}
// The result is a view, not a copy; copy the text to keep it.
std::string_view StringId(AnimationId id) {
    auto* c = CurrentCore();
    return c ? c->StringId(id) : std::string_view{};
}
// Ease::Unset has several meanings here: no engine, an id that does not resolve, or an animation
// that simply has no ease of its own.
Ease GetEase(AnimationId id) {
    auto* c = CurrentCore();
    Timing* t = c ? c->Resolve(id) : nullptr;
    return t ? t->ease : Ease::Unset;
}

// Unlike the functions around it, this one reports a missing engine, since every later call on the
// default id would fail quietly.
AnimationId NewSequence() {
    auto* c = CurrentCore();
    if (!c) {
        Log::Error("Sequence::Create: no TweenEngine exists (the game engine makes one); nothing will play");
        return {};
    }
    return c->NewSequence();
}
void Append(AnimationId sequence, AnimationId step) {
    if (auto* c = CurrentCore()) c->AddStepAtEnd(sequence, step);
}
void Join(AnimationId sequence, AnimationId step) {
    if (auto* c = CurrentCore()) c->AddStepJoined(sequence, step);
}
// Mind the argument order: the time comes before the step here, but after it in the core's
// AddStepAt.
void Insert(AnimationId sequence, float time, AnimationId step) {
    if (auto* c = CurrentCore()) c->AddStepAt(sequence, step, time);
}
void AppendInterval(AnimationId sequence, float seconds) {
    if (auto* c = CurrentCore()) c->AddInterval(sequence, seconds);
}
void InsertCallback(AnimationId sequence, float time, TweenCallback&& callback) {
    if (auto* c = CurrentCore()) c->AddCallback(sequence, false, time, std::move(callback));
}
// The flag chooses the place: true appends at the end, with 0 passed as a filler time, while
// InsertCallback passes false with a real time.
void AppendCallback(AnimationId sequence, TweenCallback&& callback) {
    if (auto* c = CurrentCore()) c->AddCallback(sequence, true, 0, std::move(callback));
}

}  // namespace detail

}  // namespace lh
