/*
 * Relays scene loads, focus changes and pauses to the framework's global events. Focus and pause
 * both end in SetPaused, which keeps no state and so raises an event on every call.
 */
#include "framework/core/ApplicationManager.h"

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "framework/core/Events.h"

namespace lh {

void ApplicationManager::OnCreate() {
    GetEntity().MarkPersistent();
    // The world keeps its listeners for good; the handle makes a destroyed manager a no-op.
    Ref<ApplicationManager> self(this);
    World::Current().AddSceneLoadedListener([self](const std::string& sceneName) {
        if (ApplicationManager* manager = self.Get()) manager->OnSceneLoaded(sceneName);
    });
}

void ApplicationManager::OnSceneLoaded(const std::string& /*sceneName*/) { Events::SceneLoaded.Call(); }

// The flag is inverted, since losing focus counts as pausing.
void ApplicationManager::OnApplicationFocus(bool focused) { SetPaused(!focused); }

void ApplicationManager::OnApplicationPause(bool paused) { SetPaused(paused); }

void ApplicationManager::SetPaused(bool paused) {
    // Set before the event is raised, so handlers already see the new time scale.
    if (isNeedToChangeTimeScale) Time::SetTimeScale(paused ? 0.0f : 1.0f);
    if (paused)
        Events::ApplicationPaused.Call();
    else
        Events::ApplicationResumed.Call();
}

}  // namespace lh
