#pragma once
// CanvasElement: a screen, panel or overlay under a CanvasManager. It is shown by activating
// its own object and hidden by deactivating it; subclasses animate in the four hooks and attach
// Show()/Hide() to catalogue events in Subscribe(), which the manager calls once at start-up.
//
//   hidden  --Show()-->  showing (OnStartShowing; OnFinishShowing after showTime)  --Hide()-->
//   hiding (OnStartHiding; after hideTime OnFinishHiding, then deactivated)
//
// Both delays run on unscaled time and never end in the frame they started, even when 0.
// A Show() while a hide is pending does nothing (the object is still active), so the element
// still ends hidden; a Hide() during a pending show cancels OnFinishShowing().
#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "framework/core/Base.h"

namespace lh {

class CanvasManager;

class CanvasElement : public Base {
public:
    /// Seconds of unscaled time between the start and the end of showing (content; 0 if unset).
    float showTime = 0;
    /// Seconds of unscaled time between the start of hiding and the deactivation.
    float hideTime = 0;

    /// Own object active (its own flag, not the one in the hierarchy).
    bool IsShown() const;
    void Show();
    void InstantShow();
    void Hide();
    void InstantHide();
    void StopShowCoroutine();
    void StopHideCoroutine();
    /// The canvas point that covers the world `position` as the state-machine camera sees it.
    Vector3 GetRectWorldSpacePositionFromWorldSpacePoint(const Vector3& position);

    /// The manager above this element; null before the element was created under one.
    CanvasManager* GetCanvasManager() const;

    virtual void Subscribe() {}
    virtual void Unsubscribe() {}

protected:
    void OnCreate() override;
    void OnDisable() override;

    virtual void OnStartShowing() {}
    virtual void OnFinishShowing() {}
    virtual void OnStartHiding() {}
    virtual void OnFinishHiding() {}

private:
    friend class CanvasManager;

    Ref<CanvasManager> canvasManager;
    bool created = false;
    RoutineId showCoroutine = 0;
    RoutineId hideCoroutine = 0;
};

}  // namespace lh
