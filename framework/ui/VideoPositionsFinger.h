#pragma once
// VideoPositionsFinger: a scripted finger for demonstrations. Whenever the player touches the
// screen (Events.PointerDown) it travels from wherever it is to `pressPosition`, presses
// (shrinks to `scale`, tilts to `rotation`), releases, and travels back to `startPosition`;
// a new touch restarts the gesture from where the finger is.
#include <functional>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "framework/core/Base.h"

namespace lh {

class VideoPositionsFinger : public Base {
public:
    /// Where the finger rests, and where it presses; two distinct points.
    Ref<Transform> startPosition;
    Ref<Transform> pressPosition;
    /// Seconds for the whole way between the two points.
    float moveToPositionTime = 0;
    Ease moveToPositionEase = Ease::Unset;
    /// Uniform scale while pressing; must differ from 1.
    float scale = 0.7f;
    /// Z angle while pressing, degrees.
    float rotation = 0;
    /// Seconds for a full press or release.
    float time = 0.1f;

    virtual void OnPointerDown();
    virtual void ScaleFinger(float desiredScale, float desiredRotation, std::function<void()> callback);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;

private:
    void MoveBack();
};

}  // namespace lh
