/*
 * A pointer press starts a chain of tweens: travel, press, release, return. Each stage starts the
 * next from its finish callback, so the order lives in the nested lambdas of OnPointerDown and
 * ends in MoveBack. The subscription lasts from OnCreate to OnDestroy, while OnEnable puts the
 * finger back at full scale on its start point.
 */
#include "framework/ui/VideoPositionsFinger.h"

#include "engine/core/Log.h"
#include "framework/core/Events.h"
#include "framework/ui/FingerScaling.h"

namespace lh {

void VideoPositionsFinger::OnCreate() {
    Base::OnCreate();
    Events::PointerDown.Subscribe(this, &VideoPositionsFinger::OnPointerDown);
}

void VideoPositionsFinger::OnDestroy() {
    Events::PointerDown.Unsubscribe(this, &VideoPositionsFinger::OnPointerDown);
    Base::OnDestroy();
}

void VideoPositionsFinger::OnEnable() {
    Base::OnEnable();
    SetScale(1.0f);
    if (const Transform* start = startPosition.Get()) SetPosition(start->Position());
}

void VideoPositionsFinger::OnPointerDown() {
    const Transform* start = startPosition.Get();
    const Transform* press = pressPosition.Get();
    if (start == nullptr || press == nullptr) {
        Log::Error("VideoPositionsFinger \"" + Name() + "\" needs both startPosition and pressPosition",
                   this);
        return;
    }
    // The old gesture must stop first, or its tweens and callbacks would compete with the new one.
    KillSequences(false);
    // Scaling by the full way keeps the speed constant: with points 10 apart and 2 seconds, a
    // finger 5 away takes 1 second.
    const float way = Vector3::Distance(start->Position(), press->Position());
    // Coincident points make no way to travel; go at once rather than divide by zero.
    const float duration =
        way > 0 ? moveToPositionTime * Vector3::Distance(GetPosition(), press->Position()) / way : 0.0f;
    Sequence({Move(press->Position(), duration).SetEase(moveToPositionEase), OnFinish([this] {
                  ScaleFinger(scale, rotation, [this] { ScaleFinger(1.0f, 0.0f, [this] { MoveBack(); }); });
              })});
}

void VideoPositionsFinger::MoveBack() {
    if (const Transform* start = startPosition.Get())
        Sequence({Move(start->Position(), moveToPositionTime).SetEase(moveToPositionEase)});
}

void VideoPositionsFinger::ScaleFinger(float desiredScale, float desiredRotation,
                                       std::function<void()> callback) {
    finger_detail::ScaleFinger(*this, scale, time, desiredScale, desiredRotation, std::move(callback));
}

}  // namespace lh
