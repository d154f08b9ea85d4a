#pragma once
// CoinsPickUpAnimation: a burst of coin images that scatter from a point and then fly to a
// destination (by default `coinsMoveTo`), shown for 1.5 s.
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "framework/ui/CanvasElement.h"

namespace lh {

class CoinsPickUpAnimation : public CanvasElement {
public:
    static constexpr float coinsMoveToTime = 0.6f;
    static inline float coinsDeviation = 220;
    static inline Vector2 coinsDeviationTime{0.4f, 0.5f};
    static inline Vector2 coinsDelay{0.1f, 0.3f};

    /// Where a burst starts.
    Ref<Base> coinHolder;
    /// The coin images of the burst.
    std::vector<Ref<Base>> coins;
    /// The default destination.
    Ref<Entity> coinsMoveTo;

    void Subscribe() override;
    void Unsubscribe() override;

    void OnRequestCoinsPickUpAnimationFrom(Vector3 fromPosition);
    void OnRequestCoinsPickUpAnimationFromTo(Vector3 fromPosition, Vector3 toPosition);

private:
    void Run(Vector3 fromPosition, Vector3 toPosition);
    Vector3 coinsMoveToPosition;
};

}  // namespace lh
