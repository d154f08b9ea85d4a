/*
 * Two events drive the object, with isNeedActivationAfterPause carrying the state from one to the
 * other. Subscribing detaches first, and both OnDestroy and the destructor detach, so Unsubscribe
 * must tolerate a handler that is not attached.
 */
#include "framework/devtools/DevPanelHideable.h"

#include "framework/core/Events.h"

namespace lh {

void DevPanelHideable::OnSubscribe() {
    // The manager may be created twice (a scene reload): never attach twice.
    OnUnsubsribe();
    Events::DebugPanelRequestPause.Subscribe(this, &DevPanelHideable::OnDebugPanelRequestPause);
    Events::DebugPanelRequestResume.Subscribe(this, &DevPanelHideable::OnDebugPanelRequestResume);
}

void DevPanelHideable::OnUnsubsribe() {
    Events::DebugPanelRequestPause.Unsubscribe(this, &DevPanelHideable::OnDebugPanelRequestPause);
    Events::DebugPanelRequestResume.Unsubscribe(this, &DevPanelHideable::OnDebugPanelRequestResume);
}

void DevPanelHideable::OnDebugPanelRequestPause() {
    // A repeated pause also stops here and leaves the flag set, so one resume still reactivates
    // the object.
    if (!GetEntity().ActiveSelf()) return;
    isNeedActivationAfterPause = true;
    Deactivate();
}

void DevPanelHideable::OnDebugPanelRequestResume() {
    if (!isNeedActivationAfterPause) return;
    isNeedActivationAfterPause = false;
    Activate();
}

DevPanelHideable::~DevPanelHideable() { OnUnsubsribe(); }

void DevPanelHideable::OnDestroy() {
    OnUnsubsribe();
    Base::OnDestroy();
}

}  // namespace lh
