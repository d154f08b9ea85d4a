/*
 * Moves an element between shown and hidden, with the object's own active flag telling which it
 * is. Show() and Hide() cancel pending delays, run the start hook and leave the finish hook to a
 * delayed routine; the instant variants run both hooks within the call. A stored handle of 0 means
 * that no routine is pending.
 */
#include "framework/ui/CanvasElement.h"

#include "engine/render/Camera.h"
#include "framework/core/StateMachineCamera.h"
#include "framework/ui/CanvasManager.h"

namespace lh {

bool CanvasElement::IsShown() const { return GetEntity().ActiveSelf(); }

CanvasManager* CanvasElement::GetCanvasManager() const { return canvasManager.Get(); }

void CanvasElement::OnCreate() {
    Base::OnCreate();
    created = true;
    // A manager that has already set itself here is kept; otherwise one is looked up among the
    // parents.
    if (canvasManager.IsEmpty()) canvasManager = GetComponentInParent<CanvasManager>();
}

void CanvasElement::OnDisable() {
    Base::OnDisable();
    // Deactivation ends the element's routines: forget their handles with them.
    showCoroutine = 0;
    hideCoroutine = 0;
}

void CanvasElement::StopShowCoroutine() {
    if (showCoroutine != 0) StopRoutine(showCoroutine);
    showCoroutine = 0;
}

void CanvasElement::StopHideCoroutine() {
    if (hideCoroutine != 0) StopRoutine(hideCoroutine);
    hideCoroutine = 0;
}

void CanvasElement::Show() {
    if (IsShown()) return;
    StopShowCoroutine();
    StopHideCoroutine();
    Activate();
    OnStartShowing();
    if (!IsActiveAndEnabled()) return;  // under an inactive parent: nothing can run the delay
    showCoroutine = DelayAction(
        showTime,
        [this] {
            // Cleared before the hook, so that a Hide() called from the hook does not try to stop
            // the routine it is running in.
            showCoroutine = 0;
            OnFinishShowing();
        },
        true);
}

void CanvasElement::InstantShow() {
    if (IsShown()) return;
    StopShowCoroutine();
    StopHideCoroutine();
    Activate();
    OnStartShowing();
    OnFinishShowing();
}

void CanvasElement::Hide() {
    if (!IsShown()) return;
    StopShowCoroutine();
    StopHideCoroutine();
    OnStartHiding();
    // In an inactive hierarchy no delay can run, so hiding ends within this call whatever hideTime
    // says.
    if (!IsActiveAndEnabled()) {
        OnFinishHiding();
        Deactivate();
        return;
    }
    hideCoroutine = DelayAction(
        hideTime,
        [this] {
            hideCoroutine = 0;
            // The hook runs while the object is still active; deactivation comes last.
            OnFinishHiding();
            Deactivate();
        },
        true);
}

void CanvasElement::InstantHide() {
    if (!IsShown()) return;
    StopShowCoroutine();
    StopHideCoroutine();
    OnStartHiding();
    OnFinishHiding();
    Deactivate();
}

Vector3 CanvasElement::GetRectWorldSpacePositionFromWorldSpacePoint(const Vector3& position) {
    CanvasManager* manager = canvasManager.Get();
    Camera* camera = StateMachineCamera::GetCamera();
    if (!manager || !camera) return {};
    return manager->GetRectWorldSpacePositionFromWorldSpacePoint(*camera, position);
}

}  // namespace lh
