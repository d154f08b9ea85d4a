/*
 * Subscribes the pause and resume handlers, then applies the game's tween settings to the running
 * engine. A missing engine only logs a warning: the load still succeeds and the handlers stay
 * subscribed.
 */
#include "framework/core/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "framework/core/Events.h"

namespace lh {

LoadResult TweenManager::Load() {
    Subscribe();
    if (TweenEngine* engine = TweenEngine::CurrentOrNull())
        InitializeTweening(*engine);
    else
        Log::Warning("TweenManager: no tween engine is running; the tweening settings were not applied");
    return {};
}

void TweenManager::Subscribe() {
    const EventHandler<> resumed(&TweenManager::OnApplicationResumed);
    const EventHandler<> paused(&TweenManager::OnApplicationPaused);
    // The Contains checks let Load run again without a handler being called twice per event.
    if (!Events::ApplicationResumed.Contains(resumed)) Events::ApplicationResumed += resumed;
    if (!Events::ApplicationPaused.Contains(paused)) Events::ApplicationPaused += paused;
}

TweenSettings TweenManager::Settings() {
    TweenSettings settings;
    settings.tweenCapacity = kTweenCapacity;
    settings.sequenceCapacity = kSequenceCapacity;
    settings.defaultEase = Ease::Linear;
    settings.defaultUpdatePhase = UpdatePhase::Normal;
    return settings;
}

void TweenManager::InitializeTweening(TweenEngine& engine) {
    // Keep what the running engine chose for the settings the game does not fix.
    TweenSettings settings = engine.Settings();
    // Only the four settings copied below override the engine's own, so fixing another one means
    // setting it in Settings() and copying it here too.
    const TweenSettings game = Settings();
    settings.tweenCapacity = game.tweenCapacity;
    settings.sequenceCapacity = game.sequenceCapacity;
    settings.defaultEase = game.defaultEase;
    settings.defaultUpdatePhase = game.defaultUpdatePhase;
    engine.Configure(settings);
}

}  // namespace lh
